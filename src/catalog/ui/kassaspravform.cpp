/*
 * Builds the catalogue window and moves the user between its list, card and service pages. Taps,
 * search text and drawer choices mostly end in FillList, which reloads the list, or in OpenCard,
 * which fills the card page; each page change passes through MainTabControlChange, which sets the
 * caption and the buttons. The same window serves as a picker: InChoise and inGroupChoise turn a
 * tap into a choice, SelectedProductCod holds the code, and EndChoice sets m_modalOk before
 * closing. fGroupCod, extFilter and PriceFilter are the shared state that says what the list
 * shows.
 */
#include "catalog/ui/kassaspravform.h"

#include "catalog/dbkassadatamodule.h"
#include "core/ui/kassaimages.h"
#include "catalog/ui/kassaspravformparts.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/application.h"
#include "core/ui/flowlayout.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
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

// The first two filters differ only in NoAm and both need NotAlc to be other than true. In SQL a
// comparison with NULL is not true, so a row whose NotAlc is NULL matches neither of them, nor
// NotAlcFilter.
const db::SqlCondition AlcWithMarkFilter("((Products.NotAlc<>CAST(1 as BOOL)) and (Products.NoAm<>CAST(1 as BOOL)))");
const db::SqlCondition AlcWithoutMarkFilter("((Products.NotAlc<>CAST(1 as BOOL)) and (Products.NoAm=CAST(1 as BOOL)))");
const db::SqlCondition NotAlcFilter("(Products.NotAlc=CAST(1 as BOOL))");
// Weight is tested alone, so goods found by this filter may also belong to one of the three kinds
// above.
const db::SqlCondition WeightFilter("(Products.Weight=CAST(1 as BOOL))");

QPushButton *touchButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without focus of its own a tapped button leaves the keyboard where it was, so typing into
    // the search goes on after a tap.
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
        // Checkable, because ColumnsButtonClick and GroupedButtonClick store the button's checked
        // state as the new setting.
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
    SetTextTone(SearchEdit, TTextTone::Refusal);   // crimson: what is searched stands out of the list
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
    SetTextTone(ExchangeStatusLabel, TTextTone::Refusal);
    ExchangeStatusLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(ExchangeStatusLabel, TTextRole::Body, true);
    ExchangeStatusLabel->hide();
    list->addWidget(ExchangeStatusLabel);

    ProductsListView = new TListView(ListTabItem);
    ProductsListView->setObjectName(QStringLiteral("ProductsListView"));
    ProductsListView->ApplyStyle(TWinStylesDataModule::ListStyle(kassasprav::lightStyle()));
    ProductsListView->SetImages(KassaImageList(kassasprav::lightStyle()));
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
    GroupsListView->ApplyStyle(TWinStylesDataModule::ListStyle(kassasprav::lightStyle()));
    GroupsListView->SetImages(KassaImageList(kassasprav::lightStyle()));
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
        // The text starts at 46, which leaves 10 after the 36 wide image. Rows without an image
        // keep the same offset, so the names line up.
        text->PlaceOffset = QPointF(46, 0);
        text->Font = kassasprav::pixelFont(GroupsListView->font(), 20);
        text->Trimming = TTextTrimming::Character;
    }
    drawer->addWidget(GroupsListView);
    GroupsMultiView->hide();
    // The row's Tag is all that is passed on: a group code when zero or more, one of the negative
    // kind tags otherwise.
    GroupsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            GroupsListViewItemClick(item->Tag);
    };

    InfoTabItem = new QWidget;
    InfoTabItem->setObjectName(QStringLiteral("InfoTabItem"));
    auto *info = new QVBoxLayout(InfoTabItem);
    info->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addWidget(InfoTabItem);
    // The card is there from the start, so the window opens with room for
    // its fields and never widens when a card opens.
    EnsureEditFrame();
    // A code scanned on the card, wherever its keyboard is, is one of its
    // barcodes, never the text of the name or the price. The list page keeps
    // its keys: typing there goes into its search.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); }, InfoTabItem);

    // Once a second Timer1Timer shows or hides the warning about a background update of the
    // catalogue.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    ProductsListView->OnPainting = [this](QObject *) { ProductsListViewPainting(); };
    ProductsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) { ProductsListViewUpdateObjects(item); };
    // This hook serves rows and OnColumnClick serves tiles; each returns in the other's mode, so
    // one tap is not handled twice. A tap outside any drawable gives an empty name, which counts
    // as a tap on the row itself.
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
    // Each change of the text reloads the current group and drops the price filter by passing an
    // empty Currency. The clear button needs no reload of its own, as clearing a non-empty field
    // fires this signal.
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
    // Connected after the pages are added, so the page changes made while building do not reach
    // MainTabControlChange before its widgets exist.
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    RouteKeysFrom(SearchEdit);
    RouteKeysFrom(ProductsListView);

    OnRestsButton->setVisible(Options->RestsControlType() > 0 && UserHasRight(&TUser::ShowRests));
    GroupFilterNameLabel->hide();
    GroupUpButton->hide();
    SetListLook();
    BuildServicePage();
    MainTabControl->setCurrentWidget(ListTabItem);
    // Called directly, because the list page may already be the current one and then
    // setCurrentWidget sends no signal.
    MainTabControlChange();
}

