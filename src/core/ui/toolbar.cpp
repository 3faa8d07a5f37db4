#include "core/ui/toolbar.h"

#include "core/ui/touchfont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TToolBar::TToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopToolBar"));
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_leftBox = new QWidget(this);
    m_rightBox = new QWidget(this);
    m_left = new QHBoxLayout(m_leftBox);
    m_right = new QHBoxLayout(m_rightBox);
    for (QHBoxLayout *side : {m_left, m_right}) {
        side->setContentsMargins(0, 0, 0, 0);
        side->setSpacing(Spacing);
    }
    for (QWidget *box : {m_leftBox, m_rightBox})
        box->installEventFilter(this);
    HeaderLabel = new QLabel(this);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));
    HeaderLabel->setAlignment(Qt::AlignCenter);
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
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(ButtonHeight);
        SetPointSize(button);
    }
    SideLayout(side)->insertWidget(index, control);
    arrange();
}

int TToolBar::sideWidth(const QWidget *box) const
{
    const QLayout *layout = box->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (const QWidget *w = layout->itemAt(i)->widget(); w && !w->isHidden())
            return box->sizeHint().width();
    return 0;
}

QSize TToolBar::sizeHint() const
{
    const int side = std::max(sideWidth(m_leftBox), sideWidth(m_rightBox));
    const int height = std::max({m_leftBox->sizeHint().height(), m_rightBox->sizeHint().height(),
                                 HeaderLabel->sizeHint().height()});
    return {2 * (Margin + side + Spacing) + HeaderLabel->sizeHint().width(), height + 2 * Margin};
}

QSize TToolBar::minimumSizeHint() const
{
    return {2 * Margin + sideWidth(m_leftBox) + sideWidth(m_rightBox), sizeHint().height()};
}

void TToolBar::arrange()
{
    const int left = sideWidth(m_leftBox);
    const int right = sideWidth(m_rightBox);
    const int inner = height() - 2 * Margin;
    m_leftBox->setGeometry(Margin, Margin, left, inner);
    m_rightBox->setGeometry(width() - Margin - right, Margin, right, inner);
    // Centred on the bar: as far from both edges as the wider side needs.
    const int side = std::max(left, right);
    QRect title(Margin + side + Spacing, Margin, width() - 2 * (Margin + side + Spacing), inner);
    if (title.width() < HeaderLabel->sizeHint().width()) {
        const int from = Margin + (left ? left + Spacing : 0);
        const int to = width() - Margin - (right ? right + Spacing : 0);
        title = QRect(from, Margin, std::max(0, to - from), inner);
    }
    HeaderLabel->setGeometry(title);
}

bool TToolBar::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        arrange();
        break;
    default:
        break;
    }
    return done;
}

bool TToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}
