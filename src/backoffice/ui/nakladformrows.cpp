// The rows page, the row editor, scanning and the keys of TNakladForm.
#include "backoffice/dbbackdatamodule.h"
#include "backoffice/restdocroweditor.h"
#include "backoffice/stockscan.h"
#include "backoffice/ui/nakladform.h"
#include "backoffice/ui/stockwidgets.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/uiutils.h"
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

bool isWaybill(TRestsDocType t)
{
    return t == rdtTTNPlus || t == rdtTTNMinus;
}

// "0.###".
QString quantity3(double value)
{
    QString t = QString::number(std::round(value * 1000) / 1000, 'f', 3);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString money(Currency c)
{
    return QString::number(c.toDouble(), 'f', 2);
}

} // namespace

void TNakladForm::buildRowsPage()
{
    RowsTabItem = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(RowsTabItem);
    v->setContentsMargins(0, 0, 0, 0);
    RowsListView = newList(RowsTabItem, "RowsListView");
    RowsListView->SetSearchVisible(true);
    TListItemAppearance &a = RowsListView->ItemAppearance();
    a.Clear();
    addText(a, "Text", 52, 4, 500, false);
    addText(a, "SupplierText", 52, 28, 300, false);
    addText(a, "PriceRozText", 52, 50, 420, false);
    addText(a, "SummaText", -8, 4, 100, true);
    addText(a, "QuantityText", -8, 28, 180, true);
    addText(a, "PriceText", -8, 50, 200, true);
    addImage(a, "Image", 8, 18);
    a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
    a.SetItemHeight(75);
    a.SetHeaderHeight(TouchHeight);
    v->addWidget(RowsListView, 1);
    RowsSummaLabel = label(QString(), RowsTabItem);
    RowsSummaLabel->setObjectName(QStringLiteral("RowsSummaLabel"));
    v->addWidget(RowsSummaLabel);
    DocToolBar = new QWidget(RowsTabItem);
    DocToolBar->setObjectName(QStringLiteral("DocToolBar"));
    auto *bar = new QHBoxLayout(DocToolBar);
    AddProductButton = touchButton(QStringLiteral("Новая строка"), "AddProductButton", DocToolBar);
    NewProductButton = touchButton(QStringLiteral("Новый товар"), "NewProductButton", DocToolBar);
    bar->addWidget(AddProductButton);
    bar->addWidget(NewProductButton);
    bar->addStretch();
    v->addWidget(DocToolBar);
    MainTabControl->addWidget(RowsTabItem);
    RowsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        if (auto *t = item->Find<TListItemText>(QStringLiteral("Text")))
            if (item->Purpose() == TListItemPurpose::None)
                t->Width = std::max(100.0, RowsListView->LocalRect().width() - 110);
    };
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (!item || item->Purpose() != TListItemPurpose::None || item->Tag < 0 ||
            item->Tag >= int(RestDoc->Rows.size()))
            return;
        m_newRow.reset();
        Row = RestDoc->Rows[item->Tag].get();
        MainTabControl->setCurrentWidget(RowTabItem);
    };
    connect(AddProductButton, &QPushButton::clicked, this, [this] { AddProductButtonClick(); });
    connect(NewProductButton, &QPushButton::clicked, this, [this] { NewProductButtonClick(); });
}

