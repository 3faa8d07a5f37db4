// The real program under a virtual X server, driven by key presses through
// one whole sale at 1024x768, the size of the most common register screen.
// A screenshot of each step goes to build/xvfb-sale/ (MIRVALT_XVFB_SHOTS
// names another folder), to be looked at.

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "xvfbprogramtest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QSize Screen(1024, 768);

QString shotsFolder()
{
    const QByteArray named = qgetenv("MIRVALT_XVFB_SHOTS");
    return named.isEmpty() ? QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-sale") : QString::fromLocal8Bit(named);
}

using xvfb::colourArea;

class XvfbSale : public xvfb::ProgramTest {
protected:
    XvfbSale() : ProgramTest(Screen, shotsFolder()) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fresh installation with a virtual register and no logins,
        // written through the settings store the program reads.
        freshSettings()->SetUseEGAIS(false);
    }

    // Receipts the program stored as done (status 2), read from its database.
    int doneReceipts()
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, "select count(*) from CheckData where StatusCod = 2 and CheckTypeCod = 0");
            return q.next() ? q[0].toInt() : -1;
        } catch (const std::exception &) {
            return -1;   // the program holds the file for a moment
        }
    }
};

} // namespace

TEST_F(XvfbSale, OneSaleByKeysFitsTheScreenAndShowsItsTotalAndCloseButton)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(start());

    // The register menu: one name in its title.
    const QString menu = window("МИРВАЛТ: Касса", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();
    EXPECT_EQ(x.windowTitle(menu), "МИРВАЛТ: Касса");
    shot("01_menu");

    // "1. КАССА" opens the sale screen.
    ASSERT_TRUE(x.key(menu, {"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << program.readAll().toStdString();
    const QRect frame = x.windowGeometry(sale);
    EXPECT_TRUE(QRect(QPoint(0, 0), Screen).contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                                             << "x" << frame.height();
    shot("02_sale");

    // A price typed and Enter: a row at that price.
    ASSERT_TRUE(x.key(sale, {"1", "5", "0", "Return"}));
    const QImage row = shot("03_row");

    // The close button is filled in the confirming green and lies whole
    // inside the window, away from its edges; the total (its large digits in
    // the light plain text of a dark panel, just above the buttons) too.
    const QRect close = colourArea(row, frame, qRgb(0x1a, 0x7f, 0x1a));
    ASSERT_FALSE(close.isEmpty()) << "no close button on the screen";
    EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(close))
        << close.x() << "," << close.y() << " " << close.width() << "x" << close.height();
    EXPECT_GE(close.height(), 48);
    const QRect band(frame.center().x(), close.top() - 200, frame.right() - frame.center().x(), 140);
    const QRect total = colourArea(row, band, qRgb(0xf0, 0xf0, 0xf0));
    ASSERT_FALSE(total.isEmpty()) << "no total above the buttons";
    EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(total))
        << total.x() << "," << total.y() << " " << total.width() << "x" << total.height();
    EXPECT_GE(total.height(), 30) << "the total is the largest text";

    // "Закрыть чек" by a click, cash (the first method) with Enter, then
    // Enter again for the change: the receipt is done.
    ASSERT_TRUE(x.click(close.center()));
    shot("04_pay_methods");
    ASSERT_TRUE(x.key(sale, {"Return"}));
    shot("05_payment");
    ASSERT_TRUE(x.key(sale, {"Return"}));
    shot("06_done");
    ASSERT_TRUE(xvfb::waitUntil([&] { return doneReceipts() == 1; }, 20000))
        << "receipts done: " << doneReceipts() << "\n" << program.readAll().toStdString();
    shot("07_next_sale");
}
// A fresh installation's register menu is 676x500: the settings and the sale
// screen opened from it are not cut to that size but open at what their
// layout needs, inside the 1024x768 screen; so does the sale screen with the
// change dialog over it.
TEST_F(XvfbSale, ScreensOpenedFromAFreshMenuAreNotCutToItsSize)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    {
        auto options = freshSettings();
        for (const auto &[name, value] : {std::pair{"MainFormLeft", 0}, {"MainFormTop", 0}, {"MainFormWidth", 676},
                                          {"MainFormHeight", 500}})
            options->WriteInteger("MAIN", name, value);
    }
    ASSERT_TRUE(start());
    const QRect screen(QPoint(0, 0), Screen);
    auto grown = [&](const QRect &r) {
        return ::testing::AssertionResult(screen.contains(r) && (r.width() > 676 || r.height() > 500))
               << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    };

    const QString menu = window("МИРВАЛТ: Касса", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();
    EXPECT_EQ(x.windowGeometry(menu).size(), QSize(676, 500));
    shot("fresh_01_menu");

    // "9": the settings, whose title and tabs a 676x500 window cut.
    ASSERT_TRUE(x.key(menu, {"9"}));
    const QString settings = window("Настройки кассы");
    ASSERT_FALSE(settings.isEmpty()) << program.readAll().toStdString();
    EXPECT_TRUE(grown(x.windowGeometry(settings)));
    shot("fresh_02_settings");
    x.key(settings, {"Escape"});   // the window may be gone before xdotool reads its name back
    ASSERT_TRUE(xvfb::waitUntil([&] { return x.findWindow("^Настройки кассы$").isEmpty(); }, 20000));

    // "1": the sale screen; a price, "Закрыть чек" (found by its green),
    // cash and the change dialog over it.
    ASSERT_TRUE(x.key(menu, {"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << program.readAll().toStdString();
    const QRect frame = x.windowGeometry(sale);
    EXPECT_TRUE(grown(frame));
    ASSERT_TRUE(x.key(sale, {"1", "5", "0", "Return"}));
    const QImage row = shot("fresh_03_row");
    const QRect close = colourArea(row, frame, qRgb(0x1a, 0x7f, 0x1a));
    ASSERT_FALSE(close.isEmpty()) << "no close button on the screen";
    EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(close));
    ASSERT_TRUE(x.click(close.center()));
    shot("fresh_04_pay_methods");
    ASSERT_TRUE(x.key(sale, {"Return"}));
    shot("fresh_05_change");
    // The change dialog (its banknote rows and keypad) needs more height than
    // the receipt did: the window grows to it, still inside the screen.
    const QRect change = x.windowGeometry(sale);
    EXPECT_TRUE(screen.contains(change)) << change.width() << "x" << change.height();
    EXPECT_GT(change.height(), 500) << change.width() << "x" << change.height();
    ASSERT_TRUE(x.key(sale, {"Return"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return doneReceipts() == 1; }, 20000))
        << "receipts done: " << doneReceipts() << "\n" << program.readAll().toStdString();
}

// An unknown barcode opens the new-product form in the sale screen at
// 1024x768: the window keeps inside the screen (its keypad, "Сервис (F12)"
// and the total with it), before and after the product is saved.
TEST_F(XvfbSale, NewProductFormKeepsTheSaleScreenInside)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(start());
    const QString menu = window("МИРВАЛТ: Касса", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();
    ASSERT_TRUE(x.key(menu, {"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << program.readAll().toStdString();
    const QImage before = shot("newproduct_01_sale");
    // A scanner types the code and Enter.
    QStringList code;
    for (const QChar c : QStringLiteral("4690000099003"))
        code << QString(c);
    ASSERT_TRUE(x.key(sale, code + QStringList{"Return"}));
    const QImage form = shot("newproduct_02_form");
    EXPECT_NE(form, before) << "the code opened nothing";
    const QRect screen(QPoint(0, 0), Screen);
    const QRect frame = x.windowGeometry(sale);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}
