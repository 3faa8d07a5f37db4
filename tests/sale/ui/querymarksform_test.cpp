#include "sale/ui/querymarksform.h"

#include "../../report/reporttestsupport.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "sale/saleegaisports.h"
#include "saleuitest.h"
#include "sale/ui/markpicture.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using kit::ScriptedInteraction;

namespace {

const QString Id = QStringLiteral("030000123456");

class QueryMarksTest : public saleui::SettingsScreenTest {
protected:
    kit::UTMStandIn utm{Id};
    std::unique_ptr<TDBEGAISDataModule> db;
    std::unique_ptr<TEGAIS> facade;
    std::unique_ptr<TSaleMarkQueries> port;
    // The form can be destroyed by closing itself, and this pointer then turns null, so the delete
    // in TearDown does nothing.
    QPointer<TQueryMarksForm> form;

    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        // The connection is registered before the data module connects, and TearDown clears it
        // again so that it does not outlive the test.
        db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-EGAIS"),
                                           db::ConnectionDef::sqlite(settings.filePath(QStringLiteral("EgaisDB.db"))));
        db = std::make_unique<TDBEGAISDataModule>();
        db->ConnectDB(true);
        facade = std::make_unique<TEGAIS>();
        facade->UTM().host = utm.host();
        facade->UTM().port = utm.port();
        facade->UTM().fFSRARID = Id;
        facade->UTM().SetRequestTimeoutMs(3000);
        port = std::make_unique<TSaleMarkQueries>(*facade);
        Options->SetRealPath(reporttest::resources());
    }
    void TearDown() override
    {
        // Teardown runs against the order of construction: the form was given the port and the
        // port was built on the facade, so each goes before the object it was given.
        delete form.data();
        port.reset();
        facade.reset();
        db.reset();
        db::ConnectionDefs::instance().clear();
        SettingsScreenTest::TearDown();
    }
    TQueryMarksForm &open(QSize size = QSize(1024, 768))
    {
        form = new TQueryMarksForm(nullptr, *port);
        form->resize(size);
        form->show();
        settle();
        return *form;
    }
    // Counts the requests matching an SQL condition; the default condition holds for each row and
    // so counts the whole table.
    int stored(const QString &where = QStringLiteral("1 = 1"))
    {
        return db->Database.query(QStringLiteral("select count(*) from QueryBarcodes where ") + where).scalar().toInt();
    }
    // Saves a request as if it had been made earlier, without a post. An empty barcode makes it a
    // request still waiting for its answer. The result is the highest Cod, which is the new row as
    // long as Cod grows with each insert.
    int storeAnswer(const QString &type, const QString &rank, const QString &number, const QString &barcode,
                    const QDateTime &date = QDateTime(QDate(2024, 5, 6), QTime(14, 30)))
    {
        TEGAISQueryBarcode q;
        q.MarkType = type;
        q.Rank = rank;
        q.Number = number;
        q.Barcode = barcode;
        q.DocNum = QStringLiteral("17");
        q.DocDate = date;
        db->SaveQueryBarcode(Id, q, false);
        return db->Database.query(QStringLiteral("select max(Cod) from QueryBarcodes")).scalar().toInt();
    }
    // Adds to Marks, the table of marks in stock that the modal request searches, and not to
    // QueryBarcodes, where the requests are kept.
    void storeMark(const QString &mark)
    {
        db->Database.exec(QStringLiteral("insert into Marks(Status, FormBRegID, AlcCod, BoxID, Mark) values(0, 'B', 'A', '', :M)"),
                          {{QStringLiteral("M"), mark}});
    }
    // Runs the modal request while the steps act on the form.
    bool queryMark(QString &code, std::function<void(TQueryMarksForm &)> steps)
    {
        form = new TQueryMarksForm(nullptr, *port);
        form->resize(1024, 768);
        QPointer<TQueryMarksForm> f = form;
        // QueryMark does not return until the form is done, so the steps are queued beforehand and
        // run from its event loop. With f as the context, neither timer fires once the form has
        // been destroyed.
        QTimer::singleShot(0, f, [f, steps] {
            if (f)
                steps(*f);
        });
        QTimer::singleShot(10000, f, [f] {
            if (f)
                f->close();   // never hang the run
        });
        return f->QueryMark(code);
    }
    // Collects one text of each list item from top to bottom. Items without that drawable are
    // skipped, so an index here matches the list only when all items have it.
    QStringList itemTexts(const QString &drawable)
    {
        QStringList out;
        for (int i = 0; i < form->MarksListView->ItemCount(); ++i)
            if (auto *t = form->MarksListView->Items()[i]->Find<TListItemText>(drawable))
                out << t->Text;
        return out;
    }
    // Reads the picture back with a barcode decoder, so a test compares the content of the printed
    // code and not its pixels.
    QString decodedPreview()
    {
        const QString png = settings.filePath(QStringLiteral("pdf417.png"));
        EXPECT_TRUE(form->PreviewImage.save(png));
        return reporttest::zxingText(png);
    }
};

