/*
 * Builds the settings window in code, copies the options into its controls and shows or hides rows
 * and pages by the switches that govern them. The constructor makes the tabs first and connects
 * the signals after, since the handlers reach across pages. FormShow() fills the controls on the
 * first show and again after a settings file is loaded. The interface, alcohol, hardware, payment
 * and exchange frames are made when first needed and load their own options. Pages are looked up
 * by caption, so captions act as keys. Closing goes through SaveOptions(), which can refuse.
 */
#include "sale/ui/kassaoptionsform.h"

#include "catalog/contragent.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/productnames.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/discountform.h"
#include "catalog/ui/restrictdateslistform.h"
#include "catalog/userrights.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "core/ui/widgetuserinteraction.h"
#include "program/ui/interfaceoptionsframe.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/modalloop.h"
#include "core/ui/texttone.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/userinteraction.h"
#include "edi/edidocs.h"
#include "egais/egaiscontragent.h"
#include "fiscal/ui/hardwareoptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "egais/workplace/ui/alcooptionsframe.h"
#include "backoffice/ui/exchangeoptionsframe.h"
#include "sale/shoprequisites.h"
#include "sale/ui/payoptionsframe.h"
#include "services/syncdatamodule.h"
#include "services/syncthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QScrollArea>
#include <QScroller>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The texts double as look-up keys: loadControls() finds the stored step by its text, so they must
// be written as shortNumber() gives them, 0.1 and not 0.10.
const QStringList RoundSteps = {QStringLiteral("0.01"), QStringLiteral("0.1"), QStringLiteral("1"),
                                QStringLiteral("10")};

// "0.##"
QString shortNumber(Currency value)
{
    // Two decimals with the trailing zeros cut: 0.10 becomes 0.1, while 1.00 loses both zeros and
    // then the point and becomes 1. The test for a point protects a text without a fraction, where
    // cutting zeros would turn 10 into 1.
    QString s = value.toString(2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

// Reads a string of 0 and 1 by position, one character for each box in the order given: 101 checks
// the first and the third. If the string is shorter than the list, the boxes left over are
// unchecked, so an old state never remains in them.
void setFlags(const QString &flags, std::initializer_list<QCheckBox *> boxes)
{
    int i = 0;
    for (QCheckBox *b : boxes) {
        b->setChecked(i < flags.size() && flags[i] == u'1');
        ++i;
    }
}

QString flagsOf(const QString &zeros, std::initializer_list<QCheckBox *> boxes)
{
    QString out = zeros;
    int i = 0;
    for (QCheckBox *b : boxes) {
        if (b->isChecked() && i < out.size())
            out[i] = u'1';
        ++i;
    }
    return out;
}

// Replaces known English phrases inside the message and leaves the rest, so an error without a
// translation still reaches the user as it came. The phrases about the address and the existing
// account are replaced only for a registration.
QString cloudError(QString text, bool registration)
{
    text.replace(QStringLiteral("Invalid username/password"), QStringLiteral("Имя пользователя или пароль не верные"));
    if (registration) {
        text.replace(QStringLiteral("Email address format is invalid"), QStringLiteral("Не верный формат адреса e-mail"));
        text.replace(QStringLiteral("Account already exists"),
                     QStringLiteral("Такое имя пользователя уже зарегистрировано другим пользователем"));
    }
    return text;
}

bool dialogFile(bool save, const QString &title, QString &fileName, QWidget *parent)
{
    return SelectFile(save, fileName, FileFilter::Ini, parent, QStringLiteral("ini"), title);
}

bool dialogFolder(const QString &title, QString &folder, QWidget *parent)
{
    return SelectFolder(folder, title, parent);
}

} // namespace

TKassaOptionsForm::TKassaOptionsForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaOptionsForm"));
    setWindowTitle(QStringLiteral("Настройки кассы"));
    HeaderLabel->setText(QStringLiteral("Настройки кассы"));
    SaveButton = new QPushButton(QStringLiteral("Сохранить"));
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    LoadButton = new QPushButton(QStringLiteral("Загрузить настройки"));
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    AddToolBarButton(SaveButton);
    AddToolBarButton(LoadButton);

    OptionsTabControl = new QTabWidget;
    OptionsTabControl->setObjectName(QStringLiteral("OptionsTabControl"));
    ClientLayout()->addWidget(OptionsTabControl);
    // The page stays empty, with just a layout, until OptionsTabControlChange() puts its frame
    // there on the first visit. The alcohol, hardware and payment pages below work the same way.
    newTab(OptionsTabControl, QStringLiteral("Интерфейс"), "InterfaceTabItem");
    buildRequisites();
    QWidget *settings = newTab(OptionsTabControl, QStringLiteral("Настройки"), "SettingsTabItem");
    SettingsTabControl = new QTabWidget;
    SettingsTabControl->setObjectName(QStringLiteral("SettingsTabControl"));
    // Six inner tabs share the width of a 1024 px screen without scrolling.
    SetTextRole(SettingsTabControl->tabBar(), TTextRole::Caption);
    settings->layout()->addWidget(SettingsTabControl);
    buildMain();
    buildRights();
    buildGoods();
    buildRests();
    buildMarking();
    buildDiscounts();
    buildPayments();
    newTab(OptionsTabControl, QStringLiteral("Алкоголь"), "AlcoTabItem");
    newTab(OptionsTabControl, QStringLiteral("Оборудование"), "HardwareTabItem");
    newTab(OptionsTabControl, QStringLiteral("Оплаты"), "PayTabItem");
    buildExchange();

    // The file, folder and cloud steps are function members, so they can be replaced from outside.
    // Their handlers test them for empty before the call.
    ChooseFile = [this](bool save, const QString &title, QString &fileName) {
        return dialogFile(save, title, fileName, this);
    };
    ChooseFolder = [this](const QString &title, QString &folder) { return dialogFolder(title, folder, this); };
    StartCloudClear = [] { (new TSyncThread(true, true))->Start(); };
    Sync = SyncDataModule;

    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    // Connected only after the pages are added: the first page added becomes the current one and
    // emits currentChanged, which would run the handler in the middle of the construction.
    connect(OptionsTabControl, &QTabWidget::currentChanged, this, [this] { OptionsTabControlChange(); });
    // The two exchange switches decide which inner exchange tabs are visible, so they run the same
    // handler as a change of page.
    connect(UseExchangeSwitch, &QCheckBox::toggled, this, [this] { OptionsTabControlChange(); });
    connect(UseExchange2Switch, &QCheckBox::toggled, this, [this] { OptionsTabControlChange(); });
    connect(UsersChangeButton, &QPushButton::clicked, this, [this] { UsersChangeButtonClick(); });
    connect(ChoiceShipperButton, &QPushButton::clicked, this, [this] { ChoiceShipperButtonClick(); });
    connect(ChoiseServiceFlagFileButton, &QPushButton::clicked, this, [this] { ChoiseServiceFlagFileButtonClick(); });
    connect(ClearLastSyncDateButton, &QPushButton::clicked, this, [this] { ClearLastSyncDateButtonClick(); });
    connect(CheckAccountButton, &QPushButton::clicked, this, [this] { CheckAccountButtonClick(); });
    connect(CreateAccountButton, &QPushButton::clicked, this, [this] { CreateAccountButtonClick(); });
    connect(ClearCloudButton, &QPushButton::clicked, this, [this] { ClearCloudButtonClick(); });
    connect(CardsButton, &QPushButton::clicked, this, [this] { CardsButtonClick(); });
    connect(RestrictDatesButton, &QPushButton::clicked, this, [this] { RestrictDatesButtonClick(); });

    // Each of these switches reruns the whole of applySwitches(), which works out every visibility
    // anew, so the order in which the user changes them does not matter.
    auto follow = [this](QCheckBox *sw) { connect(sw, &QCheckBox::toggled, this, [this] { applySwitches(); }); };
    for (QCheckBox *sw : {UseEGAISSwitch, UseUsersSwitch, UseMarkirSwitch, UseRestsSwitch, UseAgentSwitch,
                          UseSyncSwitch, UseCloudSpravSwitch, CanAddNewProductSwitch})
        follow(sw);
    connect(KassaModeComboBox, &QComboBox::currentIndexChanged, this, [this] { applySwitches(); });
    connect(RestsControlTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { applySwitches(); });
    connect(EDITypeComboBox, &QComboBox::currentIndexChanged, this, [this] { applySwitches(); });
    // Selling by sum and searching by price exclude each other.
    connect(CanAddSummaSwitch, &QCheckBox::toggled, this, [this](bool on) {
        // Only switching on clears the other one. Clearing emits toggled(false), for which the
        // other handler does nothing, so the two cannot set each other off in a circle. Both may
        // be off together.
        if (on)
            FindProductByPriceSwitch->setChecked(false);
    });
    connect(FindProductByPriceSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CanAddSummaSwitch->setChecked(false);
    });
    // Bound to clicked and not to toggled: the warning answers the user's tap and stays quiet when
    // loadControls() sets the box by setChecked().
    connect(RestsControlImportedCheckBox, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            UserInteraction(this).Message(QStringLiteral("Внимание! Установка этого флага ограничит учет остатка только "
                                                     "товарами загруженными из учетной системы!"));
    });
}

