/*
 * Builds the product card editor entirely in code and keeps its controls in step with one card,
 * fProduct. The constructor creates the rows and tab pages and then connects them;
 * FillProductInfo, NewProduct or NewGroup afterwards puts a card in place and has the controls
 * refreshed. The three kind buttons hold the chosen kind of goods, and applyKind copies it to the
 * card and shows or hides the rows that depend on it. The handlers use fProduct without a null
 * check, so a card must exist from construction on and may only be replaced by another one.
 */
#include "catalog/ui/producteditframe.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/productnames.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "core/ui/flowlayout.h"
#include "core/ui/modalloop.h"
#include "catalog/ui/printlabelsform.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/ui/wraprowlayout.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "services/getproductinfothread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Minimum height in pixels of the edits, combo boxes, switches and buttons made below, and the
// entry height of the code lists, so that controls in one row line up.
constexpr int TouchHeight = 48;

// The position in this array is the combo box index, and the printed number is index + 1: index 0
// shows "1 - ...", index 1 shows "2 - ...". Other code here selects entries 0 and 1 by index, so
// the order must stay. Entry 10 is two adjacent literals that the language joins into one string.
const char *const ItemTypes[] = {
    "1 - товар, за исключением подакцизного товара", "2 - подакцизный товар", "3 - работа", "4 - услуга",
    "5 - приём ставок при деятельность по организации и проведению азартных игр",
    "6 - выплата выигрышей в азартных играх",
    "7 - реализация лотерейных билетов или ставок при деятельность по организации и проведению лотерей",
    "8 - выплата выигрышей в лотереях",
    "9 -  право на использование результатов интеллектуальной деятельности или средств индивидуализации",
    "10 -  аванс, задаток, предоплата, кредит, взносе в счет оплаты, пени, штраф, вознаграждение, бонус и иной "
    "аналогичный предмет расчета",
    "11 -  предмет расчета, состоящий из предметов, каждому из которых может быть присвоено значение от 0 до 10 (набор)",
    "12 -  предмет расчета, не относящийся к предметам расчета, которым может быть присвоено значение от 0 до 11",
    "13 - иной предмет расчета", "14 - имущественное право", "15 - внереализационный доход",
    "16 - иные платежи и взносы", "17 - торговый сбор", "18 - курортный сбор", "19 - залог", "20 - расход",
    "21 - взносы на ОПС ИП", "22 - взносы на ОПС", "23 - взносы на ОМС ИП", "24 - взносы на ОМС",
    "25 - взносы на ОСС", "26 - платеж казино"};
// The index in the combo box is the position here, and 0 means that no agent is used. Append new
// entries at the end, or the later indexes shift.
const char *const AgentTypes[] = {"Не используется", "Банковский платежный агент", "Банковский платежный субагент",
                                  "Платежный агент", "Платежный субагент", "Поверенный", "Комиссионер",
                                  "Другой тип агента"};

// Returns an edit without a parent; the layout it is added to gives it one, and that parent then
// deletes it. The same holds for the other small factories below.
QLineEdit *lineEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(TouchHeight);
    SetTextRole(e, TTextRole::Body);
    return e;
}

// The editable form also accepts text that is not in the list, as the department and the container
// volume need.
QComboBox *combo(const char *name, bool editable = false)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->setMinimumHeight(TouchHeight);
    // Long item texts (tax rates, marking kinds) must not widen the card past a 1024 px screen.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width follows this count of characters and not the longest
    // item. A caller may replace it: the department uses 3, the marking kind its longest text.
    c->setMinimumContentsLength(8);
    SetTextRole(c, TTextRole::Body);
    return c;
}

// The checkbox gets no text of its own, because the row it is put in carries the caption.
QCheckBox *toggle(const char *name)
{
    auto *c = new QCheckBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(TouchHeight);
    return c;
}

QPushButton *button(const QString &text, const char *name = "")
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // A tap on a button leaves the keyboard focus where it was, so typing can go on in the same
    // edit.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(TouchHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

// A pressed toggle (kind, tab) looks like the confirming button.
void showPressed(QPushButton *b)
{
    // Bound to toggled, not clicked, so a setChecked call from KindButtonClick or ShowTab restyles
    // the button as well. It must be connected before the first such call, or that change would
    // not show.
    QObject::connect(b, &QPushButton::toggled, b, [b](bool on) {
        // An invalid QVariant removes the dynamic property, which returns the button to its
        // ordinary look.
        b->setProperty("role", on ? QVariant(QStringLiteral("ok")) : QVariant());
        // Qt does not re-evaluate style sheet rules when a dynamic property changes; taking the
        // style off and putting it on again forces that.
        b->style()->unpolish(b);
        b->style()->polish(b);
    });
}

TListView *codeList(const char *name)
{
    auto *l = new TListView;
    l->setObjectName(QString::fromLatin1(name));
    l->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    l->ItemAppearance().SetItemHeight(TouchHeight);
    l->SetEditMode(true);   // checkable entries
    // A sideways drag on the touch screen must not remove a code; the page has separate buttons
    // for deleting.
    l->SetCanSwipeDelete(false);
    return l;
}

} // namespace

