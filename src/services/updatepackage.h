#pragma once

#include <QString>

// The downloaded installer of a program update: whole (MD5 of the update
// list) is not enough, it must carry the publisher's detached Ed25519
// signature (the list's "Signature", hexadecimal), checked against the public
// key of the deployment ([UPDATES] PublicKey in "deployment.ini", 64 hex
// digits). Without a key no update is accepted.
class TUpdatePackage {
public:
    // "" when the file is signed by the deployment's key, else why not.
    static QString Verify(const QString &file, const QString &signatureHex);
    static bool HasPublicKey();
    static QString NoKeyText();

    // Starts the installer detached with the parameter "/SILENT" (made
    // executable first); false with the reason in error.
    static bool StartInstaller(const QString &file, QString &error);
};
