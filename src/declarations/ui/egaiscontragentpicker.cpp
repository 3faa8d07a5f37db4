#include "declarations/ui/egaiscontragentpicker.h"

#include "core/db/query.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaiscontragent.h"

#include <QStringList>
#include <vector>

namespace {

class TEGAISContragentChoice : public IEGAISContragentPicker {
public:
    explicit TEGAISContragentChoice(TDBEGAISDataModule &db) : m_db(db) {}

    bool GetContragent(TEGAISContragent &Contragent) override
    {
        std::vector<TEGAISContragent> list;
        QStringList items;
        db::Query q = m_db.CreateQuery(QStringLiteral("select * from EGAISContragents order by FullName, Cod"));
        while (q.next()) {
            list.emplace_back();
            m_db.LoadQueryContragent(q, list.back());
            items << list.back().Name() + u' ' + list.back().INN + u'/' + list.back().KPP;
        }
        const int index = UserInteraction().Choice(QStringLiteral("Выберите поставщика"), items);
        if (index < 0 || index >= int(list.size()))
            return false;
        Contragent = list[size_t(index)];
        return true;
    }

private:
    TDBEGAISDataModule &m_db;
};

} // namespace

std::unique_ptr<IEGAISContragentPicker> NewEGAISContragentChoice(TDBEGAISDataModule &db)
{
    return std::make_unique<TEGAISContragentChoice>(db);
}
