/*
 * Runs one exchange on a worker thread and reports by signals. run takes the exchange lock,
 * creates the module and passes the parameters of each enabled channel to MakeExchange, which
 * calls ImportSprav for the catalogue and then ImportFileFlag for the requests. One
 * TExchangeParams, owned by the module, serves the channels in turn. The import and command
 * methods use exchangeDataModule, which is set only while run is working. Removing a flag or
 * command file marks its step as done, so a failure or interruption leaves it for the next run.
 */
#include "backoffice/loadproductthread.h"

#include "backoffice/atolcataloguereader.h"
#include "backoffice/cataloguetext.h"
#include "backoffice/exchangedatamodule.h"
#include "backoffice/salesrequest.h"
#include "backoffice/shtrihcataloguereader.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/frserial.h"
#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/ftpdatamodule.h"
#include "core/settings/deviceparams.h"
#include "core/settings/options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

std::function<QString(const TLoadProductThread::TProgressEvent &)> TLoadProductThread::TestHook;

namespace {
const QString Done = QStringLiteral("Загрузка справочника завершена");
const QString Failed = QStringLiteral("Ошибка загрузки справочника");
const QString Prefix = QStringLiteral("Ошибка загрузки справочника: ");

QString withPrefix(const QString &text)
{
    return text.startsWith(Prefix) ? text : Prefix + text;
}
} // namespace

TLoadProductThread::TLoadProductThread(QObject *receiver) : m_receiver(receiver)
{
    // The object deletes itself, so it must come from new, and its pointer must not be used once
    // the thread may have ended.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TLoadProductThread::~TLoadProductThread() = default;

// Handlers must be set before this call: an empty one gets no connection, and one assigned later
// is ignored.
void TLoadProductThread::Start()
{
    // The handlers are copied: the thread object may be gone when they run.
    if (TProgressEvent handler = onKassaLoadProgress)
        connect(this, &TLoadProductThread::Progress, m_receiver,
                [handler](const QString &msg, double value) { handler(msg, value); });
    if (TEndEvent handler = onKassaLoadEnd)
        connect(this, &TLoadProductThread::Ended, m_receiver, [handler](const QString &msg) { handler(msg); });
    start();
}

void TLoadProductThread::end(const QString &text)
{
    emit Ended(text);
}

void TLoadProductThread::progress(double percent, const QString &text)
{
    emit Progress(text, percent);
}

void TLoadProductThread::setLoading(bool value)
{
    // Synchronised with the main thread, which never waits for this thread.
    QCoreApplication *app = QCoreApplication::instance();
    // A blocking call queued to the current thread would wait for itself forever, so on the
    // application's thread, or without an application, the flag is set directly.
    if (!app || app->thread() == QThread::currentThread()) {
        Options->KassaSpravLoading = value;
        return;
    }
    QMetaObject::invokeMethod(app, [value] { Options->KassaSpravLoading = value; }, Qt::BlockingQueuedConnection);
}

void TLoadProductThread::run()
{
    // tryLock does not wait. Once it succeeds, both ways out of run must unlock by hand.
    if (!Critical->ExchangeCriticalSection.tryLock()) {
        end(Prefix + QStringLiteral("Загрузка справочника уже выполняется"));
        return;
    }
    std::unique_ptr<TExchangeDataModule> module;
    try {
        module = std::make_unique<TExchangeDataModule>();
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("LoadProductTh"));
        end(withPrefix(text));
        Critical->ExchangeCriticalSection.unlock();
        return;
    }
    exchangeDataModule = module.get();
    setLoading(true);
    try {
        if (TestHook) {
            const QString error = TestHook([this](const QString &msg, double value) { progress(value, msg); });
            // Thrown so that the hook's error takes the same path as a real one: logged, prefixed
            // and reported through end.
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
            end(Done);
        } else {
            TExchangeParams &o = exchangeDataModule->ExchangeOptions;
            if ((Options->itsTorvel() || Options->itsZaryana()) && !Options->KassaINN().isEmpty() &&
                !Options->KassaKPP().isEmpty()) {
                Options->GetPartnerEchangeOptions(o);
                MakeExchange(o);
            }
            // The second channel is tried only when the first is in use. An exception from a
            // catalogue skips the channels after it, while errors of the command step are caught
            // in ImportFileFlag and do not.
            if (Options->UseExchange()) {
                Options->LoadExchangeParams(1, o);
                exchangeDataModule->Channel = 1;
                MakeExchange(o);
                if (Options->UseExchange2()) {
                    Options->LoadExchangeParams(2, o);
                    exchangeDataModule->Channel = 2;
                    MakeExchange(o);
                }
            }
        }
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("LoadProductTh"));
        end(withPrefix(text));
    }
    setLoading(false);
    exchangeDataModule = nullptr;
    // The module goes while the lock is still held, so no other exchange job overlaps with its
    // database connection.
    module.reset();
    Critical->ExchangeCriticalSection.unlock();
}

