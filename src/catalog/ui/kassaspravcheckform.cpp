/*
 * Shows the products with NoAM set in a searchable list, their linked EGAIS codes as rows beneath
 * them, and a card page to edit one product. FillList only opens the query and empties the list;
 * painting then pulls rows through AddNextProduct until the view is full, so the query stays open
 * in m_query between paints. A row's Tag tells its kind: the product's code on a goods row, -1 on
 * a code row. Clicks, keys and scans all depend on which page of MainTabControl is current, and
 * changes made on the card come back to the list by a row update or a refill.
 */
#include "catalog/ui/kassaspravcheckform.h"

#include "core/userinteraction.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/ui/catalogegaisreference.h"
#include "catalog/ui/goodslistfill.h"
#include "core/ui/baselistform.h"
#include "core/ui/kassaimages.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Goods rows take this height from the shared appearance; setCodeRow lowers its own rows to
// CodeRowHeight.
constexpr int GoodsRowHeight = 95;
constexpr int CodeRowHeight = 80;
constexpr double FillReserve = 10;

// Options may still be null here, which gives the other style.
bool lightStyle()
{
    return Options && Options->KassaClassicStyle();
}

QColor detailColour()
{
    return TextToneColour(TTextTone::Muted);
}

// "0.####"
QString restText(double rest)
{
    // Four decimals are written, then zeros and the point are cut from the end: 12.5 goes
    // "12.5000" to "12.5", and 3 goes "3.0000" to "3." to "3". The test for a point stops the loop
    // there, so 100 keeps its own zeros.
    QString s = QString::number(rest, 'f', 4);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    // A tiny negative rest such as -0.00001 rounds to "-0.0000" and is cut to "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Gives "Short (Full)" when the two names differ, and a single name when one is empty or both are
// equal.
QString goodsName(const QString &shortName, const QString &fullName)
{
    if (shortName.isEmpty())
        return fullName;
    if (fullName.isEmpty() || fullName == shortName)
        return shortName;
    return shortName + QStringLiteral(" (") + fullName + u')';
}

QFont pixelFont(const QFont &base, int px)
{
    QFont f = base;
    f.setPixelSize(px);
    return f;
}

QPushButton *touchButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without focus of its own the button leaves the keyboard where it was when it is pressed, so
    // typing goes on in the same field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

// One code row's texts from the EGAIS product's name, producer, rest and unit.
void setCodeRow(TListViewItem *item, const QString &alcCode, int productCod, const QString &fullName,
                const QString &producer, double rest, bool decalitres, const QString &capacity, const QString &strength,
                bool canEdit)
{
    // -1 marks a code row: the click handler never opens a card for it, and its DeleteImage
    // unlinks the code instead of adding one. The product it belongs to is kept in ProductCode.
    item->Tag = -1;
    item->SetHeight(CodeRowHeight);
    // AlcCode and ProductCode are not drawn; UnlinkProduct reads them back to know which link to
    // delete and to find the row again afterwards.
    item->SetData(QStringLiteral("AlcCode"), alcCode);
    item->SetData(QStringLiteral("ProductCode"), productCod);
    item->SetData(QStringLiteral("NameText"), QStringLiteral("     ") + fullName + QStringLiteral(" / ") + producer);
    // The appearance is shared with goods rows, so the colour and the smaller font are set on this
    // item's own text object.
    if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText"))) {
        name->TextColor = TextToneColour(TTextTone::Success);
        name->Font.setPixelSize(18);
    }
    item->SetData(QStringLiteral("RestsText"),
                  restText(rest) + (decalitres ? QStringLiteral(" дал") : QStringLiteral(" шт")));
    if (auto *r = item->Find<TListItemText>(QStringLiteral("RestsText"))) {
        r->TextColor = TextToneColour(rest > 0 ? TTextTone::Information : TTextTone::Refusal);
        // RestsText is hidden on goods rows and shown on code rows.
        r->Visible = true;
    }
    item->SetData(QStringLiteral("CodText"), QStringLiteral("    ") + alcCode + QStringLiteral(" / ") + capacity +
                                                 QStringLiteral(" / ") + strength + u'%');
    // Set only for a user who may edit. Image 2 stands on code rows, image 11 on goods rows, where
    // the same object adds a link.
    if (canEdit)
        item->SetData(QStringLiteral("DeleteImage"), 2);
}

} // namespace

