#pragma once

#include "ui/listview/listviewstyleobject.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <optional>

// The colours and named style objects a list view takes from the program's
// light or dark look. Object names the list looks up: "boxlight" (item box),
// "boxdark" and "selection" (selection), "header" (header background),
// "button" (text buttons); all are optional.
class TListViewStyle {
public:
    QColor Background;
    QColor ItemFill;
    QColor ItemFillAlt;
    QColor Separator;
    QColor Header;
    QColor Selection;
    // The list's background when the style has an item box ("boxlight"):
    // the boxes stand out on it, light grey unless the style says otherwise.
    QColor ItemBoxBackground = QColor(0xEE, 0xEE, 0xEE);

    QColor DefaultText;
    QColor DefaultTextSelected;
    QColor DetailText;
    QColor HeaderText;
    QColor HeaderTextShadow;
    QColor ButtonText;
    QColor ButtonTextPressed;
    QColor DeleteButtonText;
    QColor DeleteButtonTextPressed;
    QColor DeleteButtonTint;
    QColor PullRefreshStroke;
    QColor PullRefreshIndicator;
    QColor ScrollingStretchGlow;

    QMap<QString, TListViewStyleObject> Objects;

    std::optional<TListViewStyleObject> Object(const QString &name) const;

    static TListViewStyle Light();
    static TListViewStyle Dark();
};