TKassaOptionsForm::~TKassaOptionsForm() = default;

QWidget *TKassaOptionsForm::newTab(QTabWidget *tabs, const QString &caption, const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    // Callers use page->layout() straight away to add a frame or the inner tabs, so a page of
    // these three controls must have one. The control has to be stored in its member before
    // newTab() is called for it, otherwise the comparison fails and the page gets no layout.
    if (tabs == OptionsTabControl || tabs == SettingsTabControl || tabs == ExchangeTabControl) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
    }
    tabs->addTab(page, caption);
    return page;
}

QWidget *TKassaOptionsForm::Tab(const QString &caption) const
{
    // Returns the first page whose caption matches, or null. Captions must therefore differ across
    // the three controls and equal the literals in applySwitches() and OptionsTabControlChange():
    // a caption changed only where the tab is built breaks those look-ups. All three controls must
    // exist before the first call.
    for (QTabWidget *tabs : {OptionsTabControl, SettingsTabControl, ExchangeTabControl})
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                return tabs->widget(i);
    return nullptr;
}

void TKassaOptionsForm::ShowTab(const QString &caption)
{
    for (QTabWidget *tabs : {SettingsTabControl, ExchangeTabControl})
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) {
                // The outer page is opened before the inner tab is chosen. Arriving at the
                // exchange page runs OptionsTabControlChange(), which sets its inner tab back to 0
                // and would undo a choice made earlier.
                OptionsTabControl->setCurrentWidget(tabs == SettingsTabControl ? Tab(QStringLiteral("Настройки"))
                                                                               : Tab(QStringLiteral("Обмен")));
                tabs->setCurrentIndex(i);
                return;
            }
    // No inner tab has this caption: an outer page is opened directly, and an unknown caption
    // changes nothing.
    if (QWidget *w = Tab(caption))
        OptionsTabControl->setCurrentWidget(w);
}

// A tab page whose rows are built by TSettingsRows.
#define ROWS_PAGE(tabs, caption, name)                                                                              \
    auto *page_ = new QWidget;                                                                                      \
    page_->setObjectName(QStringLiteral(name));                                                                     \
    (tabs)->addTab(page_, QStringLiteral(caption));                                                                 \
    TSettingsRows r(page_)

void TKassaOptionsForm::buildRequisites()
{
    ROWS_PAGE(OptionsTabControl, "Реквизиты", "RequisitesTabItem");
    FirmNameEdit = r.Edit("FirmNameEdit", QStringLiteral("Наименование для отчетов и ценников"));
    r.Header(QStringLiteral("Реквизиты магазина для ЕГАИС"));
    FSRARIDEdit = r.Edit("FSRARIDEdit", QStringLiteral("ФСРАРИД магазина"));
    KassaNameEdit = r.Edit("KassaNameEdit", QStringLiteral("Наименование магазина"));
    KassaINNEdit = r.Edit("KassaINNEdit", QStringLiteral("ИНН"));
    KassaKPPEdit = r.Edit("KassaKPPEdit", QStringLiteral("КПП"));
    KassaAdresEdit = r.Edit("KassaAdresEdit", QStringLiteral("Адрес магазина"));
    // Said while the address is typed: the EGAIS cheque would refuse it at the sale.
    KassaAdresNote = r.Note(QString(), "KassaAdresNote");
    SetTextTone(KassaAdresNote, TTextTone::Refusal);
    // Hidden from the start, because putting an empty address into the empty field emits no
    // textChanged and the handler below would not run to hide it.
    KassaAdresNote->hide();
    connect(KassaAdresEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The refusal comes as text, empty for an accepted address. textChanged also fires for
        // setText(), so an address put in by loadControls() is judged at once, without any typing.
        const QString refusal = ShopAdresRefusal(text);
        KassaAdresNote->setText(refusal);
        KassaAdresNote->setVisible(!refusal.isEmpty());
    });
    r.Stretch();
}

