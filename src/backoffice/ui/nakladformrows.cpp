// The rows page, the row editor, scanning and the keys of TNakladForm.
#include "backoffice/dbbackdatamodule.h"
#include "backoffice/restdocroweditor.h"
#include "backoffice/stockscan.h"
#include "backoffice/ui/nakladform.h"
#include "backoffice/ui/stockrows.h"
#include "backoffice/ui/stockwidgets.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/kassaimages.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace stockui;

namespace {

// Tells the two document types whose rows show purchase prices. ShowDocRows and ShowRowInfo both
// ask it, so the list and the row page agree on when prices are visible; for other types both
// leave them out.
bool isWaybill(TRestsDocType t)
{
    return t == rdtTTNPlus || t == rdtTTNMinus;
}

// Fixed two decimals, so an amount of 12.5 is shown as "12.50".
QString money(Currency c)
{
    return QString::number(c.toDouble(), 'f', 2);
}

} // namespace

// Builds the list page of the rows together with its click handler. List items carry in Tag an
// index into RestDoc->Rows, which ShowDocRows writes, so Tags hold good only until Rows changes
// and the list has to be filled again after that.
void TNakladForm::buildRowsPage()
{
    QVBoxLayout *v = addPage(RowsTabItem, true);
    RowsListView = newList(RowsTabItem, "RowsListView",
                           {.texts = {{"Text", 52, 4, 500}, {"SupplierText", 52, 28, 300}, {"PriceRozText", 52, 50, 420},
                                      {"SummaText", -8, 4, 100}, {"QuantityText", -8, 28, 180}, {"PriceText", -8, 50, 200}},
                            .image = {"Image", 8, 18},
                            .itemHeight = 75,
                            .header = true,
                            .search = true});
    // The goods pictures: alcohol with or without a mark, weighed goods.
    RowsListView->SetImages(KassaImageList(Options && Options->KassaClassicStyle()));
    v->addWidget(RowsListView, 1);
    RowsSummaLabel = namedLabel("RowsSummaLabel", RowsTabItem);
    v->addWidget(RowsSummaLabel);
    QHBoxLayout *bar = buttonPanel(DocToolBar, "DocToolBar", RowsTabItem);
    AddProductButton = touchButton(QStringLiteral("Новая строка"), "AddProductButton", DocToolBar,
                                   [this] { AddProductButtonClick(); });
    NewProductButton = touchButton(QStringLiteral("Новый товар"), "NewProductButton", DocToolBar,
                                   [this] { NewProductButtonClick(); });
    addButtons(bar, {AddProductButton, NewProductButton});
    v->addWidget(DocToolBar);
    widenText(RowsListView);
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        // Header and search items have a Purpose of their own and stand for no row, so clicks on
        // them are ignored. The range test on Tag keeps the indexing below within Rows.
        if (!item || item->Purpose() != TListItemPurpose::None || item->Tag < 0 ||
            item->Tag >= int(RestDoc->Rows.size()))
            return;
        // Opening a listed row drops a new row that was started but not saved. Row is then a plain
        // pointer into RestDoc->Rows, which owns the object; since Rows holds unique_ptr, the
        // pointer survives growth of the vector.
        m_newRow.reset();
        Row = RestDoc->Rows[item->Tag].get();
        // Row has to be set before this: the page change signal runs MainTabControlChange at once,
        // while setCurrentWidget is still executing.
        MainTabControl->setCurrentWidget(RowTabItem);
    };
}

