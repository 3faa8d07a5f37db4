// TOptions: the device and exchange parameter groups kept in numbered sections.
#include "core/settings/options.h"

#include "core/datetimeutils.h"
#include "core/settings/deployment.h"

#include <QDir>
#include <stdexcept>

namespace {

// File name template used in two places: LoadExchangeParams falls back to it when the stored
// template is empty, and GetPartnerEchangeOptions sets it unconditionally.
const QString SalesDocsShablonDefault = QStringLiteral("[фсрарид]_FR[фр]_[дата]_[смена].txt");

// Builds a section name in which one chosen number, plainNumber, gets the bare base. With base
// KASSA and plainNumber 1, n = 1 gives KASSA and n = 2 gives KASSA2. The number is not
// range-checked, so n = 0 would give KASSA0. Changing this rule would detach settings already
// stored under the old names.
QString numbered(const char *base, int n, int plainNumber)
{
    return n == plainNumber ? QString::fromLatin1(base) : QString::fromLatin1(base) + QString::number(n);
}

} // namespace

// Cash registers count from 1. ExchangeSection with the base KASSA yields the same names, so
// register n and exchange n share one section, and a key added to one group must not reuse a name
// from the other.
QString TOptions::FRSection(int n) { return numbered("KASSA", n, 1); }
// Pin pads count from 0, unlike registers: 0 gives PinPad, 1 gives PinPad1.
QString TOptions::PinPadSection(int n) { return numbered("PinPad", n, 0); }
// Number 0 has a section of a different name altogether, so numbered() does not fit: 0 gives
// HARDWARE, 1 gives LABELSCALES1, 2 gives LABELSCALES2.
QString TOptions::LabelScalesSection(int n)
{
    return n == 0 ? QStringLiteral("HARDWARE") : QStringLiteral("LABELSCALES") + QString::number(n);
}
// Exchanges count from 1, and the caller picks the base: FTP with n = 1 gives FTP, with n = 3
// gives FTP3.
QString TOptions::ExchangeSection(const char *base, int n) { return numbered(base, n, 1); }

