/*
 * Browses the EGAIS directories of products and partners, sends requests for new entries, and
 * serves as a modal picker for either directory. Show opens it for browsing, where a tap on a row
 * opens a read-only card; the GetContragent and GetProduct calls switch it to picking through
 * SetPickerTabs and RunPicker and then load the chosen rows by their keys. Both lists are filled
 * lazily: a tab change or FillProducts opens a query, and FillMore draws rows from it as the list
 * needs them. The flags inChoise and m_editMode decide what taps, double taps and the Return key
 * do.
 */
#include "egais/workplace/ui/egaisspravform.h"

#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/ui/modalloop.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaiscontragent.h"
#include "egais/egaisproduct.h"
#include "egais/utm.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ui/workplacelist.h"
#include "egais/workplace/workplacetexts.h"

#include <QButtonGroup>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace workplacelist;

namespace {

QRadioButton *Radio(const QString &text, const QString &name, QWidget *parent, QLayout *layout)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    r->setMinimumHeight(TBaseForm::TouchButtonHeight);
    layout->addWidget(r);
    return r;
}

// Prints up to four decimals without trailing zeros: 12.5 becomes "12.5000" and then "12.5", while
// 10 becomes "10.0000", loses its zeros and the point, and stops at "10". The test for a point is
// what protects the zeros of whole numbers.
QString Plain(double v)
{
    QString s = QString::number(v, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

} // namespace

// Accepts a null facade; the check comes when the form is shown or used as a picker. Initial tabs
// and radio buttons are set before the signals are connected, so construction runs no query.
TEGAISSpravForm::TEGAISSpravForm(TEGAIS *aEGAIS, QWidget *parent) : TBaseForm(parent), fEGAIS(aEGAIS)
{
    setObjectName(QStringLiteral("EGAISSpravForm"));
    setWindowTitle(QStringLiteral("Справочники"));
    HeaderLabel->setText(QStringLiteral("Справочники ЕГАИС"));

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);
    SpravTabItem = new QWidget(MainTabControl);
    auto *sprav = new QVBoxLayout(SpravTabItem);
    sprav->setContentsMargins(0, 0, 0, 0);
    SpravTabControl = new QTabWidget(SpravTabItem);
    SpravTabControl->setObjectName(QStringLiteral("SpravTabControl"));
    sprav->addWidget(SpravTabControl, 1);
    MainTabControl->addWidget(SpravTabItem);
    InfoTabItem = new QWidget(MainTabControl);
    auto *info = new QVBoxLayout(InfoTabItem);
    InfoMemo = new QPlainTextEdit(InfoTabItem);
    InfoMemo->setObjectName(QStringLiteral("InfoMemo"));
    InfoMemo->setReadOnly(true);
    info->addWidget(InfoMemo);
    MainTabControl->addWidget(InfoTabItem);

    NewTabItem = new QWidget(SpravTabControl);
    auto *requests = new QVBoxLayout(NewTabItem);
    INNEdit = new QLineEdit(NewTabItem);
    INNEdit->setObjectName(QStringLiteral("INNEdit"));
    INNEdit->setPlaceholderText(QStringLiteral("Введите данные"));
    INNEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    INNEdit->setMinimumHeight(TouchButtonHeight);
    requests->addWidget(INNEdit);
    auto *kinds = new QButtonGroup(NewTabItem);
    ContragentRadioButton = Radio(QStringLiteral("Запросить данные партнера по ИНН"), QStringLiteral("ContragentRadioButton"), NewTabItem, requests);
    ProductRadioButton = Radio(QStringLiteral("Запросить информацию о товарах производителя по ИНН"), QStringLiteral("ProductRadioButton"),
                               NewTabItem, requests);
    ContragentCodeRadioButton = Radio(QStringLiteral("Запросить данные партнера по ФСРАРИД"), QStringLiteral("ContragentCodeRadioButton"),
                                      NewTabItem, requests);
    ProductCodeRadioButton = Radio(QStringLiteral("Запросить данные товара по коду"), QStringLiteral("ProductCodeRadioButton"), NewTabItem,
                                   requests);
    for (QRadioButton *r : {ContragentRadioButton, ProductRadioButton, ContragentCodeRadioButton, ProductCodeRadioButton})
        kinds->addButton(r);
    ProductRadioButton->setChecked(true);
    SendRequestButton = new QPushButton(QStringLiteral("Отправить запрос в ЕГАИС"), NewTabItem);
    SendRequestButton->setObjectName(QStringLiteral("SendRequestButton"));
    SendRequestButton->setMinimumHeight(TouchButtonHeight);
    SendRequestButton->setProperty("role", QStringLiteral("ok"));
    requests->addWidget(SendRequestButton);
    requests->addStretch(1);
    SpravTabControl->addTab(NewTabItem, QStringLiteral("Запросы"));

    ProductTabItem = new QWidget(SpravTabControl);
    auto *products = new QVBoxLayout(ProductTabItem);
    auto *panel = new QHBoxLayout;
    ProductFilterEdit = new QLineEdit(ProductTabItem);
    ProductFilterEdit->setObjectName(QStringLiteral("ProductFilterEdit"));
    ProductFilterEdit->setClearButtonEnabled(true);
    ProductFilterEdit->setMinimumHeight(TouchButtonHeight);
    panel->addWidget(ProductFilterEdit, 1);
    auto *restsChoice = new QButtonGroup(ProductTabItem);
    AllProductsRadioButton = Radio(QStringLiteral("Все товары"), QStringLiteral("AllProductsRadioButton"), ProductTabItem, panel);
    OnRestsProductsRadioButton = Radio(QStringLiteral("На остатках"), QStringLiteral("OnRestsProductsRadioButton"), ProductTabItem, panel);
    restsChoice->addButton(AllProductsRadioButton);
    restsChoice->addButton(OnRestsProductsRadioButton);
    AllProductsRadioButton->setChecked(true);
    products->addLayout(panel);
    ProductListView = MakeList(ProductTabItem, QStringLiteral("ProductListView"));
    products->addWidget(ProductListView, 1);
    SpravTabControl->addTab(ProductTabItem, QStringLiteral("Товары"));

    ContragentsTabItem = new QWidget(SpravTabControl);
    auto *contragents = new QVBoxLayout(ContragentsTabItem);
    ContragentsListView = MakeList(ContragentsTabItem, QStringLiteral("ContragentsListView"));
    ContragentsSearchBox = AddSearchBox(ContragentsListView, ContragentsTabItem, [this] { FillMore(); });
    contragents->addWidget(ContragentsSearchBox);
    contragents->addWidget(ContragentsListView, 1);
    SpravTabControl->addTab(ContragentsTabItem, QStringLiteral("Партнеры"));

    BottomPanel = new QWidget(ClientArea());
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto *bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), BottomPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setMinimumHeight(TouchButtonHeight);
    OkButton = new QPushButton(QStringLiteral("Выбрать"), BottomPanel);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setMinimumHeight(TouchButtonHeight);
    OkButton->setProperty("role", QStringLiteral("ok"));
    bottom->addWidget(CancelButton, 1);
    bottom->addWidget(OkButton, 1);
    ClientLayout()->addWidget(BottomPanel);
    // Choosing and cancelling make sense only for a picker, so the panel stays hidden until
    // SetPickerTabs shows it.
    BottomPanel->hide();

    MainTabControl->setCurrentWidget(SpravTabItem);
    SpravTabControl->setCurrentWidget(NewTabItem);

    connect(SpravTabControl, &QTabWidget::currentChanged, this, &TEGAISSpravForm::SpravTabControlChange);
    // Switching the choice toggles both buttons, one off and one on. Acting only on the one
    // switched on gives a single refill.
    connect(AllProductsRadioButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FillProducts(false);
    });
    connect(OnRestsProductsRadioButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FillProducts(true);
    });
    connect(ProductFilterEdit, &QLineEdit::textChanged, this, &TEGAISSpravForm::ProductFilterEditChange);
    connect(ProductListView, &QListWidget::itemClicked, this, &TEGAISSpravForm::ProductListViewItemClick);
    connect(ProductListView, &QListWidget::itemDoubleClicked, this, &TEGAISSpravForm::ProductListViewItemDoubleClick);
    connect(ContragentsListView, &QListWidget::itemClicked, this, &TEGAISSpravForm::ContragentsListViewItemClick);
    // Double tapping a partner confirms it only in picking; while browsing, the single tap has
    // already opened the card.
    connect(ContragentsListView, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (inChoise && item)
            OkButton->click();
    });
    connect(ProductListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISSpravForm::FillMore);
    connect(ContragentsListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISSpravForm::FillMore);
    connect(SendRequestButton, &QPushButton::clicked, this, &TEGAISSpravForm::SendRequestButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    // RunPicker resets this flag before the modal loop and reads it afterwards, so closing the
    // form in another way counts as a cancel.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        m_ok = true;
        close();
    });
    RouteKeysFrom(ProductListView);
    RouteKeysFrom(ContragentsListView);
    resize(800, 700);
}

