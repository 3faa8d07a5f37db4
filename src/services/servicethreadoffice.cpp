// The office steps of the service thread: EGAIS rests, documents and waybills,
// stock documents and sales into the channels' office folders and over FTP,
// and the exchange-folder check. One item of each kind per run; an item is
// marked sent only once it has left.
#include "services/servicethread.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/exchangedatamodule.h"
#include "backoffice/restdoc.h"
#include "backoffice/restdocjson.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/frserial.h"
#include "core/atomicfile.h"
#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/ftpdatamodule.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdoc.h"
#include "egais/egaisdocs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Tag = QStringLiteral("ServiceTh");

// A day such as 5 March 2024 gives 2024-03-05. Rests file names use it, so two replies of one type
// with the same day share a name.
QString dayText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd"));
}

// Hyphens stand in for the colons of the time, which Windows does not allow in file names:
// 14:07:09 on 5 March 2024 gives 2024-03-05_14-07-09.
QString momentText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

// A name we build from document fields, as a plain file name.
QString officeName(const QString &name)
{
    // An empty result is refused here; appended to the office folder it would name the folder
    // itself instead of a file.
    const QString base = SafeBaseName(name);
    if (base.isEmpty())
        throw std::runtime_error(("Недопустимое имя файла: " + name).toStdString());
    return base;
}

// Reads the whole source into memory before saving it. A source that cannot be opened throws, so
// the caller never gets as far as marking the item sent.
void copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Не удалось прочитать файл " + from + ": " + in.errorString()).toStdString());
    AtomicFile::save(to, in.readAll());
}

// The reply's XML file, written from its stored text when missing; empty when
// there is neither.
QString ensureXMLFile(const TEGAISDOC &doc)
{
    // This failure must throw and not return an empty string: callers take an empty result for
    // "nothing to send" and mark the document sent.
    const QString file = doc.GetXMLFileName();
    if (file.isEmpty())
        throw std::runtime_error("Не удалось создать папку XML");
    // A file already on disk wins over the stored text; the two are not compared.
    if (QFileInfo::exists(file))
        return file;
    if (doc.XML.isEmpty())
        return QString();
    doc.SaveXML(file);
    return file;
}

// Nothing leaves without a folder or an FTP: such an item waits.
bool hasDestination(const TExchangeParams &channel)
{
    return !channel.ZFile.isEmpty() || channel.SendFTP;
}

// Any number other than 2 gives the first register.
TFRSerial registerIdentity(int n)
{
    if (n == 2)
        return {Options->FRSerialNumber2(), Options->FNSerialNumber2()};
    return {Options->FRSerialNumber(), Options->FNSerialNumber()};
}

} // namespace

