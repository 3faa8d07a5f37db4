/*
 * Runs the stock-taking screen, from the list of inventories through the header and rows of one
 * document to a single row. OpenInvent loads a document into Invent, which owns it, while Row
 * points at the row being worked on. MainTabControlChange refreshes whichever page becomes current
 * and releases the document on the return to the list. Saving goes through storeInvent, which
 * turns an exception into a message and a false result, so callers stop instead of going on with
 * unsaved data. An accepted document is shown but not edited.
 */
#include "backoffice/ui/inventform.h"

#include "backoffice/ui/stockrows.h"
#include "backoffice/ui/stockwidgets.h"

#include "backoffice/dbbackdatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/kassaspravform.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "fiscal/scanerthread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace stockui;

// The pickers, the file dialog and the report preview are static function objects, so another
// function can be put in their place without touching the code that calls them. A replacement
// holds for the whole class, not for one window.
TInventForm::ProductPicker TInventForm::GetProduct = TStockForm::ChooseProduct;

// Adapts a method of the goods directory form to the picker signature; the product is passed by
// reference, for the form to fill in.
TInventForm::ProductPicker TInventForm::GetGroupProduct = [](const QString &caption, TProduct &product,
                                                             const QString &searchText) {
    auto *form = new TKassaSpravForm;
    return form->GetGroupProduct(caption, product, searchText);
};

// The name goes in and comes out through the same reference; the first argument true asks for a
// file to save, and the filter limits the choice to CSV.
std::function<bool(QString &)> TInventForm::SaveFileDialog = [](QString &fileName) {
    return SelectFile(true, fileName, FileFilter::Csv);
};

std::function<void(const QString &, const QVariantMap &, QWidget *)> TInventForm::PreviewReport =
    [](const QString &templateName, const QVariantMap &variables, QWidget *owner) {
        TReportDataModule report;
        // A template that cannot be loaded ends the preview with a message, before any variable is
        // set.
        if (!report.LoadReport(templateName)) {
            UserInteraction(owner).Message(QStringLiteral("Не найден шаблон отчета ") + templateName);
            return;
        }
        // Variables are added to the report that has just been loaded, before it is printed. Each
        // value is turned into text, so a DocNumber of 15 reaches the template as "15".
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            report.AddVariable(it.key(), it.value().toString());
        report.PrintLoadedReport(true, owner);
    };

// The pages are built first because startStock takes the two lists they create; the list of
// inventories is read last, when everything that shows it exists.
TInventForm::TInventForm(QWidget *parent)
    : TStockForm(parent, QStringLiteral("InventForm"), QStringLiteral("Инвентаризация"),
                 QStringLiteral("Инвентаризация в магазине"))
{
    buildListPage();
    buildInfoPage();
    buildRowsPage();
    buildRowPage();
    // Sits under the pages in the form's own layout, not on one of them, so a message is visible
    // whichever page is open. MainTabControlChange clears it.
    MessageLabel = namedLabel("MessageLabel", this);
    SetTextTone(MessageLabel, TTextTone::Refusal);
    ClientLayout()->addWidget(MessageLabel);
    startStock(InventsListView, InventRowsListView);
    UpdateInventsList();
}

// The painting callbacks capture this form, but the lists are child widgets and are destroyed only
// by the base class, after the members of this class are gone. Clearing the callbacks keeps a late
// repaint from reaching InventsListRows and the other destroyed members.
TInventForm::~TInventForm()
{
    InventsListView->OnPainting = nullptr;
    InventRowsListView->OnPainting = nullptr;
}

void TInventForm::buildListPage()
{
    QVBoxLayout *v = addPage(StartTabItem, true);
    // The text names are keys: AddInventsListItem fills "Text" and "Detail2Text" through SetData,
    // so a name changed here must be changed there too.
    InventsListView = newList(StartTabItem, "InventsListView",
                              {.texts = {{"Text", 52, 4, 500}, {"Detail1Text", 52, 28, 500}, {"Detail2Text", 52, 52, 600}},
                               .image = {"StatusImage", 8, 24}, .itemHeight = 80, .search = true});
    v->addWidget(InventsListView, 1);
    NewInventButton = touchButton(QStringLiteral("Новая"), "NewInventButton", StartTabItem, [this] { NewInventButtonClick(); });
    addListBar(v, NewInventButton, {});
    // List items are created from the painting callback and not while the records are read;
    // InventsListViewPainting adds them from InventsListRows.
    InventsListView->OnPainting = [this](QObject *) { InventsListViewPainting(); };
    // The item's Tag is the inventory number set by AddInventsListItem. The item can be null, and
    // such a click is ignored.
    InventsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            OpenInvent(item->Tag);
    };
}

