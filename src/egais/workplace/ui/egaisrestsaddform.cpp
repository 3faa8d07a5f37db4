// The act editor: pages, kinds, the rows list, the row editor and the marks
// page, keys and scanned codes. Sends are in egaisrestsaddformsend.cpp,
// loading in egaisrestsaddformload.cpp.
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "core/ui/widgetuserinteraction.h"
#include "egais/workplace/sendoutcome.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/uiutils.h"
#include "core/utils.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/markarhivdatamodule.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/workplacelist.h"
#include "fiscal/scanerthread.h"
#include "core/ui/valuelabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace workplacelist;

namespace {

// Colours of the row list, opaque ARGB. Red means that a quantity differs from the count of marks
// or exceeds the rest in EGAIS; green and slate blue are the matching cases.
constexpr quint32 Red = 0xFFFF0000;
constexpr quint32 Green = 0xFF008000;
constexpr quint32 SlateBlue = 0xFF6A5ACD;

QPushButton *Button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumSize(TBaseForm::TouchButtonHeight, TBaseForm::TouchButtonHeight);
    return b;
}

QLineEdit *Edit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return e;
}

QDateEdit *DateEdit(const QString &name, QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The zero date is "not given": shown empty.
    e->setMinimumDate(QDate(1899, 12, 30));
    // The special text replaces the lowest date on screen. It has to be a space, because an empty
    // string switches this feature of the spin box off.
    e->setSpecialValueText(QStringLiteral(" "));
    e->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return e;
}

// One item of a settings-like list: a caption over its controls.
QWidget *Item(QWidget *parent, QVBoxLayout *into, const QString &name, const QString &caption, const QList<QWidget *> &controls)
{
    // The controls are moved into the new widget, so hiding the returned item hides its caption
    // and all its controls together.
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    if (!caption.isEmpty())
        l->addWidget(new QLabel(caption, w));
    auto *row = new QHBoxLayout;
    for (QWidget *c : controls) {
        c->setParent(w);
        // Buttons keep their natural width and other controls share the rest: in {FormAEdit,
        // RequestFormAButton} the edit grows and the button does not.
        row->addWidget(c, qobject_cast<QPushButton *>(c) ? 0 : 1);
    }
    l->addLayout(row);
    into->addWidget(w);
    return w;
}

// The page's own layout holds only the scroll area. Callers must add their controls to the
// returned widget and to the layout handed out through inner, or they would not scroll.
QWidget *Scrolled(QWidget *page, QVBoxLayout *&inner)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    inner = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return content;
}

// Maps an invalid date, or one up to the end of 1900, to the editor's "not given" value:
// 31.12.1900 shows empty, 01.01.1901 shows as it is.
QDate DateOf(const QDateTime &d)
{
    return d.isValid() && d.date().year() > 1900 ? d.date() : QDate(1899, 12, 30);
}

// The way back from DateOf: the empty editor gives the zero date-time, any other date its
// midnight. A time of day held by the row does not survive the trip through the editor.
QDateTime DateTimeOf(const QDateEdit *e)
{
    return e->date() == QDate(1899, 12, 30) ? DateTimeUtils::zeroDateTime() : e->date().startOfDay();
}

} // namespace

// The document lives in m_doc, and the pages only show it. The row editor holds a copy of one
// row's fields, which goes back to the row in SaveRowListBoxItemClick, whereas marks are changed
// in the row directly.
TEGAISRestsAddForm::TEGAISRestsAddForm(QWidget *Owner, TEGAIS &aEGAIS)
    : TBaseForm(Owner), fEGAIS(aEGAIS), m_doc(std::make_unique<TActEditorDoc>(aEGAIS.DBDataModule(), aEGAIS.FSRARID()))
{
    setObjectName(QStringLiteral("EGAISRestsAddForm"));
    setWindowTitle(QStringLiteral("Работа с остатками"));
    HeaderLabel->setText(QStringLiteral("Работа с остатками"));
    // Lets the document ask about sold marks without knowing the archive. The archive is opened
    // only when the first such question arrives.
    m_doc->IsSoldMark = [this](const QString &m) { return SoldMark(m); };
    DeleteButton = Button(QStringLiteral("Удалить"), QStringLiteral("DeleteButton"), this);
    SendEgaisButton = Button(QStringLiteral("Отправить Документ"), QStringLiteral("SendEgaisButton"), this);
    AddToolBarButton(DeleteButton);
    AddToolBarButton(SendEgaisButton);
    connect(DeleteButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::DeleteButtonClick);
    connect(SendEgaisButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::SendEgaisButtonClick);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);
    DocTypeTabItem = BuildKindPage();
    RowsTabItem = BuildRowsPage();
    RowInfoTabItem = BuildRowInfoPage();
    MarkTabItem = BuildMarksPage();
    ActTabItem = BuildActPage();
    TTNTabItem = BuildTTNPage();
    AddRestsTabItem = BuildAddRestsPage();
    // Pages are later chosen by pointer, so their order in the stack carries no meaning.
    for (QWidget *p : {DocTypeTabItem, RowsTabItem, RowInfoTabItem, MarkTabItem, ActTabItem, TTNTabItem, AddRestsTabItem})
        MainTabControl->addWidget(p);
    // Without a focus policy the form could not take the focus that SetPage gives it on the pages
    // meant for scanning.
    setFocusPolicy(Qt::StrongFocus);
    const QDateTime now = fEGAIS.Now();
    TTNDateEdit->setDate(now.date());
    ActDateEdit->setDate(now.date());
    ChargeOnTypeComboBoxChange();
    // SetPage uses the header, both toolbar buttons, the stack and m_doc, so it cannot run before
    // all of them exist.
    SetPage(DocTypeTabItem);
    resize(800, 700);
    // A scan typed into "Поиск" (or an edit of a page) is a scan too; a word
    // typed by hand stays the field's.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); });
}

TEGAISRestsAddForm::~TEGAISRestsAddForm() = default;

// Both parts belong to m_doc, so the references are valid as long as the form lives.
TEGAISRests &TEGAISRestsAddForm::Rests() { return m_doc->Rests; }
TEGAISTTN &TEGAISRestsAddForm::TTN() { return m_doc->TTN; }

