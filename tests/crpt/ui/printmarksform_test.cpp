/*
 * Tests the screen that gathers marking codes, from the API or from a CSV file, and prints them as
 * labels. Most tests fill the form's document, go to the print tab, choose a label format and read
 * the saved PDF or HTML back; others cover the GTIN taken from a code, the lookup and copying of
 * label templates, and typing in the filter. The fixture creates the two global services before
 * the form and keeps them until the form is deleted. Expected messages are scripted in an SI
 * object before the action that raises them.
 */
#include "core/atomicfile.h"
#include "fiscal/scanerthread.h"
#include "catalog/userrights.h"
#include "catalog/dbkassadatamodule.h"
#include "crpt/crptdoc.h"
#include "crpt/crptlabels.h"
#include "crpt/markservice.h"
#include "crpt/ui/printmarksform.h"
#include "kit/files.h"
#include "report/reportdatamodule.h"
#include "crptscreenstestsupport.h"
#include "reporttestsupport.h"
#include "kit/typedkeys.h"
#include "uitestkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>

#include <nlohmann/json.hpp>

#include <cerrno>

using namespace crpttest;
using SI = kit::ScriptedInteraction;
using json = nlohmann::ordered_json;

namespace {

// Builds one reply of the code list with codes numbered from "from". The number's last digit is
// also the seconds of the emission date, so page(0, 3) ends with cis-2 at 14:30:02.
QByteArray page(int from, int count)
{
    json results = json::array();
    for (int i = from; i < from + count; ++i)
        results.push_back({{"cis", "cis-" + std::to_string(i)},
                           {"productName", "Молоко"},
                           {"emissionDate", "2024-03-05T14:30:0" + std::to_string(i % 10) + ".000Z"},
                           {"status", "INTRODUCED"},
                           {"introducedDate", "2024-03-06T10:00:00.000Z"}});
    return QByteArray::fromStdString(json{{"results", results}}.dump());
}

class PrintMarksTest : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        Options->SetCryptoKeyType(-1);
        // The start page is not part of these tests, so the fixture sets the globals itself, and
        // does so before the form is built.
        service = std::make_unique<TMarkService>();
        service->Group = QStringLiteral("milk");
        MarkService = service.get();
        certs = CreateCertService();
        CertService = certs.get();
        form = new TPrintMarksForm;
        form->resize(1024, 768);
        form->show();
    }
    void TearDown() override
    {
        // The form goes first, while its services still exist. Left to Screens::TearDown, which
        // deletes every top-level window, it would leave "form" dangling.
        delete form;
        MarkService = nullptr;
        CertService = nullptr;
        service.reset();
        Screens::TearDown();
    }
    std::unique_ptr<TMarkService> service;
    std::unique_ptr<TCertService> certs;
    TPrintMarksForm *form = nullptr;
};

} // namespace

TEST_F(PrintMarksTest, PagesCountOnFromTheLastCode)
{
    // The replies are handed out in order: three codes for the first request, two for the next.
    api.onSequence("GET", "v3/facade/identifytools/listV2",
                   {kit::HttpReply(200, page(0, 3), "application/json"), kit::HttpReply(200, page(3, 2), "application/json")});
    // A limit of 0 is not sent as it stands: the request carries 50, and the button for the next
    // page names the same number.
    form->LimitEdit->setText(QStringLiteral("0"));
    form->FilterButton->click();
    EXPECT_EQ(form->NextButton->text(), QStringLiteral("Cледующие 50 записей"));
    EXPECT_EQ(form->InfoLabel->text(), QStringLiteral("Загружено:3\r\n с 1 по 3"));
    ASSERT_EQ(form->RowsListView->count(), 3);
    EXPECT_TRUE(form->RowsListView->item(0)->text().contains(QStringLiteral("В обороте с: 06-03-2024")));
    EXPECT_TRUE(form->NewDocButton->isVisibleTo(form));
    form->NextButton->click();
    const auto pages = api.requestsTo("GET", "v3/facade/identifytools/listV2");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].queryValue("limit"), "50");
    EXPECT_EQ(pages[0].queryValue("cisStatus"), "APPLIED");
    // The next page is asked for by the last row received, its code together with its emission
    // date: page(0, 3) ended with cis-2 at second 02.
    EXPECT_EQ(pages[1].queryValue("uit"), "cis-2");
    EXPECT_EQ(pages[1].queryValue("orderedColumnValue"), "2024-03-05T14:30:02.000Z");
    EXPECT_EQ(pages[1].queryValue("pageDir"), "NEXT");
    // The range counts on over the pages: three rows were loaded before, so two more are numbers 4
    // to 5, while the loaded count is this page's alone.
    EXPECT_EQ(form->InfoLabel->text(), QStringLiteral("Загружено:2\r\n с 4 по 5"));
}

