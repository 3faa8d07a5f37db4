/*
 * Drives the exchange settings page of the back office through its widgets and checks the result
 * in the settings store. A test builds the frame, calls LoadOptions with a channel number, works
 * the controls, then calls SaveOptions and reads the raw keys back, so a wrong section or key name
 * shows even when the page agrees with itself. The frame is not put on the screen, which is why
 * visibility is asked relative to it. Two tests walk tables of cases with new settings and a new
 * frame for each case, and one talks to a real FTP server through the page's connection button.
 */
#include "backoffice/ui/exchangeoptionsframe.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/ftpserver.h"
#include "kit/settingsscope.h"
#include "kit/waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives a test its own settings scope and collects the log as "tag|message" lines, so that a test
// can search the log for text that must not be there.
class ExchangeOptionsFrameTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    QStringList logLines;

    void SetUp() override
    {
        // The observer captures this fixture and appends to logLines, so it has to be taken off in
        // TearDown before the fixture is destroyed. Otherwise a later log call would write into a
        // dead object.
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) { logLines << tag + u'|' + message; });
    }
    void TearDown() override { SetLogObserver(nullptr); }
    QString stored(const char *section, const char *key) const
    {
        return Options->ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
};

// Pins what an empty store looks like on the page, then turns three switches and checks the rows
// that depend on them. The defaults matter to the big table test below, which works out its
// expected values from the same starting state.
TEST_F(ExchangeOptionsFrameTest, NothingStoredShowsTheDefaults)
{
    TExchangeOptionsFrame f;
    f.LoadOptions(1);
    EXPECT_TRUE(f.AutoExchangeSwitch->isChecked());
    EXPECT_EQ(f.ExchangeTypeComboBox->currentText(), "Формат Штрих-М кассир");
    EXPECT_EQ(f.FRNumberComboBox->currentText(), "Все ФР");
    EXPECT_EQ(f.KKMNumberEdit->text(), "1");
    EXPECT_EQ(f.ExchangeShiftsCountEdit->text(), "1");
    // All three product kinds on is the state that the store writes as "111", one digit for each
    // box in this order.
    EXPECT_TRUE(f.ExchangeAlcCheckBox->isChecked() && f.ExchangeBeerCheckBox->isChecked() &&
                f.ExchangeNotAlcCheckBox->isChecked());
    EXPECT_TRUE(f.LoadRestsSwitch->isChecked());
    EXPECT_TRUE(RowShown(f.LoadZeroRestsSwitch));
    EXPECT_TRUE(f.ExchangeRewriteFileSwitch->isChecked());
    EXPECT_EQ(f.productCodComboBox->currentText(), "Код в учетной системе");
    EXPECT_FALSE(f.SendFTPSwitch->isChecked());
    // isVisibleTo(&f) tells whether the widget would show if the frame did, so it works on a frame
    // that has no window on the screen. The casts give the list a single element type, since edits
    // and a button are mixed in it.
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
    // Loading rests is on by default, so this click turns it off and its dependent row must go.
    // Sales start off, so the click below opens the file name template.
    f.LoadRestsSwitch->click();
    EXPECT_FALSE(RowShown(f.LoadZeroRestsSwitch));
    f.ExchangeSalesCheckBox->click();
    EXPECT_TRUE(RowShown(f.SalesDocsShablonEdit));
}

