// The rows page, the row page, scanning and the keys of TInventForm.
#include "backoffice/dbbackdatamodule.h"
#include "backoffice/stockscan.h"
#include "backoffice/ui/inventform.h"
#include "backoffice/ui/stockrows.h"
#include "backoffice/ui/stockwidgets.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "core/valuelimits.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewstyle.h"
#include "ui/listview/listviewitem.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QWidget>
#include <cmath>

namespace {

// Shows the open inventory's rows, edits one of them on the row page and turns scans into counted
// quantities. The rows live in Invent->Rows; list items refer to them by index through Tag, so the
// list is rebuilt when rows are added. Row points either into Invent->Rows or at m_newRow, which
// owns a row until SaveInventRow moves it into the inventory. Button handlers, scans and keys need
// an open inventory and mostly end in ShowInventRows, which draws the list, while the texts are
// filled in during painting.
const QString FilledKey = QStringLiteral("filled");

// "0.####".
QString quantity4(double value)
{
    return stockui::quantityText(value, 4);
}

QString productTitle(const TProduct &p)
{
    return p.Name() + u' ' + p.Capacity;
}

const QStringList &okCancel()
{
    // The order matters: LoadRestsToRows takes answer 0 as consent.
    static const QStringList answers{QStringLiteral("OK"), QStringLiteral("Отмена")};
    return answers;
}

} // namespace

int TInventForm::rowIndex(const TInventRow *aRow) const
{
    // Gives -1 for a null row or no open inventory; SaveInventRow reads -1 as "not listed yet".
    return Invent && aRow ? stockui::rowIndexOf(Invent->Rows, aRow) : -1;
}

bool TInventForm::productListed(int ProductCod, const TInventRow *except) const
{
    // The except row is left out, so a row does not clash with its own product. Invent is not
    // tested here; callers check it first.
    return stockui::productRowOf(Invent->Rows, ProductCod, except) >= 0;
}

void TInventForm::ShowInventRows(int Filter, int SelectIndex)
{
    // A call that arrives while the list is being rebuilt returns at once, so the items are not
    // cleared under the loop below.
    if (inUpdateRows || !Invent)
        return;
    inUpdateRows = true;
    m_filter = Filter;
    // Read before Clear, while the old selection still exists. It is a list position, not a row
    // index, and is used when the caller names no row.
    const int remembered = InventRowsListView->ItemIndex();
    InventRowsListView->BeginUpdate();
    InventRowsListView->Items().Clear();
    AllRadioButton->setChecked(Filter == 0);
    MinusRadioButton->setChecked(Filter == 1);
    PlusRadioButton->setChecked(Filter == 2);
    stockui::addScanHeader(InventRowsListView);
    int selectItem = -1;
    for (size_t i = 0; i < Invent->Rows.size(); ++i) {
        const TInventRow &row = *Invent->Rows[i];
        // Filter 1 keeps shortages and filter 2 surpluses. A row counted 3 against a rest of 5
        // shows under 1 and is skipped under 2; a row with equal quantities shows under neither.
        if ((Filter == 1 && row.RealQuantity >= row.Quantity) || (Filter == 2 && row.RealQuantity <= row.Quantity))
            continue;
        // Texts come when the item comes into view (fillRowItem): a scan into a
        // long inventory does not rebuild thousands of texts.
        TListViewItem *item = InventRowsListView->Items().Add();
        // Tag holds the index in Invent->Rows. The list position differs from it because of the
        // header item and the rows skipped by the filter.
        item->Tag = int(i);
        item->SetText(row.Product.Name());
        // Turns the row index into a list position: with no filter, row 4 sits at position 5,
        // after the header. It stays -1 when the filter hides the requested row.
        if (SelectIndex >= 0 && int(i) == SelectIndex)
            selectItem = InventRowsListView->Items().Count() - 1;
    }
    InventRowsListView->EndUpdate();
    stockui::selectItem(InventRowsListView, SelectIndex >= 0 ? selectItem : remembered);
    inUpdateRows = false;
    InventRowsListView->update();
}

