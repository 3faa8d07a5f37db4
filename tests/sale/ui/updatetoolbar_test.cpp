#include "sale/ui/updatetoolbar.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/net/curlhandle.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "kit/waitfor.h"
#include "kit/files.h"
#include "kit/httpstandin.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "saleuitest.h"
#include "services/downloadthread.h"
#include "services/updatepackage.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <sodium.h>

namespace {

// 13 bytes of prefix and 300000 of filler make 300013 bytes, which is well over the 100000-byte
// limit that ABodyOverTheLimitIsRefused sets.
const QByteArray Installer = QByteArray("MZ-installer-") + QByteArray(300000, 'x');

QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The publisher's key pair of a test: the public half goes into the
// deployment, the secret half signs what the stand-in serves.
struct Publisher {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    Publisher()
    {
        // sodium_init returns 1 when the library is already initialised, which happens as soon as
        // a second Publisher is made, so only a negative result is a failure.
        if (sodium_init() < 0)
            throw std::runtime_error("sodium");
        crypto_sign_keypair(pk, sk);
    }
    // The length is given by sizeof because a raw key may contain zero bytes, at which a plain C
    // string would end. The 32 bytes become 64 hex digits.
    QString publicKey() const { return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toHex()); }
    QString sign(const QByteArray &bytes) const
    {
        unsigned char sig[crypto_sign_BYTES];
        // The signature is detached, so the signed bytes stay as they are. Its length always
        // equals crypto_sign_BYTES, hence the nullptr for the length result.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                             static_cast<unsigned long long>(bytes.size()), sk);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sig), sizeof sig).toHex());
    }
};

// Polls the condition while the Qt event loop keeps running, so that queued calls from the
// download can be delivered to the bar. A timeout gives false and does not fail the test by
// itself, so callers wrap it in ASSERT_TRUE.
template <typename Done>
bool waitFor(Done done, int ms = kit::WaitTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(10);
    // Asked once more after the loop, so a condition that came true during the last wait still
    // counts.
    return done();
}

class UpdateTest : public saleui::SettingsScreenTest {
protected:
    // Declared before host because members are destroyed in reverse order: host goes first and
    // deletes its child bar while the server still exists.
    kit::HttpStandIn server{kit::HttpStandIn::Tls::SelfSigned};
    QWidget host;
    TUpdateToolBar *bar = nullptr;
    Publisher publisher;
    kit::TempDir deployment;

    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        setPublicKey(publisher.publicKey());
        // The server signs its own certificate, so without this the verified downloads would fail
        // as the "untrusted certificate" case does.
        TCurlHandle::SetTestTrustedCertificate(server.certificatePem());
        server.on("GET", "/updates.exe", kit::HttpReply(200, Installer, "application/octet-stream"));
        host.resize(1024, 100);
        bar = new TUpdateToolBar(&host);
        bar->resize(1024, 80);
        host.show();
    }
    void TearDown() override
    {
        // Lets a running transfer finish before the certificate, clock and deployment are taken
        // from under it. It covers just the fixture's bar; a test that makes a bar of its own has
        // to wait for that one itself.
        waitFor([this] { return !bar->DownloadThread; });
        for (auto *d : dialogs())
            delete d;
        // The certificate, the test clock and the deployment file name are set through static
        // calls and outlive the fixture object, so they are put back here for the next test.
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        DateTimeUtils::SetTestNow(QDateTime());
        TDeployment::SetFileName(QString());
        SettingsScreenTest::TearDown();
    }
    void setPublicKey(const QString &key)
    {
        // Rewrites the same file and then names it again, so the key can also be changed in the
        // middle of a test, as WithoutAPublicKeyNoUpdateIsTaken does.
        kit::writeFile(deployment.path() + "/deployment.ini", ("[UPDATES]\nPublicKey=" + key + "\n").toUtf8());
        TDeployment::SetFileName(deployment.path() + "/deployment.ini");
    }

    // UpdatesFolder() has to end with a separator, since the file name is appended directly.
    QString exe() const { return TUpdateToolBar::UpdatesFolder() + "updates.exe"; }
    // The list as the publisher writes it: the sum and the signature of the
    // installer (Installer unless told otherwise).
    void writeList(const QString &lastVersion, const QString &hash, const QString &path = "/updates.exe",
                   const std::optional<QString> &signature = std::nullopt, const QString &base = QString())
    {
        // The hash is written as given and not computed. Without a signature argument the line
        // holds the signature of Installer, even if the path serves other bytes; the forged case
        // relies on that. An empty string passed in is not the same as nullopt: it is written as
        // it stands and leaves the signature blank.
        kit::writeFile(TUpdateToolBar::UpdatesFolder() + "updates.ini",
                       ("[UPDATES]\nLastVersion=" + lastVersion + "\nUpdateInfo=Новая версия\nUpdateFile=" +
                        (base.isEmpty() ? server.baseUrl() : base) + path + "\nHASH=" + hash +
                        "\nSignature=" + signature.value_or(publisher.sign(Installer)) + "\n")
                           .toUtf8());
    }
    // findChildren searches the whole tree below host, so dialogs owned by a bar inside host are
    // found too.
    QList<TMessageDialogForm *> dialogs() const { return host.findChildren<TMessageDialogForm *>(); }
    QString dialogText() const { return dialogs().isEmpty() ? QString() : dialogs().last()->Title->text() + dialogs().last()->MessageMemo->toPlainText(); }
    void closeDialogs()
    {
        // Plain delete removes a dialog from host's children at once, so the next dialogs() call
        // no longer sees it. The loop walks a list of pointers that was collected beforehand,
        // which the deletions do not change.
        for (auto *d : dialogs())
            delete d;
    }
};

