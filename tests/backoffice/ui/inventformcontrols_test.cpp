// The inventory screen page by page: each control with its caption under its
// visibility rule, and what a tap on it reaches.
#include "backoffice/backofficetestkit.h"
#include "backoffice/ui/inventform.h"
#include "kit/scriptedinteraction.h"
#include "ui/listview/listview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using namespace backofficetest;
using SI = kit::ScriptedInteraction;

namespace {

// Gives the caption of the widget kinds the table looks at. QAbstractButton covers push buttons,
// radio buttons and check boxes alike. A widget of another kind gives a null string, which QString
// treats as equal to an empty one.
QString textOf(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return QString();
}

// Replaces the static hooks of TInventForm with recorders, so a tap that would open a picker, a
// file dialog or a print preview leaves a line in asked instead.
class InventFormControlsTest : public BackDBTest {
protected:
    void SetUp() override
    {
        // Kept before a skip too: the tear-down puts them back either way.
        savedPicker = TInventForm::GetProduct;
        savedGroup = TInventForm::GetGroupProduct;
        savedDialog = TInventForm::SaveFileDialog;
        savedPreview = TInventForm::PreviewReport;
        BackDBTest::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it is
        // checked again here before the hooks are replaced.
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
        // Notes the caption it was called with and returns false without touching the product, so
        // the form goes on as if nothing had been picked.
        TInventForm::GetProduct = [this](const QString &caption, TProduct &, const QString &) {
            asked << caption;
            return false;
        };
        // One recorder serves both pickers. The caption tells them apart: "Выберите товар" for a
        // product, "Выберите группу товаров" for a group.
        TInventForm::GetGroupProduct = TInventForm::GetProduct;
        // Records the file name the form proposes, before the user could change it, and returns
        // false as a cancelled dialog would.
        TInventForm::SaveFileDialog = [this](QString &name) {
            asked << name;
            return false;
        };
        // Records the report and its document as "name|number". A report without a DocNumber
        // variable leaves nothing after the bar, which is why the stock print is looked up as
        // "PREDEF/Rests.fr3|".
        TInventForm::PreviewReport = [this](const QString &name, const QVariantMap &variables, QWidget *) {
            asked << name + u'|' + variables.value(QStringLiteral("DocNumber")).toString();
        };
    }
    void TearDown() override
    {
        // The form goes first, while the recorders and the data module pointer it was built with
        // are still in place.
        form.reset();
        TInventForm::GetProduct = savedPicker;
        TInventForm::GetGroupProduct = savedGroup;
        TInventForm::SaveFileDialog = savedDialog;
        TInventForm::PreviewReport = savedPreview;
        DBKassaDataModule = nullptr;
        BackDBTest::TearDown();
    }