TEGAISSpravForm::~TEGAISSpravForm() = default;

void TEGAISSpravForm::RequireEGAIS() const
{
    if (!fEGAIS)
        throw std::runtime_error("Не установлен обработчик ЕГАИС");
}

// Opens the form for browsing. The window flag makes it a top-level window even though it has
// Owner as its parent; without it the form would be embedded in Owner.
void TEGAISSpravForm::Show(TEGAIS &aEGAIS, QWidget *Owner)
{
    auto *form = new TEGAISSpravForm(&aEGAIS, Owner);
    form->setWindowFlag(Qt::Window);
    RunModal(form);
}

// show() also comes through here, so a form without a facade throws before it becomes visible.
// Hiding needs no facade and is not checked.
void TEGAISSpravForm::setVisible(bool visible)
{
    if (visible)
        RequireEGAIS();
    TBaseForm::setVisible(visible);
}

// While a list is hidden FillMore gives it at most a first row. This queued call completes the
// first screen once the form is visible and laid out.
void TEGAISSpravForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    QTimer::singleShot(0, this, &TEGAISSpravForm::FillMore);
}

void TEGAISSpravForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    FillMore();
}

// Affects only rows added from now on, because AddNextProduct gives a row its check box as it
// creates it. It must therefore be called before the list is filled.
void TEGAISSpravForm::SetEditMode(bool On)
{
    m_editMode = On;
}

