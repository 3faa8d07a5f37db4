/*
 * Shows the shop's electronic documents in an incoming and an outgoing tab and starts the
 * operations on them. The first show leads to StartForm, which loads the subscriber data, starts a
 * TEDIUpdateThread and lists what the database already holds. The pass writes to the database, not
 * to the lists, so the active tab is refilled when it ends. Each list reads its own open query bit
 * by bit: fillDocs opens it and fillMore goes on as the user scrolls. Dialogs run event loops
 * during which the form may go away, hence the QPointer checks.
 */
#include "edi/ui/edimainform.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/restdoc.h"
#include "backoffice/ui/nakladform.h"
#include "backoffice/ui/stockwidgets.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "crpt/certservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/ediupdatethread.h"
#include "edi/edivirtual.h"
#include "edi/updmapping.h"
#include "edi/ui/edioptionsform.h"
#include "edi/ui/ediregisterform.h"
#include "edi/ui/editttnform.h"
#include "fiscal/scanerthread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <atomic>

namespace {

// Holds the lines placed in newPacketList: the last starts at 71 and is 22 high, so it ends at 93.
constexpr int RowHeight = 95;

// Counts the passes started and not yet finished for the whole program, not for one form: a screen
// closed and opened again still sees the pass its predecessor started.
std::atomic<int> runningPasses{0};

// Maps the filter's position to statuses, so the cases must keep the order of the captions added
// in buildPage. Position 3, "Все", falls to the default and gives an empty list.
std::vector<TEDIDocStatus> statusGroup(int index)
{
    switch (index) {
    case 0: return {TEDINeedSignStatuses.begin(), TEDINeedSignStatuses.end()};
    case 1: return {TEDIInWorkStatuses.begin(), TEDIInWorkStatuses.end()};
    case 2: return {TEDIDoneStatuses.begin(), TEDIDoneStatuses.end()};
    default: return {};
    }
}

QString dateText(const QDateTime &d) { return d.date().toString(QStringLiteral("dd-MM-yyyy")); }

// Both lists share this layout: a bold line, three grey ones below it, and the operator's name at
// the right of the last. The object names are the keys that addRow fills and OnUpdateObjects looks
// up, so a renamed one must change in all three places.
TListView *newPacketList(QWidget *parent, const QString &name)
{
    auto *list = new TListView(parent);
    list->setObjectName(name);
    list->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    list->SetCanSwipeDelete(false);
    TListItemAppearance &a = list->ItemAppearance();
    a.Clear();
    auto text = [&](const char *n, double top, int px, bool bold) {
        TListItemText *t = a.AddText(QString::fromLatin1(n));
        t->PlaceOffset = QPointF(0, top);
        t->Height = 22;
        QFont f = list->font();
        f.setPixelSize(px);
        f.setBold(bold);
        t->Font = f;
        t->Trimming = TTextTrimming::Character;
        return t;
    };
    text("Text", 2, 17, true)->Height = 24;
    // The stated grey, in the shade of the list's style so it reads on both grounds.
    const QColor grey = list->Style().DetailText.isValid() ? list->Style().DetailText : QColor::fromRgba(0xFF909090);
    for (auto [n, top] : {std::pair{"Text2", 27.0}, std::pair{"Text3", 49.0}, std::pair{"Text4", 71.0}})
        text(n, top, 14, false)->TextColor = grey;
    TListItemText *op = text("OperatorText", 71, 13, false);
    op->TextAlign = TListItemAlign::Trailing;
    a.SetItemHeight(RowHeight);
    list->SetOpenRows(5);   // the screen's work: it opens with room for them
    return list;
}

} // namespace

// Kept in a replaceable function, so another way to choose a file can be put in without touching
// the form. LoadTTNFromFileClick treats an empty function like a cancelled choice.
std::function<bool(QString &, QWidget *)> TEDIMainForm::SelectUPDFile = [](QString &fileName, QWidget *owner) {
    return SelectFile(false, fileName, FileFilter::Xml, owner, QStringLiteral("xml"));
};

