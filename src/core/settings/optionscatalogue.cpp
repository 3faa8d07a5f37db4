#include "core/settings/optionscatalogue.h"

#include "core/settings/options.h"

#include <QStringList>

const std::vector<TOptionInfo> &OptionsCatalogue()
{
    static const std::vector<TOptionInfo> table = {
#define MV_OPT(type, section, key, prop, def, flags) \
    {section, key, #prop, #type, #def, ((flags) & OptSecret) != 0, nullptr},
#define MV_OPT_ENUM(etype, section, key, prop, def, flags) \
    {section, key, #prop, "Enum", #def, ((flags) & OptSecret) != 0, nullptr},
#define MV_OPT_SPECIAL(type, section, key, prop, def, flags, note) \
    {section, key, #prop, #type, #def, ((flags) & OptSecret) != 0, note},
#include "core/settings/optionscatalogue_all.def"   // every *.def under src, generated
#undef MV_OPT
#undef MV_OPT_ENUM
#undef MV_OPT_SPECIAL
    };
    return table;
}

bool IsSecretOptionKey(const QString &key)
{
    static const QStringList secrets = {
        QStringLiteral("SyncPass"),      QStringLiteral("MvPayPassword"), QStringLiteral("EDIPassword"),
        QStringLiteral("EDIToken"),      QStringLiteral("FTPPass"),       QStringLiteral("PinPadPassword"),
        QStringLiteral("FRAdminPass"),   QStringLiteral("FRKassir1Pass"), QStringLiteral("LabelScalesPassword"),
        QStringLiteral("SQLPassword"),
    };
    return secrets.contains(key, Qt::CaseInsensitive);
}

bool IsImportProtectedOptionKey(const QString &section, const QString &key)
{
    return section.compare(QLatin1String("PARTNER"), Qt::CaseInsensitive) == 0 &&
           (key.compare(QLatin1String("SuperPass"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("UpdateDownloadLink"), Qt::CaseInsensitive) == 0);
}
