/*
 * Tests the back-office start menu through its tiles and digit keys. The form is shown for real,
 * and what it opens is seen either as a top-level window or through opener callbacks that replace
 * the goods, partners and declaration screens with counters. Message boxes are answered by a
 * scripted interaction that must be prepared before the key or click that raises them. The openers
 * are static and the data modules are global, so a test that sets them has to clear them again.
 */
#include "backoffice/ui/backstartform.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/db/connectiondefs.h"
#include "program/maindbdatamodule.h"
#include "catalog/ui/printlabelsform.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/cornerbutton.h"
#include "backoffice/ui/inventform.h"
#include "backoffice/ui/nakladform.h"
#include "fiscal/scanerthread.h"
#include "program/ui/startscreensenv.h"
#include "program/ui/supportform.h"
#include "kit/waitfor.h"
#include "uitestkeys.h"

#include <QPointer>
#include <QTest>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

using SI = kit::ScriptedInteraction;

// Copies the menu's tiles into a list in their own order, which runs 1, 3, 5, 7 and then 2, 4, 6,
// 8. Index 3 is therefore the reports tile and index 5 the goods tile.
QList<TCornerButton *> tiles(TBackStartForm &f)
{
    return QList<TCornerButton *>(f.ButtonsMenuFrame->Tiles().begin(), f.ButtonsMenuFrame->Tiles().end());
}

// The two settings act differently: without EGAIS the declaration tile is missing, while without
// the reports right its tile stays but is disabled.
TEST_F(StartScreens, BackOfficeMenuTilesFollowTheSettingsAndRights)
{
    struct Case {
        bool useEgais, reports;
        QStringList captions;
        bool reportsEnabled;
    };
    const QStringList all{"1. Накладные и склад", "3.Инвентаризация", "5. Печать этикеток и ценников", "7. Отчеты",
                          "2. Алкогольная декларация", "4. Товары", "6.Партнеры", "8. Поддержка и сервис"};
    QStringList seven = all;
    // Index 4 is the declaration, "2.".
    seven.removeAt(4);
    const Case cases[] = {{true, true, all, true}, {false, true, seven, true}, {true, false, all, false}};
    int declarations = 0;
    // The opener holds references to locals of this test, so it is reset at the end; a later call
    // would otherwise reach dead variables.
    TBackStartForm::SetDeclarantOpener([&](QWidget *owner) {
        EXPECT_NE(owner, nullptr);
        ++declarations;
    });
    for (const Case &c : cases) {
        declarations = 0;
        login(false, c.reports);
        options->SetUseEGAIS(c.useEgais);
        auto *f = new TBackStartForm;
        f->resize(1024, 768);
        f->show();
        QStringList captions;
        for (TCornerButton *t : tiles(*f))
            captions << t->Caption();
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(tiles(*f)[3]->isEnabled(), c.reportsEnabled);
        // The first four are blue-violet (the hue stays where the style adjusts the shade).
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(tiles(*f)[i]->ShownCaptionColor().hslHue(), QColor::fromRgba(0xFF8A2BE2).hslHue(), 3) << i;
        // "2" and "7" do nothing when not allowed.
        SI ui;
        // The declaration shows a warning first. It is expected only when the screen may open, so
        // without EGAIS the key has to stay silent.
        if (c.useEgais)
            ui.Expect(SI::message("Внимание! Данный фукнционал является тестовым"));
        uitest::typeText(f, "2");
        EXPECT_EQ(declarations, c.useEgais ? 1 : 0);
        uitest::typeText(f, "7");
        // Compares two booleans: the reports tab must be current exactly when the user has the
        // right.
        EXPECT_EQ(f->MainTabControl->currentWidget() == f->ReportsTabItem, c.reports);
        delete f;
    }
    TBackStartForm::SetDeclarantOpener(nullptr);
}