void TNakladForm::buildRowPage()
{
    RowTabItem = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(RowTabItem);
    v->addWidget(label(QStringLiteral("Информация о товаре"), RowTabItem, TTextRole::Title));
    auto *product = new QHBoxLayout;
    ChoiseProductButton = touchButton(QStringLiteral("Выбрать товар"), "ChoiseProductButton", RowTabItem);
    ProductInfoLabel = label(QString(), RowTabItem);
    ProductInfoLabel->setObjectName(QStringLiteral("ProductInfoLabel"));
    product->addWidget(ChoiseProductButton);
    product->addWidget(ProductInfoLabel, 1);
    v->addLayout(product);
    auto *rest = new QHBoxLayout;
    RowCountListBoxItem = label(QString(), RowTabItem);
    RowCountListBoxItem->setObjectName(QStringLiteral("RowCountListBoxItem"));
    PrintLabelButton = touchButton(QStringLiteral("Печать этикеток и ценников"), "PrintLabelButton", RowTabItem);
    rest->addWidget(RowCountListBoxItem, 1);
    rest->addWidget(PrintLabelButton);
    v->addLayout(rest);

    auto editRow = [this](QVBoxLayout *into, const QString &caption, const char *name, QLineEdit *&edit,
                          const QString &keypadPrompt, bool anySep) {
        auto *w = new QWidget(RowTabItem);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(label(caption, w));
        edit = new QLineEdit(w);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumHeight(TouchHeight);
        SetTextRole(edit, TTextRole::Key);
        h->addWidget(edit, 1);
        if (!keypadPrompt.isEmpty()) {
            auto *b = touchButton(QStringLiteral("..."), "", w);
            b->setMinimumWidth(TouchHeight);
            h->addWidget(b);
            QLineEdit *target = edit;
            connect(b, &QPushButton::clicked, this, [target, keypadPrompt, anySep] {
                const std::optional<QString> text = UserInteraction().InputText(keypadPrompt, QString());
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
                    emit target->textEdited(*text);
                }
            });
        }
        into->addWidget(w);
        return w;
    };
    v->addWidget(label(QStringLiteral("Данные о поставке"), RowTabItem, TTextRole::Title));
    editRow(v, QStringLiteral("Количество"), "QuantityEdit", QuantityEdit, QStringLiteral("Введите количество:"), false);
    PricesListBoxGroupHeader = label(QStringLiteral("Цены товара"), RowTabItem, TTextRole::Title);
    v->addWidget(PricesListBoxGroupHeader);
    PriceZakListBoxItem = editRow(v, QStringLiteral("Цена закупочная"), "PriceZakEdit", PriceZakEdit,
                                  QStringLiteral("Введите цену:"), false);
    editRow(v, QStringLiteral("Сумма закупочная"), "SummaEdit", SummaEdit, QString(), false);
    PriceRozListBoxGroupHeader = label(QStringLiteral("Переоценка розничной цены"), RowTabItem, TTextRole::Title);
    v->addWidget(PriceRozListBoxGroupHeader);
    PriceRozListBoxItem = new QWidget(RowTabItem);
    auto *roz = new QVBoxLayout(PriceRozListBoxItem);
    roz->setContentsMargins(0, 0, 0, 0);
    editRow(roz, QStringLiteral("Цена розничная"), "PriceRozEdit", PriceRozEdit,
            QStringLiteral("Введите цену розничную:"), true);
    auto *old = new QHBoxLayout;
    old->addWidget(label(QStringLiteral("Текущая цена:"), PriceRozListBoxItem));
    OldPriceLabel = label(QString(), PriceRozListBoxItem);
    OldPriceLabel->setObjectName(QStringLiteral("OldPriceLabel"));
    old->addWidget(OldPriceLabel, 1);
    roz->addLayout(old);
    editRow(roz, QStringLiteral("Наценка, %:"), "MarginEdit", MarginEdit, QString(), false);
    auto *steps = new QHBoxLayout;
    auto *group = new QButtonGroup(PriceRozListBoxItem);
    group->setExclusive(false);
    const char *names[] = {"KopButton", "TenKopButton", "RubButton", "TenRubButton"};
    const QString texts[] = {QStringLiteral("0.01"), QStringLiteral("0.1"), QStringLiteral("1"), QStringLiteral("10")};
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
            showEditorTexts();
        });
    }
    steps->addStretch();
    roz->addLayout(steps);
    v->addWidget(PriceRozListBoxItem);
    SaveRowButton = touchButton(QStringLiteral("Сохранить"), "SaveRowButton", RowTabItem);
    SaveRowButton->setProperty("role", QStringLiteral("ok"));
    v->addWidget(SaveRowButton, 0, Qt::AlignRight);
    v->addStretch();
    MainTabControl->addWidget(RowTabItem);

    const std::pair<QLineEdit *, int> edits[] = {{QuantityEdit, TRestDocRowEditor::eQuantity},
                                                 {PriceZakEdit, TRestDocRowEditor::ePriceZak},
                                                 {SummaEdit, TRestDocRowEditor::eSumma},
                                                 {PriceRozEdit, TRestDocRowEditor::ePriceRoz},
                                                 {MarginEdit, TRestDocRowEditor::eMargin}};
    for (const auto &[edit, kind] : edits) {
        const int k = kind;
        connect(edit, &QLineEdit::textEdited, this, [this, k](const QString &text) { editorChanged(k, text); });
    }
    connect(ChoiseProductButton, &QPushButton::clicked, this, [this] { ChoiseProductButtonClick(); });
    connect(PrintLabelButton, &QPushButton::clicked, this, [this] {
        if (Row && Row->Product.Cod > 0 && PrintProductLabel)
            PrintProductLabel(Row->Product.Cod, this);
    });
    connect(SaveRowButton, &QPushButton::clicked, this, [this] { SaveRowButtonClick(); });
}