// Fills p key by key from the register's section, using the default beside each key when nothing
// is stored. Key names, sections and conversions must stay in step with SaveFrParams, otherwise a
// saved value is not found again.
void TOptions::LoadFrParams(int n, TFRParams &p) const
{
    const QString s = FRSection(n);
    auto i = [&](const char *k, int def) { return ReadInteger(s, QString::fromLatin1(k), def); };
    auto b = [&](const char *k, bool def) { return ReadBool(s, QString::fromLatin1(k), def); };
    auto t = [&](const char *k, const QString &def) { return ReadString(s, QString::fromLatin1(k), def); };
    // The deployment value serves as the default for FRAdminPass below, so a password stored in
    // the register's own section takes precedence over it.
    const QString factoryPass = TDeployment::Value(QStringLiteral("FR"), QStringLiteral("FRAdminPass"));
    // The number comes from the argument and is not a stored key; SaveFrParams likewise takes n
    // separately and does not look at this field.
    p.FRNumber = n;
    // Enums are stored as their integer values and restored by a plain cast, so renumbering the
    // members of TFRTypes or TFRConnectType would change the meaning of settings already saved.
    p.FRType = static_cast<TFRTypes>(i("FRType", 0));
    p.FRConnectType = static_cast<TFRConnectType>(i("FRConnectType", 0));
    p.FRComPort = i("FRComPort", 1);
    // The store holds the speed as a plain number such as 9600, not as the enum's value.
    // BaudRateFromNumber converts it here, with br9600 passed as its fallback, and SaveFrParams
    // converts it back with BaudRateToNumber.
    p.FRComSpeed = BaudRateFromNumber(i("FRComSpeed", 9600), br9600);
    p.FFDFormat = i("FFD", 1);
    p.UseRemoteServer = b("UseRemoteServer", false);
    p.ServerAdres = t("ServerAdres", QString());
    p.TimeOut = i("TimeOut", 30000);
    p.PrinterName = t("PrinterName", QString());
    p.FontSize = i("FontSize", 40);
    p.QRSize = i("QRSize", 200);
    p.FontName = t("FontName", QStringLiteral("Lucida Console"));
    p.FRParamsFromDriver = b("FRParamsFromDriver", true);
    p.FRDriverDeviceNumber = i("FRDriverDeviceNumber", 1);
    p.FRAdminPass = t("FRAdminPass", factoryPass);
    p.KassirName = t("KassirName", QString());
    p.KassirINN = t("KassirINN", QString());
    p.FRKassir1Pass = t("FRKassir1Pass", TDeployment::Value(QStringLiteral("FR"), QStringLiteral("FRKassir1Pass")));
    p.FRNewMarkingMethod = b("FRNewMarkingMethod", true);
    p.FRDriverVersion = i("FRDriverVersion", 0);
    // Both tax fields are narrowed to a signed 8-bit integer, so a stored value has to lie in
    // -128..127 to come through unchanged; the default -1 does.
    p.SNO = static_cast<int8_t>(i("SNO", -1));
    p.SNOForMarked = static_cast<int8_t>(i("SNOForMarked", -1));
    p.PrintDiscountInfo = b("PrintDiscountInfo", false);
    p.NonFiscal = b("NonFiscal", false);
    p.SendOFD = b("SendOFD", true);
    p.CheckNumberFromZero = b("CheckNumberFromZero", false);
    // The key differs from the field name. KKMNumber, which LoadExchangeParams reads from the same
    // section, is a separate setting.
    p.KassaNumber = i("FRKassaNumber", 1);
    p.RibbonWidth = i("RibbonWidth", 32);
    p.NalogReport = b("NalogReport", false);
    p.KassirReport = b("KassirReport", false);
    p.OtdelReport = b("OtdelReport", false);
    p.NonFiscalZReport = b("NonFiscalZReport", false);
    p.CheckHeaderText = t("CheckHeaderText", QStringLiteral("КОПИЯ ЧЕКА"));
    p.CheckFooterText = t("CheckFooterText", QStringLiteral("Подпись кассира _______________________"));
    p.VirtualCheckType = i("VirtualCheckType", 0);
    // Each entry defaults to its own index, so with nothing stored Nalog1 reads as 1 and Nalog4 as
    // 4.
    for (int k = 1; k <= 4; ++k)
        p.Nalog(k) = ReadInteger(s, QStringLiteral("Nalog") + QString::number(k), k);
    // Indexes -2 and -1 have keys with names of their own, because the numbered pattern below
    // starts at index 0.
    p.PayMethod(-2) = i("PayTypePrepaid", 0);
    p.PayMethod(-1) = i("PayTypeCredit", 0);
    // Keys count from 1 while the methods count from 0: PayMethod(0) comes from PayType1 and
    // PayMethod(5) from PayType6. The default is the method's own index, so a missing PayType6
    // gives 5. The saving loop has to use the same shift, or each method would pick up its
    // neighbour's value.
    for (int m = 0; m <= 5; ++m)
        p.PayMethod(m) = ReadInteger(s, QStringLiteral("PayType") + QString::number(m + 1), m);
}