void TKassaOptionsForm::buildMain()
{
    ROWS_PAGE(SettingsTabControl, "Основные", "MainTabItem");
    // The place of an item is its stored value: loadControls() selects by the number of
    // KassaMode(), and applySwitches() compares the index with kmHoReCa. Reordering the items
    // would change the meaning of saved settings.
    KassaModeComboBox = r.Combo("KassaModeComboBox", QStringLiteral("Касса используется для"),
                                {QStringLiteral("Только продажа"), QStringLiteral("Только скупка"),
                                 QStringLiteral("Оба режима (Продажа и покупка)"), QStringLiteral("Кафе, Ресторан")});
    TablesCountComboEdit = r.ComboEdit("TablesCountComboEdit", QStringLiteral("Количество столов в зале"),
                                       TSettingsRows::Numbers(2, 9));
    // The index is the stored ServiceDocPrinter value: 0 prints nothing, 1 and 2 are the two
    // registers. The row shows only in the restaurant mode.
    ServicePrinterComboBox = r.Combo("ServicePrinterComboBox", QStringLiteral("Печатать сервисный документ на кухню"),
                                     {QStringLiteral("Не печатать"), QStringLiteral("ФР № 1"), QStringLiteral("ФР № 2")});
    UseEGAISSwitch = r.Switch("UseEGAISSwitch", QStringLiteral("Включена поддержка ЕГАИС"));
    UseMarkirSwitch = r.Switch("UseMarkirSwitch", QStringLiteral("Включена поддержка МАРКИРОВКИ"));
    UseRestsSwitch = r.Switch("UseRestsSwitch", QStringLiteral("Включена поддержка учета остатков"));
    UseAgentSwitch = r.Switch("UseAgentSwitch", QStringLiteral("Использовать функции платежного агента"));
    ChoiceShipperButton = r.Button("ChoiceShipperButton", QStringLiteral("Выбрать"));
    // Filled from two places: loadControls() puts in the name of the stored agent,
    // ChoiceShipperButtonClick() that of a newly chosen one.
    AgentNameLabel = r.Note(QString(), "AgentNameLabel");
    CanAddSummaSwitch = r.Switch("CanAddSummaSwitch", QStringLiteral("Разрешить пробивать товар суммой"));
    AlwaisEnterPriceSwitch = r.Switch("AlwaisEnterPriceSwitch", QStringLiteral("Всегда запрашивать цену товара"));
    ShowOldPriceSwitch = r.Switch("ShowOldPriceSwitch", QStringLiteral("Показывать предыдущую цену"));
    DontSavePriceSwitch = r.Switch("DontSavePriceSwitch", QStringLiteral("Не сохранять изменение цены кассиром"));
    FindProductByExtCodSwitch = r.Switch("FindProductByExtCodSwitch", QStringLiteral("Искать товар по коду"));
    FindProductByPriceSwitch = r.Switch("FindProductByPriceSwitch", QStringLiteral("Искать товар по цене"));
    CanAddFromSpravSwitch = r.Switch("CanAddFromSpravSwitch", QStringLiteral("Добавлять товар выбором из справочника"));
    UseCloudSpravSwitch = r.Switch("UseCloudSpravSwitch",
                                   QStringLiteral("Искать товар в облачном справочнике МИРВАЛТ:ОБЛАКО"));
    // Depends on the cloud look-up switch above: applySwitches() hides this row while that one is
    // off. Hiding does not uncheck it.
    UpdateProductsFromCloudSwitch = r.Switch("UpdateProductsFromCloudSwitch",
                                             QStringLiteral("Обновлять данные о наименованиях и алкокодах"));
    AutoUpdateSwitch = r.Switch("AutoUpdateSwitch", QStringLiteral("Автообновление программы"));
    BettaTestingSwitch = r.Switch("BettaTestingSwitch",
                                  QStringLiteral("Участвовать в тестировании предварительных версий"));
    r.Stretch();
}

void TKassaOptionsForm::buildRights()
{
    ROWS_PAGE(SettingsTabControl, "Права и ограничения", "RightsTabItem");
    UseUsersSwitch = r.Switch("UseUsersSwitch", QStringLiteral("Включить авторизацию пользователей"));
    UsersChangeButton = r.Button("UsersChangeButton", QStringLiteral("Настроить пользователей"));
    r.Header(QStringLiteral("Разрешенные к продаже типы товара"));
    AcceptedAlcCheckBox = r.Switch("AcceptedAlcCheckBox", QStringLiteral("Алкоголь с маркой"));
    AcceptedBeerCheckBox = r.Switch("AcceptedBeerCheckBox", QStringLiteral("Алкоголь без марки"));
    AcceptedNotAlcCheckBox = r.Switch("AcceptedNotAlcCheckBox", QStringLiteral("Не алкоголь"));
    RestrictDatesButton = r.Button("RestrictDatesButton", QStringLiteral("Список ограничений"));
    CanAddNewProductSwitch = r.Switch("CanAddNewProductSwitch", QStringLiteral("Разрешить создавать товар на кассе"));
    // Kept in a member, unlike the header above, because applySwitches() has to hide it together
    // with its three boxes when creating goods is not allowed.
    CanCreateTypesHeader = r.Header(QStringLiteral("Разрешенные к созданию типы товара"), "CanCreateTypesHeader");
    CanCreateAlcCheckBox = r.Switch("CanCreateAlcCheckBox", QStringLiteral("Создавать алкоголь с маркой"));
    CanCreateBeerCheckBox = r.Switch("CanCreateBeerCheckBox", QStringLiteral("Создавать алкоголь без марки"));
    CanCreateProductCheckBox = r.Switch("CanCreateProductCheckBox", QStringLiteral("Создавать не алкоголь"));
    ExchangeCanEditImportedProductSwitch = r.Switch("ExchangeCanEditImportedProductSwitch",
                                                    QStringLiteral("Разрешить изменять импортированный товар"));
    CanEditPriceSwitch = r.Switch("CanEditPriceSwitch", QStringLiteral("Разрешить изменять цену товара"));
    // Loaded through shortNumber(), so a limit of 0.00 shows as 0, the very value the caption
    // gives for no limit, and 1500.50 shows as 1500.5.
    KassaMaxSummEdit = r.Edit("KassaMaxSummEdit", QStringLiteral("Максимальная сумма чека (0 - без ограничений)"));
    MaxRowsCountInCheckEdit = r.Edit("MaxRowsCountInCheckEdit", QStringLiteral("Максимальное количество строк в чеке"));
    LayOffChecksMaxDaysEdit = r.Edit("LayOffChecksMaxDaysEdit",
                                     QStringLiteral("Максимальное кол-во дней для хранения отложенных чеков (0 - без "
                                                    "ограничений)"));
    TobacoEMCEdit = r.Edit("TobacoEMCEdit", QStringLiteral("Минимальная цена на табачные изделия"));
    CheckWeightQuantitySwitch = r.Switch("CheckWeightQuantitySwitch",
                                         QStringLiteral("Контролировать количество для невесовых товаров"));
    CanCloseSwitch = r.Switch("CanCloseSwitch", QStringLiteral("Разрешен выход в ОС"));
    r.Stretch();
}

void TKassaOptionsForm::buildGoods()
{
    ROWS_PAGE(SettingsTabControl, "Товары", "GoodsTabItem");
    // The index is the stored default type: 0 not alcohol, 1 alcohol, 2 alcohol without a mark.
    // The flag strings on the other pages use another order, beginning with marked alcohol, so
    // positions cannot be carried over from one to the other.
    ProductTypeComboBox = r.Combo("ProductTypeComboBox", QStringLiteral("Тип товара по умолчанию"),
                                  {QStringLiteral("Не алкоголь"), QStringLiteral("Алкоголь"),
                                   QStringLiteral("Алкоголь без марки")});
    // Empty here and filled by loadControls(), as is the tax list below: their items are asked for
    // anew on each load.
    DefaultMarkedTypeComboBox = r.Combo("DefaultMarkedTypeComboBox", QStringLiteral("Тип маркировки товара по умолчанию"), {});
    NalogComboBox = r.Combo("NalogComboBox", QStringLiteral("Налог для нового товара"), {});
    DepartmentComboEdit = r.ComboEdit("DepartmentComboEdit", QStringLiteral("Номер отдела для нового товара"),
                                      TSettingsRows::Numbers(1, 4));
    SummaTowarNameEdit = r.Edit("SummaTowarNameEdit", QStringLiteral("Наименование суммового товара"));
    SummaTowarCodEdit = r.Edit("SummaTowarCodEdit", QStringLiteral("Код суммового товара для выгрузки"));
    ProductBarcodePrefixComboEdit = r.ComboEdit("ProductBarcodePrefixComboEdit",
                                                QStringLiteral("Префикс внутреннего штрихкода"),
                                                TSettingsRows::Numbers(20, 29));
    // May hold several prefixes separated by commas, so it is loaded as text, while the single
    // internal prefix above is loaded as a number.
    ProductWeightBarcodePrefixComboEdit = r.ComboEdit("ProductWeightBarcodePrefixComboEdit",
                                                      QStringLiteral("Префиксы весового штрихкода (через запятую)"),
                                                      TSettingsRows::Numbers(20, 29));
    WeigthBarcodeShabonEdit = r.Edit("WeigthBarcodeShabonEdit", QStringLiteral("Шаблон весового штрихкода"));
    ProductWeightBarcodeClearLeadZerosSwitch = r.Switch("ProductWeightBarcodeClearLeadZerosSwitch",
                                                        QStringLiteral("Отбрасывать лидирующие нули в коде товара"));
    r.Stretch();
}

