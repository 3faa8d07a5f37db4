#pragma once

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

namespace listviewkit {

// A shown list of the given size with count items of the appearance's height.
inline std::unique_ptr<TListView> MakeList(int width, int height, int count, int itemHeight = 95)
{
    auto list = std::make_unique<TListView>();
    list->resize(width, height);
    list->ItemAppearance().SetItemHeight(itemHeight);
    list->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TListViewItem *item = list->Items().Add();
        item->SetText(QStringLiteral("Строка %1").arg(i));
        item->Tag = i;
    }
    list->EndUpdate();
    list->show();
    (void)QTest::qWaitForWindowExposed(list.get());
    return list;
}

// Types text into a widget key by key (QTest's key clicks know ASCII only).
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Runs the list's postponed work (click events) and pending paints.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace listviewkit