const QString NewMark = QStringLiteral("22N0000123456789012345678901234567890123456789012345678901234QWERTY1");

} // namespace

// Old-style codes scanned on the entry tab: type 101 keeps a 9-character
// number, a type above 200 an 8-character one; a 14-character code is refused.
TEST_F(QueryMarksTest, AScannedOldMarkIsSplitAndAskedOfEGAIS)
{
    // The first code loses its tail XYZ after nine characters of number; the second keeps 12345678
    // and drops 999 and the line end. The third has a space and only seven digits after the rank,
    // and its null fields mark it as refused.
    struct Case {
        const char *scanned, *type, *rank, *number;
    } cases[] = {
        {"101-ABC123456789XYZ", "101", "ABC", "123456789"},
        {"202-XYZ12345678999\r\n", "202", "XYZ", "12345678"},
        {"101-ABC 1234567", nullptr, nullptr, nullptr},
    };
    TQueryMarksForm &f = open();
    int sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scanned);
        f.AddMarkButton->click();
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
        EXPECT_EQ(f.HeaderLabel->text(), "Создание нового запроса нечитаемой марки");
        f.onReceiveData(QString::fromLatin1(c.scanned));
        // A refused code leaves the form on the entry tab with the post count unchanged. Going
        // back by hand puts it on the list, where an accepted code ends up by itself.
        if (!c.type) {
            EXPECT_EQ(f.ErrorLabel->text(), QStringLiteral("Ошибка: Считан не верный код: ") + c.scanned);
            EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
            EXPECT_EQ(utm.issued().size(), sent);
            f.BackButton->click();
            continue;
        }
        ++sent;
        ASSERT_EQ(utm.issued().size(), sent);
        EXPECT_EQ(utm.issued().last().path, "/opt/in/QueryBarcode");
        EXPECT_TRUE(utm.issued().last().xml.contains(c.number));
        // Exactly one row must match, which shows both that the code was split as expected and
        // that the request was not stored twice.
        EXPECT_EQ(stored(QStringLiteral("MarkType = '%1' and Rank = '%2' and Number = '%3'").arg(c.type, c.rank, c.number)), 1);
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
        EXPECT_EQ(f.HeaderLabel->text(), "Список запросов нечитаемых марок");
        settle();
        EXPECT_EQ(itemTexts("Text").first(), QStringLiteral("%1-%2 %3").arg(c.type, c.rank, c.number));
        EXPECT_TRUE(itemTexts("ParamsText").first().startsWith("Запрос ")) << itemTexts("ParamsText").first().toStdString();
    }
    // Two requests were sent, so the counter stands at 2; the refused code used up no number.
    EXPECT_EQ(Options->LastActNumber(), 2);
}

// A request whose answer is stored shows it at once and sends nothing; the
// PDF417 of the preview reads back as the mark; the archive item opens it too.
TEST_F(QueryMarksTest, AStoredAnswerIsShownWithoutAQueryAndItsPDF417ReadsBack)
{
    // The second request is saved right after this one, so it is reached below as cod + 1.
    const int cod = storeAnswer("101", "ABC", "123456789", NewMark);
    storeAnswer("102", "DEF", "000000001", QString());
    TQueryMarksForm &f = open();
    // The list has the newest request on top: the unanswered one comes first with an empty
    // barcode, the answered one last.
    EXPECT_EQ(itemTexts("BarcodeText"), (QStringList{"", NewMark}));
    EXPECT_EQ(itemTexts("ParamsText").last(), "Запрос 17 от 06-05-24 14:30");
    f.AddMarkButton->click();
    f.TypeEdit->setCurrentText("101");
    f.RankEdit->setText("ABC");
    f.NumberEdit->setText("123456789");
    f.SaveButton->click();
    EXPECT_TRUE(utm.issued().isEmpty());
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.ResultTabItem);
    EXPECT_EQ(f.HeaderLabel->text(), "Результат запроса нечитаемой марки");
    // This button hands the mark to a receipt, so it is hidden when the form is opened as an
    // archive; the modal request shows it.
    EXPECT_FALSE(f.InCheckButton->isVisibleTo(&f));
    EXPECT_EQ(decodedPreview(), NewMark);
    f.CloseResultButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);

    // The archive: a request without an answer opens on the entry tab.
    f.FillMarkInfo(cod + 1);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    EXPECT_EQ(f.TypeEdit->currentText(), "102");
    EXPECT_EQ(f.NumberEdit->text(), "000000001");
    f.BackButton->click();
    f.FillMarkInfo(cod);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ResultTabItem);
}

