/*
 * Builds the cash desk's service panel: a stack of pages for service actions, reports, check
 * parameters and the choice of payment. Most buttons do nothing of their own but send the key
 * named in their caption to KassaParamsKeyDown or PayMethodsKeyDown, so touch and keyboard share
 * one path. What a key does depends on the page shown; the action goes to the sale controller or
 * to a callback set by the owner. Init adapts captions and visibility to the settings and records
 * whether two fiscal registrars can be chosen, which ShowPage relies on later.
 */
#include "sale/ui/kassaserviceframe.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "sale/salecontroller.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A button as wide as its caption's longest word at least: a push button
// does not ask its layout, so the label inside would be cut.
class WrappedButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize minimumSizeHint() const override
    {
        // The larger of the two is taken for width and height separately: 80x30 for the button and
        // 140x25 for the layout give 140x30. Before a layout is set, the button's own hint is
        // used.
        const QSize own = QPushButton::minimumSizeHint();
        return layout() ? own.expandedTo(layout()->totalMinimumSize()) : own;
    }
};

// A touch button whose caption wraps: the text lives in a label inside.
QPushButton *wrappedButton(QWidget *parent, const char *name, const QString &text, QLabel **detail = nullptr)
{
    auto *b = new WrappedButton(parent);
    b->setObjectName(QLatin1String(name));
    // A tap leaves the keyboard focus where it was, so the function keys keep working after it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(detail ? 76 : 72);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The button has no text of its own, as the caption is a label, so the name for accessibility
    // has to be set separately.
    b->setAccessibleName(text);
    auto *layout = new QVBoxLayout(b);
    layout->setContentsMargins(3, 4, 3, 4);
    layout->setSpacing(2);
    auto *caption = new QLabel(text, b);
    // setCaption finds the label by this name, the button's name plus "Text"; the two must stay
    // alike.
    caption->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    caption->setWordWrap(true);
    caption->setAlignment(detail ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // Lets the tap through to the button; otherwise the label would lie over it and take the mouse
    // events.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextRole(caption, TTextRole::Body);
    layout->addWidget(caption);
    // The detail pointer is both request and result: when given, the button gets a second, smaller
    // line, and its label is handed back for later filling. The button owns the label.
    if (detail) {
        *detail = new QLabel(b);
        (*detail)->setObjectName(QLatin1String(name) + QStringLiteral("Detail"));
        (*detail)->setWordWrap(true);
        (*detail)->setAttribute(Qt::WA_TransparentForMouseEvents);
        SetTextRole(*detail, TTextRole::Caption);
        layout->addWidget(*detail);
    }
    return b;
}

// Changes the visible label and the accessible name together, for buttons made by wrappedButton.
void setCaption(QPushButton *b, const QString &text)
{
    b->setAccessibleName(text);
    if (auto *l = b->findChild<QLabel *>(b->objectName() + QStringLiteral("Text")))
        l->setText(text);
}

} // namespace