// The card is created in the initializer list, so the handlers connected below have an object to
// work on even before a product is loaded. The order of construction matters in several places:
// the tab row and the stack come before the first addTab, and the signals are connected once the
// controls they touch exist.
TProductEditFrame::TProductEditFrame(QWidget *parent) : QWidget(parent), fProduct(std::make_unique<TProduct>())
{
    setObjectName(QStringLiteral("ProductEditFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    // Header: the name across the card, then the price, department and tax,
    // which wrap to a line of their own on a narrow card rather than squeeze
    // the price or widen the window.
    auto *nameRow = new QHBoxLayout;
    ShortNameEdit = lineEdit("ShortNameEdit");
    nameRow->addWidget(new QLabel(QStringLiteral("Краткое наименование")));
    nameRow->addWidget(ShortNameEdit, 1);
    RestsLabel = new QLabel;
    RestsLabel->setObjectName(QStringLiteral("RestsLabel"));
    nameRow->addWidget(RestsLabel);
    layout->addLayout(nameRow);
    PriceEdit = lineEdit("PriceEdit");
    // A money field as wide as the largest price it takes.
    PriceEdit->setMinimumWidth(PriceEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 24);
    PriceEditButton = button(QStringLiteral("ВК"), "PriceEditButton");
    DepartmentEdit = combo("DepartmentEdit", true);
    // These are suggestions only: the box is editable, so another department number can be typed.
    DepartmentEdit->addItems({"1", "2", "3", "4", "5"});
    DepartmentEdit->setMinimumContentsLength(3);
    NalogComboBox = combo("NalogComboBox");
    QStringList nds;
    Options->FillNDSList(nds);
    NalogComboBox->addItems(nds);
    auto *pricePanel = new QWidget;
    auto *prices = new TWrapRowLayout(pricePanel, 12, 6);
    prices->setContentsMargins(0, 0, 0, 0);
    // Puts caption, control and an optional button into one box, so the wrapping layout moves them
    // to the next line together and never parts a caption from its field. extra may be null. Of
    // the three groups only the price passes expand as true and takes up spare width; department
    // and tax keep their preferred width.
    auto group = [pricePanel](const QString &caption, QWidget *control, QWidget *extra, bool expand) {
        auto *box = new QWidget(pricePanel);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(caption));
        h->addWidget(control, 1);
        if (extra)
            h->addWidget(extra);
        box->setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
        return box;
    };
    m_priceRow = group(QStringLiteral("Цена продажи"), PriceEdit, PriceEditButton, true);
    prices->addWidget(m_priceRow);
    prices->addWidget(group(QStringLiteral("Отдел"), DepartmentEdit, nullptr, false));
    prices->addWidget(group(QStringLiteral("Налог"), NalogComboBox, nullptr, false));
    layout->addWidget(pricePanel);

    GetProductInfoCalloutPanel = new QWidget;
    GetProductInfoCalloutPanel->setObjectName(QStringLiteral("GetProductInfoCalloutPanel"));
    auto *cloud = new TWrapRowLayout(GetProductInfoCalloutPanel, 6, 6);
    cloud->setContentsMargins(0, 0, 0, 0);
    cloud->addWidget(new QLabel(QStringLiteral("Облачный справочник")));
    GetProductInfoLabel = new QLabel(QStringLiteral("Ждите. Поиск наименования"));
    GetProductInfoLabel->setObjectName(QStringLiteral("GetProductInfoLabel"));
    GetProductInfoLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    cloud->addWidget(GetProductInfoLabel);
    UpdateFromCloudButton = button(QStringLiteral("Получить наименование"), "UpdateFromCloudButton");
    cloud->addWidget(UpdateFromCloudButton);
    // Runs while the cloud is asked for a name.
    GetProductInfoIndicator = new QProgressBar;
    GetProductInfoIndicator->setObjectName(QStringLiteral("GetProductInfoIndicator"));
    // Equal bounds of 0 and 0 switch QProgressBar to its busy animation, which suits a lookup
    // whose length is not known. The bar stays hidden until one runs.
    GetProductInfoIndicator->setRange(0, 0);
    GetProductInfoIndicator->setTextVisible(false);
    GetProductInfoIndicator->setMaximumWidth(120);
    GetProductInfoIndicator->hide();
    cloud->addWidget(GetProductInfoIndicator);
    layout->addWidget(GetProductInfoCalloutPanel);

    // The kind buttons, the EGAIS reference and the marking kind wrap on a narrow card.
    KindButtons = new QWidget;
    auto *kinds = new TWrapRowLayout(KindButtons, 6, 6);
    kinds->setContentsMargins(0, 0, 0, 0);
    NoAMButton = button(QStringLiteral("Нет марки (ПИВО)"), "NoAMButton");
    NotAlcButton = button(QStringLiteral("Не алкоголь"), "NotAlcButton");
    AlcButton = button(QStringLiteral("Алкоголь с маркой"), "AlcButton");
    // The buttons are checkable but not in an exclusive group: Qt toggles only the one that was
    // tapped. KindButtonClick then sets the state of the three, so tapping the pressed button
    // again does not leave the card without a kind.
    for (QPushButton *b : {NoAMButton, NotAlcButton, AlcButton}) {
        b->setCheckable(true);
        showPressed(b);
        kinds->addWidget(b);
    }
    // Label, list and "..." button share this box so that applyKind can hide them, and the layout
    // can wrap them, as one unit.
    MarkedLayout = new QWidget;
    auto *marked = new QHBoxLayout(MarkedLayout);
    marked->setContentsMargins(0, 0, 0, 0);
    // Beside the three kind buttons at 1024 px the label takes two lines
    // rather than push the card past the screen.
    auto *markedLabel = new QLabel(QStringLiteral("Тип маркировки"));
    markedLabel->setWordWrap(true);
    marked->addWidget(markedLabel);
    MarkedTypeComboBox = combo("MarkedTypeComboBox");
    QStringList markedTypes;
    // The index in this list is compared with the marking enumeration further down (mtTobacco), so
    // the list must keep the order of that enumeration.
    FillMarkedTypeList(markedTypes);
    MarkedTypeComboBox->addItems(markedTypes);
    // Room for the longest kind: where the row lacks it, the whole group moves to a line of its own.
    int longest = 0;
    // The length is counted in characters, the unit setMinimumContentsLength expects. An empty
    // list leaves it at 0.
    for (const QString &type : markedTypes)
        longest = std::max(longest, int(type.size()));
    MarkedTypeComboBox->setMinimumContentsLength(longest);
    marked->addWidget(MarkedTypeComboBox, 1);
    ChoiseEGAISButton = button(QStringLiteral("Из справочника ЕГАИС"), "ChoiseEGAISButton");
    // Added before the marking group, so it stands between the kind buttons and that group.
    // applyKind never shows the two together: the button needs EGAIS goods, the group needs the
    // opposite.
    kinds->addWidget(ChoiseEGAISButton);
    MarkedTypeButton = button(QStringLiteral("..."), "ChoiseMakedTypeButton");
    marked->addWidget(MarkedTypeButton);
    MarkedLayout->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    kinds->addWidget(MarkedLayout);
    layout->addWidget(KindButtons);

    // Tabs: a row of buttons over the pages.
    TabButtons = new QWidget;
    // The tab captions wrap onto a second line on a narrow screen.
    auto *tabs = new TFlowLayout(TabButtons, 4);
    tabs->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabButtons);
    // addTab adds a page here and a button to the row above, so both must exist before the first
    // tab is made.
    ProductInfoTabControl = new QStackedWidget;
    ProductInfoTabControl->setObjectName(QStringLiteral("ProductInfoTabControl"));
    layout->addWidget(ProductInfoTabControl, 1);

    // Appends one captioned row to a page's grid and returns its widget, so a caller can keep it
    // and later hide caption, control and button at once. The next free row is rowCount(); Qt
    // counts one row even in an empty grid, so the first entry lands in row 1 and row 0 stays
    // empty. Caption and control share the width 2 to 3. extra may be null.
    auto rowOf = [](QGridLayout *g, const QString &caption, QWidget *control, QPushButton *extra = nullptr) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(caption);
        label->setWordWrap(true);
        h->addWidget(label, 2);
        h->addWidget(control, 3);
        if (extra)
            h->addWidget(extra);
        g->addWidget(row, g->rowCount(), 0);
        return row;
    };
    // "ВК": an input dialog for the edit beside it; "...": a choice over the
    // combo box's items. A control that cannot be edited takes nothing.
    auto vk = [this](QLineEdit *edit, const char *name, const QString &prompt) {
        QPushButton *b = button(QStringLiteral("ВК"), name);
        // The edit pointer and the prompt are captured by value, because the handler runs long
        // after this lambda's parameters are gone. Only this stays the context object, so the
        // connection ends with the frame.
        connect(b, &QPushButton::clicked, this, [this, edit, prompt] {
            if (!edit->isEnabled() || edit->isReadOnly())
                return;
            // The dialog may return no value, and then the edit keeps its text. Otherwise the
            // answer replaces the whole text, which the dialog was given as its starting value.
            if (auto v = UserInteraction(this).InputText(prompt, edit->text()))
                edit->setText(*v);
        });
        return b;
    };
    auto choice = [this](QComboBox *combo, const char *name, const QString &prompt) {
        QPushButton *b = button(QStringLiteral("..."), name);
        connect(b, &QPushButton::clicked, this, [this, combo, prompt] {
            if (!combo->isEnabled())
                return;
            // The items are read at the moment of the tap, so the dialog offers what the combo box
            // holds then, and the chosen position is valid as a combo box index without any
            // conversion.
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            const int index = UserInteraction(this).Choice(prompt, items);
            // A result outside the list, such as a negative one, leaves the current selection
            // alone.
            if (index >= 0 && index < combo->count())
                combo->setCurrentIndex(index);
        });
        return b;
    };
    // A section title sits directly in the grid, without the caption and control split of an
    // ordinary row.
    auto headerRow = [](QGridLayout *g, const QString &caption) {
        auto *label = new QLabel(caption);
        SetTextRole(label, TTextRole::Title, true);
        g->addWidget(label, g->rowCount(), 0);
    };

    // addTab creates the page and rows gives it its grid. The variable g is reused for the later
    // grid pages, so a rowOf call belongs to the page opened last before it.
    QGridLayout *g = rows(addTab(ParamsTabItem, "ParamsTabItem", QStringLiteral("Параметры")));
    WeightSwitch = toggle("WeightSwitch");
    rowOf(g, QStringLiteral("Весовой / Разливной"), WeightSwitch);
    DontUseScaleSwitch = toggle("DontUseScaleSwitch");
    // The leading spaces in this caption and the next mark rows that depend on the weight switch;
    // applyWeightRows shows and hides them.
    m_dontUseScaleRow = rowOf(g, QStringLiteral("    Не получать вес с подключаемых весов"), DontUseScaleSwitch);
    WeightCodEdit = lineEdit("WeightCodEdit");
    m_weightCodRow = rowOf(g, QStringLiteral("    Код товара на весах"), WeightCodEdit,
                           vk(WeightCodEdit, "WeightCodButton", QStringLiteral("Введите код товара на весах:")));
    HotSwitch = toggle("HotSwitch");
    rowOf(g, QStringLiteral("Избранный товар"), HotSwitch);
    ExtCodEdit = lineEdit("ExtCodEdit");
    rowOf(g, QStringLiteral("Код товара"), ExtCodEdit, vk(ExtCodEdit, "EnterExtCodeButton", QStringLiteral("Введите код товара:")));
    // A label and two buttons are joined in one widget, because rowOf takes a single control and
    // at most one extra button.
    auto *groupBox = new QWidget;
    auto *gb = new QHBoxLayout(groupBox);
    gb->setContentsMargins(0, 0, 0, 0);
    GroupNameLabel = new QLabel;
    GroupNameLabel->setObjectName(QStringLiteral("GroupNameLabel"));
    QPushButton *groupPick = button(QStringLiteral("Выбрать"), "GroupChoiseButton");
    QPushButton *groupClear = button(QStringLiteral("Очистить"), "ClearGroupButton");
    gb->addWidget(GroupNameLabel, 1);
    gb->addWidget(groupPick);
    gb->addWidget(groupClear);
    rowOf(g, QStringLiteral("Группа номенклатуры"), groupBox);
    ItemTypeComboBox = combo("ItemTypeComboBox");
    for (const char *t : ItemTypes)
        ItemTypeComboBox->addItem(QString::fromUtf8(t));
    // The row is kept because applyKind hides it for goods that go through EGAIS. Hiding does not
    // touch the selected index.
    m_itemTypeRow = rowOf(g, QStringLiteral("Предмет расчета"), ItemTypeComboBox,
                          choice(ItemTypeComboBox, "ChoiceItemTypeButton", QStringLiteral("Выберите тип предмета расчета")));
    headerRow(g, QStringLiteral("Дополнительные"));
    FullNameEdit = lineEdit("FullNameEdit");
    rowOf(g, QStringLiteral("Наименование для чека"), FullNameEdit);
    ArticleEdit = lineEdit("ArticleEdit");
    rowOf(g, QStringLiteral("Артикул"), ArticleEdit);
    ExchangeCodEdit = lineEdit("ExchangeCodEdit");
    rowOf(g, QStringLiteral("Код товара в учетной системе"), ExchangeCodEdit,
          vk(ExchangeCodEdit, "EnterExchangeCodButton", QStringLiteral("Введите код товара в УС:")));
    DontCheckRestsSwitch = toggle("DontCheckRestsSwitch");
    rowOf(g, QStringLiteral("Не контролировать остаток"), DontCheckRestsSwitch);
    TaraEdit = combo("TaraEdit", true);
    // Common volumes to pick from; the box is editable, so any other volume can be typed.
    // applyKind hides this row for alcohol with a mark.
    TaraEdit->addItems({"0", "0.5", "1", "1.5", "2", "3", "4", "5"});
    m_taraRow = rowOf(g, QStringLiteral("Объем тары"), TaraEdit);
    SyncDataLabel = new QLabel;
    SyncDataLabel->setObjectName(QStringLiteral("SyncDataListBoxItem"));
    g->addWidget(SyncDataLabel, g->rowCount(), 0);

    g = rows(addTab(PriceTabItem, "PriceTabItem", QStringLiteral("Ценообразование")));
    RestrictDiscountSwitch = toggle("RestrictDiscountSwitch");
    rowOf(g, QStringLiteral("Запрет скидок"), RestrictDiscountSwitch);
    FreePriceSwitch = toggle("FreePriceSwitch");
    rowOf(g, QStringLiteral("Свободная цена"), FreePriceSwitch);
    ZeroPriceSwitch = toggle("ZeroPriceSwitch");
    rowOf(g, QStringLiteral("Разрешить продажу по 0 цене"), ZeroPriceSwitch);
    MinPriceEdit = lineEdit("MinPriceEdit");
    rowOf(g, QStringLiteral("Минимальная цена"), MinPriceEdit,
          vk(MinPriceEdit, "MinPriceEditButton", QStringLiteral("Введите минимальную цену:")));
    MaxDiscountProcEdit = lineEdit("MaxDiscountProcEdit");
    rowOf(g, QStringLiteral("Максимальный % скидки"), MaxDiscountProcEdit,
          vk(MaxDiscountProcEdit, "MaxDiscountProcButton", QStringLiteral("Введите максимальный % скидки:")));
    MarginEdit = lineEdit("MarginEdit");
    rowOf(g, QStringLiteral("% наценки на товар"), MarginEdit, vk(MarginEdit, "MarginButton", QStringLiteral("Введите % наценки:")));

    g = rows(addTab(DopPricesTabItem, "DopPricesTabItem", QStringLiteral("Реквизиты и цены ")));
    auto *shipperBox = new QWidget;
    auto *sb = new QHBoxLayout(shipperBox);
    sb->setContentsMargins(0, 0, 0, 0);
    ShipperLabel = new QLabel;
    ShipperLabel->setObjectName(QStringLiteral("ShipperLabel"));
    QPushButton *shipperPick = button(QStringLiteral("Выбрать"), "ChoiceShipperButton");
    sb->addWidget(ShipperLabel, 1);
    sb->addWidget(shipperPick);
    rowOf(g, QStringLiteral("Поставщик"), shipperBox);
    ProducerEdit = lineEdit("ProducerEdit");
    rowOf(g, QStringLiteral("Изготовитель"), ProducerEdit);
    CountryOfOriginEdit = lineEdit("CountryOfOriginEdit");
    rowOf(g, QStringLiteral("Код страны происхождения"), CountryOfOriginEdit);
    CustomsDeclarationEdit = lineEdit("CustomsDeclarationEdit");
    rowOf(g, QStringLiteral("Номер ГТД"), CustomsDeclarationEdit);
    AgentComboBox = combo("AgentComboBox");
    for (const char *a : AgentTypes)
        AgentComboBox->addItem(QString::fromUtf8(a));
    // Kept so that the end of the constructor can hide the row when agents are switched off in the
    // options.
    m_agentRow = rowOf(g, QStringLiteral("Признак агента предмета расчета"), AgentComboBox,
                       choice(AgentComboBox, "AgentTypeChoiseButton", QStringLiteral("Выберите признак агента предмета рассчетов")));
    SNOComboBox = combo("SNOComboBox");
    // Filled once and used again for the group's tax system further down, so the same index means
    // the same system in both boxes.
    QStringList sno;
    FillSNOList(sno);
    SNOComboBox->addItems(sno);
    rowOf(g, QStringLiteral("СНО товара"), SNOComboBox,
          choice(SNOComboBox, "SNOChoiseButton", QStringLiteral("Выберите систему налогооблажения товара")));
    headerRow(g, QStringLiteral("Дополнительные цены товара"));
    // Index 0 is the purchase price, 1 to 4 are the additional prices. For i = 3 the loop makes
    // Price3Edit and Price3Button, with the caption "Цена 3" and the prompt "Введите цену 3:".
    for (int i = 0; i < 5; ++i) {
        PriceEdits[i] = lineEdit(i == 0 ? "Price0Edit" : "PriceNEdit");
        // Replaces the name given a line earlier, because the factory takes a fixed string and the
        // number is known only here. The button is renamed in the same way below.
        PriceEdits[i]->setObjectName(QStringLiteral("Price%1Edit").arg(i));
        QPushButton *b = vk(PriceEdits[i], "Price0Button",
                            i == 0 ? QStringLiteral("Введите закупочную цену:") : QStringLiteral("Введите цену %1:").arg(i));
        b->setObjectName(QStringLiteral("Price%1Button").arg(i));
        m_priceRows[i] = rowOf(g, i == 0 ? QStringLiteral("Закупочная") : QStringLiteral("Цена %1").arg(i), PriceEdits[i], b);
    }

    {
        // This page uses a vertical layout in place of rows(), so that the list of codes can take
        // the height left under the buttons. A widget can have only one layout, so rows() must not
        // be called for it too.
        auto *page = addTab(BarcodesTabItem, "BarcodesTabItem", QStringLiteral("Штрихкоды и этикетки"));
        auto *v = new QVBoxLayout(page);
        // The four keys wrap on a 1024 px screen rather than scroll the page sideways.
        auto *toolsPanel = new QWidget(page);
        auto *tools = new TWrapRowLayout(toolsPanel, 6, 6);
        tools->setContentsMargins(0, 0, 0, 0);
        AddBarcodeButton = button(QStringLiteral("Добавить штрихкод"), "AddBarcodeButton");
        DeleteBarcodesButton = button(QStringLiteral("Удалить выбранные штрихкоды"), "DeleteBarcodesButton");
        CreateBarcodeButton = button(QStringLiteral("Создать штрихкод"), "CreateBarcodeButton");
        tools->addWidget(AddBarcodeButton);
        tools->addWidget(DeleteBarcodesButton);
        tools->addWidget(CreateBarcodeButton);
        PrintLabelsButton = button(QStringLiteral("Печать этикеток и ценников"), "PrintLabelsButton");
        tools->addWidget(PrintLabelsButton);
        EditBarcodeButton = button(QStringLiteral("Редактировать штрихкод"), "EditBarcodeButton");
        tools->addWidget(EditBarcodeButton);
        v->addWidget(toolsPanel);
        BarcodesListView = codeList("BarcodesListView");
        v->addWidget(BarcodesListView, 1);
    }
    {
        auto *page = addTab(EGAISTabItem, "EGAISTabItem", QStringLiteral("ЕГАИС"));
        auto *outer = new QVBoxLayout(page);
        outer->setContentsMargins(0, 0, 0, 0);
        // Two sub-pages: the EGAIS codes, and the alcohol data of the card.
        auto *subTabs = new QHBoxLayout;
        AlcCodesTabButton = button(QStringLiteral("Коды ЕГАИС"), "AlcCodesTabButton");
        AlcDataTabButton = button(QStringLiteral("Данные алкоголя ЕГАИС"), "AlcDataTabButton");
        // A second stack inside the tab. Its pages are added directly, not wrapped in scroll areas
        // as addTab does, so ShowEGAISSubTab can select them by pointer.
        EGAISSubTabControl = new QStackedWidget(page);
        EGAISSubTabControl->setObjectName(QStringLiteral("EGAISSubTabControl"));
        AlcCodesTabItem = new QWidget;
        AlcCodesTabItem->setObjectName(QStringLiteral("AlcCodesTabItem"));
        AlcDataTabItem = new QWidget;
        AlcDataTabItem->setObjectName(QStringLiteral("AlcDataTabItem"));
        EGAISSubTabControl->addWidget(AlcCodesTabItem);
        EGAISSubTabControl->addWidget(AlcDataTabItem);
        // As with the kind buttons, a tap only toggles the button itself; ShowEGAISSubTab makes
        // sure that one of the pair is pressed.
        for (QPushButton *b : {AlcCodesTabButton, AlcDataTabButton}) {
            b->setCheckable(true);
            showPressed(b);
            subTabs->addWidget(b);
        }
        subTabs->addStretch(1);
        outer->addLayout(subTabs);
        outer->addWidget(EGAISSubTabControl, 1);
        connect(AlcCodesTabButton, &QPushButton::clicked, this, [this] { ShowEGAISSubTab(AlcCodesTabItem); });
        connect(AlcDataTabButton, &QPushButton::clicked, this, [this] { ShowEGAISSubTab(AlcDataTabItem); });
        auto *v = new QVBoxLayout(AlcCodesTabItem);
        AlcCodesListView = codeList("AlcCodesListView");
        auto *alcTools = new QHBoxLayout;
        AddAlcCodeButton = button(QStringLiteral("Добавить"), "AddAlcCodeButton");
        DeleteAlcCodesButton = button(QStringLiteral("Удалить выбранные"), "DeleteAlcCodesButton");
        EditAlcCodeButton = button(QStringLiteral("Изменить"), "EditAlcCodeButton");
        alcTools->addWidget(AddAlcCodeButton);
        alcTools->addWidget(DeleteAlcCodesButton);
        alcTools->addWidget(EditAlcCodeButton);
        v->addLayout(alcTools);
        v->addWidget(AlcCodesListView, 1);
        EGAISProductNameLabel = new QLabel;
        EGAISProductNameLabel->setObjectName(QStringLiteral("EGAISProductNameLabel"));
        EGAISProductNameLabel->setWordWrap(true);
        v->addWidget(EGAISProductNameLabel);
        // From here v is the layout of the second sub-page; the code list above keeps its own.
        v = new QVBoxLayout(AlcDataTabItem);
        auto *gridHolder = new QWidget;
        auto *gg = new QGridLayout(gridHolder);
        gg->setContentsMargins(0, 0, 0, 0);
        ProductVCodeEdit = lineEdit("ProductVCodeEdit");
        rowOf(gg, QStringLiteral("Код вида АП "), ProductVCodeEdit);
        CapacityEdit = lineEdit("CapacityEdit");
        rowOf(gg, QStringLiteral("Объем тары АП"), CapacityEdit);
        AlcVolumeEdit = lineEdit("AlcVolumeEdit");
        rowOf(gg, QStringLiteral("Крепость АП"), AlcVolumeEdit);
        OpenBottleQuantityEdit = lineEdit("OpenBottleQuantityEdit");
        rowOf(gg, QStringLiteral("Объем тары для фиксации вскрытия"), OpenBottleQuantityEdit,
              vk(OpenBottleQuantityEdit, "OpenBottleQuantityButton", QStringLiteral("Введите объем тары для вскрытия:")));
        v->addWidget(gridHolder);
        v->addStretch(1);
        // Sets the first sub-page and the pressed look of its button together. It needs both
        // pages, both buttons and their showPressed connections to be in place.
        ShowEGAISSubTab(AlcCodesTabItem);
    }

    g = rows(addTab(GroupTabItem, "GroupTabItem", QStringLiteral("Параметры группы")));
    GroupRestrictDiscountSwitch = toggle("GroupRestrictDiscountSwitch");
    rowOf(g, QStringLiteral("Запрет скидок"), GroupRestrictDiscountSwitch);
    GroupMaxDiscountProcEdit = lineEdit("GroupMaxDiscountProcEdit");
    rowOf(g, QStringLiteral("Максимальный % скидки на товары группы"), GroupMaxDiscountProcEdit,
          vk(GroupMaxDiscountProcEdit, "Button2", QStringLiteral("Введите максимальный % скидки:")));
    GroupMarginEdit = lineEdit("GroupMarginEdit");
    rowOf(g, QStringLiteral("% наценки на товары группы"), GroupMarginEdit,
          vk(GroupMarginEdit, "Button3", QStringLiteral("Введите % наценки:")));
    GroupSNOComboBox = combo("GroupSNOComboBox");
    // The same list as for the product, in the same order.
    GroupSNOComboBox->addItems(sno);
    rowOf(g, QStringLiteral("СНО товара в группе"), GroupSNOComboBox,
          choice(GroupSNOComboBox, "GroupSNOChoiceButton", QStringLiteral("Выберите систему налогооблажения группы")));
    auto *parentBox = new QWidget;
    auto *pb = new QHBoxLayout(parentBox);
    pb->setContentsMargins(0, 0, 0, 0);
    GroupGroupNameLabel = new QLabel;
    GroupGroupNameLabel->setObjectName(QStringLiteral("GroupGroupNameLabel"));
    QPushButton *parentPick = button(QStringLiteral("Выбрать"), "Button1");
    QPushButton *parentClear = button(QStringLiteral("Очистить"), "Button4");
    pb->addWidget(GroupGroupNameLabel, 1);
    pb->addWidget(parentPick);
    pb->addWidget(parentClear);
    rowOf(g, QStringLiteral("Группа"), parentBox);

    {
        // Built with a vertical layout, so the text field gets the spare height and the shelf life
        // row stays below it at its natural size.
        auto *page = addTab(CompositionTabItem, "CompositionTabItem", QStringLiteral("Состав (описание)"));
        auto *v = new QVBoxLayout(page);
        v->addWidget(new QLabel(QStringLiteral("Состав (описание) товара")));
        CompositionMemo = new QPlainTextEdit;
        CompositionMemo->setObjectName(QStringLiteral("CompositionMemo"));
        v->addWidget(CompositionMemo, 1);
        auto *gridHolder = new QWidget;
        auto *gg = new QGridLayout(gridHolder);
        gg->setContentsMargins(0, 0, 0, 0);
        ExpirationDaysEdit = lineEdit("ExpirationDaysEdit");
        rowOf(gg, QStringLiteral("Срок годности (дней с момента фасовки)"), ExpirationDaysEdit);
        v->addWidget(gridHolder);
    }

    // The connections are made last: their handlers reach controls from several tabs, which do not
    // exist earlier in the constructor.
    connect(NoAMButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptBeer); });
    connect(NotAlcButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptNotAlcohol); });
    connect(AlcButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptAlcohol); });
    // Tobacco selects index 1, "2 - подакцизный товар"; another marking kind selects index 0, "1 -
    // товар". The signal also fires when code changes the index, and it overwrites an item type
    // chosen before, so code that fills in a card must set the marking kind first and the item
    // type after it. Connecting it before the list was filled would have reached ItemTypeComboBox
    // before it was created.
    connect(MarkedTypeComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        ItemTypeComboBox->setCurrentIndex(index == int(mtTobacco) ? 1 : 0);
    });
    // toggled also fires when code sets the switch, so the dependent rows follow a loaded card as
    // well as a tap. It does not fire when the state stays the same.
    connect(WeightSwitch, &QCheckBox::toggled, this, [this] { applyWeightRows(); });
    connect(PriceEditButton, &QPushButton::clicked, this, [this] {
        if (auto v = UserInteraction(this).InputText(QStringLiteral("Введите цену:"), PriceEdit->text()))
            PriceEdit->setText(*v);
    });
    connect(AddBarcodeButton, &QPushButton::clicked, this, [this] { AddBarcodeButtonClick(); });
    connect(EditBarcodeButton, &QPushButton::clicked, this, [this] { EditBarcodeButtonClick(); });
    connect(AddAlcCodeButton, &QPushButton::clicked, this, [this] { AddAlcCodeButtonClick(); });
    connect(PrintLabelsButton, &QPushButton::clicked, this, [this] { PrintLabelsButtonClick(); });
    connect(DeleteAlcCodesButton, &QPushButton::clicked, this, [this] { DeleteAlcCodesButtonClick(); });
    connect(EditAlcCodeButton, &QPushButton::clicked, this, [this] { EditAlcCodeButtonClick(); });
    connect(ChoiseEGAISButton, &QPushButton::clicked, this, [this] { ChoiseEGAISButtonClick(); });
    // Does the same as the choice helper; this button was created before that helper was defined.
    connect(MarkedTypeButton, &QPushButton::clicked, this, [this] {
        QStringList items;
        for (int i = 0; i < MarkedTypeComboBox->count(); ++i)
            items << MarkedTypeComboBox->itemText(i);
        const int index = UserInteraction(this).Choice(QStringLiteral("Выберите тип маркировки товара"), items);
        if (index >= 0 && index < MarkedTypeComboBox->count())
            MarkedTypeComboBox->setCurrentIndex(index);
    });
    // The list may report a click without an entry; the product name shown before then stays.
    AlcCodesListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            ShowEGAISProductName(item->Text());
    };
    connect(DeleteBarcodesButton, &QPushButton::clicked, this, [this] { DeleteBarcodesButtonClick(); });
    connect(CreateBarcodeButton, &QPushButton::clicked, this, [this] { CreateBarcodeButtonClick(); });
    connect(UpdateFromCloudButton, &QPushButton::clicked, this, [this] { UpdateFromCloudButtonClick(); });
    connect(groupPick, &QPushButton::clicked, this, [this] { pickGroup(false); });
    connect(parentPick, &QPushButton::clicked, this, [this] { pickGroup(true); });
    // GroupCod is the group of a product and, on a group's own card, the parent group. That is why
    // both clear buttons write 0 to the same field and differ only in the label they empty. Only
    // the card in memory changes here.
    connect(groupClear, &QPushButton::clicked, this, [this] {
        fProduct->GroupCod = 0;
        GroupNameLabel->clear();
    });
    connect(parentClear, &QPushButton::clicked, this, [this] {
        fProduct->GroupCod = 0;
        GroupGroupNameLabel->clear();
    });
    // The list answers later through the callback, which reads fProduct at that time and so writes
    // to the card that is current then, not to the one that was open at the tap.
    connect(shipperPick, &QPushButton::clicked, this, [this] {
        auto *list = new TContragentsListForm(window());
        list->SelectItem(QStringLiteral("Выберите контрагента"), this, [this, list](QObject *) {
            const int cod = list->GetSelectedItemCod();
            // The checks run from left to right: without a selected code the database is not
            // asked, and the supplier code and the label change only once a supplier with a
            // positive code has been loaded.
            if (cod > 0 && DBKassaDataModule->LoadContragent(cod, fProduct->Shipper) && fProduct->Shipper.Cod > 0) {
                fProduct->ShipperCod = cod;
                ShipperLabel->setText(fProduct->Shipper.Name());
            }
        });
    });

    m_agentRow->setVisible(Options->UseAgent());
    // Only the starting state; from the first kind change on, applyKind decides and also takes
    // EGAIS into account.
    MarkedLayout->setVisible(Options->UseMarkir());
    // Opens the first page and presses its button, which needs the tabs to be built already.
    ShowTab(ParamsTabItem);
}