TEST_F(UpdateTest, NothingShowsWithoutANewerVersion)
{
    bar->InstallUpdates(false);
    EXPECT_TRUE(bar->isHidden());   // no list at all
    // Two lists that hold no newer version: one whose LastVersion is blank and one that names
    // exactly the current version. The installer's sum is right in both, so the version alone
    // keeps the bar hidden.
    for (const QString &last : {QString(), QString::fromLatin1(version)}) {
        writeList(last, md5Of(Installer));
        bar->InstallUpdates(false);
        EXPECT_TRUE(bar->isHidden()) << last.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

// The installer here is a small script that records how it was started.
TEST_F(UpdateTest, PresentInstallerIsOfferedThriceThenStartedSilently)
{
    const QString record = deployment.path() + "/started.txt";
    // The script writes its arguments to the record file, and echo adds a line end. A start with
    // /SILENT therefore leaves "/SILENT\n" there.
    const QByteArray installer = "#!/bin/sh\necho \"$@\" > '" + record.toUtf8() + "'\n";
    kit::writeFile(exe(), installer);
    writeList("1.16.0.0", md5Of(installer).toLower(), "/updates.exe", publisher.sign(installer));
    int closes = 0;
    bar->onInstallStarted = [&closes] { ++closes; };
    // The first three runs each raise fSetupTryCount by one and show a dialog. The dialog is
    // deleted after each round, so a size of 1 means that this run opened it.
    for (int run = 1; run <= 3; ++run) {
        bar->InstallUpdates(false);
        EXPECT_EQ(bar->fSetupTryCount, run);
        EXPECT_EQ(bar->UpdateLabel->text(), "Обновление загружено. Установите");
        EXPECT_EQ(bar->UpdateButton->text(), "Установить");
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_TRUE(dialogText().contains("Сейчас программа закроется и запустится программа обновления."));
        closeDialogs();
    }
    // Three offers have passed and still nothing was started; the fourth run below starts the
    // installer without a dialog and leaves the count at 3.
    EXPECT_FALSE(QFileInfo::exists(record));
    bar->InstallUpdates(false);
    EXPECT_EQ(bar->fSetupTryCount, 3);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(closes, 1);   // the menu closes without asking
    // The leading bar is the separator of "tag|message", so this line was logged with an empty
    // tag.
    EXPECT_TRUE(logLines.contains("|Начинаем установку обновления " + exe()));
    // The installer runs as a separate process, and the shell creates the record file before echo
    // fills it. Waiting for the content instead of for the file avoids reading it too early.
    ASSERT_TRUE(waitFor([&] { return kit::readFile(record) == "/SILENT\n"; })) << kit::readFile(record).toStdString();
    EXPECT_EQ(server.requestCount(), 0);
}

// The file changed after it was checked, or the list's signature is not
// the publisher's: nothing is started.
TEST_F(UpdateTest, AnInstallerThatIsNotSignedIsNeverStarted)
{
    const QString record = deployment.path() + "/started.txt";
    const QByteArray installer = "#!/bin/sh\necho \"$@\" > '" + record.toUtf8() + "'\n";
    // A second, valid key pair: its signature is well formed and fits the bytes, but does not
    // belong to the public key in the deployment file.
    Publisher stranger;
    struct Case {
        const char *name;
        QString signature;
    } cases[] = {{"someone else's signature", stranger.sign(installer)},
                 {"no signature", ""},
                 {"garbled signature", "zz"}};
    int closes = 0;
    bar->onInstallStarted = [&closes] { ++closes; };
    kit::writeFile(exe(), installer);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The server offers the same script that is already on disk, and the list holds its
        // correct sum. Each case can thus fail on the signature alone, both for the present file
        // and for the fetched one.
        server.on("GET", "/updates.exe", kit::HttpReply(200, installer, "application/octet-stream"));
        writeList("1.16.0.0", md5Of(installer), "/updates.exe", c.signature);
        TUpdateToolBar fresh(&host);
        fresh.onInstallStarted = [&closes] { ++closes; };
        fresh.UpdateButtonClick();   // the present file does not pass: fetched again, refused again
        // The bar lives on the stack of this pass, so its transfer must be over before the closing
        // brace destroys it.
        ASSERT_TRUE(waitFor([&] { return !fresh.DownloadThread; }));
        EXPECT_TRUE(fresh.UpdateLabel->text().contains("обновление отклонено")) << fresh.UpdateLabel->text().toStdString();
        EXPECT_EQ(fresh.UpdateButton->text(), "Загрузить");
    }
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(QFileInfo::exists(record));
}

TEST_F(UpdateTest, RecentSaleActivityOnlyShowsTheDownloadedState)
{
    kit::writeFile(exe(), Installer);
    writeList("1.16.0.0", md5Of(Installer));
    const QDateTime now = QDateTime::currentDateTime();
    // Freezes the clock, so the ages of 120 and 300 seconds used below are exact however long the
    // test takes.
    DateTimeUtils::SetTestNow(now);
    Options->KassaFormShowed = true;
    QDateTime activity = now.addSecs(-120);
    // The lambda captures the variable by reference, so assigning activity later changes what the
    // bar reads without setting the callback again.
    bar->KassaFormLastActivity = [&activity] { return activity; };
    bar->InstallUpdates(false);
    EXPECT_EQ(bar->UpdateLabel->text(), "Обновление загружено. Установите");
    EXPECT_EQ(bar->fSetupTryCount, 0);
    EXPECT_TRUE(dialogs().isEmpty());
    // Exactly 300 seconds of quiet is enough for the offer, while 120 was not, so the limit lies
    // above 120 and includes 300.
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
    // With a valid installer already on disk the automatic run still opens no dialog, so the
    // switch holds back the offer to install as well as the download.
    kit::writeFile(exe(), Installer);
    bar->InstallUpdates(false);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UpdateTest, DownloadOverVerifiedTlsThenOffersTheInstall)
{
    writeList("1.16.0.0", md5Of(Installer));
    bar->InstallUpdates(false);
    // The thread is there as soon as InstallUpdates returns. Its end arrives through the event
    // loop, which is why the label and progress bar can be checked before the wait.
    ASSERT_TRUE(bar->DownloadThread);
    EXPECT_EQ(bar->UpdateLabel->text(), "Идет загрузка обновления...");
    EXPECT_FALSE(bar->UpdateProgressBar->isHidden());
    ASSERT_TRUE(waitFor([this] { return !bar->DownloadThread; }));
    EXPECT_EQ(kit::readFile(exe()), Installer);
    EXPECT_EQ(bar->UpdateProgressBar->value(), 100);
    EXPECT_EQ(bar->fSetupTryCount, 1);   // the end of the download ran the check again
    EXPECT_EQ(dialogs().size(), 1);
    // The check that follows the download finds a file that fits the list, so it offers the
    // install and does not fetch a second time.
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
        // True where the transfer itself failed (status, certificate, redirect), and false where
        // the body arrived whole but its sum or signature was refused. Repeating the latter on
        // each automatic run would fetch the same bytes again for nothing.
        bool fetchedAgainAutomatically;
    };
    server.on("GET", "/missing.exe", kit::HttpReply(404, "нет"));
    // A hostile server: to plain HTTP, a body signed by someone else.
    kit::HttpStandIn plain;
    plain.on("GET", "/updates.exe", kit::HttpReply(200, Installer, "application/octet-stream"));
    // The redirect is served over trusted TLS and points to the plain server, which does hold the
    // right installer. The case fails because of the kind of address, not because of a missing
    // file.
    kit::HttpReply down(302, "");
    down.headers.append({"Location", (plain.baseUrl() + "/updates.exe").toUtf8()});
    server.on("GET", "/down.exe", down);
    // One extra byte gives a body with a sum of its own. The list carries md5Of(forged), so the
    // sum passes, while writeList still signs Installer, so the signature does not fit.
    const QByteArray forged = Installer + "!";
    server.on("GET", "/forged.exe", kit::HttpReply(200, forged, "application/octet-stream"));
    const QList<Case> cases = {
        {"http error", "/missing.exe", md5Of(Installer), true, "404", true},
        {"untrusted certificate", "/updates.exe", md5Of(Installer), false, "Сертификат", true},
        {"sum never matches", "/updates.exe", md5Of("other"), true, "контрольная сумма", false},
        {"no sum at all", "/updates.exe", "", true, "контрольная сумма", false},
        {"redirect to plain http", "/down.exe", md5Of(Installer), true, "незащищённый адрес", true},
        {"whole but not signed by the publisher", "/forged.exe", md5Of(forged), true, "подпись файла не прошла", false},
    };
    // "old" does not match any listed sum, so each run has a reason to download, and it shows
    // whether a refused body was ever put in its place.
    kit::writeFile(exe(), "old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for each case, because a bar remembers that a body was refused and then no
        // longer fetches it automatically.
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
        // The text shown to the operator is also logged, word for word, under the tag
        // OnDownloadEnd.
        EXPECT_TRUE(linesTagged("OnDownloadEnd").contains(fresh.UpdateLabel->text()));
        EXPECT_EQ(kit::readFile(exe()), "old");   // nothing unchecked replaces the file
        EXPECT_EQ(plain.requestCount(), 0);
        EXPECT_TRUE(dialogs().isEmpty());
        fresh.InstallUpdates(false);
        EXPECT_EQ(bool(fresh.DownloadThread), c.fetchedAgainAutomatically);
        // If the automatic run did start a transfer, it has to end before the click. Otherwise the
        // check after the click could see that older thread and prove nothing.
        ASSERT_TRUE(waitFor([&] { return !fresh.DownloadThread; }));
        fresh.UpdateButtonClick();   // the operator may always try again
        EXPECT_TRUE(fresh.DownloadThread);
        ASSERT_TRUE(waitFor([&] { return !fresh.DownloadThread; }));
    }
}

