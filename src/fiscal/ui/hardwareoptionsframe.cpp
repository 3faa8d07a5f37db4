/*
 * Builds the tabbed page of till devices and moves its values between the controls and the shared
 * Options. The constructor makes widgets and connections, LoadOptions fills them, and the switch
 * handlers show or hide the rows and tabs that depend on each switch. The frames for registers,
 * scales and card terminals are made when their tab is first opened, so a null pointer means there
 * is nothing of that frame to check or save. SaveOptions validates first, then writes this page's
 * own options and passes on to the frames that exist. LoadOptions has to follow construction,
 * because it sets the first visibility.
 */
#include "fiscal/ui/hardwareoptionsframe.h"

#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "fiscal/scanerthread.h"
#include "fiscal/ui/froptionsframe.h"
#include "fiscal/ui/pinpadoptionsframe.h"
#include "fiscal/ui/scalesoptionsframe.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

// ConnectScanerButtonClick calls this factory on each press. It starts nothing if the function is
// empty or returns null.
std::function<std::unique_ptr<TScanerThread>()> THardwareOptionsFrame::MakeScanerThread = [] {
    return std::make_unique<TScanerThread>();
};

namespace {

// Makes a page with a vertical layout without margins and hands the layout back through the
// reference. Frames made later find the same layout through page->layout(), which makeFRFrame and
// the scales branch of HardwareTabControlChange call without a null check.
QWidget *pageWithLayout(QVBoxLayout *&layout)
{
    auto *page = new QWidget;
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

// The widget has no parent yet; the caller hands it to TSettingsRows::Row. The HH:mm format limits
// editing to hours and minutes.
QTimeEdit *timeEdit(const char *name)
{
    auto *t = new QTimeEdit;
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    t->setMinimumHeight(48);
    return t;
}

} // namespace

// No option is read here. The addTab calls must keep the order of the Tab enum, because the rest
// of the class finds pages by those numbers: the scanner page is added fourth and so has index 3,
// which is tabScaner.
THardwareOptionsFrame::THardwareOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("HardwareOptionsFrame"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    HardwareTabControl = new QTabWidget(this);
    HardwareTabControl->setObjectName(QStringLiteral("HardwareTabControl"));
    outer->addWidget(HardwareTabControl);

    auto *common = new QWidget;
    TSettingsRows r(common);
    UseFRSwitch = r.Switch("UseFRSwitch", QStringLiteral("Использовать фискальный регистратор 1"));
    UseFR2Switch = r.Switch("UseFR2Switch", QStringLiteral("Использовать фискальный регистратор 2"));
    UseComSwitch = r.Switch("UseComSwitch", QStringLiteral("Использовать сканер в режиме COM-порта"));
    UsePinPadSwitch = r.Switch("UsePinPadSwitch", QStringLiteral("Использовать подключаемый терминал оплаты картой"));
    UseScalesSwitch = r.Switch("UseScalesSwitch", QStringLiteral("Использовать подключаемые (прикассовые) весы"));
    ScalesAutoWeightSwitch = r.Switch("ScalesAutoWeightSwitch",
                                      QStringLiteral("Автоматически принимать вес при стабилизации взвешивания"));
    UseLabelScalesSwitch = r.Switch("UseLabelScalesSwitch", QStringLiteral("Использовать фасовочные весы (с печатью этикеток)"));
    UseTabloSwitch = r.Switch("UseTabloSwitch", QStringLiteral("Использовать дисплей покупателя"));
    UseCashDrawerSwitch = r.Switch("UseCashDrawerSwitch", QStringLiteral("Открывать денежный ящик"));
    // The list position itself is stored as CashDrawerFRNum: 0 for both registers, 1 or 2 for a
    // single one. Reordering the items would change the meaning of settings already saved.
    CashDrawerComboBox = r.Combo("CashDrawerComboBox", QStringLiteral("Денежный ящик подключен к"),
                                 {QStringLiteral("Оба ФР"), QStringLiteral("ФР № 1"), QStringLiteral("ФР № 2")});
    KassaNumberComboEdit = r.ComboEdit("KassaNumberComboEdit", QStringLiteral("Номер кассы в торговом зале"),
                                       TSettingsRows::Numbers(1, 4));
    FRSharedModeSwitch = r.Switch("FRSharedModeSwitch", QStringLiteral("Включить режим очереди печати на ФР"));
    CheckSNOForNDSSwitch = r.Switch("CheckSNOForNDSSwitch",
                                    QStringLiteral("Передавать для товаров ставку \"Без НДС\" если касса не "
                                                   "зарегистрирована на ОСНО"));
    KassaCheckTimeSwitch = r.Switch("KassaCheckTimeSwitch", QStringLiteral("Контролировать время на ФР"));
    CheckKassaTimeRestrictSalesSwitch = r.Switch("CheckKassaTimeRestrictSalesSwitch",
                                                 QStringLiteral("Блокировать продажи при расхождении 5 и более минут"));
    UseNonFiscalModeSwitch = r.Switch("UseNonFiscalModeSwitch", QStringLiteral("Разрешено включение нефискального режима"));
    NonFiscalModeFromTimeEdit = timeEdit("NonFiscalModeFromTimeEdit");
    r.Row(NonFiscalModeFromTimeEdit, QStringLiteral("Автоматически переходить в нефискальный режим с"));
    NonFiscalModeToTimeEdit = timeEdit("NonFiscalModeToTimeEdit");
    r.Row(NonFiscalModeToTimeEdit, QStringLiteral("по"));
    NonFiscalModeFRComboBox = r.Combo("NonFiscalModeFRComboBox", QStringLiteral("Для каких ФР применять нефискальный режим"),
                                      {QStringLiteral("Оба ФР"), QStringLiteral("ФР № 1"), QStringLiteral("ФР № 2")});
    UseCrashModeSwitch = r.Switch("UseCrashModeSwitch", QStringLiteral("Разрешено включение аварийного режима"));
    CrashModeAutoSwitch = r.Switch("CrashModeAutoSwitch", QStringLiteral("Автоматический переход в аварийный режим"));
    CrashModePaySwitch = r.Switch("CrashModePaySwitch", QStringLiteral("Разрешить прием оплаты в аварийном режиме"));
    FR2GroupHeader = r.Header(QStringLiteral("Настройка поддержки 2 ФР"), "FR2GroupHeader");
    // FRSplitTypeComboBoxChange tests these positions: 0 shows the department row, 1 shows the
    // product type boxes and 2 shows neither.
    FRSplitTypeComboBox = r.Combo("FRSplitTypeComboBox", QStringLiteral("Метод разделения товара по ФР"),
                                  {QStringLiteral("По номеру отдела"), QStringLiteral("По типу товара"),
                                   QStringLiteral("Не разделять (всегда ФР1)")});
    FR2DepartmentComboEdit = r.ComboEdit("FR2DepartmentComboEdit", QStringLiteral("Номер отдела для второго ФР"),
                                         TSettingsRows::Numbers(1, 4));
    ProductTypesHeader = r.Header(QStringLiteral("Типы товаров для ФР № 2"), "ProductTypesHeader");
    // The order of these four boxes is also the order of the characters in FR2ProductType;
    // LoadOptions and SaveOptions each list them again in the same order.
    AlcCheckBox = r.Switch("AlcCheckBox", QStringLiteral("Алкоголь с маркой"));
    BeerCheckBox = r.Switch("BeerCheckBox", QStringLiteral("Алкоголь без марки"));
    NotAlcCheckBox = r.Switch("NotAlcCheckBox", QStringLiteral("Не алкоголь"));
    MarkedCheckBox = r.Switch("MarkedCheckBox", QStringLiteral("Маркированные товары"));
    SplitChecksInKassaSwitch = r.Switch("SplitChecksInKassaSwitch",
                                        QStringLiteral("Разделять визуально чеки на экране кассы"));
    DriversLinkLabel = r.Link("DriversLinkLabel", QStringLiteral("Скачать драйверы оборудования"),
                              QStringLiteral("DriversUrl"));
    r.Stretch();
    HardwareTabControl->addTab(common, QStringLiteral("Общее"));

    // Each pageWithLayout call overwrites this pointer. The register and scales pages stay empty
    // for now and are filled through their own layout later; only the card page uses the pointer
    // directly.
    QVBoxLayout *l = nullptr;
    HardwareTabControl->addTab(pageWithLayout(l), QStringLiteral("Основной ФР"));
    HardwareTabControl->addTab(pageWithLayout(l), QStringLiteral("ФР 2"));

    auto *scaner = new QWidget;
    TSettingsRows s(scaner);
    ComPortNumComboEdit = s.ComboEdit("ComPortNumComboEdit", QStringLiteral("Номер COM-порта сканера"),
                                      TSettingsRows::Numbers(1, 19));
    ComSpeedComboBox = s.Combo("ComSpeedComboBox", QStringLiteral("Скорость COM-порта сканера"), {});
    s.Note(QStringLiteral("В сканере обязательно должен быть настроен суффикс [CR] перевод каретки"));
    ScanerMemo = s.Memo("ScanerMemo", QString());
    ScanerMemo->setReadOnly(true);
    ConnectScanerButton = s.Button("ConnectScanerButton", QStringLiteral("Включить сканер"));
    s.Stretch();
    HardwareTabControl->addTab(scaner, QStringLiteral("Сканер ШК"));

    HardwareTabControl->addTab(pageWithLayout(l), QStringLiteral("Весы"));

    QWidget *pinpad = pageWithLayout(l);
    // The bar ends in two action tabs that have no page in the stack, so the two widgets cannot
    // simply be connected to each other. PinPadTabControlChange keeps them in step.
    PinPadTabControl = new QTabBar(pinpad);
    PinPadTabControl->setObjectName(QStringLiteral("PinPadTabControl"));
    PinPadTabControl->setExpanding(false);
    PinPadPages = new QStackedWidget(pinpad);
    l->addWidget(PinPadTabControl);
    l->addWidget(PinPadPages, 1);
    HardwareTabControl->addTab(pinpad, QStringLiteral("Оплата картой"));

    auto *tablo = new QWidget;
    TSettingsRows t(tablo);
    TabloTypeComboBox = t.Combo("TabloTypeComboBox", QStringLiteral("Для подключения использовать драйвер"),
                                {QStringLiteral("АТОЛ: Драйвер дисплеев покупателя (платный)")});
    t.Stretch();
    HardwareTabControl->addTab(tablo, QStringLiteral("Табло"));

    // The connections come after the tabs are added, so the currentChanged signal that QTabWidget
    // sends while it is being filled reaches no handler. Passing this as the context object ends
    // each connection with the frame.
    connect(UseFRSwitch, &QCheckBox::toggled, this, [this] { UseFRSwitchSwitch(); });
    connect(UseFR2Switch, &QCheckBox::toggled, this, [this] { UseFR2SwitchSwitch(); });
    connect(FRSplitTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { FRSplitTypeComboBoxChange(); });
    connect(UseComSwitch, &QCheckBox::toggled, this, [this] { UseComSwitchSwitch(); });
    connect(UsePinPadSwitch, &QCheckBox::toggled, this, [this] { UsePinPadSwitchSwitch(); });
    connect(UseScalesSwitch, &QCheckBox::toggled, this, [this] { UseScalesSwitchSwitch(); });
    // Both scales switches share one handler, because the scales tab is shown when either of them
    // is on.
    connect(UseLabelScalesSwitch, &QCheckBox::toggled, this, [this] { UseScalesSwitchSwitch(); });
    connect(UseTabloSwitch, &QCheckBox::toggled, this, [this] { UseTabloSwitchSwitch(); });
    connect(UseCashDrawerSwitch, &QCheckBox::toggled, this, [this] { UseTabloSwitchSwitch(); });
    connect(UseCrashModeSwitch, &QCheckBox::toggled, this, [this] { UseCrashModeSwitchSwitch(); });
    connect(UseNonFiscalModeSwitch, &QCheckBox::toggled, this, [this] { UseNonFiscalModeSwitchSwitch(); });
    connect(KassaCheckTimeSwitch, &QCheckBox::toggled, this, [this] { KassaCheckTimeSwitchSwitch(); });
    connect(HardwareTabControl, &QTabWidget::currentChanged, this, [this] { HardwareTabControlChange(); });
    connect(PinPadTabControl, &QTabBar::currentChanged, this, [this] { PinPadTabControlChange(); });
    connect(ConnectScanerButton, &QPushButton::clicked, this, [this] { ConnectScanerButtonClick(); });
}

// The scanner's callbacks hold this and use the controls, so the scanner is destroyed first. The
// child widgets still exist here; the QWidget base destructor deletes them later.
THardwareOptionsFrame::~THardwareOptionsFrame()
{
    ScanerThread.reset();
}

QWidget *THardwareOptionsFrame::tabPage(int tab) const
{
    return HardwareTabControl->widget(tab);
}

void THardwareOptionsFrame::LoadOptions()
{
    // Only the rows are hidden. The switches are still loaded and saved, so the stored values
    // survive a save of this page, and they still decide whether their tabs are shown.
    for (QWidget *w : std::initializer_list<QWidget *>{UseComSwitch, UsePinPadSwitch, UseScalesSwitch,
                                                       UseLabelScalesSwitch, UseTabloSwitch})
        SetRowVisible(w, false);   // no drivers of these devices in this build
    HardwareTabControl->setCurrentIndex(tabCommon);
    TOptions &o = *Options;
    UseFRSwitch->setChecked(o.UseFR());
    UseFR2Switch->setChecked(o.UseFR2());
    UseComSwitch->setChecked(o.UseComScaner());
    UsePinPadSwitch->setChecked(o.UsePinpad());
    UseScalesSwitch->setChecked(o.UseScales());
    ScalesAutoWeightSwitch->setChecked(o.ScalesAutoWeight());
    UseLabelScalesSwitch->setChecked(o.UseLabelScales());
    UseTabloSwitch->setChecked(o.UseTablo());
    UseCashDrawerSwitch->setChecked(o.UseCashDrawer());
    SelectIndex(CashDrawerComboBox, o.CashDrawerFRNum());
    KassaNumberComboEdit->setCurrentText(QString::number(o.KassaNumber()));
    FRSharedModeSwitch->setChecked(o.FRSharedMode());
    CheckSNOForNDSSwitch->setChecked(o.CheckSNOForNDS());
    KassaCheckTimeSwitch->setChecked(o.CheckKassaTime());
    CheckKassaTimeRestrictSalesSwitch->setChecked(o.CheckKassaTimeRestrictSales());
    UseNonFiscalModeSwitch->setChecked(o.UseNonFiscalMode());
    NonFiscalModeFromTimeEdit->setTime(o.NonFiscalModeFrom());
    NonFiscalModeToTimeEdit->setTime(o.NonFiscalModeTo());
    SelectIndex(NonFiscalModeFRComboBox, o.NonFiscalModeFRNumber());
    UseCrashModeSwitch->setChecked(o.UseCrashMode());
    CrashModeAutoSwitch->setChecked(o.CrashModeAuto());
    CrashModePaySwitch->setChecked(o.CrashModePay());
    SelectIndex(FRSplitTypeComboBox, o.FRSplitType());
    FR2DepartmentComboEdit->setCurrentText(QString::number(o.FR2Department()));
    // Each character stands for one box: "0101" ticks BeerCheckBox and MarkedCheckBox. A string
    // shorter than four leaves the remaining boxes unticked, and a character other than 1 counts
    // as off.
    const QString types = o.FR2ProductType();
    QCheckBox *boxes[] = {AlcCheckBox, BeerCheckBox, NotAlcCheckBox, MarkedCheckBox};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setChecked(i < types.size() && types[i] == u'1');
    SplitChecksInKassaSwitch->setChecked(o.SplitChecksInKassaForm());
    ComPortNumComboEdit->setCurrentText(QString::number(o.ScanerComPort()));
    // A switch set to the state it already has sends no toggled signal, so the handlers are called
    // by hand; otherwise a switch that stays off would leave its rows and tab showing.
    // UseFRSwitchSwitch goes first because it can change the next switch: if the first register is
    // stored as off and the second as on, it unticks the second.
    UseFRSwitchSwitch();
    UseFR2SwitchSwitch();
    UseComSwitchSwitch();
    UsePinPadSwitchSwitch();
    UseScalesSwitchSwitch();
    UseTabloSwitchSwitch();
    UseCrashModeSwitchSwitch();
    UseNonFiscalModeSwitchSwitch();
    KassaCheckTimeSwitchSwitch();
}

// Takes the pointer by reference so that it is null afterwards, which makes
// HardwareTabControlChange build a new frame on the next visit. Edits in the frame that were not
// saved are lost. A null frame is fine, since delete ignores it, and Qt takes a deleted widget out
// of its page.
void THardwareOptionsFrame::freeFrame(TFROptionsFrame *&frame, int)
{
    delete frame;
    frame = nullptr;
}

// The second register depends on the first: with the first off, the second switch is both unticked
// and disabled, so it cannot be turned on alone.
void THardwareOptionsFrame::UseFRSwitchSwitch()
{
    const bool on = UseFRSwitch->isChecked();
    UseFR2Switch->setEnabled(on);
    HardwareTabControl->setTabVisible(tabFR1, on);
    if (!on) {
        freeFrame(FRSetupFrame1, tabFR1);
        // If the box was ticked, this sends toggled and so runs UseFR2SwitchSwitch, which hides
        // the second register's tab and frees its frame.
        UseFR2Switch->setChecked(false);
    }
}

void THardwareOptionsFrame::UseFR2SwitchSwitch()
{
    const bool on = UseFR2Switch->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{FR2GroupHeader, FRSplitTypeComboBox, SplitChecksInKassaSwitch})
        SetRowVisible(w, on);
    HardwareTabControl->setTabVisible(tabFR2, on);
    if (!on)
        freeFrame(FRSetupFrame2, tabFR2);
    // The department and product type rows depend on this switch as well as on the split method,
    // so they are worked out again here.
    FRSplitTypeComboBoxChange();
}

