#pragma once

#include "core/settings/options.h"

#include <QString>
#include <vector>

// The optional bootstrap file Options.ini beside the executable: run-time
// values that the settings store does not keep. Only read, never written.
struct TBootstrapFile {
    QString BaseDir;   // empty: the data folder
    QString LayOffChecksDir, Language;
    bool SecurePass = false, CanSkipFiscalPrint = false;
    int NonFiscalCheckStartNumber = 0;
    int ExchangeSpravCheckPeriod = 5;
    int ExchangeFTPPeriod = 1800;
    bool HasNDS = false;
    std::vector<TNDS> NDSList;
    bool UsePGSQL = false;
    QString SQLServer, SQLUser, SQLPassword, SQLPort, SQLDBName, SQLLibPath;
    int Department = 0;
    QString UserAdres;

    // Reads the text of the file; what cannot be read keeps its default.
    static TBootstrapFile Parse(const QString &text);
    // Sets the run-time defaults, then reads Options.ini of options.RealPath()
    // when it exists, into the run-time fields.
    static void Apply(TOptions &options);
};