// ---- rows page

int TNakladForm::rowIndex(const TRestDocRow *aRow) const
{
    for (size_t i = 0; i < RestDoc->Rows.size(); ++i)
        if (RestDoc->Rows[i].get() == aRow)
            return int(i);
    return -1;
}

void TNakladForm::ShowDocRows(int SelectIndex)
{
    if (inUpdateRows)
        return;
    inUpdateRows = true;
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{inUpdateRows};
    const int remembered = RowsListView->ItemIndex();
    const bool prices = isWaybill(RestDoc->DocType);
    RowsListView->BeginUpdate();
    RowsListView->Items().Clear();
    TListViewItem *header = RowsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetData(QStringLiteral("Text"), QStringLiteral("Считывайте штрихкод или марку товара"));
    header->Tag = -1;
    for (size_t i = 0; i < RestDoc->Rows.size(); ++i) {
        const TRestDocRow &r = *RestDoc->Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        item->Tag = int(i);
        item->SetData(QStringLiteral("Text"), r.Product.Name());
        item->SetData(QStringLiteral("SupplierText"), r.Product.GetBarcodes());
        item->SetData(QStringLiteral("QuantityText"), QStringLiteral("Кол-во: ") + QString::number(r.Quantity, 'f', 3));
        if (prices) {
            item->SetData(QStringLiteral("SummaText"), money(r.SummaZak()));
            item->SetData(QStringLiteral("PriceText"), QStringLiteral("   Цена: ") + money(r.PriceZak));
            item->SetData(QStringLiteral("PriceRozText"), QStringLiteral("   Цена розн: ") + money(r.PriceRoz) +
                                                              QStringLiteral(" Сумма: ") + money(r.SummaRoz()));
        }
    }
    RowsListView->EndUpdate();
    RowsSummaLabel->setText(RestDocRowsTotalText(RestDoc->Rows));
    const int select = SelectIndex >= 0 ? SelectIndex + 1 : remembered;
    if (select >= 0 && select < RowsListView->ItemCount()) {
        RowsListView->SetItemIndex(select);
        RowsListView->ScrollTo(select);
    }
}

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
    for (size_t i = 0; i < RestDoc->Rows.size(); ++i) {
        TRestDocRow &same = *RestDoc->Rows[i];
        if (same.Product.Cod != aRow->Product.Cod)
            continue;
        same.Quantity += aRow->Quantity;
        DBBackDataModule->RestDocAddRow(RestDoc->Cod, same);
        if (m_newRow.get() == aRow)
            m_newRow.reset();
        return int(i);
    }
    if (aRow->Quantity == 0)
        aRow->Quantity = 1;
    std::unique_ptr<TRestDocRow> owned;
    if (m_newRow.get() == aRow)
        owned = std::move(m_newRow);
    else
        owned = std::make_unique<TRestDocRow>(*aRow);
    TRestDocRow *stored = owned.get();
    RestDoc->Rows.push_back(std::move(owned));
    try {
        DBBackDataModule->RestDocAddRow(RestDoc->Cod, *stored);
    } catch (...) {
        RestDoc->Rows.pop_back();
        throw;
    }
    return int(RestDoc->Rows.size()) - 1;
}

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
    ChoiseProductButtonClick();
}

void TNakladForm::ChoiseProductButtonClick()
{
    if (!Row)
        return;
    TProduct product;
    bool chosen = false;
    if (Row->Product.Cod != 0) {
        product = Row->Product;
        chosen = EditProduct && EditProduct(product, this);
    } else {
        chosen = GetProduct && GetProduct(QStringLiteral("Выберите товар"), product, QString());
    }
    if (isVisible())
        takeScanner();
    if (chosen)
        SetRowProduct(product);
}

