#pragma once

#include "egais/egaisdocs.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TEGAIS;
class TReportDataModule;

// The page of the inventory screen a code arrives on: only the rows, row and
// marks pages take codes.
enum class TInventPage { List, Info, Rows, Row, Marks, Movements, Movement, Botling };

// What the scanning shows on the screen's mark panel.
class IInventMarkPanel {
public:
    virtual void ShowInventMarkMessage(const QString &Caption, const QString &Text, bool IsError) = 0;
    // A stored mark, as a success with the product's name and capacity.
    virtual void ShowInventMarkProduct(const QString &Mark, const TEGAISProduct &Product) = 0;

protected:
    ~IInventMarkPanel() = default;
};

// The logic of an EGAIS inventory without a widget: the rows and their
// merge, the kind filter, the fill from the stored rests, scanned codes,
// the act documents built from the differences, the re-sorting movements
// and their acts, the CSV files. Questions go through the user-interaction
// port. Used by one thread at a time with the facade it was given.
class TEGAISInventWork {
public:
    explicit TEGAISInventWork(TEGAIS &aEGAIS);

    TEGAIS &EGAIS;
    std::unique_ptr<TEGAISInvent> Invent;
    QStringList ApCodesFilter;
    IInventMarkPanel *Panel = nullptr;
    // A code on the row page goes into this row (not owned).
    TEGAISRow *SelectedRow = nullptr;
    // The row of an old mark waiting for its bottling date.
    std::unique_ptr<TEGAISRow> BotlingRow;

    // ---- documents
    // A new inventory numbered by the next INVENT/LastInventNumber, stored.
    void NewInvent(const QDateTime &Now);
    void OpenInvent(int Cod);
    void CloseInvent();
    // "№ 5 от 01-02-2026 10:00" and the acts line of the list.
    static QString InventCaption(const QString &DocNum, const QDateTime &DocDate);
    static QString InventActsText(bool ChargeOnSended, bool WriteOffSended);

    // ---- rows
    static QStringList BuildApCodesFilter(const QString &Text);
    void BuildApCodesFilter() { ApCodesFilter = BuildApCodesFilter(Invent->ApCode); }
    bool KindPasses(const QString &ProductVCode) const;
    bool PackingPasses(bool Draught) const;
    // Stores a row and gives its index: a row of the list is written (-1); a
    // new one (taken over) is merged into the first row of the same product,
    // register and Form B, else appended, and its marks are stored.
    int SaveInventRow(TEGAISRow *aRow);
    void FillRowsFromRests(bool AddRows, bool SetCounted);
    // Rows of products no row has yet (register 2, counted 0), stored at once.
    int AddProducts(const std::vector<int> &ProductCods);
    // Deletes a row of the list; its stored marks too only when asked.
    void DeleteInventRow(size_t Index, bool DeleteMarks);
    // A count as the screens show it: up to four decimals, '.' always.
    static QString Number4(double v);
    static QString DiffText(double Diff);
    static quint32 DiffColor(double Diff);

    // ---- scanning
    enum class TCodeResult { Ignored, Refused, Counted, RowProduct, NeedsBotlingDate, Box, Cancelled };
    TCodeResult ProcessInventCode(const QString &Code, TInventPage Page);
    // The waiting old mark with its date; the index of its row.
    int SaveBotlingRow(const QDate &Date);
    // The index of the row the last counted code went to.
    int LastRowIndex = -1;

    // ---- acts: the document to hand to the act editor, or a message why none
    QString BuildShopWriteOff(TEGAISRests &Doc);
    QString WriteOffPreCheck(int Registr) const;
    // Choice 0 all kinds, 1 per-mark parties, 2 per-party parties, 3 goods without marks.
    QString BuildWarehouseWriteOff(int Choice, TEGAISRests &Doc);
    // Choice 0 any register, 1 register 1, 2 register 2.
    QString BuildChargeOn(int Choice, TEGAISRests &Doc);
    QString BuildDocument(int Registr, TEGAISRests &Doc);
    // The result of the hand-over: a key below 1 is no stored act.
    enum class TActKind { ShopWriteOff, WarehouseWriteOff, ChargeOn, Document };
    bool RecordAct(TActKind Kind, int DocCod);
    bool ActSended(TActKind Kind) const;

