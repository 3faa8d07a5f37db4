#pragma once

#include <QLabel>

#include <functional>

// A label for a value a shop or a scanner brings: a scanned code or mark, a
// product or organisation name, an address, a file path. Such a value may be
// one word of 150 characters, so the label breaks between words and, where a
// word is longer than the line, anywhere: its width never follows the value,
// and no value sets a window's width. It shows at most MaxLines() lines (0: no
// limit) and elides the rest; a tap on an elided value shows it whole.
// text() is the value as set; rich text is drawn as QLabel draws it.
class TValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit TValueLabel(QWidget *parent = nullptr, int maxLines = DefaultMaxLines);
    TValueLabel(const QString &text, QWidget *parent, int maxLines = DefaultMaxLines);

    static constexpr int DefaultMaxLines = 3;

    void SetMaxLines(int lines);
    int MaxLines() const { return m_maxLines; }
    // The lines drawn at the label's present size; the last one ends in "…"
    // when the value does not show whole.
    QStringList ShownLines() const;
    bool Elided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // What a tap on an elided value does: by default a message over the
    // label's window with the whole value. Tests set their own.
    static std::function<void(QWidget *label, const QString &value)> ShowWhole;

    // The lines of text at the width, at most maxLines (0: all), the last one
    // elided when more would follow.
    static QStringList BreakLines(const QString &text, const QFont &font, int width, int maxLines,
                                  bool *elided = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool plain() const;
    int textWidth(int width) const;
    int linesHeight(int lines) const;
    // Lines that fit the present height, within MaxLines().
    int linesRoom() const;

    int m_maxLines = DefaultMaxLines;
};
