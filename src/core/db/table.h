#pragma once

#include "core/currency.h"
#include "core/db/columnmap.h"
#include "core/db/error.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/tabledef.h"
#include "core/db/transaction.h"
#include "core/db/value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace db {

namespace detail {

template <class M>
M fromValue(const Value &v)
{
    if constexpr (std::is_same_v<M, QString>)
        return v.toString();
    else if constexpr (std::is_same_v<M, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<M, double>)
        return v.toDouble();
    else if constexpr (std::is_same_v<M, ::Currency>)
        return v.toCurrency();
    else if constexpr (std::is_same_v<M, QDateTime>)
        return v.toDateTime();
    else if constexpr (std::is_integral_v<M>)
        return M(v.toInt64());
    else
        static_assert(sizeof(M) == 0, "no conversion from db::Value");
}

} // namespace detail

// A column of a table whose rows are records R: the column's line and the
// record field it is read into and written from.
//
//   db::Column<TCard>("Owner", sqltype::Text, &TCard::Owner),
//   db::Column<TCard>("Phone", sqltype::Text, &TCard::Phone).since(3),
template <class R>
class Column {
public:
    using Getter = std::function<Value(const R &)>;
    using Setter = std::function<void(R &, const Value &)>;

    // A column without a field of the record.
    Column(const char *name, SqlType type) : def(name, type) {}
    template <class M>
    Column(const char *name, SqlType type, M R::*member)
        : def(name, type),
          get([member](const R &r) { return Value(r.*member); }),
          set([member](R &r, const Value &v) { r.*member = detail::fromValue<M>(v); })
    {
    }
    // A field with a rule of its own; an empty getter: never written.
    Column(const char *name, SqlType type, Getter getter, Setter setter)
        : def(name, type), get(std::move(getter)), set(std::move(setter))
    {
    }

    Column since(int layoutVersion) && { def = def.since(layoutVersion); return std::move(*this); }
    Column index(const char *name) && { def = def.index(name); return std::move(*this); }
    Column key(KeyKind kind) && { def = def.key(kind); return std::move(*this); }
    Column parent() && { def = def.parent(); return std::move(*this); }
    Column tags(unsigned bits) && { def = def.tags(bits); return std::move(*this); }
    // Read on load, never written (a value the database gives).
    Column readOnly() && { get = nullptr; return std::move(*this); }

    ColumnDef def;
    Getter get;
    Setter set;
};

// A table whose rows are records R: loading a row into a record, saving a
// record by its key.
template <class R>
class Table : public TableDef {
public:
    Table(const char *name, std::initializer_list<Column<R>> columns)
        : TableDef(name, defsOf(columns)), m_columns(columns)
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            markBound(i, bool(m_columns[i].get), bool(m_columns[i].set));
        bindingsDone();
    }

    // The names a ColumnMap of this table's loads needs.
    std::vector<const char *> columnNames() const
    {
        std::vector<const char *> names;
        for (const Column<R> &c : m_columns)
            names.push_back(c.def.name);
        return names;
    }

    // The current row of `query` into `record`: every column with a field
    // (with `tags`, only the columns of those groups). A column the
    // statement lacks reads as null.
    void load(const Query &query, R &record, ColumnMap &map, unsigned tags = 0) const
    {
        const std::vector<int> &pos = map.positions(query);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const Column<R> &c = m_columns[i];
            if (c.set && (tags == 0 || (c.def.tagBits & tags)))
                c.set(record, ColumnMap::value(query, pos[i]));
        }
    }

    // Every written column of the record, each under its own name.
    void bindValues(Query &query, const R &record) const
    {
        for (const Column<R> &c : m_columns)
            if (c.get && c.def.keyKind == KeyKind::None)
                query.bind(QLatin1String(c.def.name), c.get(record));
    }

    // The written columns' values of the record in the order of
    // writtenNames(), for a batch row.
    std::vector<Value> values(const R &record) const
    {
        std::vector<Value> out;
        for (const Column<R> &c : m_columns)
            if (c.get && c.def.keyKind == KeyKind::None)
                out.push_back(c.get(record));
        return out;
    }
    QStringList writtenNames() const
    {
        QStringList names;
        for (const Column<R> &c : m_columns)
            if (c.get && c.def.keyKind == KeyKind::None)
                names << QLatin1String(c.def.name);
        return names;
    }

    Value keyOf(const R &record) const { return keyColumnOf().get(record); }

    // A stored row has this key (keys below 1 are never stored).
    bool exists(Connection &connection, const R &record) const
    {
        const Value key = keyOf(record);
        if (key.toInt64() < 1)
            return false;
        const QString k = QLatin1String(keyColumnOf().def.name);
        Query q(connection, QStringLiteral("select count(*) from %1 where %2 = :%2").arg(QLatin1String(name()), k));
        q.bind(k, key);
        return q.scalar().toInt() > 0;
    }

    // Update when `exists`, else insert; a new row's key goes into the
    // record (a stale key is replaced). The key is returned.
    qint64 save(Connection &connection, R &record, bool exists) const
    {
        const Column<R> &key = keyColumnOf();
        if (exists) {
            Query q(connection, updateSql());
            bindValues(q, record);
            q.bind(QLatin1String(key.def.name), key.get(record));
            q.exec();
        } else {
            Query q(connection, insertSql());
            bindValues(q, record);
            q.exec();
            key.set(record, Value(connection.lastInsertId()));
        }
        return key.get(record).toInt64();
    }

    // Save by key: update when the key exists, else insert, in one
    // transaction.
    qint64 saveByKey(Connection &connection, R &record) const
    {
        Transaction tx(connection);
        const qint64 key = save(connection, record, exists(connection, record));
        tx.commit();
        return key;
    }

private:
    static std::vector<ColumnDef> defsOf(std::initializer_list<Column<R>> columns)
    {
        std::vector<ColumnDef> defs;
        for (const Column<R> &c : columns)
            defs.push_back(c.def);
        return defs;
    }
    const Column<R> &keyColumnOf() const
    {
        for (const Column<R> &c : m_columns)
            if (c.def.keyKind != KeyKind::None && c.get && c.set)
                return c;
        throw Error(QStringLiteral("У таблицы %1 нет ключа").arg(QLatin1String(name())));
    }

    std::vector<Column<R>> m_columns;
};

} // namespace db
