/*
 * Turns the generated settings list into two run-time collections by redefining the same macros
 * before each include: a table with one row per entry, and a list of key names marked secret. Both
 * are function-local statics, so each is filled on its first call and shared by later callers. The
 * key checks below compare names without regard to letter case.
 */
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

const QStringList &SecretOptionKeys()
{
    // The lambda runs once, during the static's initialisation, which C++ guards against
    // concurrent first calls.
    static const QStringList keys = [] {
        QStringList out;
#define MV_SECRET_KEY(key) out << QStringLiteral(key);
#define MV_OPT(type, section, key, prop, def, flags) \
    if ((flags) & OptSecret)                         \
        out << QStringLiteral(key);
// Enum is a mere placeholder here: MV_OPT drops its type argument in this pass.
#define MV_OPT_ENUM(etype, section, key, prop, def, flags) MV_OPT(Enum, section, key, prop, def, flags)
#define MV_OPT_SPECIAL(type, section, key, prop, def, flags, note) MV_OPT(type, section, key, prop, def, flags)
#include "core/settings/optionscatalogue_all.def"   // every *.def under src, generated
#undef MV_SECRET_KEY
#undef MV_OPT
#undef MV_OPT_ENUM
#undef MV_OPT_SPECIAL
        // One key name can be flagged in several sections, but the lookup ignores sections, so one
        // copy is enough.
        out.removeDuplicates();
        return out;
    }();
    return keys;
}

bool IsSecretOptionKey(const QString &key)
{
    return SecretOptionKeys().contains(key, Qt::CaseInsensitive);
}

bool IsImportProtectedOptionKey(const QString &section, const QString &key)
{
    return section.compare(QLatin1String("PARTNER"), Qt::CaseInsensitive) == 0 &&
           (key.compare(QLatin1String("SuperPass"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("UpdateDownloadLink"), Qt::CaseInsensitive) == 0);
}
