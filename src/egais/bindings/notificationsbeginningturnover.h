/*
 * Binds one XML document as a tree of typed nodes. The root holds an Identity, a header of single
 * values and three lists. Each list takes items under the same tag, Position, but gives them its
 * own item type. A caller starts at the root, steps into the header or one of the lists, and reads
 * or sets the fields there. Nothing declared here checks that a value is present or agrees with
 * another.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// NotificationsBeginningTurnover: the notification that the turnover of one
// product begins, with its ingredients, identifying documents and
// declarations. No namespace of its own. Notifier and Producer are text;
// ShelfLife is the only whole number. "DeclarationtVid" is the schema's
// spelling, beside "DocumentVid".

class TXMLHeader_nbtap : public TXMLNode {
    // Volumes, capacity, temperatures and humidity are bound as text, so code that compares them
    // has to convert them first: as text, "10" sorts before "9".
    MV_XML_CLASS(TXMLHeader_nbtap, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(LicenseRegNumber)
    MV_XML_TEXT(Notifier)
    MV_XML_TEXT(Producer)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(FullNameManufacturerLanguage)
    MV_XML_TEXT(AlcVolumeMin)
    MV_XML_TEXT(AlcVolumeMax)
    MV_XML_TEXT(AlcVolume)
    MV_XML_TEXT(UnitType)
    MV_XML_TEXT(PackageType)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(DistinctiveCharacteristics)
    MV_XML_TEXT(ShelfLife, xmlInteger)
    MV_XML_TEXT(StorageTemperatureMin)
    MV_XML_TEXT(StorageTemperatureMax)
    MV_XML_TEXT(StorageHumidityMin)
    MV_XML_TEXT(StorageHumidityMax)
    MV_XML_TEXT(OtherStorageCharacteristics)
    MV_XML_TEXT(CodAP231)
    MV_XML_TEXT(CodOKPD2)
    MV_XML_TEXT(CodTNVEDTS)
    MV_XML_TEXT(VidAP171FZ)
    MV_XML_TEXT(DateFirstDelivery)
    MV_XML_TEXT(TrademarkDetails)
    MV_XML_TEXT(Note)
    MV_XML_TEXT(TermsTransportation)
    MV_XML_TEXT(TermsSale)
    MV_XML_TEXT(TermsDisposal)
    MV_XML_TEXT(LabelFoto)
};

class TXMLPositionCompositionProductsType_nbtap : public TXMLNode {
    MV_XML_CLASS(TXMLPositionCompositionProductsType_nbtap, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(IngredientType)
    MV_XML_TEXT(IngredientCode)
    MV_XML_TEXT(IngredientName)
};

class TXMLPositionIdentifyingDocumentsType_nbtap : public TXMLNode {
    MV_XML_CLASS(TXMLPositionIdentifyingDocumentsType_nbtap, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(DocumentVid)
    MV_XML_TEXT(DocumentNumber)
    MV_XML_TEXT(ElectronicView)
};

// Both dates are text, and no order between DateValidity and DateExpiration is enforced here.
class TXMLPositionDeclarationType_nbtap : public TXMLNode {
    MV_XML_CLASS(TXMLPositionDeclarationType_nbtap, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(DeclarationtVid)
    MV_XML_TEXT(DeclarationNumber)
    MV_XML_TEXT(DateValidity)
    MV_XML_TEXT(DateExpiration)
};

// The holder, not the tag, decides the item type: a Position in this list carries ingredient
// fields, while a Position in the two lists below carries document or declaration fields.
class TXMLCompositionProducts_nbtap : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLCompositionProducts_nbtap, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionCompositionProductsType_nbtap)
};

class TXMLIdentifyingDocuments_nbtap : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLIdentifyingDocuments_nbtap, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionIdentifyingDocumentsType_nbtap)
};

// A list in spite of its singular name: the declarations are its Position items, not fields of
// this node.
class TXMLDeclaration_nbtap : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLDeclaration_nbtap, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionDeclarationType_nbtap)
};

// Stands after the header and the three lists because C++ needs their names declared before they
// are used as child types.
class TXMLNotificationsBeginningTurnoverType_nbtap : public TXMLNode {
    MV_XML_CLASS(TXMLNotificationsBeginningTurnoverType_nbtap, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_nbtap)
    MV_XML_CHILD(CompositionProducts, TXMLCompositionProducts_nbtap)
    MV_XML_CHILD(IdentifyingDocuments, TXMLIdentifyingDocuments_nbtap)
    MV_XML_CHILD(Declaration, TXMLDeclaration_nbtap)
};

MV_EGAIS_ROOT_CLASS(NotificationsBeginningTurnover, TXMLNotificationsBeginningTurnoverType_nbtap)

using IXMLHeader_nbtap = TXMLHeader_nbtap;
using IXMLPositionCompositionProductsType_nbtap = TXMLPositionCompositionProductsType_nbtap;
using IXMLPositionIdentifyingDocumentsType_nbtap = TXMLPositionIdentifyingDocumentsType_nbtap;
using IXMLPositionDeclarationType_nbtap = TXMLPositionDeclarationType_nbtap;
using IXMLCompositionProducts_nbtap = TXMLCompositionProducts_nbtap;
using IXMLIdentifyingDocuments_nbtap = TXMLIdentifyingDocuments_nbtap;
using IXMLDeclaration_nbtap = TXMLDeclaration_nbtap;
using IXMLNotificationsBeginningTurnoverType_nbtap = TXMLNotificationsBeginningTurnoverType_nbtap;