// Gives the code of the chosen stock document, or 0 when nothing was picked. The callback writes
// to a local variable by reference, so it must have run before SelectItem returns.
std::function<int(QWidget *)> TEDIMainForm::SelectStockDoc = [](QWidget *owner) {
    int cod = 0;
    auto *form = new TNakladForm(owner);
    form->SelectItem(QStringLiteral("Выберите накладную"), owner, [&cod, form] { cod = form->GetSelectedItemCod(); });
    return cod;
};

bool TEDIMainForm::PassRunning() { return runningPasses.load() > 0; }

TEDIMainForm::TEDIMainForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("EDIMainForm"));
    setWindowTitle(QStringLiteral("Электронный документооборот"));
    HeaderLabel->setText(QStringLiteral("МИРВАЛТ:ЭДО"));

    MenuButton = stockui::touchButton(QStringLiteral("Меню"), "MenuButton", this);
    AddToolBarButton(MenuButton);

    // Who the lists belong to: identifier, certificate and tariff.
    auto *infoRow = new QWidget(ClientArea());
    auto *infoLayout = new QHBoxLayout(infoRow);
    infoLayout->setContentsMargins(8, 0, 8, 0);
    IDLabel = stockui::touchButton(QStringLiteral("id="), "IDLabel", infoRow);
    IDLabel->setFlat(true);
    IDLabel->setToolTip(QStringLiteral("Скопировать идентификатор"));
    CertLabel = stockui::label(QString(), infoRow, TTextRole::Caption);
    CertLabel->setObjectName(QStringLiteral("CertLabel"));
    TarifLabel = stockui::label(QString(), infoRow, TTextRole::Caption);
    TarifLabel->setObjectName(QStringLiteral("TarifLabel"));
    TarifLabel->hide();
    infoLayout->addWidget(IDLabel);
    infoLayout->addWidget(CertLabel, 1);
    infoLayout->addWidget(TarifLabel, 1);
    ClientLayout()->addWidget(infoRow);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    SideMenu = new QWidget(ClientArea());
    SideMenu->setObjectName(QStringLiteral("SideMenu"));
    // As wide as its longest caption needs, not less than 260.
    SideMenu->setMinimumWidth(260);
    SideMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *menuLayout = new QVBoxLayout(SideMenu);
    auto menuButton = [&](const QString &text, const char *name) {
        QPushButton *b = stockui::touchButton(text, name, SideMenu);
        menuLayout->addWidget(b);
        return b;
    };
    ChangeOrgButton = menuButton(QStringLiteral("Сменить организацию"), "ChangeOrgButton");
    UpdateButton = menuButton(QStringLiteral("Обновить данные"), "UpdateButton");
    RegisterButton = menuButton(QStringLiteral("Регистрация"), "RegisterButton");
    CabinetButton = menuButton(QStringLiteral("Кабинет оператора"), "CabinetButton");
    OptionsButton = menuButton(QStringLiteral("Настройки"), "OptionsButton");
    MenuCloseButton = menuButton(QStringLiteral("Закрыть"), "MenuCloseButton");
    menuLayout->addStretch(1);
    SideMenu->hide();
    body->addWidget(SideMenu);

    DocsTabControl = new QTabWidget(ClientArea());
    DocsTabControl->setObjectName(QStringLiteral("DocsTabControl"));
    // The incoming page also creates OperationsDrawer, which the menu button's handler below uses
    // without a null check.
    IncomingTabItem = buildPage(edtIncomming);
    OutgoingTabItem = buildPage(edtOutgoing);
    DocsTabControl->addTab(IncomingTabItem, QStringLiteral("Входящие"));
    DocsTabControl->addTab(OutgoingTabItem, QStringLiteral("Исходящие"));
    body->addWidget(DocsTabControl, 1);
    ClientLayout()->addLayout(body, 1);

    InfoBar = new QWidget(ClientArea());
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    auto *barLayout = new QHBoxLayout(InfoBar);
    InfoLabel = stockui::label(QString(), InfoBar);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    CloseInfoButton = stockui::touchButton(QStringLiteral("Закрыть"), "CloseInfoButton", InfoBar);
    barLayout->addWidget(InfoLabel, 1);
    barLayout->addWidget(CloseInfoButton);
    ClientLayout()->addWidget(InfoBar);
    InfoBar->hide();

    // One side panel at a time: the list keeps its room at 1024 points.
    connect(MenuButton, &QPushButton::clicked, this, [this] {
        OperationsDrawer->hide();
        SideMenu->setVisible(!SideMenu->isVisible());
    });
    connect(IDLabel, &QPushButton::clicked, this, &TEDIMainForm::IDLabelClick);
    connect(CloseInfoButton, &QPushButton::clicked, this, &TEDIMainForm::HideIndicator);
    // Each entry wired through this helper hides the side menu first, so it does not stay open
    // behind a dialog the action shows.
    auto menu = [this](QPushButton *b, void (TEDIMainForm::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] {
            SideMenu->hide();
            (this->*action)();
        });
    };
    menu(ChangeOrgButton, &TEDIMainForm::ChangeOrgClick);
    menu(UpdateButton, &TEDIMainForm::StartUpdateThread);
    menu(RegisterButton, &TEDIMainForm::RegisterClick);
    menu(CabinetButton, &TEDIMainForm::CabinetClick);
    menu(OptionsButton, &TEDIMainForm::OptionsClick);
    // This entry closes the whole screen, not just the menu.
    connect(MenuCloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Tab changes before StartForm are ignored: setCurrentWidget in showEvent can raise this
    // signal before anything is loaded.
    connect(DocsTabControl, &QTabWidget::currentChanged, this, [this] {
        if (m_started)
            fillActive();
    });

    // The connection lives as long as the form: the open queries of both lists read from it, and
    // the packet form gets it by reference.
    m_db = std::make_unique<TEDIDBDataModule>();
    m_db->ConnnectDB(false);
}