// The switch is tested along with the list, because this also runs when the second register is off
// and the rows must then stay hidden whatever the method. With the register on and method 2, both
// groups are hidden.
void THardwareOptionsFrame::FRSplitTypeComboBoxChange()
{
    const bool on = UseFR2Switch->isChecked();
    const int split = FRSplitTypeComboBox->currentIndex();
    SetRowVisible(FR2DepartmentComboEdit, on && split == 0);
    for (QWidget *w : std::initializer_list<QWidget *>{ProductTypesHeader, AlcCheckBox, BeerCheckBox, NotAlcCheckBox,
                                                       MarkedCheckBox})
        SetRowVisible(w, on && split == 1);
}

void THardwareOptionsFrame::UseComSwitchSwitch()
{
    HardwareTabControl->setTabVisible(tabScaner, UseComSwitch->isChecked());
}

void THardwareOptionsFrame::UsePinPadSwitchSwitch()
{
    HardwareTabControl->setTabVisible(tabPinPad, UsePinPadSwitch->isChecked());
}

// Serves both scales switches. With only UseLabelScalesSwitch on, the scales tab is shown, the
// automatic weight row is hidden, and inside the frame tab 0 is hidden and tab 1 shown. The frame
// is null until the tab is first opened, so HardwareTabControlChange calls this again once it has
// made it.
void THardwareOptionsFrame::UseScalesSwitchSwitch()
{
    HardwareTabControl->setTabVisible(tabScales, UseScalesSwitch->isChecked() || UseLabelScalesSwitch->isChecked());
    SetRowVisible(ScalesAutoWeightSwitch, UseScalesSwitch->isChecked());
    if (ScalesOptionsFrame) {
        ScalesOptionsFrame->ScalesTabControl->setTabVisible(0, UseScalesSwitch->isChecked());
        ScalesOptionsFrame->ScalesTabControl->setTabVisible(1, UseLabelScalesSwitch->isChecked());
    }
}