// Writes the same keys that LoadFrParams reads. The section follows from n and not from
// p.FRNumber, so parameters loaded from register 1 can be saved as register 2 by passing 2.
// UpdateFile is left to the caller.
void TOptions::SaveFrParams(int n, const TFRParams &p)
{
    const QString s = FRSection(n);
    auto i = [&](const char *k, int v) { WriteInteger(s, QString::fromLatin1(k), v); };
    auto b = [&](const char *k, bool v) { WriteBool(s, QString::fromLatin1(k), v); };
    auto t = [&](const char *k, const QString &v) { WriteString(s, QString::fromLatin1(k), v); };
    // The enum converts to int implicitly here, which works for an unscoped enum; a scoped one
    // would need a cast.
    i("FRType", p.FRType);
    i("FRConnectType", p.FRConnectType);
    i("FRComPort", p.FRComPort);
    i("FRComSpeed", BaudRateToNumber(p.FRComSpeed));
    i("FFD", p.FFDFormat);
    b("UseRemoteServer", p.UseRemoteServer);
    t("ServerAdres", p.ServerAdres);
    i("TimeOut", p.TimeOut);
    t("PrinterName", p.PrinterName);
    i("FontSize", p.FontSize);
    i("QRSize", p.QRSize);
    t("FontName", p.FontName);
    b("FRParamsFromDriver", p.FRParamsFromDriver);
    i("FRDriverDeviceNumber", p.FRDriverDeviceNumber);
    // The value is written as it stands in p, including one that LoadFrParams took from the
    // deployment defaults. After such a load and save the register has its own copy, which is then
    // preferred to the deployment value.
    t("FRAdminPass", p.FRAdminPass);
    t("KassirName", p.KassirName);
    t("KassirINN", p.KassirINN);
    t("FRKassir1Pass", p.FRKassir1Pass);
    b("FRNewMarkingMethod", p.FRNewMarkingMethod);
    i("FRDriverVersion", p.FRDriverVersion);
    i("SNO", p.SNO);
    i("SNOForMarked", p.SNOForMarked);
    b("PrintDiscountInfo", p.PrintDiscountInfo);
    b("NonFiscal", p.NonFiscal);
    b("SendOFD", p.SendOFD);
    b("CheckNumberFromZero", p.CheckNumberFromZero);
    i("FRKassaNumber", p.KassaNumber);
    i("RibbonWidth", p.RibbonWidth);
    b("NalogReport", p.NalogReport);
    b("KassirReport", p.KassirReport);
    b("OtdelReport", p.OtdelReport);
    b("NonFiscalZReport", p.NonFiscalZReport);
    t("CheckHeaderText", p.CheckHeaderText);
    t("CheckFooterText", p.CheckFooterText);
    i("VirtualCheckType", p.VirtualCheckType);
    for (int k = 1; k <= 4; ++k)
        WriteInteger(s, QStringLiteral("Nalog") + QString::number(k), p.Nalog(k));
    i("PayTypePrepaid", p.PayMethod(-2));
    i("PayTypeCredit", p.PayMethod(-1));
    // Mirrors the shift in LoadFrParams: PayMethod(0) goes to PayType1, PayMethod(5) to PayType6.
    for (int m = 0; m <= 5; ++m)
        WriteInteger(s, QStringLiteral("PayType") + QString::number(m + 1), p.PayMethod(m));
}

// Reads one pin pad from its section, with n counted from 0. As with registers, p.Number is taken
// from the argument, and the type is an enum restored from its stored integer.
void TOptions::LoadPinPadParams(int n, TPinPadParams &p) const
{
    const QString s = PinPadSection(n);
    auto i = [&](const char *k, int def) { return ReadInteger(s, QString::fromLatin1(k), def); };
    auto b = [&](const char *k, bool def) { return ReadBool(s, QString::fromLatin1(k), def); };
    auto t = [&](const char *k, const QString &def) { return ReadString(s, QString::fromLatin1(k), def); };
    p.Number = n;
    p.Name = t("PinPadName", QString());
    p.PinPadDepartment = i("PinPadDepartment", 0);
    p.PinPadUseDepartment = b("PinPadUseDepartment", false);
    p.PinPadDllAdres = t("PinPadDllAdres", QString());
    p.PinPadFRNumber = i("PinPadFRNumber", 1);
    // The stored key says PayType where the field says PayMethod; SavePinPadParams uses the same
    // key, and both must change together.
    p.PinPadPayMethod = i("PinPadPayType", 1);
    p.PinPadSlipCount = i("PinPadSlipCount", 2);
    p.PinPadSlipFile = t("PinPadSlipFile", QString());
    p.PinPadType = static_cast<TPinPadTypes>(i("PinPadType", 0));
    p.PinPadUser = t("PinPadUser", QString());
    p.PinPadPassword = t("PinPadPassword", QString());
    // The digit 1 is part of a fixed key name and not the pin pad's number. Pin pad 2 keeps its
    // value under this same key in section PinPad2.
    p.PinPadDevId = t("PayMeDevId1", QString());
    p.PinPadSummaInKop = b("PinPadSummaInKop", true);
    // Kept as text, default included, so any conversion to a number is up to the code that uses
    // the field.
    p.PinPadCutSymbol = t("PinPadCutSymbol", QStringLiteral("126"));
}

