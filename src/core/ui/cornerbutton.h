#pragma once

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
    // The caption's font (size and weight) and colour.
    void SetCaptionFont(const QFont &font);
    void SetCaptionColor(const QColor &color);

    int Tag = 0;

private:
    QLabel *m_label;
};