// Builds both pages, the single row appearance and the handlers. The first selection of "Все" is
// made before the signals are connected, so building the form runs no query; the first load waits
// for showEvent.
TKassaSpravCheckForm::TKassaSpravCheckForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaSpravCheckForm"));
    // Closing destroys the form, which is why the dialog callbacks below hold it through a
    // QPointer and test it first.
    setAttribute(Qt::WA_DeleteOnClose);
    SaveButton = touchButton(QStringLiteral("Сохранить"), QStringLiteral("SaveButton"), this);
    SaveButton->setProperty("role", QStringLiteral("ok"));
    DeleteButton = touchButton(QStringLiteral("Удалить"), QStringLiteral("DeleteButton"), this);
    AddToolBarButton(DeleteButton);
    AddToolBarButton(SaveButton);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);
    ListTabItem = new QWidget;
    ListTabItem->setObjectName(QStringLiteral("ListTabItem"));
    auto *list = new QVBoxLayout(ListTabItem);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 6);
    SearchEdit = new QLineEdit(ListTabItem);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("Поиск по названию, коду, штрихкоду"));
    SearchEdit->setMinimumHeight(TouchButtonHeight);
    SetTextRole(SearchEdit, TTextRole::Body);
    ClearSearchEditButton = touchButton(QStringLiteral("X"), QStringLiteral("ClearSearchEditButton"), ListTabItem);
    bar->addWidget(SearchEdit, 1);
    bar->addWidget(ClearSearchEditButton);
    list->addLayout(bar);

    RestsTypeFilterPanel = new QWidget(ListTabItem);
    RestsTypeFilterPanel->setObjectName(QStringLiteral("RestsTypeFilterPanel"));
    auto *filters = new QHBoxLayout(RestsTypeFilterPanel);
    filters->setContentsMargins(6, 0, 6, 6);
    AllRadioButton = new QRadioButton(QStringLiteral("Все"), RestsTypeFilterPanel);
    NotLinkedRadioButton = new QRadioButton(QStringLiteral("Не сопоставленный"), RestsTypeFilterPanel);
    NoBarcodeCheckBox = new QCheckBox(QStringLiteral("Товары без штрихкода"), RestsTypeFilterPanel);
    AllRadioButton->setObjectName(QStringLiteral("AllRadioButton"));
    NotLinkedRadioButton->setObjectName(QStringLiteral("NotLinkedRadioButton"));
    NoBarcodeCheckBox->setObjectName(QStringLiteral("NoBarcodeCheckBox"));
    // The filters take no focus either, so tapping one does not pull the keyboard from the search
    // field or the list.
    for (QWidget *w : std::initializer_list<QWidget *>{AllRadioButton, NotLinkedRadioButton, NoBarcodeCheckBox}) {
        w->setMinimumHeight(TouchButtonHeight);
        w->setFocusPolicy(Qt::NoFocus);
        SetTextRole(w, TTextRole::Body);
        filters->addWidget(w);
    }
    filters->addStretch(1);
    AllRadioButton->setChecked(true);
    list->addWidget(RestsTypeFilterPanel);

    ProductsListView = new TListView(ListTabItem);
    ProductsListView->setObjectName(QStringLiteral("ProductsListView"));
    ProductsListView->ApplyStyle(TWinStylesDataModule::ListStyle(lightStyle()));
    ProductsListView->SetImages(KassaImageList(lightStyle()));
    ProductsListView->SetCanSwipeDelete(false);
    list->addWidget(ProductsListView, 1);
    MainTabControl->addWidget(ListTabItem);

    InfoTabItem = new QWidget;
    InfoTabItem->setObjectName(QStringLiteral("InfoTabItem"));
    auto *info = new QVBoxLayout(InfoTabItem);
    info->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addWidget(InfoTabItem);
    // A code scanned on the card, wherever its keyboard is, goes to the card
    // as a scan, never into the text of the name or the price; a hand's
    // typing stays in its field.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); }, InfoTabItem);

    // One appearance for both kinds of rows; code rows restyle their texts.
    TListItemAppearance &a = ProductsListView->ItemAppearance();
    // The names given to the objects below are the keys that SetData, Find and the click handler
    // use, so a name changed here must change there too.
    a.Clear();
    const QFont base = ProductsListView->font();
    // Builds one text object from its size, offset and pixel size. A trailing object is placed
    // from the right edge, hence the negative x values, and keeps its distance from that edge when
    // the list changes width.
    auto text = [&](const char *name, double w, double h, double x, double y, int px, bool trailing) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->Width = w;
        t->Height = h;
        t->PlaceOffset = QPointF(x, y);
        t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
        t->Font = pixelFont(base, px);
        t->TextColor = detailColour();
        t->Trimming = TTextTrimming::Character;
        return t;
    };
    auto image = [&](const char *name, double w, double h, double x, double y) {
        TListItemImage *i = a.AddImage(QString::fromLatin1(name));
        i->Width = w;
        i->Height = h;
        i->PlaceOffset = QPointF(x, y);
        i->Align = TListItemAlign::Trailing;
        return i;
    };
    // The name is the main text of the row: it drops the muted colour that text() has just set and
    // may wrap.
    TListItemText *name = text("NameText", 801, 49, 6, 0, 25, false);
    name->TextColor = QColor();
    name->WordWrap = true;
    // Wide enough for the price with its " р.".
    text("PriceText", 200, 38, -90, 48, 28, true)->TextAlign = TListItemAlign::Trailing;
    text("CodText", 468, 21, 27, 49, 15, false);
    text("BarcodeText", 541, 21, 26, 69, 15, false);
    text("RestsText", 140, 30, -96, 40, 30, true)->TextAlign = TListItemAlign::Trailing;
    image("WeightImage", 33, 25, -262, 48);
    image("DeleteImage", 60, 60, -16, 0);
    // Drawn when a saved card redraws its row (a fresh load leaves them out).
    text("DopDataText", 160, 22, -292, 72, 13, true)->TextAlign = TListItemAlign::Trailing;
    image("AlcImage", 30, 25, -300, 48);
    image("FavoriteImage", 30, 25, -330, 48);
    a.SetItemHeight(GoodsRowHeight);

    // Rows are loaded from the paint event, so scrolling down brings in more of them with no
    // scroll handler.
    ProductsListView->OnPainting = [this](QObject *) { ProductsListViewPainting(); };
    // Fits the two long texts to the list's present width, never below 100: a width of 900 gives
    // the name 790 and the barcodes 730, and a width of 200 gives 100 for both.
    ProductsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        const double w = ProductsListView->LocalRect().width();
        if (auto *n = item->Find<TListItemText>(QStringLiteral("NameText")))
            n->Width = std::max(100.0, w - 110);
        if (auto *b = item->Find<TListItemText>(QStringLiteral("BarcodeText")))
            b->Width = std::max(100.0, w - 170);
    };
    // The object is null when the click hit no drawable; the empty name then counts as a click on
    // the row itself.
    ProductsListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        if (index >= 0 && index < ProductsListView->ItemCount())
            ProductsListViewItemClickEx(index, ProductsListView->Items().Item(index), object ? object->Name : QString());
    };
    // Each change of the text refills the list, also when a scan or FormKeyDown sets it, so those
    // paths need not call FillList themselves.
    connect(SearchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { FillList(-1, t); });
    connect(ClearSearchEditButton, &QPushButton::clicked, SearchEdit, &QLineEdit::clear);
    // A filter change drops the search text from the query, the field keeps it.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{AllRadioButton, NotLinkedRadioButton, NoBarcodeCheckBox})
        connect(b, &QAbstractButton::toggled, this, [this, b](bool on) {
            if (on || b == NoBarcodeCheckBox)
                FillList(-1, QString());
        });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    RouteKeysFrom(SearchEdit);
    RouteKeysFrom(ProductsListView);
    MainTabControl->setCurrentWidget(ListTabItem);
    // The list page became current when it was added, before currentChanged was connected, so the
    // header and the buttons have to be set by hand once.
    MainTabControlChange();
}

