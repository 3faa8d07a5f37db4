/*
 * Builds and runs the start menu: a top bar over a stack of three pages (tiles, reports, users),
 * with the other screens opened as modal windows or windows of their own. Digit keys are turned
 * into handler calls by FormKeyDown, and the handlers check settings or rights themselves where
 * these matter. SetButtons derives what is shown from the settings, the signed-in user and the
 * current page, so it has to run after a change of any of these. The menu also drives the
 * background threads: the service thread starts at the first show of the main form, is stopped
 * around the settings window, and is stopped again on closing.
 */
#include "sale/ui/kassastartform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/frserial.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/usersframe.h"
#include "catalog/userrights.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/ui/ownedwindows.h"
#include "core/log.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "core/settings/partnerinfo.h"
#include "core/ui/widgetuserinteraction.h"
#include "program/ui/aboutform.h"
#include "core/ui/application.h"
#include "backoffice/ui/backstartform.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/headerframe.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messageframe.h"
#include "core/ui/modalloop.h"
#include "report/ui/reportsframe.h"
#include "program/ui/supportform.h"
#include "crpt/ui/markirovkaform.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "core/net/internetdatamodule.h"
#include "egais/utm.h"
#include "fiscal/scanerthread.h"
#include "sale/kassathread.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaoptionsform.h"
#include "sale/ui/updatetoolbar.h"
#include "services/downloadthread.h"
#include "backoffice/loadproductthread.h"
#include "services/servicethread.h"
#include "core/ui/valuelabel.h"
#include "core/ui/wraprowlayout.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Stored as LastVersion at the first show; showEvent compares the stored text with this one to
// decide whether to announce a new version.
const QString VersionText = QString::fromLatin1(version);
constexpr QRgb TileRed = 0xFFE62C20;