TEDIMainForm::~TEDIMainForm()
{
    // The lists are child widgets, destroyed by the QWidget base only after this class's members
    // are gone. Their callbacks reach into those members, so they are cut off here.
    for (TListView *l : {IncomingListView, OutgoingListView}) {
        l->OnPainting = nullptr;
        l->OnScrollViewChange = nullptr;
        l->OnItemClick = nullptr;
        l->OnUpdateObjects = nullptr;
    }
    // The queries go before m_db, whose connection they read, whatever the order the members are
    // declared in.
    for (auto &q : m_queries)
        q.reset();
}

// Builds the tab for one direction. Both share the filter, the search button and the list; the
// incoming one adds the operations drawer, the outgoing one the button for a new document. The
// widgets go into the members of their direction, between which list() and filter() choose later.
QWidget *TEDIMainForm::buildPage(TEDIPacketType direction)
{
    const bool in = direction == edtIncomming;
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    auto *bar = new QHBoxLayout;
    auto *combo = new QComboBox(page);
    combo->setObjectName(in ? QStringLiteral("IncomingFilterComboBox") : QStringLiteral("OutgoingFilterComboBox"));
    combo->setMinimumHeight(stockui::TouchHeight);
    combo->setToolTip(QStringLiteral("Фильтр по статусу документа"));
    // The drawer and the menu open beside the list: the filter gives way.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->addItems({in ? QStringLiteral("На подпись") : QStringLiteral("Ожидает подпись получателя"),
                     QStringLiteral("В процессе"), QStringLiteral("Завершено"), QStringLiteral("Все")});
    // Set before the signal is connected below, so it does not start a fill.
    combo->setCurrentIndex(0);
    bar->addWidget(combo, 1);
    QPushButton *search = stockui::touchButton(QStringLiteral("Поиск"), in ? "IncomingSearchButton" : "OutgoingSearchButton", page);
    search->setCheckable(true);
    bar->addWidget(search);
    QPushButton *action = in ? stockui::touchButton(QStringLiteral("Операции"), "OperationsButton", page)
                             : stockui::touchButton(QStringLiteral("Новый документ"), "NewDocButton", page);
    if (in)
        action->setToolTip(QStringLiteral("Создать новый документ"));
    bar->addWidget(action);
    column->addLayout(bar);
    TListView *list = newPacketList(page, in ? QStringLiteral("IncomingListView") : QStringLiteral("OutgoingListView"));
    column->addWidget(list, 1);
    outer->addLayout(column, 1);

    if (in) {
        IncomingFilterComboBox = combo;
        IncomingSearchButton = search;
        OperationsButton = action;
        IncomingListView = list;
        OperationsDrawer = new QWidget(page);
        OperationsDrawer->setObjectName(QStringLiteral("OperationsDrawer"));
        OperationsDrawer->setFixedWidth(350);
        auto *drawer = new QVBoxLayout(OperationsDrawer);
        LoadTTNButton = stockui::touchButton(QStringLiteral("Загрузить ТТН из файла"), "LoadTTNButton", OperationsDrawer);
        drawer->addWidget(LoadTTNButton);
        drawer->addStretch(1);
        OperationsDrawer->hide();
        outer->addWidget(OperationsDrawer);
        connect(action, &QPushButton::clicked, this, [this] {
            SideMenu->hide();
            OperationsDrawer->setVisible(!OperationsDrawer->isVisible());
        });
        connect(LoadTTNButton, &QPushButton::clicked, this, &TEDIMainForm::LoadTTNFromFileClick);
    } else {
        OutgoingFilterComboBox = combo;
        OutgoingSearchButton = search;
        NewDocButton = action;
        OutgoingListView = list;
        connect(action, &QPushButton::clicked, this, &TEDIMainForm::NewDocButtonClick);
    }
    connect(search, &QPushButton::toggled, this, [list](bool on) { list->SetSearchVisible(on); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, direction] {
        if (m_started)
            fillDocs(direction);
    });
    // Painting and scrolling both ask for more rows: the first covers the opening view and a
    // resized list, the second a moved one.
    list->OnPainting = [this, direction](QObject *) { fillMore(direction); };
    list->OnScrollViewChange = [this, direction](QObject *) { fillMore(direction); };
    // Tag holds the packet's Cod, put there by addRow.
    list->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            OpenPacket(item->Tag);
    };
    // The texts follow the list's width but do not fall below 40. At a width of 300 the top line
    // gets 290 and the others 280; at 45 all of them get 40.
    list->OnUpdateObjects = [list](QObject *, TListViewItem *item) {
        if (!item)
            return;
        const double w = list->LocalRect().width();
        if (auto *d = item->FindDrawable(QStringLiteral("Text")))
            d->Width = std::max(40.0, w - 10);
        for (const char *n : {"Text2", "Text3", "Text4", "OperatorText"})
            if (auto *d = item->FindDrawable(QString::fromLatin1(n)))
                d->Width = std::max(40.0, w - 20);
    };
    return page;
}