TKassaSpravCheckForm::~TKassaSpravCheckForm()
{
    // The handlers capture this, and the list is a child widget that is destroyed only after this
    // destructor has run and the form's members are gone. Clearing them keeps a late call from
    // reaching a dead form.
    ProductsListView->OnPainting = nullptr;
    ProductsListView->OnUpdateObjects = nullptr;
    ProductsListView->OnItemClickEx = nullptr;
    CloseQuery();
}

bool TKassaSpravCheckForm::OnListPage() const
{
    return MainTabControl->currentWidget() == ListTabItem;
}

// The first load happens when the program first shows the form. Spontaneous events, such as a
// restore from minimised, and later shows keep the rows that are there.
void TKassaSpravCheckForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FillList(0, SearchEdit->text());
    }
}

// Drops the query together with the flag that says it stands on a row not yet read. One must not
// outlive the other, since AddNextProduct reads the current row straight from m_query.
void TKassaSpravCheckForm::CloseQuery()
{
    m_query.reset();
    m_onRow = false;
}

// Runs on each page switch. The save and delete buttons show only on the card, and only when both
// the user's right and the option allow adding products.
void TKassaSpravCheckForm::MainTabControlChange()
{
    const bool card = MainTabControl->currentWidget() == InfoTabItem;
    HeaderLabel->setText(card ? QStringLiteral("Информация о товаре") : QStringLiteral("Проверка товаров кассы"));
    const bool may = card && UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct();
    SaveButton->setVisible(may);
    DeleteButton->setVisible(may);
}

