#pragma once

#include <QByteArray>
#include <QString>

namespace kit {

// The whole file; empty when it is missing or unreadable.
QByteArray readFile(const QString &path);

// Writes the whole file, making its folder first; a failure fails the test.
void writeFile(const QString &path, const QByteArray &data);

} // namespace kit
