// Goods catalogue access: loading, lists and search.
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassasql.h"
#include "catalog/kassatables.h"
#include "catalog/productsearch.h"
#include "core/settings/options.h"

#include <QStringList>
#include <optional>

using namespace KassaSql;

namespace {

// Above this many goods left by the search index the catalogue walks the
// name index; below it sorting the few is quicker.
constexpr int ManySearchCandidates = 2000;

// Statement texts built once from the column table.
QString productsWhere(const char *condition)
{
    // The condition is glued into the text as it stands, so it must be constant text with its
    // values named as parameters. Selecting the full column list lets the result be read by
    // LoadQueryProduct and LoadQueryGroup alike.
    return QStringLiteral("select ") + ProductsTable().selectList() + QStringLiteral(" from Products where ") +
           QLatin1String(condition);
}

// The product's group row beside the product's own, its columns named
// "Gruppa" + column: what a group passes on to its goods (the columns of
// ProductGroupColumns), so that a look-up needs no second statement.
const std::vector<const char *> &joinedGroupNames()
{
    // The two statics belong together: names owns the bytes and pointers refers into them, so
    // names must not change once it is built. LoadQueryProduct takes the position of the first
    // name as the sign that a group was joined, so the order of the names matters too.
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> out;
        for (const char *n : ProductsTable().columnNames())
            out.push_back(QByteArray("Gruppa") + n);
        return out;
    }();
    static const std::vector<const char *> pointers = [] {
        std::vector<const char *> out;
        for (const QByteArray &n : names)
            out.push_back(n.constData());
        return out;
    }();
    return pointers;
}

QString joinedGroupList()
{
    // The key is always selected, whatever its tags, because a null GruppaCod is how a reader sees
    // that the left join found no group. The statement must join the group's row under the alias
    // Gruppa.
    QStringList list{QStringLiteral("Gruppa.Cod as GruppaCod")};
    for (const db::ColumnDef &c : ProductsTable().columnDefs())
        if (c.tagBits & ProductGroupColumns)
            list << QStringLiteral("Gruppa.%1 as Gruppa%1").arg(QLatin1String(c.name));
    return list.join(QStringLiteral(", "));
}

// One map per thread, as each thread has its own module.
db::ColumnMap &joinedGroupColumns()
{
    // This map is kept apart from m_productColumns because one result row is read twice, once as
    // the card and once as its group, under different column names.
    thread_local db::ColumnMap map(joinedGroupNames());
    return map;
}

} // namespace

// Reads the card from the row the query stands on, so the caller must have called next() with
// success. Empty fields are then filled in three steps: from the options, from the card's own full
// name, and from its group. The values a card shows may therefore differ from those stored in its
// row.
bool TDBKassaDataModule::LoadQueryProduct(db::Query &q, TProduct &Product)
{
    ProductsTable().load(q, Product, m_productColumns);
    // The position is negative when the statement selects no GroupName, as in the look-ups by key
    // or code; the name is then left alone.
    const int groupName = m_groupNameColumn.positions(q).front();
    if (groupName >= 0)
        Product.GroupName = q[groupName].toString();
    if (Product.Department == 0)
        Product.Department = Options->DefaultDepartment();
    if (Product.ShortName.isEmpty())
        Product.ShortName = Product.FullName;
    // Each card with a shipper costs one more look-up, which counts when a long list is read
    // through this method.
    if (Product.ShipperCod > 0)
        LoadContragent(Product.ShipperCod, Product.Shipper);

    // A card that names itself as its group has nothing to inherit. Groups are left out here
    // because LoadGroup collects what they take from their ancestors.
    if (!Product.itsGroup && Product.GroupCod > 0 && Product.GroupCod != Product.Cod) {
        TProduct group;
        // The group read with the product: its own ancestors still need
        // LoadGroup's walk (a group of a group is rare).
        const int joined = joinedGroupColumns().positions(q).front();
        // Three cases follow. A joined group with a key is read from this same row. A joined group
        // with a null key means that GroupCod points to no stored card, so found stays false and
        // no second look-up is made. A statement without the join, such as that of LoadProduct,
        // fetches the group through LoadGroup.
        bool found = false;
        if (joined >= 0 && !q[joined].isNull()) {
            ProductsTable().load(q, group, joinedGroupColumns(), ProductGroupColumns);
            found = group.GroupCod > 0 ? LoadGroup(Product.GroupCod, group) : true;
        } else if (joined < 0) {
            found = LoadGroup(Product.GroupCod, group);
        }
        // The card's own value wins and the group fills in what is unset: 0 for the two
        // percentages, -1 for SNO, where 0 counts as a value. A card with MaxDiscountProc 0 in a
        // group with 15 gets 15, while a card with 5 keeps 5. RestrictDiscount works otherwise: a
        // ban on the group holds for its goods, and the card cannot lift it.
        if (found) {
            if (Product.MaxDiscountProc == 0 && group.MaxDiscountProc > 0)
                Product.MaxDiscountProc = group.MaxDiscountProc;
            if (Product.MarginProc == 0 && group.MarginProc > 0)
                Product.MarginProc = group.MarginProc;
            if (Product.SNO == -1 && group.SNO != -1)
                Product.SNO = group.SNO;
            Product.RestrictDiscount = Product.RestrictDiscount || group.RestrictDiscount;
        }
    }
    return true;
}

