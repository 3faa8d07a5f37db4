/*
 * Maps TCRPTDoc to the CRPTDocs table and creates that table. CRPTDocsTable holds the one
 * description of columns, key and indexes, and both CreateCRPTTables overloads end in it, so a
 * column is added or renamed there alone.
 */
#include "crpt/crpttables.h"

#include "core/db/connection.h"
#include "core/db/table.h"
#include "crpt/crptdoc.h"

namespace {

using namespace db;
using D = TCRPTDoc;

// Stores an enum member as its integer number, so renumbering the enumerators changes what rows
// already written mean.
template <class E, E D::*member>
Column<D> enumColumn(const char *name)
{
    return Column<D>(
        name, sqltype::Integer, [](const D &d) { return Value(int(d.*member)); },
        [](D &d, const Value &v) { d.*member = E(v.toInt64()); });
}

} // namespace

const db::Table<TCRPTDoc> &CRPTDocsTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Table<D> table("CRPTDocs", {
        Column<D>("Cod", sqltype::Integer, &D::Cod).key(KeyKind::Serial),
        Column<D>("INN", sqltype::Text, &D::INN).index("indCRPTDocsINN"),
        Column<D>("ID", sqltype::Text, &D::ID).index("indCRPTDocsID"),
        Column<D>("DocDate", sqltype::Timestamp, &D::DocDate).index("indCRPTDocsDocDate"),
        Column<D>("DocNumber", sqltype::Text, &D::DocNumber),
        Column<D>("downloadDesc", sqltype::Text, &D::downloadDesc),
        enumColumn<TCRPTDocStatus, &D::downloadStatus>("downloadStatus"),
        Column<D>("pdfFile", sqltype::Text, &D::pdfFile),
        Column<D>("receivedAt", sqltype::Timestamp, &D::receivedAt),
        Column<D>("receiverName", sqltype::Text, &D::receiverName),
        Column<D>("senderName", sqltype::Text, &D::senderName),
        Column<D>("Comment", sqltype::Text, &D::Comment),
        enumColumn<TCRPTDocType, &D::DocType>("DocType").index("indCRPTDocsDocType"),
        enumColumn<TCRPTDocStatus, &D::DocStatus>("DocStatus").index("indCRPTDocsDocDocStatus"),
    });
    return table;
}

void CreateCRPTTables(db::Connection &connection)
{
    CRPTDocsTable().create(connection, false);
}

void CreateCRPTTables(const QString &connectionName)
{
    // Lives only for this call; the other overload works on the caller's connection.
    db::Connection connection(connectionName);
    CreateCRPTTables(connection);
}