// The folder of ZFile, which itself names a file, or TEMP under the work path when ZFile is empty.
// It is created if missing, and the result ends in a slash, so callers append a bare file name.
QString TServiceThread::OfficeFolder(const TExchangeParams &channel)
{
    const QString folder = channel.ZFile.isEmpty() ? Options->WorkPath() + QStringLiteral("TEMP")
                                                   : QFileInfo(channel.ZFile).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Не удалось создать папку " + folder).toStdString());
    // The path of a drive root already ends in a slash, so the slash is added only when it is
    // missing.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Builds the common part of the office file names. An Adres of opt/out/WAYBILL/12 dated 2024-03-05
// 14:07:09 gives "2024-03-05_14-07-09 WAYBILL-12". The prefix has to go before the slashes are
// replaced, or it would no longer match.
QString TServiceThread::OfficeDocStem(const TEGAISDOC &doc)
{
    QString adres = doc.Adres;
    adres.remove(QStringLiteral("opt/out/"));
    adres.replace(u'/', u'-');
    return momentText(doc.DocDate) + u' ' + adres;
}

// True means that nothing stands in the way of marking the item sent, so a channel without FTP
// also gets true. Each call opens and closes its own connection.
bool TServiceThread::SendFileToFTP(const TExchangeParams &channel, const QString &localFile, const QString &remoteName)
{
    if (!channel.SendFTP)
        return true;
    TFTPDataModule ftp;
    // Zero or a negative value leaves the module's own timeout in force.
    if (FTPTimeoutMs > 0)
        ftp.SetTransferTimeout(FTPTimeoutMs);
    if (!ftp.Connect(channel))
        return false;
    const bool sent = ftp.SendFile(localFile, remoteName);
    ftp.Disconnect();
    return sent;
}

// ---- EGAIS rests, documents and waybills

bool TServiceThread::SendEGAISRestsToOffice(const TExchangeParams &channel)
{
    // Leaving before the database is opened changes nothing: the replies stay unsent for a later
    // run.
    if (!LockFree(Critical->UTMCriticalSection))
        return false;
    Log().Info(QStringLiteral("Отправка остатков ЕГАИС в офис по ФТП"), Tag);
    TDBEGAISDataModule db;
    db.ConnectDB(false);
    const QString fsrarid = Options->FSRARID();
    TEGAISDOCPtr reply;
    // The result for type 5 is not passed on: the step goes on to type 17 in any case, and its
    // return value speaks of type 17 alone.
    if (db.GetUnsendedRests(fsrarid, 5, reply))
        SendRestsReplyToOffice(db, channel, *reply);
    // A stop here falls between two replies, so the first one is either wholly dealt with or still
    // unsent.
    CheckStop();
    reply.reset();
    if (!db.GetUnsendedRests(fsrarid, 17, reply))
        return false;
    return SendRestsReplyToOffice(db, channel, *reply);
}

// Finds or writes the XML, copies it to the office folder, uploads it, marks it and only then
// tidies up. Any failure before the mark leaves the reply to be picked up again.
bool TServiceThread::SendRestsReplyToOffice(TDBEGAISDataModule &db, const TExchangeParams &channel, TEGAISDOC &reply)
{
    const QString file = ensureXMLFile(reply);
    if (file.isEmpty()) {
        // Nothing was ever there to send.
        db.SetDocSendedOffice(reply.Cod);
        return false;
    }
    if (!hasDestination(channel))
        return false;
    // A type 5 reply of FSRARID 030000000001 for 5 March 2024 becomes
    // Rests1_030000000001_2024-03-05.xml; other types get the prefix Rests_.
    const QString name = officeName((reply.DocType == 5 ? QStringLiteral("Rests1_") : QStringLiteral("Rests_")) +
                                    reply.FSRARID + u'_' + dayText(reply.DocDate) + QStringLiteral(".xml"));
    // Without a ZFile the stored XML itself is uploaded under the office name. The removal further
    // down compares the two paths so that this stored file is never deleted.
    QString send = file;
    if (!channel.ZFile.isEmpty()) {
        send = OfficeFolder(channel) + name;
        copyFile(file, send);
    }
    if (!SendFileToFTP(channel, send, name))
        return false;
    db.SetDocSendedOffice(reply.Cod);
    // Without FTP the copy in the office folder is the delivery itself.
    if (channel.SendFTP && send != file)
        QFile::remove(send);
    return true;
}

bool TServiceThread::SendEGAISDocsToOffice(const TExchangeParams &channel)
{
    Log().Info(QStringLiteral("Отправка документов ЕГАИС в офис по ФТП"), Tag);
    TDBEGAISDataModule db;
    db.ConnectDB(false);
    TExchangeDataModule exchange;
    static const std::vector<int> types{0, 1, 11, 13, 14, 18, 19, 24, 2, 33, 34, 16};
    TEGAISDOCPtr doc;
    // The search is bounded by 1 January 2020 and by the moment 30 minutes ago: at 12:00 the upper
    // bound is 11:30.
    if (!db.GetUnsendedDoc(Options->FSRARID(), types, doc, QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                           Now().addSecs(-30 * 60)))
        return false;
    const QString file = ensureXMLFile(*doc);
    if (file.isEmpty()) {
        db.SetDocSendedOffice(doc->Cod);
        return false;
    }
    if (!hasDestination(channel))
        return false;
    // The XML and the CSV share this stem, so the office can match the two files of one waybill by
    // name.
    const QString stem = doc->FSRARID + u'_' + OfficeDocStem(*doc);
    const QString name = officeName(stem + QStringLiteral(".xml"));
    QString send = file;
    if (!channel.ZFile.isEmpty()) {
        send = OfficeFolder(channel) + name;
        copyFile(file, send);
    }
    // Type 14 goes out twice, as CSV and as XML. Any other type skips this block.
    if (doc->DocType == 14) {
        const QString csvName = officeName(stem + QStringLiteral(".csv"));
        const QString csv = OfficeFolder(channel) + csvName;
        bool written = false;
        try {
            // Declared outside the branch because ttn may point to it until the export ends. It is
            // filled only when the loaded object is not a TEGAISTTN itself.
            TEGAISTTN built;
            TEGAISTTN *ttn = dynamic_cast<TEGAISTTN *>(doc.get());
            if (!ttn) {
                built.TEGAISDOC::Assign(*doc);
                built.FSRARID = doc->FSRARID;
                built.DocDate = doc->DocDate;
                ttn = &built;
            }
            // The file is sure to exist here, since ensureXMLFile returned its path, so it can
            // supply text that the object lacks.
            if (ttn->XML.isEmpty())
                ttn->LoadXML(file);
            ttn->Parse();
            written = exchange.ExportTTNToCSV(*ttn, csv);
        } catch (const TServiceStop &) {
            // Passing the stop on first keeps the handler below from treating it as a conversion
            // error and carrying on with the upload.
            throw;
        } catch (const std::exception &e) {
            // A waybill that does not convert still goes as XML.
            Log().Error(QString::fromUtf8(e.what()), Tag);
        }
        // The CSV goes before the XML. If it fails, the document stays unsent and both files are
        // made and sent again; if no CSV was written, the XML goes alone.
        if (written && !SendFileToFTP(channel, csv, csvName))
            return false;
    }
    if (!SendFileToFTP(channel, send, name))
        return false;
    db.SetDocSendedOffice(doc->Cod);
    return true;
}

// Sends the parsed waybill as CSV only. It is marked through TTNCod and not through the document's
// Cod, which the other EGAIS steps use.
bool TServiceThread::SendTTNToOffice(const TExchangeParams &channel)
{
    Log().Info(QStringLiteral("Отправка ТТН ЕГАИС в офис по ФТП"), Tag);
    TDBEGAISDataModule db;
    db.ConnectDB(false);
    TExchangeDataModule exchange;
    TEGAISDOCPtr doc;
    if (!db.GetUnsendedTTN(Options->FSRARID(), doc))
        return false;
    auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get());
    if (!ttn)
        return false;
    const QString name = officeName(doc->FSRARID + u'_' + OfficeDocStem(*doc) + QStringLiteral(".csv"));
    const QString csv = OfficeFolder(channel) + name;
    if (!exchange.ExportTTNToCSV(*ttn, csv))
        return false;
    if (!SendFileToFTP(channel, csv, name))
        return false;
    db.SetTTNSendedOffice(ttn->TTNCod);
    return true;
}

