/*
 * Edits the barcodes and EGAIS alcohol codes of the card, looks up a name for it in the cloud,
 * picks its group and prints its label. The handlers that change codes by hand first ask
 * canEditBarcodes, then change the lists in fProduct, and UpdateBarcodes or refillAlcCodes
 * rebuilds the visible list from there. A visible list is therefore a copy: a change made only to
 * its items would be lost at the next refill. The cloud answer arrives later through a callback,
 * which writes the name into the edit and the product type and alcohol codes into fProduct.
 */
#include "catalog/ui/producteditframe.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/productnames.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "core/ui/flowlayout.h"
#include "core/ui/modalloop.h"
#include "catalog/ui/printlabelsform.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "core/utils.h"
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

// The barcodes and alcohol codes of the card, the cloud look-up, the group pickers and label printing.

void TProductEditFrame::UpdateBarcodes()
{
    BarcodesListView->BeginUpdate();
    BarcodesListView->Items().Clear();
    for (const QString &b : fProduct->Barcodes)
        BarcodesListView->Items().Add()->SetText(b);
    BarcodesListView->EndUpdate();
    // The edits are tested, not the product, so a name that is typed but not yet read back already
    // prevents the automatic look-up. UpdateProductInfo must therefore fill both name edits before
    // it calls this method.
    if (ShortNameEdit->text().isEmpty() && FullNameEdit->text().isEmpty())
        UpdateFromCloud();
}

// The items are built anew from fProduct, so whoever changes AlcCodes has to call this afterwards,
// as the cloud callback does too.
void TProductEditFrame::refillAlcCodes()
{
    AlcCodesListView->BeginUpdate();
    AlcCodesListView->Items().Clear();
    for (const QString &c : fProduct->AlcCodes)
        AlcCodesListView->Items().Add()->SetText(c);
    AlcCodesListView->EndUpdate();
}

void TProductEditFrame::AddBarcodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    const auto text = UserInteraction(this).InputText(QStringLiteral("Введите новый штрихкод:"), QString());
    // A cancelled dialog gives no value and a blank entry trims to nothing; both leave the card as
    // it was.
    if (!text || text->trimmed().isEmpty())
        return;
    fProduct->AddBarcode(text->trimmed());
    UpdateBarcodes();
}

void TProductEditFrame::EditBarcodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    const int index = BarcodesListView->ItemIndex();
    if (index < 0 || index >= BarcodesListView->ItemCount())
        return;
    const QString old = BarcodesListView->Items().Item(index)->Text();
    const auto text = UserInteraction(this).InputText(QStringLiteral("Изменить штрихкод:"), old);
    if (!text || text->trimmed().isEmpty() || text->trimmed() == old)
        return;
    const QString code = text->trimmed();
    // The entry is located by its text and not by the row number, so the change hits the right
    // code even if row and position in Barcodes differ. A code that is no longer there gives -1
    // and nothing changes.
    const qsizetype at = fProduct->Barcodes.indexOf(old);
    if (at < 0)
        return;
    // A code the card has already only loses the old entry.
    if (fProduct->Barcodes.contains(code))
        fProduct->Barcodes.removeAt(at);
    else
        fProduct->Barcodes[at] = code;
    UpdateBarcodes();
}

