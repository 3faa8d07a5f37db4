/*
 * Reads and writes whole files for the tests; a failed write is reported to GoogleTest, while an
 * unreadable file just reads as empty.
 */
#include "kit/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace kit {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << f.errorString().toStdString();
        return;
    }
    // write may only fill QFile's buffer, so an error such as a full disk can first appear in
    // flush.
    if (f.write(data) != data.size() || !f.flush())
        ADD_FAILURE() << "short write to " << path.toStdString() << ": " << f.errorString().toStdString();
}

} // namespace kit