// Counterpart of LoadPinPadParams with the same keys. It chooses the section by n, ignores
// p.Number and does not call UpdateFile.
void TOptions::SavePinPadParams(int n, const TPinPadParams &p)
{
    const QString s = PinPadSection(n);
    auto i = [&](const char *k, int v) { WriteInteger(s, QString::fromLatin1(k), v); };
    auto b = [&](const char *k, bool v) { WriteBool(s, QString::fromLatin1(k), v); };
    auto t = [&](const char *k, const QString &v) { WriteString(s, QString::fromLatin1(k), v); };
    t("PinPadName", p.Name);
    i("PinPadDepartment", p.PinPadDepartment);
    b("PinPadUseDepartment", p.PinPadUseDepartment);
    t("PinPadDllAdres", p.PinPadDllAdres);
    i("PinPadFRNumber", p.PinPadFRNumber);
    i("PinPadPayType", p.PinPadPayMethod);
    i("PinPadSlipCount", p.PinPadSlipCount);
    t("PinPadSlipFile", p.PinPadSlipFile);
    i("PinPadType", p.PinPadType);
    t("PinPadUser", p.PinPadUser);
    t("PinPadPassword", p.PinPadPassword);
    t("PayMeDevId1", p.PinPadDevId);
    b("PinPadSummaInKop", p.PinPadSummaInKop);
    t("PinPadCutSymbol", p.PinPadCutSymbol);
}

// There is a single set of these scales, hence the fixed section and no number. Just five fields
// are assigned; Name, ScalesPassword and ScalesPriceInKop keep whatever p held before, so a reused
// structure carries them over.
void TOptions::LoadScalesParams(TScalesParams &p) const
{
    const QString s = QStringLiteral("SCALES");
    p.ScalesAdres = ReadString(s, QStringLiteral("ScalesAdres"), QString());
    p.ScalesComPort = ReadInteger(s, QStringLiteral("ScalesComPort"), 1);
    p.ScalesConnectionType = ReadInteger(s, QStringLiteral("ScalesConnectionType"), 0);
    // A missing divider reads as 0, so code that divides by this field has to handle zero first.
    p.ScalesDivider = ReadFloat(s, QStringLiteral("ScalesDivider"), 0);
    p.ScalesType = ReadInteger(s, QStringLiteral("ScalesType"), 0);
}

// Stores the five fields that LoadScalesParams reads; the label-scales fields of the shared
// structure are not written here.
void TOptions::SaveScalesParams(const TScalesParams &p)
{
    const QString s = QStringLiteral("SCALES");
    WriteString(s, QStringLiteral("ScalesAdres"), p.ScalesAdres);
    WriteInteger(s, QStringLiteral("ScalesComPort"), p.ScalesComPort);
    WriteInteger(s, QStringLiteral("ScalesConnectionType"), p.ScalesConnectionType);
    WriteFloat(s, QStringLiteral("ScalesDivider"), p.ScalesDivider);
    WriteInteger(s, QStringLiteral("ScalesType"), p.ScalesType);
}