// Fills the list from ActKinds. A heading is added whenever the group differs from that of the
// kind before, so kinds of one group must stand next to each other or their heading would appear
// twice.
QWidget *TEGAISRestsAddForm::BuildKindPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("DocTypeTabItem"));
    auto *l = new QVBoxLayout(page);
    DocTypeListBox = MakeList(page, QStringLiteral("DocTypeListBox"));
    QString group;
    for (const TActKind &k : ActKinds()) {
        if (group != QString::fromUtf8(k.Group)) {
            group = QString::fromUtf8(k.Group);
            AddHeader(DocTypeListBox, group);
        }
        QListWidgetItem *item = AddRow(DocTypeListBox, {{QStringLiteral("Text"), QString::fromUtf8(k.Text)},
                                                        {QStringLiteral("Detail"), QString::fromUtf8(k.Detail)}});
        // SelectKind gets its document type from this tag, so a click never depends on the
        // position in the list, which the headings shift.
        item->setData(TagRole, k.DocType);
        item->setData(DataRole, QString::fromLatin1(k.Item));
    }
    l->addWidget(DocTypeListBox, 1);
    connect(DocTypeListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Group headings are list items too and must not select a kind.
        if (!item->data(HeaderRole).toBool())
            SelectKind(item->data(TagRole).toInt());
    });
    return page;
}

// Builds the list of the document's rows. Clicking a row makes it the selected one and opens the
// row editor.
QWidget *TEGAISRestsAddForm::BuildRowsPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("RowsTabItem"));
    auto *l = new QVBoxLayout(page);
    RowsFilterEdit = Edit(QStringLiteral("RowsFilterEdit"), page);
    RowsFilterEdit->setPlaceholderText(QStringLiteral("Поиск"));
    l->addWidget(RowsFilterEdit);
    RowsListView = MakeList(page, QStringLiteral("RowsListView"));
    l->addWidget(RowsListView, 1);
    RowsSummaLabel = new QLabel(page);
    RowsSummaLabel->setObjectName(QStringLiteral("RowsSummaLabel"));
    l->addWidget(RowsSummaLabel);
    auto *bar = new QHBoxLayout;
    AddProductButton = Button(QStringLiteral("Добавить"), QStringLiteral("AddProductButton"), page);
    LoadButton = Button(QStringLiteral("Изменить строки"), QStringLiteral("LoadButton"), page);
    AddRestsButton = Button(QStringLiteral("Загрузить остатки ЕГАИС"), QStringLiteral("AddRestsButton"), page);
    CheckMarksButton = Button(QStringLiteral("Проверка марок"), QStringLiteral("CheckMarksButton"), page);
    CornerButton1 = Button(QStringLiteral("…"), QStringLiteral("CornerButton1"), page);
    CornerButton1->setToolTip(QStringLiteral("Заполнить по остаткам магазина и файлу накладной"));
    for (QPushButton *b : {AddProductButton, LoadButton, AddRestsButton, CheckMarksButton, CornerButton1})
        bar->addWidget(b);
    l->addLayout(bar);
    connect(RowsFilterEdit, &QLineEdit::textChanged, this, &TEGAISRestsAddForm::RowsFilterEditChange);
    connect(RowsListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The tag is the index in Rests().Rows given by FillRowsList. It is checked against the
        // present size, because the list on screen is only as fresh as its last rebuild.
        const int i = item->data(TagRole).toInt();
        if (i < 0 || i >= int(Rests().Rows.size()))
            return;
        m_doc->SelectedRow = Rests().Rows[size_t(i)].get();
        SetPage(RowInfoTabItem);
        ShowRowInfo();
    });
    connect(AddProductButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::AddProductButtonClick);
    connect(LoadButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::LoadButtonClick);
    connect(AddRestsButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::ShowAddRestsPage);
    connect(CheckMarksButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::CheckMarksButtonClick);
    connect(CornerButton1, &QPushButton::clicked, this, [this] { FillFromShopRestsAndFile(PickFile(QString())); });
    return page;
}