// The sale's modal request: a number in two stored marks is refused, a
// unique one is handed to the receipt; an old-style mark is only sent.
TEST_F(QueryMarksTest, TheModalRequestHandsAFoundMarkToTheSale)
{
    // Both marks contain the long run of digits typed first, so that search is ambiguous. QWERTY
    // occurs only in NewMark, so the second search finds one mark.
    const QString other = QStringLiteral("22N00001234567890123456789012345678901234567890123456789012345670000");
    storeMark(NewMark);
    storeMark(other);
    // The dialogs are scripted in the order they will appear, and before the form runs, because
    // nothing can be added from here while it is modal.
    ui.Expect(ScriptedInteraction::type("Введите полный или частичный номер марки:", "123456789012345678901234567890"));
    ui.Expect(ScriptedInteraction::message("Не найдена марка по номеру"));
    ui.Expect(ScriptedInteraction::type("Введите полный или частичный номер марки:", "QWERTY"));
    QString code = "old";
    EXPECT_TRUE(queryMark(code, [](TQueryMarksForm &f) {
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.SelectMarkTypeTabItem);
        // The first click meets the ambiguous number and its message, and the form stays on the
        // type choice. The second click asks again and moves on to the result.
        f.NewMarkListBoxItem->click();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.SelectMarkTypeTabItem);
        f.NewMarkListBoxItem->click();
        // A failed ASSERT leaves only this lambda, not the test; the form then stays open until
        // the timer in queryMark closes it.
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.ResultTabItem);
        EXPECT_TRUE(f.InCheckButton->isVisibleTo(&f));
        f.InCheckButton->click();
    }));
    EXPECT_EQ(code, NewMark);

    code = "old";
    // An old mark is accepted with an empty code: true means that the request went out, not that a
    // mark was found. The start value "old" shows that the code is really cleared.
    EXPECT_TRUE(queryMark(code, [](TQueryMarksForm &f) {
        f.OldMarkListBoxItem->click();
        f.onReceiveData("101-ABC123456789");
    }));
    EXPECT_TRUE(code.isEmpty());
    // The single post belongs to the old mark; the search for a new one is answered from the
    // stored marks.
    EXPECT_EQ(utm.issued().size(), 1);

    code = "old";
    // In the modal request there is no list to go back to, so the back button ends it as
    // cancelled.
    EXPECT_FALSE(queryMark(code, [](TQueryMarksForm &f) {
        f.OldMarkListBoxItem->click();
        f.BackButton->click();
    }));
    EXPECT_TRUE(code.isEmpty());
}

// Demo or offline: nothing sent. A refused post says why and stays on the
// entry tab with nothing stored.
TEST_F(QueryMarksTest, NothingIsSentOfflineAndAFailedSendSaysWhy)
{
    TQueryMarksForm &f = open();
    f.AddMarkButton->click();
    // The flag is set after the form is open, so it has to be looked at when the code is sent, not
    // when the form is created.
    facade->UTM().Ofline = true;
    ui.Expect(ScriptedInteraction::message("Не доступно в демо или офлайн режиме"));
    f.onReceiveData("101-ABC123456789");
    facade->UTM().Ofline = false;
    // Only the next post fails, with an HTTP 500, so the same code now gets past the offline check
    // and breaks at the sending.
    utm.failNext("POST", kit::UTMStandIn::Fault::Refuse500);
    ui.Expect(ScriptedInteraction::message("Ошибка отправки запроса:\r"));
    f.onReceiveData("101-ABC123456789");
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    // No row and no used number remain after the failure, so the same mark can be requested again
    // from scratch.
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(Options->LastActNumber(), 0);
    const auto asked = ui.AskedSoFar();
    ASSERT_EQ(asked.size(), 2);
    // The message must be longer than its heading, which means that a reason follows it.
    EXPECT_GT(asked[1].text.size(), QString("Ошибка отправки запроса:\r").size());
}