// Each control of the bar, in each state it goes through: its caption, whether
// it shows, and what a tap on it reaches.
TEST_F(UpdateTest, EveryControlOfTheBarShowsItsCaptionAndReachesItsHandler)
{
    enum class Tap { Label, Button, Close };
    enum class Outcome { Nothing, Downloads, Hidden };
    // One row is one walk: reach brings a new bar into a state, the next five fields say what it
    // must show there, and tap and outcome say which control is pressed and what follows.
    struct Row {
        const char *state;
        std::function<void(TUpdateToolBar &)> reach;
        QString label;   // the label's text starts with it
        bool buttonShown;
        QString button;
        bool progressShown;
        Tap tap;
        Outcome outcome;
    };
    server.on("GET", "/missing.exe", kit::HttpReply(404, "нет"));
    // With automatic updates off, InstallUpdates(false) stops at the offer, which leaves the bar
    // in a state where a tap starts the download.
    const auto offered = [this](TUpdateToolBar &b) {
        Options->SetAutoUpdate(false);
        writeList("1.16.0.0", md5Of(Installer));
        b.InstallUpdates(false);
    };
    const auto downloaded = [this](TUpdateToolBar &b) {
        kit::writeFile(exe(), Installer);
        writeList("1.16.0.0", md5Of(Installer));
        // Worked on the sale screen two minutes ago: the install waits.
        DateTimeUtils::SetTestNow(QDateTime::currentDateTime());
        Options->KassaFormShowed = true;
        b.KassaFormLastActivity = [] { return DateTimeUtils::Now().addSecs(-120); };
        b.InstallUpdates(false);
    };
    const auto failed = [this](TUpdateToolBar &b) {
        writeList("1.16.0.0", md5Of(Installer), "/missing.exe");
        b.InstallUpdates(true);
        // A failed ASSERT leaves just this lambda, not the test. The loop therefore looks at
        // HasFatalFailure() after calling reach.
        ASSERT_TRUE(kit::waitUntil([&b] { return !b.DownloadThread; }));
    };
    const auto downloading = [this](TUpdateToolBar &b) {
        writeList("1.16.0.0", md5Of(Installer));
        b.InstallUpdates(true);   // the end arrives through the event loop, later
    };
    // In the "failed, the button" row the list still points to /missing.exe, so the new attempt
    // fails as well. Downloads means that a transfer was started and reached the server, not that
    // it succeeded.
    const QList<Row> rows = {
        {"offered, the label", offered, "Доступно обновление программы!", true, "Загрузить", false, Tap::Label, Outcome::Downloads},
        {"offered, the button", offered, "Доступно обновление программы!", true, "Загрузить", false, Tap::Button, Outcome::Downloads},
        {"offered, close", offered, "Доступно обновление программы!", true, "Загрузить", false, Tap::Close, Outcome::Hidden},
        {"downloading", downloading, "Идет загрузка обновления...", false, "Загрузить", true, Tap::Close, Outcome::Hidden},
        {"downloaded", downloaded, "Обновление загружено. Установите", true, "Установить", false, Tap::Close, Outcome::Hidden},
        {"failed, the button", failed, "Ошибка загрузки обновления:", true, "Загрузить", false, Tap::Button, Outcome::Downloads},
        {"failed, close", failed, "Ошибка загрузки обновления:", true, "Загрузить", false, Tap::Close, Outcome::Hidden},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.state);
        // Undoes what the previous row left. A row that downloaded may have left a valid
        // installer, and with it on disk the next row could not reach the "offered" state.
        QFile::remove(exe());
        Options->SetAutoUpdate(true);
        Options->KassaFormShowed = false;
        DateTimeUtils::SetTestNow(QDateTime());
        TUpdateToolBar fresh(&host);
        fresh.resize(1024, 80);
        // Before any state: hidden, with the bar's first texts.
        EXPECT_TRUE(fresh.isHidden());
        EXPECT_EQ(fresh.UpdateLabel->text(), "Есть обновление");
        EXPECT_EQ(fresh.UpdateButton->text(), "Загрузить");
        EXPECT_EQ(fresh.findChild<QProgressBar *>("UpdateProgressBar"), fresh.UpdateProgressBar);
        r.reach(fresh);
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(fresh.isHidden());
        EXPECT_TRUE(fresh.UpdateLabel->text().startsWith(r.label)) << fresh.UpdateLabel->text().toStdString();
        // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on
        // the bar and host around it.
        EXPECT_EQ(!fresh.UpdateButton->isHidden(), r.buttonShown);
        EXPECT_EQ(fresh.UpdateButton->text(), r.button);
        EXPECT_EQ(!fresh.UpdateProgressBar->isHidden(), r.progressShown);
        EXPECT_EQ(fresh.UpdatesCloseButton->text(), "Закрыть");
        EXPECT_FALSE(fresh.UpdatesCloseButton->isHidden());
        for (QWidget *w : {static_cast<QWidget *>(fresh.UpdateButton), static_cast<QWidget *>(fresh.UpdatesCloseButton)})
            EXPECT_GE(w->minimumHeight(), 48);
        Options->KassaFormShowed = false;
        // Taken after reach, because the "failed" state has already sent a request of its own that
        // must not count for the tap.
        const int requests = server.requestCount();
        switch (r.tap) {
        case Tap::Label: QTest::mouseClick(fresh.UpdateLabel, Qt::LeftButton); break;
        case Tap::Button: QTest::mouseClick(fresh.UpdateButton, Qt::LeftButton); break;
        case Tap::Close: QTest::mouseClick(fresh.UpdatesCloseButton, Qt::LeftButton); break;
        }
        if (r.outcome == Outcome::Downloads) {
            EXPECT_TRUE(fresh.DownloadThread);
            EXPECT_EQ(fresh.UpdateLabel->text(), "Идет загрузка обновления...");
        }
        if (r.outcome == Outcome::Hidden) {
            EXPECT_TRUE(fresh.isHidden());
        }
        // The bar is destroyed at the end of this pass, so the transfer has to be over. The wait
        // also gives the request time to arrive before it is counted.
        ASSERT_TRUE(kit::waitUntil([&fresh] { return !fresh.DownloadThread; }));
        if (r.outcome == Outcome::Downloads) {
            EXPECT_GT(server.requestCount(), requests);
        }
        // A finished download can leave an install dialog under host, which outlives this pass.
        closeDialogs();
    }
    DateTimeUtils::SetTestNow(QDateTime());
}

