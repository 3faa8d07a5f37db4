#include "catalog/ui/kassaspravform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/kassaimages.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/flowlayout.h"
#include "core/ui/modalloop.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr double FillReserve = 10;   // rows are read until the last one reaches this far below the view
constexpr int RowHeight = 95;
constexpr int FetchRows = 20;

const db::SqlCondition GroupsOnly(" (CAST(Products.itsGroup as integer)=1) ");
const db::SqlCondition AlcWithMarkFilter("((Products.NotAlc<>CAST(1 as BOOL)) and (Products.NoAm<>CAST(1 as BOOL)))");
const db::SqlCondition AlcWithoutMarkFilter("((Products.NotAlc<>CAST(1 as BOOL)) and (Products.NoAm=CAST(1 as BOOL)))");
const db::SqlCondition NotAlcFilter("(Products.NotAlc=CAST(1 as BOOL))");
const db::SqlCondition WeightFilter("(Products.Weight=CAST(1 as BOOL))");

bool lightStyle()
{
    return Options && Options->KassaClassicStyle();
}

// The colours of the catalogue's texts, each readable on the list of its style.
struct TCatalogColours {
    QColor group, detail, price, rest, restOut, akciz, marked;
};

const TCatalogColours &Colours()
{
    static const TCatalogColours light{QColor(0x5F, 0x5F, 0x5F), QColor(0x5F, 0x5F, 0x5F), QColor(0x00, 0x00, 0xCD),
                                       QColor(0x6A, 0x5A, 0xCD), QColor(0xC0, 0x00, 0x00), QColor(0x4A, 0x70, 0x00),
                                       QColor(0x80, 0x66, 0x00)};
    static const TCatalogColours dark{QColor(0xA9, 0xA9, 0xA9), QColor(0xA9, 0xA9, 0xA9), QColor(0x7C, 0xA8, 0xFF),
                                      QColor(0xA9, 0xA0, 0xFF), QColor(0xFF, 0x7B, 0x7B), QColor(0x9A, 0xCD, 0x32),
                                      QColor(0xFF, 0xE0, 0x40)};
    return lightStyle() ? light : dark;
}

QFont pixelFont(const QFont &base, int px, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(std::max(px, 6));
    f.setBold(bold);
    return f;
}

QString restText(double rest)
{
    QString s = QString::number(rest, 'f', 3);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString joinCodes(const QString &list)
{
    // The database's list is comma-separated without blanks.
    return list.split(u',', Qt::SkipEmptyParts).join(QStringLiteral(", "));
}

QPushButton *touchButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

} // namespace