void THardwareOptionsFrame::UseTabloSwitchSwitch()
{
    HardwareTabControl->setTabVisible(tabTablo, UseTabloSwitch->isChecked());
}

// Hiding these rows does not clear them: SaveOptions still writes both values while the mode is
// off, so they are back when it is turned on again.
void THardwareOptionsFrame::UseCrashModeSwitchSwitch()
{
    SetRowVisible(CrashModeAutoSwitch, UseCrashModeSwitch->isChecked());
    SetRowVisible(CrashModePaySwitch, UseCrashModeSwitch->isChecked());
}

void THardwareOptionsFrame::UseNonFiscalModeSwitchSwitch()
{
    for (QWidget *w : std::initializer_list<QWidget *>{NonFiscalModeFromTimeEdit, NonFiscalModeToTimeEdit,
                                                       NonFiscalModeFRComboBox})
        SetRowVisible(w, UseNonFiscalModeSwitch->isChecked());
}

void THardwareOptionsFrame::KassaCheckTimeSwitchSwitch()
{
    SetRowVisible(CheckKassaTimeRestrictSalesSwitch, KassaCheckTimeSwitch->isChecked());
}

// The page becomes the parent and so owns the frame. FRNumber is 1 by default, so it has to be set
// before LoadOptions for the second register's frame to have its own number while loading.
TFROptionsFrame *THardwareOptionsFrame::makeFRFrame(int number, int tab)
{
    auto *f = new TFROptionsFrame(tabPage(tab));
    f->setObjectName(QStringLiteral("FRSetupFrame") + QString::number(number));
    f->FRNumber = number;
    tabPage(tab)->layout()->addWidget(f);
    f->LoadOptions();
    return f;
}