// Runs the same steps for both channels: channel 1 uses the section names without a suffix,
// channel 2 adds a "2" to them. Two keys are written by hand first to prove loading, then the page
// is saved to prove storing.
TEST_F(ExchangeOptionsFrameTest, EachChannelUsesItsOwnSections)
{
    struct Case {
        int number;
        const char *kassa, *exchange, *ftp;
    };
    for (const Case &c : {Case{1, "KASSA", "EXCHANGE", "FTP"}, Case{2, "KASSA2", "EXCHANGE2", "FTP2"}}) {
        // The second pass must not find what the first one stored. With shared settings, channel 1
        // would still hold "101" when channel 2 is tested, and the check of the other channel's
        // "111" would fail.
        kit::SettingsScope fresh;
        Options->WriteString(QString::fromLatin1(c.kassa), "KKMNumber", "7");
        Options->WriteString(QString::fromLatin1(c.ftp), "FTPHost", "ftp.example");
        TExchangeOptionsFrame f;
        f.LoadOptions(c.number);
        EXPECT_EQ(f.KKMNumberEdit->text(), "7");
        EXPECT_EQ(f.FTPHostEdit->text(), "ftp.example");
        // The boxes are stored in the order alcohol with a mark, alcohol without a mark, other
        // goods. Switching the middle one off turns "111" into "101".
        f.ExchangeBeerCheckBox->click();
        SelectIndex(f.FRNumberComboBox, 2);
        f.FTPUseTLSSwitch->setChecked(true);
        f.FTPPasswordEdit->setText("s3cret");
        f.SaveOptions();
        EXPECT_EQ(stored(c.kassa, "ExchangeProductTypes"), "101");
        EXPECT_EQ(stored(c.exchange, "ExchangeFRNumber"), "2");
        EXPECT_EQ(stored(c.ftp, "FTPPass"), "s3cret");
        TExchangeParams p;
        // Reading through LoadExchangeParams checks that the program's own loader finds the values
        // under the same sections and keys that the page wrote.
        Options->LoadExchangeParams(c.number, p);
        EXPECT_TRUE(p.FTPUseTLS);
        EXPECT_EQ(p.KKMNumber, 7);
        TExchangeParams other;
        // 3 - number gives the opposite channel: 1 becomes 2 and 2 becomes 1. It must still have
        // the default product types, which proves that the save did not spill over.
        Options->LoadExchangeParams(3 - c.number, other);
        EXPECT_EQ(other.ProductTypes, "111") << c.number;
    }
}

// A save is all or nothing: if one number cannot be converted, SaveOptions throws before it writes
// the other fields. The numbers therefore have to be converted ahead of the first write.
TEST_F(ExchangeOptionsFrameTest, ANumberThatDoesNotConvertStoresNothing)
{
    struct Case {
        // A pointer to a data member lets the table name an edit before any frame exists. It is
        // applied to the new frame of each pass with f.*c.edit.
        QLineEdit *TExchangeOptionsFrame::*edit;
        const char *text;
    };
    // Three kinds of bad text: digits followed by a letter, which a lenient parser would read as
    // 2, then a word, then an empty field, which must not be taken for zero or for the default.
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

// Presses the connection button three times: with good data, with a wrong password and with a port
// that is not a number. SaveOptions is not called at any point, so the button has to work from the
// text in the edits, and the store must stay empty at the end.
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

    // The random tail makes it unlikely that this text turns up in a message by chance, so finding
    // it in the label or the log means that the password leaked there.
    const QString wrong = QStringLiteral("Wr0ng-Pass-%1").arg(rand());
    f.FTPPasswordEdit->setText(wrong);
    QTest::mouseClick(f.TestFTPButton, Qt::LeftButton);
    EXPECT_TRUE(f.TestFTPLabel->text().startsWith("Ошибка: ")) << f.TestFTPLabel->text().toStdString();
    // The label must hold more than its prefix, so that the user is told a reason and not just
    // that something failed.
    EXPECT_GT(f.TestFTPLabel->text().size(), QStringLiteral("Ошибка: ").size());
    EXPECT_FALSE(f.TestFTPLabel->text().contains(wrong));
    // The log has been collected since SetUp, so this covers both attempts so far, the good
    // password as well as the wrong one.
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains(wrong) || line.contains(server.password())) << line.toStdString();

    // Here the conversion error has to end up in the label. The same text makes SaveOptions throw,
    // but a button press has no caller that could catch it.
    f.FTPPortEdit->setText("2l");
    QTest::mouseClick(f.TestFTPButton, Qt::LeftButton);
    EXPECT_TRUE(f.TestFTPLabel->text().startsWith("Ошибка: Неверное значение")) << f.TestFTPLabel->text().toStdString();
    EXPECT_EQ(stored("FTP", "FTPHost"), "<none>");
    EXPECT_EQ(stored("FTP", "SendFTP"), "<none>");
}

} // namespace

