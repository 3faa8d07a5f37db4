/*
 * Shows the WhiteFSRARID table as two-line rows and edits one entry at a time inside the panels of
 * TBaseListForm. AddListItem turns the current record of ListQuery into a row, while the edit
 * fields work on fWhiteFSRARID, a single copy that EditItem or NewItem fills and SaveItem writes
 * back. The query, loads and saves all rely on DBDM, so the constructor creates and connects it
 * before anything else uses it. An entry with a non-empty fobjectId is listed but does not open
 * for editing.
 */
#include "egais/workplace/ui/whitefsraridlistform.h"

#include "core/ui/touchfont.h"
#include "egais/dbegaisdatamodule.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/appearancelistviewitems.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWhiteFSRARIDListForm::TWhiteFSRARIDListForm(QWidget *parent) : TBaseListForm(parent)
{
    setObjectName(QStringLiteral("WhiteFSRARIDListForm"));
    setWindowTitle(QStringLiteral("Разрешенные FSRARID поставщиков"));
    HeaderLabel->setText(QStringLiteral("Разрешенные поставщики"));
    DBDM = std::make_unique<TDBEGAISDataModule>();
    DBDM->ConnectDB(false);
    // The query is handed the address of DBDM's own Database, so replacing DBDM would mean setting
    // the connection again.
    ListQuery.SetConnection(&DBDM->Database);
    ListQuery.SetSQL(QStringLiteral("select * from WhiteFSRARID ORDER BY FSRARID"));

    TListItemAppearance &look = ItemsListView->ItemAppearance();
    look.Clear();
    const QFont base = ItemsListView->font();
    // The first line spans 2 to 26 and the second starts at 26, so a change of Height needs the
    // second offset changed too.
    auto text = [&](const char *name, double y, TTextRole role) {
        TListItemText *t = look.AddText(QLatin1String(name));
        t->PlaceOffset = QPointF(10, y);
        t->Width = 0;
        t->Height = 24;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(role));
        t->Trimming = TTextTrimming::Character;
    };
    text("Text", 2, TTextRole::Body);
    // AddListItem stores the acceptance text under this same name; the two strings must stay
    // equal.
    text("AcceptText", 26, TTextRole::Caption);

    ClearButton = new QPushButton(QStringLiteral("Очистить"), ListPanel);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setMinimumHeight(48);
    if (auto *box = qobject_cast<QBoxLayout *>(ListPanel->layout()))
        box->addWidget(ClearButton);
    connect(ClearButton, &QPushButton::clicked, this, &TWhiteFSRARIDListForm::ClearButtonClick);

    auto group = [this](const QString &title) {
        auto *l = new QLabel(title);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        // Inserting before the layout's last item keeps that item last and leaves the captions and
        // rows in the order of the calls below.
        ItemListBoxLayout()->insertWidget(ItemListBoxLayout()->count() - 1, l);
    };
    // The edit controls are made without a parent; adding them to the row's layout gives them to
    // the row widget. An extra control shares the width beside the caption equally with the first.
    auto row = [this](const QString &caption, QWidget *control, QWidget *extra = nullptr) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(caption, w);
        label->setMinimumWidth(260);
        label->setWordWrap(true);
        h->addWidget(label);
        control->setMinimumHeight(48);
        h->addWidget(control, 1);
        if (extra) {
            extra->setMinimumHeight(48);
            h->addWidget(extra, 1);
        }
        ItemListBoxLayout()->insertWidget(ItemListBoxLayout()->count() - 1, w);
    };
    FSRARIDEdit = new QLineEdit;
    FSRARIDEdit->setObjectName(QStringLiteral("FSRARIDEdit"));
    INNEdit = new QLineEdit;
    INNEdit->setObjectName(QStringLiteral("INNEdit"));
    AutoAcceptSwitch = new QCheckBox(QStringLiteral("Через дней"));
    AutoAcceptSwitch->setObjectName(QStringLiteral("AutoAcceptSwitch"));
    AutoAcceptDaysEdit = new QLineEdit;
    AutoAcceptDaysEdit->setObjectName(QStringLiteral("AutoAcceptDaysEdit"));
    group(QStringLiteral("Введите ИД ЕГАИС"));
    row(QStringLiteral("ФСРАРИД"), FSRARIDEdit);
    group(QStringLiteral("или ИНН поставщика"));
    row(QStringLiteral("ИНН поставщика"), INNEdit);
    row(QStringLiteral("Автоматически подтверждать накладные"), AutoAcceptSwitch, AutoAcceptDaysEdit);
}

