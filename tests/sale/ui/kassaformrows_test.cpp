// The receipt rows of the sale screen as a cashier works them: an edited row
// is stored, not added again; rows are deleted by key and by their image;
// the arrows pick rows by the view's rule while the list holds the keyboard;
// a new card ends in its own row; the lists of the screens with their own
// key rules keep them whatever holds the keyboard.

#include "catalog/catalogtestsupport.h"
#include "catalog/checkrow.h"
#include "catalog/ui/productcreatemasterform.h"
#include "core/barcodeutils.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/files.h"
#include "kit/tempdir.h"
#include "kit/waitfor.h"
#include "report/ui/reportsframe.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformfaceframe.h"
#include "sale/ui/kassaformpayframe.h"
#include "sale/ui/kassaformproductframe.h"
#include "sale/ui/kassaserviceframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemdrawable.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using catalogtest::money;
using kit::ScriptedInteraction;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

const QString Delete = QStringLiteral("Удалить выбранную строку из чека?");

class KassaFormRowsTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetRequestQuantityForWeight(false);
    }
    void TearDown() override
    {
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open()
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
        ASSERT_TRUE(face());
    }
    TKassaFormFaceFrame *face() const { return qobject_cast<TKassaFormFaceFrame *>(form->KassaFormFaceFrame); }
    TListView *rows() const { return face()->RowsListView; }
    TCheck &check() const { return *(*form->Sale().FRList)[0]->Check; }
    int live() const { return check().RowsCount(); }
    TCheckRow *row(int i) const { return check().GetRow(i); }
    Currency total() const { return form->Sale().FRList->Summa(); }
    TKassaFormProductFrame *editor() const { return qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame); }
    void typeText(QWidget *to, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &press);
        }
    }
    // Keys as the cashier presses them: to the rows' list, which holds the keyboard.
    void key(Qt::Key k, QWidget *to = nullptr)
    {
        QTest::keyClick(to ? to : static_cast<QWidget *>(rows()), k);
        settle();
    }
    int goods(const QString &name, const QString &barcode, const char *price, bool weight = false)
    {
        TProduct p;
        p.ShortName = p.FullName = name;
        p.Price = money(price);
        p.Weight = weight;
        p.SetProductType(ptNotAlcohol);
        if (!barcode.isEmpty())
            p.AddBarcode(barcode);
        return kassa->SaveProduct(p, false);
    }
    void tapDeleteImage(int index)
    {
        const QRectF r = rows()->ItemRectInView(index, rows()->LocalRect(), 0);
        const QPoint at(int(r.right()) - 28, int(r.center().y()));
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    void tapRow(int index)
    {
        const QRectF r = rows()->ItemRectInView(index, rows()->LocalRect(), 0);
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, QPoint(int(r.left()) + 100, int(r.center().y())));
        settle();
    }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
};

// "Изменить (F10)" then Enter without a change leaves the row and the total as
// they were, for every kind of row; a typed change changes that row alone.
TEST_P(KassaFormRowsTest, AnEditedRowIsStoredNotAddedAgain)
{
    const QString pieces = MakeEAN13(460, 11), weighed = MakeEAN13(460, 12), dear = MakeEAN13(460, 13);
    const QString other = MakeEAN13(460, 14);
    goods("Соль", other, "20.00");
    goods("Чай", pieces, "10.00");
    goods("Сыр", weighed, "500.00", true);
    goods("Коньяк", dear, "11111.10");
    Options->SetSummaTowarName("Товар на сумму");
    struct Case {
        const char *what;
        std::function<void()> make;   // leaves the row to edit last
        double quantity;
    };
    const std::vector<Case> cases = {
        {"pieces", [&] { form->onReceiveData(pieces); form->onReceiveData(pieces); }, 2},
        {"weight 1.5 kg", [&] { form->onReceiveData(weighed); typeText(rows(), "1.5"); key(Qt::Key_Up); key(Qt::Key_F7); }, 1.5},
        {"free sum", [&] { typeText(rows(), "10"); key(Qt::Key_Return); }, 1},
        {"return", [&] { form->Sale().FRList->SetCheckType(ctReturn); form->onReceiveData(dear); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInteraction script;
        open();
        form->onReceiveData(other);
        c.make();
        settle();
        ASSERT_EQ(live(), 2);
        const Currency before = total();
        ASSERT_DOUBLE_EQ(row(1)->Quantity(), c.quantity);
        const double firstQuantity = row(0)->Quantity();
        key(Qt::Key_F10);   // nothing selected: the last row
        ASSERT_TRUE(editor());
        key(Qt::Key_Return, form);
        EXPECT_FALSE(form->FramesTabShown());
        EXPECT_EQ(live(), 2);
        EXPECT_DOUBLE_EQ(row(1)->Quantity(), c.quantity);
        EXPECT_DOUBLE_EQ(row(0)->Quantity(), firstQuantity);
        EXPECT_EQ(total(), before);
        EXPECT_EQ(rows()->Items().Count(), 2);
        form->Sale().CancelCheck();   // the next case starts on an empty receipt
        delete form.data();
        settle();
    }
}

TEST_P(KassaFormRowsTest, AnEditChangesOnlyTheRowItEdits)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 21), sugar = MakeEAN13(460, 22);
    goods("Чай", tea, "10.00");
    goods("Сахар", sugar, "60.00");
    open();
    form->onReceiveData(tea);
    form->onReceiveData(sugar);
    form->onReceiveData(tea);   // joins the tea: 2
    ASSERT_EQ(live(), 2);
    key(Qt::Key_Down);   // the last row, the sugar
    key(Qt::Key_Up);     // the tea
    key(Qt::Key_F10);
    ASSERT_TRUE(editor());
    editor()->QuantityEdit->setText("3");
    typeText(form, "12");
    key(Qt::Key_Return, form);
    ASSERT_EQ(live(), 2);
    EXPECT_DOUBLE_EQ(row(0)->Quantity(), 3);
    EXPECT_EQ(row(0)->Price(), money("12.00"));
    EXPECT_DOUBLE_EQ(row(1)->Quantity(), 1);
    EXPECT_EQ(row(1)->Price(), money("60.00"));
    EXPECT_EQ(total(), money("96.00"));
    // Stored as shown: the receipt read back has the same rows.
    TCheck stored;
    ASSERT_TRUE(kassa->LoadCheck(check().Cod, stored, "111", false));
    EXPECT_EQ(stored.RowsCount(), 2);
    EXPECT_EQ(stored.Summa(), money("96.00"));
}

