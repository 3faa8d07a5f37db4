// Scanned codes become the contents of the input row.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/userrights.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "sale/saleports.h"
#include "sale/saleui.h"
#include "services/getproductinfothread.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// Splits the option text on commas and line breaks, so "21,22" followed by a new line and "23"
// gives three prefixes. Empty pieces have to be dropped: startsWith with an empty string is true
// for any code, and each EAN scan would then be tried as a weight barcode.
QStringList weightPrefixes()
{
    // Compiled once: every scan asks.
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]+"));
    return Options->ProductWeightBarcodePrefix().split(separators, Qt::SkipEmptyParts);
}

// Accepts only text that survives a round trip through a number. "42" parses to 42 and prints as
// "42", so it passes; "007" prints as "7" and is refused, as are signs, letters and values too
// large for qlonglong.
bool isPlainNumber(const QString &code)
{
    bool ok = false;
    const qlonglong n = code.toLongLong(&ok);
    return ok && n >= 0 && QString::number(n) == code;
}

} // namespace

// Copies price and codes from a found product into the current row. The exchange code is
// overwritten on each call, while ExtCod and Barcode are filled only when empty, so what was
// scanned or set earlier survives.
void TSaleController::FillRowFromProduct(const TProduct &Product)
{
    Row->SetPrice(Product.Price);
    if (Row->ExtCod.isEmpty())
        Row->ExtCod = Product.ExtCod;
    Row->ExchangeCod = Product.ExchangeCod;
    const TCard *card = FRList ? FRList->Card() : nullptr;
    // With this discount type the card selects one of the product's additional prices by PriceNum
    // instead of the ordinary price.
    if (card && card->CardType.DiscountType == 1) {
        // The extra prices are loaded into a copy, so the caller's product is not changed by the
        // lookup.
        TProduct priced;
        priced.Assign(Product);
        m_kassa.LoadProductPrices(priced);
        const Currency p = priced.DopPrice(card->CardType.PriceNum);
        // A zero additional price means the ordinary price set above stays.
        if (p > Currency())
            Row->SetPrice(p);
    }
    if (Row->Barcode.isEmpty())
        Row->Barcode = Product.ExtCod;
}