TEST_F(StartScreens, BackOfficeKeysOpenTheirScreensAndRightsAreCheckedWhenPressed)
{
    login(true);
    options->SetUseEGAIS(true);
    auto *f = new TBackStartForm;
    f->show();
    uitest::press(f, Qt::Key_Return);
    EXPECT_EQ(windows<TNakladForm>().size(), 1);
    int goods = 0;
    TBackStartForm::SetGoodsOpener([&](QWidget *owner) {
        EXPECT_EQ(owner, f);
        ++goods;
    });
    f->ButtonsMenuFrame->Tiles()[5]->click();   // tile 4
    EXPECT_EQ(goods, 1);
    TBackStartForm::SetGoodsOpener(nullptr);
    // The right is taken away after the tiles were made: "2" asks again.
    DBUsersDataModule->User.UseEGAIS = false;
    SI ui;
    int declarations = 0;
    TBackStartForm::SetDeclarantOpener([&](QWidget *) { ++declarations; });
    uitest::typeText(f, "2");
    EXPECT_EQ(declarations, 0);
    TBackStartForm::SetDeclarantOpener(nullptr);
    // "8": the support screen, modal over the menu until it is closed.
    bool supportModal = false;
    // Set up before the key is sent, because a modal screen holds typeText() until it is closed.
    // Modality is read while the window still exists, and closing it lets the test go on.
    kit::whenTrue([&] { return windows<TSupportForm>().size() == 1; }, [&] {
        TSupportForm *support = windows<TSupportForm>().first();
        supportModal = support->isModal();
        support->close();
    });
    uitest::typeText(f, "8");
    EXPECT_TRUE(supportModal);
    // Tile 5 prints labels over the register database; without one it does nothing.
    uitest::typeText(f, "5");
    EXPECT_EQ(windows<TPrintLabelsForm>().size(), 0);
    QPointer<TBackStartForm> menu = f;
    uitest::press(f, Qt::Key_Escape);
    // Deletion through deleteLater() waits for the event loop, so the pending deletes are run by
    // hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}

// The scanner reader runs while the stock and inventory screens are open.
TEST_F(StartScreens, BackOfficeKeepsTheScannerOnWhileAStockScreenIsOpen)
{
    login(true);
    auto *f = new TBackStartForm;
    f->show();
    for (const char *key : {"1", "3"}) {
        SCOPED_TRACE(key);
        uitest::typeText(f, key);
        QWidget *screen = nullptr;
        // Key 1 opens the waybills and key 3 the inventory; whichever is visible is taken.
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((qobject_cast<TNakladForm *>(w) || qobject_cast<TInventForm *>(w)) && w->isVisible())
                screen = w;
        ASSERT_TRUE(screen);
        EXPECT_NE(ScanerThread, nullptr);
        screen->close();
        // The reader does not have to be gone the moment the screen closes, so the wait keeps
        // events running until the global pointer is null. The next key then starts without a
        // reader.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ScanerThread == nullptr; }));
    }
    delete f;
}

// Closing needs an OK answer and either the CanClose setting or an administrator. With neither, OK
// leads to a second message and the form stays open.
TEST_F(StartScreens, BackOfficeAsMainFormClosesOnlyUnderTheAdministratorRule)
{
    struct Case {
        bool canClose, admin;
        const char *answer;
        bool closes;
    };
    const Case cases[] = {{false, false, "OK", false}, {false, true, "OK", true}, {true, false, "OK", true},
                          {true, true, "Отмена", false}};
    for (const Case &c : cases) {
        login(c.admin);
        options->SetCanClose(c.canClose);
        QPointer<TBackStartForm> f = new TBackStartForm;
        f->IsMainForm = true;
        f->show();
        // The question is expected in all four cases; the refusal is added below for the one case
        // that answers OK without being allowed.
        SI ui({SI::answer("Закрыть программу и вернуться в Windows?", c.answer)});
        if (!c.closes && std::string(c.answer) == "OK")
            ui.Expect(SI::message("Войдите под пользователем с правами \"Администратор\" для закрытия программы"));
        f->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer turns null once the form is deleted, so it tells a closed form from one
        // that refused.
        EXPECT_EQ(f.isNull(), c.closes);
        if (f) {
            // The form that refused to close is freed here, after it has stopped being the main
            // form.
            f->IsMainForm = false;
            delete f;
        }
    }
}

} // namespace