// Defined here because deleting the owned card needs the complete TProduct type.
TProductEditFrame::~TProductEditFrame() = default;

// Creates a page, stores it through the reference in the caller's member, wraps it in a scroll
// area, and adds a button that opens it. The inner page is returned, not the scroll area, because
// the caller still has to give it a layout.
QWidget *TProductEditFrame::addTab(QWidget *&tab, const char *name, const QString &caption)
{
    tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    auto *scroll = new QScrollArea;
    // Needed because the page gets its layout only after this method returns: a resizable page
    // follows the viewport and its new contents, while a fixed one would keep the size it had when
    // empty.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(tab);
    // Lets the page be dragged with a finger or with the left mouse button held down, so the
    // narrow scroll bar is not needed.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    ProductInfoTabControl->addWidget(scroll);
    QPushButton *b = button(caption);
    b->setCheckable(true);
    showPressed(b);
    // Ties the button to its page. ShowTab and applyKind read the property back as QObject *, so
    // it must be stored as exactly that type and not as QWidget *.
    b->setProperty("tabPage", QVariant::fromValue<QObject *>(tab));
    TabButtons->layout()->addWidget(b);
    m_tabButtons << b;
    connect(b, &QPushButton::clicked, this, [this, t = tab] { ShowTab(t); });
    return tab;
}

