#pragma once

#include "catalog/product.h"
#include "catalog/ui/catalogegaisreference.h"
#include "core/currency.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"
#include "core/ui/baseform.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TListView;
class TListViewItem;
class TProductEditFrame;
class TScales;


// The register's goods catalogue: goods and groups in rows or tiles, read
// lazily from the goods query while the list paints, with the groups drawer,
// search, scanner input and the pickers other screens open it as. The form
// frees itself when closed.
class TKassaSpravForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TKassaSpravForm(QWidget *parent = nullptr);
    ~TKassaSpravForm() override;

    // Goods picker: True and the product loaded into aProduct only when the
    // form ended with OK on a goods code > 0; aProduct is untouched otherwise.
    bool GetProduct(const QString &aCaption, TProduct &aProduct, bool aOnlyFavorites, const QString &aSearchText,
                    const db::SqlCondition &aExtFilter = db::SqlCondition(), Currency aPriceFilter = Currency());
    // Picker over one PLU list, its goods in PLU order.
    bool GetProduct(const QString &aCaption, TProduct &aProduct, int aPluListCod);
    // Group picker.
    bool GetGroupProduct(const QString &aCaption, TProduct &aProduct, const QString &aSearchText);

    // One scanned or pasted code.
    void onReceiveData(const QString &aData);
    // Shows one card for editing: True and the edited card copied back on OK.
    bool EditProduct(TProduct &aProduct);

    // Reloads the list of the group (<= 0: top level) with the search and price.
    void FillList(int GroupCod, const QString &SearchText, Currency aPriceFilter);

    // The next list item (a row, or a row of tiles) from the goods query.
    void AddNextProduct();
    void AddNextProductWithColumns();

    // The tile mode and grouping settings of the current mode.
    bool InColumns() const;
    bool Grouped() const;

    Currency PriceFilter;
    db::SqlCondition extFilter;
    int fGroupCod = 0;
    bool InChoise = false;
    bool inGroupChoise = false;
    bool onlyFavorites = false;
    bool inEditProduct = false;
    int PluListCod = -1;
    QString InputText;
    int SelectedProductCod = 0;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *ListTabItem = nullptr;
    QWidget *InfoTabItem = nullptr;
    TProductEditFrame *ProductEditFrame = nullptr;
    QPushButton *SaveButton = nullptr;
    TListView *ProductsListView = nullptr;
    QLineEdit *SearchEdit = nullptr;
    QPushButton *ClearSearchEditButton = nullptr;
    QPushButton *ShowGroupsButton = nullptr;
    QLabel *GroupFilterNameLabel = nullptr;
    QPushButton *GroupUpButton = nullptr;
    QPushButton *RefreshButton = nullptr;
    QLabel *ExchangeStatusLabel = nullptr;
    QWidget *ProductsListToolBar = nullptr;
    QPushButton *ColumnsButton = nullptr;
    QPushButton *GroupedButton = nullptr;
    QPushButton *OnRestsButton = nullptr;
    QWidget *GroupsMultiView = nullptr;
    TListView *GroupsListView = nullptr;
    QTimer *Timer1 = nullptr;

    // The drawer's kind filters.
    static constexpr int AllGoodsTag = -1;
    static constexpr int AlcWithMarkTag = -100;
    static constexpr int AlcWithoutMarkTag = -101;
    static constexpr int NotAlcTag = -102;
    static constexpr int WeightTag = -200;

    void ShowGroups();
    void GroupsListViewItemClick(int tag);
    void GroupUpButtonClick();
    void ProductsListViewItemClickEx(int ItemIndex, TListViewItem *item, const QString &objectName);
    void OnColumnClick(TListViewItem *item, int Column);
    void Timer1Timer();
    bool OnListPage() const;
    bool OnServicePage() const;

    // Editing and upkeep of the catalogue (kassaspravservice.cpp).
    void AddProductButtonClick();
    void AddGroupButtonClick();
    void DeleteButtonClick();
    void ServiceListBoxItemClick();
    void ClearSpravListBoxItemClick();
    void SetNDSListBoxItemClick();
    void LoadFromEGAISListBoxItemClick();
    void UpdateFromEGAISListBoxItemClick();
    void LoadScalesButtonClick();
    // Opens the operations drawer (the goods check, the exchange, the cloud).
    void OperationsButtonClick();
    // Fetches the exchange files from FTP; with data there the register menu
    // shows its notice and starts the goods download (onStartSpravDownload,
    // unset: the starter the program block gives, or with no register menu
    // open the catalogue's own download).
    void ExchangeListBoxItemClick();
    std::function<void()> onStartSpravDownload;
    // The program block's starter: the register menu's notice and download
    // for a catalogue; false when no register menu is there to run it.
    using TSpravDownloadStarter = std::function<bool(QWidget *catalogue)>;
    static void SetSpravDownloadStarter(TSpravDownloadStarter starter);
    void StartSpravDownload();
    // Uploads one PLU list to the label scales of the index; false on error.
    bool UploadToLabelScales(int ScalesIndex, int PluListCod);
    // The label scales of an index (CreateLabelScales unless a test sets it).
    std::function<std::unique_ptr<TScales>(int)> onCreateLabelScales;
    // The catalogue as a JSON file, cloud names and sync (kassaspravexchange.cpp).
    void SaveToFileListBoxItemClick();
    void LoadFormFileListBoxItemClick();
    void LoadEmptyNamesListBoxItemClick();
    void SyncListBoxItemClick();
    void SyncFullListBoxItemClick();
    // The goods check, with the scanner's codes going to it while it is open.
    void CheckAlcListBoxItemClick();
    // The file dialog (SelectFile unless a test sets it): True and the path.
    std::function<bool(bool saveMode, QString &fileName, const QString &filter)> onSelectFile;
    QPushButton *SaveToFileListBoxItem = nullptr;
    QPushButton *LoadFormFileListBoxItem = nullptr;
    QPushButton *SyncListBoxItem = nullptr;
    QPushButton *SyncFullListBoxItem = nullptr;

    QPushButton *AddProductButton = nullptr;
    QPushButton *AddGroupButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *ServiceButton = nullptr;
    QPushButton *OperationsButton = nullptr;
    QWidget *OperationsMultiView = nullptr;
    QPushButton *CheckAlcListBoxItem = nullptr;
    QPushButton *ExchangeListBoxItem = nullptr;
    QPushButton *ProductListsButton = nullptr;
    QPushButton *LoadScalesButton = nullptr;
    QWidget *ServiceTabItem = nullptr;
    QLabel *LastExchangeDateListBoxItem = nullptr;
    QLabel *LastSyncDateListBoxItem = nullptr;
    QPushButton *LoadEmptyNamesListBoxItem = nullptr;
    QPushButton *LoadFromEGAISListBoxItem = nullptr;
    QPushButton *UpdateFromEGAISListBoxItem = nullptr;
    QPushButton *SetNDSListBoxItem = nullptr;
    QPushButton *ClearSpravListBoxItem = nullptr;
    // The card page with the stored card of the code.
    void OpenCard(int cod);
    // Redraws one row (or the tile of the code) from a saved card.
    void UpdateListItem(TListViewItem *item, const TProduct &p);

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    bool FormClose() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ProductsListViewPainting();
    void ProductsListViewUpdateObjects(TListViewItem *item);
    void ColumnsButtonClick();
    void GroupedButtonClick();
    void MainTabControlChange();
    void SetRowAppearance();
    // The rows' or the tiles' look, as the list is filled: before the first
    // fill too, so the window opens with room for the rows as drawn.
    void SetListLook();
    bool QueryEof() const { return !m_query || !m_onRow; }
    void QueryNext();
    void CloseQuery();
    void EnsureEditFrame();
    void GrowForCard();
    void BuildServicePage();
    void PlaceOperations();
    bool CanEditCatalogue() const;
    // A new card typed on the card page, by a user who may store it.
    bool NewCardTyped() const;
    // "Сохранить новый товар?": 0 yes, 1 no, else cancel.
    int AskSaveNewCard();
    void SaveButtonClick();
    void EndChoice();
    void setSelection(int index);
    bool RunPicker();
    bool ShowRestsAllowed() const;

    std::optional<db::Query> m_query;   // the goods query behind the list
    bool m_onRow = false;
    // PostgreSQL sends a result whole: there the list reads page by page.
    std::function<db::Query(int offset)> m_makePage;
    int m_pageOffset = 0;
    int m_pageRead = 0;
    bool m_filling = false;
    bool m_modalOk = false;
    QString m_caption;
    int m_lastWidth = 0;
};
