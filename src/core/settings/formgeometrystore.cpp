/*
 * Carries a form's bounds and maximised flag between TFormGeometry and the global Options, using
 * the same keys for Load and Save.
 */
#include "core/settings/formgeometrystore.h"

#include "core/settings/options.h"

namespace {

// Load and Save index this by position: left, top, width, height.
const QString SectionKeys[] = {QStringLiteral("MainFormLeft"), QStringLiteral("MainFormTop"),
                               QStringLiteral("FormWidth"), QStringLiteral("FormHeight")};
const QString MaximizedKey = QStringLiteral("FormMaximized");

} // namespace

namespace FormGeometryStore {

void Load(const QString &section, UiGeometry::TFormGeometry &g)
{
    // Each field is its own default, so a missing key leaves the caller's value.
    g.Left = Options->ReadInteger(section, SectionKeys[0], g.Left);
    g.Top = Options->ReadInteger(section, SectionKeys[1], g.Top);
    g.Width = Options->ReadInteger(section, SectionKeys[2], g.Width);
    g.Height = Options->ReadInteger(section, SectionKeys[3], g.Height);
    g.Maximized = Options->ReadBool(section, MaximizedKey, g.Maximized);
}

void Save(const QString &section, const UiGeometry::TFormGeometry &g, bool minimized)
{
    Options->WriteBool(section, MaximizedKey, g.Maximized);
    // Leaving here keeps the last normal bounds stored, so the form has a size to return to.
    if (Options->FullScreen() || g.Maximized || minimized)
        return;
    Options->WriteInteger(section, SectionKeys[0], g.Left);
    Options->WriteInteger(section, SectionKeys[1], g.Top);
    Options->WriteInteger(section, SectionKeys[2], g.Width);
    Options->WriteInteger(section, SectionKeys[3], g.Height);
}

} // namespace FormGeometryStore
