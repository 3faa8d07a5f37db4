// The list, the header page, fixing, printing and choice mode of TNakladForm.
#include "backoffice/ui/nakladform.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/restdocroweditor.h"
#include "backoffice/ui/inventform.h"
#include "backoffice/ui/stockrows.h"
#include "backoffice/ui/stockwidgets.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/printlabelsform.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/workplace/ui/egaisselectdocform.h"
#include "fiscal/scanerthread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

using namespace stockui;

namespace {

// DocTypeComboBox items in order.
const TRestsDocType DocTypeItems[] = {rdtTTNPlus, rdtSkladPlus, rdtSkladMinus, rdtTTNMinus};

// Turns a document type into its position in the combo box by searching the table, so
// rdtSkladMinus gives 2. A type outside the table gives -1, which must be checked before it is
// used as an index.
int docTypeItem(TRestsDocType t)
{
    for (int i = 0; i < 4; ++i)
        if (DocTypeItems[i] == t)
            return i;
    return -1;
}

} // namespace

// Other dialogs and reports are reached through static function objects, which can be replaced
// without touching the form. The handlers below that use one test it for being empty first.
TNakladForm::ProductPicker TNakladForm::GetProduct = TStockForm::ChooseProduct;

std::function<bool(TProduct &, QWidget *)> TNakladForm::EditProduct = [](TProduct &product, QWidget *) {
    auto *form = new TKassaSpravForm;
    return form->EditProduct(product);
};

