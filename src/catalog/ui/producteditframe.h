#pragma once

#include "catalog/cloudproductinfo.h"
#include "catalog/product.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TListView;

// The card of one goods item or group: a header, the kind buttons and the
// tabs of its fields; it checks the card when it is saved, makes internal
// barcodes and asks the cloud directory for a name. Controls and card meet
// only in UpdateProductInfo (card to controls) and SetProductData (back).
class TProductEditFrame : public QWidget {
    Q_OBJECT
public:
    explicit TProductEditFrame(QWidget *parent = nullptr);
    ~TProductEditFrame() override;

    void FillProductInfo(int Cod);
    void NewProduct(int aGroupCod);
    void NewGroup(int aGroupCod);
    bool SaveProduct();
    // A card not yet stored with a name or a price typed: leaving it loses them.
    bool NewCardTyped() const;
    void UpdateProductInfo();
    void SetProductData();
    void UpdateBarcodes();
    void UpdateFromCloud();
    TProduct &Product() { return *fProduct; }
    bool itsNew = false;

    // The handlers of the buttons, as a tap runs them.
    void CreateBarcodeButtonClick();
    void AddBarcodeButtonClick();
    // The selected barcode replaced by the one typed (no duplicate).
    void EditBarcodeButtonClick();
    // The EGAIS codes of the card: picked from the EGAIS reference, edited, removed.
    void AddAlcCodeButtonClick();
    void DeleteAlcCodesButtonClick();
    void EditAlcCodeButtonClick();
    void ChoiseEGAISButtonClick();
    void ShowEGAISProductName(const QString &alcCode);
    // Saves the card, then its shelf label (one copy) in the label printing screen.
    void PrintLabelsButtonClick();
    void DeleteBarcodesButtonClick();
    void KindButtonClick(TProductTypes kind);
    // Left: marked alcohol -> not alcohol -> beer -> marked alcohol; Right the other way.
    void StepKind(bool left);
    void UpdateFromCloudButtonClick();

