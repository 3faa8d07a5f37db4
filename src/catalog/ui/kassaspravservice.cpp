// The catalogue's editing and upkeep: new goods and groups, deleting a card,
// the maintenance page and the upload of a PLU list to label scales.
#include "catalog/dbkassadatamodule.h"
#include "catalog/productplulist.h"
#include "backoffice/loadproductthread.h"
#include "catalog/ui/kassaspravcheckform.h"
#include "catalog/ui/formwaitscope.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/productlistsform.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/modalloop.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "fiscal/scales.h"
#include "program/maindatamodule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using TWaitScope = TFormWaitScope;

// One item of the maintenance page: its text over a wrapped detail line.
QPushButton *serviceItem(QVBoxLayout *layout, const QString &name, const QString &text, const QString &detail)
{
    // The button itself gets no text: two labels laid over it show the lines, so the accessible
    // name carries the text for screen readers and automation. NoFocus keeps keyboard focus where
    // it was when the item is tapped.
    auto *b = new QPushButton;
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(text);
    auto *v = new QVBoxLayout(b);
    v->setContentsMargins(12, 6, 12, 6);
    v->setSpacing(2);
    // An empty detail gets no label at all, so a one-line item such as the VAT one has no blank
    // caption line under its text.
    for (const QString &line : {text, detail}) {
        if (line.isEmpty())
            continue;
        auto *l = new QLabel(line, b);
        l->setWordWrap(true);
        // Labels would otherwise take the mouse press themselves, and a tap on the words would not
        // click the button beneath them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        SetTextRole(l, line == text ? TTextRole::Body : TTextRole::Caption);
        v->addWidget(l);
    }
    // These are minimum heights: a wrapped text that needs more room may still make the item
    // taller, as the vertical size policy is Minimum.
    b->setMinimumHeight(detail.isEmpty() ? TBaseForm::TouchButtonHeight : 72);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout->addWidget(b);
    return b;
}

// The name is optional because plain section titles are never looked up again. The returned label
// matters to callers that fill in its text later, as the two exchange date lines do.
QLabel *serviceHeader(QVBoxLayout *layout, const QString &text, const QString &name = QString())
{
    auto *l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setMinimumHeight(40);
    SetTextRole(l, TTextRole::Body, true);
    layout->addWidget(l);
    return l;
}

// Builds a status line from a date kept in the KASSA section of the settings. A missing or invalid
// date gives the none text, and so does a date up to and including 1 January 1900 00:00, which is
// treated as "never happened". A real date gives the prefix followed by, for example, "05-03-24
// 14:07:09".
QString exchangeDateLine(const QString &key, const QString &prefix, const QString &none)
{
    const QDateTime d = Options->ReadDateTime(QStringLiteral("KASSA"), key, QDateTime());
    if (!d.isValid() || d <= QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
        return none;
    return prefix + d.toString(QStringLiteral("dd-MM-yy hh:mm:ss"));
}

// The catalogue's pickers for the PLU lists form (each picker frees itself).
bool PickForList(TProductListsForm::TPick kind, TProduct &product)
{
    // The picker is a second catalogue form without a parent. Kind Product asks for goods, and a
    // different kind asks for a group; the result says whether product was filled by a choice.
    auto *picker = new TKassaSpravForm;
    return kind == TProductListsForm::TPick::Product
               ? picker->GetProduct(QStringLiteral("Выберите товар"), product, false, QString())
               : picker->GetGroupProduct(QStringLiteral("Выберите группу товара"), product, QString());
}

} // namespace

// Both the user's right and the till's setting must allow it. BuildServicePage uses the answer to
// hide buttons, and the handlers that add or change goods ask again at the click, so a button left
// visible after a change of rights still does nothing.
bool TKassaSpravForm::CanEditCatalogue() const
{
    return UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct();
}

// Compares with the stacked widget's current page, so it follows page changes made from anywhere
// without a flag of its own.
bool TKassaSpravForm::OnServicePage() const
{
    return MainTabControl->currentWidget() == ServiceTabItem;
}