TEST_F(PrintMarksTest, ARequestErrorIsShownAndTheListKept)
{
    api.on("GET", "v3/facade/identifytools/listV2", kit::HttpReply(500, "сбой"));
    SI ui({SI::message(QStringLiteral("Ошибка: Ошибка отправки запроса: сбой"))});
    form->FilterButton->click();
    EXPECT_EQ(form->RowsListView->count(), 0);
}

TEST_F(PrintMarksTest, CSVLinesWithAndWithoutTheirCheckPart)
{
    const QString file = home.filePath(QStringLiteral("marks.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \x1d because a hex escape takes every hex digit that follows, and
    // "93" would become part of it. The file mixes both line endings and closes with an empty
    // line, which must not become a third code.
    f.write("0104601234567893215Qbag!\x1d" "93Zjqw\r\n0104601234567893215Qbag2\n\n");
    f.close();
    form->CSVPathEdit->setText(file);
    form->CSVNameEdit->setText(QStringLiteral("Молоко 3,2%"));
    form->FullCodeSwitch->setChecked(false);
    form->LoadFromCSVButton->click();
    ASSERT_EQ(form->CRPTDoc().Marks.Count(), 2);
    // With the switch off the code ends before the separator \x1d; with it on, further down, the
    // separator and the check part stay.
    EXPECT_EQ(form->CRPTDoc().Marks[0]->fcis, QStringLiteral("0104601234567893215Qbag!"));
    EXPECT_EQ(form->CRPTDoc().Marks[0]->fproductName, QStringLiteral("Молоко 3,2%"));
    EXPECT_FALSE(form->PagingPanel->isVisibleTo(form));
    form->FullCodeSwitch->setChecked(true);
    form->LoadFromCSVButton->click();
    EXPECT_EQ(form->CRPTDoc().Marks[0]->fcis, QStringLiteral("0104601234567893215Qbag!\x1d" "93Zjqw"));
    SI ui({SI::message(QStringLiteral("Укажите путь к файлу"))});
    form->CSVPathEdit->clear();
    form->LoadFromCSVButton->click();
}

TEST_F(PrintMarksTest, CSVCodesWithTheNameLeftEmptyCarryTheFieldsCaption)
{
    const QString file = home.filePath(QStringLiteral("marks.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0104601234567893215Qbag!\n");
    f.close();
    form->CSVPathEdit->setText(file);
    // An empty name and one made of blanks are treated alike.
    for (const QString &typed : {QString(), QStringLiteral("   ")}) {
        form->CSVNameEdit->setText(typed);
        form->LoadFromCSVButton->click();
        // The second pass loads the same file again and the count is still 1, so a load replaces
        // the rows and does not add to them.
        ASSERT_EQ(form->CRPTDoc().Marks.Count(), 1);
        EXPECT_EQ(form->CRPTDoc().Marks[0]->fproductName, QStringLiteral("Наименование товара"));
    }
}

TEST_F(PrintMarksTest, TheLabelsPreviewExportsToHTMLBesidePDF)
{
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    auto m = std::make_unique<TCRPTMark>();
    m->fcis = QStringLiteral("0104601234567893215Qbag!");
    // The ampersand shows whether the export escapes text: HTML must hold it as &amp;.
    m->fproductName = QStringLiteral("Молоко & сливки");
    m->fgtin = QStringLiteral("04601234567893");
    form->CRPTDoc().Marks.Add(std::move(m));
    form->ShowPreviewButton->click();
    EXPECT_FALSE(form->SaveHTMLButton->isHidden());
    EXPECT_GE(form->SaveHTMLButton->minimumHeight(), 48);
    kit::TempDir out;
    const QString html = out.filePath(QStringLiteral("labels.html"));
    // The two steps answer the two SaveHTML calls in order: the first is refused for want of a
    // format, the second names the file it wrote.
    SI ui({SI::message(QStringLiteral("Выберите формат этикетки")),
           SI::message(QStringLiteral("Этикетки сохранены в файл ") + QDir::toNativeSeparators(html))});
    form->SaveHTML(html);   // nothing chosen yet: no file
    EXPECT_FALSE(QFile::exists(html));
    form->LabelsListViewItemClick(0);
    form->SaveHTML(html);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<html"), Qt::CaseInsensitive)) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Молоко &amp; сливки"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("04601234567893")));
}

TEST_F(PrintMarksTest, ALabelOfACSVCodePrintsTheGTINItsCodeCarries)
{
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    const QString file = home.filePath(QStringLiteral("marks.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The code reads as 01, the 14 digits 04607654321098, then 21 and the serial. The file holds
    // nothing but codes, so the GTIN on the label has to come out of those digits.
    f.write("0104607654321098215Qbag!\x1d" "93Zjqw\n");
    f.close();
    form->CSVPathEdit->setText(file);
    form->CSVNameEdit->setText(QStringLiteral("Кефир"));
    form->LoadFromCSVButton->click();
    ASSERT_EQ(form->CRPTDoc().Marks.Count(), 1);
    form->ShowPreviewButton->click();
    form->LabelsListViewItemClick(0);
    kit::TempDir out;
    const QString pdf = out.filePath(QStringLiteral("labels.pdf"));
    const QString html = out.filePath(QStringLiteral("labels.html"));
    SI ui({SI::message(QStringLiteral("Этикетки сохранены в файл ") + QDir::toNativeSeparators(pdf)),
           SI::message(QStringLiteral("Этикетки сохранены в файл ") + QDir::toNativeSeparators(html))});
    form->SavePDF(pdf);
    form->SaveHTML(html);
    // Both outputs are checked for the number, since each is saved by its own call.
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("04607654321098"))) << text.toStdString();
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(h.readAll()).contains(QStringLiteral("04607654321098")));
}

