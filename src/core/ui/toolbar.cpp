#include "core/ui/toolbar.h"

#include "core/ui/touchfont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TToolBar::TToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopToolBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(6, 6, 6, 6);
    m_left = new QHBoxLayout;
    m_right = new QHBoxLayout;
    for (QHBoxLayout *side : {m_left, m_right}) {
        side->setContentsMargins(0, 0, 0, 0);
        side->setSpacing(bar->spacing());
    }
    HeaderLabel = new QLabel(this);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));
    HeaderLabel->setAlignment(Qt::AlignCenter);
    bar->addLayout(m_left);
    bar->addWidget(HeaderLabel, 1);
    bar->addLayout(m_right);
}

QPushButton *TToolBar::AddButton(const QString &text, TSide side, const QString &name)
{
    auto *button = new QPushButton(text, this);
    if (!name.isEmpty())
        button->setObjectName(name);
    Add(button, side);
    return button;
}

void TToolBar::Add(QWidget *control, TSide side, int index)
{
    control->setParent(this);
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(ButtonHeight);
        SetPointSize(button);
    }
    SideLayout(side)->insertWidget(index, control);
}