// Keeps three positions equal: the tab, the page in the stack and the entry in
// PinPadOptionsFramesList. insertWidget also gives the stack ownership of the frame. The title
// counts from one while PinPadNumber counts from zero, so number 0 is shown as terminal 1.
void THardwareOptionsFrame::addPinPadTab(TPinPadOptionsFrame *frame, int at)
{
    PinPadPages->insertWidget(at, frame);
    PinPadTabControl->insertTab(at, QStringLiteral("Терминал № ") + QString::number(frame->PinPadNumber + 1));
    PinPadTabControl->setTabData(at, frame->PinPadNumber);
}

// Builds a tab's frame on the first visit and does nothing on later ones, so edits are kept while
// the user moves between tabs. The null tests are what marks a first visit.
void THardwareOptionsFrame::HardwareTabControlChange()
{
    switch (HardwareTabControl->currentIndex()) {
    case tabFR1:
        if (!FRSetupFrame1)
            FRSetupFrame1 = makeFRFrame(1, tabFR1);
        break;
    case tabFR2:
        if (!FRSetupFrame2)
            FRSetupFrame2 = makeFRFrame(2, tabFR2);
        break;
    case tabScales:
        if (!ScalesOptionsFrame) {
            ScalesOptionsFrame = new TScalesOptionsFrame(tabPage(tabScales));
            tabPage(tabScales)->layout()->addWidget(ScalesOptionsFrame);
            ScalesOptionsFrame->LoadOptions();
            // The switch handler skipped the inner tabs while there was no frame, so it runs again
            // now to apply the current switches to them.
            UseScalesSwitchSwitch();
        }
        break;
    case tabPinPad:
        if (!PinPadOptionsFramesList) {
            // Adding the first tab to a QTabBar makes it current and sends currentChanged. The
            // list already exists by then, so without the blocker PinPadTabControlChange would run
            // on a half-filled bar.
            const QSignalBlocker block(PinPadTabControl);
            PinPadOptionsFramesList = std::make_unique<std::vector<TPinPadOptionsFrame *>>();
            const int count = Options->PinPadCount();
            for (int i = 0; i < count; ++i) {
                auto *f = new TPinPadOptionsFrame;
                f->PinPadNumber = i;
                PinPadOptionsFramesList->push_back(f);
                f->LoadOptions();
                addPinPadTab(f, i);
            }
            PinPadTabControl->addTab(QStringLiteral("Добавить"));
            // The tab data tells the handler what a tab is: zero or more is a terminal's number,
            // -1 adds a terminal and -2 removes the last one. With two terminals the data reads 0,
            // 1, -1, -2.
            PinPadTabControl->setTabData(PinPadTabControl->count() - 1, -1);
            PinPadTabControl->addTab(QStringLiteral("Удалить"));
            PinPadTabControl->setTabData(PinPadTabControl->count() - 1, -2);
            PinPadTabControl->setCurrentIndex(0);
            PinPadPages->setCurrentIndex(0);
        }
        break;
    default:
        break;
    }
}

