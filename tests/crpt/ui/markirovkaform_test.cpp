/*
 * Drives the marking start page through its tiles, digit keys, Escape and buttons, and checks
 * which screen, stored setting or request results. The page creates the global MarkService and
 * CertService when it opens and clears them when it is deleted, so each test builds its own page
 * and deletes it at the end. Certificate choosers and the EDI and mark check openers are
 * process-wide hooks that point at a test's local variables, so a test that sets one resets it
 * before returning.
 */
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/cornerbutton.h"
#include "crpt/certservice.h"
#include "crpt/markservice.h"
#include "crpt/ui/crptdoclistform.h"
#include "crpt/ui/markirovkaform.h"
#include "crpt/ui/printmarksform.h"
#include "crptscreenstestsupport.h"
#include "program/ui/supportform.h"
#include "kit/desktopopenerdouble.h"
#include "uitestkeys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QStackedWidget>
#include <QUrl>

#include <functional>

using namespace crpttest;
using SI = kit::ScriptedInteraction;

namespace {

// Counts visible top-level windows of type T. A screen that was closed but not yet destroyed is
// hidden and does not count, and neither does a page inside a tab.
template <class T>
int openWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<T *>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

class MarkirovkaFormTest : public Screens {};

TEST_F(MarkirovkaFormTest, FirstOpeningWithoutACertificate)
{
    Options->SetCryptoKeyType(-1);
    auto *f = new TMarkirovkaForm;
    f->resize(1024, 768);
    f->show();
    ASSERT_TRUE(MarkService);
    EXPECT_EQ(f->OrganizationLabel->text(), QStringLiteral("Без сертификата. ИНН: "));
    EXPECT_EQ(MarkService->Group, QStringLiteral("clothes"));
    QStringList captions;
    for (TCornerButton *t : f->ButtonsMenuFrame->Tiles())
        captions << t->Caption();
    // The tiles come in layout order, not by their digits: index 0 is "1", index 1 is "3", index 2
    // is "5" and index 4 is "2".
    EXPECT_EQ(captions, (QStringList{"1. Управление заказами марок", "3. Маркировка остатков", "5. Документы маркировки",
                                     "7. О маркировке", "2. ЭДО", "4. Проверка марок", "8. Поддержка и сервис"}));
    EXPECT_FALSE(f->ButtonsMenuFrame->Tiles()[0]->isEnabled());
    // No tile carries "6", and the tile of "1" is disabled, so both keys must leave the start tab
    // showing.
    uitest::typeText(f, "6");
    uitest::typeText(f, "1");
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    uitest::typeText(f, "7");
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->InfoTabItem);
    uitest::press(f, Qt::Key_Escape);
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    f->Click(137, QChar());   // the hardware back key closes the start tab's page
    EXPECT_FALSE(f->isVisible());
    delete f;
    // The services belong to the page: deleting it has to leave both globals null, or the next
    // test would find stale pointers.
    EXPECT_EQ(MarkService, nullptr);
    EXPECT_EQ(CertService, nullptr);
}

TEST_F(MarkirovkaFormTest, TheGroupIsStoredAndSent)
{
    // An empty result list is enough here, since only the query of the request is looked at.
    api.on("GET", "v3/facade/identifytools/listV2", kit::HttpReply(200, R"({"results":[]})", "application/json"));
    auto *f = new TMarkirovkaForm;
    f->show();
    f->tgComboBox->setCurrentText(QStringLiteral("Молочная продукция"));
    // The choice lands in two places: the stored option gets the number 6, the running service the
    // name "milk" that goes out as "pg".
    EXPECT_EQ(Options->MarkGroup(), 6);
    EXPECT_EQ(MarkService->Group, QStringLiteral("milk"));
    FirstChooser chooser;
    SetCertChooser(&chooser);
    f->ChangeUserButtonClick();
    // The hook holds a plain pointer to a local object, so it is cleared as soon as the question
    // has been answered.
    SetCertChooser(nullptr);
    uitest::typeText(f, "3");
    // The print screen is found as a child of the page, so deleting the page at the end takes it
    // along.
    auto *marks = f->findChild<TPrintMarksForm *>();
    ASSERT_TRUE(marks);
    marks->FilterButtonClick();
    // value(0) gives an empty request when none was sent, so the check fails instead of reading
    // past the end of the list.
    EXPECT_EQ(api.requestsTo("GET", "v3/facade/identifytools/listV2").value(0).queryValue("pg"), "milk");
    delete f;
}

TEST_F(MarkirovkaFormTest, AChosenCertificateIsRemembered)
{
    FirstChooser chooser;
    SetCertChooser(&chooser);
    {
        auto *f = new TMarkirovkaForm;
        f->show();
        // Opening the page alone asks nothing, even with a chooser in place; the question comes
        // with the button.
        EXPECT_EQ(chooser.asked, 0);
        f->ChangeUserButton->click();
        EXPECT_EQ(chooser.asked, 1);
        EXPECT_EQ(Options->LastCertificateSerial(), cert.serialHex);
        EXPECT_EQ(Options->LastCertificateINN(), OwnINN);
        EXPECT_TRUE(f->OrganizationLabel->text().contains(OwnINN));
        // The first page goes completely, so the second one can know the certificate only from
        // what Options kept.
        delete f;
    }
    // The next opening takes it without asking.
    auto *f = new TMarkirovkaForm;
    f->show();
    // The count stays at 1 from the first page: a second question would make it 2.
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(CertService->CertInfo().INN, OwnINN);
    SetCertChooser(nullptr);
    delete f;
}

