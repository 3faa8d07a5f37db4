/*
 * Edits named lists of goods on the two tabs of the base list form: one shows the stored lists,
 * the other the entries of the opened one. EditItem loads a list into ProductList, the buttons and
 * the PLU field change that object in memory, and SaveItem writes it back through
 * DBKassaDataModule. Rows of ProductsListView are built lazily from ProductList.PLUList in the
 * same order, so a row's index is also its entry's index. Code that adds, removes or renumbers
 * entries must therefore call redrawEntries afterwards.
 */
#include "catalog/ui/productlistsform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/log.h"
#include "report/reportdatamodule.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 48;
// Extra height below the visible area that addEntryRows still fills, so the last built row reaches
// past the lower edge.
constexpr double FillReserve = 10;

QPushButton *barButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // Without focus on click, a press on the bar leaves the keyboard focus where it was, for
    // example in the PLU field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(RowHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

QString errorText(const std::exception &e)
{
    // The message bytes are taken as UTF-8, so Cyrillic text in an exception reaches the log and
    // the dialog intact.
    return QString::fromUtf8(e.what());
}

} // namespace

TProductListsForm::TProductListsForm(QWidget *parent) : TBaseListForm(parent)
{
    setObjectName(QStringLiteral("ProductListsForm"));
    HeaderLabel->setText(QStringLiteral("Списки товаров"));
    ListQuery.SetConnection(&DBKassaDataModule->KassaDatabase);
    // AddListItem reads Cod and Name by these column names, so the two have to change together.
    ListQuery.SetSQL(QStringLiteral("select Cod, Name from ProductPLUListTypes order by OrderNum, Name"));
    ItemsListView->ItemAppearance().SetItemHeight(60);
    if (auto *text = ItemsListView->ItemAppearance().FindT<TListItemText>(QStringLiteral("Text"))) {
        text->Font = ItemsListView->font();
        text->Font.setPointSize(TextPointSize(TTextRole::Title));
        text->Font.setBold(true);
    }
    TopLabel = new QLabel(QStringLiteral("Выберите или создайте список"), ListTabItem);
    SetTextRole(TopLabel, TTextRole::Title);
    TopLabel->setContentsMargins(10, 6, 10, 0);
    // insertWidget belongs to the box layout and not to QLayout, hence the cast; it holds only
    // while the base form gives this tab a QVBoxLayout. Index 0 puts the label above the list.
    static_cast<QVBoxLayout *>(ListTabItem->layout())->insertWidget(0, TopLabel);

    // The item page: name and flag, the entries' tool bar, the entries.
    ItemListBox->hide();
    // This page takes the place of the hidden ItemListBox, as the entries need a list of their own
    // and not a column of captioned fields.
    auto *page = new QWidget(ItemTabItem);
    ItemTabItem->layout()->addWidget(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 6, 10, 6);
    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Наименование  списка"), page);
    SetTextRole(nameLabel, TTextRole::Body);
    NameEdit = new QLineEdit(page);
    NameEdit->setPlaceholderText(QStringLiteral("Наименование"));
    NameEdit->setMinimumHeight(RowHeight);
    SetTextRole(NameEdit, TTextRole::Body);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(NameEdit, 1);
    layout->addLayout(nameRow);
    ShowInKassaCheckBox = new QCheckBox(QStringLiteral("Отображать список в режиме касса"), page);
    ShowInKassaCheckBox->setMinimumHeight(RowHeight);
    SetTextRole(ShowInKassaCheckBox, TTextRole::Body);
    layout->addWidget(ShowInKassaCheckBox);
    auto *bar = new QHBoxLayout;
    AddProductButton = barButton(QStringLiteral("Добавить"), page);
    RenumberButton = barButton(QStringLiteral("Пронумеровать"), page);
    LoadButton = barButton(QStringLiteral("Загрузить"), page);
    PluEnterLayout = new QWidget(page);
    auto *plu = new QHBoxLayout(PluEnterLayout);
    plu->setContentsMargins(0, 0, 0, 0);
    auto *pluLabel = new QLabel(QStringLiteral("PLU:"), PluEnterLayout);
    SetTextRole(pluLabel, TTextRole::Body);
    PluEnterEdit = new QLineEdit(PluEnterLayout);
    PluEnterEdit->setMinimumHeight(RowHeight);
    PluEnterEdit->setMaximumWidth(140);
    SetTextRole(PluEnterEdit, TTextRole::Body);
    plu->addWidget(pluLabel);
    plu->addWidget(PluEnterEdit);
    ClearButton = barButton(QStringLiteral("Очистить"), page);
    ClearButton->setProperty("role", QStringLiteral("danger"));
    PrintButton = barButton(QStringLiteral("Печать"), page);
    for (QWidget *w : {static_cast<QWidget *>(AddProductButton), static_cast<QWidget *>(RenumberButton),
                       static_cast<QWidget *>(LoadButton), PluEnterLayout})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(ClearButton);
    bar->addWidget(PrintButton);
    layout->addLayout(bar);

    ProductsListView = new TListView(page);
    ProductsListView->setObjectName(QStringLiteral("ProductsListView"));
    // Options may still be null here, in which case the non-classic style is chosen.
    ProductsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    TListItemAppearance &look = ProductsListView->ItemAppearance();
    look.SetItemHeight(60);
    // The default drawables go first, since rows are composed only of the ones added below. Their
    // names are keys: addEntryRows fills them through SetData, and the click and resize handlers
    // look them up by the same strings.
    look.Clear();
    const QFont base = ProductsListView->font();
    TListItemText *pluText = look.AddText(QStringLiteral("PLUText"));
    pluText->Width = 77;
    pluText->Height = 50;
    pluText->PlaceOffset = QPointF(0, 5);
    pluText->Font = base;
    pluText->Font.setPointSize(TextPointSize(TTextRole::Key));
    pluText->Font.setBold(true);
    TListItemText *name = look.AddText(QStringLiteral("NameText"));
    name->Width = 441;
    name->Height = 36;
    // The name starts one pixel right of the 77 wide PLU column. It takes the upper 36 pixels, and
    // code and price share the line below, 36 + 22 = 58, which fits the row height of 60.
    name->PlaceOffset = QPointF(78, 0);
    name->Font = base;
    name->Font.setPointSize(TextPointSize(TTextRole::Title));
    name->Trimming = TTextTrimming::Character;
    TListItemText *code = look.AddText(QStringLiteral("CodeText"));
    code->Width = 300;
    code->Height = 22;
    code->PlaceOffset = QPointF(78, 36);
    code->Font = base;
    code->Font.setPointSize(TextPointSize(TTextRole::Caption));
    TListItemText *price = look.AddText(QStringLiteral("PriceText"));
    price->Width = 200;
    price->Height = 22;
    price->Align = TListItemAlign::Trailing;
    price->TextAlign = TListItemAlign::Trailing;
    // Shifted left from the trailing edge by 140, the price clears the 120 wide delete button and
    // leaves a gap of 20.
    price->PlaceOffset = QPointF(-140, 36);
    price->Font = base;
    price->Font.setPointSize(TextPointSize(TTextRole::Body));
    price->Font.setBold(true);
    TListItemTextButton *del = look.AddTextButton(QStringLiteral("DeleteImage"));
    del->Width = 120;
    del->Height = 50;
    del->Align = TListItemAlign::Trailing;
    del->VertAlign = TListItemAlign::Center;
    del->Font = base;
    del->Font.setPointSize(TextPointSize(TTextRole::Body));
    del->Text = QStringLiteral("Удалить");
    layout->addWidget(ProductsListView, 1);

    // Each paint may find free space after a scroll or a resize, so this is where further rows get
    // built.
    ProductsListView->OnPainting = [this](QObject *) { addEntryRows(); };
    ProductsListView->OnChange = [this](QObject *) { ProductsListViewChange(); };
    // Only a hit on the delete button counts; clicks on other parts of a row arrive with another
    // object or none. The entry is erased by row index, and the full redraw then brings rows and
    // entries back into step.
    ProductsListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        if (!object || object->Name != QLatin1String("DeleteImage") || index < 0 ||
            index >= int(ProductList.PLUList.size()))
            return;
        ProductList.PLUList.erase(ProductList.PLUList.begin() + index);
        redrawEntries();
    };
    ProductsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        // The name gets what the 78 pixel offset and the 120 pixel button leave, less a gap of 2:
        // a view 640 wide gives 440. Below 200 the width stays at 0 instead of going negative.
        if (auto *text = item->Find<TListItemText>(QStringLiteral("NameText")))
            text->Width = std::max(0, ProductsListView->width() - 200);
    };
    connect(AddProductButton, &QPushButton::clicked, this, [this] { AddProductButtonClick(); });
    connect(RenumberButton, &QPushButton::clicked, this, [this] { RenumberButtonClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(PluEnterEdit, &QLineEdit::textChanged, this, [this] { PluEnterEditChange(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    // currentChanged fires only on a switch, so the caption for the starting tab is set by hand.
    MainTabControlChange();
}

void TProductListsForm::MainTabControlChange()
{
    // In choice mode the caption is left alone, so whatever was put there for the choice survives
    // a tab change.
    if (!inChoice)
        HeaderLabel->setText(OnListTab() ? QStringLiteral("Списки товаров") : QStringLiteral("Список товаров"));
}

// Turns the current record into one row and steps on; false means the query is used up. Tag keeps
// the list's Cod, the key by which it can be opened or deleted.
bool TProductListsForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    TListViewItem *item = ItemsListView->Items().Add();
    item->SetText(ListQuery.FieldByName("Name").toString());
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    ListQuery.Next();
    return true;
}

void TProductListsForm::EditItem(int itemCod)
{
    TBaseListForm::EditItem(itemCod);
    // Emptied before loading, so nothing of the previously opened list remains. With a code of
    // zero or less nothing is loaded and the page starts as a blank list, which is how NewItem
    // uses it.
    ProductList.Clear();
    if (itemCod > 0)
        DBKassaDataModule->LoadProductPLUList(itemCod, ProductList);
    NameEdit->setText(ProductList.Name);
    ShowInKassaCheckBox->setChecked(ProductList.ShowInKassa);
    PluEnterLayout->hide();
    redrawEntries();
}

void TProductListsForm::NewItem()
{
    TBaseListForm::NewItem();
    EditItem(-1);
}

// Stores the edited list and reports success; on false the reason has already been shown. The
// argument is ignored because ProductList itself is what gets saved. The PLU check comes first, so
// a refusal happens before the name and flag are copied from the editors.
bool TProductListsForm::SaveItem(int)
{
    if (!ProductList.CheckPLU()) {
        ShowMessageDialog(QStringLiteral("Ошибка сохранения. PLU-коды должны быть уникальны в списке"), this);
        return false;
    }
    // A list saved with an empty name field gets a general name, so it can still be found and
    // tapped in the list.
    ProductList.Name = NameEdit->text().isEmpty() ? QStringLiteral("Список товаров") : NameEdit->text();
    ProductList.ShowInKassa = ShowInKassaCheckBox->isChecked();
    try {
        DBKassaDataModule->SaveProductPLUList(ProductList);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("ProductLists"));
        ShowMessageDialog(QStringLiteral("Ошибка сохранения:") + errorText(e), this);
        return false;
    }
    return true;
}

bool TProductListsForm::DeleteItem(int itemCod)
{
    // The test order matters: a code that was never stored ends here without asking the user
    // anything. Cancelling also gives false, the same as a failed deletion.
    if (itemCod <= 0 || !ShowOkCancelDialogModal(QStringLiteral("Удалить список?"), this))
        return false;
    try {
        return DBKassaDataModule->DeleteProductPLUList(itemCod);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("ProductLists"));
        ShowMessageDialog(QStringLiteral("Ошибка удаления: ") + errorText(e), this);
        return false;
    }
}

void TProductListsForm::AddProductButtonClick()
{
    TProduct product;
    // With no picker set, or when the user backs out, the list stays as it was.
    if (!onPickProduct || !onPickProduct(TPick::Product, product))
        return;
    TProductPLU *entry = ProductList.Add();
    // The number follows the highest in use and does not fill gaps: with 1, 2 and 7 present the
    // new entry gets 8.
    entry->PLU = ProductList.GetMaxPLU() + 1;
    entry->Product.Assign(product);
    // Cod is set separately after Assign, because the duplicate check in LoadProducts and the
    // row's Tag rely on it.
    entry->Product.Cod = product.Cod;
    redrawEntries();
}

void TProductListsForm::LoadButtonClick()
{
    auto *dialog = new TMyChoiceFromListQuery(QStringLiteral("Выберите вид загрузки"), this, TProc());
    dialog->AddItem(0, QStringLiteral("Загрузить весь справочник"));
    dialog->AddItem(1, QStringLiteral("Загрузить весовой товар"));
    dialog->AddItem(2, QStringLiteral("Загрузить товар в группе"));
    dialog->OKProc = [this, dialog] {
        // Copied now, since the queued call below runs later and must not touch the dialog.
        const int kind = dialog->Index;
        // After the dialog has gone: a group load opens the picker.
        QMetaObject::invokeMethod(this, [this, kind] {
            // Kind 0 calls LoadProducts(false, false) for everything, 1 sets WeightProducts, 2
            // sets GroupProducts. Any other index does nothing.
            if (kind >= 0 && kind <= 2)
                LoadProducts(kind == 2, kind == 1);
        }, Qt::QueuedConnection);
    };
    dialog->ShowDialog();
}

void TProductListsForm::LoadProducts(bool GroupProducts, bool WeightProducts)
{
    int groupCod = 0;
    if (GroupProducts) {
        TProduct group;
        // A group code of zero is what the query gets when no group is wanted, so a pick without a
        // real code stops here instead of loading the whole catalogue.
        if (!onPickProduct || !onPickProduct(TPick::Group, group) || group.Cod <= 0)
            return;
        groupCod = group.Cod;
    }
    // Codes already in the list, kept as a set so that each fetched row is checked without walking
    // all entries again.
    QSet<int> added;
    added.reserve(qsizetype(ProductList.PLUList.size()));
    for (const auto &entry : ProductList.PLUList)
        added.insert(entry->Product.Cod);
    // The listing's rows are the goods records: no second look-up per row.
    int plu = ProductList.GetMaxPLU();
    db::Query q = DBKassaDataModule->GetProductQuery(
        false, false, false, false, 0, false, groupCod, false, QString(),
        WeightProducts ? db::SqlCondition("(Products.Weight=CAST(1 as BOOL))") : db::SqlCondition());
    while (q.next()) {
        const int cod = q["Cod"].toInt();
        // Group records are not goods and are passed over. As the code is also inserted below, a
        // product the query returns twice is added once.
        if (q["itsGroup"].toBool() || added.contains(cod))
            continue;
        added.insert(cod);
        TProductPLU *entry = ProductList.Add();
        // Counted up only after the skip test, so skipped rows leave no gaps: with a highest
        // number of 12, the next two added get 13 and 14.
        entry->PLU = ++plu;
        DBKassaDataModule->LoadQueryProduct(q, entry->Product);
        entry->Product.Cod = cod;
    }
    redrawEntries();
}

// Numbers the entries from 1 in list order, which also removes repeats: 5, 9, 9 becomes 1, 2, 3.
// The old numbers are lost, but the stored list changes only on saving.
void TProductListsForm::RenumberButtonClick()
{
    int n = 0;
    for (auto &entry : ProductList.PLUList)
        entry->PLU = ++n;
    redrawEntries();
}

void TProductListsForm::ClearButtonClick()
{
    ProductList.PLUList.clear();
    redrawEntries();
}

void TProductListsForm::PrintButtonClick()
{
    // A preview handler set by the opener takes precedence, and the local report module is the
    // fallback. Both receive the list's Cod as DocNumber and not the entries held in memory.
    if (onPreviewReport) {
        onPreviewReport(QString::fromLatin1(ReportTemplate), {{QStringLiteral("DocNumber"), ProductList.Cod}});
        return;
    }
    // The register database's preview of the shipped template.
    TReportDataModule report;
    if (!report.LoadReport(QString::fromLatin1(ReportTemplate))) {
        ShowMessageDialog(QStringLiteral("Не найден шаблон отчета ") + QString::fromLatin1(ReportTemplate), this);
        return;
    }
    report.AddVariable(QStringLiteral("DocNumber"), QString::number(ProductList.Cod), QStringLiteral("PLU"));
    report.PrintLoadedReport(true, this);
}

void TProductListsForm::redrawEntries()
{
    ProductsListView->ItemsClearTrue();
    // Has to be reset together with the rows: a leftover count would make addEntryRows skip the
    // first entries, and row indexes would no longer match PLUList.
    m_rowsShown = 0;
    PluEnterLayout->hide();
    addEntryRows();
    ProductsListView->viewport()->update();
}

// Only the rows in view are built; scrolling down builds the next ones.
void TProductListsForm::addEntryRows()
{
    // Adding items can lead to another paint, and OnPainting calls this method again. The flag
    // makes that nested call return at once, so no entry is added twice.
    if (m_adding)
        return;
    m_adding = true;
    const double limit = ProductsListView->LocalRect().height() + FillReserve;
    auto lastBottom = [this] {
        const int count = ProductsListView->ItemCount();
        // An empty view reports -1, which is below any limit, so the first row is built even when
        // the view has no height yet.
        return count == 0 ? -1.0 : ProductsListView->GetItemRect(count - 1).bottom();
    };
    ProductsListView->BeginUpdate();
    // Stops once the last row ends below the limit. With rows of 60 stacked without gaps and a
    // view 300 high the limit is 310: five rows end at 300, so a sixth is added, ends at 360 and
    // stops the loop.
    while (m_rowsShown < ProductList.PLUList.size() && lastBottom() <= limit) {
        const TProductPLU &entry = *ProductList.PLUList[m_rowsShown++];
        TListViewItem *item = ProductsListView->Items().Add();
        item->SetText(entry.Product.Name());
        item->SetData(QStringLiteral("PLUText"), QString::number(entry.PLU));
        item->SetData(QStringLiteral("NameText"), entry.Product.Name());
        item->SetData(QStringLiteral("CodeText"), QStringLiteral("Код товара: ") + QString::number(entry.Product.WeightCod));
        item->SetData(QStringLiteral("PriceText"), entry.Product.Price.toString(2));
        item->Tag = entry.Product.Cod;
    }
    ProductsListView->EndUpdate();
    m_adding = false;
}

void TProductListsForm::ProductsListViewChange()
{
    const int index = ProductsListView->ItemIndex();
    if (index < 0 || index >= int(ProductList.PLUList.size())) {
        PluEnterLayout->hide();
        return;
    }
    PluEnterLayout->show();
    // Without the blocker, filling the field would fire textChanged and PluEnterEditChange would
    // treat it as typing by the user.
    const QSignalBlocker block(PluEnterEdit);
    PluEnterEdit->setText(QString::number(ProductList.PLUList[size_t(index)]->PLU));
}

// Runs on each change of the text and writes the number straight into the selected entry and its
// row. Empty or non-numeric text is ignored, so the entry keeps its last valid number while the
// user retypes. Repeated numbers are accepted here; SaveItem runs the check.
void TProductListsForm::PluEnterEditChange()
{
    const int index = ProductsListView->ItemIndex();
    if (index < 0 || index >= int(ProductList.PLUList.size()))
        return;
    bool ok = false;
    const int plu = PluEnterEdit->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    ProductList.PLUList[size_t(index)]->PLU = plu;
    // Only the one text is replaced. A full redraw would hide the PLU field in the middle of
    // typing.
    ProductsListView->Items().Item(index)->SetData(QStringLiteral("PLUText"), QString::number(plu));
}