void TInventForm::buildInfoPage()
{
    QVBoxLayout *v = addPage(InventTabItem, false);
    InventNumLabel = label(QString(), InventTabItem, TTextRole::Title);
    InventNumLabel->setObjectName(QStringLiteral("InventNumLabel"));
    v->addWidget(InventNumLabel);
    addFixing(v, InventTabItem, QStringLiteral("Инвентаризация зафиксирована"), QStringLiteral("Зафиксировать остаток"));
    v->addWidget(label(QStringLiteral("Комментарий"), InventTabItem));
    NotesEdit = touchEdit("NotesEdit", InventTabItem);
    v->addWidget(NotesEdit);
    // The action items, one under the other.
    const struct {
        // A reference to the form's own member, so the loop below stores each new button directly
        // in GotoRowsListBoxItem, PrintListBoxItem and so on.
        QPushButton *&button;
        const char *name;
        QString text;
        void (TInventForm::*click)();
    } items[] = {
        {GotoRowsListBoxItem, "GotoRowsListBoxItem", QStringLiteral("Перейти к строкам инвентаризации"),
         &TInventForm::GotoRowsListBoxItemClick},
        {PrintListBoxItem, "PrintListBoxItem", QStringLiteral("Печать результатов инвентаризации"),
         &TInventForm::PrintListBoxItemClick},
        {SendOfficeListBoxItem, "SendOfficeListBoxItem", QStringLiteral("Отправить данные в офис"),
         &TInventForm::SendInventToOffice},
        {SaveCSVListBoxItem, "SaveCSVListBoxItem", QStringLiteral("Выгрузить данные инвeнтаризации в CSV"),
         &TInventForm::SaveCSVListBoxItemClick},
        {CopyInventListBoxItem, "CopyInventListBoxItem", QStringLiteral("Копировать инвентаризацию"),
         &TInventForm::CopyInventListBoxItemClick}};
    for (const auto &item : items) {
        // The method pointer is copied into the lambda, because the items array ceases to exist
        // when this method returns, while the button may be clicked long afterwards.
        item.button = touchButton(item.text, item.name, InventTabItem, [this, click = item.click] { (this->*click)(); });
        v->addWidget(item.button);
    }
    v->addStretch();
}

