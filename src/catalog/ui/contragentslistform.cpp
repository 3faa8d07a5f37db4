/*
 * Shows the records of the Contragents table as a searchable list and lets one be edited on a card
 * of input fields. AddListItem turns one query record into one list row. The record on the card
 * lives in fContragent: EditItem loads it and fills the fields, and SaveItem reads the fields back
 * into it and stores it, so a save has to follow EditItem or NewItem. DBKassaDataModule must exist
 * before the form is built, because the constructor takes the address of its KassaDatabase.
 */
#include "catalog/ui/contragentslistform.h"

#include "catalog/dbkassadatamodule.h"
#include "core/ui/touchfont.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Sets up the look of the rows, then the card, then the query. The text names given to the row
// look are the keys AddListItem passes to SetData, so a name changed here has to be changed there
// too.
TContragentsListForm::TContragentsListForm(QWidget *parent) : TBaseListForm(parent)
{
    setObjectName(QStringLiteral("ContragentsListForm"));
    setWindowTitle(QStringLiteral("Контрагенты"));
    TListItemAppearance &a = ItemsListView->ItemAppearance();
    a.Clear();
    a.SetItemHeight(80);
    const QFont base = ItemsListView->font();
    auto text = [&](const char *name, double top, double height, int px, bool bold) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->PlaceOffset = QPointF(0, top);
        t->Height = height;
        QFont f = base;
        f.setPixelSize(px);
        f.setBold(bold);
        t->Font = f;
        t->Trimming = TTextTrimming::Character;
        return t;
    };
    // The lines stack without gaps: 0 + 30 = 30, 30 + 22 = 52, 52 + 22 = 74, which leaves 6 of the
    // row height of 80 free.
    text("NameText", 0, 30, 20, true);
    text("INNText", 30, 22, 15, false)->TextColor = ItemsListView->Style().DetailText;
    text("AdresText", 52, 22, 15, false)->TextColor = ItemsListView->Style().DetailText;

    int at = ItemListBoxLayout()->count() - 1;   // before the closing stretch
    // Moving the position on after each insert keeps the widgets in the order of the calls. If the
    // layout starts with two items, the first caption goes in at 1 and its edit at 2, and the last
    // item stays last.
    auto add = [&](QWidget *w) { ItemListBoxLayout()->insertWidget(at++, w); };
    auto field = [&](const QString &caption, const char *name) {
        auto *label = new QLabel(caption);
        SetTextRole(label, TTextRole::Caption);
        add(label);
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumHeight(TouchButtonHeight);
        SetTextRole(edit, TTextRole::Body);
        add(edit);
        return edit;
    };
    ShortNameEdit = field(QStringLiteral("Краткое наименование"), "ShortNameEdit");
    FullNameEdit = field(QStringLiteral("Полное наименование"), "FullNameEdit");
    INNEdit = field(QStringLiteral("ИНН"), "INNEdit");
    KPPEdit = field(QStringLiteral("КПП"), "KPPEdit");
    AdresEdit = field(QStringLiteral("Адрес"), "AdresEdit");
    PhoneEdit = field(QStringLiteral("Телефон"), "PhoneEdit");
    emailEdit = field(QStringLiteral("e-mail"), "emailEdit");
    auto *deal = new QLabel(QStringLiteral("Договор"));
    SetTextRole(deal, TTextRole::Title, true);
    add(deal);
    auto *dealName = new QLabel(QStringLiteral("Наименование договора"));
    SetTextRole(dealName, TTextRole::Caption);
    add(dealName);
    DealNameEdit = new QComboBox;
    DealNameEdit->setObjectName(QStringLiteral("DealNameEdit"));
    // Editable, so the listed name is a suggestion and another one can be typed.
    DealNameEdit->setEditable(true);
    DealNameEdit->addItem(QStringLiteral("Договор займа"));
    // A combo box selects the first item it is given; without this reset the field would start out
    // filled in.
    DealNameEdit->setCurrentIndex(-1);
    DealNameEdit->setMinimumHeight(TouchButtonHeight);
    SetTextRole(DealNameEdit, TTextRole::Body);
    add(DealNameEdit);
    DealNumberEdit = field(QStringLiteral("Номер договора"), "DealNumberEdit");

    ListQuery.SetConnection(&DBKassaDataModule->KassaDatabase);
    ListQuery.SetSQL(QStringLiteral("select * from Contragents order BY ShortName"));
}

