/*
 * Turns the bytes of a catalogue file into lines and fields, and wraps a reader's import so that
 * the file outlives a read that did not finish.
 */
#include "backoffice/cataloguetext.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

QStringList CatalogueLines(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = d(bytes.mid(2));
    } else {
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }
    // Text ending in LF yields a last empty line: "a\r\nb\n" gives "a", "b" and "".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

QStringList CatalogueFields(const QString &line)
{
    QStringList f = line.split(QLatin1Char(';'));
    // Only one empty field is dropped: "1;2;" gives two fields, "1;2;;" gives three, the last one
    // empty.
    if (line.endsWith(QLatin1Char(';')))
        f.removeLast();
    return f;
}

bool ImportCatalogueFile(const QString &FileName, const std::function<bool(const QByteArray &bytes)> &ImportText)
{
    QFile f(FileName);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Ошибка загрузки справочника: Не удалось открыть файл %1: %2")
                                     .arg(FileName, f.errorString())
                                     .toStdString());
    const QByteArray bytes = f.readAll();
    f.close();
    // An exception from ImportText also leaves here, before the remove.
    if (!ImportText(bytes))
        return false;
    QFile::remove(FileName);
    return true;
}