// Lays out the row page and ties its edits to the row editor. The edits hold no logic of their
// own: a change goes through editorChanged to m_editor, and showEditorTexts writes back what the
// editor made of it.
void TNakladForm::buildRowPage()
{
    QVBoxLayout *v = addPage(RowTabItem, false);
    addProductRow(v);
    auto *rest = new QHBoxLayout;
    RowCountListBoxItem = namedLabel("RowCountListBoxItem", RowTabItem);
    PrintLabelButton = touchButton(QStringLiteral("Печать этикеток и ценников"), "PrintLabelButton", RowTabItem);
    rest->addWidget(RowCountListBoxItem, 1);
    rest->addWidget(PrintLabelButton);
    v->addLayout(rest);

    // A row's keypad button (buttonName) asks for keypadPrompt and fills its
    // own edit, or the edit fills names (the sum's button fills the price).
    auto editRow = [this](QVBoxLayout *into, const QString &caption, const char *name, QLineEdit *&edit,
                          const QString &keypadPrompt, bool anySep, const char *buttonName,
                          QLineEdit *const *fills = nullptr) {
        auto *w = new QWidget(RowTabItem);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(label(caption, w));
        edit = touchEdit(name, w, TTextRole::Key);
        h->addWidget(edit, 1);
        if (!keypadPrompt.isEmpty()) {
            auto *b = touchButton(QStringLiteral("..."), buttonName, w);
            b->setMinimumWidth(TouchHeight);
            h->addWidget(b);
            // The target is read here, while the page is being built, and the click handler keeps
            // that pointer. An edit passed through fills must therefore exist already, which is
            // why the purchase price line is built before the sum line.
            QLineEdit *target = fills ? *fills : edit;
            connect(b, &QPushButton::clicked, this, [this, target, keypadPrompt, anySep] {
                const std::optional<QString> text = UserInteraction(this).InputText(keypadPrompt, QString());
                if (!text)
                    return;
                double value = 0;
                bool ok = false;
                if (anySep)
                    ok = TryStrToFloatAnySep(*text, value);
                else
                    text->toDouble(&ok);
                if (ok) {
                    target->setText(*text);
                    // QLineEdit::setText does not send textEdited, so it is sent by hand. Without
                    // it the keypad's number would show in the field but never reach editorChanged
                    // and the dependent fields.
                    emit target->textEdited(*text);
                }
            });
        }
        into->addWidget(w);
        return w;
    };
    v->addWidget(label(QStringLiteral("Данные о поставке"), RowTabItem, TTextRole::Title));
    editRow(v, QStringLiteral("Количество"), "QuantityEdit", QuantityEdit, QStringLiteral("Введите количество:"), false,
            "ChoiseQuantityButton");
    PricesListBoxGroupHeader = label(QStringLiteral("Цены товара"), RowTabItem, TTextRole::Title);
    v->addWidget(PricesListBoxGroupHeader);
    PriceZakListBoxItem = editRow(v, QStringLiteral("Цена закупочная"), "PriceZakEdit", PriceZakEdit,
                                  QStringLiteral("Введите цену:"), false, "ChoisePriceButton");
    editRow(v, QStringLiteral("Сумма закупочная"), "SummaEdit", SummaEdit, QStringLiteral("Введите цену:"), false,
            "SummaButton", &PriceZakEdit);
    PriceRozListBoxGroupHeader = label(QStringLiteral("Переоценка розничной цены"), RowTabItem, TTextRole::Title);
    v->addWidget(PriceRozListBoxGroupHeader);
    PriceRozListBoxItem = new QWidget(RowTabItem);
    auto *roz = new QVBoxLayout(PriceRozListBoxItem);
    roz->setContentsMargins(0, 0, 0, 0);
    editRow(roz, QStringLiteral("Цена розничная"), "PriceRozEdit", PriceRozEdit,
            QStringLiteral("Введите цену розничную:"), true, "PricePozButton");
    auto *old = new QHBoxLayout;
    old->addWidget(label(QStringLiteral("Текущая цена:"), PriceRozListBoxItem));
    OldPriceLabel = label(QString(), PriceRozListBoxItem);
    OldPriceLabel->setObjectName(QStringLiteral("OldPriceLabel"));
    old->addWidget(OldPriceLabel, 1);
    roz->addLayout(old);
    editRow(roz, QStringLiteral("Наценка, %:"), "MarginEdit", MarginEdit, QString(), false, "");
    auto *steps = new QHBoxLayout;
    auto *group = new QButtonGroup(PriceRozListBoxItem);
    group->setExclusive(false);
    const char *names[] = {"KopButton", "TenKopButton", "RubButton", "TenRubButton"};
    const QString texts[] = {QStringLiteral("0.01"), QStringLiteral("0.1"), QStringLiteral("1"), QStringLiteral("10")};
    // Object names, captions, TRestDocRowEditor::Steps() and StepButtons share one index.
    // showEditorTexts relies on the same order when it marks the current step, so a change to one
    // list has to be made in all of them.
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = touchButton(texts[i], names[i], PriceRozListBoxItem);
        b->setCheckable(true);
        b->setMinimumWidth(64);
        StepButtons.push_back(b);
        steps->addWidget(b);
        const Currency step = TRestDocRowEditor::Steps()[i];
        connect(b, &QPushButton::clicked, this, [this, step] {
            if (!m_editor)
                return;
            m_editor->StepChosen(step);
            // A click flips the checked state of a checkable button by itself. Showing the texts
            // again sets all the step buttons from the editor's Step(), so the marks follow the
            // editor and not the click.
            showEditorTexts();
        });
    }
    steps->addStretch();
    roz->addLayout(steps);
    v->addWidget(PriceRozListBoxItem);
    SaveRowButton = okButton(QStringLiteral("Сохранить"), "SaveRowButton", RowTabItem, [this] { SaveRowButtonClick(); });
    v->addWidget(SaveRowButton, 0, Qt::AlignRight);
    v->addStretch();

    // Pairs the edits with the kinds the editor knows them by; editorChanged switches on the kind
    // and showEditorTexts has the same pairs. A new field needs an entry in all three places.
    const std::pair<QLineEdit *, int> edits[] = {{QuantityEdit, TRestDocRowEditor::eQuantity},
                                                 {PriceZakEdit, TRestDocRowEditor::ePriceZak},
                                                 {SummaEdit, TRestDocRowEditor::eSumma},
                                                 {PriceRozEdit, TRestDocRowEditor::ePriceRoz},
                                                 {MarginEdit, TRestDocRowEditor::eMargin}};
    for (const auto &[edit, kind] : edits) {
        // A plain copy for the lambda, because structured bindings cannot be captured before
        // C++20.
        const int k = kind;
        connect(edit, &QLineEdit::textEdited, this, [this, k](const QString &text) { editorChanged(k, text); });
    }
    connect(ChoiseProductButton, &QPushButton::clicked, this, [this] { ChoiseProductButtonClick(); });
    connect(PrintLabelButton, &QPushButton::clicked, this, [this] {
        // Does nothing until the row has a stored product, that is, one with a positive Cod, and a
        // printing function is set.
        if (Row && Row->Product.Cod > 0 && PrintProductLabel)
            PrintProductLabel(Row->Product.Cod, this);
    });
}