// Defined here because the header only declares TDBEGAISDataModule, and unique_ptr needs the full
// type to delete it.
TWhiteFSRARIDListForm::~TWhiteFSRARIDListForm() = default;

// Adds one row per call and returns false once the query is exhausted. With AutoAccept set and
// AutoAcceptDays 3, the second line ends in "дней: 3"; a non-empty objectId appends the
// administrator note.
bool TWhiteFSRARIDListForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    TListViewItem *item = ItemsListView->Items().Add();
    item->SetText(QStringLiteral("ФСРАРИД: ") + ListQuery.FieldByName("FSRARID").toString() + QStringLiteral(" / ИНН: ") +
                  ListQuery.FieldByName("INN").toString());
    QString accept = ListQuery.FieldByName("AutoAccept").toBool()
                         ? QStringLiteral("Автоматически подтверждать накладные через, дней: ") +
                               QString::number(ListQuery.FieldByName("AutoAcceptDays").toInt())
                         : QStringLiteral("Накладные автоматически не подтверждаются");
    if (!ListQuery.FieldByName("objectId").toString().isEmpty())
        accept += QStringLiteral(" / Установлен администратором");
    item->SetData(QStringLiteral("AcceptText"), accept);
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    // Moves on only after every field is read, since FieldByName reads the current record.
    ListQuery.Next();
    return true;
}

// itemCod goes only to the base method; the data module gets the whole fWhiteFSRARID, so that copy
// must still be the entry opened last.
bool TWhiteFSRARIDListForm::SaveItem(int itemCod)
{
    TBaseListForm::SaveItem(itemCod);
    fWhiteFSRARID.fFSRARID = FSRARIDEdit->text();
    fWhiteFSRARID.fINN = INNEdit->text();
    fWhiteFSRARID.fAutoAccept = AutoAcceptSwitch->isChecked();
    bool ok = false;
    const int days = AutoAcceptDaysEdit->text().trimmed().toInt(&ok);
    // " 5 " is stored as 5, but an empty or non-numeric text leaves the number of days already in
    // the entry.
    if (ok)
        fWhiteFSRARID.fAutoAcceptDays = days;
    DBDM->SaveWhiteFSRARID(fWhiteFSRARID);
    return true;
}

void TWhiteFSRARIDListForm::EditItem(int itemCod)
{
    if (itemCod > 0) {
        // Starting from a blank entry keeps values of the previously opened one from surviving the
        // load.
        fWhiteFSRARID = TCloudWhiteFSRARID();
        DBDM->LoadWhiteFSRARID(itemCod, fWhiteFSRARID);
    }
    // The cloud owns its entries.
    if (!fWhiteFSRARID.fobjectId.isEmpty())
        return;
    // Reached only for entries without an fobjectId, so for the others neither the base editor nor
    // the fields change.
    TBaseListForm::EditItem(itemCod);
    FSRARIDEdit->setText(fWhiteFSRARID.fFSRARID);
    INNEdit->setText(fWhiteFSRARID.fINN);
    AutoAcceptSwitch->setChecked(fWhiteFSRARID.fAutoAccept);
    AutoAcceptDaysEdit->setText(QString::number(fWhiteFSRARID.fAutoAcceptDays));
}

bool TWhiteFSRARIDListForm::DeleteItem(int itemCod)
{
    TBaseListForm::DeleteItem(itemCod);
    if (itemCod > 0)
        DBDM->DeleteWhiteFSRARID(itemCod);
    return true;
}

void TWhiteFSRARIDListForm::NewItem()
{
    TBaseListForm::NewItem();
    // A new entry starts empty: keeping the last one's INN or acceptance
    // would white-list or auto-accept a supplier nobody chose.
    fWhiteFSRARID = TCloudWhiteFSRARID();
    // -1 skips the load, so EditItem shows the blank entry just made, whose empty fobjectId lets
    // it past the cloud check.
    EditItem(-1);
}

void TWhiteFSRARIDListForm::ClearButtonClick()
{
    DBDM->ClearWhiteFSRARID();
    // The rows on screen are copies of the records, so the list is refilled after the table is
    // cleared.
    FillList();
}
