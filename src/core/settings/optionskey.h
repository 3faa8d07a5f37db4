#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <stdexcept>

// The key of the settings store is a deployment value, never part of the
// program: MIRVALT_OPTIONS_KEY, or the owner-only file
// ~/.config/mirvalt/options.key, made at random only for a new installation
// (neither the key file nor the settings file exists). Throws
// std::runtime_error with a Russian message.
namespace OptionsKey {

// The key is the cause, not the settings file: the message names where the
// key comes from and what to do about it.
class KeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws KeyError.
QByteArray Resolve(const QString &settingsFile);
QString KeyFilePath();

// The start-up message when the settings cannot be opened: for a key cause
// (KeyError, or a key that does not fit the file) it gives the remedy for the
// key and warns against deleting the file; otherwise it proposes deleting it.
QString StartFailureText(const QString &settingsFile, const std::exception &error);

} // namespace OptionsKey