// ---- rows page

int TNakladForm::rowIndex(const TRestDocRow *aRow) const
{
    return rowIndexOf(RestDoc->Rows, aRow);
}

// Rebuilds the whole list from RestDoc->Rows. SelectIndex is an index into Rows; a negative one
// keeps the list position the user had.
void TNakladForm::ShowDocRows(int SelectIndex)
{
    if (inUpdateRows)
        return;
    inUpdateRows = true;
    // Lowers the flag on every way out, an exception included. A flag left up would make all later
    // calls return at the top and freeze the list.
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{inUpdateRows};
    // Read before Clear, since the rebuilt list no longer knows which item was selected.
    const int remembered = RowsListView->ItemIndex();
    const bool prices = isWaybill(RestDoc->DocType);
    RowsListView->BeginUpdate();
    RowsListView->Items().Clear();
    addScanHeader(RowsListView);
    for (size_t i = 0; i < RestDoc->Rows.size(); ++i) {
        const TRestDocRow &r = *RestDoc->Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        item->Tag = int(i);
        item->SetData(QStringLiteral("Text"), r.Product.Name());
        item->SetData(QStringLiteral("SupplierText"), r.Product.GetBarcodes());
        item->SetData(QStringLiteral("QuantityText"), QStringLiteral("Кол-во: ") + QString::number(r.Quantity, 'f', 3));
        // Alcohol is tested before weight, so a product that is both gets an alcohol picture: 1
        // for beer, 0 for the rest. Products that are neither alcohol nor weighed get no picture.
        if (r.Product.itsAlc())
            item->SetData(QStringLiteral("Image"), r.Product.itsBeer() ? 1 : 0);
        else if (r.Product.Weight)
            item->SetData(QStringLiteral("Image"), 10);
        if (prices) {
            item->SetData(QStringLiteral("SummaText"), money(r.SummaZak()));
            item->SetData(QStringLiteral("PriceText"), QStringLiteral("   Цена: ") + money(r.PriceZak));
            item->SetData(QStringLiteral("PriceRozText"), QStringLiteral("   Цена розн: ") + money(r.PriceRoz) +
                                                              QStringLiteral(" Сумма: ") + money(r.SummaRoz()));
        }
    }
    RowsListView->EndUpdate();
    RowsSummaLabel->setText(RestDocRowsTotalText(RestDoc->Rows));
    // Row indexes are shifted by one because the scan header takes the first item: row 0 is list
    // item 1. The remembered value is already a list position and is used unshifted.
    selectItem(RowsListView, SelectIndex >= 0 ? SelectIndex + 1 : remembered);
}