// Reads just the columns tagged ProductGroupColumns and takes nothing from ancestors; LoadGroup
// adds that. The department is not defaulted here either.
bool TDBKassaDataModule::LoadQueryGroup(db::Query &q, TProduct &Product)
{
    ProductsTable().load(q, Product, m_productColumns, ProductGroupColumns);
    const int groupName = m_groupNameColumn.positions(q).front();
    if (groupName >= 0)
        Product.GroupName = q[groupName].toString();
    if (Product.ShortName.isEmpty())
        Product.ShortName = Product.FullName;
    return true;
}

// The look-ups built on this have no order by, so when several cards match, the engine decides
// which one is returned. A false answer leaves Product as it was, which FindByProduct needs
// between its two attempts.
bool TDBKassaDataModule::loadFirst(db::Query &q, TProduct &Product)
{
    if (!q.next())
        return false;
    LoadQueryProduct(q, Product);
    return true;
}

bool TDBKassaDataModule::LoadProduct(int Cod, TProduct &Product)
{
    // The two pseudo cards are made up in memory without a statement. The fields not named here
    // keep whatever Product held before, so a reused card carries its old values along.
    if (Cod == -1) {
        Product.Cod = -1;
        Product.SetProductType(ptNotAlcohol);
        Product.Department = Options->DefaultDepartment();
        Product.Nalog = Options->DefaultNalog();
        Product.ShortName = Options->SummaTowarName();
        return true;
    }
    if (Cod == -2) {
        Product.Cod = -2;
        Product.fNotAlc = true;
        Product.Department = Options->DefaultDepartment();
        Product.Nalog = Options->DefaultNalog();
        Product.ShortName = QStringLiteral("Платеж: ");
        Product.RestrictDiscount = true;
        return true;
    }
    // The text is built once and shared by later calls; the query itself is new each time. Deleted
    // cards are found too, as the condition tests the key alone.
    static const QString sql = productsWhere("Cod = :Cod");
    db::Query q(KassaDatabase, sql);
    q.bind("Cod", Cod);
    return loadFirst(q, Product);
}

// The same statement serves the group and each ancestor, bound anew to the next key. A false
// answer means that the group itself is not stored.
bool TDBKassaDataModule::LoadGroup(int Cod, TProduct &Group)
{
    static const QString sql = productsWhere("(Cod = :Cod)");
    db::Query q(KassaDatabase, sql);
    q.bind("Cod", Cod);
    if (!q.next())
        return false;
    LoadQueryGroup(q, Group);
    // The walk goes upwards and fills a value only while it is unset, so the nearest ancestor that
    // has one wins. With 0 on the group, 10 on its parent and 20 above that, MaxDiscountProc
    // becomes 10. RestrictDiscount is gathered from all the levels visited.
    int parent = Group.GroupCod;
    // 11 levels at most: also the end of groups that name each other.
    for (int level = 0; level < 11 && (level == 0 ? parent > 0 : parent != 0); ++level) {
        q.bind("Cod", parent);
        // A parent key without a stored row ends the walk, and what was gathered so far stands;
        // the method still answers true.
        if (!q.next())
            break;
        TProduct ancestor;
        ProductsTable().load(q, ancestor, m_productColumns, ProductGroupColumns);
        Group.RestrictDiscount = Group.RestrictDiscount || ancestor.RestrictDiscount;
        if (Group.MaxDiscountProc == 0)
            Group.MaxDiscountProc = ancestor.MaxDiscountProc;
        if (Group.MarginProc == 0)
            Group.MarginProc = ancestor.MarginProc;
        if (Group.SNO == -1)
            Group.SNO = ancestor.SNO;
        parent = ancestor.GroupCod;
    }
    return true;
}

