/*
 * Runs the weighing dialog with scripted scales and checks what it shows, when it accepts a weight
 * and how it shuts down. The dialog owns a FakeScales that its ScalesThread reads repeatedly,
 * while the test follows the counters in a shared FakeLog. Scales and interval are set before
 * ShowDialog(). Tests that close the dialog end in finish(), which also checks that reading has
 * stopped. Weights can also be typed in, and the last test covers the parsing and formatting
 * helpers directly.
 */
#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "core/ui/myinputquery.h"
#include "fiscal/ui/scalesform.h"
#include "kit/waitfor.h"
#include "kit/settingsscope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Reading {
    double weight, tare;
    bool stable;
};

// What the fake scales did, kept beyond the fake's life.
struct FakeLog {
    std::atomic<int> reads{0};
    std::atomic<int> inRead{0};
    std::atomic<bool> freed{false};
    std::atomic<bool> freedDuringRead{false};
    std::atomic<int> tara{0}, zero{0}, connects{0}, disconnects{0};
};

class FakeScales : public TScales {
public:
    FakeScales(std::shared_ptr<FakeLog> log, std::vector<Reading> script, double divider = 0)
        : TScales(params(divider)), m_log(std::move(log)), m_script(std::move(script))
    {
    }
    // A read still in progress at this point would use a freed object. The flag records that, and
    // finish() checks it.
    ~FakeScales() override
    {
        if (m_log->inRead > 0)
            m_log->freedDuringRead = true;
        m_log->freed = true;
    }
    // Static, because the constructor calls it to build the base class before the object exists.
    static TScalesParams params(double divider)
    {
        TScalesParams p;
        p.ScalesDivider = divider;
        return p;
    }
    // Plays the script one reading per call and then repeats the last one: with three readings,
    // the fifth call still returns the third. The script must not be empty, since size() - 1 would
    // wrap around. inRead goes up before the lock is taken, so a call that is waiting for the lock
    // counts as a read too.
    void ReadWeight() override
    {
        ++m_log->inRead;
        std::lock_guard g(m_lock);
        const size_t i = std::min(size_t(m_log->reads++), m_script.size() - 1);
        m_now = m_script[i];
        --m_log->inRead;
    }
    double Weight() override { std::lock_guard g(m_lock); return m_now.weight; }
    double TareWeight() override { std::lock_guard g(m_lock); return m_now.tare; }
    bool Stable() override { std::lock_guard g(m_lock); return m_now.stable; }
    void SetTara() override { ++m_log->tara; }
    void SetZero() override { ++m_log->zero; }
    void Connect() override { ++m_log->connects; }
    void Disconnect() override { ++m_log->disconnects; }

private:
    std::shared_ptr<FakeLog> m_log;
    std::vector<Reading> m_script;
    std::mutex m_lock;
    // Until the first read the fake reports zero and unstable, so the dialog has nothing it could
    // accept.
    Reading m_now{0, 0, false};
};

void waitFor(const std::function<bool()> &done, int ms = kit::WaitTimeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
}

class ScalesFormTest : public testing::Test {
protected:
    kit::SettingsScope settings;
    TBaseForm form;
    std::shared_ptr<FakeLog> log = std::make_shared<FakeLog>();
    int accepted = 0;

    void SetUp() override
    {
        form.resize(1024, 768);
        form.show();
    }

    // Without scales the script is ignored, so an empty one is fine there. The log is shared with
    // the fake and stays readable after the dialog has deleted it.
    QPointer<TScalesForm> open(std::vector<Reading> script, double divider = 0, bool withScales = true)
    {
        auto *dialog = new TScalesForm(QStringLiteral("Взвесьте товар"), &form, [this] { ++accepted; });
        if (withScales) {
            dialog->Scales = std::make_unique<FakeScales>(log, std::move(script), divider);
            dialog->ScalesThread.Interval = 20;
        }
        dialog->ShowDialog();
        return dialog;
    }
    void finish(QPointer<TScalesForm> &d)
    {
        waitFor([&] { return d.isNull(); });
        // An ASSERT in a helper leaves only the helper, so the checks in the calling test still
        // run.
        ASSERT_TRUE(d.isNull());
        EXPECT_FALSE(log->freedDuringRead);
        const int reads = log->reads;
        // The pause gives a reading thread that was still alive time to raise the counter.
        QTest::qWait(100);
        EXPECT_EQ(log->reads, reads);   // nothing touches the freed scales
    }
};

