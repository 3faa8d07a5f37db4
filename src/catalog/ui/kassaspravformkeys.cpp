/*
 * Turns key presses, scanned codes and other screens' requests for a product into actions on the
 * goods list or the open card. FormKeyDown moves the selection, gathers typed characters and hands
 * finished text to onReceiveData, which reduces a raw scan to a plain code and puts it into the
 * search box or into the card's product. The pickers store their filters in the form's fields, run
 * the form modally through RunPicker and then load the record named by SelectedProductCod. The
 * fields must be set before RunPicker, since the list's query is built from them.
 */
#include "catalog/ui/kassaspravform.h"

#include "catalog/dbkassadatamodule.h"
#include "core/ui/kassaimages.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/baselistform.h"
#include "core/ui/flowlayout.h"
#include "core/ui/modalloop.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// The keys of the catalogue, the scanner's codes and the pickers other screens call.

namespace {

const db::SqlCondition GroupsOnly(" (CAST(Products.itsGroup as integer)=1) ");

} // namespace

void TKassaSpravForm::setSelection(int index)
{
    ProductsListView->SetItemIndex(index);
    ProductsListView->ScrollTo(index);
}

// Both reference arguments are copied and zeroed before anything else, so the caller gets an empty
// key back whichever branch returns. The order of the tests matters: keys that work on both pages
// come first, and the list navigation is reached only on the list page.
void TKassaSpravForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
        return;
    }
    if (key == vk::Insert && Shift.testFlag(Qt::ShiftModifier)) {
        onReceiveData(GetClipboardText());
        return;
    }
    const bool list = OnListPage();
    if (key == vk::Back) {
        QString text = SearchEdit->text();
        if (!text.isEmpty()) {
            text.chop(1);
            SearchEdit->setText(text);
        }
        return;
    }
    if (key == vk::Return) {
        if (list) {
            const int index = ProductsListView->ItemIndex();
            // With no row selected, Enter treats the typed search text like a scan, so a
            // hand-typed weight barcode or mark is decoded too. With a row selected it acts as a
            // click on it; in tile mode it does nothing then, as a list row there holds several
            // products.
            if (index < 0)
                onReceiveData(SearchEdit->text());
            else if (!InColumns())
                ProductsListViewItemClickEx(index, ProductsListView->Items().Item(index), QString());
        } else {
            // The buffer is emptied before the text is handled, so the next scan starts clean even
            // if this one fails.
            const QString text = InputText;
            InputText.clear();
            if (!text.isEmpty())
                onReceiveData(text);
        }
        return;
    }
    // Printable characters are taken only when they come with a zero key code. The list page shows
    // them in the search box at once, while the card page keeps them in InputText until Enter.
    if (!keyChar.isNull() && key == 0) {
        if (list)
            SearchEdit->setText(SearchEdit->text() + keyChar);
        else
            InputText += keyChar;
        return;
    }
    if (!list) {
        // On the card page the arrows move the pressed goods kind.
        if ((key == vk::Left || key == vk::Right) && ProductEditFrame && !ProductEditFrame->Product().itsGroup)
            ProductEditFrame->StepKind(key == vk::Left);
        return;
    }
    const int count = ProductsListView->ItemCount();
    const int index = ProductsListView->ItemIndex();
    switch (key) {
    case vk::Up:
    case vk::Down:
    case vk::Home:
    case vk::End:
    case vk::Prior: {
        const int to = ListKeyTarget(key, count, index);
        if (to >= 0)
            setSelection(to);
        break;
    }
    case vk::Next: {
        if (count == 0)
            break;
        // Page Down steps five rows and stops at the last one: from 17 of 20 rows it goes to 19.
        // With nothing selected and at least six rows it starts from 5 and lands on 10 of 20; with
        // fewer rows and no selection it does nothing.
        int from = index;
        if (from < 0 && count >= 6) {
            from = 5;
            setSelection(from);
        }
        if (from < 0)
            break;
        setSelection(from + 5 < count ? from + 5 : count - 1);
        break;
    }
    default:
        break;
    }
}