// Uses the same structure as LoadScalesParams but another set of keys, each starting with
// LabelScales. ScalesDivider is not touched and keeps its earlier value.
void TOptions::LoadLabelScalesParams(int n, TScalesParams &p) const
{
    const QString s = LabelScalesSection(n);
    p.Name = ReadString(s, QStringLiteral("LabelScalesName"), QString());
    p.ScalesAdres = ReadString(s, QStringLiteral("LabelScalesAdres"), QString());
    p.ScalesComPort = ReadInteger(s, QStringLiteral("LabelScalesComPort"), 1);
    p.ScalesConnectionType = ReadInteger(s, QStringLiteral("LabelScalesConnectionType"), 0);
    // The deployment password is the default, so it applies until these scales have a password
    // stored in their own section.
    p.ScalesPassword = ReadString(s, QStringLiteral("LabelScalesPassword"),
                                  TDeployment::Value(QStringLiteral("LABELSCALES"), QStringLiteral("LabelScalesPassword")));
    p.ScalesPriceInKop = ReadBool(s, QStringLiteral("LabelScalesPriceInKop"), false);
    p.ScalesType = ReadInteger(s, QStringLiteral("LabelScalesType"), 0);
}

// Writes the keys LoadLabelScalesParams reads, to the section chosen by n. A password that was
// loaded from the deployment defaults is stored here as the scales' own.
void TOptions::SaveLabelScalesParams(int n, const TScalesParams &p)
{
    const QString s = LabelScalesSection(n);
    WriteString(s, QStringLiteral("LabelScalesName"), p.Name);
    WriteString(s, QStringLiteral("LabelScalesAdres"), p.ScalesAdres);
    WriteInteger(s, QStringLiteral("LabelScalesComPort"), p.ScalesComPort);
    WriteInteger(s, QStringLiteral("LabelScalesConnectionType"), p.ScalesConnectionType);
    WriteString(s, QStringLiteral("LabelScalesPassword"), p.ScalesPassword);
    WriteBool(s, QStringLiteral("LabelScalesPriceInKop"), p.ScalesPriceInKop);
    WriteInteger(s, QStringLiteral("LabelScalesType"), p.ScalesType);
}

// Rebuilds the list so that position i stands for label scales number i; a count of zero leaves it
// empty. Names are neither sorted nor made unique, so a chosen row should be mapped back by its
// index and not by its text.
void TOptions::GetLabelScalesNamesList(QStringList &strings) const
{
    strings.clear();
    const int count = LabelScalesCount();
    for (int i = 0; i < count; ++i) {
        TScalesParams p;
        LoadLabelScalesParams(i, p);
        // Unnamed scales get a label counted from 1, though their numbers count from 0: scales 0
        // show as "Весы №1" and scales 1 as "Весы №2".
        strings.append(p.Name.isEmpty() ? QStringLiteral("Весы №") + QString::number(i + 1) : p.Name);
    }
}