// Keeps a reference to the sale controller, which therefore has to outlive this frame. The
// settings are not applied here; that is the task of Init.
TKassaServiceFrame::TKassaServiceFrame(TSaleController &sale, QWidget *parent) : QFrame(parent), m_sale(sale)
{
    setObjectName(QStringLiteral("ServiceMultiView"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);

    auto *header = new QHBoxLayout;
    m_title = new QLabel(QStringLiteral("Параметры кассы"), this);
    m_title->setObjectName(QStringLiteral("KassaParamsLabel"));
    SetTextRole(m_title, TTextRole::Title);
    CloseButtonsPanelButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButtonsPanelButton->setObjectName(QStringLiteral("CloseButtonsPanelButton"));
    CloseButtonsPanelButton->setMinimumHeight(56);
    CloseButtonsPanelButton->setFocusPolicy(Qt::NoFocus);
    SetTextRole(CloseButtonsPanelButton, TTextRole::Body);
    header->addWidget(m_title, 1);
    header->addWidget(CloseButtonsPanelButton);
    main->addLayout(header);
    // The callback is looked up at the time of the click, so the owner can set it after
    // construction.
    connect(CloseButtonsPanelButton, &QPushButton::clicked, this, [this] {
        if (onClose)
            onClose();
    });

    ChoiseFRPanel = new QWidget(this);
    ChoiseFRPanel->setObjectName(QStringLiteral("ChoiseFRPanel"));
    auto *fr = new QHBoxLayout(ChoiseFRPanel);
    fr->setContentsMargins(0, 0, 0, 0);
    FR1RadioButton = new QPushButton(QStringLiteral("ФР 1"), ChoiseFRPanel);
    FR1RadioButton->setObjectName(QStringLiteral("FR1RadioButton"));
    FR2RadioButton = new QPushButton(QStringLiteral("ФР 2"), ChoiseFRPanel);
    FR2RadioButton->setObjectName(QStringLiteral("FR2RadioButton"));
    // Checkable and auto-exclusive buttons under one parent act as a radio group: checking one
    // unchecks the other.
    for (QPushButton *b : {FR1RadioButton, FR2RadioButton}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setMinimumHeight(56);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
        fr->addWidget(b);
    }
    FR1RadioButton->setChecked(true);
    // The index counts from 0, so the button for the first registrar passes 0 and the second
    // passes 1. The clicked signal comes from a tap and not from setChecked, so chooseFR can check
    // the buttons without calling itself.
    connect(FR1RadioButton, &QPushButton::clicked, this, [this] { chooseFR(0); });
    connect(FR2RadioButton, &QPushButton::clicked, this, [this] { chooseFR(1); });
    main->addWidget(ChoiseFRPanel);

    KassaParamsTabControl = new QStackedWidget(this);
    KassaParamsTabControl->setObjectName(QStringLiteral("KassaParamsTabControl"));
    FRServiceTabItem = new QWidget(KassaParamsTabControl);
    FRServiceTabItem->setObjectName(QStringLiteral("FRServiceTabItem"));
    FRReportsTabItem = new QWidget(KassaParamsTabControl);
    FRReportsTabItem->setObjectName(QStringLiteral("FRReportsTabItem"));
    auto *paramsScroll = new QScrollArea(KassaParamsTabControl);
    paramsScroll->setObjectName(QStringLiteral("CheckParamsListBox"));
    paramsScroll->setWidgetResizable(true);
    paramsScroll->setFrameShape(QFrame::NoFrame);
    CheckParamsTabItem = new QWidget;
    CheckParamsTabItem->setObjectName(QStringLiteral("CheckParamsTabItem"));
    // The scroll area takes the page over as its content, which is why the scroll area and not the
    // page goes into the stack.
    paramsScroll->setWidget(CheckParamsTabItem);
    // The order of adding gives the index, and ShowPage uses its page constants as indexes. The
    // order is service, reports, check parameters, and then the payment page.
    KassaParamsTabControl->addWidget(FRServiceTabItem);
    KassaParamsTabControl->addWidget(FRReportsTabItem);
    KassaParamsTabControl->addWidget(paramsScroll);
    main->addWidget(KassaParamsTabControl, 1);
    // Called after the other three pages are in the stack, because it appends its own page at the
    // end.
    buildPayMethodsPage();

    // gridButton expects a grid layout on the page, so the grids must exist before the first
    // button is added. Equal stretch keeps the three columns the same width.
    for (QWidget *page : {FRServiceTabItem, FRReportsTabItem}) {
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
        for (int c = 0; c < 3; ++c)
            grid->setColumnStretch(c, 1);
    }
    const int F = vk::F1 - 1;   // F + n is the key Fn
    // The key passed last must agree with the one in the caption and with the case for it in
    // KassaParamsKeyDown.
    gridButton(FRServiceTabItem, "CheckTypeButton", QStringLiteral("Тип чека (F10)"), 0, 0, F + 10);
    gridButton(FRServiceTabItem, "XButton", QStringLiteral(" X - отчет (F1)"), 0, 1, F + 1);
    gridButton(FRServiceTabItem, "ZButton", QStringLiteral("Z - отчет (F2)"), 0, 2, F + 2);
    // This button and the next are kept in fields because Init changes their captions.
    CashOutcomeButton = gridButton(FRServiceTabItem, "CashOutcomeButton", QStringLiteral("Изъятие (F3)"), 1, 0, F + 3);
    CashIncomeButton = gridButton(FRServiceTabItem, "CashIncomeButton", QStringLiteral("Внесение (F4)"), 1, 1, F + 4);
    gridButton(FRServiceTabItem, "OpenSessionButton", QStringLiteral("Открыть смену (F5)"), 1, 2, F + 5);
    gridButton(FRServiceTabItem, "SmenaChangeButton", QStringLiteral("Отложить чек (F6)"), 2, 0, F + 6);
    gridButton(FRServiceTabItem, "CheckNumChangeButton", QStringLiteral("Из отложенных (F7)"), 2, 1, F + 7);
    gridButton(FRServiceTabItem, "OpenDrawerButton", QStringLiteral("Открыть ящик (F8)"), 2, 2, F + 8);
    gridButton(FRServiceTabItem, "FRReportsButton", QStringLiteral("Отчеты и операции (F9)"), 3, 0, F + 9);
    // Key 0 tells gridButton to connect nothing, so this button has no function key and gets its
    // own handler below.
    NonFiscalModeButton = gridButton(FRServiceTabItem, "NonFiscalModeButton", QStringLiteral("Нефискальный режим"), 3, 1, 0);
    connect(NonFiscalModeButton, &QPushButton::clicked, this, [this] {
        run([this] { m_sale.NonFiscalModeButtonClick(); });
    });
    CrashModeCornerButton =
        gridButton(FRServiceTabItem, "CrashModeCornerButton", QStringLiteral("Аварийный режим (F11)"), 3, 2, F + 11);
    // The button holds a single label, its caption, so a search without a name finds it.
    if (auto *l = CrashModeCornerButton->findChild<QLabel *>())
        SetTextTone(l, TTextTone::Refusal);

    // The same function keys mean other things on this page: F1 prints a copy of the check here
    // and the X report on the service page.
    gridButton(FRReportsTabItem, "CheckCopyButton", QStringLiteral("Копия чека (F1)"), 0, 0, F + 1);
    gridButton(FRReportsTabItem, "PrintTowarCheckButton", QStringLiteral("Товарный чек (F2)"), 0, 1, F + 2);
    gridButton(FRReportsTabItem, "OFDStatusButton", QStringLiteral("Диагностика ОФД (F3)"), 1, 0, F + 3);
    gridButton(FRReportsTabItem, "PrintLayofCheckCornerButton", QStringLiteral("Закрыть отложенные чеки (F10)"), 1, 2,
               F + 10);
    PinPadReportButton =
        gridButton(FRReportsTabItem, "PinPadReportButton", QStringLiteral("Сверка итогов с банком (F4)"), 2, 0, F + 4);
    gridButton(FRReportsTabItem, "PrintNalogReportButton", QStringLiteral("Отчет по налогам (F5)"), 2, 1, F + 5);
    gridButton(FRReportsTabItem, "PrintOFDExchangeStatusButton", QStringLiteral("Отчет о состоянии расчетов (F6)"), 2,
               2, F + 6);
    gridButton(FRReportsTabItem, "PrintCashierReportButton", QStringLiteral("Отчет по кассирам (F7)"), 3, 0, F + 7);
    gridButton(FRReportsTabItem, "PrintDepartmentReportButton", QStringLiteral("Отчет по отделам (F8)"), 3, 1, F + 8);
    gridButton(FRReportsTabItem, "PrintNonFiscalZButton", QStringLiteral("Нефискальный Z-отчет (F9)"), 3, 2, F + 9);

    auto *list = new QVBoxLayout(CheckParamsTabItem);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    // The names given here are also the keys under which RefreshCheckParams looks up the detail
    // lines; renaming one means changing both places.
    list->addWidget(paramsItem("ClientAdresListBoxItem", QStringLiteral("Электронный чек (F1)"), F + 1));
    list->addWidget(paramsItem("SNOListBoxItem", QStringLiteral("СНО (F2)"), F + 2));
    list->addWidget(paramsItem("PaymentModeListBoxItem", QStringLiteral("Признак способа расчета (F3)"), F + 3));
    auto *group = new QLabel(QStringLiteral("Данные покупателя-организации"), CheckParamsTabItem);
    group->setObjectName(QStringLiteral("ContragentGroupHeader"));
    SetTextRole(group, TTextRole::Body, true);
    list->addWidget(group);
    list->addWidget(paramsItem("SelectContragentListBoxItem", QStringLiteral("Выбрать покупателя (F4)"), F + 4));
    list->addWidget(paramsItem("ContragentNameListBoxItem", QStringLiteral("Наименование покупателя (F5)"), F + 5));
    list->addWidget(paramsItem("ContragentINNListBoxItem", QStringLiteral("ИНН покупателя (F6)"), F + 6));
    list->addStretch(1);
}

// Puts a wrapped button into the page's grid and makes a tap act like the given key, through run
// so that a failure is reported.
QPushButton *TKassaServiceFrame::gridButton(QWidget *page, const char *name, const QString &text, int row, int column,
                                            int key)
{
    QPushButton *b = wrappedButton(page, name, text);
    // The cast is unchecked, so the page must already have a QGridLayout.
    static_cast<QGridLayout *>(page->layout())->addWidget(b, row, column);
    if (key)
        connect(b, &QPushButton::clicked, this, [this, key] { run([this, key] { KassaParamsKeyDown(key); }); });
    return b;
}

// Makes an entry of the check parameters page with a caption and a second line for the current
// value, which RefreshCheckParams fills in.
QPushButton *TKassaServiceFrame::paramsItem(const char *name, const QString &text, int key)
{
    QLabel *detail = nullptr;
    QPushButton *b = wrappedButton(CheckParamsTabItem, name, text, &detail);
    // Stored under the entry's name. RefreshCheckParams uses the label it looks up without a null
    // check, so a name it asks for has to be added here.
    CheckParamsDetail.insert(QLatin1String(name), detail);
    connect(b, &QPushButton::clicked, this, [this, key] { run([this, key] { KassaParamsKeyDown(key); }); });
    return b;
}

// Wraps the button handlers: an error is logged and shown, and does not travel on into Qt's event
// handling, which is not made for exceptions.
void TKassaServiceFrame::run(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KASSA"));
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
}

// Fits the panel to the current settings and the registrars present. It has to run again after
// either changes, since nothing here watches them.
void TKassaServiceFrame::Init()
{
    // Without a fiscal registrar, or in crash mode, F3 and F4 carry the captions for the shift
    // number and the check number. The keys still call the same two controller methods.
    const bool programNumbers = !Options->UseFR() || Options->CrashMode();
    setCaption(CashOutcomeButton, programNumbers ? QStringLiteral("Номер смены (F3)") : QStringLiteral("Изъятие (F3)"));
    setCaption(CashIncomeButton, programNumbers ? QStringLiteral("Номер чека (F4)") : QStringLiteral("Внесение (F4)"));
    // Also visible while crash mode is on though its option is off, so that the button stays
    // within reach.
    CrashModeCornerButton->setVisible(Options->UseCrashMode() || Options->CrashMode());
    NonFiscalModeButton->setVisible(Options->UseNonFiscalMode());
    PinPadReportButton->setVisible(Options->UsePinpad());
    // The list can be null. Both counts have to exceed one before a choice is offered.
    const bool two = m_sale.FRList && m_sale.FRList->RealFRCount() > 1 && m_sale.FRList->Count() > 1;
    m_twoFR = two;
    // The payment page hides the choice, and Init may run while that page is open; m_twoFR lets
    // ShowPage bring the panel back later.
    ChoiseFRPanel->setVisible(two && CurrentPage() != PayMethodsPage);
    // With no choice to make, the index goes back to 0, or an earlier choice of the second
    // registrar would linger behind a hidden panel.
    if (!two) {
        FR1RadioButton->setChecked(true);
        m_sale.ServiceFRIndex = 0;
    }
}

// Reached from the two buttons and from the Left and Right keys, so it sets the checked button
// itself.
void TKassaServiceFrame::chooseFR(int index)
{
    m_sale.ServiceFRIndex = index;
    (index == 1 ? FR2RadioButton : FR1RadioButton)->setChecked(true);
    // The details on the check parameters page are read again after the switch; the other pages
    // show none.
    if (CurrentPage() == CheckParamsPage)
        RefreshCheckParams();
}

void TKassaServiceFrame::ShowPage(int page)
{
    // Filled before the page appears, so it does not show the values of an earlier visit.
    if (page == CheckParamsPage)
        RefreshCheckParams();
    KassaParamsTabControl->setCurrentIndex(page);
    const bool pay = page == PayMethodsPage;
    m_title->setText(pay ? QStringLiteral("Способ оплаты") : QStringLiteral("Параметры кассы"));
    // The panel needs both: two registrars, as found by the last Init, and a page other than
    // payment.
    ChoiseFRPanel->setVisible(m_twoFR && !pay);
    // The payment page has its own button for going back, so the one in the header is hidden
    // there.
    CloseButtonsPanelButton->setVisible(!pay);
}

// The stack itself is the record of the open page, so there is no second variable to keep in step.
int TKassaServiceFrame::CurrentPage() const
{
    return KassaParamsTabControl->currentIndex();
}

// Asks the controller for the texts once and spreads them over the detail labels.
void TKassaServiceFrame::RefreshCheckParams()
{
    const TSaleController::TCheckParamsText t = m_sale.RefreshCheckParams();
    CheckParamsDetail.value(QStringLiteral("ClientAdresListBoxItem"))->setText(t.ClientContact);
    CheckParamsDetail.value(QStringLiteral("SNOListBoxItem"))->setText(t.SNO);
    CheckParamsDetail.value(QStringLiteral("PaymentModeListBoxItem"))->setText(t.PaymentMode);
    // This entry opens a choice and has no value to show, so its detail stays empty.
    CheckParamsDetail.value(QStringLiteral("SelectContragentListBoxItem"))->setText(QString());
    CheckParamsDetail.value(QStringLiteral("ContragentNameListBoxItem"))->setText(t.ContragentName);
    CheckParamsDetail.value(QStringLiteral("ContragentINNListBoxItem"))->setText(t.ContragentINN);
}

// Returns true when the key belongs to the open page, even if its action is currently unavailable,
// and false when the caller may use it otherwise. Button taps arrive here as well.
bool TKassaServiceFrame::KassaParamsKeyDown(int Key)
{
    const int F = vk::F1 - 1;
    // A callback the owner has not set is skipped, and the key still counts as handled.
    auto call = [](const std::function<void()> &f) {
        if (f)
            f();
    };
    auto close = [this] {
        if (onClose)
            onClose();
    };
    const bool back = Key == vk::Escape || Key == vk::HardwareBack;
    switch (CurrentPage()) {
    case ServicePage:
        // Key - F turns a function key into its number: F9 gives 9 and opens the reports page.
        // Other keys fall outside the cases and are tested below.
        switch (Key - F) {
        case 1: m_sale.XButtonClick(); return true;
        case 2: m_sale.ZButtonClick(); return true;
        case 3: m_sale.CashOutcomeButtonClick(); return true;
        case 4: m_sale.CashIncomeButtonClick(); return true;
        case 5: m_sale.OpenSessionButtonClick(); return true;
        case 6: call(SmenaChangeButtonClick); return true;
        case 7: call(CheckNumChangeButtonClick); return true;
        // Opens the second drawer if the second registrar is chosen and the choice is on offer;
        // otherwise the first. isVisibleTo ignores whether the frame itself is hidden.
        case 8: m_sale.OpenCashDrawer(m_sale.ServiceFRIndex == 1 && ChoiseFRPanel->isVisibleTo(this) ? 1 : 0); return true;
        case 9: ShowPage(ReportsPage); return true;
        case 10: call(CheckTypeButtonClick); return true;
        case 11:
            // The key obeys the button: when Init has hidden it, F11 does nothing but is still
            // taken.
            if (CrashModeCornerButton->isVisibleTo(this))
                m_sale.CrashModeCornerButtonClick();
            return true;
        default: break;
        }
        // Left picks the first registrar and Right the second. With one registrar the arrows are
        // swallowed without effect.
        if (Key == vk::Left || Key == vk::Right) {
            if (ChoiseFRPanel->isVisibleTo(this))
                chooseFR(Key == vk::Left ? 0 : 1);
            return true;
        }
        if (back || Key == vk::F12) {
            close();
            return true;
        }
        return false;
    case CheckParamsPage:
        // Cases that end in break go on to the refresh below, because the action may have changed
        // a value shown. Closing returns at once.
        switch (Key - F) {
        case 1: m_sale.ClientAdresListBoxItemClick(); break;
        case 2: m_sale.SNOListBoxItemClick(); break;
        case 3: m_sale.PaymentModeListBoxItemClick(); break;
        case 4: m_sale.SelectContragentListBoxItemClick(); break;
        case 5: m_sale.ContragentNameListBoxItemClick(); break;
        case 6: m_sale.ContragentINNListBoxItemClick(); break;
        case 9: close(); return true;
        default:
            if (back) {
                close();
                return true;
            }
            return false;
        }
        // The action can end with the panel hidden, in which case there is nothing to refresh.
        if (isVisible())
            RefreshCheckParams();
        return true;
    case ReportsPage:
        switch (Key - F) {
        case 1: m_sale.CheckCopyButtonClick(); return true;
        case 2: m_sale.PrintTowarCheckButtonClick(); return true;
        case 3: m_sale.OFDStatusButtonClick(); return true;
        case 4:
            // F4 follows the visibility of its button, which Init ties to the use of a pinpad.
            if (PinPadReportButton->isVisibleTo(this))
                m_sale.PinPadReportButtonClick();
            return true;
        case 5: m_sale.PrintNalogReportButtonClick(); return true;
        case 6: m_sale.PrintOFDExchangeStatusButtonClick(); return true;
        case 7: m_sale.PrintCashierReportButtonClick(); return true;
        case 8: m_sale.PrintDepartmentReportButtonClick(); return true;
        case 9: m_sale.PrintNonFiscalZButtonClick(); return true;
        case 10: call(PrintLayofCheckCornerButtonClick); return true;
        default: break;
        }
        // Back leads from the reports to the service page they were opened from, while F12 closes
        // the whole panel.
        if (back) {
            ShowPage(ServicePage);
            return true;
        }
        if (Key == vk::F12) {
            close();
            return true;
        }
        return false;
    // The payment page takes its keys through PayMethodsKeyDown, so nothing is handled for it
    // here.
    default:
        return false;
    }
}

// ---- the simple payment choice

void TKassaServiceFrame::buildPayMethodsPage()
{
    PayMethodsTabItem = new QWidget(KassaParamsTabControl);
    PayMethodsTabItem->setObjectName(QStringLiteral("PayMethodsTabItem"));
    auto *l = new QVBoxLayout(PayMethodsTabItem);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    PayMethodsListView = new TListView(PayMethodsTabItem);
    PayMethodsListView->setObjectName(QStringLiteral("PayMethodsListView"));
    // Options is tested first, so the page can also be built while there is no settings object.
    PayMethodsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    TListItemAppearance &look = PayMethodsListView->ItemAppearance();
    look.Clear();
    // The two lines fit into this height: the first takes 4 to 44, the second 46 to 74 of the 80.
    // A change of one number has to keep the others in step.
    look.SetItemHeight(80);
    const QFont base = PayMethodsListView->font();
    const struct {
        const char *name;
        double y, h;
        TTextRole role;
    } texts[] = {{"Text", 4, 40, TTextRole::Title}, {"DetailText", 46, 28, TTextRole::Caption}};
    for (const auto &d : texts) {
        TListItemText *t = look.AddText(QLatin1String(d.name));
        t->PlaceOffset = QPointF(8, d.y);
        t->Width = 600;
        t->Height = d.h;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(d.role));
        t->Trimming = TTextTrimming::Character;
    }
    // The chosen row is read from the list's selection; the item just tells whether a row was hit.
    PayMethodsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            choosePayMethod(PayMethodsListView->ItemIndex());
    };
    l->addWidget(PayMethodsListView, 1);
    auto *buttons = new QHBoxLayout;
    PayHardButton = new QPushButton(QStringLiteral("Смешанная оплата (F1)"), PayMethodsTabItem);
    PayHardButton->setObjectName(QStringLiteral("PayHardButton"));
    CancelPayChoiceButton = new QPushButton(QStringLiteral("Назад"), PayMethodsTabItem);
    CancelPayChoiceButton->setObjectName(QStringLiteral("CancelPayChoiceButton"));
    for (QPushButton *b : {PayHardButton, CancelPayChoiceButton}) {
        b->setMinimumHeight(64);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
        buttons->addWidget(b, 1);
    }
    l->addLayout(buttons);
    KassaParamsTabControl->addWidget(PayMethodsTabItem);
    // Both buttons go through the key handler, so a tap on them also clears the typed text as the
    // keys do.
    connect(PayHardButton, &QPushButton::clicked, this, [this] { run([this] { PayMethodsKeyDown(vk::F1, QChar()); }); });
    connect(CancelPayChoiceButton, &QPushButton::clicked, this,
            [this] { run([this] { PayMethodsKeyDown(vk::Escape, QChar()); }); });
}

