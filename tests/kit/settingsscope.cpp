/*
 * Points the global Options and Critical at private objects for the scope's lifetime and then puts
 * the previous pointers back. Settings live in an encrypted file, which reopen() reads through a
 * fresh TOptions.
 */
#include "kit/settingsscope.h"

#include "core/critical.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"

namespace kit {

SettingsScope::SettingsScope()
    : m_options(std::make_unique<TOptions>(settingsPath(), EncryptedFile::keyFromText(testKeyHex()))),
      m_critical(std::make_unique<TCritical>()), m_oldOptions(Options), m_oldCritical(Critical)
{
    Options = m_options.get();
    Critical = m_critical.get();
}

SettingsScope::~SettingsScope()
{
    // The globals are restored before the members are destroyed, so they do not point at freed
    // objects.
    Options = m_oldOptions;
    Critical = m_oldCritical;
}

QString SettingsScope::settingsPath() const
{
    return m_dir.filePath(QStringLiteral("EgaisOptions.db"));
}

TOptions &SettingsScope::reopen()
{
    // The old object is destroyed before the new one is built, so two never have the same file in
    // use.
    m_options.reset();
    m_options = std::make_unique<TOptions>(settingsPath(), EncryptedFile::keyFromText(testKeyHex()));
    Options = m_options.get();
    return *m_options;
}

} // namespace kit
