/*
 * Copies the card between fProduct and the controls and stores it after its checks.
 * UpdateProductInfo and SetProductData mirror each other: a shift of an index or a field skipped
 * in one has its counterpart in the other, so the two must be changed together. Group cards use
 * their own few controls and leave both methods early. SaveProduct always reads the controls
 * first, then validates, asks the user about missing codes and writes to the database; a false
 * result means that nothing was written.
 */
#include "catalog/ui/producteditframe.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/productnames.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/application.h"
#include "core/ui/flowlayout.h"
#include "core/ui/modalloop.h"
#include "catalog/ui/printlabelsform.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "core/valuelimits.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "services/getproductinfothread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// The card's fields filled from the product and read back into it, and the save.

namespace {

// Four decimals are printed, then trailing zeros and the point are cut: 12.5 goes from 12.5000 to
// 12.5, and 100 from 100.0000 to 100. The zeros of 100 survive because the loop stops once the
// point is gone. Anything that rounds to zero at four decimals, such as 0.00004, shows as 0.
QString plain(double v)
{
    QString s = QString::number(v, 'f', 4);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// Text that does not parse leaves the field at its old value, so a typing error does not reset a
// stored number.
void readDouble(const QLineEdit *edit, double &field)
{
    double v = 0;
    if (TryStrToFloatAnySep(edit->text().trimmed(), v))
        field = v;
}

// Keeps the old amount on unreadable text, like readDouble. The minimum price does not go through
// here, since there unreadable text has to mean no minimum.
void readMoney(const QLineEdit *edit, Currency &field)
{
    Currency v;
    if (TryStrToCurrAnySep(edit->text().trimmed(), v))
        field = v;
}

} // namespace

void TProductEditFrame::UpdateProductInfo()
{
    TProduct &p = *fProduct;
    ShortNameEdit->setText(p.ShortName);
    const bool group = p.itsGroup;
    // Each tab button carries its page in the tabPage property. A group card shows just the button
    // of GroupTabItem, a goods card all the others.
    for (QPushButton *b : m_tabButtons) {
        const QObject *page = b->property("tabPage").value<QObject *>();
        b->setVisible(page == GroupTabItem ? group : !group);
    }
    KindButtons->setVisible(!group);
    m_priceRow->setVisible(!group);
    QString info = p.Imported ? QStringLiteral("Создан обменом с ТУ / ") : QString();
    info += QStringLiteral("Изменен: ") + p.LastEditDate.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (Options->UseSync() && !p.ObjectId.isEmpty())
        info += QStringLiteral(" CloudID: ") + p.ObjectId;
    SyncDataLabel->setText(info);
    RestsLabel->setVisible(!group && Options->RestsControlType() > 0);
    // Groups end here, so the goods controls are not refilled and may still hold the previous
    // card. Code that reads them has to check itsGroup first, as SetProductData and NewCardTyped
    // do.
    if (group) {
        GetProductInfoCalloutPanel->setVisible(false);
        GroupRestrictDiscountSwitch->setChecked(p.RestrictDiscount);
        GroupMaxDiscountProcEdit->setText(plain(p.MaxDiscountProc));
        GroupMarginEdit->setText(plain(p.MarginProc));
        // Index 0 of the combo box stands for SNO -1, hence the shift by one: SNO 0 selects index
        // 1, and SetProductData subtracts the one again.
        GroupSNOComboBox->setCurrentIndex(p.SNO + 1);
        GroupGroupNameLabel->setText(DBKassaDataModule->GetGroupName(p.GroupCod));
        ShowTab(GroupTabItem);
        ShortNameEdit->setFocus();
        return;
    }
    FullNameEdit->setText(p.FullName);
    ArticleEdit->setText(p.Article);
    CompositionMemo->setPlainText(p.Composition);
    PriceEdit->setText(p.Price.toString(2));
    MinPriceEdit->setText(p.MinPrice.toString(2));
    PriceEdits[0]->setText(p.ProductPrices.Price0.toString(2));
    // The extra prices are filled even while their rows are hidden; SetProductData reads them back
    // only when UseDopPrices is on. Price 0 is outside the loop because it does not depend on that
    // option.
    for (int i = 1; i < 5; ++i) {
        m_priceRows[i]->setVisible(Options->UseDopPrices());
        PriceEdits[i]->setText(p.DopPrice(i).toString(2));
    }
    const TProductTypes kind = p.ProductType();
    NoAMButton->setChecked(kind == ptBeer);
    NotAlcButton->setChecked(kind == ptNotAlcohol);
    AlcButton->setChecked(kind == ptAlcohol);
    applyKind();
    WeightSwitch->setChecked(p.Weight);
    DontUseScaleSwitch->setChecked(p.DontUseScale);
    WeightCodEdit->setText(p.WeightCod > 0 ? QString::number(p.WeightCod) : QString());
    applyWeightRows();
    CapacityEdit->setText(p.Capacity);
    AlcVolumeEdit->setText(p.AlcVolume);
    ProductVCodeEdit->setText(p.ProductVCode);
    ExtCodEdit->setText(p.ExtCod);
    ExchangeCodEdit->setText(p.ExchangeCod);
    HotSwitch->setChecked(p.Hot);
    FreePriceSwitch->setChecked(p.FreePrice);
    ZeroPriceSwitch->setChecked(p.ZeroPrice);
    DontCheckRestsSwitch->setChecked(p.DontCheckRests);
    CustomsDeclarationEdit->setText(p.CustomsDeclaration);
    CountryOfOriginEdit->setText(p.CountryOfOrigin);
    GroupNameLabel->setText(DBKassaDataModule->GetGroupName(p.GroupCod));
    ExpirationDaysEdit->setText(QString::number(p.ExpirationDays));
    // Tara belongs to goods of kind ptNotAlcohol only. For the other kinds the row is hidden and
    // shows 0, the value SetProductData stores for them.
    if (kind != ptNotAlcohol) {
        TaraEdit->setCurrentText(QStringLiteral("0"));
        m_taraRow->setVisible(false);
    } else {
        m_taraRow->setVisible(true);
        TaraEdit->setCurrentText(plain(p.Tara));
    }
    OpenBottleQuantityEdit->setText(plain(p.OpenBottleQuantity));
    MaxDiscountProcEdit->setText(plain(p.MaxDiscountProc));
    MarginEdit->setText(plain(p.MarginProc));
    RestrictDiscountSwitch->setChecked(p.RestrictDiscount);
    {
        const QSignalBlocker block(MarkedTypeComboBox);   // the item type is the card's own
        MarkedTypeComboBox->setCurrentIndex(int(p.MarkedType()));
    }
    // Item types count from 1 and combo rows from 0, so type 1 selects row 0. Type 0 gives index
    // -1, which in Qt means no selection, and SetProductData turns that back into 0.
    ItemTypeComboBox->setCurrentIndex(p.ItemType() - 1);
    DepartmentEdit->setCurrentText(QString::number(p.Department));
    NalogComboBox->setCurrentIndex(p.Nalog);
    AgentComboBox->setCurrentIndex(p.AgentTypeCod);
    SNOComboBox->setCurrentIndex(p.SNO + 1);
    ProducerEdit->setText(p.Producer);
    ShipperLabel->setText(p.ShipperCod > 0 ? p.Shipper.Name() : QStringLiteral("Не указан"));
    GetProductInfoCalloutPanel->setVisible(Options->UseCloudSprav());
    // The button and the indicator are reset before UpdateBarcodes, because that call may start a
    // cloud look-up which hides the one and shows the other. In the reverse order a running
    // request would look idle.
    UpdateFromCloudButton->setVisible(true);
    GetProductInfoIndicator->setVisible(false);
    UpdateBarcodes();
    refillAlcCodes();
    // The handlers test the same right again, so disabling the buttons only shows in advance what
    // would be refused.
    const bool edit = canEditBarcodes();
    AddBarcodeButton->setEnabled(edit);
    DeleteBarcodesButton->setEnabled(edit);
    CreateBarcodeButton->setEnabled(edit);
    EditBarcodeButton->setEnabled(edit);
    for (QPushButton *b : {AddAlcCodeButton, DeleteAlcCodesButton, EditAlcCodeButton, ChoiseEGAISButton})
        b->setEnabled(edit);
    EGAISProductNameLabel->clear();
    ShowTab(ParamsTabItem);
    ShowEGAISSubTab(AlcCodesTabItem);
    ShortNameEdit->setFocus();
}

void TProductEditFrame::SetProductData()
{
    TProduct &p = *fProduct;
    // Applies to a card with an ExchangeCod when the options forbid editing imported goods. The
    // early return leaves names, prices and LastEditDate untouched, whatever the controls contain.
    if (!Options->ExchangeCanEditImportedProduct() && !p.ExchangeCod.isEmpty()) {
        // Goods of the accounting system: only what the shop keeps itself.
        p.ExtCod = ExtCodEdit->text();
        p.Hot = HotSwitch->isChecked();
        if (!p.itsAlc()) {
            double tara = p.Tara;
            // The value is parsed into a local first, so unreadable text does not reach p.Tara.
            if (TryStrToFloatAnySep(TaraEdit->currentText(), tara))
                p.Tara = tara;
        }
        return;
    }
    p.ShortName = ShortNameEdit->text();
    p.LastEditDate = QDateTime::currentDateTime();
    // The group controls are read instead of the goods ones, which UpdateProductInfo does not fill
    // for a group.
    if (p.itsGroup) {
        p.RestrictDiscount = GroupRestrictDiscountSwitch->isChecked();
        readDouble(GroupMaxDiscountProcEdit, p.MaxDiscountProc);
        readDouble(GroupMarginEdit, p.MarginProc);
        if (GroupSNOComboBox->currentIndex() >= 0)
            p.SNO = int8_t(GroupSNOComboBox->currentIndex() - 1);
        return;
    }
    p.FullName = FullNameEdit->text();
    Currency minPrice;
    // Has to be read before the price, which is checked against it. Empty or unreadable text
    // becomes zero, and zero means that no minimum applies.
    p.MinPrice = TryStrToCurrAnySep(MinPriceEdit->text().trimmed(), minPrice) ? minPrice : Currency();
    Currency price;
    if (TryStrToCurrAnySep(PriceEdit->text().trimmed(), price)) {
        // With a minimum of 100 a typed 80 is stored as 100 and the user is told; with a minimum
        // of 0 the 80 is kept. A price equal to the minimum passes without a message.
        if (p.MinPrice > Currency() && price < p.MinPrice) {
            p.Price = p.MinPrice;
            UserInteraction(this).Message(QStringLiteral("Вы пытаетесь установить цену ниже минимальной: ") +
                                      p.MinPrice.toString(2));
        } else {
            p.Price = price;
        }
    }
    readMoney(PriceEdits[0], p.ProductPrices.Price0);
    // With the option off the hidden rows are skipped and the stored extra prices stay as they
    // are.
    if (Options->UseDopPrices()) {
        readMoney(PriceEdits[1], p.ProductPrices.Price1);
        readMoney(PriceEdits[2], p.ProductPrices.Price2);
        readMoney(PriceEdits[3], p.ProductPrices.Price3);
        readMoney(PriceEdits[4], p.ProductPrices.Price4);
    }
    p.Weight = WeightSwitch->isChecked();
    p.DontUseScale = DontUseScaleSwitch->isChecked();
    p.ExtCod = ExtCodEdit->text();
    p.ExchangeCod = ExchangeCodEdit->text();
    p.Article = ArticleEdit->text();
    p.Composition = CompositionMemo->toPlainText();
    p.WeightCod = WeightCodEdit->text().trimmed().isEmpty() ? 0 : WeightCodEdit->text().trimmed().toInt();
    // NoAMButton is tested first and means beer, then AlcButton; with neither checked the card is
    // ptNotAlcohol.
    const TProductTypes kind = NoAMButton->isChecked() ? ptBeer : AlcButton->isChecked() ? ptAlcohol : ptNotAlcohol;
    p.SetProductType(kind);
    // A marked type is kept only for ptNotAlcohol; alcohol, beer and an empty selection all give
    // mtNotMarked, even if the combo box still shows something else.
    p.SetMarkedType(kind != ptNotAlcohol || MarkedTypeComboBox->currentIndex() < 0
                        ? mtNotMarked
                        : TMarkedTypes(MarkedTypeComboBox->currentIndex()));
    // Set after SetProductType and SetMarkedType, so the row chosen by the user has the last word
    // on the item type.
    p.fItemType = ItemTypeComboBox->currentIndex() + 1;
    p.Hot = HotSwitch->isChecked();
    p.Nalog = NalogComboBox->currentIndex();
    bool ok = false;
    // Text that is not a whole number keeps the old department.
    const int department = DepartmentEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        p.Department = department;
    p.FreePrice = FreePriceSwitch->isChecked();
    p.ZeroPrice = ZeroPriceSwitch->isChecked();
    p.DontCheckRests = DontCheckRestsSwitch->isChecked();
    p.Capacity = CapacityEdit->text();
    p.AlcVolume = AlcVolumeEdit->text();
    p.ProductVCode = ProductVCodeEdit->text();
    p.RestrictDiscount = RestrictDiscountSwitch->isChecked();
    p.CustomsDeclaration = CustomsDeclarationEdit->text();
    p.CountryOfOrigin = CountryOfOriginEdit->text();
    // An empty selection is index -1 and is stored as 0.
    p.AgentTypeCod = std::max(0, AgentComboBox->currentIndex());
    // Undoes the shift of UpdateProductInfo: row 0 gives -1, row 1 gives 0. Without a selection
    // the old SNO stays, as -1 would otherwise turn into -2.
    if (SNOComboBox->currentIndex() >= 0)
        p.SNO = int8_t(SNOComboBox->currentIndex() - 1);
    readDouble(MaxDiscountProcEdit, p.MaxDiscountProc);
    readDouble(MarginEdit, p.MarginProc);
    p.Producer = ProducerEdit->text();
    if (kind != ptNotAlcohol) {
        p.Tara = 0;
    } else {
        double tara = p.Tara;
        if (TryStrToFloatAnySep(TaraEdit->currentText(), tara))
            p.Tara = tara;
    }
    readDouble(OpenBottleQuantityEdit, p.OpenBottleQuantity);
    // The flag separates a typed 0, which is stored, from unreadable text, for which toInt also
    // returns 0 and the old number of days is kept.
    bool daysOk = false;
    const int days = ExpirationDaysEdit->text().trimmed().toInt(&daysOk);
    if (daysOk)
        p.ExpirationDays = days;
}

bool TProductEditFrame::NewCardTyped() const
{
    // A card counts as stored once itsNew is off and it has a Cod; unsaved edits to such a card
    // are not reported here.
    if (!fProduct || (!itsNew && fProduct->Cod > 0))
        return false;
    if (!ShortNameEdit->text().trimmed().isEmpty())
        return true;
    if (fProduct->itsGroup)
        return false;
    // The price has to be above zero, because UpdateProductInfo writes 0.00 into the edit for a
    // card without a price and that is not something the user typed.
    Currency price;
    return !FullNameEdit->text().trimmed().isEmpty()
           || (TryStrToCurrAnySep(PriceEdit->text().trimmed(), price) && price > Currency());
}

bool TProductEditFrame::SaveProduct()
{
    // Comes before all checks, since they test the product and not the controls.
    SetProductData();
    TProduct &p = *fProduct;
    if (p.Name().isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Введите наименование товара"));
        ShortNameEdit->setFocus();
        return false;
    }
    // A price exactly at MaxPrice is accepted. Groups skip the test because they have no price of
    // their own on the card.
    if (!p.itsGroup && (p.Price > ValueLimits::MaxPrice || p.MinPrice > ValueLimits::MaxPrice)) {
        UserInteraction(this).Message(ValueLimits::PriceTooLarge());
        PriceEdit->setFocus();
        return false;
    }
    // Cod 0 limits this to goods being created; existing goods of a type that may no longer be
    // created can still be saved.
    if (!p.itsGroup && p.Cod == 0 && !Options->isProductTypeCreateAccepted(int(p.ProductType()))) {
        UserInteraction(this).Message(QStringLiteral("Данный тип товара не разрешено создавать настройками программы"));
        return false;
    }
    // On the program's end nobody answers: the card is stored as it is, the
    // EGAIS picker left unopened and a missing barcode taken as agreed.
    const bool closing = ProgramClosing();
    // Asked only for beer without an alcohol code while both EGAIS and the sending of beer are
    // switched on. The picker changes the product behind p in place, so the reference stays valid
    // for the steps below.
    if (!p.itsGroup && p.itsBeer() && p.AlcCodes.isEmpty() && Options->UseEGAIS() && Options->SendBeerInEGAIS()) {
        if (closing)
            Log().Info(QStringLiteral("Пивной товар сохранен без кода ЕГАИС: ") + p.Name(), QStringLiteral("SaveProduct"));
        else if (UserInteraction(this).Question(
                     QStringLiteral("Внимание!\r\nДля товара не указан код в ЕГАИС. Необходимо указать товар в ЕГАИС, чтобы "
                                    "происходило автоматическое списание остатка из ЕГАИС.\r\nВыбрать товар из справочника "
                                    "ЕГАИС сейчас?"),
                     {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0)
            ChoiseEGAISButtonClick();   // saving goes on either way
    }
    // Weighed goods and cards already stored are not asked. Unlike the EGAIS question, Cancel
    // stops the save here and returns the user to the card.
    if (!p.itsGroup && p.Cod == 0 && !p.Weight && p.Barcodes.isEmpty()) {
        if (closing)
            Log().Info(QStringLiteral("Товар сохранен без штрихкода: ") + p.Name(), QStringLiteral("SaveProduct"));
        else if (UserInteraction(this).Question(
                     QStringLiteral("Внимание!\r\nДля товара не указан ШТРИХКОД.\r\nДля добавления штрихкода считайте "
                                    "штрихкод на закладке Штрихкоды.\r\nЗавершить редактирование товара без указания "
                                    "штрихкода?"),
                     {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
            return false;
    }
    // The card itself goes first: CreateBarcodeButtonClick and PrintLabelsButtonClick count on a
    // new card having its Cod after this method, and prices and alcohol codes are then written for
    // the stored card. Groups have neither.
    DBKassaDataModule->SaveProduct(p, true);
    if (!p.itsGroup) {
        DBKassaDataModule->SaveProductPrices(p);
        DBKassaDataModule->SaveProductAlcCodes(p);
    }
    // Together with the Cod this makes NewCardTyped return false, so leaving the card no longer
    // counts as losing input.
    itsNew = false;
    return true;
}
