#pragma once

#include "core/db/query.h"
#include "core/ui/baseform.h"
#include "egais/workplace/partyfilter.h"

#include <QDateTime>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TEGAIS;
class TEGAISRests;
class TEGAISRow;
class TEGAISTTN;

// The EGAIS rests of one product by register with the supply behind each
// warehouse rest, a correction document from one rest, the Form B parties of
// the warehouse with their marks and the queries about a party; also the
// modal picker of a party for a row of the act editor.
class TEGAISRestsForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISRestsForm(TEGAIS &aEGAIS, QWidget *parent = nullptr);
    ~TEGAISRestsForm() override;

    // The entries of the other screens: created, shown modally, freed; the
    // scanner goes back to the workplace's window after.
    // With a Form B the rests are that one party of the quantity given.
    static void ShowRests(TEGAIS &aEGAIS, int ProductCod, QWidget *Owner, const QString &FormA = QString(),
                          const QString &FormB = QString(), double aQuantity = 0);
    static void ShowPartyList(TEGAIS &aEGAIS, QWidget *Owner);

    // Fills without showing (the modal calls and tests).
    void PrepareRests(int ProductCod, const QString &FormA, const QString &FormB, double aQuantity);
    void PrepareParties();
    void ShowRests(int ProductCod, const QString &FormA, const QString &FormB, double aQuantity);
    void ShowPartyList();
    bool SelectParty(const QString &Filter, TEGAISRow &Row);
    void onReceiveData(const QString &Code);

    double Quantity() const { return fQuantity; }
    void SetQuantity(double Value);

    void RestsListViewItemClick(QListWidgetItem *Item);
    void SetQuantityButtonClick();
    void PriceZakButtonClick();
    void SendDocListBoxItemClick();
    void RefreshPartyList(const QString &Filter);
    void FillMore();
    void PartyListViewItemClick(QListWidgetItem *Item);
    void ShowPartyMarks(const QString &FormB);
    void SaveButtonClick();
    void RequestButtonClick();
    void HistoryButtonClick();
    void RefreshPartyButtonClick();
    void LoadMarksButtonClick();
    void LoadMarksFromFile(const QString &FileName);
    void RequestNakladOnRestsButtonClick();
    bool WorkerRunning() const { return m_workerRunning; }
    TPartyFilterKind FilterKind() const;

    // The file of "Загрузить марки"; the open-file dialog when unset (tests set it).
    std::function<QString()> ChooseMarksFile;
    // The pause between the history queries of "Запросить накладные по партиям".
    int QueryPauseMs = 1000;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *RestsTabItem = nullptr;
    QWidget *QuantityTabItem = nullptr;
    QWidget *PartyTabItem = nullptr;
    QWidget *MarkTabItem = nullptr;
    QPushButton *HelpButton = nullptr;
    QPushButton *RefreshPartyButton = nullptr;
    QPushButton *LoadMarksButton = nullptr;
    QListWidget *RestsListView = nullptr;
    QLineEdit *RestsSearchBox = nullptr;
    QLabel *ProductNameLabel = nullptr;
    QLabel *ProductInfoLabel = nullptr;
    QLineEdit *ProductCodEdit = nullptr;
    QGroupBox *FormsGroup = nullptr;
    QLineEdit *FormAEdit = nullptr;
    QLineEdit *FormBEdit = nullptr;
    QGroupBox *SupplyGroup = nullptr;
    QLabel *TTNNumLabel = nullptr;
    QLabel *TTNShipperLabel = nullptr;
    QLineEdit *PriceZakEdit = nullptr;
    QPushButton *PriceZakButton = nullptr;
    QLabel *RestsLabel = nullptr;
    QLineEdit *QuantityEdit = nullptr;
    QPushButton *SetQuantityButton = nullptr;
    QPushButton *SendDocListBoxItem = nullptr;
    QComboBox *PartyFilterComboBox = nullptr;
    QPushButton *RequestNakladOnRestsButton = nullptr;
    QLineEdit *RestsFilterEdit = nullptr;
    QListWidget *PartyListView = nullptr;
    QWidget *BottomPanel = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OkButton = nullptr;
    QWidget *PartyInfoPanel = nullptr;
    QLineEdit *PartyFormBEdit = nullptr;
    QRadioButton *PartyRadioButton = nullptr;
    QRadioButton *MarkedRadioButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *RequestButton = nullptr;
    QPushButton *HistoryButton = nullptr;
    QPushButton *AllMarksButton = nullptr;
    QListWidget *MarkListView = nullptr;
    QLineEdit *MarkSearchBox = nullptr;
    QLineEdit *MarkCopyEdit = nullptr;

    TEGAISTTN &TTN() { return *fTTN; }
    TEGAISRests &Rests() { return *fRests; }
    TEGAISRow *SelectedRow = nullptr;
    QString SelectedPartyFormB;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct TPartyRow {
        int ProductCod = 0;
        QString FormA, FormB, FullName, Capacity, AlcCod, TTNNum, EGAISFixDate;
        bool NotMarked = false;
        QDateTime BottlingDate, UpdateDate, TTNDate;
        double Quantity = 0, TTNQuantity = 0;
    };
    QWidget *BuildRestsPage();
    QWidget *BuildQuantityPage();
    QWidget *BuildPartyPage();
    QWidget *BuildMarkPage();
    void SetPage(QWidget *Page);
    void ShowProductInfo();
    void ShowRestInfo();
    bool FetchPartyPage();
    void LoadNextPartyGroup();
    void RestsFilterEditChange();
    bool RunModalForm();
    bool RequestAllowed();
    bool ChangeAllowed();
    // Runs the work on a thread of its own with its own facade, the wait
    // overlay shown and the window painting; the error text, empty when none.
    std::optional<QString> RunWorker(const QString &WaitText, std::function<void(TEGAIS &)> Work);

    TEGAIS &fEGAIS;
    std::unique_ptr<TEGAISTTN> fTTN;
    std::unique_ptr<TEGAISRests> fRests;
    std::unique_ptr<TEGAISRow> fMarksRow;
    bool inChoice = false;
    TEGAISRow *ChoiceRow = nullptr;
    double fQuantity = 0;
    std::optional<db::Query> PartyQuery;
    std::deque<TPartyRow> m_partyPage;
    QString LastMark;
    bool m_ok = false;
    bool m_workerRunning = false;
    bool m_docSent = false;
};