    TInventForm::ProductPicker savedPicker, savedGroup;
    std::function<bool(QString &)> savedDialog;
    decltype(TInventForm::PreviewReport) savedPreview;
    std::unique_ptr<TInventForm> form;
    QStringList asked;
};

// One walk through the form, driven by the table. The rows depend on their order: each starts from
// the page and the data that the taps before it left behind.
TEST_P(InventFormControlsTest, EveryControlOfEachPageShowsItsCaptionAndReachesItsHandler)
{
    // This is why the table expects "Новый товар" to be hidden on the rows page.
    Options->SetCanAddNewProduct(false);
    // In the order the taps below ask.
    SI ui({SI::choose("Выберите действие", "Установить фактический остаток равный 0"),
           SI::type("Введите количество:", "2,5"), SI::message("Укажите товар"), SI::message("Данные успешно отправлены"),
           SI::message("Сделана копия инвентаризации")});
    form = std::make_unique<TInventForm>();
    form->resize(1024, 768);
    form->show();
    QApplication::processEvents();
    TInventForm &f = *form;
    const auto page = [&f] { return f.MainTabControl->currentWidget(); };
    // Makes a step for the before field that switches to the given page directly, for the places
    // where no tap in the table leads there.
    const auto to = [&f](QWidget *p) { return [&f, p] { f.MainTabControl->setCurrentWidget(p); }; };
    // Filled in by the check of the "Новая" button. The later checks capture it by reference and
    // so read the new number when they run, not the 0 it has while the table is built.
    int inventCod = 0;
    // One control and what is expected of it. A null caption is not compared, while "" is and
    // means an empty text. An empty before stays on the current page, and an empty reached checks
    // nothing after the tap.
    struct Row {
        const char *name;
        QString caption;   // null: not looked at
        bool shown;
        std::function<void()> before;   // the page the control is on
        bool tap;
        std::function<bool()> reached;
    };
    // Names can repeat: DeleteButton is expected hidden on the list page and shown on the row and
    // info pages. The number in InventNumLabel is tested in reached, since captions are fixed
    // before the inventory exists.
    const QList<Row> rows = {
        // The list page.
        {"InventsListView", QString(), true, {}, false, [&f] { return f.InventsListView->SearchVisible(); }},
        {"PrintRestsButton", "Печать остатков", true, {}, true, [this] { return asked.contains("PREDEF/Rests.fr3|"); }},
        {"DeleteButton", QString(), false, {}, false, {}},
        {"NewInventButton", "Новая", true, {}, true,
         [&] {
             // Without an inventory the number stays 0, and the comparison below then fails
             // instead of a null pointer being read.
             inventCod = f.Invent ? f.Invent->Cod : 0;
             return page() == f.RowsTabItem && inventCod > 0;
         }},
        // The rows page of the new inventory.
        {"AllRadioButton", "Все товары", true, {}, true, [&f] { return f.AllRadioButton->isChecked(); }},
        {"PlusRadioButton", "К постановке ", true, {}, true, [&f] { return f.PlusRadioButton->isChecked(); }},
        {"MinusRadioButton", "К списанию", true, {}, true, [&f] { return f.MinusRadioButton->isChecked(); }},
        {"SearchRowsButton", "Поиск", true, {}, true, [&f] { return f.InventRowsListView->SearchVisible(); }},
        {"AddRestsButton", "Изменить строки", true, {}, true, [] { return true; }},   // the choice is scripted
        {"AddGroupCornerButton", "Добавить группу", true, {}, true,
         [this] { return asked.contains("Выберите группу товаров"); }},
        {"NewProductButton", "Новый товар", false, {}, false, {}},
        {"AddProductButton", "Добавить строку", true, {}, true, [&] { return page() == f.RowTabItem; }},
        // The row page of a new row.
        {"ProductInfoLabel", "Выберите товар или считайте штрихкод", true, {}, false, {}},
        {"DeleteButton", QString(), true, {}, false, {}},
        {"ChoiseProductButton", "Выбрать товар", true, {}, true, [this] { return asked.contains("Выберите товар"); }},
        {"SetFaktButton", "=", true, {}, true, [&f] { return f.RealQuantityEdit->text() == "0.000"; }},
        {"Button1", QString(), true, {}, true, [&f] { return f.RealQuantityEdit->text() == "2,5"; }},
        {"SaveRowListBoxItem", "Сохранить", true, {}, true, [&] { return page() == f.RowTabItem; }},   // no product yet
        // The info page.
        {"InventNumLabel", QString(), true, to(f.InventTabItem), false,
         [&] { return f.InventNumLabel->text().startsWith(QStringLiteral("Инвентаризация № %1 от ").arg(inventCod)); }},
        {"AcceptedCheckBox", "Инвентаризация зафиксирована", true, {}, false, [&f] { return !f.AcceptedCheckBox->isEnabled(); }},
        {"SaveRestsButton", "Зафиксировать остаток", true, {}, false, {}},
        {"NotesEdit", "", true, {}, false, {}},
        {"DeleteButton", QString(), true, {}, false, {}},
        {"PrintListBoxItem", "Печать результатов инвентаризации", true, {}, true,
         [&] { return asked.contains(QStringLiteral("PREDEF/InventResult.fr3|%1").arg(inventCod)); }},
        {"SendOfficeListBoxItem", "Отправить данные в офис", true, {}, true, [] { return true; }},   // the message is scripted
        {"SaveCSVListBoxItem", "Выгрузить данные инвeнтаризации в CSV", true, {}, true,
         [&] { return asked.contains(f.InventFileName()); }},
        {"GotoRowsListBoxItem", "Перейти к строкам инвентаризации", true, {}, true, [&] { return page() == f.RowsTabItem; }},
        {"CopyInventListBoxItem", "Копировать инвентаризацию", true, to(f.InventTabItem), true,
         [&] { return page() == f.StartTabItem; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        if (r.before)
            r.before();
        QApplication::processEvents();
        auto *w = f.findChild<QWidget *>(QLatin1String(r.name));
        // Stops the whole test, since the rows after a missing control rely on its tap.
        ASSERT_TRUE(w);
        if (!r.caption.isNull()) {
            EXPECT_EQ(textOf(w), r.caption);
        }
        // Asks whether the control would show within the form, counting hidden parents in between.
        // A stacked widget hides the pages that are not current, so a control expected to be shown
        // also proves that its page is the current one.
        EXPECT_EQ(w->isVisibleTo(&f), r.shown);
        // The least height is asked of shown buttons alone; labels, edits and hidden buttons are
        // left out.
        if (r.shown && qobject_cast<QAbstractButton *>(w)) {
            EXPECT_GE(w->height(), 48);
        }
        if (r.tap)
            QTest::mouseClick(w, Qt::LeftButton);
        // Lets work queued by the tap run before its result is looked at.
        QApplication::processEvents();
        if (r.reached) {
            EXPECT_TRUE(r.reached());
        }
    }
    // The page headers of the row page.
    QStringList headers;
    // The search goes through nested children, so it does not matter how deep in the page's layout
    // a header sits.
    for (auto *l : f.RowTabItem->findChildren<QLabel *>())
        headers << l->text();
    for (const char *h : {"Информация о товаре", "Текущий остаток", "Фактический остаток"})
        EXPECT_TRUE(headers.contains(QString::fromUtf8(h))) << h;
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so without this line
// the test above would not run.
MIRVALT_DB_TEST_SUITE(InventFormControlsTest);

} // namespace
