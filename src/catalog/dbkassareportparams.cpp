/*
 * Looks up shift numbers, register serials and product groups for reports, with each method
 * running its own queries on KassaDatabase and changing no stored data.
 */
#include "catalog/dbkassadatamodule.h"

#include <QStringList>

// An empty serial switches its own condition off, so with both empty the highest shift of all
// registers is returned.
int TDBKassaDataModule::GetLastSmenaNum(const TFRSerial &FRSerial)
{
    db::Query q(KassaDatabase, QStringLiteral("select max(Smena) from CheckData where (:FR = '' or FRSerialNumber = :FR) "
                                              "and (:FN = '' or FNSerialNumber = :FN)"));
    q.bind("FR", FRSerial.FRSerialNumber).bind("FN", FRSerial.FNSerialNumber);
    return q.scalar().toInt();
}

// Appends to List without clearing it. One FRSerialNumber seen with two FNSerialNumber values
// gives two entries.
void TDBKassaDataModule::GetArhivFRSerialList(std::vector<TFRSerial> &List)
{
    db::Query q(KassaDatabase, QStringLiteral("select distinct FRSerialNumber, FNSerialNumber from CheckData "
                                              "where FRSerialNumber is not null and FRSerialNumber <> '' "
                                              "order by FRSerialNumber, FNSerialNumber"));
    while (q.next())
        List.push_back({q[0].toString(), q[1].toString()});
}

// The result starts with GroupCod itself and holds groups only, no goods. If 5 contains 6 and 7,
// and 6 contains 8, it is "5,6,7,8".
QString TDBKassaDataModule::GetGroupTree(int GroupCod)
{
    QStringList codes{QString::number(GroupCod)};
    std::vector<int> level{GroupCod};
    // Breadth first; a cycle in bad data stops at codes already taken.
    while (!level.empty()) {
        std::vector<int> next;
        for (int parent : level) {
            db::Query q(KassaDatabase, QStringLiteral("select Cod from Products where itsGroup = :G and GroupCod = :P order by Cod"));
            q.bind("G", true).bind("P", parent);
            while (q.next()) {
                const int cod = q[0].toInt();
                if (!codes.contains(QString::number(cod))) {
                    codes << QString::number(cod);
                    next.push_back(cod);
                }
            }
        }
        level = std::move(next);
    }
    return codes.join(',');
}
