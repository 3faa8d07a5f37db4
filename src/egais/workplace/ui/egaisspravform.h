#pragma once

#include "core/db/query.h"
#include "core/ui/baseform.h"

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TEGAIS;
class TEGAISContragent;
class TEGAISProduct;

// The EGAIS reference books (products with their rests, organisations) with
// read-only cards and the queries that bring new reference data; also the
// modal picker of an organisation or of one or several products.
class TEGAISSpravForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISSpravForm(TEGAIS *aEGAIS, QWidget *parent = nullptr);
    ~TEGAISSpravForm() override;

    // The workplace's browsing entry: shown modally, freed after.
    static void Show(TEGAIS &aEGAIS, QWidget *Owner);

    bool GetContragent(TEGAISContragent &Contragent);
    bool GetProduct(TEGAISProduct &Product, bool OnlyOnRests);
    bool GetProduct(std::vector<std::unique_ptr<TEGAISProduct>> &Products, bool OnlyOnRests);

    void SpravTabControlChange();
    void FillProducts(bool OnlyOnRests);
    void FillMore();
    void ProductFilterEditChange();
    void ProductListViewItemClick(QListWidgetItem *Item);
    void ProductListViewItemDoubleClick(QListWidgetItem *Item);
    void ContragentsListViewItemClick(QListWidgetItem *Item);
    void SendRequestButtonClick();
    bool InChoise() const { return inChoise; }
    bool EditMode() const { return m_editMode; }

    // Without an EGAIS object the book has nothing to read or send: showing it raises.
    void setVisible(bool visible) override;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *SpravTabItem = nullptr;
    QWidget *InfoTabItem = nullptr;
    QPlainTextEdit *InfoMemo = nullptr;
    QTabWidget *SpravTabControl = nullptr;
    QWidget *NewTabItem = nullptr;
    QWidget *ProductTabItem = nullptr;
    QWidget *ContragentsTabItem = nullptr;
    QLineEdit *INNEdit = nullptr;
    QRadioButton *ContragentRadioButton = nullptr;
    QRadioButton *ProductRadioButton = nullptr;
    QRadioButton *ContragentCodeRadioButton = nullptr;
    QRadioButton *ProductCodeRadioButton = nullptr;
    QPushButton *SendRequestButton = nullptr;
    QLineEdit *ProductFilterEdit = nullptr;
    QRadioButton *AllProductsRadioButton = nullptr;
    QRadioButton *OnRestsProductsRadioButton = nullptr;
    QListWidget *ProductListView = nullptr;
    QListWidget *ContragentsListView = nullptr;
    QLineEdit *ContragentsSearchBox = nullptr;
    QWidget *BottomPanel = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OkButton = nullptr;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A picker over no facade is a fault of its caller.
    void RequireEGAIS() const;
    bool RunPicker();
    void SetEditMode(bool On);
    void AddNextProduct();
    void AddNextContragent();
    void ApplyProductFilter(QListWidgetItem *Item);
    void SelectProductRow(int Row);
    void ShowProductCard(int Cod);
    void ShowContragentCard(int Cod);
    void SetPickerTabs(bool Products);

    TEGAIS *fEGAIS = nullptr;
    bool inChoise = false;
    bool inFillProducts = false;
    bool m_editMode = false;
    bool m_ok = false;
    QString m_filter;
    std::optional<db::Query> ProductQuery;
    std::optional<db::Query> ContragentQuery;
};
