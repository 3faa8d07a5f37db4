/*
 * Builds the settings screen from the current Options values and writes the switches back in one
 * go when the form closes. Until then the widgets hold the only copy of the user's edits, while
 * three options without a widget wait in members. The first showing also starts a worker thread
 * that asks whether a UTM update is ready, and the answer reaches the button through the
 * application's event loop. Clearing the queue and re-exporting documents go to the database at
 * once and do not depend on the closing save.
 */
#include "egais/workplace/ui/egaisoptionsform.h"

#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/workplaceperiods.h"
#include "program/maindatamodule.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// A switch with its caption and, under it, the line that explains it.
QCheckBox *Switch(const QString &text, bool on, QLayout *layout, QWidget *parent)
{
    // "Очищать УТМ\nУдалять…" splits into two lines, so the first becomes the caption and the
    // second a wrapped label. A text without a line break gives one line and no label. The split
    // yields at least one element, so first() holds even for an empty text.
    const QStringList lines = text.split('\n');
    auto *box = new QCheckBox(lines.first(), parent);
    box->setMinimumHeight(48);
    // The state is set before the caller can connect to toggled, so loading a stored value
    // triggers no handler.
    box->setChecked(on);
    layout->addWidget(box);
    if (lines.size() > 1) {
        auto *detail = new QLabel(lines.mid(1).join('\n'), parent);
        detail->setWordWrap(true);
        layout->addWidget(detail);
    }
    return box;
}

} // namespace

