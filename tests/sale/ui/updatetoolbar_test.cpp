#include "sale/ui/updatetoolbar.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/net/curlhandle.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "kit/waitfor.h"
#include "kit/files.h"
#include "kit/httpstandin.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "saleuitest.h"
#include "services/downloadthread.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const QByteArray Installer = QByteArray("MZ-installer-") + QByteArray(300000, 'x');

QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

template <typename Done>
bool waitFor(Done done, int ms = kit::WaitTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

class UpdateTest : public saleui::SettingsScreenTest {
protected:
    kit::HttpStandIn server{kit::HttpStandIn::Tls::SelfSigned};
    QWidget host;
    TUpdateToolBar *bar = nullptr;

    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        TCurlHandle::SetTestTrustedCertificate(server.certificatePem());
        server.on("GET", "/updates.exe", kit::HttpReply(200, Installer, "application/octet-stream"));
        host.resize(1024, 100);
        bar = new TUpdateToolBar(&host);
        bar->resize(1024, 80);
        host.show();
    }
    void TearDown() override
    {
        waitFor([this] { return !bar->DownloadThread; });
        for (auto *d : dialogs())
            delete d;
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        DateTimeUtils::SetTestNow(QDateTime());
        SettingsScreenTest::TearDown();
    }

    QString exe() const { return TUpdateToolBar::UpdatesFolder() + "updates.exe"; }
    void writeList(const QString &lastVersion, const QString &hash, const QString &path = "/updates.exe")
    {
        kit::writeFile(TUpdateToolBar::UpdatesFolder() + "updates.ini",
                       ("[UPDATES]\nLastVersion=" + lastVersion + "\nUpdateInfo=Новая версия\nUpdateFile=" +
                        server.baseUrl() + path + "\nHASH=" + hash + "\n")
                           .toUtf8());
    }
    QList<TMessageDialogForm *> dialogs() const { return host.findChildren<TMessageDialogForm *>(); }
    QString dialogText() const { return dialogs().isEmpty() ? QString() : dialogs().last()->Title->text() + dialogs().last()->MessageMemo->toPlainText(); }
    void closeDialogs()
    {
        for (auto *d : dialogs())
            delete d;
    }
};

TEST_F(UpdateTest, NothingShowsWithoutANewerVersion)
{
    bar->InstallUpdates(false);
    EXPECT_TRUE(bar->isHidden());   // no list at all
    for (const QString &last : {QString(), QString::fromLatin1(version)}) {
        writeList(last, md5Of(Installer));
        bar->InstallUpdates(false);
        EXPECT_TRUE(bar->isHidden()) << last.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UpdateTest, PresentInstallerIsOfferedThriceThenReportedNeverRun)
{
    kit::writeFile(exe(), Installer);
    writeList("1.16.0.0", md5Of(Installer).toLower());
    for (int run = 1; run <= 3; ++run) {
        bar->InstallUpdates(false);
        EXPECT_EQ(bar->fSetupTryCount, run);
        EXPECT_EQ(bar->UpdateLabel->text(), "Обновление загружено. Установите");
        EXPECT_EQ(bar->UpdateButton->text(), "Установить");
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_TRUE(dialogText().contains("Сейчас программа закроется и запустится программа обновления."));
        closeDialogs();
    }
    bar->InstallUpdates(false);
    EXPECT_EQ(bar->fSetupTryCount, 3);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogText().contains(exe())) << dialogText().toStdString();
    EXPECT_TRUE(dialogText().contains("администратор"));
    EXPECT_TRUE(host.isVisible());   // the program does not close to "update"
    EXPECT_TRUE(logLines.contains("|Начинаем установку обновления " + exe()));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UpdateTest, RecentSaleActivityOnlyShowsTheDownloadedState)
{
    kit::writeFile(exe(), Installer);
    writeList("1.16.0.0", md5Of(Installer));
    const QDateTime now = QDateTime::currentDateTime();
    DateTimeUtils::SetTestNow(now);
    Options->KassaFormShowed = true;
    QDateTime activity = now.addSecs(-120);
    bar->KassaFormLastActivity = [&activity] { return activity; };
    bar->InstallUpdates(false);
    EXPECT_EQ(bar->UpdateLabel->text(), "Обновление загружено. Установите");
    EXPECT_EQ(bar->fSetupTryCount, 0);
    EXPECT_TRUE(dialogs().isEmpty());
    activity = now.addSecs(-5 * 60);
    bar->InstallUpdates(false);
    EXPECT_EQ(bar->fSetupTryCount, 1);
    Options->KassaFormShowed = false;
}

