/*
 * Builds the register and hardware settings frames with no form around them and compares their
 * widgets with tables of object names, captions and expected visibility. checkRows looks up every
 * widget of such a table by its name. checkLinks clicks each link twice, first with a desktop that
 * accepts the address and then with one that refuses it. The last test swaps in a deployment file
 * whose link section is empty and expects a message in place of a page.
 */
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "fiscal/ui/froptionsframe.h"
#include "fiscal/ui/hardwareoptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/desktopopenerdouble.h"
#include "kit/printers.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>
#include <gtest/gtest.h>

// Every control of the register and hardware settings pages, found by its
// name with its caption, shown under its rule, and each link reaching the
// page it names. The register pages are built as the settings form builds
// them: bare, then loaded.
namespace {

// Both strings are plain char literals: name is decoded as Latin-1 and must equal the widget's
// objectName, while caption holds Cyrillic and is decoded as UTF-8.
struct ControlRow {
    const char *name;
    const char *caption;   // the row's label, or the text of a button or switch
    bool shown;            // on a fresh installation's settings
};

QString captionOf(QWidget *w)
{
    // Buttons and switches carry their own text, so this cast comes first; an edit or combo box
    // fails it and is judged by the label of its row.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    return RowLabel(w);
}

// A missing widget ends this helper through ASSERT_NE, so the later rows go unchecked, but the
// calling test carries on with its next statement.
void checkRows(QWidget &page, const std::vector<ControlRow> &rows)
{
    for (const ControlRow &row : rows) {
        // All rows fail at the same source lines; the trace adds the widget's name to the failure
        // text.
        SCOPED_TRACE(row.name);
        // findChild searches the whole tree below the page, so a control is found however deeply
        // its row or tab is nested, and also while it is hidden.
        auto *w = page.findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOf(w), QString::fromUtf8(row.caption));
        // The tests never call show() on the page, and isVisible() is false below a hidden
        // ancestor, so the row's state is asked of RowShown.
        EXPECT_EQ(RowShown(w), row.shown);
        // The height rule binds shown rows only: a minimum of 48 passes, 47 fails, and a hidden
        // row may have any height.
        if (row.shown) {
            EXPECT_GE(w->minimumHeight(), 48);
        }
    }
}

struct LinkRow {
    const char *name;
    const char *caption;
    const char *address;   // of the shipped deployment
};

// The link must be a QPushButton, not just any widget. click() needs an enabled button but not a
// visible one, so a link hidden on the page can be checked here too.
void checkLinks(QWidget &page, const std::vector<LinkRow> &rows)
{
    for (const LinkRow &row : rows) {
        SCOPED_TRACE(row.name);
        auto *b = page.findChild<QPushButton *>(QString::fromLatin1(row.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(row.caption));
        {
            // The inner scope removes this double's handler before the next one is installed, so
            // each click meets exactly one desktop.
            kit::DesktopOpenerDouble browser;
            b->click();
            // The whole list is compared, so opening the page twice fails just as a wrong address
            // does.
            EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QString::fromLatin1(row.address))});
        }
        {
            // A desktop that opens nothing is told, not kept silent.
            kit::ScriptedInteraction ui({kit::ScriptedInteraction::message(
                QStringLiteral("Не удалось открыть страницу ") + QString::fromLatin1(row.address))});
            // This double still records the address but answers false, which leads the page to the
            // message scripted above; that text has to end in the very address of the row.
            kit::DesktopOpenerDouble browser(false);
            b->click();
        }
    }
}

class SettingsControlsTest : public ::testing::Test {
protected:
    // As a fixture member the scope is made anew for each test, exists before the test body builds
    // its frame, and is destroyed only after that frame is gone.
    kit::SettingsScope settings;
};

TEST_F(SettingsControlsTest, RegisterFrameHasEveryControlOfItsPage)
{
    TFROptionsFrame f;
    // The number is assigned before LoadOptions, so that it is already in place when the options
    // are read.
    f.FRNumber = 1;
    f.LoadOptions();
    // A fresh installation's register is ATOL with the built-in driver.
    checkRows(f, {
        {"FRTypeComboBox", "Тип фискального регистратора", true},
        {"DriverVersionComboBox", "Версия драйвера ККТ", true},
        {"FRParamsFromDriverSwitch", "Использовать настройки подключения из драйвера ККМ", false},
        {"FRDriverDeviceNumberComboEdit", "Номер логического устройства в драйвере ККМ", false},
        {"FRSettingsButton", "Настройка ФР", false},
        {"FRConnectTypeComboBox", "Интерфейс подключения к ФР", false},
        {"FRComPortComboEdit", "Номер COM-порта ФР", false},
        {"FRComSpeedComboBox", "Скорость COM-порта ФР", false},
        {"UseRemoteServerSwitch", "Использовать сервер удалённого доступа", false},
        {"RemoteServerLabel", "подробнее", false},
        {"HTTPEdit", "Адрес", false},
        {"TimeOutEdit", "Время ожидания ответа, timeout (msec)", false},
        {"NonFiscalSwitch", "Нефискальный режим работы ФР", true},
        {"FFDComboBox", "Формат фискальных данных", true},
        {"RibbonWidthComboEdit", "Ширина ленты в ФР (символов на строку)", true},
        {"PrintDiscountInfoSwitch", "Печатать расширенную информацию о скидках", true},
        {"SNOComboBox", "СНО по умолчанию для ФР", true},
        {"SNOForMarkedComboBox", "СНО для маркированного товара", true},
        {"SendOFDSwitch", "Передача данных в ОФД средствами драйвера", false},
        {"FRAdminPassEdit", "Пароль администратора в ФР", true},
        {"FRKassir1PassEdit", "Пароль кассира 1 в ФР", true},
        {"KassirNameEdit", "ФИО кассира", true},
        {"INNEdit", "ИНН кассира", true},
        {"VirtualCheckTypeComboBox", "Тип нефискального чека", false},
        {"CreditEdit", "Кредит", true},
        {"PrepayEdit", "Аванс", true},
        {"PrinterNameEdit", "Наименование принтера", false},
        {"FontSizeEdit", "Размер шрифта", false},
        {"QRSizeEdit", "Размер QR кода в пикселях", false},
        {"FontNameEdit", "Наименование шрифта", false},
        {"CheckHeaderMemo", "Шапка чека", false},
        {"CheckFooterMemo", "Подвал чека", false},
        {"ConnectFRButton", "Проверить настройки подключения", true},
        {"ShowDriverParamsButton", "Параметры драйвера", true},
    });
    // "подробнее" stands beside the remote-access switch, which this build's
    // built-in driver never shows; its tap still reaches the vendor's page.
    checkLinks(f, {{"RemoteServerLabel", "подробнее", "https://example.org/help/fr-remote-server"}});
}