bool TDBKassaDataModule::LoadProductByObjectId(const QString &ObjectId, TProduct &Product)
{
    // An empty key would match cards stored with an empty ObjectId, and an arbitrary one of them
    // would come back.
    if (ObjectId.isEmpty())
        return false;
    static const QString sql = productsWhere("ObjectId = :ObjectId");
    db::Query q(KassaDatabase, sql);
    q.bind("ObjectId", ObjectId);
    return loadFirst(q, Product);
}

bool TDBKassaDataModule::LoadProductAlcCodes(TProduct &Product, bool aClear)
{
    // Without aClear the codes are added to those the card already holds.
    if (aClear)
        Product.AlcCodes.clear();
    // fAlcCode must already be loaded, since the code is taken from the card in memory and not
    // read here.
    Product.AddAlcCode(Product.fAlcCode);
    // The card's own code first, whoever loaded the card; then the codes in the order they were stored
    // (PostgreSQL keeps no order of its own without being asked).
    static const QString sql =
        QStringLiteral("select ProductsAlcCodes.AlcCode from ProductsAlcCodes left join Products on Products.Cod = "
                       "ProductsAlcCodes.ProductCod where ProductsAlcCodes.ProductCod = :Cod order by case when "
                       "ProductsAlcCodes.AlcCode = Products.AlcCode then 0 else 1 end, ProductsAlcCodes.");
    // The text above ends in a dot and is completed here with the engine's own row position. With
    // A, B and C stored in that order and B as the card's own code, the rows come as B, A, C. The
    // left join still yields the codes when the card's row is missing.
    db::Query q(KassaDatabase, sql + (isPG() ? QStringLiteral("ctid") : QStringLiteral("rowid")));
    q.bind("Cod", Product.Cod);
    while (q.next())
        Product.AddAlcCode(q[0].toString());
    return true;
}

bool TDBKassaDataModule::LoadProductPrices(TProduct &Product)
{
    // Levels without a stored row must not keep prices from an earlier load, so all of them are
    // reset first. A PriceCod outside 0 to 4 is skipped.
    Product.ProductPrices = TProductPrices();
    db::Query q(KassaDatabase, QStringLiteral("select PriceCod, Price from ProductsPrices where ProductCod = :Cod"));
    q.bind("Cod", Product.Cod);
    while (q.next()) {
        const Currency price = q[1].toCurrency();
        switch (q[0].toInt()) {
        case 0: Product.ProductPrices.Price0 = price; break;
        case 1: Product.ProductPrices.Price1 = price; break;
        case 2: Product.ProductPrices.Price2 = price; break;
        case 3: Product.ProductPrices.Price3 = price; break;
        case 4: Product.ProductPrices.Price4 = price; break;
        default: break;
        }
    }
    return true;
}

bool TDBKassaDataModule::LoadProductBarcodes(TProduct &Product)
{
    // Nothing orders the barcodes, so callers cannot count on which one comes first.
    Product.Barcodes.clear();
    db::Query q(KassaDatabase, QStringLiteral("select Cod from Barcodes where ProductCod = :Cod"));
    q.bind("Cod", Product.Cod);
    while (q.next())
        Product.Barcodes.append(q[0].toString());
    return true;
}

