/*
 * Builds the SQL for a table from its column descriptions and runs it. The constructor prepares
 * the select lists and the insert and update texts; db::Table then marks which columns its record
 * fields write and has those two texts built again. create() goes through the table, its later
 * columns and its indexes in that order, and createTables() does this for a list of tables,
 * logging failures instead of passing them on.
 */
#include "core/db/tabledef.h"

#include "core/db/batch.h"
#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/log.h"

#include <algorithm>
#include <exception>

namespace db {

namespace {

QString errorText(const std::exception &e)
{
    // A database error has its message as a QString already; other exceptions give bytes that are
    // read as UTF-8.
    if (const auto *dbe = dynamic_cast<const Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString ColumnDef::definition(Dialect dialect) const
{
    const QString n = QLatin1String(name);
    // SERIAL takes the place of the type only on PostgreSQL; on SQLite a serial key is declared
    // with its type's own spelling.
    if (keyKind == KeyKind::Serial && dialect == Dialect::PostgreSQL)
        return n + QStringLiteral(" SERIAL primary key");
    if (keyKind != KeyKind::None)
        return n + u' ' + QLatin1String(type.spelled(dialect)) + QStringLiteral(" primary key");
    return n + u' ' + QLatin1String(type.spelled(dialect));
}

TableDef::TableDef(const char *name, std::vector<ColumnDef> columns) : m_name(name), m_columns(std::move(columns))
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i].written = true;   // a table without a record writes every column
        // If more than one column is marked as key or as parent, the last one is kept.
        if (m_columns[i].keyKind != KeyKind::None)
            m_key = int(i);
        if (m_columns[i].isParent)
            m_parent = int(i);
    }
    QStringList names, qualified;
    for (const ColumnDef &c : m_columns) {
        names << QLatin1String(c.name);
        qualified << QLatin1String(m_name) + u'.' + QLatin1String(c.name);
    }
    // Both lists keep the declared order: columns Id and Name of table T give "Id, Name" and
    // "T.Id, T.Name".
    m_select = names.join(QStringLiteral(", "));
    m_selectQualified = qualified.join(QStringLiteral(", "));
    bindingsDone();
}

void TableDef::markBound(size_t column, bool written, bool loaded)
{
    // Only the flags change here; the insert and update texts stay as they were until
    // bindingsDone() runs.
    m_columns[column].written = written;
    m_columns[column].loaded = loaded;
}

int TableDef::columnIndex(QStringView name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (name.compare(QLatin1String(m_columns[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TableDef::createSql(Dialect dialect) const
{
    QString sql = QStringLiteral("create table if not exists %1(\n").arg(QLatin1String(m_name));
    for (size_t i = 0; i < m_columns.size(); ++i)
        sql += QStringLiteral("  ") + m_columns[i].definition(dialect) +
               QLatin1String(i + 1 < m_columns.size() ? ",\n" : "\n");
    sql += QStringLiteral(");");
    return sql;
}

QStringList TableDef::upgradeSql(Dialect dialect) const
{
    std::vector<const ColumnDef *> later;
    // Columns of version 0 get no alter statement.
    for (const ColumnDef &c : m_columns)
        if (c.version > 0)
            later.push_back(&c);
    // Newest versions come first, and the stable sort keeps the declared order within a version:
    // 3, 0, 5, 3 yields the 5, then the two 3s as declared.
    std::stable_sort(later.begin(), later.end(),
                     [](const ColumnDef *a, const ColumnDef *b) { return a->version > b->version; });
    QStringList out;
    const QString table = QLatin1String(m_name);
    for (const ColumnDef *c : later) {
        // PostgreSQL says "if not exists"; on SQLite an existing column
        // fails the statement, which is the expected case.
        out << (dialect == Dialect::PostgreSQL
                    ? QStringLiteral("alter table %1 add column if not exists %2").arg(table, c->definition(dialect))
                    : QStringLiteral("alter table %1 add column %2").arg(table, c->definition(dialect)));
    }
    return out;
}

QString TableDef::indexSql() const
{
    QString sql;
    for (const ColumnDef &c : m_columns)
        if (c.indexName)
            sql += QStringLiteral("create index if not exists %1 on %2(%3);\n")
                       .arg(QLatin1String(c.indexName), QLatin1String(m_name), QLatin1String(c.name));
    return sql;
}

void TableDef::create(Connection &connection, bool upgrade) const
{
    const Dialect dialect = connection.dialect();
    // A table that already exists is left untouched by this statement, so its new columns can only
    // come from the upgrade step.
    connection.execScript(createSql(dialect));
    if (upgrade) {
        for (const QString &sql : upgradeSql(dialect)) {
            // Each column has a try of its own, so one that is already there does not keep the
            // next from being added.
            try {
                connection.execScript(sql);
            } catch (const Error &) {
            }
        }
    }
    // Indexes come last because one may cover a column that the upgrade has just added.
    const QString indexes = indexSql();
    if (!indexes.isEmpty())
        connection.execScript(indexes);
}

void TableDef::bindingsDone()
{
    QStringList names, values, sets;
    for (const ColumnDef &c : m_columns) {
        // Keys stay out of both column lists: the database numbers a new row, and an update uses
        // the key only to find its row. With key Id and written columns Name and Phone, T gets
        // "insert into T(Name, Phone) values(:Name, :Phone)" and "update T set Name = :Name, Phone
        // = :Phone where Id = :Id".
        if (!c.written || c.keyKind != KeyKind::None)
            continue;
        names << QLatin1String(c.name);
        values << u':' + QLatin1String(c.name);
        sets << QLatin1String(c.name) + QStringLiteral(" = :") + QLatin1String(c.name);
    }
    m_insert = QStringLiteral("insert into %1(%2) values(%3)")
                   .arg(QLatin1String(m_name), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // Without a key the text stays empty, which updateSql() takes as the sign to throw.
    m_update.clear();
    if (const ColumnDef *key = keyColumn())
        m_update = QStringLiteral("update %1 set %2 where %3 = :%3")
                       .arg(QLatin1String(m_name), sets.join(QStringLiteral(", ")), QLatin1String(key->name));
}

const QString &TableDef::updateSql() const
{
    if (m_update.isEmpty())
        throw Error(QStringLiteral("У таблицы %1 нет ключа").arg(QLatin1String(m_name)));
    return m_update;
}

void TableDef::replaceChildRows(Connection &connection, const Value &parentKey, const Batch &rows) const
{
    const ColumnDef *parent = parentColumn();
    if (!parent)
        throw Error(QStringLiteral("У таблицы %1 нет ссылки на владельца").arg(QLatin1String(m_name)));
    const QString table = QLatin1String(m_name);
    const QString p = QLatin1String(parent->name);
    // Only the table's own names reach the statement.
    QStringList names{p}, values{u':' + p};
    for (const QString &column : rows.columns()) {
        const int i = columnIndex(column);
        // The parent column is refused in the batch because it is already in the list and takes
        // its value from parentKey.
        if (i < 0 || &m_columns[size_t(i)] == parent)
            throw Error(QStringLiteral("Нет поля %1 в таблице %2").arg(column, table));
        names << QLatin1String(m_columns[size_t(i)].name);
        // The placeholder keeps the batch's spelling, which can differ from the table's only in
        // letter case.
        values << u':' + column;
    }
    // The delete and the insert share one transaction, so the old rows are not given up before the
    // new ones are in.
    Transaction tx(connection);
    connection.exec(QStringLiteral("delete from %1 where %2 = :%2").arg(table, p), {{p, parentKey}});
    // An empty batch simply removes the owner's rows.
    if (!rows.isEmpty()) {
        Query insert(connection, QStringLiteral("insert into %1(%2) values(%3)")
                                     .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        // The owner's key is bound once, ahead of the batch, and serves all its rows.
        insert.bind(p, parentKey);
        insert.executeBatch(rows);
    }
    tx.commit();
}

namespace {

// The reading role and its rights on every table of the database. A user
// that may not create roles or grant leaves things as they are: reports
// then still run in read-only transactions.
void grantReader(Connection &connection)
{
    const QString role = ReaderRole();
    // The inner block absorbs the case where another session creates the role between the check
    // and the CREATE. When a privilege is missing, the outer handler also undoes what the block
    // had done so far, as PL/pgSQL rolls a block back on an exception.
    const QString script = QStringLiteral(
        "DO $mv$ BEGIN\n"
        "  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN\n"
        "    BEGIN CREATE ROLE %1 NOLOGIN;\n"
        "    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END;\n"
        "  END IF;\n"
        "  EXECUTE 'GRANT USAGE ON SCHEMA public TO %1';\n"
        "  EXECUTE 'GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1';\n"
        "  IF NOT pg_has_role('%1', 'MEMBER') THEN\n"
        "    EXECUTE 'GRANT %1 TO ' || quote_ident(current_user);\n"
        "  END IF;\n"
        "EXCEPTION WHEN insufficient_privilege THEN NULL;\n"
        "END $mv$").arg(role);
    try {
        connection.execScript(script);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), role);
    }
}

} // namespace

void createTables(Connection &connection, const std::vector<const TableDef *> &tables, bool upgrade)
{
    for (const TableDef *table : tables) {
        // A table that fails is logged under its name, and the remaining ones are still created.
        try {
            table->create(connection, upgrade);
        } catch (const std::exception &e) {
            Log().Error(errorText(e), QLatin1String(table->name()));
        }
    }
    // The grant covers only tables that exist when it runs, so it follows the loop. It is skipped
    // inside a caller's transaction, which a failing script would leave aborted on PostgreSQL.
    if (connection.isPostgres() && !connection.inTransaction())
        grantReader(connection);
}

void createTables(Connection &connection, std::initializer_list<const TableDef *> tables, bool upgrade)
{
    // The explicit vector selects the overload above; passing the list itself would call this
    // function again.
    createTables(connection, std::vector<const TableDef *>(tables), upgrade);
}

} // namespace db