TKassaSpravForm::TKassaSpravForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaSpravForm"));
    ColumnsButton = touchButton(QStringLiteral("Плитки"), QStringLiteral("ColumnsButton"), this);
    GroupedButton = touchButton(QStringLiteral("Группы"), QStringLiteral("GroupedButton"), this);
    OnRestsButton = touchButton(QStringLiteral("На остатках"), QStringLiteral("OnRestsButton"), this);
    for (QPushButton *b : {ColumnsButton, GroupedButton, OnRestsButton}) {
        b->setCheckable(true);
        AddToolBarButton(b);
    }
    SaveButton = touchButton(QStringLiteral("Сохранить"), QStringLiteral("SaveButton"), this);
    SaveButton->setProperty("role", QStringLiteral("ok"));
    AddToolBarButton(SaveButton);

    MainTabControl = new QStackedWidget(ClientArea());
    MainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    ClientLayout()->addWidget(MainTabControl, 1);

    ListTabItem = new QWidget;
    ListTabItem->setObjectName(QStringLiteral("ListTabItem"));
    auto *list = new QVBoxLayout(ListTabItem);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 6);
    ShowGroupsButton = touchButton(QStringLiteral("Меню"), QStringLiteral("ShowGroupsButton"), ListTabItem);
    SearchEdit = new QLineEdit(ListTabItem);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("Поиск по названию, коду, штрихкоду"));
    SearchEdit->setMinimumHeight(TouchButtonHeight);
    SetTextRole(SearchEdit, TTextRole::Body);
    ClearSearchEditButton = touchButton(QStringLiteral("X"), QStringLiteral("ClearSearchEditButton"), ListTabItem);
    GroupFilterNameLabel = new QLabel(ListTabItem);
    GroupFilterNameLabel->setObjectName(QStringLiteral("GroupFilterNameLabel"));
    SetTextRole(GroupFilterNameLabel, TTextRole::Body, true);
    GroupUpButton = touchButton(QStringLiteral("Вверх"), QStringLiteral("GroupUpButton"), ListTabItem);
    RefreshButton = touchButton(QStringLiteral("Обновить"), QStringLiteral("RefreshButton"), ListTabItem);
    bar->addWidget(ShowGroupsButton);
    bar->addWidget(SearchEdit, 1);
    bar->addWidget(ClearSearchEditButton);
    bar->addWidget(GroupFilterNameLabel);
    bar->addWidget(GroupUpButton);
    bar->addWidget(RefreshButton);
    list->addLayout(bar);
    ExchangeStatusLabel = new QLabel(QStringLiteral("Внимание! Идет фоновое обновление справочника товаров"), ListTabItem);
    ExchangeStatusLabel->setObjectName(QStringLiteral("ExchangeStatusLabel"));
    ExchangeStatusLabel->setProperty("role", QStringLiteral("error"));
    ExchangeStatusLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(ExchangeStatusLabel, TTextRole::Body, true);
    ExchangeStatusLabel->hide();
    list->addWidget(ExchangeStatusLabel);

    ProductsListView = new TListView(ListTabItem);
    ProductsListView->setObjectName(QStringLiteral("ProductsListView"));
    ProductsListView->ApplyStyle(TWinStylesDataModule::ListStyle(lightStyle()));
    ProductsListView->SetImages(KassaImageList(lightStyle()));
    ProductsListView->SetCanSwipeDelete(false);
    list->addWidget(ProductsListView, 1);
    ProductsListToolBar = new QWidget(ListTabItem);
    ProductsListToolBar->setObjectName(QStringLiteral("ProductsListToolBar"));
    new TFlowLayout(ProductsListToolBar, 6);   // the buttons wrap on a narrow screen
    // Its buttons come with the editing of the catalogue.
    ProductsListToolBar->hide();
    list->addWidget(ProductsListToolBar);
    MainTabControl->addWidget(ListTabItem);

    // The groups drawer over the left side of the list page.
    GroupsMultiView = new QWidget(ListTabItem);
    GroupsMultiView->setObjectName(QStringLiteral("GroupsMultiView"));
    GroupsMultiView->setAttribute(Qt::WA_StyledBackground);
    auto *drawer = new QVBoxLayout(GroupsMultiView);
    drawer->setContentsMargins(0, 0, 0, 0);
    GroupsListView = new TListView(GroupsMultiView);
    GroupsListView->setObjectName(QStringLiteral("GroupsListView"));
    GroupsListView->ApplyStyle(TWinStylesDataModule::ListStyle(lightStyle()));
    GroupsListView->SetImages(KassaImageList(lightStyle()));
    GroupsListView->SetCanSwipeDelete(false);
    GroupsListView->ItemAppearance().SetItemHeight(60);
    GroupsListView->ItemAppearance().SetHeaderHeight(48);
    {
        TListItemAppearance &a = GroupsListView->ItemAppearance();
        a.Clear();
        TListItemImage *image = a.AddImage(QStringLiteral("Image"));
        image->Width = 36;
        image->Height = 36;
        image->VertAlign = TListItemAlign::Center;
        TListItemText *text = a.AddText(QStringLiteral("Text"));
        text->PlaceOffset = QPointF(46, 0);
        text->Font = pixelFont(GroupsListView->font(), 20);
        text->Trimming = TTextTrimming::Character;
    }
    drawer->addWidget(GroupsListView);
    GroupsMultiView->hide();
    GroupsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            GroupsListViewItemClick(item->Tag);
    };

    InfoTabItem = new QWidget;
    InfoTabItem->setObjectName(QStringLiteral("InfoTabItem"));
    auto *info = new QVBoxLayout(InfoTabItem);
    info->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addWidget(InfoTabItem);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    ProductsListView->OnPainting = [this](QObject *) { ProductsListViewPainting(); };
    ProductsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) { ProductsListViewUpdateObjects(item); };
    ProductsListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        if (InColumns() || index < 0 || index >= ProductsListView->ItemCount())
            return;
        ProductsListViewItemClickEx(index, ProductsListView->Items().Item(index), object ? object->Name : QString());
    };
    ProductsListView->OnColumnClick = [this](QObject *, int column, double, double, TListViewItem *item,
                                             const QString &) {
        if (InColumns())
            OnColumnClick(item, column);
    };
    connect(SearchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        FillList(fGroupCod, text, Currency());
    });
    connect(ClearSearchEditButton, &QPushButton::clicked, SearchEdit, &QLineEdit::clear);
    connect(ShowGroupsButton, &QPushButton::clicked, this, [this] { ShowGroups(); });
    connect(GroupUpButton, &QPushButton::clicked, this, [this] { GroupUpButtonClick(); });
    connect(RefreshButton, &QPushButton::clicked, this, [this] { FillList(fGroupCod, SearchEdit->text(), Currency()); });
    connect(ColumnsButton, &QPushButton::clicked, this, [this] { ColumnsButtonClick(); });
    connect(GroupedButton, &QPushButton::clicked, this, [this] { GroupedButtonClick(); });
    connect(OnRestsButton, &QPushButton::clicked, this, [this] { FillList(-1, QString(), Currency()); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    RouteKeysFrom(SearchEdit);
    RouteKeysFrom(ProductsListView);

    OnRestsButton->setVisible(Options->RestsControlType() > 0 && UserHasRight(&TUser::ShowRests));
    GroupFilterNameLabel->hide();
    GroupUpButton->hide();
    BuildServicePage();
    MainTabControl->setCurrentWidget(ListTabItem);
    MainTabControlChange();
}

TKassaSpravForm::~TKassaSpravForm()
{
    // The list's hooks must not reach a half-destroyed form.
    ProductsListView->OnPainting = nullptr;
    ProductsListView->OnUpdateObjects = nullptr;
    ProductsListView->OnItemClickEx = nullptr;
    ProductsListView->OnColumnClick = nullptr;
    GroupsListView->OnItemClick = nullptr;
    CloseQuery();
}

bool TKassaSpravForm::OnListPage() const
{
    return MainTabControl->currentWidget() == ListTabItem;
}

bool TKassaSpravForm::InColumns() const
{
    return onlyFavorites ? Options->ProductListFavoritesInColumns() : Options->ProductListInColumns();
}

bool TKassaSpravForm::Grouped() const
{
    return onlyFavorites ? Options->ProductListFavoritesGrouped() : Options->ProductListGrouped();
}

bool TKassaSpravForm::ShowRestsAllowed() const
{
    return Options->RestsControlType() > 0 && UserHasRight(&TUser::ShowRests);
}

void TKassaSpravForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (!event->spontaneous() && !inEditProduct && !m_query)
        FillList(0, SearchEdit->text(), PriceFilter);
}

void TKassaSpravForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    GroupsMultiView->setGeometry(0, 0, std::min(420, ListTabItem->width()), ListTabItem->height());
    // Tiles are laid out for the width they were made at.
    if (m_query && InColumns() && event->size().width() != m_lastWidth)
        QTimer::singleShot(0, this, [guard = QPointer<TKassaSpravForm>(this)] {
            if (guard)
                guard->FillList(guard->fGroupCod, guard->SearchEdit->text(), guard->PriceFilter);
        });
    m_lastWidth = event->size().width();
}

void TKassaSpravForm::CloseQuery()
{
    m_query.reset();
    m_onRow = false;
    m_makePage = nullptr;
    m_pageOffset = 0;
    m_pageRead = 0;
}

void TKassaSpravForm::QueryNext()
{
    if (!m_query)
        return;
    m_onRow = m_query->next();
    if (!m_onRow && m_makePage && m_pageRead == FetchRows) {
        m_pageOffset += FetchRows;
        m_query.emplace(m_makePage(m_pageOffset));
        m_pageRead = 0;
        m_onRow = m_query->next();
    }
    if (m_onRow)
        ++m_pageRead;
}

void TKassaSpravForm::SetRowAppearance()
{
    TListItemAppearance &a = ProductsListView->ItemAppearance();
    a.Clear();
    const QFont base = ProductsListView->font();
    const TCatalogColours &c = Colours();
    auto text = [&](const char *name, double w, double h, double x, double y, int px, QColor colour, bool trailing) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->Width = w;
        t->Height = h;
        t->PlaceOffset = QPointF(x, y);
        t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
        t->Font = pixelFont(base, px);
        if (colour.isValid())
            t->TextColor = colour;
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
    text("NameText", 865, 49, 6, 0, Options->ListTextFontSize(), QColor(), false);
    text("CodText", 420, 21, 27, 49, 15, c.detail, false);
    text("BarcodeText", 541, 21, 26, 69, 15, c.detail, false);
    TListItemText *price = text("PriceText", 206, 53, -4, 40, 35, c.price, true);
    price->TextAlign = TListItemAlign::Trailing;
    price->SelectedTextColor = c.price;
    text("DopDataText", 121, 22, -208, 72, 13, c.detail, true);
    text("RestsText", 150, 20, -333, 74, 15, c.rest, true)->TextAlign = TListItemAlign::Trailing;
    image("AlcImage", 30, 25, -208, 48);
    image("FavoriteImage", 30, 25, -238, 48);
    image("WeightImage", 33, 25, -270, 48);
    text("AkcizText", 22, 25, -215, 48, 18, c.akciz, true);
    text("MarkedText", 26, 25, -304, 48, 18, c.marked, true);
    image("EditGroupImage", 70, 65, -3, 16);
    a.SetItemHeight(RowHeight);
}

void TKassaSpravForm::FillList(int GroupCod, const QString &SearchText, Currency aPriceFilter)
{
    try {
        CloseQuery();
        const int oldIndex = ProductsListView->ItemIndex();
        ProductsListView->SetItemIndex(-1);
        ColumnsButton->setChecked(InColumns());
        GroupedButton->setChecked(Grouped());

        const bool tiles = InColumns();
        if (tiles) {
            ProductsListView->ItemAppearance().Clear();
            ProductsListView->SetAutoColumns(true);
            ProductsListView->SetColumnWidth(Options->ProductListColumnWidth());
            ProductsListView->ItemAppearance().SetItemHeight(Options->ProductListColumnWidth());
        } else {
            ProductsListView->SetAutoColumns(false);
            SetRowAppearance();
        }

        fGroupCod = GroupCod;
        GroupFilterNameLabel->setVisible(GroupCod > 0);
        GroupUpButton->setVisible(GroupCod > 0);
        GroupFilterNameLabel->setText(DBKassaDataModule->GetGroupName(GroupCod));

        const bool wholeCatalogue = !SearchText.isEmpty() || aPriceFilter > Currency();
        const int group = wholeCatalogue ? 0 : GroupCod;
        const bool topLevel = !wholeCatalogue && GroupCod <= 0 && Grouped();
        // The search text reaches the query only as its bound, escaped pattern.
        const bool paged = DBKassaDataModule->KassaDatabase.isPostgres();
        const bool withRests = ShowRestsAllowed();
        const bool onRests = OnRestsButton->isVisible() && OnRestsButton->isChecked();
        auto page = [=, favorites = onlyFavorites, plu = PluListCod, filter = extFilter](int offset) {
            return DBKassaDataModule->GetProductQuery(true, withRests, favorites, onRests, plu, topLevel, group, false,
                                                      SearchText, filter, aPriceFilter, paged ? FetchRows : 0, offset);
        };
        m_query.emplace(page(0));
        if (paged)
            m_makePage = page;
        ProductsListView->ItemsClearTrue();
        QueryNext();
        m_lastWidth = width();

        // Back at the same place after a reload of the first fetched rows.
        ProductsListView->SetScrollViewPos(0);
        if (oldIndex > 0 && GroupCod <= 0 && oldIndex < FetchRows) {
            ProductsListView->BeginUpdate();
            while (!QueryEof() && ProductsListView->ItemCount() <= oldIndex) {
                if (tiles)
                    AddNextProductWithColumns();
                else
                    AddNextProduct();
            }
            ProductsListView->EndUpdate();
            if (oldIndex < ProductsListView->ItemCount())
                ProductsListView->ScrollTo(oldIndex);
        }
        ProductsListView->viewport()->update();
        if (OnListPage() && isVisible())
            ProductsListView->setFocus();
    } catch (const std::exception &e) {
        CloseQuery();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("FillList"));
        UserInteraction().Message(QStringLiteral("Ошибка при получении списка товаров:") + text);
    }
}

