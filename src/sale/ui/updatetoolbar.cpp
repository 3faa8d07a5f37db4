/*
 * Drives the update bar: it reads the update list in the data folder, compares the version named
 * there with the running one, and then offers, downloads or installs the new program.
 * InstallUpdates is the common entry for automatic calls, the button and a click on the label, and
 * it picks the next step from the files on disk each time. A finished download therefore calls it
 * again, and the file now found leads on to the install step. The set of refused downloads and the
 * count of install prompts carry over between calls.
 */
#include "sale/ui/updatetoolbar.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/fileutils.h"
#include "core/log.h"
#include "core/settings/meminifile.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/touchfont.h"
#include "services/downloadthread.h"
#include "services/updatepackage.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString OfferText = QStringLiteral("Доступно обновление программы!");
const QString DownloadedText = QStringLiteral("Обновление загружено. Установите");
const QString ErrorText = QStringLiteral("Ошибка загрузки обновления:");

// Upper case matches the form InstallUpdates gives the listed sum. A file that cannot be read is
// logged and yields an empty string, which never passes as a match because the caller rules out an
// empty listed sum first.
QString readHash(const QString &exe)
{
    try {
        return FileMD5(exe).toUpper();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaStartForm.InstallUpdates"));
        return QString();
    }
}

} // namespace

TUpdateToolBar::TUpdateToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateToolBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    UpdateLabel = new QLabel(QStringLiteral("Есть обновление"), this);
    UpdateLabel->setObjectName(QStringLiteral("UpdateLabel"));
    UpdateLabel->setWordWrap(true);
    // QLabel has no clicked signal, so the bar watches the label's events itself in eventFilter.
    UpdateLabel->installEventFilter(this);
    UpdateLabel->setCursor(Qt::PointingHandCursor);
    UpdateProgressBar = new QProgressBar(this);
    UpdateProgressBar->setObjectName(QStringLiteral("UpdateProgressBar"));
    UpdateProgressBar->setRange(0, 100);
    UpdateProgressBar->setMinimumHeight(48);
    UpdateButton = new QPushButton(QStringLiteral("Загрузить"), this);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    UpdateButton->setMinimumSize(160, 48);
    UpdatesCloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    UpdatesCloseButton->setObjectName(QStringLiteral("UpdatesCloseButton"));
    UpdatesCloseButton->setMinimumSize(48, 48);
    SetTextRole(UpdateLabel, TTextRole::Body);
    layout->addWidget(UpdateLabel, 1);
    layout->addWidget(UpdateProgressBar, 1);
    layout->addWidget(UpdateButton);
    layout->addWidget(UpdatesCloseButton);
    connect(UpdateButton, &QPushButton::clicked, this, [this] { UpdateButtonClick(); });
    connect(UpdatesCloseButton, &QPushButton::clicked, this, [this] { UpdatesCloseButtonClick(); });
    UpdateProgressBar->hide();
    // The bar stays hidden until InstallUpdates finds a list that names another version.
    hide();
}

QString TUpdateToolBar::UpdatesFolder()
{
    return Options->WorkPath() + QStringLiteral("UPDATES/");
}

