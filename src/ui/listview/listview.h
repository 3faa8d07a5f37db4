#pragma once

#include "ui/listview/appearancelistview.h"

// The list view every screen places.
class TListView : public TAppearanceListView {
    Q_OBJECT

public:
    explicit TListView(QWidget *parent = nullptr);
};