void TKassaOptionsForm::buildRests()
{
    ROWS_PAGE(SettingsTabControl, "Остатки и склад", "RestsTabItem");
    // The index is the stored control mode. At 0, no control, applySwitches() hides the header and
    // the boxes below.
    RestsControlTypeComboBox = r.Combo("RestsControlTypeComboBox", QStringLiteral("Режим учета остатков товара"),
                                       {QStringLiteral("Не контролировать остаток"),
                                        QStringLiteral("Предупреждать при отрицательном остатке"),
                                        QStringLiteral("Запрещать продажу при отрицательном остатке")});
    RestsControlTypesHeader = r.Header(QStringLiteral("Типы товаров для контроля остатка"), "RestsControlTypesHeader");
    RestsControlAlcCheckBox = r.Switch("RestsControlAlcCheckBox", QStringLiteral("Алкоголь с маркой"));
    RestsControlBeerCheckBox = r.Switch("RestsControlBeerCheckBox", QStringLiteral("Алкоголь без марки"));
    RestsControlNotAlcCheckBox = r.Switch("RestsControlNotAlcCheckBox", QStringLiteral("Не алкоголь"));
    // Shares one flag string with the three type boxes, as its fourth character, though it limits
    // the control by the origin of the goods and not by their type.
    RestsControlImportedCheckBox = r.Switch("RestsControlImportedCheckBox", QStringLiteral("Только импортированные"));
    RestDocPriceRoundToComboBox = r.Combo("RestDocPriceRoundToComboBox",
                                          QStringLiteral("Округлять розничную цену в документе до"), RoundSteps);
    r.Stretch();
}

void TKassaOptionsForm::buildMarking()
{
    ROWS_PAGE(SettingsTabControl, "Маркировка и ЭДО", "MarkingTabItem");
    CanSkipMarkOnSaleSwitch = r.Switch("CanSkipMarkOnSaleSwitch", QStringLiteral("Разрешить пропускать запрос кода маркировки"));
    TobacoUseProductPriceSwitch = r.Switch("TobacoUseProductPriceSwitch",
                                           QStringLiteral("Разрешить установку цены отличной от МРЦ"));
    ValidateMarkUniqueSwitch = r.Switch("ValidateMarkUniqueSwitch", QStringLiteral("Запрещать повторную продажу марки"));
    FFD12ShowCheckMarkErrorSwitch = r.Switch("FFD12ShowCheckMarkErrorSwitch",
                                             QStringLiteral("Выводить кассиру ошибки проверки марок по ФФД 1.2"));
    r.Header(QStringLiteral("Электронный документооборот"));
    QStringList ediOperators;
    FillEDIOperatorList(ediOperators);   // an item's index is the operator's ordinal
    EDITypeComboBox = r.Combo("EDITypeComboBox", QStringLiteral("Оператор ЭДО"), ediOperators);
    // The index is stored as CryptoKeyType, so the order of the items is fixed; 0 is work without
    // a signature.
    CryptoKeyTypeComboBox = r.Combo("CryptoKeyTypeComboBox", QStringLiteral("Тип криптопровайдера"),
                                    {QStringLiteral("Работа без ЭЦП"), QStringLiteral("Крипто ПРО"),
                                     QStringLiteral("Рутокен ЭЦП")});
    EDITokenEdit = r.Edit("EDITokenEdit", QStringLiteral("Токен авторизации"), true);
    EDILoginEdit = r.Edit("EDILoginEdit", QStringLiteral("Имя пользователя"));
    EDIPasswordEdit = r.Edit("EDIPasswordEdit", QStringLiteral("Пароль"), true);
    EDIINNEdit = r.Edit("EDIINNEdit", QStringLiteral("ИНН организации по умолчанию"));
    EDIKPPEdit = r.Edit("EDIKPPEdit", QStringLiteral("КПП организации по умолчанию"));
    // The row creates its button itself and hands it back through the last argument. The
    // constructor connects that button later, so the pointer must be set by then.
    EDIXMLDirEdit = r.EditWithButton("EDIXMLDirEdit", QStringLiteral("Директория с файлами"),
                                     "ChoiseServiceFlagFileButton", &ChoiseServiceFlagFileButton);
    r.Stretch();
}

void TKassaOptionsForm::buildDiscounts()
{
    ROWS_PAGE(SettingsTabControl, "Скидки и округление", "DiscountsTabItem");
    RoundToComboBox = r.Combo("RoundToComboBox", QStringLiteral("Округлять сумму чека до (0.01 - не округлять)"),
                              RoundSteps);
    RoundToOnlyWeightSwitch = r.Switch("RoundToOnlyWeightSwitch", QStringLiteral("Округлять только весовые/разливные товары"));
    UseManualDiscountSwitch = r.Switch("UseManualDiscountSwitch", QStringLiteral("Разрешить применять ручные скидки"));
    UseCardsSwitch = r.Switch("UseCardsSwitch", QStringLiteral("Разрешить применять скидки по картам"));
    CardsButton = r.Button("CardsButton", QStringLiteral("Карты"));
    r.Header(QStringLiteral("Применять скидки для типов товара"));
    DiscountMarkCheckBox = r.Switch("DiscountMarkCheckBox", QStringLiteral("Алкоголь с маркой"));
    DiscountNoMarkCheckBox = r.Switch("DiscountNoMarkCheckBox", QStringLiteral("Алкоголь без марки"));
    DiscountNotAlcCheckBox = r.Switch("DiscountNotAlcCheckBox", QStringLiteral("Не алкоголь"));
    UseDopPricesSwitch = r.Switch("UseDopPricesSwitch", QStringLiteral("Использовать дополнительные цены на товар"));
    r.Stretch();
}

void TKassaOptionsForm::buildPayments()
{
    ROWS_PAGE(SettingsTabControl, "Прием платежей", "MvPayTabItem");
    UseMvPaySwitch = r.Switch("UseMvPaySwitch", QStringLiteral("Принимать платежи"));
    MvPayLoginEdit = r.Edit("MvPayLoginEdit", QStringLiteral("Имя пользователя"));
    MvPayPassEdit = r.Edit("MvPayPassEdit", QStringLiteral("Пароль"), true);
    MvPayPointEdit = r.Edit("MvPayPointEdit", QStringLiteral("Номер точки"));
    r.Stretch();
    // The page is built but kept off the tab bar. Its controls must exist all the same, because
    // loadControls() writes to them without a test.
    SettingsTabControl->setTabVisible(SettingsTabControl->indexOf(page_), false);
}