TListView *TEDIMainForm::list(TEDIPacketType direction) const
{
    return direction == edtIncomming ? IncomingListView : OutgoingListView;
}

QComboBox *TEDIMainForm::filter(TEDIPacketType direction) const
{
    return direction == edtIncomming ? IncomingFilterComboBox : OutgoingFilterComboBox;
}

QString TEDIMainForm::INN() const { return CertService ? CertService->CertInfo().INN : QString(); }

// Opened on first use, since only rows with a linked partner need it, and then kept for the life
// of the form.
TDBKassaDataModule &TEDIMainForm::kassa()
{
    if (!m_kassa) {
        m_kassa = std::make_unique<TDBKassaDataModule>();
        m_kassa->ConnectDB(false);
    }
    return *m_kassa;
}

void TEDIMainForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // Hiding and showing the form again must not repeat the start: one flag covers the wait for
    // the first paint, the other the time after it.
    if (m_startPending || m_started)
        return;
    HideIndicator();
    DocsTabControl->setCurrentWidget(IncomingTabItem);
    CertLabel->setText(CertService ? CertService->SelectedSertificateInfo() : QString());
    // The start routine's prompts come once the screen has been painted.
    m_startPending = true;
    installEventFilter(this);
    update();
}

// Catches the first paint after showEvent. A filter sees the event before the widget does, so
// StartForm is queued rather than called, and its dialogs come after the painting. The flag is
// cleared and the filter removed at once, so a second paint does not queue another start.
bool TEDIMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint && m_startPending) {
        m_startPending = false;
        removeEventFilter(this);
        QPointer<TEDIMainForm> self(this);
        QMetaObject::invokeMethod(this, [self] {
            if (self)
                self->StartForm();
        }, Qt::QueuedConnection);
    }
    return TBaseForm::eventFilter(watched, event);
}

