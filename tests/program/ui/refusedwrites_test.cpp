/*
 * Checks that clearing the receipt archive reports the database's reason when the delete is
 * refused. The fixture publishes its data modules through global pointers for the form to use, and
 * TearDown undoes this in reverse order. The test inserts a receipt, blocks writes to its table,
 * drives the form through its period question and reads the message shown.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "core/ui/myperiodquery.h"
#include "kit/scriptedinteraction.h"
#include "program/ui/supportform.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The service screens' deletes with the database refusing the write: the
// user is told why.
class ProgramRefusedWritesTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        // The base SetUp may have skipped or failed, in which case there is no reason to build on
        // kassa.
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
        users = std::make_unique<TDBUsersDataModule>();
        Options->SetUseUsers(true);
        users->User.admin = true;
        DBUsersDataModule = users.get();
    }
    void TearDown() override
    {
        // The form goes first, while the data modules it uses still exist. Sending the deferred
        // deletes then finishes its child windows before the global pointers are cleared.
        delete form.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DBUsersDataModule = nullptr;
        users.reset();
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    std::unique_ptr<TDBUsersDataModule> users;
    QPointer<TSupportForm> form;
};

TEST_P(ProgramRefusedWritesTest, ClearingTheReceiptArchiveSaysWhyItFailed)
{
    // The period asked starts and ends at today 00:00.
    kassa->KassaDatabase.exec("insert into CheckData(DocDate) values(:D)", {{"D", QDateTime(QDate::currentDate(), QTime(0, 0))}});
    // Writes are blocked after the insert, otherwise the test row itself would be refused.
    kit::RefuseWrites(conn(), "CheckData");
    form = new TSupportForm;
    form->show();
    form->ClearCheckArhivListBoxItemClick();
    TMyPeriodQuery *query = nullptr;
    // The question appears through the event loop, so the test keeps processing events until a
    // widget of that type exists.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *q = qobject_cast<TMyPeriodQuery *>(w))
                query = q;
        return query != nullptr;
    }));
    // The expected message is scripted before the click, so it is answered as soon as it appears.
    kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Ошибка очистки архива чеков: ")});
    query->bOk->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.AskedSoFar().size() == 1; }));
    EXPECT_TRUE(script.AskedSoFar()[0].text.contains(kit::RefusedWriteText));
    // The receipt is still there: the refused delete removed nothing.
    EXPECT_EQ(count("select count(*) from CheckData"), 1);
}

MIRVALT_DB_TEST_SUITE(ProgramRefusedWritesTest);

} // namespace