TContragentsListForm::~TContragentsListForm() = default;

// The caption is set after the base handler, so it replaces whatever that handler leaves in the
// header. In choice mode the header is left alone.
void TContragentsListForm::showEvent(QShowEvent *event)
{
    TBaseListForm::showEvent(event);
    if (!inChoice)
        HeaderLabel->setText(QStringLiteral("Партнеры"));
}

// Adds a row for the current record and moves to the next; false means the query is used up and no
// row was added.
bool TContragentsListForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    const QString shortName = ListQuery.FieldByName("ShortName").toString();
    const QString name = shortName.isEmpty() ? ListQuery.FieldByName("FullName").toString() : shortName;
    const QString inn = QStringLiteral("ИНН/КПП: ") + ListQuery.FieldByName("INN").toString() + u'/' +
                        ListQuery.FieldByName("KPP").toString();
    const QString adres = QStringLiteral("тел: ") + ListQuery.FieldByName("Phone").toString() +
                          QStringLiteral(" / email: ") + ListQuery.FieldByName("email").toString() +
                          QStringLiteral(". Адрес: ") + ListQuery.FieldByName("Adres").toString();
    TListViewItem *item = ItemsListView->Items().Add();
    item->SetText(name + u' ' + inn);   // what the search box matches
    item->SetData(QStringLiteral("NameText"), name);
    item->SetData(QStringLiteral("INNText"), inn);
    item->SetData(QStringLiteral("AdresText"), adres);
    // The key of the record, of the kind EditItem and DeleteItem take.
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    // Without this step each further call would add the same partner again.
    ListQuery.Next();
    return true;
}

// The record written is the one held in fContragent, not one looked up by itemCod. The result is
// true in every case, so a failed store can reach the caller only as an exception.
bool TContragentsListForm::SaveItem(int itemCod)
{
    fContragent.ShortName = ShortNameEdit->text();
    fContragent.FullName = FullNameEdit->text();
    fContragent.INN = INNEdit->text();
    fContragent.KPP = KPPEdit->text();
    fContragent.Adres = AdresEdit->text();
    fContragent.DealName = DealNameEdit->currentText();
    fContragent.DealNumber = DealNumberEdit->text();
    fContragent.Phone = PhoneEdit->text();
    fContragent.email = emailEdit->text();
    DBKassaDataModule->SaveContragent(fContragent);
    return true;
}

void TContragentsListForm::EditItem(int Cod)
{
    TBaseListForm::EditItem(Cod);
    DBKassaDataModule->LoadContragent(Cod, fContragent);
    ShortNameEdit->setText(fContragent.ShortName);
    FullNameEdit->setText(fContragent.FullName);
    INNEdit->setText(fContragent.INN);
    KPPEdit->setText(fContragent.KPP);
    AdresEdit->setText(fContragent.Adres);
    // As the box is editable, this shows a stored name even when it is not in the list.
    DealNameEdit->setCurrentText(fContragent.DealName);
    DealNumberEdit->setText(fContragent.DealNumber);
    PhoneEdit->setText(fContragent.Phone);
    emailEdit->setText(fContragent.email);
}

bool TContragentsListForm::DeleteItem(int Cod)
{
    TBaseListForm::DeleteItem(Cod);
    // A card that was never stored has the key -1 and no record to delete; the list is still
    // refilled.
    if (Cod > 0)
        DBKassaDataModule->DeleteContragent(Cod);
    FillList();
    return true;
}

void TContragentsListForm::NewItem()
{
    TBaseListForm::NewItem();
    // Cleared before EditItem, which copies fContragent into the fields, so that nothing of the
    // partner shown before is carried over.
    fContragent.Clear();
    EditItem(-1);
}