namespace {

// Gives null when no modal window is open and also when the open one is not a file dialog, so it
// can serve directly as the condition to wait for.
QFileDialog *openFileDialog()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

// Finds the text a user reads beside a control. Check boxes and push buttons carry their own; for
// anything else it is the row's label, looked up on the widget first and on its parent if that is
// empty.
QString captionOf(QWidget *w)
{
    if (auto *box = qobject_cast<QCheckBox *>(w))
        return box->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    // An edit sharing its row with others takes the row's label.
    return RowLabel(w).isEmpty() && w->parentWidget() ? RowLabel(w->parentWidget()) : RowLabel(w);
}

} // namespace

// Every control of the page: its caption, whether it shows on a fresh channel
// and after the switch that opens it, and what it stores or opens.
TEST_F(ExchangeOptionsFrameTest, EveryControlShowsItsCaptionAndStoresOrOpensWhatItSays)
{
    // Says which switch governs the row. WithLoadRests differs from the other two: its switch is
    // on by default, so the row shows from the start.
    enum Shown { Always, WithLoadRests, WithSales, WithFTP };
    enum Act { Toggle, Combo, Type, Choose };
    // One row of the table. A null caption on a line edit means that its label is checked just for
    // the common beginning, and on other widgets that it is not checked. A null value on a toggle
    // means plain "0" or "1", while the product boxes give the whole three-digit string, since
    // they share one key.
    struct Case {
        const char *name;
        const char *caption;
        Shown shown;
        Act act;
        const char *section, *key, *value;   // value for Combo and Type; Toggle stores the flipped state
    };
    const QString path = QStringLiteral("Путь к файлу ");
    const Case cases[] = {
        {"AutoExchangeSwitch", "Выполнять обмен автоматически", Always, Toggle, "KASSA", "AutoExchange", nullptr},
        {"ExchangeTypeComboBox", "Формат обмена с учетной программой", Always, Combo, "KASSA", "ExchangeType", "2"},
        {"FRNumberComboBox", "Фильтр по ККМ для выгрузки", Always, Combo, "EXCHANGE", "ExchangeFRNumber", "2"},
        {"KKMNumberEdit", "Номер кассы для учетной системы", Always, Type, "KASSA", "KKMNumber", "4"},
        {"ExchangeSpravFileEdit", nullptr, Always, Type, "KASSA", "ExchangeSpravFile", "/tmp/sprav.txt"},
        {"ExchangeFlagFileEdit", "Путь к файлу флага загрузки", Always, Type, "KASSA", "ExchangeFlagFile", "/tmp/flag.txt"},
        {"ExchangeZFileEdit", "Путь к файлу выгрузки смены", Always, Type, "KASSA", "ExchangeZFile", "/tmp/z.txt"},
        {"ServiceFlagFileEdit", "Путь к файлу-флагу команд от УС", Always, Type, "KASSA", "ExchangeServiceFlagFile",
         "/tmp/sf.txt"},
        {"ExchangeOperativeFileEdit", "Путь к файлу выгрузки оперативной сводки", Always, Type, "KASSA",
         "ExchangeOperativeFile", "/tmp/op.txt"},
        {"ChoiceSpravFileButton", nullptr, Always, Choose, nullptr, nullptr, nullptr},
        {"ChoiceFlagFileButton", nullptr, Always, Choose, nullptr, nullptr, nullptr},
        {"ChoiceSmenaFileButton", nullptr, Always, Choose, nullptr, nullptr, nullptr},
        {"ChoiseServiceFlagFileButton", nullptr, Always, Choose, nullptr, nullptr, nullptr},
        {"ExchangeOperativeFileChoiceButton", nullptr, Always, Choose, nullptr, nullptr, nullptr},
        {"ExchangeZFileAddShiftSwitch", "При выгрузке добавить номер смены к имени файла", Always, Toggle, "KASSA",
         "ExchangeZFileAddShift", nullptr},
        {"ExchangeShiftsCountEdit", "Глубина выгрузки смен (1- только текущая, иначе текущая и N-1 предыдущих)",
         Always, Type, "KASSA", "ExchangeShiftsCount", "3"},
        {"ExchangeAlcCheckBox", "Алкоголь с маркой", Always, Toggle, "KASSA", "ExchangeProductTypes", "011"},
        {"ExchangeBeerCheckBox", "Алкоголь без марки", Always, Toggle, "KASSA", "ExchangeProductTypes", "101"},
        {"ExchangeNotAlcCheckBox", "Не алкоголь", Always, Toggle, "KASSA", "ExchangeProductTypes", "110"},
        {"ExchangeEGAISDocsCheckBox", "документы ЕГАИС", Always, Toggle, "EXCHANGE", "ExchangeEGAISDocs", nullptr},
        {"ExchangeRestsDocsCheckBox", "Документы склада", Always, Toggle, "EXCHANGE", "ExchangeRestsDocs", nullptr},
        {"ExchangeSalesCheckBox", "Продажи по сменам", Always, Toggle, "EXCHANGE", "ExchangeSalesDocs", nullptr},
        {"SalesDocsShablonEdit", "    Шаблон имени файла выгрузки продаж\n     [смена][инн][кпп][дата][фр][фсрарид]",
         WithSales, Type, "EXCHANGE", "SalesDocsShablon", "[смена]_[инн]"},
        {"ExchangeIgnoreClearFlagSwitch", "Игнорировать флаг очистки справочника", Always, Toggle, "KASSA",
         "ExchangeIgnoreClearFlag", nullptr},
        {"ClearFlagAllProductSwitch", "Очищать весь справочник по флагу", Always, Toggle, "EXCHANGE",
         "ClearFlagAllProduct", nullptr},
        {"ExchangeFindProductByExchangeCodSwitch", "Искать товар только по коду учетной системы", Always, Toggle,
         "EXCHANGE", "ExchangeFindProductByExchangeCod", nullptr},
        {"ExchangeDontLoadPriceSwitch", "Не загружать цену товара из учетной системы", Always, Toggle, "EXCHANGE",
         "ExchangeDontLoadPrice", nullptr},
        {"ClearProductBarcodesSwitch", "Очищать список штрихкодов товара при загрузке", Always, Toggle, "EXCHANGE",
         "ClearProductBarcodes", nullptr},
        {"LoadRestsSwitch", "Загружать остаток товара", Always, Toggle, "EXCHANGE", "LoadRests", nullptr},
        {"LoadZeroRestsSwitch", "    Загружать нулевой остаток", WithLoadRests, Toggle, "EXCHANGE", "LoadZeroRests",
         nullptr},
        {"ExchangeRewriteFileSwitch", "При выгрузке продаж, перезаписывать предыдущий файл", Always, Toggle, "KASSA",
         "ExchangeRewriteFile", nullptr},
        {"ExchangeOnlyImportedProductSwitch", "Выгружать продажи только импортированных товаров", Always, Toggle,
         "EXCHANGE", "ExchangeOnlyImportedProduct", nullptr},
        {"productCodComboBox", "В качестве кода товара выгружать", Always, Combo, "EXCHANGE", "ExchangeProductCodType",
         "2"},
        {"ExchangeExportCreatedProductSwitch", "Выгружать информацию о созданных на кассе товарах", Always, Toggle,
         "EXCHANGE", "ExchangeExportCreatedProduct", nullptr},
        {"SendFTPSwitch", "Использовать обмен через FTP", Always, Toggle, "FTP", "SendFTP", nullptr},
        {"FTPHostEdit", "FTP host (без указания ftp://)", WithFTP, Type, "FTP", "FTPHost", "ftp.shop"},
        {"FTPPortEdit", "Порт:", WithFTP, Type, "FTP", "FTPPort", "2121"},
        {"FTPPathEdit", "Папка на FTP ", WithFTP, Type, "FTP", "FTPPath", "/in"},
        {"FTPUsernameEdit", "FTP username", WithFTP, Type, "FTP", "FTPUser", "kassa"},
        {"FTPPasswordEdit", "FTP password", WithFTP, Type, "FTP", "FTPPass", "pw"},
        {"TestFTPButton", "Проверить соединение", WithFTP, Choose, nullptr, nullptr, nullptr},
    };
    // New settings and a new frame for each row keep the rows independent. The "011", "101" and
    // "110" of the product boxes hold only when the other two boxes are still on.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::SettingsScope fresh;
        TExchangeOptionsFrame f;
        f.LoadOptions(1);
        // Looks the control up by object name, so renaming a widget breaks its row here. The
        // assertion ends the whole test, because the pointer is used right after it.
        auto *w = f.findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        if (c.caption)
            EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
        else if (qobject_cast<QLineEdit *>(w))
            EXPECT_TRUE(captionOf(w).startsWith(path)) << captionOf(w).toStdString();
        // No hot keys on this page: it is worked by touch and mouse.
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            EXPECT_TRUE(button->shortcut().isEmpty());
        const bool hiddenFirst = c.shown == WithSales || c.shown == WithFTP;
        EXPECT_EQ(w->isVisibleTo(&f) && RowShown(w), !hiddenFirst);
        // Turns the governing switch off to see the row go, then on again, so that the shared
        // check below finds it visible as in the other cases.
        if (c.shown == WithLoadRests) {
            f.LoadRestsSwitch->click();
            EXPECT_FALSE(RowShown(w));
            f.LoadRestsSwitch->click();
        } else if (c.shown == WithSales) {
            f.ExchangeSalesCheckBox->click();
        } else if (c.shown == WithFTP) {
            f.SendFTPSwitch->click();
        }
        EXPECT_TRUE(w->isVisibleTo(&f) && RowShown(w));

        if (c.act == Choose) {
            // This button stands among the Choose rows but opens no dialog, so it is handled apart
            // and its answer is read from the label.
            if (w == f.TestFTPButton) {
                // Nothing listens on the port: the page says why, and stores nothing.
                f.FTPHostEdit->setText("127.0.0.1");
                f.FTPPortEdit->setText("1");
                QTest::mouseClick(f.TestFTPButton, Qt::LeftButton);
                EXPECT_TRUE(f.TestFTPLabel->text().startsWith("Ошибка: ")) << f.TestFTPLabel->text().toStdString();
                EXPECT_EQ(stored("FTP", "FTPHost"), "<none>");
                continue;
            }
            bool opened = false;
            // The watcher is set before the click because a dialog running its own modal loop
            // would keep mouseClick from returning. Rejecting the dialog ends that loop, and the
            // flag proves that it really opened.
            kit::whenTrue([] { return openFileDialog() != nullptr; }, [&] {
                opened = true;
                openFileDialog()->reject();
            });
            QTest::mouseClick(static_cast<QAbstractButton *>(w), Qt::LeftButton);
            EXPECT_TRUE(kit::waitUntil([&] { return opened; }));
            continue;
        }
        QString expected = QString::fromUtf8(c.value ? c.value : "");
        if (c.act == Toggle) {
            auto *box = static_cast<QCheckBox *>(w);
            // The expected value is taken from the loaded state before the click, so the row needs
            // no default of its own: a box that is on must store "0", and one that is off must
            // store "1".
            if (!c.value)
                expected = box->isChecked() ? "0" : "1";
            box->click();
        } else if (c.act == Combo) {
            // Index 2 is the third entry, and the combo rows of the table all expect "2", so the
            // stored value here equals the index.
            SelectIndex(static_cast<QComboBox *>(w), 2);
        } else {
            static_cast<QLineEdit *>(w)->setText(expected);
        }
        f.SaveOptions();
        EXPECT_EQ(stored(c.section, c.key), expected);
    }
}