void TKassaSpravForm::ProductsListViewPainting()
{
    if (m_filling || QueryEof())
        return;
    m_filling = true;
    try {
        const double limit = ProductsListView->LocalRect().height() + FillReserve;
        auto lastBottom = [this] {
            const int count = ProductsListView->ItemCount();
            return count == 0 ? -1.0 : ProductsListView->GetItemRect(count - 1).bottom();
        };
        ProductsListView->BeginUpdate();
        while (!QueryEof() && lastBottom() <= limit) {
            if (InColumns())
                AddNextProductWithColumns();
            else
                AddNextProduct();
        }
        ProductsListView->EndUpdate();
    } catch (const std::exception &e) {
        ProductsListView->EndUpdate();
        CloseQuery();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("FillList"));
        QTimer::singleShot(0, this, [text] {
            UserInteraction().Message(QStringLiteral("Ошибка при получении списка товаров:") + text);
        });
    }
    m_filling = false;
}

void TKassaSpravForm::AddNextProduct()
{
    if (QueryEof())
        return;
    db::Query &q = *m_query;
    const TCatalogColours &c = Colours();
    TListViewItem *item = ProductsListView->Items().Add();
    item->Tag = q["Cod"].toInt();
    const QString shortName = q["ShortName"].toString();
    const bool group = q["itsGroup"].toBool();
    item->SetData(QStringLiteral("NameText"), shortName.isEmpty() ? q["FullName"].toString() : shortName);
    item->SetData(QStringLiteral("itsGroup"), group);
    auto *rests = item->Find<TListItemText>(QStringLiteral("RestsText"));
    if (group) {
        item->SetData(QStringLiteral("CodText"), QStringLiteral("Группа товаров"));
        item->SetData(QStringLiteral("AlcImage"), 6);
        if (!InChoise)
            item->SetData(QStringLiteral("EditGroupImage"), 12);
        if (rests)
            rests->Visible = false;
        if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText")))
            name->TextColor = c.group;
    } else {
        item->SetData(QStringLiteral("PriceText"), q["Price"].toCurrency().toString(2));
        QStringList codes;
        codes << q["ExtCod"].toString() << q["Article"].toString() << q["ExchangeCod"].toString()
              << joinCodes(q["AlcCodesList"].toString());
        item->SetData(QStringLiteral("CodText"), codes.join(QStringLiteral(" / ")));
        const int nalog = q["Nalog"].toInt();
        QString dop = nalog >= 0 && nalog < int(Options->NDSList.size()) ? Options->NDSList[size_t(nalog)].fName : QString();
        int department = q["Department"].toInt();
        if (department == 0)
            department = Options->DefaultDepartment();
        dop += QStringLiteral(" / Отд: ") + QString::number(department);
        if (!q["ExchangeCod"].toString().isEmpty())
            dop += QStringLiteral(" / имп");
        item->SetData(QStringLiteral("DopDataText"), dop);
        const bool showRest = ShowRestsAllowed() && !q["DontCheckRests"].toBool();
        if (rests) {
            rests->Visible = showRest;
            if (showRest) {
                const double rest = q["Quantity"].toDouble();
                rests->Text = QStringLiteral("Остаток: ") + restText(rest);
                rests->TextColor = rest <= 0 ? c.restOut : c.rest;
            }
        }
        if (q["Hot"].toBool())
            item->SetData(QStringLiteral("FavoriteImage"), 4);
        if (q["Weight"].toBool())
            item->SetData(QStringLiteral("WeightImage"), 10);
        const bool notAlc = q["NotAlc"].toBool();
        if (notAlc) {
            if (q["ItemType"].toInt() == 2)
                item->SetData(QStringLiteral("AkcizText"), QStringLiteral("A"));
            if (q["MarkedType"].toInt() != int(mtNotMarked))
                item->SetData(QStringLiteral("MarkedText"), QStringLiteral("M"));
        } else {
            item->SetData(QStringLiteral("AlcImage"), q["NoAM"].toBool() ? 1 : 0);
        }
        item->SetData(QStringLiteral("BarcodeText"), joinCodes(q["BarcodesList"].toString()));
    }
    ProductsListViewUpdateObjects(item);
    QueryNext();
}