// Stores a row in one of three ways: a listed row is written as it stands, a product already in
// the document is added to its existing row, and otherwise the row is appended. Returns the index
// in Rows of the row that took the quantity, or -1 for a listed row, which makes ShowDocRows keep
// the selection. Database errors pass to the caller.
int TNakladForm::SaveDocRow(TRestDocRow *aRow)
{
    const int listed = rowIndex(aRow);
    if (listed >= 0) {
        // A stored row keeps its Cod even when its product was changed.
        if (aRow->Cod > 0)
            DBBackDataModule->RestDocUpdateRow(*aRow);
        else
            DBBackDataModule->RestDocAddRow(RestDoc->Cod, *aRow);
        return -1;
    }
    // One product keeps to one row here. With 2 pieces of it in row 0, saving a new row with 3
    // leaves 5 in row 0 and returns 0. Only the quantity is taken over: the prices of the existing
    // row stay and those of aRow are dropped.
    if (const int i = productRowOf(RestDoc->Rows, aRow->Product.Cod); i >= 0) {
        TRestDocRow &same = *RestDoc->Rows[size_t(i)];
        same.Quantity += aRow->Quantity;
        DBBackDataModule->RestDocAddRow(RestDoc->Cod, same);
        // This frees the object aRow points to, and Row too when the call came from the row page.
        // Neither may be read afterwards; SaveRowButtonClick sets Row to null straight after the
        // call.
        if (m_newRow.get() == aRow)
            m_newRow.reset();
        return i;
    }
    // A new row with no quantity counts as one piece. This is reached only for appended rows, not
    // for listed or merged ones.
    if (aRow->Quantity == 0)
        aRow->Quantity = 1;
    std::unique_ptr<TRestDocRow> owned;
    // The row page's row is handed over as the same object, so pointers to it stay valid once Rows
    // owns it. A row from elsewhere, such as the local one in takeScan, is copied because its
    // owner will destroy it.
    if (m_newRow.get() == aRow)
        owned = std::move(m_newRow);
    else
        owned = std::make_unique<TRestDocRow>(*aRow);
    TRestDocRow *stored = owned.get();
    RestDoc->Rows.push_back(std::move(owned));
    // The row is already in Rows when it is written. If writing fails it is taken out again, so
    // the document does not list a row the database did not accept, and the error goes on to the
    // caller.
    try {
        DBBackDataModule->RestDocAddRow(RestDoc->Cod, *stored);
    } catch (...) {
        RestDoc->Rows.pop_back();
        throw;
    }
    return int(RestDoc->Rows.size()) - 1;
}

// Starts an empty row outside RestDoc->Rows. m_newRow owns it and Row merely points to it; a
// former unsaved row is freed, so leaving the row page without saving adds nothing to the
// document.
void TNakladForm::newRow()
{
    m_newRow = std::make_unique<TRestDocRow>();
    Row = m_newRow.get();
}

void TNakladForm::AddProductButtonClick()
{
    if (RestDoc->Accepted)
        return;
    newRow();
    MainTabControl->setCurrentWidget(RowTabItem);
    // The row page is opened first, so a cancelled choice leaves the user there with an empty row,
    // ready for a scan or another try.
    ChoiseProductButtonClick();
}