// Builds the editor for all document kinds at once. ShowRowInfo then hides the items that the
// current kind lacks, which is why those items are kept in members and the others are not.
QWidget *TEGAISRestsAddForm::BuildRowInfoPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("RowInfoTabItem"));
    QVBoxLayout *l = nullptr;
    QWidget *c = Scrolled(page, l);
    ProductInfoLabel = new TValueLabel(c);
    ProductInfoLabel->setObjectName(QStringLiteral("ProductInfoLabel"));
    ChoiseProductButton = Button(QStringLiteral("Выбрать товар"), QStringLiteral("ChoiseProductButton"), c);
    ProductAPEdit = Edit(QStringLiteral("ProductAPEdit"), c);
    ProductAPEdit->setReadOnly(true);
    Item(c, l, QStringLiteral("ProductListBoxItem"), QString(), {ProductInfoLabel, ChoiseProductButton});
    Item(c, l, QStringLiteral("ProductAPListBoxItem"), QString(), {ProductAPEdit});
    FormAListBoxGroupHeader = new QLabel(QStringLiteral("Данные строки"), c);
    FormAListBoxGroupHeader->setObjectName(QStringLiteral("FormAListBoxGroupHeader"));
    l->addWidget(FormAListBoxGroupHeader);
    SelectFormBButton = Button(QStringLiteral("Выбрать"), QStringLiteral("SelectFormBButton"), c);
    ListBoxItem10 = Item(c, l, QStringLiteral("ListBoxItem10"), QStringLiteral("Выберите данные по накладным"), {SelectFormBButton});
    FormAEdit = Edit(QStringLiteral("FormAEdit"), c);
    RequestFormAButton = Button(QStringLiteral("Запросить справку 1"), QStringLiteral("RequestFormAButton"), c);
    FormAListBoxItem = Item(c, l, QStringLiteral("FormAListBoxItem"), QStringLiteral("№ справки А"), {FormAEdit, RequestFormAButton});
    // Editable, so the user can pick a number listed for the product or enter one that is not in
    // the list; saving reads the text, not the index.
    FormBEdit = new QComboBox(c);
    FormBEdit->setObjectName(QStringLiteral("FormBEdit"));
    FormBEdit->setEditable(true);
    FormBEdit->setMinimumHeight(TouchButtonHeight);
    FormBListBoxItem = Item(c, l, QStringLiteral("FormBListBoxItem"), QStringLiteral("№ справки Б"), {FormBEdit});
    // Five fields sit in one container, so a single setVisible shows or hides them together.
    ChargeOnDataItems = new QWidget(c);
    ChargeOnDataItems->setObjectName(QStringLiteral("ChargeOnDataItems"));
    auto *cl = new QVBoxLayout(ChargeOnDataItems);
    cl->setContentsMargins(0, 0, 0, 0);
    RowTTNNumberEdit = Edit(QStringLiteral("RowTTNNumberEdit"), ChargeOnDataItems);
    RowTTNDateEdit = DateEdit(QStringLiteral("RowTTNDateEdit"), ChargeOnDataItems);
    FixDateDateEdit = DateEdit(QStringLiteral("FixDateDateEdit"), ChargeOnDataItems);
    FixNumberEdit = Edit(QStringLiteral("FixNumberEdit"), ChargeOnDataItems);
    BottlingDateEdit = DateEdit(QStringLiteral("BottlingDateEdit"), ChargeOnDataItems);
    Item(ChargeOnDataItems, cl, QStringLiteral("RowTTNNumberListBoxItem"), QStringLiteral("Номер накладной"), {RowTTNNumberEdit});
    Item(ChargeOnDataItems, cl, QStringLiteral("RowTTNDateListBoxItem"), QStringLiteral("Дата ТТН"), {RowTTNDateEdit});
    Item(ChargeOnDataItems, cl, QStringLiteral("FixDateListBoxItem"), QStringLiteral("Дата фиксации в ЕГАИС"), {FixDateDateEdit});
    Item(ChargeOnDataItems, cl, QStringLiteral("FixNumberListBoxItem"), QStringLiteral("№ фиксации в ЕГАИС"), {FixNumberEdit});
    Item(ChargeOnDataItems, cl, QStringLiteral("BottlingDateListBoxItem"), QStringLiteral("Дата розлива"), {BottlingDateEdit});
    l->addWidget(ChargeOnDataItems);
    PriceEdit = Edit(QStringLiteral("PriceEdit"), c);
    PriceButton = Button(QStringLiteral("…"), QStringLiteral("PriceButton"), c);
    PriceListBoxItem = Item(c, l, QStringLiteral("PriceListBoxItem"), QStringLiteral("Цена"), {PriceEdit, PriceButton});
    QuantityEdit = Edit(QStringLiteral("QuantityEdit"), c);
    SetQuantityButton = Button(QStringLiteral("…"), QStringLiteral("SetQuantityButton"), c);
    Item(c, l, QStringLiteral("QuantityListBoxItem"), QStringLiteral("Количество"), {QuantityEdit, SetQuantityButton});
    ActMarksListBoxItem = Button(QStringLiteral("Указать марки"), QStringLiteral("ActMarksListBoxItem"), c);
    ActMarksListBoxItem->setToolTip(QStringLiteral("Для товара с маркой необходимо считывание всех марок"));
    Button1 = Button(QStringLiteral("Загрузить марки"), QStringLiteral("Button1"), c);
    Item(c, l, QStringLiteral("ActMarksItem"), QString(), {ActMarksListBoxItem, Button1});
    SaveRowListBoxItem = Button(QStringLiteral("Сохранить"), QStringLiteral("SaveRowListBoxItem"), c);
    l->addWidget(SaveRowListBoxItem);
    l->addStretch(1);
    connect(ChoiseProductButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::ChoiseProductButtonClick);
    connect(SelectFormBButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::SelectFormBButtonClick);
    connect(RequestFormAButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::RequestFormAButtonClick);
    connect(PriceButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::PriceButtonClick);
    connect(SetQuantityButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::SetQuantityButtonClick);
    // The marks page works on the same SelectedRow, so nothing has to be handed over.
    connect(ActMarksListBoxItem, &QPushButton::clicked, this, [this] {
        SetPage(MarkTabItem);
        ShowMarks();
    });
    connect(Button1, &QPushButton::clicked, this, &TEGAISRestsAddForm::LoadMarksButtonClick);
    connect(SaveRowListBoxItem, &QPushButton::clicked, this, &TEGAISRestsAddForm::SaveRowListBoxItemClick);
    return page;
}

// Builds the page with the marks of the selected row. Its load button shares LoadMarksButtonClick
// with the row editor, which tells the two apart by the current page.
QWidget *TEGAISRestsAddForm::BuildMarksPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("MarkTabItem"));
    auto *l = new QVBoxLayout(page);
    auto *info = new QLabel(QStringLiteral("Считывайте марки с продукции с помощью сканера"), page);
    info->setObjectName(QStringLiteral("MarksInfoLabel"));
    info->setWordWrap(true);
    LoadMarksButton = Button(QStringLiteral("Загрузить марки"), QStringLiteral("LoadMarksButton"), page);
    auto *top = new QHBoxLayout;
    top->addWidget(info, 1);
    top->addWidget(LoadMarksButton);
    l->addLayout(top);
    MarkListView = MakeList(page, QStringLiteral("MarkListView"));
    l->addWidget(MarkListView, 1);
    MarkCopyEdit = Edit(QStringLiteral("MarkCopyEdit"), page);
    MarkCopyEdit->setReadOnly(true);
    l->addWidget(MarkCopyEdit);
    connect(LoadMarksButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::LoadMarksButtonClick);
    // One tap has two meanings: on the cross it removes the mark, elsewhere it puts the mark into
    // the read-only field, from which it can be copied.
    OnItemTap(MarkListView, [this](QListWidgetItem *item, bool onDeleteImage) {
        if (onDeleteImage)
            MarkRowDeleteClicked(item);
        else
            MarkCopyEdit->setText(Text(item, QStringLiteral("Text")));
    });
    return page;
}