// Returns false when the item cannot be updated in place, and takeScan then rebuilds the list. The
// guards make position index + 1 reliable: no quantity filter, one item per row plus the header,
// and no items hidden by the list's own filtering.
bool TInventForm::refreshRowItem(int index)
{
    // A count added to a listed row of the full list changes that item only.
    if (inUpdateRows || m_filter != 0 || index < 0 ||
        InventRowsListView->Items().UnfilteredCount() != int(Invent->Rows.size()) + 1 ||
        InventRowsListView->Items().Count() != InventRowsListView->Items().UnfilteredCount())
        return false;
    // The Tag comparison confirms that this item really stands for the row before it is changed.
    TListViewItem *item = InventRowsListView->Items().Item(index + 1);
    if (!item || item->Tag != index)
        return false;
    // The flag has to be dropped first, or fillRowItem would return early and leave the old count
    // on screen. An item not filled yet needs nothing: painting will give it the current
    // quantities.
    if (item->Data(FilledKey).toBool()) {
        item->SetData(FilledKey, false);
        fillRowItem(item);
    }
    InventRowsListView->SetItemIndex(index + 1);
    InventRowsListView->ScrollTo(index + 1);
    InventRowsListView->update();
    return true;
}

void TInventForm::fillRowItem(TListViewItem *item)
{
    // Leaves the header and already filled items alone. The range check keeps a Tag that no longer
    // matches a row from reading past the end of Rows.
    if (item->Purpose() != TListItemPurpose::None || item->Data(FilledKey).toBool() || !Invent || item->Tag < 0 ||
        item->Tag >= int(Invent->Rows.size()))
        return;
    const TInventRow &row = *Invent->Rows[size_t(item->Tag)];
    item->SetData(FilledKey, true);
    item->SetData(QStringLiteral("Text"), productTitle(row.Product));
    item->SetData(QStringLiteral("RealQuantityText"), QStringLiteral("   факт: ") + quantity4(row.RealQuantity));
    item->SetData(QStringLiteral("QuantityText"), QStringLiteral("Остаток: ") + quantity4(row.Quantity));
    item->SetData(QStringLiteral("PriceText"), row.Product.Price.toString(2));
    const double diff = row.RealQuantity - row.Quantity;
    const QString diffText = quantity4(diff);
    // The rounded text is tested, not the number, so a floating-point remainder such as 0.00000001
    // shows as blank. A count of 7 against 5 gives "+2"; 3 against 5 gives "-2", the minus coming
    // from the number itself.
    item->SetData(QStringLiteral("DiffText"), diffText == QLatin1String("0") ? QStringLiteral(" ")
                                              : diff > 0                      ? u'+' + diffText
                                                                              : diffText);
    if (auto *t = item->Find<TListItemText>(QStringLiteral("DiffText"))) {
        // A shortage is a refusal, a surplus a kind apart, in the shade of the list's rows.
        t->TextColor = TextToneColourOn(diff < 0 ? TTextTone::Refusal : TTextTone::Attention,
                                        InventRowsListView->Style().ItemFill);
    }
    item->SetData(QStringLiteral("Image"), row.RealQuantity == row.Quantity ? 0 : row.RealQuantity > row.Quantity ? 2 : 3);
}

void TInventForm::InventRowsListViewPainting()
{
    // Stops a nested painting call from starting the fill again while items are being changed.
    if (m_fillingRows)
        return;
    m_fillingRows = true;
    const int count = InventRowsListView->ItemCount();
    const double height = InventRowsListView->LocalRect().height() + 10;
    // Starts one item above the scroll position so that a partly visible item is filled too; max
    // keeps the index from going below zero.
    int first = std::max(0, InventRowsListView->ItemAtPosition(int(InventRowsListView->ScrollViewPos())) - 1);
    for (int i = first; i < count; ++i) {
        const QRectF r = InventRowsListView->GetItemRect(i);
        // Items run from top to bottom, so the first one below the visible height, with its margin
        // of 10, ends the loop. The cost depends on what is visible, not on the length of the
        // inventory.
        if (r.top() > height)
            break;
        if (r.bottom() >= 0)
            fillRowItem(InventRowsListView->Items().Item(i));
    }
    m_fillingRows = false;
}

