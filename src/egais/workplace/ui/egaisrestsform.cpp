// The rests screen: its pages, the rests of one product, the correction
// document, keys and scanned codes.
#include "egais/workplace/ui/egaisrestsform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/workplacelist.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/workplacetexts.h"
#include "fiscal/scanerthread.h"
#include "core/ui/valuelabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace workplacelist;

namespace {

// List items keep the address of a TEGAISRow under this role, not a copy. The rows belong to
// fRests, so a list must be refilled whenever fRests->Rows is rebuilt, or its items point at freed
// rows.
constexpr int RowRole = DataRole;

// Formats with at most four decimals and without trailing zeros: 2.5 gives "2.5", 100 gives "100",
// and 0.00004 rounds to "0".
QString Qty(double v)
{
    QString s = QString::number(v, 'f', 4);
    // The test for a point ends the loop once the point itself is cut: "100.0000" shrinks to
    // "100." and then "100", and the zeros of the whole part stay.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

QLineEdit *ReadOnlyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return e;
}

QPushButton *Button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumSize(TBaseForm::TouchButtonHeight, TBaseForm::TouchButtonHeight);
    return b;
}

// The workplace's window takes the scanner back after a modal screen.
void GiveScannerBack(QWidget *Owner)
{
    if (!ScanerThread)
        return;
    // The handler stays with the scanner thread after this function returns, so it holds a
    // QPointer and checks it at each code. With no owner, or an owner in some other kind of
    // window, the handler is cleared instead, and codes no longer go to the closed screen.
    QPointer<TEGAISMainForm> main = qobject_cast<TEGAISMainForm *>(Owner ? Owner->window() : nullptr);
    if (main)
        ScanerThread->SetOnReceiveData([main](const QString &code) {
            if (main)
                main->onReceiveData(code);
        });
    else
        ScanerThread->SetOnReceiveData(nullptr);
}

} // namespace

TEGAISRestsForm::TEGAISRestsForm(TEGAIS &aEGAIS, QWidget *parent)
    : TBaseForm(parent), fEGAIS(aEGAIS), fTTN(std::make_unique<TEGAISTTN>()), fRests(std::make_unique<TEGAISRests>()),
      fMarksRow(std::make_unique<TEGAISRow>())
{
    setObjectName(QStringLiteral("EGAISRestsForm"));
    setWindowTitle(QStringLiteral("Работа с остатками"));
    HeaderLabel->setText(QStringLiteral("Работа с остатками"));
    HelpButton = Button(QStringLiteral("?"), QStringLiteral("HelpButton"), this);
    RefreshPartyButton = Button(QStringLiteral("Обновить"), QStringLiteral("RefreshPartyButton"), this);
    LoadMarksButton = Button(QStringLiteral("Загрузить марки"), QStringLiteral("LoadMarksButton"), this);
    AddToolBarButton(HelpButton);
    AddToolBarButton(RefreshPartyButton);
    AddToolBarButton(LoadMarksButton);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);
    RestsTabItem = BuildRestsPage();
    QuantityTabItem = BuildQuantityPage();
    PartyTabItem = BuildPartyPage();
    MarkTabItem = BuildMarkPage();
    for (QWidget *page : {RestsTabItem, QuantityTabItem, PartyTabItem, MarkTabItem})
        MainTabControl->addWidget(page);

    connect(HelpButton, &QPushButton::clicked, this, [this] { OpenBrowserURL(EGAISHelpUrl(), this); });
    connect(RefreshPartyButton, &QPushButton::clicked, this, &TEGAISRestsForm::RefreshPartyButtonClick);
    connect(LoadMarksButton, &QPushButton::clicked, this, &TEGAISRestsForm::LoadMarksButtonClick);
    // SetPage compares against the page pointers and toggles RefreshPartyButton, so it can run
    // only after the buttons and all four pages exist.
    SetPage(RestsTabItem);
    resize(800, 700);
    // A mark typed into a field (a search box, the filter, a quantity) is
    // the screen's scan, never the field's text; a word typed by hand stays.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); });
}

// Defaulted here rather than inline because the unique_ptr members need the complete types of what
// they delete.
TEGAISRestsForm::~TEGAISRestsForm() = default;

