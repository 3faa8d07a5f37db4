#pragma once

#include <QColor>
#include <QPushButton>

class QLabel;

// A tile: a button with rounded corners and a word-wrapped, centred caption.
class TCornerButton : public QPushButton {
    Q_OBJECT
public:
    explicit TCornerButton(QWidget *parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString &text);
    QLabel *CaptionLabel() const { return m_label; }
    // The caption's font (size and weight) and colour. The colour keeps its
    // hue but is darkened or lightened where it could not be read on the
    // tile's background in the window's style.
    void SetCaptionFont(const QFont &font);
    void SetCaptionColor(const QColor &color);
    QColor ShownCaptionColor() const { return m_shown; }

    int Tag = 0;

protected:
    bool event(QEvent *event) override;

private:
    void applyCaptionColor();

    QLabel *m_label;
    QColor m_captionColor;
    QColor m_shown;
};
