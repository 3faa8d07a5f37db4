#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class TListViewBase;

// One painting pass of a list view: only the items in view, backgrounds or
// item boxes (tiles in column mode), separators, headers, the selection, the
// drawables, edit glyphs, the delete button and the pull-to-refresh mark.
class TListViewPainter {
public:
    TListViewPainter(TListViewBase &list, QPainter &painter);

    void PaintItems(double opacity);
    void PaintItemBackgrounds(int first, int last, const QRectF &localRect, double opacity, int stickyIndex);
    void PaintSelection(int index, const QRectF &localRect, double opacity);

private:
    void paintDrawables(int first, int last);
    void paintEditGlyph(bool checked, const QRectF &box);
    void paintDeleteButton();
    void paintPullRefresh(const QRectF &localRect);
    void fill(const QRectF &rect, const QColor &color, double opacity);
    QRectF tileRect(int k, const QRectF &row) const;
    bool skipped(int index) const;

    TListViewBase &m_list;
    QPainter &m_painter;
    double m_scale;
    double m_thickness;
};