// Adds the catalogue's editing buttons, the operations drawer and the maintenance page to a form
// whose tool bar, list page and tab control already exist. Visibility by settings and rights is
// decided here once, so a later change of either does not show or hide these buttons by itself.
// The connections come last, when the widgets they name have been created.
void TKassaSpravForm::BuildServicePage()
{
    QLayout *bar = ProductsListToolBar->layout();
    bar->setContentsMargins(6, 6, 6, 6);
    // The tool bar's buttons share one look and refuse focus, so tapping one does not pull the
    // keyboard away from the field in use.
    auto button = [&](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, ProductsListToolBar);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(TouchButtonHeight);
        SetTextRole(b, TTextRole::Body);
        bar->addWidget(b);
        return b;
    };
    AddProductButton = button(QStringLiteral("Добавить"), QStringLiteral("AddProductButton"));
    AddGroupButton = button(QStringLiteral("Группа"), QStringLiteral("AddGroupButton"));
    ServiceButton = button(QStringLiteral("Обслуживание"), QStringLiteral("ServiceButton"));
    ProductListsButton = button(QStringLiteral("Списки товаров"), QStringLiteral("ProductListsButton"));
    LoadScalesButton = button(QStringLiteral("Выгрузка в весы"), QStringLiteral("LoadScalesButton"));
    OperationsButton = button(QStringLiteral("Операции"), QStringLiteral("OperationsButton"));
    // Kept for the maintenance page further down, so both places follow the same answer.
    const bool canAdd = CanEditCatalogue();
    AddProductButton->setVisible(canAdd);
    AddGroupButton->setVisible(canAdd);
    LoadScalesButton->setVisible(Options->UseLabelScales());

    // The operations drawer over the right side of the list page.
    auto *drawer = new QFrame(ListTabItem);
    drawer->setFrameShape(QFrame::StyledPanel);
    // The drawer is a child of the list page but belongs to no layout there, so it floats over the
    // list. Its position comes from PlaceOperations.
    OperationsMultiView = drawer;
    OperationsMultiView->setObjectName(QStringLiteral("OperationsMultiView"));
    auto *drawerLayout = new QVBoxLayout(OperationsMultiView);
    drawerLayout->setContentsMargins(0, 0, 0, 0);
    // Everything sits on the scroll area, which carries the style's background.
    auto *drawerScroll = new QScrollArea(OperationsMultiView);
    drawerScroll->setWidgetResizable(true);
    drawerScroll->setFrameShape(QFrame::NoFrame);
    drawerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *drawerContent = new QWidget(drawerScroll);
    auto *operations = new QVBoxLayout(drawerContent);
    operations->setContentsMargins(12, 6, 12, 6);
    CheckAlcListBoxItem = serviceItem(operations, QStringLiteral("CheckAlcListBoxItem"), QStringLiteral("Проверка ПИВА"),
                                      QStringLiteral("Сопоставление со справочником ЕГАИС"));
    ExchangeListBoxItem = serviceItem(operations, QStringLiteral("ExchangeListBoxItem"),
                                      QStringLiteral("Обмен с учетной системой"),
                                      QStringLiteral("Запустить загрузку справочника из УС"));
    serviceHeader(operations, QStringLiteral("Обмен с МИРВАЛТ:Облако"));
    SyncListBoxItem = serviceItem(operations, QStringLiteral("SyncListBoxItem"),
                                  QStringLiteral("Выполнить обмен с МИРВАЛТ:Облако"),
                                  QStringLiteral("Синхронизировать с облачным справочником"));
    SyncFullListBoxItem = serviceItem(operations, QStringLiteral("SyncFullListBoxItem"),
                                      QStringLiteral("Выполнить полную выгрузку в МИРВАЛТ:Облако"),
                                      QStringLiteral("Все товары этого справочника выгрузятся повторно в Облако"));
    operations->addStretch(1);
    // The content is handed over after its layout has been filled, as QScrollArea needs a widget
    // with its layout in place to size it properly. The scroll area owns the content from here on.
    drawerScroll->setWidget(drawerContent);
    drawerLayout->addWidget(drawerScroll);
    CheckAlcListBoxItem->setVisible(Options->UseEGAIS());
    ExchangeListBoxItem->setVisible(Options->UseExchange());
    SyncListBoxItem->setVisible(Options->UseSync());
    // The drawer starts closed and OperationsButtonClick opens it. A child widget that was not
    // hidden explicitly would appear together with its page.
    OperationsMultiView->hide();
    ProductsListToolBar->show();

    // The button is not tied to canAdd, because DeleteButtonClick accepts a second right, that of
    // editing goods, and checks it at the click.
    DeleteButton = new QPushButton(QStringLiteral("Удалить"), this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton->setFocusPolicy(Qt::NoFocus);
    DeleteButton->setMinimumHeight(TouchButtonHeight);
    SetTextRole(DeleteButton, TTextRole::Body);
    AddToolBarButton(DeleteButton);

    ServiceTabItem = new QWidget;
    ServiceTabItem->setObjectName(QStringLiteral("ServiceTabItem"));
    auto *outer = new QVBoxLayout(ServiceTabItem);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(ServiceTabItem);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("ServiceListBox"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(12, 6, 12, 6);
    // Both date lines start empty. ServiceListBoxItemClick writes them each time it opens the
    // page, so they are current when seen.
    LastExchangeDateListBoxItem = serviceHeader(v, QString(), QStringLiteral("LastExchangeDateListBoxItem"));
    LastSyncDateListBoxItem = serviceHeader(v, QString(), QStringLiteral("LastSyncDateListBoxItem"));
    // serviceHeader gives its labels the look of section titles. These two are status lines, so
    // they go back to normal weight with the same family and size.
    for (QLabel *l : {LastExchangeDateListBoxItem, LastSyncDateListBoxItem})
        l->setFont(QFont(l->font().family(), l->font().pointSize(), QFont::Normal));
    serviceHeader(v, QStringLiteral("Обслуживание справочника товаров"));
    serviceHeader(v, QStringLiteral("Обмен через JSON"));
    SaveToFileListBoxItem = serviceItem(v, QStringLiteral("SaveToFileListBoxItem"),
                                        QStringLiteral("Сохранить справочник товаров в файл"),
                                        QStringLiteral("Для архивации и переноса на другую кассу"));
    LoadFormFileListBoxItem =
        serviceItem(v, QStringLiteral("LoadFormFileListBoxItem"), QStringLiteral("Загрузить справочник товаров из файла"),
                    QStringLiteral("Из предварительно сохраненного файла справочника в специальном формате"));
    serviceHeader(v, QStringLiteral("Сервисные функции"));
    LoadEmptyNamesListBoxItem = serviceItem(v, QStringLiteral("LoadEmptyNamesListBoxItem"),
                                            QStringLiteral("Получить наименования товаров из МИРВАЛТ:Облако"),
                                            QStringLiteral("По товарам с пустым наименованием"));
    LoadFromEGAISListBoxItem = serviceItem(v, QStringLiteral("LoadFromEGAISListBoxItem"),
                                           QStringLiteral("Загрузить товары из справочника ЕГАИС"),
                                           QStringLiteral("Создать товары кассы по остаткам в ЕГАИС"));
    UpdateFromEGAISListBoxItem =
        serviceItem(v, QStringLiteral("UpdateFromEGAISListBoxItem"), QStringLiteral("Обновить данные ЕГАИС в справочнике"),
                    QStringLiteral("Перезаписать коды вида АП, крепость и др. по данным справочника ЕГАИС"));
    SetNDSListBoxItem = serviceItem(v, QStringLiteral("SetNDSListBoxItem"),
                                    QStringLiteral("Установить ставку НДС для всех товаров"), QString());
    ClearSpravListBoxItem = serviceItem(v, QStringLiteral("ClearSpravListBoxItem"),
                                        QStringLiteral("Очистить справочник товаров"),
                                        QStringLiteral("Полностью удалить все данные из справочника"));
    v->addStretch(1);
    scroll->setWidget(box);
    outer->addWidget(scroll);
    // The page was created without a parent; the stacked widget takes ownership of it here.
    MainTabControl->addWidget(ServiceTabItem);
    // Saving to a file is left out of this list because it changes no goods, so a user without
    // editing rights can still make a copy of the catalogue.
    for (QPushButton *b : {LoadFormFileListBoxItem, LoadEmptyNamesListBoxItem, LoadFromEGAISListBoxItem,
                           UpdateFromEGAISListBoxItem, SetNDSListBoxItem, ClearSpravListBoxItem})
        b->setVisible(canAdd);

    connect(AddProductButton, &QPushButton::clicked, this, [this] { AddProductButtonClick(); });
    connect(AddGroupButton, &QPushButton::clicked, this, [this] { AddGroupButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(ServiceButton, &QPushButton::clicked, this, [this] { ServiceListBoxItemClick(); });
    connect(LoadScalesButton, &QPushButton::clicked, this, [this] { LoadScalesButtonClick(); });
    connect(OperationsButton, &QPushButton::clicked, this, [this] { OperationsButtonClick(); });
    // Each operation first closes the drawer.
    const auto operation = [this](QPushButton *item, void (TKassaSpravForm::*run)()) {
        // The drawer is hidden before the operation runs, so it does not stay open under the wait
        // frame or the messages that the operation shows. The member pointer is captured by value,
        // as the helper's own parameters are gone by the time of a click.
        connect(item, &QPushButton::clicked, this, [this, run] {
            OperationsMultiView->hide();
            (this->*run)();
        });
    };
    operation(ExchangeListBoxItem, &TKassaSpravForm::ExchangeListBoxItemClick);
    operation(CheckAlcListBoxItem, &TKassaSpravForm::CheckAlcListBoxItemClick);
    operation(SyncListBoxItem, &TKassaSpravForm::SyncListBoxItemClick);
    operation(SyncFullListBoxItem, &TKassaSpravForm::SyncFullListBoxItemClick);
    connect(SaveToFileListBoxItem, &QPushButton::clicked, this, [this] { SaveToFileListBoxItemClick(); });
    connect(LoadFormFileListBoxItem, &QPushButton::clicked, this, [this] { LoadFormFileListBoxItemClick(); });
    connect(LoadEmptyNamesListBoxItem, &QPushButton::clicked, this, [this] { LoadEmptyNamesListBoxItemClick(); });
    connect(ProductListsButton, &QPushButton::clicked, this, [this] {
        // The lists form deletes itself on closing, so no pointer to it is kept. It gets its goods
        // and groups through PickForList, which opens a separate catalogue form for each request.
        auto *lists = new TProductListsForm(this);
        lists->setAttribute(Qt::WA_DeleteOnClose);
        lists->onPickProduct = PickForList;
        RunModal(lists);
    });
    connect(LoadFromEGAISListBoxItem, &QPushButton::clicked, this, [this] { LoadFromEGAISListBoxItemClick(); });
    connect(UpdateFromEGAISListBoxItem, &QPushButton::clicked, this, [this] { UpdateFromEGAISListBoxItemClick(); });
    connect(SetNDSListBoxItem, &QPushButton::clicked, this, [this] { SetNDSListBoxItemClick(); });
    connect(ClearSpravListBoxItem, &QPushButton::clicked, this, [this] { ClearSpravListBoxItemClick(); });
}

// Puts the drawer at the right edge of the list page at full height, no wider than 440 pixels. On
// a page 1000 wide it starts at x = 560; on a page 400 wide it starts at 0 and covers the page.
// Without a drawer there is nothing to place and the call returns.
void TKassaSpravForm::PlaceOperations()
{
    if (!OperationsMultiView)
        return;
    const int width = std::min(440, ListTabItem->width());
    OperationsMultiView->setGeometry(ListTabItem->width() - width, 0, width, ListTabItem->height());
}

// The groups panel is hidden first. The geometry is computed at each opening because the page may
// have been resized since the last one, and raise puts the drawer above its siblings on the list
// page.
void TKassaSpravForm::OperationsButtonClick()
{
    GroupsMultiView->hide();
    PlaceOperations();
    OperationsMultiView->raise();
    OperationsMultiView->show();
}

// Opens an empty goods card with the group now shown as its starting group. EnsureEditFrame has to
// come first, since ProductEditFrame can still be null until then.
void TKassaSpravForm::AddProductButtonClick()
{
    if (!CanEditCatalogue())
        return;
    EnsureEditFrame();
    MainTabControl->setCurrentWidget(InfoTabItem);
    ProductEditFrame->NewProduct(fGroupCod);
}

// Works as the goods button does, but starts a card for a group, placed under the group now shown.
void TKassaSpravForm::AddGroupButtonClick()
{
    if (!CanEditCatalogue())
        return;
    EnsureEditFrame();
    ProductEditFrame->NewGroup(fGroupCod);
    MainTabControl->setCurrentWidget(InfoTabItem);
}

// Asks for confirmation and deletes the goods whose card is open. A card with Cod of 0 or less has
// no stored goods behind it and is ignored. Either of the two rights is enough here, and the
// setting that allows new goods plays no part.
void TKassaSpravForm::DeleteButtonClick()
{
    if (!ProductEditFrame || ProductEditFrame->Product().Cod <= 0 ||
        !(UserHasRight(&TUser::addProduct) || UserHasRight(&TUser::EditProduct)))
        return;
    // The code is copied before asking. The answer arrives later through the callback, which must
    // delete the goods the question was about and not whatever the frame holds by then.
    const int cod = ProductEditFrame->Product().Cod;
    // The form may be destroyed while the question is open. The guarded pointer then becomes null
    // and the callback does nothing.
    QPointer<TKassaSpravForm> guard(this);
    ShowOkCancelDialog(QStringLiteral("Удалить этот товар из справочника?"), this, [guard, cod] {
        if (!guard)
            return;
        try {
            if (!DBKassaDataModule->DeleteProduct(cod))
                return;   // the card stays open
        } catch (const std::exception &e) {
            ShowMessageDialog(QStringLiteral("Ошибка удаления товара: ") + QString::fromUtf8(e.what()), guard);
            return;
        }
        // Goes back to the list and refills it with the same group, search text and price filter,
        // so the user keeps their place and the deleted row disappears. A refusal or an exception
        // returns earlier and leaves the card open.
        guard->MainTabControl->setCurrentWidget(guard->ListTabItem);
        guard->FillList(guard->fGroupCod, guard->SearchEdit->text(), guard->PriceFilter);
    });
}

// Opens the maintenance page. The dates are read from the settings at each opening, because an
// exchange may have finished since the last visit.
void TKassaSpravForm::ServiceListBoxItemClick()
{
    LastExchangeDateListBoxItem->setText(exchangeDateLine(QStringLiteral("LastExchangeDate"),
                                                          QStringLiteral("Последний обмен с УС - "),
                                                          QStringLiteral("Не было обменов с УС")));
    LastSyncDateListBoxItem->setText(exchangeDateLine(QStringLiteral("LastSyncDate"),
                                                      QStringLiteral("Последний обмен МИРВАЛТ:Облако - "),
                                                      QStringLiteral("Не было обменов с МИРВАЛТ:Облако")));
    MainTabControl->setCurrentWidget(ServiceTabItem);
}

// Lets the user choose which goods to delete and turns the choice into a product type or an SQL
// condition for ClearProductList. The numbers given to AddItem come back in dialog->Index and are
// the case labels below.
void TKassaSpravForm::ClearSpravListBoxItemClick()
{
    if (!CanEditCatalogue())
        return;
    auto *dialog = new TMyChoiceFromListQuery(QStringLiteral("Выберите тип товаров для удаления"), this, TProc());
    dialog->AddItem(0, QStringLiteral("Удалить все товары"));
    dialog->AddItem(1, QStringLiteral("Удалить товары с типом \"Алкоголь с маркой\""));
    dialog->AddItem(2, QStringLiteral("Удалить товары с типом \"Алкоголь без марки (ПИВО)\""));
    dialog->AddItem(3, QStringLiteral("Удалить товары с типом \"Не алкоголь\""));
    dialog->AddItem(4, QStringLiteral("Удалить товары без наименования"));
    dialog->AddItem(5, QStringLiteral("Удалить импортированные товары"));
    dialog->AddItem(6, QStringLiteral("Удалить созданные на кассе товары"));
    QPointer<TKassaSpravForm> guard(this);
    dialog->OKProc = [guard, dialog] {
        const int kind = dialog->Index;
        // The range check must stand before the switch. Its default branch clears with no
        // condition, so a cancelled choice of -1 would otherwise end up deleting the whole
        // catalogue.
        if (!guard || kind < 0 || kind > 6)
            return;
        // The form's own query is closed before the goods are deleted. The list is refilled on
        // both ways out, after success and after an error, because of this.
        guard->CloseQuery();
        try {
            switch (kind) {
            case 1:
                DBKassaDataModule->ClearProductList(ptAlcohol);
                break;
            case 2:
                DBKassaDataModule->ClearProductList(ptBeer);
                break;
            case 3:
                DBKassaDataModule->ClearProductList(ptNotAlcohol);
                break;
            // A missing value counts as empty, so no such goods escape.
            case 4:
                DBKassaDataModule->ClearProductList(db::SqlCondition("(coalesce(Products.ShortName,'')='')"));
                break;
            case 5:
                // Goods with an exchange code count as imported, and case 6 is the exact opposite.
                // Through coalesce a NULL code is treated as an empty one, so each card falls
                // under just one of the two choices.
                DBKassaDataModule->ClearProductList(db::SqlCondition("(coalesce(Products.ExchangeCod,'')<>'')"));
                break;
            case 6:
                DBKassaDataModule->ClearProductList(db::SqlCondition("(coalesce(Products.ExchangeCod,'')='')"));
                break;
            // Of the numbers let through above, 0 alone reaches this branch, and the empty
            // condition sets no limit on what is deleted.
            default:
                DBKassaDataModule->ClearProductList(db::SqlCondition());
                break;
            }
        } catch (const std::exception &e) {
            ShowMessageDialog(QStringLiteral("Ошибка удаления: ") + QString::fromUtf8(e.what()), guard);
            guard->FillList(-1, QString(), Currency());
            return;
        }
        {
            // Clearing the field with its signals blocked keeps a search handler from reacting to
            // the change. The list is filled explicitly below, from the root and without filters.
            const QSignalBlocker block(guard->SearchEdit);
            guard->SearchEdit->clear();
        }
        ShowMessageDialog(QStringLiteral("Удаление выполнено"), guard);
        guard->FillList(-1, QString(), Currency());
    };
    dialog->ShowDialog();
}

// Writes one VAT value to the goods as a whole, with no selection of cards.
void TKassaSpravForm::SetNDSListBoxItemClick()
{
    if (!CanEditCatalogue())
        return;
    auto *dialog = new TMyChoiceFromListQuery(QStringLiteral("Выберите ставку НДС"), this, TProc());
    // The number given here is the value stored in the Nalog column and does not follow the order
    // on screen: "Без НДС" is shown first but stores 3, and "НДС 20%" is shown last but stores 2.
    dialog->AddItem(3, QStringLiteral("Без НДС"));
    dialog->AddItem(0, QStringLiteral("НДС 0%"));
    dialog->AddItem(1, QStringLiteral("НДС 10%"));
    dialog->AddItem(2, QStringLiteral("НДС 20%"));
    QPointer<TKassaSpravForm> guard(this);
    dialog->OKProc = [guard, dialog] {
        const int rate = dialog->Index;
        // Values outside 0 to 3, such as -1 for no choice, must not reach the database, since the
        // update would put them on many cards at once.
        if (!guard || rate < 0 || rate > 3)
            return;
        try {
            DBKassaDataModule->SetProductData(TDBKassaDataModule::TProductDataColumn::Nalog, rate);
        } catch (const std::exception &e) {
            ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()), guard);
            return;
        }
        guard->FillList(-1, QString(), Currency());
        ShowMessageDialog(QStringLiteral("Операция выполнена успешно"), guard);
    };
    dialog->ShowDialog();
}

// Creates a card for each alcohol code on the EGAIS rests that the catalogue does not know yet. It
// works after a confirmation and reports how many cards were made. An error ends the run at that
// record; the cards saved before it are not undone here.
void TKassaSpravForm::LoadFromEGAISListBoxItemClick()
{
    if (!CanEditCatalogue())
        return;
    QPointer<TKassaSpravForm> guard(this);
    ShowOkCancelDialog(QStringLiteral("Будут созданы товары кассы по остаткам в ЕГАИС. Продолжить?"), this, [guard] {
        if (!guard)
            return;
        int created = 0;
        try {
            // The wait frame lives as long as the try block. It is gone before a message is shown,
            // on the error path too, because the stack is unwound before the handler runs.
            TWaitScope wait(QStringLiteral("Обработка справочника"), guard);
            std::vector<std::unique_ptr<TEGAISProduct>> products;
            CatalogEGAISReference().ProductsOnRests(products);
            for (const auto &egais : products) {
                // Empty entries, entries without a code and codes already in the catalogue are
                // skipped. The count is asked inside the loop, after the earlier cards were saved,
                // so running the operation a second time adds no second card for a known code.
                if (!egais || egais->AlcCod.isEmpty() || DBKassaDataModule->GetAlcCodeCount(egais->AlcCod) > 0)
                    continue;
                TProduct card;
                FillProductFromEGAIS(card, *egais, true, true);
                // The code is cleared after the filling, so the card is saved as a new one and not
                // over existing goods. The alcohol codes are saved after the card they belong to.
                card.Cod = 0;
                DBKassaDataModule->SaveProduct(card, false);
                DBKassaDataModule->SaveProductAlcCodes(card);
                ++created;
            }
        } catch (const std::exception &e) {
            ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()), guard);
            return;
        }
        // With nothing created the list has not changed, so it is not refilled.
        if (created == 0) {
            ShowMessageDialog(QStringLiteral("Нет новых товаров на остатках ЕГАИС"), guard);
            return;
        }
        ShowMessageDialog(QStringLiteral("Создано ") + QString::number(created) +
                              QStringLiteral(" карточек товаров. Не забудьте присвоить штрихкоды новым товарам"),
                          guard);
        guard->FillList(-1, QString(), Currency());
    });
}