// Leaves the requests tab and the one directory being picked from. Nothing in this code clears
// inChoise again, so a form once used as a picker stays in that mode.
void TEGAISSpravForm::SetPickerTabs(bool Products)
{
    SpravTabControl->setTabVisible(SpravTabControl->indexOf(ProductTabItem), Products);
    SpravTabControl->setTabVisible(SpravTabControl->indexOf(ContragentsTabItem), !Products);
    inChoise = true;
    BottomPanel->show();
}

bool TEGAISSpravForm::RunPicker()
{
    RequireEGAIS();
    m_ok = false;
    // The modal loop may end with the form destroyed; guard is tested first so that m_ok is not
    // read from a dead object.
    QPointer<TEGAISSpravForm> guard(this);
    RunModal(this);
    return guard && m_ok;
}

// Contragent changes only on success. The list is filled by the tab change: making the partners
// tab current emits the signal that runs SpravTabControlChange, which opens the query. GetProduct,
// in contrast, blocks that signal and fills the list itself.
bool TEGAISSpravForm::GetContragent(TEGAISContragent &Contragent)
{
    RequireEGAIS();
    SetPickerTabs(false);
    SetEditMode(false);
    SpravTabControl->setCurrentWidget(ContragentsTabItem);
    if (!RunPicker())
        return false;
    QListWidgetItem *item = ContragentsListView->currentItem();
    if (!item || !item->isSelected())
        return false;
    TEGAISContragent loaded;
    if (!fEGAIS->DBDataModule().LoadContragent(item->data(TagRole).toInt(), loaded))
        return false;
    Contragent = loaded;
    return true;
}