// Starts a new listing: opens the query, steps to its first row and clears the view, and leaves
// adding rows to the next paint. The first show passes group 0, the searches and filters pass -1.
// The two filters on links and barcodes are not part of the query; AddNextProduct applies them row
// by row.
void TKassaSpravCheckForm::FillList(int GroupCod, const QString &SearchText)
{
    try {
        // The old query goes first, so a failure while building the new one leaves nothing half
        // read behind.
        CloseQuery();
        const int oldIndex = ProductsListView->ItemIndex();
        // The old index would point at another product after the refill.
        ProductsListView->SetItemIndex(-1);
        // With users on, nobody logged in may not edit.
        canEditProduct = UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct();
        // The search text reaches the query only as its bound pattern.
        m_query.emplace(DBKassaDataModule->GetProductQuery(true, false, false, false, -1, false, GroupCod, false,
                                                           SearchText,
                                                           db::SqlCondition(" (Products.NoAM=CAST(1 as BOOL)) ")));
        // Cleared only after the query was built: if that throws, the old rows stay on the screen
        // under the message.
        ProductsListView->ItemsClearTrue();
        m_onRow = m_query->next();
        // With group 0 or -1 the scroll position is kept if a row after the first was selected,
        // for example on a reload after a delete; with row 0 or no row selected the list goes back
        // to the top.
        if (!(oldIndex >= 1 && GroupCod < 1))
            ProductsListView->SetScrollViewPos(0);
        // This repaint is what fills the list, through ProductsListViewPainting.
        ProductsListView->viewport()->update();
        // The list takes the focus even while a search is being typed; FormKeyDown adds further
        // characters to SearchEdit.
        if (OnListPage() && isVisible())
            ProductsListView->setFocus();
    } catch (const std::exception &e) {
        CloseQuery();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("FillList"));
        ShowMessageDialog(QStringLiteral("Ошибка получения списка товаров. Нет доступа к таблице в БД"), this);
    }
}

// Tops up the list from inside its paint event. m_filling stops a paint caused by the added rows
// from starting a second fill over the same query.
void TKassaSpravCheckForm::ProductsListViewPainting()
{
    if (m_filling || QueryEof())
        return;
    m_filling = true;
    try {
        FillGoodsListToView(ProductsListView, FillReserve, [this] { return QueryEof(); }, [this] { AddNextProduct(); });
    } catch (const std::exception &e) {
        // Ends the listing, otherwise each later repaint would run into the same error again.
        CloseQuery();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("FillList"));
        // The message waits for the event loop, because a dialog must not open in the middle of
        // painting. With this as the context object the call is dropped if the form is destroyed
        // first.
        QTimer::singleShot(0, this, [this, text] {
            ShowMessageDialog(QStringLiteral("Ошибка при получении списка товаров:") + text, this);
        });
    }
    // Reached after success and after a caught error alike, so a later FillList can fill again.
    m_filling = false;
}

