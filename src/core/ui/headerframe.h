#pragma once

#include <QWidget>

class QLabel;

// The logo bar of the start pages: the Latin and the Cyrillic name beside the
// logo; the names show only when the bar is wider than 200.
class THeaderFrame : public QWidget {
    Q_OBJECT
public:
    explicit THeaderFrame(QWidget *parent = nullptr);

    QWidget *LogoPanel = nullptr;
    QWidget *LogoTextLayout = nullptr;
    QLabel *Logo1Label = nullptr;
    QLabel *Logo2Label = nullptr;
    QLabel *LogoImage = nullptr;
    QWidget *Layout1 = nullptr;
    QLabel *Label1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
