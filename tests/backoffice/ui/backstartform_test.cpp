#include "backoffice/ui/backstartform.h"
#include "catalog/dbusersdatamodule.h"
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

QList<TCornerButton *> tiles(TBackStartForm &f)
{
    return QList<TCornerButton *>(f.ButtonsMenuFrame->Tiles().begin(), f.ButtonsMenuFrame->Tiles().end());
}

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
    seven.removeAt(4);
    const Case cases[] = {{true, true, all, true}, {false, true, seven, true}, {true, false, all, false}};
    int declarations = 0;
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
        if (c.useEgais)
            ui.Expect(SI::message("Внимание! Данный фукнционал является тестовым"));
        uitest::typeText(f, "2");
        EXPECT_EQ(declarations, c.useEgais ? 1 : 0);
        uitest::typeText(f, "7");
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
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((qobject_cast<TNakladForm *>(w) || qobject_cast<TInventForm *>(w)) && w->isVisible())
                screen = w;
        ASSERT_TRUE(screen);
        EXPECT_NE(ScanerThread, nullptr);
        screen->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ScanerThread == nullptr; }));
    }
    delete f;
}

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
        SI ui({SI::answer("Закрыть программу и вернуться в Windows?", c.answer)});
        if (!c.closes && std::string(c.answer) == "OK")
            ui.Expect(SI::message("Войдите под пользователем с правами \"Администратор\" для закрытия программы"));
        f->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f.isNull(), c.closes);
        if (f) {
            f->IsMainForm = false;
            delete f;
        }
    }
}

} // namespace