// Replaces the whole list. The rows are rebuilt between BeginUpdate and EndUpdate, so the list is
// treated as one change.
void TKassaServiceFrame::FillPayMethodsView(const TPayList &PayList)
{
    PayMethodsListView->BeginUpdate();
    PayMethodsListView->Items().Clear();
    for (int k = 0; k < PayList.Count(); ++k) {
        const TPay &p = *PayList[k];
        TListViewItem *item = PayMethodsListView->Items().Add();
        // The tag is the position in PayList, and it is what the choice reports back to the owner.
        item->Tag = k;
        // Rows are numbered from 0, so the first reads "0:  " and the name. For rows 0 and 1 this
        // number is also the key that chooses them.
        const QString text = QString::number(k) + QStringLiteral(":  ") + p.Name;
        item->SetText(text);
        item->SetData(QStringLiteral("Text"), text);
        item->SetData(QStringLiteral("DetailText"), p.Detail);
        // The image follows PayMethod: -2 gives 16, -1 gives 15, 0 gives 14, and any other value
        // gives 13.
        item->SetImageIndex(p.PayMethod == -2 ? 16 : p.PayMethod == -1 ? 15 : p.PayMethod == 0 ? 14 : 13);
    }
    PayMethodsListView->EndUpdate();
    // The first row is selected so that Return works straight away; an empty list gets no
    // selection.
    if (PayList.Count() > 0)
        PayMethodsListView->SetItemIndex(0);
}