// Delete on the selected row and a tap on a row's image ask and delete it;
// the only row cancels the receipt; no swipe hides a row that stays charged.
TEST_P(KassaFormRowsTest, RowsAreDeletedByKeyAndImageAfterTheirQuestion)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 31), sugar = MakeEAN13(460, 32), salt = MakeEAN13(460, 33);
    goods("Чай", tea, "10.00");
    goods("Сахар", sugar, "60.00");
    goods("Соль", salt, "20.00");
    open();
    EXPECT_FALSE(rows()->CanSwipeDelete());
    for (const QString &c : {tea, sugar, salt})
        form->onReceiveData(c);
    ASSERT_EQ(live(), 3);
    // Delete with nothing selected does nothing and asks nothing.
    key(Qt::Key_Delete);
    EXPECT_EQ(live(), 3);
    // "Нет" keeps it.
    key(Qt::Key_Down);
    script.Expect(ScriptedInteraction::answer(Delete, "Нет"));
    key(Qt::Key_Delete);
    EXPECT_EQ(live(), 3);
    script.Expect(ScriptedInteraction::answer(Delete, "Да"));
    key(Qt::Key_Delete);
    ASSERT_EQ(live(), 2);
    EXPECT_EQ(row(1)->Name(), "Сахар");
    EXPECT_EQ(total(), money("70.00"));
    EXPECT_EQ(rows()->Items().Count(), 2);
    // The image of the first row.
    script.Expect(ScriptedInteraction::answer(Delete, "Да"));
    tapDeleteImage(0);
    ASSERT_EQ(live(), 1);
    EXPECT_EQ(row(0)->Name(), "Сахар");
    EXPECT_EQ(total(), money("60.00"));
    // The only row goes with its receipt.
    script.Expect(ScriptedInteraction::answer(Delete, "Да"));
    tapDeleteImage(0);
    EXPECT_TRUE(form->Sale().FRList->Closed || live() == 0);
}

TEST_P(KassaFormRowsTest, WithoutTheRightRowsShowNoDeleteImageAndTheKeyRefuses)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 41);
    goods("Чай", tea, "10.00");
    open();
    form->onReceiveData(tea);
    form->onReceiveData(MakeEAN13(460, 41));
    Options->SetUseUsers(true);   // no one logged in: no right at all
    form->Sale().FRList->RefreshDiscount();
    face()->ReloadCheckRows(nullptr);
    TListViewItem *item = rows()->Items().Item(0);
    auto *image = item->FindDrawable("DeleteImage");
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->Visible);
    key(Qt::Key_Down);
    script.Expect(ScriptedInteraction::message("Ошибка: Вам запрещено удалять строки из чека!"));
    key(Qt::Key_Delete);
    EXPECT_EQ(live(), 1);
}

