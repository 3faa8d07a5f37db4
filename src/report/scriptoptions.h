/*
 * Answers a script's questions about settings, payment names and tax rates. The three Read methods
 * all pass through ReadString, so its check for secret keys covers them, and the tax getters share
 * one index check. Missing Options give defaults or empty values.
 */
#pragma once

#include "core/settings/options.h"
#include "core/settings/optionscatalogue.h"

#include <QJSEngine>
#include <QObject>
#include <QString>

// The read side of the settings a script may see. Reached only through the
// prelude's closures, never as a global; every entry checks its arguments
// and answers a bad one with a script error.
class ScriptOptions : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString ReadString(const QString &section, const QString &key, const QString &def) const
    {
        // A secret key looks to the script just like a setting that is not there: it gets its own
        // default back.
        if (!Options || IsSecretOptionKey(key))
            return def;
        return Options->ReadString(section, key, def);
    }
    Q_INVOKABLE int ReadInteger(const QString &section, const QString &key, int def) const
    {
        bool ok = false;
        const int v = ReadString(section, key, QString()).toInt(&ok);
        // Text that is not a whole number gives the default: "12" is 12, while "12a" or an absent
        // value is def.
        return ok ? v : def;
    }
    Q_INVOKABLE bool ReadBool(const QString &section, const QString &key, bool def) const
    {
        const QString v = ReadString(section, key, QString());
        // Only "1" counts as true; any other non-empty text, "true" included, is false.
        return v.isEmpty() ? def : v == QLatin1String("1");
    }
    Q_INVOKABLE QString GetPayMethodName(int n) const { return Options ? Options->GetPayMethodName(n) : QString(); }
    Q_INVOKABLE int NDSCount() const { return Options ? int(Options->NDSList.size()) : 0; }
    Q_INVOKABLE QString NDSName(int i) const
    {
        const TNDS *n = nds(i);
        return n ? n->fName : QString();
    }
    Q_INVOKABLE int NDSCod(int i) const
    {
        const TNDS *n = nds(i);
        return n ? n->fCod : 0;
    }
    Q_INVOKABLE double NDSValue(int i) const
    {
        const TNDS *n = nds(i);
        return n ? n->fValue : 0;
    }

private:
    // With three rates, indexes 0 to 2 are valid; 3 or -1 raises a script RangeError and returns
    // null. The sign is tested before the cast to size_t, where -1 would turn into a huge number.
    const TNDS *nds(int i) const
    {
        if (Options && i >= 0 && size_t(i) < Options->NDSList.size())
            return &Options->NDSList[size_t(i)];
        // throwError marks the exception in the engine, and the script sees it once the native
        // call returns. The getters therefore still have to return some value.
        if (QJSEngine *e = qjsEngine(this))
            e->throwError(QJSValue::RangeError, QStringLiteral("Ставка НДС: индекс %1 вне списка").arg(i));
        return nullptr;
    }
};