// Tries the code as a weight barcode, discount card, user, alcohol box and then product, in that
// order. False means the scan ends here: it was used for something else, the choice was cancelled
// or nothing was found. True lets the row go on, but does not promise a product; C.Found tells
// that.
bool TSaleController::ProcessBarcode(ScanContext &C)
{
    QString weightCode;
    if (C.CodeKind == btEAN) {
        C.ProductCode.clear();
        for (const QString &prefix : weightPrefixes()) {
            if (!C.Code.startsWith(prefix.trimmed(), Qt::CaseInsensitive))
                continue;
            QString goods;
            double weight = 0;
            if (ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), C.Code,
                                   Options->ProductWeightBarcodeClearLeadZeros(), goods, weight)
                && !goods.isEmpty()) {
                // The goods part replaces the whole scanned code, so the card, user, box and
                // product lookups below all work with it. weightCode keeps a copy to show that the
                // code came from a weight barcode.
                weightCode = goods;
                C.ProductCode = goods;
                C.Code = goods;
                // A zero weight leaves the quantity and the AskQuantity flag as they were; a
                // positive one is final, so the cashier is not asked.
                if (weight > 0) {
                    C.Weight = weight;
                    Row->SetQuantity(weight);
                    C.AskQuantity = false;
                }
            }
            // Only the first matching prefix is tried, even when the template did not parse, in
            // which case the code stays whole.
            break;
        }
    }

    if (Options->UseCards()) {
        TCard card;
        if (m_kassa.LoadCard(C.Code, card, true)) {
            SetCard(C.Code, card);
            ShowInfoMessage(QStringLiteral("Применена карта ") + C.Code);
            return false;
        }
    }
    if (Options->UseUsers() && m_users) {
        TUser user;
        if (m_users->LoadUser(C.Code, user)) {
            m_users->SetUser(user);
            m_ui.SetKassirName(user.name);
            ShowInfoMessage(QStringLiteral("Пользователь сменен: ") + user.name);
            m_ui.ReloadCheckRows(nullptr);
            return false;
        }
    }
    if (Options->UseEGAIS() && m_egaisData && m_egaisData->GetMarksByBoxCount(C.Code) > 0) {
        const QString box = C.Code;
        // The answer may arrive after the controller is gone. QPointer turns null when the object
        // is destroyed, and the callback checks it first.
        QPointer<TSaleController> self(this);
        m_ui.ShowOkCancelDialog(QStringLiteral("Считан штрихкод упаковки алкоголя: ") + box
                                    + QStringLiteral("\r\n Добавить в чек весь алкоголь из упаковки?"),
                                [self, box] {
                                    if (!self || !self->m_egaisData)
                                        return;
                                    // Each mark in the box goes through onReceiveData as if it had
                                    // been scanned separately.
                                    for (const QString &mark : self->m_egaisData->LoadMarksByBox(box))
                                        self->onReceiveData(mark);
                                });
        return false;
    }

    Row->Barcode = C.Code;
    // A row that already has a price or a product keeps it, and only the barcode is updated. An
    // empty code has nothing to look up.
    if (!Row->Price().isZero() || C.Code.isEmpty() || Row->Product.Cod != 0)
        return true;

    TProduct &product = Row->Product;
    // The plain number test matters because toInt drops leading zeros: "007" would be searched as
    // 7 and could match a different product. Such codes go on to the barcode search.
    if (!weightCode.isEmpty() && isPlainNumber(weightCode)) {
        if (m_kassa.FindByWeightCode(weightCode.toInt(), product)) {
            FillRowFromProduct(product);
            C.Found = true;
        }
    }
    if (!C.Found) {
        C.BarcodeCount = m_kassa.GetBarcodeCount(C.Code);
        // One match is taken directly, several open a picker, and none falls through to the
        // external code and then the price.
        if (C.BarcodeCount == 1) {
            m_kassa.FindByBarcode(C.Code, product);
            FillRowFromProduct(product);
            C.Found = true;
        } else if (C.BarcodeCount > 1) {
            if (!m_ui.PickProduct(QStringLiteral("Выберите товар из списка"), C.Code, QString(), QString(), product))
                return false;
            FillRowFromProduct(product);
            C.Found = true;
        } else {
            // A count of zero also stands for "not searched", either because a price search was
            // requested or the option is off, and control moves on to the price branch.
            C.ExtCodeCount = C.ByPrice || !Options->FindProductByExtCod() ? 0 : m_kassa.GetExtCodeCount(C.Code);
            if (C.ExtCodeCount == 1) {
                m_kassa.FindByExtCode(C.Code, product);
                FillRowFromProduct(product);
                C.Found = true;
            } else if (C.ExtCodeCount > 1) {
                if (!m_ui.PickProduct(QStringLiteral("Выберите товар из списка"), QString(), C.Code, QString(), product))
                    return false;
                FillRowFromProduct(product);
                C.Found = true;
            } else {
                // C.ByPrice forces the price search. Otherwise it needs a non-EAN code and the
                // option switched on, so "150" typed by hand can be read as an amount while an EAN
                // is not.
                bool notFound = !C.ByPrice && (C.CodeKind == btEAN || !Options->FindProductByPrice());
                Currency amount;
                if (!notFound && !TryStrToCurrAnySep(C.Code, amount))
                    notFound = true;
                if (!notFound) {
                    amount = amount.round2();
                    C.Price = amount;
                    // A zero amount skips the search and the method still returns true, with
                    // C.Price set and no product found.
                    if (amount > Currency()) {
                        if (m_kassa.GetPriceCount(amount) < 1) {
                            ShowInfoMessage(QStringLiteral("Не найден товар по коду, штрихкоду или цене!"), true, true);
                            NewRow();
                            return false;
                        }
                        if (!m_ui.PickProduct(QStringLiteral("Выберите товар из списка"), QString(), QString(),
                                              amount.toString(2), product))
                            return false;
                        FillRowFromProduct(product);
                        C.Found = true;
                    }
                } else if (!(C.CodeKind == btEAN && Options->CanAddNewProduct())) {
                    ShowInfoMessage(QStringLiteral("Не найден товар по коду или штрихкоду!"), true, true);
                    NewRow();
                    return false;
                }
            }
        }
    }
    // Runs for stored alcohol products only; the first loaded code then becomes the row's code.
    if (product.Cod > 0 && product.ProductType() != ptNotAlcohol)
        m_kassa.LoadProductAlcCodes(product, true);
    if (!product.AlcCodes.isEmpty())
        Row->AlcCode = product.AlcCodes.first();
    if (C.CodeKind == btEAN && Options->CanAddNewProduct())
        product.AddBarcode(C.Code);
    return true;
}