bool TUpdateToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == UpdateLabel && event->type() == QEvent::MouseButtonRelease) {
        UpdateButtonClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Holds back the install while the sale screen is in use. With no sale screen, no callback, no
// valid time or an exception the answer is false, so none of these blocks an update.
bool TUpdateToolBar::saleScreenBusy() const
{
    try {
        if (!Options->KassaFormShowed || !KassaFormLastActivity)
            return false;
        const QDateTime last = KassaFormLastActivity();
        if (!last.isValid())
            return false;
        // Integer division drops the odd seconds: 299 s gives 4 and is busy, 300 s gives 5 and is
        // not. A last activity later than the current time also counts as busy.
        return last.secsTo(DateTimeUtils::Now()) / 60 < 5;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaStartForm.InstallUpdates"));
        return false;
    }
}

// Manual is true for a click by the user. It overrides the AutoUpdate setting, the prompt count
// and the list of refused downloads, but not the checks of key, sum, signature and sale activity.
void TUpdateToolBar::InstallUpdates(bool Manual)
{
    // The lock is released at once, so this only tests whether someone else holds it; if so, the
    // call ends without touching the bar.
    if (!Critical->UpdateCriticalSection.tryLock())
        return;
    Critical->UpdateCriticalSection.unlock();

    const QString ini = UpdatesFolder() + QStringLiteral("updates.ini");
    const QString exe = UpdatesFolder() + QStringLiteral("updates.exe");
    QFile file(ini);
    if (!file.open(QIODevice::ReadOnly))
        return;
    TMemIniFile list;
    list.SetText(QString::fromUtf8(file.readAll()));
    file.close();
    const QString section = Options->BettaTesting() ? QStringLiteral("UPDATES_BETTA") : QStringLiteral("UPDATES");
    const QString last = list.ReadString(section, QStringLiteral("LastVersion"), QString());
    // A missing section or key reads as empty and means no update. Versions are compared for
    // equality only, not for which is newer.
    if (last.isEmpty() || last == QString::fromLatin1(version))
        return;

    show();
    UpdateLabel->setText(OfferText);
    UpdateLabel->setToolTip(list.ReadString(section, QStringLiteral("UpdateInfo"), QString()));
    UpdateButton->setText(QStringLiteral("Загрузить"));
    UpdateButton->show();
    UpdateProgressBar->hide();

    if (!TUpdatePackage::HasPublicKey()) {
        // Nothing unsigned is fetched or started; the deployment must name the key.
        QString text = TUpdatePackage::NoKeyText();
        text[0] = text[0].toUpper();
        UpdateLabel->setText(text);
        UpdateButton->hide();
        Log().Error(text, QStringLiteral("TKassaStartForm.InstallUpdates"));
        return;
    }
    const QString hash = list.ReadString(section, QStringLiteral("HASH"), QString()).trimmed().toUpper();
    const QString url = list.ReadString(section, QStringLiteral("UpdateFile"), QString()).trimmed();
    const QString signature = list.ReadString(section, QStringLiteral("Signature"), QString()).trimmed();
    // The tests run from cheap to costly and stop at the first failure. A missing file, a link, an
    // empty listed sum, a wrong sum or a refused signature all lead on to the download branch
    // below.
    if (QFileInfo(exe).isFile() && !QFileInfo(exe).isSymLink() && !hash.isEmpty() && readHash(exe) == hash &&
        TUpdatePackage::Verify(exe, signature).isEmpty()) {
        UpdateLabel->setText(DownloadedText);
        UpdateButton->setText(QStringLiteral("Установить"));
        // This holds for a manual call too: the bar then shows the install button, and a later
        // call has to start the install.
        if (saleScreenBusy())
            return;
        // With AutoUpdate on, automatic calls that find the count at 0, 1 and 2 ask first and
        // raise it; the next one finds 3 and installs without asking. Nothing in this class sets
        // the count back.
        if (Manual || (Options->AutoUpdate() && fSetupTryCount >= 3)) {
            install(exe, signature);
        } else if (Options->AutoUpdate()) {
            ++fSetupTryCount;
            // The answer may come after the bar has been destroyed; the guarded pointer is then
            // null and the install is skipped.
            QPointer<TUpdateToolBar> self(this);
            ShowOkCancelDialog(QStringLiteral("Сейчас программа закроется и запустится программа обновления.\r\n"
                                              "В следующем окне, необходимо согласиться с предлагаемыми изменениями"),
                               window(), [self, exe, signature] {
                                   if (self)
                                       self->install(exe, signature);
                               });
        }
        return;
    }
    // The key joins all three values, so a list with a new address, sum or signature counts as a
    // fresh attempt and is fetched automatically again.
    const QString attempt = url + u'\n' + hash + u'\n' + signature;
    if (Manual || (Options->AutoUpdate() && !m_failedDownloads.contains(attempt)))
        startDownload(exe, url, hash, signature);
}

void TUpdateToolBar::startDownload(const QString &exe, const QString &url, const QString &hash,
                                   const QString &signature)
{
    show();
    UpdateButton->hide();
    UpdateProgressBar->setValue(0);
    UpdateProgressBar->show();
    UpdateLabel->setText(QStringLiteral("Идет загрузка обновления..."));

    auto *thread = new TDownloadThread(this);
    thread->Filename = exe;
    thread->url = url;
    // An empty sum matches nothing, so nothing unchecked is ever kept.
    thread->ExpectedMD5 = hash;
    thread->Signature = signature;
    thread->RequireHTTPS = true;
    thread->onDownloadProgress = [this](int progress) { UpdateProgressBar->setValue(progress); };
    const QString attempt = url + u'\n' + hash + u'\n' + signature;
    // On success InstallUpdates reads the list anew and checks the file before offering it. On
    // failure only a wrong sum or a rejected update is remembered; other errors, such as a lost
    // connection, leave automatic calls free to try again.
    thread->onDownloadEnd = [this, attempt](bool success, const QString &error) {
        DownloadThread = nullptr;
        UpdateProgressBar->hide();
        if (success) {
            InstallUpdates(false);
            return;
        }
        // The same list would fetch the same refused file again.
        if (error == TDownloadThread::SumMismatchText() || error.startsWith(QStringLiteral("обновление отклонено")))
            m_failedDownloads.insert(attempt);
        UpdateLabel->setText(ErrorText + error);
        Log().Error(UpdateLabel->text(), QStringLiteral("OnDownloadEnd"));
        UpdateButton->setText(QStringLiteral("Загрузить"));
        UpdateButton->show();
    };
    DownloadThread = thread;
    // Started last, once the target, the expected values and both callbacks are in place.
    thread->Start();
}

void TUpdateToolBar::install(const QString &exe, const QString &signature)
{
    // Checked again right before the start: the file may have changed since.
    const QString refused = TUpdatePackage::Verify(exe, signature);
    // An empty text from Verify means accepted. Both a refusal and a failed start end in the
    // message below, and onInstallStarted runs only after the installer has really started.
    QString error = refused;
    if (refused.isEmpty()) {
        Log().Info(QStringLiteral("Начинаем установку обновления ") + exe);
        if (TUpdatePackage::StartInstaller(exe, error)) {
            if (onInstallStarted)
                onInstallStarted();
            return;
        }
    }
    const QString text = QStringLiteral("Обновление не установлено: ") + error;
    Log().Error(text, QStringLiteral("TKassaStartForm.InstallUpdates"));
    (new TMessageDialogForm(text, false, window(), TProc()))->Show();
}
