#pragma once

#include <QString>
#include <functional>

// File helpers. Failures other than a missing source throw std::runtime_error
// with a Russian message that names the file.

// UTF-8 byte order mark, the text, one line feed; replaces the file as a whole.
bool SaveTextToFile(const QString &text, const QString &fileName);
qint64 FileSizeOf(const QString &fileName);
// 32 lower-case hex digits.
QString FileMD5(const QString &fileName);
// Both skip a missing file (a symbolic link counts by its target).
void DeleteFileIfExists(const QString &fileName);
void CopyFileIfExists(const QString &source, const QString &destination);

// Free megabytes of the file system that holds the folder (or its nearest
// existing parent). A drive name such as "C:" means the home folder, where
// the data folder lives.
qint64 DiskFreeMB(const QString &driveOrFolder);

// Tests replace the measurement; an empty function restores statvfs.
using DiskFreeSource = std::function<qint64(const QString &driveOrFolder)>;
void SetDiskFreeSource(DiskFreeSource source);
