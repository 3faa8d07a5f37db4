#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replaces a file as a whole: a temporary file in the target's folder is
// written, synced and renamed over the target, then the folder is synced.
// A reader sees the old file or the new one, never a mix. On any failure the
// old file stays byte for byte, the temporary file goes, and the error is
// thrown as std::runtime_error with a Russian message naming the file.
// A symbolic link is followed: its target is replaced, unless Links::Replace
// asks to replace the link itself (a download never writes through a link).
class AtomicFile {
public:
    // Keep: the mode of the file replaced, or 0666 less the umask for a new
    // one. OwnerOnly: 0600 (sealed settings, keys).
    enum class Access { Keep, OwnerOnly };
    enum class Step { Create, Write, Sync, Rename };
    enum class Links { Follow, Replace };

    // Creates the temporary file.
    explicit AtomicFile(const QString &fileName, Access access = Access::Keep, Links links = Links::Follow);
    ~AtomicFile();   // removes the temporary file unless committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    // For a library that writes by path (libzip): it fills the temporary
    // file, which it may replace; its own failure should throw.
    void writeWith(const std::function<void(const QString &temporaryName)> &producer);
    void commit();
    // The file being written, for a check of the content before commit.
    QString temporaryName() const { return m_temporaryName; }

    // The whole file in one call.
    static void save(const QString &fileName, const QByteArray &bytes, Access access = Access::Keep);

    // Tests: asked before each step; a non-zero errno fails that step as the
    // system call would have. Null (the program) asks nothing.
    using FaultHook = int (*)(Step step, const QString &fileName);
    static void setFaultHook(FaultHook hook);

private:
    [[noreturn]] void fail(Step step, int error);
    void discard();

    QString m_fileName;   // the file replaced (a link resolved)
    QString m_temporaryName;
    Access m_access;
    Links m_links;
    int m_fd = -1;
    bool m_committed = false;
};