// Equal texts compared without an early exit, so the time tells nothing.
bool sameSecret(const QString &a, const QString &b)
{
    // The comparison works on UTF-8 bytes, so the lengths below are byte counts, not character
    // counts.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Different lengths set a bit at the start, and the OR in the loop can't clear it. "abc"
    // against "abcd" is therefore unequal although the three bytes compared all match.
    unsigned char diff = x.size() == y.size() ? 0 : 1;
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

QPushButton *topButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    // A button without focus doesn't take Enter, Escape or the digits, so these keys stay with the
    // form and its FormKeyDown.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Creates the three pages at once, but leaves the reports and users pages as empty containers;
// FillReportList and FillUsersList put their frames in on first use. The widgets get a parent
// here, which deletes them with the form.
TKassaStartForm::TKassaStartForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaStartForm"));
    setWindowTitle(QStringLiteral("МИРВАЛТ: Касса"));
    // The menu's own top bar replaces the base form's bar.
    TopToolBar->hide();

    TopLayout = new QWidget(ClientArea());
    TopLayout->setObjectName(QStringLiteral("TopLayout"));
    auto *top = new QHBoxLayout(TopLayout);
    top->setContentsMargins(4, 4, 4, 4);
    HeaderFrame1 = new THeaderFrame(TopLayout);
    top->addWidget(HeaderFrame1, 1);
    SetingsButton = topButton(QStringLiteral("Настройки"), QStringLiteral("SetingsButton"), TopLayout);
    AboutButton = topButton(QStringLiteral("О программе"), QStringLiteral("AboutButton"), TopLayout);
    MenuCloseButton = topButton(QStringLiteral("X"), QStringLiteral("CloseButton"), TopLayout);
    MenuCloseButton->setMinimumWidth(TouchButtonHeight);
    top->addWidget(SetingsButton);
    top->addWidget(AboutButton);
    top->addWidget(MenuCloseButton);
    ClientLayout()->addWidget(TopLayout);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);

    StartTabItem = new QWidget(MainTabControl);
    StartTabItem->setObjectName(QStringLiteral("StartTabItem"));
    auto *start = new QVBoxLayout(StartTabItem);
    start->setContentsMargins(8, 4, 8, 4);
    // The shop's name and address, and the partner's line: two lines at most, the tiles keep their room.
    FirmLabel = new TValueLabel(StartTabItem, 2);
    FirmLabel->setObjectName(QStringLiteral("FirmLabel"));
    SetTextRole(FirmLabel, TTextRole::Title);
    ServiceLabel = new TValueLabel(StartTabItem, 2);
    ServiceLabel->setObjectName(QStringLiteral("ServiceLabel"));
    start->addWidget(FirmLabel);
    start->addWidget(ServiceLabel);
    ButtonsMenuFrame = new TButtonsMenuFrame(StartTabItem);
    // The stretch of 1 gives the tiles the height that the labels, the user row and the messages
    // leave over.
    start->addWidget(ButtonsMenuFrame, 1);

    UserLayout = new QWidget(StartTabItem);
    UserLayout->setObjectName(QStringLiteral("UserLayout"));
    // The user's name beside the buttons, or on a line of its own under
    // them in a narrow window, whole either way.
    auto *user = new TWrapRowLayout(UserLayout, 6, 4);
    user->setContentsMargins(0, 0, 0, 0);
    ChangeUserButton = topButton(QStringLiteral("Сменить пользователя (ESC)"), QStringLiteral("ChangeUserButton"), UserLayout);
    EditUsersButton = topButton(QStringLiteral("Пользователи"), QStringLiteral("EditUsersButton"), UserLayout);
    UserNameLabel = new TValueLabel(UserLayout, 2);
    UserNameLabel->setObjectName(QStringLiteral("UserNameLabel"));
    UserNameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    user->addWidget(ChangeUserButton);
    user->addWidget(EditUsersButton);
    user->addWidget(UserNameLabel);
    start->addWidget(UserLayout);

    MessagesLayout = new QWidget(StartTabItem);
    MessagesLayout->setObjectName(QStringLiteral("MessagesLayout"));
    auto *messages = new QVBoxLayout(MessagesLayout);
    messages->setContentsMargins(0, 0, 0, 0);
    UpdateToolBar = new TUpdateToolBar(MessagesLayout);
    UpdateToolBar->hide();
    messages->addWidget(UpdateToolBar);
    start->addWidget(MessagesLayout);
    MainTabControl->addWidget(StartTabItem);

    ReportsTabItem = new QWidget(MainTabControl);
    ReportsTabItem->setObjectName(QStringLiteral("ReportsTabItem"));
    // A layout constructed with a widget installs itself there, so no pointer is kept; it is
    // reached later through layout().
    new QVBoxLayout(ReportsTabItem);
    ReportsTabItem->layout()->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addWidget(ReportsTabItem);
    UsersTabItem = new QWidget(MainTabControl);
    UsersTabItem->setObjectName(QStringLiteral("UsersTabItem"));
    new QVBoxLayout(UsersTabItem);
    UsersTabItem->layout()->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addWidget(UsersTabItem);
    // The current page doubles as the menu's state: key handling, received data and button
    // visibility all compare currentWidget() with these pages.
    MainTabControl->setCurrentWidget(StartTabItem);

    // The update bar asks the sale screen when it was last used.
    UpdateToolBar->onInstallStarted = [this] {
        // Set before close(), because FormCloseQuery runs inside it and would otherwise ask the
        // user or refuse a user who isn't an administrator.
        fCloseWithoutPrompt = true;
        close();
    };
    UpdateToolBar->KassaFormLastActivity = [this]() -> QDateTime {
        // An invalid time stands for "no sale screen is open".
        return KassaForm ? KassaForm->Sale().LastActivity : QDateTime();
    };

    connect(SetingsButton, &QPushButton::clicked, this, &TKassaStartForm::SetingsButtonClick);
    connect(AboutButton, &QPushButton::clicked, this, &TKassaStartForm::AboutButtonClick);
    connect(MenuCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ChangeUserButton, &QPushButton::clicked, this, &TKassaStartForm::ChangeUserButtonClick);
    connect(EditUsersButton, &QPushButton::clicked, this, &TKassaStartForm::EditUsersButtonClick);
    // The loops ended (a stop signal, a window that refused to close): the
    // workers stop here, before the program frees what they use.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { StopThreads(); });

    MenuCloseButton->setVisible(Options->FullScreen());
    if (Options->StartKassa() && !Options->FullScreen()) {
        const QString main = QStringLiteral("MAIN");
        // The current geometry is the default, so a start with nothing saved keeps the size and
        // place the window already has.
        resize(Options->ReadInteger(main, QStringLiteral("MainFormWidth"), width()),
               Options->ReadInteger(main, QStringLiteral("MainFormHeight"), height()));
        // Negative coordinates are raised to 0: a saved left of -8 opens at 0. FormClose applies
        // the same limit when it saves.
        move(std::max(0, Options->ReadInteger(main, QStringLiteral("MainFormLeft"), x())),
             std::max(0, Options->ReadInteger(main, QStringLiteral("MainFormTop"), y())));
    }
    // Both counts are replaceable functions. SalesButtonClick calls whatever is set here and takes
    // an empty one as 0 days.
    NotConfirmedTTNDays = [this] { return DefaultNotConfirmedTTNDays(); };
    NotSendedChequeDays = [this] { return DefaultNotSendedChequeDays(); };
}