// Builds the text in parts (columns, joins, conditions, order) and then puts them together in one
// of three ways, depending on the engine, the search and the paging. All of them select the same
// columns under the same names, so a reader need not know which was used. With a filter text it
// may already read the database here, to count the candidates.
db::Query TDBKassaDataModule::GetProductQuery(bool WithBarcodes, bool WithRests, bool onlyFavorites, bool onlyOnRests,
                                              int PluListCod, bool OnlyGroups, int GroupCod, bool ShowDeleted,
                                              const QString &aFilter, const db::SqlCondition &ExtFilter,
                                              Currency PriceFilter, int PageRows, int PageOffset)
{
    // The sum over no rows is null, and null plus a number is null, so each part falls back to 0.0
    // on its own. Rests of 10 with changes of -3 give 7; rests of 10 with no changes give 10.
    const QString rest = QStringLiteral(
        "(coalesce((select sum(KassaRests.Quantity) from KassaRests where KassaRests.ProductCod = Products.Cod), 0.0) + "
        "coalesce((select sum(RestsChanges.Quantity) from RestsChanges where RestsChanges.ProductCod = Products.Cod), 0.0))");

    QString sql = QStringLiteral("select ") + ProductsTable().selectList() + QStringLiteral(", Gruppa.ShortName as GroupName");
    if (WithBarcodes) {
        // Sub-selects on both engines: the lists stay whole whatever the
        // search matched.
        if (isPG())
            sql += QStringLiteral(
                ", (select string_agg(distinct Barcodes.Cod, ',') from Barcodes where Barcodes.ProductCod = Products.Cod) as BarcodesList"
                ", (select string_agg(distinct ProductsAlcCodes.AlcCode, ',') from ProductsAlcCodes where ProductsAlcCodes.ProductCod = Products.Cod) as AlcCodesList");
        else
            sql += QStringLiteral(
                ", (select group_concat(distinct Barcodes.Cod) from Barcodes where Barcodes.ProductCod = Products.Cod) as BarcodesList"
                ", (select group_concat(distinct ProductsAlcCodes.AlcCode) from ProductsAlcCodes where ProductsAlcCodes.ProductCod = Products.Cod) as AlcCodesList");
    }
    // The Quantity column is present even when rests are not asked for, so code that reads it by
    // name works in both cases.
    sql += WithRests ? QStringLiteral(", ") + rest + QStringLiteral(" as Quantity") : QStringLiteral(", 0.0 as Quantity");
    if (PluListCod > 0)
        sql += QStringLiteral(", ProductPluLists.PLU");
    const QString withGroup = QStringLiteral(" left join Products Gruppa on Products.GroupCod = Gruppa.Cod");
    QString from = QStringLiteral(" from Products") + withGroup;
    // The inner joins limit the result to the cards of this list, and a card that stands in it
    // under two PLUs comes twice.
    if (PluListCod > 0)
        from += QStringLiteral(" inner join ProductPluLists on ProductPluLists.ProductCod = Products.Cod"
                               " inner join ProductPluListTypes on ProductPluListTypes.Cod = ProductPluLists.ProductPLUListTypeCod"
                               " and ProductPluListTypes.Cod = :PluListCod");

    QStringList where;
    // While the tree is being browsed, groups pass this test as well; otherwise favourites inside
    // a group could not be reached by opening it.
    if (onlyFavorites)
        where << ((OnlyGroups || GroupCod > 0) ? QStringLiteral("(Products.Hot = CAST(1 as BOOL) or Products.itsGroup = CAST(1 as BOOL))")
                                               : QStringLiteral("(Products.Hot = CAST(1 as BOOL))"));
    if (!ShowDeleted)
        where << NotDeleted;
    // A given group takes precedence over OnlyGroups. OnlyGroups without one means the top level
    // of the tree: there is no test of itsGroup, so goods that belong to no group are listed along
    // with the groups.
    if (GroupCod > 0)
        where << QStringLiteral("(Products.GroupCod = :GroupCod)");
    else if (OnlyGroups)
        where << QStringLiteral("(Products.GroupCod is null or Products.GroupCod < 1)");
    // The brackets keep a condition with an "or" in one piece when it is joined to the others by
    // "and".
    if (!ExtFilter.isEmpty())
        where << u'(' + ExtFilter.text() + u')';
    std::optional<TProductSearch> search;
    bool walkNames = false;
    if (!aFilter.isEmpty()) {
        search.emplace(aFilter, WithBarcodes, KassaDatabase.dialect(), m_searchIndex);
        // Many goods left by the index (a short last word: "мол п") mostly
        // match: walking the name index gives the first rows at once, where
        // sorting them all would read every one of them first.
        walkNames = search->usesIndex() && PluListCod <= 0 && !OnlyGroups &&
                    search->Candidates(KassaDatabase, ManySearchCandidates + 1) > ManySearchCandidates;
        // First in the walk: most index entries fail it by their code alone,
        // before their rows are read.
        if (walkNames)
            where.prepend(search->sqlTestingEachRow());
        else
            where << search->sql();
    }
    // A price of zero means no filter, so cards priced at zero cannot be picked out this way.
    if (PriceFilter > Currency())
        where << QStringLiteral("(Products.Price = :PriceFilter)");
    // Only where the catalogue lists the codes, as the screens expect.
    if (WithBarcodes && onlyOnRests)
        where << QStringLiteral("(") + rest + QStringLiteral(" <> 0)");
    const QString whereSql = where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // PostgreSQL, a page of a search by the trigram indexes: each branch of
    // the search takes its own first rows in the page's order, with every
    // other condition, so no more than a page per branch is sorted and
    // looked up again, and the union of those gives the page.
    const bool pgBranchPage = search && search->usesPgIndex() && PageRows > 0 && PluListCod <= 0 && !OnlyGroups &&
                              ExtFilter.isEmpty();
    QString branchPage;
    if (pgBranchPage) {
        QStringList others = where;
        // The search condition is found by its text, so sql() must return the same string here as
        // when it was added. It has to go because each branch takes its place.
        others.removeAll(search->sql());
        const QString also = others.isEmpty() ? QString() : QStringLiteral(" where ") + others.join(QStringLiteral(" and "));
        // Each branch is read by its own index alone (offset 0 keeps the
        // other conditions out of that read: their indexes would walk most
        // of the catalogue), then the other conditions test its rows.
        QStringList pieces;
        // Each branch must reach as far as the end of the page, since all its rows may come from
        // one branch: for 50 rows from offset 100 each gives up to 150. The inner select is named
        // Products again so that the other conditions fit unchanged. The casts give the two
        // parameters a type inside the sum.
        for (const QString &branch : search->pgBranches())
            pieces << QStringLiteral("(select Products.Cod, Products.ShortName from (select * from Products where ") +
                          branch + QStringLiteral(" offset 0) Products") + also +
                          QStringLiteral(" order by Products.ShortName, Products.Cod limit cast(:PageRows as integer) + "
                                         "cast(:PageOffset as integer))");
        // The union drops goods found by several branches but promises no order, so its result is
        // sorted again before the offset and limit cut out the page. The last order by is needed
        // because the join to the full rows promises none either.
        branchPage = QStringLiteral(" from (") + pieces.join(QStringLiteral(" union ")) +
                     QStringLiteral(" order by ShortName, Cod limit :PageRows offset :PageOffset) SearchRows "
                                    "join Products on Products.Cod = SearchRows.Cod") +
                     withGroup + QStringLiteral(" order by SearchRows.ShortName, SearchRows.Cod");
    }

    // With the search index the few rows it leaves are sorted: walking the
    // name index in order instead would test every row of the catalogue.
    // On SQLite equal names keep the order of their codes, as the name
    // index gives them, so both ways list the same rows in the same order.
    const bool indexed = search && search->usesIndex() && !walkNames;
    // The unary plus leaves the name as it is but keeps SQLite from using the name index for the
    // sort.
    QString byName = indexed ? QStringLiteral("+Products.ShortName") : QStringLiteral("Products.ShortName");
    // Pages must not overlap: ties go by code there too.
    if (!isPG() || PageRows > 0)
        byName += QStringLiteral(", Products.Cod");
    // A PLU list is sorted by PLU, and the code joins in only for pages. In the group view the
    // groups come before the goods, then the name of the parent group decides, then the card's own
    // name.
    QString order;
    if (PluListCod > 0)
        order = QStringLiteral(" order by ProductPluLists.PLU") +
                (PageRows > 0 ? QStringLiteral(", Products.Cod") : QString());
    else if (OnlyGroups)
        order = QStringLiteral(" order by Products.itsGroup desc, Gruppa.ShortName, ") + byName;
    else
        order = QStringLiteral(" order by ") + byName;

    if (pgBranchPage) {
        // The branch text brings its own joins, conditions, order and page limits, so from,
        // whereSql and order are left out.
        sql += branchPage;
    } else if (indexed && PluListCod <= 0) {
        // Only the codes of the matches are sorted; the whole rows, with
        // their codes lists and rests, are read as the cursor reaches them,
        // in the order of the sorted codes (the outer loop, by the cross
        // join). The limit keeps the sorted codes from being merged into
        // the outer query.
        sql += QStringLiteral(" from (select Products.Cod as SearchCod from Products") + withGroup + whereSql + order +
               QStringLiteral(" limit -1) SearchRows cross join Products on Products.Cod = SearchRows.SearchCod") +
               withGroup;
    } else {
        sql += from + whereSql + order;
    }

    // In the indexed form this limit falls on the outer query, while the inner one still sorts the
    // codes of all matches. The branch form has applied its page already.
    if (PageRows > 0 && !pgBranchPage)
        sql += QStringLiteral(" limit :PageRows offset :PageOffset");

    // Each bind below repeats the test that put its name into the text; the two must change
    // together. Parameters named by ExtFilter are left for the caller.
    db::Query q(KassaDatabase, sql);
    if (PageRows > 0)
        q.bind("PageRows", PageRows).bind("PageOffset", PageOffset);
    if (PluListCod > 0)
        q.bind("PluListCod", PluListCod);
    if (GroupCod > 0)
        q.bind("GroupCod", GroupCod);
    if (search)
        search->bind(q);
    if (PriceFilter > Currency())
        q.bind("PriceFilter", PriceFilter);
    return q;
}

