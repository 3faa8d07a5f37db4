#pragma once

#include "catalog/check.h"
#include "catalog/cloudproductinfo.h"
#include "core/barcodeutils.h"
#include "core/currency.h"
#include "fiscal/frlist.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ISaleUI;
class ISaleEGAISData;
class ISaleMarkArhiv;
class TDBBackDataModule;
class TDBKassaDataModule;
class TDBUsersDataModule;
class TEGAIS;
class TFR;
struct TFRStatus;

// The routines of the sale screen without its widgets: scanned input, rows,
// admission, start-up and the register status. The screen owns one and is
// its ISaleUI; tests drive it with a scripted one. Main thread only.
class TSaleController : public QObject {
    Q_OBJECT
public:
    TSaleController(ISaleUI &ui, TDBKassaDataModule &kassa, QObject *parent = nullptr);
    ~TSaleController() override;

    // Not owned; the EGAIS ports may be absent (EGAIS look-ups then find nothing).
    void SetEGAISData(ISaleEGAISData *p) { m_egaisData = p; }
    void SetMarkArhiv(ISaleMarkArhiv *p) { m_markArhiv = p; }
    void SetBackData(TDBBackDataModule *p) { m_back = p; }
    void SetEGAIS(TEGAIS *p) { m_egais = p; }
    void SetUsers(TDBUsersDataModule *p) { m_users = p; }
    // ---- row editor (kassaformproductframe)
    ISaleEGAISData *EGAISData() const { return m_egaisData; }
    // The register factory; CreateFR unless a test gives another.
    std::function<std::unique_ptr<TFR>(int)> FRFactory;

    // The working state of one ProcessInputData call.
    struct ScanContext {
        QString Code;
        TBarcodeType CodeKind = btUnknown;
        QString ProductCode;
        double Weight = 0;
        bool AskQuantity = true;
        bool Found = false;
        int BarcodeCount = 0;
        bool ByPrice = false;
        int ExtCodeCount = 0;
        Currency Price;
        bool FromFramesTab = false;
        QString CheckData;
        QString AlcCode;
    };

    // ---- start-up and the registers
    void StartKassa();
    bool RestartFR();
    bool InitFR(TFR &FR, bool Full);
    // True, or raises the first problem of the status.
    static bool CheckFRStatus(const TFRStatus &Status, const QString &FRSerial);
    bool NewCheck(bool Full, int TableNumber);
    void FinishCheck();
    void FormClose();

    // ---- scanned input and rows
    void onReceiveData(const QString &Code);
    void ProcessInputData(QString Text, bool AskPrice, bool AsCode, bool ForceLookup, bool FrameOpen);
    void AddRow(TCheckRow *aRow, bool AskWeight);
    void NewRow();
    void CancelRow();
    void SetQuantity(TCheckRow *aRow, double Quantity);
    void GetQuantity(TCheckRow *aRow, bool WithScales);
    void SetCard(const QString &Number, const TCard &Card);
    // aRow null: the whole receipt.
    void SetDiscount(TDiscountType Kind, TCheckRow *aRow, double Value);
    void DeleteRow(TCheckRow *aRow);
    void OpenBottle();
    // Goods picked from the catalogue become the input row.
    void AddFromHot();
    void AddFromProduct();
    void AddFromPLUList(int PluListCod);
    // The new-goods wizard fills the input row's goods, which are stored.
    void NewProduct();
    void ShowInfoMessage(const QString &Text, bool Beep = false, bool Dialog = false);
    void ShowNewRowMessage();

    // ---- code routines
    bool ProcessBarcode(ScanContext &C);
    bool ProcessAlcoMark(ScanContext &C);
    bool ProcessTobaccoMarkCode(ScanContext &C);
    bool ProcessMarkCode(ScanContext &C);
    void FillRowFromProduct(const TProduct &Product);
    void ShowAlcoMarkFrame(const QString &Text);
    void ShowMarkFrame(const QString &Text);
    void RequestProductName(TCheckRow &aRow);
    // The answer names the goods of the barcode it was asked for.
    void OnProductInfoReceived(const QString &Barcode, bool Found, const TCloudProductInfo &Info);
    void OnScanerError(const QString &Message);

    // ---- admission
    bool ValidateRowForSale(TCheckRow &aRow, TCheckType CheckType, bool CheckMarks, bool Lenient);

    // ---- small routines
    void CheckEditAllowed();
    void ShowOnTablo(const QString &Text);

    // ---- payment, closing and printing (salecontrollerclose.cpp)
    // True when the sale was closed or put aside; a nested call returns at once.
    bool CloseCheck(bool ChoosePayment = false);
    bool CancelCheck();
    void FillPayList();
    bool MakePay(TFR &FR);
    bool PrintCheck(TFR &FR);
    // True when the last fiscal receipt printed was registered.
    bool PrintCheckBySNO(TFR &FR);
    void OpenCashDrawer(int Position);
    // Check null: every receipt of the sale.
    bool ValidateCheckBeforeClose(TCheck *Check, bool Lenient);
    bool ValidateCheckRows(TCheck &Check, bool Lenient);
    // Named steps of the closing road, for crash trials; empty in the program.
    std::function<void(const char *)> StepHook;

    std::unique_ptr<TFRList> FRList;
    std::unique_ptr<TCheckRow> Row;
    bool blockInput = false;
    double setQuantityForNextRow = 0;
    QDateTime LastActivity;
    bool holdsCheckLock() const { return m_holdsCheckLock; }
    // Barcodes whose name is being looked up.
    const QSet<QString> &PendingNameLookups() const { return m_pendingNames; }

private:
    TCheckType saleType() const;
    bool productRight(bool addProduct) const;
    void storeNewOrChangedProduct();
    void registerOpenBottle();
    bool storeCheck(TFR &FR);
    void step(const char *name)
    {
        if (StepHook)
            StepHook(name);
    }
    bool alcoholRestrictedNow(const TCheck *Check) const;
    bool printOnRegister(TFR &FR, TCheck &Check);
    void finishPrinted(TFR &FR, TCheck &Check);
    void applySNOForMarked(TFR &FR, TCheck &Check);
    bool takePart(TFR &FR, TCheck &Check, int k, TCheck &Part, std::vector<TCheckRow *> &Taken);
    void commitPart(TFR &FR, TCheck &Check, TCheck &Part, const std::vector<TCheckRow *> &Taken);
    void applyEffects(TFR &FR, TCheck &Check);
    bool resolvePrintIntent(TFR &FR, TCheck &Check);
    void resumeClosings();
    void resumePendingEffects();
    bool saleDone() const;
    void addFromCatalogue(bool hot, int pluList);

    ISaleUI &m_ui;
    TDBKassaDataModule &m_kassa;
    ISaleEGAISData *m_egaisData = nullptr;
    ISaleMarkArhiv *m_markArhiv = nullptr;
    TDBBackDataModule *m_back = nullptr;
    TEGAIS *m_egais = nullptr;
    TDBUsersDataModule *m_users = nullptr;
    bool m_holdsCheckLock = false;
    bool m_crashOffered = false;
    bool inEndCheck = false;
    bool inCloseCheck = false;
    QSet<QString> m_pendingNames;
};