// The archive reads only as many requests as fill the list (plus 10 px) and
// more as it is scrolled.
TEST_F(QueryMarksTest, TheArchiveLoadsAsItIsScrolled)
{
    // One transaction covers all 200 inserts and is committed before the form opens and reads
    // them.
    db::Transaction tx(db->Database);
    // Number and time grow together: the last request is 100000199 at 11:19, which is 199 minutes
    // after 8:00, so it must be the first in the list.
    for (int i = 0; i < 200; ++i)
        storeAnswer("101", "ABC", QString::number(100000000 + i), QString(),
                    QDateTime(QDate(2024, 5, 6), QTime(8, 0)).addSecs(60 * i));
    tx.commit();
    TQueryMarksForm &f = open(QSize(1024, 768));
    const int first = f.MarksListView->ItemCount();
    const double height = f.MarksListView->LocalRect().height();
    // Items are taken as 60 px high. With a list 600 px high, at least 10 and at most 10 + 2 = 12
    // requests may be loaded.
    EXPECT_GE(first, int(height / 60));
    EXPECT_LE(first, int((height + 10) / 60) + 2);
    EXPECT_EQ(itemTexts("Text").first(), "101-ABC 100000199");   // newest first
    // This position lies at the end of what is loaded, so the list has to fetch more. The upper
    // bound below makes sure that it fetches a portion and not all 200.
    f.MarksListView->SetScrollViewPos(first * 60.0);
    f.MarksListView->repaint();
    settle();
    EXPECT_GT(f.MarksListView->ItemCount(), first);
    EXPECT_LT(f.MarksListView->ItemCount(), 200);
}

