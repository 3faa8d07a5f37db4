#pragma once

#include <QComboBox>

// A drop-down whose entries are sentences longer than any box could show:
// the chosen one is drawn ended in "…" where it does not fit, whole in its
// tool tip and in the list it opens.
class TElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TElidedComboBox(QWidget *parent = nullptr);

    // Where the chosen entry is drawn, clear of the frame and the arrow.
    QRect TextArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