QWidget *TEGAISRestsForm::BuildRestsPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("RestsTabItem"));
    auto *l = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("Выберите вид остатка, с которым будете работать"), page);
    title->setWordWrap(true);
    l->addWidget(title);
    // The search box is built from the list it serves, so the list comes first here although the
    // box stands above it in the layout.
    RestsListView = MakeList(page, QStringLiteral("RestsListView"));
    RestsSearchBox = AddSearchBox(RestsListView, page);
    l->addWidget(RestsSearchBox);
    l->addWidget(RestsListView, 1);
    connect(RestsListView, &QListWidget::itemClicked, this, &TEGAISRestsForm::RestsListViewItemClick);
    return page;
}

QWidget *TEGAISRestsForm::BuildQuantityPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("QuantityTabItem"));
    auto *l = new QVBoxLayout(page);
    ProductNameLabel = new TValueLabel(page);
    ProductNameLabel->setObjectName(QStringLiteral("ProductNameLabel"));
    ProductNameLabel->setWordWrap(true);
    QFont bold = ProductNameLabel->font();
    bold.setBold(true);
    ProductNameLabel->setFont(bold);
    l->addWidget(ProductNameLabel);
    ProductInfoLabel = new QLabel(page);
    ProductInfoLabel->setObjectName(QStringLiteral("ProductInfoLabel"));
    l->addWidget(ProductInfoLabel);
    ProductCodEdit = ReadOnlyEdit(page, QStringLiteral("ProductCodEdit"));
    l->addWidget(ProductCodEdit);

    FormsGroup = new QGroupBox(QStringLiteral("Номера справок"), page);
    auto *forms = new QHBoxLayout(FormsGroup);
    FormAEdit = ReadOnlyEdit(FormsGroup, QStringLiteral("FormAEdit"));
    FormBEdit = ReadOnlyEdit(FormsGroup, QStringLiteral("FormBEdit"));
    forms->addWidget(FormAEdit);
    forms->addWidget(FormBEdit);
    l->addWidget(FormsGroup);

    SupplyGroup = new QGroupBox(QStringLiteral("Данные о поставке"), page);
    auto *supply = new QVBoxLayout(SupplyGroup);
    TTNNumLabel = new QLabel(SupplyGroup);
    TTNNumLabel->setObjectName(QStringLiteral("TTNNumLabel"));
    TTNShipperLabel = new QLabel(SupplyGroup);
    TTNShipperLabel->setObjectName(QStringLiteral("TTNShipperLabel"));
    supply->addWidget(TTNNumLabel);
    supply->addWidget(TTNShipperLabel);
    l->addWidget(SupplyGroup);

    auto *input = new QGroupBox(QStringLiteral("Укажите количество к списанию и цену товара"), page);
    auto *in = new QFormLayout(input);
    auto *priceRow = new QHBoxLayout;
    PriceZakEdit = new QLineEdit(input);
    PriceZakEdit->setObjectName(QStringLiteral("PriceZakEdit"));
    PriceZakEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    PriceZakEdit->setMinimumHeight(TouchButtonHeight);
    PriceZakButton = Button(QStringLiteral("ВК"), QStringLiteral("PriceZakButton"), input);
    priceRow->addWidget(PriceZakEdit, 1);
    priceRow->addWidget(PriceZakButton);
    in->addRow(QStringLiteral("Цена закупочная:"), priceRow);
    RestsLabel = new QLabel(input);
    RestsLabel->setObjectName(QStringLiteral("RestsLabel"));
    in->addRow(RestsLabel);
    auto *quantityRow = new QHBoxLayout;
    QuantityEdit = new QLineEdit(input);
    QuantityEdit->setObjectName(QStringLiteral("QuantityEdit"));
    QuantityEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QuantityEdit->setMinimumHeight(TouchButtonHeight);
    SetQuantityButton = Button(QStringLiteral("ВК"), QStringLiteral("SetQuantityButton"), input);
    quantityRow->addWidget(QuantityEdit, 1);
    quantityRow->addWidget(SetQuantityButton);
    in->addRow(QStringLiteral("Введите количество товара в документе"), quantityRow);
    l->addWidget(input);

    auto *action = new QGroupBox(QStringLiteral("Действие"), page);
    auto *a = new QVBoxLayout(action);
    // This button stores nothing itself: SendDocListBoxItemClick reads the price from its field
    // and the quantity from fQuantity at the moment of the click.
    SendDocListBoxItem = new QPushButton(QStringLiteral("Сформировать документ\nотправить документ корректировки остатка в ЕГАИС"), action);
    SendDocListBoxItem->setObjectName(QStringLiteral("SendDocListBoxItem"));
    SendDocListBoxItem->setMinimumHeight(2 * TouchButtonHeight);
    a->addWidget(SendDocListBoxItem);
    l->addWidget(action);
    l->addStretch(1);

    connect(SetQuantityButton, &QPushButton::clicked, this, &TEGAISRestsForm::SetQuantityButtonClick);
    connect(PriceZakButton, &QPushButton::clicked, this, &TEGAISRestsForm::PriceZakButtonClick);
    connect(SendDocListBoxItem, &QPushButton::clicked, this, &TEGAISRestsForm::SendDocListBoxItemClick);
    // Keeps fQuantity in step with the typed text, with comma or point as the decimal sign: "1,5"
    // gives 1.5. Text that is no number, an empty field included, counts as 1. The price field
    // shares this handler, but only the quantity is read here; the price stays as text until the
    // document is made.
    auto edited = [this] {
        bool ok = false;
        const double v = QuantityEdit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        fQuantity = ok ? v : 1;
    };
    connect(QuantityEdit, &QLineEdit::textChanged, this, edited);
    connect(PriceZakEdit, &QLineEdit::textChanged, this, edited);
    return page;
}