// Collects one exchange profile from three sections that share the number n: profile 1 uses KASSA,
// EXCHANGE and FTP, profile 2 uses KASSA2, EXCHANGE2 and FTP2. ExportCreatedProductAlways has no
// stored key and is left as it was in p.
void TOptions::LoadExchangeParams(int n, TExchangeParams &p) const
{
    const QString K = ExchangeSection("KASSA", n);
    const QString E = ExchangeSection("EXCHANGE", n);
    const QString F = ExchangeSection("FTP", n);
    // Unlike the helpers for registers and pin pads, these take the section as an argument, since
    // neighbouring fields live in different sections.
    auto i = [&](const QString &s, const char *k, int def) { return ReadInteger(s, QString::fromLatin1(k), def); };
    auto b = [&](const QString &s, const char *k, bool def) { return ReadBool(s, QString::fromLatin1(k), def); };
    auto t = [&](const QString &s, const char *k, const QString &def) { return ReadString(s, QString::fromLatin1(k), def); };
    p.Number = n;
    p.AutoExchange = b(K, "AutoExchange", true);
    p.KKMNumber = i(K, "KKMNumber", 1);
    p.FlagFile = t(K, "ExchangeFlagFile", QString());
    p.ServiceFlagFile = t(K, "ExchangeServiceFlagFile", QString());
    p.IgnoreClearFlag = b(K, "ExchangeIgnoreClearFlag", false);
    // This flag lives in the EXCHANGE section although the related clear-flag setting just above
    // is in KASSA. The key prefix does not tell the section either, so check each pair against
    // SaveExchangeParams when editing.
    p.ClearFlagAllProduct = b(E, "ClearFlagAllProduct", false);
    p.ProductTypes = t(K, "ExchangeProductTypes", QStringLiteral("111"));
    p.RewriteFile = b(K, "ExchangeRewriteFile", true);
    p.SpravFile = t(K, "ExchangeSpravFile", QString());
    p.OperativeFile = t(K, "ExchangeOperativeFile", QString());
    p.ProductCodType = i(E, "ExchangeProductCodType", 0);
    p.ExchangeType = i(K, "ExchangeType", 0);
    p.ZFile = t(K, "ExchangeZFile", QString());
    p.ShiftsCount = i(K, "ExchangeShiftsCount", 1);
    p.ZFileAddShift = b(K, "ExchangeZFileAddShift", false);
    p.SalesDocs = b(E, "ExchangeSalesDocs", false);
    p.EGAISDocs = b(E, "ExchangeEGAISDocs", false);
    p.RestsDocs = b(E, "ExchangeRestsDocs", false);
    p.DontLoadPrice = b(E, "ExchangeDontLoadPrice", false);
    p.SalesDocsShablon = t(E, "SalesDocsShablon", QString());
    // The default passed to ReadString covers a missing key, while this check also covers a key
    // stored with empty text. Saving an empty template therefore brings the standard one back on
    // the next load.
    if (p.SalesDocsShablon.isEmpty())
        p.SalesDocsShablon = SalesDocsShablonDefault;
    p.ClearProductBarcodes = b(E, "ClearProductBarcodes", false);
    p.OnlyImportedProduct = b(E, "ExchangeOnlyImportedProduct", false);
    p.ExportCreatedProduct = b(E, "ExchangeExportCreatedProduct", false);
    p.FindProductByExchangeCod = b(E, "ExchangeFindProductByExchangeCod", false);
    p.FRNumber = i(E, "ExchangeFRNumber", 0);
    p.LoadRests = b(E, "LoadRests", true);
    p.LoadZeroRests = b(E, "LoadZeroRests", false);
    p.SendFTP = b(F, "SendFTP", false);
    p.FTPHost = t(F, "FTPHost", QString());
    // 21 is the standard FTP control port.
    p.FTPPort = i(F, "FTPPort", 21);
    p.FTPPath = t(F, "FTPPath", QString());
    p.FTPUser = t(F, "FTPUser", QString());
    p.FTPPass = t(F, "FTPPass", QString());
    p.FTPUseTLS = b(F, "FTPUseTLS", false);
}

