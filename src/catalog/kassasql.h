#pragma once

#include <QString>

// SQL pieces shared by the register database operations (both engines).
namespace KassaSql {

// A Boolean column is set when it equals this; NULL counts as not set.
inline const QString True = QStringLiteral("CAST(1 as BOOL)");
inline const QString NotDeleted = QStringLiteral("(Products.Deleted is null or Products.Deleted <> CAST(1 as BOOL))");
inline const QString NotGroup = QStringLiteral("(Products.itsGroup is null or Products.itsGroup <> CAST(1 as BOOL))");

} // namespace KassaSql
