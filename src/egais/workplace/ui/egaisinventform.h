#pragma once

#include "core/ui/baselistform.h"
#include "egais/workplace/egaisinventwork.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class TCheckMarkFrame;
class TEGAIS;
class TEGAISInventMovementRow;
class TEGAISRow;

// The EGAIS inventory: the list of inventories, one inventory's parameters
// and results, its rows with their marks, the bottling date of an old mark,
// the re-sorting movements; also the picker of an inventory for another
// screen. The logic is TEGAISInventWork's; this screen shows and asks.
class TEGAISInventForm : public TBaseListForm, private IInventMarkPanel {
    Q_OBJECT
public:
    TEGAISInventForm(TEGAIS &aEGAIS, QWidget *Owner);
    ~TEGAISInventForm() override;

    // The main window's entry: shown modally, freed after.
    static void Show(TEGAIS &aEGAIS, QWidget *Owner);

    TEGAISInventWork Work;
    TEGAISInvent *Invent() const { return Work.Invent.get(); }

    // ---- the pages
    void ShowInventInfo();
    void ShowInventRows(int Filter, int RegisterChoice, int RowIndex);
    void ShowInventRow();
    void ShowInventRowMarks(int Index);
    void ShowMovements();
    void ShowMovementRow();
    void UpdateInventsList();
    void OpenInvent(int Cod);

    // ---- commands
    void NewInventButtonClick();
    void AcceptButtonClick();
    void GoToRowsButtonClick();
    void ShopWriteOffButtonClick();
    void WarehouseWriteOffButtonClick();
    void ChargeOnButtonClick();
    void CreateDocButtonClick();
    void PrintButtonClick();
    void SendOfficeButtonClick();
    void CSVButtonClick();
    void LoadRestsButtonClick();
    void AddProductButtonClick();
    void AddSeveralButtonClick();
    void LoadRowsButtonClick();
    void SaveRowButtonClick();
    void DeleteInventButtonClick();
    void FillMovementsButtonClick();
    void WriteOffMovementsButtonClick();
    void ChargeOnMovementsButtonClick();
    void ClearMovementsButtonClick();
    void SaveMovementButtonClick();
    void SendMovementButtonClick(bool WriteOff);
    void SaveBotlingButtonClick();
    void ProcessInventCode(const QString &Code);

    // Hooks of the dialogs (tests set them): the file to read codes from, the
    // CSV to save (given the proposed name), the products to add, the report.
    std::function<QString()> ChooseCodesFile;
    std::function<QString(const QString &)> ChooseCSVFile;
    std::function<std::vector<int>(bool Several)> PickProducts;
    std::function<void(const QString &Template, const QVariantMap &Variables)> onPreviewReport;
    // The pause of the bulk sends (tests shorten it); called on the worker.
    std::function<void(int Ms)> SleepMs;

    QWidget *StartTabItem = nullptr;
    QWidget *InventTabItem = nullptr;
    QWidget *RowsTabItem = nullptr;
    QWidget *RowTabItem = nullptr;
    QWidget *MarkTabItem = nullptr;
    QWidget *BottlingDateTabItem = nullptr;
    QWidget *MovementTabItem = nullptr;
    QWidget *MovementRowTabItem = nullptr;
    QPushButton *HelpButton = nullptr;
    TCheckMarkFrame *CheckMarkFrame = nullptr;

    // information
    QLabel *InventNumLabel = nullptr;
    QPushButton *AcceptButton = nullptr;
    QComboBox *ApCodeCombo = nullptr;
    QCheckBox *InvertFilterSwitch = nullptr;
    QRadioButton *PieceRadio = nullptr;
    QRadioButton *DraughtRadio = nullptr;
    QRadioButton *AllRadio = nullptr;
    QCheckBox *QueryBotlingDateSwitch = nullptr;
    QLineEdit *NotesEdit = nullptr;
    QPushButton *GoToRowsButton = nullptr;
    QCheckBox *WriteOffCheck = nullptr;
    QCheckBox *WriteOffReg1Check = nullptr;
    QCheckBox *ChargeOnCheck = nullptr;
    QPushButton *WriteOffButton = nullptr;
    QPushButton *WriteOffReg1Button = nullptr;
    QPushButton *ChargeOnButton = nullptr;
    QPushButton *WriteOffInfoButton = nullptr;
    QPushButton *WriteOffReg1InfoButton = nullptr;
    QPushButton *ChargeOnInfoButton = nullptr;
    QRadioButton *Reg1Radio = nullptr;
    QRadioButton *Reg2Radio = nullptr;
    QPushButton *CreateDocButton = nullptr;
    QPushButton *MovementsButton = nullptr;
    QPushButton *PrintButton = nullptr;
    QPushButton *SendOfficeButton = nullptr;
    QPushButton *CSVButton = nullptr;