void TLoadProductThread::MakeExchange(TExchangeParams &aOptions)
{
    // The command step follows whatever the catalogue step returned. Its own return value is not
    // used: without a command file error stays empty and Done is reported.
    end(ImportSprav(aOptions) ? Done : Failed);
    QString error;
    ImportFileFlag(aOptions, error);
    end(error.isEmpty() ? Done : withPrefix(error));
}

bool TLoadProductThread::ImportSprav(TExchangeParams &aOptions)
{
    if (aOptions.FlagFile.isEmpty() || !QFile::exists(aOptions.FlagFile))
        return false;
    // The name part of SpravFile is a mask: /in/goods*.txt lists the matching files of /in. An
    // empty name gives no files, and the method returns false.
    const QFileInfo mask(aOptions.SpravFile);
    QStringList files;
    if (!mask.fileName().isEmpty()) {
        const QDir dir = mask.dir();
        for (const QString &name : dir.entryList({mask.fileName()}, QDir::Files, QDir::Unsorted))
            files << dir.filePath(name);
    }
    bool loaded = false;
    for (const QString &file : files) {
        if (terminated())
            break;
        // The list was taken before the first import, so a file may be gone by its turn.
        if (!QFile::exists(file))
            continue;
        Log().Info(QStringLiteral("Загружаем файл обмена с УС: ") + file, QStringLiteral("ImportSprav"));
        progress(0, QStringLiteral("Загружаем файл: ") + file);
        if (aOptions.ExchangeType != 0)
            ImportAtol(aOptions, file);
        else
            ImportShtrih(aOptions, file);
        // Import also returns when interrupted; such a file does not count as loaded.
        if (!terminated())
            loaded = true;
    }
    if (terminated() || !loaded)
        return false;
    Log().Info(QStringLiteral("Закончен обмен с УС"), QStringLiteral("ImportSprav"));
    // Reached only after a file was read and no interruption came; otherwise the flag stays and
    // the next run looks for the files again.
    QFile::remove(aOptions.FlagFile);
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastExchangeDate"), DateTimeUtils::Now());
    return true;
}

void TLoadProductThread::ImportShtrih(TExchangeParams &, const QString &FileName)
{
    TShtrihCatalogueReader(
        *exchangeDataModule, [this](double percent, const QString &text) { progress(percent, text); },
        [this] { return terminated(); })
        .Import(FileName);
}

void TLoadProductThread::ImportAtol(TExchangeParams &, const QString &FileName)
{
    TAtolCatalogueReader(
        *exchangeDataModule, [this](double percent, const QString &text) { progress(percent, text); },
        [this] { return terminated(); })
        .Import(FileName);
}

bool TLoadProductThread::ImportFileFlag(TExchangeParams &aOptions, QString &Error)
{
    const QString file = aOptions.ServiceFlagFile;
    if (file.isEmpty() || !QFile::exists(file))
        return false;
    try {
        Log().Info(QStringLiteral("Загружаем файл-флаг от УС: ") + file, QStringLiteral("ImportSprav"));
        progress(0, QStringLiteral("Загружаем файл команд от УС: ") + file);
        const bool answered = aOptions.ExchangeType != 0 ? ExecTransactionsCommand(aOptions, file)
                                                         : ExecShtrihCommand(aOptions, file);
        // Only an interruption is given a text here; a command file that vanished after the check
        // above leaves Error empty.
        if (!answered) {
            if (terminated())
                Error = QStringLiteral("Загрузка прервана");
            return false;
        }
        QFile::remove(file);
        return true;
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
        Log().Error(Error, QStringLiteral("ImportFileFlag"));
        return false;
    }
}

// FRNumber 1 or 2 picks that register's pair of numbers from the options; another value leaves the
// result as constructed.
TFRSerial TLoadProductThread::serialOf(const TExchangeParams &aOptions) const
{
    TFRSerial s;
    if (aOptions.FRNumber == 1) {
        s.FRSerialNumber = Options->FRSerialNumber();
        s.FNSerialNumber = Options->FNSerialNumber();
    } else if (aOptions.FRNumber == 2) {
        s.FRSerialNumber = Options->FRSerialNumber2();
        s.FNSerialNumber = Options->FNSerialNumber2();
    }
    return s;
}

