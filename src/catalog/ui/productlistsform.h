#pragma once

#include "catalog/productplulist.h"
#include "core/ui/baselistform.h"

#include <QVariantMap>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TProduct;

// Named lists of goods with a PLU number per entry ("Списки товаров"): what
// the catalogue uploads to label scales and the sale screen offers as
// buttons. The entries are edited in memory; only saving stores them.
class TProductListsForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TProductListsForm(QWidget *parent = nullptr);

    enum class TPick { Product, Group };
    // The goods catalogue's pickers (TKassaSpravForm::GetProduct with the
    // caption "Выберите товар", GetGroupProduct with "Выберите группу
    // товара"); true when the record was filled. Set by whoever opens the form.
    std::function<bool(TPick Kind, TProduct &Product)> onPickProduct;
    // The report preview of a template with its variables, modal.
    std::function<void(const QString &Template, const QVariantMap &Variables)> onPreviewReport;

    // Appends goods in bulk: every one, the members of a chosen group, or
    // the weighed ones; goods already in the list are skipped.
    void LoadProducts(bool GroupProducts, bool WeightProducts);

    void AddProductButtonClick();
    void RenumberButtonClick();
    void LoadButtonClick();
    void ClearButtonClick();
    void PrintButtonClick();

    TProductPLUList ProductList;
    QLabel *TopLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    QCheckBox *ShowInKassaCheckBox = nullptr;
    QPushButton *AddProductButton = nullptr;
    QPushButton *RenumberButton = nullptr;
    QPushButton *LoadButton = nullptr;
    QWidget *PluEnterLayout = nullptr;
    QLineEdit *PluEnterEdit = nullptr;
    QPushButton *ClearButton = nullptr;
    QPushButton *PrintButton = nullptr;
    TListView *ProductsListView = nullptr;

    static constexpr const char *ReportTemplate = "PREDEF/ProductPLUCodes.fr3";

protected:
    bool AddListItem() override;
    bool SaveItem(int itemCod) override;
    void EditItem(int itemCod) override;
    bool DeleteItem(int itemCod) override;
    void NewItem() override;

private:
    void redrawEntries();
    void addEntryRows();
    void ProductsListViewChange();
    void PluEnterEditChange();
    void MainTabControlChange();
    size_t m_rowsShown = 0;
    bool m_adding = false;
};