// Checks an excise mark in stages, then ties it to a product. The row gets the mark only after the
// option, duplicate, archive, confirmation and stock checks pass, so a refused mark is never
// written to it.
bool TSaleController::ProcessAlcoMark(ScanContext &C)
{
    const QString &mark = C.Code;
    const TCheckType type = saleType();
    if (!Options->UseEGAIS()) {
        ShowInfoMessage(QStringLiteral("Считан некорректный штрихкод!"), true, true);
        return false;
    }
    if (FRList->isAMPresent(mark)) {
        ShowInfoMessage(QStringLiteral("Эта марка уже присутствует в чеке, сканируйте другую марку!"), true, true);
        return false;
    }
    const bool openBottle = Options->UseOpenBottle();
    const bool withAM = Options->OpenBottleWithAM();
    // The archive is consulted for an open bottle check, for a plain sale when open bottles are
    // off, and, when they are used with marks, for scans not coming from the frames tab. On
    // refusal C.CheckData supplies the check details shown in the dialog.
    if (Options->ValidateAlcoMark()
        && (type == ctOpenBottle || (openBottle && withAM && !C.FromFramesTab) || (!openBottle && type == ctSale))
        && m_markArhiv && !m_markArhiv->ValidateAM(mark, C.CheckData)) {
        const QString text = QStringLiteral("Эта марка уже была ранее списана в другом чеке!");
        ShowInfoMessage(text, true);
        m_ui.ShowMessageDialog(text + QStringLiteral("\r\nСмена-Чек Дата: ") + C.CheckData);
        return false;
    }
    // Shared by the next two checks. Unlike the archive test it ignores the frames tab, and with
    // open bottles on it covers a sale only if they are sold with marks.
    const bool markTypes = type == ctOpenBottle || ((!openBottle || withAM) && type == ctSale);
    // Without the EGAIS data module the mark counts as not confirmed, so the sale is refused
    // rather than let through.
    if (Options->CheckMarkOnSale() && markTypes && !(m_egaisData && m_egaisData->isMarkChecked(mark))) {
        ShowInfoMessage(QStringLiteral("Эта марка не прошла проверку при подтверждении накладных ЕГАИС!"), true, true);
        return false;
    }
    if (Options->RestrictSalesMarksOnShop() && !IsAlcoExciseMark150(mark) && markTypes) {
        const QString fsrarid = Options->FSRARID();
        if (!(m_egaisData && m_egaisData->isMarkInMarkedParty(fsrarid, mark, Options->GetRestsDate(fsrarid, 1)))) {
            ShowInfoMessage(QStringLiteral("Эта марка не числится на помарочном учете! Продажа запрещена администратором"),
                            true, true);
            return false;
        }
    }
    C.AlcCode = m_egais ? m_egais->GetAPCodFromAM(mark) : QString();
    TProduct &product = Row->Product;
    // Without an alcohol code the mark cannot identify a product, so a product or barcode must
    // already be in the row, unless open bottles are in use.
    if (C.AlcCode.isEmpty() && product.Cod == 0 && Row->Barcode.isEmpty() && !openBottle) {
        ShowInfoMessage(QStringLiteral("Не найден товар по марке. Считайте сначала штрихкод товара, а потом марку"), true,
                        true);
        NewRow();
        return false;
    }
    // A mismatch can be detected only when both the mark and the product card have codes. If new
    // products may be added, the mismatch is accepted.
    if (!C.AlcCode.isEmpty() && product.Cod > 0 && !Options->CanAddNewProduct() && !product.AlcCodes.isEmpty()
        && !product.AlcCodes.contains(C.AlcCode)) {
        ShowInfoMessage(QStringLiteral("Код марки не соответствует кодам алкогольной продукции в карточке товара!"), true,
                        true);
        return false;
    }
    Row->AM = mark;
    Row->AlcCode = C.AlcCode;
    product.SetProductType(ptAlcohol);
    // Nothing is left to resolve: either the mark gave no code, or the product is known and
    // already has alcohol codes.
    if (Row->AlcCode.isEmpty() || (product.Cod != 0 && !product.AlcCodes.isEmpty()))
        return true;

    TEGAISProduct reference;
    product.AddAlcCode(C.AlcCode);
    if (m_egaisData)
        m_egaisData->LoadProduct(C.AlcCode, reference);
    if (product.Cod == 0) {
        TProduct found;
        if (m_kassa.FindByAPCode(C.AlcCode, found)) {
            product.Assign(found);
            product.SetProductType(ptAlcohol);
            // A price already in the row is kept. The two codes are then copied separately,
            // because FillRowFromProduct is skipped in that case and never replaces a filled
            // ExtCod.
            if (Row->Price().isZero())
                FillRowFromProduct(product);
            Row->ExtCod = product.ExtCod;
            Row->ExchangeCod = product.ExchangeCod;
            C.Found = true;
        }
    }
    if (product.Cod != 0 || Options->CanAddNewProduct() || (openBottle && withAM && type != ctOpenBottle)) {
        // The EGAIS reference only completes a card lacking a name or producer code. The alcohol
        // type is set again afterwards, so a row with a mark ends up as alcohol whatever the fill
        // assigned.
        if ((product.Name().isEmpty() || product.ProductVCode.isEmpty()) && reference.Cod > 0) {
            FillProductFromEGAIS(product, reference, false, false);
            if (!Row->AM.isEmpty())
                product.SetProductType(ptAlcohol);
        }
        return true;
    }
    ShowInfoMessage(QStringLiteral("Не найден товар по акцизной марке!"), true, true);
    NewRow();
    return false;
}