// Switches the page and whatever depends on it. The refresh button shows on the party page only,
// and the bottom panel only while inChoice is set. The mark page has no title of its own here, so
// the header keeps the text of the page before it.
void TEGAISRestsForm::SetPage(QWidget *Page)
{
    MainTabControl->setCurrentWidget(Page);
    RefreshPartyButton->setVisible(Page == PartyTabItem);
    if (Page == PartyTabItem)
        HeaderLabel->setText(QStringLiteral("Партии на остатках"));
    else if (Page == RestsTabItem)
        HeaderLabel->setText(QStringLiteral("Выбор регистра остатков"));
    else if (Page == QuantityTabItem)
        HeaderLabel->setText(QStringLiteral("Информация об остатке"));
    BottomPanel->setVisible(inChoice);
}

// Sets the quantity from code. Signals are blocked because the field's handler would parse the
// rounded text back into fQuantity: 0.33333 is shown as 0.3333 while fQuantity keeps 0.33333.
void TEGAISRestsForm::SetQuantity(double Value)
{
    fQuantity = Value;
    const QSignalBlocker block(QuantityEdit);
    QuantityEdit->setText(Qty(Value));
}

void TEGAISRestsForm::ShowRests(TEGAIS &aEGAIS, int ProductCod, QWidget *Owner, const QString &FormA, const QString &FormB,
                                double aQuantity)
{
    auto *form = new TEGAISRestsForm(aEGAIS, Owner);
    // A widget with a parent is normally embedded in it; this flag makes the form a window of its
    // own while Owner still owns it.
    form->setWindowFlag(Qt::Window);
    form->ShowRests(ProductCod, FormA, FormB, aQuantity);
    // Showing the form pointed the scanner at it, so the handler is handed back after the modal
    // run. Only Owner is used from here on, since the form may be gone by now.
    GiveScannerBack(Owner);
}

void TEGAISRestsForm::ShowPartyList(TEGAIS &aEGAIS, QWidget *Owner)
{
    auto *form = new TEGAISRestsForm(aEGAIS, Owner);
    form->setWindowFlag(Qt::Window);
    form->ShowPartyList();
    GiveScannerBack(Owner);
}

void TEGAISRestsForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // The constructor's SetPage may have run before the form entered its choice mode, so the panel
    // is set again from the current inChoice.
    BottomPanel->setVisible(inChoice);
    if (ScanerThread) {
        // The scanner thread can keep this handler longer than the form lives; the QPointer turns
        // a late code into a no-op.
        QPointer<TEGAISRestsForm> self(this);
        ScanerThread->SetOnReceiveData([self](const QString &code) {
            if (self)
                self->onReceiveData(code);
        });
    }
    // A zero timer runs FillMore from the event loop, after this show event has been handled. With
    // the form as context object, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, &TEGAISRestsForm::FillMore);
}

void TEGAISRestsForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    FillMore();
}

