/*
 * Collects goods for labels in RestDoc and turns them into the records of a label report. Goods
 * come by product code, by scan or from a bulk load, and pass through AddRow, which merges rows
 * with the same code. A row's quantity gives its number of copies, and DataSet repeats the record
 * that many times. Template files in the user's folder take precedence over those of the program,
 * and LoadFormats must run before a format index can be used.
 */
#include "report/labelprinting.h"

#include "catalog/dbkassadatamodule.h"
#include "core/atomicfile.h"
#include "core/barcodeutils.h"
#include "core/settings/options.h"
#include "core/userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

// base must end with a separator, since the subfolder is appended directly.
QString LabelsFolder(const QString &base)
{
    return base + QStringLiteral("Reports/LABELS/");
}

TLabelPrinting::TLabelPrinting(TDBKassaDataModule &kassa) : m_kassa(kassa) {}

// Returns the index of the row that holds the product. Adding quantity 3 to a row of 2 with the
// same code gives 5 and no new row; the existing row keeps its price and barcodes, and the
// incoming one is destroyed.
int TLabelPrinting::AddRow(std::unique_ptr<TRestDocRow> row)
{
    for (size_t i = 0; i < RestDoc.Rows.size(); ++i)
        if (RestDoc.Rows[i]->Product.Cod == row->Product.Cod) {
            RestDoc.Rows[i]->Quantity += row->Quantity;
            return int(i);
        }
    RestDoc.Rows.push_back(std::move(row));
    return int(RestDoc.Rows.size()) - 1;
}

namespace {

std::unique_ptr<TRestDocRow> rowOf(const TProduct &p, double quantity)
{
    auto row = std::make_unique<TRestDocRow>();
    row->Product.Assign(p);
    // AddRow compares rows by this code, so it is set explicitly after Assign.
    row->Product.Cod = p.Cod;
    row->Quantity = quantity;
    row->PriceRoz = p.Price;
    return row;
}

} // namespace

bool TLabelPrinting::AddProduct(int cod, double count)
{
    TProduct p;
    if (!m_kassa.LoadProduct(cod, p))
        return false;
    m_kassa.LoadProductBarcodes(p);
    AddRow(rowOf(p, count));
    return true;
}

// Tries the code as an EAN, then as an excise mark, then as a plain code. notFound is filled
// before each lookup, so the caller has a text to show whenever the result is false.
bool TLabelPrinting::findScanned(const QString &code, TProduct &product, double &weight, QString &notFound)
{
    QString c = code;
    if (IsValidEAN(c)) {
        notFound = QStringLiteral("Не найден товар по штрихкоду %1 в справочнике кассы").arg(c);
        // With the setting "21, 22" the parts are "21" and " 22", hence the trimming. The first
        // matching prefix decides: a weighed code that is not found is not searched again as a
        // whole barcode.
        for (const QString &prefix : Options->ProductWeightBarcodePrefix().split(QRegularExpression(QStringLiteral("[,\\r\\n]")), Qt::SkipEmptyParts))
            if (c.startsWith(prefix.trimmed())) {
                QString productCode;
                if (!ParseWeightBarcode(Options->ProductWeightBarcodeShablon(), c,
                                        Options->ProductWeightBarcodeClearLeadZeros(), productCode, weight))
                    return false;
                return m_kassa.FindByBarcode(productCode, product) || m_kassa.FindByExtCode(productCode, product);
            }
        return m_kassa.FindByBarcode(c, product);
    }
    if (IsAlcoExciseMark(c)) {
        notFound = QStringLiteral("Не найден товар по марке %1 в справочнике кассы").arg(c);
        // When the converter is not set, the code stays empty and the mark counts as not found.
        const QString ap = APCodFromAM ? APCodFromAM(c) : QString();
        return !ap.isEmpty() && m_kassa.FindByAPCode(ap, product);
    }
    notFound = QStringLiteral("Не найден товар по коду %1 в справочнике кассы").arg(c);
    return m_kassa.FindByBarcode(c, product) || m_kassa.FindByExtCode(c, product);
}

// Returns the row index, or -1 for empty input, an unknown code or an accepted document. An
// unknown code is reported even when the document is accepted, because the lookup comes first.
int TLabelPrinting::ReceiveData(const QString &data)
{
    QString code = data;
    code.remove('\r').remove('\n').remove(' ');
    if (code.isEmpty())
        return -1;
    TProduct p;
    double weight = 0;
    QString notFound;
    if (!findScanned(code, p, weight, notFound)) {
        UserInteraction().Message(notFound);
        return -1;
    }
    if (RestDoc.Accepted)
        return -1;
    m_kassa.LoadProductBarcodes(p);
    // A zero weight means the scan carried none and counts as one piece. A weight of 0.35 is added
    // as 0.35, so two such scans give 0.7 and still one label.
    return AddRow(rowOf(p, weight > 0 ? weight : 1));
}