// The lists are child widgets, deleted by the base class after this form's own members are gone. A
// hook called in between would use a dead query or dead settings of the form.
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

// Favourites keep their own pair of settings, so switching to tiles there leaves the full
// catalogue in rows. Grouped follows the same split.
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
    // The first fill waits for the window to be shown. Spontaneous events come from the window
    // system, such as a restore from the taskbar, and need no reload; a single card has no use for
    // the list, and an open query means the list is already filled.
    if (!event->spontaneous() && !inEditProduct && !m_query)
        FillList(0, SearchEdit->text(), PriceFilter);
}

void TKassaSpravForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    // The drawer is 420 wide but never wider than the page: 1024 gives 420, 360 gives 360.
    GroupsMultiView->setGeometry(0, 0, std::min(420, ListTabItem->width()), ListTabItem->height());
    PlaceOperations();
    // Tiles are laid out for the width they were made at.
    if (m_query && InColumns() && event->size().width() != m_lastWidth)
        QTimer::singleShot(0, this, [guard = QPointer<TKassaSpravForm>(this)] {
            if (guard)
                guard->FillList(guard->fGroupCod, guard->SearchEdit->text(), guard->PriceFilter);
        });
    m_lastWidth = event->size().width();
}

void TKassaSpravForm::ShowGroups()
{
    // The drawer is refilled at each opening, so groups added or renamed since the last time are
    // shown.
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
    // A negative tag that matches no filter: in GroupsListViewItemClick it falls to the default
    // branch and loads nothing.
    header->Tag = -1000;
    header->SetText(QStringLiteral("Группы"));
    // If the groups cannot be read, the error is logged and the drawer still opens with the fixed
    // filters and whatever groups were added. Catching it here also makes sure EndUpdate is
    // reached.
    try {
        db::Query q = DBKassaDataModule->GetProductGroupsQuery();
        while (q.next())
            add(q["Cod"].toInt(), q["ShortName"].toString(), 6);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Groups"));
    }
    GroupsListView->EndUpdate();
    GroupsMultiView->setGeometry(0, 0, std::min(420, ListTabItem->width()), ListTabItem->height());
    // The two drawers lie over the same page, so opening this one closes the other. The operations
    // drawer may not have been built, hence the null check.
    if (OperationsMultiView)
        OperationsMultiView->hide();
    GroupsMultiView->raise();
    GroupsMultiView->show();
}

void TKassaSpravForm::GroupsListViewItemClick(int tag)
{
    switch (tag) {
    case AllGoodsTag:
        GroupFilterNameLabel->clear();
        // FillList has no parameter for this filter, so the member must be changed before the
        // call.
        extFilter = db::SqlCondition();
        FillList(-1, QString(), Currency());
        break;
    case AlcWithMarkTag:
    case AlcWithoutMarkTag:
    case NotAlcTag:
    case WeightTag:
        // A kind filter narrows the group already open and does not return to the top level. It
        // stays set when a group is picked next; in this method only the all goods entry clears
        // it.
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
    // The parent is read from the group's own card. From group 12 whose GroupCod is 5 the list
    // goes to 5; when the card cannot be loaded or GroupCod is 0, parent stays -1 and the top
    // level opens.
    TProduct group;
    int parent = -1;
    if (DBKassaDataModule->LoadProduct(fGroupCod, group) && group.GroupCod > 0)
        parent = group.GroupCod;
    FillList(parent, QString(), Currency());
}

// The constructor makes the frame, so later calls return at once and the same frame is reused for
// every card.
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
    // The frame is filled before its page is shown, so the previous card does not flash up. The
    // page change then sets the caption and the save button through MainTabControlChange.
    ProductEditFrame->FillProductInfo(cod);
    MainTabControl->setCurrentWidget(InfoTabItem);
    GrowForCard();
}

