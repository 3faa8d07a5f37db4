#pragma once

#include "catalog/frserial.h"
#include "core/settings/deviceparams.h"

#include <QString>
#include <functional>
#include <memory>

class TCheckRow;
class TDBKassaDataModule;
class TEGAISInvent;
class TEGAISTTN;
class TInvent;
class TProduct;

// The working object of one file exchange job, with its own register
// database connection and the parameters of one exchange channel (channel 1
// after creation). Each format has its own writer or reader class; these are
// the entry points. Writes to the goods tables run under
// Critical->DBKassaCriticalSection.
class TExchangeDataModule {
public:
    TExchangeDataModule();
    ~TExchangeDataModule();
    TExchangeDataModule(const TExchangeDataModule &) = delete;
    TExchangeDataModule &operator=(const TExchangeDataModule &) = delete;

    // ---- catalogue import helpers (exchangedatamoduleproducts.cpp)
    // The look-ups are prepared, indexed statements over live goods; these
    // two only mark the import's span.
    void InitTables();
    void FreeTables();
    // The code attached to the live product of that exchange code; False
    // when there is none (nothing written).
    bool AddBarcode(const QString &aExchangeCod, const QString &aBarcode);
    bool AddAlcCode(const QString &aExchangeCod, const QString &aAlcCode);
    // Stores the card (a new row when its Cod names no live product) with
    // exactly its barcodes, its alcohol codes and, when Price0 > 0, its extra
    // prices; one transaction.
    void SaveProduct(TProduct &aProduct);
    // The stored product an imported card stands for: by exchange code, else
    // (unless FindProductByExchangeCod) by barcode, alcohol code or name
    // among goods without an exchange code. On a match the card becomes the
    // stored product.
    bool FindProduct(TProduct &aProduct);
    // The code of a receipt row's goods in the sales files.
    QString GetProductCod(TCheckRow &aRow);

    // ---- files (exchangedatamodulefiles.cpp); each replaces its file whole
    void ExportCSV(const TFRSerial &Serial, int Smena, const QString &FileName);
    void ExportInventCSV(const TEGAISInvent &Invent, const QString &FileName);
    void ExportInventCSV(const TInvent &Invent, const QString &FileName);
    bool ExportTTNToCSV(const TEGAISTTN &aTTN, const QString &aFileName);
    void ExportProductList(const QString &FileName);
    // Saves in transactions of about BatchSize goods; on an error what was
    // saved before stays and the error is raised. A file that is not a JSON
    // array raises before anything is written.
    void ImportProductList(const QString &FileName);
    // ---- sales files (exchangedatamodulesales.cpp)
    // The done checks of shift Num into the channel's sales file in its
    // format; FileName empty: ZFile (with the shift number when
    // ZFileAddShift, that file then written anew). RewriteFile off keeps the
    // file's lines; Operative leaves the header out. Raises on any error,
    // the file untouched.
    void ExportSmena(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative, const QString &FileName);
    void ExportShtrih(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative, const QString &FileName);
    void ExportAtol(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative, const QString &FileName);
    void ExportAtol6(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative, const QString &FileName);
    // Shifts First..Last into FileName as ExportSmena would leave them with
    // RewriteFile on for the first only, but streamed shift by shift and
    // put in place once, whole, after the last: the accounting program never
    // takes half an answer for one. Stopped, asked before each shift, ends
    // it with the file as it was (false). FileName empty: ExportSmena's own
    // files, one call per shift. Raises on any error, the file untouched.
    bool ExportSmenaRange(const TFRSerial &FRSerial, int First, int Last, const QString &FileName,
                          const std::function<bool()> &Stopped);
    // "/data/z.txt", 12 -> "/data/z12.txt".
    static QString addShiftToFileName(const QString &aFileName, int aShift);
    // After a Z-report: the last ShiftsCount shifts up to SessionNumber of
    // channel Channel into its sales file, moved over FTP when the channel
    // says so (a failed upload keeps the local file for the next run). No
    // progress is reported. Raises on database and file errors.
    void MakeZReportExchange(const TFRSerial &Serial, int SessionNumber);

    TDBKassaDataModule &DB() { return *ExchangeDB; }

    std::unique_ptr<TDBKassaDataModule> ExchangeDB;
    TExchangeParams ExchangeOptions;
    // Exchange channel 1 or 2 whose parameters MakeZReportExchange uses.
    int Channel = 1;
    // For this module's runs the channel's file is never rewritten, so a
    // range of shifts adds up in one file.
    bool KeepZFile = false;
    int BatchSize = 1000;

    // Tests of the screens: when set, each file entry point hands it its
    // name and arguments joined by " " instead of running, and the module
    // opens no database.
    static std::function<void(const QString &call)> TestHook;

private:
    bool addCode(const char *table, const char *column, const QString &aExchangeCod, const QString &aCode);
    int liveProductByExchangeCod(const QString &aExchangeCod);
};