// Returns true only if m_ok was set during this run. It is reset first so that an earlier
// confirmation does not count, and the guard is tested before m_ok because the form may be
// destroyed while the modal loop runs.
bool TEGAISRestsForm::RunModalForm()
{
    m_ok = false;
    QPointer<TEGAISRestsForm> guard(this);
    RunModal(this);
    return guard && m_ok;
}

void TEGAISRestsForm::ShowRests(int ProductCod, const QString &FormA, const QString &FormB, double aQuantity)
{
    PrepareRests(ProductCod, FormA, FormB, aQuantity);
    RunModalForm();
}

// Fills the rests page and moves on to the quantity page when there is nothing to choose. With a
// FormB, the single warehouse row is built from the arguments and the product's rests are not
// loaded; without one, LoadProductRests supplies the rows. aQuantity becomes the size of the rest,
// not the quantity to write into the document, which ShowRestInfo starts at 1.
void TEGAISRestsForm::PrepareRests(int ProductCod, const QString &FormA, const QString &FormB, double aQuantity)
{
    SetPage(RestsTabItem);
    fRests->Rows.clear();
    if (!FormB.isEmpty()) {
        auto row = std::make_unique<TEGAISRow>();
        fEGAIS.DBDataModule().LoadProduct(ProductCod, row->Product);
        row->Quantity = aQuantity;
        row->ARegID = FormA;
        row->BRegID = FormB;
        row->Registr = 1;
        fRests->Rows.push_back(std::move(row));
    } else {
        fEGAIS.LoadProductRests(ProductCod, *fRests);
    }
    RestsListView->clear();
    // The old pointer referred to a row freed by the clear above, and it must be null if no rows
    // follow.
    SelectedRow = nullptr;
    bool warehouseHeader = false;
    for (const auto &row : fRests->Rows) {
        // Left on the last row after the loop, so that ShowProductInfo has a product to name
        // before the user picks anything. With no rows it stays null and the "not found" text
        // appears.
        SelectedRow = row.get();
        QListWidgetItem *item = nullptr;
        // Register 2 is the shop rest, which has no reference numbers to show and gets its own
        // header. The other rows share one warehouse header, added just before the first of them.
        if (row->Registr != 2) {
            if (!warehouseHeader) {
                AddHeader(RestsListView, QStringLiteral("Остаток на складе"));
                warehouseHeader = true;
            }
            const bool marked = fEGAIS.DBDataModule().isFormBMarked(row->BRegID, true);
            item = AddRow(RestsListView,
                          {{QStringLiteral("Text"), QStringLiteral("  № справки Б ") + row->BRegID +
                                                        (marked ? QStringLiteral("(помарочный)") : QStringLiteral("(партионный)"))},
                           {QStringLiteral("Detail1Text"), QStringLiteral("  № справки А ") + row->ARegID},
                           {QStringLiteral("Detail2Text"), QStringLiteral("  = ") + QString::number(row->Quantity, 'f', 4)}});
        } else {
            AddHeader(RestsListView, QStringLiteral("Остаток в магазине"));
            item = AddRow(RestsListView, {{QStringLiteral("Detail1Text"), QStringLiteral("  = ") + QString::number(row->Quantity, 'f', 4)}});
        }
        item->setData(RowRole, QVariant::fromValue<quintptr>(quintptr(row.get())));
    }
    ShowProductInfo();
    // A row built from the caller's FormB matches here and opens at once. Otherwise a single rest
    // opens by itself: the list then holds a header at index 0 and the row at index 1. With two or
    // more rests the user has to click one.
    if (SelectedRow && !FormB.isEmpty() && FormB == SelectedRow->BRegID) {
        ShowRestInfo();
    } else if (fRests->Rows.size() == 1 && RestsListView->count() >= 2) {
        SelectedRow = reinterpret_cast<TEGAISRow *>(RestsListView->item(1)->data(RowRole).value<quintptr>());
        ShowRestInfo();
    }
}

void TEGAISRestsForm::ShowProductInfo()
{
    if (SelectedRow && !SelectedRow->Product.AlcCod.isEmpty()) {
        const TEGAISProduct &p = SelectedRow->Product;
        ProductNameLabel->setText(p.Name() + QStringLiteral(" (") + p.Capacity + QStringLiteral(")"));
        ProductCodEdit->setText(QStringLiteral("Код: ") + p.AlcCod);
        ProductInfoLabel->setText(p.AlcVolume + QStringLiteral("%, Объем: ") + p.Capacity);
    } else {
        ProductNameLabel->setText(QStringLiteral("Не найден товар. Обновите остатки"));
        ProductCodEdit->clear();
    }
}

