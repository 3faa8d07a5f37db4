/*
 * Turns UPD files from a folder into stored incoming packets, in place of a request to an
 * operator. GetIncomingDocs lists the XML files, EDIFileText settles the encoding of each,
 * ParseUPD fills a waybill, and the packet built from it is saved and handed to the caller.
 * ParseTTN later parses the waybill again from the text kept in the packet. Reading, storing and
 * deleting must keep this order, because until the save the file is the only copy.
 */
#include "edi/edivirtual.h"

#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/xml/cp1251codec.h"
#include "edi/edidbdatamodule.h"
#include "edi/updmapping.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUuid>
#include <exception>

namespace {

const char *const Tag = "LoadXMLFromDir";

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

// A file that does not read is kept aside, never lost and never read again.
void moveAside(const QDir &folder, const QString &fileName)
{
    folder.mkpath(QStringLiteral("bad"));
    const QString base = QFileInfo(fileName).fileName();
    // A taken name gets a number, so nothing in the folder is overwritten: with a.xml and a.xml.1
    // already there, the next a.xml becomes a.xml.2.
    QString target = folder.filePath(QStringLiteral("bad/") + base);
    for (int n = 1; QFile::exists(target); ++n)
        target = folder.filePath(QStringLiteral("bad/%1.%2").arg(base).arg(n));
    if (!QFile::rename(fileName, target))
        Log().Error(QStringLiteral("Не удалось перенести файл %1 в папку bad").arg(fileName), QLatin1String(Tag));
}

// The encoding attribute of the XML declaration that opens the bytes; empty
// without a declaration or without the attribute.
QByteArray DeclaredXMLEncoding(const QByteArray &bytes)
{
    // These four are the blanks XML allows between the parts of a declaration.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // "<?xml" and a blank: "<?xml-stylesheet" is another instruction.
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !blank(bytes[5]))
        return {};
    // Only the bytes before the closing mark are searched, so the word encoding further down in
    // the document cannot be picked up.
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray declaration = bytes.left(end);
    qsizetype i = 5;
    auto skipBlanks = [&] {
        while (i < declaration.size() && blank(declaration[i]))
            ++i;
    };
    // name = "value" pairs, in either quotes; anything else ends the reading.
    for (;;) {
        // For version="1.0" encoding="windows-1251" the first round reads version and jumps past
        // its closing quote, and the second returns windows-1251.
        skipBlanks();
        const qsizetype nameStart = i;
        while (i < declaration.size() && !blank(declaration[i]) && declaration[i] != '=')
            ++i;
        const QByteArray name = declaration.mid(nameStart, i - nameStart);
        skipBlanks();
        if (name.isEmpty() || i >= declaration.size() || declaration[i] != '=')
            return {};
        ++i;
        skipBlanks();
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
            return {};
        const char quote = declaration[i++];
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const qsizetype close = declaration.indexOf(quote, i);
        if (close < 0)
            return {};
        if (name == "encoding")
            return declaration.mid(i, close - i).trimmed();
        i = close + 1;
    }
}

} // namespace

QString EDIFileText(const QByteArray &bytes)
{
    // Called without an expected first character, encodingForData recognises byte-order marks
    // only, so a file without one goes on to the declaration. The decoder drops the mark from the
    // text.
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decode(*encoding);
        return decode(bytes);
    }
    // Lower case lets Windows-1251 match as well; any other declared encoding is read as UTF-8
    // below.
    const QByteArray declared = DeclaredXMLEncoding(bytes).toLower();
    if (declared == "windows-1251" || declared == "cp1251")
        return TCp1251Codec::Decode(bytes);
    return QString::fromUtf8(bytes);
}

// The filter is not used: every XML file in the folder is taken. No folder configured counts as
// nothing to fetch and succeeds; false comes back only when the folder cannot be created.
bool TEDIVirtual::GetIncomingDocs(const TEDIRequestDocsFilter &, TEDIPacketList &Packetlist)
{
    const QString path = Options ? Options->EDIXMLDir() : QString();
    if (path.isEmpty())
        return true;
    QDir folder(path);
    if (!folder.exists() && !QDir().mkpath(path)) {
        LastErrorMessage = QStringLiteral("Не удалось создать папку %1").arg(path);
        return false;
    }
    // When no Store is given, own holds a connection made for this call. It is opened at the first
    // packet to be saved, so a call that finds no readable file opens none.
    std::unique_ptr<TEDIDBDataModule> own;
    TEDIDBDataModule *store = Store;

    const QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString fileName = folder.filePath(name);
        Log().Info(QStringLiteral("Загрузка файла: ") + fileName, QLatin1String(Tag));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            Log().Error(QStringLiteral("Не удалось прочитать файл %1").arg(fileName), QLatin1String(Tag));
            // A file that does not open stays in place and is tried again by the next call.
            continue;
        }
        const QString text = EDIFileText(file.readAll());
        // Closed before the file is moved or removed, which Windows refuses while it is held open.
        file.close();

        auto packet = std::make_unique<TEDIPacket>();
        // Only parsing and filling sit in this try. An exception here counts as the file's fault
        // and moves it aside, while one from SavePacket below leaves the file where it is and ends
        // the call.
        try {
            TRestDoc waybill;
            ParseUPD(text, waybill);
            // The identifier is a fresh GUID, not taken from the file.
            packet->id = QUuid::createUuid().toString(QUuid::WithBraces);
            waybill.EDIID = packet->id;
            packet->INN = Options->LastCertificateINN();
            packet->created_at = packet->modified_at = DateTimeUtils::Now();
            packet->DocNumber = waybill.TTNNumber;
            packet->DocDate = waybill.TTNDate;
            packet->DocStatus = edsDelivered;
            packet->DocType = UPD_500;
            packet->EDIOperator = opXML;
            packet->PacketType = edtIncomming;
            packet->total_price = waybill.Summa();
            packet->Content = text;
            packet->Contragent.Assign(waybill.supplier);
        } catch (const std::exception &e) {
            Log().Error(fileName + QStringLiteral(": ") + errorText(e), QLatin1String(Tag));
            moveAside(folder, fileName);
            continue;
        }
        // Stored first: a file is deleted only once its packet is safe.
        if (!store) {
            own = std::make_unique<TEDIDBDataModule>();
            own->ConnnectDB(false);
            store = own.get();
        }
        store->SavePacket(*packet);
        if (!QFile::remove(fileName))
            Log().Error(QStringLiteral("Не удалось удалить файл %1").arg(fileName), QLatin1String(Tag));
        Packetlist.push_back(std::move(packet));
    }
    return true;
}

bool TEDIVirtual::ParseTTN(TEDIPacket &aPacket, TRestDoc &aTTN)
{
    // A packet without stored text cannot be parsed, so the user is told to refresh the data.
    if (aPacket.Content.isEmpty())
        throw std::runtime_error("Ошибка получения содержимого документа. Обновите данные");
    ParseUPD(aPacket.Content, aTTN);
    return true;
}
