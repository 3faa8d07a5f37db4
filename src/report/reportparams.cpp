/*
 * Turns the chosen report parameters into named text variables on the data module, writing text
 * values as apostrophe literals, and builds the captions of the register list.
 */
#include "report/reportparams.h"

#include "report/reportdatamodule.h"
#include "core/settings/options.h"

namespace {

QString moment(const QDateTime &dt)
{
    return QStringLiteral("DATETIME('%1')").arg(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
}

} // namespace

void TReportParams::Apply(TReportDataModule &m) const
{
    const QString q = QStringLiteral("''");
    m.AddVariable(QStringLiteral("Smena"), QString::number(Smena));
    m.AddVariable(QStringLiteral("FromDate"), moment(FromDate.startOfDay()));
    // The last millisecond of ToDate, so the period takes in the whole final day.
    m.AddVariable(QStringLiteral("ToDate"), moment(QDateTime(ToDate, QTime(23, 59, 59, 999))));
    m.AddVariable(QStringLiteral("FSRARID"), TReportExpression::quoted(FSRARID));
    m.AddVariable(QStringLiteral("ProductCod"), QString::number(ProductCod));
    // The outer commas let a code be matched whole: "12,15" becomes ',12,15,', in which ",12," is
    // found but ",1," is not.
    m.AddVariable(QStringLiteral("GroupCod"), GroupTree.isEmpty() ? q : TReportExpression::quoted(',' + GroupTree + ','));
    m.AddVariable(QStringLiteral("FRSerialNumber"), FRSerial ? TReportExpression::quoted(FRSerial->FRSerialNumber) : q);
    m.AddVariable(QStringLiteral("FNSerialNumber"), FRSerial ? TReportExpression::quoted(FRSerial->FNSerialNumber) : q);
}

QStringList TReportParams::FRListEntries(const std::vector<TFRSerial> &list, int &preselected)
{
    // "Все" takes index 0, so list[i] ends up as entry i + 1.
    QStringList entries{QStringLiteral("Все")};
    preselected = 0;
    for (const TFRSerial &s : list) {
        QString e = s.FRSerialNumber;
        if (!s.FNSerialNumber.isEmpty())
            e += QStringLiteral(" / ") + s.FNSerialNumber;
        if (s.FRSerialNumber == Options->FRSerialNumber() && s.FNSerialNumber == Options->FNSerialNumber()) {
            e = QStringLiteral("*Основной: ") + e;
            // Read before the append, so it is the index this entry is about to get: 1 for the
            // first register in the list.
            preselected = int(entries.size());
        }
        if (s.FRSerialNumber == Options->FRSerialNumber2() && s.FNSerialNumber == Options->FNSerialNumber2())
            e = QStringLiteral("*Второй: ") + e;
        entries << e;
    }
    return entries;
}