// Fills every widget first and connects the handlers after that. The options without a switch are
// read into members here, so that FormClose can write the complete set.
TEGAISOptionsForm::TEGAISOptionsForm(TEGAIS &aEGAIS, QWidget *parent)
    : TBaseForm(parent), m_egais(aEGAIS), m_startKassa(Options->StartKassa()),
      m_classicStyle(Options->KassaClassicStyle()), m_autoChargeOn(Options->AutoChargeOnToShop())
{
    setObjectName(QStringLiteral("EGAISOptionsForm"));
    setWindowTitle(QStringLiteral("Настройки"));
    HeaderLabel->setText(QStringLiteral("Настройки и сервис"));
    UpdateUTMButton = new QPushButton(QStringLiteral("Обновить УТМ"), this);
    UpdateUTMButton->setMinimumHeight(48);
    AddToolBarButton(UpdateUTMButton);
    // An explicitly hidden child stays hidden when its parent is shown, so the button appears only
    // if the check started in showEvent calls show().
    UpdateUTMButton->hide();
    connect(UpdateUTMButton, &QPushButton::clicked, this, [this] { InstallUTMUpdate(this); });

    MainTabControl = new QTabWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl);
    OptionsTabItem = new QWidget(MainTabControl);
    auto *opt = new QVBoxLayout(OptionsTabItem);
    auto *look = new QGroupBox(QStringLiteral("Внешний вид"), OptionsTabItem);
    auto *lookLayout = new QVBoxLayout(look);
    TouchSwitch = Switch(QStringLiteral("Разворачивать на весь экран"), Options->FullScreen(), lookLayout, look);
    opt->addWidget(look);
    auto *special = new QGroupBox(QStringLiteral("Специальное"), OptionsTabItem);
    auto *specialLayout = new QVBoxLayout(special);
    ExpertSwitch = Switch(QStringLiteral("Экспертный режим\nОтображать служебные документы в УТМ"), Options->ExpertMode(),
                          specialLayout, special);
    opt->addWidget(special);
    opt->addStretch(1);
    MainTabControl->addTab(OptionsTabItem, QStringLiteral("Настройки"));

    // The EGAIS page scrolls: it is taller than the least window.
    auto *egaisScroll = new QScrollArea(MainTabControl);
    // The page follows the width of the viewport, so the wrapped labels reflow and only the height
    // has to scroll.
    egaisScroll->setWidgetResizable(true);
    egaisScroll->setFrameShape(QFrame::NoFrame);
    EGAISTabItem = new QWidget(egaisScroll);
    egaisScroll->setWidget(EGAISTabItem);
    auto *eg = new QVBoxLayout(EGAISTabItem);
    ClearUTMSwitch = Switch(QStringLiteral("Очищать УТМ\nУдалять документы из УТМ после загрузки"),
                            Options->ClearDataFromUTM(), eg, EGAISTabItem);
    CheckUTMOnStartSwitch = Switch(QStringLiteral("Загружать данные из УТМ при входе"), Options->CheckUTMOnStart(), eg,
                                   EGAISTabItem);
    AutoDownloadUTMUpdatesSwitch = Switch(QStringLiteral("Автоматически загружать новые версии УТМ"),
                                          Options->AutoDownloadEGAISUTMUpdates(), eg, EGAISTabItem);
    AutoTransferToShopSwitch = Switch(
        QStringLiteral("Автоматически перемещать товар в магазин\nДелать перемещение всех остатков склада в магазин"),
        Options->AutoTransferToShop(), eg, EGAISTabItem);
    auto *check = new QGroupBox(QStringLiteral("Проверка накладной"), EGAISTabItem);
    auto *checkLayout = new QVBoxLayout(check);
    NeedCheckTTNNewMarksSwitch = Switch(QStringLiteral("Необходима проверка новых марок перед подтверждением"),
                                        Options->NeedCheckTTNNewMarks(), checkLayout, check);
    NeedCheckTTNSwitch = Switch(QStringLiteral("Необходима проверка всего товара перед подтверждением"),
                                Options->NeedCheckTTN(), checkLayout, check);
    auto *dateRow = new QFormLayout;
    OldTTNDateEdit = new QDateEdit(check);
    OldTTNDateEdit->setMinimumHeight(48);
    OldTTNDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The lowest date doubles as "no limit": FormClose turns it into a null QDateTime.
    OldTTNDateEdit->setMinimumDate(QDate(1899, 12, 30));
    const QDateTime old = Options->EGAISOldTTNLoadDate();
    // An unset option must be mapped to the lowest date by hand. setDate ignores an invalid date,
    // so the editor would keep its default day and closing the form would store that as a real
    // limit.
    OldTTNDateEdit->setDate(old.isValid() ? old.date() : QDate(1899, 12, 30));
    dateRow->addRow(QStringLiteral("Не  загружать старые накладные ранее даты"), OldTTNDateEdit);
    checkLayout->addLayout(dateRow);
    eg->addWidget(check);
    auto *actions = new QGroupBox(QStringLiteral("Действия"), EGAISTabItem);
    auto *actionsLayout = new QVBoxLayout(actions);
    // The count is for information only. If reading it throws, it stays 0 and the settings still
    // open.
    int queued = 0;
    try {
        queued = m_egais.DBDataModule().GetQueueCount(m_egais.UTM().fsrarID());
    } catch (const std::exception &) {
    }
    QueueListBoxItem = new QLabel(QStringLiteral("Документов в очереди: ") + QString::number(queued), actions);
    actionsLayout->addWidget(QueueListBoxItem);
    ListBoxItem6 = new QPushButton(QStringLiteral("Очистить очередь отправки документов в ЕГАИС"), actions);
    ListBoxItem6->setMinimumHeight(48);
    actionsLayout->addWidget(ListBoxItem6);
    SendDocsListBoxItem = new QPushButton(QStringLiteral("Перевыгрузить документы в офис"), actions);
    SendDocsListBoxItem->setMinimumHeight(48);
    actionsLayout->addWidget(SendDocsListBoxItem);
    eg->addWidget(actions);
    eg->addStretch(1);
    MainTabControl->addTab(egaisScroll, QStringLiteral("ЕГАИС"));
    MainTabControl->setCurrentWidget(OptionsTabItem);
    // The tab widget knows the scroll area as its page, not EGAISTabItem inside it, so
    // ShowEGAISPage needs this pointer for setCurrentWidget.
    m_egaisPage = egaisScroll;

    // Compares with the stored option, which does not change before closing. Turning on a switch
    // that was stored as off warns each time; switching a stored "on" off and on again stays
    // quiet.
    connect(ClearUTMSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !Options->ClearDataFromUTM())
            UserInteraction(this).Message(QStringLiteral("Внимание документы не будут доступны из других программ!"));
    });
    connect(ListBoxItem6, &QPushButton::clicked, this, &TEGAISOptionsForm::ListBoxItem6Click);
    connect(SendDocsListBoxItem, &QPushButton::clicked, this, &TEGAISOptionsForm::SendDocsListBoxItemClick);
    resize(800, 700);
}

// The settings are written when the form closes, never when it is deleted:
// by then its owner may be half gone.
TEGAISOptionsForm::~TEGAISOptionsForm() = default;

// Static, with the window to speak over passed in, so it can be called without an open options
// form. The result code of the update is turned into text before it is shown.
void TEGAISOptionsForm::InstallUTMUpdate(QWidget *owner)
{
    if (TMainDataModule::isNewUTMDonloaded())
        UserInteraction(owner).Message(TMainDataModule::UpdateUTMMasterResult(TMainDataModule::UpdateUTMMaster(true)));
    else
        UserInteraction(owner).Message(QStringLiteral("Обновление УТМ еще не загружено на ваш компьютер. Попробуйте повторить позже"));
}

// The function object is created on first use and returned by reference, so assigning to the
// result replaces the check for later showings.
std::function<bool(const QString &)> &TEGAISOptionsForm::UTMUpdateReady()
{
    static std::function<bool(const QString &)> ready = [](const QString &version) {
        return TMainDataModule::ReadyToUpdateUTM(version, false);
    };
    return ready;
}

