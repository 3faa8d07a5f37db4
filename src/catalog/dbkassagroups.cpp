// The tree of goods groups.
#include "catalog/dbkassadatamodule.h"

#include <QSet>

namespace {

// Each key is written before its children, and children come in key order. If 5 holds 7 and 9, and
// 7 holds 11, out receives 5, 7, 11, 9.
void walkGroups(db::Connection &connection, int cod, QSet<int> &seen, QStringList &out)
{
    out << QString::number(cod);
    seen.insert(cod);
    // The children are read to the end in this inner block, so the recursion below starts with no
    // half-read query at each level.
    std::vector<int> children;
    {
        db::Query q(connection, QStringLiteral("select Cod from Products where itsGroup = CAST(1 as BOOL) and "
                                               "GroupCod = :GroupCod order by Cod"));
        q.bind("GroupCod", cod);
        while (q.next())
            children.push_back(q[0].toInt());
    }
    for (int child : children)
        if (!seen.contains(child))   // a group that is its own ancestor ends the walk
            walkGroups(connection, child, seen, out);
}

} // namespace

// aGroupCod goes in unchecked, so the text holds at least that key, even when no such group is
// stored.
QString TDBKassaDataModule::GetGroupTree(int aGroupCod)
{
    QSet<int> seen;
    QStringList keys;
    walkGroups(KassaDatabase, aGroupCod, seen, keys);
    return keys.join(',');
}