// The code is normalised by its barcode type first and delivered second, so both pages work with
// the same short form. On the card, p refers to the frame's own product: changes go straight into
// it and UpdateProductInfo then shows them.
void TKassaSpravForm::onReceiveData(const QString &aData)
{
    try {
        QString code = aData;
        code.remove(u'\r').remove(u'\n').remove(QChar(0));
        Currency markPrice;
        const TBarcodeType type = GetBarcodeType(code);
        switch (type) {
        case btEAN: {
            const QStringList prefixes =
                Options->ProductWeightBarcodePrefix().split(QRegularExpression(QStringLiteral("[,\\r\\n]+")),
                                                             Qt::SkipEmptyParts);
            for (const QString &prefix : prefixes) {
                // Blank entries are skipped because every code starts with an empty string. The
                // first matching prefix ends the search even when the weight template does not
                // parse; the code then stays as scanned.
                if (!code.startsWith(prefix.trimmed()) || prefix.trimmed().isEmpty())
                    continue;
                QString goodsCode;
                double weight = 0;
                if (ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), code,
                                       Options->ProductWeightBarcodeClearLeadZeros(), goodsCode, weight))
                    code = goodsCode;
                break;
            }
            break;
        }
        case btTobaco: {
            QString gtin;
            ParseTobaccoMark(code, gtin, markPrice);
            code = gtin;
            break;
        }
        case btMark: {
            QString gtin;
            double weight = 0;
            // The weight is parsed along with the GTIN but goes no further; only the GTIN is used
            // below.
            ParseGS1Weight(code, gtin, weight);
            code = gtin;
            break;
        }
        case btAM:
            code = KASSAEGAIS ? KASSAEGAIS->GetAPCodFromAM(code) : TEGAIS().GetAPCodFromAM(code);
            break;
        default:
            break;
        }
        if (OnListPage()) {
            SearchEdit->setText(code);
        } else if (ProductEditFrame && MainTabControl->currentWidget() == InfoTabItem) {
            // What the operator typed on the card stays: taken over before the scan changes it.
            ProductEditFrame->SetProductData();
            TProduct &p = ProductEditFrame->Product();
            // The price read from a tobacco mark fills an empty price only and does not replace
            // one already on the card.
            if (markPrice > Currency() && p.Price == Currency())
                p.Price = markPrice;
            if (IsValidEAN(code))
                p.AddBarcode(code);
            if (type == btTobaco) {
                p.SetMarkedType(mtTobacco);
                p.fItemType = 2;
            } else if (type == btMark && p.MarkedType() == mtNotMarked) {
                // A general mark sets the default marking type only on an unmarked product, so a
                // type chosen earlier survives. A tobacco mark above sets its type regardless.
                p.SetMarkedType(Options->DefaultMarkedType());
            } else if (type == btAM) {
                // A mark of a product the EGAIS reference knows fills the card from it.
                TEGAISProduct egais;
                if (CatalogEGAISReference().LoadProduct(code, egais))
                    FillProductFromEGAIS(p, egais, false, true);
            }
            ProductEditFrame->UpdateProductInfo();
        }
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка обработки ввода:\r\n") + QString::fromUtf8(e.what()));
    }
}

// Shows the form on its list page and blocks until it is closed. Returns true only for a confirmed
// choice with a positive product code.
bool TKassaSpravForm::RunPicker()
{
    MainTabControl->setCurrentWidget(ListTabItem);
    MainTabControlChange();
    ProductsListToolBar->hide();
    m_modalOk = false;
    // The form may be destroyed while the modal loop runs. The guard is therefore tested first in
    // the return expression, before any member is read; callers likewise leave the form's members
    // alone after a false result.
    QPointer<TKassaSpravForm> guard(this);
    RunModal(this);
    return guard && m_modalOk && SelectedProductCod > 0;
}

bool TKassaSpravForm::GetProduct(const QString &aCaption, TProduct &aProduct, bool aOnlyFavorites,
                                 const QString &aSearchText, const db::SqlCondition &aExtFilter, Currency aPriceFilter)
{
    InChoise = true;
    inGroupChoise = false;
    PluListCod = -1;
    onlyFavorites = aOnlyFavorites;
    extFilter = aExtFilter;
    PriceFilter = aPriceFilter;
    m_caption = aCaption;
    {
        const QSignalBlocker block(SearchEdit);   // the first fill comes with the showing
        SearchEdit->setText(aSearchText);
    }
    if (!RunPicker())
        return false;
    // Loading into a local keeps the caller's aProduct unchanged when the load fails.
    TProduct loaded;
    if (!DBKassaDataModule->LoadProduct(SelectedProductCod, loaded))
        return false;
    aProduct = loaded;
    CloseQuery();
    return true;
}

// This variant restricts the choice to one PLU list and clears the extra condition and the price
// filter, so that values from an earlier pick do not narrow it.
bool TKassaSpravForm::GetProduct(const QString &aCaption, TProduct &aProduct, int aPluListCod)
{
    InChoise = true;
    inGroupChoise = false;
    onlyFavorites = false;
    PluListCod = aPluListCod;
    extFilter = db::SqlCondition();
    PriceFilter = Currency();
    m_caption = aCaption;
    if (!RunPicker())
        return false;
    TProduct loaded;
    if (!DBKassaDataModule->LoadProduct(SelectedProductCod, loaded))
        return false;
    aProduct = loaded;
    CloseQuery();
    return true;
}

bool TKassaSpravForm::GetGroupProduct(const QString &aCaption, TProduct &aProduct, const QString &aSearchText)
{
    InChoise = true;
    inGroupChoise = true;
    OperationsButton->hide();
    // The condition goes into the query through extFilter, so the list offers groups only, and the
    // choice is then read with LoadGroup instead of LoadProduct.
    extFilter = GroupsOnly;
    m_caption = aCaption;
    {
        const QSignalBlocker block(SearchEdit);
        SearchEdit->setText(aSearchText);
    }
    if (!RunPicker())
        return false;
    TProduct loaded;
    if (!DBKassaDataModule->LoadGroup(SelectedProductCod, loaded))
        return false;
    aProduct = loaded;
    CloseQuery();
    return true;
}