db::Query TDBKassaDataModule::GetProductGroupsQuery()
{
    // The full card columns are selected, so the rows can be read with LoadQueryGroup. The groups
    // come as one flat list by name, not as a tree.
    static const QString sql = productsWhere("itsGroup = CAST(1 as BOOL) and ") + NotDeleted +
                               QStringLiteral(" order by ShortName");
    return db::Query(KassaDatabase, sql);
}

db::Query TDBKassaDataModule::GetProductAlcCodesInfoQuery()
{
    // A code that EGAISProducts does not know still gives a row, because of the left joins: its
    // goods columns are null and its Quantity is 0.0. The rests are those of one FSRARID on one
    // date.
    return db::Query(
        KassaDatabase,
        QStringLiteral(
            "select distinct ProductsAlcCodes.AlcCode, EGAISProducts.*, EGAISContragents.ShortName as ProducerName, "
            "coalesce((select sum(Rests.Quantity) from Rests where Rests.ProductCod = EGAISProducts.Cod and "
            "Rests.FSRARID = :FSRARID and Rests.RestsDate = :RestsDate), 0.0) as Quantity "
            "from ProductsAlcCodes "
            "left join EGAISProducts on EGAISProducts.AlcCod = ProductsAlcCodes.AlcCode "
            "left join EGAISContragents on EGAISContragents.Cod = EGAISProducts.ProducerCod "
            "where ProductsAlcCodes.ProductCod = :Cod order by EGAISProducts.FullName"));
}