QGridLayout *TProductEditFrame::rows(QWidget *tab)
{
    auto *g = new QGridLayout(tab);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(6);
    return g;
}

// Makes a page current and presses its button. A page that was never added leaves the stack as it
// is but releases the tab buttons.
void TProductEditFrame::ShowTab(QWidget *tab)
{
    for (int i = 0; i < ProductInfoTabControl->count(); ++i) {
        // The stack holds the scroll areas, not the pages, so the page is compared with what each
        // scroll area contains.
        auto *scroll = qobject_cast<QScrollArea *>(ProductInfoTabControl->widget(i));
        if (scroll && scroll->widget() == tab)
            ProductInfoTabControl->setCurrentIndex(i);
    }
    // Sets the buttons one by one, since they are not an exclusive group. Tapping the tab that is
    // already open releases its button first, and this loop presses it again.
    for (QPushButton *b : m_tabButtons)
        b->setChecked(b->property("tabPage").value<QObject *>() == tab);
}

// Expects one of the two sub-pages. Both buttons are set from the same pointer, so the one
// belonging to the other page is released.
void TProductEditFrame::ShowEGAISSubTab(QWidget *tab)
{
    EGAISSubTabControl->setCurrentWidget(tab);
    AlcCodesTabButton->setChecked(tab == AlcCodesTabItem);
    AlcDataTabButton->setChecked(tab == AlcDataTabItem);
}