// The list holds the keyboard: Up and Down from nothing selected pick the
// last row, Up on the first goes to the last, F10 acts on that row; a second
// tap on the selected row lets it go.
TEST_P(KassaFormRowsTest, TheArrowsPickRowsByTheViewsRuleWhileTheListHasTheKeyboard)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 51), sugar = MakeEAN13(460, 52), salt = MakeEAN13(460, 53);
    goods("Чай", tea, "10.00");
    goods("Сахар", sugar, "60.00");
    goods("Соль", salt, "20.00");
    open();
    for (const QString &c : {tea, sugar, salt})
        form->onReceiveData(c);
    settle();
    struct Step {
        Qt::Key key;
        int from, to;
    };
    for (const Step &s : {Step{Qt::Key_Up, -1, 2}, Step{Qt::Key_Down, -1, 2}, Step{Qt::Key_Up, 0, 2},
                          Step{Qt::Key_Up, 2, 1}, Step{Qt::Key_Down, 2, 2}, Step{Qt::Key_Home, 2, 0},
                          Step{Qt::Key_End, 0, 2}}) {
        rows()->SetItemIndex(s.from);
        key(s.key);
        EXPECT_EQ(rows()->ItemIndex(), s.to) << "key " << s.key << " from " << s.from;
    }
    rows()->SetItemIndex(-1);
    key(Qt::Key_Up);
    key(Qt::Key_F10);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->ProductNameMemo->text(), "Соль");
    key(Qt::Key_Escape, form);
    // A tap selects, a second tap on the same row lets it go.
    tapRow(1);
    EXPECT_EQ(rows()->ItemIndex(), 1);
    tapRow(1);
    EXPECT_EQ(rows()->ItemIndex(), -1);
    EXPECT_EQ(face()->SelectedRowIndex, -1);
    // Esc lets the selection go too; the next tap on that row selects it.
    tapRow(1);
    key(Qt::Key_Escape);
    EXPECT_EQ(rows()->ItemIndex(), -1);
    tapRow(1);
    EXPECT_EQ(rows()->ItemIndex(), 1);
}

// A card made by "Новый товар (F1)" ends in the row editor on its own row at
// its price; a later scan of another product sells that product, never the card.
TEST_P(KassaFormRowsTest, ANewCardEndsInItsOwnRowAndNoScanTakesItOver)
{
    ScriptedInteraction script;
    const QString kefir = MakeEAN13(460, 61), milk = MakeEAN13(460, 62);
    goods("Молоко", milk, "55.00");
    open();
    auto makeKefir = [&] {
        QTimer::singleShot(0, form, [this, kefir] {
            auto *wizard = form->findChild<TProductCreateMasterForm *>();
            ASSERT_TRUE(wizard);
            wizard->onReceiveData(kefir);
            wizard->FullNameEdit->setText("Кефир");
            wizard->PriceEdit->setText("70.00");
            wizard->SaveButton->click();
        });
        key(Qt::Key_F1);
    };
    makeKefir();
    ASSERT_TRUE(editor()) << "no row editor after the card was saved";
    EXPECT_EQ(editor()->ProductNameMemo->text(), "Кефир");
    EXPECT_EQ(editor()->PriceEnterLabel->text(), "70.00");
    key(Qt::Key_Return, form);
    ASSERT_EQ(live(), 1);
    EXPECT_EQ(row(0)->Name(), "Кефир");
    EXPECT_EQ(row(0)->Price(), money("70.00"));
    EXPECT_EQ(row(0)->Barcode, kefir);

    // The editor of a second card is open when the milk is scanned: the milk
    // is sold as the milk, and the kefir card keeps its price.
    QTimer::singleShot(0, form, [this] {
        auto *wizard = form->findChild<TProductCreateMasterForm *>();
        ASSERT_TRUE(wizard);
        wizard->onReceiveData(MakeEAN13(460, 63));
        wizard->FullNameEdit->setText("Ряженка");
        wizard->PriceEdit->setText("65.00");
        wizard->SaveButton->click();
    });
    key(Qt::Key_F1);
    ASSERT_TRUE(editor());
    form->onReceiveData(milk);
    settle();
    ASSERT_EQ(live(), 2);
    EXPECT_EQ(row(1)->Name(), "Молоко");
    EXPECT_EQ(row(1)->Barcode, milk);
    EXPECT_EQ(row(1)->Price(), money("55.00"));
    TProduct stored;
    ASSERT_TRUE(kassa->FindByBarcode(kefir, stored));
    EXPECT_EQ(stored.Price, money("70.00"));
    ASSERT_TRUE(kassa->FindByBarcode(milk, stored));
    EXPECT_EQ(stored.Name(), "Молоко");

    // Cancel in the wizard leaves the sale as it was.
    QTimer::singleShot(0, form, [this] {
        auto *wizard = form->findChild<TProductCreateMasterForm *>();
        ASSERT_TRUE(wizard);
        wizard->close();
    });
    key(Qt::Key_F1);
    EXPECT_FALSE(editor() && form->FramesTabShown());
    EXPECT_EQ(live(), 2);
}

