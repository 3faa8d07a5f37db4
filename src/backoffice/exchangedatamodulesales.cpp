// The sales files of a shift and the exchange after a Z-report.
#include "backoffice/atol6saleswriter.h"
#include "backoffice/atolsaleswriter.h"
#include "backoffice/exchangedatamodule.h"
#include "backoffice/shtrihsaleswriter.h"
#include "core/atomicfile.h"
#include "core/log.h"
#include "core/net/ftpdatamodule.h"
#include "core/settings/options.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
const QString Tag = QStringLiteral("Exchange");

bool offered(const QString &call)
{
    if (!TExchangeDataModule::TestHook)
        return false;
    TExchangeDataModule::TestHook(call);
    return true;
}

QString serialText(const TFRSerial &s)
{
    return s.FRSerialNumber + QLatin1Char('/') + s.FNSerialNumber;
}

// A writer of the channel's format; one per shift, as ExportSmena makes.
std::unique_ptr<TSalesFileWriter> salesWriter(TExchangeDataModule &aExchange)
{
    switch (aExchange.ExchangeOptions.ExchangeType) {
    case 0: return std::make_unique<TShtrihSalesWriter>(aExchange);
    case 1: return std::make_unique<TAtolSalesWriter>(aExchange);
    default: return std::make_unique<TAtol6SalesWriter>(aExchange);
    }
}
} // namespace

QString TExchangeDataModule::addShiftToFileName(const QString &aFileName, int aShift)
{
    const qsizetype slash = std::max(aFileName.lastIndexOf(QLatin1Char('/')), aFileName.lastIndexOf(QLatin1Char('\\')));
    const QString folder = aFileName.left(slash + 1);
    const QString name = aFileName.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return folder + name + QString::number(aShift);
    return folder + name.left(dot) + QString::number(aShift) + name.mid(dot);
}

void TExchangeDataModule::ExportSmena(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative,
                                      const QString &FileName)
{
    QString file = FileName;
    if (file.isEmpty()) {
        if (ExchangeOptions.ZFileAddShift) {
            file = addShiftToFileName(ExchangeOptions.ZFile, Num);
            // Written anew; the old file goes only when the new one is saved.
            RewriteFile = true;
        } else {
            file = ExchangeOptions.ZFile;
        }
    }
    salesWriter(*this)->Run(FRSerial, Num, RewriteFile, Operative, file);
}

void TExchangeDataModule::ExportShtrih(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative,
                                       const QString &FileName)
{
    TShtrihSalesWriter(*this).Run(FRSerial, Num, RewriteFile, Operative, FileName.isEmpty() ? ExchangeOptions.ZFile : FileName);
}

void TExchangeDataModule::ExportAtol(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative,
                                     const QString &FileName)
{
    TAtolSalesWriter(*this).Run(FRSerial, Num, RewriteFile, Operative, FileName.isEmpty() ? ExchangeOptions.ZFile : FileName);
}

void TExchangeDataModule::ExportAtol6(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative,
                                      const QString &FileName)
{
    TAtol6SalesWriter(*this).Run(FRSerial, Num, RewriteFile, Operative, FileName.isEmpty() ? ExchangeOptions.ZFile : FileName);
}

bool TExchangeDataModule::ExportSmenaRange(const TFRSerial &FRSerial, int First, int Last, const QString &FileName,
                                           const std::function<bool()> &Stopped)
{
    // The loops end on Last itself: a range up to 2^31-1 never steps past it.
    if (FileName.isEmpty()) {
        for (int n = First; n <= Last; ++n) {
            if (Stopped && Stopped())
                return false;
            ExportSmena(FRSerial, n, n == First, false, FileName);
            if (n == Last)
                break;
        }
        return true;
    }
    AtomicFile out(FileName);
    for (int n = First; n <= Last; ++n) {
        if (Stopped && Stopped())
            return false;   // the temporary file goes, the old answer stays
        salesWriter(*this)->Append(out, FRSerial, n, n == First);
        if (n == Last)
            break;
    }
    out.commit();
    return true;
}