void TOptions::SaveExchangeParams(int n, const TExchangeParams &p)
{
    const QString K = ExchangeSection("KASSA", n);
    const QString E = ExchangeSection("EXCHANGE", n);
    const QString F = ExchangeSection("FTP", n);
    auto i = [&](const QString &s, const char *k, int v) { WriteInteger(s, QString::fromLatin1(k), v); };
    auto b = [&](const QString &s, const char *k, bool v) { WriteBool(s, QString::fromLatin1(k), v); };
    auto t = [&](const QString &s, const char *k, const QString &v) { WriteString(s, QString::fromLatin1(k), v); };
    b(K, "AutoExchange", p.AutoExchange);
    i(K, "KKMNumber", p.KKMNumber);
    t(K, "ExchangeFlagFile", p.FlagFile);
    t(K, "ExchangeServiceFlagFile", p.ServiceFlagFile);
    b(K, "ExchangeIgnoreClearFlag", p.IgnoreClearFlag);
    b(E, "ClearFlagAllProduct", p.ClearFlagAllProduct);
    t(K, "ExchangeProductTypes", p.ProductTypes);
    b(K, "ExchangeRewriteFile", p.RewriteFile);
    t(K, "ExchangeSpravFile", p.SpravFile);
    t(K, "ExchangeOperativeFile", p.OperativeFile);
    i(E, "ExchangeProductCodType", p.ProductCodType);
    i(K, "ExchangeType", p.ExchangeType);
    t(K, "ExchangeZFile", p.ZFile);
    i(K, "ExchangeShiftsCount", p.ShiftsCount);
    b(K, "ExchangeZFileAddShift", p.ZFileAddShift);
    b(E, "ExchangeSalesDocs", p.SalesDocs);
    b(E, "ExchangeEGAISDocs", p.EGAISDocs);
    b(E, "ExchangeRestsDocs", p.RestsDocs);
    b(E, "ExchangeDontLoadPrice", p.DontLoadPrice);
    // If the template was filled in by LoadExchangeParams, this stores the full default text, and
    // a later change of SalesDocsShablonDefault no longer affects this profile.
    t(E, "SalesDocsShablon", p.SalesDocsShablon);
    b(E, "ClearProductBarcodes", p.ClearProductBarcodes);
    b(E, "ExchangeOnlyImportedProduct", p.OnlyImportedProduct);
    b(E, "ExchangeExportCreatedProduct", p.ExportCreatedProduct);
    b(E, "ExchangeFindProductByExchangeCod", p.FindProductByExchangeCod);
    i(E, "ExchangeFRNumber", p.FRNumber);
    b(E, "LoadRests", p.LoadRests);
    b(E, "LoadZeroRests", p.LoadZeroRests);
    b(F, "SendFTP", p.SendFTP);
    t(F, "FTPHost", p.FTPHost);
    i(F, "FTPPort", p.FTPPort);
    t(F, "FTPPath", p.FTPPath);
    t(F, "FTPUser", p.FTPUser);
    t(F, "FTPPass", p.FTPPass);
    b(F, "FTPUseTLS", p.FTPUseTLS);
}

// Lays a fixed set of exchange options over p and leaves the other fields, such as Number,
// KKMNumber and FTPUseTLS, as the caller passed them. No setting is written, but the exchange
// folder is created on disk.
void TOptions::GetPartnerEchangeOptions(TExchangeParams &p) const
{
    // One particular partner code selects the first deployment profile; any other code falls
    // through to the second.
    const QString profile = PartnerCod() == QString::fromUtf8(PARTNER_KALDORIN) ? QStringLiteral("PARTNERFTP1")
                                                                                 : QStringLiteral("PARTNERFTP2");
    p.SalesDocsShablon = SalesDocsShablonDefault;
    p.SendFTP = true;
    p.FTPHost = TDeployment::Value(profile, QStringLiteral("Host"));
    p.FTPUser = TDeployment::Value(profile, QStringLiteral("User"));
    p.FTPPass = TDeployment::Value(profile, QStringLiteral("Password"));
    p.FTPPort = 21;
    // The remote folder is built from two register settings, giving a path of the form INN/KPP, so
    // a change to either one moves the upload to another folder.
    p.FTPPath = KassaINN() + '/' + KassaKPP();
    // No separator is added, so WorkPath must already end with one: "C:/shop/" gives
    // "C:/shop/Exchange".
    const QString folder = WorkPath() + QStringLiteral("Exchange");
    // mkpath creates missing parent folders too and also returns true when the folder already
    // exists, so repeated calls succeed. On failure the exception leaves p partly changed: the
    // template and FTP fields are already set, the file paths are not.
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Не удалось создать папку обмена " + folder).toStdString());
    p.ZFile = folder + QStringLiteral("/report.txt");
    p.SpravFile = folder + QStringLiteral("/sprav.txt");
    p.FlagFile = folder + QStringLiteral("/flag.txt");
    p.ServiceFlagFile = folder + QStringLiteral("/serviceflag.txt");
    p.ExchangeType = 0;
    p.AutoExchange = true;
    p.FRNumber = 1;
    p.ExportCreatedProduct = true;
    // Neither LoadExchangeParams nor SaveExchangeParams handles this field, so the value lasts no
    // longer than this structure.
    p.ExportCreatedProductAlways = true;
    p.SalesDocs = true;
    p.EGAISDocs = true;
}