void TEDIMainForm::StartForm()
{
    m_started = true;
    Options->LoadEDIUserInfo(INN(), UserInfo);
    // A key type of -1 skips the prompts. Missing state or last name is asked for first; the
    // repeated registration concerns only Platforma users who have both filled in and are not
    // registered.
    if (Options->CryptoKeyType() != -1) {
        QString prompt;
        if (UserInfo.state.isEmpty() || UserInfo.LastName.isEmpty())
            prompt = QStringLiteral("Для начала работы заполните данные для регистрации в ЭДО");
        else if (!UserInfo.registered && Options->EDIOperator() == opPlatforma)
            prompt = QStringLiteral("Для корректной работы с ЭДО, пройдите повторную регистрацию");
        if (!prompt.isEmpty()) {
            // The message and the registration form each let the user close the screen meanwhile.
            // Once self is null, no member may be touched.
            QPointer<TEDIMainForm> self(this);
            UserInteraction(this).Message(prompt);
            if (!self)
                return;
            RegisterClick();
            if (!self)
                return;
        }
    }
    IDLabel->setText(UserInfo.EDIID);
    StartUpdateThread();
    FillIncomingDocs();
}

// A call made while a pass is running is dropped, not queued. The thread object is not kept in the
// form, because it deletes itself when it has finished.
void TEDIMainForm::StartUpdateThread()
{
    if (PassRunning())
        return;
    auto *pass = new TEDIUpdateThread;
    QPointer<TEDIMainForm> self(this);
    // The pass waits for these on the main thread; a closed screen gets neither.
    pass->onWorkProgress = [self](const QString &text) {
        if (!self)
            return;
        self->ShowIndicator(text);
        UpdateWaitMessage(text, 0);
    };
    pass->onWorkEnd = [self](const QString &text) {
        if (self)
            self->onWorkEnd(text);
    };
    // Raised before start(), so PassRunning() is true from the outset. The decrement is tied to
    // qApp and not to the form, so the count falls even when the screen has been closed in the
    // meantime.
    ++runningPasses;
    connect(pass, &QThread::finished, qApp, [] { --runningPasses; });
    ShowWaitDialog(QStringLiteral("Получение документов от оператора ЭДО"), true, this);
    pass->start();
}

// The wait dialog goes first, so the message does not have to compete with it. An error also stays
// in the bar after the message is dismissed. The list is refilled after a failure too, since the
// pass may have stored part of the packets before it stopped.
void TEDIMainForm::onWorkEnd(const QString &aText)
{
    CloseWaitDialog();
    QPointer<TEDIMainForm> self(this);
    if (!aText.isEmpty()) {
        ShowIndicator(aText);
        UserInteraction(this).Message(aText);
        if (!self)
            return;
    } else {
        HideIndicator();
    }
    fillActive();
    showUserInfo();
}

