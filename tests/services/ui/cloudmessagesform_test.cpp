/*
 * Runs the cloud messages form against a test database and checks what the user sees together with
 * the read flags left in storage. Each test stores messages first, then shows the form, because
 * the form loads its rows from that database. Loading and the delayed marking as read happen
 * through the event loop, so the tests wait for conditions instead of checking at once. The form
 * is reached through a guarded pointer, since closing it may also delete it.
 */
#include "services/ui/cloudmessagesform.h"

#include "catalog/catalogtestsupport.h"
#include "catalog/cloudrecords.h"
#include "core/db/query.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

class CloudMessagesFormTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base setup ends only that function, so both are checked
        // before the database is used.
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
    }
    void TearDown() override
    {
        // The form goes first, while the global data module pointer is still set. If the form has
        // already deleted itself, the guarded pointer is null and the delete does nothing.
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    // Messages one minute apart, the first the oldest.
    void store(int count, bool readed = false)
    {
        std::vector<std::unique_ptr<TCloudMessage>> list;
        for (int i = 0; i < count; ++i) {
            auto m = std::make_unique<TCloudMessage>();
            m->fobjectId = QString("m%1").arg(i);
            m->fmessage = QString("Сообщение %1").arg(i);
            // The minute is 5 + i, so message 2 gets 14:07. A count above 55 would pass minute 59
            // and make the time invalid.
            m->fmessageDate = QDateTime(QDate(2024, 12, 25), QTime(14, 5 + i));
            list.push_back(std::move(m));
        }
        kassa->SaveCloudMessagesList(list);
        // Marks every row in the table as read, including rows stored by an earlier call.
        if (readed)
            kassa->KassaDatabase.exec("update CloudMessages set Readed = CAST(1 as BOOL)");
    }
    int unread() { return kassa->GetMessagesNotReadedCount(); }
    void open()
    {
        form = new TCloudMessagesForm;
        form->resize(1024, 768);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    // Delivers the key straight to the list view, whichever page is current, so no real keyboard
    // focus is needed.
    void key(Qt::Key k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(form->MessagesListView, &e);
    }

    QPointer<TCloudMessagesForm> form;
};

} // namespace

TEST_P(CloudMessagesFormTest, UnreadMessagesOfOneScreenAreReadAfterASecondTheOldestShown)
{
    store(3);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Messages->rowCount() == 3; }, 5000));
    // Newest first: of three messages, row 0 is the one stored last, at 14:07, and row 2 the
    // first, at 14:05.
    EXPECT_EQ(form->Messages->index(0).data(TCloudMessagesModel::DateTextRole).toString(), "25-12-2024 14:07");
    EXPECT_EQ(form->Messages->index(2).data(TCloudMessagesModel::DateTextRole).toString(), "25-12-2024 14:05");
    EXPECT_EQ(unread(), 3);
    QTest::qWait(500);
    EXPECT_EQ(unread(), 3);   // not yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return unread() == 0; }, 3000));
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
    // All three were marked read together, yet the page opened shows the oldest of them.
    EXPECT_EQ(form->MessageMemo->toPlainText(), "Сообщение 0");

    key(Qt::Key_Escape);   // the message: back to the list
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->MessagesListTabItem);
    EXPECT_TRUE(form->isVisible());
    key(Qt::Key_Escape);   // the list: closed
    // Runs a deletion the close may have postponed. The next check accepts either outcome, a
    // deleted form or a hidden one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_P(CloudMessagesFormTest, TheListLoadsFurtherOnlyWhenScrolled)
{
    // Stored as read, so no unread message can switch the page away from the list during the test.
    store(40, true);
    open();
    QApplication::processEvents();
    // Forces a paint at once, so the row count taken below reflects a list that has been laid out
    // and drawn.
    form->MessagesListView->viewport()->repaint();
    QTest::qWait(50);
    const int first = form->Messages->rowCount();
    // Whole rows that fit in the viewport. The first load must cover at least these but stop short
    // of all 40.
    const int visible = form->MessagesListView->viewport()->height() / TCloudMessageDelegate::ItemHeight;
    EXPECT_GE(first, visible);
    EXPECT_LT(first, 40);
    QScrollBar *bar = form->MessagesListView->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Messages->rowCount() > first; }, 3000));
    // Each batch of rows moves the scroll bar's maximum, so the bar is pushed to the end again on
    // every pass. The limit of 30 passes keeps a stalled load from hanging the test.
    for (int i = 0; i < 30 && form->Messages->rowCount() < 40; ++i) {
        bar->setValue(bar->maximum());
        QTest::qWait(10);
    }
    EXPECT_EQ(form->Messages->rowCount(), 40);
    EXPECT_FALSE(form->Messages->canFetchMore(QModelIndex()));
}

TEST_P(CloudMessagesFormTest, AMessageOpenedKeepsItsLookUntilAllAreRead)
{
    store(2, true);
    // Leaves m1, the newer of the two, as the single unread message. It is therefore row 0 in the
    // list.
    kassa->KassaDatabase.exec("update CloudMessages set Readed = CAST(0 as BOOL) where objectId = 'm1'");
    form = new TCloudMessagesForm;
    form->resize(1024, 768);
    form->show();   // the timer runs, but the click comes first
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Messages->rowCount() == 2; }, 3000));
    const QModelIndex newest = form->Messages->index(0);
    // Emits the signal directly, so the result doesn't depend on mouse coordinates or row
    // geometry.
    emit form->MessagesListView->clicked(newest);
    EXPECT_EQ(form->MessageMemo->toPlainText(), "Сообщение 1");
    EXPECT_EQ(unread(), 0);
    // The database already counts the message as read, while the model keeps its old flag.
    EXPECT_FALSE(newest.data(TCloudMessagesModel::ReadedRole).toBool());   // still drawn unread
    // With the timer stopped, the unread count can drop to zero only through the button.
    form->Timer1->stop();
    kassa->KassaDatabase.exec("update CloudMessages set Readed = CAST(0 as BOOL)");
    form->ReadAllButton->click();
    EXPECT_EQ(unread(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Messages->rowCount() == 2; }, 3000));
    EXPECT_TRUE(form->Messages->index(0).data(TCloudMessagesModel::ReadedRole).toBool());
}

MIRVALT_DB_TEST_SUITE(CloudMessagesFormTest);