void TLabelPrinting::LoadSprav(LoadKind kind, int groupCod)
{
    db::Query q = m_kassa.GetProductQuery(false, kind == LoadOnRests, false, kind == LoadOnRests, 0, false,
                                          kind == LoadGroup ? groupCod : 0, false, QString());
    if (kind == LoadOnRests) {
        // The parameter is bound only if the query text contains it.
        if (q.hasParam("FSRARID"))
            q.bind("FSRARID", Options->FSRARID());
    }
    std::vector<std::unique_ptr<TRestDocRow>> rows;
    while (q.next()) {
        // On rests: goods with something on the shelf, never groups or a zero or negative rest.
        if (kind == LoadOnRests && (q["itsGroup"].toBool() || q["Quantity"].toDouble() <= 0))
            continue;
        TProduct p;
        m_kassa.LoadQueryProduct(q, p);
        // Each product gets one label whatever its rest. Loading it again raises the quantity
        // through AddRow.
        rows.push_back(rowOf(p, 1));
    }
    for (auto &r : rows) {
        // Runs after the query has been read to its end. The created-barcode test below needs
        // these barcodes, so it cannot be made in the first loop.
        m_kassa.LoadProductBarcodes(r->Product);
        if (kind == LoadCreatedBarcodes && !r->Product.HasCreatedBarcode())
            continue;
        AddRow(std::move(r));
    }
}

void TLabelPrinting::DeleteRow(int index)
{
    if (index >= 0 && index < int(RestDoc.Rows.size()))
        RestDoc.Rows.erase(RestDoc.Rows.begin() + index);
}

// " 12 " gives 12, while "0" and "-3" become 1. Text such as "2.5" or a bad index returns false
// and changes nothing.
bool TLabelPrinting::SetCopies(int index, const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= int(RestDoc.Rows.size()))
        return false;
    RestDoc.Rows[size_t(index)]->Quantity = std::max(1, n);
    return true;
}

int TLabelPrinting::Copies(double quantity)
{
    // Rounds up, so 2.3 gives 3 copies. The small subtraction keeps a sum like 3.0000000001 at 3
    // instead of 4, and a quantity of 0 still gives one.
    return std::max(1, int(std::ceil(quantity - 1e-9)));
}

void TLabelPrinting::LoadFormats()
{
    m_formats.Clear();
    const QString user = LabelsFolder(Options->WorkPath()) + QStringLiteral("Reports.ini");
    // The user's list replaces the program's list as a whole; the two are not merged.
    m_formats.LoadFromFile(QFileInfo::exists(user) ? user : LabelsFolder(Options->RealPath()) + QStringLiteral("Reports.ini"));
}

QString TLabelPrinting::FormatFile(int format) const
{
    const QString name = QFileInfo(m_formats[format]->ReportPath).fileName();
    const QString user = LabelsFolder(Options->WorkPath()) + name;
    return QFileInfo::exists(user) ? user : LabelsFolder(Options->RealPath()) + name;
}

// Existence alone counts as changed, so a fresh, unedited UserCopy already makes this true.
bool TLabelPrinting::IsChanged(int format) const
{
    return QFileInfo::exists(LabelsFolder(Options->WorkPath()) + QFileInfo(m_formats[format]->ReportPath).fileName());
}

QString TLabelPrinting::UserCopy(int format)
{
    const QString name = QFileInfo(m_formats[format]->ReportPath).fileName();
    const QString user = LabelsFolder(Options->WorkPath()) + name;
    // An existing copy is never overwritten, which keeps the user's edits.
    if (!QFileInfo::exists(user)) {
        QDir().mkpath(LabelsFolder(Options->WorkPath()));
        QFile f(LabelsFolder(Options->RealPath()) + name);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Не найден шаблон этикетки %1").arg(name).toStdString());
        AtomicFile::save(user, f.readAll());
    }
    return user;
}

TReportDataSet TLabelPrinting::DataSet() const
{
    TReportDataSet d;
    // Records are plain value lists, so their order below must match these columns.
    d.columns = {QStringLiteral("ProductCod"), QStringLiteral("Name"), QStringLiteral("FullName"),
                 QStringLiteral("Price"), QStringLiteral("Barcode"), QStringLiteral("Article")};
    for (const auto &r : RestDoc.Rows) {
        const TProduct &p = r->Product;
        // A zero row price falls back to the product's price. value(0) yields an empty string for
        // a product without barcodes.
        const std::vector<QVariant> record{p.Cod, p.Name(), p.FullName, (r->PriceRoz.isZero() ? p.Price : r->PriceRoz).toDouble(),
                                           p.Barcodes.value(0), p.Article};
        for (int i = Copies(r->Quantity); i > 0; --i)
            d.rows.push_back(record);
    }
    return d;
}

bool TLabelPrinting::Prepare(TReportDataModule &module, int format, const QString &firmName) const
{
    // The index is checked before FormatFile uses it. On false the module receives no data set or
    // variable.
    if (format < 0 || format >= m_formats.Count() || !module.LoadReport(FormatFile(format)))
        return false;
    module.AddDataSet(QStringLiteral("LabelsDataset"), DataSet());
    module.AddVariable(QStringLiteral("FirmName"), TReportExpression::quoted(firmName));
    module.SetDatabase(m_kassa.KassaDatabase);
    return true;
}