// Every change of page goes through here, because the header, the toolbar buttons, m_doc->Page and
// the keyboard focus must all follow the visible page.
void TEGAISRestsAddForm::SetPage(QWidget *Page)
{
    MainTabControl->setCurrentWidget(Page);
    // Keyed by object name, so each page must carry exactly the name used here; an unknown name
    // gives an empty header.
    static const QHash<QString, QString> headers{
        {QStringLiteral("DocTypeTabItem"), QStringLiteral("Выберите тип документа")},
        {QStringLiteral("RowsTabItem"), QStringLiteral("Строки документа")},
        {QStringLiteral("RowInfoTabItem"), QStringLiteral("Редактирование строки")},
        {QStringLiteral("MarkTabItem"), QStringLiteral("Марки товара")},
        {QStringLiteral("ActTabItem"), QStringLiteral("Данные акта")},
        {QStringLiteral("TTNTabItem"), QStringLiteral("Данные накладной")},
        {QStringLiteral("AddRestsTabItem"), QStringLiteral("Загрузка остатков в документ")}};
    HeaderLabel->setText(headers.value(Page->objectName()));
    // Deleting concerns the open row and sending the whole document, so at most one of the two
    // buttons is visible.
    DeleteButton->setVisible(Page == RowInfoTabItem);
    SendEgaisButton->setVisible(Page == RowsTabItem);
    // Keeps the document's own record of the page in step with the screen. The pages for the kind,
    // the act, the waybill and loading rests all count as Other.
    m_doc->Page = Page == RowsTabItem      ? TAddRowPage::Rows
                  : Page == RowInfoTabItem ? TAddRowPage::RowInfo
                  : Page == MarkTabItem    ? TAddRowPage::Marks
                                           : TAddRowPage::Other;
    // These pages serve scanning, so the form takes the focus from whichever field had it. On the
    // others the focus is left alone for typing.
    if (Page == RowsTabItem || Page == DocTypeTabItem || Page == MarkTabItem)
        setFocus();
}

// Opens the editor modally and returns only after it has closed: true when the act was sent,
// otherwise false with the reason in LastErrorMessage. The caller's document is copied for
// editing, and at most its Cod is changed.
bool TEGAISRestsAddForm::CreateDocument(TEGAIS &aEGAIS, TEGAISRests *aDoc, bool StartPage, QWidget *Owner)
{
    auto *form = new TEGAISRestsAddForm(Owner, aEGAIS);
    form->setWindowFlag(Qt::Window, true);
    form->Prepare(aDoc, StartPage);
    // The form frees itself on close: its result comes through these.
    bool sent = false;
    int cod = -1;
    QPointer<TEGAISRestsAddForm> guard(form);
    // The form gets the addresses of two locals of this function, which are valid only until it
    // returns.
    form->m_resultSent = &sent;
    form->m_resultCod = &cod;
    RunModal(form);
    // A form that outlives the modal loop must forget those addresses, or a late result would be
    // written into a stack frame that no longer exists.
    if (guard) {
        guard->m_resultSent = nullptr;
        guard->m_resultCod = nullptr;
    }
    // showEvent directed scanned codes to the editor. They go back to the main window if the owner
    // belongs to one; otherwise the handler is removed.
    if (ScanerThread) {
        QPointer<TEGAISMainForm> main = qobject_cast<TEGAISMainForm *>(Owner ? Owner->window() : nullptr);
        if (main)
            ScanerThread->SetOnReceiveData([main](const QString &code) {
                // Tested again for each code, since the main window may be destroyed while the
                // handler is still installed.
                if (main)
                    main->onReceiveData(code);
            });
        else
            ScanerThread->SetOnReceiveData(nullptr);
    }
    if (sent) {
        // A new document learns the key the act was stored under; a stored
        // one given as the source keeps its own (a later save of it would
        // overwrite the act).
        if (aDoc && aDoc->Cod < 1)
            aDoc->Cod = cod;
        return true;
    }
    aEGAIS.LastErrorMessage = QStringLiteral("Пользователь отменил создание документа");
    return false;
}

// Loads a source document or starts an empty one. It has to run before the form is shown, as it
// decides the first page.
void TEGAISRestsAddForm::Prepare(TEGAISRests *aDoc, bool StartPage)
{
    if (aDoc) {
        itsEditDoc = true;
        // Works on a copy, so cancelling leaves the caller's rows as they were.
        Rests().Assign(*aDoc);
        Rests().DocType = aDoc->DocType;
        // A waybill passed through the base type also fills the waybill part; for any other source
        // the cast gives null and that part keeps its initial state.
        if (auto *ttn = dynamic_cast<TEGAISTTN *>(aDoc))
            TTN().Assign(*ttn);
        // Also decides what Back does on the rows page: return to the choice of kind, or close the
        // form.
        ShowDocTypeChoise = StartPage;
        SetPage(ShowDocTypeChoise ? DocTypeTabItem : RowsTabItem);
        FillRowsList();
    } else {
        itsEditDoc = false;
        ShowDocTypeChoise = true;
        SetPage(DocTypeTabItem);
    }
}

// Takes over the scanner at each showing. CreateDocument gives it back after the modal loop.
void TEGAISRestsAddForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (ScanerThread) {
        QPointer<TEGAISRestsAddForm> self(this);
        // The handler is stored in the scanner thread object and may outlast this form, so it
        // holds a guarded pointer instead of this.
        ScanerThread->SetOnReceiveData([self](const QString &code) {
            if (self)
                self->onReceiveData(code);
        });
    }
}

// Changes only the document type and keeps rows already entered, so going back to choose another
// kind loses nothing.
void TEGAISRestsAddForm::SelectKind(int DocType)
{
    Rests().DocType = DocType;
    SetPage(RowsTabItem);
    FillRowsList();
}