void TProductEditFrame::DeleteBarcodesButtonClick()
{
    if (!canEditBarcodes())
        return;
    QStringList checked;
    for (int i = 0; i < BarcodesListView->ItemCount(); ++i)
        if (BarcodesListView->Items().Item(i)->Checked())
            checked << BarcodesListView->Items().Item(i)->Text();
    if (checked.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Для удаления штрихкода сначала выберите его из списка"));
        return;
    }
    // The answer is the index of the pressed button: 0 is OK, so every other result keeps the
    // barcodes.
    if (UserInteraction(this).Question(QStringLiteral("Удалить выбранные штрихкоды?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // removeAll takes out every entry with that text, so a code held twice disappears with one
    // checked row.
    for (const QString &c : checked)
        fProduct->Barcodes.removeAll(c);
    UpdateBarcodes();
}

void TProductEditFrame::CreateBarcodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    // The barcode is built from Cod, which is still 0 on a card that was not stored. Such a card
    // is saved first, and a refused save ends the creation.
    if (fProduct->Cod == 0 && !SaveProduct())
        return;
    int64_t n = fProduct->Cod;
    // Counting starts at the card's own Cod and goes up while the database knows the resulting
    // code. With Cod 57 and the codes for 57 and 58 taken, the card gets the one for 59. Only n
    // moves; Cod itself stays 57.
    QString code = MakeEAN13(Options->ProductBarcodePrefix(), n);
    while (DBKassaDataModule->GetBarcodeCount(code) > 0)
        code = MakeEAN13(Options->ProductBarcodePrefix(), ++n);
    fProduct->AddBarcode(code);
    UpdateBarcodes();
}

void TProductEditFrame::UpdateFromCloudButtonClick()
{
    if (Options->UseCloudSprav() && !fProduct->Barcodes.isEmpty())
        UpdateFromCloud();
    else
        UserInteraction(this).Message(QStringLiteral("Добавьте штрихкод товару, для поиска наименования по штрихкоду"));
}

void TProductEditFrame::UpdateFromCloud()
{
    if (!Options->UseCloudSprav())
        return;
    QString barcode;
    // The first valid EAN that does not start with 2 is asked for. The EAN standard leaves numbers
    // beginning with 2 to in-store use, so a shared directory cannot name them. With an internal
    // 2... code first and a valid 460... code second, the second is sent; with internal codes
    // alone nothing is requested.
    for (const QString &b : fProduct->Barcodes)
        if (IsValidEAN(b) && !b.startsWith(u'2')) {
            barcode = b;
            break;
        }
    if (barcode.isEmpty())
        return;
    // The request runs in the background, so the button gives way to the progress indicator until
    // the callback comes. The callback keeps the button hidden; UpdateProductInfo shows it again.
    GetProductInfoCalloutPanel->setVisible(true);
    GetProductInfoLabel->setText(QStringLiteral("Запрос наименования"));
    UpdateFromCloudButton->setVisible(false);
    GetProductInfoIndicator->setVisible(true);
    // Bound to this frame: a frame freed meanwhile receives nothing.
    TGetProductInfoThread::Start(barcode, this, [this](bool found, const TCloudProductInfo &info) {
        UpdateFromCloudButton->setVisible(false);
        GetProductInfoIndicator->setVisible(false);
        if (found) {
            ShortNameEdit->setText(info.name);
            // The kind buttons have to follow the product type here, because SetProductData reads
            // the kind from the buttons and would otherwise put the old one back. The name needs
            // no such step: it goes into its edit and reaches the product with the next
            // SetProductData.
            if (info.productType == 2) {
                fProduct->SetProductType(ptBeer);
                fProduct->AddAlcCodes(info.AlcCodes);
                NoAMButton->setChecked(true);
                NotAlcButton->setChecked(false);
                AlcButton->setChecked(false);
                applyKind();
                refillAlcCodes();
            }
            GetProductInfoLabel->setText(QStringLiteral("Наименование получено"));
        } else {
            GetProductInfoLabel->setText(QStringLiteral("Нет данных или связи с сервером"));
        }
    });
}

// Serves both kinds of card: parent selects the dialog title and the label of a group card,
// otherwise those of a goods item. The choice goes straight into fProduct, since SetProductData
// does not read the group from the controls.
void TProductEditFrame::pickGroup(bool parent)
{
    TProduct group;
    auto *picker = new TKassaSpravForm(window());
    if (!picker->GetGroupProduct(parent ? QStringLiteral("Выберите группу") : QStringLiteral("Выберите группу товара"),
                                 group, QString()))
        return;
    fProduct->GroupCod = group.Cod;
    fProduct->GroupName = group.ShortName;
    (parent ? GroupGroupNameLabel : GroupNameLabel)->setText(group.ShortName);
}

void TProductEditFrame::ShowEGAISProductName(const QString &alcCode)
{
    // Cleared before the look-up, so a code the reference cannot load does not leave the previous
    // product's name standing.
    EGAISProductNameLabel->clear();
    TEGAISProduct egais;
    if (CatalogEGAISReference().LoadProduct(alcCode, egais))
        EGAISProductNameLabel->setText(QStringList{egais.FullName, egais.Capacity, egais.AlcVolume, egais.Producer.ShortName}
                                           .join(u' ')
                                           .trimmed());
}

void TProductEditFrame::AddAlcCodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    TEGAISProduct egais;
    // A product picked without an alcohol code has nothing to add and counts as no choice.
    if (!CatalogEGAISReference().PickProduct(window(), egais, true) || egais.AlcCod.isEmpty())
        return;
    fProduct->AddAlcCode(egais.AlcCod);
    refillAlcCodes();
}

void TProductEditFrame::DeleteAlcCodesButtonClick()
{
    if (!canEditBarcodes())
        return;
    QStringList checked;
    for (int i = 0; i < AlcCodesListView->ItemCount(); ++i)
        if (AlcCodesListView->Items().Item(i)->Checked())
            checked << AlcCodesListView->Items().Item(i)->Text();
    if (checked.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Для удаления кода ЕГАИС сначала выберите его из списка"));
        return;
    }
    if (UserInteraction(this).Question(QStringLiteral("Удалить выбранные коды?"), {QStringLiteral("OK"), QStringLiteral("Отмена")})
        != 0)
        return;
    for (const QString &c : checked)
        fProduct->AlcCodes.removeAll(c);
    refillAlcCodes();
}

void TProductEditFrame::EditAlcCodeButtonClick()
{
    if (!canEditBarcodes())
        return;
    const int index = AlcCodesListView->ItemIndex();
    if (index < 0 || index >= AlcCodesListView->ItemCount())
        return;
    const QString old = AlcCodesListView->Items().Item(index)->Text();
    const auto text = UserInteraction(this).InputText(QStringLiteral("Изменить алкокод:"), old);
    if (!text || text->trimmed().isEmpty())
        return;
    // Found by the old text, as with barcodes; if the code is gone, the list is only redrawn.
    const qsizetype at = fProduct->AlcCodes.indexOf(old);
    if (at >= 0)
        fProduct->AlcCodes[at] = text->trimmed();
    refillAlcCodes();
}

void TProductEditFrame::ChoiseEGAISButtonClick()
{
    if (!canEditBarcodes())
        return;
    TEGAISProduct egais;
    if (!CatalogEGAISReference().PickProduct(window(), egais, true))
        return;
    // Typed values must be in fProduct before the EGAIS data is merged, because UpdateProductInfo
    // then refills the controls from it and would wipe whatever had not been read back.
    SetProductData();
    FillProductFromEGAIS(*fProduct, egais, false, true);
    UpdateProductInfo();
}

void TProductEditFrame::PrintLabelsButtonClick()
{
    // The labels show the stored card.
    if (!SaveProduct() || fProduct->Cod <= 0)
        return;
    // Reached only with a stored card, since the form is given nothing but its Cod; a cancelled
    // save opens no form.
    auto *labels = new TPrintLabelsForm(*DBKassaDataModule, window());
    labels->PrintProduct(fProduct->Cod, 1);
    RunModal(labels);
}
