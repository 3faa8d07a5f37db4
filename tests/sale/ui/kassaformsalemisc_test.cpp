// The sale screen as the program makes it: the kind chosen for new goods and
// its item type, the row editor's width with long values, and a scanned user
// card.

#include "catalog/catalogtestsupport.h"
#include "catalog/checkrow.h"
#include "catalog/dbusersdatamodule.h"
#include "core/barcodeutils.h"
#include "core/ui/valuelabel.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/waitfor.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformfaceframe.h"
#include "sale/ui/kassaformproductframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using catalogtest::money;
using kit::ScriptedInteraction;

namespace {

// Runs posted events to rest between a step and its checks. Deferred deletes are sent by name
// because processEvents() called straight from a test leaves deleteLater() objects waiting. Three
// rounds let work posted in one round be done in the next.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Builds the form over the register database of KassaDBTest. A test sets its options, calls
// open(), scans or types, and settles before looking at widgets; face() and editor() look the
// frames up anew at each call.
class KassaFormMiscTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns only from that function, so it is
        // asked about here before kassa is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    void TearDown() override
    {
        // The form goes first, since it was built over kassa, and the events it leaves are run
        // before the store and the database are taken down.
        delete form.data();
        settle();
        store.reset();
        DBUsersDataModule = nullptr;
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open(QSize size = QSize(1024, 768))
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        // Put in before show(), so that the registers the sale makes are TNonFR objects; FRList is
        // expected once the shown form has settled.
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(size);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
        ASSERT_TRUE(face());
    }
    TKassaFormFaceFrame *face() const { return qobject_cast<TKassaFormFaceFrame *>(form->KassaFormFaceFrame); }
    // Null when the active frame is of another class or there is none, so tests assert on it
    // before using its fields.
    TKassaFormProductFrame *editor() const { return qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame); }
    // Sends each character as a bare key press with an unknown key code, so the form has to read
    // it from the event's text. "59" becomes two events and "12345.67" eight; no releases are
    // sent.
    void typeText(const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form, &press);
        }
    }
    int goods(const QString &name, const QString &barcode, const char *price, TProductTypes type = ptNotAlcohol,
              int itemType = 1)
    {
        TProduct p;
        p.ShortName = p.FullName = name;
        p.Price = money(price);
        p.SetProductType(type);
        p.fItemType = itemType;
        p.AddBarcode(barcode);
        return kassa->SaveProduct(p, false);
    }
    // Gives -1 for a barcode that is not in the database, a value no case expects, so goods that
    // were never saved fail the comparison.
    int storedItemType(const QString &barcode)
    {
        TProduct p;
        return kassa->FindByBarcode(barcode, p) ? p.ItemType() : -1;
    }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
};

// Whatever kind was pressed before, goods made as "Не алкоголь" are stored as
// goods (item type 1), beer and alcohol as excise goods (2).
TEST_P(KassaFormMiscTest, NewGoodsAreStoredWithTheItemTypeOfTheirKind)
{
    ScriptedInteraction script;
    struct Case {
        const char *name;
        // Pointers to members, as the editor does not exist yet when the cases are listed; each is
        // applied to the frame that the case's scan opens.
        std::vector<QPushButton *TKassaFormProductFrame::*> pressed;
        int itemType;
    };
    const QList<Case> cases = {
        {"not alcohol", {&TKassaFormProductFrame::NotAlcButton}, 1},
        {"alcohol, then not alcohol", {&TKassaFormProductFrame::AlcButton, &TKassaFormProductFrame::NotAlcButton}, 1},
        {"beer, then not alcohol", {&TKassaFormProductFrame::NoAMButton, &TKassaFormProductFrame::NotAlcButton}, 1},
        {"not alcohol, then beer", {&TKassaFormProductFrame::NotAlcButton, &TKassaFormProductFrame::NoAMButton}, 2},
    };
    open();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Another number for each case, 900 to 903, so every scan meets goods not stored yet. n is
        // already raised when the name is made, so the first goods are "Товар 1".
        const QString barcode = MakeEAN13(460, 900 + n++);
        form->onReceiveData(barcode);
        settle();
        ASSERT_TRUE(editor());
        for (auto button : c.pressed)
            (editor()->*button)->click();
        editor()->ProductNameMemo->setText(QStringLiteral("Товар ") + QString::number(n));
        typeText("59");
        QTest::keyClick(form, Qt::Key_Return);
        settle();
        // The editor must be gone before the next case, or its scan would land in the open editor;
        // hence a check that ends the test.
        ASSERT_FALSE(form->FramesTabShown());
        EXPECT_EQ(storedItemType(barcode), c.itemType);
    }
    // Goods already stored keep the item type they were given by hand.
    goods("Набор", "4600000000028", "0", ptNotAlcohol, 2);
    // These goods have the price 0 and open in the editor too; saving them with a new price must
    // not bring the type back to 1, though their kind is "Не алкоголь".
    form->onReceiveData("4600000000028");
    settle();
    ASSERT_TRUE(editor());
    typeText("100");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_EQ(storedItemType("4600000000028"), 2);
}