void TEGAISRestsForm::RestsListViewItemClick(QListWidgetItem *Item)
{
    if (!Item)
        return;
    auto *row = reinterpret_cast<TEGAISRow *>(Item->data(RowRole).value<quintptr>());
    // An item that carries no row address, such as a header, reads as zero, and a click on it does
    // nothing.
    if (!row)
        return;
    SelectedRow = row;
    ShowRestInfo();
}

// Shows SelectedRow on the quantity page and prepares fTTN for the document. For a warehouse rest
// the supply data is looked up by its reference B; for a shop rest the reference and supply groups
// are hidden and no lookup is made.
void TEGAISRestsForm::ShowRestInfo()
{
    if (!SelectedRow)
        return;
    TEGAISRow &row = *SelectedRow;
    const bool warehouse = row.Registr == 1;
    FormsGroup->setVisible(warehouse);
    SupplyGroup->setVisible(warehouse);
    if (warehouse) {
        // Rows found for the rest viewed before must go first, since an empty list after the
        // lookup is what means that no supply document was found.
        fTTN->Rows.clear();
        fEGAIS.DBDataModule().FindRestsInfo(fEGAIS.FSRARID(), row.BRegID, row.Product, *fTTN);
        fTTN->Consignee = fTTN->Shipper;
        FormBEdit->setText(QStringLiteral("Б: ") + row.BRegID);
        FormAEdit->setText(QStringLiteral("А: ") + row.ARegID);
        if (fTTN->Rows.empty()) {
            TTNNumLabel->setText(QStringLiteral("Не найден документ поставки"));
            TTNShipperLabel->clear();
        } else {
            TTNNumLabel->setText(fTTN->DocNum + QStringLiteral(" от ") + fTTN->DocDate.toString(QStringLiteral("dd-MM-yyyy")));
            TTNShipperLabel->setText(fTTN->Shipper.Name());
        }
        ShowProductInfo();
    }
    // The price comes from the product card for a shop rest, and for a warehouse rest only if it
    // has no price yet. It is stored in the row itself, so a warehouse rest opened again keeps it.
    // If no card matches, the row's price stays as it was.
    if ((row.Registr == 2 || row.Price.isZero()) && DBKassaDataModule && !row.Product.AlcCod.isEmpty()) {
        TProduct card;
        if (DBKassaDataModule->FindByAPCode(row.Product.AlcCod, card))
            row.Price = card.Price;
    }
    {
        // The price field's handler parses the quantity field, which still holds the text of the
        // rest shown before, so it must not fire here.
        const QSignalBlocker block(PriceZakEdit);
        PriceZakEdit->setText(QString::number(row.Price.toDouble(), 'f', 2));
    }
    RestsLabel->setText(QStringLiteral("Остаток в ЕГАИС: ") + Qty(row.Quantity) + QStringLiteral(" ") + row.Product.MeasureUnit());
    SetQuantity(1);
    SetPage(QuantityTabItem);
}

// Cancelling or entering something that is no number leaves the quantity alone, unlike typing such
// text into the field, which resets it to 1.
void TEGAISRestsForm::SetQuantityButtonClick()
{
    const auto value = UserInteraction(this).InputText(QStringLiteral("Введите количество:"), QString());
    if (!value)
        return;
    bool ok = false;
    const double v = value->trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
        SetQuantity(v);
}

void TEGAISRestsForm::PriceZakButtonClick()
{
    const auto value = UserInteraction(this).InputText(QStringLiteral("Введите цену:"), QString());
    if (!value)
        return;
    bool ok = false;
    const double v = value->trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // The price is normalised to two decimals, so "12,5" becomes "12.50".
    if (ok)
        PriceZakEdit->setText(QString::number(v, 'f', 2));
}