void TInventForm::buildRowsPage()
{
    QVBoxLayout *v = addPage(RowsTabItem, true);
    auto *filters = new QHBoxLayout;
    // The page runs edge to edge for its list: the filters keep off the edges.
    filters->setContentsMargins(8, 0, 8, 0);
    // The three radio buttons share RowsTabItem as parent, which is what makes Qt keep them
    // mutually exclusive without a button group.
    AllRadioButton = new QRadioButton(QStringLiteral("Все товары"), RowsTabItem);
    AllRadioButton->setObjectName(QStringLiteral("AllRadioButton"));
    PlusRadioButton = new QRadioButton(QStringLiteral("К постановке "), RowsTabItem);
    PlusRadioButton->setObjectName(QStringLiteral("PlusRadioButton"));
    MinusRadioButton = new QRadioButton(QStringLiteral("К списанию"), RowsTabItem);
    MinusRadioButton->setObjectName(QStringLiteral("MinusRadioButton"));
    for (QRadioButton *r : {AllRadioButton, PlusRadioButton, MinusRadioButton}) {
        r->setMinimumHeight(TouchHeight);
        // Keeps the keyboard with the list, to which MainTabControlChange gives the focus when
        // this page opens.
        r->setFocusPolicy(Qt::NoFocus);
        SetTextRole(r, TTextRole::Body);
        filters->addWidget(r);
    }
    filters->addStretch();
    SearchRowsButton = touchButton(QStringLiteral("Поиск"), "SearchRowsButton", RowsTabItem);
    filters->addWidget(SearchRowsButton);
    v->addLayout(filters);
    // The search box comes with "Поиск".
    InventRowsListView = newList(RowsTabItem, "InventRowsListView",
                                 {.texts = {{"Text", 52, 4, 500}, {"SupplierText", 52, 38, 300}, {"PriceText", -8, 4, 100},
                                            {"QuantityText", -8, 38, 180}, {"RealQuantityText", -200, 38, 180},
                                            {"DiffText", -390, 38, 120}},
                                  .image = {"Image", 8, 18},
                                  .itemHeight = 70,
                                  .header = true});
    v->addWidget(InventRowsListView, 1);
    // The four editing buttons are children of this panel, so hiding RowsToolBar for an accepted
    // inventory takes them all away at once.
    QHBoxLayout *bar = buttonPanel(RowsToolBar, "RowsToolBar", RowsTabItem);
    AddProductButton = touchButton(QStringLiteral("Добавить строку"), "AddProductButton", RowsToolBar,
                                   [this] { AddProductButtonClick(); });
    AddRestsButton = touchButton(QStringLiteral("Изменить строки"), "AddRestsButton", RowsToolBar,
                                 [this] { AddRestsButtonClick(); });
    AddGroupCornerButton = touchButton(QStringLiteral("Добавить группу"), "AddGroupCornerButton", RowsToolBar,
                                       [this] { AddGroupCornerButtonClick(); });
    NewProductButton = touchButton(QStringLiteral("Новый товар"), "NewProductButton", RowsToolBar,
                                   [this] { NewProductButtonClick(); });
    addButtons(bar, {AddProductButton, AddRestsButton, AddGroupCornerButton, NewProductButton});
    v->addWidget(RowsToolBar);

    InventRowsListView->OnPainting = [this](QObject *) { InventRowsListViewPainting(); };
    widenText(InventRowsListView);
    InventRowsListView->OnItemClick = [this](QObject *, TListViewItem *item) { InventRowsListViewItemClick(item); };
    // The first argument selects the rows: 0 all goods, 1 those to write off, 2 those to add to
    // stock. The numbers do not follow the order on the screen, where 2 stands before 1. Unlike
    // toggled, clicked comes only from the user and once per choice, so checking a button from
    // code does not reload the rows.
    connect(AllRadioButton, &QRadioButton::clicked, this, [this] { ShowInventRows(0, -1); });
    connect(MinusRadioButton, &QRadioButton::clicked, this, [this] { ShowInventRows(1, -1); });
    connect(PlusRadioButton, &QRadioButton::clicked, this, [this] { ShowInventRows(2, -1); });
    connect(SearchRowsButton, &QPushButton::clicked, this,
            [this] { InventRowsListView->SetSearchVisible(!InventRowsListView->SearchVisible()); });
}

void TInventForm::buildRowPage()
{
    QVBoxLayout *v = addPage(RowTabItem, false);
    addProductRow(v);
    v->addWidget(label(QStringLiteral("Текущий остаток"), RowTabItem, TTextRole::Title));
    RowCountListBoxItem = namedLabel("RowCountListBoxItem", RowTabItem);
    v->addWidget(RowCountListBoxItem);
    v->addWidget(label(QStringLiteral("Фактический остаток"), RowTabItem, TTextRole::Title));
    auto *count = new QHBoxLayout;
    RealQuantityEdit = touchEdit("RealQuantityEdit", RowTabItem, TTextRole::Key);
    SetFaktButton = touchButton(QStringLiteral("="), "SetFaktButton", RowTabItem);
    SetFaktButton->setMinimumWidth(TouchHeight);
    Button1 = touchButton(QStringLiteral("..."), "Button1", RowTabItem);
    Button1->setMinimumWidth(TouchHeight);
    count->addWidget(RealQuantityEdit, 1);
    count->addWidget(SetFaktButton);
    count->addWidget(Button1);
    v->addLayout(count);
    SaveRowListBoxItem = okButton(QStringLiteral("Сохранить"), "SaveRowListBoxItem", RowTabItem,
                                  [this] { SaveRowListBoxItemClick(); });
    v->addWidget(SaveRowListBoxItem, 0, Qt::AlignRight);
    v->addStretch();
    connect(ChoiseProductButton, &QPushButton::clicked, this, [this] { ChoiseProductButtonClick(); });
    // Takes the recorded quantity over as the counted one, with three decimals and a point: 2.5
    // becomes "2.500". Without a current row the edit stays as it is.
    connect(SetFaktButton, &QPushButton::clicked, this, [this] {
        if (Row)
            RealQuantityEdit->setText(QString::number(Row->Quantity, 'f', 3));
    });
    // No answer, or text that is not a number, leaves the edit unchanged. The parsed value serves
    // only as the check; the edit receives the text exactly as it was typed.
    connect(Button1, &QPushButton::clicked, this, [this] {
        const std::optional<QString> text = UserInteraction(this).InputText(QStringLiteral("Введите количество:"), QString());
        double value = 0;
        if (text && TryStrToFloatAnySep(*text, value))
            RealQuantityEdit->setText(*text);
    });
}