// Takes the barcode and possibly a price from the tobacco code. The price is settled in order:
// code or product price first, then the minimum. That order matters, since the minimum is compared
// with the final row price.
bool TSaleController::ProcessTobaccoMarkCode(ScanContext &C)
{
    if (FRList->isAMPresent(C.Code)) {
        ShowInfoMessage(QStringLiteral("Этот код уже присутствует в чеке, сканируйте другой код!"), true, true);
        return false;
    }
    Row->AM = C.Code;
    QString gtin;
    Currency codePrice;
    ParseTobaccoMark(C.Code, gtin, codePrice);
    Row->Barcode = gtin;
    TProduct &product = Row->Product;
    // Stays true when the row already has a product, since no search is needed then.
    C.Found = true;
    if (product.Cod == 0) {
        C.Found = m_kassa.FindByBarcode(Row->Barcode, product);
        if (C.Found)
            FillRowFromProduct(product);
        else if (!(Options->CanAddNewProduct() && UserHasRight(&TUser::addProduct))) {
            ShowInfoMessage(QStringLiteral("Не найден товар по коду маркировки!"), true, true);
            return false;
        }
    }
    if (codePrice > Currency()) {
        // The product's own price wins over the one in the code only if the option is on and that
        // price is positive.
        const bool useProduct = Options->TobacoUseProductPrice() && product.Price > Currency() && product.Price != codePrice;
        Row->SetPrice(useProduct ? product.Price : codePrice);
    } else if (Row->Price().isZero()) {
        Row->SetPrice(product.Price);
    }
    if (product.Price.isZero())
        product.Price = Row->Price();
    const Currency emc = Options->TobacoEMC();
    // Raises a price below the configured minimum: with a minimum of 120, a row at 100 becomes 120
    // and one at 130 stays. GS1 codes, alternative tobacco and zero prices are exempt.
    if (!IsGS1MarkCode(C.Code) && emc > Currency() && Row->Price() > Currency()
        && product.MarkedType() != mtAltTobacco && Row->Price() < emc)
        Row->SetPrice(emc);
    auto makeTobacco = [&] {
        product.SetMarkedType(mtTobacco);
        product.fItemType = 2;
        product.AddBarcode(Row->Barcode);
        product.SetProductType(ptNotAlcohol);
    };
    if (C.Found) {
        // Only a non-alcohol card without a marking type becomes a tobacco card.
        if (product.ProductType() == ptNotAlcohol && product.MarkedType() == mtNotMarked) {
            makeTobacco();
            m_kassa.SaveProduct(product, false);
        }
        return true;
    }
    // A new product is prepared in the row but not saved here. The row info is shown for
    // completing it, and false stops the scan from going further.
    makeTobacco();
    m_ui.ShowRowInfo(product.FreePrice);
    return false;
}

