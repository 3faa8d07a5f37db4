/*
 * Builds a two-tab support and service window in code and fills its labels from the global
 * options. The constructor creates the rows, connects their clicks and then calls FormShow, which
 * runs again on each show event, so changed settings appear without rebuilding the form. The
 * backup, initialisation, repair and clearing handlers check the administrator right at the moment
 * of the click, apart from the tab being disabled. The save-file chooser and the folders searched
 * for the remote-help program are function statics, shared by every instance of the form.
 */
#include "program/ui/supportform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/userrights.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/settings/partnerinfo.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/utils.h"
#include "services/ui/cloudmessagesform.h"
#include "program/ui/dbrepairform.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/myperiodquery.h"
#include "program/ui/servicelist.h"
#include "core/userinteraction.h"
#include "program/maindbdatamodule.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Returns a reference, so SetFileChooser and the backup handler work on the same object. It starts
// empty, and an empty chooser makes the backup handler open the normal save dialog.
TSupportForm::TFileChooser &fileChooser()
{
    static TSupportForm::TFileChooser chooser;
    return chooser;
}

QStringList &systemProgramFolders()
{
    static QStringList folders{QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")};
    return folders;
}

// Adds a scrollable tab and returns the layout that takes its rows. page receives the scroll area,
// not the inner widget, because the scroll area is what the tab control holds and what
// setCurrentWidget expects.
QVBoxLayout *tabList(QTabWidget *tabs, QWidget *&page, const QString &title)
{
    auto *scroll = new QScrollArea(tabs);
    // The inner widget is handed over while its layout is still empty. Without resizing it would
    // keep that first size and not grow with the rows added later.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    page = scroll;
    auto *inner = new QWidget(scroll);
    auto *list = new QVBoxLayout(inner);
    scroll->setWidget(inner);
    tabs->addTab(scroll, title);
    return list;
}

} // namespace

