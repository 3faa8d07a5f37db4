#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// Screens of a subsystem join the render tool from a source file of their own
// (tools/screenshots/*screens.cpp), without touching the main table:
//
//   MIRVALT_SCREENS(fiscal) {
//       auto state = std::make_shared<FiscalScreens>(ctx.dataDir);
//       add("fr_options", [state](QSize s) { return state->frOptions(s); });
//       return state;   // kept alive until every screen is drawn
//   }
//
// A group runs once, after the settings store, the register database
// (DBKassaDataModule) and the goods database of the tool are in place.
namespace screenregistry {

struct Context {
    QString dataDir;   // the tool's throwaway data folder (Options->BaseDir)
};
using Build = std::function<QWidget *(QSize)>;
using Add = std::function<void(const QString &name, Build build)>;
using Group = std::shared_ptr<void> (*)(const Context &ctx, const Add &add);

int registerGroup(const char *name, Group group);

// While the screens are drawn from a fresh installation's settings: a screen
// shows what such a register shows (the UTM not yet reached, say).
void SetFreshInstallation(bool fresh);
bool FreshInstallation();
// The clock of a running register, shown a second after its sale screen opens
// (at 1024 px the top bar then takes two rows).
inline QString RegisterClock()
{
    return QStringLiteral("28.12.26 09:41");
}
// The pass of the longest real values (--values long) draws only the
// screens named "long_...", the other passes all others.
inline bool LongValuesScreen(const QString &name)
{
    return name.startsWith(QLatin1String("long_"));
}
// A finding of a group's own check, one line "screen: what"; it fails the
// run as the common checks' findings do.
void Finding(const QString &text);
int Findings();
// Runs every registered group in name order; the returned holders keep their
// state alive.
std::vector<std::shared_ptr<void>> collect(const Context &ctx, const Add &add);

} // namespace screenregistry

#define MIRVALT_SCREENS(name)                                                                                        \
    static std::shared_ptr<void> mirvaltScreens_##name(const screenregistry::Context &ctx,                           \
                                                       const screenregistry::Add &add);                              \
    [[maybe_unused]] static const int mirvaltScreensReg_##name =                                                     \
        screenregistry::registerGroup(#name, &mirvaltScreens_##name);                                                \
    static std::shared_ptr<void> mirvaltScreens_##name([[maybe_unused]] const screenregistry::Context &ctx,          \
                                                       [[maybe_unused]] const screenregistry::Add &add)
