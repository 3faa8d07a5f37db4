#pragma once

#include "core/db/query.h"
#include "core/ui/baseform.h"

#include <QString>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TListView;
class TListViewItem;
class TProduct;
class TProductEditFrame;

// The goods check ("Проверка товаров кассы"): the goods sold without excise
// mark, each with the EGAIS products linked to it, their producers and
// shop-floor rests; links are added and removed here and cards edited. The
// form frees itself when closed.
class TKassaSpravCheckForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TKassaSpravCheckForm(QWidget *parent = nullptr);
    ~TKassaSpravCheckForm() override;

    void FillList(int GroupCod, const QString &SearchText);
    void AddNextProduct();
    void onReceiveData(const QString &aData);
    void ProductsListViewItemClickEx(int ItemIndex, TListViewItem *item, const QString &objectName);
    bool OnListPage() const;

    bool canEditProduct = false;
    QString InputText;
    int SelectedProductCod = 0;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *ListTabItem = nullptr;
    QWidget *InfoTabItem = nullptr;
    TProductEditFrame *ProductEditFrame = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    TListView *ProductsListView = nullptr;
    QLineEdit *SearchEdit = nullptr;
    QPushButton *ClearSearchEditButton = nullptr;
    QWidget *RestsTypeFilterPanel = nullptr;
    QRadioButton *AllRadioButton = nullptr;
    QRadioButton *NotLinkedRadioButton = nullptr;
    QCheckBox *NoBarcodeCheckBox = nullptr;

    void SaveButtonClick();
    void DeleteButtonClick();

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void ProductsListViewPainting();
    void MainTabControlChange();
    void EnsureEditFrame();
    void OpenCard(int cod);
    void LinkProduct(int row, int productCod);
    void UnlinkProduct(int row);
    void SetGoodsRow(TListViewItem *item, const TProduct &p);
    void CloseQuery();
    bool QueryEof() const { return !m_query || !m_onRow; }

    std::optional<db::Query> m_query;   // the goods query behind the list
    bool m_onRow = false;
    bool m_filling = false;
    bool m_shown = false;
};