// Rebuilds the list from the document. It also clears SelectedRow and frees NewRow, so no caller
// may use a row pointer taken from them after this call.
void TEGAISRestsAddForm::FillRowsList()
{
    // Read before clear(), which resets the current row to -1.
    const int selected = RowsListView->currentRow();
    m_doc->SelectedRow = nullptr;
    m_doc->NewRow.reset();
    RowsListView->clear();
    int i = 0;
    for (const auto &row : Rests().Rows) {
        const TEGAISProduct &p = row->Product;
        // With either certificate number present, the line shows both; otherwise it shows volume
        // and strength, for example "0.5 л. 40%".
        const QString detail1 = !row->ARegID.isEmpty() || !row->BRegID.isEmpty()
                                    ? QStringLiteral("А: ") + row->ARegID + QStringLiteral("  Б: ") + row->BRegID
                                    : p.Capacity + QStringLiteral(" л. ") + p.AlcVolume + QStringLiteral("%");
        QListWidgetItem *item = AddRow(RowsListView, {{QStringLiteral("Text"), p.Name() + QStringLiteral(" ") + p.Capacity},
                                                      {QStringLiteral("NumberText"), QString::number(i + 1)},
                                                      {QStringLiteral("Detail1Text"), detail1},
                                                      {QStringLiteral("Detail2Text"), p.AlcCod + QStringLiteral(" ") +
                                                                                         p.Producer.Name() + QStringLiteral(" ") +
                                                                                         row->EGAISFixNumber}});
        // The tag counts from 0 to index Rows, while the number the user sees counts from 1.
        item->setData(TagRole, i);
        if (row->Price.toDouble() > 0)
            SetDrawable(item, QStringLiteral("PriceText"), QStringLiteral("Цена: ") + MoneyText(row->Price));
        // For marked goods each piece needs its own mark: quantity 3 with 2 marks shows "Марок: 2"
        // in red, and a third mark turns it green.
        if (p.isMarked()) {
            const int marks = int(row->Marks().size());
            SetDrawable(item, QStringLiteral("MarkText"), QStringLiteral("Марок: ") + QString::number(marks),
                        row->Quantity != double(marks) ? Red : Green);
        }
        const double rest = m_doc->RowRest(*row);
        SetDrawable(item, QStringLiteral("RestsText"), QStringLiteral("в ЕГАИС: ") + QtyText(rest));
        // A quantity equal to the rest still counts as covered: 5 of 5 is blue, 6 of 5 is red.
        SetDrawable(item, QStringLiteral("QuantityText"),
                    QtyText(row->Quantity) + (p.Weight() ? QStringLiteral(" дал") : QStringLiteral(" шт")),
                    row->Quantity <= rest ? SlateBlue : Red);
        ++i;
    }
    RowsSummaLabel->setText(m_doc->Summary());
    // The list may have become shorter, for instance after a deletion, so the old position is
    // restored only if it still exists.
    if (selected >= 0 && selected < RowsListView->count())
        RowsListView->setCurrentRow(selected);
    // The new items all start visible, so the filter text has to be applied again.
    RowsFilterEditChange();
}

// Refreshes only the totals. Unlike FillRowsList it keeps SelectedRow and NewRow, so it can be
// called while a row is being edited.
void TEGAISRestsAddForm::UpdateRowsSummary()
{
    RowsSummaLabel->setText(m_doc->Summary());
}

// Hides the rows that do not contain the filter text, ignoring case. Rows stay in the document,
// and the totals line, which comes from m_doc, still counts the hidden ones.
void TEGAISRestsAddForm::RowsFilterEditChange()
{
    QString text = RowsFilterEdit->text().trimmed().toLower();
    if (!text.isEmpty()) {
        // The mark test works on a copy, so a text that is no mark is searched for exactly as
        // typed. A recognised mark is replaced by its product code, which finds the product
        // instead of the single bottle.
        QString mark = text;
        if (IsAlcoExciseMark(mark))
            text = fEGAIS.GetAPCodFromAM(mark).toLower();
    }
    RowsListView->clearSelection();
    for (int i = 0; i < RowsListView->count(); ++i) {
        QListWidgetItem *item = RowsListView->item(i);
        // An empty filter makes every row visible again.
        item->setHidden(!text.isEmpty() && !item->text().toLower().contains(text));
    }
}

