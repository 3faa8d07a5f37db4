#pragma once

#include "backoffice/invent.h"
#include "core/ui/baseform.h"

#include <QDateTime>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TDBBackDataModule;
class TListView;
class TListViewItem;
struct TExchangeParams;

// The shop's inventories: the list, an inventory's info page, its rows page
// (counted by scanning or choosing goods, compared with the rests) and the
// row page. Fixing makes the counted quantities the rests; an inventory can
// be copied, deleted, exported as CSV and sent to the office.
class TInventForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TInventForm(QWidget *parent = nullptr);
    ~TInventForm() override;

    // One scanned code (the scanner thread, typed characters and Enter,
    // Shift+Insert).
    void onReceiveData(const QString &aData);
    void UpdateInventsList();

    // Goods and group pickers and the CSV save dialog; the program's own by
    // default, tests put theirs.
    using ProductPicker = std::function<bool(const QString &caption, TProduct &product, const QString &searchText)>;
    static ProductPicker GetProduct;
    static ProductPicker GetGroupProduct;
    static std::function<bool(QString &fileName)> SaveFileDialog;
    // The preview of a report template with its variables.
    static std::function<void(const QString &templateName, const QVariantMap &variables, QWidget *owner)> PreviewReport;

    void NewInventButtonClick();
    void OpenInvent(int Cod);
    void ShowInventRows(int Filter, int SelectIndex);
    void ShowRowInfo();
    void SaveRowListBoxItemClick();
    void AddProductButtonClick();
    void ChoiseProductButtonClick();
    void AddGroupCornerButtonClick();
    void AddRestsButtonClick();
    void LoadRestsToRows(bool AddMissing);
    void SetRealQuantities(bool ToZero);
    void SaveRestsButtonClick();
    void CopyInventListBoxItemClick();
    void DeleteButtonClick();
    void SaveCSVListBoxItemClick();
    void SendInventToOffice();
    void GotoRowsListBoxItemClick();
    void PrintRestsButtonClick();
    void PrintListBoxItemClick();
    void InventRowsListViewItemClick(TListViewItem *item);
    // The file name of the CSV export and of the copy sent to the office.
    QString InventFileName() const;
    void BackButtonClick() override;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr, *InventTabItem = nullptr, *RowsTabItem = nullptr, *RowTabItem = nullptr;
    TListView *InventsListView = nullptr;
    TListView *InventRowsListView = nullptr;
    QPushButton *NewInventButton = nullptr, *PrintRestsButton = nullptr;
    QLabel *InventNumLabel = nullptr;
    QCheckBox *AcceptedCheckBox = nullptr;
    QPushButton *SaveRestsButton = nullptr;
    QLineEdit *NotesEdit = nullptr;
    QPushButton *GotoRowsListBoxItem = nullptr, *PrintListBoxItem = nullptr, *SendOfficeListBoxItem = nullptr,
                *SaveCSVListBoxItem = nullptr, *CopyInventListBoxItem = nullptr;
    QWidget *RowsToolBar = nullptr;
    QPushButton *AddProductButton = nullptr, *AddRestsButton = nullptr, *AddGroupCornerButton = nullptr,
                *NewProductButton = nullptr, *SearchRowsButton = nullptr;
    QRadioButton *AllRadioButton = nullptr, *PlusRadioButton = nullptr, *MinusRadioButton = nullptr;
    QPushButton *ChoiseProductButton = nullptr;
    QLabel *ProductInfoLabel = nullptr, *RowCountListBoxItem = nullptr;
    QLineEdit *RealQuantityEdit = nullptr;
    QPushButton *SetFaktButton = nullptr, *Button1 = nullptr, *SaveRowListBoxItem = nullptr;
    QLabel *MessageLabel = nullptr;
    QPushButton *DeleteButton = nullptr;

    QString LastMark;
    std::unique_ptr<TInvent> Invent;
    TInventRow *Row = nullptr;
    bool inUpdateRows = false;
    std::unique_ptr<TDBBackDataModule> DBBackDataModule;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildListPage();
    void buildInfoPage();
    void buildRowsPage();
    void buildRowPage();
    void MainTabControlChange();
    void ShowInventInfo();
    void InventsListViewPainting();
    void InventRowsListViewPainting();
    bool AddInventsListItem();
    void fillRowItem(TListViewItem *item);
    bool refreshRowItem(int index);
    int SaveInventRow(TInventRow *aRow);
    void ApplyProductRest(int ProductCod, double Quantity, bool AddMissing, bool CountedAsRest);
    void SendInventFile(const TExchangeParams &Params, const QString &FileName);
    void onScanerError(const QString &Message);
    void takeScanner();
    bool pick(const ProductPicker &picker, const QString &caption, TProduct &product, const QString &search);
    void newRow();
    void moveSelection(int key);
    bool saveInvent(bool SaveRows);
    int rowIndex(const TInventRow *aRow) const;
    bool productListed(int ProductCod, const TInventRow *except) const;

    // The list's rows, read whole so no statement stays open on the database;
    // items are made from them while the list paints.
    struct TListRow {
        int Cod = 0;
        QDateTime DocDate, AcceptDate;
        bool Accepted = false;
        QString Notes;
    };
    std::vector<TListRow> InventsListRows;
    size_t m_listNext = 0;
    bool m_connected = false;
    bool m_fillingList = false;
    bool m_fillingRows = false;
    int m_filter = 0;
    std::unique_ptr<TInventRow> m_newRow;   // the row page's row until it is saved
};
