/*
 * Passes the parent on and adds no behaviour to TAppearanceListView.
 */
#include "ui/listview/listview.h"

TListView::TListView(QWidget *parent)
    : TAppearanceListView(parent)
{
}
