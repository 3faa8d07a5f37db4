#pragma once

#include <QRgb>
#include <QString>
#include <functional>

class QObject;

// One tile of a tile menu.
struct TMenuButton {
    int ID = 0;
    QString Text;
    bool Disabled = false;
    QRgb Color = 0xFF000000;   // caption colour, ARGB
    bool FitText = false;      // the caption gets a font fitted to itself
    std::function<void(QObject *Sender)> OnClick;
};
