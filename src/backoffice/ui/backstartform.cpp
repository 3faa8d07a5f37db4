/*
 * Runs the back office start window, which holds a page of menu tiles and a page of reports. A
 * tile sends its digit through Click, and FormKeyDown maps the same digits to screens. The goods,
 * partners and declaration screens are reached through opener functions that are set from outside
 * and shared by all instances; with an empty opener no screen opens. The tiles are rebuilt at each
 * showing, so changes to options and rights appear then.
 */
#include "backoffice/ui/backstartform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/userrights.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/application.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/modalloop.h"
#include "backoffice/ui/inventform.h"
#include "backoffice/ui/nakladform.h"
#include "catalog/ui/printlabelsform.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/ui/reportsframe.h"
#include "program/ui/supportform.h"
#include "core/userinteraction.h"
#include "fiscal/scanerthread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TBackStartForm::TOpener &goodsOpener()
{
    // A local static is created on first use, so a setter may run before any form exists and does
    // not depend on the order in which other statics are set up.
    static TBackStartForm::TOpener opener;
    return opener;
}

TBackStartForm::TOpener &partnersOpener()
{
    static TBackStartForm::TOpener opener;
    return opener;
}

TBackStartForm::TOpener &declarantOpener()
{
    static TBackStartForm::TOpener opener;
    return opener;
}

constexpr QRgb BlueViolet = 0xFF8A2BE2;

} // namespace

void TBackStartForm::SetGoodsOpener(TOpener opener)
{
    // Replaces the opener set before; an empty function turns the goods choice off.
    goodsOpener() = std::move(opener);
}

void TBackStartForm::SetPartnersOpener(TOpener opener)
{
    partnersOpener() = std::move(opener);
}

void TBackStartForm::SetDeclarantOpener(TOpener opener)
{
    declarantOpener() = std::move(opener);
}

TBackStartForm::TBackStartForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("BackStartForm"));
    setWindowTitle(QStringLiteral("Остатки и склад"));
    HeaderLabel->setText(QStringLiteral("Остатки и склад"));
    MainTabControl = new QTabWidget(ClientArea());
    // With the tab bar hidden, the user cannot switch pages directly; the code does it through
    // setCurrentWidget.
    MainTabControl->tabBar()->hide();
    ClientLayout()->addWidget(MainTabControl);

    StartTabItem = new QWidget(MainTabControl);
    auto *start = new QVBoxLayout(StartTabItem);
    start->setContentsMargins(0, 0, 0, 0);
    UpdateToolBar = new QWidget(StartTabItem);
    auto *bar = new QHBoxLayout(UpdateToolBar);
    UpdateLabel = new QLabel(QStringLiteral("Есть обновление"), UpdateToolBar);
    UpdateProgressBar = new QProgressBar(UpdateToolBar);
    UpdateButton = new QPushButton(QStringLiteral("Загрузить и Установить"), UpdateToolBar);
    UpdateButton->setMinimumHeight(48);
    UpdatesCloseButton = new QPushButton(QStringLiteral("Закрыть"), UpdateToolBar);
    UpdatesCloseButton->setMinimumHeight(48);
    bar->addWidget(UpdateLabel, 1);
    bar->addWidget(UpdateProgressBar);
    bar->addWidget(UpdateButton);
    bar->addWidget(UpdatesCloseButton);
    start->addWidget(UpdateToolBar);
    MessagesLayout = new QWidget(StartTabItem);
    MessagesLayout->setVisible(false);
    start->addWidget(MessagesLayout);
    ButtonsMenuFrame = new TButtonsMenuFrame(StartTabItem);
    start->addWidget(ButtonsMenuFrame, 1);
    MainTabControl->addTab(StartTabItem, QStringLiteral("Начало"));
    ReportsTabItem = new QWidget(MainTabControl);
    // The layout belongs to the widget it is built on. OpenReports later fetches it through
    // layout() to place the frame, so it has to exist by then.
    new QVBoxLayout(ReportsTabItem);
    ReportsTabItem->layout()->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addTab(ReportsTabItem, QStringLiteral("Отчеты"));
    MainTabControl->setCurrentWidget(StartTabItem);
    connect(UpdatesCloseButton, &QPushButton::clicked, UpdateToolBar, &QWidget::hide);
}

TBackStartForm::~TBackStartForm() = default;

void TBackStartForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    UpdateToolBar->setVisible(false);
    CreateButtons();
}

bool TBackStartForm::DeclarationAllowed() const
{
    // Both the option and the user's right are needed. The tile and the key handler share this
    // test, so they cannot disagree on the rule.
    return Options->UseEGAIS() && UserHasRight(&TUser::UseEGAIS);
}