// Taking a deferred receipt back ("Из отложенных (F7)") ends on the receipt view.
TEST_P(KassaFormRowsTest, TakingADeferredReceiptBackHidesTheServicePanel)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 71);
    goods("Чай", tea, "10.00");
    open();
    form->onReceiveData(tea);
    key(Qt::Key_F12, form);
    ASSERT_TRUE(form->ServiceMenuShown());
    script.Expect(ScriptedInteraction::answer("Отложить чек?", "Да"));
    key(Qt::Key_F6, form);
    EXPECT_FALSE(form->ServiceMenuShown());
    EXPECT_EQ(live(), 0);
    key(Qt::Key_F12, form);
    ASSERT_TRUE(form->ServiceMenuShown());
    bool picked = false;
    QTimer::singleShot(0, form, [&] {
        auto *arhiv = form->findChild<TKassaArhivForm *>();
        if (!arhiv)
            return;
        kit::waitUntil([&] { return arhiv->ArhivListView->Items().Count() >= 2; });
        QTest::keyClick(arhiv->ArhivListView, Qt::Key_Down);
        QTest::keyClick(arhiv->ArhivListView, Qt::Key_Return);
        picked = true;
    });
    key(Qt::Key_F7, form);
    EXPECT_TRUE(picked);
    EXPECT_EQ(live(), 1);
    EXPECT_FALSE(form->ServiceMenuShown());
}

// The pay frame's list keeps the frame's rule while it has the keyboard: Up
// on the first method goes to the last, Down on the last back to the first.
TEST_P(KassaFormRowsTest, ThePayFramesListKeepsTheFramesKeys)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 81);
    goods("Чай", tea, "10.00");
    open();
    form->onReceiveData(tea);
    ASSERT_TRUE(form->ChoicePayTypes(true, false));
    settle();
    auto *pay = qobject_cast<TKassaFormPayFrame *>(form->ActiveFrame);
    ASSERT_TRUE(pay);
    TListView *list = pay->PayMethodsListView;
    const int n = list->Items().Count();
    ASSERT_GE(n, 2);
    list->SetItemIndex(0);
    key(Qt::Key_Up, list);
    EXPECT_EQ(list->ItemIndex(), n - 1);
    key(Qt::Key_Down, list);
    EXPECT_EQ(list->ItemIndex(), 0);
}

// The payment choice panel's list too: Down on the last method wraps to the
// first, Up on the first goes to the last.
TEST_P(KassaFormRowsTest, ThePaymentChoicePanelsListKeepsThePanelsKeys)
{
    ScriptedInteraction script;
    const QString tea = MakeEAN13(460, 91);
    goods("Чай", tea, "10.00");
    open();
    form->onReceiveData(tea);
    ASSERT_TRUE(form->ChoicePayTypes(false, true));
    settle();
    ASSERT_TRUE(form->ServiceMenuShown());
    TListView *list = form->ServiceMultiView->PayMethodsListView;
    const int n = list->Items().Count();
    ASSERT_GE(n, 2);
    list->SetItemIndex(n - 1);
    key(Qt::Key_Down, list);
    EXPECT_EQ(list->ItemIndex(), 0);
    key(Qt::Key_Up, list);
    EXPECT_EQ(list->ItemIndex(), n - 1);
}

INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormRowsTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

// The reports list keeps the frame's rule: Down on the last entry wraps to the first.
TEST(ReportsFrameKeys, DownOnTheLastEntryWrapsWhileTheListHasTheKeyboard)
{
    kit::SettingsScope settings;
    kit::TempDir dir;
    kit::writeFile(dir.path() + "/Reports.ini",
                   QByteArray("[1]\nReportName=A\nReportPath=A.mvr\n[2]\nReportName=B\nReportPath=B.mvr\n"
                              "[3]\nReportName=C\nReportPath=C.mvr\n"));
    TReportsFrame frame(nullptr);
    frame.ReportsList.LoadFromFile(dir.path() + "/Reports.ini");
    ASSERT_EQ(frame.ReportsList.Count(), 3);
    TListView *list = frame.ReportsListView;
    for (const TReport *r : {frame.ReportsList[0], frame.ReportsList[1], frame.ReportsList[2]})
        list->Items().Add()->SetText(r->ReportName);
    frame.show();
    settle();
    list->SetItemIndex(2);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 0);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->ItemIndex(), 2);
}

} // namespace