// Picks a single product; Product is assigned only after the chosen row has been loaded. The list
// is filled before the form is shown, so at first it may hold one row, and the rest follow from
// showEvent.
bool TEGAISSpravForm::GetProduct(TEGAISProduct &Product, bool OnlyOnRests)
{
    RequireEGAIS();
    SetPickerTabs(true);
    SetEditMode(false);
    {
        // The choice comes with the fill below, not with the buttons.
        const QSignalBlocker a(AllProductsRadioButton), b(OnRestsProductsRadioButton), t(SpravTabControl);
        (OnlyOnRests ? OnRestsProductsRadioButton : AllProductsRadioButton)->setChecked(true);
        SpravTabControl->setCurrentWidget(ProductTabItem);
    }
    BottomPanel->setVisible(true);
    FillProducts(OnlyOnRests);
    if (!RunPicker())
        return false;
    QListWidgetItem *item = ProductListView->currentItem();
    // A current row is not enough: it must also be selected and not hidden by the filter, so the
    // user never gets a product that is out of sight.
    if (!item || !item->isSelected() || item->isHidden())
        return false;
    TEGAISProduct loaded;
    if (!fEGAIS->DBDataModule().LoadProduct(item->data(TagRole).toInt(), loaded))
        return false;
    Product.Assign(loaded);
    return true;
}

// Picks several products by their check boxes. Products is emptied at the start, so it is empty
// after a cancel too. Edit mode has to be on before FillProducts, or the first rows would come
// without check boxes.
bool TEGAISSpravForm::GetProduct(std::vector<std::unique_ptr<TEGAISProduct>> &Products, bool OnlyOnRests)
{
    RequireEGAIS();
    Products.clear();
    SetPickerTabs(true);
    SetEditMode(true);
    {
        const QSignalBlocker a(AllProductsRadioButton), b(OnRestsProductsRadioButton), t(SpravTabControl);
        (OnlyOnRests ? OnRestsProductsRadioButton : AllProductsRadioButton)->setChecked(true);
        SpravTabControl->setCurrentWidget(ProductTabItem);
    }
    BottomPanel->setVisible(true);
    FillProducts(OnlyOnRests);
    if (!RunPicker())
        return false;
    // Goes by check marks, not selection, so a row checked earlier counts even if the filter hides
    // it now. Products that fail to load are left out: with three checked and one failing, the
    // caller gets two and True; with none loaded, False.
    for (int i = 0; i < ProductListView->count(); ++i) {
        QListWidgetItem *item = ProductListView->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        auto product = std::make_unique<TEGAISProduct>();
        if (fEGAIS->DBDataModule().LoadProduct(item->data(TagRole).toInt(), *product))
            Products.push_back(std::move(product));
    }
    return !Products.empty();
}

// Both lists and cursors are dropped and only the directory of the new tab is opened, so coming
// back to a tab reads its data afresh. Without a facade there is nothing to read.
void TEGAISSpravForm::SpravTabControlChange()
{
    if (!fEGAIS)
        return;
    ProductListView->clear();
    ContragentsListView->clear();
    ProductQuery.reset();
    ContragentQuery.reset();
    QWidget *tab = SpravTabControl->currentWidget();
    // The requests tab has nothing to choose, so even a picker hides its buttons there.
    BottomPanel->setVisible(inChoise && tab != NewTabItem);
    if (tab == ContragentsTabItem) {
        ContragentQuery.emplace(fEGAIS->DBDataModule().GetContragentQuery());
        FillMore();
    } else if (tab == ProductTabItem) {
        FillProducts(OnRestsProductsRadioButton->isChecked());
    }
}

// Restarts the product list for all products or only those in stock. The radio buttons are brought
// in line with the argument under blocked signals, because their handlers call this method;
// inFillProducts makes a nested call return at once. The flag is released before FillMore, which
// does the actual reading.
void TEGAISSpravForm::FillProducts(bool OnlyOnRests)
{
    if (inFillProducts || !fEGAIS)
        return;
    inFillProducts = true;
    ProductQuery.reset();
    {
        const QSignalBlocker a(AllProductsRadioButton), b(OnRestsProductsRadioButton);
        (OnlyOnRests ? OnRestsProductsRadioButton : AllProductsRadioButton)->setChecked(true);
    }
    ProductQuery.emplace(fEGAIS->DBDataModule().GetProductQuery(fEGAIS->FSRARID(), OnlyOnRests));
    ProductListView->clear();
    inFillProducts = false;
    FillMore();
}

