#pragma once

#include "catalog/card.h"
#include "core/db/listquery.h"
#include "core/ui/baseform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCardInfoPanel;
class TListView;

// The discount system ("Дисконтная система"): the buyers' cards (typed or
// scanned numbers, number ranges) and the card types (a percent or a price
// level).
class TDiscountForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDiscountForm(QWidget *parent = nullptr);

    void FillCardsList();
    void FillCardTypes();
    void FillCardInfo(int Cod);
    void FillCardTypeInfo(int Cod);
    void onReceiveData(const QString &Data);

    void AddCardButtonClick();
    void SaveCardButtonClick();
    // Stores the card or card type of the page shown; raises when it cannot.
    void SaveCurrentPage();
    void DeleteButtonClick();
    void CardTypesButtonClick();
    void AddCardTypeButtonClick();

    QStackedWidget *MainTabControl = nullptr;
    QWidget *CardsListTabItem = nullptr;
    QWidget *InfoTabItem = nullptr;
    QWidget *CardTypesTabItem = nullptr;
    QWidget *CardTypeInfoTabItem = nullptr;
    TListView *CardsListView = nullptr;
    TListView *CardTypesListView = nullptr;
    QPushButton *AddCardButton = nullptr;
    QPushButton *AddCardTypeButton = nullptr;
    QPushButton *SaveCardButton = nullptr;
    QPushButton *CardTypesButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    TCardInfoPanel *CardInfo = nullptr;
    QLineEdit *CardTypeNameEdit = nullptr;
    QComboBox *DiscountTypeComboBox = nullptr;
    QLineEdit *CardTypeProcEdit = nullptr;
    QComboBox *DopPriceComboBox = nullptr;
    QLineEdit *CardTypeNotesEdit = nullptr;
    // The rows of the type page that may hide.
    QWidget *DiscountTypeRow = nullptr;
    QWidget *CardTypeProcRow = nullptr;
    QWidget *DopPriceRow = nullptr;

    QString fBarcode;
    TListQuery CardsQuery;
    TCard Card;
    TCardType CardType;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void MainTabControlChange();
    void DiscountTypeComboBoxChange();
    void CardsListViewPainting();
    void fillCardTypeControls();
    bool m_filling = false;
    bool m_shown = false;
};
