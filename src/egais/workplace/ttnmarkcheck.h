#pragma once

#include <QString>

#include <functional>
#include <memory>

class TEGAISRests;
class TEGAISRow;
class TEGAISTTN;

// The page of the waybill frame a scan arrives on; only the rows, row and
// marks pages take codes.
enum class TTTNPage { Main, Rows, Row, Marks, Answer, History };

// What a scan did, for the screen to show: a panel text (the code as
// caption), a message dialog, the page to refresh, the row to select.
struct TTTNScanResult {
    bool Panel = false;
    QString Code;
    QString Text;
    bool IsError = false;
    QString Dialog;
    bool Refresh = false;
    int SelectRow = -1;
};

// The box and mark rules of an incoming waybill under check: which row a
// scanned mark belongs to, when a box counts as checked, and what a row's
// real quantity is when its marks decide it. Every accepted change is
// stored at once through SaveRow; a refusal stores nothing.
class TTTNMarkCheck {
public:
    using SaveRow = std::function<void(TEGAISRow &)>;
    using AlcCodeOf = std::function<QString(const QString &mark)>;

    TTTNMarkCheck(SaveRow Save, AlcCodeOf AlcCode);

    // A new waybill; any box check under way ends with the old one.
    void SetTTN(TEGAISTTN *aTTN);
    TEGAISTTN *TTN() const { return fTTN; }

    // The cleaned code of a scan (ends trimmed, CR, LF and NUL removed).
    static QString CleanCode(const QString &Data);
    // A scan on a page; OpenRow is the row of the row and marks pages.
    TTTNScanResult onReceiveData(const QString &Data, TTTNPage Page, TEGAISRow *OpenRow);

    // The marks decide the row's real quantity (EGAIS/NeedCheckTTN, or
    // EGAIS/NeedCheckTTNNewMarks for rows the waybill lists marks of).
    static bool MarksDecideQuantity(const TEGAISRow &Row);
    // A typed real quantity within 0..Quantity.
    static double ClampRealQuantity(const TEGAISRow &Row, double Value);
    // The delete image of the marks page: a listed mark is unchecked, a
    // scanned one removed; the row is stored.
    void DeleteMark(TEGAISRow &Row, int Index);
    // Drops marks the stored document does not list for the row and later
    // copies of a mark; True when some row changed (the caller stores it).
    static bool RepairMarks(TEGAISTTN &Shown, const TEGAISTTN &Stored);

    QString WaitMarkForBox;

private:
    TTTNScanResult startBoxCheck(const QString &BoxCode);
    TTTNScanResult checkBoxMarks(const QString &BoxCode);
    TTTNScanResult checkMark(const QString &Mark, TTTNPage Page, TEGAISRow *OpenRow);
    void acceptMark(TEGAISRow &Row, const QString &Mark, TTTNScanResult &Result);
    // After a change of the row's marks.
    static void afterMarksChange(TEGAISRow &Row);

    TEGAISTTN *fTTN = nullptr;
    SaveRow m_save;
    AlcCodeOf m_alcCode;
};

// The transfer between registers of a waybill's unmarked rows (received
// quantity: the real one when entered, else the supplier's); null when no
// row qualifies. Number and date are the caller's.
std::unique_ptr<TEGAISRests> BuildTTNTransferDoc(const TEGAISTTN &aTTN);