// Loads a stored card and shows it. A code of 0 or less, or a failed load, keeps the present card
// and the itsNew flag, and the controls are just refreshed from that card.
void TProductEditFrame::FillProductInfo(int Cod)
{
    if (Cod > 0) {
        // Loaded into a separate object, so a load that fails halfway cannot spoil the card being
        // shown.
        auto loaded = std::make_unique<TProduct>();
        if (DBKassaDataModule->LoadProduct(Cod, *loaded)) {
            itsNew = false;
            // Barcodes, EGAIS codes and additional prices are read only for products; a group
            // skips these three queries.
            if (!loaded->itsGroup) {
                DBKassaDataModule->LoadProductBarcodes(*loaded);
                DBKassaDataModule->LoadProductAlcCodes(*loaded, true);
                DBKassaDataModule->LoadProductPrices(*loaded);
            }
            // The swap comes after the details are read, so fProduct never holds a half-filled
            // card. The former card is deleted here, and pointers or references into it become
            // invalid.
            fProduct = std::move(loaded);
        }
    }
    UpdateProductInfo();
}

void TProductEditFrame::NewProduct(int aGroupCod)
{
    itsNew = true;
    // A new object rather than a cleared one, so no barcode, price or supplier of the previous
    // card can carry over. Changes held only in the old card are lost.
    fProduct = std::make_unique<TProduct>();
    fProduct->GroupCod = aGroupCod;
    UpdateProductInfo();
}