// Refreshes existing cards from the EGAIS reference and creates none. Goods are gathered as pairs
// of code and linked alcohol codes, then each is looked up, filled and saved in turn.
void TKassaSpravForm::UpdateFromEGAISListBoxItemClick()
{
    if (!CanEditCatalogue())
        return;
    try {
        TWaitScope wait(QStringLiteral("Обработка справочника"), this);
        // Read whole first: the saves below write the same table.
        // The codes are the linked ones (the goods row's own column stays empty).
        std::vector<std::pair<int, QStringList>> goods;
        {
            // The query lives in its own block, so it is finished before the first save.
            db::Query q = DBKassaDataModule->GetProductQuery(true, false, false, false, -1, false, -1, false, QString());
            while (q.next()) {
                // The column holds codes separated by commas, and empty parts are dropped: "A,,B"
                // gives two codes, while an empty value gives none and the goods are passed over.
                // Groups and goods marked as not alcohol are left out as well.
                const QStringList codes = q["AlcCodesList"].toString().split(u',', Qt::SkipEmptyParts);
                if (!codes.isEmpty() && !q["NotAlc"].toBool() && !q["itsGroup"].toBool())
                    goods.emplace_back(q["Cod"].toInt(), codes);
            }
        }
        for (const auto &[cod, codes] : goods) {
            TEGAISProduct egais;
            bool found = false;
            // The codes are tried in order and the first one found in the reference supplies the
            // data. With codes A, B and C, if A is unknown and B is found, C is not looked up.
            // Goods with no known code stay as they are.
            for (const QString &code : codes)
                if ((found = CatalogEGAISReference().LoadProduct(code, egais)))
                    break;
            if (!found)
                continue;
            // The whole card, so its barcodes and other codes stay.
            TProduct card;
            if (!DBKassaDataModule->LoadProduct(cod, card))
                continue;
            // Sets the code explicitly, so the save updates the row that was read. Goods that can
            // no longer be loaded were skipped just before.
            card.Cod = cod;
            FillProductFromEGAIS(card, egais, false, true);
            DBKassaDataModule->SaveProduct(card, false);
            DBKassaDataModule->SaveProductAlcCodes(card);
        }
    } catch (const std::exception &e) {
        ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()), this);
    }
}