// Each tile, found by its caption, and its digit key reach the same screen:
// the waybills, the declaration behind its warning, the inventory, the goods,
// label printing (only over a register database, made at the end), the
// partners, the reports tab and the support screen; Enter opens the waybills.
TEST_F(StartScreens, BackOfficeEachTileAndItsKeyOpenItsScreen)
{
    login(true);
    options->SetUseEGAIS(true);
    // What a row should lead to. Nothing stands for label printing, which does not open until the
    // register database exists.
    enum Outcome { Waybills, Declaration, Inventory, Goods, Nothing, Partners, Reports, Support };
    const struct Row {
        QString caption;
        QString key;
        Outcome outcome;
    } rows[] = {
        {"1. Накладные и склад", "1", Waybills},
        {"1. Накладные и склад", "\r", Waybills},
        {"2. Алкогольная декларация", "2", Declaration},
        {"3.Инвентаризация", "3", Inventory},
        {"4. Товары", "4", Goods},
        {"5. Печать этикеток и ценников", "5", Nothing},
        {"6.Партнеры", "6", Partners},
        {"7. Отчеты", "7", Reports},
        {"8. Поддержка и сервис", "8", Support},
    };
    int goods = 0, partners = 0, declarations = 0;
    TBackStartForm::SetGoodsOpener([&](QWidget *) { ++goods; });
    TBackStartForm::SetPartnersOpener([&](QWidget *) { ++partners; });
    TBackStartForm::SetDeclarantOpener([&](QWidget *) { ++declarations; });
    for (const Row &r : rows) {
        // Nine rows, tried by tile and by key, give 17 passes, because the Enter row has no tile
        // pass of its own.
        for (const bool byTile : {true, false}) {
            if (byTile && r.key == "\r")
                continue;
            SCOPED_TRACE((r.caption + (byTile ? " tile" : " key")).toStdString());
            // Reset for each pass, so the counts below belong to a single click or key.
            goods = partners = declarations = 0;
            auto *f = new TBackStartForm;
            f->resize(1024, 768);
            f->show();
            // Looked up by caption and not by index, so the test does not depend on the order of
            // the tiles.
            TCornerButton *tile = nullptr;
            for (TCornerButton *t : tiles(*f))
                if (t->Caption() == r.caption)
                    tile = t;
            ASSERT_TRUE(tile);
            EXPECT_TRUE(tile->isVisible());
            EXPECT_TRUE(tile->isEnabled());
            EXPECT_FALSE(f->UpdateToolBar->isVisible());
            bool supportModal = false;
            // Prepared before the click for the same reason as in the key test: the support screen
            // blocks until something closes it.
            if (r.outcome == Support)
                kit::whenTrue([&] { return windows<TSupportForm>().size() == 1; }, [&] {
                    supportModal = windows<TSupportForm>().first()->isModal();
                    windows<TSupportForm>().first()->close();
                });
            SI ui;
            if (r.outcome == Declaration)
                ui.Expect(SI::message("Внимание! Данный фукнционал является тестовым"));
            if (r.outcome == Waybills || r.outcome == Inventory)   // no register database in this test
                ui.Expect(SI::message("Ошибка подключения к базе данных"));
            if (byTile)
                tile->click();
            else if (r.key == "\r")
                uitest::press(f, Qt::Key_Return);
            else
                uitest::typeText(f, r.key);
            // All outcomes are compared on each pass, so a tile that opens a second screen besides
            // its own fails too.
            EXPECT_EQ(windows<TNakladForm>().size(), r.outcome == Waybills ? 1 : 0);
            EXPECT_EQ(windows<TInventForm>().size(), r.outcome == Inventory ? 1 : 0);
            EXPECT_EQ(windows<TPrintLabelsForm>().size(), 0);
            EXPECT_EQ(declarations, r.outcome == Declaration ? 1 : 0);
            EXPECT_EQ(goods, r.outcome == Goods ? 1 : 0);
            EXPECT_EQ(partners, r.outcome == Partners ? 1 : 0);
            EXPECT_EQ(f->MainTabControl->currentWidget() == f->ReportsTabItem, r.outcome == Reports);
            EXPECT_EQ(supportModal, r.outcome == Support);
            for (TNakladForm *w : windows<TNakladForm>())
                w->close();
            for (TInventForm *w : windows<TInventForm>())
                w->close();
            // Closed screens may still wait for deletion. They are flushed and the scanner reader
            // is waited for, so the next pass finds neither an old window nor a running reader.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(QTest::qWaitFor([&] { return ScanerThread == nullptr; }));
            delete f;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    TBackStartForm::SetGoodsOpener(nullptr);
    TBackStartForm::SetPartnersOpener(nullptr);
    TBackStartForm::SetDeclarantOpener(nullptr);

    // Over a register database, tile and key 5 open label printing.
    db::ConnectionDefs::instance().clear();
    options->BaseDir = options->WorkPath();
    MainDBDataModule = new TMainDBDataModule;
    MainDBDataModule->CreateConnectionDefs();
    DBKassaDataModule = new TDBKassaDataModule;
    DBKassaDataModule->ConnectDB(true);
    for (const bool byTile : {true, false}) {
        SCOPED_TRACE(byTile ? "tile 5" : "key 5");
        auto *f = new TBackStartForm;
        f->show();
        SI ui;
        if (byTile) {
            for (TCornerButton *t : tiles(*f))
                if (t->Caption() == "5. Печать этикеток и ценников")
                    t->click();
        } else {
            uitest::typeText(f, "5");
        }
        // The second pass expects exactly one window again, so that of the first pass must be gone
        // by then; the deferred deletes below are flushed for this.
        EXPECT_EQ(windows<TPrintLabelsForm>().size(), 1);
        delete f;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Taken down in the reverse order of creation. The global pointers are set to null so that
    // later tests do not find deleted modules behind them.
    delete DBKassaDataModule;
    DBKassaDataModule = nullptr;
    delete MainDBDataModule;
    MainDBDataModule = nullptr;
    db::ConnectionDefs::instance().clear();
}
