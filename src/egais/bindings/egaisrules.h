#pragma once

#include "core/xml/xmlclassinfo.h"

// The rule sets of the EGAIS binding units. The families of EGAIS documents
// were told with small differences; each unit names the one it follows in
// MV_XML_CLASS.

// Envelope, format-1, version-2 and format-2 documents.
inline constexpr TXMLRules XMLRulesEgais{TXMLRules::OwnerNamespace, TXMLRules::RegisteringElement,
                                         TXMLRules::InCollectionNamespace};
// Format-3 documents with marks, producer and special-mark documents.
inline constexpr TXMLRules XMLRulesEgaisMarks{TXMLRules::OwnerNamespace, TXMLRules::AnyRegistration,
                                              TXMLRules::InCollectionNamespace};
// Format-4 acts and the roots of that share: by local name in any namespace,
// new items unprefixed in no namespace unless their tag is written qualified.
inline constexpr TXMLRules XMLRulesEgaisLocal{TXMLRules::AnyNamespace, TXMLRules::AnyRegistration,
                                              TXMLRules::InNoNamespace};