TKassaStartForm::~TKassaStartForm()
{
    // The workplace uses the menu's facade: it goes first.
    delete EGAISMainForm.data();
    // Repeated here for a form that is destroyed without having gone through FormClose.
    StopServiceThread();
}

// The work after the base call is done at the first show only. It needs the finished window, and
// it ends on the users page or on the menu, depending on whether users are in use.
void TKassaStartForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (m_shownOnce)
        return;
    // Set before the work below, so that another show event arriving while it runs stops at the
    // check above.
    m_shownOnce = true;
    UpdateToolBar->hide();
    if (IsMainForm)
        StartServiceThread();
    // A first start has no version recorded: nothing was updated.
    const QString lastVersion = Options->ReadString(QStringLiteral("OPTIONS"), QStringLiteral("LastVersion"), QString());
    // An empty record or an equal one shows nothing; only a recorded text that differs from
    // VersionText brings the message.
    if (!lastVersion.isEmpty() && lastVersion != VersionText)
        ShowWhatsNewMessage();
    Options->WriteBool(QStringLiteral("MAIN"), QStringLiteral("FirstStart"), false);
    // The next start then takes no backup before an update.
    Options->SetLastVersionCod(versionDB);
    // Has to come after lastVersion was read: written earlier, the two would always be equal and
    // the message would never appear.
    Options->WriteString(QStringLiteral("OPTIONS"), QStringLiteral("LastVersion"), VersionText);
    Options->UpdateFile();
    TopLayoutResize();
    // Both branches refresh the buttons, since FillUsersList calls SetButtons itself after
    // switching the page.
    if (Options->UseUsers())
        FillUsersList(true, false);
    else
        SetButtons();
    // Comes last, because a started installation closes this window through onInstallStarted.
    UpdateToolBar->InstallUpdates(false);
}

void TKassaStartForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    TopLayoutResize();
}