// Treats the bar partly as buttons: choosing one of the last two tabs changes the set of
// terminals, and the selection then moves to a terminal.
void THardwareOptionsFrame::PinPadTabControlChange()
{
    if (!PinPadOptionsFramesList)
        return;
    // The code below inserts, removes and selects tabs, and each of these can send currentChanged
    // and enter this handler again. With the signal blocked, the page in the stack has to be
    // selected explicitly next to each tab selection.
    const QSignalBlocker block(PinPadTabControl);
    auto &list = *PinPadOptionsFramesList;
    const int index = PinPadTabControl->currentIndex();
    const int tag = PinPadTabControl->tabData(index).toInt();
    if (tag == -1) {
        // The new count goes into Options at once, not in SaveOptions. With two terminals stored,
        // count becomes 3, the new frame gets number 2, and its tab goes in at index 2, pushing
        // the two action tabs to 3 and 4.
        const int count = Options->PinPadCount() + 1;
        Options->SetPinPadCount(count);
        auto *f = new TPinPadOptionsFrame;
        f->PinPadNumber = count - 1;
        f->LoadOptions();
        const int at = int(list.size());
        addPinPadTab(f, at);
        list.push_back(f);
        PinPadTabControl->setCurrentIndex(at);
        PinPadPages->setCurrentIndex(at);
    } else if (tag == -2) {
        // With fewer than two terminals nothing is removed, and the selection goes back to the
        // first position.
        if (list.size() < 2) {
            PinPadTabControl->setCurrentIndex(0);
            PinPadPages->setCurrentIndex(0);
            return;
        }
        Options->SetPinPadCount(Options->PinPadCount() - 1);
        TPinPadOptionsFrame *last = list.back();
        list.pop_back();
        // After pop_back the list size is the index of the removed terminal. With three terminals
        // it is 2, so tab 2 is removed and terminal 1 becomes current.
        const int at = int(list.size());
        PinPadTabControl->removeTab(at);
        // QStackedWidget::removeWidget takes the page out but does not delete it, so the frame is
        // deleted separately.
        PinPadPages->removeWidget(last);
        delete last;
        PinPadTabControl->setCurrentIndex(at - 1);
        PinPadPages->setCurrentIndex(at - 1);
    } else {
        PinPadPages->setCurrentIndex(index);
    }
}

