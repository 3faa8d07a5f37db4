#pragma once

#include "catalog/card.h"
#include "catalog/checkrow.h"
#include "sale/ui/kassaformbaseframe.h"

class QLabel;
class QPushButton;
class QWidget;

// A discount or markup, in percent or as a sum, for the whole receipt
// (Row null: percent only) or one row, and the buyer's card.
class TKassaFormDiscountFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormDiscountFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void Show() override;
    void DiscountButtonClick();
    // The percent and sum labels show what the typed value would come to.
    void UpdatePreview();
    void ChoiseCardButtonClick();
    void CardChosen(int CardCod);
    TDiscountType DiscountType() const;

    bool valueFirstEdit = true;
    TCard fCard;
    TCheckRow *Row = nullptr;
    // The card picker; the discount cards list unless a test gives another.
    // Gives the chosen card's code, or 0.
    std::function<int()> PickCard;

    QLabel *LogoLabel = nullptr;
    QLabel *CardInfoLabel = nullptr;
    QPushButton *ChoiseCardButton = nullptr;
    QPushButton *DiscountButton = nullptr;
    QPushButton *MarginButton = nullptr;
    QWidget *ProcOrSummaGridPanelLayout = nullptr;
    QPushButton *ProcButton = nullptr;
    QPushButton *SummaButton = nullptr;
    QLabel *PriceEnterLabel = nullptr;
    QWidget *DiscountRectangle = nullptr;
    QLabel *DiscountProcLabel = nullptr;
    QLabel *DiscountSummaLabel = nullptr;
};