TEST_F(UpdateTest, AutomaticRunWithAutoUpdateOffNeverDownloads)
{
    Options->SetAutoUpdate(false);
    writeList("1.16.0.0", md5Of(Installer));
    bar->InstallUpdates(false);
    EXPECT_EQ(bar->UpdateLabel->text(), "Доступно обновление программы!");
    EXPECT_EQ(bar->UpdateLabel->toolTip(), "Новая версия");
    EXPECT_FALSE(bar->DownloadThread);
    kit::writeFile(exe(), Installer);
    bar->InstallUpdates(false);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UpdateTest, DownloadOverVerifiedTlsThenOffersTheInstall)
{
    writeList("1.16.0.0", md5Of(Installer));
    bar->InstallUpdates(false);
    ASSERT_TRUE(bar->DownloadThread);
    EXPECT_EQ(bar->UpdateLabel->text(), "Идет загрузка обновления...");
    EXPECT_FALSE(bar->UpdateProgressBar->isHidden());
    ASSERT_TRUE(waitFor([this] { return !bar->DownloadThread; }));
    EXPECT_EQ(kit::readFile(exe()), Installer);
    EXPECT_EQ(bar->UpdateProgressBar->value(), 100);
    EXPECT_EQ(bar->fSetupTryCount, 1);   // the end of the download ran the check again
    EXPECT_EQ(dialogs().size(), 1);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UpdateTest, FailedDownloadsAreReportedAndOfferedAgain)
{
    struct Case {
        const char *name;
        QString path;
        QString hash;
        bool trusted;
        QString error;
        bool fetchedAgainAutomatically;
    };
    server.on("GET", "/missing.exe", kit::HttpReply(404, "нет"));
    const QList<Case> cases = {
        {"http error", "/missing.exe", md5Of(Installer), true, "404", true},
        {"untrusted certificate", "/updates.exe", md5Of(Installer), false, "Сертификат", true},
        {"sum never matches", "/updates.exe", md5Of("other"), true, "контрольная сумма", false},
        {"no sum at all", "/updates.exe", "", true, "контрольная сумма", false},
    };
    kit::writeFile(exe(), "old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TUpdateToolBar fresh(&host);
        TCurlHandle::SetTestTrustedCertificate(c.trusted ? server.certificatePem() : QByteArray());
        server.clearRequests();
        writeList("1.16.0.0", c.hash, c.path);
        fresh.InstallUpdates(false);
        ASSERT_TRUE(waitFor([&] { return !fresh.DownloadThread; }));
        EXPECT_TRUE(fresh.UpdateLabel->text().startsWith("Ошибка загрузки обновления:"));
        EXPECT_TRUE(fresh.UpdateLabel->text().contains(c.error)) << fresh.UpdateLabel->text().toStdString();
        EXPECT_EQ(fresh.UpdateButton->text(), "Загрузить");
        EXPECT_FALSE(fresh.UpdateButton->isHidden());
        EXPECT_TRUE(linesTagged("OnDownloadEnd").contains(fresh.UpdateLabel->text()));
        EXPECT_EQ(kit::readFile(exe()), "old");   // nothing unchecked replaces the file
        EXPECT_TRUE(dialogs().isEmpty());
        fresh.InstallUpdates(false);
        EXPECT_EQ(bool(fresh.DownloadThread), c.fetchedAgainAutomatically);
        ASSERT_TRUE(waitFor([&] { return !fresh.DownloadThread; }));
        fresh.UpdateButtonClick();   // the operator may always try again
        EXPECT_TRUE(fresh.DownloadThread);
        ASSERT_TRUE(waitFor([&] { return !fresh.DownloadThread; }));
    }
}

TEST(DownloadThread, HoldsTheUpdateLockWhileItTransfers)
{
    kit::SettingsScope settings;
    kit::HttpStandIn server;
    kit::HttpReply slow(200, Installer, "application/octet-stream");
    slow.delayMs = 400;
    server.on("GET", "/slow.exe", slow);
    kit::TempDir dir;
    QObject receiver;
    bool ended = false, ok = false;
    auto *thread = new TDownloadThread(&receiver);
    thread->Filename = dir.path() + "/slow.exe";
    thread->url = server.baseUrl() + "/slow.exe";
    thread->onDownloadEnd = [&](bool success, const QString &) { ended = true, ok = success; };
    thread->Start();
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_FALSE(Critical->UpdateCriticalSection.tryLock());
    ASSERT_TRUE(waitFor([&] { return ended; }));
    EXPECT_TRUE(ok);   // no sum asked: a status below 300 is success
    EXPECT_EQ(kit::readFile(dir.path() + "/slow.exe"), Installer);
    EXPECT_TRUE(Critical->UpdateCriticalSection.tryLock());
    Critical->UpdateCriticalSection.unlock();
}

} // namespace