void TSupportForm::SetFileChooser(TFileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

TSupportForm::TSupportForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("SupportForm"));
    setWindowTitle(QStringLiteral("Поддержка и сервис"));
    HeaderLabel->setText(QStringLiteral("Поддержка и сервис"));
    MainTabControl = new QTabWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl);

    QVBoxLayout *s = tabList(MainTabControl, SupportTabItem, QStringLiteral("Поддержка"));
    servicelist::Group(s, QStringLiteral("Координаты поддержки"));
    PartnerNameListBoxItem = servicelist::Item(s, QString(), QString(), &SiteLabel);
    PartnerEmailListBoxItem = servicelist::Item(s, QStringLiteral("E-mail:"), QString(), &MailLabel);
    PartnerInfoListBoxItem = servicelist::Item(s, QStringLiteral("Телефоны:"), QString(), &PhonesLabel);
    PortalListBoxItem = servicelist::Item(s, QStringLiteral("Портал техподдержки:"),
                                          QStringLiteral("Статьи, обучающие материалы"), &Label1);
    // Set once here, unlike the partner labels, which FormShow fills. The click on the portal row
    // opens whatever text this label holds.
    Label1->setText(TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("SupportPortal")));
    servicelist::Group(s, QStringLiteral("Данные о программе"));
    servicelist::Item(s, QStringLiteral("Версия:"), QString(), &VersionLabel);
    servicelist::Item(s, QStringLiteral("Параметры:"), QString(), &ParamsLabel);
    servicelist::Item(s, QStringLiteral("СУБД:"), QString(), &SUBDLabel);
    MessagesListBoxItem = servicelist::Item(s, QStringLiteral("Сообщения"));
    servicelist::Group(s, QStringLiteral("Запуск программы удаленной поддержки"));
    ListBoxItem6 = servicelist::Item(s, QStringLiteral("TeamViewer"), QStringLiteral("www.teamviewer.com"));
    ListBoxItem3 = servicelist::Item(s, QStringLiteral("AnyDesk"), QStringLiteral("anydesk.com"));
    // The stretch takes the spare height, so the rows stay together at the top.
    s->addStretch(1);

    QVBoxLayout *v = tabList(MainTabControl, ServiceTabItem, QStringLiteral("Сервис"));
    servicelist::Group(v, QStringLiteral("Выберите действие"));
    ListBoxItem9 = servicelist::Item(v, QStringLiteral("Резервная копия БД"),
                                     QStringLiteral("Сохранить даные программы для последующего восстановления"));
    ListBoxItem10 =
        servicelist::Item(v, QStringLiteral("Инициализация БД"), QStringLiteral("Выполнить проверку обновления БД"));
    RepairDBListBoxItem = servicelist::Item(v, QStringLiteral("Тестирование и исправление БД"),
                                            QStringLiteral("Выполнить автоматическое исправление базы данных"));
    TaskMgrListBoxItem = servicelist::Item(v, QStringLiteral("Диспетчер задач Windows"));
    servicelist::Group(v, QStringLiteral("Очистка данных"));
    ClearCheckArhivListBoxItem = servicelist::Item(v, QStringLiteral("Очистка архива операций кассы по дату"),
                                                   QStringLiteral("Удаление архива чеков по заданную дату"));
    servicelist::Group(v, QStringLiteral("Сервис"));
    OpenDBFolderListBoxItem = servicelist::Item(v, QStringLiteral("Открыть папку с БД в проводнике"));
    v->addStretch(1);

    MainTabControl->setCurrentWidget(SupportTabItem);
    // Index 1 is the service tab, because it was added second. The right is read only once here,
    // so a change of user during the form's life leaves the tab as it is; the handlers ask again.
    MainTabControl->setTabEnabled(1, UserIsAdmin());

    // The label is read at click time, so the address follows later updates by FormShow.
    connect(PartnerNameListBoxItem, &QPushButton::clicked, this,
            [this] { OpenURL(SiteLabel->text()); });
    connect(PartnerEmailListBoxItem, &QPushButton::clicked, this,
            [this] { OpenURL(QStringLiteral("mailto:") + MailLabel->text()); });
    connect(PortalListBoxItem, &QPushButton::clicked, this, [this] { OpenURL(Label1->text()); });
    connect(MessagesListBoxItem, &QPushButton::clicked, this, [this] {
        RunModal(new TCloudMessagesForm(this));
    });
    connect(ListBoxItem3, &QPushButton::clicked, this, [] {
        // The first existing file wins and the search ends there. If none exists, the click does
        // nothing.
        for (const QString &path : AnyDeskPaths())
            if (QFile::exists(path)) {
                RunProgram(path);
                return;
            }
    });
    connect(ListBoxItem9, &QPushButton::clicked, this, &TSupportForm::ListBoxItem9Click);
    connect(ListBoxItem10, &QPushButton::clicked, this, &TSupportForm::ListBoxItem10Click);
    connect(RepairDBListBoxItem, &QPushButton::clicked, this, &TSupportForm::RepairDBListBoxItemClick);
    connect(TaskMgrListBoxItem, &QPushButton::clicked, this, [] {
        if (UserIsAdmin())
            RunProgram(QStringLiteral("taskmgr.exe"));
    });
    connect(OpenDBFolderListBoxItem, &QPushButton::clicked, this, [] {
        if (UserIsAdmin())
            RunProgram(Options->WorkPath());
    });
    connect(ClearCheckArhivListBoxItem, &QPushButton::clicked, this, &TSupportForm::ClearCheckArhivListBoxItemClick);
    // Has to follow the row creation, since it writes through the label and button pointers set
    // above.
    FormShow();
}

// List order is search order: the program's own folder, then /usr/bin/anydesk and
// /usr/local/bin/anydesk with the default folders. RealPath() is joined without a separator, so it
// must end with one.
QStringList TSupportForm::AnyDeskPaths()
{
    QStringList paths{Options->RealPath() + QStringLiteral("AnyDesk.exe")};
    for (const QString &folder : systemProgramFolders())
        paths << QDir(folder).filePath(QStringLiteral("anydesk"));
    return paths;
}

void TSupportForm::SetSystemProgramFolders(const QStringList &folders)
{
    systemProgramFolders() = folders;
}

void TSupportForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    FormShow();
}

