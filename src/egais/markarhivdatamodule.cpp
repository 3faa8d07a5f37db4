/*
 * Records excise marks in an archive table and tells whether a mark is already there. ConnectDB
 * has to run first, since the other methods query its connection and pick the table name by its
 * dialect. Cheque rows pass through AddCheckMarksToArhiv to AddMarkToArhiv with a reference text,
 * which ValidateAM later hands back for a mark it refuses.
 */
#include "egais/markarhivdatamodule.h"

#include "catalog/check.h"
#include "catalog/checkrow.h"
#include "catalog/kassatables.h"
#include "core/db/query.h"

void TMarkArhivDataModule::ConnectDB(bool aCreate)
{
    ArhivDatabase.close();
    ArhivDatabase.open(QStringLiteral("MIRVALT-ARHIV"));
    if (aCreate)
        CreateMarksArhivTables(ArhivDatabase);
}

bool TMarkArhivDataModule::ValidateAM(const QString &AM, QString &CheckData)
{
    // An empty mark passes without a query. CheckData is left untouched whenever the result is
    // true.
    if (AM.isEmpty())
        return true;
    // The table's name is one of two constants, never input.
    db::Query q(ArhivDatabase, QStringLiteral("select CheckData from %1 where Mark = :aMark")
                                   .arg(MarksArhivTableName(ArhivDatabase.dialect())));
    q.bind("aMark", AM);
    if (!q.next())
        return true;
    CheckData = q[0].toString();
    return false;
}

bool TMarkArhivDataModule::AddMarkToArhiv(const QString &AM, bool Delete, const QString &CheckData)
{
    if (AM.isEmpty())
        return false;
    const QString table = MarksArhivTableName(ArhivDatabase.dialect());
    if (Delete) {
        // Deleting a mark that is not stored changes nothing and still returns true.
        ArhivDatabase.exec(QStringLiteral("delete from %1 where Mark = :AM").arg(table), {{QStringLiteral("AM"), AM}});
        return true;
    }
    db::Query q(ArhivDatabase, QStringLiteral("select Mark from %1 where Mark = :AM").arg(table));
    q.bind("AM", AM);
    if (!q.next())
        ArhivDatabase.exec(QStringLiteral("insert into %1(Mark, CheckData) values(:AM, :CheckData)").arg(table),
                           {{QStringLiteral("AM"), AM}, {QStringLiteral("CheckData"), CheckData}});
    return true;
}

QString TMarkArhivDataModule::CheckDataText(int Smena, qint64 DocNumber, const QDateTime &DocDate)
{
    return QString::number(Smena) + u'-' + QString::number(DocNumber) + u' ' + DocDate.toString(QStringLiteral("dd.MM.yy HH.mm"));
}

void TMarkArhivDataModule::AddCheckMarksToArhiv(TProductTypes ProductType, const TCheck &Check, bool Remove)
{
    for (const auto &row : Check.Rows) {
        // Rows of another product type are passed over, so a cheque with mixed goods needs one
        // call for each type.
        if (row->Deleted || row->AM.isEmpty() || row->Product.ProductType() != ProductType)
            continue;
        AddMarkToArhiv(row->AM, Remove, Remove ? QString() : CheckDataText(Check.Smena, Check.DocNumber, Check.DocDate));
    }
}