void TInventForm::InventRowsListViewItemClick(TListViewItem *item)
{
    // Rows of a fixed inventory do not open for editing.
    if (!item || !Invent || Invent->Accepted || item->Tag < 0 || item->Tag >= int(Invent->Rows.size()))
        return;
    // An unsaved new row is discarded when a listed one is opened. Row may have pointed at it, so
    // it is set again on the next line, before the row page is shown.
    m_newRow.reset();
    Row = Invent->Rows[size_t(item->Tag)].get();
    MainTabControl->setCurrentWidget(RowTabItem);
}

void TInventForm::newRow()
{
    // Replacing m_newRow frees any earlier unsaved row, so Row is pointed at the new one straight
    // away. The row stays out of Invent->Rows until SaveInventRow takes it.
    m_newRow = std::make_unique<TInventRow>();
    Row = m_newRow.get();
}

void TInventForm::ShowRowInfo()
{
    if (!Row)
        return;
    ProductInfoLabel->setText(Row->Product.Cod > 0 ? productTitle(Row->Product)
                                                   : QStringLiteral("Выберите товар или считайте штрихкод"));
    // Three decimals, the precision to which SaveRowListBoxItemClick rounds. The text is selected
    // below so that typing replaces it.
    RealQuantityEdit->setText(QString::number(Row->RealQuantity, 'f', 3));
    RowCountListBoxItem->setText(stockui::quantityText(Row->Quantity, 3));
    RealQuantityEdit->setFocus();
    RealQuantityEdit->selectAll();
}

void TInventForm::SaveRowListBoxItemClick()
{
    if (!Row || !Invent)
        return;
    if (Row->Product.Cod <= 0) {
        UserInteraction(this).Message(QStringLiteral("Укажите товар"));
        return;
    }
    double value = 0;
    // Zero is a valid count; text that does not parse and negative numbers are refused with the
    // same message.
    if (!TryStrToFloatAnySep(RealQuantityEdit->text(), value) || value < 0) {
        UserInteraction(this).Message(QStringLiteral("Укажите количество"));
        return;
    }
    if (value > ValueLimits::MaxQuantity) {
        UserInteraction(this).Message(ValueLimits::QuantityTooLarge());
        return;
    }
    // For example, 2.0625 becomes 2062.5, rounds to 2063 and is stored as 2.063.
    Row->RealQuantity = std::round(value * 1000) / 1000;   // halves away from zero
    try {
        SaveInventRow(Row);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("InventForm"));
        return;
    }
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// Stores a row in one of three ways: a listed row is written as it is and gives -1; a row whose
// product is already listed is added to that row and gives its index; otherwise the row is
// appended and gives the last index. The inventory must be open and the row must have a product.
int TInventForm::SaveInventRow(TInventRow *aRow)
{
    if (rowIndex(aRow) >= 0) {
        DBBackDataModule->InventAddRow(Invent->Cod, *aRow);
        return -1;
    }
    // Keeps one row per product: a scan of 1 for a product already counted as 3 leaves that row at
    // 4 instead of adding a second row.
    if (const int same = stockui::productRowOf(Invent->Rows, aRow->Product.Cod); same >= 0) {
        TInventRow &listed = *Invent->Rows[size_t(same)];
        listed.RealQuantity += aRow->RealQuantity;
        DBBackDataModule->InventAddRow(Invent->Cod, listed);
        // The merged row is no longer needed. If it was the row page's own it is freed here, and
        // Row is cleared below so that it does not point at it; a scan's local row belongs to the
        // caller.
        if (aRow == m_newRow.get())
            m_newRow.reset();
        if (Row == aRow)
            Row = nullptr;
        return same;
    }
    // The row page's row is moved in and keeps its address, while any other row, such as the local
    // one in takeScan, is copied to the heap because Rows must own its elements. Rows holds unique
    // pointers, so growing the vector does not invalidate Row.
    std::unique_ptr<TInventRow> owned = aRow == m_newRow.get() ? std::move(m_newRow) : std::make_unique<TInventRow>(*aRow);
    TInventRow *stored = owned.get();
    Invent->Rows.push_back(std::move(owned));
    // Done before the database write: if that throws, Row is already a listed row, and saving
    // again takes the first branch instead of appending a duplicate.
    if (Row == aRow)
        Row = stored;
    DBBackDataModule->InventAddRow(Invent->Cod, *stored);
    return int(Invent->Rows.size()) - 1;
}