// ---- stock documents

bool TServiceThread::SendRestDocsToOffice(const TExchangeParams &channel)
{
    try {
        Log().Info(QStringLiteral("Отправка документов товароучета в офис"), Tag);
        TDBBackDataModule back;
        back.ConnectDB(false);
        TDBKassaDataModule kassa;
        kassa.ConnectDB(false);
        TRestDoc doc;
        if (!back.GetUnsendedDoc(doc))
            return false;
        if (doc.supplier.Cod > 0)
            kassa.LoadContragent(doc.supplier.Cod, doc.supplier);
        // The rows are completed before the conversion, because RestDocToJSON is given nothing but
        // the document.
        for (const auto &row : doc.Rows) {
            kassa.LoadProduct(row->Product.Cod, row->Product);
            kassa.LoadProductPrices(row->Product);
            kassa.LoadProductAlcCodes(row->Product, true);
            kassa.LoadProductBarcodes(row->Product);
        }
        // Document 152 of 2024-03-05 14:07:09 becomes 152_2024-03-05_14-07-09.json.
        const QString name = officeName(QString::number(doc.Cod) + u'_' + momentText(doc.DocDate) + QStringLiteral(".json"));
        const QString file = OfficeFolder(channel) + name;
        AtomicFile::save(file, RestDocToJSON(doc).toUtf8());
        if (channel.SendFTP && !SendFileToFTP(channel, file, name))
            return false;
        back.SetDocSendedOffice(doc.Cod);
        return true;
    } catch (const TServiceStop &) {
        throw;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), Tag);
        return false;
    }
}

// ---- sales

bool TServiceThread::SendOperativeSales(const TExchangeParams &channel)
{
    Log().Info(QStringLiteral("Отправка данных об оперативных продажах в офис"), Tag);
    // For a channel whose FRNumber is neither 1 nor 2 the identity stays empty, and the shift
    // number is the first register's.
    TFRSerial identity;
    int smena = Options->LastSmenaNumber();
    if (channel.FRNumber == 1) {
        identity = registerIdentity(1);
    } else if (channel.FRNumber == 2) {
        identity = registerIdentity(2);
        smena = Options->LastSmenaNumberFR2();
    }
    TExchangeDataModule exchange;
    exchange.ExchangeOptions = channel;
    exchange.ExportSmena(identity, smena, true, true, channel.OperativeFile);
    if (channel.SendFTP)
        return SendFileToFTP(channel, channel.OperativeFile, QString());
    return true;
}

bool TServiceThread::SendSalesToOffice()
{
    Log().Info(QStringLiteral("Отправка данных о продажах в офис"), Tag);
    bool first = false, second = false;
    // First finds which registers are wanted by the channels with SalesDocs set; FRNumber 0 asks
    // for both. One channel with 2 alone leaves the first register out.
    for (const TExchangeParams &channel : ExchOptionsArray) {
        if (!channel.SalesDocs)
            continue;
        first = first || channel.FRNumber == 0 || channel.FRNumber == 1;
        second = second || channel.FRNumber == 0 || channel.FRNumber == 2;
    }
    bool sent = false;
    if (first && !Options->FRSerialNumber().isEmpty())
        sent = ExportSalesFile(1, registerIdentity(1));
    CheckStop();
    // The export stands to the left of the || on purpose: the other way round, a success for the
    // first register would skip the second.
    if (second && !Options->FRSerialNumber2().isEmpty())
        sent = ExportSalesFile(2, registerIdentity(2)) || sent;
    return sent;
}

