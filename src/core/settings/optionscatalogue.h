#pragma once

#include <vector>

// The settings catalogue as data: one row per published property.
struct TOptionInfo {
    const char *section;
    const char *key;
    const char *property;
    const char *type;         // "Bool", "Int", "Str", "Float", "Money", "Time", "DateTime", "Enum"
    const char *defaultText;  // as written in the catalogue (C++ literal text)
    bool secret;
    const char *special;      // how the read or write differs, or nullptr
};

const std::vector<TOptionInfo> &OptionsCatalogue();

// Every key the catalogue marks secret: its flagged properties and its
// MV_SECRET_KEY lines. A key is secret in any section when its name matches
// one of these (letter case aside).
#include <QString>
#include <QStringList>
const QStringList &SecretOptionKeys();
bool IsSecretOptionKey(const QString &key);

// Keys that no imported text may set (the engineer password and the update
// source of the partner); the section name is compared after path stripping.
bool IsImportProtectedOptionKey(const QString &section, const QString &key);