// ---- the inventories list

void TInventForm::UpdateInventsList()
{
    // readList gets the list, a step that empties the old records, a step that reads new ones and
    // the heading for an error. Both steps work on InventsListRows, not on list items.
    readList(
        InventsListView, [this] { InventsListRows.clear(); },
        [this] {
            // The needed columns are copied into plain records, so the query can end with this
            // lambda while the list is still being filled from the copies.
            db::Query q = DBBackDataModule->GetInventsQuery();
            while (q.next())
                InventsListRows.push_back({q["Cod"].toInt(), q["DocDate"].toDateTime(), q["AcceptDate"].toDateTime(),
                                           q["Accepted"].toBool(), q["Notes"].toString()});
        },
        QStringLiteral("Ошибка чтения списка инвентаризаций: "));
}

// Turns one record into one list item and tells by its result whether there was one; false means
// that m_listNext has reached the end of the records.
bool TInventForm::AddInventsListItem()
{
    if (m_listNext >= InventsListRows.size())
        return false;
    // Takes the current record and moves on in one step: with m_listNext at 0 the first record is
    // used and the counter becomes 1, so the next call continues from there.
    const TListRow &r = InventsListRows[m_listNext++];
    TListViewItem *item = InventsListView->Items().Add();
    item->Tag = r.Cod;
    item->SetData(QStringLiteral("Text"),
                  QStringLiteral("№ ") + QString::number(r.Cod) + QStringLiteral(" от ") + dateText(r.DocDate));
    setFixState(item, r.Accepted, r.AcceptDate);
    item->SetData(QStringLiteral("Detail2Text"), r.Notes);
    return true;
}

void TInventForm::InventsListViewPainting()
{
    fillList(InventsListView, InventsListRows.size(), [this] { return AddInventsListItem(); });
}

void TInventForm::NewInventButtonClick()
{
    TInvent invent;
    invent.DocDate = DateTimeUtils::Now();
    // A new inventory has no rows yet, so only the header is saved. It is saved before it is
    // opened because OpenInvent loads by number and relies on invent.Cod being set by then; a
    // failed save ends here with its message shown.
    if (!storeInvent(invent, false))
        return;
    UpdateInventsList();
    OpenInvent(invent.Cod);
    MainTabControl->setCurrentWidget(RowsTabItem);
}

void TInventForm::OpenInvent(int Cod)
{
    // Row may point into the document that is about to be replaced, so it is cleared before Invent
    // is reassigned.
    Row = nullptr;
    m_newRow.reset();
    Invent = std::make_unique<TInvent>();
    try {
        DBBackDataModule->LoadInvent(Cod, *Invent, false);
        // Each row's product is read afresh by its code, and its prices after that, since
        // LoadProductPrices works on the product filled by LoadProduct.
        for (auto &row : Invent->Rows) {
            DBKassaDataModule->LoadProduct(row->Product.Cod, row->Product);
            DBKassaDataModule->LoadProductPrices(row->Product);
        }
    } catch (const std::exception &e) {
        // A document that was read only in part is dropped. Methods that test Invent then see that
        // nothing is open, and the page is not changed.
        Invent.reset();
        ShowFailure(QStringLiteral("Ошибка чтения инвентаризации: "), e, QStringLiteral("InventForm"));
        return;
    }
    showInfoPage();
}

// ---- pages