void TKassaOptionsForm::buildExchange()
{
    QWidget *exchange = newTab(OptionsTabControl, QStringLiteral("Обмен"), "ExchangeTabItem");
    ExchangeTabControl = new QTabWidget;
    ExchangeTabControl->setObjectName(QStringLiteral("ExchangeTabControl"));
    exchange->layout()->addWidget(ExchangeTabControl);
    {
        // ROWS_PAGE declares page_ and r in the scope where it stands, so a scope can hold it only
        // once. The braces keep this page apart from the cloud page further down.
        ROWS_PAGE(ExchangeTabControl, "Настройки обмена", "ExchangeOptionsTabItem");
        UseExchangeSwitch = r.Switch("UseExchangeSwitch", QStringLiteral("Использовать обмен с учетной программой"));
        UseExchange2Switch = r.Switch("UseExchange2Switch",
                                      QStringLiteral("Использовать дополнительный обмен с учетной программой"));
        UseSyncSwitch = r.Switch("UseSyncSwitch", QStringLiteral("Использовать синхронизацию с сервером МИРВАЛТ:Облако"));
        ControlCheckStatusSwitch = r.Switch("ControlCheckStatusSwitch",
                                            QStringLiteral("Выполнять обмен только после закрытия чека"));
        r.Stretch();
    }
    // These two pages get frames of the same class from OptionsTabControlChange(), told apart by
    // the number, 1 or 2, given to LoadOptions().
    newTab(ExchangeTabControl, QStringLiteral("Обмен с УС №1"), "Exchange1TabItem");
    newTab(ExchangeTabControl, QStringLiteral("Обмен с УС №2"), "Exchange2TabItem");
    ROWS_PAGE(ExchangeTabControl, "МИРВАЛТ:Облако", "CloudTabItem");
    AutoSyncSwitch = r.Switch("AutoSyncSwitch", QStringLiteral("Выполнять обмен автоматически"));
    LoadProductFromCloudSwitch = r.Switch("LoadProductFromCloudSwitch", QStringLiteral("Загружать справочник товаров из облака"));
    LoadPriceFromCloudSwitch = r.Switch("LoadPriceFromCloudSwitch", QStringLiteral("Загружать цену товара из облака"));
    SaveProductToCloudSwitch = r.Switch("SaveProductToCloudSwitch", QStringLiteral("Выгружать справочник товаров  в облако"));
    LastSyncDateLabel = new QLabel;
    LastSyncDateLabel->setObjectName(QStringLiteral("LastSyncDateLabel"));
    // The label carries both dates in one text, so it must be able to break on a narrow page.
    LastSyncDateLabel->setWordWrap(true);
    r.Row(LastSyncDateLabel, QStringLiteral("Дата последней синхронизации с облаком"));
    ClearLastSyncDateButton = r.Button("ClearLastSyncDateButton", QStringLiteral("Сбросить даты обмена"));
    LoginEdit = r.Edit("LoginEdit", QStringLiteral("Имя пользователя"));
    PassEdit = r.Edit("PassEdit", QStringLiteral("Пароль"), true);
    EmailEdit = r.Edit("EmailEdit", QStringLiteral("E-mail"));
    CheckAccountButton = r.Button("CheckAccountButton", QStringLiteral("Проверить учетную запись"));
    CreateAccountButton = r.Button("CreateAccountButton", QStringLiteral("Зарегистрировать новую учетную запись"));
    ClearCloudButton = r.Button("ClearCloudButton", QStringLiteral("Очистить справочник в облаке"));
    // The shared answer line of the two account buttons: the result of a check or a registration
    // is written here and not shown in a dialog.
    CheckCloudConnectionLabel = r.Note(QString(), "CheckCloudConnectionLabel");
    r.Stretch();
}

void TKassaOptionsForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // A show event comes again whenever the window is hidden and shown. Loading each time would
    // overwrite what the user has changed but not saved, so only the first one loads.
    if (!m_loaded) {
        m_loaded = true;
        FormShow();
    }
}

void TKassaOptionsForm::FormShow()
{
    // Set here as well, because FormShow() can also be called directly: if that happens before the
    // first show event, the event must not load a second time.
    m_loaded = true;
    Log().Info(QStringLiteral("Вход в настройки"), QStringLiteral("KassaOptionsForm"));
    // An error partway through is told to the user and the method goes on, so the form still opens
    // on its main page with the visibility worked out.
    try {
        loadControls();
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки настроек: ") + QString::fromUtf8(e.what()));
    }
    ShowTab(QStringLiteral("Основные"));
    // Needed although the switches have handlers: a switch whose loaded value equals its present
    // state emits no toggled, and its rows would keep whatever visibility they had.
    applySwitches();
}

