#pragma once

#include "core/ui/dialogtypes.h"

#include <QWidget>

class QGridLayout;
class QPushButton;

// The on-screen numeric keypad: digits, a point and "<" (Backspace). A digit
// or point button sends key 0 and its character, "<" sends key 8 and no
// character, to fonClick.
class TButtonsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TButtonsFrame(QWidget *parent = nullptr);

    // The point key becomes "+" (caption and character).
    void SetPlusKey(bool plus);

    QWidget *ButtonsPanel = nullptr;
    QGridLayout *ButtonsGridPanelLayout = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *Button9 = nullptr, *Button11 = nullptr, *Button0 = nullptr, *Button13 = nullptr;

    TKeyEvent fonClick;

    QList<QPushButton *> Buttons() const;

    // A button's hint ("1" ... "9", "0", ".") and tag (8 for "<").
    static QString HintOf(const QPushButton *button);
    static int TagOf(const QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Button1Click(QPushButton *button);
    void FitFont();
    QPushButton *makeButton(const QString &caption, const QString &hint, int tag);
};