TEST_F(MarkirovkaFormTest, DocumentsAskForACertificateFirst)
{
    FirstChooser chooser;
    SetCertChooser(&chooser);
    auto *f = new TMarkirovkaForm;
    f->show();
    f->ButtonsMenuFrame->Tiles()[2]->click();   // "5. Документы маркировки"
    SetCertChooser(nullptr);
    // The tap raised the question once, and the answer was stored as the last certificate before
    // the list opened.
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(Options->LastCertificateINN(), OwnINN);
    ASSERT_TRUE(CRPTDocListForm);
    EXPECT_EQ(openWindows<TCRPTDocListForm>(), 1);
    uitest::typeText(f, "8");
    EXPECT_EQ(openWindows<TSupportForm>(), 1);
    // The QPointer turns null when the object dies, which shows that the screen itself was
    // destroyed and not just that the global was reset.
    QPointer<TCRPTDocListForm> docs = CRPTDocListForm;
    delete f;   // the screens go with the page that owns the services
    EXPECT_TRUE(docs.isNull());
    EXPECT_EQ(CRPTDocListForm, nullptr);
}

TEST_F(MarkirovkaFormTest, EDIAndTheMarkCheckThroughTheirOpeners)
{
    int edi = 0, check = 0;
    // The openers are static and their lambdas hold references to the local counters, so they are
    // set back to null before the test ends.
    TMarkirovkaForm::SetEDIOpener([&](QWidget *owner) {
        EXPECT_NE(owner, nullptr);
        ++edi;
    });
    TMarkirovkaForm::SetCheckMarksOpener([&](QWidget *) { ++check; });
    FirstChooser chooser;
    SetCertChooser(&chooser);
    auto *f = new TMarkirovkaForm;
    f->show();
    uitest::typeText(f, "2");
    uitest::typeText(f, "4");
    SetCertChooser(nullptr);
    EXPECT_EQ(edi, 1);
    EXPECT_EQ(check, 1);
    EXPECT_EQ(chooser.asked, 1);                        // EDI asks the service directly
    EXPECT_TRUE(Options->LastCertificateSerial().isEmpty());   // and leaves the remembered one
    TMarkirovkaForm::SetEDIOpener(nullptr);
    TMarkirovkaForm::SetCheckMarksOpener(nullptr);
    delete f;
}

TEST_F(MarkirovkaFormTest, AServiceThatCannotStartIsTold)
{
    db::ConnectionDefs::instance().clear();
    // Replaces the definition from SetUp with a path whose folders do not exist; SQLite creates a
    // missing file but not missing folders, so the connection fails.
    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-CRPT"),
                                       db::ConnectionDef::sqlite(home.filePath(QStringLiteral("no/such/MarkDB.db"))));
    // The expected message is scripted before the page is built, because it appears while the page
    // is opening.
    SI ui({SI::message(QStringLiteral("Ошибка: Ошибка подключения базы данных"))});
    auto *f = new TMarkirovkaForm;
    f->show();
    EXPECT_EQ(MarkService, nullptr);
    uitest::typeText(f, "5");   // nothing to open without the services
    EXPECT_EQ(CRPTDocListForm, nullptr);
    delete f;
}

// The information tab's five links each open their own web address in the
// desktop's browser.
TEST_F(MarkirovkaFormTest, EachLinkOfTheInformationTabOpensItsAddress)
{
    Options->SetCryptoKeyType(-1);
    auto *f = new TMarkirovkaForm;
    f->resize(1024, 768);
    f->show();
    uitest::typeText(f, "7");
    ASSERT_EQ(f->MainTabControl->currentWidget(), f->InfoTabItem);
    const struct {
        const char *caption;
        QString address;
    } links[] = {
        {"Сайт оператора маркировки ЦРПТ, \"Честный ЗНАК\"", QStringLiteral("https://честныйзнак.рф")},
        {"Подготовка магазина к маркировке", QStringLiteral("https://честныйзнак.рф/business/")},
        {"Маркировка табака", QStringLiteral("https://честныйзнак.рф/business/projects/tobacco/")},
        {"Вход в личный кабинет маркировки", QStringLiteral("https://markirovka.crpt.ru")},
        {"Узнайте как это реализовано в нашей программе", MarkingAboutUrl()},
    };
    // The last row of the table takes its address from the same function the expectation uses, so
    // an empty or odd value would compare equal; this line pins its form separately.
    ASSERT_TRUE(MarkingAboutUrl().startsWith(QStringLiteral("https://")));
    for (const auto &link : links) {
        SCOPED_TRACE(link.caption);
        // The buttons are found by their captions, so their order on the tab does not matter; a
        // caption that matches none stops the test at the assertion.
        QPushButton *button = nullptr;
        for (QPushButton *b : f->InfoTabItem->findChildren<QPushButton *>())
            if (b->text() == QString::fromUtf8(link.caption))
                button = b;
        ASSERT_TRUE(button);
        EXPECT_GE(button->minimumHeight(), 48);
        // A new double for each link starts with an empty list, so it holds just the address of
        // this click.
        kit::DesktopOpenerDouble browser;
        button->click();
        EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(link.address)});
    }
    delete f;
}

