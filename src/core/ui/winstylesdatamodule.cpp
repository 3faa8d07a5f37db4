#include "core/ui/winstylesdatamodule.h"

#include <QFile>

TWinStylesDataModule *WinStylesDataModule = nullptr;

namespace {

QString readStyle(const QString &name)
{
    QFile file(QStringLiteral(":/styles/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TWinStylesDataModule::TWinStylesDataModule(QObject *parent)
    : QObject(parent), m_dark(readStyle(QStringLiteral("dark.qss"))), m_white(readStyle(QStringLiteral("light.qss")))
{
}

QString TWinStylesDataModule::StyleBook(bool classic)
{
    if (WinStylesDataModule)
        return classic ? WinStylesDataModule->WhiteStyleBook() : WinStylesDataModule->DarkStyleBook();
    static const QString dark = readStyle(QStringLiteral("dark.qss"));
    static const QString white = readStyle(QStringLiteral("light.qss"));
    return classic ? white : dark;
}

TListViewStyle TWinStylesDataModule::ListStyle(bool classic)
{
    return classic ? TListViewStyle::Light() : TListViewStyle::Dark();
}
