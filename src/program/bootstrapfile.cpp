/*
 * Reads Options.ini into a TBootstrapFile and copies the result into the program's options. Parse
 * works on text and leaves the options alone; Apply sets its defaults, loads the file, calls Parse
 * and does the copying. The tax list, the PostgreSQL settings and the department are each copied
 * only when the file turns them on, so otherwise the options keep what they had.
 */
#include "program/bootstrapfile.h"

#include "core/settings/deployment.h"
#include "core/settings/meminifile.h"

#include <QDir>
#include <QFile>

namespace {

QString str(const TMemIniFile &ini, const char *section, const char *key, const QString &def = QString())
{
    return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), def);
}

// The words true and false are tried first, in any case, then a number, where anything but 0 is
// true. "TRUE" and "2" give true, "0" gives false, and "yes" or a missing key gives the default.
bool boolean(const TMemIniFile &ini, const char *section, const char *key, bool def)
{
    const QString text = str(ini, section, key).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n != 0 : def;
}

int integer(const TMemIniFile &ini, const char *section, const char *key, int def)
{
    bool ok = false;
    const int n = str(ini, section, key).trimmed().toInt(&ok);
    return ok ? n : def;
}

} // namespace

TBootstrapFile TBootstrapFile::Parse(const QString &text)
{
    TBootstrapFile b;
    TMemIniFile ini;
    // Carriage returns go first, so that text with Windows line ends leaves none at the end of a
    // value.
    ini.SetText(QString(text).remove('\r'));

    b.BaseDir = str(ini, "OPTIONS", "BaseDir").trimmed();
    b.LayOffChecksDir = str(ini, "OPTIONS", "LayOffChecksDir");
    b.Language = str(ini, "OPTIONS", "Language");
    b.SecurePass = boolean(ini, "OPTIONS", "SecurePass", false);
    b.CanSkipFiscalPrint = boolean(ini, "OPTIONS", "CanSkipFiscalPrint", false);
    b.NonFiscalCheckStartNumber = integer(ini, "OPTIONS", "NonFiscalCheckStartNumber", 0);
    b.ExchangeSpravCheckPeriod = integer(ini, "OPTIONS", "ExchangeSpravCheckPeriod", 5);
    b.ExchangeFTPPeriod = integer(ini, "OPTIONS", "ExchangeFTPPeriod", 1800);

    QStringList keys;
    ini.ReadSection(QStringLiteral("NDS"), keys);
    b.HasNDS = !keys.isEmpty();
    for (int i = 0; i < keys.size(); ++i) {
        const QString value = ini.ReadString(QStringLiteral("NDS"), keys[i], QString());
        TNDS nds;
        // The code is the position in the list of keys, not the key itself, so reordering the
        // section changes the codes. A third entry with the value "A=20" becomes code 2, name "A",
        // rate 20.
        nds.fCod = i;
        const int eq = value.indexOf('=');
        if (eq < 0) {
            nds.fName = value;
        } else {
            nds.fName = value.left(eq);
            bool ok = false;
            const double rate = value.mid(eq + 1).trimmed().toDouble(&ok);
            // The rate needs a decimal point: "18.5" is read, while "18,5" does not convert and
            // gives 0.
            nds.fValue = ok ? rate : 0;
        }
        b.NDSList.push_back(nds);
    }

    b.UsePGSQL = boolean(ini, "PGSQL", "UsePGSQL", false);
    if (b.UsePGSQL) {
        b.SQLServer = str(ini, "PGSQL", "SQLServer", QStringLiteral("127.0.0.1"));
        b.SQLUser = str(ini, "PGSQL", "SQLUser", QStringLiteral("postgres"));
        // No password is built in: this file or the deployment gives it.
        b.SQLPassword = str(ini, "PGSQL", "SQLPassword",
                            TDeployment::Value(QStringLiteral("PGSQL"), QStringLiteral("SQLPassword")));
        b.SQLPort = str(ini, "PGSQL", "SQLPort", QStringLiteral("5432"));
        b.SQLDBName = str(ini, "PGSQL", "SQLDBName", QStringLiteral("Mirvalt"));
        b.SQLLibPath = str(ini, "PGSQL", "LibPath");
    }
    b.Department = integer(ini, "OPTIONS", "Department", 0);
    if (b.Department > 0)
        b.UserAdres = str(ini, "OPTIONS", "UserAdres");
    return b;
}

void TBootstrapFile::Apply(TOptions &o)
{
    // Set before the file is opened, so these four have known values even when there is no file to
    // read.
    o.SecurePass = false;
    o.itsPGSQL = false;
    o.ExchangeSpravCheckPeriod = 5;
    o.ExchangeFTPPeriod = 1800;
    QFile file(o.RealPath() + QStringLiteral("Options.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const TBootstrapFile b = Parse(QString::fromUtf8(file.readAll()));
    if (!b.BaseDir.isEmpty()) {
        // cleanPath drops a trailing slash, so one is put back: "data//" becomes "data/". The
        // check keeps a root folder, which still ends with a slash, from getting a second one.
        o.BaseDir = QDir::cleanPath(b.BaseDir);
        if (!o.BaseDir.endsWith('/'))
            o.BaseDir += '/';
    }
    // From here to the tax list the values are copied without a condition, so a key the file lacks
    // replaces the option with the default from Parse.
    o.LayOffChecksDir = b.LayOffChecksDir;
    o.Language = b.Language;
    o.SecurePass = b.SecurePass;
    o.CanSkipFiscalPrint = b.CanSkipFiscalPrint;
    o.NonFiscalCheckStartNumber = b.NonFiscalCheckStartNumber;
    o.ExchangeSpravCheckPeriod = b.ExchangeSpravCheckPeriod;
    o.ExchangeFTPPeriod = b.ExchangeFTPPeriod;
    if (b.HasNDS)
        o.NDSList = b.NDSList;
    o.itsPGSQL = b.UsePGSQL;
    if (b.UsePGSQL) {
        o.SQLServer = b.SQLServer;
        o.SQLUser = b.SQLUser;
        o.SQLPassword = b.SQLPassword;
        o.SQLPort = b.SQLPort;
        o.SQLDBName = b.SQLDBName;
        o.SQLLibPath = b.SQLLibPath;
    }
    // Zero, the default, and negative numbers leave the non-fiscal check options untouched.
    if (b.Department > 0) {
        o.UseNonFiscalCheck = true;
        o.NonFiscalCheckDepartment = b.Department;
        o.NonFiscalCheckUserAdres = b.UserAdres;
    }
}