void TKassaSpravForm::AddNextProductWithColumns()
{
    if (QueryEof())
        return;
    const TCatalogColours &c = Colours();
    TListViewItem *row = ProductsListView->Items().Add();
    const double w = ProductsListView->ColumnWidth();
    const double h = ProductsListView->ItemAppearance().ItemHeight();
    const int fontSize = Options->ListTextFontSize();
    const QFont base = ProductsListView->font();
    int tiles = 0;
    for (int i = 1; i <= ProductsListView->Columns() && !QueryEof(); ++i) {
        db::Query &q = *m_query;
        const QString n = QString::number(i);
        const double x = (i - 1) * w + i * ProductsListView->ColumnOffset() - 10;
        const bool group = q["itsGroup"].toBool();
        const QString shortName = q["ShortName"].toString();

        TListItemImage *cell = row->AddImage(QStringLiteral("Cell") + n);
        cell->Width = w;
        cell->Height = h - 5;
        cell->PlaceOffset = QPointF(x, 0);
        cell->ScalingMode = TImageScalingMode::Stretch;
        cell->ImageIndex = 7;
        TListItemText *name = row->AddText(QStringLiteral("NameText") + n);
        name->Width = w - 15;
        name->Height = group ? h - 68 : 0.7 * h;
        name->PlaceOffset = QPointF(x + 5, 8);
        name->TextAlign = TListItemAlign::Center;
        name->TextVertAlign = TListItemAlign::Leading;
        name->WordWrap = true;
        name->Font = pixelFont(base, fontSize, group);
        if (group) {
            name->TextColor = c.group;
            TListItemImage *image = row->AddImage(QStringLiteral("GroupImage") + n);
            image->Width = w;
            image->Height = h / 2;
            image->PlaceOffset = QPointF(x, h / 2 - 5);
            image->ImageIndex = 6;
            row->SetData(QStringLiteral("itsGroup") + n, true);
        } else {
            TListItemText *price = row->AddText(QStringLiteral("PriceText") + n);
            price->Width = w - 15;
            price->Height = 0.2 * h;
            price->VertAlign = TListItemAlign::Trailing;
            price->PlaceOffset = QPointF(x, -10);
            price->TextAlign = TListItemAlign::Trailing;
            price->TextColor = c.price;
            price->SelectedTextColor = c.price;
            price->Font = pixelFont(base, fontSize, true);
            price->Text = q["Price"].toCurrency().toString(2);
            if (q["Hot"].toBool()) {
                TListItemImage *fav = row->AddImage(QStringLiteral("FavoriteImage") + n);
                fav->Width = 40;
                fav->Height = 0.15 * h;
                fav->VertAlign = TListItemAlign::Trailing;
                fav->PlaceOffset = QPointF(x + 50, -10);
                fav->ImageIndex = 4;
            }
            if (!q["NotAlc"].toBool()) {
                TListItemImage *alc = row->AddImage(QStringLiteral("AlcImage") + n);
                alc->Width = 40;
                alc->Height = 0.15 * h;
                alc->VertAlign = TListItemAlign::Trailing;
                alc->PlaceOffset = QPointF(x + 10, -10);
                alc->ImageIndex = q["NoAM"].toBool() ? 1 : 0;
            }
        }
        row->SetData(QStringLiteral("NameText") + n, shortName.isEmpty() ? q["FullName"].toString() : shortName);
        row->SetData(QStringLiteral("ProductCod") + n, q["Cod"].toInt());
        ++tiles;
        QueryNext();
    }
    row->Tag = tiles;
}

void TKassaSpravForm::ProductsListViewUpdateObjects(TListViewItem *item)
{
    if (!item || InColumns())
        return;
    const double w = ProductsListView->LocalRect().width();
    auto width = [item](const char *name, double value) {
        if (auto *d = item->FindDrawable(QString::fromLatin1(name)))
            d->Width = std::max(40.0, value);
    };
    // The code lines end before the marks and the rest at the right.
    width("NameText", w - 20);
    width("CodText", w - 370);
    width("BarcodeText", w - 520);
    if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText"))) {
        const int size = Options->ListTextFontSize();
        name->Font = pixelFont(name->Font, size);
        name->WordWrap = size < 20;
        if (item->Data(QStringLiteral("itsGroup")).toBool())
            name->TextColor = Colours().group;
    }
}

void TKassaSpravForm::ShowGroups()
{
    GroupsListView->BeginUpdate();
    GroupsListView->Items().Clear();
    auto add = [this](int tag, const QString &text, int image) {
        TListViewItem *item = GroupsListView->Items().Add();
        item->Tag = tag;
        item->SetText(text);
        if (image >= 0)
            item->SetImageIndex(image);
    };
    add(AllGoodsTag, QStringLiteral("Все товары"), -1);
    add(AlcWithMarkTag, QStringLiteral("Алкоголь с маркой"), 0);
    add(AlcWithoutMarkTag, QStringLiteral("Алкоголь без марки (пиво)"), 1);
    add(NotAlcTag, QStringLiteral("Не алкоголь"), -1);
    add(WeightTag, QStringLiteral("Весовой/Разливной"), 10);
    TListViewItem *header = GroupsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->Tag = -1000;
    header->SetText(QStringLiteral("Группы"));
    try {
        db::Query q = DBKassaDataModule->GetProductGroupsQuery();
        while (q.next())
            add(q["Cod"].toInt(), q["ShortName"].toString(), 6);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Groups"));
    }
    GroupsListView->EndUpdate();
    GroupsMultiView->setGeometry(0, 0, std::min(420, ListTabItem->width()), ListTabItem->height());
    GroupsMultiView->raise();
    GroupsMultiView->show();
}

void TKassaSpravForm::GroupsListViewItemClick(int tag)
{
    switch (tag) {
    case AllGoodsTag:
        GroupFilterNameLabel->clear();
        extFilter = db::SqlCondition();
        FillList(-1, QString(), Currency());
        break;
    case AlcWithMarkTag:
    case AlcWithoutMarkTag:
    case NotAlcTag:
    case WeightTag:
        extFilter = tag == AlcWithMarkTag      ? AlcWithMarkFilter
                    : tag == AlcWithoutMarkTag ? AlcWithoutMarkFilter
                    : tag == NotAlcTag         ? NotAlcFilter
                                               : WeightFilter;
        FillList(fGroupCod, QString(), Currency());
        break;
    default:
        if (tag >= 0)
            FillList(tag, QString(), Currency());
        break;
    }
    GroupsMultiView->hide();
}

