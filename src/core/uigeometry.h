#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <functional>

// Geometry rules of the shared screens, as pure functions so that they are
// checked without a window.
namespace UiGeometry {

// A window's stored place (the keys MainFormLeft, MainFormTop, FormWidth,
// FormHeight, FormMaximized of its settings section).
struct TFormGeometry {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;

    bool operator==(const TFormGeometry &) const = default;
};

constexpr int MinFormSize = 500;

// The place a normal window opens at: at least MinFormSize and the size its
// layout needs, however small its owner or its stored place; grown no larger
// than the screen's free area, and moved to the area's left or top edge when
// it would pass the area's edge. A maximised one is left as it is.
// heightForWidth, where given, is the height the layout needs at a width
// (rows that wrap): the height is grown to it at the width chosen, and a
// window too high for the area there opens wider, as far as the area allows,
// until its rows fit.
TFormGeometry OpenFormGeometry(TFormGeometry g, const QSize &needed, const QRect &available,
                               const std::function<int(int)> &heightForWidth = {});

// Tile menu. Portrait: the frame is taller than wide (two columns in a
// scroll box); landscape: four columns, two rows.
bool IsPortrait(const QSizeF &frame);
// Height of the tile layout: portrait from the layout's width, landscape
// from the height of the panel that holds it.
double MenuLayoutHeight(bool portrait, double layoutWidth, double panelHeight);
QSizeF MenuTileSize(bool portrait, const QSizeF &layout);
// The box a tile's caption must fit into.
QSizeF MenuTileTextBox(const QSizeF &tile);

// Width of each of two buttons sharing a strip.
double HalfButtonWidth(double stripWidth);

// Message dialog panel: 70% of the client width; with the title shown as
// high as the title's top margin + 30 + the title + the button strip,
// otherwise 70% of the client height; never higher than the client.
QSizeF MessagePanelSize(const QSizeF &client, bool titleShown, double titleTopMargin, double titleHeight,
                        double buttonsHeight);

// Message dialog panel with the memo shown: 70% of the client width, as
// high as the title's top margin, the title (0 when hidden) and 10, the
// memo's text and the button strip, at most 70% of the client height.
QSizeF MessageMemoPanelSize(const QSizeF &client, double titleTopMargin, double titleHeight, double memoHeight,
                            double buttonsHeight);

// Input dialog panel: with the keypad 80% x 70% of the client, centred;
// without it 300 high along the top edge with 30 at the sides.
QRectF InputPanelRect(const QSizeF &client, bool keypadVisible);

// Choice dialog panel: 60% of the client width, as high as its top padding
// + 10 + the button strip + 300 for the list; centred.
QRectF ChoicePanelRect(const QSizeF &client, double topPadding, double buttonsHeight);

// Period dialog panel: 50% of the client width, 260 high; centred.
QRectF PeriodPanelRect(const QSizeF &client);

// Wait overlay panel height.
double WaitPanelHeight(double labelHeight, double topPadding, double labelBottomMargin);

// A rectangle of the size centred in the client.
QRectF Centred(const QSizeF &client, const QSizeF &size);

} // namespace UiGeometry
