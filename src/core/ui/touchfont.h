#pragma once

class QWidget;

// The type scale of the touch screens: a few named sizes, in points, that
// every form, frame and dialog takes its texts from. Body is the program's
// default font (TApplication sets it). A size set on a widget holds for the
// widget itself: buttons take their font from the platform's class font, not
// from their parent, so it must be set on each.
enum class TTextRole {
    Caption,   // secondary lines beside a control
    Body,      // texts, buttons, edits, list rows
    Title,     // headers, prompts and questions
    Key,       // what a cashier must read from afar: input prompts and values
};

constexpr int TextPointSize(TTextRole role)
{
    switch (role) {
    case TTextRole::Caption: return 12;
    case TTextRole::Body: return 14;
    case TTextRole::Title: return 18;
    case TTextRole::Key: return 24;
    }
    return 14;
}

constexpr int TouchFontSize = TextPointSize(TTextRole::Body);

void SetTextRole(QWidget *widget, TTextRole role, bool bold = false);
void SetPointSize(QWidget *widget, int pointSize = TouchFontSize, bool bold = false);