    QLineEdit *ShortNameEdit = nullptr;
    QLabel *RestsLabel = nullptr;
    QLineEdit *PriceEdit = nullptr;
    QPushButton *PriceEditButton = nullptr;
    QComboBox *DepartmentEdit = nullptr;
    QComboBox *NalogComboBox = nullptr;
    QWidget *GetProductInfoCalloutPanel = nullptr;
    QLabel *GetProductInfoLabel = nullptr;
    QPushButton *UpdateFromCloudButton = nullptr;
    QProgressBar *GetProductInfoIndicator = nullptr;
    QWidget *KindButtons = nullptr;
    QPushButton *NoAMButton = nullptr;
    QPushButton *NotAlcButton = nullptr;
    QPushButton *AlcButton = nullptr;
    QWidget *MarkedLayout = nullptr;
    QComboBox *MarkedTypeComboBox = nullptr;
    QWidget *TabButtons = nullptr;
    QStackedWidget *ProductInfoTabControl = nullptr;
    QWidget *ParamsTabItem = nullptr;
    QWidget *PriceTabItem = nullptr;
    QWidget *DopPricesTabItem = nullptr;
    QWidget *BarcodesTabItem = nullptr;
    QWidget *EGAISTabItem = nullptr;
    QWidget *GroupTabItem = nullptr;
    QWidget *CompositionTabItem = nullptr;
    // Params
    QCheckBox *WeightSwitch = nullptr;
    QCheckBox *DontUseScaleSwitch = nullptr;
    QLineEdit *WeightCodEdit = nullptr;
    QCheckBox *HotSwitch = nullptr;
    QLineEdit *ExtCodEdit = nullptr;
    QLabel *GroupNameLabel = nullptr;
    QComboBox *ItemTypeComboBox = nullptr;
    QLineEdit *FullNameEdit = nullptr;
    QLineEdit *ArticleEdit = nullptr;
    QLineEdit *ExchangeCodEdit = nullptr;
    QCheckBox *DontCheckRestsSwitch = nullptr;
    QComboBox *TaraEdit = nullptr;
    QLabel *SyncDataLabel = nullptr;
    // Prices
    QCheckBox *RestrictDiscountSwitch = nullptr;
    QCheckBox *FreePriceSwitch = nullptr;
    QCheckBox *ZeroPriceSwitch = nullptr;
    QLineEdit *MinPriceEdit = nullptr;
    QLineEdit *MaxDiscountProcEdit = nullptr;
    QLineEdit *MarginEdit = nullptr;
    // Details
    QLabel *ShipperLabel = nullptr;
    QLineEdit *ProducerEdit = nullptr;
    QLineEdit *CountryOfOriginEdit = nullptr;
    QLineEdit *CustomsDeclarationEdit = nullptr;
    QComboBox *AgentComboBox = nullptr;
    QComboBox *SNOComboBox = nullptr;
    QLineEdit *PriceEdits[5] = {};
    // Barcodes
    TListView *BarcodesListView = nullptr;
    QPushButton *AddBarcodeButton = nullptr;
    QPushButton *DeleteBarcodesButton = nullptr;
    QPushButton *CreateBarcodeButton = nullptr;
    QPushButton *EditBarcodeButton = nullptr;
    // EGAIS: the sub-pages "Коды ЕГАИС" and "Данные алкоголя ЕГАИС"
    QStackedWidget *EGAISSubTabControl = nullptr;
    QPushButton *AlcCodesTabButton = nullptr;
    QPushButton *AlcDataTabButton = nullptr;
    QWidget *AlcCodesTabItem = nullptr;
    QWidget *AlcDataTabItem = nullptr;
    TListView *AlcCodesListView = nullptr;
    QPushButton *AddAlcCodeButton = nullptr;
    QPushButton *PrintLabelsButton = nullptr;
    QPushButton *DeleteAlcCodesButton = nullptr;
    QPushButton *EditAlcCodeButton = nullptr;
    QPushButton *ChoiseEGAISButton = nullptr;
    QPushButton *MarkedTypeButton = nullptr;
    QLabel *EGAISProductNameLabel = nullptr;
    QLineEdit *ProductVCodeEdit = nullptr;
    QLineEdit *CapacityEdit = nullptr;
    QLineEdit *AlcVolumeEdit = nullptr;
    QLineEdit *OpenBottleQuantityEdit = nullptr;
    // Group
    QCheckBox *GroupRestrictDiscountSwitch = nullptr;
    QLineEdit *GroupMaxDiscountProcEdit = nullptr;
    QLineEdit *GroupMarginEdit = nullptr;
    QComboBox *GroupSNOComboBox = nullptr;
    QLabel *GroupGroupNameLabel = nullptr;
    // Composition
    QPlainTextEdit *CompositionMemo = nullptr;
    QLineEdit *ExpirationDaysEdit = nullptr;

    void ShowTab(QWidget *tab);
    void ShowEGAISSubTab(QWidget *tab);

private:
    QWidget *addTab(QWidget *&tab, const char *name, const QString &caption);
    QGridLayout *rows(QWidget *tab);
    void applyKind();
    void applyWeightRows();
    bool canEditBarcodes() const;
    void refillAlcCodes();
    void pickGroup(bool parent);

    std::unique_ptr<TProduct> fProduct;
    QList<QPushButton *> m_tabButtons;
    QWidget *m_priceRows[5] = {};
    QWidget *m_taraRow = nullptr;
    QWidget *m_priceRow = nullptr;
    QWidget *m_itemTypeRow = nullptr;
    QWidget *m_agentRow = nullptr;
    QWidget *m_dontUseScaleRow = nullptr;
    QWidget *m_weightCodRow = nullptr;
    QPushButton *m_tabButtonFor[7] = {};
};