// Switches the two captioned buttons between icon and text by the width of the top bar. It is
// called on each resize and after SetButtons, so it must be cheap when nothing changes.
void TKassaStartForm::TopLayoutResize()
{
    const bool narrow = TopLayout->width() < TopLayoutNarrow;
    for (QPushButton *b : {AboutButton, SetingsButton}) {
        // The styleLookup property is also the memory of the current mode: a button that already
        // carries the wanted name is skipped, so dragging the window edge within one mode restyles
        // nothing.
        const QString lookup = narrow ? QStringLiteral("infotoolbutton") : QStringLiteral("speedbuttonstyle");
        if (b->property("styleLookup").toString() == lookup)
            continue;
        b->setProperty("styleLookup", lookup);
        if (narrow) {
            b->setText(QString());
            b->setIcon(style()->standardIcon(b == AboutButton ? QStyle::SP_MessageBoxInformation
                                                            : QStyle::SP_FileDialogDetailedView));
            // setFixedWidth sets both the minimum and the maximum. That is why the wide branch has
            // to set both again; without the new maximum the caption would stay squeezed into the
            // icon's width.
            b->setFixedWidth(TouchButtonHeight);
        } else {
            b->setIcon(QIcon());
            b->setText(b == AboutButton ? QStringLiteral("О программе") : QStringLiteral("Настройки"));
            b->setMinimumWidth(136);
            b->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // Applied after the property has changed, as the new look is taken from it.
        ApplyStyleLookupTree(b);
    }
}

// Brings captions and visibility in line with the settings, the user and the current page. Callers
// switch the page first, because the result depends on it.
void TKassaStartForm::SetButtons()
{
    const QString firm = Options->KassaName() + u' ' + Options->KassaAdres();
    FirmLabel->setText(firm);
    // The text holds a space between name and address even when both are empty, so it is trimmed
    // before the test; a plain isEmpty() would leave a blank line on the page.
    FirmLabel->setVisible(!firm.trimmed().isEmpty());
    ServiceLabel->hide();
    if (!Options->PartnerCod().isEmpty()) {
        // A technician named in the settings takes the place of the partner's name and contacts;
        // the partner info is loaded only when there is none.
        if (!Options->TechSpec().isEmpty()) {
            ServiceLabel->setText(QStringLiteral("Ваш мастер: ") + Options->TechSpec());
        } else {
            TPartnerInfo info;
            Options->LoadPartnerInfo(info);
            ServiceLabel->setText(QStringLiteral("Ваш партнер: ") + info.fPartnerName + u' ' + info.fSupportInfo + u' '
                                  + info.fSupportMail);
        }
        ServiceLabel->show();
    }
    const bool start = MainTabControl->currentWidget() == StartTabItem;
    UserLayout->setVisible(Options->UseUsers());
    MenuCloseButton->setVisible(Options->FullScreen());
    UserNameLabel->setText(DBUsersDataModule ? DBUsersDataModule->User.name : QString());
    SetingsButton->setVisible(UserIsAdmin() && start);
    // isHidden() gives the state set explicitly on the widget, whereas isVisible() is false for as
    // long as a parent isn't shown. The button thus appears when users are in use, the user is an
    // administrator and the start page is current.
    EditUsersButton->setVisible(!UserLayout->isHidden() && !SetingsButton->isHidden());
    // Tiles are rebuilt only while their page is shown. Changes made on another page reach them
    // when ShowStartPage calls this method again.
    if (start)
        CreateButtons();
    TopLayoutResize();
}

// Rebuilds the tile list from scratch for the current settings and rights. Two ways of withholding
// a tile are used: archive, reports and rests stay visible but disabled without the right, while a
// section switched off in the settings gets no tile at all.
void TKassaStartForm::CreateButtons()
{
    TMenuButtonsList &list = ButtonsMenuFrame->MenuButtonsList;
    // The list belongs to the frame and outlives this call; without clearing, each refresh would
    // add the tiles again.
    list.clear();
    list.SizeText = QStringLiteral("4. Маркировка");
    const QRgb plain = Options->KassaClassicStyle() ? 0xFF000000 : 0xFFFFFFFF;
    auto add = [&](int id, const QString &text, QRgb color, bool fullSize, bool disabled) {
        TMenuButton b;
        b.ID = id;
        b.Text = text;
        b.Color = color;
        b.FitText = fullSize;
        b.Disabled = disabled;
        // The id is captured by value because the handler runs long after this function returns.
        // The tile passes on its digit as a character, so id 4 gives '4', the same character
        // FormKeyDown tests for.
        b.OnClick = [this, id](QObject *) { Click(0, QChar(u'0' + id)); };
        list.append(b);
    };
    add(1, QStringLiteral("1. КАССА"), TileRed, true, false);
    add(3, QStringLiteral("3. Товары"), TileRed, false, false);
    add(5, QStringLiteral("5. Архив операций"), TileRed, false, !UserHasRight(&TUser::CheckArhiv));
    add(7, QStringLiteral("7. Отчеты"), TileRed, false, !UserHasRight(&TUser::Reports));
    // Unlike the other rights, a missing EGAIS right removes the tile instead of disabling it.
    if (Options->UseEGAIS() && UserHasRight(&TUser::UseEGAIS))
        add(2, QStringLiteral("2. ЕГАИС"), plain, true, false);
    if (Options->UseMarkir())
        add(4, QStringLiteral("4. Маркировка и ЭДО"), plain, false, false);
    if (Options->UseRests())
        add(6, QStringLiteral("6. Остатки и склад"), plain, false, !UserHasRight(&TUser::Rests));
    add(8, QStringLiteral("8. Поддержка и сервис"), plain, false, false);
    ButtonsMenuFrame->CreateButtons();
}

void TKassaStartForm::ShowStartPage()
{
    // The page is switched before SetButtons, which would otherwise find another page current,
    // hide the settings button and leave the tiles as they were.
    MainTabControl->setCurrentWidget(StartTabItem);
    SetButtons();
}

// Hands its argument back after showing the refusal, so that a handler can check and leave in one
// statement.
bool TKassaStartForm::Allowed(bool allowed)
{
    if (!allowed)
        UserInteraction(this).Message(QStringLiteral("Недостаточно прав для выполнения операции"));
    return allowed;
}

// Routes a key by page: the reports or users frame gets it while its page is shown, and on the
// start page digits choose a section.
void TKassaStartForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    // The key counts as used from here on, whether or not a branch below acts on it; the code
    // works with the copies.
    Key = 0;
    KeyChar = QChar();
    // While the sale screen exists the menu must not react, or a digit typed there could open a
    // second screen.
    if (Options->KassaFormShowed || KassaForm)
        return;
    QWidget *page = MainTabControl->currentWidget();
    if (page != StartTabItem) {
        // Pasted text takes the same way as received data, so a user's card code can be entered
        // from the clipboard on the users page. On the reports page onReceiveData ignores it.
        if (key == vk::Insert && (Shift & Qt::ShiftModifier)) {
            onReceiveData(GetClipboardText());
            return;
        }
        if (page == ReportsTabItem && ReportsFrame) {
            // The frame is asked first; Escape returns to the menu only if the frame had no use
            // for it.
            if (!ReportsFrame->FrameKeyDown(key, ch) && (key == vk::Escape || key == vk::HardwareBack))
                ShowStartPage();
        } else if (page == UsersTabItem && UsersFrame) {
            // Separate variables, since the frame takes the key and character by reference and the
            // copies above are const.
            int k = key;
            QChar c = ch;
            UsersFrame->FrameKeyDown(k, c, Shift);
        }
        return;
    }
    if (ch == u'1' || key == vk::Return)
        SalesButtonClick();
    else if (ch == u'2')
        EGAISButtonClick();
    else if (ch == u'3')
        KassaSpravButtonClick();
    else if (ch == u'4')
        MarkirovkaButtonClick();
    else if (ch == u'5')
        ArhivButtonClick();
    else if (ch == u'6')
        RestsButtonClick();
    else if (ch == u'7')
        ReportsButtonClick();
    else if (ch == u'8')
        SupportButtonClick();
    else if (ch == u'9')
        SetingsButtonClick();
    else if (key == vk::Escape || key == vk::HardwareBack) {
        // With users in use Escape leads to the change of user, not to the end of the program.
        if (Options->UseUsers())
            ChangeUserButtonClick();
        else
            close();
    }
}