void TNakladForm::ChoiseProductButtonClick()
{
    if (!Row)
        return;
    // Picker and card editor work on a local product. Row is changed through SetRowProduct only
    // after a choice was confirmed, so cancelling keeps the row's product.
    TProduct product;
    bool chosen = false;
    if (Row->Product.Cod != 0) {
        product = Row->Product;
        chosen = EditProduct && EditProduct(product, this);
        // The card editor is called directly and not through pick, which would have given the
        // scanner back by itself.
        scannerBack();
    } else {
        chosen = pick(GetProduct, QStringLiteral("Выберите товар"), product, QString());
    }
    if (chosen)
        SetRowProduct(product);
}

void TNakladForm::NewProductButtonClick()
{
    if (RestDoc->Accepted || !CreateProduct)
        return;
    newRow();
    TRestDocRow *row = Row;
    // The wizard fills the product inside this row, so the row must still be the current one when
    // it finishes. The pointer comparison lets createProduct give up if Row has moved to another
    // row meanwhile.
    createProduct(row->Product, [this, row] { return Row == row; }, false, {});
}

// Puts a product into the current row and takes its prices; Row must not be null. If the prices
// cannot be read the user is told, and the row goes on with those aProduct brought along.
void TNakladForm::SetRowProduct(const TProduct &aProduct)
{
    Row->Product = aProduct;
    try {
        DBKassaDataModule->LoadProductPrices(Row->Product);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка чтения цен товара: "), e, QStringLiteral("NakladForm"));
    }
    // A purchase price already in the row is kept, and only a zero one is filled from the card.
    // The retail price below is replaced in either case.
    if (Row->PriceZak == Currency())
        Row->PriceZak = Row->Product.ProductPrices.Price0;
    Row->PriceRoz = Row->Product.Price;
    ShowRowInfo();
}

// ---- row page

void TNakladForm::ShowRowInfo()
{
    if (!Row)
        return;
    if (Row->Product.Cod < 1) {
        ProductInfoLabel->setText(QStringLiteral("Выберите товар или считайте штрихкод"));
        ChoiseProductButton->setText(QStringLiteral("Выбрать товар"));
        RowCountListBoxItem->clear();
    } else {
        ProductInfoLabel->setText(Row->Product.Name());
        ChoiseProductButton->setText(QStringLiteral("Изменить товар"));
        try {
            const double rest = DBBackDataModule->GetProductRest(DateTimeUtils::Now(), Row->Product.Cod);
            RowCountListBoxItem->setText(QStringLiteral("Остаток: ") + quantityText(rest, 3));
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка чтения остатка: "), e, QStringLiteral("NakladForm"));
        }
    }
    // The editor is bound to the current row and made anew each time, so this has to run whenever
    // Row or its product changes; otherwise the edits would go on working with the former state.
    m_editor = std::make_unique<TRestDocRowEditor>(*Row);
    m_editor->Load(Options->RestDocPriceRoundTo());
    OldPriceLabel->setText(money(Row->Product.Price));
    showEditorTexts();
    const bool prices = isWaybill(RestDoc->DocType);
    PricesListBoxGroupHeader->setVisible(prices);
    PriceZakListBoxItem->setVisible(prices);
    // The retail price section belongs to incoming waybills alone, while purchase prices are shown
    // for outgoing ones as well.
    PriceRozListBoxGroupHeader->setVisible(RestDoc->DocType == rdtTTNPlus);
    PriceRozListBoxItem->setVisible(RestDoc->DocType == rdtTTNPlus);
    SaveRowButton->setVisible(!RestDoc->Accepted);
    ChoiseProductButton->setEnabled(!RestDoc->Accepted);
    QuantityEdit->setFocus();
}

// Passes one edited field to the matching rule of the editor, then shows the fields again, as one
// value can alter others. An unknown kind changes nothing.
void TNakladForm::editorChanged(int edit, const QString &text)
{
    if (!m_editor || m_showingTexts)
        return;
    switch (edit) {
    case TRestDocRowEditor::eQuantity:
        m_editor->QuantityChanged(text);
        break;
    case TRestDocRowEditor::ePriceZak:
        m_editor->PriceZakChanged(text);
        break;
    case TRestDocRowEditor::eSumma:
        m_editor->SummaChanged(text);
        break;
    case TRestDocRowEditor::ePriceRoz:
        m_editor->PriceRozChanged(text);
        break;
    case TRestDocRowEditor::eMargin:
        m_editor->MarginChanged(text);
        break;
    default:
        return;
    }
    showEditorTexts();
}