// Copies the options into the controls and writes none back. The frames made on demand are not
// touched, as they load themselves. The method runs again after a settings file is loaded, so each
// control has to be set outright, whatever it held before.
void TKassaOptionsForm::loadControls()
{
    TOptions &o = *Options;
    QStringList list;
    // The tax and marking lists are filled before SelectIndex() picks from them further down. They
    // are cleared first because a second load would otherwise double the items.
    o.FillNDSList(list);
    NalogComboBox->clear();
    NalogComboBox->addItems(list);
    list.clear();
    FillMarkedTypeList(list);
    DefaultMarkedTypeComboBox->clear();
    DefaultMarkedTypeComboBox->addItems(list);

    // These four stay silent while the values go in. The first two clear each other when switched
    // on, so the order of loading would change the result, and the exchange pair would run the tab
    // handler. The other switches may signal freely: applySwitches() only sets visibility, and
    // FormShow() runs it once more at the end.
    const QSignalBlocker b1(CanAddSummaSwitch), b2(FindProductByPriceSwitch), b3(UseExchangeSwitch),
        b4(UseExchange2Switch);
    FirmNameEdit->setText(o.FirmName());
    FSRARIDEdit->setText(o.FSRARID());
    KassaNameEdit->setText(o.KassaName());
    KassaINNEdit->setText(o.KassaINN());
    KassaKPPEdit->setText(o.KassaKPP());
    KassaAdresEdit->setText(o.KassaAdres());

    SelectIndex(KassaModeComboBox, int(o.KassaMode()));
    TablesCountComboEdit->setCurrentText(QString::number(o.TablesCount()));
    SelectIndex(ServicePrinterComboBox, o.ServiceDocPrinter());
    UseEGAISSwitch->setChecked(o.UseEGAIS());
    UseMarkirSwitch->setChecked(o.UseMarkir());
    UseRestsSwitch->setChecked(o.UseRests());
    UseAgentSwitch->setChecked(o.UseAgent());
    CanAddSummaSwitch->setChecked(o.CanAddSumma());
    AlwaisEnterPriceSwitch->setChecked(o.AlwaisEnterPrice());
    ShowOldPriceSwitch->setChecked(o.ShowOldPrice());
    DontSavePriceSwitch->setChecked(o.DontSavePrice());
    FindProductByExtCodSwitch->setChecked(o.FindProductByExtCod());
    FindProductByPriceSwitch->setChecked(o.FindProductByPrice());
    CanAddFromSpravSwitch->setChecked(o.CanAddFromSprav());
    UseCloudSpravSwitch->setChecked(o.UseCloudSprav());
    UpdateProductsFromCloudSwitch->setChecked(o.UpdateProductsFromCloudSprav());
    AutoUpdateSwitch->setChecked(o.AutoUpdate());
    BettaTestingSwitch->setChecked(o.BettaTesting());
    AgentNameLabel->clear();
    // Only the agent's cod is stored, so the name is read from the database. The label stays empty
    // when the agent functions are off, no agent is chosen, there is no database module or the
    // contragent does not load.
    if (o.UseAgent() && o.AgentCod() > 0 && DBKassaDataModule) {
        TContragent c;
        if (DBKassaDataModule->LoadContragent(o.AgentCod(), c))
            AgentNameLabel->setText(c.Name());
    }

    UseUsersSwitch->setChecked(o.UseUsers());
    // The order of the boxes in this call gives each character its meaning: 110 accepts alcohol
    // with and without a mark and refuses other goods. The order of the rows on the page plays no
    // part.
    setFlags(o.AcceptedProductTypes(), {AcceptedAlcCheckBox, AcceptedBeerCheckBox, AcceptedNotAlcCheckBox});
    CanAddNewProductSwitch->setChecked(o.CanAddNewProduct());
    setFlags(o.CanCreateProductTypes(), {CanCreateAlcCheckBox, CanCreateBeerCheckBox, CanCreateProductCheckBox});
    ExchangeCanEditImportedProductSwitch->setChecked(o.ExchangeCanEditImportedProduct());
    CanEditPriceSwitch->setChecked(o.CanEditPrice());
    KassaMaxSummEdit->setText(shortNumber(o.KassaMaxSumm()));
    MaxRowsCountInCheckEdit->setText(QString::number(o.MaxRowsCountInCheck()));
    LayOffChecksMaxDaysEdit->setText(QString::number(o.LayOffChecksMaxDays()));
    TobacoEMCEdit->setText(o.TobacoEMC().toString(2));
    CheckWeightQuantitySwitch->setChecked(o.CheckWeightQuantity());
    CanCloseSwitch->setChecked(o.CanClose());

    SelectIndex(ProductTypeComboBox, o.DefaultProductType());
    SelectIndex(DefaultMarkedTypeComboBox, int(o.DefaultMarkedType()));
    SelectIndex(NalogComboBox, o.DefaultNalog());
    DepartmentComboEdit->setCurrentText(QString::number(o.DefaultDepartment()));
    SummaTowarNameEdit->setText(o.SummaTowarName());
    SummaTowarCodEdit->setText(o.SummaTowarCod());
    ProductBarcodePrefixComboEdit->setCurrentText(QString::number(o.ProductBarcodePrefix()));
    ProductWeightBarcodePrefixComboEdit->setCurrentText(o.ProductWeightBarcodePrefix());
    WeigthBarcodeShabonEdit->setText(o.ProductWeightBarcodeShablon());
    ProductWeightBarcodeClearLeadZerosSwitch->setChecked(o.ProductWeightBarcodeClearLeadZeros());

    SelectIndex(RestsControlTypeComboBox, o.RestsControlType());
    // Four boxes here, where the other flag strings have three: a stored 111 checks all the types
    // and leaves the box for imported goods clear.
    setFlags(o.RestsControlProductTypes(), {RestsControlAlcCheckBox, RestsControlBeerCheckBox,
                                            RestsControlNotAlcCheckBox, RestsControlImportedCheckBox});
    // A stored 0.10 is looked up as 0.1 and selects item 1. A step that is not in the list gives
    // -1, and the box then shows no selection.
    RestDocPriceRoundToComboBox->setCurrentIndex(RoundSteps.indexOf(shortNumber(o.RestDocPriceRoundTo())));

    CanSkipMarkOnSaleSwitch->setChecked(o.CanSkipMarkOnSale());
    TobacoUseProductPriceSwitch->setChecked(o.TobacoUseProductPrice());
    ValidateMarkUniqueSwitch->setChecked(o.ValidateMarkUnique());
    FFD12ShowCheckMarkErrorSwitch->setChecked(o.FFD12ShowCheckMarkError());
    SelectIndex(EDITypeComboBox, int(o.EDIOperator()));
    SelectIndex(CryptoKeyTypeComboBox, o.CryptoKeyType());
    EDITokenEdit->setText(o.EDIToken());
    EDILoginEdit->setText(o.EDILogin());
    EDIPasswordEdit->setText(o.EDIPassword());
    // The default organisation has no option of its own: its INN and KPP are read from the values
    // of the last certificate.
    EDIINNEdit->setText(o.LastCertificateINN());
    EDIKPPEdit->setText(o.LastCertificateKPP());
    EDIXMLDirEdit->setText(o.EDIXMLDir());

    RoundToComboBox->setCurrentIndex(RoundSteps.indexOf(shortNumber(o.RoundTo())));
    RoundToOnlyWeightSwitch->setChecked(o.RoundToOnlyWeight());
    UseManualDiscountSwitch->setChecked(o.UseManualDiscount());
    UseCardsSwitch->setChecked(o.UseCards());
    setFlags(o.DiscountProductType(), {DiscountMarkCheckBox, DiscountNoMarkCheckBox, DiscountNotAlcCheckBox});
    UseDopPricesSwitch->setChecked(o.UseDopPrices());

    UseMvPaySwitch->setChecked(o.UseMvPay());
    MvPayLoginEdit->setText(o.MvPayUser());
    MvPayPassEdit->setText(o.MvPayPassword());
    MvPayPointEdit->setText(QString::number(o.MvPayPoint()));

    UseExchangeSwitch->setChecked(o.UseExchange());
    UseExchange2Switch->setChecked(o.UseExchange2());
    UseSyncSwitch->setChecked(o.UseSync());
    ControlCheckStatusSwitch->setChecked(o.ExchangeControlCheckStatus());
    AutoSyncSwitch->setChecked(o.AutoSync());
    LoadProductFromCloudSwitch->setChecked(o.LoadProductFromCloud());
    LoadPriceFromCloudSwitch->setChecked(o.LoadProductPriceFromCloud());
    SaveProductToCloudSwitch->setChecked(o.SaveProductToCloud());
    LoginEdit->setText(o.SyncUser());
    PassEdit->setText(o.SyncPass());
    showLastSyncDates();

    // Fills the gaps in the shop's details from the EGAIS organisation with the same FSRARID. A
    // missing INN, address or name starts the look-up. A missing KPP alone does not, since a sole
    // proprietor has none, but it is filled if the look-up runs anyway. Only the fields change
    // here, not the options.
    if (!o.FSRARID().isEmpty() && (o.KassaINN().isEmpty() || o.KassaAdres().isEmpty() || o.KassaName().isEmpty()) &&
        LoadEGAISContragent) {
        TEGAISContragent org;
        if (LoadEGAISContragent(o.FSRARID(), org)) {
            // Each field is tested separately, so a detail the shop already has is kept even when
            // its neighbours are filled in.
            if (KassaINNEdit->text().isEmpty())
                KassaINNEdit->setText(org.INN);
            if (KassaKPPEdit->text().isEmpty())
                KassaKPPEdit->setText(org.KPP);
            if (KassaAdresEdit->text().isEmpty())
                KassaAdresEdit->setText(org.AdresDescription);
            if (KassaNameEdit->text().isEmpty())
                KassaNameEdit->setText(org.Name());
        }
    }
}

