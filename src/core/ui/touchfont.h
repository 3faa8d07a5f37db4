#pragma once

class QWidget;

// Font sizes of the touch screens. A size set here holds for the widget
// itself: buttons take their font from the platform's class font, not from
// their parent, so it must be set on each.
constexpr int TouchFontSize = 14;

void SetPointSize(QWidget *widget, int pointSize = TouchFontSize, bool bold = false);