// Serves both lists, so scrolling, resizing and showing can all call it without knowing which tab
// is open. Each loop ends when its list has enough rows or its query runs out; the finished query
// is then dropped and later calls skip it. With a filter that matches little, a loop may read its
// query to the end.
void TEGAISSpravForm::FillMore()
{
    // A hidden list has no useful geometry, so it only takes rows while it is empty: the first
    // pass finds count 0 and adds a row, the second finds 1 and stops. Without this limit a fill
    // before showing could read the whole directory.
    auto near = [](QListWidget *list) {
        if (!list->isVisible())
            return list->count() == 0;
        return NearEnd(list);
    };
    while (ProductQuery && near(ProductListView)) {
        if (!ProductQuery->next()) {
            ProductQuery.reset();
            break;
        }
        AddNextProduct();
    }
    while (ContragentQuery && near(ContragentsListView)) {
        if (!ContragentQuery->next()) {
            ContragentQuery.reset();
            break;
        }
        AddNextContragent();
    }
}

// Turns the current record of ProductQuery into a row; FillMore must have moved the query onto a
// record first. The quantity goes through Plain, so a stock of 3 reads "3" and not "3.0000".
void TEGAISSpravForm::AddNextProduct()
{
    db::Query &q = *ProductQuery;
    auto *item = AddRow(ProductListView,
                        {{QStringLiteral("Text"), q["FullName"].toString() + QStringLiteral(" ") + q["Capacity"].toString()},
                         {QStringLiteral("CodText"), QStringLiteral("Код: ") + q["AlcCod"].toString() + QStringLiteral("  ") +
                                                         q["ProducerName"].toString()},
                         {QStringLiteral("ParamText"), QStringLiteral("Крепость: ") + q["AlcVolume"].toString() +
                                                           QStringLiteral(" Код вида АП: ") + q["ProductVCode"].toString()},
                         {QStringLiteral("RestsText"), Plain(q["aQuantity"].toDouble())}});
    // The card and both GetProduct calls load the product by this key.
    item->setData(TagRole, q["Cod"].toInt());
    if (m_editMode) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Rows arrive while a filter may already be set, so each is tested on arrival; otherwise
    // scrolling would bring in rows that do not match.
    ApplyProductFilter(item);
}

// The query serves only as a source of keys here; the name, INN, KPP and address shown come from
// the partner record loaded for each key.
void TEGAISSpravForm::AddNextContragent()
{
    TEGAISContragent c;
    fEGAIS->DBDataModule().LoadContragent((*ContragentQuery)["Cod"].toInt(), c);
    auto *item = AddRow(ContragentsListView,
                        {{QStringLiteral("Text"), c.Name()},
                         {QStringLiteral("CodText"), QStringLiteral("ИНН/КПП: ") + c.INN + QStringLiteral("/") + c.KPP +
                                                         QStringLiteral(" (") + c.ClientRegId + QStringLiteral(")")},
                         {QStringLiteral("ParamText"), QStringLiteral("Адрес: ") + c.AdresDescription}});
    item->setData(TagRole, c.Cod);
}

// m_filter is already trimmed and in lower case, so only the row's text is lowered here: "vodka"
// finds "Vodka 0.5". An empty filter shows every row.
void TEGAISSpravForm::ApplyProductFilter(QListWidgetItem *Item)
{
    Item->setHidden(!m_filter.isEmpty() && !Item->text().toLower().contains(m_filter));
}

// Compares the normalised text, so a trailing space or a change of case alone does not touch the
// list. The selection is cleared because the chosen row may become hidden; check marks are kept.
// Hidden rows leave room, which FillMore fills with further records.
void TEGAISSpravForm::ProductFilterEditChange()
{
    const QString filter = ProductFilterEdit->text().trimmed().toLower();
    if (filter == m_filter)
        return;
    m_filter = filter;
    ProductListView->clearSelection();
    ProductListView->setCurrentItem(nullptr);
    for (int i = 0; i < ProductListView->count(); ++i)
        ApplyProductFilter(ProductListView->item(i));
    FillMore();
}