TEST_F(ScalesFormTest, ShowsTheDividedWeightAndAcceptsOnlyWhenStable)
{
    // The divider applies to the weight alone: 1500 / 1000 is shown as 1.500, while the tare of
    // 200 stays 200.000. Two unstable readings come first, so the dialog has to change state while
    // it is open.
    auto d = open({{1500, 200, false}, {1500, 200, false}, {1500, 200, true}}, 1000);
    waitFor([&] { return d->WeightLabel->text() == QStringLiteral("1.500"); });
    EXPECT_EQ(d->TaraWeightLabel->text(), QStringLiteral("200.000"));
    waitFor([&] { return d->Stable(); });
    EXPECT_TRUE(d->bOk->isEnabled());
    EXPECT_EQ(d->StableColor(), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(log->connects, 1);
    QTest::mouseClick(d->TaraButton, Qt::LeftButton);
    QTest::mouseClick(d->ZeroButton, Qt::LeftButton);
    EXPECT_EQ(log->tara, 1);
    EXPECT_EQ(log->zero, 1);
    QTest::keyClick(d, Qt::Key_Return);
    finish(d);
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(log->freed);
    EXPECT_EQ(log->disconnects, 1);
}

TEST_F(ScalesFormTest, EnterOnAnUnstableWeightAcceptsNothingAndEscCloses)
{
    auto d = open({{750, 0, false}});
    waitFor([&] { return d->WeightLabel->text() == QStringLiteral("750.000"); });
    EXPECT_FALSE(d->bOk->isEnabled());
    EXPECT_EQ(d->StableColor(), QColor(0xFF, 0x00, 0x00));
    QTest::keyClick(d, Qt::Key_Return);
    // Leaves time for a wrongly accepted weight to close the dialog before the pointer is checked.
    QTest::qWait(50);
    ASSERT_FALSE(d.isNull());
    QTest::keyClick(d, Qt::Key_Escape);
    finish(d);
    EXPECT_EQ(accepted, 0);
}

TEST_F(ScalesFormTest, CancelButtonAcceptsNothing)
{
    auto d = open({{1, 0, true}});
    // Waits for a weight that could be accepted, so the result depends on the button and not on an
    // unstable reading.
    waitFor([&] { return d->Stable(); });
    QTest::mouseClick(d->bCancel, Qt::LeftButton);
    finish(d);
    EXPECT_EQ(accepted, 0);
}

TEST_F(ScalesFormTest, AutoWeightTakesTheFirstStableWeightAboveZero)
{
    Options->SetScalesAutoWeight(true);
    // Each of the first three readings must be passed over: two are stable but zero, and 0.4 is
    // above zero but unstable. The dialog then accepts 0.42 and closes without a key press.
    auto d = open({{0, 0, true}, {0, 0, true}, {0.4, 0, false}, {0.42, 0, true}});
    double taken = 0;
    d->OKProc = [&] { ++accepted; taken = d->Weight(); };
    finish(d);
    EXPECT_EQ(accepted, 1);
    EXPECT_DOUBLE_EQ(taken, 0.42);
}

TEST_F(ScalesFormTest, ManualEntryWithoutScales)
{
    auto d = open({}, 0, false);
    EXPECT_FALSE(d->TaraButton->isEnabled());
    EXPECT_FALSE(d->ZeroButton->isEnabled());
    EXPECT_FALSE(d->bOk->isEnabled());
    double taken = 0;
    d->OKProc = [&] { ++accepted; taken = d->Weight(); };
    // The first text is not a number, so the weighing dialog must stay open for the second round.
    // The entry 0,75 is then accepted and closes it. A count of 1 at the end shows that the first
    // text did not get through.
    for (const char *text : {"кг", "0,75"}) {
        QTest::mouseClick(d->SetQuantityButton, Qt::LeftButton);
        TMyInputQuery *input = form.findChild<TMyInputQuery *>();
        ASSERT_NE(input, nullptr);
        input->SetValue(0, QString::fromUtf8(text));
        QTest::mouseClick(input->bOk, Qt::LeftButton);
        // Lets the closed input go away, so findChild() in the next round does not return the old
        // one.
        QTest::qWait(20);
    }
    finish(d);
    EXPECT_EQ(accepted, 1);
    EXPECT_DOUBLE_EQ(taken, 0.75);
}

// Every control of the dialog with its caption, shown, and reaching its work.
TEST_F(ScalesFormTest, TheDialogsControlsAreThereAndReachTheirWork)
{
    auto d = open({{0.5, 0.1, true}});
    waitFor([&] { return d->Stable(); });
    ASSERT_TRUE(d->Stable());
    EXPECT_EQ(d->PromptLabel->text(), "Взвесьте товар");
    QStringList captions;
    for (QLabel *l : d->findChildren<QLabel *>())
        captions << l->text();
    EXPECT_TRUE(captions.contains("Вес тары:"));
    EXPECT_TRUE(captions.contains("Вес стабилен:"));
    EXPECT_EQ(d->WeightLabel->text(), "0.500");
    EXPECT_EQ(d->TaraWeightLabel->text(), "0.100");
    struct Row {
        const char *name;
        QPushButton *control;
        QString caption;
        std::function<void()> reach;
    };
    // The order matters: bOk closes the dialog, so it comes last. bCancel would close it too
    // early, so its function is left empty and just its caption and visibility are checked.
    // Cancelling the typed weight must return to the open dialog with nothing accepted.
    const QList<Row> rows{
        {"TaraButton", d->TaraButton, "ТАРА", [&] { QTest::mouseClick(d->TaraButton, Qt::LeftButton); EXPECT_EQ(log->tara, 1); }},
        {"ZeroButton", d->ZeroButton, "0", [&] { QTest::mouseClick(d->ZeroButton, Qt::LeftButton); EXPECT_EQ(log->zero, 1); }},
        {"SetQuantityButton", d->SetQuantityButton, "Указать вес самостоятельно",
         [&] {
             QTest::mouseClick(d->SetQuantityButton, Qt::LeftButton);
             TMyInputQuery *input = form.findChild<TMyInputQuery *>();
             ASSERT_NE(input, nullptr);
             EXPECT_EQ(input->GetValue(0), "1");
             QTest::mouseClick(input->bCancel, Qt::LeftButton);
             QTest::qWait(20);
             EXPECT_EQ(accepted, 0);
         }},
        {"bCancel", d->bCancel, "Отмена (esc)", {}},
        {"bOk", d->bOk, "Принять вес (ENTER)",
         [&] {
             EXPECT_TRUE(d->bOk->isEnabled());
             QTest::mouseClick(d->bOk, Qt::LeftButton);
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.control);
        EXPECT_EQ(r.control->text(), r.caption);
        EXPECT_TRUE(r.control->isVisible());
        if (r.reach)
            r.reach();
    }
    finish(d);
    EXPECT_EQ(accepted, 1);
}

TEST(ScalesReading, ParseAndShow)
{
    EXPECT_DOUBLE_EQ(ScalesShownWeight(1500, 1000), 1.5);
    // A divider of 0 means no division, so the raw value comes through.
    EXPECT_DOUBLE_EQ(ScalesShownWeight(1500, 0), 1500);
    EXPECT_EQ(FormatWeight(0.75), QStringLiteral("0.750"));
    struct Case {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{"0,75", true, 0.75}, {"1.5", true, 1.5}, {" 2 ", true, 2}, {"кг", false, 0},
                 {"", false, 0},       {"1e3", false, 0},  {"inf", false, 0}, {"1,2,3", false, 0}};
    for (const Case &c : cases) {
        const auto v = ParseWeightText(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (v)
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

} // namespace