void TNakladForm::NewProductButtonClick()
{
    if (RestDoc->Accepted || !CreateProduct)
        return;
    newRow();
    TRestDocRow *row = Row;
    CreateProduct(
        row->Product,
        [this, row] {
            takeScanner();
            // Another row may have become current meanwhile.
            if (Row != row)
                return;
            try {
                DBKassaDataModule->SaveProduct(row->Product, false);
            } catch (const std::exception &e) {
                ShowFailure(QStringLiteral("Ошибка сохранения товара: "), e, QStringLiteral("NakladForm"));
                return;
            }
            MainTabControl->setCurrentWidget(RowTabItem);
            if (MainTabControl->currentWidget() == RowTabItem)
                ShowRowInfo();
        },
        [this] { takeScanner(); }, this);
}

void TNakladForm::SetRowProduct(const TProduct &aProduct)
{
    Row->Product = aProduct;
    try {
        DBKassaDataModule->LoadProductPrices(Row->Product);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка чтения цен товара: "), e, QStringLiteral("NakladForm"));
    }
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
            RowCountListBoxItem->setText(QStringLiteral("Остаток: ") + quantity3(rest));
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка чтения остатка: "), e, QStringLiteral("NakladForm"));
        }
    }
    m_editor = std::make_unique<TRestDocRowEditor>(*Row);
    m_editor->Load(Options->RestDocPriceRoundTo());
    OldPriceLabel->setText(money(Row->Product.Price));
    showEditorTexts();
    const bool prices = isWaybill(RestDoc->DocType);
    PricesListBoxGroupHeader->setVisible(prices);
    PriceZakListBoxItem->setVisible(prices);
    PriceRozListBoxGroupHeader->setVisible(RestDoc->DocType == rdtTTNPlus);
    PriceRozListBoxItem->setVisible(RestDoc->DocType == rdtTTNPlus);
    SaveRowButton->setVisible(!RestDoc->Accepted);
    ChoiseProductButton->setEnabled(!RestDoc->Accepted);
    QuantityEdit->setFocus();
}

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
        UserInteraction().Message(QStringLiteral("Укажите товар"));
        return;
    }
    // The editor's rules see the edits as they are now.
    m_editor->QuantityChanged(QuantityEdit->text());
    const QString error = m_editor->Apply(RestDoc->DocType);
    if (!error.isEmpty()) {
        UserInteraction().Message(error);
        QuantityEdit->setFocus();
        return;
    }
    try {
        SaveDocRow(Row);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения строки: "), e, QStringLiteral("NakladForm"));
        return;
    }
    Row = nullptr;
    m_editor.reset();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// ---- scanning and keys

void TNakladForm::onReceiveData(const QString &aData)
{
    LastMark.clear();
    QWidget *page = MainTabControl->currentWidget();
    if (page != RowsTabItem && page != RowTabItem)
        return;
    if (page == RowsTabItem && RestDoc->Accepted)
        return;
    if (page == RowTabItem && (!Row || RestDoc->Accepted))
        return;
    try {
        TStockScan scan(*DBKassaDataModule);
        TProduct product;
        const QString error = scan.Find(aData, product, [this](const QString &code, TProduct &chosen) {
            const bool ok = GetProduct && GetProduct(QStringLiteral("Выберите товар из списка"), chosen, code);
            if (isVisible())
                takeScanner();
            return ok;
        });
        if (!error.isEmpty()) {
            UserInteraction().Message(error);
            return;
        }
        if (scan.Cancelled())
            return;
        if (page == RowTabItem) {
            // Quantity and prices of the row stay.
            Row->Product = product;
            ShowRowInfo();
            return;
        }
        TRestDocRow row;
        row.Product = product;
        row.Quantity = product.Weight && scan.Weight() > 0 ? scan.Weight() : 1;
        DBKassaDataModule->LoadProductPrices(row.Product);
        row.PriceZak = row.Product.ProductPrices.Price0;
        row.PriceRoz = row.Product.Price;
        const int index = SaveDocRow(&row);
        ShowDocRows(index);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка обработки кода: "), e, QStringLiteral("NakladForm"));
    }
}

void TNakladForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    if (key == vk::Escape || key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
        return;
    }
    if (key == vk::Return) {
        Key = 0;
        KeyChar = QChar();
        if (!LastMark.isEmpty())
            onReceiveData(LastMark);
        else if (inChoice && MainTabControl->currentWidget() == StartTabItem)
            OkButtonClick();
        return;
    }
    if (key == vk::Insert && Shift.testFlag(Qt::ShiftModifier)) {
        Key = 0;
        onReceiveData(GetClipboardText());
        return;
    }
    if (!ch.isNull() && key == 0 && ch.isPrint()) {
        KeyChar = QChar();
        LastMark += ch;
    }
}
