#pragma once

#include <QChar>
#include <QString>

// Key codes the screens work with (the virtual-key numbering of the shops'
// keyboards and scanners), and the map from Qt's keys.
namespace vk {
constexpr int Back = 8;        // Backspace
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;      // PageUp
constexpr int Next = 34;       // PageDown
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;        // F1 ... F12 are 112 ... 123
constexpr int F12 = 123;
constexpr int HardwareBack = 137;
} // namespace vk

// One key as a screen's key handler sees it: a code for the keys that have
// one (KeyChar then 0), or code 0 and the typed character.
struct TKeyStroke {
    int Key = 0;
    QChar KeyChar;

    bool isEmpty() const { return Key == 0 && KeyChar.isNull(); }
};

// The code of a Qt key (Qt::Key), 0 for keys without one.
int KeyCodeFromQt(int qtKey);

// A Qt key event's key and text as a key stroke: the code when the key has
// one, else the first printable character of the text. Empty for keys that
// are neither (Shift alone, Ctrl+letters).
TKeyStroke KeyStrokeFromQt(int qtKey, const QString &text);