void TEDIMainForm::showUserInfo()
{
    // Read again because the pass saves fresh subscriber data through Options, and the copy held
    // by the form would be out of date.
    Options->LoadEDIUserInfo(INN(), UserInfo);
    IDLabel->setText(UserInfo.EDIID);
    if (Options->EDIOperator() == opPlatforma) {
        TarifLabel->setText(UserInfo.GetTarifInfoString());
        SetTextTone(TarifLabel, UserInfo.TarifActive ? TTextTone::Success : TTextTone::Refusal);
        TarifLabel->show();
    } else {
        TarifLabel->hide();
    }
}

void TEDIMainForm::ShowIndicator(const QString &aText)
{
    InfoLabel->setText(aText);
    InfoBar->show();
    // The bar takes room below the list, not from its rows: the window grows
    // to it while the screen has room.
    if (InfoBar->parentWidget()->layout())
        InfoBar->parentWidget()->layout()->activate();
    // The layout was activated just above so that the shown bar already counts in the form's size;
    // Qt would otherwise do it only on a later event, and the window would be measured without the
    // bar.
    GrowToOpening(this);
}

void TEDIMainForm::HideIndicator()
{
    InfoBar->hide();
    InfoLabel->clear();
}

void TEDIMainForm::fillActive()
{
    if (DocsTabControl->currentWidget() == OutgoingTabItem)
        FillOutgoingDocs();
    else
        FillIncomingDocs();
}

void TEDIMainForm::FillIncomingDocs() { fillDocs(edtIncomming); }
void TEDIMainForm::FillOutgoingDocs() { fillDocs(edtOutgoing); }

// Rebuilds one list from its start. The old query is dropped before the items are cleared, so a
// paint or scroll call set off by the clearing finds no query and adds nothing. Only the rows in
// view are read here; the others follow on scrolling.
void TEDIMainForm::fillDocs(TEDIPacketType direction)
{
    std::optional<db::Query> &q = m_queries[direction];
    q.reset();
    TListView *l = list(direction);
    l->SetItemIndex(-1);
    l->Items().Clear();
    l->SetScrollViewPos(0);
    try {
        q.emplace(m_db->GetPacketListQuery(INN(), direction, statusGroup(filter(direction)->currentIndex())));
    } catch (const std::exception &e) {
        q.reset();
        // The query is empty by now, so the list stays blank and later paint calls do not repeat
        // the failed read.
        ShowFailure(QStringLiteral("Ошибка чтения списка документов: "), e, QStringLiteral("TEDIMainForm"));
        return;
    }
    fillMore(direction);
    l->update();
}

// Adds rows to the part in view. Adding a row can repaint or move the list, which calls back into
// this method, so m_filling turns such calls away. The flag is shared by both directions and must
// be lowered after a failure too, or neither list would grow again.
void TEDIMainForm::fillMore(TEDIPacketType direction)
{
    if (m_filling || !m_queries[direction])
        return;
    m_filling = true;
    try {
        stockui::fillWhileInView(list(direction), [this, direction] { return addRow(direction); });
    } catch (const std::exception &e) {
        // What was listed stays; the rest is not read.
        m_queries[direction].reset();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TEDIMainForm"));
    }
    m_filling = false;
}

