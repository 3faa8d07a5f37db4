#include "catalog/productsearch.h"

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/sqliteengine.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/userinteraction.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

const char *const triggerNames[] = {
    "ProductsSearchAI", "ProductsSearchAU", "ProductsSearchAD", "ProductsSearchBarcodesAI",
    "ProductsSearchBarcodesAU", "ProductsSearchBarcodesAD", "ProductsSearchAlcCodesAI",
    "ProductsSearchAlcCodesAU", "ProductsSearchAlcCodesAD",
};

// Everything the code tests look at, space separated, for the row alias r.
QString codesOf(const QString &r)
{
    return QStringLiteral("coalesce(%1.ExtCod, '') || ' ' || coalesce(%1.ExchangeCod, '') || ' ' || "
                          "coalesce(%1.WeightCod, '') || ' ' || "
                          "coalesce((select group_concat(Cod, ' ') from Barcodes where ProductCod = %1.Cod), '') || ' ' || "
                          "coalesce((select group_concat(AlcCode, ' ') from ProductsAlcCodes where ProductCod = %1.Cod), '')")
        .arg(r);
}

QString valuesOf(const QString &r)
{
    return QStringLiteral("%1.Cod, LowerCase(coalesce(%1.ShortName, '')), LowerCase(coalesce(%1.Article, '')), %2, "
                          "SearchPairs(LowerCase(coalesce(%1.ShortName, '')))")
        .arg(r, codesOf(r));
}

const QString columns = QStringLiteral("rowid, Name, Article, Codes, Pairs");

QString refreshCodes(const QString &productCod)
{
    return QStringLiteral("update ProductsSearch set Codes = (select %2 from Products p where p.Cod = %1) "
                          "where rowid = %1;")
        .arg(productCod, codesOf(QStringLiteral("p")));
}

// The table and its triggers; the goods are copied in afterwards. Pairs
// holds the name spread out by SearchPairs, so that a word of two letters
// is one trigram there.
QString indexScript()
{
    QString s;
    s += QStringLiteral("create virtual table ProductsSearch using fts5(Name, Article, Codes, Pairs, "
                        "tokenize = 'trigram');\n");
    s += QStringLiteral("create trigger ProductsSearchAI after insert on Products begin "
                        "insert into ProductsSearch(%1) values(%2); end;\n")
             .arg(columns, valuesOf(QStringLiteral("new")));
    s += QStringLiteral("create trigger ProductsSearchAU after update of Cod, ShortName, Article, ExtCod, ExchangeCod, "
                        "WeightCod on Products begin delete from ProductsSearch where rowid = old.Cod; "
                        "insert into ProductsSearch(%1) values(%2); end;\n")
             .arg(columns, valuesOf(QStringLiteral("new")));
    s += QStringLiteral("create trigger ProductsSearchAD after delete on Products begin "
                        "delete from ProductsSearch where rowid = old.Cod; end;\n");
    for (const auto &[suffix, table] : {std::pair{"Barcodes", "Barcodes"}, std::pair{"AlcCodes", "ProductsAlcCodes"}}) {
        const QString name = QStringLiteral("ProductsSearch") + QLatin1String(suffix);
        const QString t = QLatin1String(table);
        s += QStringLiteral("create trigger %1AI after insert on %2 begin %3 end;\n")
                 .arg(name, t, refreshCodes(QStringLiteral("new.ProductCod")));
        s += QStringLiteral("create trigger %1AU after update on %2 begin %3 %4 end;\n")
                 .arg(name, t, refreshCodes(QStringLiteral("old.ProductCod")),
                      refreshCodes(QStringLiteral("new.ProductCod")));
        s += QStringLiteral("create trigger %1AD after delete on %2 begin %3 end;\n")
                 .arg(name, t, refreshCodes(QStringLiteral("old.ProductCod")));
    }
    return s;
}

// PostgreSQL: trigram indexes (pg_trgm) on every text the search tests with
// LIKE; the expressions are those of the conditions, so the planner finds them.
struct PgIndex {
    const char *name;
    const char *table;
    const char *expression;
};
constexpr PgIndex pgIndexes[] = {
    {"indProductsShortNameTrgm", "Products", "lower(ShortName)"},
    {"indProductsArticleTrgm", "Products", "lower(Article)"},
    {"indProductsExtCodTrgm", "Products", "ExtCod"},
    {"indProductsExchangeCodTrgm", "Products", "ExchangeCod"},
    {"indBarcodesCodTrgm", "Barcodes", "Cod"},
    {"indProductsAlcCodesAlcCodeTrgm", "ProductsAlcCodes", "AlcCode"},
};