// Handles other marking codes: the GTIN becomes the row's barcode and finds the product, and an
// embedded weight becomes the quantity. An open bottle check may hold the same code more than
// once, so the duplicate test skips it.
bool TSaleController::ProcessMarkCode(ScanContext &C)
{
    if (saleType() != ctOpenBottle && FRList->isAMPresent(C.Code)) {
        ShowInfoMessage(QStringLiteral("Этот код уже присутствует в чеке, сканируйте другой код!"), true, true);
        return false;
    }
    Row->AM = C.Code;
    QString gtin;
    double weight = 0;
    ParseGS1Weight(C.Code, gtin, weight);
    Row->Barcode = gtin;
    if (weight > 0) {
        Row->SetQuantity(weight);
        C.Weight = weight;
        C.AskQuantity = false;
    } else {
        // Set explicitly, so without a weight in the code the quantity is asked for whatever the
        // flag held before.
        C.AskQuantity = true;
    }
    TProduct &product = Row->Product;
    if (product.Cod == 0) {
        if (!m_kassa.FindByBarcode(Row->Barcode, product)) {
            if (!(Options->CanAddNewProduct() && UserHasRight(&TUser::addProduct))) {
                ShowInfoMessage(QStringLiteral("Не найден товар по коду маркировки!"), true, true);
                return false;
            }
            // An unknown product that the user may add gets the default marking type in the row
            // only; false leaves the rest to the row info form.
            product.SetMarkedType(Options->DefaultMarkedType());
            product.AddBarcode(Row->Barcode);
            product.SetProductType(ptNotAlcohol);
            m_ui.ShowRowInfo(product.FreePrice);
            return false;
        }
        FillRowFromProduct(product);
    }
    if (Row->Price().isZero())
        Row->SetPrice(product.Price);
    // Alcohol and beer cards keep what they are; only a plain card gets the marking type.
    if (product.ProductType() == ptNotAlcohol && product.MarkedType() == mtNotMarked) {
        product.SetMarkedType(Options->DefaultMarkedType());
        product.AddBarcode(Row->Barcode);
        m_kassa.SaveProduct(product, false);
    }
    return true;
}

void TSaleController::ShowAlcoMarkFrame(const QString &Text)
{
    ShowInfoMessage(Text);
    m_ui.ShowAlcoMarkFrame(Text);
}

void TSaleController::ShowMarkFrame(const QString &Text)
{
    ShowInfoMessage(Text);
    m_ui.ShowMarkFrame(Text);
}

// Asks the cloud service for a product name in the background. The row's own barcode is preferred,
// then the first suitable one from the product card; with none, no request is made.
void TSaleController::RequestProductName(TCheckRow &aRow)
{
    // EANs starting with 2 are reserved for numbering inside a shop or company, so the same code
    // can mean different goods elsewhere and an outside lookup would mislead.
    auto usable = [](const QString &code) { return IsValidEAN(code) && !code.startsWith(QLatin1Char('2')); };
    QString code;
    if (usable(aRow.Barcode)) {
        code = aRow.Barcode;
    } else {
        if (aRow.Product.Cod > 0)
            m_kassa.LoadProductBarcodes(aRow.Product);
        for (const QString &b : aRow.Product.Barcodes)
            if (usable(b)) {
                code = b;
                break;
            }
    }
    // One request per code at a time. The reply fills all matching rows, so a second request would
    // add nothing.
    if (code.isEmpty() || m_pendingNames.contains(code))
        return;
    m_pendingNames.insert(code);
    QPointer<TSaleController> self(this);
    TGetProductInfoThread::Start(code, this, [self, code](bool found, const TCloudProductInfo &info) {
        if (self)
            self->OnProductInfoReceived(code, found, info);
    });
}

void TSaleController::OnProductInfoReceived(const QString &Barcode, bool Found, const TCloudProductInfo &Info)
{
    // Removed before the result is examined, so a failed or empty reply does not block a later
    // request for the same code.
    m_pendingNames.remove(Barcode);
    if (!Found || Info.name.isEmpty() || !FRList)
        return;
    for (const auto &fr : *FRList) {
        for (auto &r : fr->Check->Rows) {
            // Rows are searched afresh because the checks may have changed since the request.
            // Deleted rows are skipped, and a name that has appeared meanwhile is not overwritten.
            if (r->Deleted || !r->Product.Name().isEmpty()
                || (r->Barcode != Barcode && !r->Product.Barcodes.contains(Barcode)))
                continue;
            r->Product.ShortName = Info.name;
            r->ProductName = Info.name;
            if (Info.productType == 2) {
                r->Product.SetProductType(ptBeer);
                r->Product.AddAlcCodes(Info.AlcCodes);
            }
            m_kassa.SaveProduct(r->Product, false);
            m_ui.RedrawRow(r.get());
        }
    }
}

void TSaleController::OnScanerError(const QString &Message)
{
    m_ui.ShowMessageDialog(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\nСообщение: ") + Message);
}
