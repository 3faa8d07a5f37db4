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
#include "core/ui/printlabelsform.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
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
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int TouchHeight = 48;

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
const char *const AgentTypes[] = {"Не используется", "Банковский платежный агент", "Банковский платежный субагент",
                                  "Платежный агент", "Платежный субагент", "Поверенный", "Комиссионер",
                                  "Другой тип агента"};

QString plain(double v)
{
    QString s = QString::number(v, 'f', 4);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

void readDouble(const QLineEdit *edit, double &field)
{
    double v = 0;
    if (TryStrToFloatAnySep(edit->text().trimmed(), v))
        field = v;
}

void readMoney(const QLineEdit *edit, Currency &field)
{
    Currency v;
    if (TryStrToCurrAnySep(edit->text().trimmed(), v))
        field = v;
}

QLineEdit *lineEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(TouchHeight);
    SetTextRole(e, TTextRole::Body);
    return e;
}

QComboBox *combo(const char *name, bool editable = false)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->setMinimumHeight(TouchHeight);
    // Long item texts (tax rates, marking kinds) must not widen the card past a 1024 px screen.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    SetTextRole(c, TTextRole::Body);
    return c;
}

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
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(TouchHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

// A pressed toggle (kind, tab) looks like the confirming button.
void showPressed(QPushButton *b)
{
    QObject::connect(b, &QPushButton::toggled, b, [b](bool on) {
        b->setProperty("role", on ? QVariant(QStringLiteral("ok")) : QVariant());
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
    l->SetCanSwipeDelete(false);
    return l;
}

} // namespace

TProductEditFrame::TProductEditFrame(QWidget *parent) : QWidget(parent), fProduct(std::make_unique<TProduct>())
{
    setObjectName(QStringLiteral("ProductEditFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    // Header.
    auto *header = new QGridLayout;
    ShortNameEdit = lineEdit("ShortNameEdit");
    header->addWidget(new QLabel(QStringLiteral("Краткое наименование")), 0, 0);
    header->addWidget(ShortNameEdit, 0, 1, 1, 4);
    RestsLabel = new QLabel;
    RestsLabel->setObjectName(QStringLiteral("RestsLabel"));
    header->addWidget(RestsLabel, 0, 5);
    PriceEdit = lineEdit("PriceEdit");
    PriceEditButton = button(QStringLiteral("ВК"), "PriceEditButton");
    DepartmentEdit = combo("DepartmentEdit", true);
    DepartmentEdit->addItems({"1", "2", "3", "4", "5"});
    NalogComboBox = combo("NalogComboBox");
    QStringList nds;
    Options->FillNDSList(nds);
    NalogComboBox->addItems(nds);
    header->addWidget(new QLabel(QStringLiteral("Цена продажи")), 1, 0);
    header->addWidget(PriceEdit, 1, 1);
    header->addWidget(PriceEditButton, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("Отдел")), 1, 3);
    header->addWidget(DepartmentEdit, 1, 4);
    header->addWidget(new QLabel(QStringLiteral("Налог")), 1, 5);
    header->addWidget(NalogComboBox, 1, 6);
    header->setColumnStretch(1, 2);
    header->setColumnStretch(6, 1);
    layout->addLayout(header);

    GetProductInfoCalloutPanel = new QWidget;
    GetProductInfoCalloutPanel->setObjectName(QStringLiteral("GetProductInfoCalloutPanel"));
    auto *cloud = new QHBoxLayout(GetProductInfoCalloutPanel);
    cloud->setContentsMargins(0, 0, 0, 0);
    cloud->addWidget(new QLabel(QStringLiteral("Облачный справочник")));
    GetProductInfoLabel = new QLabel(QStringLiteral("Ждите. Поиск наименования"));
    GetProductInfoLabel->setObjectName(QStringLiteral("GetProductInfoLabel"));
    cloud->addWidget(GetProductInfoLabel, 1);
    UpdateFromCloudButton = button(QStringLiteral("Получить наименование"), "UpdateFromCloudButton");
    cloud->addWidget(UpdateFromCloudButton);
    layout->addWidget(GetProductInfoCalloutPanel);

    KindButtons = new QWidget;
    auto *kinds = new QHBoxLayout(KindButtons);
    kinds->setContentsMargins(0, 0, 0, 0);
    NoAMButton = button(QStringLiteral("Нет марки (ПИВО)"), "NoAMButton");
    NotAlcButton = button(QStringLiteral("Не алкоголь"), "NotAlcButton");
    AlcButton = button(QStringLiteral("Алкоголь с маркой"), "AlcButton");
    for (QPushButton *b : {NoAMButton, NotAlcButton, AlcButton}) {
        b->setCheckable(true);
        showPressed(b);
        kinds->addWidget(b);
    }
    MarkedLayout = new QWidget;
    auto *marked = new QHBoxLayout(MarkedLayout);
    marked->setContentsMargins(0, 0, 0, 0);
    marked->addWidget(new QLabel(QStringLiteral("Тип маркировки")));
    MarkedTypeComboBox = combo("MarkedTypeComboBox");
    QStringList markedTypes;
    FillMarkedTypeList(markedTypes);
    MarkedTypeComboBox->addItems(markedTypes);
    marked->addWidget(MarkedTypeComboBox, 1);
    ChoiseEGAISButton = button(QStringLiteral("Из справочника ЕГАИС"), "ChoiseEGAISButton");
    kinds->addWidget(ChoiseEGAISButton);
    MarkedTypeButton = button(QStringLiteral("..."), "ChoiseMakedTypeButton");
    marked->addWidget(MarkedTypeButton);
    kinds->addWidget(MarkedLayout, 1);
    layout->addWidget(KindButtons);

    // Tabs: a row of buttons over the pages.
    TabButtons = new QWidget;
    // The tab captions wrap onto a second line on a narrow screen.
    auto *tabs = new TFlowLayout(TabButtons, 4);
    tabs->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabButtons);
    ProductInfoTabControl = new QStackedWidget;
    ProductInfoTabControl->setObjectName(QStringLiteral("ProductInfoTabControl"));
    layout->addWidget(ProductInfoTabControl, 1);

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
        connect(b, &QPushButton::clicked, this, [edit, prompt] {
            if (!edit->isEnabled() || edit->isReadOnly())
                return;
            if (auto v = UserInteraction().InputText(prompt, edit->text()))
                edit->setText(*v);
        });
        return b;
    };
    auto choice = [this](QComboBox *combo, const char *name, const QString &prompt) {
        QPushButton *b = button(QStringLiteral("..."), name);
        connect(b, &QPushButton::clicked, this, [combo, prompt] {
            if (!combo->isEnabled())
                return;
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            const int index = UserInteraction().Choice(prompt, items);
            if (index >= 0 && index < combo->count())
                combo->setCurrentIndex(index);
        });
        return b;
    };
    auto headerRow = [](QGridLayout *g, const QString &caption) {
        auto *label = new QLabel(caption);
        SetTextRole(label, TTextRole::Title, true);
        g->addWidget(label, g->rowCount(), 0);
    };

    QGridLayout *g = rows(addTab(ParamsTabItem, "ParamsTabItem", QStringLiteral("Параметры")));
    WeightSwitch = toggle("WeightSwitch");
    rowOf(g, QStringLiteral("Весовой / Разливной"), WeightSwitch);
    DontUseScaleSwitch = toggle("DontUseScaleSwitch");
    m_dontUseScaleRow = rowOf(g, QStringLiteral("    Не получать вес с подключаемых весов"), DontUseScaleSwitch);
    WeightCodEdit = lineEdit("WeightCodEdit");
    m_weightCodRow = rowOf(g, QStringLiteral("    Код товара на весах"), WeightCodEdit,
                           vk(WeightCodEdit, "WeightCodButton", QStringLiteral("Введите код товара на весах:")));
    HotSwitch = toggle("HotSwitch");
    rowOf(g, QStringLiteral("Избранный товар"), HotSwitch);
    ExtCodEdit = lineEdit("ExtCodEdit");
    rowOf(g, QStringLiteral("Код товара"), ExtCodEdit, vk(ExtCodEdit, "EnterExtCodeButton", QStringLiteral("Введите код товара:")));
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

    g = rows(addTab(DopPricesTabItem, "DopPricesTabItem", QStringLiteral("Реквизиты и цены")));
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
    m_agentRow = rowOf(g, QStringLiteral("Признак агента предмета расчета"), AgentComboBox,
                       choice(AgentComboBox, "AgentTypeChoiseButton", QStringLiteral("Выберите признак агента предмета рассчетов")));
    SNOComboBox = combo("SNOComboBox");
    QStringList sno;
    FillSNOList(sno);
    SNOComboBox->addItems(sno);
    rowOf(g, QStringLiteral("СНО товара"), SNOComboBox,
          choice(SNOComboBox, "SNOChoiseButton", QStringLiteral("Выберите систему налогооблажения товара")));
    headerRow(g, QStringLiteral("Дополнительные цены товара"));
    for (int i = 0; i < 5; ++i) {
        PriceEdits[i] = lineEdit(i == 0 ? "Price0Edit" : "PriceNEdit");
        PriceEdits[i]->setObjectName(QStringLiteral("Price%1Edit").arg(i));
        QPushButton *b = vk(PriceEdits[i], "Price0Button",
                            i == 0 ? QStringLiteral("Введите закупочную цену:") : QStringLiteral("Введите цену %1:").arg(i));
        b->setObjectName(QStringLiteral("Price%1Button").arg(i));
        m_priceRows[i] = rowOf(g, i == 0 ? QStringLiteral("Закупочная") : QStringLiteral("Цена %1").arg(i), PriceEdits[i], b);
    }

    {
        auto *page = addTab(BarcodesTabItem, "BarcodesTabItem", QStringLiteral("Штрихкоды и этикетки"));
        auto *v = new QVBoxLayout(page);
        auto *tools = new QHBoxLayout;
        AddBarcodeButton = button(QStringLiteral("Добавить штрихкод"), "AddBarcodeButton");
        DeleteBarcodesButton = button(QStringLiteral("Удалить выбранные"), "DeleteBarcodesButton");
        CreateBarcodeButton = button(QStringLiteral("Создать штрихкод"), "CreateBarcodeButton");
        tools->addWidget(AddBarcodeButton);
        tools->addWidget(DeleteBarcodesButton);
        tools->addWidget(CreateBarcodeButton);
        PrintLabelsButton = button(QStringLiteral("Печать этикеток и ценников"), "PrintLabelsButton");
        tools->addWidget(PrintLabelsButton);
        v->addLayout(tools);
        BarcodesListView = codeList("BarcodesListView");
        v->addWidget(BarcodesListView, 1);
    }
    {
        auto *page = addTab(EGAISTabItem, "EGAISTabItem", QStringLiteral("ЕГАИС"));
        auto *v = new QVBoxLayout(page);
        AlcCodesListView = codeList("AlcCodesListView");
        v->addWidget(new QLabel(QStringLiteral("Коды ЕГАИС")));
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

    connect(NoAMButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptBeer); });
    connect(NotAlcButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptNotAlcohol); });
    connect(AlcButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptAlcohol); });
    connect(MarkedTypeComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        ItemTypeComboBox->setCurrentIndex(index == int(mtTobacco) ? 1 : 0);
    });
    connect(WeightSwitch, &QCheckBox::toggled, this, [this] { applyWeightRows(); });
    connect(PriceEditButton, &QPushButton::clicked, this, [this] {
        if (auto v = UserInteraction().InputText(QStringLiteral("Введите цену:"), PriceEdit->text()))
            PriceEdit->setText(*v);
    });
    connect(AddBarcodeButton, &QPushButton::clicked, this, [this] { AddBarcodeButtonClick(); });
    connect(AddAlcCodeButton, &QPushButton::clicked, this, [this] { AddAlcCodeButtonClick(); });
    connect(PrintLabelsButton, &QPushButton::clicked, this, [this] { PrintLabelsButtonClick(); });
    connect(DeleteAlcCodesButton, &QPushButton::clicked, this, [this] { DeleteAlcCodesButtonClick(); });
    connect(EditAlcCodeButton, &QPushButton::clicked, this, [this] { EditAlcCodeButtonClick(); });
    connect(ChoiseEGAISButton, &QPushButton::clicked, this, [this] { ChoiseEGAISButtonClick(); });
    connect(MarkedTypeButton, &QPushButton::clicked, this, [this] {
        QStringList items;
        for (int i = 0; i < MarkedTypeComboBox->count(); ++i)
            items << MarkedTypeComboBox->itemText(i);
        const int index = UserInteraction().Choice(QStringLiteral("Выберите тип маркировки товара"), items);
        if (index >= 0 && index < MarkedTypeComboBox->count())
            MarkedTypeComboBox->setCurrentIndex(index);
    });
    AlcCodesListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            ShowEGAISProductName(item->Text());
    };
    connect(DeleteBarcodesButton, &QPushButton::clicked, this, [this] { DeleteBarcodesButtonClick(); });
    connect(CreateBarcodeButton, &QPushButton::clicked, this, [this] { CreateBarcodeButtonClick(); });
    connect(UpdateFromCloudButton, &QPushButton::clicked, this, [this] { UpdateFromCloudButtonClick(); });
    connect(groupPick, &QPushButton::clicked, this, [this] { pickGroup(false); });
    connect(parentPick, &QPushButton::clicked, this, [this] { pickGroup(true); });
    connect(groupClear, &QPushButton::clicked, this, [this] {
        fProduct->GroupCod = 0;
        GroupNameLabel->clear();
    });
    connect(parentClear, &QPushButton::clicked, this, [this] {
        fProduct->GroupCod = 0;
        GroupGroupNameLabel->clear();
    });
    connect(shipperPick, &QPushButton::clicked, this, [this] {
        auto *list = new TContragentsListForm(window());
        list->SelectItem(QStringLiteral("Выберите контрагента"), this, [this, list](QObject *) {
            const int cod = list->GetSelectedItemCod();
            if (cod > 0 && DBKassaDataModule->LoadContragent(cod, fProduct->Shipper) && fProduct->Shipper.Cod > 0) {
                fProduct->ShipperCod = cod;
                ShipperLabel->setText(fProduct->Shipper.Name());
            }
        });
    });

    m_agentRow->setVisible(Options->UseAgent());
    MarkedLayout->setVisible(Options->UseMarkir());
    ShowTab(ParamsTabItem);
}