void TKassaSpravForm::GroupUpButtonClick()
{
    if (fGroupCod <= 0)
        return;
    TProduct group;
    int parent = -1;
    if (DBKassaDataModule->LoadProduct(fGroupCod, group) && group.GroupCod > 0)
        parent = group.GroupCod;
    FillList(parent, QString(), Currency());
}

void TKassaSpravForm::EnsureEditFrame()
{
    if (ProductEditFrame)
        return;
    ProductEditFrame = new TProductEditFrame(InfoTabItem);
    InfoTabItem->layout()->addWidget(ProductEditFrame);
}

void TKassaSpravForm::OpenCard(int cod)
{
    EnsureEditFrame();
    ProductEditFrame->FillProductInfo(cod);
    MainTabControl->setCurrentWidget(InfoTabItem);
}

void TKassaSpravForm::SaveButtonClick()
{
    // The button's visibility is not the check: keys reach here too.
    if (!ProductEditFrame || !(UserHasRight(&TUser::addProduct) || UserHasRight(&TUser::EditProduct)))
        return;
    // Read before the save: a stored card is no longer new.
    const bool wasNew = ProductEditFrame->itsNew || ProductEditFrame->Product().Cod <= 0;
    if (!ProductEditFrame->SaveProduct())
        return;
    if (inEditProduct) {
        EndChoice();
        return;
    }
    const int index = ProductsListView->ItemIndex();
    if (wasNew || index < 0 || index >= ProductsListView->ItemCount()) {
        FillList(fGroupCod, SearchEdit->text(), PriceFilter);
    } else {
        UpdateListItem(ProductsListView->Items().Item(index), ProductEditFrame->Product());
    }
    MainTabControl->setCurrentWidget(ListTabItem);
}

void TKassaSpravForm::UpdateListItem(TListViewItem *item, const TProduct &p)
{
    if (!item)
        return;
    if (InColumns()) {
        // The tile of that code, rebuilt as a new tile would be: the row is read again.
        for (int i = 1; i <= item->Tag; ++i)
            if (item->Data(QStringLiteral("ProductCod") + QString::number(i)).toInt() == p.Cod) {
                FillList(fGroupCod, SearchEdit->text(), PriceFilter);
                return;
            }
        return;
    }
    const TCatalogColours &c = Colours();
    item->Tag = p.Cod;
    item->SetData(QStringLiteral("NameText"), p.ShortName.isEmpty() ? p.FullName : p.ShortName);
    item->SetData(QStringLiteral("itsGroup"), p.itsGroup);
    if (p.itsGroup) {
        item->SetData(QStringLiteral("CodText"), QStringLiteral("Группа товаров"));
        item->SetData(QStringLiteral("AlcImage"), 6);
        if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText")))
            name->TextColor = c.group;
    } else {
        item->SetData(QStringLiteral("PriceText"), p.Price.toString(2));
        item->SetData(QStringLiteral("CodText"), p.ExtCod + QStringLiteral(" / ") + p.ExchangeCod +
                                                     QStringLiteral(" / ") + p.AlcCodes.join(QStringLiteral(", ")));
        const QString vat = p.Nalog >= 0 && p.Nalog < int(Options->NDSList.size()) ? Options->NDSList[size_t(p.Nalog)].fName
                                                                                  : QString();
        item->SetData(QStringLiteral("DopDataText"), vat + QStringLiteral(" / Отдел: ") + QString::number(p.Department));
        item->SetData(QStringLiteral("FavoriteImage"), p.Hot ? 4 : -1);
        item->SetData(QStringLiteral("WeightImage"), p.Weight ? 10 : -1);
        if (p.itsAlc())
            item->SetData(QStringLiteral("AlcImage"), p.fNoAM ? 1 : 0);
        else
            item->SetData(QStringLiteral("AlcImage"), -1);
        item->SetData(QStringLiteral("AkcizText"), !p.itsAlc() && p.ItemType() == 2 ? QStringLiteral("A") : QString());
        item->SetData(QStringLiteral("BarcodeText"), p.Barcodes.join(QStringLiteral(", ")));
        // A redrawn row shows no rest until the next reload.
        if (auto *rests = item->Find<TListItemText>(QStringLiteral("RestsText")))
            rests->Visible = false;
    }
    item->Invalidate();
}

bool TKassaSpravForm::EditProduct(TProduct &aProduct)
{
    EnsureEditFrame();
    ProductEditFrame->Product().Assign(aProduct);
    ProductEditFrame->Product().Cod = aProduct.Cod;
    ProductEditFrame->FillProductInfo(aProduct.Cod);
    inEditProduct = true;
    MainTabControl->setCurrentWidget(InfoTabItem);
    m_modalOk = false;
    QPointer<TKassaSpravForm> guard(this);
    RunModal(this);
    if (!guard || !m_modalOk)
        return false;
    aProduct.Assign(ProductEditFrame->Product());
    aProduct.Cod = ProductEditFrame->Product().Cod;
    return true;
}

void TKassaSpravForm::EndChoice()
{
    m_modalOk = true;
    close();
}