TEST_F(PrintMarksTest, ALabelFileThatCannotBeWrittenIsTold)
{
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    auto m = std::make_unique<TCRPTMark>();
    m->fcis = QStringLiteral("0104601234567893215Qbag!");
    form->CRPTDoc().Marks.Add(std::move(m));
    form->ShowPreviewButton->click();
    form->LabelsListViewItemClick(0);
    kit::TempDir out;
    SI ui({SI::message(QStringLiteral("Ошибка сохранения этикеток: "))});
    // The folders in this path do not exist, so the file cannot be created and the error has to
    // reach the user as a message.
    form->SavePDF(out.filePath(QStringLiteral("no/such/folder/labels.pdf")));
}

TEST(CRPTMarkGTIN, TheCodeCarriesItAfterItsApplicationIdentifier)
{
    struct Case {
        const char *code, *reported, *gtin;
    };
    // After "01", with or without brackets, the next 14 digits are the GTIN, and they win over the
    // reported value. A code without that prefix falls back to the reported one.
    const Case cases[] = {
        {"0104601234567893215Qbag!\x1d" "93Zjqw", "", "04601234567893"},
        {"(01)04601234567893(21)5Qbag!", "", "04601234567893"},
        {"0104601234567893215Qbag!", "04600000000000", "04601234567893"},
        {"00000046209443X-3Er+m", "04600000000001", "04600000000001"},   // a tobacco pack code: the reported one
        {"01046012345678", "", ""},                                    // cut short
        {"01046012345X7893215Q", "", ""},
    };
    for (const Case &c : cases) {
        TCRPTMark m;
        m.fcis = QString::fromLatin1(c.code);
        m.fgtin = QString::fromLatin1(c.reported);
        EXPECT_EQ(m.GTIN(), QString::fromLatin1(c.gtin)) << c.code;
    }
}

TEST_F(PrintMarksTest, NothingToPrintIsTold)
{
    SI ui({SI::message(QStringLiteral("Заполните строки списком марок для печати"))});
    form->ShowPreviewButton->click();
    // With no codes the button must not leave the rows tab.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem);
}

