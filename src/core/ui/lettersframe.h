#pragma once

#include "core/ui/dialogtypes.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QPushButton;

// The on-screen letters keyboard for names and file names: digits, the
// Russian or the Latin letters (the layout key switches them), the signs a
// file name takes, a space and "<" (Backspace). A character key sends key 0
// and its character, "<" sends key 8 and no character, to fonClick, as the
// digits keypad (TButtonsFrame) does.
class TLettersFrame : public QWidget {
    Q_OBJECT
public:
    explicit TLettersFrame(QWidget *parent = nullptr);

    bool Latin() const { return m_latin; }
    void SetLatin(bool latin);

    QPushButton *LayoutButton = nullptr;
    QPushButton *SpaceButton = nullptr;
    QPushButton *BackspaceButton = nullptr;
    TKeyEvent fonClick;

    // The character keys in their rows' order.
    QList<QPushButton *> CharacterButtons() const { return m_keys; }

private:
    void fill();
    void send(int key, QChar keyChar);

    QGridLayout *m_grid = nullptr;
    QList<QPushButton *> m_keys;
    bool m_latin = false;
};