// A price in the tens of thousands and a row discount keep the screen 1024 px
// wide, with every button of the editor and of the screen on it.
TEST_P(KassaFormMiscTest, TheRowEditorWithALongPriceAndADiscountKeepsTheWindowWithin1024)
{
    ScriptedInteraction script({ScriptedInteraction::type("Введите % скидки на строку чека", "10")});
    Options->SetUseManualDiscount(true);
    goods("Сервиз столовый", "4600000000011", "0");
    open();
    // Holds the window at 1024x768 while the long price and the discount come in. The cap is
    // lifted before measuring: with it on, width() could not pass 1024 whatever the layout wanted.
    form->setMaximumSize(1024, 768);
    form->onReceiveData("4600000000011");
    settle();
    ASSERT_TRUE(editor());
    typeText("12345.67");
    QTest::keyClick(form, Qt::Key_F8);
    settle();
    EXPECT_EQ(editor()->PriceEnterLabel->text(), "12345.67");
    EXPECT_EQ(editor()->SetRowDiscountButton->text(), "Скидка 10% (F8)");
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    settle();
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    EXPECT_LE(form->minimumSize().width(), 1024);
    EXPECT_EQ(form->width(), 1024);
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        // Compares the button's right edge in the form's coordinates: one 124 wide at x 900 gives
        // 1024 and still passes.
        if (b->isVisible())
            EXPECT_LE(b->mapTo(form, QPoint(b->width(), 0)).x(), form->width()) << b->text().toStdString();
    }
    // The price shown whole, not cut.
    auto *price = qobject_cast<TValueLabel *>(editor()->PriceEnterLabel);
    ASSERT_TRUE(price);
    EXPECT_FALSE(price->Elided());
}

// The new-product form opens with no line of its scrolled fields cut across,
// and with room for the barcode's line on a 1024x768 screen.
TEST_P(KassaFormMiscTest, TheNewProductFormOpensWithNoLineCutAcross)
{
    ScriptedInteraction script;
    // The lower window has less room for the fields, so the barcode's line is asked for only at
    // 768; the name field has to be in view at both heights.
    for (const QSize size : {QSize(1024, 768), QSize(1024, 697)}) {
        SCOPED_TRACE(size.height());
        open(size);
        form->setMaximumSize(size);
        form->onReceiveData(MakeEAN13(460, 779));
        settle();
        ASSERT_TRUE(editor());
        // Positions are measured after the indicator has gone and the events have run, since rows
        // may still move until then.
        ASSERT_TRUE(kit::waitUntil([&] { return !editor()->GetProductInfoAniIndicator->isVisible(); }));
        settle();
        auto *area = editor()->findChild<QScrollArea *>();
        ASSERT_TRUE(area);
        const QRect view(area->viewport()->mapTo(form, QPoint(0, 0)), area->viewport()->size());
        auto place = [&](QWidget *w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
        for (QWidget *w : area->widget()->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w)))
                continue;
            // Both rectangles are in the form's coordinates. With a view from 100 to 500, a field
            // at 480..527 is cut and fails, while one starting at 510 lies wholly below and
            // passes.
            const QRect r = place(w);
            EXPECT_TRUE(view.contains(r) || !view.intersects(r))
                << w->objectName().toStdString() << " " << r.top() << ".." << r.bottom() << " in " << view.top()
                << ".." << view.bottom();
        }
        EXPECT_TRUE(view.contains(place(editor()->ProductNameMemo)));
        if (size.height() == 768)
            EXPECT_TRUE(view.contains(place(editor()->BarcodeEdit)));
        // open() overwrites the pointer, so the form of this height is deleted before the next one
        // is made.
        delete form.data();
        settle();
    }
}

// A user's card scanned on the sale screen logs that user in, through the
// program's users module; it is not taken for a price.
TEST_P(KassaFormMiscTest, AScannedUserCardSwitchesTheUser)
{
    ScriptedInteraction script;
    TDBUsersDataModule users;
    users.ConnnectDB(false);
    TUser user;
    user.name = QStringLiteral("Кассир Петрова");
    user.CardNumber = QStringLiteral("777001");
    user.SetAllRights(true);
    users.SaveUser(user);
    // These are the rights of the user at work before the scan; no name is set here, so the name
    // checked at the end has to come from the card's user.
    users.User.SetAllRights(true);
    DBUsersDataModule = &users;
    Options->SetUseUsers(true);
    open();
    form->onReceiveData(QStringLiteral("777001"));
    settle();
    EXPECT_EQ(face()->MessageLabel->text(), "Пользователь сменен: Кассир Петрова");
    EXPECT_EQ(form->KassirNameLabel->text(), "Кассир Петрова");
    EXPECT_EQ(users.User.name, "Кассир Петрова");
    // No row in the cheque: the digits 777001 were taken neither for goods nor for a sum.
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 0);
}

// TEST_P bodies run only for the values named here, so the suite runs once, on SQLite.
INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormMiscTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
