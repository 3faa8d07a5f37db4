#pragma once

#include "core/ui/baseform.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TDBBackDataModule;
class TListView;
class TStockScan;
struct TProduct;

// What the stock screens (inventories, stock documents) have in common: the
// list, header, rows and row pages on one stack, "Удалить" in the toolbar
// for the header and the row, the back office database, the scanner while
// shown, codes typed or pasted and the keys. A subclass builds the pages'
// own controls and says what its document allows.
class TStockForm : public TBaseForm {
    Q_OBJECT
public:
    using ProductPicker = std::function<bool(const QString &caption, TProduct &product, const QString &searchText)>;
    // The new-product wizard: fills the card, then runs ok or cancel; the
    // program's own by default, tests put theirs.
    static std::function<void(TProduct &product, std::function<void()> ok, std::function<void()> cancel, QWidget *owner)>
        CreateProduct;
    // The program's goods picker.
    static bool ChooseProduct(const QString &caption, TProduct &product, const QString &searchText);

    // One scanned code (the scanner thread, typed characters and Enter,
    // Shift+Insert).
    void onReceiveData(const QString &aData);
    // The header page: the whole document; the row page: its row.
    void DeleteButtonClick();
    void BackButtonClick() override;
    // Fixing the header's document.
    virtual void SaveRestsButtonClick() = 0;
    // The row page shown anew.
    virtual void ShowRowInfo() = 0;
    // "Печать остатков".
    virtual void PrintRestsButtonClick() = 0;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr, *RowsTabItem = nullptr, *RowTabItem = nullptr;
    QPushButton *DeleteButton = nullptr, *PrintRestsButton = nullptr;
    QCheckBox *AcceptedCheckBox = nullptr;
    QPushButton *SaveRestsButton = nullptr;
    QPushButton *AddProductButton = nullptr, *NewProductButton = nullptr;   // on the rows page
    QPushButton *ChoiseProductButton = nullptr;
    QLabel *ProductInfoLabel = nullptr, *RowCountListBoxItem = nullptr;

    QString LastMark;
    bool inUpdateRows = false;
    std::unique_ptr<TDBBackDataModule> DBBackDataModule;

protected:
    TStockForm(QWidget *parent, const QString &name, const QString &title, const QString &header);
    ~TStockForm() override;

    // After the pages are built: their signals, the keys of the two lists and
    // the database; the list page is shown.
    void startStock(TListView *list, TListView *rows);
    // A page added to the stack and its column; a list's page has no margins.
    QVBoxLayout *addPage(QWidget *&page, bool flush);
    // The list page's bar: first, "Печать остатков", then more.
    void addListBar(QVBoxLayout *v, QPushButton *first, std::initializer_list<QPushButton *> more);
    // The header's fixed mark (shown only) and the fixing button under it.
    void addFixing(QVBoxLayout *v, QWidget *page, const QString &fixedText, const QString &fixText);
    // "Информация о товаре" and the product's button and label.
    void addProductRow(QVBoxLayout *v);
    // The header page, shown anew when it is the current page already.
    void showInfoPage();
    // The list's rows read whole (the rows cleared first and after a
    // failure); items are made from them while the list paints (fillList).
    void readList(TListView *list, const std::function<void()> &clearRows, const std::function<void()> &readRows,
                  const QString &failure);
    void fillList(TListView *list, std::size_t rows, const std::function<bool()> &AddItem);
    // The card of a new row made with CreateProduct, the scanner the wizard's
    // while it is open: a finished card is stored (with its alcohol codes
    // when asked) and the row page shown while the row is still current.
    void createProduct(TProduct &card, const std::function<bool()> &current, bool withAlcCodes,
                       std::function<void()> cancelled);
    // A picker's choice; the scanner comes back here either way.
    bool pick(const ProductPicker &picker, const QString &caption, TProduct &product, const QString &search);
    // The scanner again, after a dialog that took it.
    void scannerBack();
    void takeScanner();

    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Closed by its owner or the program's end as by its own back key: a
    // header typed on its page is stored (kept open when it cannot be).
    bool FormClose() override;

    std::size_t m_listNext = 0;   // the next list row made an item

private:
    // The document's header page.
    virtual QWidget *infoPage() const = 0;
    virtual void MainTabControlChange() = 0;
    // A document open and not fixed: rows and header can be deleted.
    virtual bool editable() const = 0;
    virtual QString deleteQuestion(bool row) const = 0;
    // The current row out of the document and the database (when stored).
    virtual void deleteRow() = 0;
    virtual void deleteDoc() = 0;
    // Back from the header page; false keeps it.
    virtual bool leaveInfoPage() = 0;
    // Whether a code scanned on this page is taken (rows or row page).
    virtual bool scanAllowed(QWidget *page) = 0;
    virtual const ProductPicker &productPicker() const = 0;
    virtual void takeScan(QWidget *page, const TStockScan &scan, TProduct &product) = 0;
    // Enter with no code typed.
    virtual void enterKey(QWidget *page) = 0;
    void onScanerError(const QString &Message);

    bool m_connected = false;
    bool m_fillingList = false;
};
