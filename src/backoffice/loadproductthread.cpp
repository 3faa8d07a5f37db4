#include "backoffice/loadproductthread.h"

#include "backoffice/atolcataloguereader.h"
#include "backoffice/cataloguetext.h"
#include "backoffice/exchangedatamodule.h"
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

// "DD.MM.YYYY"; an invalid date when it does not convert.
QDate dateOf(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d;
}

// "HH:MM:SS"; midnight when it does not convert.
QTime timeOf(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "H:m:s", "HH:mm", "H:mm"}) {
        const QTime v = QTime::fromString(t, QLatin1String(format));
        if (v.isValid())
            return v;
    }
    return QTime(0, 0);
}

// "DD.MM.YYYY HH:MM:SS"; invalid when the date does not convert.
QDateTime momentOf(const QString &text)
{
    const QString t = text.trimmed();
    const int space = t.indexOf(QLatin1Char(' '));
    const QDate d = dateOf(space < 0 ? t : t.left(space));
    if (!d.isValid())
        return QDateTime();
    return QDateTime(d, space < 0 ? QTime(0, 0) : timeOf(t.mid(space + 1)));
}

int numberOf(const QString &text)
{
    return text.trimmed().toInt();   // 0 when it does not convert
}
} // namespace

TLoadProductThread::TLoadProductThread(QObject *receiver) : m_receiver(receiver)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TLoadProductThread::~TLoadProductThread() = default;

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
    if (!app || app->thread() == QThread::currentThread()) {
        Options->KassaSpravLoading = value;
        return;
    }
    QMetaObject::invokeMethod(app, [value] { Options->KassaSpravLoading = value; }, Qt::BlockingQueuedConnection);
}

void TLoadProductThread::run()
{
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
    module.reset();
    Critical->ExchangeCriticalSection.unlock();
}

void TLoadProductThread::MakeExchange(TExchangeParams &aOptions)
{
    end(ImportSprav(aOptions) ? Done : Failed);
    QString error;
    ImportFileFlag(aOptions, error);
    end(error.isEmpty() ? Done : withPrefix(error));
}

bool TLoadProductThread::ImportSprav(TExchangeParams &aOptions)
{
    if (aOptions.FlagFile.isEmpty() || !QFile::exists(aOptions.FlagFile))
        return false;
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
        if (!QFile::exists(file))
            continue;
        Log().Info(QStringLiteral("Загружаем файл обмена с УС: ") + file, QStringLiteral("ImportSprav"));
        progress(0, QStringLiteral("Загружаем файл: ") + file);
        if (aOptions.ExchangeType != 0)
            ImportAtol(aOptions, file);
        else
            ImportShtrih(aOptions, file);
        if (!terminated())
            loaded = true;
    }
    if (terminated() || !loaded)
        return false;
    Log().Info(QStringLiteral("Закончен обмен с УС"), QStringLiteral("ImportSprav"));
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
    // The first shift rewrites the answer file, the others are appended.
    auto exportRange = [&](int a, int b) {
        if (a <= 0 || a > b)
            return;
        for (int n = a; n <= b; ++n)
            ex.ExportSmena(serial, n, n == a, false, aOptions.ZFile);
    };
    auto exportDates = [&](const QDateTime &d1, const QDateTime &d2) {
        if (!d1.isValid() || !d2.isValid() || d2 < d1)
            return;
        const int a = ex.DB().GetStartSmenaNumOnDate(serial, d1);
        const int b = ex.DB().GetEndSmenaNumOnDate(serial, d2);
        if (a != 0)
            exportRange(a, b);
    };

    int i = 0;
    // The parameter line after the command: taken when it is neither empty
    // nor a command itself; usable with two values, the first non-empty.
    auto parameters = [&](QStringList &values) -> bool {
        if (i + 1 >= lines.size())
            return false;
        const QString next = lines[i + 1].trimmed();
        if (next.isEmpty() || next.startsWith(QLatin1Char('$')))
            return false;
        ++i;
        values = next.split(QLatin1Char(';'));
        return values.size() >= 2 && !values[0].isEmpty();
    };
    for (; i < lines.size(); ++i) {
        if (terminated())
            return false;
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        QStringList v;
        if (!frontol) {
            if (line == QLatin1String("n")) {
                exportOne(last);
            } else if (line == QLatin1String("s")) {
                if (parameters(v))
                    exportRange(numberOf(v[0]), numberOf(v[1]));
            } else if (line == QLatin1String("d")) {
                const int at = i;
                const bool usable = parameters(v);
                if (i == at)
                    continue;
                // The line after the dates is always their time line.
                QStringList t;
                if (i + 1 < lines.size())
                    t = lines[++i].trimmed().split(QLatin1Char(';'));
                if (!usable)
                    continue;
                QDateTime d1(dateOf(v[0]), QTime(0, 0)), d2(dateOf(v[1]), QTime(0, 0));
                if (t.size() >= 2 && !t[0].isEmpty()) {
                    d1.setTime(timeOf(t[0]));
                    d2.setTime(timeOf(t[1]));
                }
                exportDates(d1, d2);
            }
        } else {
            if (line == QLatin1String("$$$CURSESSIONTRANSACTIONS")) {
                exportOne(last);
            } else if (line == QLatin1String("$$$LASTSESSIONTRANSACTIONS")) {
                exportOne(last - 1);
            } else if (line == QLatin1String("$$$TRANSACTIONSBYDATERANGE")) {
                if (parameters(v))
                    exportDates(QDateTime(dateOf(v[0]), QTime(0, 0)), QDateTime(dateOf(v[1]), QTime(23, 59, 59, 999)));
            } else if (line == QLatin1String("$$$TRANSACTIONSBYDATETIMERANGE")) {
                if (parameters(v))
                    exportDates(momentOf(v[0]), momentOf(v[1]));
            } else if (line == QLatin1String("$$$TRANSACTIONSBYSESSIONSRANGE")) {
                if (parameters(v))
                    exportRange(numberOf(v[0]), numberOf(v[1]));
            }
        }
    }
    if (aOptions.SendFTP && QFile::exists(aOptions.ZFile)) {
        // A request not delivered stays: the command file is read again on
        // the next run.
        TFTPDataModule ftp;
        if (!ftp.Connect(aOptions))
            throw std::runtime_error(
                (QStringLiteral("Нет связи с FTP, ответ на запрос не отправлен: ") + ftp.LastError()).toStdString());
        const bool sent = ftp.SendFile(aOptions.ZFile);
        const QString error = ftp.LastError();
        ftp.Disconnect();
        if (!sent)
            throw std::runtime_error((QStringLiteral("Ответ на запрос не отправлен на FTP: ") + error).toStdString());
    }
    return true;
}