// The start page's tiles, keys and button, as the register menu opens it:
// each tile with its text and state reaching its screen, the keys of the
// tiles doing as a tap, "1" and "6" nothing, Escape stepping back.
TEST_F(MarkirovkaFormTest, EveryTileAndKeyReachesItsScreen)
{
    int edi = 0, check = 0;
    TMarkirovkaForm::SetEDIOpener([&](QWidget *) { ++edi; });
    TMarkirovkaForm::SetCheckMarksOpener([&](QWidget *) { ++check; });
    FirstChooser chooser;
    SetCertChooser(&chooser);
    auto *f = new TMarkirovkaForm;
    f->resize(1024, 768);
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Маркировка товаров"));
    EXPECT_EQ(f->ChangeUserButton->text(), QStringLiteral("Сменить организацию"));
    // One row per tile in layout order. The "opened" check runs twice, once after a tap and once
    // after the key, so it must hold from the same clean start both times.
    struct Case {
        const char *text;
        bool enabled;
        QString key;
        std::function<bool()> opened;
    };
    const QList<Case> cases = {
        {"1. Управление заказами марок", false, QStringLiteral("1"), [&] { return edi + check == 0 && openWindows<TPrintMarksForm>() == 0; }},
        {"3. Маркировка остатков", true, QStringLiteral("3"), [&] { return openWindows<TPrintMarksForm>() == 1; }},
        {"5. Документы маркировки", true, QStringLiteral("5"), [&] { return openWindows<TCRPTDocListForm>() == 1; }},
        {"7. О маркировке", true, QStringLiteral("7"), [&] { return f->MainTabControl->currentWidget() == f->InfoTabItem; }},
        {"2. ЭДО", true, QStringLiteral("2"), [&] { return edi == 1; }},
        {"4. Проверка марок", true, QStringLiteral("4"), [&] { return check == 1; }},
        {"8. Поддержка и сервис", true, QStringLiteral("8"), [&] { return openWindows<TSupportForm>() == 1; }},
    };
    const auto tiles = f->ButtonsMenuFrame->Tiles();
    ASSERT_EQ(tiles.size(), cases.size());
    // Brings the page back to its starting state between two actions: the screens closed, the
    // counters at zero, the start tab showing.
    auto closeScreens = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != f && (qobject_cast<TPrintMarksForm *>(w) || qobject_cast<TCRPTDocListForm *>(w) || qobject_cast<TSupportForm *>(w)))
                w->close();
        // A window that deletes itself on close only posts a deferred delete; sending it here
        // destroys the window now, so it cannot linger into the next row.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        edi = check = 0;
        // Escape is pressed only away from the start tab, because on the start tab it closes the
        // whole page.
        if (f->MainTabControl->currentWidget() != f->StartTabItem)
            uitest::press(f, Qt::Key_Escape);
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tiles[i]->Caption(), QString::fromUtf8(c.text));
        EXPECT_EQ(tiles[i]->isEnabled(), c.enabled);
        tiles[i]->click();
        EXPECT_TRUE(c.opened());
        closeScreens();
        ASSERT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
        uitest::typeText(f, c.key);
        EXPECT_TRUE(c.opened());
        closeScreens();
    }
    uitest::typeText(f, QStringLiteral("6"));
    EXPECT_EQ(edi + check, 0);
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    // With the group choice holding the keyboard its arrows choose the
    // group, and a tile's digit still opens the tile.
    f->tgComboBox->setFocus();
    const int group = f->tgComboBox->currentIndex();
    uitest::press(f->tgComboBox, Qt::Key_Down);
    EXPECT_EQ(f->tgComboBox->currentIndex(), group + 1);
    // The stored group equals the index in the list, so one step down raises both by one.
    EXPECT_EQ(Options->MarkGroup(), group + 1);
    // The digit is sent to the combo box itself, which must let it through to the page instead of
    // using it to search its items.
    uitest::typeText(f->tgComboBox, QStringLiteral("7"));
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->InfoTabItem);
    uitest::press(f, Qt::Key_Escape);
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
    SetCertChooser(nullptr);
    TMarkirovkaForm::SetEDIOpener(nullptr);
    TMarkirovkaForm::SetCheckMarksOpener(nullptr);
    // Closing may or may not destroy the page, so it is followed through a QPointer: either
    // outcome passes, and the final delete does nothing if the page is already gone.
    QPointer<TMarkirovkaForm> page(f);
    uitest::press(f, Qt::Key_Escape);   // the start tab's Escape closes the page
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull() || !page->isVisible());
    delete page.data();
}