// Runs in three steps: choose a goods list, choose the scales when there is a choice to make, then
// upload. Each step continues in a callback of the one before it.
void TKassaSpravForm::LoadScalesButtonClick()
{
    if (!Options->UseLabelScales())
        return;
    auto *lists = new TProductListsForm(this);
    lists->setAttribute(Qt::WA_DeleteOnClose);
    lists->onPickProduct = PickForList;
    QPointer<TKassaSpravForm> guard(this);
    lists->SelectItem(QStringLiteral("Выберите список товаров"), this, [guard, lists](QObject *) {
        // The list's code is read while the lists form is still alive. That form deletes itself on
        // closing, so just the number is carried on.
        const int listCod = lists->GetSelectedItemCod();
        if (!guard || listCod <= 0)
            return;
        // Queued, so the next dialog or the upload starts from the event loop after this callback
        // has returned, and not from inside the lists form's own selection handling.
        QMetaObject::invokeMethod(guard, [guard, listCod] {
            if (!guard)
                return;
            // With a single set of scales there is nothing to ask, and it has index 0.
            if (Options->LabelScalesCount() == 1) {
                guard->UploadToLabelScales(0, listCod);
                return;
            }
            QStringList names;
            Options->GetLabelScalesNamesList(names);
            auto *dialog = new TMyChoiceFromListQuery(QStringLiteral("Выберите весы"), guard, TProc());
            // The item number is the index of the scales, which UploadToLabelScales later uses to
            // create the driver.
            for (int i = 0; i < names.size(); ++i)
                dialog->AddItem(i, names[i]);
            dialog->OKProc = [guard, dialog, listCod] {
                if (guard && dialog->Index >= 0)
                    guard->UploadToLabelScales(dialog->Index, listCod);
            };
            dialog->ShowDialog();
        }, Qt::QueuedConnection);
    });
}