void TInventForm::MainTabControlChange()
{
    // An accepted or missing document changes what the page offers, so both states are worked out
    // before the branches.
    QWidget *page = MainTabControl->currentWidget();
    const bool open = Invent != nullptr;
    const bool accepted = open && Invent->Accepted;
    // Deleting is offered on the header page, for the document, and on the row page, for the row,
    // and only while an unaccepted inventory is open.
    DeleteButton->setVisible(open && !accepted && (page == InventTabItem || page == RowTabItem));
    MessageLabel->clear();
    LastMark.clear();
    if (page == StartTabItem) {
        // Returning to the list closes the document. The row pointer goes first, as it may refer
        // to a row owned by Invent, and the list is read again to show what was changed meanwhile.
        Row = nullptr;
        m_newRow.reset();
        Invent.reset();
        UpdateInventsList();
    } else if (page == InventTabItem) {
        ShowInventInfo();
    } else if (page == RowsTabItem) {
        RowsToolBar->setVisible(!accepted);
        // The page opens with the full list each time, whatever selection was in use before.
        ShowInventRows(0, -1);
        InventRowsListView->setFocus();
    } else if (page == RowTabItem) {
        // The product can be chosen only while the row has none, that is, with code 0; once a row
        // has a product, it is kept.
        ChoiseProductButton->setEnabled(Row && Row->Product.Cod == 0);
        ShowRowInfo();
    }
}

void TInventForm::ShowInventInfo()
{
    if (!Invent)
        return;
    InventNumLabel->setText(QStringLiteral("Инвентаризация № ") + QString::number(Invent->Cod) + QStringLiteral(" от ") +
                            dateText(Invent->DocDate));
    // Replaces whatever is in the edit, so a changed comment has to go through leaveInfoPage first
    // to survive.
    NotesEdit->setText(Invent->Notes);
    AcceptedCheckBox->setChecked(Invent->Accepted);
    SaveRestsButton->setVisible(!Invent->Accepted);
}

void TInventForm::PrintRestsButtonClick()
{
    // The hook may be empty, and calling an empty std::function throws, hence the test. This
    // report is given no variables.
    if (PreviewReport)
        PreviewReport(QStringLiteral("PREDEF/Rests.fr3"), {}, this);
}

void TInventForm::PrintListBoxItemClick()
{
    // Only the document number goes to the report, under the name DocNumber that the template has
    // to use; with no open inventory nothing happens.
    if (Invent && PreviewReport)
        PreviewReport(QStringLiteral("PREDEF/InventResult.fr3"), {{QStringLiteral("DocNumber"), Invent->Cod}}, this);
}

void TInventForm::GotoRowsListBoxItemClick()
{
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// Moves the typed comment into the document and saves the header without its rows. False tells the
// caller that the save failed; with no document open there is nothing to keep, and the result is
// true.
bool TInventForm::leaveInfoPage()
{
    if (!Invent)
        return true;
    Invent->Notes = NotesEdit->text();
    return saveInvent(false);
}

// Dereferences Invent without a test, so the caller must make sure that a document is open, as
// leaveInfoPage does.
bool TInventForm::saveInvent(bool SaveRows)
{
    return storeInvent(*Invent, SaveRows);
}

// Takes the document as a parameter, so a new inventory or a copy that was never opened on the
// form is saved with the same error handling as the open one.
bool TInventForm::storeInvent(TInvent &invent, bool SaveRows)
{
    try {
        DBBackDataModule->SaveInvent(invent, SaveRows);
        return true;
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("InventForm"));
        return false;
    }
}

bool TInventForm::editable() const
{
    return Invent && !Invent->Accepted;
}

QString TInventForm::deleteQuestion(bool row) const
{
    return row ? QStringLiteral("Удалить строку из инвентаризации?")
               : QStringLiteral("Удалить всю инвентаризацию безвозвратно?");
}

void TInventForm::deleteRow()
{
    // eraseRow receives the container, the row and the database step for it. Row is cleared
    // afterwards because the row it pointed at has been removed.
    eraseRow(Invent->Rows, Row, [this](TInventRow &row) { DBBackDataModule->InventDeleteRow(row); });
    Row = nullptr;
    m_newRow.reset();
}

void TInventForm::deleteDoc()
{
    DBBackDataModule->InventDelete(Invent->Cod);
}

void TInventForm::CopyInventListBoxItemClick()
{
    if (!Invent)
        return;
    TInvent copy;
    copy.Assign(*Invent);
    copy.DocDate = DateTimeUtils::Now();
    // Rows are saved along with the header here, unlike for a new inventory, because the copy
    // brings its rows with it. The copy takes the present time as its date, and a failed save
    // leaves the source open.
    if (!storeInvent(copy, true))
        return;
    UserInteraction(this).Message(QStringLiteral("Сделана копия инвентаризации"));
    // Goes back as the Back button does; the form does not switch over to the copy.
    BackButtonClick();
}