bool pgTrigramsInstalled(db::Connection &connection)
{
    return db::Query(connection, QStringLiteral("select count(*) from pg_extension where extname = 'pg_trgm'"))
               .scalar()
               .toInt() == 1;
}

// Goods copied into a new index per step, so that the wait shows progress.
constexpr int FillStep = 20000;

int unicodeLength(const QString &s)
{
    return int(s.toUcs4().size());
}

// A literal FTS5 phrase.
QString phrase(const QString &s)
{
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

bool TProductSearch::IndexExists(db::Connection &connection)
{
    if (connection.isPostgres()) {
        if (!pgTrigramsInstalled(connection))
            return false;
        QString names;
        for (const PgIndex &i : pgIndexes)
            names += QStringLiteral(", '%1'").arg(QString::fromLatin1(i.name).toLower());
        const int n = db::Query(connection, QStringLiteral("select count(*) from pg_indexes where schemaname = "
                                                           "current_schema() and indexname in (%1)")
                                                .arg(names.mid(2)))
                          .scalar()
                          .toInt();
        return n == int(std::size(pgIndexes));
    }
    QString names;
    for (const char *t : triggerNames)
        names += QStringLiteral(", '%1'").arg(QLatin1String(t));
    // An index of an older layout (no Pairs) counts as missing: it is rebuilt.
    const int n = db::Query(connection, QStringLiteral("select count(*) from sqlite_master where "
                                                       "(type = 'table' and name = 'ProductsSearch' and exists("
                                                       "select 1 from pragma_table_info('ProductsSearch') "
                                                       "where name = 'Pairs')) or "
                                                       "(type = 'trigger' and name in (%1))")
                                            .arg(names.mid(2)))
                      .scalar()
                      .toInt();
    return n == int(std::size(triggerNames)) + 1;
}

void TProductSearch::CreateIndex(db::Connection &connection)
{
    if (connection.isPostgres()) {
        createPgIndexes(connection);
        return;
    }
    if (IndexExists(connection))
        return;
    // Missing, half there (a trigger dropped by hand) or of an older layout:
    // built anew in one transaction, so it cannot lag behind the goods.
    db::Transaction tx(connection);
    QString drop;
    for (const char *t : triggerNames)
        drop += QStringLiteral("drop trigger if exists %1;\n").arg(QLatin1String(t));
    drop += QStringLiteral("drop table if exists ProductsSearch;\n");
    connection.execScript(drop);
    connection.execScript(indexScript());

    db::Query range(connection, QStringLiteral("select count(*), min(Cod), max(Cod) from Products"));
    range.next();
    const qint64 goods = range[0].toInt64();
    const qint64 first = range[1].toInt64();
    const qint64 last = range[2].toInt64();
    // A large catalogue takes a while (an upgrade of an older index).
    std::optional<TWaitScope> wait;
    const QString text = QStringLiteral("Построение поискового индекса товаров");
    if (goods > FillStep)
        wait.emplace(text);
    db::Query fill(connection, QStringLiteral("insert into ProductsSearch(%1) select %2 from Products p "
                                              "where p.Cod >= :From and p.Cod < :To")
                                   .arg(columns, valuesOf(QStringLiteral("p"))));
    for (qint64 from = first; goods > 0 && from <= last; from += FillStep) {
        fill.bind(QStringLiteral("From"), from).bind(QStringLiteral("To"), from + FillStep);
        fill.exec();
        if (wait)
            wait->Update(text, std::min(100.0, 100.0 * double(from + FillStep - first) / double(last - first + 1)));
    }
    tx.commit();
}

bool TProductSearch::createPgIndexes(db::Connection &connection)
{
    if (IndexExists(connection))
        return true;
    if (!pgTrigramsInstalled(connection)) {
        // Since PostgreSQL 13 the owner of a database may install it; a
        // server without the contrib files or a user without the right
        // leaves the search to a scan of the catalogue.
        try {
            db::Transaction tx(connection);
            connection.execScript(QStringLiteral("create extension if not exists pg_trgm"));
            tx.commit();
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Поиск товаров на сервере PostgreSQL %1 работает без индекса и просматривает весь "
                                       "каталог: не удалось установить расширение pg_trgm (%2). Установите его от имени "
                                       "владельца базы или администратора сервера: CREATE EXTENSION pg_trgm;")
                            .arg(connection.definition().displayName(), QString::fromUtf8(e.what())),
                        QStringLiteral("ProductSearch"));
            return false;
        }
    }
    // The first build over a large catalogue takes a while.
    const QString text = QStringLiteral("Построение поискового индекса товаров");
    TWaitScope wait(text);
    try {
        db::Transaction tx(connection);
        int done = 0;
        for (const PgIndex &i : pgIndexes) {
            connection.execScript(QStringLiteral("create index if not exists %1 on %2 using gin (%3 gin_trgm_ops)")
                                      .arg(QLatin1String(i.name), QLatin1String(i.table), QLatin1String(i.expression)));
            wait.Update(text, 100.0 * ++done / double(std::size(pgIndexes)));
        }
        tx.commit();
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Поиск товаров на сервере PostgreSQL %1 работает без индекса: не удалось построить "
                                   "индексы pg_trgm (%2)")
                        .arg(connection.definition().displayName(), QString::fromUtf8(e.what())),
                    QStringLiteral("ProductSearch"));
        return false;
    }
    return true;
}

