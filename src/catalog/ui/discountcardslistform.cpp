/*
 * Lists the customers' discount cards and edits one of them in a TCardInfoPanel placed inside the
 * base form's item page. Rows come from a query that joins each card to its type. The card being
 * edited is held in fCard: EditItem loads it and fills the panel, the type button changes it
 * directly, and SaveItem adds what the panel holds before storing it. DBKassaDataModule has to
 * exist before the form is built.
 */
#include "catalog/ui/discountcardslistform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/kassatables.h"
#include "catalog/ui/cardinfopanel.h"
#include "core/ui/touchfont.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The text is put together on the first call and kept, so the returned reference stays valid. The
// outer join keeps cards whose type is not found; their type columns are null and read as 0.
const QString &TDiscountCardsListForm::CardsListSQL()
{
    static const QString sql = QStringLiteral("select ") + CardsTable().selectList() +
                               QStringLiteral(", CardTypes.Name as CardTypesName, CardTypes.DiscountType, "
                                              "CardTypes.PriceNumber, CardTypes.DiscountProc from Cards "
                                              "left outer join CardTypes on Cards.CardTypeCod = CardTypes.Cod "
                                              "order by Cards.Number");
    return sql;
}

TDiscountCardsListForm::TDiscountCardsListForm(QWidget *parent) : TBaseListForm(parent)
{
    setObjectName(QStringLiteral("DiscountCardsListForm"));
    HeaderLabel->setText(QStringLiteral("Карты клиентов"));
    ListQuery.SetConnection(&DBKassaDataModule->KassaDatabase);
    ListQuery.SetSQL(CardsListSQL());

    TListItemAppearance &look = ItemsListView->ItemAppearance();
    look.Clear();
    const QFont base = ItemsListView->font();
    struct Line {
        const char *name;
        double top;
        double height;
        TTextRole role;
    };
    // Each line starts where the one above ends: 4 + 36 = 40, 40 + 24 = 64. "NotesText" and
    // "OwnerText" are the keys AddListItem fills through SetData.
    for (const Line &l : {Line{"Text", 4, 36, TTextRole::Title}, Line{"NotesText", 40, 24, TTextRole::Body},
                          Line{"OwnerText", 64, 24, TTextRole::Caption}}) {
        TListItemText *t = look.AddText(QLatin1String(l.name));
        t->PlaceOffset = QPointF(10, l.top);
        t->Height = l.height;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(l.role));
        t->Trimming = TTextTrimming::Character;
    }

    CardInfo = new TCardInfoPanel(ItemListBox);
    ItemListBoxLayout()->insertWidget(0, CardInfo);
    // The handler reads fCard at the time of the click, so it works on the card open then, not on
    // the one present when the form was built.
    connect(CardInfo->ChoiseCardTypeButton, &QPushButton::clicked, this, [this] { CardInfo->ChoiseCardType(fCard); });
}

bool TDiscountCardsListForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    TListViewItem *item = ItemsListView->Items().Add();
    const QString number = ListQuery.FieldByName("Number").toString();
    const QString numberTo = ListQuery.FieldByName("NumberTo").toString();
    // A range such as 100 and 199 shows as "100 - 199"; a card without an end number shows its
    // number alone.
    const QString text = numberTo.isEmpty() ? number : number + QStringLiteral(" - ") + numberTo;
    item->SetText(text);
    // Only the fields describing the discount are filled in; the object serves to get the text and
    // is then dropped.
    TCardType type;
    type.DiscountType = ListQuery.FieldByName("DiscountType").toInt();
    type.PriceNum = ListQuery.FieldByName("PriceNumber").toInt();
    type.DiscountProc = ListQuery.FieldByName("DiscountProc").toDouble();
    item->SetData(QStringLiteral("NotesText"), TCardInfoPanel::TypeText(type));
    item->SetData(QStringLiteral("OwnerText"), ListQuery.FieldByName("Owner").toString() + QStringLiteral(". тел: ") +
                                                   ListQuery.FieldByName("Phone").toString() +
                                                   QStringLiteral(". e-mail: ") +
                                                   ListQuery.FieldByName("email").toString());
    // The card's key, by which the row leads back to its record.
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    ListQuery.Next();
    return true;
}

void TDiscountCardsListForm::EditItem(int itemCod)
{
    TBaseListForm::EditItem(itemCod);
    // Emptied first, so no value of the card opened before survives if the load leaves a field
    // untouched.
    fCard = TCard();
    DBKassaDataModule->LoadCard(itemCod, fCard);
    CardInfo->FillFrom(fCard);
}

void TDiscountCardsListForm::NewItem()
{
    TBaseListForm::NewItem();
    fCard = TCard();
    // A new card takes the same path as a stored one, with -1 in place of a key.
    EditItem(-1);
}

bool TDiscountCardsListForm::SaveItem(int)
{
    // Only here does the text typed in the panel reach fCard, so this has to come before the
    // store.
    CardInfo->ReadInto(fCard);
    DBKassaDataModule->SaveCard(fCard);
    return true;   // the base shows the list and refills it
}
