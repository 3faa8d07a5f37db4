/*
 * Lists and edits the periods in which sales of certain goods are restricted. AddListItem turns
 * query records into rows, EditItem copies one record from fRestrictDate into the editors, and
 * SaveItem copies the editors back and stores the record. fRestrictDate is the state these steps
 * share, so it has to be loaded or cleared before the editors are filled. Records owned by the
 * cloud are sent back to the list tab before that happens.
 */
#include "catalog/ui/restrictdateslistform.h"

#include "catalog/dbkassadatamodule.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/touchfont.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 48;

// Formats either end of a period, the start as well as the finish, down to the minute.
QString periodEnd(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd/MM/yy HH:mm"));
}

} // namespace

TRestrictDatesListForm::TRestrictDatesListForm(QWidget *parent) : TBaseListForm(parent)
{
    setObjectName(QStringLiteral("RestrictDatesListForm"));
    HeaderLabel->setText(QStringLiteral("Ограничения продаж"));
    ListQuery.SetConnection(&DBKassaDataModule->KassaDatabase);
    // Periods with the latest start come first. AddListItem reads these columns by name.
    ListQuery.SetSQL(QStringLiteral("select Cod, FromDate, ToDate, objectId, Message, AlcCode, Alc, Beer, Product "
                                    "from SaleRestrictDates order by FromDate desc"));

    TListItemAppearance &look = ItemsListView->ItemAppearance();
    look.Clear();
    const QFont base = ItemsListView->font();
    // Adds one text drawable at a fixed place in the row. The name is the key under which
    // AddListItem later sets its data, so both places must use the same string.
    auto text = [&](const char *name, double x, double y, double w, TTextRole role) {
        TListItemText *t = look.AddText(QLatin1String(name));
        t->PlaceOffset = QPointF(x, y);
        t->Width = w;
        t->Height = 28;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(role));
        t->Trimming = TTextTrimming::Character;
    };
    text("Text", 10, 4, 0, TTextRole::Title);
    text("Detail1Text", 10, 34, 0, TTextRole::Body);
    // The kinds: a label and "да"/"нет" beside it.
    text("AlcText", 10, 60, 100, TTextRole::Caption);
    // Each value begins where its label ends: 10 + 100 = 110 here, then 190 + 80 = 270 and 350 +
    // 100 = 450. Widening a label means moving its value too.
    text("AlcImage", 110, 60, 60, TTextRole::Caption);
    text("BeerText", 190, 60, 80, TTextRole::Caption);
    text("BeerImage", 270, 60, 60, TTextRole::Caption);
    text("NotAlcText", 350, 60, 100, TTextRole::Caption);
    text("NotAlcImage", 450, 60, 60, TTextRole::Caption);

    // Builds one captioned line of the edit page. The controls are created without a parent and
    // get one when the row's layout takes them, so an editor that is never passed here would stay
    // unowned.
    auto addRow = [this](const QString &caption, std::initializer_list<QWidget *> controls) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(caption, row);
        // The common minimum width lines up the editors of different rows, including those under
        // an empty caption.
        label->setMinimumWidth(260);
        SetTextRole(label, TTextRole::Body);
        h->addWidget(label);
        for (QWidget *c : controls) {
            c->setMinimumHeight(RowHeight);
            SetTextRole(c, TTextRole::Body);
            h->addWidget(c, 1);
        }
        // Inserting before the last layout item keeps that item at the bottom while the rows stay
        // in call order.
        ItemListBoxLayout()->insertWidget(ItemListBoxLayout()->count() - 1, row);
    };
    auto dateEdit = [] {
        auto *e = new QDateEdit;
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return e;
    };
    auto timeEdit = [] {
        auto *e = new QTimeEdit;
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        return e;
    };
    FromDateEdit = dateEdit();
    FromTimeEdit = timeEdit();
    ToDateEdit = dateEdit();
    ToTimeEdit = timeEdit();
    AlcCodeEdit = new QLineEdit;
    AlcCheckBox = new QCheckBox(QStringLiteral("Алкоголь с маркой"));
    BeerCheckBox = new QCheckBox(QStringLiteral("Алкоголь без марки"));
    NotAlcCheckBox = new QCheckBox(QStringLiteral("Не алкоголь"));
    MessageEdit = new QLineEdit;
    addRow(QStringLiteral("Начало"), {FromDateEdit, FromTimeEdit});
    addRow(QStringLiteral("Окончание"), {ToDateEdit, ToTimeEdit});
    addRow(QStringLiteral("Код алкоголя"), {AlcCodeEdit});
    addRow(QStringLiteral("Запрещенные типы товара"), {AlcCheckBox});
    // The empty caption puts this box under the previous one, so the three kinds read as one
    // group.
    addRow(QString(), {BeerCheckBox});
    addRow(QString(), {NotAlcCheckBox});
    addRow(QStringLiteral("Сообщение для кассира"), {MessageEdit});
}