// Sends one goods list to one set of label scales and shows the outcome in a message. It returns
// true only when the scales accepted the list; an empty list, a missing driver or an error gives
// false.
bool TKassaSpravForm::UploadToLabelScales(int ScalesIndex, int PluListCod)
{
    TProductPLUList list;
    std::unique_ptr<TScales> scales;
    QString result;
    bool ok = false;
    {
        TWaitScope wait(QStringLiteral("Выгрузка в весы"), this);
        try {
            // A handler set on the form takes the place of the standard driver creation, and its
            // result goes through the same checks.
            if (onCreateLabelScales)
                scales = onCreateLabelScales(ScalesIndex);
            else
                CreateLabelScales(ScalesIndex, scales);
            // This check must come before the release object is declared, because its destructor
            // uses the scales without testing the pointer.
            if (!scales)
                throw std::runtime_error("Нет драйвера весов с этикетками");
            // The scales are released however the upload ends.
            struct TRelease {
                std::unique_ptr<TScales> &s;
                ~TRelease()
                {
                    // Errors on disconnecting are swallowed. An exception leaving a destructor
                    // would end the program, and the result of the upload itself is what the user
                    // needs to see.
                    try {
                        s->Disconnect();
                    } catch (...) {
                    }
                    s.reset();
                }
            } release{scales};
            // Connecting after the release object exists means that a failed connection is cleaned
            // up too.
            scales->Connect();
            if (!DBKassaDataModule->LoadProductPLUList(PluListCod, list) || list.PLUList.empty()) {
                result = QStringLiteral("Список товаров пуст!");
            } else {
                // Goods need a non-zero weighing code before they go to the scales. Each new code
                // is saved before the next one is requested, so the next request can take it into
                // account. The codes stay on the cards even if the upload then fails.
                for (auto &entry : list.PLUList) {
                    if (entry->Product.WeightCod != 0)
                        continue;
                    entry->Product.WeightCod = DBKassaDataModule->GetNewProductWeightCod();
                    DBKassaDataModule->SaveProduct(entry->Product, false);
                }
                if (!scales->LoadPLUList(list)) {
                    // The error text is copied here, since the driver is disconnected and
                    // destroyed as soon as the exception leaves the try block.
                    const QString error = scales->GetLastError();
                    throw std::runtime_error((error.isEmpty() ? QStringLiteral("весы не приняли список") : error)
                                                 .toStdString());
                }
                // The list is remembered for the scales only after they accepted it, so a failed
                // upload leaves the earlier setting in place.
                Options->SetLabelScalesProductListCod(PluListCod);
                result = QStringLiteral("Выгрузка завершена. Выгружено: ") + QString::number(list.PLUList.size());
                ok = true;
            }
        } catch (const std::exception &e) {
            result = QStringLiteral("Ошибка выгрузки справочника в весы: ") + QString::fromUtf8(e.what());
            Log().Error(result, QStringLiteral("UploadToLabelScales"));
        }
    }
    // Shown after the block above has ended, when the wait frame is gone and the scales have been
    // released.
    ShowMessageDialog(result, this);
    return ok;
}