    // rows
    QWidget *RowsToolBar = nullptr;
    QPushButton *AddProductButton = nullptr;
    QPushButton *LoadRestsButton = nullptr;
    QPushButton *AddSeveralButton = nullptr;
    QPushButton *LoadRowsButton = nullptr;
    QRadioButton *AllRowsRadio = nullptr;
    QRadioButton *ChargeOnRowsRadio = nullptr;
    QRadioButton *WriteOffRowsRadio = nullptr;
    QComboBox *RegisterCombo = nullptr;
    QPushButton *RowsSearchButton = nullptr;
    QLineEdit *RowsSearchEdit = nullptr;
    QListWidget *RowsListView = nullptr;

    // row
    QPushButton *SelectProductButton = nullptr;
    QLabel *ProductLabel = nullptr;
    QLineEdit *AlcCodeEdit = nullptr;
    QPushButton *ShowMarksButton = nullptr;
    QPushButton *EqualButton = nullptr;
    QPushButton *CountKeypadButton = nullptr;
    QLabel *RestLabel = nullptr;
    QLineEdit *CountEdit = nullptr;
    QPushButton *MinusButton = nullptr;
    QPushButton *PlusButton = nullptr;
    QPushButton *SaveRowButton = nullptr;

    // marks
    QLineEdit *MarksSearchEdit = nullptr;
    QListWidget *MarksListView = nullptr;
    QLineEdit *MarkEdit = nullptr;

    // bottling date
    QLabel *BotlingProductLabel = nullptr;
    QDateEdit *BotlingDateEdit = nullptr;
    QPushButton *SaveBotlingButton = nullptr;

    // movements
    QListWidget *MovementsListView = nullptr;
    QPushButton *FillMovementsButton = nullptr;
    QPushButton *ChargeOnMovementsButton = nullptr;
    QPushButton *WriteOffMovementsButton = nullptr;
    QPushButton *ClearMovementsButton = nullptr;
    QLabel *WriteOffProductLabel = nullptr;
    QLabel *WriteOffStateLabel = nullptr;
    QPushButton *OpenWriteOffButton = nullptr;
    QPushButton *SendWriteOffButton = nullptr;
    QLabel *ChargeOnProductLabel = nullptr;
    QLabel *ChargeOnStateLabel = nullptr;
    QPushButton *OpenChargeOnButton = nullptr;
    QPushButton *SendChargeOnButton = nullptr;
    QPushButton *MovementKeypadButton = nullptr;
    QLineEdit *MovementQuantityEdit = nullptr;
    QPushButton *SaveMovementButton = nullptr;

    TEGAISRow *SelectedRow = nullptr;
    TEGAISInventMovementRow *MovementRow = nullptr;
    QString LastMark;
    bool inUpdateRows = false;

protected:
    bool AddListItem() override;
    void EditItem(int itemCod) override;
    void NewItem() override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    // Closed by its owner or the program's end as by its back key: the
    // header typed on its page is stored.
    bool FormClose() override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowInventMarkMessage(const QString &Caption, const QString &Text, bool IsError) override;
    void ShowInventMarkProduct(const QString &Mark, const TEGAISProduct &Product) override;

    void buildInfoPage();
    void buildRowsPages();
    void buildMovementPages();
    void pageChanged();
    void showPage(QWidget *Page);
    TInventPage currentPage() const;
    void storeHeader();
    void deleteRow();
    void deleteMovement();
    // Hands the document to the act editor and records the result.
    void handOver(TEGAISInventWork::TActKind Kind, TEGAISRests &Doc, bool StartPage, const QString &Success);
    bool confirmResend(TEGAISInventWork::TActKind Kind);
    void runBulkSend(bool WriteOffs);
    std::vector<int> pickProducts(bool Several);
    void stepCount(int Delta);
    void askNumber(QLineEdit *Edit);
    // Turns the next shown rows into items while the list's end is in view,
    // and at least up to the position given.
    void fillRows();
    QListWidgetItem *addRowItem(int Index);
    int maxRowsOnScreen() const;

    void fillRowsBefore();
    // The counted row's own item brought up to date and selected, when the
    // list shows all goods and holds it: a scan changes no other item.
    bool refreshRowItem(int Index);
    // The rows the filters let through, in list order; m_rowsAdded of them,
    // from m_rowsFirst on, are items (a long list starts at the selected row).
    std::vector<int> m_rowsShown;
    size_t m_rowsFirst = 0;
    size_t m_rowsAdded = 0;

    // A row made by "Добавить товар" that is not yet in the list.
    std::unique_ptr<TEGAISRow> m_newRow;
};
