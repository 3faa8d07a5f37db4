/*
 * Keeps the screen groups by name, the fresh-installation flag and the count of findings for the
 * whole run.
 */
#include "screenregistry.h"

#include <cstdio>
#include <map>
#include <string>

namespace screenregistry {

namespace {
std::map<std::string, Group> &groups()
{
    // A local static exists from the first call on, so registerGroup() can run from static
    // initialisers of other source files in whatever order they come.
    static std::map<std::string, Group> all;
    return all;
}
bool fresh = false;
int findings = 0;
} // namespace

void Finding(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
    ++findings;
}

int Findings()
{
    return findings;
}

void SetFreshInstallation(bool on)
{
    fresh = on;
}

bool FreshInstallation()
{
    return fresh;
}

int registerGroup(const char *name, Group group)
{
    // A second group under the same name replaces the first.
    groups()[name] = group;
    return static_cast<int>(groups().size());
}

std::vector<std::shared_ptr<void>> collect(const Context &ctx, const Add &add)
{
    std::vector<std::shared_ptr<void>> holders;
    for (const auto &[name, group] : groups())
        holders.push_back(group(ctx, add));
    return holders;
}

} // namespace screenregistry
