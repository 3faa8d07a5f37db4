#pragma once

#include <QString>

class TMemIniFile;

// Values that belong to a deployment, not to the program: partner contacts,
// the initial engineer password, factory passwords of devices, the partner
// FTP profiles and web addresses. They come from "deployment.ini" shipped next
// to the executable (or the file named by MIRVALT_DEPLOYMENT); a missing file
// or key gives an empty value.
class TDeployment {
public:
    static QString Value(const QString &section, const QString &key);
    // Tests point the deployment at a file of their own; empty restores the default.
    static void SetFileName(const QString &fileName);
    static QString FileName();
};