// Fills the editor from SelectedRow, overwriting anything typed and not yet saved. Values missing
// from the row are first looked up in the database and written into the row itself.
void TEGAISRestsAddForm::ShowRowInfo()
{
    TEGAISRow *row = m_doc->SelectedRow;
    if (!row)
        return;
    const int kind = Rests().DocType;
    // The certificate number is tried first. The product lookup below then runs only if the row
    // has a product code but still no directory record, that is Cod below 1.
    if (!row->BRegID.isEmpty())
        fEGAIS.DBDataModule().FillRowByFormB(row->BRegID, *row);
    if (!row->Product.AlcCod.isEmpty() && row->Product.Cod < 1)
        fEGAIS.DBDataModule().LoadProduct(row->Product.AlcCod, row->Product);
    // Without a directory record the row has no usable product, and only then is the button for
    // choosing one offered.
    const bool none = row->Product.Cod < 1;
    ProductInfoLabel->setText(none ? QStringLiteral("Выберите товар") : row->Product.Name());
    ChoiseProductButton->setVisible(none);
    ProductAPEdit->setText(row->Product.AlcCod);
    FormAListBoxItem->setVisible(KindHasFormA(kind));
    FormBListBoxItem->setVisible(KindHasFormB(kind));
    FormAListBoxGroupHeader->setVisible(KindHasFormA(kind) || KindHasFormB(kind));
    PriceListBoxItem->setVisible(KindHasPrice(kind));
    ChargeOnDataItems->setVisible(KindHasChargeOnData(kind));
    FormAEdit->setText(row->ARegID);
    // Two decimals are printed first and trailing zeros cut after that: 150.00 gives "150", 99.50
    // gives "99.5", 0.00 gives "0". The fixed decimals matter, because cutting zeros from a bare
    // "100" would leave "1".
    PriceEdit->setText(QString::number(row->Price.toDouble(), 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
    BottlingDateEdit->setDate(DateOf(row->BottlingDate));
    FixNumberEdit->setText(row->EGAISFixNumber);
    FixDateDateEdit->setDate(DateOf(row->EGAISFixDate));
    RowTTNNumberEdit->setText(row->TTNNumber);
    RowTTNDateEdit->setDate(DateOf(row->TTNDate));
    QuantityEdit->setText(QtyText(row->Quantity));
    {
        // Clearing and refilling would otherwise emit change signals with intermediate texts.
        const QSignalBlocker block(FormBEdit);
        FormBEdit->clear();
        if (KindHasFormB(kind) && row->Product.Cod > 0) {
            QStringList list;
            fEGAIS.DBDataModule().GetProductFormBList(fEGAIS.FSRARID(), row->Product.Cod, list);
            FormBEdit->addItems(list);
        }
        // Must follow addItems: the first item added to an empty combo box becomes current, and
        // its number would look like the row's own. The row's number is shown even if the list
        // lacks it.
        FormBEdit->setEditText(row->BRegID);
    }
    ActMarksListBoxItem->setText(QStringLiteral("Марок считано: ") + QString::number(row->Marks().size()));
}

// The list is cleared before the test for a row, so without a selected row the page is empty and
// does not show the marks of the previous one.
void TEGAISRestsAddForm::ShowMarks()
{
    MarkListView->clear();
    if (!m_doc->SelectedRow)
        return;
    for (const TEGAISMark *m : m_doc->SelectedRow->Marks())
        AddRow(MarkListView, {{QStringLiteral("Text"), m->Mark}, {QStringLiteral("DeleteImage"), QStringLiteral("✕")}});
}

// Called for a tap on the cross and for the Delete key. With the key there may be no current item,
// hence the null test.
void TEGAISRestsAddForm::MarkRowDeleteClicked(QListWidgetItem *Item)
{
    if (!Item || !m_doc->SelectedRow)
        return;
    m_doc->SelectedRow->DeleteMark(Text(Item, QStringLiteral("Text")));
    // Deleting the item also takes it out of the list widget. Its text is the key for DeleteMark,
    // so the row has to be updated first.
    delete Item;
}

// The new row is started before anything is shown, since the calls that follow do nothing without
// a selected row. Cancelling the directory leaves the user in the editor of the still empty row.
void TEGAISRestsAddForm::AddProductButtonClick()
{
    m_doc->StartNewRow();
    SetPage(RowInfoTabItem);
    ShowRowInfo();
    ChoiseProductButtonClick();
}

void TEGAISRestsAddForm::ChoiseProductButtonClick()
{
    if (!m_doc->SelectedRow)
        return;
    auto *sprav = new TEGAISSpravForm(&fEGAIS, this);
    TEGAISProduct product;
    if (!sprav->GetProduct(product, true))
        return;
    // Asks only about other rows, so choosing the same product again for this row is allowed. The
    // row is changed only after this test, and a refused choice leaves it as it was.
    if (m_doc->OtherRowHasProduct(product.AlcCod)) {
        UserInteraction(this).Message(QStringLiteral("Этот товар уже добавлен в документ в другой строке!"));
        return;
    }
    m_doc->SelectedRow->Product.Assign(product);
    ShowRowInfo();
}

// Lets the user pick a party of the product, which SelectParty writes straight into the row.
void TEGAISRestsAddForm::SelectFormBButtonClick()
{
    TEGAISRow *row = m_doc->SelectedRow;
    if (!row)
        return;
    // Kept because SelectParty receives the whole row and may change its quantity. A quantity
    // already set wins: 3 stays 3, while a row with 0 takes what the party brings.
    const double quantity = row->Quantity;
    auto *rests = new TEGAISRestsForm(fEGAIS, this);
    if (!rests->SelectParty(row->Product.AlcCod, *row))
        return;
    if (quantity > 0)
        row->Quantity = quantity;
    ShowRowInfo();
}

void TEGAISRestsAddForm::RequestFormAButtonClick()
{
    const QString formA = FormAEdit->text().trimmed();
    QString error;
    bool lost = false;
    // The lambda carries the number by value and touches no widget, so it does not depend on the
    // form while the request runs.
    const bool ok =
        RunSend(QStringLiteral("Отправка запроса"), [formA](TEGAIS &e) { return e.QueryFormF1F2(formA); }, error, &lost);
    UserInteraction(this).Message(ok ? QStringLiteral("Запрос отправлен")
                                 : SendFailureText(QStringLiteral("Ошибка отпраки запроса: "), error, lost));
}

// Changes only the text field; the row receives the number on saving. A cancelled input or a text
// that is not a number leaves the field as it was.
void TEGAISRestsAddForm::SetQuantityButtonClick()
{
    const auto value = UserInteraction(this).InputText(QStringLiteral("Введите количество:"), QString());
    double v = 0;
    if (value && TryStrToFloatAnySep(value->trimmed(), v))
        QuantityEdit->setText(value->trimmed());
}

// Works like SetQuantityButtonClick, but the text must parse as a currency amount.
void TEGAISRestsAddForm::PriceButtonClick()
{
    const auto value = UserInteraction(this).InputText(QStringLiteral("Введите цену:"), QString());
    Currency v;
    if (value && TryStrToCurrAnySep(value->trimmed(), v))
        PriceEdit->setText(value->trimmed());
}

// Copies the editor's fields into the selected row, hands the row to the document and returns to
// the list. A row without a product code is refused before anything is copied.
void TEGAISRestsAddForm::SaveRowListBoxItemClick()
{
    TEGAISRow *row = m_doc->SelectedRow;
    if (!row || row->Product.AlcCod.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Укажите товар"));
        return;
    }
    double quantity = 0;
    if (TryStrToFloatAnySep(QuantityEdit->text().trimmed(), quantity)) {
        row->Quantity = quantity;
    } else {
        QuantityEdit->setText(QStringLiteral("0"));
        QuantityEdit->setFocus();
        UserInteraction(this).Message(QStringLiteral("Укажите верное количество товара"));
    }
    Currency price;
    if (TryStrToCurrAnySep(PriceEdit->text().trimmed(), price))
        row->Price = price;
    // Fields hidden for this kind of document are copied too. ShowRowInfo filled them from the row
    // whether visible or not, so their numbers come back unchanged.
    row->ARegID = FormAEdit->text().trimmed();
    row->BRegID = FormBEdit->currentText().trimmed();
    row->TTNNumber = RowTTNNumberEdit->text().trimmed();
    row->TTNDate = DateTimeOf(RowTTNDateEdit);
    row->EGAISFixNumber = FixNumberEdit->text().trimmed();
    row->EGAISFixDate = DateTimeOf(FixDateDateEdit);
    row->BottlingDate = DateTimeOf(BottlingDateEdit);
    m_doc->AddRow(*row);
    SetPage(RowsTabItem);
    // Has to stay last: it clears SelectedRow and frees NewRow, after which row may point to
    // nothing.
    FillRowsList();
}

void TEGAISRestsAddForm::DeleteButtonClick()
{
    if (UserInteraction(this).Question(QStringLiteral("Удалить строку из документа?"), {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // A row begun with "Добавить" and not yet saved is not part of the document, so there is
    // nothing to delete.
    if (!m_doc->SelectedIsInDocument())
        return;
    m_doc->DeleteSelectedRow();
    SetPage(RowsTabItem);
    FillRowsList();
}

// Adds marks to the selected row from the known rests. It serves the buttons of both the marks
// page and the row editor.
void TEGAISRestsAddForm::LoadMarksButtonClick()
{
    if (!m_doc->SelectedRow)
        return;
    m_doc->FillMarksFromRests(*m_doc->SelectedRow);
    // In the row editor only the caption with the count is renewed. Calling ShowRowInfo there
    // would replace typed but unsaved fields with the row's old values.
    if (MainTabControl->currentWidget() == MarkTabItem)
        ShowMarks();
    else
        ActMarksListBoxItem->setText(QStringLiteral("Марок считано: ") + QString::number(m_doc->SelectedRow->Marks().size()));
}

// Answers whether the archive refuses the mark. If the archive cannot be opened, no mark counts as
// sold and work goes on without this check.
bool TEGAISRestsAddForm::SoldMark(const QString &Mark)
{
    if (!m_arhivTried) {
        // Set before the attempt, so a failed connection is logged once and not tried again for
        // every mark.
        m_arhivTried = true;
        try {
            auto arhiv = std::make_unique<TMarkArhivDataModule>();
            // The member is assigned only after a successful connection, so a non-null m_arhiv
            // means an archive that was connected.
            arhiv->ConnectDB(false);
            m_arhiv = std::move(arhiv);
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
        }
    }
    if (!m_arhiv)
        return false;
    try {
        QString data;
        // ValidateAM accepts a mark that may still be used, hence the negation.
        return !m_arhiv->ValidateAM(Mark, data);
    } catch (const std::exception &) {
        // An archive without its table has sold nothing.
        return false;
    }
}

// Goes one level up: marks to row editor, row editor and the other data pages to the rows, rows to
// the choice of kind or out of the form. The page returned to is refilled, because the document
// may have changed meanwhile.
void TEGAISRestsAddForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == DocTypeTabItem) {
        close();
    } else if (page == MarkTabItem) {
        SetPage(RowInfoTabItem);
        ShowRowInfo();
    } else if (page != RowsTabItem) {
        SetPage(RowsTabItem);
        FillRowsList();
    } else if (ShowDocTypeChoise) {
        SetPage(DocTypeTabItem);
    } else {
        close();
    }
}

// Collects printable keys in LastMark until Return and then treats them as one scanned code, which
// serves scanners that act as a keyboard. Key and KeyChar are references, and setting them to zero
// marks the key as used.
void TEGAISRestsAddForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const auto swallow = [&] {
        Key = 0;
        KeyChar = QChar();
    };
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        // A half-read code is dropped, or its characters would be put in front of the next scan.
        // With the mark panel open, the first Escape only hides the panel and the second one goes
        // back.
        LastMark.clear();
        if (CheckMarkFrame && CheckMarkFrame->isVisible())
            CheckMarkFrame->hide();
        else
            BackButtonClick();
        swallow();
        return;
    }
    // Shift+Insert passes the clipboard through the same path as a scan, so pasted marks get the
    // same checks.
    if (Key == vk::Insert && (Shift & Qt::ShiftModifier)) {
        onReceiveData(GetClipboardText());
        swallow();
        return;
    }
    if (Key == vk::Delete && MainTabControl->currentWidget() == MarkTabItem) {
        MarkRowDeleteClicked(MarkListView->currentItem());
        swallow();
        return;
    }
    if (Key == vk::Return) {
        if (!LastMark.isEmpty()) {
            // The copy is needed: onReceiveData takes a reference and clears LastMark first, so
            // passing the member itself would empty the argument before it is read.
            const QString code = LastMark;
            onReceiveData(code);
        }
        // Return is consumed even with nothing collected, so it cannot press a focused button.
        swallow();
        return;
    }
    if (!KeyChar.isNull() && KeyChar.isPrint()) {
        LastMark += KeyChar;
        swallow();
    }
}

void TEGAISRestsAddForm::ShowMarkInfoFrame(const QString &Code, const QString &Text, bool IsError)
{
    // Created on first use and then reused for every message; as a child of the form it is
    // destroyed with it.
    if (!CheckMarkFrame)
        CheckMarkFrame = new TCheckMarkFrame(this);
    CheckMarkFrame->TTN = nullptr;
    Log().Info(Code + QStringLiteral(":") + Text, QStringLiteral("ShowMarkInfoFrame"));
    if (IsError)
        CheckMarkFrame->ShowError(Code, Text);
    else
        CheckMarkFrame->ShowMark(Code, Text);
}

void TEGAISRestsAddForm::CheckMarksButtonClick()
{
    ShowMarkInfoFrame(QString(), QStringLiteral("Для проверки корректности марок в накладной, считывайте сканером код марки или код упаковки"),
                      false);
}

// Scan errors go to the mark panel, which does not block the next scan, and other refusals to a
// dialog. Any other result is left to the caller.
void TEGAISRestsAddForm::ReportAddRow(const TAddRowResult &Result)
{
    if (Result.Result == TAddRowResult::ScanError)
        ShowMarkInfoFrame(QString(), Result.Text, true);
    else if (Result.Result == TAddRowResult::Message)
        UserInteraction(this).Message(Result.Text);
}

// Entry point for every code, whether from the scanner, the keyboard, the clipboard or a marked
// box. A product barcode goes through the register's directory, a mark through the product code
// inside it, and anything else is tried as a box code. A mark without a product code can only join
// the row that is open.
void TEGAISRestsAddForm::onReceiveData(const QString &Code)
{
    LastMark.clear();
    QString code = Code;
    // Scanners may end a code with line breaks or zero characters, which would spoil every
    // comparison below.
    code.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
    QWidget *page = MainTabControl->currentWidget();
    // Only these three pages can take goods. Elsewhere a scan is answered with an error and the
    // document stays unchanged.
    if (page != RowsTabItem && page != RowInfoTabItem && page != MarkTabItem) {
        ShowMarkInfoFrame(code, QStringLiteral("Ошибка! Считан неизвестный штрихкод или марка"), true);
        return;
    }
    if (IsValidEAN(code)) {
        TProduct card;
        if (!DBKassaDataModule || !DBKassaDataModule->FindByBarcode(code, card)) {
            UserInteraction(this).Message(QStringLiteral("Не найден товар ЕГАИС по штрихкоду ") + code + QStringLiteral(" в справочнике кассы"));
            return;
        }
        // A barcode names a product but no single bottle, so it is accepted only for goods sold
        // without marks. For the rest the mark itself has to be read.
        if (card.ProductType() != ptBeer) {
            UserInteraction(this).Message(QStringLiteral("Товар не является алкоголем без марки. Если товар с маркой, то считывайте марку"));
            return;
        }
        const Currency price = card.Price;
        DBKassaDataModule->LoadProductAlcCodes(card, true);
        if (card.AlcCodes.isEmpty()) {
            UserInteraction(this).Message(QStringLiteral("Не задан код в ЕГАИС товара по штрихкоду ") + code + QStringLiteral(" в справочнике кассы"));
            return;
        }
        // A single code needs no question; with several the user chooses, seeing the current rest
        // of each.
        if (card.AlcCodes.size() == 1) {
            AddScannedCode(code, card.AlcCodes.first(), false, price);
            return;
        }
        // Both lists grow together and skip products missing from the EGAIS directory, so an index
        // in items is the index of the same product in codes.
        QStringList items, codes;
        for (const QString &alc : card.AlcCodes) {
            TEGAISProduct p;
            if (!fEGAIS.DBDataModule().LoadProduct(alc, p))
                continue;
            items << QStringLiteral("Остаток: ") + QtyText(fEGAIS.DBDataModule().GetProductRest(fEGAIS.FSRARID(), p.Cod, 0, QString())) +
                         QStringLiteral(": ") + p.Name() + QStringLiteral(" / ") + alc;
            codes << alc;
        }
        const int chosen = UserInteraction(this).Choice(QStringLiteral("Выберите товар ЕГАИС"), items);
        // A cancelled choice falls outside the range and adds nothing.
        if (chosen >= 0 && chosen < codes.size())
            AddScannedCode(code, codes[chosen], false, price);
        return;
    }
    QString mark = code;
    if (!IsAlcoExciseMark(mark)) {
        std::vector<TEGAISMark> box;
        if (fEGAIS.DBDataModule().LoadMarksByBox(code, box) && !box.empty()) {
            // Each mark in the box runs through this method again, so it passes the same checks as
            // a mark scanned by hand.
            for (const TEGAISMark &m : box)
                onReceiveData(m.Mark);
            ShowMarkInfoFrame(code, QStringLiteral("По коду коробки:") + code + QStringLiteral(". В документ добавлено ") +
                                        QString::number(box.size()) + QStringLiteral(" марок"),
                              true);
        } else {
            ShowMarkInfoFrame(code, QStringLiteral("Считан некорректный штрихкод или марка"), true);
        }
        return;
    }
    // Some marks yield their product code directly, and then no open row is needed. An empty
    // result leads to the branch below, which takes the product from the row on screen.
    const QString alc = fEGAIS.GetAPCodFromAM(mark);
    if (!alc.isEmpty()) {
        AddScannedCode(mark, alc, true, Currency());
        return;
    }
    TEGAISRow *row = m_doc->SelectedRow;
    if ((page == RowInfoTabItem || page == MarkTabItem) && row && row->Product.Cod > 0 && row->Product.isMarked()) {
        // A repeated scan of the same bottle must not raise the quantity.
        if (row->isMarkPresent(mark)) {
            ShowMarkInfoFrame(mark, QStringLiteral("Марка уже считана "), true);
            return;
        }
        // A row still being entered joins the document with its first mark, without waiting for
        // "Сохранить".
        if (!m_doc->SelectedIsInDocument())
            m_doc->AddRow(*row);
        row->AddMark(mark, true, QDateTime(), QString());
        // The quantity follows the marks: after the third mark it is 3, whatever stood there
        // before.
        row->Quantity = double(row->Marks().size());
        ShowMarkInfoFrame(mark, row->Product.Name(), false);
        if (page == RowInfoTabItem)
            ShowRowInfo();
        else
            ShowMarks();
        return;
    }
    ShowMarkInfoFrame(mark, QStringLiteral("Ошибка! Считан неизвестный штрихкод или марка"), true);
}

// Builds a row of one piece from a product code and offers it to the document, which may refuse
// it. For a mark, the data known about that bottle is loaded first and the mark attached after
// that.
void TEGAISRestsAddForm::AddScannedCode(const QString &Code, const QString &AlcCod, bool IsMark, const Currency &RegisterPrice)
{
    TEGAISRow row;
    if (IsMark) {
        fEGAIS.DBDataModule().FillRowByMark(Code, row);
        row.AddMark(Code, true, QDateTime(), QString());
    }
    bool known = false;
    // During a bulk load each product is read from the database once and later rows copy it.
    // Single scans always read it afresh.
    if (m_bulk && m_productCache.contains(AlcCod)) {
        row.Product.Assign(*m_productCache.value(AlcCod));
        known = true;
    } else {
        known = fEGAIS.DBDataModule().LoadProduct(AlcCod, row.Product);
        if (known && m_bulk) {
            // The cache keeps its own copy, so later changes to the row's product do not reach it.
            auto cached = std::make_shared<TEGAISProduct>();
            cached->Assign(row.Product);
            m_productCache.insert(AlcCod, cached);
        }
    }
    if (!known) {
        ShowMarkInfoFrame(Code, QStringLiteral("Ошибка! Не найден товар по марке в справочнике ЕГАИС"), true);
        return;
    }
    row.Quantity = 1;
    // A price that came with the mark is kept. Otherwise document type 14 with a certificate
    // number takes the price found by that number, without trying the others. Next comes the price
    // passed by the caller, and last the price of the register's card with this product code.
    if (row.Price.isZero()) {
        if (Rests().DocType == 14 && !row.BRegID.isEmpty()) {
            row.Price = fEGAIS.DBDataModule().GetPriceZakByFormB(row.BRegID);
        } else if (!RegisterPrice.isZero()) {
            row.Price = RegisterPrice;
        } else if (DBKassaDataModule) {
            TProduct card;
            if (DBKassaDataModule->FindByAPCode(AlcCod, card))
                row.Price = card.Price;
        }
    }
    const TAddRowResult result = m_doc->AddRow(row);
    ReportAddRow(result);
    // Only a taken row shows its name; a refusal told by a dialog also leaves the panel in its error look.
    if (result.ok())
        ShowMarkInfoFrame(Code, row.Product.Name(), false);
    else if (result.Result == TAddRowResult::Message)
        ShowMarkInfoFrame(Code, result.Text, true);
    // The visible page is refreshed even after a refusal. While a row or its marks are open the
    // list is not rebuilt, which would clear SelectedRow.
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowsTabItem) {
        // Rebuilding the list walks through all rows, so 100 marks in a bulk load would mean 100
        // rebuilds. Whoever sets m_bulk has to call FillRowsList once at the end.
        if (!m_bulk)
            FillRowsList();
    } else if (page == RowInfoTabItem)
        ShowRowInfo();
    else if (page == MarkTabItem)
        ShowMarks();
}