// Turns the current query row into one goods row followed by a row for each linked code, then
// steps the query. A product with two codes adds three rows in one call, so the fill may run past
// its limit by that much.
void TKassaSpravCheckForm::AddNextProduct()
{
    if (QueryEof())
        return;
    db::Query &q = *m_query;
    const int cod = q["Cod"].toInt();
    struct TLinked {
        QString alcCode, fullName, producer, capacity, strength;
        double rest;
        bool decalitres;
    };
    // The codes are collected before any row is added, since the filter for products without links
    // needs to know whether there are any.
    std::vector<TLinked> linked;
    {
        db::Query codes = DBKassaDataModule->GetProductAlcCodesInfoQuery();
        TCatalogEGAISReference &egais = CatalogEGAISReference();
        codes.bind("FSRARID", egais.FSRARID()).bind("RestsDate", egais.RestsDate()).bind("Cod", cod);
        int unit = -1;
        while (codes.next()) {
            // An EGAIS database without the unit column counts every product as packed.
            if (unit < 0)
                unit = codes.fieldIndex("UnitType");
            const bool packed = unit < 0 || codes[unit].toString() == QLatin1String("Packed");
            // A unit other than "Packed" makes the rest count in decalitres, shown with "дал"
            // instead of "шт".
            linked.push_back({codes["AlcCode"].toString(), codes["FullName"].toString(),
                              codes["ProducerName"].toString(), codes["Capacity"].toString(),
                              codes["AlcVolume"].toString(), codes["Quantity"].toDouble(), !packed});
        }
    }
    // With both filters on, a product is listed only if it has neither a linked code nor a
    // barcode.
    const bool skip = (NotLinkedRadioButton->isChecked() && !linked.empty()) ||
                      (NoBarcodeCheckBox->isChecked() && !q["BarcodesList"].toString().isEmpty());
    if (!skip) {
        TListViewItem *item = ProductsListView->Items().Add();
        item->Tag = cod;
        item->SetData(QStringLiteral("NameText"), goodsName(q["ShortName"].toString(), q["FullName"].toString()));
        item->SetData(QStringLiteral("PriceText"), q["Price"].toCurrency().toString(2) + QStringLiteral(" р."));
        item->SetData(QStringLiteral("CodText"), q["ExtCod"].toString() + QStringLiteral(" / ") + q["ExchangeCod"].toString());
        // Empty parts are dropped, so "a,,b" is shown as "a, b".
        item->SetData(QStringLiteral("BarcodeText"),
                      q["BarcodesList"].toString().split(u',', Qt::SkipEmptyParts).join(QStringLiteral(", ")));
        // The goods row has no rest of its own to show; the rests stand on its code rows.
        if (auto *r = item->Find<TListItemText>(QStringLiteral("RestsText")))
            r->Visible = false;
        if (q["Weight"].toBool())
            item->SetData(QStringLiteral("WeightImage"), 10);
        if (canEditProduct)
            item->SetData(QStringLiteral("DeleteImage"), 11);
        for (const TLinked &l : linked)
            setCodeRow(ProductsListView->Items().Add(), l.alcCode, cod, l.fullName, l.producer, l.rest, l.decalitres,
                       l.capacity, l.strength, canEditProduct);
    }
    // Stepped for skipped products too; otherwise the fill would read the same product for ever.
    m_onRow = q.next();
}

// A click on DeleteImage links a code on a goods row and unlinks it on a code row, if the user may
// edit. A click anywhere else opens the card for goods rows and does nothing more for code rows.
void TKassaSpravCheckForm::ProductsListViewItemClickEx(int ItemIndex, TListViewItem *item, const QString &objectName)
{
    if (!item)
        return;
    // Becomes -1 when a code row is clicked.
    SelectedProductCod = item->Tag;
    if (objectName == QLatin1String("DeleteImage") && canEditProduct) {
        if (item->Tag <= 0)
            UnlinkProduct(ItemIndex);
        else
            LinkProduct(ItemIndex, item->Tag);
        return;
    }
    if (item->Tag > 0)
        OpenCard(item->Tag);
}