// Reads one packet and appends it; false means that no rows are left. Emptying the query at the
// end makes later fillMore calls return at once instead of asking for another row.
bool TEDIMainForm::addRow(TEDIPacketType direction)
{
    std::optional<db::Query> &q = m_queries[direction];
    if (!q || !q->next()) {
        q.reset();
        return false;
    }
    TEDIPacket p;
    m_db->LoadPacketFromQuery(*q, p);
    QString text = TEDIDocTypeName(p.DocType);
    if (!p.DocNumber.isEmpty())
        text += QStringLiteral(" № ") + p.DocNumber;
    text += QStringLiteral(" от ") + dateText(p.DocDate);
    // The partner line stays empty without a positive code or when the look-up fails. The code is
    // tested first, so a list without linked partners does not open the second database.
    QString partner;
    TContragent c;
    if (p.Contragent.Cod > 0 && kassa().LoadContragent(p.Contragent.Cod, c))
        partner = c.Name() + QStringLiteral(" ") + c.INN;
    // A total of zero or less is left out. Others are padded on the left to eight characters, so
    // 12.50 gets three blanks before it and 1500.00 one.
    QString sum;
    if (p.total_price > Currency())
        sum = QStringLiteral("Сумма: ") + p.total_price.toString(2).rightJustified(8);
    sum += QStringLiteral("   id = ") + p.id;
    // The status name stored with the packet comes first. Only when it is empty is one made from
    // DocStatus, with separate wording for each direction.
    QString status = p.DocStatusName;
    if (status.isEmpty())
        status = direction == edtIncomming ? TEDIDocIncommingStatusName(p.DocStatus) : TEDIDocOutgoingStatusName(p.DocStatus);

    TListViewItem *item = list(direction)->Items().Add();
    item->Tag = p.Cod;
    item->SetText(text);
    item->SetData(QStringLiteral("Text"), text);
    item->SetData(QStringLiteral("Text2"), partner);
    item->SetData(QStringLiteral("Text3"), sum);
    item->SetData(QStringLiteral("OperatorText"), TEDIOperatorName(p.EDIOperator));
    item->SetData(QStringLiteral("Text4"), status);
    return true;
}

void TEDIMainForm::OpenPacket(int aCod)
{
    auto *form = new TEDITTNForm(*m_db, this);
    TTNForm = form;
    StartScanerThread();
    // The reader is remembered so that the handler is later taken off the same one: if
    // ScanerThread has changed while the packet was open, the new reader is left alone and the old
    // one is not touched.
    TScanerThread *reader = ScanerThread;
    // Scanned data may still arrive when the packet's form is gone; the QPointer then turns it
    // away.
    QPointer<TEDITTNForm> target(form);
    if (reader)
        reader->SetOnReceiveData([target](const QString &data) {
            if (target)
                target->onReceiveData(data);
        });
    QPointer<TEDIMainForm> self(this);
    // The packet's form calls this back. The list is refilled from the database at once, and a new
    // pass then asks the operator for the state after the user's action.
    form->ShowTTNInfo(aCod, [self] {
        if (!self)
            return;
        self->FillIncomingDocs();
        self->StartUpdateThread();
    });
    if (reader && ScanerThread == reader)
        reader->SetOnReceiveData(nullptr);
}

void TEDIMainForm::LoadTTNFromFileClick()
{
    QString fileName;
    if (!SelectUPDFile || !SelectUPDFile(fileName, this) || fileName.isEmpty())
        return;
    try {
        // LoadTTNFromFile reports failure by throwing and shows nothing itself, so the message
        // belongs to this handler.
        LoadTTNFromFile(fileName);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка загрузки файла: "), e, QStringLiteral("TEDIMainForm"));
    }
}

// Makes an incoming packet from one UPD file, marked opXML and filed under the current
// certificate's INN, which is what the list selects by. Unlike the folder loading in TEDIVirtual
// it leaves the source file in place.
void TEDIMainForm::LoadTTNFromFile(const QString &aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Не удалось открыть файл " + aFileName).toStdString());
    const QString text = EDIFileText(file.readAll());
    TRestDoc doc;
    ParseUPD(text, doc);   // a file that does not read raises before anything is stored
    doc.EDIID = NewGUIDString();
    TEDIPacket p;
    p.id = doc.EDIID;
    p.INN = INN();
    p.created_at = DateTimeUtils::Now();
    p.modified_at = p.created_at;
    p.DocNumber = doc.TTNNumber;
    p.DocDate = doc.TTNDate;
    p.DocStatus = edsDelivered;
    p.DocType = UPD_500;
    p.EDIOperator = opXML;
    p.total_price = doc.Summa();
    p.PacketType = edtIncomming;
    // The whole text is kept, because TEDIVirtual::ParseTTN rebuilds the waybill from it.
    p.Content = text;
    p.Contragent = doc.supplier;
    if (!m_db->SavePacket(p))
        throw std::runtime_error("Документ не сохранен");
    IncomingFilterComboBox->setCurrentIndex(2);
    FillIncomingDocs();
    OperationsDrawer->hide();
}