std::function<int(QWidget *)> TNakladForm::PickContragent = [](QWidget *owner) {
    auto *form = new TContragentsListForm(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    int cod = 0;
    // The form deletes itself on closing, so the code is read inside the callback and not after
    // the call. If the callback does not run, cod stays 0, which ChoiceContragentButtonClick takes
    // as no choice.
    form->SelectItem(QStringLiteral("Выберите контрагента"), owner, [&cod, form](QObject *) { cod = form->GetSelectedItemCod(); });
    return cod;
};

// Returns null both when EGAIS is not set up and when the user picks nothing; the caller then
// leaves everything as it was.
std::function<TEGAISDOCPtr(QWidget *)> TNakladForm::PickEGAISWaybill = [](QWidget *owner) -> TEGAISDOCPtr {
    if (!KASSAEGAIS) {
        UserInteraction(owner).Message(QStringLiteral("ЕГАИС не настроен"));
        return nullptr;
    }
    TEGAISSelectDocForm form(*KASSAEGAIS, owner);
    TEGAISDOCPtr doc;
    if (!form.GetDoc(doc, 0))
        return nullptr;
    return doc;
};

std::function<void(const QString &, const QVariantMap &, QWidget *)> TNakladForm::PreviewReport =
    [](const QString &templateName, const QVariantMap &variables, QWidget *owner) {
        // The inventory form's hook is looked up at each call, so a handler assigned there later
        // also serves this form.
        if (TInventForm::PreviewReport)
            TInventForm::PreviewReport(templateName, variables, owner);
    };

std::function<void(const TRestDoc &, bool, QWidget *)> TNakladForm::PrintDocLabels =
    [](const TRestDoc &doc, bool useDocQuantity, QWidget *owner) {
        auto *form = new TPrintLabelsForm(*DBKassaDataModule, owner);
        form->PrintDoc(doc, useDocQuantity);
        form->show();
    };

std::function<void(int, QWidget *)> TNakladForm::PrintProductLabel = [](int productCod, QWidget *owner) {
    auto *form = new TPrintLabelsForm(*DBKassaDataModule, owner);
    form->PrintProduct(productCod, 1);
    form->show();
};

TNakladForm::TNakladForm(QWidget *parent)
    : TStockForm(parent, QStringLiteral("NakladForm"), QStringLiteral("Поступление товаров"),
                 QStringLiteral("Складские документы"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    DocTypeFilterComboBox = new QComboBox;
    DocTypeFilterComboBox->setObjectName(QStringLiteral("DocTypeFilterComboBox"));
    DocTypeFilterComboBox->addItems({QStringLiteral("Все документы"), QStringLiteral("Входящие накладные"),
                                     QStringLiteral("Приходные ордера"), QStringLiteral("Расходные ордера")});
    DocTypeFilterComboBox->setMinimumHeight(TouchButtonHeight);
    DocTypeFilterComboBox->setFocusPolicy(Qt::NoFocus);
    ToolBarLayout()->insertWidget(ToolBarLayout()->indexOf(VKButton), DocTypeFilterComboBox);
    buildListPage();
    buildInfoPage();
    buildRowsPage();
    buildRowPage();

    // The activated signal comes only from a user's choice, so setting the index from code does
    // not reload the list.
    connect(DocTypeFilterComboBox, &QComboBox::activated, this,
            [this] { UpdateDocsList(DocTypeFilterComboBox->currentIndex()); });
    // An empty document is in place before any page is shown, because the page handlers
    // dereference RestDoc without a null check.
    RestDoc = std::make_unique<TRestDoc>();
    startStock(DocsListView, RowsListView);
    UpdateDocsList(0);
}

TNakladForm::~TNakladForm()
{
    // The list view is a child widget and is destroyed after this body and the form's own members.
    // Its paint hook captures this, so it is dropped first.
    DocsListView->OnPainting = nullptr;
}

void TNakladForm::buildListPage()
{
    QVBoxLayout *v = addPage(StartTabItem, true);
    DocsListView = newList(StartTabItem, "DocsListView",
                           {.texts = {{"Text", 52, 4, 640}, {"Detail1Text", 52, 30, 600}, {"NotesText", 52, 56, 420},
                                      {"SummaText", -8, 4, 160}, {"SummaRozText", -8, 30, 240}},
                            .image = {"StatusImage", 8, 26}, .itemHeight = 85, .search = true});
    v->addWidget(DocsListView, 1);
    NewDocButton = touchButton(QStringLiteral("Новый документ"), "NewDocButton", StartTabItem, [this] { NewDocButtonClick(); });
    LoadEGAISTTNButton = touchButton(QStringLiteral("Загрузить накладную ЕГАИС"), "LoadEGAISTTNButton", StartTabItem,
                                     [this] { LoadEGAISTTNButtonClick(); });
    addListBar(v, NewDocButton, {LoadEGAISTTNButton});
    QHBoxLayout *bottom = buttonPanel(BottomPanel, "BottomPanel", StartTabItem);
    CancelButton = touchButton(QStringLiteral("Отмена (esc)"), "CancelButton", BottomPanel, [this] { close(); });
    OkButton = okButton(QStringLiteral("Выбрать (Enter)"), "OkButton", BottomPanel, [this] { OkButtonClick(); });
    bottom->addStretch();
    bottom->addWidget(CancelButton);
    bottom->addWidget(OkButton);
    BottomPanel->hide();
    v->addWidget(BottomPanel);
    // List items are created while painting: each paint lets fillList call AddDocsListItem for
    // rows already read into DocsListRows.
    DocsListView->OnPainting = [this](QObject *) { DocsListViewPainting(); };
    DocsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        // In choice mode a tap only selects.
        if (item && !inChoice)
            OpenDoc(item->Tag);
    };
}

void TNakladForm::buildInfoPage()
{
    QVBoxLayout *v = addPage(DocInfoTabItem, false);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(label(QStringLiteral("Тип документа"), DocInfoTabItem));
    DocTypeComboBox = new QComboBox(DocInfoTabItem);
    DocTypeComboBox->setObjectName(QStringLiteral("DocTypeComboBox"));
    DocTypeComboBox->addItems({QStringLiteral("Входящая накладная"), QStringLiteral("Приходный ордер"),
                               QStringLiteral("Расходный ордер"), QStringLiteral("Исходящая накладная")});
    DocTypeComboBox->setMinimumHeight(TouchHeight);
    typeRow->addWidget(DocTypeComboBox, 1);
    v->addLayout(typeRow);
    DocNumLabel = label(QString(), DocInfoTabItem, TTextRole::Title);
    DocNumLabel->setObjectName(QStringLiteral("DocNumLabel"));
    v->addWidget(DocNumLabel);
    auto *dateRow = new QHBoxLayout;
    DocDateEdit = new QDateEdit(DocInfoTabItem);
    DocDateEdit->setObjectName(QStringLiteral("DocDateEdit"));
    DocDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DocDateEdit->setCalendarPopup(true);
    DocTimeEdit = new QTimeEdit(DocInfoTabItem);
    DocTimeEdit->setObjectName(QStringLiteral("DocTimeEdit"));
    DocTimeEdit->setDisplayFormat(QStringLiteral("hh:mm"));
    for (QWidget *w : std::initializer_list<QWidget *>{DocDateEdit, DocTimeEdit})
        w->setMinimumHeight(TouchHeight);
    dateRow->addWidget(DocDateEdit, 1);
    dateRow->addWidget(DocTimeEdit, 1);
    v->addLayout(dateRow);
    addFixing(v, DocInfoTabItem, QStringLiteral("Документ зафиксирован"), QStringLiteral("Зафиксировать"));
    ShipperLabel = label(QStringLiteral("Поставщик"), DocInfoTabItem);
    ShipperLabel->setObjectName(QStringLiteral("ShipperLabel"));
    v->addWidget(ShipperLabel);
    auto *shipperRow = new QHBoxLayout;
    ShipperEdit = touchEdit("ShipperEdit", DocInfoTabItem);
    ChoiceContragentButton = touchButton(QStringLiteral("Выбрать"), "ChoiceContragentButton", DocInfoTabItem,
                                         [this] { ChoiceContragentButtonClick(); });
    shipperRow->addWidget(ShipperEdit, 1);
    shipperRow->addWidget(ChoiceContragentButton);
    v->addLayout(shipperRow);
    auto *ttnRow = new QHBoxLayout;
    ttnRow->addWidget(label(QStringLiteral("№ накладной"), DocInfoTabItem));
    TTNNumberEdit = touchEdit("TTNNumberEdit", DocInfoTabItem);
    ttnRow->addWidget(TTNNumberEdit, 1);
    ttnRow->addWidget(label(QStringLiteral("Дата накладной"), DocInfoTabItem));
    TTNDateEdit = new QDateEdit(DocInfoTabItem);
    TTNDateEdit->setObjectName(QStringLiteral("TTNDateEdit"));
    TTNDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TTNDateEdit->setCalendarPopup(true);
    TTNDateEdit->setMinimumHeight(TouchHeight);
    ttnRow->addWidget(TTNDateEdit, 1);
    v->addLayout(ttnRow);
    v->addWidget(label(QStringLiteral("Комментарий"), DocInfoTabItem));
    NotesEdit = touchEdit("NotesEdit", DocInfoTabItem);
    v->addWidget(NotesEdit);
    GotoRowsListBoxItem = touchButton(QStringLiteral("Перейти к строкам"), "GotoRowsListBoxItem", DocInfoTabItem,
                                      [this] { GotoRowsListBoxItemClick(); });
    PrintLabelsListBoxItem =
        touchButton(QStringLiteral("Печать этикеток и ценников"), "PrintLabelsListBoxItem", DocInfoTabItem,
                    [this] { PrintLabelsListBoxItemClick(); });
    PrintTTNListBoxItem = touchButton(QStringLiteral("Печать накладной"), "PrintTTNListBoxItem", DocInfoTabItem,
                                      [this] { PrintTTNListBoxItemClick(); });
    for (QPushButton *b : {GotoRowsListBoxItem, PrintLabelsListBoxItem, PrintTTNListBoxItem})
        v->addWidget(b);
    v->addStretch();
    // Connected last on purpose: filling the combo box moves its index from -1 to 0, and the
    // handler writes to ShipperLabel, which does not exist at that point.
    connect(DocTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { DocTypeComboBoxChange(); });
}

void TNakladForm::showEvent(QShowEvent *event)
{
    TStockForm::showEvent(event);
    // The choice buttons follow inChoice at every show, so ordinary opening keeps them hidden.
    BottomPanel->setVisible(inChoice);
}

// ---- the documents list

void TNakladForm::UpdateDocsList(int aDocTypeFilter)
{
    // The query only fills plain records; the visible items are made from them later, so scrolling
    // needs no database access.
    const auto read = [this, aDocTypeFilter] {
        // The filter box has "all documents" at 0, so its index is one ahead of the stored type: 0
        // becomes -1 for no filter, 1 becomes 0 and 3 becomes 2.
        db::Query q = DBBackDataModule->GetRestDocQuery(aDocTypeFilter > 0 ? aDocTypeFilter - 1 : -1);
        while (q.next()) {
            TListRow r;
            r.Cod = q["Cod"].toInt();
            r.DocType = q["DocType"].toInt();
            r.DocDate = q["DocDate"].toDateTime();
            r.TTNDate = q["TTNDate"].toDateTime();
            r.AcceptDate = q["AcceptDate"].toDateTime();
            r.TTNNumber = q["TTNNumber"].toString();
            r.Shipper = q["Shipper"].toString();
            r.Notes = q["Notes"].toString();
            r.Accepted = q["Accepted"].toBool();
            r.SumZak = q["SumZak"].toDouble();
            r.SumRetail = q["SumRetail"].toDouble();
            DocsListRows.push_back(std::move(r));
        }
    };
    readList(DocsListView, [this] { DocsListRows.clear(); }, read, QStringLiteral("Ошибка чтения списка документов: "));
}

// Turns one record into a list item and moves m_listNext on by one. False tells fillList that the
// records have run out.
bool TNakladForm::AddDocsListItem()
{
    if (m_listNext >= DocsListRows.size())
        return false;
    const TListRow &r = DocsListRows[m_listNext++];
    const QString shortDate = QStringLiteral("dd-MM-yy");
    QString text;
    // Waybills are titled by the partner's number and date, warehouse orders by the document's own
    // code and date. An unknown type still gets an item, with an empty title.
    switch (r.DocType) {
    case rdtTTNPlus:
    case rdtTTNMinus:
        text = (r.DocType == rdtTTNPlus ? QStringLiteral("Накладная № ") : QStringLiteral("Накладная исходящая № ")) +
               r.TTNNumber + QStringLiteral(" от ") + r.TTNDate.toString(shortDate) + QStringLiteral(" ") + r.Shipper;
        break;
    case rdtSkladPlus:
    case rdtSkladMinus:
        text = (r.DocType == rdtSkladPlus ? QStringLiteral("Приходный ордер № ") : QStringLiteral("Расходный ордер № ")) +
               QString::number(r.Cod) + QStringLiteral(" от ") + r.DocDate.toString(shortDate);
        break;
    default:
        break;
    }
    TListViewItem *item = DocsListView->Items().Add();
    // Tag carries the document code; OpenDoc and GetSelectedItemCod depend on it.
    item->Tag = r.Cod;
    item->SetData(QStringLiteral("Text"), text);
    setFixState(item, r.Accepted, r.AcceptDate);
    item->SetData(QStringLiteral("SummaText"), QString::number(r.SumZak, 'f', 2));
    item->SetData(QStringLiteral("SummaRozText"), QStringLiteral("Сумма розн: ") + QString::number(r.SumRetail, 'f', 2));
    item->SetData(QStringLiteral("NotesText"), r.Notes);
    return true;
}

void TNakladForm::DocsListViewPainting()
{
    fillList(DocsListView, DocsListRows.size(), [this] { return AddDocsListItem(); });
}

// Returns 0 when nothing is selected.
int TNakladForm::GetSelectedItemCod()
{
    TListViewItem *item = DocsListView->Selected();
    return item ? item->Tag : 0;
}

void TNakladForm::SelectItem(const QString &APrompt, QObject *, std::function<void()> AOKProc)
{
    inChoice = true;
    BottomPanel->show();
    // Kept as well as shown, because MainTabControlChange writes the header anew each time the
    // list page comes back.
    m_prompt = APrompt;
    HeaderLabel->setText(APrompt);
    fOKProc = std::move(AOKProc);
    // The form frees itself on closing; the modal run ends then.
    RunModal(this);
}

void TNakladForm::OkButtonClick()
{
    // Runs before close, since the callback may still ask the form for the selected code. It also
    // runs with nothing selected, in which case that code is 0.
    if (fOKProc)
        fOKProc();
    close();
}

// ---- opening and creating

bool TNakladForm::storeNewDoc(TRestDoc &Doc, bool WithRows)
{
    try {
        DBBackDataModule->SaveRestDoc(Doc, WithRows);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("NakladForm"));
        return false;
    }
    // Reloaded without a filter, so the new document is listed whatever type was being shown.
    UpdateDocsList(0);
    // Opening reads the document back by its code, so SaveRestDoc must have put the code into Doc.
    // OpenDoc reports its own failures and returns nothing; a true result here therefore means
    // stored, not opened, and a caller that needs the open document must compare codes.
    OpenDoc(Doc.Cod);
    return true;
}