TEST_F(PrintMarksTest, LabelsOnePerCodeAsAPersonReadsThem)
{
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    const QStringList codes{QStringLiteral("0104601234567893215Qbag!"), QStringLiteral("0104601234567893215Zx9_2")};
    for (const QString &c : codes) {
        auto m = std::make_unique<TCRPTMark>();
        m->fcis = c;
        // The last two characters of the code make the names differ, "Молоко g!" and "Молоко _2",
        // so each label can be told apart in the PDF text.
        m->fproductName = QStringLiteral("Молоко ") + c.right(2);
        m->fgtin = QStringLiteral("04601234567893");
        form->CRPTDoc().Marks.Add(std::move(m));
    }
    form->ShowPreviewButton->click();
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->PrintTabItem);
    ASSERT_EQ(form->LabelsListView->count(), 2);   // the header and the shipped format
    form->LabelsListViewItemClick(0);
    EXPECT_FALSE(form->PreviewLabel->pixmap().isNull());
    kit::TempDir out;
    const QString pdf = out.filePath(QStringLiteral("labels.pdf"));
    SI ui({SI::message(QStringLiteral("Этикетки сохранены в файл ") + QDir::toNativeSeparators(pdf))});
    form->SavePDF(pdf);
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Молоко g!"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Молоко _2")));
    EXPECT_TRUE(text.contains(QStringLiteral("04601234567893")));
    // The text of the PDF cannot prove that the printed symbol is readable, so the pages are
    // turned into images and decoded as a scanner would do.
    reporttest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                                 out.filePath(QStringLiteral("page"))});
    // pdftoppm numbers its files by page, so sorting by name keeps them in the order of the codes
    // and pages[i] belongs to codes[i].
    const QStringList pages = QDir(out.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(reporttest::zxingText(out.filePath(pages[i])), codes[i]);
}

TEST_F(PrintMarksTest, TheUsersLabelsComeFirst)
{
    kit::TempDir program;
    const QDir data(settings.folder());   // the data folder is the settings' own
    // QFile::copy does not create folders, so the path is made first. The program folder is a
    // temporary one, which leaves the source tree untouched.
    QDir(program.path()).mkpath(QStringLiteral("Reports/MARK"));
    QFile::copy(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/Reports/MARK/MarkDataMatrix.mvr"),
                program.filePath(QStringLiteral("Reports/MARK/MarkDataMatrix.mvr")));
    Options->SetRealPath(program.path());
    // With no user copy yet, the lookup falls back to the program's own template.
    EXPECT_EQ(CRPTLabelFile(QStringLiteral("MarkDataMatrix.mvr")),
              program.filePath(QStringLiteral("Reports/MARK/MarkDataMatrix.mvr")));
    const QString copy = CRPTLabelUserCopy(QStringLiteral("MarkDataMatrix.mvr"));
    EXPECT_EQ(copy, data.filePath(QStringLiteral("Reports/MARK/MarkDataMatrix.mvr")));
    EXPECT_TRUE(QFile::exists(copy));
    // The path before the name is dropped, so this still finds the user's copy, which now comes
    // before the program's file.
    EXPECT_EQ(CRPTLabelFile(QStringLiteral("../../MarkDataMatrix.mvr")), copy);   // a catalogue names files of its folder
}

// Fault hook for AtomicFile: the write step of a file whose name ends in the template's name
// reports a full disk, and any other step or file returns 0.
int failLabelCopy(AtomicFile::Step step, const QString &fileName)
{
    return step == AtomicFile::Step::Write && fileName.endsWith(QLatin1String("MarkDataMatrix.mvr")) ? ENOSPC : 0;
}