void TKassaSpravForm::ProductsListViewItemClickEx(int ItemIndex, TListViewItem *item, const QString &objectName)
{
    if (!item)
        return;
    SelectedProductCod = item->Tag;
    const bool group = item->Data(QStringLiteral("itsGroup")).toBool();
    const int cod = item->Tag;
    if (group && !InChoise && objectName == QLatin1String("EditGroupImage")) {
        OpenCard(cod);
        return;
    }
    if (!InChoise) {
        if (group)
            FillList(cod, QString(), Currency());
        else
            OpenCard(cod);
        return;
    }
    if (inGroupChoise) {
        if (UserInteraction().Question(QStringLiteral("Выбрать группу?\r\n  Отмена - войти в группу"),
                                       {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0) {
            EndChoice();
        } else {
            SelectedProductCod = 0;
            FillList(cod, QString(), Currency());
        }
        return;
    }
    if (group) {
        SelectedProductCod = 0;
        FillList(cod, QString(), Currency());
    } else {
        EndChoice();
    }
}

void TKassaSpravForm::OnColumnClick(TListViewItem *item, int Column)
{
    if (!item || Column < 1 || Column > item->Tag)
        return;
    const QString n = QString::number(Column);
    const int cod = item->Data(QStringLiteral("ProductCod") + n).toInt();
    const bool group = item->Data(QStringLiteral("itsGroup") + n).toBool();
    SelectedProductCod = cod;
    if (!InChoise) {
        if (group && Options->ProductListGrouped())
            FillList(cod, QString(), Currency());
        else
            OpenCard(cod);
        return;
    }
    if (inGroupChoise) {
        if (UserInteraction().Question(QStringLiteral("Выбрать группу?\r\n  Отмена - войти в группу"),
                                       {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0) {
            EndChoice();
        } else {
            SelectedProductCod = 0;
            FillList(cod, QString(), Currency());
        }
        return;
    }
    if (group) {
        SelectedProductCod = 0;
        FillList(cod, QString(), Currency());
    } else {
        EndChoice();
    }
}

void TKassaSpravForm::Timer1Timer()
{
    // Never waits: a download holding the lock only shows the warning.
    if (!Critical)
        return;
    if (Critical->ExchangeCriticalSection.tryLock()) {
        Critical->ExchangeCriticalSection.unlock();
        ExchangeStatusLabel->hide();
    } else {
        ExchangeStatusLabel->show();
    }
}

void TKassaSpravForm::ColumnsButtonClick()
{
    if (onlyFavorites)
        Options->SetProductListFavoritesInColumns(ColumnsButton->isChecked());
    else
        Options->SetProductListInColumns(ColumnsButton->isChecked());
    FillList(-1, QString(), Currency());
}

void TKassaSpravForm::GroupedButtonClick()
{
    if (onlyFavorites)
        Options->SetProductListFavoritesGrouped(GroupedButton->isChecked());
    else
        Options->SetProductListGrouped(GroupedButton->isChecked());
    FillList(-1, QString(), Currency());
}

void TKassaSpravForm::MainTabControlChange()
{
    const bool list = OnListPage();
    GroupedButton->setVisible(list);
    ColumnsButton->setVisible(list);
    OnRestsButton->setVisible(list && (InChoise ? Options->UseRests() : true) && ShowRestsAllowed());
    const bool card = MainTabControl->currentWidget() == InfoTabItem;
    HeaderLabel->setText(list   ? (InChoise && !m_caption.isEmpty() ? m_caption : QStringLiteral("Товары на кассе"))
                         : card ? QStringLiteral("Информация о товаре")
                                : QStringLiteral("Обслуживание справочника"));
    const bool canSave = card && (UserHasRight(&TUser::addProduct) || UserHasRight(&TUser::EditProduct));
    SaveButton->setVisible(canSave);
    if (DeleteButton)
        DeleteButton->setVisible(canSave && !inEditProduct);
}

void TKassaSpravForm::BackButtonClick()
{
    if (inEditProduct) {
        // The single card: Back ends it as the save does.
        EndChoice();
        return;
    }
    if (!OnListPage()) {
        MainTabControl->setCurrentWidget(ListTabItem);
        return;
    }
    if (GroupsMultiView->isVisible()) {
        GroupsMultiView->hide();
        return;
    }
    if (fGroupCod > 0)
        FillList(-1, QString(), Currency());
    else
        close();
}

void TKassaSpravForm::setSelection(int index)
{
    ProductsListView->SetItemIndex(index);
    ProductsListView->ScrollTo(index);
}

void TKassaSpravForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
        return;
    }
    if (key == vk::Insert && Shift.testFlag(Qt::ShiftModifier)) {
        onReceiveData(GetClipboardText());
        return;
    }
    const bool list = OnListPage();
    if (key == vk::Back) {
        QString text = SearchEdit->text();
        if (!text.isEmpty()) {
            text.chop(1);
            SearchEdit->setText(text);
        }
        return;
    }
    if (key == vk::Return) {
        if (list) {
            const int index = ProductsListView->ItemIndex();
            if (index < 0)
                onReceiveData(SearchEdit->text());
            else if (!InColumns())
                ProductsListViewItemClickEx(index, ProductsListView->Items().Item(index), QString());
        } else {
            const QString text = InputText;
            InputText.clear();
            if (!text.isEmpty())
                onReceiveData(text);
        }
        return;
    }
    if (!keyChar.isNull() && key == 0) {
        if (list)
            SearchEdit->setText(SearchEdit->text() + keyChar);
        else
            InputText += keyChar;
        return;
    }
    if (!list)
        return;
    const int count = ProductsListView->ItemCount();
    const int index = ProductsListView->ItemIndex();
    switch (key) {
    case vk::Up:
        if (index > 0)
            setSelection(index - 1);
        break;
    case vk::Down:
        if (index < 0 && count > 0)
            setSelection(0);
        else if (index >= 0 && index < count - 1)
            setSelection(index + 1);
        break;
    case vk::Home:
        if (count >= 2)
            setSelection(0);
        break;
    case vk::End:
        if (count >= 2)
            setSelection(count - 1);
        break;
    case vk::Prior:
        if (count > 0)
            setSelection(std::max(0, index - 5));
        break;
    case vk::Next: {
        if (count == 0)
            break;
        int from = index;
        if (from < 0 && count >= 6) {
            from = 5;
            setSelection(from);
        }
        if (from < 0)
            break;
        setSelection(from + 5 < count ? from + 5 : count - 1);
        break;
    }
    default:
        break;
    }
}

void TKassaSpravForm::onReceiveData(const QString &aData)
{
    try {
        QString code = aData;
        code.remove(u'\r').remove(u'\n').remove(QChar(0));
        Currency markPrice;
        const TBarcodeType type = GetBarcodeType(code);
        switch (type) {
        case btEAN: {
            const QStringList prefixes =
                Options->ProductWeightBarcodePrefix().split(QRegularExpression(QStringLiteral("[,\\r\\n]+")),
                                                             Qt::SkipEmptyParts);
            for (const QString &prefix : prefixes) {
                if (!code.startsWith(prefix.trimmed()) || prefix.trimmed().isEmpty())
                    continue;
                QString goodsCode;
                double weight = 0;
                if (ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), code,
                                       Options->ProductWeightBarcodeClearLeadZeros(), goodsCode, weight))
                    code = goodsCode;
                break;
            }
            break;
        }
        case btTobaco: {
            QString gtin;
            ParseTobaccoMark(code, gtin, markPrice);
            code = gtin;
            break;
        }
        case btMark: {
            QString gtin;
            double weight = 0;
            ParseGS1Weight(code, gtin, weight);
            code = gtin;
            break;
        }
        case btAM:
            code = KASSAEGAIS ? KASSAEGAIS->GetAPCodFromAM(code) : TEGAIS().GetAPCodFromAM(code);
            break;
        default:
            break;
        }
        if (OnListPage()) {
            SearchEdit->setText(code);
        } else if (ProductEditFrame && MainTabControl->currentWidget() == InfoTabItem) {
            // What the operator typed on the card stays: taken over before the scan changes it.
            ProductEditFrame->SetProductData();
            TProduct &p = ProductEditFrame->Product();
            if (markPrice > Currency() && p.Price == Currency())
                p.Price = markPrice;
            if (IsValidEAN(code))
                p.AddBarcode(code);
            if (type == btTobaco) {
                p.SetMarkedType(mtTobacco);
                p.fItemType = 2;
            } else if (type == btMark && p.MarkedType() == mtNotMarked) {
                p.SetMarkedType(Options->DefaultMarkedType());
            } else if (type == btAM) {
                // A mark of a product the EGAIS reference knows fills the card from it.
                TEGAISProduct egais;
                if (CatalogEGAISReference().LoadProduct(code, egais))
                    FillProductFromEGAIS(p, egais, false, true);
            }
            ProductEditFrame->UpdateProductInfo();
        }
    } catch (const std::exception &e) {
        UserInteraction().Message(QStringLiteral("Ошибка обработки ввода:\r\n") + QString::fromUtf8(e.what()));
    }
}