TProductSearch::TProductSearch(const QString &text, bool withBarcodes, db::Dialect dialect, bool useIndex)
{
    const QString lower = dialect == db::Dialect::PostgreSQL ? QStringLiteral("lower") : QStringLiteral("LowerCase");
    const QString lowered = text.toLower();   // as the SQL function LowerCase
    const QString esc = db::LikeEscape;
    QStringList branches;
    QStringList indexed;   // FTS5 terms; empty when some branch cannot use the index
    bool indexable = useIndex && dialect == db::Dialect::SQLite;
    // PostgreSQL: each branch as the codes of the goods it finds by its
    // trigram index; a pattern of fewer than three letters has no trigram.
    const bool pg = dialect == db::Dialect::PostgreSQL;
    bool pgIndexable = useIndex && pg && unicodeLength(text) >= 3;
    QStringList pgPieces;    // the codes each branch finds
    QStringList pgBranches;  // the same branches as conditions over Products
    auto fromProducts = [&pgBranches](const QString &condition) {
        pgBranches << condition;
        return QStringLiteral("select Products.Cod from Products where ") + condition;
    };

    // 1. the name: the whole text, or every word of it
    const QStringList split = lowered.split(u' ');
    QStringList words;
    if (split.size() >= 2)
        for (const QString &w : split)
            if (!w.isEmpty())
                words.append(w);
    if (words.isEmpty()) {
        branches << QStringLiteral("(%1(Products.ShortName) like :SearchName%2)").arg(lower, esc);
        add(QStringLiteral("SearchName"), db::likeContains(lowered));
        pgPieces << fromProducts(branches.back());
        if (unicodeLength(lowered) >= 3)
            indexed << QStringLiteral("Name : ") + phrase(lowered);
        else
            indexable = false;
    } else {
        QStringList all;
        QStringList terms;
        for (int i = 0; i < words.size(); ++i) {
            const QString name = QStringLiteral("SearchName%1").arg(i + 1);
            all << QStringLiteral("(%1(Products.ShortName) like :%2%3)").arg(lower, name, esc);
            add(name, db::likeContains(words[i]));
            const int length = unicodeLength(words[i]);
            if (length >= 3)
                terms << QStringLiteral("Name : ") + phrase(words[i]);
            else if (length == 2)   // one letter pair; single letters are left to LIKE
                terms << QStringLiteral("Pairs : ") + phrase(db::SqliteEngine::searchPairs(words[i]));
        }
        branches << u'(' + all.join(QStringLiteral(" and ")) + u')';
        pgPieces << fromProducts(branches.back());
        if (std::none_of(words.cbegin(), words.cend(), [](const QString &w) { return unicodeLength(w) >= 3; }))
            pgIndexable = false;
        if (terms.isEmpty())
            indexable = false;
        else
            indexed << u'(' + terms.join(QStringLiteral(" AND ")) + u')';
    }

    // 2.-3. the codes start with the text; 4. the article contains it
    branches << QStringLiteral("(Products.ExtCod like :SearchStart%1)").arg(esc)
             << QStringLiteral("(Products.ExchangeCod like :SearchStart%1)").arg(esc)
             << QStringLiteral("(%1(Products.Article) like :SearchArticle%2)").arg(lower, esc);
    add(QStringLiteral("SearchStart"), db::likeStarts(text));
    add(QStringLiteral("SearchArticle"), db::likeContains(lowered));
    for (qsizetype i = branches.size() - 3; i < branches.size(); ++i)
        pgPieces << fromProducts(branches[i]);

    // 5. plain digits are also a scale code ("012" is not); a number beyond
    // the column's range is none (PostgreSQL would refuse the whole query)
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (ok && QString::number(number) == text && number >= std::numeric_limits<qint32>::min() &&
        number <= std::numeric_limits<qint32>::max()) {
        branches << QStringLiteral("(Products.WeightCod = :SearchWeightCod)");
        add(QStringLiteral("SearchWeightCod"), number);
        pgPieces << fromProducts(branches.back());
    }

    // 6. any barcode or alcohol code of the product contains the text
    if (withBarcodes) {
        branches << QStringLiteral("exists(select 1 from Barcodes where Barcodes.ProductCod = Products.Cod and "
                                   "Barcodes.Cod like :SearchCode%1)")
                        .arg(esc)
                 << QStringLiteral("exists(select 1 from ProductsAlcCodes where ProductsAlcCodes.ProductCod = "
                                   "Products.Cod and ProductsAlcCodes.AlcCode like :SearchCode%1)")
                        .arg(esc);
        add(QStringLiteral("SearchCode"), db::likeContains(text));
        pgPieces << QStringLiteral("select Barcodes.ProductCod from Barcodes where Barcodes.Cod like :SearchCode%1").arg(esc)
                 << QStringLiteral("select ProductsAlcCodes.ProductCod from ProductsAlcCodes where "
                                   "ProductsAlcCodes.AlcCode like :SearchCode%1")
                        .arg(esc);
        for (qsizetype i = pgPieces.size() - 2; i < pgPieces.size(); ++i)
            pgBranches << QStringLiteral("Products.Cod in (") + pgPieces[i] + u')';
    }

    // Every other branch needs the whole text somewhere in the codes or the
    // article, so each of its words. One phrase over both columns reads the
    // trigrams' lists once, and a text of words is looked up by its first
    // long one: the spaces join common trigrams (" па"). The codes keep the
    // text's own case when lowering changes it.
    if (unicodeLength(text) < 3) {
        indexable = false;
    } else if (lowered == text) {
        QString part = text;
        for (const QString &w : words)
            if (unicodeLength(w) >= 3) {
                part = w;
                break;
            }
        indexed << QStringLiteral("{Article Codes} : ") + phrase(part);
    } else {
        indexed << QStringLiteral("Article : ") + phrase(lowered) << QStringLiteral("Codes : ") + phrase(text);
    }

    m_sql = u'(' + branches.join(QStringLiteral(" or ")) + u')';
    if (pgIndexable) {
        // The union only narrows; the whole condition still decides, so the
        // rows and their order are those of the scan.
        m_sql = QStringLiteral("Products.Cod in (") + pgPieces.join(QStringLiteral(" union all ")) +
                QStringLiteral(") and ") + m_sql;
        m_usesPgIndex = true;
        m_pgBranches = pgBranches;
    }
    if (indexable) {
        m_usesIndex = true;
        m_nameTerms = indexed.front();
        m_sql = QStringLiteral("Products.Cod in (select rowid from ProductsSearch where ProductsSearch match "
                               ":SearchIndex) and ") + m_sql;
        add(QStringLiteral("SearchIndex"), indexed.join(QStringLiteral(" OR ")));
    }
}

int TProductSearch::Candidates(db::Connection &connection, int limit) const
{
    if (!m_usesIndex)
        return 0;
    db::Query q(connection, QStringLiteral("select count(*) from (select rowid from ProductsSearch where "
                                           "ProductsSearch match :SearchIndex limit :Limit)"));
    q.bind(QStringLiteral("SearchIndex"), m_nameTerms);
    q.bind(QStringLiteral("Limit"), limit);
    return q.scalar().toInt();
}

void TProductSearch::bind(db::Query &query) const
{
    for (const auto &[name, value] : m_params)
        query.bind(name, value);
}
