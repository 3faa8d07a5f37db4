#pragma once

#include "kit/tempdir.h"

#include <memory>

class TCritical;
class TOptions;

namespace kit {

// Fresh sealed settings (in a temporary folder, with the test key) and fresh
// locks installed as the globals Options and Critical for the lifetime of the
// object; the previous globals come back afterwards.
class SettingsScope {
public:
    SettingsScope();
    ~SettingsScope();
    SettingsScope(const SettingsScope &) = delete;
    SettingsScope &operator=(const SettingsScope &) = delete;

    TOptions &options() { return *m_options; }
    TCritical &critical() { return *m_critical; }
    // The settings file and its folder (the data folder of the test).
    QString settingsPath() const;
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Closes and opens the store again, as a restart would.
    TOptions &reopen();

private:
    TempDir m_dir;
    std::unique_ptr<TOptions> m_options;
    std::unique_ptr<TCritical> m_critical;
    TOptions *m_oldOptions = nullptr;
    TCritical *m_oldCritical = nullptr;
};

} // namespace kit