void TInventForm::AddProductButtonClick()
{
    if (!Invent || Invent->Accepted)
        return;
    // The row must exist before the picker opens, since ChoiseProductButtonClick returns when Row
    // is null. If the choice is cancelled, the row page stays open with an empty row, which cannot
    // be saved until it has a product.
    newRow();
    MainTabControl->setCurrentWidget(RowTabItem);
    ChoiseProductButtonClick();
}

void TInventForm::NewProductButtonClick()
{
    if (!Invent || Invent->Accepted || !CreateProduct)
        return;
    newRow();
    // The callbacks compare this pointer with Row and do not dereference it, so they can tell that
    // the user has moved on to another row.
    TInventRow *row = Row;
    // The row keeps a rest of 0 until the rests are read into the rows.
    createProduct(row->Product, [this, row] { return Row == row; }, true, [this, row] {
        // A cancelled card takes its new row with it.
        if (Row == row) {
            Row = nullptr;
            m_newRow.reset();
        }
    });
}

void TInventForm::ChoiseProductButtonClick()
{
    if (!Row || !Invent)
        return;
    TProduct chosen;
    if (!pick(GetProduct, QStringLiteral("Выберите товар"), chosen, QString()))
        return;
    // The row being edited is excepted, so choosing its present product again is allowed.
    if (productListed(chosen.Cod, Row)) {
        UserInteraction(this).Message(QStringLiteral("Этот товар уже добавлен в инвентаризацию в другой строке!"));
        return;
    }
    Row->Product = chosen;
    Row->Product.Cod = chosen.Cod;
    try {
        Row->Quantity = DBBackDataModule->GetProductRest(DateTimeUtils::Now(), chosen.Cod);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка чтения остатка: "), e, QStringLiteral("InventForm"));
    }
    ShowRowInfo();
}

void TInventForm::AddGroupCornerButtonClick()
{
    if (!Invent || Invent->Accepted)
        return;
    TProduct group;
    if (pick(GetGroupProduct, QStringLiteral("Выберите группу товаров"), group, QString())) {
        try {
            db::Query q = DBKassaDataModule->GetProductQuery(false, false, false, false, -1, false, group.Cod, false,
                                                             QString());
            // The codes are collected first, so that loading products and writing rows do not run
            // while the query is still being read.
            std::vector<int> cods;
            while (q.next())
                if (!q["itsGroup"].toBool())
                    cods.push_back(q["Cod"].toInt());
            for (int cod : cods) {
                // Checked against the growing list, so a code that the query returns twice is
                // added once.
                if (productListed(cod, nullptr))
                    continue;
                auto row = std::make_unique<TInventRow>();
                if (!DBKassaDataModule->LoadProduct(cod, row->Product))
                    continue;
                row->Quantity = DBBackDataModule->GetProductRest(DateTimeUtils::Now(), cod);
                // The reference stays valid after the move below, which hands over the pointer and
                // leaves the row where it is.
                TInventRow &stored = *row;
                Invent->Rows.push_back(std::move(row));
                // Each row is written as it is added, so a failure midway keeps the rows stored
                // before it.
                DBBackDataModule->InventAddRow(Invent->Cod, stored);
            }
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка добавления группы: "), e, QStringLiteral("InventForm"));
        }
    }
    // Runs after a cancelled choice or an error as well, because part of the group may already be
    // in Rows.
    ShowInventRows(0, -1);
}

