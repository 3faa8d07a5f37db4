#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// What a person checks by eye on a rendered screen, checked on the widgets
// and the rendered pixels, so a later screen that breaks it fails the tests.
namespace ScreenChecks {

constexpr int MinTouchHeight = 48;
// The narrowest the arrows of a number, date or time box may be drawn.
constexpr int MinArrowWidth = 16;

// 4.5, or 3 for large text (18 pt and more, or bold 14 pt and more).
double RequiredContrast(const QFont &font);

// One line per finding, "screen: widget: what". shot is the window as
// rendered (QWidget::grab); touchSize: the size where the 48 px rule holds.
// When an overlay covers the window only the overlay is checked.
QStringList Check(const QString &screen, QWidget *window, const QImage &shot, bool touchSize);

// What the screen is drawn for: size, the screen the window must fit (its
// minimum size included; none: not checked); darkStyle: lists must not stay
// white.
struct Target {
    QSize size;
    bool touchSize = false;
    bool darkStyle = false;
    // Drawn at the size the program opens it at (lists must show their
    // opening rows).
    bool opened = false;
    // The screen a shown window lies on (none: its place is not checked):
    // the window, its frame with it, lies inside.
    QRect screen;
};
QStringList Check(const QString &screen, QWidget *window, const QImage &shot, const Target &target);

} // namespace ScreenChecks
