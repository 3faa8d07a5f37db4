// Whether one receipt row may be sold.
#include "sale/salecontroller.h"

#include "backoffice/dbbackdatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "sale/saleports.h"
#include "sale/saleui.h"

namespace {

// Formats with four decimals, then cuts zeros and the point: 2.5000 becomes 2.5 and 3.0000 becomes
// 3. Cutting stops once the point is gone, so 100.0000 gives 100 and keeps its own zeros.
QString rest4(double v)
{
    // "0.####"
    QString s = QString::number(v, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

// Text that is not a number, including empty text, gives 0, which the price check below treats as
// an unknown value.
double readNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

bool isCorrection(TCheckType t)
{
    return t == ctCorrectSale || t == ctCorrectSaleReturn || t == ctCorrectBuy || t == ctCorrectBuyReturn;
}

} // namespace

// Runs the checks in order and stops at the first refusal, which it has already shown to the
// cashier. Lenient skips the time and date bans and turns the minimum price refusal into a
// warning. The row can change: a missing AlcCode may be filled in from the mark.
bool TSaleController::ValidateRowForSale(TCheckRow &aRow, TCheckType CheckType, bool CheckMarks, bool Lenient)
{
    const QString line = QStringLiteral("Строка: ") + QString::number(rowNumber(aRow));
    const TProduct &product = aRow.Product;
    const TProductTypes kind = product.ProductType();
    const bool egais = Options->UseEGAIS();
    const bool sale = CheckType == ctSale;
    const bool opening = CheckType == ctOpenBottle;
    const bool openBottle = Options->UseOpenBottle();
    // When open bottles are in use, marks are checked as the bottle is opened and not again at the
    // sale; otherwise the sale itself is the moment to check.
    const bool markTypes = opening || (sale && !openBottle);
    const bool crash = Options->CrashMode();
    const QString fsrarid = Options->FSRARID();
    // Shows the short text on the screen and the full one in a dialog. It returns false so that a
    // check can refuse in a single return statement.
    auto refuse = [&](const QString &shortText, const QString &dialog) {
        ShowInfoMessage(shortText, true);
        m_ui.ShowMessageDialog(dialog);
        return false;
    };

    if (CheckMarks && egais && kind == ptAlcohol && markTypes) {
        QString checkData;
        // Without the mark archive this check is skipped. ValidateAM fills checkData with the
        // receipt that used the mark, for the dialog.
        if (Options->ValidateAlcoMark() && m_markArhiv && !m_markArhiv->ValidateAM(aRow.AM, checkData))
            return refuse(QStringLiteral("Марка уже была ранее списана в другом чеке!"),
                          line + QStringLiteral("\r\nМарка уже была ранее списана в другом чеке!\r\n") + aRow.AM
                              + QStringLiteral("\rСмена-Чек Дата: ") + checkData);
        // Here a missing data module counts as not checked, so the sale is refused; the check
        // after this one is skipped in that case.
        if (Options->CheckMarkOnSale() && !(m_egaisData && m_egaisData->isMarkChecked(aRow.AM)))
            return refuse(QStringLiteral("Марка не прошла проверку при подтверждении накладных ЕГАИС!"),
                          line + QStringLiteral("\rМарка не прошла проверку при подтверждении накладных ЕГАИС!\r")
                              + aRow.AM);
        if (Options->RestrictSalesUnconfirmedMarks() && IsAlcoExciseMark150(aRow.AM) && m_egaisData
            && m_egaisData->isMarkInNewTTN(fsrarid, aRow.AM))
            return refuse(QStringLiteral("Марка не прошла приемку по накладной!"),
                          line
                              + QStringLiteral("\r\n Данная марка числится в не подтвержденной накладной ЕГАИС!\r\n"
                                               "Подтвердите накладную ЕГАИС перед продажей товара\r\n")
                              + aRow.AM);
    }
    // This covers the marks that IsAlcoExciseMark150 does not accept. A sale with open bottles in
    // use is checked only if such bottles are sold with a mark. Without the data module the mark
    // cannot be found, and the row is refused.
    if (CheckMarks && egais && Options->RestrictSalesMarksOnShop() && !aRow.AM.isEmpty() && kind == ptAlcohol
        && !IsAlcoExciseMark150(aRow.AM) && (opening || (sale && (!openBottle || Options->OpenBottleWithAM())))
        && !(m_egaisData && m_egaisData->isMarkInMarkedParty(fsrarid, aRow.AM, Options->GetRestsDate(fsrarid, 1)))) {
        ShowInfoMessage(QStringLiteral("Эта марка не числится на помарочном учете! Продажа запрещена администратором"),
                        true, true);
        return false;
    }
    // Opening a bottle is not a sale for money, so a zero price is allowed there, as it is for
    // products flagged ZeroPrice.
    if (aRow.Price().isZero() && !product.ZeroPrice && !opening)
        return refuse(QStringLiteral("На товар не установлена цена! Продажа запрещена"),
                      line + QStringLiteral("\r\nНа товар не установлена цена! Продажа запрещена"));
    if (!opening && !isCorrection(CheckType) && !Admission.AllProductTypes && !Options->isProductTypeAccepted(kind)) {
        ShowInfoMessage(QStringLiteral("Данный тип товара не разрешен к продаже администратором!"), true, true);
        NewRow();
        return false;
    }
    // The time is read once, so the alcohol hours and the date bans are judged by the same moment.
    const QDateTime now = DateTimeUtils::Now();
    if (egais && sale && !crash && !Lenient && Options->isProductTypeAlcoTimeControl(kind)
        && !Options->itsAlcoTime(now.time())) {
        ShowInfoMessage(QStringLiteral("Алкоголь не может быть продан в это время!\r\nРазрешенное время с ")
                            + Options->AlcSaleFrom().toString(QStringLiteral("HH:mm")) + QStringLiteral(" по ")
                            + Options->AlcSaleTo().toString(QStringLiteral("HH:mm")),
                        true, true);
        return false;
    }
    // The call fills text with the details of the ban, which are added to the dialog. The ban by
    // alcohol code needs a known code, so rows without one meet only the ban by product type.
    if (sale && !crash && !Lenient) {
        QString text;
        if (m_kassa.isProductTypeRestrictedOnDate(kind, now, text))
            return refuse(QStringLiteral("Продажи данных товаров сейчас запрещены!"),
                          line + QStringLiteral("\r\nАдминистратор запретил продажу этих товаров.\r\n") + text);
        if (product.itsAlc() && !aRow.AlcCode.isEmpty() && m_kassa.isAlcCodeRestrictedOnDate(aRow.AlcCode, now, text))
            return refuse(QStringLiteral("Продажи данного алкоголя сейчас запрещены!"),
                          line + QStringLiteral("\r\nАдминистратор запретил продажу этого алкоголя: ") + aRow.AlcCode
                              + QStringLiteral(".\r") + text);
    }
    if (egais && Options->AlcoRestsControl() && sale && Options->isProductTypeAlcoRestsControl(kind)
        && (product.itsBeer() || (CheckMarks && kind == ptAlcohol && !aRow.AM.isEmpty() && !aRow.AlcCode.isEmpty()))) {
        // The stock starts at zero and stays there without the data module, so any positive
        // quantity is then refused.
        double rest = 0;
        if (m_egaisData) {
            if (product.itsBeer()) {
                // Beer may be listed under several codes, so their stocks are added: 3 and 4.5
                // give 7.5, which lets 7 through and refuses 8. The codes are loaded into a copy,
                // leaving the row's product as it is.
                TProduct codes;
                codes.Assign(product);
                m_kassa.LoadProductAlcCodes(codes, false);
                for (const QString &code : codes.AlcCodes)
                    rest += m_egaisData->GetProductRestInLitres(fsrarid, code, 0);
            } else {
                rest = m_egaisData->GetProductRestInLitres(fsrarid, aRow.AlcCode, 0);
            }
        }
        if (aRow.Quantity() > rest)
            return refuse(QStringLiteral("Не достаточно остатка в ЕГАИС. Операция запрещена!"),
                          line + QStringLiteral("\r\nНе достаточно остатка по товару в ЕГАИС.\r\nОстаток в ЕГАИС: ")
                              + rest4(rest) + QStringLiteral("\r\nВключен контроль остатка ЕГАИС. Продажа запрещена!"));
    }
    if (egais && opening && !product.itsAlc()) {
        ShowInfoMessage(QStringLiteral("Вскрытие делается только для алкогольного товара"), true, true);
        return false;
    }
    // A zero minimum switches the check off. The comparison is strict: with a minimum of 100.00, a
    // price of 99.99 is refused and 100.00 passes. Marks in GS1 form are not compared here.
    const Currency emc = Options->TobacoEMC();
    if (emc > Currency() && sale && kind == ptNotAlcohol && !aRow.AM.isEmpty() && product.MarkedType() == mtTobacco
        && !IsGS1MarkCode(aRow.AM) && aRow.Price() < emc) {
        const QString text = QStringLiteral("Цена табачной продукции менее минимальной: ") + aRow.Price().toString(2)
                             + QStringLiteral("<") + emc.toString(2) + QStringLiteral(". Продажа запрещена");
        return refuse(text, line + QStringLiteral("\r\n") + text);
    }
    if (egais && Options->CheckAlcoMRC() && sale && kind == ptAlcohol && !product.Weight) {
        const bool paranoic = Options->CheckAlcoMRCParanoic();
        // The code found from the mark stays in the row after the check, so later steps can use it
        // as well.
        if (aRow.AlcCode.isEmpty() && !aRow.AM.isEmpty() && m_egais)
            aRow.AlcCode = m_egais->GetAPCodFromAM(aRow.AM);
        if (aRow.AlcCode.isEmpty() && paranoic && !openBottle) {
            const QString text =
                QStringLiteral("Не возможно проверить МРЦ алкоголя! Не определен Код АП по марке. Продажа запрещена");
            return refuse(text, line + QStringLiteral("\r\n") + text);
        }
        // The values from the product card are only a fallback. A matching EGAIS reference entry
        // replaces all three, and in the strict mode a missing entry refuses the row instead of
        // relying on the card.
        QString vcode = product.ProductVCode;
        QString capacityText = product.Capacity;
        QString volumeText = product.AlcVolume;
        TEGAISProduct reference;
        if (m_egaisData && !aRow.AlcCode.isEmpty() && m_egaisData->LoadProduct(aRow.AlcCode, reference)) {
            vcode = reference.ProductVCode;
            capacityText = reference.Capacity;
            volumeText = reference.AlcVolume;
        } else if (paranoic) {
            const QString text = QStringLiteral("Не возможно проверить МРЦ алкоголя! Код АП не найден в справочнике ЕГАИС ")
                                 + aRow.AlcCode + QStringLiteral(". Продажа запрещена");
            return refuse(text, line + QStringLiteral("\r\n") + text);
        }
        const double capacity = readNumber(capacityText);
        const double volume = readNumber(volumeText);
        // Strict mode needs the kind code and the capacity to look up a minimum. The strength may
        // be missing.
        if (paranoic && (vcode.isEmpty() || capacity == 0))
            return refuse(QStringLiteral("Не возможно проверить МРЦ алкоголя! Не определены параметры алкоголя. "
                                         "Продажа запрещена"),
                          line
                              + QStringLiteral("\r\nНе возможно проверить МРЦ алкоголя! Не определены параметры "
                                               "алкоголя (Код вида АП = ")
                              + vcode + QStringLiteral("; Объем = ") + rest4(capacity)
                              + QStringLiteral("). Продажа запрещена"));
        // A zero result means no minimum applies. A price equal to the minimum passes; with a
        // minimum of 300.00, a price of 299.00 does not.
        const Currency mrc = m_kassa.GetAlcoMRC(aRow.AlcCode, vcode, capacity, volume);
        if (mrc > Currency() && mrc > aRow.Price()) {
            ShowInfoMessage(QStringLiteral("Цена алкоголя ниже минимальной розничной цены!"), true);
            m_ui.ShowMessageDialog(line + QStringLiteral("\r\nЦена алкоголя ниже минимальной розничной цены (")
                                   + mrc.toString(2) + QStringLiteral(">") + aRow.Price().toString(2)
                                   + QStringLiteral(")!\r\nПродажа запрещена!"));
            // A lenient call has shown the warning by now and continues with the remaining checks.
            if (!Lenient)
                return false;
        }
    }
    // Below 1 the program's own stock is not checked. At 1 a shortage does not stop the sale, and
    // only a lenient call shows it; from 2 it refuses the row.
    const int restsType = Options->RestsControlType();
    if (product.Cod > 0 && !product.DontCheckRests && restsType >= 1 && sale
        && Options->isProductTypeRestsControl(kind, !product.ExchangeCod.isEmpty())) {
        // Without the back office module the stock counts as zero, so every positive quantity is a
        // shortage.
        const double rest = m_back ? m_back->GetProductRest(product.Cod) : 0.0;
        if (aRow.Quantity() > rest) {
            if (restsType >= 2) {
                m_ui.ShowMessageDialog(line
                                       + QStringLiteral("\r\nВнимание!\r\nПо данным программы нет достаточного остатка "
                                                        "по товару:\r\n")
                                       + product.Name() + QStringLiteral("\r\nПродажа запрещена!"));
                return false;
            }
            if (Lenient)
                m_ui.ShowMessageDialog(line
                                       + QStringLiteral("\rВнимание!\r\nПо данным программы нет достаточного остатка по "
                                                        "товару:\r\n")
                                       + product.Name());
        }
    }
    return true;
}

// Looks for the first register whose receipt is still new or in an order and is bound for EGAIS.
// The shop's details are common to all registers, so one check is enough and the loop ends. The
// register list must exist when this is called.
void TSaleController::CheckEGAISRequisites()
{
    for (const auto &fr : *FRList) {
        const TCheck &c = *fr->Check;
        // The alcohol restriction is worked out only when EGAIS is in use; otherwise GoesToEGAIS
        // gets false.
        if ((c.Status == csNew || c.Status == csInOrder)
            && GoesToEGAIS(c, Options->UseEGAIS() && alcoholRestrictedNow(&c))) {
            CheckShopRequisites();
            return;
        }
    }
}