void TEDIMainForm::NewDocButtonClick()
{
    // Zero stands for a cancelled choice, and nothing is sent.
    const int cod = SelectStockDoc ? SelectStockDoc(this) : 0;
    if (cod <= 0)
        return;
    ShowWaitDialog(QStringLiteral("Отправка документа"), true, this);
    // Each outcome of the sending is gathered here and shown only after the wait dialog has been
    // closed.
    QString answer;
    try {
        // The back-office connection serves this one document and is released at the end of the
        // try block.
        TDBBackDataModule back;
        back.ConnectDB(false);
        TRestDoc doc;
        if (back.LoadRestDoc(cod, doc)) {
            std::unique_ptr<TEDIMain> edi = CreateEDIOperator(Options->EDIOperator());
            answer = edi->SendTTN(doc) ? QStringLiteral("Документ отправлен")
                                       : QStringLiteral("Ошибка отправки документа: ") + edi->LastErrorMessage;
        }
    } catch (const TNetError &e) {
        // The document may have reached the operator: its status comes with the next pass.
        answer = QStringLiteral("Нет ответа оператора ЭДО, результат отправки неизвестен: ") + QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        answer = QStringLiteral("Ошибка отправки документа: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    if (!answer.isEmpty())
        UserInteraction(this).Message(answer);
}

// A failed choice is reported and the remaining steps still run, with whatever certificate the
// service then holds. The list is refilled without waiting for the pass, because its query selects
// by INN and the organisation may have changed.
void TEDIMainForm::ChangeOrgClick()
{
    if (!CertService)
        return;
    try {
        CertService->SelectSertificate(QString());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка выбора сертификата: "), e, QStringLiteral("TEDIMainForm"));
    }
    CertLabel->setText(CertService->SelectedSertificateInfo());
    StartUpdateThread();
    fillActive();
}

void TEDIMainForm::RegisterClick()
{
    auto *form = new TEDIRegisterForm(this);
    RunModal(form);
}

void TEDIMainForm::CabinetClick()
{
    // The client is created only for its OperatorSite; no login or request is made here.
    std::unique_ptr<TEDIMain> edi = CreateEDIOperator(Options->EDIOperator());
    const QString site = edi->OperatorSite.trimmed();
    if (site.isEmpty())
        UserInteraction(this).Message(QStringLiteral("Не задан адрес кабинета оператора ЭДО"));
    else if (!OpenURL(site))
        UserInteraction(this).Message(QStringLiteral("Не удалось открыть кабинет оператора ЭДО: ") + site);
}

void TEDIMainForm::OptionsClick()
{
    auto *form = new TEDIOptionsForm(this);
    // The form works for one organisation, so it gets the INN before it is run.
    form->INN = INN();
    RunModal(form);
}

void TEDIMainForm::IDLabelClick()
{
    SetClipboardText(IDLabel->text());
    UserInteraction(this).Message(QStringLiteral("ID скопирован в буфер обмена"));
}

// While a side panel is open, Escape or the hardware Back key closes the panel and not the screen.
// Key and KeyChar go back empty, which tells the caller that the key has been used, and the base
// class does not see it.
void TEDIMainForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if ((Key == vk::Escape || Key == vk::HardwareBack) && (SideMenu->isVisible() || OperationsDrawer->isVisible())) {
        SideMenu->hide();
        OperationsDrawer->hide();
        Key = 0;
        KeyChar = QChar();
        return;
    }
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
}