// Fetches the exchange files and then starts loading the catalogue if there is data. An exception
// during the fetch is logged and counts as a failed transfer, because fetched stays false.
void TKassaSpravForm::ExchangeListBoxItemClick()
{
    bool fetched = false;
    {
        TWaitScope wait(QStringLiteral("Получаем данные с сервера обмена"), this);
        try {
            fetched = TMainDataModule::LoadExchangeFilesFromFTP();
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("ExchangeListBoxItemClick"));
        }
    }
    // Waiting data is checked before the result of the transfer. Files that are already there are
    // loaded even if the server could not be reached just now.
    if (TMainDataModule::HaveExchangeData()) {
        if (onStartSpravDownload)
            onStartSpravDownload();
        else
            StartSpravDownload();
        ShowMessageDialog(QStringLiteral("Загрузка справочника началась"), this);
    } else if (!fetched) {
        // A failed transfer is not "nothing to load".
        ShowMessageDialog(QStringLiteral("Не удалось получить данные с сервера обмена"), this);
    } else {
        ShowMessageDialog(QStringLiteral("Нет данных для загрузки"), this);
    }
}

namespace {

// Holds the one starter shared by the catalogue forms. As a static inside a function it is created
// at first use, so it can be set early without depending on the start-up order of other globals.
TKassaSpravForm::TSpravDownloadStarter &spravDownloadStarter()
{
    static TKassaSpravForm::TSpravDownloadStarter starter;
    return starter;
}

} // namespace

// Replaces the previous starter. Setting an empty one brings back the form's own loading thread.
void TKassaSpravForm::SetSpravDownloadStarter(TSpravDownloadStarter starter)
{
    spravDownloadStarter() = std::move(starter);
}

void TKassaSpravForm::StartSpravDownload()
{
    // The starter answers true when it has taken over the download. If none is set, or it answers
    // false, the work goes on below.
    if (spravDownloadStarter() && spravDownloadStarter()(this))
        return;
    // No register menu to show the download: the catalogue runs it, its
    // status label showing while the exchange lock is held.
    auto *thread = new TLoadProductThread(this);
    // Set before Start, so the end of even a very short load is reported. The handler captures
    // nothing and writes to the log, so it does not touch the form.
    thread->onKassaLoadEnd = [](const QString &msg) { Log().Info(msg, QStringLiteral("LoadProductTh")); };
    thread->Start();
}