// Asks first, then deletes the link in the database and after that its row. The code and the
// product are copied out beforehand, because neither the item nor its index can be relied on once
// the answer comes.
void TKassaSpravCheckForm::UnlinkProduct(int row)
{
    TListViewItem *item = ProductsListView->Items().Item(row);
    const QString alcCode = item->Data(QStringLiteral("AlcCode")).toString();
    const int productCod = item->Data(QStringLiteral("ProductCode")).toInt();
    if (alcCode.isEmpty() || productCod <= 0)
        return;
    QPointer<TKassaSpravCheckForm> guard(this);
    ShowOkCancelDialog(QStringLiteral("Удалить код алкогольной продукции у товара?"), this,
                       [guard, alcCode, productCod] {
                           if (!guard)
                               return;
                           try {
                               // The database goes first: when it throws, the row stays, as the
                               // link still exists.
                               DBKassaDataModule->DeleteProductAlcCode(productCod, alcCode);
                           } catch (const std::exception &e) {
                               ShowFailure(QStringLiteral("Ошибка удаления: "), e, QStringLiteral("UnlinkProduct"));
                               return;
                           }
                           // The row may have moved meanwhile: found again by its values.
                           TListView *list = guard->ProductsListView;
                           for (int i = 0; i < list->ItemCount(); ++i) {
                               TListViewItem *it = list->Items().Item(i);
                               // The product is compared as well as the code, so a row with the
                               // same code under another product is not taken.
                               if (it->Tag <= 0 && it->Data(QStringLiteral("AlcCode")).toString() == alcCode &&
                                   it->Data(QStringLiteral("ProductCode")).toInt() == productCod) {
                                   list->Items().Delete(i);
                                   // The indexes after the deleted row have shifted, so the loop
                                   // must not go on.
                                   break;
                               }
                           }
                           list->viewport()->update();
                       });
}

// Lets the user pick an EGAIS product and stores its code for the goods row. A cancelled choice or
// an empty code changes nothing.
void TKassaSpravCheckForm::LinkProduct(int row, int productCod)
{
    TEGAISProduct egais;
    TCatalogEGAISReference &reference = CatalogEGAISReference();
    if (!reference.PickProduct(this, egais, true) || egais.AlcCod.isEmpty())
        return;
    DBKassaDataModule->AddProductAlcCode(productCod, egais.AlcCod);
    // Put right under its product, before the codes already there: for a product in row 4 the new
    // row is 5. It is inserted after the database call, so an exception there adds no row.
    TListViewItem *item = ProductsListView->Items().Insert(row + 1);
    setCodeRow(item, egais.AlcCod, productCod, egais.FullName, egais.Producer.ShortName,
               reference.ProductRest(egais.AlcCod), egais.Weight(), egais.Capacity, egais.AlcVolume, canEditProduct);
    ProductsListView->viewport()->update();
}

// The frame is made when the first card is opened, so every other method tests ProductEditFrame
// before using it.
void TKassaSpravCheckForm::EnsureEditFrame()
{
    if (ProductEditFrame)
        return;
    ProductEditFrame = new TProductEditFrame(InfoTabItem);
    InfoTabItem->layout()->addWidget(ProductEditFrame);
}

void TKassaSpravCheckForm::OpenCard(int cod)
{
    EnsureEditFrame();
    ProductEditFrame->FillProductInfo(cod);
    // The switch raises currentChanged, which sets the header and the buttons for the card.
    MainTabControl->setCurrentWidget(InfoTabItem);
}

// Rewrites one existing row from a saved product, without a query. Unlike a freshly loaded row it
// also shows the linked codes in CodText, the tax and department line, and the favourite and
// alcohol images.
void TKassaSpravCheckForm::SetGoodsRow(TListViewItem *item, const TProduct &p)
{
    item->SetData(QStringLiteral("NameText"), goodsName(p.ShortName, p.FullName));
    if (p.itsGroup) {
        item->SetData(QStringLiteral("itsGroup"), true);
        item->SetData(QStringLiteral("CodText"), QStringLiteral("Группа товаров"));
        item->SetData(QStringLiteral("AlcImage"), 6);
        // A group has no price, barcodes or tax of its own to draw.
        return;
    }
    item->SetData(QStringLiteral("PriceText"), p.Price.toString(2) + QStringLiteral(" р."));
    item->SetData(QStringLiteral("CodText"),
                  p.ExtCod + QStringLiteral(" / ") + p.ExchangeCod + QStringLiteral(" / ") + p.GetAlcCodes());
    // Nalog is an index into NDSList; one outside it, such as 4 with four entries, gives an empty
    // name instead of reading past the end.
    const QString vat = p.Nalog >= 0 && p.Nalog < int(Options->NDSList.size()) ? Options->NDSList[size_t(p.Nalog)].fName
                                                                              : QString();
    item->SetData(QStringLiteral("DopDataText"), vat + QStringLiteral(" / Отдел: ") + QString::number(p.Department));
    item->SetData(QStringLiteral("FavoriteImage"), p.Hot ? 4 : -1);
    item->SetData(QStringLiteral("AlcImage"), p.itsAlc() ? (p.fNoAM ? 1 : 0) : -1);
    item->SetData(QStringLiteral("BarcodeText"), p.Barcodes.join(QStringLiteral(", ")));
}