QString TDBKassaDataModule::GetGroupName(int aGroupCod)
{
    if (aGroupCod <= 0)
        return QString();
    db::Query q(KassaDatabase, QStringLiteral("select ShortName from Products where Cod = :Cod"));
    q.bind("Cod", aGroupCod);
    return q.scalar().toString();
}

// Neither this nor the three key look-ups after it test the deleted mark, so a card marked deleted
// still answers.
QString TDBKassaDataModule::GetProductObjectIDByCod(int aCod)
{
    db::Query q(KassaDatabase, QStringLiteral("select ObjectId from Products where Cod = :Cod"));
    q.bind("Cod", aCod);
    return q.scalar().toString();
}

int TDBKassaDataModule::GetProductCodByObjectID(const QString &aObjectID)
{
    db::Query q(KassaDatabase, QStringLiteral("select Cod from Products where ObjectId = :ObjectId"));
    q.bind("ObjectId", aObjectID);
    return q.scalar().toInt();
}

int TDBKassaDataModule::GetProductCodByExchangeCod(const QString &aExchangeCod)
{
    db::Query q(KassaDatabase, QStringLiteral("select Cod from Products where ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", aExchangeCod);
    return q.scalar().toInt();
}

// Looks in ProductsAlcCodes alone; a code that stands just in the card's own AlcCode field is
// found by FindByAPCode, not here.
int TDBKassaDataModule::GetProductCodByAlcCod(const QString &aAlcCode)
{
    db::Query q(KassaDatabase, QStringLiteral("select ProductCod from ProductsAlcCodes where AlcCode = :AlcCode"));
    q.bind("AlcCode", aAlcCode);
    return q.scalar().toInt();
}

// Goes from the barcode to the card and from the card to its codes. LoadProductAlcCodes puts the
// card's own code first, so a card that has one answers with it.
QString TDBKassaDataModule::GetAlcCodeByBarcode(const QString &aBarcode)
{
    TProduct product;
    if (!FindByBarcode(aBarcode, product))
        return QString();
    LoadProductAlcCodes(product, true);
    return product.AlcCodes.isEmpty() ? QString() : product.AlcCodes.first();
}

// Counts stored rows without looking at the cards, so the codes of cards marked deleted are
// included.
int TDBKassaDataModule::GetAlcCodeCount(const QString &aAlcCode)
{
    db::Query q(KassaDatabase,
                QStringLiteral("select count(*) as BarcodesCount from ProductsAlcCodes where AlcCode = :AlcCode"));
    q.bind("AlcCode", aAlcCode);
    return q.scalar().toInt();
}

// Counts cards, not barcode rows: a barcode stored twice for one card gives 1, and a row whose
// card is gone gives nothing. The conditions are those of FindByBarcode, so an answer above 1
// tells that its pick is one of several.
int TDBKassaDataModule::GetBarcodeCount(const QString &aBarcode)
{
    db::Query q(KassaDatabase, QStringLiteral("select count(distinct Products.Cod) as BarcodesCount from Barcodes "
                                              "inner join Products on Products.Cod = Barcodes.ProductCod "
                                              "where Barcodes.Cod = :Barcode and ") + NotDeleted);
    q.bind("Barcode", aBarcode);
    return q.scalar().toInt();
}

// Uses the conditions of FindByExtCode. A card that carries the code in both fields counts once,
// as the "or" tests one row.
int TDBKassaDataModule::GetExtCodeCount(const QString &aExtCode)
{
    db::Query q(KassaDatabase, QStringLiteral("select count(*) as BarcodesCount from Products where "
                                              "(Products.ExtCod = :Code or Products.ExchangeCod = :Code) and ") +
                                   NotDeleted + QStringLiteral(" and ") + NotGroup);
    q.bind("Code", aExtCode);
    return q.scalar().toInt();
}

int TDBKassaDataModule::GetPriceCount(Currency aPrice)
{
    db::Query q(KassaDatabase,
                QStringLiteral("select count(*) as BarcodesCount from Products where Products.Price = :Price and ") +
                    NotDeleted);
    q.bind("Price", aPrice);
    return q.scalar().toInt();
}

bool TDBKassaDataModule::FindByBarcode(const QString &aBarcode, TProduct &aProduct)
{
    // The group's columns come in the same row, so LoadQueryProduct needs no further statement for
    // a group without a parent. The left join keeps cards that have no group.
    static const QString sql = QStringLiteral("select ") + ProductsTable().selectList() + QStringLiteral(", ") +
                               joinedGroupList() +
                               QStringLiteral(" from Products inner join Barcodes on Barcodes.ProductCod = Products.Cod "
                                              "left join Products Gruppa on Gruppa.Cod = Products.GroupCod "
                                              "where Barcodes.Cod = :Barcode and ") + NotDeleted;
    db::Query q(KassaDatabase, sql);
    q.bind("Barcode", aBarcode);
    return loadFirst(q, aProduct);
}

bool TDBKassaDataModule::FindByExtCode(const QString &aExtCode, TProduct &aProduct)
{
    // Products without an outside code have an empty one: no code is theirs.
    if (aExtCode.isEmpty())
        return false;
    // The code may stand in either field. The brackets matter: without them the tests for deleted
    // cards and groups would apply to ExchangeCod alone.
    static const QString sql = productsWhere("(Products.ExtCod = :Code or Products.ExchangeCod = :Code) and ") +
                               NotDeleted + QStringLiteral(" and ") + NotGroup;
    db::Query q(KassaDatabase, sql);
    q.bind("Code", aExtCode);
    return loadFirst(q, aProduct);
}

bool TDBKassaDataModule::FindByWeightCode(int aWeightCode, TProduct &aProduct)
{
    // Cards marked deleted and groups are left out, so a weight code they still carry does not get
    // in the way of the goods in use.
    static const QString sql = productsWhere("Products.WeightCod = :WeightCod and ") + NotDeleted +
                               QStringLiteral(" and ") + NotGroup;
    db::Query q(KassaDatabase, sql);
    q.bind("WeightCod", aWeightCode);
    return loadFirst(q, aProduct);
}

bool TDBKassaDataModule::FindByPLU(int aPLU, int PluListCod, TProduct &aProduct)
{
    // A PLU identifies goods within one list only, so the list's key is part of the look-up. If
    // PLU 5 stands for different goods in lists 1 and 2, PluListCod decides between them.
    static const QString sql =
        QStringLiteral("select ") + ProductsTable().selectList() +
        QStringLiteral(" from Products "
                               "inner join ProductPluLists on ProductPluLists.ProductCod = Products.Cod and ProductPluLists.PLU = :aPlu "
                               "inner join ProductPluListTypes on ProductPluListTypes.Cod = ProductPluLists.ProductPLUListTypeCod "
                               "and ProductPluListTypes.Cod = :aCod where ") +
        NotDeleted + QStringLiteral(" and ") + NotGroup;
    db::Query q(KassaDatabase, sql);
    q.bind("aPlu", aPLU).bind("aCod", PluListCod);
    return loadFirst(q, aProduct);
}

bool TDBKassaDataModule::FindByPrice(Currency aPrice, TProduct &aProduct)
{
    static const QString sql = productsWhere("Products.Price = :Price and ") + NotDeleted;
    db::Query q(KassaDatabase, sql);
    // The comparison is an exact one, so the price is first rounded to two decimals: 10.004 is
    // looked up as 10.00.
    q.bind("Price", aPrice.round2());
    return loadFirst(q, aProduct);
}

bool TDBKassaDataModule::FindByAPCode(const QString &aAPCode, TProduct &aProduct)
{
    // The left join also lets through cards without a row in ProductsAlcCodes, which are matched
    // by their own AlcCode. A card with several codes may come more than once, which does no harm
    // as one row is taken.
    static const QString sql = QStringLiteral("select ") + ProductsTable().selectList() +
                               QStringLiteral(" from Products left join ProductsAlcCodes on "
                                              "ProductsAlcCodes.ProductCod = Products.Cod where "
                                              "(Products.AlcCode = :AlcCode or ProductsAlcCodes.AlcCode = :AlcCode) and ") +
                               NotDeleted;
    db::Query q(KassaDatabase, sql);
    q.bind("AlcCode", aAPCode);
    return loadFirst(q, aProduct);
}

// aProduct is both question and answer: its codes and name say what to look for, and the card
// found is loaded over them. Cards marked deleted are found too.
bool TDBKassaDataModule::FindByProduct(TProduct &aProduct)
{
    if (!aProduct.Barcodes.isEmpty()) {
        // One parameter is made per barcode, since a list cannot be bound as one value: two
        // barcodes give ":Barcode0, :Barcode1". The loop after the query binds them under the same
        // numbers.
        QStringList names;
        for (int i = 0; i < aProduct.Barcodes.size(); ++i)
            names << QStringLiteral(":Barcode%1").arg(i);
        // Only barcodes that still belong to a stored card: a stray barcode
        // row must not pass for a found card.
        db::Query q(KassaDatabase, QStringLiteral("select ") + ProductsTable().selectList() +
                                       QStringLiteral(" from Barcodes inner join Products on "
                                                      "Products.Cod = Barcodes.ProductCod where Barcodes.Cod in (%1)")
                                           .arg(names.join(QStringLiteral(", "))));
        for (int i = 0; i < aProduct.Barcodes.size(); ++i)
            q.bind(QStringLiteral("Barcode%1").arg(i), aProduct.Barcodes[i]);
        if (loadFirst(q, aProduct))
            return true;
    }
    // Reached when no barcode matched. One agreeing code is enough, as the conditions are joined
    // by "or". The short name counts only for a card without either code; a card whose codes match
    // nothing is not looked for by name.
    QStringList conditions;
    if (!aProduct.ExchangeCod.isEmpty())
        conditions << QStringLiteral("(ExchangeCod = :ExchangeCod)");
    if (!aProduct.ExtCod.isEmpty())
        conditions << QStringLiteral("(ExtCod = :ExtCod)");
    if (conditions.isEmpty() && !aProduct.ShortName.isEmpty())
        conditions << QStringLiteral("(ShortName = :ShortName)");
    if (conditions.isEmpty())
        return false;
    db::Query q(KassaDatabase, QStringLiteral("select ") + ProductsTable().selectList() +
                                   QStringLiteral(" from Products where ") + conditions.join(QStringLiteral(" or ")));
    // The text holds parameters just for the conditions chosen above, so each is asked for before
    // it is bound.
    if (q.hasParam("ExchangeCod"))
        q.bind("ExchangeCod", aProduct.ExchangeCod);
    if (q.hasParam("ExtCod"))
        q.bind("ExtCod", aProduct.ExtCod);
    if (q.hasParam("ShortName"))
        q.bind("ShortName", aProduct.ShortName);
    return loadFirst(q, aProduct);
}

bool TDBKassaDataModule::TryToFindProduct(int aCod, const QString &aBarcode, const QString &aExchangeCod,
                                          const QString &aExtCod, const QString &aName, TProduct &aProduct)
{
    TProduct found;
    bool accepted = false;
    // Keys below 1 are not looked up, which keeps the pseudo cards of LoadProduct out of here.
    if (aCod >= 1 && LoadProduct(aCod, found)) {
        // LoadProduct does not read the barcodes, and the test below needs them.
        LoadProductBarcodes(found);
        // With nothing to compare, the key is accepted alone. Otherwise one agreeing value is
        // enough, even if others differ: key 15 with another ExchangeCod but the same name is
        // accepted.
        accepted = (aBarcode.isEmpty() && aExchangeCod.isEmpty() && aExtCod.isEmpty() && aName.isEmpty()) ||
                   (!aExchangeCod.isEmpty() && aExchangeCod == found.ExchangeCod) ||
                   (!aExtCod.isEmpty() && aExtCod == found.ExtCod) ||
                   (!aBarcode.isEmpty() && found.Barcodes.contains(aBarcode)) ||
                   (!aName.isEmpty() && aName == found.Name());
    }
    // found may still hold the card just rejected, so the fields FindByProduct searches by are
    // replaced with the given values, and its barcodes are dropped before the given one is added.
    if (!accepted) {
        found.ExtCod = aExtCod;
        found.ExchangeCod = aExchangeCod;
        found.ShortName = aName;
        found.Barcodes.clear();
        found.AddBarcode(aBarcode);
        accepted = FindByProduct(found);
    }
    // The caller's card is written on success alone; after a false answer it is unchanged.
    if (accepted)
        aProduct.Assign(found);
    return accepted;
}
