#include "program/ui/startsequence.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/userinteraction.h"
#include "crpt/crptdbdatamodule.h"
#include "edi/edidbdatamodule.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "program/bootstrapfile.h"
#include "program/maindbdatamodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QWidget>

#include <exception>

namespace {

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TStartHooks &StartHooks()
{
    static TStartHooks hooks;
    return hooks;
}

TStartSequence::TStartSequence(TView view, QObject *parent) : QObject(parent), m_view(std::move(view)) {}

TStartSequence::~TStartSequence()
{
    Stop();
}

void TStartSequence::Start()
{
    if (m_thread)
        return;
    m_stop = false;
    m_thread = QThread::create([this] { Run(); });
    connect(m_thread, &QThread::finished, this, [this] {
        HandOver();
        if (m_view.Finished)
            m_view.Finished();
    });
    m_thread->start();
}

bool TStartSequence::Running() const
{
    return m_thread && !m_thread->isFinished();
}

void TStartSequence::Stop()
{
    if (!m_thread)
        return;
    m_stop = true;
    // The thread may be waiting for the main thread: keep its events moving.
    while (!m_thread->wait(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(this);
    delete m_thread;
    m_thread = nullptr;
}

bool TStartSequence::Stopping() const
{
    return m_stop.load();
}

void TStartSequence::OnMain(const std::function<void()> &fn)
{
    if (Stopping() || !fn)
        return;
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    // A failure on the main thread belongs to the step that asked.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        this,
        [&] {
            if (Stopping())
                return;   // the program is closing: nothing more is shown
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void TStartSequence::Show(const QString &text, int value)
{
    OnMain([&] {
        if (m_view.Progress)
            m_view.Progress(text, value);
    });
}

void TStartSequence::ShowError(const QString &text, const QString &label)
{
    OnMain([&] {
        if (m_view.Label)
            m_view.Label(label.isNull() ? text : label);
        UserInteraction().Message(text);
    });
}

QString TStartSequence::DataFileError(const QString &fileName, const QString &error)
{
    return QStringLiteral("Ошибка открытия файла данных: ") + Options->BaseDir + fileName + QStringLiteral(".") +
           QStringLiteral("\n\r") + error;
}

void TStartSequence::Run()
{
    QObject *mainThreadObject = QCoreApplication::instance();
    struct HandBack {
        TStartSequence *self;
        QObject *main;
        ~HandBack()
        {
            // Whatever was made goes to the main thread, or goes when stopping.
            if (self->Stopping()) {
                self->m_kassa.reset();
                self->m_users.reset();
                return;
            }
            if (self->m_kassa)
                self->m_kassa->moveToThread(main->thread());
            if (self->m_users)
                self->m_users->moveToThread(main->thread());
        }
    } handBack{this, mainThreadObject};
    try {
        Step1to5();
        const std::function<void()> steps[] = {
            [this] { BackupBeforeUpdate(); }, [this] { OpenEGAIS(); },      [this] { OpenKassa(); },
            [this] { OpenMarkArhiv(); },      [this] { OpenCRPTAndEDI(); }, [this] { OpenUsers(); },
            [this] { StartFirstWindow(); }};
        for (const auto &step : steps) {
            if (Stopping())
                return;
            step();
        }
    } catch (const std::exception &e) {
        // A step without a guard of its own: the window keeps its last
        // progress and stays closable.
        const QString text = errorText(e);
        Log().Error(text, QStringLiteral("StartForm"));
        ShowError(text);
    }
}

void TStartSequence::Step1to5()
{
    if (StartHooks().CreateSyncDataModule)
        StartHooks().CreateSyncDataModule();
    Options->BaseDir = Options->WorkPath();
    if (!Critical)
        Critical = new TCritical;
    TBootstrapFile::Apply(*Options);
    if (!QDir().mkpath(Options->BaseDir))
        throw std::runtime_error(("Не удалось создать папку баз данных " + Options->BaseDir).toStdString());
    MainDBDataModule->CreateConnectionDefs();
    m_lastVersionCod = Options->LastVersionCod();
}

void TStartSequence::BackupBeforeUpdate()
{
    try {
        if (m_lastVersionCod != versionDB) {
            Show(QStringLiteral("Создание резервной копии"), 20);
            MainDBDataModule->MakeSheduledDBReserv(QStringLiteral("_BeforeUpdate"));
        }
        if (m_lastVersionCod <= 177 && Options->AutoEGAISTTNAcceptDays() > 0)
            Options->SetAutoEGAISTTNAccept(true);
    } catch (const std::exception &e) {
        Log().Warn(errorText(e), QStringLiteral("StartForm"));
    }
}

void TStartSequence::OpenEGAIS()
{
    Show(QStringLiteral("Подключение к БД ЕГАИС"), 40);
    try {
        if (StartHooks().ConnectEGAISDatabase)
            StartHooks().ConnectEGAISDatabase();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("Ошибка открытия базы данных ЕГАИС: ") + errorText(e), errorText(e));
    }
    const QDateTime now = DateTimeUtils::Now();
    if (Options->UseEGAIS() && DateTimeUtils::daysBetween(now, Options->LastClearData()) >= 2) {
        Show(QStringLiteral("Очистка устаревших данных БД ЕГАИС"), 60);
        try {
            if (StartHooks().ClearEGAISArhiv)
                StartHooks().ClearEGAISArhiv(now.addMonths(-24));
        } catch (const std::exception &e) {
            Log().Error(errorText(e), QString());
        }
    }
}

void TStartSequence::OpenKassa()
{
    // The tables are made and the clean-ups run on the start thread; the
    // module becomes the global one of the main thread once the thread ended.
    m_kassa = std::make_unique<TDBKassaDataModule>();
    TDBKassaDataModule &kassa = *m_kassa;
    Show(QStringLiteral("Подключение к БД КАССА"), 80);
    try {
        kassa.ConnectDB(true);
        m_kassaOpened = true;
    } catch (const std::exception &e) {
        if (Options->StartKassa())
            ShowError(DataFileError(QString::fromUtf8(KassaDB), errorText(e)));
    }
    if (m_kassaOpened && Options->PartnerCod() == QString::fromUtf8(PARTNER_VESKADO) && m_lastVersionCod <= 187)
        kassa.DeleteTasksChecks();
    if (DateTimeUtils::daysBetween(DateTimeUtils::Now(), Options->LastClearData()) >= 2) {
        Show(QStringLiteral("Очистка устаревших данных БД КАССА"), 80);
        try {
            if (!m_kassaOpened)
                throw std::runtime_error("Нет подключения к БД КАССА");
            kassa.ClearDeletedProductList();
            kassa.DeleteOldNewCheck();
            Options->SetLastClearData(DateTimeUtils::Now());
        } catch (const std::exception &e) {
            Log().Error(errorText(e), QStringLiteral("ClearDeletedProductList"));
        }
    }
}

void TStartSequence::OpenMarkArhiv()
{
    try {
        if (StartHooks().ConnectMarkArhiv)
            StartHooks().ConnectMarkArhiv();
    } catch (const std::exception &e) {
        if (Options->StartKassa())
            ShowError(DataFileError(QString::fromUtf8(ArhivDB), errorText(e)));
    }
}

void TStartSequence::OpenCRPTAndEDI()
{
    QString file = QString::fromUtf8(CRPTDB);
    try {
        {
            TCRPTDBDataModule crpt;
            Show(QStringLiteral("Подключение к БД Маркировка"), 80);
            crpt.ConnnectDB(true);
        }
        file = QString::fromUtf8(EDIDB);   // the failing file is named, not always the first
        TEDIDBDataModule edi;
        Show(QStringLiteral("Подключение к БД ЭДО"), 85);
        edi.ConnnectDB(true);
    } catch (const std::exception &e) {
        if (Options->StartKassa())
            ShowError(DataFileError(file, errorText(e)));
    }
}

void TStartSequence::OpenUsers()
{
    // The users live in the register database: when its script ran in this
    // start, running it again would change nothing.
    m_users = std::make_unique<TDBUsersDataModule>();
    m_users->ConnnectDB(!m_kassaOpened);
}

void TStartSequence::StartFirstWindow()
{
    Show(QStringLiteral("Почти готово... Запускаем стартовое окно"), 90);
    m_firstWindow = !Stopping();
}

void TStartSequence::HandOver()
{
    if (Stopping()) {   // the program is closing: nothing is published
        m_kassa.reset();
        m_users.reset();
        return;
    }
    if (m_kassa)
        DBKassaDataModule = m_kassa.release();
    if (m_users)
        DBUsersDataModule = m_users.release();
    if (m_firstWindow)
        OpenFirstWindow();
}

TEGAIS *TStartSequence::NewKassaEGAIS()
{
    // Its UTM is read from the settings at each use (host, port as a number
    // or 8080, FSRARID), so a UTM changed on any screen reaches it.
    auto *egais = new TEGAIS;
    egais->FollowSettings();
    return egais;
}

void TStartSequence::OpenFirstWindow()
{
    if (!Options->StartKassa()) {
        if (m_view.ShowUTMFrame)
            m_view.ShowUTMFrame();
        return;
    }
    try {
        KASSAEGAIS = NewKassaEGAIS();
        if (!StartHooks().CreateKassaStartForm)
            throw std::runtime_error("Окно кассы не подключено");
        QWidget *form = StartHooks().CreateKassaStartForm();
        if (m_view.KassaStarted)
            m_view.KassaStarted(form);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("StartForm"));
        UserInteraction().Message(QStringLiteral("Ошибка запуска главного окна:") + errorText(e));
    }
}
