#pragma once

#include "core/db/dialect.h"
#include "core/db/value.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Query;
}

// The goods search of the catalogue screens. The conditions are the plain
// LIKE tests on names and codes; on SQLite a trigram index (the FTS5 table
// ProductsSearch, kept by triggers on Products, Barcodes and
// ProductsAlcCodes) first narrows the rows to those that can match, so
// typing does not scan the whole catalogue; a word of two letters is found
// as one letter pair of the name (its column Pairs). The index only ever
// admits a superset: the LIKE tests decide. When it leaves many goods the catalogue
// walks the name index instead and only tests each row against it.
// On PostgreSQL the trigram indexes of pg_trgm (GIN on each tested text)
// serve the LIKE tests themselves: each test becomes the codes it finds by
// its index, their union narrows the goods, and the whole condition decides
// as before. Without the extension the search scans, as it always did.
class TProductSearch {
public:
    // Typed text -> one parenthesised condition over Products and its
    // parameters. withBarcodes adds the barcode and alcohol-code tests.
    TProductSearch(const QString &text, bool withBarcodes, db::Dialect dialect, bool useIndex);

    const QString &sql() const { return m_sql; }
    // The same condition for a walk of the goods in name order: the index
    // only tests each row (no rows are looked up from it), so the first rows
    // come at once when many goods match.
    QString sqlTestingEachRow() const { return m_usesIndex ? u'+' + m_sql : m_sql; }
    // How many goods the index finds for the name words alone, counted up
    // to limit (0 without the index): a quick measure of how many match.
    int Candidates(db::Connection &connection, int limit) const;
    void bind(db::Query &query) const;
    const std::vector<std::pair<QString, db::Value>> &params() const { return m_params; }
    // The index narrowed the rows (false: a scan, for texts too short).
    bool usesIndex() const { return m_usesIndex; }
    // PostgreSQL: the trigram indexes narrowed the rows.
    bool usesPgIndex() const { return m_usesPgIndex; }
    // PostgreSQL with the trigram indexes: the condition as its branches,
    // each over Products alone and read by its own index; a row matches
    // sql() exactly when it matches one of them. Empty without the indexes.
    const QStringList &pgBranches() const { return m_pgBranches; }

    // SQLite: creates or repairs the index and its triggers (filled from the
    // goods when new). Raises when FTS5 is missing. PostgreSQL: installs
    // pg_trgm where the user may and creates the trigram indexes; where it
    // may not, logs why and the search scans.
    static void CreateIndex(db::Connection &connection);
    static bool IndexExists(db::Connection &connection);

private:
    static bool createPgIndexes(db::Connection &connection);
    void add(const QString &name, const db::Value &value) { m_params.emplace_back(name, value); }

    QString m_sql;
    QStringList m_pgBranches;
    std::vector<std::pair<QString, db::Value>> m_params;
    bool m_usesIndex = false;
    bool m_usesPgIndex = false;
    QString m_nameTerms;   // the index terms of the name words
};