bool TLoadProductThread::ExecShtrihCommand(TExchangeParams &aOptions, const QString &FileName)
{
    return execCommandFile(aOptions, FileName, false);
}

bool TLoadProductThread::ExecTransactionsCommand(TExchangeParams &aOptions, const QString &FileName)
{
    return execCommandFile(aOptions, FileName, true);
}

// Both command formats end here; frontol only tells TSalesRequest::Read how to take the lines.
// True lets ImportFileFlag delete the file, false or an exception keeps it.
bool TLoadProductThread::execCommandFile(TExchangeParams &aOptions, const QString &FileName, bool frontol)
{
    QFile f(FileName);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не удалось открыть файл команд %1: %2").arg(FileName, f.errorString()).toStdString());
    const QStringList lines = CatalogueLines(f.readAll());
    f.close();
    TExchangeDataModule &ex = *exchangeDataModule;
    const TFRSerial serial = serialOf(aOptions);
    const int last = Options->LastSmenaNumber();

    auto exportOne = [&](int n) { ex.ExportSmena(serial, n, true, false, aOptions.ZFile); };
    bool stopped = false;
    // The first shift rewrites the answer file, the others are appended.
    // Only the shifts the register has are asked for: a range typed up to
    // 2^31-1 would hold the exchange for weeks.
    auto exportRange = [&](int a, int b) {
        // A range from zero or below, or one turned round, exports nothing, yet the request counts
        // as answered.
        if (a <= 0 || a > b)
            return;
        // The higher of the stored number and the database's is the limit. With 120, a request for
        // 115-130 exports 115-120, while 125-130 is only logged and reported.
        const int existing = std::max(last, ex.DB().GetLastSmenaNum(serial));
        if (b > existing) {
            const QString text = a > existing
                                     ? QStringLiteral("Запрошены смены с %1 по %2: таких смен нет, последняя смена %3")
                                           .arg(a).arg(b).arg(existing)
                                     : QStringLiteral("Запрошены смены с %1 по %2: выгружаются имеющиеся, с %1 по %3")
                                           .arg(a).arg(b).arg(existing);
            Log().Warn(text, QStringLiteral("ImportFileFlag"));
            progress(0, text);
            if (a > existing)
                return;
            b = existing;
        }
        if (!ex.ExportSmenaRange(serial, a, b, aOptions.ZFile, [this] { return terminated(); }))
            stopped = true;
    };
    // Needed besides the check in the loop, whose body does not run when the lines hold no
    // request.
    if (!lines.isEmpty() && terminated())
        return false;
    for (const TSalesRequest &r : TSalesRequest::Read(lines, frontol)) {
        if (stopped || terminated())
            return false;
        switch (r.Kind) {
        // With last at 57, the current shift is 57 and the previous one 56.
        case TSalesRequest::TKind::Current: exportOne(last); break;
        case TSalesRequest::TKind::Previous: exportOne(last - 1); break;
        case TSalesRequest::TKind::Shifts: exportRange(r.First, r.Last); break;
        case TSalesRequest::TKind::Period: {
            // Dates become shift numbers first; the range then passes the same limits as one given
            // by numbers. A zero start skips the period.
            const int a = ex.DB().GetStartSmenaNumOnDate(serial, r.From);
            const int b = ex.DB().GetEndSmenaNumOnDate(serial, r.To);
            if (a != 0)
                exportRange(a, b);
            break;
        }
        }
    }
    // The loop looks at stopped before a request, so a stop in the last one is seen here.
    if (stopped)
        return false;
    if (aOptions.SendFTP && QFile::exists(aOptions.ZFile)) {
        // A request not delivered stays: the command file is read again on
        // the next run.
        TFTPDataModule ftp;
        if (!ftp.Connect(aOptions))
            throw std::runtime_error(
                (QStringLiteral("Нет связи с FTP, ответ на запрос не отправлен: ") + ftp.LastError()).toStdString());
        const bool sent = ftp.SendFile(aOptions.ZFile);
        // Taken before Disconnect, so the text is the one SendFile left.
        const QString error = ftp.LastError();
        ftp.Disconnect();
        if (!sent)
            throw std::runtime_error((QStringLiteral("Ответ на запрос не отправлен на FTP: ") + error).toStdString());
    }
    return true;
}
