#pragma once

#include "core/currency.h"
#include "core/settings/deviceparams.h"
#include "core/settings/settingstypes.h"
#include "core/settings/threadsafeinifile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSQLiteIniFile;
class TPartnerInfo;

// One VAT rate of the built-in list.
class TNDS {
public:
    int fCod = 0;
    QString fName;
    double fValue = 0;   // -1: goods without VAT
};

enum TOptionFlags { OptSecret = 1 };

// Names of the accessor types used by the catalogue.
using MvOpt_Bool = bool;
using MvOpt_Int = int;
using MvOpt_Str = QString;
using MvOpt_Float = double;
using MvOpt_Money = Currency;
using MvOpt_Time = QTime;
using MvOpt_DateTime = QDateTime;


// Build constants that travel with the settings.
extern const char *const version;        // "1.15.7.1 20.02.2022 ALFA"
constexpr int versionDB = 206;
extern const char *const OptionsDB;      // "EgaisOptions.db"
extern const char *const EgaisDB;
extern const char *const KassaDB;
extern const char *const CRPTDB;
extern const char *const EDIDB;
extern const char *const ArhivDB;
extern const char *const PARTNER_VESKADO;
extern const char *const PARTNER_KALDORIN;
extern const char *const DemoOrOflineInfo;
extern const char *const PF_86;
extern const char *const PF_64;
QString UpdatesInfoLink();
QString LINC_DOWNLOAD_UTM();
QString CHECK_MARK_URL();
QString InventAboutUrl();
QString MarkingAboutUrl();
QString DriversUrl();
QString EGAISHelpUrl();
QString DistribURL();

// The one gateway to the settings: typed properties over the in-memory copy
// of the encrypted settings store. Writes stay in memory until UpdateFile.
class TOptions : public TThreadsafeInifile {
public:
    // fileName: full path of the settings file; key: its 32-byte key.
    // Throws when the file cannot be opened or decrypted.
    TOptions(const QString &fileName, const QByteArray &key);
    ~TOptions();

    void UpdateFile();
    void SaveToFile(const QString &fileName);
    void LoadFromFile(const QString &fileName);
    void LoadFromText(const QString &text);
    TSQLiteIniFile *IniFileDB() const { return m_iniFileDB.get(); }

    QString WorkPath() const { return FWorkPath; }
    QString RealPath() const { return FRealPath; }
    // Tests: the folder that stands for the executable's (ends with '/').
    void SetRealPath(const QString &path) { FRealPath = path.endsWith('/') ? path : path + '/'; }
    QString TEMPPath() const { return FTEMPPath; }

    // ---- the catalogue
#define MV_OPT(type, section, key, prop, def, flags) \
    MvOpt_##type prop() const;                          \
    void Set##prop(const MvOpt_##type &value);
#define MV_OPT_ENUM(etype, section, key, prop, def, flags) \
    etype prop() const;                                     \
    void Set##prop(etype value);
#define MV_OPT_SPECIAL(type, section, key, prop, def, flags, note)
#include "core/settings/optionscatalogue_all.def"   // every *.def under src, generated
#undef MV_OPT
#undef MV_OPT_ENUM
#undef MV_OPT_SPECIAL

    // Properties whose read or write differs from the plain pattern.
    bool UseMarkir() const;
    void SetUseMarkir(bool value);
    int LastSmenaNumber() const;
    void SetLastSmenaNumber(int value);
    QString FR2ProductType() const;
    void SetFR2ProductType(const QString &value);
    bool UseCrashMode() const;
    void SetUseCrashMode(bool value);
    bool UseNonFiscalMode() const;
    void SetUseNonFiscalMode(bool value);
    TBaudRate ScanerComSpeed() const;
    void SetScanerComSpeed(TBaudRate value);

    // Counters: one locked increment, so two threads never get one number.
    int NextLastCheckNumber();
    int NextLastTTNNumber();
    int NextLastActNumber();
    int NextLastInventNumber();
    int NextLastOpenBottleNumber();
    int NextMarkDocLastNumber();
    // The counter becomes the sent number when that is larger, in one locked
    // update: a lower number typed by hand never moves it back.
    void RaiseLastTTNNumber(int Sent);
    void RaiseLastActNumber(int Sent);

    bool itsTorvel() const;
    bool itsZaryana() const;

    // VAT list
    QString GetNalogName(int index) const;
    void FillNDSList(QStringList &strings) const;

    // Partner contacts
    void LoadPartnerInfo(TPartnerInfo &info) const;
    void SavePartnerInfo(const TPartnerInfo &info);