void TInventForm::AddRestsButtonClick()
{
    if (!Invent || Invent->Accepted)
        return;
    // The answer is the position of the text in this list, so the cases below must follow its
    // order. Closing without a choice falls to default and changes nothing.
    switch (UserInteraction(this).Choice(QStringLiteral("Выберите действие"),
                                     {QStringLiteral("Загрузить остатки в инвентаризацию"),
                                      QStringLiteral("Обновить текущий остаток в строках"),
                                      QStringLiteral("Установить фактический остаток равный текущему остатку"),
                                      QStringLiteral("Установить фактический остаток равный 0")})) {
    case 0: LoadRestsToRows(true); break;
    case 1: LoadRestsToRows(false); break;
    case 2: SetRealQuantities(false); break;
    case 3: SetRealQuantities(true); break;
    default: break;
    }
}

// Changes the rows in memory only; LoadRestsToRows saves them afterwards. A listed product gets
// the new rest and keeps its counted quantity. An unlisted one is added only with AddMissing and
// if its card can be loaded.
void TInventForm::ApplyProductRest(int ProductCod, double Quantity, bool AddMissing, bool CountedAsRest)
{
    for (auto &row : Invent->Rows)
        if (row->Product.Cod == ProductCod) {
            row->Quantity = Quantity;
            return;
        }
    if (!AddMissing)
        return;
    auto row = std::make_unique<TInventRow>();
    if (!DBKassaDataModule->LoadProduct(ProductCod, row->Product))
        return;
    row->Quantity = Quantity;
    // A counted quantity cannot be negative: with CountedAsRest a rest of 5 is counted as 5, while
    // a rest of -2 stays -2 in Quantity and is counted as 0.
    row->RealQuantity = CountedAsRest && Quantity >= 0 ? Quantity : 0;
    Invent->Rows.push_back(std::move(row));
}

void TInventForm::LoadRestsToRows(bool AddMissing)
{
    bool counted = false;
    // Asked only when rows may be added, since the answer does not touch the counts of rows
    // already listed.
    if (AddMissing)
        counted = UserInteraction(this).Question(
                      QStringLiteral("Установить для новых строк фактическое кол-во равным текущему остатку?"),
                      okCancel()) == 0;
    {
        TWaitScope wait(QStringLiteral("Заполнение строк инвентаризации"));
        try {
            // Old rests are cleared first, so a product that the query does not return ends with 0
            // instead of its earlier rest.
            for (auto &row : Invent->Rows)
                row->Quantity = 0;
            db::Query q = DBBackDataModule->GetRestsQuery(false);
            // The rests are read whole before ApplyProductRest starts loading product cards.
            std::vector<std::pair<int, double>> rests;
            while (q.next())
                rests.emplace_back(q["Cod"].toInt(), q["Quantity"].toDouble());
            for (const auto &[cod, quantity] : rests)
                ApplyProductRest(cod, quantity, AddMissing, counted);
            // The whole inventory is saved once after the pass, not row by row as when a group is
            // added.
            DBBackDataModule->SaveInvent(*Invent, true);
        } catch (const std::exception &e) {
            UserInteraction(this).Message(QString::fromUtf8(e.what()));
        }
    }
    ShowInventRows(0, -1);
}

