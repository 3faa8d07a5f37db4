#pragma once

// What an EGAIS binding unit includes: the declaration macros of the XML
// runtime, the EGAIS namespace family (Egais("Schema")), the EGAIS rule sets
// and the registry the unit links its roots into (MV_EGAIS_ROOT_CLASS).

#include "core/xml/xmlbinding.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/egaisrootregistry.h"
#include "egais/bindings/egaisrules.h"
