#include "ui/listview/listviewstyle.h"

std::optional<TListViewStyleObject> TListViewStyle::Object(const QString &name) const
{
    const auto it = Objects.constFind(name);
    if (it == Objects.constEnd())
        return std::nullopt;
    return *it;
}

TListViewStyle TListViewStyle::Light()
{
    TListViewStyle s;
    s.Background = QColor(0xFF, 0xFF, 0xFF);
    s.ItemFill = QColor(0xFF, 0xFF, 0xFF);
    s.ItemFillAlt = QColor(0xF3, 0xF3, 0xF3);
    s.Separator = QColor(0xDD, 0xDD, 0xDD);
    s.Header = QColor(0xE8, 0xE8, 0xE8);
    s.Selection = QColor(0xBF, 0xDB, 0xF5);
    s.ItemBoxBackground = QColor(0xEE, 0xEE, 0xEE);
    s.DefaultText = QColor(0x20, 0x20, 0x20);
    s.DefaultTextSelected = QColor(0x00, 0x00, 0x00);
    s.DetailText = QColor(0x70, 0x70, 0x70);
    s.HeaderText = QColor(0x40, 0x40, 0x40);
    s.HeaderTextShadow = QColor(0, 0, 0, 0);
    s.ButtonText = QColor(0x20, 0x50, 0x90);
    s.ButtonTextPressed = QColor(0xFF, 0xFF, 0xFF);
    s.DeleteButtonText = QColor(0xFF, 0xFF, 0xFF);
    s.DeleteButtonTextPressed = QColor(0xFF, 0xE0, 0xE0);
    s.DeleteButtonTint = QColor(0xD0, 0x30, 0x30);
    s.PullRefreshStroke = QColor(0x90, 0x90, 0x90);
    s.PullRefreshIndicator = QColor(0x40, 0x80, 0xC0);
    s.ScrollingStretchGlow = QColor(0x40, 0x80, 0xC0, 0x60);
    s.Objects.insert("header", TListViewStyleObject{s.Header, QColor(), 0});
    s.Objects.insert("button", TListViewStyleObject{QColor(0xF5, 0xF5, 0xF5), s.ButtonText, 6});
    return s;
}

TListViewStyle TListViewStyle::Dark()
{
    TListViewStyle s;
    s.Background = QColor(0x2B, 0x2B, 0x2B);
    s.ItemFill = QColor(0x33, 0x33, 0x33);
    s.ItemFillAlt = QColor(0x3A, 0x3A, 0x3A);
    s.Separator = QColor(0x48, 0x48, 0x48);
    s.Header = QColor(0x22, 0x22, 0x22);
    s.Selection = QColor(0x3D, 0x5A, 0x80);
    s.ItemBoxBackground = QColor(0x22, 0x24, 0x27);
    s.DefaultText = QColor(0xEE, 0xEE, 0xEE);
    s.DefaultTextSelected = QColor(0xFF, 0xFF, 0xFF);
    s.DetailText = QColor(0xAA, 0xAA, 0xAA);
    s.HeaderText = QColor(0xCC, 0xCC, 0xCC);
    s.HeaderTextShadow = QColor(0, 0, 0, 0);
    s.ButtonText = QColor(0x9C, 0xC8, 0xF0);
    s.ButtonTextPressed = QColor(0xFF, 0xFF, 0xFF);
    s.DeleteButtonText = QColor(0xFF, 0xFF, 0xFF);
    s.DeleteButtonTextPressed = QColor(0xFF, 0xE0, 0xE0);
    s.DeleteButtonTint = QColor(0xC0, 0x30, 0x30);
    s.PullRefreshStroke = QColor(0x80, 0x80, 0x80);
    s.PullRefreshIndicator = QColor(0x9C, 0xC8, 0xF0);
    s.ScrollingStretchGlow = QColor(0x9C, 0xC8, 0xF0, 0x60);
    s.Objects.insert("header", TListViewStyleObject{s.Header, QColor(), 0});
    s.Objects.insert("button", TListViewStyleObject{QColor(0x44, 0x44, 0x44), s.ButtonText, 6});
    return s;
}