// Builds a row from the current record and moves on; false means there are no more records. A
// period with an alcohol code shows that code and the message, while one without it shows the
// message and the three kinds with yes or no.
bool TRestrictDatesListForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    TListViewItem *item = ItemsListView->Items().Add();
    item->SetText(periodEnd(ListQuery.FieldByName("FromDate").toDateTime()) + QStringLiteral(" по ") +
                  periodEnd(ListQuery.FieldByName("ToDate").toDateTime()));
    const QString message = ListQuery.FieldByName("Message").toString();
    const QString alcCode = ListQuery.FieldByName("AlcCode").toString();
    if (!alcCode.isEmpty()) {
        item->SetData(QStringLiteral("Detail1Text"), QStringLiteral("Код АП: ") + alcCode + QStringLiteral(" / ") + message);
    } else {
        item->SetData(QStringLiteral("Detail1Text"), message);
        // Reads the flag from the current record, so it must be used before ListQuery.Next below.
        auto yesNo = [this](const char *column) {
            return ListQuery.FieldByName(column).toBool() ? QStringLiteral("да") : QStringLiteral("нет");
        };
        item->SetData(QStringLiteral("AlcText"), QStringLiteral("Алкоголь:"));
        item->SetData(QStringLiteral("BeerText"), QStringLiteral("Пиво:"));
        item->SetData(QStringLiteral("NotAlcText"), QStringLiteral("Прочее:"));
        item->SetData(QStringLiteral("AlcImage"), yesNo("Alc"));
        item->SetData(QStringLiteral("BeerImage"), yesNo("Beer"));
        item->SetData(QStringLiteral("NotAlcImage"), yesNo("Product"));
    }
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    ListQuery.Next();
    return true;
}

// Loads the record for a positive code only. Otherwise fRestrictDate is shown as it stands, which
// is why NewItem clears it beforehand.
void TRestrictDatesListForm::EditItem(int itemCod)
{
    TBaseListForm::EditItem(itemCod);
    if (itemCod > 0)
        DBKassaDataModule->LoadSaleRestrictDate(itemCod, fRestrictDate);
    if (fRestrictDate.FromCloud()) {
        ShowListTab();   // the cloud owns it
        return;
    }
    FromDateEdit->setDate(fRestrictDate.fFromDate.date());
    FromTimeEdit->setTime(fRestrictDate.fFromDate.time());
    ToDateEdit->setDate(fRestrictDate.fToDate.date());
    ToTimeEdit->setTime(fRestrictDate.fToDate.time());
    AlcCodeEdit->setText(fRestrictDate.falcCode);
    MessageEdit->setText(fRestrictDate.fMessage);
    // The kinds are a string of flags by position: alcohol with a mark, alcohol without one, other
    // goods. "101" ticks the first and third box. The size tests let a shorter or empty string
    // through, with the absent positions read as unticked.
    const QString &types = fRestrictDate.fProductTypes;
    AlcCheckBox->setChecked(types.size() > 0 && types[0] == u'1');
    BeerCheckBox->setChecked(types.size() > 1 && types[1] == u'1');
    NotAlcCheckBox->setChecked(types.size() > 2 && types[2] == u'1');
}

void TRestrictDatesListForm::NewItem()
{
    TBaseListForm::NewItem();
    // Must precede EditItem(-1), which loads nothing and would otherwise show the values of the
    // period opened last.
    fRestrictDate.Clear();
    EditItem(-1);
}

bool TRestrictDatesListForm::SaveItem(int)
{
    const QDateTime from(FromDateEdit->date(), FromTimeEdit->time());
    const QDateTime to(ToDateEdit->date(), ToTimeEdit->time());
    // Such a period would restrict nothing.
    if (to < from) {
        ShowMessageDialog(QStringLiteral("Окончание периода раньше начала"), this);
        return false;
    }
    // Written in the same positions that EditItem reads: with the second and third box ticked the
    // result is "011".
    QString types = QStringLiteral("000");
    if (AlcCheckBox->isChecked())
        types[0] = u'1';
    if (BeerCheckBox->isChecked())
        types[1] = u'1';
    if (NotAlcCheckBox->isChecked())
        types[2] = u'1';
    // Only fields with an editor are overwritten. The rest of the record stays as EditItem or
    // Clear left it and is handed over with the save.
    fRestrictDate.fProductTypes = types;
    fRestrictDate.fFromDate = from;
    fRestrictDate.fToDate = to;
    fRestrictDate.fMessage = MessageEdit->text();
    fRestrictDate.falcCode = AlcCodeEdit->text();
    DBKassaDataModule->SaveSaleRestrictDate(fRestrictDate);
    return true;
}

bool TRestrictDatesListForm::DeleteItem(int itemCod)
{
    TBaseListForm::DeleteItem(itemCod);
    // Codes of zero or less stand for a period not stored yet, so there is no record to remove.
    if (itemCod > 0)
        DBKassaDataModule->DeleteSaleRestrictDate(itemCod);
    return true;
}