// ---- sale entry

int TKassaStartForm::DefaultNotConfirmedTTNDays()
{
    // Without the EGAIS facade there is nothing to count, and 0 lets the sale entry go on without
    // a warning.
    if (!KASSAEGAIS)
        return 0;
    return KASSAEGAIS->DBDataModule().GetNotConfirmedTTNDays(KASSAEGAIS->FSRARID());
}

// Returns the age in whole days of the oldest receipt the UTM hasn't sent yet. An absent address,
// a failed request and an empty answer all give 0, so a UTM that doesn't respond never holds up
// the sale entry by itself.
int TKassaStartForm::DefaultNotSendedChequeDays()
{
    if (!KASSAEGAIS || !KASSAEGAIS->UTM().HasAdres())
        return 0;
    // The UTM is asked on a worker with a client of its own; the menu keeps
    // its event loop meanwhile.
    auto utm = std::make_shared<TUTM>();
    // The worker gets a copy of the connection settings and doesn't touch the shared UTM. Both
    // shared pointers are captured by value, which keeps client and result alive for as long as
    // either side needs them.
    utm->Assign(KASSAEGAIS->UTM());
    // Five seconds per request, which limits how long the cashier waits at an unreachable address.
    utm->SetRequestTimeoutMs(5000);
    auto oldest = std::make_shared<QDateTime>();
    QThread *worker = QThread::create([utm, oldest] {
        // An exception that left the thread function would end the whole program. Caught here, it
        // is logged and the date stays invalid, which counts as nothing waiting.
        try {
            *oldest = TKassaThread::ParseLastUnsendedCheckDate(utm->Http().Get(utm->Adres() + QStringLiteral("/xml")));
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaStartForm.SalesButtonClick"));
        }
    });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // User input is held back while the loop runs, so a second click can't enter the sale again;
    // painting and timers go on.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes slightly before the thread has really ended, and deleting a
    // running QThread aborts the program. After wait() the result can also be read without a lock.
    worker->wait();
    delete worker;
    // No timestamp (or 0): nothing waits.
    if (!oldest->isValid())
        return 0;
    // Integer division drops the started day: 47 hours are 169200 seconds and give 1, below the
    // warning limit of 2 in SalesButtonClick; 48 hours give 2.
    return int(oldest->secsTo(DateTimeUtils::Now()) / 86400);
}

