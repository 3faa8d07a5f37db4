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
    QString target = folder.filePath(QStringLiteral("bad/") + base);
    for (int n = 1; QFile::exists(target); ++n)
        target = folder.filePath(QStringLiteral("bad/%1.%2").arg(base).arg(n));
    if (!QFile::rename(fileName, target))
        Log().Error(QStringLiteral("Не удалось перенести файл %1 в папку bad").arg(fileName), QLatin1String(Tag));
}

} // namespace

QString EDIFileText(const QByteArray &bytes)
{
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decode(*encoding);
        return decode(bytes);
    }
    const QByteArray head = bytes.left(200).toLower();
    if (head.startsWith("<?xml") && (head.contains("windows-1251") || head.contains("cp1251")))
        return TCp1251Codec::Decode(bytes);
    return QString::fromUtf8(bytes);
}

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
    std::unique_ptr<TEDIDBDataModule> own;
    TEDIDBDataModule *store = Store;

    const QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString fileName = folder.filePath(name);
        Log().Info(QStringLiteral("Загрузка файла: ") + fileName, QLatin1String(Tag));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            Log().Error(QStringLiteral("Не удалось прочитать файл %1").arg(fileName), QLatin1String(Tag));
            continue;
        }
        const QString text = EDIFileText(file.readAll());
        file.close();

        auto packet = std::make_unique<TEDIPacket>();
        try {
            TRestDoc waybill;
            ParseUPD(text, waybill);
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
    if (aPacket.Content.isEmpty())
        throw std::runtime_error("Ошибка получения содержимого документа. Обновите данные");
    ParseUPD(aPacket.Content, aTTN);
    return true;
}
