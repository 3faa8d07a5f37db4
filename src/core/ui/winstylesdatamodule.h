#pragma once

#include "ui/listview/listviewstyle.h"

#include <QObject>
#include <QString>

// The two style books of the windows, Qt style sheets compiled into the
// program: DarkStyleBook and WhiteStyleBook (the light, classic style).
class TWinStylesDataModule : public QObject {
    Q_OBJECT
public:
    explicit TWinStylesDataModule(QObject *parent = nullptr);

    const QString &DarkStyleBook() const { return m_dark; }
    const QString &WhiteStyleBook() const { return m_white; }

    // The book for the setting KassaClassicStyle (light when on), from the
    // global module or, before it exists, straight from the resources.
    static QString StyleBook(bool classic);
    // The list view colours that go with that book.
    static TListViewStyle ListStyle(bool classic);

private:
    QString m_dark;
    QString m_white;
};

extern TWinStylesDataModule *WinStylesDataModule;