TEST_F(SettingsControlsTest, HardwarePageHasEveryControlOfItsCommonTab)
{
    THardwareOptionsFrame f;
    f.LoadOptions();
    // The table below describes this one tab. If another were current, the visibility column would
    // produce a row of misleading failures, so the test stops here.
    ASSERT_EQ(f.HardwareTabControl->tabText(f.HardwareTabControl->currentIndex()), QStringLiteral("Общее"));
    // A row marked false must still exist with the right caption. For example, UseCrashModeSwitch
    // is shown, while CrashModeAutoSwitch and CrashModePaySwitch are found but hidden.
    checkRows(f, {
        {"UseFRSwitch", "Использовать фискальный регистратор 1", true},
        {"UseFR2Switch", "Использовать фискальный регистратор 2", true},
        // No drivers of these devices in this build: their switches stay hidden.
        {"UseComSwitch", "Использовать сканер в режиме COM-порта", false},
        {"UsePinPadSwitch", "Использовать подключаемый терминал оплаты картой", false},
        {"UseScalesSwitch", "Использовать подключаемые (прикассовые) весы", false},
        {"ScalesAutoWeightSwitch", "Автоматически принимать вес при стабилизации взвешивания", false},
        {"UseLabelScalesSwitch", "Использовать фасовочные весы (с печатью этикеток)", false},
        {"UseTabloSwitch", "Использовать дисплей покупателя", false},
        {"UseCashDrawerSwitch", "Открывать денежный ящик", true},
        {"KassaNumberComboEdit", "Номер кассы в торговом зале", true},
        {"FRSharedModeSwitch", "Включить режим очереди печати на ФР", true},
        {"CheckSNOForNDSSwitch",
         "Передавать для товаров ставку \"Без НДС\" если касса не зарегистрирована на ОСНО", true},
        {"KassaCheckTimeSwitch", "Контролировать время на ФР", true},
        {"UseNonFiscalModeSwitch", "Разрешено включение нефискального режима", true},
        {"NonFiscalModeFRComboBox", "Для каких ФР применять нефискальный режим", false},
        {"UseCrashModeSwitch", "Разрешено включение аварийного режима", true},
        {"CrashModeAutoSwitch", "Автоматический переход в аварийный режим", false},
        {"CrashModePaySwitch", "Разрешить прием оплаты в аварийном режиме", false},
        {"FRSplitTypeComboBox", "Метод разделения товара по ФР", false},
        {"FR2DepartmentComboEdit", "Номер отдела для второго ФР", false},
        {"AlcCheckBox", "Алкоголь с маркой", false},
        {"MarkedCheckBox", "Маркированные товары", false},
        {"SplitChecksInKassaSwitch", "Разделять визуально чеки на экране кассы", false},
        {"DriversLinkLabel", "Скачать драйверы оборудования", true},
    });
    checkLinks(f, {{"DriversLinkLabel", "Скачать драйверы оборудования", "https://example.org/drivers"}});
}

TEST_F(SettingsControlsTest, ALinkTheDeploymentLacksIsToldToTheUser)
{
    // Declared before the deployment guard and so destroyed after it: the file name is reset while
    // the temporary file still exists.
    QTemporaryFile ini;
    ASSERT_TRUE(ini.open());
    ini.write("[LINKS]\n");
    // The header may still sit in QTemporaryFile's buffer; without the flush, a reader opening the
    // file by name could find it empty.
    ini.flush();
    // The guard resets the file name in its destructor, so a failed assertion or an exception
    // cannot leave the temporary name in force for later tests.
    struct Deployment {
        explicit Deployment(const QString &file) { TDeployment::SetFileName(file); }
        ~Deployment() { TDeployment::SetFileName(QString()); }
    } deployment(ini.fileName());
    // Built after the deployment is switched, so the address comes from the temporary file whether
    // it is read on construction or on the click.
    THardwareOptionsFrame f;
    // Lives outside the block below because its record is read after the click.
    kit::DesktopOpenerDouble browser;
    {
        kit::ScriptedInteraction ui({kit::ScriptedInteraction::message(
            QStringLiteral("Адрес страницы не указан в настройках программы"))});
        f.DriversLinkLabel->click();
    }
    // The double would have accepted any address, so an empty list shows that the desktop was not
    // asked at all.
    EXPECT_TRUE(browser.opened.isEmpty());
}

} // namespace