TProductEditFrame::~TProductEditFrame() = default;

QWidget *TProductEditFrame::addTab(QWidget *&tab, const char *name, const QString &caption)
{
    tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(tab);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    ProductInfoTabControl->addWidget(scroll);
    QPushButton *b = button(caption);
    b->setCheckable(true);
    showPressed(b);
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

void TProductEditFrame::ShowTab(QWidget *tab)
{
    for (int i = 0; i < ProductInfoTabControl->count(); ++i) {
        auto *scroll = qobject_cast<QScrollArea *>(ProductInfoTabControl->widget(i));
        if (scroll && scroll->widget() == tab)
            ProductInfoTabControl->setCurrentIndex(i);
    }
    for (QPushButton *b : m_tabButtons)
        b->setChecked(b->property("tabPage").value<QObject *>() == tab);
}

void TProductEditFrame::FillProductInfo(int Cod)
{
    if (Cod > 0) {
        auto loaded = std::make_unique<TProduct>();
        if (DBKassaDataModule->LoadProduct(Cod, *loaded)) {
            itsNew = false;
            if (!loaded->itsGroup) {
                DBKassaDataModule->LoadProductBarcodes(*loaded);
                DBKassaDataModule->LoadProductAlcCodes(*loaded, true);
                DBKassaDataModule->LoadProductPrices(*loaded);
            }
            fProduct = std::move(loaded);
        }
    }
    UpdateProductInfo();
}

void TProductEditFrame::NewProduct(int aGroupCod)
{
    itsNew = true;
    fProduct = std::make_unique<TProduct>();
    fProduct->GroupCod = aGroupCod;
    UpdateProductInfo();
}

void TProductEditFrame::NewGroup(int aGroupCod)
{
    itsNew = true;
    fProduct = std::make_unique<TProduct>();
    fProduct->GroupCod = aGroupCod;
    fProduct->itsGroup = true;
    UpdateProductInfo();
}

void TProductEditFrame::KindButtonClick(TProductTypes kind)
{
    NoAMButton->setChecked(kind == ptBeer);
    NotAlcButton->setChecked(kind == ptNotAlcohol);
    AlcButton->setChecked(kind == ptAlcohol);
    ItemTypeComboBox->setCurrentIndex(kind == ptNotAlcohol ? 0 : 1);
    applyKind();
}

void TProductEditFrame::applyKind()
{
    const TProductTypes kind = NoAMButton->isChecked() ? ptBeer : AlcButton->isChecked() ? ptAlcohol : ptNotAlcohol;
    fProduct->SetProductType(kind);
    const bool egais = Options->UseEGAIS() && kind != ptNotAlcohol;
    m_taraRow->setVisible(kind != ptAlcohol);
    m_itemTypeRow->setVisible(!egais);
    MarkedLayout->setVisible(Options->UseMarkir() && !egais);
    ChoiseEGAISButton->setVisible(egais && !fProduct->itsGroup);
    for (QPushButton *b : m_tabButtons)
        if (b->property("tabPage").value<QObject *>() == EGAISTabItem)
            b->setVisible(egais && !fProduct->itsGroup);
}

void TProductEditFrame::applyWeightRows()
{
    m_dontUseScaleRow->setVisible(WeightSwitch->isChecked() && Options->UseScales());
    m_weightCodRow->setVisible(WeightSwitch->isChecked() || !WeightCodEdit->text().isEmpty());
}

bool TProductEditFrame::canEditBarcodes() const
{
    const bool imported = !fProduct->ExchangeCod.isEmpty() && !Options->ExchangeCanEditImportedProduct();
    return UserHasRight(&TUser::addProduct) && Options->CanAddNewProduct() && !imported;
}

void TProductEditFrame::UpdateProductInfo()
{
    TProduct &p = *fProduct;
    ShortNameEdit->setText(p.ShortName);
    const bool group = p.itsGroup;
    for (QPushButton *b : m_tabButtons) {
        const QObject *page = b->property("tabPage").value<QObject *>();
        b->setVisible(page == GroupTabItem ? group : !group);
    }
    KindButtons->setVisible(!group);
    PriceEdit->setVisible(!group);
    PriceEditButton->setVisible(!group);
    QString info = p.Imported ? QStringLiteral("Создан обменом с ТУ / ") : QString();
    info += QStringLiteral("Изменен: ") + p.LastEditDate.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (Options->UseSync() && !p.ObjectId.isEmpty())
        info += QStringLiteral(" CloudID: ") + p.ObjectId;
    SyncDataLabel->setText(info);
    RestsLabel->setVisible(!group && Options->RestsControlType() > 0);
    if (group) {
        GetProductInfoCalloutPanel->setVisible(false);
        GroupRestrictDiscountSwitch->setChecked(p.RestrictDiscount);
        GroupMaxDiscountProcEdit->setText(plain(p.MaxDiscountProc));
        GroupMarginEdit->setText(plain(p.MarginProc));
        GroupSNOComboBox->setCurrentIndex(p.SNO + 1);
        GroupGroupNameLabel->setText(DBKassaDataModule->GetGroupName(p.GroupCod));
        ShowTab(GroupTabItem);
        ShortNameEdit->setFocus();
        return;
    }
    FullNameEdit->setText(p.FullName);
    ArticleEdit->setText(p.Article);
    CompositionMemo->setPlainText(p.Composition);
    PriceEdit->setText(p.Price.toString(2));
    MinPriceEdit->setText(p.MinPrice.toString(2));
    PriceEdits[0]->setText(p.ProductPrices.Price0.toString(2));
    for (int i = 1; i < 5; ++i) {
        m_priceRows[i]->setVisible(Options->UseDopPrices());
        PriceEdits[i]->setText(p.DopPrice(i).toString(2));
    }
    const TProductTypes kind = p.ProductType();
    NoAMButton->setChecked(kind == ptBeer);
    NotAlcButton->setChecked(kind == ptNotAlcohol);
    AlcButton->setChecked(kind == ptAlcohol);
    applyKind();
    WeightSwitch->setChecked(p.Weight);
    DontUseScaleSwitch->setChecked(p.DontUseScale);
    WeightCodEdit->setText(p.WeightCod > 0 ? QString::number(p.WeightCod) : QString());
    applyWeightRows();
    CapacityEdit->setText(p.Capacity);
    AlcVolumeEdit->setText(p.AlcVolume);
    ProductVCodeEdit->setText(p.ProductVCode);
    ExtCodEdit->setText(p.ExtCod);
    ExchangeCodEdit->setText(p.ExchangeCod);
    HotSwitch->setChecked(p.Hot);
    FreePriceSwitch->setChecked(p.FreePrice);
    ZeroPriceSwitch->setChecked(p.ZeroPrice);
    DontCheckRestsSwitch->setChecked(p.DontCheckRests);
    CustomsDeclarationEdit->setText(p.CustomsDeclaration);
    CountryOfOriginEdit->setText(p.CountryOfOrigin);
    GroupNameLabel->setText(DBKassaDataModule->GetGroupName(p.GroupCod));
    ExpirationDaysEdit->setText(QString::number(p.ExpirationDays));
    if (kind != ptNotAlcohol) {
        TaraEdit->setCurrentText(QStringLiteral("0"));
        m_taraRow->setVisible(false);
    } else {
        m_taraRow->setVisible(true);
        TaraEdit->setCurrentText(plain(p.Tara));
    }
    OpenBottleQuantityEdit->setText(plain(p.OpenBottleQuantity));
    MaxDiscountProcEdit->setText(plain(p.MaxDiscountProc));
    MarginEdit->setText(plain(p.MarginProc));
    RestrictDiscountSwitch->setChecked(p.RestrictDiscount);
    {
        const QSignalBlocker block(MarkedTypeComboBox);   // the item type is the card's own
        MarkedTypeComboBox->setCurrentIndex(int(p.MarkedType()));
    }
    ItemTypeComboBox->setCurrentIndex(p.ItemType() - 1);
    DepartmentEdit->setCurrentText(QString::number(p.Department));
    NalogComboBox->setCurrentIndex(p.Nalog);
    AgentComboBox->setCurrentIndex(p.AgentTypeCod);
    SNOComboBox->setCurrentIndex(p.SNO + 1);
    ProducerEdit->setText(p.Producer);
    ShipperLabel->setText(p.ShipperCod > 0 ? p.Shipper.Name() : QStringLiteral("Не указан"));
    GetProductInfoCalloutPanel->setVisible(Options->UseCloudSprav());
    UpdateFromCloudButton->setVisible(true);
    UpdateBarcodes();
    refillAlcCodes();
    const bool edit = canEditBarcodes();
    AddBarcodeButton->setEnabled(edit);
    DeleteBarcodesButton->setEnabled(edit);
    CreateBarcodeButton->setEnabled(edit);
    for (QPushButton *b : {AddAlcCodeButton, DeleteAlcCodesButton, EditAlcCodeButton, ChoiseEGAISButton})
        b->setEnabled(edit);
    EGAISProductNameLabel->clear();
    ShowTab(ParamsTabItem);
    ShortNameEdit->setFocus();
}

void TProductEditFrame::SetProductData()
{
    TProduct &p = *fProduct;
    if (!Options->ExchangeCanEditImportedProduct() && !p.ExchangeCod.isEmpty()) {
        // Goods of the accounting system: only what the shop keeps itself.
        p.ExtCod = ExtCodEdit->text();
        p.Hot = HotSwitch->isChecked();
        if (!p.itsAlc()) {
            double tara = p.Tara;
            if (TryStrToFloatAnySep(TaraEdit->currentText(), tara))
                p.Tara = tara;
        }
        return;
    }
    p.ShortName = ShortNameEdit->text();
    p.LastEditDate = QDateTime::currentDateTime();
    if (p.itsGroup) {
        p.RestrictDiscount = GroupRestrictDiscountSwitch->isChecked();
        readDouble(GroupMaxDiscountProcEdit, p.MaxDiscountProc);
        readDouble(GroupMarginEdit, p.MarginProc);
        if (GroupSNOComboBox->currentIndex() >= 0)
            p.SNO = int8_t(GroupSNOComboBox->currentIndex() - 1);
        return;
    }
    p.FullName = FullNameEdit->text();
    Currency minPrice;
    p.MinPrice = TryStrToCurrAnySep(MinPriceEdit->text().trimmed(), minPrice) ? minPrice : Currency();
    Currency price;
    if (TryStrToCurrAnySep(PriceEdit->text().trimmed(), price)) {
        if (p.MinPrice > Currency() && price < p.MinPrice) {
            p.Price = p.MinPrice;
            UserInteraction().Message(QStringLiteral("Вы пытаетесь установить цену ниже минимальной: ") +
                                      p.MinPrice.toString(2));
        } else {
            p.Price = price;
        }
    }
    readMoney(PriceEdits[0], p.ProductPrices.Price0);
    if (Options->UseDopPrices()) {
        readMoney(PriceEdits[1], p.ProductPrices.Price1);
        readMoney(PriceEdits[2], p.ProductPrices.Price2);
        readMoney(PriceEdits[3], p.ProductPrices.Price3);
        readMoney(PriceEdits[4], p.ProductPrices.Price4);
    }
    p.Weight = WeightSwitch->isChecked();
    p.DontUseScale = DontUseScaleSwitch->isChecked();
    p.ExtCod = ExtCodEdit->text();
    p.ExchangeCod = ExchangeCodEdit->text();
    p.Article = ArticleEdit->text();
    p.Composition = CompositionMemo->toPlainText();
    p.WeightCod = WeightCodEdit->text().trimmed().isEmpty() ? 0 : WeightCodEdit->text().trimmed().toInt();
    const TProductTypes kind = NoAMButton->isChecked() ? ptBeer : AlcButton->isChecked() ? ptAlcohol : ptNotAlcohol;
    p.SetProductType(kind);
    p.SetMarkedType(kind != ptNotAlcohol || MarkedTypeComboBox->currentIndex() < 0
                        ? mtNotMarked
                        : TMarkedTypes(MarkedTypeComboBox->currentIndex()));
    p.fItemType = ItemTypeComboBox->currentIndex() + 1;
    p.Hot = HotSwitch->isChecked();
    p.Nalog = NalogComboBox->currentIndex();
    bool ok = false;
    const int department = DepartmentEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        p.Department = department;
    p.FreePrice = FreePriceSwitch->isChecked();
    p.ZeroPrice = ZeroPriceSwitch->isChecked();
    p.DontCheckRests = DontCheckRestsSwitch->isChecked();
    p.Capacity = CapacityEdit->text();
    p.AlcVolume = AlcVolumeEdit->text();
    p.ProductVCode = ProductVCodeEdit->text();
    p.RestrictDiscount = RestrictDiscountSwitch->isChecked();
    p.CustomsDeclaration = CustomsDeclarationEdit->text();
    p.CountryOfOrigin = CountryOfOriginEdit->text();
    p.AgentTypeCod = std::max(0, AgentComboBox->currentIndex());
    if (SNOComboBox->currentIndex() >= 0)
        p.SNO = int8_t(SNOComboBox->currentIndex() - 1);
    readDouble(MaxDiscountProcEdit, p.MaxDiscountProc);
    readDouble(MarginEdit, p.MarginProc);
    p.Producer = ProducerEdit->text();
    if (kind != ptNotAlcohol) {
        p.Tara = 0;
    } else {
        double tara = p.Tara;
        if (TryStrToFloatAnySep(TaraEdit->currentText(), tara))
            p.Tara = tara;
    }
    readDouble(OpenBottleQuantityEdit, p.OpenBottleQuantity);
    bool daysOk = false;
    const int days = ExpirationDaysEdit->text().trimmed().toInt(&daysOk);
    if (daysOk)
        p.ExpirationDays = days;
}

bool TProductEditFrame::SaveProduct()
{
    SetProductData();
    TProduct &p = *fProduct;
    if (p.Name().isEmpty()) {
        UserInteraction().Message(QStringLiteral("Введите наименование товара"));
        ShortNameEdit->setFocus();
        return false;
    }
    if (!p.itsGroup && p.Cod == 0 && !Options->isProductTypeCreateAccepted(int(p.ProductType()))) {
        UserInteraction().Message(QStringLiteral("Данный тип товара не разрешено создавать настройками программы"));
        return false;
    }
    if (!p.itsGroup && p.itsBeer() && p.AlcCodes.isEmpty() && Options->UseEGAIS() && Options->SendBeerInEGAIS())
        // The EGAIS products picker comes with the EGAIS screens; saving goes on either way.
        UserInteraction().Question(
            QStringLiteral("Внимание!\r\nДля товара не указан код в ЕГАИС. Необходимо указать товар в ЕГАИС, чтобы "
                           "происходило автоматическое списание остатка из ЕГАИС.\r\nВыбрать товар из справочника "
                           "ЕГАИС сейчас?"),
            {QStringLiteral("OK"), QStringLiteral("Отмена")});
    if (!p.itsGroup && p.Cod == 0 && !p.Weight && p.Barcodes.isEmpty() &&
        UserInteraction().Question(
            QStringLiteral("Внимание!\r\nДля товара не указан ШТРИХКОД.\r\nДля добавления штрихкода считайте штрихкод "
                           "на закладке Штрихкоды.\r\nЗавершить редактирование товара без указания штрихкода?"),
            {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return false;
    DBKassaDataModule->SaveProduct(p, true);
    if (!p.itsGroup) {
        DBKassaDataModule->SaveProductPrices(p);
        DBKassaDataModule->SaveProductAlcCodes(p);
    }
    itsNew = false;
    return true;
}

void TProductEditFrame::UpdateBarcodes()
{
    BarcodesListView->BeginUpdate();
    BarcodesListView->Items().Clear();
    for (const QString &b : fProduct->Barcodes)
        BarcodesListView->Items().Add()->SetText(b);
    BarcodesListView->EndUpdate();
    if (ShortNameEdit->text().isEmpty() && FullNameEdit->text().isEmpty())
        UpdateFromCloud();
}

void TProductEditFrame::refillAlcCodes()
{
    AlcCodesListView->BeginUpdate();
    AlcCodesListView->Items().Clear();
    for (const QString &c : fProduct->AlcCodes)
        AlcCodesListView->Items().Add()->SetText(c);
    AlcCodesListView->EndUpdate();
}

void TProductEditFrame::AddBarcodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    const auto text = UserInteraction().InputText(QStringLiteral("Введите новый штрихкод:"), QString());
    if (!text || text->trimmed().isEmpty())
        return;
    fProduct->AddBarcode(text->trimmed());
    UpdateBarcodes();
}

void TProductEditFrame::DeleteBarcodesButtonClick()
{
    if (!canEditBarcodes())
        return;
    QStringList checked;
    for (int i = 0; i < BarcodesListView->ItemCount(); ++i)
        if (BarcodesListView->Items().Item(i)->Checked())
            checked << BarcodesListView->Items().Item(i)->Text();
    if (checked.isEmpty()) {
        UserInteraction().Message(QStringLiteral("Для удаления штрихкода сначала выберите его из списка"));
        return;
    }
    if (UserInteraction().Question(QStringLiteral("Удалить выбранные штрихкоды?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    for (const QString &c : checked)
        fProduct->Barcodes.removeAll(c);
    UpdateBarcodes();
}

void TProductEditFrame::CreateBarcodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    if (fProduct->Cod == 0 && !SaveProduct())
        return;
    int64_t n = fProduct->Cod;
    QString code = MakeEAN13(Options->ProductBarcodePrefix(), n);
    while (DBKassaDataModule->GetBarcodeCount(code) > 0)
        code = MakeEAN13(Options->ProductBarcodePrefix(), ++n);
    fProduct->AddBarcode(code);
    UpdateBarcodes();
}

void TProductEditFrame::UpdateFromCloudButtonClick()
{
    if (Options->UseCloudSprav() && !fProduct->Barcodes.isEmpty())
        UpdateFromCloud();
    else
        UserInteraction().Message(QStringLiteral("Добавьте штрихкод товару, для поиска наименования по штрихкоду"));
}

void TProductEditFrame::UpdateFromCloud()
{
    if (!Options->UseCloudSprav())
        return;
    QString barcode;
    for (const QString &b : fProduct->Barcodes)
        if (IsValidEAN(b) && !b.startsWith(u'2')) {
            barcode = b;
            break;
        }
    if (barcode.isEmpty())
        return;
    GetProductInfoCalloutPanel->setVisible(true);
    GetProductInfoLabel->setText(QStringLiteral("Запрос наименования"));
    UpdateFromCloudButton->setVisible(false);
    // Bound to this frame: a frame freed meanwhile receives nothing.
    TGetProductInfoThread::Start(barcode, this, [this](bool found, const TCloudProductInfo &info) {
        UpdateFromCloudButton->setVisible(false);
        if (found) {
            ShortNameEdit->setText(info.name);
            if (info.productType == 2) {
                fProduct->SetProductType(ptBeer);
                fProduct->AddAlcCodes(info.AlcCodes);
                NoAMButton->setChecked(true);
                NotAlcButton->setChecked(false);
                AlcButton->setChecked(false);
                applyKind();
                refillAlcCodes();
            }
            GetProductInfoLabel->setText(QStringLiteral("Наименование получено"));
        } else {
            GetProductInfoLabel->setText(QStringLiteral("Нет данных или связи с сервером"));
        }
    });
}

void TProductEditFrame::pickGroup(bool parent)
{
    TProduct group;
    auto *picker = new TKassaSpravForm(window());
    if (!picker->GetGroupProduct(parent ? QStringLiteral("Выберите группу") : QStringLiteral("Выберите группу товара"),
                                 group, QString()))
        return;
    fProduct->GroupCod = group.Cod;
    fProduct->GroupName = group.ShortName;
    (parent ? GroupGroupNameLabel : GroupNameLabel)->setText(group.ShortName);
}

void TProductEditFrame::ShowEGAISProductName(const QString &alcCode)
{
    EGAISProductNameLabel->clear();
    TEGAISProduct egais;
    if (CatalogEGAISReference().LoadProduct(alcCode, egais))
        EGAISProductNameLabel->setText(QStringList{egais.FullName, egais.Capacity, egais.AlcVolume, egais.Producer.ShortName}
                                           .join(u' ')
                                           .trimmed());
}

void TProductEditFrame::AddAlcCodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    TEGAISProduct egais;
    if (!CatalogEGAISReference().PickProduct(window(), egais, true) || egais.AlcCod.isEmpty())
        return;
    fProduct->AddAlcCode(egais.AlcCod);
    refillAlcCodes();
}

void TProductEditFrame::DeleteAlcCodesButtonClick()
{
    if (!canEditBarcodes())
        return;
    QStringList checked;
    for (int i = 0; i < AlcCodesListView->ItemCount(); ++i)
        if (AlcCodesListView->Items().Item(i)->Checked())
            checked << AlcCodesListView->Items().Item(i)->Text();
    for (const QString &c : checked)
        fProduct->AlcCodes.removeAll(c);
    refillAlcCodes();
}

void TProductEditFrame::EditAlcCodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    const int index = AlcCodesListView->ItemIndex();
    if (index < 0 || index >= AlcCodesListView->ItemCount())
        return;
    const QString old = AlcCodesListView->Items().Item(index)->Text();
    const auto text = UserInteraction().InputText(QStringLiteral("Изменить алкокод:"), old);
    if (!text || text->trimmed().isEmpty())
        return;
    const qsizetype at = fProduct->AlcCodes.indexOf(old);
    if (at >= 0)
        fProduct->AlcCodes[at] = text->trimmed();
    refillAlcCodes();
}

void TProductEditFrame::ChoiseEGAISButtonClick()
{
    if (!canEditBarcodes())
        return;
    TEGAISProduct egais;
    if (!CatalogEGAISReference().PickProduct(window(), egais, true))
        return;
    SetProductData();
    FillProductFromEGAIS(*fProduct, egais, false, true);
    UpdateProductInfo();
}

void TProductEditFrame::PrintLabelsButtonClick()
{
    // The labels show the stored card.
    if (!SaveProduct() || fProduct->Cod <= 0)
        return;
    auto *labels = new TPrintLabelsForm(*DBKassaDataModule, window());
    labels->PrintProduct(fProduct->Cod, 1);
    RunModal(labels);
}
