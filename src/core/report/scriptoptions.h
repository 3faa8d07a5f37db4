/*
 * Lets scripts read settings through the global Options while withholding secret ones: the typed
 * reads go through ReadString, which answers a secret key, or a null Options, with the caller's
 * default.
 */
#pragma once

#include "core/settings/options.h"
#include "core/settings/optionscatalogue.h"

#include <QObject>
#include <QString>

// A key marked secret in the catalogue is withheld whatever the section or the letter case it is
// asked with.
inline bool isScriptSecret(const QString &section, const QString &key)
{
    if (IsSecretOptionKey(key))
        return true;
    for (const TOptionInfo &o : OptionsCatalogue())
        if (o.secret && key.compare(QLatin1String(o.key), Qt::CaseInsensitive) == 0)
            return true;
    Q_UNUSED(section);
    return false;
}

// The read side of the settings a script may see.
class ScriptOptions : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString ReadString(const QString &section, const QString &key, const QString &def) const
    {
        if (!Options || isScriptSecret(section, key))
            return def;
        return Options->ReadString(section, key, def);
    }
    Q_INVOKABLE int ReadInteger(const QString &section, const QString &key, int def) const
    {
        bool ok = false;
        // The empty default makes toInt fail for a withheld key, so def comes back; "12" gives 12,
        // "12a" gives def.
        const int v = ReadString(section, key, QString()).toInt(&ok);
        return ok ? v : def;
    }
    Q_INVOKABLE bool ReadBool(const QString &section, const QString &key, bool def) const
    {
        const QString v = ReadString(section, key, QString());
        // Apart from an empty value, which means def, "1" alone is true: "true" reads as false.
        return v.isEmpty() ? def : v == QLatin1String("1");
    }
    Q_INVOKABLE QString GetPayMethodName(int n) const { return Options ? Options->GetPayMethodName(n) : QString(); }
    Q_INVOKABLE int NDSCount() const { return Options ? int(Options->NDSList.size()) : 0; }
    // Here and below, i runs from 0 to NDSCount() - 1; a count of 0 also stands for a null
    // Options.
    Q_INVOKABLE QString NDSName(int i) const { return Options->NDSList[size_t(i)].fName; }
    Q_INVOKABLE int NDSCod(int i) const { return Options->NDSList[size_t(i)].fCod; }
    Q_INVOKABLE double NDSValue(int i) const { return Options->NDSList[size_t(i)].fValue; }
};

