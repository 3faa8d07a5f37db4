/*
 * Runs the register menu's background work: the service thread that calls back into the menu, the
 * goods download with its notice, the question about cloud messages and the start of the EGAIS
 * workplace. One notice frame serves the offer, the progress and the end report of a download, and
 * both report handlers return at once while it does not exist. LoadProductTh marks a download in
 * progress. The download's callbacks and the wait for the UTM check a QPointer to the menu, which
 * may be gone by then.
 */
#include "sale/ui/kassastartform.h"

#include "core/critical.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "services/ui/cloudmessagesform.h"
#include "core/ui/messageframe.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "backoffice/loadproductthread.h"
#include "services/servicethread.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

// ---- the service thread

void TKassaStartForm::StartServiceThread()
{
    // An earlier thread is stopped and destroyed first, so the menu owns at most one.
    StopServiceThread();
    // The callbacks are set before start(), so the thread never runs without them.
    ServiceThread = std::make_unique<TServiceThread>();
    // The menu's own callbacks: the EGAIS window as main form gets none.
    ServiceThread->onShowUpdateSpravMessage = [this] { ShowUpdateSpravMessage(); };
    ServiceThread->onLoadSpravClick = [this] { OnLoadSpravClick(); };
    ServiceThread->onShowCloudMessages = [this] { ShowCloudMessages(); };
    ServiceThread->start();
}

void TKassaStartForm::StopServiceThread()
{
    if (!ServiceThread)
        return;
    // The callbacks hold a bare this, so the thread has to end before the menu does.
    ServiceThread->Stop();
    ServiceThread.reset();
}

// ---- the goods-catalogue download

void TKassaStartForm::ShowUpdateSpravMessage()
{
    // Made on the first notice and reused by later ones, so the layout never gets a second frame.
    if (!SpravUpdateMessFrame) {
        SpravUpdateMessFrame = new TMessageFrame(StartTabItem);
        SpravUpdateMessFrame->setObjectName(QStringLiteral("SpravUpdateMessFrame"));
        static_cast<QVBoxLayout *>(StartTabItem->layout())->addWidget(SpravUpdateMessFrame);
    }
    SpravUpdateMessFrame->show();
    SpravUpdateMessFrame->ActionButton->setText(QStringLiteral("Загрузить"));
    // The progress and end reports of an earlier run hide this button, so a new offer has to show
    // it again.
    SpravUpdateMessFrame->ActionButton->show();
    SpravUpdateMessFrame->onButtonClick = [this](QObject *) { OnLoadSpravClick(); };
    SpravUpdateMessFrame->ShowMessageText(QStringLiteral("Доступно обновление справочника товаров"), false, 0);
}

bool TKassaStartForm::StartSpravDownloadFor(QWidget *catalogue)
{
    // The catalogue's own parent chain is searched first; the visible top-level windows are tried
    // only if it holds no menu. A null catalogue goes straight to the second search.
    TKassaStartForm *menu = nullptr;
    for (QWidget *w = catalogue; w && !menu; w = w->parentWidget())
        menu = qobject_cast<TKassaStartForm *>(w);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!menu && w->isVisible())
            menu = qobject_cast<TKassaStartForm *>(w);
    if (!menu)
        return false;
    // The notice comes first, because the progress and end reports are dropped without it. The
    // true below says that a menu was found, not that a download began.
    menu->ShowUpdateSpravMessage();
    menu->OnLoadSpravClick();
    return true;
}

void TKassaStartForm::OnLoadSpravClick()
{
    // Another exchange job holds the lock: this request does nothing.
    if (LoadProductTh || !Critical->ExchangeCriticalSection.tryLock())
        return;
    // The lock is only probed here and is not held when the thread starts.
    Critical->ExchangeCriticalSection.unlock();
    auto *thread = new TLoadProductThread(this);
    // Reports that arrive after the menu is destroyed find a null guard and are dropped.
    QPointer<TKassaStartForm> guard(this);
    thread->onKassaLoadProgress = [guard](const QString &msg, double progress) {
        if (guard)
            guard->onKassaLoadProgress(msg, progress);
    };
    thread->onKassaLoadEnd = [guard](const QString &msg) {
        if (guard)
            guard->onKassaLoadEnd(msg);
    };
    LoadProductTh = thread;
    thread->Start();
}