bool TKassaSpravForm::RunPicker()
{
    MainTabControl->setCurrentWidget(ListTabItem);
    MainTabControlChange();
    ProductsListToolBar->hide();
    m_modalOk = false;
    QPointer<TKassaSpravForm> guard(this);
    RunModal(this);
    return guard && m_modalOk && SelectedProductCod > 0;
}

bool TKassaSpravForm::GetProduct(const QString &aCaption, TProduct &aProduct, bool aOnlyFavorites,
                                 const QString &aSearchText, const db::SqlCondition &aExtFilter, Currency aPriceFilter)
{
    InChoise = true;
    inGroupChoise = false;
    PluListCod = -1;
    onlyFavorites = aOnlyFavorites;
    extFilter = aExtFilter;
    PriceFilter = aPriceFilter;
    m_caption = aCaption;
    {
        const QSignalBlocker block(SearchEdit);   // the first fill comes with the showing
        SearchEdit->setText(aSearchText);
    }
    if (!RunPicker())
        return false;
    TProduct loaded;
    if (!DBKassaDataModule->LoadProduct(SelectedProductCod, loaded))
        return false;
    aProduct = loaded;
    CloseQuery();
    return true;
}

bool TKassaSpravForm::GetProduct(const QString &aCaption, TProduct &aProduct, int aPluListCod)
{
    InChoise = true;
    inGroupChoise = false;
    onlyFavorites = false;
    PluListCod = aPluListCod;
    extFilter = db::SqlCondition();
    PriceFilter = Currency();
    m_caption = aCaption;
    if (!RunPicker())
        return false;
    TProduct loaded;
    if (!DBKassaDataModule->LoadProduct(SelectedProductCod, loaded))
        return false;
    aProduct = loaded;
    CloseQuery();
    return true;
}

bool TKassaSpravForm::GetGroupProduct(const QString &aCaption, TProduct &aProduct, const QString &aSearchText)
{
    InChoise = true;
    inGroupChoise = true;
    extFilter = GroupsOnly;
    m_caption = aCaption;
    {
        const QSignalBlocker block(SearchEdit);
        SearchEdit->setText(aSearchText);
    }
    if (!RunPicker())
        return false;
    TProduct loaded;
    if (!DBKassaDataModule->LoadGroup(SelectedProductCod, loaded))
        return false;
    aProduct = loaded;
    CloseQuery();
    return true;
}