// Turns the chosen rest into a one-row document. The supply header found by ShowRestInfo stays in
// fTTN, while the row takes product, references and register from SelectedRow, and quantity and
// price from the page.
void TEGAISRestsForm::SendDocListBoxItemClick()
{
    if (!SelectedRow)
        return;
    // No supply row may have been found, so a blank one is added; front() below needs at least one
    // element.
    if (fTTN->Rows.empty())
        fTTN->Rows.push_back(std::make_unique<TEGAISRow>());
    // The document carries the one rest shown last, never rows of one before.
    fTTN->Rows.resize(1);
    TEGAISRow &row = *fTTN->Rows.front();
    row.Identity = QStringLiteral("1");
    row.Product.Assign(SelectedRow->Product);
    row.Quantity = fQuantity;
    row.Price = Currency::fromString(PriceZakEdit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), row.Price);
    row.ARegID = SelectedRow->ARegID;
    row.BRegID = SelectedRow->BRegID;
    row.Registr = SelectedRow->Registr;
    QPointer<TEGAISRestsForm> guard(this);
    // fTTN is lent as a raw pointer and still belongs to this form. The guard covers the form
    // being destroyed during the call, when close() would run on a dead object.
    TEGAISRestsAddForm::CreateDocument(fEGAIS, fTTN.get(), true, this);
    if (guard)
        close();
}

// Steps back inside the form first: marks to parties, quantity to rests. From the parties or rests
// page the base class handles the button.
void TEGAISRestsForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == MarkTabItem)
        SetPage(PartyTabItem);
    else if (page == QuantityTabItem)
        SetPage(RestsTabItem);
    else
        TBaseForm::BackButtonClick();
}

// Collects printable keys in LastMark, so a scanner that types like a keyboard works as well:
// Return ends the code and passes it on. Handled keys are zeroed to mark them as consumed. Escape
// and the hardware back key drop the partial code and go to the base class.
void TEGAISRestsForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        LastMark.clear();
        TBaseForm::FormKeyDown(Key, KeyChar, Shift);
        return;
    }
    if (Key == vk::Return) {
        if (!LastMark.isEmpty()) {
            // A copy is passed because onReceiveData takes a reference and clears LastMark while
            // it works.
            const QString code = LastMark;
            // Return confirms the choice on the party page only when no code is pending; otherwise
            // the Return that ends a scan would also press OK.
            onReceiveData(code);
        } else if (inChoice && MainTabControl->currentWidget() == PartyTabItem) {
            OkButton->click();
        }
        Key = 0;
        KeyChar = QChar();
        return;
    }
    if (Key == vk::Insert && (Shift & Qt::ShiftModifier)) {
        // Shift+Insert treats the clipboard as a scan, so it goes through the same cleaning and
        // mark check.
        onReceiveData(GetClipboardText());
        Key = 0;
        KeyChar = QChar();
        return;
    }
    if (!KeyChar.isNull() && KeyChar.isPrint()) {
        LastMark += KeyChar;
        Key = 0;
        KeyChar = QChar();
    }
}

// Entry point for codes from the scanner, the keyboard buffer, the clipboard and text fields.
// Codes that are not excise marks are ignored.
void TEGAISRestsForm::onReceiveData(const QString &Code)
{
    QString code = Code;
    code.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).remove(QChar(0));
    // Cleared before the check, so that a rejected code does not become the start of the next one.
    LastMark.clear();
    if (!IsAlcoExciseMark(code))
        return;
    if (MainTabControl->currentWidget() == PartyTabItem) {
        TEGAISRow row;
        // The reference B found for the mark narrows the filter to one party. If the mark is
        // unknown or its row has no reference, the alcohol code taken from the mark is used, which
        // selects by product instead.
        if (fEGAIS.DBDataModule().FillRowByMark(code, row) && !row.BRegID.isEmpty())
            RestsFilterEdit->setText(row.BRegID);
        else
            RestsFilterEdit->setText(fEGAIS.GetAPCodFromAM(code));
    }
    // Outside the party page a scan fills the filter only if it is blank. On the party page this
    // is the last resort, when no alcohol code came out of the mark either.
    if (RestsFilterEdit->text().isEmpty())
        RestsFilterEdit->setText(code);
}

// Tells the user about the refusal itself, so a caller only has to stop on false. Either flag,
// demo or offline, is enough to refuse.
bool TEGAISRestsForm::RequestAllowed()
{
    const TUTM &utm = fEGAIS.UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return false;
    }
    return true;
}

// The right is checked only when user accounts are switched on; without them everyone may change
// rests. The message is shown here, as in RequestAllowed.
bool TEGAISRestsForm::ChangeAllowed()
{
    if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
        return false;
    }
    return true;
}
