#pragma once

#include <QByteArray>
#include <QString>

// The key of the settings store is a deployment value, never part of the
// program: MIRVALT_OPTIONS_KEY, or the owner-only file
// ~/.config/mirvalt/options.key, made at random only for a new installation
// (neither the key file nor the settings file exists). Throws
// std::runtime_error with a Russian message.
namespace OptionsKey {

QByteArray Resolve(const QString &settingsFile);
QString KeyFilePath();

} // namespace OptionsKey