    // ---- re-sorting
    void FillMovements();
    static QString MovementWriteOffComment(const TEGAISInvent &Invent);
    bool SendMovementWriteOff(TEGAISInventMovementRow &aRow);
    // True also when the write-off act has no registration number yet:
    // then WaitsForRegId tells so and nothing is sent.
    bool SendMovementChargeOn(TEGAISInventMovementRow &aRow, bool *WaitsForRegId = nullptr);
    // The stored write-off act of the movement has its EGAIS registration number.
    bool MovementWriteOffRegistered(const TEGAISInventMovementRow &aRow);

    // ---- export
    // The rows and all their stored marks, as the office and the user get them.
    void ExportCSV(const QString &FileName);
    QString ProposedCSVName() const;
    QString OfficeFileName() const;
    // The office file into TEMP, copied to each enabled channel and uploaded
    // where asked; False with the reason.
    bool SendInventToOffice(QString &Error);

    // "PREDEF/EGAISInventResult" with "DocNumber" (the key) and "FSRARID";
    // False when the template is missing.
    bool PrepareInventReport(TReportDataModule &Report) const;

    // Codes of a file (first field of each line) or of another inventory.
    int ProcessFileCodes(const QString &FileName, TInventPage Page);
    int ProcessInventCodes(int OtherInventCod, TInventPage Page);

private:
    TCodeResult storeCounted(std::unique_ptr<TEGAISRow> Row);
    Currency registerPrice(const QString &AlcCod) const;
    QString docText(const QString &Prefix) const;
    void chooseWriteOffMarks(const TEGAISRow &InventRow, TEGAISRow &DocRow);
    bool sendFileToChannel(int Channel, const QString &TempFile, QString &Error);
    bool loadRegisteredWriteOff(const TEGAISInventMovementRow &aRow, TEGAISDOCPtr &aWriteOff);
    QString m_fsrarid;
    // Codes handled in a run (a file, another inventory, a box): no bottle is
    // at hand to read a bottling date from. Set for the run's length; runs nest.
    bool m_bulk = false;
};

// The bulk sends of the movements page, meant for a worker with a facade of
// its own: a pause after each write-off, two minutes before every charge-on
// sent but the list's first (one still waiting for the write-off's
// registration number is passed over at once), stoppable between acts. A movement whose answer was
// lost keeps the key -1: possibly sent, so it is not sent again unasked.
class TMovementSender {
public:
    explicit TMovementSender(TEGAISInventWork &aWork) : Work(aWork) {}

    struct TResult {
        int Sent = 0;
        // Charge-ons left for the write-off's registration number.
        int Waiting = 0;
        bool Stopped = false;
        QString Error;   // empty when every act went
    };
    TResult SendWriteOffs();
    TResult SendChargeOns();

    TEGAISInventWork &Work;
    std::function<void(int Ms)> Sleep;
    std::function<void(const QString &Text)> Progress;
    std::function<bool()> StopRequested;
    static constexpr int WriteOffPauseMs = 3000;
    static constexpr int ChargeOnPauseMs = 120000;

private:
    void pause(int Ms, bool CountDown);
    bool stopped() const { return StopRequested && StopRequested(); }
    void progress(const QString &Text) const
    {
        if (Progress)
            Progress(Text);
    }
};

// The codes of a file of "Загрузить строки": the first ";" field of every
// line that is not blank, without line breaks or NUL characters.
QStringList InventFileCodes(const QByteArray &Bytes);

// The rules of re-sorting, kept apart for their tests: one working copy per
// shop row.
struct TMovementCopy {
    int Index = 0;
    QString VCode, Capacity;
    double d = 0, r = 0;
};
struct TMovementMove {
    int From = 0, To = 0;
    double Quantity = 0;
};
std::vector<TMovementMove> ComputeMovements(std::vector<TMovementCopy> Copies);
