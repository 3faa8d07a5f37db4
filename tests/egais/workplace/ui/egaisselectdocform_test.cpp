/*
 * Opens the document picker through GetDoc and drives it while that call is still waiting, so each
 * callback is registered with whenShown before GetDoc is called. The fixture stores two documents
 * of types 11 and 20 and one waybill. The test walks a table of controls once for all kinds and
 * once for waybills, then opens the picker a third time to choose a document. The pickers are
 * released by deferred deletion, which the test flushes after each one.
 */
#include "egais/workplace/ui/egaisselectdocform.h"
#include "workplacescreenfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

using namespace workplacetest;

namespace {

// The document picker as the back office opens it (over the program's EGAIS
// facade), walked control by control.
class SelectDocControlsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The counter sets the documents one day apart: type 11 is dated one day back and type 20
        // two days back, while the waybill below lies twenty days back.
        int day = 0;
        for (int type : {11, 20}) {
            TEGAISRests doc;
            doc.DocType = type;
            doc.DocNum = QString::number(100 + type);
            doc.DocDate = now.addDays(-(++day));
            doc.FSRARID = Id;
            doc.Adres = "opt/in/doc" + QString::number(type);
            egais->SaveDoc(Id, doc, false);
        }
        auto ttn = egaisdbtest::makeTTN("W1", "N-1", now.addDays(-20), {{}});
        egais->SaveDoc(Id, *ttn, true);
    }
    static QStringList shown(TEGAISSelectDocForm &f)
    {
        // Hidden rows are skipped because the filters hide items instead of removing them. Three
        // words of the text are kept, which is enough for "Накладная входящая N-1" and drops
        // whatever follows.
        QStringList out;
        for (int i = 0; i < f.OtherDocsListView->count(); ++i)
            if (!f.OtherDocsListView->item(i)->isHidden())
                out << workplacelist::Text(f.OtherDocsListView->item(i), "Text").section(' ', 0, 2);
        return out;
    }
    // Picks the text a user would read on each kind of widget: button text, a line edit's
    // placeholder, and the tooltip for the rest, such as the combo box.
    static QString caption(QWidget *w)
    {
        if (auto *b = qobject_cast<QPushButton *>(w))
            return b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->placeholderText();
        return w->toolTip();
    }
};

// An empty caption is not compared and an empty reach is not called; Cancel and OK have no reach
// because a click would end the walk.
struct ControlRow {
    const char *name;
    QString caption;
    bool shownForAllKinds;   // GetDoc with type 10
    bool shownForWaybills;   // GetDoc with type 0
    // Drives the control on the open picker and checks what it reached.
    std::function<void(TEGAISSelectDocForm &, kit::ScriptedInteraction &)> reach;
};

TEST_P(SelectDocControlsTest, EveryControlIsThereUnderItsRuleAndReachesItsHandler)
{
    const QString writeOff = "Акт списания со", transfer = "Перемещение в магазин";
    // The order matters, as filters set by one row stay on for the next one.
    const QList<ControlRow> rows{
        {"FilterPanel", {}, true, false, {}},
        {"OtherDocsComboBox", "Фильтр по статусу документа", true, false,
         [&](TEGAISSelectDocForm &f, SI &) {
             ASSERT_EQ(f.OtherDocsComboBox->count(), 10);
             EXPECT_EQ(f.OtherDocsComboBox->itemText(0), "Все");
             f.OtherDocsComboBox->setCurrentIndex(6);
             EXPECT_EQ(shown(f), QStringList{transfer});
         }},
        {"OtherDocsFilterChoiseButton", "...", true, false,
         [&](TEGAISSelectDocForm &f, SI &ui) {
             ui.Expect(SI::choose("Выберите фильтр по типу документа", "Акт списания со склада"));
             f.OtherDocsFilterChoiseButton->click();
             EXPECT_EQ(shown(f), QStringList{writeOff});
         }},
        {"OtherDocsListViewSearchBox", "Поиск", true, true,
         [&](TEGAISSelectDocForm &f, SI &) {
             // Clears the status filter left by earlier rows. The text is typed in lower case to
             // show that the search ignores case.
             f.OtherDocsComboBox->setCurrentIndex(0);
             QTest::keyClicks(f.OtherDocsSearchBox, "n-1");
             EXPECT_EQ(shown(f), QStringList{"Накладная входящая N-1"});
             f.OtherDocsSearchBox->clear();
             EXPECT_EQ(shown(f).size(), f.FilterPanel->isHidden() ? 1 : 3);
         }},
        {"CancelButton", "Отмена", true, true, {}},
        {"OkButton", "Выбрать", true, true, {}},
    };
    for (int type : {int(TEGAISSelectDocForm::AllKinds), 0}) {
        SCOPED_TRACE(type);
        SI ui;
        auto *f = new TEGAISSelectDocForm(facade);
        f->resize(1024, 768);
        bool walked = false;
        whenShown<TEGAISSelectDocForm>([&](TEGAISSelectDocForm *p) {
            // A failed row still closes the picker, so the walk goes on.
            const auto close = qScopeGuard([p] { p->CancelButton->click(); });
            EXPECT_EQ(p->windowTitle(), "Выбор документа");
            EXPECT_EQ(p->HeaderLabel->text(), "Документ ЕГАИС");
            for (const ControlRow &row : rows) {
                SCOPED_TRACE(row.name);
                auto *w = p->findChild<QWidget *>(QString::fromLatin1(row.name));
                ASSERT_TRUE(w);
                EXPECT_EQ(w->isVisibleTo(p), type == 0 ? row.shownForWaybills : row.shownForAllKinds);
                if (!row.caption.isEmpty())
                    EXPECT_EQ(caption(w), row.caption);
                if (row.reach && w->isVisibleTo(p))
                    row.reach(*p, ui);
            }
            // Reached only if no ASSERT left the callback early, so the check after GetDoc also
            // proves that the walk ran to its end.
            walked = true;
        });
        TEGAISDOCPtr doc;
        EXPECT_FALSE(f->GetDoc(doc, type));
        EXPECT_TRUE(walked);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // OK hands over the document a tap chose, found through the search box.
    SI ui;
    auto *f = new TEGAISSelectDocForm(facade);
    f->resize(1024, 768);
    whenShown<TEGAISSelectDocForm>([&](TEGAISSelectDocForm *p) {
        // Runs after the click on OK and also ends the picker when an ASSERT returns early,
        // without which GetDoc would keep waiting.
        const auto close = qScopeGuard([p] { p->close(); });
        QTest::keyClicks(p->OtherDocsSearchBox, "N-1");
        ASSERT_EQ(shown(*p).size(), 1);
        QListWidgetItem *item = itemWith(p->OtherDocsListView, "Text", "N-1");
        tap(p->OtherDocsListView, item);
        p->OkButton->click();
    });
    TEGAISDOCPtr doc;
    ASSERT_TRUE(f->GetDoc(doc, TEGAISSelectDocForm::AllKinds));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->RegID, "W1");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MIRVALT_DB_TEST_SUITE(SelectDocControlsTest);

} // namespace