// Three cases: with check boxes a tap marks the row, while browsing it opens the card, and in a
// single pick it only selects, leaving the choice to OK or a double tap.
void TEGAISSpravForm::ProductListViewItemClick(QListWidgetItem *Item)
{
    if (!Item)
        return;
    if (m_editMode) {
        // A tap anywhere on the item toggles its check glyph.
        Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    if (!inChoise)
        ShowProductCard(Item->data(TagRole).toInt());
}

// With check boxes a double tap must not confirm, as two quick taps there are just two toggles.
void TEGAISSpravForm::ProductListViewItemDoubleClick(QListWidgetItem *Item)
{
    if (inChoise && !m_editMode && Item)
        OkButton->click();
}

void TEGAISSpravForm::ContragentsListViewItemClick(QListWidgetItem *Item)
{
    if (Item && !inChoise)
        ShowContragentCard(Item->data(TagRole).toInt());
}

void TEGAISSpravForm::ShowProductCard(int Cod)
{
    TEGAISProduct p;
    if (!fEGAIS->DBDataModule().LoadProduct(Cod, p))
        return;
    TEGAISContragent producer;
    // A producer with a key is read from the partner directory; one without a key is shown from
    // the data held in the product itself.
    if (p.Producer.Cod > 0)
        fEGAIS->DBDataModule().LoadContragent(p.Producer.Cod, producer);
    else
        producer = p.Producer;
    InfoMemo->setPlainText(QStringList{QStringLiteral("Наименование: ") + p.ShortName,
                                       QStringLiteral("Полное наименование: ") + p.FullName,
                                       QStringLiteral("UnitType: ") + p.UnitType,
                                       QStringLiteral("Код АП: ") + p.AlcCod,
                                       QStringLiteral("Л / %: ") + p.Capacity + QStringLiteral(" / ") + p.AlcVolume,
                                       QStringLiteral("Вид АП: ") + p.ProductVCode,
                                       QStringLiteral("Производитель: ") + producer.FullName,
                                       QStringLiteral("ФСРАРИД: ") + producer.ClientRegId}
                               .join(QLatin1Char('\n')));
    // Only the outer page changes; the lists with their rows and scroll position stay behind the
    // card, and BackButtonClick returns to them.
    MainTabControl->setCurrentWidget(InfoTabItem);
}

void TEGAISSpravForm::ShowContragentCard(int Cod)
{
    TEGAISContragent c;
    if (!fEGAIS->DBDataModule().LoadContragent(Cod, c))
        return;
    InfoMemo->setPlainText(QStringList{QStringLiteral("Наименование: ") + c.ShortName,
                                       QStringLiteral("Полное наименование: ") + c.FullName,
                                       QStringLiteral("ФСРАР ИД: ") + c.ClientRegId,
                                       QStringLiteral("ИНН / КПП: ") + c.INN + QStringLiteral(" / ") + c.KPP,
                                       QStringLiteral("Страна: ") + c.AdresCountry,
                                       QStringLiteral("Регион: ") + c.AdresRegionCode,
                                       QStringLiteral("Адрес: ") + c.AdresDescription,
                                       QStringLiteral("Версия формата: ") + c.VersionWB}
                               .join(QLatin1Char('\n')));
    MainTabControl->setCurrentWidget(InfoTabItem);
}

// Nothing is sent in demo or offline mode, or with an empty field, which just gets the focus. The
// facade is used without a null check, since setVisible does not let the form appear without one.
void TEGAISSpravForm::SendRequestButtonClick()
{
    const TUTM &utm = fEGAIS->UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return;
    }
    const QString value = INNEdit->text().trimmed();
    if (value.isEmpty()) {
        INNEdit->setFocus();
        return;
    }
    bool ok = false;
    // Cleared so that a failure without a message of its own does not show the text of an earlier
    // one.
    fEGAIS->LastErrorMessage.clear();
    try {
        // The flag passed tells what the value is: true for a search by INN, false for a code,
        // which is the FSRARID for a partner and the product code for a product. The last branch
        // takes the remaining button, ProductCodeRadioButton.
        if (ContragentRadioButton->isChecked())
            ok = fEGAIS->queryContragent(true, value);
        else if (ContragentCodeRadioButton->isChecked())
            ok = fEGAIS->queryContragent(false, value);
        else if (ProductRadioButton->isChecked())
            ok = fEGAIS->queryProduct(true, value);
        else
            ok = fEGAIS->queryProduct(false, value);
    } catch (const std::exception &e) {
        // ok is still false here, so the exception's text reaches the user through the same
        // failure message as a refused request.
        fEGAIS->LastErrorMessage = QString::fromUtf8(e.what());
    }
    UserInteraction(this).Message(ok ? QStringLiteral("Запрос отправлен. Ждите ответа ЕГАИС")
                                 : SendFailureText(QStringLiteral("Ошибка отправки запроса.\r\n"), fEGAIS->LastErrorMessage,
                                                   fEGAIS->UTM().LastPostAnswerLost()));
}