TEST_F(UpdateTest, AnAddressWithoutTlsIsNotFetched)
{
    kit::HttpStandIn plain;
    plain.on("GET", "/updates.exe", kit::HttpReply(200, Installer, "application/octet-stream"));
    kit::writeFile(exe(), "old");
    writeList("1.16.0.0", md5Of(Installer), "/updates.exe", std::nullopt, plain.baseUrl());
    bar->UpdateButtonClick();
    ASSERT_TRUE(waitFor([this] { return !bar->DownloadThread; }));
    EXPECT_TRUE(bar->UpdateLabel->text().contains("https://")) << bar->UpdateLabel->text().toStdString();
    // The plain server could have delivered the correct installer. A count of 0 shows that the
    // address was refused before a connection carried a request.
    EXPECT_EQ(plain.requestCount(), 0);
    EXPECT_EQ(kit::readFile(exe()), "old");
}

// "updates.exe" made a link to a file elsewhere: the download replaces the
// link with the installer and leaves that file alone.
TEST_F(UpdateTest, ALinkInPlaceOfTheInstallerIsReplacedNotWrittenThrough)
{
    kit::TempDir outside;
    const QString victim = outside.path() + "/victim.txt";
    kit::writeFile(victim, "keep me");
    // QFile::link does not create missing folders, and writeList, which also writes there, comes
    // later.
    QDir().mkpath(TUpdateToolBar::UpdatesFolder());
    // The existing file comes first and the new link second. Read through the link, the installer
    // is "keep me", which does not match the listed sum, so the bar has to download.
    ASSERT_TRUE(QFile::link(victim, exe()));
    writeList("1.16.0.0", md5Of(Installer));
    bar->UpdateButtonClick();
    ASSERT_TRUE(waitFor([this] { return !bar->DownloadThread; }));
    EXPECT_EQ(kit::readFile(victim), "keep me");
    EXPECT_FALSE(QFileInfo(exe()).isSymLink());
    EXPECT_EQ(kit::readFile(exe()), Installer);
    EXPECT_EQ(bar->UpdateLabel->text(), "Обновление загружено. Установите");
}