void TBackStartForm::CreateButtons()
{
    TMenuButtonsList &list = ButtonsMenuFrame->MenuButtonsList;
    // The list outlives the call; without clearing it, each showing would add the tiles again.
    list.clear();
    list.SizeText = QStringLiteral("3.Инвентаризация");
    const QRgb plain = Options->KassaClassicStyle() ? 0xFF000000 : 0xFFFFFFFF;
    auto add = [&](int id, const QString &text, QRgb color, bool disabled) {
        TMenuButton b;
        b.ID = id;
        b.Text = text;
        b.Color = color;
        b.Disabled = disabled;
        // The id is captured by value because the click comes long after add has returned. It
        // becomes a character by offset, 3 giving '3', so ids have to stay within one digit.
        b.OnClick = [this, id](QObject *) { Click(0, QChar('0' + id)); };
        list.append(b);
    };
    add(1, QStringLiteral("1. Накладные и склад"), BlueViolet, false);
    add(3, QStringLiteral("3.Инвентаризация"), BlueViolet, false);
    add(5, QStringLiteral("5. Печать этикеток и ценников"), BlueViolet, false);
    // Without the right, the reports tile stays visible but disabled, whereas the declaration tile
    // is left out altogether.
    add(7, QStringLiteral("7. Отчеты"), BlueViolet, !UserHasRight(&TUser::Reports));
    if (DeclarationAllowed())
        add(2, QStringLiteral("2. Алкогольная декларация"), plain, false);
    add(4, QStringLiteral("4. Товары"), plain, false);
    add(6, QStringLiteral("6.Партнеры"), plain, false);
    add(8, QStringLiteral("8. Поддержка и сервис"), plain, false);
    ButtonsMenuFrame->CreateButtons();
}

void TBackStartForm::OpenScreen(QWidget *form)
{
    // Scanned codes reach the new screen as keyboard input; the COM reader
    // runs while the screen is open and stops when it goes, unless another
    // screen started its own reader since.
    StartScanerThread();
    TScanerThread *reader = ScanerThread;
    // reader is only compared with the current pointer and not dereferenced, so it may outlive the
    // thread it pointed to.
    connect(form, &QObject::destroyed, form, [reader] {
        if (ScanerThread == reader)
            StopScanerThread();
    });
    form->show();
}

void TBackStartForm::OpenReports()
{
    // The frame is created on first use and kept; its list is filled again at each opening.
    if (!ReportsFrame) {
        ReportsFrame = new TReportsFrame(ReportsTabItem);
        ReportsTabItem->layout()->addWidget(ReportsFrame);
        ReportsFrame->fOnClose = [this] { MainTabControl->setCurrentWidget(StartTabItem); };
    }
    ReportsFrame->FillReportList();
    MainTabControl->setCurrentWidget(ReportsTabItem);
}

void TBackStartForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // Key and KeyChar are references that are zeroed below to mark the key as used, so their
    // values have to be copied first.
    const int key = Key;
    const QChar ch = KeyChar;
    if (MainTabControl->currentWidget() == ReportsTabItem) {
        // The reports frame gets the key first, and Escape or Back returns to the tiles only if
        // the frame did not handle it. The key is used up in either case, so digits typed in the
        // reports do not open other screens.
        if (ReportsFrame && !ReportsFrame->FrameKeyDown(key, ch) && (key == vk::Escape || key == vk::HardwareBack))
            MainTabControl->setCurrentWidget(StartTabItem);
        Key = 0;
        KeyChar = QChar();
        return;
    }
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        close();
        return;
    }
    if (ch == '1' || key == vk::Return) {
        OpenScreen(new TNakladForm(this));
    } else if (ch == '2') {
        // The rights are checked now, not by the tile built earlier.
        if (!DeclarationAllowed())
            return;
        UserInteraction(this).Message(QStringLiteral(
            "Внимание! Данный фукнционал является тестовым и не является финальным продуктом. Мы не несем никакой "
            "ответственности по работе с этим разделом. Также не оказыванием никакой поддержки по работе с этим "
            "разделом"));
        if (declarantOpener())
            declarantOpener()(this);
    } else if (ch == '3') {
        OpenScreen(new TInventForm(this));
    } else if (ch == '4') {
        if (goodsOpener()) {
            // The reader runs exactly as long as the opener call, unlike OpenScreen, where it is
            // tied to the life of the form.
            StartScanerThread();
            goodsOpener()(this);
            StopScanerThread();
        }
    } else if (ch == '5') {
        // Without the database module the choice does nothing.
        if (DBKassaDataModule)
            (new TPrintLabelsForm(*DBKassaDataModule, this))->show();
    } else if (ch == '6') {
        if (partnersOpener())
            partnersOpener()(this);
    } else if (ch == '7') {
        // A disabled tile does not block the keyboard, so the right is checked here as well.
        if (UserHasRight(&TUser::Reports))
            OpenReports();
    } else if (ch == '8') {
        RunModal(new TSupportForm(this));
    }
    Q_UNUSED(Shift);
}

bool TBackStartForm::FormCloseQuery()
{
    // Only the main window asks; opened from another form, it closes at once.
    if (!IsMainForm)
        return true;
    // A stop signal of the system ends the program without questions.
    if (ProgramClosing())
        return true;
    const int answer = UserInteraction(this).Question(QStringLiteral("Закрыть программу и вернуться в Windows?"),
                                                  {QStringLiteral("OK"), QStringLiteral("Отмена")});
    // Answer 0 is the first button, OK; anything else keeps the window open.
    if (answer != 0)
        return false;
    // One of three conditions is enough: the option allows closing, users are not in use, or the
    // user is an administrator. With users in use and the option off, a cashier gets the message
    // and the window stays open.
    if (Options->CanClose() || !Options->UseUsers() || UserIsAdmin())
        return true;
    UserInteraction(this).Message(
        QStringLiteral("Войдите под пользователем с правами \"Администратор\" для закрытия программы"));
    return false;
}
