#pragma once

#include "catalog/checkrow.h"
#include "catalog/cloudproductinfo.h"
#include "sale/ui/kassaformbaseframe.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The row editor: price, quantity, name and kind of the row in preparation,
// edited on a copy of its own and taken back only when they are valid.
class TKassaFormProductFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormProductFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void ShowInformMessage(const QString &Text) override;
    void Show() override;
    bool ApplyRowEditor();
    void FillRowEditor();

    TCheckRow fRow;
    bool valueFirstEdit = true;

    QLabel *ProductInfoLabel = nullptr;
    QLabel *PriceHeaderLabel = nullptr;
    QLabel *PriceEnterLabel = nullptr;
    QLineEdit *QuantityEdit = nullptr;
    QLineEdit *ProductNameMemo = nullptr;
    QLineEdit *BarcodeEdit = nullptr;
    QLineEdit *AMEdit = nullptr;
    QPushButton *AlcButton = nullptr;
    QPushButton *NoAMButton = nullptr;
    QPushButton *NotAlcButton = nullptr;
    QCheckBox *FreePriceSwitch = nullptr;
    QLabel *MessageLabel = nullptr;

    // Goods card, EGAIS reference, marking type and the cloud name look-up.
    void ChangeNameButtonClick();
    void EditProductButtonClick();
    void ChoiseEGAISButtonClick();
    void ChooseEGAISProduct();
    void MarkedTypeButtonClick();
    void ProductInfoReceived(bool Found, const TCloudProductInfo &Info);
    void ApplyTypeButtons();
    void EditProductNameButtonClick();
    void SetQuantityButtonClick();
    void SetRowDiscountButtonClick();
    QPushButton *SetQuantityButton = nullptr;
    QPushButton *QuantityDownButton = nullptr;
    QPushButton *QuantityUpButton = nullptr;
    QPushButton *SetRowDiscountButton = nullptr;
    QWidget *ProductEditPanel = nullptr;
    QWidget *ProductTypePanel = nullptr;
    QPushButton *ChangeNameButton = nullptr;
    QPushButton *EditProductButton = nullptr;
    QPushButton *ChoiseEGAISButton = nullptr;
    QWidget *MarkedTypeLayout = nullptr;
    QLabel *MarkedTypeLabel = nullptr;
    QPushButton *MarkedTypeButton = nullptr;
    QWidget *FreePriceLayout = nullptr;
    QWidget *GetProductInfoCalloutPanel = nullptr;
    QLabel *GetProductInfoLabel = nullptr;
    QProgressBar *GetProductInfoAniIndicator = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startNameRequest();
    // The fields' lines (each a band of controls side by side), top to bottom.
    QList<QPair<int, int>> fieldLines() const;
    // The scrolled fields end at the foot of a whole line, none cut across.
    void fitWholeLines();
    class TFieldsScrollArea *m_scroll = nullptr;
    QWidget *m_fields = nullptr;
    bool discountAllowed() const;
    // The EGAIS reference changed the card: it is stored even with its name kept.
    bool m_egaisChosen = false;
    void setType(TProductTypes type);
    bool priceEditable() const;
};
