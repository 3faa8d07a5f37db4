/*
 * Runs the report list, the report window, the designer and the label screen against a test
 * database, mostly through their keys, buttons and fields. The fixture writes templates to a
 * temporary REPORTS folder and installs CapturedScreens, so opening a report from the list is
 * recorded and shows no window. Tests of the report window load a template into a
 * TReportDataModule first, then give it to the form, which asks for parameters or lays out the
 * pages. Dialogs are answered by a ScriptedInteraction that must exist before the action that
 * opens them. Several globals point at objects local to a test and are cleared before it ends.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "report/reportdatamodule.h"
#include "report/reportlist.h"
#include "catalog/ui/printlabelsform.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "fiscal/scanerthread.h"
#include "report/ui/reportdesignerform.h"
#include "report/ui/reportprewievform.h"
#include "report/ui/reportsframe.h"
#include "kit/files.h"
#include "kit/waitfor.h"
#include "catalog/ui/goodspicker.h"
#include "core/ui/toolbar.h"
#include "kit/scriptedinteraction.h"
#include "kit/typedkeys.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "uitestkeys.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {

// Records what the engine asks the screens to show.
struct CapturedScreens : IReportScreens {
    // File names in the order they were opened, without folders, so the tests do not depend on the
    // temporary path.
    QStringList shown;
    bool asked = false;
    // A report that needs parameters comes with a non-null description. The flag holds the latest
    // call only, while the names add up.
    void ShowPreview(TReportDataModule &m, QObject *, const TReport *ask) override
    {
        shown << QFileInfo(m.ReportFileName()).fileName();
        asked = ask != nullptr;
    }
    void ShowDesigner(TReportDataModule &, QObject *) override { shown << "designer"; }
};

// The fixture for all the screens: it adds the program folder, the global database pointer and the
// recording screens to the database that the base class prepares.
class ReportScreensTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetRealPath(exe.path());
        DBKassaDataModule = kassa.get();
        SetReportScreens(&screens);
    }
    void TearDown() override
    {
        // The globals are cleared before the base class takes the database down, so nothing can
        // reach it through them. This also runs after a skipped SetUp, where clearing changes
        // nothing.
        SetReportScreens(nullptr);
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    // Writes the smallest template the tests need: a name and one title band with one text. Lines
    // passed in extra go into the [Report] section and must end with a line break, since the band
    // heading follows directly.
    void report(const QString &name, const QString &extra = {})
    {
        kit::writeFile(exe.path() + "/REPORTS/" + name,
                       QStringLiteral("[Report]\nName=%1\n%2[Band Title]\nHeight=5\nText=0 0 50 5 | | %1\n").arg(name, extra).toUtf8());
    }
    kit::TempDir exe;
    CapturedScreens screens;
};

} // namespace

TEST_P(ReportScreensTest, FrameNumbersReportsBetweenHeadingsAndOpensByDigit)
{
    // An entry whose path is "divider" becomes a heading. It takes a place in the list but no
    // number.
    kit::writeFile(exe.path() + "/REPORTS/Reports.ini",
                   QByteArray("[1]\nReportPath=divider\nReportName=Касса\n[2]\nReportName=A\nReportPath=A.mvr\n"
                              "[3]\nReportName=B\nReportPath=B.mvr\n[4]\nReportPath=divider\nReportName=ЕГАИС\n"
                              "[5]\nReportName=C\nReportPath=C.mvr\nReportInfo=про C\n"));
    for (const char *n : {"A.mvr", "B.mvr", "C.mvr"})
        report(QString::fromLatin1(n));
    TReportsFrame frame;
    frame.FillReportList();
    QStringList texts;
    for (int i = 0; i < frame.ReportsListView->ItemCount(); ++i)
        texts << frame.ReportsListView->Items()[i]->Text();
    // Five entries but three numbers: the headings sit at indexes 0 and 3, so report 3 is the
    // entry at index 4.
    EXPECT_EQ(texts, (QStringList{"Касса", "1. A", "2. B", "ЕГАИС", "3. C"}));
    EXPECT_EQ(frame.ReportsListView->Items()[4]->Detail(), "про C");
    // The digit is the report's number, not its index: 3 opens C. There is no report 9, so that
    // key must open nothing and the record stays at one name.
    uitest::typeText(&frame, "3");
    uitest::typeText(&frame, "9");
    EXPECT_EQ(screens.shown, QStringList{"C.mvr"});
    // C sets no choice in the list file, so it opens without asking for parameters.
    EXPECT_FALSE(screens.asked);
    // Up on the first entry wraps to the last, Down on the last to the first.
    frame.ReportsListView->SetItemIndex(0);
    uitest::press(&frame, Qt::Key_Up);
    EXPECT_EQ(frame.ReportsListView->ItemIndex(), 4);
    uitest::press(&frame, Qt::Key_Down);
    EXPECT_EQ(frame.ReportsListView->ItemIndex(), 0);
}

// Every control and key of the reports list and of the report window, with
// its caption, shown where it belongs and reaching its work.
TEST_P(ReportScreensTest, TheReportScreensControlsAreThereAndReachTheirWork)
{
    // B wants a product chosen, which makes it open with its parameters; A has no such setting.
    kit::writeFile(exe.path() + "/REPORTS/Reports.ini",
                   QByteArray("[1]\nReportPath=divider\nReportName=Касса\n[2]\nReportName=A\nReportPath=A.mvr\n"
                              "[3]\nReportName=B\nReportPath=B.mvr\nChoiceProduct=1\n"));
    report("A.mvr");
    report("B.mvr");
    TReportsFrame frame;
    // The Back button and Escape share one callback, so the count goes to 1 and then to 2 as the
    // rows run in order.
    int closes = 0;
    frame.fOnClose = [&] { ++closes; };
    frame.FillReportList();
    // A child of a window that is not shown is never visible, so the visibility checks below need
    // this.
    frame.show();
    TListView *list = frame.ReportsListView;
    // A row with an empty caption skips the text check, and one with an empty reach is only
    // checked for being there and visible.
    struct FrameRow {
        const char *name;
        QWidget *control;
        QString caption;
        std::function<void()> reach;
    };
    const QList<FrameRow> frameRows{
        {"ReportsHeaderLabel", frame.ReportsToolBar->HeaderLabel, "Отчеты", {}},
        {"ReportsBackButton", frame.ReportsBackButton, "< Назад",
         [&] {
             frame.ReportsBackButton->click();
             EXPECT_EQ(closes, 1);
         }},
        {"Escape", list, {},
         [&] {
             uitest::press(&frame, Qt::Key_Escape);
             EXPECT_EQ(closes, 2);
         }},
        {"Home, End", list, {},
         [&] {
             // The list holds a heading and two reports, so the last index is 2. Home lands on the
             // heading: it can be selected, though it opens nothing.
             uitest::press(&frame, Qt::Key_End);
             EXPECT_EQ(list->ItemIndex(), 2);
             uitest::press(&frame, Qt::Key_Home);
             EXPECT_EQ(list->ItemIndex(), 0);
         }},
        {"Enter", list, {},
         [&] {
             list->SetItemIndex(1);
             uitest::press(&frame, Qt::Key_Return);
             // value() gives an empty string for a missing entry, so a key that opens nothing
             // fails the comparison and does not crash the test.
             EXPECT_EQ(screens.shown.value(0), "A.mvr");
         }},
        {"tap", list, {},
         [&] {
             // The tap is made by calling the list's handler directly. It must come after the
             // Enter row, because B is expected as the second name recorded.
             list->OnItemClick(list, list->Items()[2]);
             EXPECT_EQ(screens.shown.value(1), "B.mvr");
             EXPECT_TRUE(screens.asked);   // its parameters first
             list->OnItemClick(list, list->Items()[0]);   // a heading opens nothing
             EXPECT_EQ(screens.shown.size(), 2);
         }},
    };
    for (const FrameRow &r : frameRows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.control);
        EXPECT_TRUE(r.control->isVisible());
        if (!r.caption.isEmpty()) {
            if (auto *b = qobject_cast<QPushButton *>(r.control))
                EXPECT_EQ(b->text(), r.caption);
            else if (auto *l = qobject_cast<QLabel *>(r.control))
                EXPECT_EQ(l->text(), r.caption);
        }
        if (r.reach)
            r.reach();
    }

    // The second half leaves the list and builds the report window by hand from the same template,
    // with only the product choice switched on.
    TReport r;
    r.ReportName = "B";
    r.ReportPath = "B.mvr";
    r.ChoiceProduct = true;
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport(r.ReportPath));
    const int cod = addProduct("Молоко", {"4601234567893"});
    // The real pickers are replaced by answers given at once. The lambdas refer to locals of this
    // test, so they are taken out again before it ends.
    TGoodsPicker::SetPickers(
        [&](const QString &caption, TProduct &p) {
            // The caption is checked inside the picker, as this is the only place where the text
            // passed by the form can be seen.
            EXPECT_EQ(caption, "Выберите товар");
            return kassa->LoadProduct(cod, p);
        },
        [&](const QString &caption, TProduct &g) {
            EXPECT_EQ(caption, "Выберите группу");
            g.Cod = 12;
            g.ShortName = g.FullName = "Молочное";
            return true;
        });
    // The form is on the heap and watched by a QPointer because closing it may also delete it. The
    // pointer then turns null, and the delete at the end does nothing.
    auto *form = new TReportPrewievForm(m);
    QPointer<TReportPrewievForm> alive(form);
    form->ShowReportParams(r);
    form->show();
    // One row for each button. The action may press the shortcut named in the caption and not the
    // button itself, so both ways are covered between the rows.
    struct FormRow {
        const char *name;
        QPushButton *control;
        QString caption;
        bool onParams;   // shown on the parameter page, else on the preview
        std::function<void()> reach;
    };
    // The order matters: product and group are chosen on the parameter page, OK moves to the
    // preview, and the rows after it expect to find the form there.
    const QList<FormRow> formRows{
        {"ProductListBoxItem", form->ProductListBoxItem, "Все товары", true,
         [&] {
             form->ProductListBoxItem->click();
             EXPECT_EQ(form->ProductListBoxItem->text(), "Молоко");
         }},
        {"GroupListBoxItem", form->GroupListBoxItem, "Все группы", true,
         [&] {
             form->GroupListBoxItem->click();
             EXPECT_EQ(form->GroupListBoxItem->text(), "Молочное");
         }},
        {"OKButton", form->OKButton, "Сформировать отчет (Enter)", true,
         [&] {
             // The product chosen two rows earlier must arrive in the report's variables as its
             // code, written as text.
             form->OKButton->click();
             EXPECT_FALSE(form->OnParamsPage());
             EXPECT_EQ(m.Variables().Find("ProductCod")->value, QString::number(cod));
             EXPECT_EQ(form->HeaderLabel->text(), "Отчет");
         }},
        {"PrintButton", form->PrintButton, "Печать (F9)", false,
         [&] {
             // With no default printer, F9 gives just this message. Where a printer exists the key
             // is not pressed, so that a test run prints nothing.
             if (QPrinterInfo::defaultPrinter().isNull()) {
                 kit::ScriptedInteraction ui({kit::ScriptedInteraction::message("Принтер по умолчанию не найден")});
                 uitest::press(form, Qt::Key_F9);
                 EXPECT_EQ(ui.AskedSoFar().size(), 1);
             }
         }},
        {"SavePDFButton", form->SavePDFButton, "PDF (F2)", false,
         [&] {
             // The file name question is answered with a null string. Exactly one dialog means
             // that no message about a saved file follows.
             kit::ScriptedInteraction ui({kit::ScriptedInteraction::type("Сохранить отчет в файл", QString())});
             uitest::press(form, Qt::Key_F2);
             EXPECT_EQ(ui.AskedSoFar().size(), 1);
         }},
        {"SaveCSVButton", form->SaveCSVButton, "CSV (F3)", false,
         [&] {
             kit::ScriptedInteraction ui({kit::ScriptedInteraction::type("Сохранить отчет в файл", QString())});
             uitest::press(form, Qt::Key_F3);
             EXPECT_EQ(ui.AskedSoFar().size(), 1);
         }},
        {"SaveHTMLButton", form->SaveHTMLButton, "HTML (F4)", false,
         [&] {
             kit::ScriptedInteraction ui({kit::ScriptedInteraction::type("Сохранить отчет в файл", QString())});
             uitest::press(form, Qt::Key_F4);
             EXPECT_EQ(ui.AskedSoFar().size(), 1);
         }},
        {"PrintPreviewButton", form->PrintPreviewButton, "Страница", false,
         [&] {
             // The paper is changed through the dialog and read back from the laid-out report: A5
             // upright is 148 mm wide.
             kit::ScriptedInteraction ui({kit::ScriptedInteraction::choose("Параметры страницы", "A5, книжная")});
             form->PrintPreviewButton->click();
             EXPECT_DOUBLE_EQ(form->Prepared().pageWidth(), 148);
         }},
        {"ReportParamsButton", form->ReportParamsButton, "Параметры", false,
         [&] {
             form->ReportParamsButton->click();
             EXPECT_TRUE(form->OnParamsPage());
             EXPECT_EQ(form->HeaderLabel->text(), "Параметры отчета");
             EXPECT_FALSE(form->PrintButton->isVisible());
             // Return on the parameter page does the work of OK, so the form ends on the preview
             // again, which is where Escape is tried below.
             uitest::press(form, Qt::Key_Return);
             EXPECT_FALSE(form->OnParamsPage());
         }},
    };
    // The checks come before the action, so each row sees the state the previous row left behind.
    for (const FormRow &row : formRows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.control);
        EXPECT_EQ(row.control->text(), row.caption);
        EXPECT_EQ(form->OnParamsPage(), row.onParams);
        EXPECT_TRUE(row.control->isVisible());
        if (row.reach)
            row.reach();
    }
    EXPECT_EQ(form->windowTitle(), "Отчет");
    EXPECT_FALSE(form->VKButton->isVisible());   // no system keyboard here
    uitest::press(form, Qt::Key_Escape);
    // The window may close or be deleted only once events are handled, so either outcome is waited
    // for.
    EXPECT_TRUE(kit::waitUntil([&] { return alive.isNull() || !alive->isVisible(); }));
    TGoodsPicker::SetPickers(nullptr, nullptr);
    delete alive.data();
}

TEST_P(ReportScreensTest, DesignersOnlyForAnAdministrator)
{
    TDBUsersDataModule users;
    // The global points at a local object, so it is reset at the end of the test.
    DBUsersDataModule = &users;
    Options->SetUseUsers(true);
    TReportsFrame frame;
    frame.FillReportList();
    // The frame is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the button itself was hidden.
    EXPECT_TRUE(frame.DesignButton->isHidden());
    TPrintLabelsForm labels(*kassa);
    EXPECT_TRUE(labels.DesignReportButton->isHidden());
    users.User.admin = true;
    // The list screen looks at the user's rights again when it is filled. For the label screen a
    // new form is built after the change.
    frame.FillReportList();
    EXPECT_FALSE(frame.DesignButton->isHidden());
    TPrintLabelsForm adminLabels(*kassa);
    EXPECT_FALSE(adminLabels.DesignReportButton->isHidden());
    DBUsersDataModule = nullptr;
}

TEST_P(ReportScreensTest, ParameterPageAsksOnlyWhatTheReportWants)
{
    // The serial number must match the CheckData row below, as the shift proposed is the last one
    // of this register.
    Options->SetFRSerialNumber("0001");
    kassa->KassaDatabase.exec("insert into CheckData (Smena, FRSerialNumber, FNSerialNumber) values (41, '0001', '')");
    report("S.mvr");
    TReport r;
    r.ReportName = "Смена";
    r.ReportPath = "S.mvr";
    r.ChoiceSmena = true;
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport(r.ReportPath));
    TReportPrewievForm form(m);
    form.ShowReportParams(r);
    form.show();
    EXPECT_TRUE(form.OnParamsPage());
    EXPECT_EQ(form.HeaderLabel->text(), "Параметры отчета");
    EXPECT_EQ(form.OKButton->text(), "Сформировать отчет (Enter)");
    // The field sits in a parent widget that can be hidden as a whole, so both are checked; for
    // the register the parent alone decides.
    EXPECT_FALSE(form.SmenaSpinBox->isHidden() || form.SmenaSpinBox->parentWidget()->isHidden());
    EXPECT_TRUE(form.FRComboBox->parentWidget()->isHidden());
    EXPECT_EQ(form.SmenaSpinBox->value(), 41);
    // Right adds one and Left takes one away: 41, 42, 43, then 42. Return forms the report with
    // that value.
    uitest::press(&form, Qt::Key_Right);
    uitest::press(&form, Qt::Key_Right);
    uitest::press(&form, Qt::Key_Left);
    uitest::press(&form, Qt::Key_Return);
    EXPECT_FALSE(form.OnParamsPage());
    EXPECT_EQ(m.Variables().Find("Smena")->value, "42");
    // A parameter that was not asked for still has a variable, holding a pair of quotes and not an
    // empty value.
    EXPECT_EQ(m.Variables().Find("GroupCod")->value, "''");
    ASSERT_EQ(form.Prepared().pages.size(), 1u);

    // A full path typed into the dialog is used as it stands.
    const QString file = exe.path() + "/out.pdf";
    // Saved, the report says where it went.
    kit::ScriptedInteraction ui({kit::ScriptedInteraction::type("Сохранить отчет в файл", file),
                                 kit::ScriptedInteraction::message("Отчет сохранен в файл " + file)});
    uitest::press(&form, Qt::Key_F2);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(ui.AskedSoFar().size(), 2);
}

// A name typed without a folder goes into the folder the input proposed, with
// the format's suffix when it has none; what cannot be in a file name is
// replaced, and a folder typed is read below the proposed one.
TEST_P(ReportScreensTest, AReportIsSavedWhereTheDialogSaidWithItsSuffix)
{
    report("S.mvr");
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport("S.mvr"));
    TReportPrewievForm form(m);
    const QString out = exe.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out + "/sub"));
    // Stands for the folder the dialog proposes, and names without a path must end up below it.
    form.SaveFolder = out;
    form.show();
    form.ShowReport();
    ASSERT_EQ(form.Prepared().pages.size(), 1u);
    struct Case {
        const char *typed;
        TReportExport::Format format;
        QString saved;
    };
    // Blanks around a name are dropped. "smena.txt" has a suffix, but not the one of the format,
    // so ".html" is added; "smena.PDF" is accepted in capitals. Each forbidden character becomes
    // one underscore, so "*?" gives two. A bare ".." leaves no name, and the default one is used.
    const QList<Case> cases = {
        {"smena", TReportExport::PDF, out + "/smena.pdf"},
        {" smena.csv ", TReportExport::CSV, out + "/smena.csv"},
        {"smena.txt", TReportExport::HTML, out + "/smena.txt.html"},
        {"итог:смены*?", TReportExport::PDF, out + "/итог_смены__.pdf"},
        {"sub/smena.PDF", TReportExport::PDF, out + "/sub/smena.PDF"},
        {"..", TReportExport::PDF, out + "/Отчет.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Both dialogs are scripted anew for each case, so the message has to name exactly the
        // file of that case.
        kit::ScriptedInteraction ui({kit::ScriptedInteraction::type("Сохранить отчет в файл", QString::fromUtf8(c.typed)),
                                     kit::ScriptedInteraction::message("Отчет сохранен в файл " + c.saved)});
        EXPECT_TRUE(form.Save(c.format));
        EXPECT_TRUE(QFileInfo::exists(c.saved));
        EXPECT_EQ(ui.AskedSoFar().size(), 2);
    }
    // A folder that is not there is said so, and nothing is written.
    kit::ScriptedInteraction ui({kit::ScriptedInteraction::type("Сохранить отчет в файл", "none/smena"),
                                 kit::ScriptedInteraction::message("Папка " + out + "/none не найдена")});
    EXPECT_FALSE(form.Save(TReportExport::PDF));
    EXPECT_EQ(ui.AskedSoFar().size(), 2);
}

// The page set-up lays the report out on the paper chosen: the preview, the
// print and the exports follow it. It is on the preview page only.
TEST_P(ReportScreensTest, PageSetUpLaysTheReportOutOnThePaperChosen)
{
    report("S.mvr");
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport("S.mvr"));
    TReportPrewievForm form(m);
    form.show();
    form.ShowReport();
    ASSERT_TRUE(form.PrintPreviewButton);
    EXPECT_TRUE(form.PrintPreviewButton->isVisible());
    EXPECT_GE(form.PrintPreviewButton->height(), 48);
    // Before any choice the report is laid out on upright A4, 210 mm wide.
    EXPECT_DOUBLE_EQ(form.Prepared().pageWidth(), 210);
    {
        // The block ends the scripted dialog before the test goes on.
        kit::ScriptedInteraction ui({kit::ScriptedInteraction::choose("Параметры страницы", "A4, альбомная")});
        form.PrintPreviewButton->click();
        EXPECT_EQ(ui.AskedSoFar().size(), 1);
    }
    // Turning A4 on its side swaps the measures to 297 by 210, and the short report still fits on
    // one page.
    EXPECT_DOUBLE_EQ(form.Prepared().pageWidth(), 297);
    EXPECT_DOUBLE_EQ(form.Prepared().pageHeight(), 210);
    ASSERT_EQ(form.Prepared().pages.size(), 1u);
    TReport r;
    r.ReportName = "S";
    r.ReportPath = "S.mvr";
    r.ChoiceSmena = true;
    // Asking for parameters leaves the preview, so the page button has to go with it.
    form.ShowReportParams(r);
    EXPECT_FALSE(form.PrintPreviewButton->isVisible());
}

TEST_P(ReportScreensTest, AllRegistersStartAtTheLastShiftOfAny)
{
    // Two registers with different last shifts, 41 and 43, so the value shown tells which of them
    // was looked at.
    kassa->KassaDatabase.exec("insert into CheckData (Smena, FRSerialNumber, FNSerialNumber) values (41, '0001', '')");
    kassa->KassaDatabase.exec("insert into CheckData (Smena, FRSerialNumber, FNSerialNumber) values (43, '0002', '')");
    report("S.mvr");
    TReport r;
    r.ReportName = "Смена";
    r.ReportPath = "S.mvr";
    r.ChoiceFR = true;
    r.ChoiceSmena = true;
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport(r.ReportPath));
    TReportPrewievForm form(m);
    form.ShowReportParams(r);
    ASSERT_EQ(form.FRComboBox->currentText(), "Все");   // no register of the settings among them
    // With all registers selected, the highest shift of any is proposed.
    EXPECT_EQ(form.SmenaSpinBox->value(), 43);
    // Entry 0 stands for all registers, so entry 1 is the first real one, 0001, whose last shift
    // is 41.
    form.FRComboBox->setCurrentIndex(1);
    EXPECT_EQ(form.SmenaSpinBox->value(), 41);
    form.FRComboBox->setCurrentIndex(0);
    EXPECT_EQ(form.SmenaSpinBox->value(), 41);   // a shift chosen stays
}

TEST_P(ReportScreensTest, LabelsTypedCodeAndEnterActAsAScan)
{
    addProduct("Молоко", {"4601234567893"});
    TPrintLabelsForm form(*kassa);
    form.show();
    {
        // With no rows there is nothing to print; the button gives a message and the screen stays
        // on the list.
        kit::ScriptedInteraction ui({kit::ScriptedInteraction::message("Заполните строки списком товаров для печати")});
        form.ShowPreviewButtonClick();
    }
    uitest::typeText(&form, "4601234567893");
    // Typed characters gather in LastMark until Return hands them over as one code. It must be
    // empty afterwards, or the next code would be joined to this one.
    EXPECT_EQ(form.LastMark, "4601234567893");
    uitest::press(&form, Qt::Key_Return);
    uitest::typeText(&form, "4601234567893");
    uitest::press(&form, Qt::Key_Return);
    // The same code scanned twice raises the count of its row and adds no second row.
    ASSERT_EQ(form.Labels.RestDoc.Rows.size(), 1u);
    EXPECT_EQ(form.Labels.RestDoc.Rows[0]->Quantity, 2);
    EXPECT_TRUE(form.LastMark.isEmpty());

    // The label formats are read from the program's resources, not from the temporary folder, so
    // the path has to change before they are loaded.
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    form.Labels.LoadFormats();
    form.Labels.UserCopy(1);
    form.ShowPreviewButtonClick();
    EXPECT_TRUE(form.OnPrintPage());
    // Format numbers run one behind the list: the copy made of format 1 shows at entry 2, and
    // entry 1 stays unmarked.
    ASSERT_EQ(form.LabelsListView->ItemCount(), 3);
    EXPECT_FALSE(form.LabelsListView->Items()[1]->Detail().contains("изменён"));
    EXPECT_TRUE(form.LabelsListView->Items()[2]->Detail().contains("изменён"));
    // On the print page Escape goes back to the rows.
    uitest::press(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.OnPrintPage());
}

// A code typed into the copies or the organisation field as a keyboard
// scanner types it is the screen's scan, never the field's text: on the list
// it adds its label row and the copies stay as typed; on the print page it is
// ignored and the organisation printed stays. Typing by hand stays.
TEST_P(ReportScreensTest, LabelsTakeACodeTypedIntoTheirFieldsAsAScan)
{
    addProduct("Молоко", {"4601234567893"});
    addProduct("Хлеб", {"4601234567800"});
    TPrintLabelsForm form(*kassa);
    form.show();
    // The first code is given straight to the screen's receiver, to have a row whose copies can be
    // edited.
    form.onReceiveData("4601234567893");
    ASSERT_EQ(form.Labels.RestDoc.Rows.size(), 1u);
    // Entry 0 of the list is not a row, so entry 1 belongs to Rows[0].
    form.RowsListView->SetItemIndex(1);
    form.RowsListView->OnItemClick(form.RowsListView, form.RowsListView->Items()[1]);
    ASSERT_TRUE(form.SetQuantityEdit->isVisible());
    // The old count is selected so that the typed 3 replaces it; otherwise the digits would be
    // joined to a longer number.
    form.SetQuantityEdit->selectAll();
    kit::typedByHand(form.SetQuantityEdit, "3", false);
    EXPECT_EQ(form.Labels.RestDoc.Rows[0]->Quantity, 3);
    kit::scanTyped(form.SetQuantityEdit, "4601234567800");
    // The code never lands in the field: it shows the copies of the scanned row, now selected.
    EXPECT_EQ(form.SetQuantityEdit->text(), "1");
    // The scan adds the second product with one copy, and the 3 typed for the first row must
    // survive the move to the new one.
    ASSERT_EQ(form.Labels.RestDoc.Rows.size(), 2u);
    EXPECT_EQ(form.Labels.RestDoc.Rows[0]->Quantity, 3);
    EXPECT_EQ(form.Labels.RestDoc.Rows[1]->Product.ShortName, "Хлеб");
    EXPECT_EQ(form.Labels.RestDoc.Rows[1]->Quantity, 1);

    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    form.ShowPreviewButtonClick();
    ASSERT_TRUE(form.OnPrintPage());
    // The name is set in code and then extended by hand, so the field must keep both parts after
    // the scan, with none of the code's digits.
    form.FirmNameEdit->setText("Ромашка");
    kit::typedByHand(form.FirmNameEdit, " 2", false);
    kit::scanTyped(form.FirmNameEdit, "4601234567893");
    EXPECT_EQ(form.FirmNameEdit->text(), "Ромашка 2");
    EXPECT_EQ(form.Labels.RestDoc.Rows.size(), 2u);
    EXPECT_TRUE(form.OnPrintPage());
}

// The label screen as the back office opens it: every control with its
// caption, and each reaching what it does. A scan selects its row and the
// copies panel shows that row's count, so the arrows step the scanned row.
TEST_P(ReportScreensTest, LabelsControlsAreThereAndDoWhatTheySay)
{
    addProduct("Молоко", {"4601234567893"});
    addProduct("Хлеб", {"4601234567800"});
    TPrintLabelsForm form(*kassa);
    form.resize(1024, 700);
    form.show();
    EXPECT_EQ(form.HeaderLabel->text(), "Печать этикеток и ценников");
    EXPECT_FALSE(form.SetQuantityPanel->isVisible());
    // Gives -1 for a row that is not there, so a check simply fails and does not read past the
    // end.
    auto copies = [&](int row) { return form.Labels.RestDoc.Rows.size() > size_t(row) ? form.Labels.RestDoc.Rows[size_t(row)]->Quantity : -1.0; };
    // A null button skips the caption check, and an empty act leaves just the check to be made.
    struct Case {
        const char *what;
        QPushButton *button;
        const char *caption;
        std::function<void()> act;
        std::function<bool()> check;
    };
    // The cases are one session and depend on their order. The copies of the two products run 1,
    // then 2 and 1 after loading, 3 and 1 after the scan, 4 and 1 after the plus, and 4 and 5
    // after typing; deletion then removes the second row.
    const Case cases[] = {
        {"Добавить", form.ChoiceProductButton, "Добавить",
         [&] {
             kit::ScriptedInteraction ui({kit::ScriptedInteraction::choose("Выберите товар", "Хлеб")});
             form.ChoiceProductButton->click();
         },
         [&] { return form.Labels.RestDoc.Rows.size() == 1u && copies(0) == 1; }},
        {"Загрузить", form.LoadSpravButton, "Загрузить",
         [&] {
             // Loading the whole catalogue raises the product already listed to 2 and adds the
             // other with 1.
             kit::ScriptedInteraction ui({kit::ScriptedInteraction::choose("Выберите вид загрузки", "Загрузить весь справочник")});
             form.LoadSpravButton->click();
         },
         [&] {
             return form.Labels.RestDoc.Rows.size() == 2u && form.Labels.RestDoc.Rows[1]->Product.ShortName == "Молоко" &&
                    copies(0) == 2 && copies(1) == 1;
         }},
        {"a scan shows the scanned row's copies", nullptr, nullptr,
         [&] {
             uitest::typeText(&form, "4601234567800");
             uitest::press(&form, Qt::Key_Return);
         },
         [&] {
             // SelectedRow() counts rows without the list's first entry, so the first row is 0
             // here though it is entry 1 in the list.
             return copies(0) == 3 && form.SelectedRow() == 0 && form.SetQuantityPanel->isVisible() &&
                    form.SetQuantityEdit->text() == "3";
         }},
        {"+ steps the scanned row", form.UpButton, "+", [&] { form.UpButton->click(); },
         [&] { return copies(0) == 4 && copies(1) == 1 && form.SetQuantityEdit->text() == "4"; }},
        {"a tap on a row shows its copies", nullptr, nullptr,
         [&] {
             // Entry 2 is Rows[1]. From here on the minus, the typed count and the deletion act on
             // that row.
             form.RowsListView->SetItemIndex(2);
             form.RowsListView->OnItemClick(form.RowsListView, form.RowsListView->Items()[2]);
         },
         [&] { return form.SetQuantityPanel->isVisible() && form.SetQuantityEdit->text() == "1"; }},
        {"- never below 1", form.DownButton, "-", [&] { form.DownButton->click(); },
         [&] { return copies(1) == 1 && form.SetQuantityEdit->text() == "1"; }},
        {"a typed count", nullptr, nullptr,
         [&] {
             // The typed count must reach both the row and the text shown for it in the list.
             form.SetQuantityEdit->selectAll();
             kit::typedByHand(form.SetQuantityEdit, "5", false);
         },
         [&] { return copies(1) == 5 && form.RowsListView->Items()[2]->Detail().startsWith("5 шт"); }},
        {"Удалить", form.DeleteButton, "Удалить", [&] { form.DeleteButton->click(); },
         [&] { return form.Labels.RestDoc.Rows.size() == 1u && form.Labels.RestDoc.Rows[0]->Product.ShortName == "Хлеб"; }},
        {"Перейти к печати", form.ShowPreviewButton, "Перейти к печати ",
         [&] {
             // The label formats are in the resources, so the path is changed just before the
             // print page is opened.
             Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
             form.ShowPreviewButton->click();
         },
         [&] { return form.OnPrintPage() && form.LabelsListView->ItemCount() > 1; }},
        {"Печать", form.PrintButton, "Печать", nullptr, [&] { return form.PrintButton->isVisible(); }},
        {"В HTML", form.HTMLExportButton, "В HTML", nullptr, [&] { return form.HTMLExportButton->isVisible(); }},
        {"В PDF", form.PDFExportButton, "В PDF", nullptr, [&] { return form.PDFExportButton->isVisible(); }},
        {"Дизайнер этикеток only for an administrator", form.DesignReportButton, "Дизайнер этикеток", nullptr,
         [&] { return !form.DesignReportButton->isVisible(); }},
        {"Escape goes back to the rows", nullptr, nullptr, [&] { uitest::press(&form, Qt::Key_Escape); },
         [&] { return !form.OnPrintPage() && form.isVisible(); }},
    };
    // The caption is compared before the action, as the action may change the page or the rows.
    for (const Case &c : cases) {
        if (c.button)
            EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption)) << c.what;
        if (c.act)
            c.act();
        if (c.check)
            EXPECT_TRUE(c.check()) << c.what;
    }
}

TEST_P(ReportScreensTest, DesignerPreviewsAndSavesToTheTemplateFile)
{
    report("D.mvr");
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport("D.mvr"));
    TReportDesignerForm form(m);
    form.show();
    // The template as loaded from the file must be valid before any change, or the failure below
    // would prove nothing.
    EXPECT_TRUE(form.UpdatePreview());
    // The text object has three numbers where the working templates have four. It stands on the
    // third line, which the error has to name.
    form.TemplateEdit->setPlainText("[Band Title]\nHeight=5\nText=0 0 10 | | x\n");
    EXPECT_FALSE(form.UpdatePreview());
    EXPECT_TRUE(form.ErrorLabel->text().contains("строка 3"));
    const QString text = "[Report]\nName=Изменён\n[Band Title]\nHeight=5\nText=0 0 50 5 | | [KassaName]\n";
    form.TemplateEdit->setPlainText(text);
    ASSERT_TRUE(form.SaveButtonClick());
    // The file must hold exactly the text of the editor, with its Cyrillic name read back as
    // UTF-8.
    EXPECT_EQ(QString::fromUtf8(kit::readFile(exe.path() + "/REPORTS/D.mvr")), text);
    bool listed = false;
    // The names are trimmed before the comparison, so blanks around an entry in the list do not
    // matter.
    for (int i = 0; i < form.NamesList->count(); ++i)
        listed |= form.NamesList->item(i)->text().trimmed() == "GETPAYTYPENAME(0)";
    EXPECT_TRUE(listed);
}

TEST_P(ReportScreensTest, LabelsExciseMarkIsLookedUpByItsAlcoholCode)
{
    // The pieces add up to 8 + 11 + 4 + 4 + 10 + 31 = 68 characters. Their split keeps the encoded
    // product code visible as the second piece.
    const QString mark = "12A00000" "0000000001Z" "AAAA" "1123" "0123456789" + QString(31, 'B');
    ASSERT_EQ(mark.size(), 68);
    TEGAIS egais;
    // The code is read in base 36: 1Z is 1 * 36 + 35 = 71, padded with zeros on the left.
    EXPECT_EQ(egais.GetAPCodFromAM(mark), "0000000000000000071");
    // A text too short for a mark gives an empty code, while one of full length with a character
    // outside base 36 raises an error.
    EXPECT_EQ(egais.GetAPCodFromAM("short"), "");
    EXPECT_THROW(egais.GetAPCodFromAM("12A00000" "00000000-1Z" "AAAA" "1123" "0123456789" + QString(31, 'B')), std::runtime_error);
    // The label screen reaches the decoder through this global. It points at a local object and is
    // cleared at the end.
    KASSAEGAIS = &egais;
    TPrintLabelsForm form(*kassa);
    // The mark can be decoded, but no product was added to the catalogue, so the screen says so
    // and adds no row.
    kit::ScriptedInteraction ui({kit::ScriptedInteraction::message("Не найден товар по марке " + mark + " в справочнике кассы")});
    form.onReceiveData(mark);
    EXPECT_TRUE(form.Labels.RestDoc.Rows.empty());
    KASSAEGAIS = nullptr;
}

TEST_P(ReportScreensTest, LabelsFromAStockDocument)
{
    const int a = addProduct("Молоко");
    TRestDoc doc;
    auto row = std::make_unique<TRestDocRow>();
    kassa->LoadProduct(a, row->Product);
    // The quantity of 4 and the price are set on the document's row, so they can be told apart
    // from the product's own data.
    row->Quantity = 4;
    row->PriceRoz = Currency::fromString("99.90");
    // The document takes the row over; the local pointer is empty from here on.
    doc.Rows.push_back(std::move(row));
    TPrintLabelsForm form(*kassa);
    // The same document is added in both modes. Together they leave one row with 4 + 1 = 5 copies,
    // so the flag decides whether a row counts with its quantity or as a single label.
    form.PrintDoc(doc, false);
    form.PrintDoc(doc, true);
    ASSERT_EQ(form.Labels.RestDoc.Rows.size(), 1u);
    EXPECT_EQ(form.Labels.RestDoc.Rows[0]->Quantity, 5);
    // The label data must carry the price of the document's row.
    EXPECT_EQ(form.Labels.DataSet().rows[0][3].toDouble(), 99.9);
}

// The serial scanner's codes and errors reach the label screen while it is
// shown; quantities read "0.##".
TEST_P(ReportScreensTest, LabelsTakeTheSerialScannerAndShowQuantitiesToTwoDecimals)
{
    // Opens the receiving and error functions to the test, so characters and faults can be fed in
    // without a port.
    struct FedScanner : TScanerThread {
        void feed(const QByteArray &chars) { ReceiveChars(chars); }
        void fail(const QString &text) { ReportError(text); }
    } scanner;
    ScanerThread = &scanner;
    // Clears the global even when an ASSERT leaves the test early. Being declared after the
    // scanner, it is destroyed first, so the global never points at a dead scanner.
    struct Unset {
        ~Unset() { ScanerThread = nullptr; }
    } unset;
    addProduct("Молоко", {"4601234567893"});
    TPrintLabelsForm form(*kassa);
    form.show();
    // The carriage return ends the code. The row is waited for, since the code may arrive only
    // when events are handled.
    scanner.feed("4601234567893\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Labels.RestDoc.Rows.size() == 1u; }));
    // The quantity is written directly into the row, so the list has to be refreshed by hand.
    // 0.125 is rounded to two decimals and shown as 0.13.
    form.Labels.RestDoc.Rows[0]->Quantity = 0.125;
    form.RefreshList();
    EXPECT_TRUE(form.RowsListView->Items().Item(1)->Detail().startsWith("0.13 шт")) << form.RowsListView->Items().Item(1)->Detail().toStdString();
    {
        kit::ScriptedInteraction ui(
            {kit::ScriptedInteraction::message("Ошибка подключения сканера штрихкодов!\r\nСообщение: порт занят")});
        // The error too is waited for: the scripted dialog must still exist when the message comes
        // up.
        scanner.fail("порт занят");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui.AskedSoFar().size() == 1; }));
    }
}

// The FSRAR id list holds the stored UTMs, never the demo one.
TEST_P(ReportScreensTest, FsrarIdListHoldsTheStoredUtms)
{
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    {
        // The block closes this data module before the report window reads the list.
        TDBEGAISDataModule egais;
        egais.ConnectDB(false);
        // Saved with the higher id first, while the list is expected in ascending order.
        egais.SaveUTM({"030000000002", "10.0.0.2", 8080, false});
        egais.SaveUTM({"030000000001", "10.0.0.1", 8080, false});
    }
    // The id of the settings is the second in the list, so the last check shows that it was
    // selected and is not just the first entry.
    Options->SetFSRARID("030000000002");
    report("F.mvr");
    TReport r;
    r.ReportName = "Остатки";
    r.ReportPath = "F.mvr";
    r.ChoiceFSRARID = true;
    TReportDataModule m;
    ASSERT_TRUE(m.LoadReport(r.ReportPath));
    TReportPrewievForm form(m);
    form.ShowReportParams(r);
    QStringList items;
    for (int i = 0; i < form.FSRARIDEdit->count(); ++i)
        items << form.FSRARIDEdit->itemText(i);
    // Compares the whole list, so any additional entry makes the test fail.
    EXPECT_EQ(items, QStringList({"030000000001", "030000000002"}));
    EXPECT_EQ(form.FSRARIDEdit->currentText(), "030000000002");
}

// Tests written with TEST_P run only for a suite that has been instantiated with its parameters.
MIRVALT_DB_TEST_SUITE(ReportScreensTest);
