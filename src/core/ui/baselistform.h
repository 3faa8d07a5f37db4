#pragma once

#include "core/ui/baseform.h"
#include "core/db/listquery.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TListView;

// A searchable list that fills itself lazily from ListQuery (only the rows
// that the view shows are turned into items), an item tab for editing, and a
// choice mode for pickers. Subclasses set the query's connection and SQL,
// then call FillList; AddListItem turns the current row into an item and
// moves the query on.
class TBaseListForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBaseListForm(QWidget *parent = nullptr);
    ~TBaseListForm() override;

    // Opens the form modally as a picker; the OK procedure reads the choice
    // from the form (GetSelectedItemCod and the subclass's own fields).
    void SelectItem(const QString &caption, QWidget *parent, TNotifyEvent OKProc);

    virtual int GetSelectedItemCod();

    QStackedWidget *MainTabControl = nullptr;
    QWidget *ListTabItem = nullptr;
    QWidget *ItemTabItem = nullptr;
    QWidget *BottomPanel = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OkButton = nullptr;
    TListView *ItemsListView = nullptr;
    QScrollArea *ItemListBox = nullptr;
    QPushButton *DeleteButton = nullptr;
    QWidget *ListPanel = nullptr;
    QLineEdit *SearchEdit = nullptr;
    QPushButton *ClearSearchEditButton = nullptr;
    QPushButton *NewButton = nullptr;
    QPushButton *SaveItemButton = nullptr;
    // Over the list when it shows no row: "Нет данных", or "Ничего не
    // найдено" for a search without a match.
    QLabel *EmptyLabel = nullptr;

    bool inChoice = false;
    TNotifyEvent fOKProc;
    int fSelectedItemCod = 0;
    TListQuery ListQuery;

    // The item tab's editors go here.
    QVBoxLayout *ItemListBoxLayout() const { return m_itemLayout; }
    bool OnListTab() const;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;

    virtual bool AddListItem();
    virtual void FillList();
    virtual bool SaveItem(int itemCod);
    virtual void EditItem(int itemCod);
    virtual bool DeleteItem(int itemCod);
    virtual void NewItem();

    void ShowListTab();
    void ShowItemTab();

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ItemsListViewPainting();
    void SearchEditChangeTracking();
    void ClearSearchEditButtonClick();
    void MainTabControlChange();
    void ItemsListViewItemClick();
    void NewButtonClick();
    void SaveItemButtonClick();
    void DeleteButtonClick();
    void OkButtonClick(QObject *sender);
    void setSelection(int index);
    void updateEmptyState();

    QVBoxLayout *m_itemLayout = nullptr;
    bool m_filling = false;
};

// The row a list key moves the selection to from index in a list of count
// rows (Up, Down, Home, End and Prior, five rows up); -1 when the key moves
// nothing. Next is each list's own.
int ListKeyTarget(int key, int count, int index);