    // Payment methods
    QString GetPayMethodName(int n) const;
    void SetPayMethodName(int n, const QString &name);
    int GetPayMethodNum(int n) const;
    void SetPayMethodNum(int n, int value);

    // Time stamps kept per section (as a rule the FSRARID of a UTM).
    QDateTime GetRestsDate(const QString &section, int n) const;
    void SetRestsDate(const QString &section, int n, const QDateTime &value);
    QDateTime GetMarksRequestDate(const QString &section) const;
    void SetMarksRequestDate(const QString &section, const QDateTime &value);
    QDateTime GetEDIIncomingRequestDate(const QString &section) const;
    void SetEDIIncomingRequestDate(const QString &section, const QDateTime &value);
    QDateTime GetEDIOutgoingRequestDate(const QString &section) const;
    void SetEDIOutgoingRequestDate(const QString &section, const QDateTime &value);

    // Product-kind flag strings
    bool isProductTypeAccepted(int productType) const;
    bool isProductTypeCreateAccepted(int productType) const;
    bool isProductTypeAlcoRestsControl(int productType) const;
    bool isProductTypeAlcoTimeControl(int productType) const;
    bool isProductTypeRestsControl(int productType, bool hasExchangeCode) const;
    static bool ProductTypeFlag(const QString &flags, int productType, bool alcoholAndBeerOnly);

    // Sale windows
    bool itsAlcoTime(const QTime &time) const;
    bool itsNonFiscalTime(const QDateTime &moment) const;
    void SetSalesTime();

    // Device and exchange parameter groups
    static QString FRSection(int n);
    static QString PinPadSection(int n);
    static QString LabelScalesSection(int n);
    static QString ExchangeSection(const char *base, int n);
    void LoadFrParams(int n, TFRParams &params) const;
    void SaveFrParams(int n, const TFRParams &params);
    void LoadPinPadParams(int n, TPinPadParams &params) const;
    void SavePinPadParams(int n, const TPinPadParams &params);
    void LoadScalesParams(TScalesParams &params) const;
    void SaveScalesParams(const TScalesParams &params);
    void LoadLabelScalesParams(int n, TScalesParams &params) const;
    void SaveLabelScalesParams(int n, const TScalesParams &params);
    void GetLabelScalesNamesList(QStringList &strings) const;
    void LoadExchangeParams(int n, TExchangeParams &params) const;
    void SaveExchangeParams(int n, const TExchangeParams &params);
    void GetPartnerEchangeOptions(TExchangeParams &params) const;
    void LoadEDIUserInfo(const QString &section, TEDIUserInfo &info) const;
    void SaveEDIUserInfo(const TEDIUserInfo &info);

    // Run-time and bootstrap fields (no lock: set once at start).
    bool itsPGSQL = false;
    QString BaseDir;
    QString SQLUser, SQLPassword, SQLServer, SQLPort, SQLDBName, SQLLibPath;
    bool UseNonFiscalCheck = false;
    int NonFiscalCheckDepartment = 0;
    QString NonFiscalCheckUserAdres;
    QString LayOffChecksDir;
    QString Language;
    bool CanSkipFiscalPrint = false;
    int NonFiscalCheckStartNumber = 0;
    int ExchangeSpravCheckPeriod = 5;
    int ExchangeFTPPeriod = 0;
    std::vector<TNDS> NDSList;
    std::unique_ptr<TPartnerInfo> PartnerInfo;
    bool SecurePass = false;
    bool KassaFormShowed = false;
    bool EGAISFormShowed = false;
    bool NeedExportOperaveExchange = false;
    bool KassaSpravLoading = false;

private:
    int nextCounter(const TMemIniFile::Key &key);
    void raiseCounter(const TMemIniFile::Key &key, qint64 sent);
    void importText(const TMemIniFile &source);

    QString FWorkPath;
    QString FRealPath;
    QString FTEMPPath;
    std::unique_ptr<TSQLiteIniFile> m_iniFileDB;
    // The settings as this copy last read them from the store or wrote them:
    // a write-back sends only what differs, so it never puts back a value
    // another copy of the program changed meanwhile.
    TMemIniFile m_stored;

    // Where each catalogue property's value was found (by the property's
    // slot), good while the copy's layout stamp is the same.
    struct TypedSlot {
        quint64 layout = 0;
        const TMemIniFile::Value *value = nullptr;
    };
    mutable std::vector<TypedSlot> m_slots;

    template <typename F> auto withValue(const TMemIniFile::Key &key, int slot, F f) const;
    friend struct OptionAccess;
};

extern TOptions *Options;
