/*
 * Lets the user choose a product or a group and loads it into the caller's object. Each request
 * goes to the installed picker of its kind, or to pick() when that std::function is empty, which
 * asks the database and shows the names.
 */
#include "catalog/ui/goodspicker.h"

#include "catalog/dbkassadatamodule.h"
#include "core/userinteraction.h"

namespace {

TGoodsPicker::Picker g_product;
TGoodsPicker::Picker g_group;

bool pick(const QString &caption, bool groups, TProduct &result)
{
    if (!DBKassaDataModule || !DBKassaDataModule->KassaDatabase.isOpen())
        return false;
    // A null itsGroup counts as ordinary goods, a null Deleted as not deleted.
    db::Query q(DBKassaDataModule->KassaDatabase,
                QStringLiteral("select Cod, ShortName, FullName from Products where coalesce(itsGroup, false) = :G "
                               "and (Deleted is null or not Deleted) order by ShortName"));
    q.bind("G", groups);
    QStringList names;
    std::vector<int> codes;
    // codes and names grow together, so the chosen index fits both; at most 500 entries are
    // offered.
    while (q.next() && names.size() < 500) {
        codes.push_back(q[0].toInt());
        names << (q[1].toString().isEmpty() ? q[2].toString() : q[1].toString());
    }
    const int i = UserInteraction().Choice(caption, names);
    if (i < 0 || i >= int(codes.size()))
        return false;
    return groups ? DBKassaDataModule->LoadGroup(codes[size_t(i)], result)
                  : DBKassaDataModule->LoadProduct(codes[size_t(i)], result);
}

} // namespace

void TGoodsPicker::SetPickers(Picker product, Picker group)
{
    g_product = std::move(product);
    g_group = std::move(group);
}

bool TGoodsPicker::GetProduct(const QString &caption, TProduct &product)
{
    return g_product ? g_product(caption, product) : pick(caption, false, product);
}

bool TGoodsPicker::GetGroupProduct(const QString &caption, TProduct &group)
{
    return g_group ? g_group(caption, group) : pick(caption, true, group);
}