void TKassaOptionsForm::showLastSyncDates()
{
    const QString f = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    // The zero date is the default for a date that was never stored, and also what
    // ClearLastSyncDateButtonClick() writes, so a reset and a first start look the same on the
    // label.
    const QDateTime zero = DateTimeUtils::zeroDateTime();
    const QString kassa = QStringLiteral("KASSA");
    LastSyncDateLabel->setText(
        QStringLiteral("Из ОБЛАКА: ") + Options->ReadDateTime(kassa, QStringLiteral("LastSyncFromCloudDate"), zero).toString(f) +
        QStringLiteral(" В ОБЛАКО: ") + Options->ReadDateTime(kassa, QStringLiteral("LastSyncToCloudDate"), zero).toString(f));
}

// Derives every visibility from the present state of the controls and changes neither options nor
// values. It can therefore run at any moment after the build, any number of times, with the same
// result.
void TKassaOptionsForm::applySwitches()
{
    // Only the tab is hidden. The page, its controls and a frame already made stay alive, so
    // nothing entered is lost when the switch is turned off and on again.
    auto setTab = [](QTabWidget *tabs, QWidget *page, bool on) { tabs->setTabVisible(tabs->indexOf(page), on); };
    setTab(OptionsTabControl, Tab(QStringLiteral("Алкоголь")), UseEGAISSwitch->isChecked());
    SetRowVisible(FSRARIDEdit, UseEGAISSwitch->isChecked());
    setTab(SettingsTabControl, Tab(QStringLiteral("Маркировка и ЭДО")), UseMarkirSwitch->isChecked());
    setTab(SettingsTabControl, Tab(QStringLiteral("Остатки и склад")), UseRestsSwitch->isChecked());
    SetRowVisible(ChoiceShipperButton, UseAgentSwitch->isChecked());
    SetRowVisible(AgentNameLabel, UseAgentSwitch->isChecked());
    setTab(ExchangeTabControl, Tab(QStringLiteral("МИРВАЛТ:Облако")), UseSyncSwitch->isChecked());
    SetRowVisible(UpdateProductsFromCloudSwitch, UseCloudSpravSwitch->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{CanCreateTypesHeader, CanCreateAlcCheckBox, CanCreateBeerCheckBox,
                                                       CanCreateProductCheckBox})
        SetRowVisible(w, CanAddNewProductSwitch->isChecked());
    // The list index is compared with the enum value, which holds only while the items stand in
    // the order of the enum.
    const bool horeca = KassaModeComboBox->currentIndex() == kmHoReCa;
    SetRowVisible(TablesCountComboEdit, horeca);
    SetRowVisible(ServicePrinterComboBox, horeca);
    // Index 0 is no control. With nothing selected the index is -1, and the type rows are hidden
    // as well.
    const bool restsTypes = RestsControlTypeComboBox->currentIndex() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{RestsControlTypesHeader, RestsControlAlcCheckBox,
                                                       RestsControlBeerCheckBox, RestsControlNotAlcCheckBox,
                                                       RestsControlImportedCheckBox})
        SetRowVisible(w, restsTypes);
    // Each operator shows just its own means of access: a token, a folder, or a login with its
    // password. With any other operator all four rows are hidden. The INN, KPP and crypto provider
    // rows do not depend on this choice.
    const int edi = EDITypeComboBox->currentIndex();
    SetRowVisible(EDITokenEdit, edi == opPlatforma);
    SetRowVisible(EDIXMLDirEdit, edi == opXML);
    SetRowVisible(EDILoginEdit, edi == opTaxcom);
    SetRowVisible(EDIPasswordEdit, edi == opTaxcom);
}

void TKassaOptionsForm::OptionsTabControlChange()
{
    QWidget *page = OptionsTabControl->currentWidget();
    // Takes any frame type that has LoadOptions(). The frame is returned so that the caller can
    // store it in its member, and a set member is what keeps the next visit from building a second
    // one.
    auto place = [page](auto *frame) {
        page->layout()->addWidget(frame);
        frame->LoadOptions();
        return frame;
    };
    const QString caption = OptionsTabControl->tabText(OptionsTabControl->currentIndex());
    // Each frame is built only while its member is null. On later visits the same frame appears
    // again with its unsaved changes.
    if (caption == QStringLiteral("Оплаты") && !PayOptionsFrame)
        PayOptionsFrame = place(new TPayOptionsFrame(page));
    else if (caption == QStringLiteral("Оборудование") && !HardwareOptionsFrame)
        HardwareOptionsFrame = place(new THardwareOptionsFrame(page));
    else if (caption == QStringLiteral("Интерфейс") && !InterfaceOptionsFrame) {
        // The interface page is not built of scrolled rows: scroll it here, so it
        // fits the small screens.
        auto *scroll = new QScrollArea(page);
        // Lets the frame follow the width of the page; without it the scroll area would leave the
        // frame at its own size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Makes the page scroll by dragging, with a finger or with the left mouse button, and not
        // by the scroll bar alone.
        QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
        page->layout()->addWidget(scroll);
        InterfaceOptionsFrame = new TInterfaceOptionsFrame;
        // The scroll area becomes the owner here, which is why the frame was created without a
        // parent.
        scroll->setWidget(InterfaceOptionsFrame);
        InterfaceOptionsFrame->LoadOptions();
    }
    else if (caption == QStringLiteral("Алкоголь") && !AlcoOptionsFrame)
        AlcoOptionsFrame = place(new TAlcoOptionsFrame(page));
    else if (caption == QStringLiteral("Обмен")) {
        // The exchange page comes up with its general switches in front, whichever inner tab was
        // open at the last visit.
        ExchangeTabControl->setCurrentIndex(0);
        const bool first = UseExchangeSwitch->isChecked();
        SetRowVisible(UseExchange2Switch, first);
        // The second exchange works only beside the first. If it was on, unchecking it emits
        // toggled and this method runs once more from inside. That inner run finds both switches
        // off and hides both tabs, and the rest of the outer run comes to the same result.
        if (!first)
            UseExchange2Switch->setChecked(false);
        const bool second = UseExchange2Switch->isChecked();
        QWidget *tab1 = Tab(QStringLiteral("Обмен с УС №1")), *tab2 = Tab(QStringLiteral("Обмен с УС №2"));
        ExchangeTabControl->setTabVisible(ExchangeTabControl->indexOf(tab1), first);
        ExchangeTabControl->setTabVisible(ExchangeTabControl->indexOf(tab2), second);
        // The frame is made when the exchange is first found switched on. Switching it off later
        // only hides the tab, so the frame and the edits in it are still there when it is switched
        // on again.
        if (first && !ExchangeOptionsFrame1) {
            ExchangeOptionsFrame1 = new TExchangeOptionsFrame(tab1);
            ExchangeOptionsFrame1->setObjectName(QStringLiteral("ExchangeOptionsFrame1"));
            tab1->layout()->addWidget(ExchangeOptionsFrame1);
            ExchangeOptionsFrame1->LoadOptions(1);
        }
        if (second && !ExchangeOptionsFrame2) {
            ExchangeOptionsFrame2 = new TExchangeOptionsFrame(tab2);
            ExchangeOptionsFrame2->setObjectName(QStringLiteral("ExchangeOptionsFrame2"));
            tab2->layout()->addWidget(ExchangeOptionsFrame2);
            ExchangeOptionsFrame2->LoadOptions(2);
        }
    }
}

void TKassaOptionsForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers)
{
    if (Key == vk::Escape || Key == vk::HardwareBack)
        BackButtonClick();
    // Cleared for every key and not just for the two handled above, so the caller gets back an
    // empty key in each case.
    Key = 0;
    KeyChar = QChar();
}

bool TKassaOptionsForm::FormClose()
{
    // Once a close has been agreed to, a repeated request must not save the options a second time.
    if (m_closing)
        return true;
    // A refusal keeps the changes on screen; nothing was written.
    if (!SaveOptions())
        return false;
    m_closing = true;
    return true;
}

void TKassaOptionsForm::LoadButtonClick()
{
    QString file;
    if (!ChooseFile || !ChooseFile(false, QStringLiteral("Выберите файл настроек"), file))
        return;
    try {
        Options->LoadFromFile(file);
    } catch (const std::exception &e) {
        // After a failed read neither freePages() nor FormShow() runs, so the controls keep what
        // they showed before.
        ShowFailure(QStringLiteral("Ошибка загрузки настроек: "), e, QStringLiteral("KassaOptionsForm.LoadFromFile"));
        return;
    }
    freePages();   // the pages show the loaded values on their next visit
    // Comes after freePages(), so that a frame built from here on reads the new options. The
    // ordinary controls are reloaded at once, and the form goes back to its main page.
    FormShow();
}

void TKassaOptionsForm::UsersChangeButtonClick()
{
    // The option itself is asked, not the switch on the page: a switch turned on a moment ago does
    // not count until the settings are saved, which is what the message asks for.
    if (!Options->UseUsers()) {
        UserInteraction(this).Message(QStringLiteral("Включите авторизацию пользователей и сохраните настройки"));
        return;
    }
    if (!UserIsAdmin()) {
        UserInteraction(this).Message(QStringLiteral("Настройка пользователей доступна только администратору"));
        return;
    }
    if (FillUsersList)
        FillUsersList(true);
    close();
}

void TKassaOptionsForm::ChoiceShipperButtonClick()
{
    auto *list = new TContragentsListForm(window());
    list->SelectItem(QStringLiteral("Выберите контрагента"), this, [this, list](QObject *) {
        const int cod = list->GetSelectedItemCod();
        TContragent c;
        if (cod > 0 && DBKassaDataModule && DBKassaDataModule->LoadContragent(cod, c)) {
            // Unlike the fields of the form, this choice goes into the options at once. It is set
            // only after the contragent has loaded, so a cod that cannot be read replaces neither
            // the stored agent nor the name shown.
            Options->SetAgentCod(cod);
            AgentNameLabel->setText(c.Name());
        }
    });
}

void TKassaOptionsForm::ChoiseServiceFlagFileButtonClick()
{
    QString folder = EDIXMLDirEdit->text();
    // The present folder is passed in, and the field changes only when the chooser returns true,
    // so a cancelled choice leaves the old path.
    if (ChooseFolder && ChooseFolder(QStringLiteral("Выберите каталог"), folder))
        EDIXMLDirEdit->setText(folder);
}

void TKassaOptionsForm::ClearLastSyncDateButtonClick()
{
    const QDateTime zero = DateTimeUtils::zeroDateTime();
    // Both dates are written to the options right away, without waiting for the form to be saved,
    // and the label is then read back from there.
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastSyncFromCloudDate"), zero);
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastSyncToCloudDate"), zero);
    showLastSyncDates();
}

void TKassaOptionsForm::CheckAccountButtonClick()
{
    // The first empty field gets the focus and nothing is sent. The moved focus is the only
    // answer, with no message.
    for (QLineEdit *e : {LoginEdit, PassEdit})
        if (e->text().isEmpty()) {
            e->setFocus();
            return;
        }
    // Stands in when Sync is null, so the check works without a shared module. It is a local
    // object and lives only until the end of this call.
    TSyncDataModule fallback;
    TSyncDataModule &sync = Sync ? *Sync : fallback;
    try {
        // Failure is expected as an exception: getting past this call counts as a right name and
        // password.
        sync.LoginUser(LoginEdit->text(), PassEdit->text());
        SetTextTone(CheckCloudConnectionLabel, TTextTone::Success);
        CheckCloudConnectionLabel->setText(QStringLiteral("Имя пользователя и пароль верные"));
        // The login served only as a test, so the session is closed again.
        sync.Logout();
    } catch (const std::exception &e) {
        SetTextTone(CheckCloudConnectionLabel, TTextTone::Plain);
        // With false only the phrase about a wrong name or password is translated, since the other
        // two belong to a registration.
        CheckCloudConnectionLabel->setText(QStringLiteral("Ошибка подключения: ") +
                                           cloudError(QString::fromUtf8(e.what()), false));
    }
}

void TKassaOptionsForm::CreateAccountButtonClick()
{
    for (QLineEdit *e : {LoginEdit, PassEdit, EmailEdit})
        if (e->text().isEmpty()) {
            e->setFocus();
            return;
        }
    TSyncDataModule fallback;
    TSyncDataModule &sync = Sync ? *Sync : fallback;
    // An earlier successful check may have left the label in the success tone. It is set back
    // before the call, because both outcomes below are shown in the plain one.
    SetTextTone(CheckCloudConnectionLabel, TTextTone::Plain);
    try {
        sync.createNewUser(LoginEdit->text(), PassEdit->text(), EmailEdit->text());
        CheckCloudConnectionLabel->setText(QStringLiteral("Пользователь успешно создан"));
    } catch (const std::exception &e) {
        // Here true adds the registration phrases, so a taken name or a malformed address is
        // explained in Russian.
        CheckCloudConnectionLabel->setText(QStringLiteral("Ошибка регистрации: ") +
                                           cloudError(QString::fromUtf8(e.what()), true));
    }
}

void TKassaOptionsForm::ClearCloudButtonClick()
{
    const int answer = UserInteraction(this).Question(
        QStringLiteral("Внимание! Будет полностью очищен справочник товаров в облаке. Вы уверены?"),
        {QStringLiteral("Да"), QStringLiteral("Нет")});
    // The answer is the index in the list above: 0 is the consent, and any other value leaves the
    // cloud as it is.
    if (answer != 0)
        return;
    if (StartCloudClear)
        StartCloudClear();
    // Tells of the start and not of the end: the default StartCloudClear runs the deletion in a
    // thread of its own and returns at once.
    UserInteraction(this).Message(QStringLiteral("Удаление товаров запущено. Оно может занять около 30 минут"));
}

void TKassaOptionsForm::CardsButtonClick()
{
    // window() gives the top-level window, so the dialog belongs to it even when this form is
    // embedded in another.
    auto *form = new TDiscountForm(window());
    RunModal(form);
}

void TKassaOptionsForm::RestrictDatesButtonClick()
{
    auto *form = new TRestrictDatesListForm(window());
    RunModal(form);
}
