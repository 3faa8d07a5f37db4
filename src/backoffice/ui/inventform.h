#pragma once

#include "backoffice/invent.h"
#include "backoffice/ui/stockform.h"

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
class QWidget;
class TListView;
class TListViewItem;
struct TExchangeParams;

// The shop's inventories: the list, an inventory's info page, its rows page
// (counted by scanning or choosing goods, compared with the rests) and the
// row page. Fixing makes the counted quantities the rests; an inventory can
// be copied, deleted, exported as CSV and sent to the office.
class TInventForm : public TStockForm {
    Q_OBJECT
public:
    explicit TInventForm(QWidget *parent = nullptr);
    ~TInventForm() override;

    void UpdateInventsList();

    // Goods and group pickers and the CSV save dialog; the program's own by
    // default, tests put theirs.
    static ProductPicker GetProduct;
    static ProductPicker GetGroupProduct;
    static std::function<bool(QString &fileName)> SaveFileDialog;
    // The preview of a report template with its variables.
    static std::function<void(const QString &templateName, const QVariantMap &variables, QWidget *owner)> PreviewReport;

    void NewInventButtonClick();
    void OpenInvent(int Cod);
    void ShowInventRows(int Filter, int SelectIndex);
    void ShowRowInfo() override;
    void SaveRowListBoxItemClick();
    void AddProductButtonClick();
    // A new row for a card made with the new-product wizard.
    void NewProductButtonClick();
    void ChoiseProductButtonClick();
    void AddGroupCornerButtonClick();
    void AddRestsButtonClick();
    void LoadRestsToRows(bool AddMissing);
    void SetRealQuantities(bool ToZero);
    void SaveRestsButtonClick() override;
    void CopyInventListBoxItemClick();
    void SaveCSVListBoxItemClick();
    void SendInventToOffice();
    void GotoRowsListBoxItemClick();
    void PrintRestsButtonClick() override;
    void PrintListBoxItemClick();
    void InventRowsListViewItemClick(TListViewItem *item);
    // The file name of the CSV export and of the copy sent to the office.
    QString InventFileName() const;

    QWidget *InventTabItem = nullptr;
    TListView *InventsListView = nullptr, *InventRowsListView = nullptr;
    QPushButton *NewInventButton = nullptr;
    QLabel *InventNumLabel = nullptr;
    QLineEdit *NotesEdit = nullptr;
    QPushButton *GotoRowsListBoxItem = nullptr, *PrintListBoxItem = nullptr, *SendOfficeListBoxItem = nullptr,
                *SaveCSVListBoxItem = nullptr, *CopyInventListBoxItem = nullptr;
    QWidget *RowsToolBar = nullptr;
    QPushButton *AddRestsButton = nullptr, *AddGroupCornerButton = nullptr, *SearchRowsButton = nullptr;
    QRadioButton *AllRadioButton = nullptr, *PlusRadioButton = nullptr, *MinusRadioButton = nullptr;
    QLineEdit *RealQuantityEdit = nullptr;
    QPushButton *SetFaktButton = nullptr, *Button1 = nullptr, *SaveRowListBoxItem = nullptr;
    QLabel *MessageLabel = nullptr;

    std::unique_ptr<TInvent> Invent;
    TInventRow *Row = nullptr;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    void buildListPage();
    void buildInfoPage();
    void buildRowsPage();
    void buildRowPage();
    QWidget *infoPage() const override { return InventTabItem; }
    void MainTabControlChange() override;
    void ShowInventInfo();
    bool leaveInfoPage() override;
    void InventsListViewPainting();
    void InventRowsListViewPainting();
    bool AddInventsListItem();
    void fillRowItem(TListViewItem *item);
    bool refreshRowItem(int index);
    int SaveInventRow(TInventRow *aRow);
    void ApplyProductRest(int ProductCod, double Quantity, bool AddMissing, bool CountedAsRest);
    void SendInventFile(const TExchangeParams &Params, const QString &FileName);
    void newRow();
    void moveSelection(int key);
    bool saveInvent(bool SaveRows);
    // False after the error is shown.
    bool storeInvent(TInvent &invent, bool SaveRows);
    // Open and not fixed.
    bool editable() const override;
    QString deleteQuestion(bool row) const override;
    void deleteRow() override;
    void deleteDoc() override;
    // Scans: the rows and row pages of an open inventory, the rows page only
    // while it is not fixed.
    bool scanAllowed(QWidget *page) override;
    const ProductPicker &productPicker() const override { return GetProduct; }
    void takeScan(QWidget *page, const TStockScan &scan, TProduct &product) override;
    // Enter: the selected row opened on the rows page, the row saved on its page.
    void enterKey(QWidget *page) override;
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
    bool m_fillingRows = false;
    int m_filter = 0;
    std::unique_ptr<TInventRow> m_newRow;   // the row page's row until it is saved
};
