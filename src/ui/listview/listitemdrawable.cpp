/*
 * Places a drawable by passing its current size, offset and alignments to
 * ListViewGeometry::PlaceInBox with the given box.
 */
#include "ui/listview/listitemdrawable.h"

#include "ui/listview/listviewgeometry.h"

TListItemDrawable::TListItemDrawable(const QString &name)
    : Name(name)
{
}

TListItemDrawable::~TListItemDrawable() = default;

QRectF TListItemDrawable::PlaceIn(const QRectF &contentBox) const
{
    return ListViewGeometry::PlaceInBox(contentBox, Width, Height, PlaceOffset, Align, VertAlign);
}
