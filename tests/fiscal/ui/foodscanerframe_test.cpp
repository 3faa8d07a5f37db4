#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "fiscal/ui/foodscanerframe.h"
#include "fiscal/ui/scalesform.h"
#include "kit/waitfor.h"
#include "kit/httpstandin.h"
#include "kit/settingsscope.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keeps events running between checks. A timeout is not reported, so a caller that depends on the
// condition has to check it afterwards.
void waitFor(const std::function<bool()> &done, int ms = kit::WaitTimeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
}

QString scoreOf(QListWidget *list, int row)
{
    QWidget *w = list->itemWidget(list->item(row));
    auto *score = w ? w->findChild<QLabel *>(QStringLiteral("ScoreText")) : nullptr;
    return score ? score->text() : QString();
}

class FoodScanerFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLog(settings.folder() + QStringLiteral("/Logs"));
        Options->SetUseFoodScaner(true);
        Options->SetFoodScanerAdres(http.baseUrl());
        http.on("GET", "/get_image", kit::HttpReply(200, "\xff\xd8jpeg", "image/jpeg"));
        form.resize(1024, 768);
        form.show();
    }
    // Runs before the members are destroyed, so the log is closed while the settings scope still
    // exists.
    void TearDown() override { ShutdownLog(); }

    QPointer<TScalesForm> open()
    {
        auto *dialog = new TScalesForm(QStringLiteral("Взвесьте товар"), &form, [this] { ++accepted; });
        dialog->ShowDialog(true);
        return dialog;
    }
    // Closes the log for the read and opens it again, so TearDown finds it running. An unreadable
    // file gives an empty string, which fails the caller's text checks.
    QString dayLog()
    {
        ShutdownLog();
        QFile f(settings.folder() + "/Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        InitLog(settings.folder() + QStringLiteral("/Logs"));
        return text;
    }

    kit::SettingsScope settings;
    kit::HttpStandIn http;
    TBaseForm form;
    int accepted = 0;
};

TEST_F(FoodScanerFrameTest, TheDialogListsTheRecognisedGoodsBestFirst)
{
    // Codes 2 and 3 tie at 0.9, one as a number and one as a string. The expected order 2, 3, 1
    // shows that both forms count alike and that ties keep the order of the reply.
    kit::HttpReply reply(200, R"({"items":[{"code":"1","score":0.2},{"code":"2","score":0.9},{"code":"3","score":"0.9"}]})",
                         "application/json");
    // The delay leaves time to see the busy indicator and the still empty list.
    reply.delayMs = 400;
    http.on("POST", "/predict", reply);
    auto d = open();
    ASSERT_NE(d->FoodScanerFrame, nullptr);
    TFoodScanerFrame *f = d->FoodScanerFrame;
    EXPECT_TRUE(f->AniIndicator1->isVisible());   // busy while the service thinks
    EXPECT_EQ(f->ProductsListView->count(), 0);
    waitFor([&] { return !f->Busy(); });
    EXPECT_FALSE(f->AniIndicator1->isVisible());
    ASSERT_EQ(f->ProductsListView->count(), 3);
    EXPECT_EQ(f->ProductList[0]->ExchangeCod, QStringLiteral("2"));
    EXPECT_EQ(f->ProductList[1]->ExchangeCod, QStringLiteral("3"));
    EXPECT_EQ(f->ProductList[2]->ExchangeCod, QStringLiteral("1"));
    EXPECT_EQ(scoreOf(f->ProductsListView, 0), QStringLiteral("Вероятность: 0.9 %"));
    EXPECT_EQ(scoreOf(f->ProductsListView, 2), QStringLiteral("Вероятность: 0.2 %"));
    EXPECT_EQ(f->ProductsListView->currentRow(), 0);
    EXPECT_GE(f->ProductsListView->visualItemRect(f->ProductsListView->item(0)).height(), 48);

    struct Step {
        Qt::Key key;
        int row;
    };
    // The keys go to the dialog, not to the list. Selection wraps: Up from row 0 gives row 2, and
    // Down from row 2 gives row 0. The last step ends on row 0, which the ProductCod() check below
    // relies on.
    for (const Step &s : {Step{Qt::Key_Up, 2}, Step{Qt::Key_Down, 0}, Step{Qt::Key_Down, 1}, Step{Qt::Key_End, 2},
                          Step{Qt::Key_Down, 0}, Step{Qt::Key_Home, 0}}) {
        QTest::keyClick(d, s.key);
        EXPECT_EQ(f->ProductsListView->currentRow(), s.row) << s.key;
    }
    EXPECT_EQ(d->ProductCod(), f->ProductList[0]->Cod);
    QTest::keyClick(d, Qt::Key_Escape);
    waitFor([&] { return d.isNull(); });
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(accepted, 0);
}

TEST_F(FoodScanerFrameTest, AFailedRecognitionStopsTheIndicatorAndIsLogged)
{
    http.on("GET", "/get_image", kit::HttpReply(503, "camera off"));
    auto d = open();
    TFoodScanerFrame *f = d->FoodScanerFrame;
    ASSERT_NE(f, nullptr);
    waitFor([&] { return !f->Busy(); });
    EXPECT_FALSE(f->AniIndicator1->isVisible());
    EXPECT_EQ(f->ProductsListView->count(), 0);
    EXPECT_EQ(d->ProductCod(), -1);
    // A single request shows that /predict was not called after the image failed.
    EXPECT_EQ(http.requestCount(), 1);
    const QString log = dayLog();
    EXPECT_TRUE(log.contains(QStringLiteral("TFoodScaner")) && log.contains(QStringLiteral("Не удалось получить изображение")))
        << log.toStdString();
    QTest::keyClick(d, Qt::Key_Escape);
    waitFor([&] { return d.isNull(); });
}

TEST_F(FoodScanerFrameTest, WithoutTheSettingThereIsNoFrame)
{
    // SetUp turned the setting on, so it has to go off before the dialog is built.
    Options->SetUseFoodScaner(false);
    auto d = open();
    EXPECT_EQ(d->FoodScanerFrame, nullptr);
    EXPECT_EQ(d->ProductCod(), -1);
    QTest::keyClick(d, Qt::Key_Escape);
    waitFor([&] { return d.isNull(); });
}

} // namespace