void TExchangeDataModule::MakeZReportExchange(const TFRSerial &Serial, int SessionNumber)
{
    if (offered(QStringLiteral("MakeZReportExchange %1 %2 channel %3").arg(serialText(Serial)).arg(SessionNumber).arg(Channel) +
                (KeepZFile ? QStringLiteral(" keep") : QString())))
        return;
    Options->LoadExchangeParams(Channel, ExchangeOptions);
    const TExchangeParams &o = ExchangeOptions;
    if (o.ZFile.isEmpty())
        return;
    const bool rewrite = o.RewriteFile && !KeepZFile;
    TFTPDataModule ftp;
    if (o.SendFTP && !ftp.Connect(o))
        Log().Error(QStringLiteral("Нет связи с FTP, файл продаж остаётся на месте: ") + ftp.LastError(), Tag);
    QString file = o.ZFileAddShift ? addShiftToFileName(o.ZFile, SessionNumber) : o.ZFile;
    std::vector<int> shifts;
    for (int n = SessionNumber - o.ShiftsCount + 1; n <= SessionNumber; ++n)
        if (n > 0)
            shifts.push_back(n);
    // A server copy that could not be fetched must not be replaced by the
    // new shifts alone.
    bool mayUpload = true;
    // The shifts written into a local file that does not hold the server's
    // copy (fetch failed, no connection). The next run fetches the copy
    // again and writes them anew onto it, so that a later upload never
    // replaces the server's file with the local one alone.
    const QString pendingFile = file + QStringLiteral(".pending");
    std::vector<int> pending;
    bool merged = true;
    const QString remote = file.mid(std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (rewrite) {
        // The file itself is replaced whole by its first shift below.
        QFile::remove(pendingFile);
        if (shifts.empty())
            QFile::remove(file);
    } else if (o.SendFTP && !o.ZFileAddShift) {
        QFile marks(pendingFile);
        if (marks.open(QIODevice::ReadOnly))
            for (const QByteArray &line : marks.readAll().split('\n'))
                if (line.trimmed().toInt() > 0)
                    pending.push_back(line.trimmed().toInt());
        const bool stale = marks.exists();
        if (QFile::exists(file) && !stale) {
            // It holds the server's copy from an earlier run.
        } else if (!ftp.Connected()) {
            merged = false;
        } else {
            // The download replaces the local file whole, or leaves it as it was.
            if (ftp.LoadFile(remote, file)) {
                shifts.insert(shifts.end(), pending.begin(), pending.end());
            } else if (!ftp.LastFileMissing()) {
                merged = false;
                mayUpload = false;
                Log().Error(QStringLiteral("Файл продаж не получен с FTP, выгрузка на FTP отложена: ") + ftp.LastError(), Tag);
            }
            // The server has no file: the local one is the whole file.
            if (merged)
                pending.clear();
        }
    } else if (o.SendFTP && !QFile::exists(file) && ftp.Connected()) {
        if (!ftp.LoadFile(remote, file) && !ftp.LastFileMissing()) {
            mayUpload = false;
            Log().Error(QStringLiteral("Файл продаж не получен с FTP, выгрузка на FTP отложена: ") + ftp.LastError(), Tag);
        }
    }
    std::sort(shifts.begin(), shifts.end());
    shifts.erase(std::unique(shifts.begin(), shifts.end()), shifts.end());
    auto upload = [&](const QString &f) {
        if (mayUpload && ftp.Connected() && ftp.SendFile(f)) {
            QFile::remove(f);
            if (!o.ZFileAddShift)
                QFile::remove(pendingFile);
        }
    };
    for (const int n : shifts) {
        // Appending to a shift's own file would repeat the shift: a file
        // rewritten is replaced whole, never removed first.
        if (o.ZFileAddShift)
            file = addShiftToFileName(o.ZFile, n);
        ExportSmena(Serial, n, rewrite && (o.ZFileAddShift || n == shifts.front()), false, file);
        if (o.SendFTP && o.ZFileAddShift)
            upload(file);
    }
    if (o.SendFTP && !o.ZFileAddShift) {
        if (merged) {
            QFile::remove(pendingFile);
        } else {
            pending.insert(pending.end(), shifts.begin(), shifts.end());
            std::sort(pending.begin(), pending.end());
            pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
            QByteArray text;
            for (const int n : pending)
                text += QByteArray::number(n) + '\n';
            // A crash mid-write must not lose which shifts still wait.
            AtomicFile::save(pendingFile, text);
        }
    }
    if (o.SendFTP && !o.ZFileAddShift)
        upload(file);
    if (ftp.Connected())
        ftp.Disconnect();
}