// Entry to the sale screen. The EGAIS checks come first and either warn and go on or refuse and
// return; only then is the form created and run modally.
void TKassaStartForm::SalesButtonClick()
{
    if (KassaForm || Options->KassaFormShowed)
        return;
    if (Options->UseEGAIS()) {
        if (Options->CheckEGAISTTNStatus()) {
            const int n = NotConfirmedTTNDays ? NotConfirmedTTNDays() : 0;
            // Refusing needs both the setting and at least 7 days. With n = 7 and the setting on,
            // the entry ends here; with n = 3, or with the setting off, the user gets the warning
            // below and goes on.
            if (Options->RestrictSalesWhenUnconfirmedTTN() && n >= 7) {
                UserInteraction(this).Message(QStringLiteral("Внимание! Вход в режим Касса заблокирован администратором!\r\n"
                                                         "У вас есть не подтвержденные более ")
                                          + QString::number(n)
                                          + QStringLiteral(" дн. накладные ЕГАИС.\r\nВойдите в раздел ЕГАИС и "
                                                           "подтвердите накладные."));
                return;
            }
            if (n > 0)
                UserInteraction(this).Message(QStringLiteral("Внимание!\r\nУ вас есть не подтвержденные более ")
                                          + QString::number(n)
                                          + QStringLiteral(" дн. накладные ЕГАИС\r\nПерейдите в раздел ЕГАИС и подтвердите"));
        }
        if (Options->SendEGAIS()) {
            const int days = NotSendedChequeDays ? NotSendedChequeDays() : 0;
            // This count only warns; it doesn't stop the entry.
            if (days >= 2)
                UserInteraction(this).Message(QStringLiteral("Внимание!\r\nИмеются чеки не отправленные в ЕГАИС более ")
                                          + QString::number(days)
                                          + QStringLiteral(" суток. Проверьте соединение с интернетом.\r\nНа 4 день "
                                                           "продажа алкоголя будет запрещена ЕГАИС"));
            if (Options->itsTorvel() || Options->itsZaryana()) {
                const QDateTime rests = Options->GetRestsDate(Options->FSRARID(), 1);
                // A missing or zero date is passed over, so a register with no date recorded isn't
                // refused for it.
                if (rests.isValid() && rests > DateTimeUtils::zeroDateTime()
                    && DateTimeUtils::daysBetween(DateTimeUtils::Now(), rests) >= 7) {
                    UserInteraction(this).Message(QStringLiteral(
                        "Внимание! Вход в режим Касса заблокирован администратором!\r\nУ вас нет связи с ЕГАИС более 7 "
                        "дней.\r\nПодключите ключ ЕГАИС и войдите в раздел ЕГАИС. В случае проблем связи - обратитесь в "
                        "поддержку!"));
                    return;
                }
            }
        }
    }
    // The form takes the data module by reference, so it must exist before the form is created.
    if (!DBKassaDataModule) {
        UserInteraction(this).Message(QStringLiteral("База данных кассы не подключена"));
        return;
    }
    auto *form = new TKassaForm(*DBKassaDataModule, this);
    // A widget with a parent would be drawn inside the menu; the flag makes it a separate window
    // while the menu still owns it.
    form->setWindowFlags(Qt::Window);
    // Assigned before the modal loop starts, because during it FormKeyDown, the check at the top
    // of this method and the update bar rely on the pointer.
    KassaForm = form;
    if (KassaFormCreated)
        KassaFormCreated(form);
    RunModal(form);
}

// ---- the other screens

void TKassaStartForm::EGAISButtonClick()
{
    // The digit key gets here even when the tile isn't there, so the setting and the right are
    // checked again.
    if (!Allowed(Options->UseEGAIS() && UserHasRight(&TUser::UseEGAIS)))
        return;
    // Opened from the EGAIS workplace: back there.
    if (!IsMainForm) {
        close();
        return;
    }
    StartEGAISWorkplace();
}

void TKassaStartForm::ArhivButtonClick()
{
    if (!Allowed(UserHasRight(&TUser::CheckArhiv)))
        return;
    if (!DBKassaDataModule) {
        UserInteraction(this).Message(QStringLiteral("База данных кассы не подключена"));
        return;
    }
    const TFRSerial serial{Options->FRSerialNumber(), Options->FNSerialNumber()};
    // The archive opens at the last shift recorded for this pair of serial numbers.
    const int smena = DBKassaDataModule->GetLastSmenaNum(serial);
    (new TKassaArhivForm(this))->ShowArhiv(smena);
}

void TKassaStartForm::KassaSpravButtonClick()
{
    auto *form = new TKassaSpravForm(this);
    // The scanner thread is needed only while this window is open: it starts before the modal loop
    // and stops once the loop returns.
    StartScanerThread();
    RunModal(form);
    StopScanerThread();
}

void TKassaStartForm::RestsButtonClick()
{
    if (!Allowed(Options->UseRests() && UserHasRight(&TUser::Rests)))
        return;
    RunModal(new TBackStartForm(this));
}

void TKassaStartForm::SupportButtonClick()
{
    RunModal(new TSupportForm(this));
}

void TKassaStartForm::MarkirovkaButtonClick()
{
    // The setting is asked again: the tile may be older than a change.
    if (Options->UseMarkir())
        RunModal(new TMarkirovkaForm(this));
}

void TKassaStartForm::AboutButtonClick()
{
    (new TAboutForm(this))->show();
}