// A show event also comes when a hidden window returns. m_shown keeps the update check to one run
// per form.
void TEGAISOptionsForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    UpdateUTMButton->hide();
    // The installer's checksum takes a while on a large file.
    QPointer<QPushButton> button(UpdateUTMButton);
    // Copied on the GUI thread, so the worker never reads the shared static while somebody may be
    // replacing it.
    auto ready = UTMUpdateReady();
    // Version() is evaluated in the capture, still on the GUI thread. The worker holds only copies
    // and no pointer to the form, and the thread has no parent, so closing the form neither waits
    // for it nor destroys it while it runs.
    QThread *check = QThread::create([button, ready, version = m_egais.UTM().Version()] {
        // Calling an empty std::function would throw inside the thread, so it is tested first.
        if (ready && ready(version))
            QMetaObject::invokeMethod(qApp, [button] {
                // Tested on the GUI thread, where widgets are deleted. If the form went away
                // during the check, the pointer is null and nothing happens.
                if (button)
                    button->show();
            }, Qt::QueuedConnection);
    });
    connect(check, &QThread::finished, check, &QObject::deleteLater);
    check->start();
}

// Passes all values to Options and then stores them with UpdateFile. If that throws, m_written
// stays false, so the next attempt to close writes everything again; after a success further calls
// return at once.
bool TEGAISOptionsForm::FormClose()
{
    if (m_written)
        return true;
    Options->SetExpertMode(ExpertSwitch->isChecked());
    Options->SetStartKassa(m_startKassa);
    const QDate old = OldTTNDateEdit->date();
    // 30.12.1899 becomes a null QDateTime, while 15.03.2024 becomes 15.03.2024 00:00, so the limit
    // starts with the whole of that day.
    Options->SetEGAISOldTTNLoadDate(old <= QDate(1899, 12, 30) ? QDateTime() : old.startOfDay());
    Options->SetClearDataFromUTM(ClearUTMSwitch->isChecked());
    if (Options->FullScreen() != TouchSwitch->isChecked())
        Options->SetFullScreen(TouchSwitch->isChecked());
    Options->SetAutoTransferToShop(AutoTransferToShopSwitch->isChecked());
    Options->SetAutoChargeOnToShop(m_autoChargeOn);
    Options->SetNeedCheckTTN(NeedCheckTTNSwitch->isChecked());
    Options->SetCheckUTMOnStart(CheckUTMOnStartSwitch->isChecked());
    Options->SetNeedCheckTTNNewMarks(NeedCheckTTNNewMarksSwitch->isChecked());
    Options->SetKassaClassicStyle(m_classicStyle);
    Options->SetAutoDownloadEGAISUTMUpdates(AutoDownloadUTMUpdatesSwitch->isChecked());
    try {
        Options->UpdateFile();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Настройки не сохранены: "), e, QStringLiteral("EGAISOptionsForm"));
        return false;
    }
    // Set before onClosed runs, so a listener that closes the form again causes neither a second
    // write nor a second notification.
    m_written = true;
    if (onClosed)
        onClosed();
    return true;
}

void TEGAISOptionsForm::ListBoxItem6Click()
{
    // The answer is the index of the button: 0 is "OK", and anything else leaves the queue
    // untouched.
    if (UserInteraction(this).Question(QStringLiteral("Очистить очередь документов?"), {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    try {
        m_egais.DBDataModule().ClearQueueDocs(m_egais.UTM().fsrarID());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка очистки очереди документов: "), e, QStringLiteral("ClearQueueDocs"));
    }
}

void TEGAISOptionsForm::Reexport(const QDate &From, const QDate &To)
{
    // Bound values of whole days: the last day ends before the next midnight.
    const TWorkplacePeriod p = WholeDaysPeriod(From, To);
    try {
        m_egais.DBDataModule().MarkEGAISDocsAsUnsended(m_egais.UTM().fsrarID(), p.From, p.To, QDateTime());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка повторной выгрузки документов в офис: "), e, QStringLiteral("ReexportDocs"));
        // Leaves before the message below, so "Выполнено" appears only when the call went through.
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Выполнено"));
}

void TEGAISOptionsForm::SendDocsListBoxItemClick()
{
    // The OK handler needs the dialog's own date fields, so an empty TProc is passed here and the
    // real one is set once the dialog exists.
    auto *dialog = new TMyPeriodQuery(QStringLiteral("Введите период повторной выгрузки"), false, QDate::currentDate(),
                                      QDate::currentDate(), this, TProc());
    QPointer<TMyPeriodQuery> guard(dialog);
    // The dates are read when OK is pressed, not when the dialog opens. The guarded pointer covers
    // a dialog that is already gone by then.
    dialog->OKProc = [this, guard] {
        if (guard)
            Reexport(guard->FromDateEdit->date(), guard->ToDateEdit->date());
    };
    dialog->ShowMe();
}
