#include "backoffice/ui/exchangeoptionsframe.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/ftpserver.h"
#include "kit/settingsscope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ExchangeOptionsFrameTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    QStringList logLines;

    void SetUp() override
    {
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) { logLines << tag + u'|' + message; });
    }
    void TearDown() override { SetLogObserver(nullptr); }
    QString stored(const char *section, const char *key) const
    {
        return Options->ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
};

TEST_F(ExchangeOptionsFrameTest, NothingStoredShowsTheDefaults)
{
    TExchangeOptionsFrame f;
    f.LoadOptions(1);
    EXPECT_TRUE(f.AutoExchangeSwitch->isChecked());
    EXPECT_EQ(f.ExchangeTypeComboBox->currentText(), "Формат Штрих-М кассир");
    EXPECT_EQ(f.FRNumberComboBox->currentText(), "Все ФР");
    EXPECT_EQ(f.KKMNumberEdit->text(), "1");
    EXPECT_EQ(f.ExchangeShiftsCountEdit->text(), "1");
    EXPECT_TRUE(f.ExchangeAlcCheckBox->isChecked() && f.ExchangeBeerCheckBox->isChecked() &&
                f.ExchangeNotAlcCheckBox->isChecked());
    EXPECT_TRUE(f.LoadRestsSwitch->isChecked());
    EXPECT_TRUE(RowShown(f.LoadZeroRestsSwitch));
    EXPECT_TRUE(f.ExchangeRewriteFileSwitch->isChecked());
    EXPECT_EQ(f.productCodComboBox->currentText(), "Код в учетной системе");
    EXPECT_FALSE(f.SendFTPSwitch->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(f.FTPHostEdit), static_cast<QWidget *>(f.FTPPathEdit),
                       static_cast<QWidget *>(f.FTPUsernameEdit), static_cast<QWidget *>(f.FTPPasswordEdit),
                       static_cast<QWidget *>(f.TestFTPButton)})
        EXPECT_FALSE(w->isVisibleTo(&f)) << w->objectName().toStdString();
    EXPECT_EQ(f.FTPPortEdit->text(), "21");
    EXPECT_EQ(f.FTPPasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(RowShown(f.SalesDocsShablonEdit));

    f.SendFTPSwitch->click();
    for (QWidget *w : {static_cast<QWidget *>(f.FTPHostEdit), static_cast<QWidget *>(f.FTPPortEdit),
                       static_cast<QWidget *>(f.FTPPasswordEdit), static_cast<QWidget *>(f.TestFTPButton)})
        EXPECT_TRUE(w->isVisibleTo(&f)) << w->objectName().toStdString();
    f.LoadRestsSwitch->click();
    EXPECT_FALSE(RowShown(f.LoadZeroRestsSwitch));
    f.ExchangeSalesCheckBox->click();
    EXPECT_TRUE(RowShown(f.SalesDocsShablonEdit));
}

TEST_F(ExchangeOptionsFrameTest, EachChannelUsesItsOwnSections)
{
    struct Case {
        int number;
        const char *kassa, *exchange, *ftp;
    };
    for (const Case &c : {Case{1, "KASSA", "EXCHANGE", "FTP"}, Case{2, "KASSA2", "EXCHANGE2", "FTP2"}}) {
        kit::SettingsScope fresh;
        Options->WriteString(QString::fromLatin1(c.kassa), "KKMNumber", "7");
        Options->WriteString(QString::fromLatin1(c.ftp), "FTPHost", "ftp.example");
        TExchangeOptionsFrame f;
        f.LoadOptions(c.number);
        EXPECT_EQ(f.KKMNumberEdit->text(), "7");
        EXPECT_EQ(f.FTPHostEdit->text(), "ftp.example");
        f.ExchangeBeerCheckBox->click();
        SelectIndex(f.FRNumberComboBox, 2);
        f.FTPUseTLSSwitch->setChecked(true);
        f.FTPPasswordEdit->setText("s3cret");
        f.SaveOptions();
        EXPECT_EQ(stored(c.kassa, "ExchangeProductTypes"), "101");
        EXPECT_EQ(stored(c.exchange, "ExchangeFRNumber"), "2");
        EXPECT_EQ(stored(c.ftp, "FTPPass"), "s3cret");
        TExchangeParams p;
        Options->LoadExchangeParams(c.number, p);
        EXPECT_TRUE(p.FTPUseTLS);
        EXPECT_EQ(p.KKMNumber, 7);
        TExchangeParams other;
        Options->LoadExchangeParams(3 - c.number, other);
        EXPECT_EQ(other.ProductTypes, "111") << c.number;
    }
}

TEST_F(ExchangeOptionsFrameTest, ANumberThatDoesNotConvertStoresNothing)
{
    struct Case {
        QLineEdit *TExchangeOptionsFrame::*edit;
        const char *text;
    };
    for (const Case &c : {Case{&TExchangeOptionsFrame::FTPPortEdit, "2l"},
                          Case{&TExchangeOptionsFrame::KKMNumberEdit, "один"},
                          Case{&TExchangeOptionsFrame::ExchangeShiftsCountEdit, ""}}) {
        TExchangeOptionsFrame f;
        f.LoadOptions(1);
        f.ExchangeZFileEdit->setText("/tmp/z.txt");
        f.ExchangeAlcCheckBox->click();
        (f.*c.edit)->setText(QString::fromUtf8(c.text));
        EXPECT_THROW(f.SaveOptions(), TBadSettingValue) << c.text;
        EXPECT_EQ(stored("KASSA", "ExchangeZFile"), "<none>");
        EXPECT_EQ(stored("KASSA", "ExchangeProductTypes"), "<none>");
    }
}

class ExchangeOptionsFtpTest : public ExchangeOptionsFrameTest {
protected:
    kit::FtpServer server;
};

TEST_F(ExchangeOptionsFtpTest, ConnectionTestUsesThePageAndStoresNothing)
{
    KIT_REQUIRE_FTP(server);
    const QString folder = server.makeTestFolder();
    TExchangeOptionsFrame f;
    f.LoadOptions(1);
    f.SendFTPSwitch->click();
    f.FTPHostEdit->setText(server.host());
    f.FTPPortEdit->setText(QString::number(server.port()));
    f.FTPPathEdit->setText(folder);
    f.FTPUsernameEdit->setText(server.user());
    f.FTPPasswordEdit->setText(server.password());
    QTest::mouseClick(f.TestFTPButton, Qt::LeftButton);
    EXPECT_EQ(f.TestFTPLabel->text(), "Соединение прошло без ошибок");

    const QString wrong = QStringLiteral("Wr0ng-Pass-%1").arg(rand());
    f.FTPPasswordEdit->setText(wrong);
    QTest::mouseClick(f.TestFTPButton, Qt::LeftButton);
    EXPECT_TRUE(f.TestFTPLabel->text().startsWith("Ошибка: ")) << f.TestFTPLabel->text().toStdString();
    EXPECT_GT(f.TestFTPLabel->text().size(), QStringLiteral("Ошибка: ").size());
    EXPECT_FALSE(f.TestFTPLabel->text().contains(wrong));
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains(wrong) || line.contains(server.password())) << line.toStdString();

    f.FTPPortEdit->setText("2l");
    QTest::mouseClick(f.TestFTPButton, Qt::LeftButton);
    EXPECT_TRUE(f.TestFTPLabel->text().startsWith("Ошибка: Неверное значение")) << f.TestFTPLabel->text().toStdString();
    EXPECT_EQ(stored("FTP", "FTPHost"), "<none>");
    EXPECT_EQ(stored("FTP", "SendFTP"), "<none>");
}

} // namespace