// Takes one unsent shift of one register, writes it for every channel that fits the register, and
// marks it once after the last of them.
bool TServiceThread::ExportSalesFile(int frNumber, const TFRSerial &identity)
{
    TExchangeDataModule exchange;
    QDateTime first;
    const int smena = exchange.DB().GetUnsendedSmena(first, identity);
    // The shift must be at least 86400 seconds, a full day, past the time in first: one with
    // Monday 10:00 is not exported before Tuesday 10:00.
    if (smena < 0 || !first.isValid() || first.secsTo(Now()) < 86400)
        return false;
    bool failed = false;
    for (const TExchangeParams &channel : ExchOptionsArray) {
        CheckStop();
        if (channel.FRNumber != 0 && channel.FRNumber != frNumber)
            continue;
        const QString name = officeName(MakeSalesFileName(channel.SalesDocsShablon, smena, first.date(), identity.FRSerialNumber));
        const QString file = OfficeFolder(channel) + name;
        exchange.ExchangeOptions = channel;
        exchange.ExportSmena(identity, smena, true, false, file);
        // Without FTP the file left in the folder is the delivery, so it is kept.
        if (!channel.SendFTP)
            continue;
        if (SendFileToFTP(channel, file, name))
            QFile::remove(file);
        else
            failed = true;
    }
    // One failed upload does not stop the other channels, but the shift stays unsent. The next run
    // then repeats it for all fitting channels, including those that already received it.
    if (failed)
        return false;
    exchange.DB().MarkSmenaAsSended(smena, identity, true);
    return true;
}

// Fills in the channel's template. "[фсрарид]_[смена]_[дата].csv" for shift 57 of 5 March 2024
// gives 030000000001_57_2024-03-05.csv when that is the FSRARID. Unknown placeholders stay as they
// are, and the caller passes the result through officeName.
QString TServiceThread::MakeSalesFileName(const QString &aTemplate, int smena, const QDate &date, const QString &frSerial)
{
    const QString number = QString::number(smena);
    QString name = aTemplate;
    name.replace(QStringLiteral("[фсрарид]"), Options->FSRARID());
    name.replace(QStringLiteral("[инн]"), Options->KassaINN());
    name.replace(QStringLiteral("[кпп]"), Options->KassaKPP());
    name.replace(QStringLiteral("[смена]"), number);
    name.replace(QStringLiteral("[дата]"), date.toString(QStringLiteral("yyyy-MM-dd")));
    name.replace(QStringLiteral("[смена]"), number);
    name.replace(QStringLiteral("[фр]"), frSerial);
    return name;
}

// ---- the exchange-folder check

void TServiceThread::LoadOptionsIni(const TExchangeParams &channel)
{
    if (!LockFree(Critical->ExchangeCriticalSection))
        return;
    if (!channel.SpravFile.isEmpty()) {
        const QString ini = QFileInfo(channel.SpravFile).absoluteDir().filePath(QStringLiteral("LoadOptions.ini"));
        if (QFileInfo::exists(ini)) {
            Log().Info(QStringLiteral("Загрузка файла LoadOptions.ini"), Tag);
            QFile f(ini);
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(("Не удалось прочитать файл " + ini + ": " + f.errorString()).toStdString());
            const QString text = QString::fromUtf8(f.readAll());
            // Windows does not remove a file that is still open, so it is closed before the
            // removal.
            f.close();
            // The file is removed only after the merge; if the merge throws, it is still there for
            // the next check.
            MergeSettingsText(text, Tag);
            QFile::remove(ini);
        }
    }
    // A flag file counts only when the channel also has the matching data path: SpravFile for the
    // catalogue, ZFile for the service flag.
    const bool catalogue = !channel.FlagFile.isEmpty() && QFileInfo::exists(channel.FlagFile) && !channel.SpravFile.isEmpty();
    const bool service = !channel.ServiceFlagFile.isEmpty() && QFileInfo::exists(channel.ServiceFlagFile) &&
                         !channel.ZFile.isEmpty();
    // Both flags lead to the same message. Loading starts by itself only with AutoExchange;
    // otherwise the message is all that is queued.
    if (catalogue || service) {
        ExchangeWaitTimer = 10;
        Queue(onShowUpdateSpravMessage);
        if (channel.AutoExchange)
            Queue(onLoadSpravClick);
    }
}
