#pragma once

#include "sale/ui/kassaformbaseframe.h"

#include <QList>

class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class TButtonsFrame;
class QTimer;
class QLabel;
class QPushButton;
class TListView;
class TListViewItem;
class TListItemDrawable;
class TCheckRow;

// The landscape check view: the receipt's rows, totals and discount bar,
// the information and input lines and the operation buttons.
class TKassaFormFaceFrame : public TKassaFormFaceBaseFrame {
    Q_OBJECT
public:
    TKassaFormFaceFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void ShowInformMessage(const QString &Text) override;
    void Show() override;
    void SetButtons() override;
    void ShowCheckInfo() override;
    void ReloadCheckRows(TCheckRow *Row) override;
    void ReloadCheckRow(TCheckRow *Row) override;
    void AddRow(TCheckRow *Row) override;

    QString InputText() const;
    int SelectedRowIndex = -1;
    // The side of a row's delete image, a touch target of its own.
    static constexpr int DeleteImageSide = 56;

    QLabel *MessageLabel = nullptr;
    QLabel *InputEdit = nullptr;
    QLabel *QuantityLabel = nullptr;
    TListView *RowsListView = nullptr;
    QLabel *CheckTypeLabel = nullptr;
    QLabel *CheckSummaLabel = nullptr;
    QLabel *CheckSummaKopLabel = nullptr;
    QFrame *DiscountRectangle = nullptr;
    QLabel *DiscountSummaNameLabel = nullptr;
    QLabel *DiscountSummaLabel = nullptr;
    QLabel *DiscountProcLabel = nullptr;
    QLabel *CardInfoLabel = nullptr;
    QLabel *CrashModeLabel = nullptr;
    QLabel *PayTypeLabel = nullptr;   // the closed receipt's payment kinds
    QLabel *ChangeLabel = nullptr;    // "Сдача: ..." when more was paid than due
    QTimer *CloseCrashModeTimer = nullptr;   // takes the non-fiscal banner down
    // The receipt's state marks: sent to EGAIS, paid by card, sent to CRPT.
    QWidget *CheckStatusRectangle = nullptr;
    QLabel *EGAISCheckBox = nullptr;
    QLabel *PinPadPayedCheckBox = nullptr;
    QLabel *CRPTCheckBox = nullptr;
    // The restaurant's table of the receipt.
    QWidget *TableNumberRectangle = nullptr;
    QLabel *TableNumberLabel = nullptr;
    // The on-screen keypad beside the receipt; its keys are this view's keys.
    TButtonsFrame *ButtonsFrame = nullptr;
    QPushButton *CancelCheckButton = nullptr;
    QPushButton *DiscountButton = nullptr;
    // The picks of goods: "Из чека (F4)", the catalogue, a new product.
    QWidget *ProductChoiseRectangle = nullptr;
    QPushButton *AddFromCheckButton = nullptr;
    QPushButton *AddFromSpravButton = nullptr;
    QPushButton *AddFromPayGate = nullptr;
    QPushButton *NewProductButton = nullptr;
    QPushButton *EnterButton = nullptr;
    QPushButton *QuantityButton = nullptr;
    QPushButton *ChangeRowButton = nullptr;

    // ---- the operation buttons, the PLU lists and the small clear and close
    // buttons (kassaformfacebuttons.cpp)
    QWidget *CheckOperationsRectangle = nullptr;
    // The bars that hold the operations and the picks of goods: they scroll
    // sideways where the buttons are more than the window's width.
    QWidget *OperationsBar = nullptr;
    QWidget *ProductChoiseBar = nullptr;
    QPushButton *ChangeTableButton = nullptr;
    QPushButton *CheckParamsButton = nullptr;
    QPushButton *OpenBottleButton = nullptr;
    QPushButton *PreCheckCornerButton = nullptr;
    QPushButton *ServicePrintButton = nullptr;
    QPushButton *AddFromHotButton = nullptr;
    QPushButton *ClearDiscountButton = nullptr;
    QPushButton *ClearInputTextButton = nullptr;
    QPushButton *FindRowButton = nullptr;
    QPushButton *CloseCrashModeButton = nullptr;
    // The buttons of the PLU lists shown at the register, one per list.
    QWidget *ProductListLayout = nullptr;
    QList<QPushButton *> PLUButtons;

    void ClearDiscountButtonClick();
    void ClearInputTextButtonClick();
    void FindRowButtonClick();

protected:
    TKassaFormFaceFrame(TKassaForm &form, QWidget *parent, bool vertical);
    void resizeEvent(QResizeEvent *event) override;
    // The keypad's size follows the window's.
    void CheckButtonsLayoutResize();
    QHBoxLayout *m_rowsLine = nullptr;
    QVBoxLayout *m_main = nullptr;
    void FillRowItem(TListViewItem *Item, TCheckRow *Row);
    void QuantityButtonClick();
    void ChangeRowButtonClick();
    // A tap on a row: its delete image deletes it, a second tap lets it go.
    void RowsListViewItemClickEx(int ItemIndex, TListItemDrawable *Object);
    // The row of the selected item; null with nothing selected.
    TCheckRow *selectedRow() const;
    // F8: the discount of the selected row, or of the whole receipt.
    void DiscountButtonClick();
    void setInput(const QString &text);
    bool AskCancel();
    // The warning before an alcohol sale is closed; false leaves it open.
    bool AgeCheckPassed();
    // Item layout: the barcode line only where the list is wide enough.
    void UpdateItemObjects(TListViewItem *Item);
    // Builds the buttons above; the grid's first cell takes the operations.
    void CreateFaceButtons(QVBoxLayout *main);
    // Shows the buttons the settings and rights offer (from Show).
    void ShowFaceButtons();
    // What follows the sale's state (from SetButtons).
    void SetFaceButtons();
    void CreatePLUButtons();
    // The keys of those buttons; false when Key is none of them.
    bool FaceButtonsKeyDown(int Key);

    const bool m_vertical;
};

// The portrait check view: the same behaviour, laid out for a tall window.
class TKassaFormFaceVertFrame : public TKassaFormFaceFrame {
    Q_OBJECT
public:
    TKassaFormFaceVertFrame(TKassaForm &form, QWidget *parent) : TKassaFormFaceFrame(form, parent, true) {}
};