void TProductEditFrame::NewGroup(int aGroupCod)
{
    itsNew = true;
    fProduct = std::make_unique<TProduct>();
    fProduct->GroupCod = aGroupCod;
    // Must be set before the refresh below: code such as applyKind reads it to keep the EGAIS
    // button and tab away from groups.
    fProduct->itsGroup = true;
    UpdateProductInfo();
}

// Takes the kind as an argument, so it works for a tap and for StepKind alike. The three
// comparisons leave exactly one button pressed for these kinds.
void TProductEditFrame::KindButtonClick(TProductTypes kind)
{
    NoAMButton->setChecked(kind == ptBeer);
    NotAlcButton->setChecked(kind == ptNotAlcohol);
    AlcButton->setChecked(kind == ptAlcohol);
    // Goods without alcohol get index 0, "1 - товар"; beer and marked alcohol get index 1, "2 -
    // подакцизный товар". An item type picked by hand is overwritten.
    ItemTypeComboBox->setCurrentIndex(kind == ptNotAlcohol ? 0 : 1);
    // Comes last, because applyKind works out the kind from the buttons set above.
    applyKind();
}

// Moves the kind one place along the buttons as they stand on screen, beer, not alcohol, alcohol,
// and wraps at the ends. From beer, a step left gives alcohol and a step right gives not alcohol;
// three steps the same way return to the start.
void TProductEditFrame::StepKind(bool left)
{
    const TProductTypes now = NoAMButton->isChecked() ? ptBeer : AlcButton->isChecked() ? ptAlcohol : ptNotAlcohol;
    TProductTypes next;
    if (left)
        next = now == ptAlcohol ? ptNotAlcohol : now == ptNotAlcohol ? ptBeer : ptAlcohol;
    else
        next = now == ptAlcohol ? ptBeer : now == ptBeer ? ptNotAlcohol : ptAlcohol;
    KindButtonClick(next);
}