// From a card, going back leads to the lists; from the lists it is left to the base form.
void TEGAISSpravForm::BackButtonClick()
{
    if (MainTabControl->currentWidget() == InfoTabItem)
        MainTabControl->setCurrentWidget(SpravTabItem);
    else
        TBaseForm::BackButtonClick();
}

// Ignores a row outside the loaded ones, so Down in an empty list is harmless. The row is made
// current and selected, because the key handling and GetProduct accept a current row only when it
// is also selected.
void TEGAISSpravForm::SelectProductRow(int Row)
{
    if (Row < 0 || Row >= ProductListView->count())
        return;
    ProductListView->setCurrentRow(Row);
    ProductListView->item(Row)->setSelected(true);
}

// Lets the product tab be worked from a keyboard or scanner without focus in the filter field. Key
// and KeyChar are references: zeroing them at the end marks the key as handled, while the early
// returns pass it on unchanged.
void TEGAISSpravForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        TBaseForm::FormKeyDown(Key, KeyChar, Shift);
        return;
    }
    if (MainTabControl->currentWidget() != SpravTabItem || SpravTabControl->currentWidget() != ProductTabItem)
        return;
    QListWidgetItem *current = ProductListView->currentItem();
    const bool selected = current && current->isSelected() && !current->isHidden();
    const int count = ProductListView->count();
    // -1 stands for no usable selection: Up then does nothing and Down starts at row 0. With 5
    // rows, Down on row 4 stays there, as 4 is not less than count - 1.
    const int row = selected ? ProductListView->currentRow() : -1;
    switch (Key) {
    case vk::Back: {
        // Setting the text emits textChanged, so the list is filtered again through
        // ProductFilterEditChange; chopping an empty text changes nothing.
        QString t = ProductFilterEdit->text();
        t.chop(1);
        ProductFilterEdit->setText(t);
        break;
    }
    case vk::Return:
        // With no row selected, Return treats the filter text as a possible scanned excise mark
        // and replaces it with the product code derived from it, which filters the list. Text that
        // is not a mark is left alone.
        if (!selected) {
            QString code = ProductFilterEdit->text().trimmed();
            // The workplace has no register facade: the screen's own derives the code.
            if (IsAlcoExciseMark(code))
                ProductFilterEdit->setText(fEGAIS->GetAPCodFromAM(code));
        } else if (inChoise) {
            OkButton->click();
        } else {
            ShowProductCard(current->data(TagRole).toInt());
        }
        break;
    case vk::Up:
        if (row > 0)
            SelectProductRow(row - 1);
        break;
    case vk::Down:
        if (row < 0)
            SelectProductRow(0);
        else if (row < count - 1)
            SelectProductRow(row + 1);
        break;
    case vk::Home:
        if (count > 1)
            SelectProductRow(0);
        break;
    case vk::End:
        // This is the last row loaded so far, not the last of the query; scrolling down to it can
        // make FillMore add more.
        if (count > 1)
            SelectProductRow(count - 1);
        break;
    default:
        // Printable characters are appended to the filter wherever the focus is, which lets a
        // scanner type into it. Other keys return here without being marked as handled.
        if (!KeyChar.isNull() && KeyChar.isPrint()) {
            ProductFilterEdit->setText(ProductFilterEdit->text() + KeyChar);
            break;
        }
        return;
    }
    Key = 0;
    KeyChar = QChar();
}
