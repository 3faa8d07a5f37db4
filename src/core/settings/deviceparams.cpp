/*
 * Derives display texts, default addresses and yes/no facts from the device and subscriber
 * records. The functions keep no state of their own, and an enum value without an entry gives an
 * empty string or false, not an error. One address is read through TDeployment, so it depends on
 * the deployment file in force at the call.
 */
#include "core/settings/deviceparams.h"

#include "core/settings/deployment.h"

#include <QFileInfo>

// A new register type counts as not hardware until it is listed here; frVirtual, frMirvalt and
// frUZ fall to the default.
bool TFRParams::isHardwareFR() const
{
    switch (FRType) {
    case frATOL:
    case frShtrih:
    case frViki:
    case frMerqury119f:
    case frPrim:
    case frFelix:
    case frPrinter:
    case frMerquryAutonome:
    case frAtolWeb:
        return true;
    default:
        return false;
    }
}

QString TExchangeParams::ZFileDir() const
{
    if (ZFile.isEmpty())
        return QString();
    QString dir = QFileInfo(ZFile).path();
    // Drops the slashes a doubled separator can leave at the end; the size test keeps the root, so
    // "/z.txt" still gives "/".
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

QString TEDIUserInfo::GetTarifInfoString() const
{
    QString s = QStringLiteral("ТАРИФ: ");
    // 30.12.1899 is day zero of the Delphi TDateTime, so a stored 0 arrives as that date and is
    // treated as no end date.
    const bool hasEnd = TarifToDate.isValid() && TarifToDate > QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    if (TarifActive) {
        s += QStringLiteral("АКТИВЕН. ");
        if (!TarifName.isEmpty())
            s += TarifName + QStringLiteral(". ");
        // With DocLimit 100 and DocBalance 40 the text says 40 of 100; a limit of 0 leaves the
        // count out.
        if (DocLimit > 0)
            s += QStringLiteral("Остаток документов ") + QString::number(DocBalance) + QStringLiteral(" из ") +
                 QString::number(DocLimit) + ' ';
        if (hasEnd)
            s += QStringLiteral(" Срок до: ") + TarifToDate.date().toString(QStringLiteral("dd.MM.yyyy"));
    } else {
        s += QStringLiteral("НЕ АКТИВЕН.");
        if (hasEnd)
            s += QStringLiteral(" Закончился: ") + TarifToDate.date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    return s;
}

QString FrTypeNames(TFRTypes type)
{
    switch (type) {
    case frATOL: return QStringLiteral("Фискальные регистраторы АТОЛ");
    case frShtrih: return QStringLiteral("Фискальные регистраторы ШТРИХ-М");
    case frViki: return QStringLiteral("Фискальные регистраторы ViKi Print (PIRIT)");
    case frMerqury119f: return QStringLiteral("Фискальные регистраторы Меркурий 119ф (старый драйвер)");
    case frPrim: return QStringLiteral("Фискальные регистраторы ПРИМ (скоро)");
    case frVirtual: return QStringLiteral("Виртуальный фискальный регистратор");
    case frFelix: return QStringLiteral("Фискальные регистраторы Феликс (скоро)");
    case frMirvalt: return QStringLiteral("МИРВАЛТ:Драйвер");
    case frPrinter: return QStringLiteral("Принтер документов (Windows Printer)");
    case frMerquryAutonome: return QStringLiteral("Фискальные регистраторы Меркурий 115Ф, 119Ф, 130Ф, 180Ф, 185Ф");
    case frUZ: return QStringLiteral("FiscalDriveAPI");
    case frAtolWeb: return QStringLiteral("WEB сервер АТОЛ");
    }
    return QString();
}

QString FrTypeServerAdres(TFRTypes type)
{
    switch (type) {
    // This address can differ between deployments and is empty when the key is absent; the others
    // are fixed loopback addresses.
    case frShtrih: return TDeployment::Value(QStringLiteral("FR"), QStringLiteral("ShtrihServerAdres"));
    case frMirvalt: return QStringLiteral("http://127.0.0.1:8080/mirvalt/v1");
    // A bare host, without the scheme and port its neighbours carry, so callers can't treat the
    // results as uniform URLs.
    case frMerquryAutonome: return QStringLiteral("127.0.0.1");
    case frUZ: return QStringLiteral("http://127.0.0.1:3448/rpc/api");
    case frAtolWeb: return QStringLiteral("http://127.0.0.1:16732");
    default: return QString();
    }
}

QString PinPadNames(TPinPadTypes type)
{
    switch (type) {
    case pinSberBank: return QStringLiteral("Сбербанк");
    case pinARCUS2: return QStringLiteral("Ingenico ARCUS2");
    case pinPayMe: return QStringLiteral("Pay-Me (Альфа Банк)");
    case pinDualConnector: return QStringLiteral("INPAS DualConnector");
    case pinUCS: return QStringLiteral("UCS");
    }
    return QString();
}