// The section name is itself the user's identifier. It is copied to info.ID, which is how
// SaveEDIUserInfo later finds the same section.
void TOptions::LoadEDIUserInfo(const QString &s, TEDIUserInfo &info) const
{
    auto t = [&](const char *k, const QString &def = QString()) { return ReadString(s, QString::fromLatin1(k), def); };
    info.ID = s;
    info.OrgType = ReadInteger(s, QStringLiteral("OrgType"), 1);
    info.taxBranch = t("taxBranch");
    info.kpp = t("kpp");
    info.ogrn = t("ogrn");
    info.zip = t("zip");
    info.state = t("state");
    info.city = t("city");
    info.street = t("street");
    info.house = t("house");
    info.apartment = t("apartment");
    info.FirstName = t("FirstName");
    info.LastName = t("LastName");
    info.MiddleName = t("MiddleName");
    info.name = t("name");
    info.position = t("position", QStringLiteral("CEO"));
    info.phone = t("phone");
    info.email = t("email");
    info.EDIID = t("EDIID");
    info.registered = ReadBool(s, QStringLiteral("Registered"), false);
    info.TarifName = t("TarifName");
    info.TarifActive = ReadBool(s, QStringLiteral("TarifActive"), false);
    info.DocBalance = ReadInteger(s, QStringLiteral("DocBalance"), 0);
    info.DocLimit = ReadInteger(s, QStringLiteral("DocLimit"), 0);
    // A missing date is read as zeroDateTime, so callers have to test for that value before
    // treating either end of the period as real.
    info.TarifFromDate = ReadDateTime(s, QStringLiteral("TarifFromDate"), DateTimeUtils::zeroDateTime());
    info.TarifToDate = ReadDateTime(s, QStringLiteral("TarifToDate"), DateTimeUtils::zeroDateTime());
}

// Takes the section from info.ID instead of a parameter, so the ID must be set before the call; a
// structure filled by LoadEDIUserInfo already has it. Changing the ID in between would write the
// data to a different section.
void TOptions::SaveEDIUserInfo(const TEDIUserInfo &info)
{
    const QString &s = info.ID;
    auto t = [&](const char *k, const QString &v) { WriteString(s, QString::fromLatin1(k), v); };
    WriteInteger(s, QStringLiteral("OrgType"), info.OrgType);
    t("taxBranch", info.taxBranch);
    t("kpp", info.kpp);
    t("ogrn", info.ogrn);
    t("zip", info.zip);
    t("state", info.state);
    t("city", info.city);
    t("street", info.street);
    t("house", info.house);
    t("apartment", info.apartment);
    t("FirstName", info.FirstName);
    t("LastName", info.LastName);
    t("MiddleName", info.MiddleName);
    t("name", info.name);
    t("position", info.position);
    t("phone", info.phone);
    t("email", info.email);
    t("EDIID", info.EDIID);
    WriteBool(s, QStringLiteral("Registered"), info.registered);
    t("TarifName", info.TarifName);
    WriteBool(s, QStringLiteral("TarifActive"), info.TarifActive);
    WriteInteger(s, QStringLiteral("DocBalance"), info.DocBalance);
    WriteInteger(s, QStringLiteral("DocLimit"), info.DocLimit);
    WriteDateTime(s, QStringLiteral("TarifFromDate"), info.TarifFromDate);
    WriteDateTime(s, QStringLiteral("TarifToDate"), info.TarifToDate);
    // Unlike the other Save methods here, this one writes to the store at once. UpdateFile covers
    // the whole settings copy, so changes other code has made in memory and not yet written go out
    // with it.
    UpdateFile();
}
