#include "core/uigeometry.h"

#include <algorithm>

namespace UiGeometry {

namespace {
constexpr int NoLimit = (1 << 24) - 1;   // a widget's largest size
constexpr int WidenStep = 64;              // how much wider a window too high is tried at a time
}

TFormGeometry OpenFormGeometry(TFormGeometry g, const QSize &needed, const QRect &available,
                               const std::function<int(int)> &heightForWidth)
{
    if (g.Maximized)
        return g;
    // Grown to the need as far as the area allows; a place larger than the
    // area was asked for as it is.
    const QSize area = available.isEmpty() ? QSize(NoLimit, NoLimit) : available.size();
    g.Width = std::max({g.Width, std::min(needed.width(), area.width()), MinFormSize});
    // The height at the width it opens at: rows that wrap there ask for more.
    int height = needed.height();
    if (heightForWidth) {
        height = std::max(height, heightForWidth(std::min(g.Width, area.width())));
        // Too high for the area at that width: wider, as far as the area
        // allows, until its wrapped rows fit in fewer lines.
        for (int width = g.Width + WidenStep; height > area.height() && g.Width < area.width(); width += WidenStep) {
            width = std::min(width, area.width());
            // The need told at the narrow width is the rows' height there: the wider width's own counts.
            const int atWidth = heightForWidth(width);
            if (atWidth >= 0 && atWidth < height) {
                g.Width = width;
                height = atWidth;
            }
            if (width == area.width())
                break;
        }
    }
    g.Height = std::max({g.Height, std::min(height, area.height()), MinFormSize});
    if (available.isEmpty())
        return g;
    if (g.Left < available.x() || g.Left + g.Width > available.x() + available.width())
        g.Left = available.x();
    if (g.Top < available.y() || g.Top + g.Height > available.y() + available.height())
        g.Top = available.y();
    return g;
}

bool IsPortrait(const QSizeF &frame)
{
    return frame.height() > frame.width();
}

double MenuLayoutHeight(bool portrait, double layoutWidth, double panelHeight)
{
    return portrait ? (layoutWidth / 2 - 20) * 4 : panelHeight / 1.2;
}

QSizeF MenuTileSize(bool portrait, const QSizeF &layout)
{
    if (portrait)
        return {layout.width() / 2 - 20, layout.width() / 2 - 40};
    const double width = layout.width() / 4 - 20;
    return {width, std::min(layout.height() / 2 - 20, width)};
}

QSizeF MenuTileTextBox(const QSizeF &tile)
{
    return {tile.width() - 20, tile.height()};
}

double HalfButtonWidth(double stripWidth)
{
    return stripWidth / 2 - 7.5;
}

QSizeF MessagePanelSize(const QSizeF &client, bool titleShown, double titleTopMargin, double titleHeight,
                        double buttonsHeight)
{
    const double height = titleShown ? titleTopMargin + 30 + titleHeight + buttonsHeight : client.height() * 0.7;
    return {client.width() * 0.7, std::min(height, client.height())};
}

QSizeF MessageMemoPanelSize(const QSizeF &client, double titleTopMargin, double titleHeight, double memoHeight,
                            double buttonsHeight)
{
    const double height = titleTopMargin + (titleHeight > 0 ? titleHeight + 10 : 0) + memoHeight + 10 + buttonsHeight;
    return {client.width() * 0.7, std::min(height, client.height() * 0.7)};
}

QRectF Centred(const QSizeF &client, const QSizeF &size)
{
    return {(client.width() - size.width()) / 2, (client.height() - size.height()) / 2, size.width(), size.height()};
}

QRectF InputPanelRect(const QSizeF &client, bool keypadVisible)
{
    if (keypadVisible)
        return Centred(client, {client.width() * 0.8, client.height() * 0.7});
    return {30, 0, std::max(0.0, client.width() - 60), 300};
}

QRectF ChoicePanelRect(const QSizeF &client, double topPadding, double buttonsHeight)
{
    const double height = std::min(client.height(), topPadding + 10 + buttonsHeight + 300);
    return Centred(client, {client.width() * 0.6, height});
}

QRectF PeriodPanelRect(const QSizeF &client)
{
    return Centred(client, {client.width() * 0.5, std::min(260.0, client.height())});
}

double WaitPanelHeight(double labelHeight, double topPadding, double labelBottomMargin)
{
    return 100 + labelHeight + topPadding + labelBottomMargin;
}

} // namespace UiGeometry
