#pragma once

#include "catalog/card.h"
#include "core/ui/baselistform.h"

class TCardInfoPanel;

// The buyers' discount cards ("Карты клиентов"): a picker for the sale
// screen (SelectItem, then GetSelectedItemCod) that also opens, edits and
// adds cards. Cards are not deleted here.
class TDiscountCardsListForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TDiscountCardsListForm(QWidget *parent = nullptr);

    // Every card with its type's name and discount, by number.
    static const QString &CardsListSQL();

    TCardInfoPanel *CardInfo = nullptr;
    TCard fCard;

protected:
    bool AddListItem() override;
    void EditItem(int itemCod) override;
    void NewItem() override;
    bool SaveItem(int itemCod) override;
};