void TKassaStartForm::onKassaLoadProgress(const QString &Msg, double Progress)
{
    if (!SpravUpdateMessFrame)
        return;
    // While the download runs the notice can be neither pressed again nor closed; onKassaLoadEnd
    // brings the close button back.
    SpravUpdateMessFrame->ActionButton->hide();
    SpravUpdateMessFrame->MessageCloseButton->hide();
    SpravUpdateMessFrame->ShowMessageText(Msg, false, Progress);
}

void TKassaStartForm::onKassaLoadEnd(const QString &Msg)
{
    // Each channel of a run reports twice; LoadProductTh stays set until the
    // thread is gone, so no second run starts meanwhile.
    if (!SpravUpdateMessFrame)
        return;
    // The text itself marks a failure: only a message that begins with "Ошибка" passes true here.
    SpravUpdateMessFrame->ShowMessageText(Msg, Msg.startsWith(QStringLiteral("Ошибка")), 0);
    SpravUpdateMessFrame->MessageCloseButton->show();
    SpravUpdateMessFrame->UpdateProgressBar->hide();
    SpravUpdateMessFrame->ActionButton->hide();
}

// ---- cloud messages

void TKassaStartForm::ShowCloudMessages()
{
    if (UserInteraction(this).Question(QStringLiteral("Для Вас есть новые сообщения. Открыть?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // The messages open over the window the cashier is working in, and over the menu if none is
    // active.
    QWidget *active = QApplication::activeWindow();
    auto *form = new TCloudMessagesForm(active ? active : this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlags(Qt::Window);
    form->show();
}

// ---- the EGAIS workplace

namespace {

// Runs on the worker thread with a TUTM of its own. A failure is logged and returned as an empty
// string, because an exception must not leave the thread's function.
QString askUTM(const QString &host, int port)
{
    TUTM utm;
    utm.host = host;
    utm.port = port;
    utm.SetRequestTimeoutMs(5000);
    try {
        return utm.GetFSRARID();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaStartForm.EGAISButtonClick"));
        return QString();
    }
}

} // namespace

void TKassaStartForm::StartEGAISWorkplace()
{
    if (!EGAISMainFormStart) {
        UserInteraction(this).Message(QStringLiteral("Рабочее место ЕГАИС недоступно"));
        return;
    }
    // One workplace at a time: a second press brings the open one forward.
    if (EGAISMainForm) {
        EGAISMainForm->show();
        EGAISMainForm->raise();
        EGAISMainForm->activateWindow();
        return;
    }
    if (!LocalEGAIS)
        LocalEGAIS = std::make_unique<TEGAIS>();
    TUTM &utm = LocalEGAIS->UTM();
    utm.host = Options->UtmHost();
    utm.port = Options->UtmPort().toInt();
    utm.fFSRARID.clear();

    // The UTM may not answer for seconds: ask it on a worker, events running.
    QString fsrarid;
    QPointer<TKassaStartForm> guard(this);
    {
        TWaitScope wait(QStringLiteral("Подключение к УТМ"));
        const auto ask = AskFSRARID ? AskFSRARID : askUTM;
        const QString host = utm.host;
        const int port = utm.port;
        QEventLoop loop;
        // The worker writes into the local fsrarid, so wait() must return before that variable is
        // read or goes out of scope.
        QThread *worker = QThread::create([&fsrarid, ask, host, port] { fsrarid = ask(host, port); });
        // Queued, so a quit posted before exec() begins is still delivered inside the loop; called
        // directly at that moment it would be lost.
        connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        worker->start();
        if (!worker->isFinished())
            loop.exec();
        worker->wait();
        delete worker;
    }
    // Events ran during the wait and the menu may have been destroyed, and with it LocalEGAIS that
    // utm refers to.
    if (!guard)
        return;
    // Without an answer the number from the settings is used; if that is empty too, the workplace
    // is started with NoFSRARID true.
    if (fsrarid.isEmpty())
        fsrarid = Options->FSRARID();
    utm.fFSRARID = fsrarid;
    EGAISMainForm = EGAISMainFormStart(this, *LocalEGAIS, fsrarid.isEmpty());
}
