/*
 * Cleans a scanned code, determines its type and looks for the matching goods card. An excise mark
 * is searched by its alcohol code alone; other codes are reduced to a product code where their
 * type calls for it, then tried as a barcode and, if none matches, as an external code. Find
 * resets the stored code, type, weight and cancel flag first, so the getters describe the latest
 * call.
 */
#include "backoffice/stockscan.h"

#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "egais/egais.h"

std::function<QString(const QString &)> TStockScan::AlcCodeOfMark = [](const QString &mark) {
    // Uses the program's shared module when it exists, otherwise a temporary one for this single
    // call.
    return KASSAEGAIS ? KASSAEGAIS->GetAPCodFromAM(mark) : TEGAIS().GetAPCodFromAM(mark);
};

QString TStockScan::Clean(const QString &data)
{
    QString code = data;
    code.remove(u'\r');
    code.remove(u'\n');
    code.remove(QChar(0));
    return code;
}

QString TStockScan::Find(const QString &data, TProduct &product, const Picker &picker)
{
    m_code = Clean(data);
    m_type = GetBarcodeType(m_code);
    m_weight = 0;
    m_cancelled = false;
    const auto notFound = [this](const char *what) {
        // The code is read when the message is built, so after the reduction below it shows the
        // GTIN or product code that was searched.
        return QStringLiteral("Не найден товар по ") + QString::fromUtf8(what) + u' ' + m_code +
               QStringLiteral(" в справочнике кассы");
    };
    if (m_type == btAM) {
        const QString alcCode = AlcCodeOfMark ? AlcCodeOfMark(m_code) : QString();
        if (alcCode.isEmpty() || !m_db.FindByAPCode(alcCode, product))
            return notFound("марке");
        return QString();
    }
    QString code = m_code;
    if (m_type == btTobaco) {
        Currency price;
        QString gtin;
        ParseTobaccoMark(code, gtin, price);
        code = gtin;
    } else if (m_type == btMark) {
        QString gtin;
        ParseGS1Weight(code, gtin, m_weight);
        code = gtin;
    } else if (m_type == btEAN && StartsWithAnyOf(Options->ProductWeightBarcodePrefix(), code)) {
        QString goods;
        double weight = 0;
        // A label that does not parse, or yields no product code, keeps its full code and weight 0
        // and is searched like an ordinary barcode.
        if (ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), code,
                               Options->ProductWeightBarcodeClearLeadZeros(), goods, weight) &&
            !goods.isEmpty()) {
            code = goods;
            m_weight = weight;
        }
    }
    m_code = code;
    // With a picker the cards are only counted here and product is filled later. Without one the
    // search fills product at once and the count is 0 or 1, so the last branch cannot call an
    // empty picker.
    const int count = picker ? m_db.GetBarcodeCount(code) : (m_db.FindByBarcode(code, product) ? 1 : 0);
    if (count == 0) {
        if (!m_db.FindByExtCode(code, product))
            return notFound("штрихкоду");
    } else if (count == 1) {
        if (picker && !m_db.FindByBarcode(code, product))
            return notFound("штрихкоду");
    } else if (!picker(code, product)) {
        m_cancelled = true;
    }
    return QString();
}