void TNakladForm::showEditorTexts()
{
    if (!m_editor)
        return;
    m_showingTexts = true;
    const std::pair<QLineEdit *, TRestDocRowEditor::TEdit> edits[] = {{QuantityEdit, TRestDocRowEditor::eQuantity},
                                                                     {PriceZakEdit, TRestDocRowEditor::ePriceZak},
                                                                     {SummaEdit, TRestDocRowEditor::eSumma},
                                                                     {PriceRozEdit, TRestDocRowEditor::ePriceRoz},
                                                                     {MarginEdit, TRestDocRowEditor::eMargin}};
    // Only differing texts are written. setText moves the cursor to the end, which would disturb
    // someone typing in the middle of a field.
    for (const auto &[edit, kind] : edits)
        if (edit->text() != m_editor->Text(kind))
            edit->setText(m_editor->Text(kind));
    for (size_t i = 0; i < StepButtons.size(); ++i)
        StepButtons[i]->setChecked(TRestDocRowEditor::Steps()[i] == m_editor->Step());
    m_showingTexts = false;
}

void TNakladForm::SaveRowButtonClick()
{
    if (!Row || !m_editor || RestDoc->Accepted)
        return;
    if (Row->Product.Cod < 1) {
        UserInteraction(this).Message(QStringLiteral("Укажите товар"));
        return;
    }
    // The editor's rules see the edits as they are now.
    m_editor->QuantityChanged(QuantityEdit->text());
    // Apply checks the values by the rules for this document type. A non-empty result is the
    // message for the user, and the page stays open with nothing stored.
    const QString error = m_editor->Apply(RestDoc->DocType);
    if (!error.isEmpty()) {
        UserInteraction(this).Message(error);
        QuantityEdit->setFocus();
        return;
    }
    try {
        SaveDocRow(Row);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения строки: "), e, QStringLiteral("NakladForm"));
        return;
    }
    // Reached only after a successful save. Row and the editor bound to it are let go before the
    // page changes, because SaveDocRow may have freed the row by merging it into another.
    Row = nullptr;
    m_editor.reset();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// ---- scanning and keys

bool TNakladForm::scanAllowed(QWidget *page)
{
    // On the rows page a scan needs a document that is not fixed, on the row page also a current
    // row. On the other pages the scan is refused without touching RestDoc.
    if (page == RowsTabItem)
        return !RestDoc->Accepted;
    return page == RowTabItem && Row && !RestDoc->Accepted;
}

// A scan on the row page only swaps the product and leaves saving to the button. On the rows page
// it is stored at once as a row of its own, or added to the product's existing row.
void TNakladForm::takeScan(QWidget *page, const TStockScan &scan, TProduct &product)
{
    if (page == RowTabItem) {
        // Quantity and prices of the row stay.
        Row->Product = product;
        ShowRowInfo();
        return;
    }
    TRestDocRow row;
    row.Product = product;
    // A weighed product takes the weight from the code, so a code carrying 0.345 gives a quantity
    // of 0.345. Without a weight, or for piece goods, a scan counts as 1, and scanning one item
    // twice gives 2 in a single row.
    row.Quantity = product.Weight && scan.Weight() > 0 ? scan.Weight() : 1;
    // Not caught here: a failure ends in onReceiveData, which shows it, and no row has been stored
    // by then.
    DBKassaDataModule->LoadProductPrices(row.Product);
    row.PriceZak = row.Product.ProductPrices.Price0;
    row.PriceRoz = row.Product.Price;
    const int index = SaveDocRow(&row);
    ShowDocRows(index);
}

void TNakladForm::enterKey(QWidget *page)
{
    // Reached from FormKeyDown when Return comes with no typed code waiting. Outside choice mode,
    // or on another page, the key does nothing.
    if (inChoice && page == StartTabItem)
        OkButtonClick();
}