TEST_F(UpdateTest, WithoutAPublicKeyNoUpdateIsTaken)
{
    for (const QString &key : {QString(), QStringLiteral("  ")}) {
        setPublicKey(key);
        writeList("1.16.0.0", md5Of(Installer));
        bar->UpdateButtonClick();
        EXPECT_FALSE(bar->DownloadThread);
        EXPECT_EQ(bar->UpdateLabel->text(), "Обновление отклонено: в deployment.ini не задан открытый ключ подписи "
                                            "обновлений ([UPDATES] PublicKey)");
        // A new attempt could not help while the key is not set, so the button is hidden here,
        // unlike after a failed download.
        EXPECT_TRUE(bar->UpdateButton->isHidden());
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_NE(TUpdatePackage::Verify(exe(), publisher.sign(Installer)), "");
}

// A body over the limit stops the transfer: nothing is kept, nothing was
// held whole in memory.
TEST(DownloadThread, ABodyOverTheLimitIsRefused)
{
    kit::SettingsScope settings;
    kit::HttpStandIn server;
    server.on("GET", "/big.exe", kit::HttpReply(200, Installer, "application/octet-stream"));
    kit::TempDir dir;
    kit::writeFile(dir.path() + "/big.exe", "old");
    QObject receiver;
    // ok starts as true, so the later EXPECT_FALSE can pass just because the callback reported a
    // failure.
    bool ended = false, ok = true;
    QString error;
    auto *thread = new TDownloadThread(&receiver);
    thread->Filename = dir.path() + "/big.exe";
    thread->url = server.baseUrl() + "/big.exe";
    thread->MaxBytes = 100000;
    // The callback writes to locals of the test by reference, so the test must wait for ended
    // before it returns.
    thread->onDownloadEnd = [&](bool success, const QString &text) { ended = true, ok = success, error = text; };
    thread->Start();
    ASSERT_TRUE(waitFor([&] { return ended; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, TDownloadThread::TooLargeText(100000));
    EXPECT_EQ(kit::readFile(dir.path() + "/big.exe"), "old");
    // The folder holds the old file and nothing else, so the part received before the limit was
    // not left under another name either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.exe"});
}

// Without a length nothing tells how far it got: 0 until the end, never 100.
TEST(DownloadThread, ABodyWithoutALengthReportsNoProgressThenItsEnd)
{
    kit::SettingsScope settings;
    kit::HttpStandIn server;
    const QByteArray body(200000, 'x');
    kit::HttpReply chunked(200, body, "application/octet-stream");
    // A chunked reply carries no Content-Length. The body is the same 200000 bytes as in
    // sized.exe, so the two passes differ in the known length alone.
    chunked.chunked = true;
    server.on("GET", "/chunked.exe", chunked);
    server.on("GET", "/sized.exe", kit::HttpReply(200, body, "application/octet-stream"));
    kit::TempDir dir;
    for (const char *name : {"chunked.exe", "sized.exe"}) {
        SCOPED_TRACE(name);
        QObject receiver;
        bool ended = false, ok = false;
        QList<int> progress;
        auto *thread = new TDownloadThread(&receiver);
        const QString file = dir.path() + '/' + name;
        thread->Filename = file;
        thread->url = server.baseUrl() + '/' + name;
        thread->onDownloadProgress = [&](int value) { progress << value; };
        thread->onDownloadEnd = [&](bool success, const QString &) { ended = true, ok = success; };
        thread->Start();
        ASSERT_TRUE(waitFor([&] { return ended; }));
        EXPECT_TRUE(ok);
        EXPECT_EQ(kit::readFile(file), body);
        // Guards last() below, which must not be called on an empty list.
        ASSERT_FALSE(progress.isEmpty());
        if (QByteArray(name) == "chunked.exe")
            EXPECT_EQ(progress, QList<int>{0});
        else
            EXPECT_EQ(progress.last(), 100);
    }
}

TEST(DownloadThread, HoldsTheUpdateLockWhileItTransfers)
{
    kit::SettingsScope settings;
    kit::HttpStandIn server;
    kit::HttpReply slow(200, Installer, "application/octet-stream");
    // Holds the reply back for 400 ms, which leaves time to test the lock while the transfer is
    // still open.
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
    // A request that has reached the server shows that the transfer is under way. Trying the lock
    // earlier could come before the thread has taken it.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_FALSE(Critical->UpdateCriticalSection.tryLock());
    ASSERT_TRUE(waitFor([&] { return ended; }));
    EXPECT_TRUE(ok);   // no sum asked: a status below 300 is success
    EXPECT_EQ(kit::readFile(dir.path() + "/slow.exe"), Installer);
    EXPECT_TRUE(Critical->UpdateCriticalSection.tryLock());
    // The successful tryLock above made the test the owner, so it has to release the lock for
    // whoever needs it next.
    Critical->UpdateCriticalSection.unlock();
}

} // namespace