// The requests form walked tab by tab as the EGAIS window opens it (the list)
// and as the sale does (the modal request): each tab's header and controls
// with their captions, the picture of the mark's DataMatrix on the entry tab,
// and the buttons, taps and Esc reaching their tab or closing the form.
TEST_F(QueryMarksTest, EachTabsControlsAreThereAndReachTheirWork)
{
    const int answered = storeAnswer("101", "ABC", "123456789", NewMark);
    const int pending = storeAnswer("102", "DEF", "000000001", QString());
    TQueryMarksForm &f = open();
    auto tab = [&] { return f.MainTabControl->currentWidget(); };
    // The Tag of an item holds the Cod of its request. The click handler is called directly, so
    // the item need not be scrolled into view.
    auto tapItem = [&](int cod) {
        for (int i = 0; i < f.MarksListView->ItemCount(); ++i)
            if (f.MarksListView->Items()[i]->Tag == cod)
                f.MarksListView->OnItemClick(f.MarksListView, f.MarksListView->Items()[i]);
    };
    // The rows form one walk over a single form: each starts on the tab where the one before it
    // ended, so their order matters. A null tab means that the step closes the form, and an empty
    // reached means that tab and header are check enough.
    const struct Row {
        const char *what;
        std::function<void()> act;
        QWidget *TQueryMarksForm::*tab;
        const char *header;
        std::function<bool()> reached;
    } rows[] = {
        {"the archive", [] {}, &TQueryMarksForm::ListTabItem, "Список запросов нечитаемых марок",
         [&] {
             return f.windowTitle() == "Запросы нечитаемых марок" && f.MarksListView->SearchBox()->isVisible() &&
                    f.AddMarkButton->text() == "Добавить" && f.AddMarkButton->isVisible() &&
                    f.VKButton->text() == "ВК" && itemTexts("Text").contains("102-DEF 000000001");
         }},
        {"\"Добавить\"", [&] { f.AddMarkButton->click(); }, &TQueryMarksForm::InfoTabItem,
         "Создание нового запроса нечитаемой марки",
         [&] {
             // The type list offers 69 + 34 = 103 entries, from 101 to 235, and stays editable.
             // Rank and number must be empty for a new request.
             return f.TypeEdit->isEditable() && f.TypeEdit->count() == 69 + 34 && f.TypeEdit->itemText(0) == "101" &&
                    f.TypeEdit->itemText(f.TypeEdit->count() - 1) == "235" && f.RankEdit->text().isEmpty() &&
                    f.NumberEdit->text().isEmpty() && f.SaveButton->text() == "Отправить запрос" &&
                    f.SaveButton->isVisible() && f.MarkImage->isVisible() && f.MarkImage->Type() == "DATAMATRIX" &&
                    f.ScanMarkInfoLabel->text().startsWith("Вы можете запросить данные марки по ее номеру.");
         }},
        {"a code of the wrong form", [&] { f.onReceiveData("101-ABC 1234567"); }, &TQueryMarksForm::InfoTabItem,
         "Создание нового запроса нечитаемой марки",
         [&] { return f.ErrorLabel->text() == "Ошибка: Считан не верный код: 101-ABC 1234567"; }},
        {"Esc on the entry tab", [&] { QTest::keyClick(&f, Qt::Key_Escape); }, &TQueryMarksForm::ListTabItem,
         "Список запросов нечитаемых марок", {}},
        {"a request without an answer", [&] { tapItem(pending); }, &TQueryMarksForm::InfoTabItem,
         "Создание нового запроса нечитаемой марки",
         [&] { return f.TypeEdit->currentText() == "102" && f.RankEdit->text() == "DEF" &&
                      f.NumberEdit->text() == "000000001"; }},
        {"\"Назад\"", [&] { f.BackButton->click(); }, &TQueryMarksForm::ListTabItem, "Список запросов нечитаемых марок",
         {}},
        {"an answered request", [&] { tapItem(answered); }, &TQueryMarksForm::ResultTabItem,
         "Результат запроса нечитаемой марки",
         [&] { return f.PrintButton->text() == "Печатать" && f.PrintButton->isVisible() &&
                      f.CloseResultButton->text() == "Отмена" && !f.InCheckButton->isVisibleTo(&f) &&
                      !f.PreviewImage.isNull(); }},
        {"\"Отмена\"", [&] { f.CloseResultButton->click(); }, &TQueryMarksForm::ListTabItem,
         "Список запросов нечитаемых марок", {}},
        // A keyboard-mode scanner types the code on the entry tab and ends it with Enter.
        {"a keyboard scanner's code", [&] {
             // The keys go to the form itself and not to a field, as a scanner would type them.
             // Nothing earlier in the walk sends a request, so this is post number one.
             f.AddMarkButton->click();
             QTest::keyClicks(&f, "103-GHI123456789");
             QTest::keyClick(&f, Qt::Key_Return);
         },
         &TQueryMarksForm::ListTabItem, "Список запросов нечитаемых марок",
         [&] { return utm.issued().size() == 1 && stored("MarkType = '103' and Rank = 'GHI' and Number = '123456789'") == 1; }},
        {"\"Отправить запрос\" with the fields typed", [&] {
             f.AddMarkButton->click();
             f.TypeEdit->setCurrentText("104");
             f.RankEdit->setText("JKL");
             f.NumberEdit->setText("987654321");
             // A real mouse event is used here, so the button has to be enabled and within reach,
             // and the post count rises to 2.
             QTest::mouseClick(f.SaveButton, Qt::LeftButton);
         },
         &TQueryMarksForm::ListTabItem, "Список запросов нечитаемых марок",
         [&] { return utm.issued().size() == 2 && itemTexts("Text").first() == "104-JKL 987654321"; }},
        {"Esc on the archive closes the form", [&] { QTest::keyClick(&f, Qt::Key_Escape); }, nullptr, "", {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // f refers to the form that this pointer watches, so the steps may use f only while the
        // pointer is set.
        ASSERT_TRUE(form);
        r.act();
        settle();
        // Closing may hide the form or destroy it, and both count. The loop moves on before f is
        // touched again.
        if (!r.tab) {
            EXPECT_TRUE(!form || !form->isVisible());
            continue;
        }
        EXPECT_EQ(tab(), f.*r.tab);
        EXPECT_EQ(f.HeaderLabel->text(), QString::fromUtf8(r.header));
        if (r.reached)
            EXPECT_TRUE(r.reached());
    }

    // The modal request: the type choice, the old mark's entry tab, Esc there
    // closing with Cancel.
    QString code = "old";
    // queryMark puts a new form into the fixture's pointer, so the steps work on m and no longer
    // on f.
    EXPECT_FALSE(queryMark(code, [](TQueryMarksForm &m) {
        EXPECT_EQ(m.MainTabControl->currentWidget(), m.SelectMarkTypeTabItem);
        EXPECT_EQ(m.HeaderLabel->text(), "Создание нового запроса нечитаемой марки");
        EXPECT_EQ(m.NewMarkListBoxItem->text(), "Марка НОВОГО образца");
        EXPECT_EQ(m.OldMarkListBoxItem->text(), "Марка СТАРОГО образца");
        m.OldMarkListBoxItem->click();
        EXPECT_EQ(m.MainTabControl->currentWidget(), m.InfoTabItem);
        // On the same tab Esc led back to the list in the archive; here it ends the request with
        // false and an empty code.
        QTest::keyClick(&m, Qt::Key_Escape);
    }));
    EXPECT_TRUE(code.isEmpty());
}
