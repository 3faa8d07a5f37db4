#pragma once

#include "report/reportengine.h"

#include <QImage>

class QPagedPaintDevice;
class QPainter;

// Draws prepared pages: onto any paged device (QPdfWriter here, QPrinter on
// the screen side) or into page images (preview, tests).
class TReportRender {
public:
    // One page with the painter's origin at the page's top left corner.
    static void RenderPage(QPainter &painter, const TPreparedReport &report, int page, double dotsPerMm);
    // Sets the device's page size to the template's (no margins) and draws
    // every page. False when the device cannot be painted on.
    static bool Render(const TPreparedReport &report, QPagedPaintDevice &device);
    static QImage PageImage(const TPreparedReport &report, int page, double dpi);
    static QFont ObjectFont(const TReportTemplate &t, const TReportObject &o);
};