void TInventForm::SetRealQuantities(bool ToZero)
{
    // A negative rest gives a count of 0, in keeping with the row page, which refuses negative
    // counts.
    for (auto &row : Invent->Rows)
        row->RealQuantity = ToZero ? 0 : (row->Quantity > 0 ? row->Quantity : 0);
    saveInvent(true);
    ShowInventRows(0, -1);
}

// ---- scanning and keys

bool TInventForm::scanAllowed(QWidget *page)
{
    // Clears the previous scan's message first, so it does not linger when this scan is refused.
    MessageLabel->clear();
    if ((page != RowsTabItem && page != RowTabItem) || !Invent)
        return false;
    return page != RowsTabItem || !Invent->Accepted;
}

void TInventForm::takeScan(QWidget *page, const TStockScan &scan, TProduct &product)
{
    if (page == RowTabItem) {
        if (!ChoiseProductButton->isEnabled()) {
            UserInteraction(this).Message(QStringLiteral("Нельзя менять товар в строке!"));
            return;
        }
        // The product changes in memory until the row is saved. If a new row gets a product that
        // is already listed, SaveInventRow adds its count to the listed row.
        Row->Product = product;
        ShowRowInfo();
        return;
    }
    const bool mark = scan.Type() == btAM;
    // A mark counts once per inventory, so a repeated one is refused before any quantity changes.
    // Other codes may be scanned again, and each scan adds to the count.
    if (mark && !DBBackDataModule->InventCheckMark(Invent->Cod, scan.Code())) {
        UserInteraction(this).Message(QStringLiteral("Эта марка уже считана:\n") + scan.Code());
        return;
    }
    TInventRow row;
    row.Product = product;
    // A code carrying a weight of 0.350 adds 0.35; one without a weight adds 1.
    row.RealQuantity = scan.Weight() > 0 ? scan.Weight() : 1;
    if (mark)
        DBBackDataModule->InventAddMark(Invent->Cod, scan.Code());
    // The returned index alone does not tell a merged row from an appended one, so the size is
    // compared. An appended row needs a new list item and so a rebuild; a merged one usually needs
    // just its own item refreshed.
    const size_t before = Invent->Rows.size();
    const int index = SaveInventRow(&row);
    if (Invent->Rows.size() != before || !refreshRowItem(index))
        ShowInventRows(0, index);
    MessageLabel->setText(QStringLiteral("Добавлен товар ") + product.Name());
}

void TInventForm::moveSelection(int key)
{
    const int count = InventRowsListView->ItemCount();
    if (count == 0)
        return;
    const int index = InventRowsListView->ItemIndex();
    int next = index;
    // Up wraps from the top to the last item, while Down stops at the end. With 6 items, Up from 0
    // goes to 5 and Down from 5 stays at 5; with nothing selected (-1), both go to 5.
    if (key == vk::Up)
        next = index <= 0 ? (count > 1 ? count - 1 : 0) : index - 1;
    else if (key == vk::Down)
        next = index < 0 ? count - 1 : std::min(index + 1, count - 1);
    else if (key == vk::Home)
        next = 0;
    else if (key == vk::End)
        next = count - 1;
    InventRowsListView->SetItemIndex(next);
    InventRowsListView->ScrollTo(next);
}

void TInventForm::enterKey(QWidget *page)
{
    if (page == RowsTabItem) {
        // Position 0 is the header and -1 means no selection; neither opens a row.
        if (InventRowsListView->ItemIndex() > 0)
            InventRowsListViewItemClick(InventRowsListView->Selected());
    } else if (page == RowTabItem) {
        SaveRowListBoxItemClick();
    }
}

void TInventForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // The base form handles the key first and may change it, so Key is read only after this call.
    TStockForm::FormKeyDown(Key, KeyChar, Shift);
    const int key = Key;
    if (MainTabControl->currentWidget() == RowsTabItem &&
        (key == vk::Up || key == vk::Down || key == vk::Home || key == vk::End)) {
        // Clearing the key marks it as handled, so that the selection is not moved a second time.
        Key = 0;
        moveSelection(key);
    }
}
