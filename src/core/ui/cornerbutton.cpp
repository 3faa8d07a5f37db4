/*
 * Shows a button's caption in a child label, because a push button does not wrap its own text. The
 * colour asked for is kept apart from the colour shown, which is derived from the palette and
 * worked out again when the style changes.
 */
#include "core/ui/cornerbutton.h"

#include "core/ui/uiutils.h"

#include <QEvent>

#include <QLabel>
#include <QVBoxLayout>

TCornerButton::TCornerButton(QWidget *parent) : QPushButton(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // Clicks on the caption pass through to the button beneath it.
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
    m_captionColor = color;
    applyCaptionColor();
}

bool TCornerButton::event(QEvent *event)
{
    // The base class goes first, so the colour is worked out from the state it leaves behind.
    const bool done = QPushButton::event(event);
    if (m_captionColor.isValid() && (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange))
        applyCaptionColor();
    return done;
}

void TCornerButton::applyCaptionColor()
{
    const QColor shown = ReadableOn(m_captionColor, palette().color(QPalette::Active, backgroundRole()));
    // An unchanged colour needs no new style sheet.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // A disabled tile shows its caption faded, so it reads as out of use.
    QColor faded = shown;
    // An opaque colour gets alpha 0.35, so white is written as #59ffffff; the HexArgb form is what
    // carries the alpha into the style sheet.
    faded.setAlphaF(shown.alphaF() * 0.35);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; } "
                                          "QLabel:disabled { color: %2; }")
                               .arg(shown.name(QColor::HexArgb), faded.name(QColor::HexArgb)));
}
