#pragma once

#include "core/settings/options.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace kit {

// A program folder whose DRIVERS holds one build of the stand-in ATOL
// library (tests/kit/fptrstub.c), made the executable's folder of the
// settings in force; and the stub's script and journal, reached through
// dlsym on the very library the driver loads. Needs a SettingsScope and a
// link to mv_testkit_fptrstub.
class AtolStub {
public:
    enum Variant { Full, NoMarking, NoContinuePrint, Missing };

    explicit AtolStub(Variant v = Full)
    {
        Options->SetRealPath(m_dir.path());
        if (v == Missing)
            return;
        static const char *const names[] = {"full", "nomarking", "nocontinue"};
        QDir().mkpath(m_dir.filePath(QStringLiteral("DRIVERS")));
        const QString from = QStringLiteral(MIRVALT_FPTR_STUB_DIR "/%1/libfptr10.so").arg(QLatin1String(names[v]));
        EXPECT_TRUE(QFile::copy(from, libraryPath())) << from.toStdString();
        m_lib = dlopen(libraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_lib, nullptr) << dlerror();
    }
    ~AtolStub()
    {
        if (m_lib) {
            reset();   // the script's state is the library's heap: freed before it unloads
            dlclose(m_lib);
        }
    }
    AtolStub(const AtolStub &) = delete;
    AtolStub &operator=(const AtolStub &) = delete;

    QString folder() const { return m_dir.path() + '/'; }
    QString libraryPath() const { return m_dir.filePath(QStringLiteral("DRIVERS/libfptr10.so")); }

    // One answer of a parameter after calls of a context ("query_data:0",
    // "fn_query_data:1", a call name without the prefix, "*" for any);
    // repeated, the answers follow one another call by call.
    void answer(const char *context, int param, const QString &value)
    {
        fn<void (*)(const char *, int, const char *)>("stub_answer")(context, param, value.toUtf8().constData());
    }
    // The next `times` calls (-1: all) fail; with `effect` after doing their work.
    void fail(const char *call, int code, const QString &text, int times = 1, bool effect = false)
    {
        fn<void (*)(const char *, int, const char *, int, int)>("stub_fail")(call, code, text.toUtf8().constData(),
                                                                             times, effect ? 1 : 0);
    }
    void setError(int code, const QString &text)
    {
        fn<void (*)(int, const char *)>("stub_set_error")(code, text.toUtf8().constData());
    }
    // Calls (their names without the prefix), "id=value" of the parameters
    // and "setting key=value" of the settings, in order.
    QStringList journal() { return journalAll().mid(m_skip); }
    // A fresh script, journal and receipt state.
    void reset()
    {
        fn<void (*)()>("stub_reset")();
        m_skip = 0;
    }
    // What came before is left out of journal() from now on.
    void clearJournal() { m_skip = journalAll().size(); }
    // The printed text lines: the text parameter of each print_text.
    QStringList printed()
    {
        QStringList lines;
        QString text;
        for (const QString &e : journal()) {
            if (e.startsWith(QLatin1String("65536=")))
                text = e.mid(6);
            else if (e == QLatin1String("print_text"))
                lines << text;
        }
        return lines;
    }
    // The shift kept in a file from now on, as a device keeps it across
    // processes: a Z closes it, an opening opens the next.
    void keepShiftIn(const QString &path)
    {
        fn<void (*)(const char *)>("stub_shift_file")(QFile::encodeName(path).constData());
    }
    struct Shift {
        bool open;
        int number, closes;
    };
    Shift shift()
    {
        int open = 0, number = 0, closes = 0;
        fn<void (*)(int *, int *, int *)>("stub_shift")(&open, &number, &closes);
        return {open != 0, number, closes};
    }
    int receiptsClosed() { return fn<int (*)()>("stub_receipts_closed")(); }
    bool receiptOpen() { return fn<int (*)()>("stub_receipt_open")() != 0; }
    int openHandles() { return fn<int (*)()>("stub_open_handles")(); }

private:
    QStringList journalAll()
    {
        auto f = fn<int (*)(char *, int)>("stub_journal");
        QByteArray b(f(nullptr, 0), '\0');
        f(b.data(), int(b.size()));
        return QString::fromUtf8(b.constData()).split('\n', Qt::SkipEmptyParts);
    }
    template <class F>
    F fn(const char *name)
    {
        void *p = m_lib ? dlsym(m_lib, name) : nullptr;
        if (!p)
            throw std::runtime_error(std::string("stub control missing: ") + name);
        return reinterpret_cast<F>(p);
    }

    TempDir m_dir;
    void *m_lib = nullptr;
    qsizetype m_skip = 0;
};

} // namespace kit
