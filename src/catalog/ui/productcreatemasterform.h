/*
 * Declares a form with one stacked page per step. GetProduct starts from a scanned code,
 * EditProduct from a card the caller already has; both take the card by reference and a pair of
 * procedures for the outcome. The private steps share the card pointer, the two stored procedures
 * and the answered flag.
 */
#pragma once

#include "catalog/product.h"
#include "core/ui/baseform.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// Creates a goods card from one scan in two steps: the code (a stored card,
// the EGAIS product of a mark, a name from the cloud), then a short form.
// It fills the caller's card; the caller's OK procedure stores it.
class TProductCreateMasterForm : public TBaseForm {
    Q_OBJECT
public:
    using TProc = std::function<void()>;
    explicit TProductCreateMasterForm(QWidget *parent = nullptr);

    // The card comes in by reference and the form holds a plain pointer to a card, so the caller's
    // object must outlive the form's work, up to the moment okProc or CancelProcedure has run.
    void GetProduct(const QString &aBarcode, TProduct &aProduct, TProc okProc, TProc CancelProcedure);
    void EditProduct(TProduct &aProduct, TProc okProc, TProc CancelProcedure);
    void onReceiveData(const QString &aData);

    QLabel *InfoLabel = nullptr;
    QStackedWidget *MainTabControl = nullptr;
    QWidget *Step1TabItem = nullptr;
    QWidget *Step2TabItem = nullptr;
    QLineEdit *BarcodeEdit = nullptr;
    QPushButton *GotoStep2Button = nullptr;
    QLabel *Step1InfoLabel = nullptr;
    QPushButton *SaveButton = nullptr;
    QLineEdit *FullNameEdit = nullptr;
    QCheckBox *HotSwitch = nullptr;
    QLineEdit *ExtCodEdit = nullptr;
    QCheckBox *WeightSwitch = nullptr;
    QLabel *GroupNameLabel = nullptr;
    QLineEdit *PriceEdit = nullptr;
    QCheckBox *FreePriceSwitch = nullptr;
    QLabel *BarcodesLabel = nullptr;
    QPushButton *CreateBarcodeButton = nullptr;
    QComboBox *NalogComboBox = nullptr;
    QComboBox *MarkedTypeComboBox = nullptr;
    QWidget *MarkListBoxItem = nullptr;
    QPushButton *NoAMButton = nullptr;
    QPushButton *NotAlcButton = nullptr;
    QPushButton *AlcButton = nullptr;
    QPushButton *EnterExtCodeButton = nullptr;
    QPushButton *PriceButton = nullptr;
    QPushButton *ChoiseNDSButton = nullptr;
    QPushButton *MarkedTypeButton = nullptr;
    QPushButton *ChoiseEGAISButton = nullptr;
    QPushButton *GroupChoiseButton = nullptr;

    void SaveButtonClick();
    void CreateBarcodeButtonClick();
    void KindButtonClick(TProductTypes kind);
    void EnterExtCodeButtonClick();
    void PriceButtonClick();
    void ChoiseNDSButtonClick();
    void MarkedTypeButtonClick();
    void ChoiseEGAISButtonClick();
    bool OnStep2() const;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    bool FormClose() override;

private:
    // The caller's procedure, once: ok, or cancel.
    void Answer(bool ok);
    void Step1();
    void Step2();
    void ShowProduct();
    void ReadControls();
    void StartCloudLookup(const QString &barcode);

    // Not owned: the form must not delete it. It is null until a card is bound.
    TProduct *fProduct = nullptr;
    // Held by value, so it lives exactly as long as the form.
    TProduct m_own;
    TProc fokProc;
    TProc fcancelProc;
    // Starts false; it backs the rule that only one of the two procedures is run, and only once.
    bool m_answered = false;
};
