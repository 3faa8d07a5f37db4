/*
 * Binds a claim for marks together with the figures that justify it. The root holds the identity,
 * a header, a content collection of claimed positions and a CalculationDemand branch. The header
 * selects the kind of claim through one of three variants; the calculation gathers six repeated
 * groups of raw material and product volumes. The classes hold and name values but calculate none,
 * so totals must be supplied by the caller.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"
#include "egais/bindings/wb_doc_single_01.h"

// ClaimIssueFSM: the claim for federal special marks with its calculation of
// demand. No namespace of its own: every element by plain name in its
// holder's namespace, so built inside the envelope it takes the Document
// element's prefix throughout. Names are the schema's, odd spellings
// included ("VolumeUsedgRaw", "alcPercent", "CONTRACTNUMBER").

// --- calculation of demand ---

class TXMLVolumeSpiritType_cifsm : public TXMLNode {
    // A pair of volumes reused wherever the calculation gives one quantity in two measures. Adding
    // a field here adds it to the produced, outgoing, received and used branches at once.
    MV_XML_CLASS(TXMLVolumeSpiritType_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Volume20C)
    MV_XML_TEXT(VolumeAnhydrous)
};

class TXMLVolumeReceivedRawType_cifsm : public TXMLNode {
    // Splits what was received by source: from aging, bought, or by conversion. Each source is a
    // volume pair, so a value is reached one level further down, as in VolumeBuyRaw and then
    // Volume20C.
    MV_XML_CLASS(TXMLVolumeReceivedRawType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(VolumeFromAgingRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeBuyRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeConversionRaw, TXMLVolumeSpiritType_cifsm)
};

class TXMLVolumeUsedRawType_cifsm : public TXMLNode {
    // The counterpart of the received volumes, split by where the raw material went: to aging or
    // to production.
    MV_XML_CLASS(TXMLVolumeUsedRawType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(VolumeToAgingRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeToProducedRaw, TXMLVolumeSpiritType_cifsm)
};

class TXMLClaimRawType_cifsm : public TXMLNode {
    // Carries two number and date pairs, the plain one and the one ending in FNS; they are
    // independent text fields, so filling one pair leaves the other as it was.
    MV_XML_CLASS(TXMLClaimRawType_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClaimNumber)
    MV_XML_TEXT(ClaimDate)
    MV_XML_TEXT(SumAdvancePayment)
    MV_XML_TEXT(VolumeAnhydrous)
    MV_XML_TEXT(ClaimNumberFNS)
    MV_XML_TEXT(ClaimDateFNS)
    MV_XML_TEXT(VolumeNotUsed)
};

class TXMLVolumeLocateAgainRawType_cifsm : public TXMLNode {
    // One row of stock movement, reused for the four exposure periods of RawAged. VolumeSpirit is
    // a single text value here, not the pair that TXMLVolumeSpiritType_cifsm holds.
    MV_XML_CLASS(TXMLVolumeLocateAgainRawType_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(TypeRawMaterial)
    MV_XML_TEXT(VolumeSpirit)
    MV_XML_TEXT(VolumeRestOld)
    MV_XML_TEXT(VolumeTransferred)
    MV_XML_TEXT(VolumeReturned)
    MV_XML_TEXT(VolumeRest)
};

class TXMLVolumeMarkedProductType_cifsm : public TXMLNode {
    // One row used both for marks left over and for marks requested, so the meaning of AmountFSM
    // depends on whether the row hangs under RestFSM or RequestFSM.
    MV_XML_CLASS(TXMLVolumeMarkedProductType_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(SampleFSM)
    MV_XML_TEXT(VidAP171fz)
    MV_XML_TEXT(VolumeSpirit)
    MV_XML_TEXT(VolumeMarkedAP)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(AmountFSM)
    MV_XML_TEXT(VolumeAnhydrousSpirit)
};

class TXMLSpiritType_cifsm : public TXMLNode {
    // Follows one raw material through the calculation: the rest, then volumes produced, sent out,
    // received and used, then an earlier claim and a total. TotalRaw is text beside its parts and
    // does not follow when they change.
    MV_XML_CLASS(TXMLSpiritType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(Raw, TXMLProductInfoAsiiu_v2_pref2)
    MV_XML_TEXT(VolumeAnhydrousRest)
    MV_XML_CHILD(VolumeProducedRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeOutRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeReceivedRaw, TXMLVolumeReceivedRawType_cifsm)
    MV_XML_CHILD(VolumeUsedRaw, TXMLVolumeUsedRawType_cifsm)
    MV_XML_CHILD(ClaimRaw, TXMLClaimRawType_cifsm)
    MV_XML_TEXT(TotalRaw)
};

class TXMLWineMaterialType_cifsm : public TXMLNode {
    // Matches the Spirit group up to VolumeUsedRaw, then has VolumeEstimatedRest where Spirit has
    // ClaimRaw. Code shared between the two groups must stop at that point.
    MV_XML_CLASS(TXMLWineMaterialType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(Raw, TXMLProductInfoAsiiu_v2_pref2)
    MV_XML_TEXT(VolumeAnhydrousRest)
    MV_XML_CHILD(VolumeProducedRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeOutRaw, TXMLVolumeSpiritType_cifsm)
    MV_XML_CHILD(VolumeReceivedRaw, TXMLVolumeReceivedRawType_cifsm)
    MV_XML_CHILD(VolumeUsedRaw, TXMLVolumeUsedRawType_cifsm)
    MV_XML_TEXT(VolumeEstimatedRest)
    MV_XML_TEXT(TotalRaw)
};

class TXMLRawAgedType_cifsm : public TXMLNode {
    // Holds one row for each of four exposure periods. Since RawAged itself repeats, two RawAged
    // elements can hold 2 x 4 = 8 rows.
    MV_XML_CLASS(TXMLRawAgedType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(ExposureOneYear, TXMLVolumeLocateAgainRawType_cifsm)
    MV_XML_CHILD(ExposureThreeYear, TXMLVolumeLocateAgainRawType_cifsm)
    MV_XML_CHILD(ExposureFiveYear, TXMLVolumeLocateAgainRawType_cifsm)
    MV_XML_CHILD(ExposureSevenYear, TXMLVolumeLocateAgainRawType_cifsm)
};

class TXMLMarkedAPType_cifsm : public TXMLNode {
    // Sets the remaining marks against the requested ones in rows of the same type. The two totals
    // are separate text fields, to be updated by the caller when either row changes.
    MV_XML_CLASS(TXMLMarkedAPType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(RestFSM, TXMLVolumeMarkedProductType_cifsm)
    MV_XML_CHILD(RequestFSM, TXMLVolumeMarkedProductType_cifsm)
    MV_XML_TEXT(TotalVolumeAnhydrousSpirit)
    MV_XML_TEXT(TotalVolumeMarkedAP)
};

class TXMLWinemakingAPType_cifsm : public TXMLNode {
    // Grape volumes are plain text fields here, without the volume pairs used for spirit and wine
    // material.
    MV_XML_CLASS(TXMLWinemakingAPType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(Raw, TXMLProductInfoAsiiu_v2_pref2)
    MV_XML_TEXT(VolumeGrape)
    MV_XML_TEXT(VolumeGrapeGeographical)
    MV_XML_TEXT(VolumeGrapeRegion)
    MV_XML_TEXT(VolumeGrapeGrowing)
    MV_XML_TEXT(TotalRaw)
};

// VolumeToAgingRaw and VolumeFromAgingRaw are text here, volume pairs under
// VolumeUsedRaw and VolumeReceivedRaw.
class TXMLWinemakingAPSTPType_cifsm : public TXMLNode {
    // A name given without a rule serves as both member and element name, so VolumeUsedgRaw must
    // keep its spelling: correcting the member would also change the element that is read and
    // written.
    MV_XML_CLASS(TXMLWinemakingAPSTPType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(Raw, TXMLProductInfoAsiiu_v2_pref2)
    MV_XML_TEXT(VolumeRest)
    MV_XML_TEXT(VolumeGrapeCollect)
    MV_XML_TEXT(VolumeGrapeUse)
    MV_XML_TEXT(VolumeToAgingRaw)
    MV_XML_TEXT(VolumeFromAgingRaw)
    MV_XML_TEXT(VolumeUsedgRaw)
    MV_XML_TEXT(TotalRaw)
};

class TXMLSpiritType_cifsmList : public TXMLNodeCollection {
    // Names the item type but no tag. The tag comes from the holder's MV_XML_LIST line, here
    // Spirit, because the items lie among the holder's other children and not in an element of
    // their own.
    MV_XML_CLASS(TXMLSpiritType_cifsmList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLSpiritType_cifsm)
};

class TXMLWineMaterialType_cifsmList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLWineMaterialType_cifsmList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLWineMaterialType_cifsm)
};

class TXMLRawAgedType_cifsmList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLRawAgedType_cifsmList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLRawAgedType_cifsm)
};

class TXMLMarkedAPType_cifsmList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLMarkedAPType_cifsmList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLMarkedAPType_cifsm)
};

class TXMLWinemakingAPType_cifsmList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLWinemakingAPType_cifsmList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLWinemakingAPType_cifsm)
};

class TXMLWinemakingAPSTPType_cifsmList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLWinemakingAPSTPType_cifsmList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLWinemakingAPSTPType_cifsm)
};

// Six lists over CalculationDemand's own children, each of its own tag.
class TXMLCalculationDemandType_cifsm : public TXMLNode {
    // In each line the list class and the item class must belong together, and the first argument
    // is the tag. A new group therefore needs an item class, a list class and a line here. Because
    // the lists share one parent, elements of different groups are siblings in the document.
    MV_XML_CLASS(TXMLCalculationDemandType_cifsm, XMLRulesEgaisMarks)
    MV_XML_LIST(Spirit, TXMLSpiritType_cifsmList, TXMLSpiritType_cifsm)
    MV_XML_LIST(WineMaterial, TXMLWineMaterialType_cifsmList, TXMLWineMaterialType_cifsm)
    MV_XML_LIST(RawAged, TXMLRawAgedType_cifsmList, TXMLRawAgedType_cifsm)
    MV_XML_LIST(MarkedAP, TXMLMarkedAPType_cifsmList, TXMLMarkedAPType_cifsm)
    MV_XML_LIST(WinemakingAP, TXMLWinemakingAPType_cifsmList, TXMLWinemakingAPType_cifsm)
    MV_XML_LIST(WinemakingAPSTP, TXMLWinemakingAPSTPType_cifsmList, TXMLWinemakingAPSTPType_cifsm)
};

// --- the claim ---

class TXMLProducedru_cifsm : public TXMLNode {
    // The shortest of the three variants: it has no contract or shipper, so common code for the
    // variants can rely on TypeClaim alone.
    MV_XML_CLASS(TXMLProducedru_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(TypeClaim)
};

class TXMLProducedts_cifsm : public TXMLNode {
    // SHIPPER is a foreign organisation, unlike the Rus types used for the parties in the claim's
    // header.
    MV_XML_CLASS(TXMLProducedts_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(TypeClaim)
    MV_XML_TEXT(CONTRACTNUMBER)
    MV_XML_TEXT(CONTRACTDATE)
    MV_XML_CHILD(SHIPPER, TXMLOrgInfoForeign_v2_oref2)
};

class TXMLProducedimp_cifsm : public TXMLNode {
    // Has the same members as TXMLProducedts_cifsm but is an unrelated class, so a field added to
    // one must be added to the other by hand if both need it.
    MV_XML_CLASS(TXMLProducedimp_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(TypeClaim)
    MV_XML_TEXT(CONTRACTNUMBER)
    MV_XML_TEXT(CONTRACTDATE)
    MV_XML_CHILD(SHIPPER, TXMLOrgInfoForeign_v2_oref2)
};

// The variants in the schema's order 1, 3, 2; the caller picks one.
class TXMLClaimIssueFSMComplType_cifsm : public TXMLNode {
    // The kind of claim shows in two places: which child is present, and the TypeClaim text inside
    // it. Choosing a child does not fill that text, so the caller sets both.
    MV_XML_CLASS(TXMLClaimIssueFSMComplType_cifsm, XMLRulesEgaisMarks)
    MV_XML_CHILD(TypeClaim1, TXMLProducedru_cifsm)
    MV_XML_CHILD(TypeClaim3, TXMLProducedts_cifsm)
    MV_XML_CHILD(TypeClaim2, TXMLProducedimp_cifsm)
};

class TXMLHeader_cifsm : public TXMLNode {
    // XML names are case-sensitive, so NUMBER and Date must keep their differing case. TypeClaimM
    // is a wrapper: the path to a contract number runs TypeClaimM, TypeClaim3 or TypeClaim2, then
    // CONTRACTNUMBER.
    MV_XML_CLASS(TXMLHeader_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(TerrOrganRAR, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Declarer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(Note)
    MV_XML_TEXT(ReportUseAutoProcess)
    MV_XML_TEXT(ParentClaimID)
    MV_XML_CHILD(TypeClaimM, TXMLClaimIssueFSMComplType_cifsm)
};

class TXMLPositionClaimType_cifsm : public TXMLNode {
    // QuantityDal and Quantity are separate fields, and neither is derived from the other here.
    // SampleFSM, VidAP171fz and Capacity also occur in the rows of MarkedAP; no check ties the two
    // places together, so the caller keeps them consistent.
    MV_XML_CLASS(TXMLPositionClaimType_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(VidAP171fz)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(QuantityDal)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(SampleFSM)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(Quantity)
};

class TXMLContent_cifsm : public TXMLNodeCollection {
    // Content is an element of its own, so the collection names its tag, Position, itself, unlike
    // the list classes of the calculation.
    MV_XML_CLASS(TXMLContent_cifsm, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionClaimType_cifsm)
};

class TXMLClaimIssueFSMType_cifsm : public TXMLNode {
    // Content and CalculationDemand are independent branches: adding a position to the claim
    // leaves the calculation unchanged.
    MV_XML_CLASS(TXMLClaimIssueFSMType_cifsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_cifsm)
    MV_XML_CHILD(Content, TXMLContent_cifsm)
    MV_XML_CHILD(CalculationDemand, TXMLCalculationDemandType_cifsm)
};

MV_EGAIS_ROOT_CLASS(ClaimIssueFSM, TXMLClaimIssueFSMType_cifsm)

using IXMLVolumeSpiritType_cifsm = TXMLVolumeSpiritType_cifsm;
using IXMLVolumeReceivedRawType_cifsm = TXMLVolumeReceivedRawType_cifsm;
using IXMLVolumeUsedRawType_cifsm = TXMLVolumeUsedRawType_cifsm;
using IXMLClaimRawType_cifsm = TXMLClaimRawType_cifsm;
using IXMLVolumeLocateAgainRawType_cifsm = TXMLVolumeLocateAgainRawType_cifsm;
using IXMLVolumeMarkedProductType_cifsm = TXMLVolumeMarkedProductType_cifsm;
using IXMLSpiritType_cifsm = TXMLSpiritType_cifsm;
using IXMLWineMaterialType_cifsm = TXMLWineMaterialType_cifsm;
using IXMLRawAgedType_cifsm = TXMLRawAgedType_cifsm;
using IXMLMarkedAPType_cifsm = TXMLMarkedAPType_cifsm;
using IXMLWinemakingAPType_cifsm = TXMLWinemakingAPType_cifsm;
using IXMLWinemakingAPSTPType_cifsm = TXMLWinemakingAPSTPType_cifsm;
using IXMLSpiritType_cifsmList = TXMLSpiritType_cifsmList;
using IXMLWineMaterialType_cifsmList = TXMLWineMaterialType_cifsmList;
using IXMLRawAgedType_cifsmList = TXMLRawAgedType_cifsmList;
using IXMLMarkedAPType_cifsmList = TXMLMarkedAPType_cifsmList;
using IXMLWinemakingAPType_cifsmList = TXMLWinemakingAPType_cifsmList;
using IXMLWinemakingAPSTPType_cifsmList = TXMLWinemakingAPSTPType_cifsmList;
using IXMLCalculationDemandType_cifsm = TXMLCalculationDemandType_cifsm;
using IXMLProducedru_cifsm = TXMLProducedru_cifsm;
using IXMLProducedts_cifsm = TXMLProducedts_cifsm;
using IXMLProducedimp_cifsm = TXMLProducedimp_cifsm;
using IXMLClaimIssueFSMComplType_cifsm = TXMLClaimIssueFSMComplType_cifsm;
using IXMLHeader_cifsm = TXMLHeader_cifsm;
using IXMLPositionClaimType_cifsm = TXMLPositionClaimType_cifsm;
using IXMLContent_cifsm = TXMLContent_cifsm;
using IXMLClaimIssueFSMType_cifsm = TXMLClaimIssueFSMType_cifsm;