void TKassaSpravForm::GrowForCard()
{
    // The card asks for more height than the list: the window grows to it
    // within the screen, at its width and from where it stands, so nothing
    // a finger is about to touch moves sideways.
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const QRect area = FormFreeArea(this, this);
    // Only the vertical extent comes from the free area; x and width are the window's own.
    GrowToOpening(this, QRect(x(), area.top(), width(), area.height()));
}

void TKassaSpravForm::SaveButtonClick()
{
    // The button's visibility is not the check: keys reach here too.
    if (!ProductEditFrame || !(UserHasRight(&TUser::addProduct) || UserHasRight(&TUser::EditProduct)))
        return;
    // Read before the save: a stored card is no longer new.
    const bool wasNew = ProductEditFrame->itsNew || ProductEditFrame->Product().Cod <= 0;
    try {
        // When the frame refuses to save, the card page stays open with what was typed.
        if (!ProductEditFrame->SaveProduct())
            return;
    } catch (const std::exception &e) {
        // The card stays open with the cashier's edits.
        ShowFailure(QStringLiteral("Ошибка сохранения товара: "), e, QStringLiteral("SaveProduct"));
        return;
    }
    if (inEditProduct) {
        EndChoice();
        return;
    }
    const int index = ProductsListView->ItemIndex();
    // An existing card is redrawn in its own row, which keeps the place in the list. A new card
    // has no row yet, and a card opened without a selected row gives index -1, so both need a full
    // reload, with the current group, search and price kept.
    if (wasNew || index < 0 || index >= ProductsListView->ItemCount()) {
        FillList(fGroupCod, SearchEdit->text(), PriceFilter);
    } else {
        UpdateListItem(ProductsListView->Items().Item(index), ProductEditFrame->Product());
    }
    MainTabControl->setCurrentWidget(ListTabItem);
}

bool TKassaSpravForm::EditProduct(TProduct &aProduct)
{
    EnsureEditFrame();
    ProductEditFrame->Product().Assign(aProduct);
    // Cod is set explicitly beside Assign, here and on the way back, so the code matches whatever
    // Assign itself carries over.
    ProductEditFrame->Product().Cod = aProduct.Cod;
    ProductEditFrame->FillProductInfo(aProduct.Cod);
    // Set before the page changes and the window is shown: MainTabControlChange reads it to hide
    // the delete button, and showEvent reads it to skip filling the list.
    inEditProduct = true;
    MainTabControl->setCurrentWidget(InfoTabItem);
    GrowForCard();
    m_modalOk = false;
    QPointer<TKassaSpravForm> guard(this);
    RunModal(this);
    // The form frees itself when closed, so it may be gone once the modal loop ends. The guard is
    // tested first, and m_modalOk is read only from a living form. On false aProduct is left
    // untouched.
    if (!guard || !m_modalOk)
        return false;
    aProduct.Assign(ProductEditFrame->Product());
    aProduct.Cod = ProductEditFrame->Product().Cod;
    return true;
}

void TKassaSpravForm::EndChoice()
{
    // The flag goes first, because close() can end the modal loop and the caller reads the flag
    // right after it.
    m_modalOk = true;
    close();
}