// Only sets texts and visibility, so it can run any number of times. The repair row is hidden on
// PostgreSQL, in line with the check in its handler.
void TSupportForm::FormShow()
{
    RepairDBListBoxItem->setVisible(!Options->itsPGSQL);
    VersionLabel->setText(QString::fromUtf8(version));
    QString params;
    // Each part appears only when its setting is filled. With the values 0300 and 77 the line
    // reads "ФСРАРИД: 0300 ФР: 77"; with neither it is empty.
    if (!Options->FSRARID().isEmpty())
        params = QStringLiteral("ФСРАРИД: ") + Options->FSRARID();
    if (!Options->FRSerialNumber().isEmpty())
        params += QStringLiteral(" ФР: ") + Options->FRSerialNumber();
    ParamsLabel->setText(params);
    SUBDLabel->setText(Options->itsPGSQL ? QStringLiteral("PostgreSQL / Server: ") + Options->SQLServer +
                                               QStringLiteral(" / DBName: ") + Options->SQLDBName
                                         : QStringLiteral("SQLite / DBDir: ") + Options->BaseDir);
    // Without partner data the contact labels keep the text they already have.
    if (Options->PartnerInfo) {
        const TPartnerInfo &p = *Options->PartnerInfo;
        // No pointer to the title label is kept, so the first QLabel found under the row is used.
        // This depends on the order in which the row's labels are created.
        PartnerNameListBoxItem->findChild<QLabel *>()->setText(p.fPartnerName);
        MailLabel->setText(p.fSupportMail);
        PartnerEmailListBoxItem->setVisible(!p.fSupportMail.isEmpty());
        PhonesLabel->setText(p.fSupportInfo + ' ' + Options->TechSpec());
        SiteLabel->setText(p.fPartnerSite);
    }
}

void TSupportForm::ListBoxItem9Click()
{
    if (!UserIsAdmin())
        return;
    // Year first and 24-hour time make the names sort by age. Two copies within one minute get the
    // same proposed name. The chooser takes fileName by reference and may replace it.
    QString fileName = DateTimeUtils::Now().toString(QStringLiteral("yyyy-MM-dd-HH-mm")) + QStringLiteral(".zip");
    const bool chosen = fileChooser() ? fileChooser()(fileName)
                                      : SelectFile(true, fileName, FileFilter::All, this, QStringLiteral("zip"),
                                                   QStringLiteral("Укажите куда сохранить копию:"));
    if (!chosen)
        return;   // a cancelled dialog writes nothing
    try {
        {
            // The inner block ends the wait scope before the success message opens. An exception
            // also leaves the scope before the catch shows its text.
            TWaitScope wait(QStringLiteral("Сохрание резервной копии"));
            MainDBDataModule->MakeDBReserv(fileName);
        }
        UserInteraction(this).Message(QStringLiteral("Резервная копия сохранена"));
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
}

void TSupportForm::ListBoxItem10Click()
{
    if (!UserIsAdmin())
        return;
    // Nothing in the database changes here: the stored version number is reset and the work is
    // left to the next start. The number must therefore reach the settings file before the user is
    // asked to restart.
    Options->SetLastVersionCod(0);
    Options->UpdateFile();
    UserInteraction(this).Message(QStringLiteral("Перезапустите программу. При старте будет произведена инициализация БД"));
}

void TSupportForm::RepairDBListBoxItemClick()
{
    // PostgreSQL is refused here too, because this public method can be called without the hidden
    // row.
    if (!UserIsAdmin() || Options->itsPGSQL)
        return;
    DBRepairForm = new TDBRepairForm(this);
    RunModal(DBRepairForm);
}

void TSupportForm::ClearCheckArhivListBoxItemClick()
{
    if (!UserIsAdmin())
        return;
    auto *query = new TMyPeriodQuery(QStringLiteral("Введите период фильтра"), false, QDate::currentDate(),
                                     QDate::currentDate(), this, TProc());
    QDateEdit *from = query->FromDateEdit;
    QDateEdit *to = query->ToDateEdit;
    // Set after construction, as the callback needs the date editors, which exist only once the
    // query form does. It captures their pointers, so it must run while that form is alive.
    query->OKProc = [from, to] {
        if (!DBKassaDataModule)
            return;
        // Caught inside the callback, so a failed clearing is shown to the user and does not pass
        // into the query form that calls it.
        try {
            DBKassaDataModule->ClearCheckArhiv(from->dateTime(), to->dateTime());
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка очистки архива чеков: "), e, QStringLiteral("ClearCheckArhiv"));
        }
    };
    query->ShowMe();
}

void TSupportForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // Only Escape and the hardware Back key reach the base class. For other keys both reference
    // arguments are cleared, which tells the caller that no key is left to handle.
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        TBaseForm::FormKeyDown(Key, KeyChar, Shift);
        return;
    }
    Key = 0;
    KeyChar = QChar();
}