// The user's copy of a label is made whole or not at all: a copy cut short
// would stand for the template from then on.
TEST_F(PrintMarksTest, TheUsersCopyOfALabelIsWholeOrNone)
{
    kit::TempDir program;
    QDir(program.path()).mkpath(QStringLiteral("Reports/MARK"));
    const QString shipped = program.filePath(QStringLiteral("Reports/MARK/MarkDataMatrix.mvr"));
    QFile::copy(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/Reports/MARK/MarkDataMatrix.mvr"), shipped);
    Options->SetRealPath(program.path());
    const QString folder = QDir(settings.folder()).filePath(QStringLiteral("Reports/MARK"));
    // The hook is global, so it is taken off right after the failing call; the second copy below
    // would fail too if it stayed.
    AtomicFile::setFaultHook(&failLabelCopy);
    EXPECT_ANY_THROW(CRPTLabelUserCopy(QStringLiteral("MarkDataMatrix.mvr")));
    AtomicFile::setFaultHook(nullptr);
    // Hidden files are listed as well, so a leftover temporary file would show up, not only a
    // half-written copy under the final name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(CRPTLabelFile(QStringLiteral("MarkDataMatrix.mvr")), shipped);   // still the program's own
    // The failure leaves nothing that blocks a second try: the same call now succeeds and the
    // bytes match the template.
    const QString copy = CRPTLabelUserCopy(QStringLiteral("MarkDataMatrix.mvr"));
    EXPECT_EQ(kit::readFile(copy), kit::readFile(shipped));
}

// The filter's emission dates take typed digits and Up and Down as a date
// field does; the screen's own keys do not take them.
TEST_F(PrintMarksTest, TheEmissionDatesTakeTypedDigitsAndTheArrows)
{
    form->MainTabControl->setCurrentWidget(form->FilterTabItem);
    form->EmissionDateSwitch->setChecked(true);
    for (QDateEdit *edit : {form->EmissionDateFromEdit, form->EmissionDateToEdit}) {
        SCOPED_TRACE(edit == form->EmissionDateFromEdit ? "from" : "to");
        // A fixed format makes the day the first section whatever the locale of the machine.
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setDate(QDate(2024, 3, 5));
        edit->setFocus();
        edit->setSelectedSection(QDateTimeEdit::DaySection);
        // The 5 is replaced by the typed 12, not extended or stepped. Up then gives 13, and two
        // presses of Down give 11.
        kit::typeText(edit, QStringLiteral("12"), 150);
        EXPECT_EQ(edit->date(), QDate(2024, 3, 12));
        edit->setSelectedSection(QDateTimeEdit::DaySection);   // the typed day moved on to the month
        kit::typeKey(edit, Qt::Key_Up, QString(), 150);
        EXPECT_EQ(edit->date(), QDate(2024, 3, 13));
        kit::typeKey(edit, Qt::Key_Down, QString(), 150);
        kit::typeKey(edit, Qt::Key_Down, QString(), 150);
        EXPECT_EQ(edit->date(), QDate(2024, 3, 11));
    }
    // The digits went to the date fields alone: the form gathered none of them as a scanned mark.
    EXPECT_TRUE(form->LastMark.isEmpty());
}

namespace {

// A serial scanner fed by the test: codes and failures reach the handlers as
// a read would bring them.
struct FedScanner : TScanerThread {
    void feed(const QByteArray &chars) { ReceiveChars(chars); }
    void fail(const QString &text) { ReportError(text); }
};

} // namespace

// The screen's controls, tab by tab, as the start page opens it: each with
// its caption, shown under its rule, and reaching what it does; the serial
// scanner's codes and failures reach the shown screen.
TEST_F(PrintMarksTest, EveryControlIsOnItsTabWithItsCaptionAndDoesItsWork)
{
    // A scanned code is looked up in the till's goods, so this test needs that database as well;
    // it is new and holds no goods, which makes the "not found" message certain.
    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-KASSA"),
                                       db::ConnectionDef::sqlite(home.filePath(QStringLiteral("Kassa.db"))));
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    DBKassaDataModule = &kassa;
    FedScanner scanner;
    ScanerThread = &scanner;
    // An assertion that fails returns from the test early, so the globals are cleared by a
    // destructor. Declared after the scanner and the database, it runs before either of them is
    // destroyed.
    struct Restore {
        ~Restore()
        {
            ScanerThread = nullptr;
            DBKassaDataModule = nullptr;
        }
    } restore;
    // The form from SetUp was built without a scanner and a till database, so it is replaced by
    // one that finds both in place.
    delete form;
    form = new TPrintMarksForm;
    form->resize(1024, 768);
    form->show();
    const QString csv = home.filePath(QStringLiteral("codes.csv"));
    kit::writeFile(csv, "0104601234567893215ABCDE\n0104601234567893215FGHIJ\n");
    // One step of the walk. The caption and visibility are checked before the action, so "shown"
    // describes the state the previous steps left behind.
    struct Case {
        const char *name;
        QWidget *tab;
        QPushButton *button;     // none for a scanner's row
        QString caption;
        bool shown;
        // An empty function means a tap on the button, while a lambda that does nothing means the
        // button is only looked at.
        std::function<void()> act;   // a tap when none
        QList<SI::Step> said;
        std::function<bool()> done;
    };
    const QString unknown = QStringLiteral("ZX12345678");
    api.on("GET", "v3/facade/identifytools/listV2", kit::HttpReply(200, page(0, 2), "application/json"));
    // The rows depend on each other: they share one form and run in order, and each must start on
    // the tab where the one before it ended. A row moved or removed changes what the later ones
    // find.
    const QList<Case> cases = {
        {"nothing to print", form->RowsTabItem, form->ShowPreviewButton, QStringLiteral("Перейти к печати "), true, {},
         {SI::message(QStringLiteral("Заполните строки списком марок для печати"))}, {}},
        {"no codes, no document", form->RowsTabItem, form->NewDocButton, QStringLiteral("Отправить документ"), false, [] {}, {}, {}},
        {"no row, no delete", form->RowsTabItem, form->DeleteButton, QStringLiteral("Удалить"), false, [] {}, {}, {}},
        {"a scanned code is looked up", form->RowsTabItem, nullptr, QString(), true,
         [&] { scanner.feed((unknown + QStringLiteral("\r")).toLatin1()); },
         {SI::message(QStringLiteral("Не найден товар по коду ") + unknown + QStringLiteral(" в справочнике кассы"))}, {}},
        {"the scanner's failure is told", form->RowsTabItem, nullptr, QString(), true, [&] { scanner.fail(QStringLiteral("COM3 занят")); },
         {SI::message(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\nСообщение: COM3 занят"))}, {}},
        {"the CSV tab", form->RowsTabItem, form->LoadCSVButton, QStringLiteral("Загрузить из CSV"), true, {}, {},
         [&] { return form->MainTabControl->currentWidget() == form->CSVTabItem; }},
        {"no path", form->CSVTabItem, form->LoadFromCSVButton, QStringLiteral("Получить список марок"), true, {},
         {SI::message(QStringLiteral("Укажите путь к файлу"))}, {}},
        {"the file's codes", form->CSVTabItem, form->LoadFromCSVButton, QStringLiteral("Получить список марок"), true,
         [&] {
             form->CSVPathEdit->setText(csv);
             form->LoadFromCSVButton->click();
         },
         {}, [&] { return form->MainTabControl->currentWidget() == form->RowsTabItem && form->RowsListView->count() == 2; }},
        {"codes make a document", form->RowsTabItem, form->NewDocButton, QStringLiteral("Отправить документ"), true, [] {}, {}, {}},
        {"a row tapped shows the delete", form->RowsTabItem, form->DeleteButton, QStringLiteral("Удалить"), false,
         [&] {
             // itemClicked is a signal called directly, which does not move the selection as a
             // real tap does, so the current row is set first.
             form->RowsListView->setCurrentRow(0);
             form->RowsListView->itemClicked(form->RowsListView->item(0));
         },
         {}, [&] { return form->DeleteButton->isVisible(); }},
        {"the delete", form->RowsTabItem, form->DeleteButton, QStringLiteral("Удалить"), true, {}, {},
         [&] { return form->RowsListView->count() == 1; }},
        {"the filter tab", form->RowsTabItem, form->LoadSpravButton, QStringLiteral("Загрузить"), true, {}, {},
         [&] { return form->MainTabControl->currentWidget() == form->FilterTabItem; }},
        {"the filter's fields take a hand's typing, a scan stays out of them", form->FilterTabItem, nullptr, QString(), true,
         [&] {
             // The fields are cleared first, so the typed text does not join what they already
             // hold, such as a preset limit.
             for (auto [edit, text] : {std::pair{form->GtinEdit, "04601234567893"}, std::pair{form->ProducerInnEdit, "7800000002"},
                                       std::pair{form->UitEdit, "cis-7"}, std::pair{form->LimitEdit, "20"}}) {
                 edit->clear();
                 edit->setFocus();
                 kit::typedByHand(edit, QString::fromLatin1(text), false);
             }
             // The same kind of field gets a scan while it holds typed text; the check below wants
             // the typed GTIN unchanged.
             kit::scanTyped(form->GtinEdit, QStringLiteral("0104601234567893215ABCDE"));
             // The choices take their arrows.
             for (QComboBox *choice : {form->StatusComboBox, form->EmissionTypeComboBox}) {
                 choice->setFocus();
                 uitest::press(choice, Qt::Key_Down);
             }
         },
         {},
         [&] {
             // One press of Down moves each choice by one: the status goes from 1 to 2, the
             // emission type from 0 to 1.
             return form->StatusComboBox->currentIndex() == 2 && form->EmissionTypeComboBox->currentIndex() == 1 &&
                    form->GtinEdit->text() == "04601234567893" && form->ProducerInnEdit->text() == "7800000002" &&
                    form->UitEdit->text() == "cis-7" && form->LimitEdit->text() == "20" && form->LastMark.isEmpty();
         }},
        {"the request carries what was typed", form->FilterTabItem, form->FilterButton, QStringLiteral("Получить список марок"),
         true, {}, {},
         [&] {
             const auto sent = api.requestsTo("GET", "v3/facade/identifytools/listV2");
             // Just one request may have been sent, as no earlier row asks for one. The status one
             // step down is INTRODUCED, where the untouched filter sends APPLIED.
             return sent.size() == 1 && sent[0].queryValue("gtin") == "04601234567893" &&
                    sent[0].queryValue("producerInn") == "7800000002" && sent[0].queryValue("uit") == "cis-7" &&
                    sent[0].queryValue("limit") == "20" && sent[0].queryValue("cisStatus") == "INTRODUCED" &&
                    sent[0].queryValue("emissionType") == "LOCAL" && form->MainTabControl->currentWidget() == form->RowsTabItem &&
                    form->RowsListView->count() == 2;
         }},
        {"the filter tab again", form->RowsTabItem, form->LoadSpravButton, QStringLiteral("Загрузить"), true, {}, {},
         [&] { return form->MainTabControl->currentWidget() == form->FilterTabItem; }},
        {"the request", form->FilterTabItem, form->FilterButton, QStringLiteral("Получить список марок"), true, [] {}, {}, {}},
        {"back to the codes", form->FilterTabItem, nullptr, QString(), true, [&] { uitest::press(form, Qt::Key_Escape); }, {},
         [&] { return form->MainTabControl->currentWidget() == form->RowsTabItem; }},
        {"the print tab", form->RowsTabItem, form->ShowPreviewButton, QStringLiteral("Перейти к печати "), true, {}, {},
         [&] { return form->MainTabControl->currentWidget() == form->PrintTabItem; }},
        {"designer for an administrator only", form->PrintTabItem, form->DesignReportButton, QStringLiteral("Дизайнер этикеток"),
         UserIsAdmin(), [] {}, {}, {}},
        {"print", form->PrintTabItem, form->PrintButton, QStringLiteral("Печать"), true, [] {}, {}, {}},
        {"to PDF", form->PrintTabItem, form->SavePDFButton, QStringLiteral("В PDF"), true, [] {}, {}, {}},
        {"to HTML", form->PrintTabItem, form->SaveHTMLButton, QStringLiteral("В HTML"), true, [] {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A wrong tab stops the whole walk, since every later row would then fail for the same
        // reason.
        ASSERT_EQ(form->MainTabControl->currentWidget(), c.tab);
        if (c.button) {
            EXPECT_EQ(c.button->text(), c.caption);
            EXPECT_EQ(c.button->isVisible(), c.shown);
        }
        // Each row gets its own script, which lives until the end of the pass, so a message cannot
        // be taken for one of another row.
        SI ui(c.said);
        if (c.act)
            c.act();
        else
            c.button->click();
        if (!c.said.isEmpty())
            EXPECT_TRUE(waitFor([&] { return ui.AskedSoFar().size() == c.said.size(); }, 5000));
        if (c.done)
            EXPECT_TRUE(c.done());
    }
    // The form goes while the scanner and the till database still exist, and the null pointer
    // makes the delete in TearDown do nothing.
    delete form;
    form = nullptr;
}
