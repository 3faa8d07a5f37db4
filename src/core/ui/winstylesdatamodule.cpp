/*
 * Reads the dark and light style sheets from the resources, adds the text tone rules to each, and
 * picks a book or the matching list colours by the classic flag.
 */
#include "core/ui/winstylesdatamodule.h"

#include "core/ui/texttone.h"

#include <QFile>

TWinStylesDataModule *WinStylesDataModule = nullptr;

namespace {

QString readStyle(const QString &name)
{
    QFile file(QStringLiteral(":/styles/") + name);
    // A sheet that cannot be opened counts as empty, leaving the book with the tone rules alone.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A book with the shades of the texts' tones, which come from one table.
QString readBook(bool light)
{
    return readStyle(light ? QStringLiteral("light.qss") : QStringLiteral("dark.qss")) + TextToneRules(light);
}

} // namespace

TWinStylesDataModule::TWinStylesDataModule(QObject *parent)
    : QObject(parent), m_dark(readBook(false)), m_white(readBook(true))
{
}

QString TWinStylesDataModule::StyleBook(bool classic)
{
    if (WinStylesDataModule)
        return classic ? WinStylesDataModule->WhiteStyleBook() : WinStylesDataModule->DarkStyleBook();
    // Read once, at the first call made without the module, then kept.
    static const QString dark = readBook(false);
    static const QString white = readBook(true);
    return classic ? white : dark;
}

TListViewStyle TWinStylesDataModule::ListStyle(bool classic)
{
    return classic ? TListViewStyle::Light() : TListViewStyle::Dark();
}
