#include "core/db/connectiondefs.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "kit/files.h"
#include "egais/utm.h"
#include "egais/workplace/ui/startmasterform.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "kit/waitfor.h"
#include "kit/freeport.h"
#include "kit/httpstandin.h"
#include "program/ui/startscreensenv.h"
#include "uitestkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

using SI = kit::ScriptedInteraction;

// ---- the wizard

QStringList memo(TStartMasterForm &f)
{
    return f.LogsMemo->toPlainText().split('\n');
}

TEST_F(StartScreens, WizardLocalChoiceGoesStraightToTheTestOfThisComputer)
{
    auto *f = new TStartMasterForm;
    f->show();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    EXPECT_TRUE(f->LocalRadioButton->isChecked());
    f->ListBoxItem4Click();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->ConnectTabItem);
    EXPECT_EQ(f->HostEdit->currentText(), "127.0.0.1");
    EXPECT_EQ(f->PortEdit->text(), "8080");
    EXPECT_TRUE(f->InConnect());
    // Entering the page again while the test runs starts no second one.
    f->MainTabControl->setCurrentWidget(f->StartTabItem);
    f->MainTabControl->setCurrentWidget(f->ConnectTabItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
    EXPECT_EQ(memo(*f).first(), "Подключение к УТМ по адресу: http://127.0.0.1:8080");
    uitest::press(f, Qt::Key_Escape);
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
}

struct UtmCase {
    const char *name;
    int kind;   // 0 answers with an id, 1 answers without, 2 a closed port
};

class WizardTest : public StartScreens, public ::testing::WithParamInterface<UtmCase> {};

TEST_P(WizardTest, TestsTheUTMAndShowsWhatItFound)
{
    kit::HttpStandIn utm;
    utm.on("GET", "/diagnosis",
           kit::HttpReply(200, GetParam().kind == 0 ? "<A><CN>030000987654</CN><PKCS11>ok</PKCS11></A>"
                                                    : "<A><PKCS11>ok</PKCS11></A>",
                          "text/xml"));
    const int port = GetParam().kind == 2 ? kit::freePort() : utm.port();
    const QString adres = "http://127.0.0.1:" + QString::number(port);

    // The program has opened its EGAIS database before the frame shows: the
    // frame keeps the UTMs that answered there.
    kit::TempDir dbDir;
    db::ConnectionDefs::instance().clear();
    db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dbDir.filePath("EgaisDB.db")));
    TDBEGAISDataModule().ConnectDB(true);
    QPointer<TUTMConnectFrame> frame = new TUTMConnectFrame;
    auto clearDefs = qScopeGuard([&frame] {
        delete frame.data();
        db::ConnectionDefs::instance().clear();
    });
    frame->show();
    auto *f = new TStartMasterForm;
    f->UTMConnectFrame = frame;
    f->show();
    f->RemoteRadioButton->setChecked(true);
    f->ListBoxItem4Click();
    ASSERT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
    f->HostEdit->setCurrentText("");
    f->ListBoxItem5Click();   // an empty host keeps the page
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
    f->HostEdit->setCurrentText("127.0.0.1");
    f->PortEdit->setText(QString::number(port));
    f->ListBoxItem5Click();
    ASSERT_EQ(f->MainTabControl->currentWidget(), f->ConnectTabItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->InConnect(); }, 3 * kit::WaitTimeoutMs / 2));
    const QString failure = "Программа не смогла установить связь с УТМ. Читайте наши инструкции по настройке на сайте ";
    QStringList lines = memo(*f);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), "Подключение к УТМ по адресу: " + adres);
    switch (GetParam().kind) {
    case 0:
        EXPECT_EQ(lines, (QStringList{"Ваш ФСРАР ID = 030000987654", "Успешное подключение к УТМ"}));
        EXPECT_TRUE(f->SuccessConnectButton->isVisible());
        ASSERT_NE(LocalEGAIS, nullptr);
        EXPECT_EQ(LocalEGAIS->UTM().fFSRARID, "030000987654");
        EXPECT_EQ(LocalEGAIS->UTM().host, "127.0.0.1");
        EXPECT_EQ(LocalEGAIS->UTM().port, port);
        {
            QPointer<TStartMasterForm> wizard = f;
            f->SuccessConnectButtonClick();
            // The frame takes the address, connects and keeps it.
            EXPECT_EQ(frame->HostEdit->currentText(), "127.0.0.1");
            // It connects on its worker and stays on its first page.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->InConnect(); }, kit::WaitTimeoutMs));
            EXPECT_EQ(options->UtmPort(), QString::number(port));
            EXPECT_TRUE(frame->LogsMemo->toPlainText().contains("Ваш ФСРАР ID = 030000987654"));
            EXPECT_EQ(frame->ConnectTabControl->currentWidget(), frame->StartTabItem);
            QTest::qWaitFor([&] { return wizard.isNull(); }, kit::WaitTimeoutMs);
            EXPECT_TRUE(wizard.isNull());
        }
        return;
    case 1:
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], "Ошибка получения ФСРАР ID с УТМ по адресу " + adres);
        break;
    case 2:
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], "Нет связи с УТМ по адресу " + adres);
        break;
    }
    EXPECT_TRUE(lines[1].startsWith(failure));
    EXPECT_FALSE(f->SuccessConnectButton->isVisible());
    EXPECT_EQ(LocalEGAIS, nullptr);
    // Back from the test goes to the address page for a remote UTM.
    f->BackButtonClick();
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->AdresTabItem);
}

INSTANTIATE_TEST_SUITE_P(Utm, WizardTest,
                         ::testing::Values(UtmCase{"WithId", 0}, UtmCase{"WithoutId", 1}, UtmCase{"ClosedPort", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