void THardwareOptionsFrame::ConnectScanerButtonClick()
{
    // The old scanner is destroyed before the factory runs. Assigning the new one directly would
    // create it while the old one still existed, and both could want the same COM port.
    ScanerThread.reset();
    ScanerThread = MakeScanerThread ? MakeScanerThread() : nullptr;
    if (!ScanerThread)
        return;
    // Both callbacks are set before Start, so data or an error that comes early already has a
    // receiver.
    ScanerThread->SetOnReceiveData([this](const QString &text) { onReceiveData(text); });
    ScanerThread->SetOnError([this](const QString &text) { onScanerError(text); });
    bool ok = false;
    // Text that is not a whole number gives port 0 here, unlike SaveOptions, which then keeps the
    // stored port.
    const int port = ComPortNumComboEdit->currentText().trimmed().toInt(&ok);
    ScanerThread->PortNum = ok ? port : 0;
    // The list position is used as the TBaudRate value, so the items must follow that enum's
    // order. With nothing selected the index is -1 and PortSpeed keeps the thread's own value.
    if (ComSpeedComboBox->currentIndex() >= 0)
        ScanerThread->PortSpeed = static_cast<TBaudRate>(ComSpeedComboBox->currentIndex());
    ScanerThread->Start();
}

void THardwareOptionsFrame::onReceiveData(const QString &text)
{
    ScanerMemo->appendPlainText(text);
}

