#include "core/ui/cornerbutton.h"

#include <QLabel>
#include <QVBoxLayout>

TCornerButton::TCornerButton(QWidget *parent) : QPushButton(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_label);
    setFocusPolicy(Qt::NoFocus);
}

QString TCornerButton::Caption() const
{
    return m_label->text();
}

void TCornerButton::SetCaption(const QString &text)
{
    m_label->setText(text);
}

void TCornerButton::SetCaptionFont(const QFont &font)
{
    m_label->setFont(font);
}

void TCornerButton::SetCaptionColor(const QColor &color)
{
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}