// Saves the card and returns to the list. A refused or failed save leaves the card open with what
// was entered. An edited product only has its row rewritten, which keeps the loaded rows and the
// scroll position; a new one, or one with no row found, needs a refill.
void TKassaSpravCheckForm::SaveButtonClick()
{
    if (!ProductEditFrame || !(UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct()))
        return;
    // Read before the save: a stored card is no longer new.
    const bool wasNew = ProductEditFrame->itsNew || ProductEditFrame->Product().Cod <= 0;
    try {
        if (!ProductEditFrame->SaveProduct())
            return;
    } catch (const std::exception &e) {
        ShowMessageDialog(QStringLiteral("Ошибка сохранения товара: ") + QString::fromUtf8(e.what()), this);
        return;
    }
    const int index = ProductsListView->ItemIndex();
    TListViewItem *selected = index >= 0 ? ProductsListView->Items().Item(index) : nullptr;
    // With no row selected, the row is looked up by its Tag, which holds the product's code.
    if (!selected) {
        for (int i = 0; i < ProductsListView->ItemCount(); ++i)
            if (ProductsListView->Items().Item(i)->Tag == ProductEditFrame->Product().Cod)
                selected = ProductsListView->Items().Item(i);
    }
    if (wasNew || !selected)
        FillList(-1, SearchEdit->text());
    else
        SetGoodsRow(selected, ProductEditFrame->Product());
    MainTabControl->setCurrentWidget(ListTabItem);
}

// Deletes the product on the card after a confirmation. The code is captured by value, so the
// answer applies to the product that was asked about.
void TKassaSpravCheckForm::DeleteButtonClick()
{
    if (!ProductEditFrame || ProductEditFrame->Product().Cod <= 0 ||
        !(UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct()))
        return;
    const int cod = ProductEditFrame->Product().Cod;
    QPointer<TKassaSpravCheckForm> guard(this);
    ShowOkCancelDialog(QStringLiteral("Удалить этот товар из справочника?"), this, [guard, cod] {
        if (!guard)
            return;
        try {
            // False leaves the card open and the list as it was.
            if (!DBKassaDataModule->DeleteProduct(cod))
                return;
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка удаления: "), e, QStringLiteral("DeleteProduct"));
            return;
        }
        guard->FillList(-1, guard->SearchEdit->text());
        guard->MainTabControl->setCurrentWidget(guard->ListTabItem);
    });
}

// Goes back one step: from the card to the list, and from the list out of the form, which also
// destroys it.
void TKassaSpravCheckForm::BackButtonClick()
{
    if (!OnListPage()) {
        MainTabControl->setCurrentWidget(ListTabItem);
        return;
    }
    close();
}

