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
    // A disabled tile shows its caption faded, so it reads as out of use.
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * 0.35);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; } "
                                          "QLabel:disabled { color: %2; }")
                               .arg(color.name(QColor::HexArgb), faded.name(QColor::HexArgb)));
}