void TProductEditFrame::applyKind()
{
    // The buttons are the source of the kind, and with none pressed the goods count as not
    // alcohol, the same rule as in StepKind.
    const TProductTypes kind = NoAMButton->isChecked() ? ptBeer : AlcButton->isChecked() ? ptAlcohol : ptNotAlcohol;
    fProduct->SetProductType(kind);
    // True only for beer or alcohol while EGAIS is on. Example: with EGAIS on, beer shows the
    // container volume and the EGAIS button and hides item type and marking; with EGAIS off, beer
    // shows the item type, and the marking group if marking is on.
    const bool egais = Options->UseEGAIS() && kind != ptNotAlcohol;
    // Depends on the kind alone, not on the EGAIS option, so it is also hidden for marked alcohol
    // when EGAIS is off.
    m_taraRow->setVisible(kind != ptAlcohol);
    m_itemTypeRow->setVisible(!egais);
    MarkedLayout->setVisible(Options->UseMarkir() && !egais);
    ChoiseEGAISButton->setVisible(egais && !fProduct->itsGroup);
    // The tab is reached through its button, found by the page it carries. Only the button is
    // hidden; the page stays in the stack, so the indexes of the other pages do not move.
    for (QPushButton *b : m_tabButtons)
        if (b->property("tabPage").value<QObject *>() == EGAISTabItem)
            b->setVisible(egais && !fProduct->itsGroup);
}

void TProductEditFrame::applyWeightRows()
{
    // The question about the scales matters only for goods sold by weight, and only if scales are
    // in use.
    m_dontUseScaleRow->setVisible(WeightSwitch->isChecked() && Options->UseScales());
    // A code that is already filled in stays visible even for goods not sold by weight, so it can
    // be seen and cleared. With the switch off and "15" in the field, this row is shown and the
    // one above is hidden.
    m_weightCodRow->setVisible(WeightSwitch->isChecked() || !WeightCodEdit->text().isEmpty());
}

// Barcodes may be changed when the user has the right to add products, the options allow new ones,
// and the card is not locked as imported. The three conditions must hold together.
bool TProductEditFrame::canEditBarcodes() const
{
    // A card counts as imported when it has an accounting system code and the options forbid
    // editing such cards. With the code "A1" and editing forbidden the result is false; without a
    // code this condition does not restrict. The code is read from the card, not from the edit on
    // screen.
    const bool imported = !fProduct->ExchangeCod.isEmpty() && !Options->ExchangeCanEditImportedProduct();
    return UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct() && !imported;
}