void TKassaStartForm::FillReportList()
{
    if (!Allowed(UserHasRight(&TUser::Reports)))
        return;
    // The frame is created at the first visit and kept; later visits only refill its list.
    if (!ReportsFrame) {
        ReportsFrame = new TReportsFrame(ReportsTabItem);
        ReportsTabItem->layout()->addWidget(ReportsFrame);
        ReportsFrame->fOnClose = [this] { ShowStartPage(); };
    }
    ReportsFrame->FillReportList();
    // Switched before SetButtons, which then hides the settings button, since that belongs to the
    // start page alone.
    MainTabControl->setCurrentWidget(ReportsTabItem);
    SetButtons();
}

// Shows the users page, creating its frame on first use. SelectDefault is set at program start;
// the settings window passes false, so opening the list from there doesn't pick a user.
void TKassaStartForm::FillUsersList(bool SelectDefault, bool AdminMode)
{
    if (!UsersFrame) {
        UsersFrame = new TUsersFrame(UsersTabItem);
        UsersTabItem->layout()->addWidget(UsersFrame);
        UsersFrame->onSetActiveUser = [this](QObject *) { ShowStartPage(); };
        UsersFrame->onCloseMainForm = [this] { close(); };
    }
    UsersFrame->FillUsersList(AdminMode);
    MainTabControl->setCurrentWidget(UsersTabItem);
    StartScanerThread();
    SetButtons();
    // Has to be last: choosing a user can call back into ShowStartPage, and a page switch made
    // after that would bring the users page up again.
    if (SelectDefault)
        UsersFrame->SelectDefaultUser();
}

// Takes a user's card code. On the users page the frame decides what to do with it; on the start
// page it changes the user directly; elsewhere, or with users switched off, it is dropped.
void TKassaStartForm::onReceiveData(const QString &Data)
{
    if (!Options->UseUsers())
        return;
    QString text = Data;
    // Line ends and zero characters are removed wherever they stand, so "123\r\n" is looked up as
    // "123".
    text.remove(u'\r').remove(u'\n').remove(QChar(0));
    if (MainTabControl->currentWidget() == UsersTabItem && UsersFrame) {
        UsersFrame->onUserCardReaded(text);
        return;
    }
    if (MainTabControl->currentWidget() != StartTabItem || !DBUsersDataModule || text.isEmpty())
        return;
    TUser user;
    // An unknown code leaves the present user signed in and shows no message.
    if (DBUsersDataModule->LoadUser(text, user)) {
        DBUsersDataModule->SetUser(user);   // the one way in: it loads the rights
        SetButtons();
    }
}

void TKassaStartForm::ShowWhatsNewMessage()
{
    if (!WhatsNewMessage) {
        WhatsNewMessage = new TMessageFrame(StartTabItem);
        WhatsNewMessage->setObjectName(QStringLiteral("WhatsNewMessage"));
        // The cast holds because the constructor gave this page a QVBoxLayout; a change of the
        // layout there must be followed here.
        static_cast<QVBoxLayout *>(StartTabItem->layout())->addWidget(WhatsNewMessage);
    }
    WhatsNewMessage->onButtonClick = [this](QObject *) {
        OpenBrowserURL(TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("WhatsNewUrl")), this);
    };
    WhatsNewMessage->ActionButton->setText(QStringLiteral("Прочитать"));
    WhatsNewMessage->ActionButton->show();
    WhatsNewMessage->ShowMessageText(QStringLiteral("Обновлена версия программы. Ознакомьтесь с изменениями"), false, 0);
}

// ---- settings

QString TKassaStartForm::SuperPassword() const
{
    TPartnerInfo info;
    Options->LoadPartnerInfo(info);
    return info.fSuperPass;
}

void TKassaStartForm::SetingsButtonClick()
{
    // Key 9 calls this method whatever the button's state, so the button's condition is checked
    // here as well.
    if (!SetingsButton->isEnabled() || SetingsButton->isHidden() || !UserIsAdmin())
        return;
    const QString super = SuperPassword();
    const QString shipped = TDeployment::Value(QStringLiteral("PARTNER"), QStringLiteral("SuperPass"));
    if (!super.isEmpty() && super != shipped) {
        const std::optional<QString> typed = UserInteraction(this).InputText(QStringLiteral("Введите инженерный пароль:"), QString(), true);
        // Cancelling gives no value at all and OK on an empty field gives an empty text; both
        // leave without a message, as does a wrong password.
        if (!typed || typed->isEmpty() || !sameSecret(*typed, super))
            return;
    }
    OpenSettings();
}

