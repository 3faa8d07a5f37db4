#pragma once

#include "core/uigeometry.h"

#include <QString>

// Where a form's place and size are kept in the settings: one section per
// form (its name), read with the given values as defaults.
namespace FormGeometryStore {

void Load(const QString &section, UiGeometry::TFormGeometry &geometry);
// The maximised flag always; the place and size only for a normal window
// outside full-screen mode.
void Save(const QString &section, const UiGeometry::TFormGeometry &geometry, bool minimized);

} // namespace FormGeometryStore