void THardwareOptionsFrame::onScanerError(const QString &text)
{
    UserInteraction(this).Message(QStringLiteral("Ошибка подключения сканера ШК:") + text);
}

// Checks only frames that exist and whose device is switched on. A frame that was never opened
// holds no edits, and a bad field of an unused device does not block saving.
void THardwareOptionsFrame::ValidateOptions() const
{
    if (UseFRSwitch->isChecked() && FRSetupFrame1)
        FRSetupFrame1->ValidateOptions();
    if (UseFRSwitch->isChecked() && UseFR2Switch->isChecked() && FRSetupFrame2)
        FRSetupFrame2->ValidateOptions();
    if ((UseScalesSwitch->isChecked() || UseLabelScalesSwitch->isChecked()) && ScalesOptionsFrame)
        ScalesOptionsFrame->ValidateOptions();
}

// Writes the page's own options first and the frames' settings last, under the same conditions
// that ValidateOptions uses for registers and scales.
void THardwareOptionsFrame::SaveOptions()
{
    // A field that does not convert throws from here, before the first setter, so none of this
    // page's options have been written by then.
    ValidateOptions();
    TOptions &o = *Options;
    o.SetUseFR(UseFRSwitch->isChecked());
    o.SetUseFR2(UseFR2Switch->isChecked());
    o.SetUseComScaner(UseComSwitch->isChecked());
    o.SetUsePinpad(UsePinPadSwitch->isChecked());
    o.SetUseScales(UseScalesSwitch->isChecked());
    o.SetScalesAutoWeight(ScalesAutoWeightSwitch->isChecked());
    o.SetUseLabelScales(UseLabelScalesSwitch->isChecked());
    o.SetUseTablo(UseTabloSwitch->isChecked());
    o.SetUseCashDrawer(UseCashDrawerSwitch->isChecked());
    // A list with no selection has index -1, which is stored as 0, the first item. The other lists
    // saved this way follow the same rule.
    o.SetCashDrawerFRNum(std::max(0, CashDrawerComboBox->currentIndex()));
    bool ok = false;
    const int kassa = KassaNumberComboEdit->currentText().trimmed().toInt(&ok);
    // An empty or non-numeric entry leaves the stored number as it was. The same flag is reused
    // below, since each toInt call sets it anew.
    if (ok)
        o.SetKassaNumber(kassa);
    o.SetFRSharedMode(FRSharedModeSwitch->isChecked());
    o.SetCheckSNOForNDS(CheckSNOForNDSSwitch->isChecked());
    o.SetCheckKassaTime(KassaCheckTimeSwitch->isChecked());
    o.SetCheckKassaTimeRestrictSales(CheckKassaTimeRestrictSalesSwitch->isChecked());
    o.SetUseNonFiscalMode(UseNonFiscalModeSwitch->isChecked());
    o.SetNonFiscalModeFrom(NonFiscalModeFromTimeEdit->time());
    o.SetNonFiscalModeTo(NonFiscalModeToTimeEdit->time());
    o.SetNonFiscalModeFRNumber(std::max(0, NonFiscalModeFRComboBox->currentIndex()));
    o.SetUseCrashMode(UseCrashModeSwitch->isChecked());
    // Turning off permission for the mode also ends the mode itself. While the permission is on,
    // saving leaves the current CrashMode state alone.
    if (!UseCrashModeSwitch->isChecked())
        o.SetCrashMode(false);
    o.SetCrashModeAuto(CrashModeAutoSwitch->isChecked());
    o.SetCrashModePay(CrashModePaySwitch->isChecked());
    o.SetFRSplitType(std::max(0, FRSplitTypeComboBox->currentIndex()));
    const int dep = FR2DepartmentComboEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        o.SetFR2Department(dep);
    // Builds the four-character string that LoadOptions reads: with only AlcCheckBox and
    // MarkedCheckBox ticked it is "1001".
    QString types;
    for (QCheckBox *b : {AlcCheckBox, BeerCheckBox, NotAlcCheckBox, MarkedCheckBox})
        types += b->isChecked() ? u'1' : u'0';
    o.SetFR2ProductType(types);
    o.SetSplitChecksInKassaForm(SplitChecksInKassaSwitch->isChecked());
    const int port = ComPortNumComboEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        o.SetScanerComPort(port);
    if (ComSpeedComboBox->currentIndex() >= 0)
        o.SetScanerComSpeed(static_cast<TBaudRate>(ComSpeedComboBox->currentIndex()));
    // The list is null until the card tab is opened, and then there is nothing to save. Switching
    // the terminals off keeps the frames but skips them here.
    if (UsePinPadSwitch->isChecked() && PinPadOptionsFramesList)
        for (TPinPadOptionsFrame *f : *PinPadOptionsFramesList)
            f->SaveOptions();
    if (UseFRSwitch->isChecked() && FRSetupFrame1)
        FRSetupFrame1->SaveOptions();
    if (UseFRSwitch->isChecked() && UseFR2Switch->isChecked() && FRSetupFrame2)
        FRSetupFrame2->SaveOptions();
    if ((UseScalesSwitch->isChecked() || UseLabelScalesSwitch->isChecked()) && ScalesOptionsFrame)
        ScalesOptionsFrame->SaveOptions();
}