// Passes the row's tag to the owner. An index of -1, for no selection, or one past the end is
// ignored.
void TKassaServiceFrame::choosePayMethod(int index)
{
    if (index >= 0 && index < PayMethodsListView->Items().Count() && PayMethodsListViewItemClick)
        PayMethodsListViewItemClick(PayMethodsListView->Items()[index]->Tag);
}

// Handles the keys of the payment page. Characters other than the quick choices collect in
// inputText, and while it holds something, Return clears it instead of choosing.
void TKassaServiceFrame::PayMethodsKeyDown(int Key, QChar KeyChar)
{
    const int n = PayMethodsListView->Items().Count();
    const int i = PayMethodsListView->ItemIndex();
    auto select = [this](int index) { PayMethodsListView->SetItemIndex(index); };
    if (Key == vk::Return) {
        // After typing "5", the first Return empties the text and the second one picks the
        // selected row. This keeps stray input followed by Return from choosing a payment.
        if (!inputText.isEmpty())
            inputText.clear();
        else
            choosePayMethod(i);
        return;
    }
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        inputText.clear();
        if (onClose)
            onClose();
        return;
    }
    // Moving through the list or pressing F1 drops the typed text, so a Return after it acts on
    // the selection at once.
    if (Key == vk::Up || Key == vk::Down || Key == vk::Home || Key == vk::End || Key == vk::F1)
        inputText.clear();
    if (Key == vk::Up) {
        // Wraps at the top: with 4 rows, Up on row 0 goes to row 3, and so does Up with no
        // selection.
        if (n > 0)
            select(i <= 0 ? n - 1 : i - 1);
    } else if (Key == vk::Down) {
        // With 4 rows, no selection leads to row 0, row 1 to row 2, and row 3 back to row 0. A
        // single selected row stays as it is.
        if (i < 0 && n > 0)
            select(0);
        else if (i >= n - 1 && n > 1)
            select(0);
        else if (i >= 0 && i < n - 1)
            select(i + 1);
    } else if (Key == vk::Home) {
        if (n > 1)
            select(0);
    } else if (Key == vk::End) {
        if (n > 1)
            select(n - 1);
    } else if (Key == vk::F1) {
        if (PayHardButtonClick)
            PayHardButtonClick();
    } else if (Key == 0 && !KeyChar.isNull()) {
        // 0 and 1 choose their row immediately, without Return, provided the row exists. With one
        // row in the list, 1 is collected as ordinary text.
        if (KeyChar == QLatin1Char('0') && n > 0) {
            select(0);
            choosePayMethod(0);
        } else if (KeyChar == QLatin1Char('1') && n > 1) {
            select(1);
            choosePayMethod(1);
        } else {
            inputText += KeyChar;
        }
    }
}
