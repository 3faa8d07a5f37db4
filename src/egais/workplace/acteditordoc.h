#pragma once

#include "core/currency.h"
#include "egais/egaisdocs.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDBEGAISDataModule;
class TEGAIS;
class TEGAISInvent;

// The kinds of the act editor and what each of them uses.
struct TActKind {
    int DocType;
    const char *Group;
    const char *Item;   // the object name of its list item
    const char *Text;
    const char *Detail;
    const char *SendText;
    const char *SendDetail;
};
// The nine kinds in the order of the kind page.
const std::vector<TActKind> &ActKinds();
const TActKind *FindActKind(int DocType);
bool KindHasFormA(int DocType);
bool KindHasFormB(int DocType);
bool KindHasPrice(int DocType);
// Bottling date, waybill number and date, fixation number and date.
bool KindHasChargeOnData(int DocType);
// The rest a row of the kind is measured against: 1 warehouse (by Form B), 2 shop, 0 both.
int KindRestRegister(int DocType);

inline const QStringList WriteOffTypes{
    QStringLiteral("Реализация"), QStringLiteral("Пересортица"), QStringLiteral("Недостача"), QStringLiteral("Уценка"),
    QStringLiteral("Порча"),      QStringLiteral("Потери"),      QStringLiteral("Проверки"),  QStringLiteral("Арест"),
    QStringLiteral("Иные цели"),  QStringLiteral("Производственные потери")};
inline const QStringList ChargeOnTypes{QStringLiteral("Пересортица"), QStringLiteral("Излишки"),
                                       QStringLiteral("Продукция, полученная до 01.01.2016")};
inline const QStringList TransportTypes{QStringLiteral("Автомобиль"), QStringLiteral("Водное транспортное средство"),
                                        QStringLiteral("Железнодорожный вагон"), QStringLiteral("Авиационное транспортное средство"),
                                        QStringLiteral("Иное")};
// "car", "ship", "railway", "aircraft", "other" by the list's index.
QString TransportTypeCode(int Index);
// "Реализация" and "Возврат".
QString TTNTypeCode(const QString &Text);

// Numbers in text form for the editor's lists: "0.####" and "0.00".
QString QtyText(double Value);
QString MoneyText(const Currency &Value);

// Where a merged row goes: into the row being edited, or into the document by product and Form B.
enum class TAddRowPage { Rows, RowInfo, Marks, Other };

struct TAddRowResult {
    enum Kind { Done, ScanError, Message, Ignored };
    Kind Result = Done;
    QString Text;
    bool ok() const { return Result == Done; }
};

// What CheckDocument refused, empty when the document may go.
struct TDocumentCheck {
    QString Message;
    bool FocusActWriteOff = false;
    bool ok() const { return Message.isEmpty(); }
};

// One row of the waybill rows file.
struct TFileRow {
    QString AlcCod, FormA, FormB;
    double Quantity = 0;
    Currency Price;
};

// The document of the act editor and the rules on its rows, without a
// widget: the screen shows what they answer.
class TActEditorDoc {
public:
    TActEditorDoc(TDBEGAISDataModule &aDB, QString aFSRARID);

    TEGAISRests Rests;
    TEGAISTTN TTN;
    // The row in the row editor: a row of Rests.Rows, or NewRow until it is added.
    TEGAISRow *SelectedRow = nullptr;
    std::unique_ptr<TEGAISRow> NewRow;
    TAddRowPage Page = TAddRowPage::Rows;
    // True when the mark is in the sold-marks archive; nothing is sold without it.
    std::function<bool(const QString &)> IsSoldMark;

    // A new empty row becomes the selected one.
    TEGAISRow &StartNewRow();
    bool SelectedIsInDocument() const;
    void DeleteSelectedRow();
    int RowIndex(const TEGAISRow *Row) const;
    // Another row than the selected one with that alcohol code.
    bool OtherRowHasProduct(const QString &AlcCod) const;

    // Merges the row into the document; the caller keeps its row. Every mark
    // and the Form B are checked before anything changes.
    TAddRowResult AddRow(const TEGAISRow &Row);

    TDocumentCheck CheckDocument(const QString &WriteOffType, const QString &ChargeOnType,
                                 const QString &ActWriteOffNumber);

    void AddOrUpdateRestRow(double Quantity, int ProductCod, const QString &FormA, const QString &FormB);
    void AddOrUpdateFileRow(double Quantity, const Currency &Price, int ProductCod, const QString &FormA, const QString &FormB);
    // Record numbers from 1 counted before any filter; Last 0 for all.
    void LoadRests(int Registr, int PartyKind, int ProductKind, int PackingKind, bool FillFormAB, bool FillMarks,
                   int SupplierCod, int First, int Last);
    void DistributeOverReceipts(double Quantity, int ProductCod, int SupplierCod, const QString &FormB);
    void DistributeOverFileRows(double Quantity, int ProductCod, const QString &FormB, const std::vector<TFileRow> &FileRows);
    // The shop rests spread over the rows of a waybill rows file.
    void FillFromShopRestsAndFile(const std::vector<TFileRow> &FileRows);
    void FillMarksFromRests(TEGAISRow &Row);
    // Sold marks of the inventory's shop rows into the rows that lack marks.
    void LoadInventoryMarks(const TEGAISInvent &Invent);
    // Old marks into rows of their product that lack marks; the count put in.
    int LoadOldMarks(const QStringList &Marks, const std::function<QString(const QString &)> &AlcCodeOfMark);
    void SetQuantitiesByMarks();
    // The waybill's rows again from the document's rows; marks unchecked.
    void BuildTTNRows();
    // The rest shown beside a row.
    double RowRest(const TEGAISRow &Row);

    // Row sums as the footer shows them.
    QString Summary() const;

private:
    bool formBMarked(const QString &FormB, bool Default);
    bool sold(const QString &Mark) const;
    bool loadProduct(int Cod, TEGAISProduct &Product);
    TEGAISRow *findRow(int ProductCod, const QString &FormA, const QString &FormB);

    TDBEGAISDataModule &m_db;
    QString m_fsrarId;
    // Party marks asked once per load: one look-up per mark would make a long file slow.
    QHash<QString, bool> m_partyMarked;
};

// Files read as lines of fields split at ';' (blanks separate fields too,
// double quotes group them); empty lines are skipped.
std::vector<QStringList> ReadDelimitedLines(const QByteArray &Data);
// The first field of each line.
QStringList ReadFirstFields(const QByteArray &Data);
// Lines of at least ten fields: 5 alcohol code, 6 Form A, 7 Form B, 9
// quantity, 10 price (',' decimals); shorter lines skipped. A quantity or
// price that does not read stops with Error naming the line (from 1).
struct TWaybillRowsFile {
    std::vector<TFileRow> Rows;
    QString Error;
};
TWaybillRowsFile ReadWaybillRowsFile(const QByteArray &Data);

// Sends the act of its kind through the facade's sender.
bool SendActOfKind(TEGAIS &aEGAIS, TEGAISRests &aDoc);
