/*
 * Translates Qt key events into the program's own key strokes, trying the key code first and the
 * typed text second.
 */
#include "core/keymap.h"

#include <Qt>

int KeyCodeFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Back: return vk::HardwareBack;
    default:
        break;
    }
    // Both numberings run without gaps from F1 to F12, so the distance carries over: F5 is 112 + 4
    // = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return vk::F1 + (qtKey - Qt::Key_F1);
    return 0;
}

TKeyStroke KeyStrokeFromQt(int qtKey, const QString &text)
{
    TKeyStroke stroke;
    stroke.Key = KeyCodeFromQt(qtKey);
    // The code wins over the text, since Enter or Tab also bring a control character. Space has no
    // code in the map and arrives as a character.
    if (stroke.Key != 0)
        return stroke;
    if (!text.isEmpty() && text.at(0).isPrint())
        stroke.KeyChar = text.at(0);
    return stroke;
}