// Gives the settings form the operations it needs from outside, so that it doesn't have to know
// the menu or the EGAIS facade.
void TKassaStartForm::WireOptionsForm(TKassaOptionsForm *form)
{
    form->LoadEGAISContragent = [](const QString &fsrarid, TEGAISContragent &org) {
        // A data module of its own, living for this one lookup, so the lookup also works when the
        // register has no EGAIS facade.
        TDBEGAISDataModule egais;
        egais.ConnectDB(false);
        return egais.LoadContragent(fsrarid, org);
    };
    // The register's facade reads the address and id from the settings just stored.
    form->SaveUTM = [](const QString &) {
        if (KASSAEGAIS)
            KASSAEGAIS->SaveUTM();
    };
    form->FillUsersList = [this](bool adminMode) { FillUsersList(false, adminMode); };
}

void TKassaStartForm::OpenSettings()
{
    // The scanner is stopped before the form exists, so its settings can be changed without a
    // thread still using the old ones.
    StopScanerThread();
    auto *form = new TKassaOptionsForm(this);
    WireOptionsForm(form);
    // The old service thread has ended before the settings change under it.
    StopServiceThread();
    // The menu can be destroyed while the modal loop runs. The guard then turns null, and the code
    // below must not touch any member.
    QPointer<TKassaStartForm> guard(this);
    RunModal(form);
    if (!guard)
        return;
    // Only the main form starts the service thread again, the same condition as in showEvent.
    if (IsMainForm)
        StartServiceThread();
    // Settings may have switched sections or users on or off, so tiles and labels are derived
    // anew.
    SetButtons();
}

// ---- closing

bool TKassaStartForm::FormCloseQuery()
{
    // A stop signal of the system ends the program without questions.
    if (ProgramClosing())
        fCloseWithoutPrompt = true;
    // Closing is refused only when all of these hold: no unconditional close, closing not
    // permitted by the settings, users in use, and the user not an administrator.
    if (!fCloseWithoutPrompt && !Options->CanClose() && Options->UseUsers() && !UserIsAdmin()) {
        UserInteraction(this).Message(
            QStringLiteral("Войдите под пользователем с правами \"Администратор\" для закрытия программы"));
        return false;
    }
    if (IsMainForm && !fCloseWithoutPrompt) {
        const int answer = UserInteraction(this).Question(QStringLiteral("Завершить работу с программой?"),
                                                      {QStringLiteral("OK"), QStringLiteral("Отмена")});
        // The answer is the index of the button: 0 is OK, and anything else keeps the program
        // open.
        if (answer != 0)
            return false;
        // Remembered, so that a further close attempt doesn't ask the same question again.
        fCloseWithoutPrompt = true;
    }
    return true;
}

// Runs the closing itself in a fixed order: the workplace window first, then the settings, then
// the threads. If the workplace stays open the method returns false before anything was saved or
// stopped, and the menu goes on working.
bool TKassaStartForm::FormClose()
{
    // The workplace is a window of its own that this menu opened: it closes
    // too, into this menu still whole (the sale screen, a child, has gone).
    if (EGAISMainForm && EGAISMainForm->isVisible() && !EGAISMainForm->close() && EGAISMainForm &&
        EGAISMainForm->isVisible())
        return false;
    // In full screen the geometry is that of the screen; saving it would overwrite the size and
    // place of the normal window.
    if (!Options->FullScreen()) {
        Options->WriteInteger(QStringLiteral("MAIN"), QStringLiteral("MainFormWidth"), width());
        Options->WriteInteger(QStringLiteral("MAIN"), QStringLiteral("MainFormHeight"), height());
        Options->WriteInteger(QStringLiteral("MAIN"), QStringLiteral("MainFormLeft"), std::max(0, x()));
        Options->WriteInteger(QStringLiteral("MAIN"), QStringLiteral("MainFormTop"), std::max(0, y()));
    }
    try {
        // A failed write is logged and costs only the saved settings; it must not keep the program
        // from closing.
        Options->UpdateFile();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaStartForm.FormClose"));
    }
    if (IsMainForm) {
        UserInteraction().BeginWait(QStringLiteral("Подождите. Идет завершение работы программы"));
        // Stopping can take a while, hence the wait message around it.
        StopThreads();
        UserInteraction().EndWait();
    }
    return true;
}

// Called from FormClose and again on aboutToQuit, so it has to tolerate threads that have already
// stopped.
void TKassaStartForm::StopThreads()
{
    StopScanerThread();
    // requestInterruption only sets a flag and returns at once; the download ends when it next
    // looks at the flag, and isn't waited for here. The same holds for the product loading below.
    if (TDownloadThread *download = UpdateToolBar->DownloadThread.data())
        download->requestInterruption();
    if (LoadProductTh)
        LoadProductTh->requestInterruption();
    StopServiceThread();
}