void TNakladForm::NewDocButtonClick()
{
    TRestDoc doc;
    doc.DocType = rdtTTNPlus;
    doc.DocDate = DateTimeUtils::Now();
    doc.TTNDate = doc.DocDate;
    // The empty document is stored at once, so it already has a code when its header page opens.
    storeNewDoc(doc, false);
}

void TNakladForm::LoadEGAISTTNButtonClick()
{
    if (!PickEGAISWaybill)
        return;
    TEGAISDOCPtr doc = PickEGAISWaybill(this);
    scannerBack();
    if (doc)
        TakeOverEGAISTTN(*doc);
}

// Builds a new incoming waybill from an EGAIS one: header and shipper first, then a row for each
// of its rows. It is stored only when all rows were converted, so an error midway leaves no
// partial document behind.
void TNakladForm::TakeOverEGAISTTN(TEGAISDOC &Doc)
{
    // The picker returns the general document type; the cast gives null for anything but a
    // waybill.
    auto *ttn = dynamic_cast<TEGAISTTN *>(&Doc);
    if (!ttn) {
        UserInteraction(this).Message(QStringLiteral("Выбранный документ не является накладной"));
        return;
    }
    // Parse is called only for a document that has not been parsed yet, and its failure ends the
    // takeover.
    if (!ttn->Parsed() && !ttn->Parse()) {
        UserInteraction(this).Message(QStringLiteral("Ошибка разбора накладной ЕГАИС"));
        return;
    }
    TRestDoc doc;
    doc.DocType = rdtTTNPlus;
    doc.DocDate = DateTimeUtils::Now();
    doc.TTNDate = ttn->DocDate;
    doc.TTNNumber = ttn->DocNum;
    doc.supplier.ShortName = ttn->Shipper.ShortName;
    doc.supplier.FullName = ttn->Shipper.FullName;
    doc.supplier.INN = ttn->Shipper.INN;
    doc.supplier.KPP = ttn->Shipper.KPP;
    try {
        for (const auto &r : ttn->Rows) {
            auto row = std::make_unique<TRestDocRow>();
            row->Quantity = r->ConfirmedQuantity();
            row->PriceZak = r->Price;
            // A row without an alcohol code skips the lookup but is still added, so the document
            // keeps as many rows as the waybill.
            if (!r->Product.AlcCod.isEmpty())
                DBKassaDataModule->FindByAPCode(r->Product.AlcCod, row->Product);
            if (r->Product.Weight()) {
                // Draught goods come in decalitres; the shop counts litres.
                row->Quantity *= 10;
                // The price falls by the factor the quantity grew by, so the row's sum holds: 3
                // decalitres at 1000 become 30 litres at 100, both 3000.
                row->PriceZak = Currency::fromExtended(row->PriceZak.toExtended() / 10);
            }
            doc.Rows.push_back(std::move(row));
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка загрузки накладной: "), e, QStringLiteral("NakladForm"));
        return;
    }
    // The stored header keeps only the shipper's name; the open document
    // keeps the rest of the waybill's shipper.
    if (storeNewDoc(doc, true) && RestDoc->Cod == doc.Cod)
        RestDoc->supplier = doc.supplier;
}

void TNakladForm::OpenDoc(int Cod)
{
    // These belong to the document open until now, and Row points into its rows, so they are
    // dropped before that document can be replaced. They stay dropped even if loading fails.
    Row = nullptr;
    m_newRow.reset();
    m_editor.reset();
    // Everything is loaded into a local document. If it is not found or a read throws, RestDoc and
    // the current page stay as they were.
    auto doc = std::make_unique<TRestDoc>();
    try {
        if (!DBBackDataModule->LoadRestDoc(Cod, *doc)) {
            UserInteraction(this).Message(QStringLiteral("Документ не найден"));
            return;
        }
        if (doc->supplier.Cod > 0) {
            // The load writes into the same structure that holds the code, so the code is kept
            // aside and put back afterwards. The link to the partner thus survives even if its
            // card is not found.
            const int cod = doc->supplier.Cod;
            DBKassaDataModule->LoadContragent(cod, doc->supplier);
            doc->supplier.Cod = cod;
        }
        for (auto &row : doc->Rows) {
            // The card and then its prices are read for each row, so the pages can show product
            // data without further lookups.
            DBKassaDataModule->LoadProduct(row->Product.Cod, row->Product);
            DBKassaDataModule->LoadProductPrices(row->Product);
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка чтения документа: "), e, QStringLiteral("NakladForm"));
        return;
    }
    // Replaced only now, and before the page is shown, because the page is filled from RestDoc.
    RestDoc = std::move(doc);
    showInfoPage();
}

// ---- pages

void TNakladForm::MainTabControlChange()
{
    QWidget *page = MainTabControl->currentWidget();
    const bool accepted = RestDoc->Accepted;
    // Deletion is offered for the document on its header page and for the row on the row page, and
    // for neither once the document is fixed.
    DeleteButton->setVisible(!accepted && (page == DocInfoTabItem || page == RowTabItem));
    DocTypeFilterComboBox->setVisible(page == StartTabItem);
    LastMark.clear();
    if (page == StartTabItem) {
        HeaderLabel->setText(inChoice ? m_prompt : QStringLiteral("Складские документы"));
        // Coming back to the list ends row editing, including a new row that was not stored.
        Row = nullptr;
        m_newRow.reset();
        m_editor.reset();
        // The box keeps its item; the list shows every document again.
        UpdateDocsList(0);
    } else if (page == DocInfoTabItem) {
        HeaderLabel->setText(QStringLiteral("Документ"));
        ShowDocInfo();
    } else if (page == RowsTabItem) {
        HeaderLabel->setText(QStringLiteral("Строки документа"));
        DocToolBar->setVisible(!accepted);
        ShowDocRows(-1);
        RowsListView->setFocus();
    } else if (page == RowTabItem) {
        HeaderLabel->setText(QStringLiteral("Строка документа"));
        ShowRowInfo();
    }
}

void TNakladForm::ShowDocInfo()
{
    const bool accepted = RestDoc->Accepted;
    DocNumLabel->setText(QStringLiteral("Документ № ") + QString::number(RestDoc->Cod));
    DocDateEdit->setDate(RestDoc->DocDate.date());
    DocTimeEdit->setTime(RestDoc->DocDate.time());
    // A type outside the table leaves the combo box at its previous item.
    const int item = docTypeItem(RestDoc->DocType);
    if (item >= 0)
        DocTypeComboBox->setCurrentIndex(item);
    ShipperEdit->setText(RestDoc->supplier.Name());
    TTNNumberEdit->setText(RestDoc->TTNNumber);
    TTNDateEdit->setDate(RestDoc->TTNDate.date());
    NotesEdit->setText(RestDoc->Notes);
    AcceptedCheckBox->setChecked(accepted);
    // A fixed document's header is not changed: its movements stay under
    // the type and date they were written with.
    for (QWidget *w : std::initializer_list<QWidget *>{DocTypeComboBox, DocDateEdit, DocTimeEdit, ShipperEdit,
                                                       ChoiceContragentButton, TTNNumberEdit, TTNDateEdit, NotesEdit})
        w->setEnabled(!accepted);
    SaveRestsButton->setText(accepted ? QStringLiteral("Снять фиксацию") : QStringLiteral("Зафиксировать"));
    // An unfixed document can always be offered for fixing. A fixed one shows the button only if
    // it has movements to take back; if that check fails, the button stays hidden.
    bool shown = !accepted;
    if (accepted) {
        try {
            shown = DBBackDataModule->HaveRestsChanges(*RestDoc);
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка чтения движений: "), e, QStringLiteral("NakladForm"));
        }
    }
    SaveRestsButton->setVisible(shown);
    // Called directly because the combo box sends no signal when its index stays the same, and the
    // partner caption would then not be refreshed.
    DocTypeComboBoxChange();
}

void TNakladForm::DocTypeComboBoxChange()
{
    // The cases follow the order of the combo items: 0 is the incoming waybill, 1 and 2 are the
    // warehouse orders, 3 is the outgoing waybill.
    switch (DocTypeComboBox->currentIndex()) {
    case 0:
        ShipperLabel->setText(QStringLiteral("Поставщик"));
        break;
    case 1:
    case 2:
        ShipperLabel->setText(QStringLiteral("Ответственный"));
        break;
    case 3:
        ShipperLabel->setText(QStringLiteral("Получатель"));
        break;
    default:
        break;
    }
}

// Copies the header fields into RestDoc and stores it. A fixed document skips the copying, so its
// header is stored as it was. After a failed save RestDoc keeps the typed values, and a repeated
// save uses them again.
bool TNakladForm::SaveDoc(bool WithRows)
{
    if (!RestDoc->Accepted) {
        RestDoc->DocDate = QDateTime(DocDateEdit->date(), DocTimeEdit->time());
        RestDoc->Notes = NotesEdit->text();
        // The edit shows Name(), which need not be ShortName. Writing it back only after a change
        // keeps an untouched display name from replacing the short one.
        if (ShipperEdit->text() != RestDoc->supplier.Name())
            RestDoc->supplier.ShortName = ShipperEdit->text();
        RestDoc->TTNNumber = TTNNumberEdit->text();
        // Only the day matters here, so the time is set to midnight.
        RestDoc->TTNDate = QDateTime(TTNDateEdit->date(), QTime(0, 0));
        const int item = DocTypeComboBox->currentIndex();
        // A combo box without a current item gives -1, which must not index the table.
        if (item >= 0)
            RestDoc->DocType = DocTypeItems[item];
    }
    try {
        DBBackDataModule->SaveRestDoc(*RestDoc, WithRows);
        return true;
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("NakladForm"));
        return false;
    }
}

// True means the page may be left: a fixed document has nothing to store, any other must be saved
// first. A failed save has already been reported by SaveDoc.
bool TNakladForm::leaveInfoPage()
{
    return RestDoc->Accepted || SaveDoc(false);
}

void TNakladForm::ChoiceContragentButtonClick()
{
    if (RestDoc->Accepted || !PickContragent)
        return;
    const int cod = PickContragent(this);
    scannerBack();
    // The picker gives 0 when no partner was chosen, and the present one is kept.
    if (cod <= 0)
        return;
    try {
        // Loaded into a separate object, so a missing card or a read error leaves the document's
        // supplier unchanged.
        TContragent partner;
        if (DBKassaDataModule->LoadContragent(cod, partner)) {
            RestDoc->supplier = partner;
            RestDoc->supplier.Cod = cod;
            // Showing the same name that the supplier now returns makes SaveDoc see no manual
            // edit. The choice itself reaches the database with the next save of the header.
            ShipperEdit->setText(RestDoc->supplier.Name());
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка чтения контрагента: "), e, QStringLiteral("NakladForm"));
    }
}

void TNakladForm::GotoRowsListBoxItemClick()
{
    // A fixed document's header is not stored again.
    if (!RestDoc->Accepted && !SaveDoc(false))
        return;
    MainTabControl->setCurrentWidget(RowsTabItem);
}

bool TNakladForm::editable() const
{
    return !RestDoc->Accepted;
}

QString TNakladForm::deleteQuestion(bool row) const
{
    return row ? QStringLiteral("Удалить строку из документа?") : QStringLiteral("Удалить документ безвозвратно?");
}

void TNakladForm::deleteRow()
{
    // The database deletion is handed to eraseRow as a callback, next to the list and the row it
    // has to remove.
    eraseRow(RestDoc->Rows, Row, [this](TRestDocRow &row) { DBBackDataModule->RestDocDeleteRow(row); });
    // The erased row no longer exists, so neither the pointer nor the editor may outlive it.
    Row = nullptr;
    m_editor.reset();
    m_newRow.reset();
}

void TNakladForm::deleteDoc()
{
    DBBackDataModule->RestDocDelete(RestDoc->Cod);
    // Reached only if the deletion did not throw. An empty document takes the place of the old one
    // because RestDoc must not be null.
    RestDoc = std::make_unique<TRestDoc>();
}

// ---- fixing

void TNakladForm::SaveRestsButtonClick()
{
    if (!Options->UseRests() || Options->RestsControlType() == 0)
        UserInteraction(this).Message(
            QStringLiteral("В настройках программы выключен учет остатков. Включите для фиксации остатков"));
    if (RestDoc->Rows.empty()) {
        UserInteraction(this).Message(QStringLiteral("В документе нет строк для фиксации"));
        return;
    }
    // One button works both ways: the state at the time of the click decides between fixing and
    // taking the fix back.
    const bool unfix = RestDoc->Accepted;
    const bool wasAccepted = RestDoc->Accepted;
    // Remembered for the error path, since a rollback does not reach the object in memory.
    const QDateTime wasAcceptDate = RestDoc->AcceptDate;
    const bool wasSended = RestDoc->SendedOffice;
    // The header as typed, before it turns read-only.
    if (!unfix && !SaveDoc(false))
        return;
    RestDoc->Accepted = !unfix;
    // The date is stamped in both directions, so after unfixing it holds the time of the unfixing.
    RestDoc->AcceptDate = DateTimeUtils::Now();
    // Taking the fix back also clears the mark of having been sent to the office.
    if (unfix)
        RestDoc->SendedOffice = false;
    // The header and the movements change together or not at all.
    try {
        DBBackDataModule->StartTransaction();
        // The two levels share the cleanup: the inner one rolls the database back and rethrows,
        // the outer one restores RestDoc and tells the user.
        try {
            DBBackDataModule->SaveRestDoc(*RestDoc, false);
            if (unfix)
                DBBackDataModule->DeleteRestsChange(*RestDoc);
            else
                DBBackDataModule->SaveRestsChange(RestDoc->DocDate, *RestDoc);
            DBBackDataModule->Commit();
        } catch (...) {
            // The transaction may already be over when Commit is what failed.
            if (DBBackDataModule->InTransaction())
                DBBackDataModule->Rollback();
            throw;
        }
    } catch (const std::exception &e) {
        RestDoc->Accepted = wasAccepted;
        RestDoc->AcceptDate = wasAcceptDate;
        RestDoc->SendedOffice = wasSended;
        ShowFailure(unfix ? QStringLiteral("Ошибка снятия фиксации: ") : QStringLiteral("Ошибка фиксации: "), e,
                    QStringLiteral("NakladForm"));
        return;
    }
    if (unfix) {
        // The cards keep the prices written when the document was fixed.
        ShowDocInfo();
        // The page does not change here, so its refresh is called by hand; this brings the delete
        // button back for the document, which is editable again.
        MainTabControlChange();
        return;
    }
    // Only incoming waybills set card prices. This runs after the commit, so an error while
    // writing cards does not undo the fix.
    if (RestDoc->DocType == rdtTTNPlus)
        writeCardPrices();
    MainTabControl->setCurrentWidget(StartTabItem);
}

void TNakladForm::writeCardPrices()
{
    const bool partner = RestDoc->supplier.Cod >= 1;
    try {
        for (const auto &r : RestDoc->Rows) {
            // A row not linked to a product card has nothing to update.
            if (r->Product.Cod < 1)
                continue;
            // The card is read afresh and not taken from the row, so changes made to it since the
            // document was opened are not overwritten with old data.
            TProduct card;
            if (!DBKassaDataModule->LoadProduct(r->Product.Cod, card))
                continue;
            // Prices are loaded before one of them is replaced, so the others are present when the
            // set is saved.
            DBKassaDataModule->LoadProductPrices(card);
            // A zero purchase price counts as not entered, and the card keeps its own.
            if (r->PriceZak > Currency()) {
                card.ProductPrices.Price0 = r->PriceZak;
                DBKassaDataModule->SaveProductPrices(card);
            }
            // Without a linked partner the card is saved only for a new, positive retail price:
            // with 100 on the card, a row price of 120 is written, while 0 or 100 changes nothing.
            // With a partner it is saved every time, because ShipperCod has to be recorded even if
            // the price stays.
            if (!partner) {
                if (r->PriceRoz > Currency() && r->PriceRoz != card.Price) {
                    card.Price = r->PriceRoz;
                    DBKassaDataModule->SaveProduct(card, false);
                }
            } else {
                card.ShipperCod = RestDoc->supplier.Cod;
                if (r->PriceRoz > Currency())
                    card.Price = r->PriceRoz;
                DBKassaDataModule->SaveProduct(card, false);
            }
            // The open document's row takes over the values just written, so it agrees with the
            // card without being reloaded.
            r->Product.Price = card.Price;
            r->Product.ProductPrices = card.ProductPrices;
        }
    } catch (const std::exception &e) {
        // The handler stands outside the loop: the first error ends the pass, later rows are not
        // processed, and cards already written are not reverted here.
        ShowFailure(QStringLiteral("Ошибка записи цен в карточки товаров: "), e, QStringLiteral("NakladForm"));
    }
}

// ---- printing

void TNakladForm::PrintRestsButtonClick()
{
    if (PreviewReport)
        PreviewReport(QStringLiteral("PREDEF/Rests.fr3"), {}, this);
}

void TNakladForm::PrintTTNListBoxItemClick()
{
    // A fixed document is printed as it is stored.
    if (!RestDoc->Accepted && !SaveDoc(true))
        return;
    // Read after the save, because SaveDoc may have changed the type from the combo box. Both
    // waybill kinds use the Torg-12 template, both warehouse orders Torg-13. The report receives
    // only the document code, which is why the rows had to be stored first.
    const bool waybill = RestDoc->DocType == rdtTTNPlus || RestDoc->DocType == rdtTTNMinus;
    if (PreviewReport)
        PreviewReport(waybill ? QStringLiteral("PREDEF/Torg-12.fr3") : QStringLiteral("PREDEF/Torg-13.fr3"),
                      {{QStringLiteral("DocNumber"), RestDoc->Cod}}, this);
}

void TNakladForm::PrintLabelsListBoxItemClick()
{
    const int choice = UserInteraction(this).Choice(QStringLiteral("Выберите вариант"),
                                                {QStringLiteral("Установить количество 1 для печати"),
                                                 QStringLiteral("Установить количество как в строках документа")});
    // A negative answer means that no variant was chosen.
    if (choice < 0 || !PrintDocLabels)
        return;
    // Answer 0 prints one label per product, answer 1 takes the quantities from the document rows.
    // The document is passed from memory, so nothing is saved before printing.
    PrintDocLabels(*RestDoc, choice == 1, this);
}