void TKassaSpravForm::ProductsListViewItemClickEx(int ItemIndex, TListViewItem *item, const QString &objectName)
{
    if (!item)
        return;
    // Stored before any branch, so that EndChoice leaves the tapped code for the picker's caller.
    // Branches that only enter a group set it back to 0.
    SelectedProductCod = item->Tag;
    const bool group = item->Data(QStringLiteral("itsGroup")).toBool();
    const int cod = item->Tag;
    // Outside the pickers a group has two targets: its edit image opens the group's card, the rest
    // of the row enters the group.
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
        // Question returns the index of the button pressed, so 0 is OK and takes the group. Any
        // other answer enters it instead.
        if (UserInteraction(this).Question(QStringLiteral("Выбрать группу?\r\n  Отмена - войти в группу"),
                                       {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0) {
            EndChoice();
        } else {
            // Entering a group is not choosing it: without the reset, closing the picker
            // afterwards would leave the entered group's code as the selection.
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
    // In tile mode the item's Tag is the number of tiles in the row, not a product code, and
    // columns count from 1. With Tag 3, columns 1 to 3 are accepted and a tap on the empty fourth
    // place is ignored.
    if (!item || Column < 1 || Column > item->Tag)
        return;
    // Each tile keeps its data under numbered keys: the second tile is read from ProductCod2 and
    // itsGroup2.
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
        if (UserInteraction(this).Question(QStringLiteral("Выбрать группу?\r\n  Отмена - войти в группу"),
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
        // The lock is only probed. It is released at once, or a download starting later would wait
        // on this window.
        Critical->ExchangeCriticalSection.unlock();
        ExchangeStatusLabel->hide();
    } else {
        ExchangeStatusLabel->show();
    }
}

void TKassaSpravForm::ColumnsButtonClick()
{
    // The setting is stored before the refill, since the list's layout depends on it. The refill
    // starts again from the top level, without search text or price filter.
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
    // A picker offers the rests only when UseRests is on as well; the plain catalogue needs just
    // the rests control and the user's right.
    OnRestsButton->setVisible(list && (InChoise ? Options->UseRests() : true) && ShowRestsAllowed());
    const bool card = MainTabControl->currentWidget() == InfoTabItem;
    HeaderLabel->setText(list   ? (InChoise && !m_caption.isEmpty() ? m_caption : QStringLiteral("Товары на кассе"))
                         : card ? QStringLiteral("Информация о товаре")
                                : QStringLiteral("Обслуживание справочника"));
    const bool canSave = card && (UserHasRight(&TUser::addProduct) || UserHasRight(&TUser::EditProduct));
    SaveButton->setVisible(canSave);
    // The button may not exist yet, so it is tested first. A card opened through EditProduct
    // belongs to its caller and cannot be deleted from here.
    if (DeleteButton)
        DeleteButton->setVisible(canSave && !inEditProduct);
}

bool TKassaSpravForm::NewCardTyped() const
{
    // A user without the right to store cards is not counted, so nobody is asked to save what
    // SaveButtonClick would refuse.
    return MainTabControl->currentWidget() == InfoTabItem && ProductEditFrame && ProductEditFrame->NewCardTyped()
           && (UserHasRight(&TUser::addProduct) || UserHasRight(&TUser::EditProduct));
}

int TKassaSpravForm::AskSaveNewCard()
{
    // The card frame is used without a check, so NewCardTyped must have returned true first, as
    // both callers make sure.
    return UserInteraction(this).Question(ProductEditFrame->Product().itsGroup ? QStringLiteral("Сохранить новую группу?")
                                                                               : QStringLiteral("Сохранить новый товар?"),
                                          {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")});
}

bool TKassaSpravForm::FormClose()
{
    // Closed by its owner as by its back key, a new card typed is asked
    // about; on the program's end, with nobody to ask, it is stored.
    if (inEditProduct || !NewCardTyped())
        return true;
    const int answer = ProgramClosing() ? 0 : AskSaveNewCard();
    if (answer == 1)
        return true;
    if (answer == 0)
        SaveButtonClick();
    // The state of the card decides, not the answer. After a successful save it is no longer a new
    // typed card and the form closes; after a cancel or a failed save it still is, and false keeps
    // the window open.
    return !ProductEditFrame->NewCardTyped();
}

void TKassaSpravForm::BackButtonClick()
{
    if (inEditProduct) {
        // The single card: Back ends it as the save does.
        EndChoice();
        return;
    }
    // Back undoes one layer at a time: first the card or service page, then an open drawer, then
    // the group, and only then the window itself.
    if (!OnListPage()) {
        // What was typed into a new card goes only when the user says so.
        if (NewCardTyped()) {
            const int answer = AskSaveNewCard();
            if (answer == 0)
                SaveButtonClick();   // back to the list once stored
            // Only a plain no goes on to leave the card. After yes the save has already returned
            // to the list, or has failed and must keep the card open; cancel keeps it open too.
            if (answer != 1)
                return;
        }
        MainTabControl->setCurrentWidget(ListTabItem);
        return;
    }
    if (GroupsMultiView->isVisible()) {
        GroupsMultiView->hide();
        return;
    }
    if (OperationsMultiView && OperationsMultiView->isVisible()) {
        OperationsMultiView->hide();
        return;
    }
    // Unlike GroupUpButtonClick, which climbs to the parent, Back leaves any depth of groups
    // straight for the top level.
    if (fGroupCod > 0)
        FillList(-1, QString(), Currency());
    else
        close();
}