// Handles the keys for both pages. Key and KeyChar are zeroed at once, so the caller gets every
// key back as used up; the code below works on the copies.
void TKassaSpravCheckForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
        return;
    }
    const bool list = OnListPage();
    if (key == vk::Return) {
        if (list) {
            // With no row selected, Enter treats the search text as a scan, so a typed weight
            // barcode or excise mark is decoded too. With a row selected it opens the card; the
            // empty object name means Enter never links or unlinks a code.
            const int index = ProductsListView->ItemIndex();
            if (index < 0)
                onReceiveData(SearchEdit->text());
            else
                ProductsListViewItemClickEx(index, ProductsListView->Items().Item(index), QString());
        } else if (!InputText.isEmpty()) {
            // On the card, characters gather in InputText until Enter. It is emptied before the
            // code is handled, so the next code starts from nothing.
            onReceiveData(std::exchange(InputText, QString()));
        }
        InputText.clear();
        return;
    }
    if (key == vk::Back && list) {
        QString text = SearchEdit->text();
        if (!text.isEmpty()) {
            text.chop(1);
            SearchEdit->setText(text);
        }
        return;
    }
    // Only plain characters arrive with key 0; they extend the search text or the code being
    // gathered.
    if (!keyChar.isNull() && key == 0) {
        if (list)
            SearchEdit->setText(SearchEdit->text() + keyChar);
        else
            InputText += keyChar;
        return;
    }
    if (!list) {
        // The card page's keys are the catalogue's: the arrows move the pressed goods kind.
        if ((key == vk::Left || key == vk::Right) && ProductEditFrame && !ProductEditFrame->Product().itsGroup)
            ProductEditFrame->StepKind(key == vk::Left);
        return;
    }
    // The list's keys are the catalogue's.
    const int count = ProductsListView->ItemCount();
    const int index = ProductsListView->ItemIndex();
    const auto select = [this](int to) {
        ProductsListView->SetItemIndex(to);
        ProductsListView->ScrollTo(to);
    };
    // Page Down moves by five. With nothing selected and 20 rows it selects row 5 and goes on to
    // row 10; near the end it stops at the last row, and a list of fewer than six rows without a
    // selection does not move.
    if (key == vk::Next) {
        int from = index;
        if (from < 0 && count >= 6)
            select(from = 5);
        if (from >= 0)
            select(from + 5 < count ? from + 5 : count - 1);
        return;
    }
    // A negative target means that the key does not move the selection.
    const int to = ListKeyTarget(key, count, index);
    if (to >= 0)
        select(to);
}

// Takes a scanned or typed code. A valid EAN becomes the search text on the list page and a new
// barcode on the card. An excise mark is turned into its product code, which is searched for on
// the list or used to fill the card. Anything else is ignored.
void TKassaSpravCheckForm::onReceiveData(const QString &aData)
{
    try {
        QString code = aData;
        // Scanners may end a code with line breaks or a zero character, which would spoil the
        // checks below.
        code.remove(u'\r').remove(u'\n').remove(QChar(0));
        QString mark = code;
        if (IsValidEAN(code)) {
            if (OnListPage()) {
                // The option holds several prefixes, parted by commas or line breaks: "21, 22"
                // gives "21" and " 22", so each is trimmed before the comparison.
                const QStringList prefixes = Options->ProductWeightBarcodePrefix().split(
                    QRegularExpression(QStringLiteral("[,\\r\\n]+")), Qt::SkipEmptyParts);
                for (const QString &prefix : prefixes) {
                    if (prefix.trimmed().isEmpty() || !code.startsWith(prefix.trimmed()))
                        continue;
                    QString goodsCode;
                    double weight = 0;
                    // A weight barcode carries the weight as well, so only the goods code inside
                    // it is searched for. If it can't be parsed the whole code is used; in both
                    // cases the first matching prefix ends the loop.
                    if (ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), code,
                                           Options->ProductWeightBarcodeClearLeadZeros(), goodsCode, weight))
                        code = goodsCode;
                    break;
                }
                SearchEdit->setText(code);
            } else if (ProductEditFrame) {
                // Both card branches change Product() between SetProductData and
                // UpdateProductInfo; keep that order when adding another.
                ProductEditFrame->SetProductData();
                ProductEditFrame->Product().AddBarcode(code);
                ProductEditFrame->UpdateProductInfo();
            }
        } else if (IsAlcoExciseMark(mark)) {
            // Without the shared service object a temporary TEGAIS decodes the mark.
            const QString alcCode = KASSAEGAIS ? KASSAEGAIS->GetAPCodFromAM(mark) : TEGAIS().GetAPCodFromAM(mark);
            if (OnListPage()) {
                SearchEdit->setText(alcCode);
            } else if (ProductEditFrame) {
                TEGAISProduct egais;
                // A code that can't be loaded leaves the card unchanged.
                if (CatalogEGAISReference().LoadProduct(alcCode, egais)) {
                    ProductEditFrame->SetProductData();
                    FillProductFromEGAIS(ProductEditFrame->Product(), egais, false, true);
                    ProductEditFrame->UpdateProductInfo();
                }
            }
        }
    } catch (const std::exception &e) {
        ShowMessageDialog(QStringLiteral("Ошибка обработки ввода:\r") + QString::fromUtf8(e.what()), this);
    }
}
