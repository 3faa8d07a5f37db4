/*
 * Checks the XML bindings of the producer and special-mark documents by pushing values through
 * their accessors and reading them back. Walk functions, one per golden file, visit a document's
 * accessors in a fixed order; the first test runs each in build mode, compares the bytes with the
 * golden file, then reruns it in read mode over the same text under other prefixes. Walk carries
 * the running number that values are made from, so both runs must visit the same accessors in the
 * same order. The other tests cover root registration, integer and text conversion, list filtering
 * and insertion, and the class given to each child.
 */
#include "egais/bindings/claimissuefsm.h"
#include "egais/bindings/invoiceexportfsm.h"
#include "egais/bindings/invoiceissueam.h"
#include "egais/bindings/invoiceplannedimport.h"
#include "egais/bindings/notificationsbeginningturnover.h"
#include "egais/bindings/querygenerationopenkey.h"
#include "egais/bindings/rechecknotificationsfsm.h"
#include "egais/bindings/rejectionnoticefsm.h"
#include "egais/bindings/replygenerationopenkey.h"
#include "egais/bindings/replyplaceofbusiness.h"
#include "egais/bindings/requestmanufacturerfsm.h"
#include "egais/bindings/returnnoticefsm.h"
#include "egais/bindings/ttnissuefsm.h"
#include "egais/bindings/ttnshipmentfsm.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"
#include "plainxml.h"
#include "v2_fixture.h"

#include <QList>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>

using namespace f1test;

// The producer and special-mark documents: no namespace of their own, every
// element by plain name in the namespace of the envelope's Document.

namespace {

// With no body the envelope holds no Document element, and the typed accessors have to supply it.
// Tests that read fixed content pass their own ns:Document as the body.
QString envelopeOf(const QString &body = QString())
{
    // These two prefixes are relied on further down: expected names are spelled with ns, and the
    // ClientRef_v2 values are looked up as oref:INN.
    return envelope({"ns=WB_DOC_SINGLE_01", "oref=ClientRef_v2"}, "1.0", body);
}

// One pass over a document: building sets each value then reads it back;
// reading a received text finds the same values. Values follow the order of
// the walk, so a walk touches every accessor once in interface order.
struct Walk {
    // True sets each value before reading it back; false only reads, so the values must already be
    // in the document.
    bool build;
    // Counts the values visited so far and is part of each value. An accessor added in the middle
    // of a walk therefore renumbers what follows it and changes the golden file.
    int n = 0;
    // Makes a value from the element name and the running number, for example "Identity 1" and
    // then "NUMBER 2". The number makes each value unique within a walk, so an accessor wired to
    // the wrong element shows up as a mismatch. Dates get such text too, for example "Date 3",
    // which holds only while the accessors pass text through unparsed.
    void text(const TextCase &c)
    {
        // The counter advances in read mode too, which is what lets the reader expect the very
        // values the builder wrote.
        const QString v = QStringLiteral("%1 %2").arg(QLatin1String(c.element)).arg(++n);
        if (build)
            c.set(v);
        // Runs in both modes: after building it proves the round trip through the node, after
        // receiving it proves the parse.
        EXPECT_EQ(c.get(), v) << c.element;
    }
    // Shares the counter with the text values, so integers and texts are numbered in one sequence.
    void integer(const char *what, const std::function<void(int)> &set, const std::function<int()> &get)
    {
        ++n;
        // Odd numbers give a positive value and even ones a negative value, so both signs get
        // exercised: the 11th value is 110, the 12th is -12. The result is never zero, because n
        // is at least 1 here.
        const int v = n % 2 ? n * 10 : -n;
        if (build)
            set(v);
        EXPECT_EQ(get(), v) << what;
    }
};

// The element name doubles as the label and as the first half of the value, so it is passed on as
// a string.
#define W_TEXT(w, node, Name) (w).text(F1_TEXT(node, Name, #Name))
// The lambdas capture node by name, so the argument has to be a plain local variable and not an
// expression such as h->Get_Client(). That is why the walks first bind each node to a local.
#define W_INT(w, node, Name)                                                                       \
    (w).integer(#Name, [node](int v) { node->Set_##Name(v); }, [node] { return node->Get_##Name(); })
// Building appends a new item, reading takes the first one. Only the chosen branch is evaluated,
// so a read never adds an item. It relies on the list being empty before the build, otherwise item
// 0 would not be the one that was added.
#define W_ITEM(w, list, Getter) ((w).build ? (list)->Add() : (list)->Getter(0))

// A template because the organisation nodes passed in have different classes, for instance an
// invoice header's Importer and the Importer inside a product. Both offer a UL block with these
// two values.
template <class Org> void walkOrg(Walk &w, Org *org)
{
    auto *ul = org->Get_UL();
    W_TEXT(w, ul, ClientRegId);
    W_TEXT(w, ul, INN);
}

// The foreign organisation keeps its values under FO instead of UL, so walkOrg cannot serve it.
void walkForeign(Walk &w, TXMLOrgInfoForeign_v2_oref2 *org)
{
    auto *fo = org->Get_FO();
    W_TEXT(w, fo, ClientRegId);
    W_TEXT(w, fo, FullName);
}

void walkVolume(Walk &w, TXMLVolumeSpiritType_cifsm *vol)
{
    W_TEXT(w, vol, Volume20C);
    W_TEXT(w, vol, VolumeAnhydrous);
}

// Visits seven volumes of two values each, so it uses up 14 numbers. It serves both Spirit and
// WineMaterial items. TotalRaw stays with the caller, since other values come between it and the
// volumes, and these differ for the two classes.
template <class Raw> void walkRawVolumes(Walk &w, Raw *s)
{
    walkVolume(w, s->Get_VolumeProducedRaw());
    walkVolume(w, s->Get_VolumeOutRaw());
    // The received and used volumes sit one level deeper than the produced and outgoing ones, each
    // group under a block of its own.
    TXMLVolumeReceivedRawType_cifsm *received = s->Get_VolumeReceivedRaw();
    walkVolume(w, received->Get_VolumeFromAgingRaw());
    walkVolume(w, received->Get_VolumeBuyRaw());
    walkVolume(w, received->Get_VolumeConversionRaw());
    TXMLVolumeUsedRawType_cifsm *used = s->Get_VolumeUsedRaw();
    walkVolume(w, used->Get_VolumeToAgingRaw());
    walkVolume(w, used->Get_VolumeToProducedRaw());
}

// Called for four exposure periods of one RawAged item. The element names repeat under each
// period, and only the running number tells their values apart.
void walkExposure(Walk &w, TXMLVolumeLocateAgainRawType_cifsm *e)
{
    W_TEXT(w, e, TypeRawMaterial);
    W_TEXT(w, e, VolumeSpirit);
    W_TEXT(w, e, VolumeRestOld);
    W_TEXT(w, e, VolumeTransferred);
    W_TEXT(w, e, VolumeReturned);
    W_TEXT(w, e, VolumeRest);
}

void walkMarked(Walk &w, TXMLVolumeMarkedProductType_cifsm *m)
{
    W_TEXT(w, m, SampleFSM);
    W_TEXT(w, m, VidAP171fz);
    W_TEXT(w, m, VolumeSpirit);
    W_TEXT(w, m, VolumeMarkedAP);
    W_TEXT(w, m, Capacity);
    W_TEXT(w, m, AmountFSM);
    W_TEXT(w, m, VolumeAnhydrousSpirit);
}

// Covers TypeClaim2 and TypeClaim3, which are separate classes with the same members. TypeClaim1
// does not go through here, as its walk has no contract or shipper to visit.
template <class Claim> void walkContractClaim(Walk &w, Claim *c)
{
    W_TEXT(w, c, TypeClaim);
    W_TEXT(w, c, CONTRACTNUMBER);
    W_TEXT(w, c, CONTRACTDATE);
    walkForeign(w, c->Get_SHIPPER());
}

// The longest walk, 121 values in all. Its order fixes the order of elements in the golden file,
// because a built document gets its elements as they are first touched.
void walkClaimIssue(Walk &w, TXMLDocBody *body)
{
    TXMLClaimIssueFSMType_cifsm *root = body->Get_ClaimIssueFSM();
    W_TEXT(w, root, Identity);
    TXMLHeader_cifsm *h = root->Get_Header();
    W_TEXT(w, h, NUMBER);
    W_TEXT(w, h, Date);
    walkOrg(w, h->Get_TerrOrganRAR());
    walkOrg(w, h->Get_Declarer());
    W_TEXT(w, h, Note);
    W_TEXT(w, h, ReportUseAutoProcess);
    W_TEXT(w, h, ParentClaimID);
    TXMLClaimIssueFSMComplType_cifsm *type = h->Get_TypeClaimM();
    TXMLProducedru_cifsm *t1 = type->Get_TypeClaim1();
    W_TEXT(w, t1, TypeClaim);
    // TypeClaim3 is visited before TypeClaim2 on purpose: swapping the two calls would swap their
    // elements in the built text and exchange the numbers 12 to 16 with 17 to 21.
    walkContractClaim(w, type->Get_TypeClaim3());
    walkContractClaim(w, type->Get_TypeClaim2());
    TXMLPositionClaimType_cifsm *p = W_ITEM(w, root->Get_Content(), Get_Position);
    W_TEXT(w, p, VidAP171fz);
    W_TEXT(w, p, alcPercent);
    W_TEXT(w, p, QuantityDal);
    W_TEXT(w, p, Capacity);
    W_TEXT(w, p, Identity);
    W_TEXT(w, p, SampleFSM);
    W_TEXT(w, p, MarkType);
    // Text here, giving "Quantity 29", whereas the position of a manufacturer request has an
    // integer under the same name.
    W_TEXT(w, p, Quantity);

    // The six lists below are children of this one element with no wrapper between, so each list
    // has to pick out its items by tag.
    TXMLCalculationDemandType_cifsm *d = root->Get_CalculationDemand();
    TXMLSpiritType_cifsm *spirit = W_ITEM(w, d->Get_Spirit(), Get_Item);
    W_TEXT(w, spirit, VolumeAnhydrousRest);
    // Takes numbers 31 to 44 for the spirit item; the call for the wine item below takes 54 to 67.
    walkRawVolumes(w, spirit);
    TXMLClaimRawType_cifsm *claim = spirit->Get_ClaimRaw();
    W_TEXT(w, claim, ClaimNumber);
    W_TEXT(w, claim, ClaimDate);
    W_TEXT(w, claim, SumAdvancePayment);
    W_TEXT(w, claim, VolumeAnhydrous);
    W_TEXT(w, claim, ClaimNumberFNS);
    W_TEXT(w, claim, ClaimDateFNS);
    W_TEXT(w, claim, VolumeNotUsed);
    W_TEXT(w, spirit, TotalRaw);
    TXMLWineMaterialType_cifsm *wine = W_ITEM(w, d->Get_WineMaterial(), Get_Item);
    W_TEXT(w, wine, VolumeAnhydrousRest);
    walkRawVolumes(w, wine);
    W_TEXT(w, wine, VolumeEstimatedRest);
    W_TEXT(w, wine, TotalRaw);
    TXMLRawAgedType_cifsm *aged = W_ITEM(w, d->Get_RawAged(), Get_Item);
    walkExposure(w, aged->Get_ExposureOneYear());
    walkExposure(w, aged->Get_ExposureThreeYear());
    walkExposure(w, aged->Get_ExposureFiveYear());
    walkExposure(w, aged->Get_ExposureSevenYear());
    TXMLMarkedAPType_cifsm *marked = W_ITEM(w, d->Get_MarkedAP(), Get_Item);
    walkMarked(w, marked->Get_RestFSM());
    walkMarked(w, marked->Get_RequestFSM());
    W_TEXT(w, marked, TotalVolumeAnhydrousSpirit);
    W_TEXT(w, marked, TotalVolumeMarkedAP);
    TXMLWinemakingAPType_cifsm *grapes = W_ITEM(w, d->Get_WinemakingAP(), Get_Item);
    W_TEXT(w, grapes, VolumeGrape);
    W_TEXT(w, grapes, VolumeGrapeGeographical);
    W_TEXT(w, grapes, VolumeGrapeRegion);
    W_TEXT(w, grapes, VolumeGrapeGrowing);
    W_TEXT(w, grapes, TotalRaw);
    TXMLWinemakingAPSTPType_cifsm *stp = W_ITEM(w, d->Get_WinemakingAPSTP(), Get_Item);
    W_TEXT(w, stp, VolumeRest);
    W_TEXT(w, stp, VolumeGrapeCollect);
    W_TEXT(w, stp, VolumeGrapeUse);
    W_TEXT(w, stp, VolumeToAgingRaw);
    W_TEXT(w, stp, VolumeFromAgingRaw);
    W_TEXT(w, stp, VolumeUsedgRaw);
    W_TEXT(w, stp, TotalRaw);
}

// Comes to twelve values, ending with the integer Quantity. Twelve is even, so it is written as
// -12.
void walkManufacturerRequest(Walk &w, TXMLDocBody *body)
{
    TXMLRequestManufacturerFSMType_rmfsm *root = body->Get_RequestManufacturerFSM();
    W_TEXT(w, root, Identity);
    TXMLHeader_rmfsm *h = root->Get_Header();
    W_TEXT(w, h, NUMBER);
    W_TEXT(w, h, Date);
    W_TEXT(w, h, RequestFSM);
    walkOrg(w, h->Get_Client());
    walkOrg(w, h->Get_TerrOrganRAR());
    TXMLPositionReportType_rmfsm *p = W_ITEM(w, root->Get_Content(), Get_Position);
    W_TEXT(w, p, Identity);
    W_TEXT(w, p, VidAP171fz);
    W_TEXT(w, p, MarkType);
    // Goes through W_INT because this accessor takes and returns int, so W_TEXT does not fit it.
    W_INT(w, p, Quantity);
}

// Serves the shipment and the issue waybill, whose classes are unrelated by name but have the same
// members. One pass uses 20 numbers.
template <class Root> void walkMarkWaybill(Walk &w, Root *root)
{
    W_TEXT(w, root, Identity);
    auto *h = root->Get_Header();
    W_TEXT(w, h, NUMBER);
    W_TEXT(w, h, Date);
    walkOrg(w, h->Get_Sender());
    walkOrg(w, h->Get_Consignee());
    W_TEXT(w, h, RequestFSM);
    W_TEXT(w, h, ManufacturerShortName);
    W_TEXT(w, h, ActualShipmentDate);
    // As the 11th value this is 110 in the first waybill; the second starts counting at 21, so
    // there it is the 31st and becomes 310.
    W_INT(w, h, TotalQuantity);
    auto *p = W_ITEM(w, root->Get_Content(), Get_Position);
    W_TEXT(w, p, Identity);
    W_TEXT(w, p, SampleFSM);
    W_TEXT(w, p, MarkType);
    // RollNumber is the 15th value and becomes 150, RangeNumberInRoll the 16th and becomes -16, so
    // one position covers both signs.
    W_INT(w, p, RollNumber);
    W_INT(w, p, RangeNumberInRoll);
    W_TEXT(w, p, Rank);
    W_TEXT(w, p, Start);
    W_TEXT(w, p, Last);
    W_INT(w, p, QuantityRange);
}

// Puts both waybills into one document with a single counter. It also gives the case table a plain
// function, as its walk pointer cannot take a template by itself.
void walkMarkWaybills(Walk &w, TXMLDocBody *body)
{
    walkMarkWaybill(w, body->Get_TTNShipmentFSM());
    walkMarkWaybill(w, body->Get_TTNIssueFSM());
}

// Shared by the return and recheck headers. What follows the common part differs, ReasonReturn in
// one and Comment in the other, so the caller adds it.
template <class Header> void walkNoticeHeader(Walk &w, Header *h)
{
    W_TEXT(w, h, NUMBER);
    W_TEXT(w, h, Date);
    W_TEXT(w, h, RequestNUMBER);
    W_TEXT(w, h, RequestDate);
    W_TEXT(w, h, RequestFSM);
    walkOrg(w, h->Get_Declarer());
}

void walkNotices(Walk &w, TXMLDocBody *body)
{
    TXMLRejectionNoticeFSMType_rnfsm *rejection = body->Get_RejectionNoticeFSM();
    W_TEXT(w, rejection, Identity);
    TXMLHeader_rnfsm *rh = rejection->Get_Header();
    // Spelled out instead of calling walkNoticeHeader, because the rejection header has no
    // RequestNUMBER or RequestDate and the template would not compile for it. The static
    // assertions at the end of the last test hold that difference in place.
    W_TEXT(w, rh, NUMBER);
    W_TEXT(w, rh, Date);
    W_TEXT(w, rh, RequestFSM);
    walkOrg(w, rh->Get_Declarer());
    TXMLPositionRejectionNoticeFSMType_rnfsm *p = W_ITEM(w, rejection->Get_Content(), Get_Position);
    W_TEXT(w, p, Identity);
    W_TEXT(w, p, RejectionReasonCode);
    W_TEXT(w, p, RejectionReason);

    TXMLReturnNoticeFSMType_retfsm *ret = body->Get_ReturnNoticeFSM();
    W_TEXT(w, ret, Identity);
    TXMLHeader_retfsm *reth = ret->Get_Header();
    walkNoticeHeader(w, reth);
    W_TEXT(w, reth, ReasonReturn);

    TXMLRecheckNotificationsFSMType_recfsm *recheck = body->Get_RecheckNotificationsFSM();
    W_TEXT(w, recheck, Identity);
    TXMLHeader_recfsm *rech = recheck->Get_Header();
    walkNoticeHeader(w, rech);
    W_TEXT(w, rech, Comment);
}

// Joins three small unrelated roots so that they share one golden file. Only the first of them has
// a list.
void walkPlacesAndKeys(Walk &w, TXMLDocBody *body)
{
    TXMLReplyPlaceOfBusinessType_oref2 *c = W_ITEM(w, body->Get_ReplyPlaceOfBusiness()->Get_Clients(), Get_Client);
    W_TEXT(w, c, ClientRegId);
    W_TEXT(w, c, INN);
    W_TEXT(w, c, KPP);
    W_TEXT(w, c, RegNumberTS);
    W_TEXT(w, c, address);
    TXMLQueryGenerationOpenKeyType_qgok *q = body->Get_QueryGenerationOpenKey();
    W_TEXT(w, q, ClientId);
    W_TEXT(w, q, CertificateRequest);
    TXMLReplyGenerationOpenKeyType_rgok *r = body->Get_ReplyGenerationOpenKey();
    W_TEXT(w, r, ClientId);
    W_TEXT(w, r, Certificate);
}

// Used for the positions of three invoice kinds. Unlike a waybill position, these are walked with
// a MarkTypeCode and without roll numbers.
template <class Position> void walkInvoicePosition(Walk &w, Position *p)
{
    W_TEXT(w, p, Identity);
    W_TEXT(w, p, MarkType);
    W_TEXT(w, p, MarkTypeCode);
    W_TEXT(w, p, Rank);
    W_TEXT(w, p, Start);
    W_TEXT(w, p, Last);
    W_INT(w, p, QuantityRange);
}

void walkIssueInvoice(Walk &w, TXMLDocBody *body)
{
    TXMLInvoiceIssueAMType_iiam *root = body->Get_InvoiceIssueAM();
    W_TEXT(w, root, Identity);
    TXMLHeader_iiam *h = root->Get_Header();
    W_TEXT(w, h, NUMBER);
    W_TEXT(w, h, Date);
    walkOrg(w, h->Get_Importer());
    walkOrg(w, h->Get_CustomsDepartment());
    W_TEXT(w, h, RequestAM);
    W_TEXT(w, h, ActualShipmentDate);
    W_INT(w, h, TotalQuantity);
    // The position takes numbers 11 to 17, so its integer QuantityRange is 170, after a
    // TotalQuantity of -10 as the 10th value.
    walkInvoicePosition(w, W_ITEM(w, root->Get_Content(), Get_Position));
}

void walkExportAndImportInvoices(Walk &w, TXMLDocBody *body)
{
    TXMLInvoiceExportFSMType_ieam *ex = body->Get_InvoiceExportFSM();
    W_TEXT(w, ex, Identity);
    TXMLHeader_ieam *eh = ex->Get_Header();
    W_TEXT(w, eh, NUMBER);
    W_TEXT(w, eh, Date);
    walkOrg(w, eh->Get_Importer());
    walkOrg(w, eh->Get_TerrOrganRAR());
    W_TEXT(w, eh, RequestFSM);
    W_TEXT(w, eh, ActualShipmentDate);
    W_INT(w, eh, TotalQuantity);
    walkInvoicePosition(w, W_ITEM(w, ex->Get_Content(), Get_Position));

    TXMLInvoicePlannedImportType_ipiap *im = body->Get_InvoicePlannedImport();
    W_TEXT(w, im, Identity);
    TXMLHeader_ipiap *ih = im->Get_Header();
    W_TEXT(w, ih, NUMBER);
    W_TEXT(w, ih, Date);
    walkOrg(w, ih->Get_Importer());
    walkOrg(w, ih->Get_CustomsDepartment());
    // The product is a class shared with other documents, yet its elements are expected in the
    // namespace of the envelope's Document; the class test at the end checks this with AlcCode.
    TXMLProductInfoForeign_v2_pref2 *product = ih->Get_Product();
    W_TEXT(w, product, UnitType);
    W_TEXT(w, product, Type);
    W_TEXT(w, product, FullName);
    W_TEXT(w, product, ShortName);
    W_TEXT(w, product, AlcCode);
    W_TEXT(w, product, Capacity);
    W_TEXT(w, product, AlcVolume);
    // Producer is a node with a foreign organisation below it here. In the turnover notification
    // an element of the same name is plain text.
    walkForeign(w, product->Get_Producer());
    walkOrg(w, product->Get_Importer());
    W_TEXT(w, product, ProductVCode);
    // TotalQuantity is an integer, the 37th value and so 370, while TotalQuantityDal right after
    // it is text because it can carry a fraction.
    W_INT(w, ih, TotalQuantity);
    W_TEXT(w, ih, TotalQuantityDal);
    walkInvoicePosition(w, W_ITEM(w, im->Get_Content(), Get_Position));
}

// Nearly the whole header is text, including temperatures, volumes and dates. The one integer is
// ShelfLife, the 16th value, written as -16.
void walkTurnover(Walk &w, TXMLDocBody *body)
{
    TXMLNotificationsBeginningTurnoverType_nbtap *root = body->Get_NotificationsBeginningTurnover();
    W_TEXT(w, root, Identity);
    TXMLHeader_nbtap *h = root->Get_Header();
    W_TEXT(w, h, NUMBER);
    W_TEXT(w, h, Date);
    W_TEXT(w, h, LicenseRegNumber);
    W_TEXT(w, h, Notifier);
    W_TEXT(w, h, Producer);
    W_TEXT(w, h, FullName);
    W_TEXT(w, h, FullNameManufacturerLanguage);
    W_TEXT(w, h, AlcVolumeMin);
    W_TEXT(w, h, AlcVolumeMax);
    W_TEXT(w, h, AlcVolume);
    W_TEXT(w, h, UnitType);
    W_TEXT(w, h, PackageType);
    W_TEXT(w, h, Capacity);
    W_TEXT(w, h, DistinctiveCharacteristics);
    W_INT(w, h, ShelfLife);
    W_TEXT(w, h, StorageTemperatureMin);
    W_TEXT(w, h, StorageTemperatureMax);
    W_TEXT(w, h, StorageHumidityMin);
    W_TEXT(w, h, StorageHumidityMax);
    W_TEXT(w, h, OtherStorageCharacteristics);
    W_TEXT(w, h, CodAP231);
    W_TEXT(w, h, CodOKPD2);
    W_TEXT(w, h, CodTNVEDTS);
    W_TEXT(w, h, VidAP171FZ);
    W_TEXT(w, h, DateFirstDelivery);
    W_TEXT(w, h, TrademarkDetails);
    W_TEXT(w, h, Note);
    W_TEXT(w, h, TermsTransportation);
    W_TEXT(w, h, TermsSale);
    W_TEXT(w, h, TermsDisposal);
    W_TEXT(w, h, LabelFoto);
    // Here the lists have wrapper elements of their own, and the items of all three are called
    // Position. What class an item gets depends on the wrapper it stands in.
    TXMLPositionCompositionProductsType_nbtap *ingredient = W_ITEM(w, root->Get_CompositionProducts(), Get_Position);
    W_TEXT(w, ingredient, Identity);
    W_TEXT(w, ingredient, IngredientType);
    W_TEXT(w, ingredient, IngredientCode);
    W_TEXT(w, ingredient, IngredientName);
    TXMLPositionIdentifyingDocumentsType_nbtap *doc = W_ITEM(w, root->Get_IdentifyingDocuments(), Get_Position);
    W_TEXT(w, doc, Identity);
    W_TEXT(w, doc, DocumentVid);
    W_TEXT(w, doc, DocumentNumber);
    W_TEXT(w, doc, ElectronicView);
    TXMLPositionDeclarationType_nbtap *decl = W_ITEM(w, root->Get_Declaration(), Get_Position);
    W_TEXT(w, decl, Identity);
    // The element name really is spelled DeclarationtVid. A later test has DeclarationVid next to
    // it and expects that one to be ignored.
    W_TEXT(w, decl, DeclarationtVid);
    W_TEXT(w, decl, DeclarationNumber);
    W_TEXT(w, decl, DateValidity);
    W_TEXT(w, decl, DateExpiration);
}

// Ties a golden file to the walk that produces it and to the roots that walk touches.
struct DocumentCase {
    const char *golden;
    void (*walk)(Walk &, TXMLDocBody *);
    // Local names without a prefix, since they serve both as registry keys and, with ns: put in
    // front, as element names in the text.
    QStringList roots;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// Three tests loop over rows or depend on their roots, so a new document needs its row, its walk
// and its golden file together.
const QList<DocumentCase> &documentCases()
{
    static const QList<DocumentCase> cases = {
        {"claimissuefsm.xml", walkClaimIssue, {"ClaimIssueFSM"}},
        {"requestmanufacturerfsm.xml", walkManufacturerRequest, {"RequestManufacturerFSM"}},
        {"fsm_waybills.xml", walkMarkWaybills, {"TTNShipmentFSM", "TTNIssueFSM"}},
        {"fsm_notices.xml", walkNotices, {"RejectionNoticeFSM", "ReturnNoticeFSM", "RecheckNotificationsFSM"}},
        {"placeofbusiness_openkey.xml", walkPlacesAndKeys,
         {"ReplyPlaceOfBusiness", "QueryGenerationOpenKey", "ReplyGenerationOpenKey"}},
        {"invoiceissueam.xml", walkIssueInvoice, {"InvoiceIssueAM"}},
        {"fsm_invoices.xml", walkExportAndImportInvoices, {"InvoiceExportFSM", "InvoicePlannedImport"}},
        {"notificationsbeginningturnover.xml", walkTurnover, {"NotificationsBeginningTurnover"}},
    };
    return cases;
}

// The envelope's namespace under another prefix, or as the default one.
QString underPrefix(QString text, const QString &prefix)
{
    // For the prefix e the declaration becomes xmlns:e= and <ns:Document> becomes <e:Document>;
    // for an empty prefix they become xmlns= and <Document>.
    const QString decl = prefix.isEmpty() ? QStringLiteral("xmlns=") : QStringLiteral("xmlns:%1=").arg(prefix);
    const QString p = prefix.isEmpty() ? QString() : prefix + QLatin1Char(':');
    // Plain text replacement that touches only the declaration and the start and end tags. With an
    // empty prefix it relies on the text having no default namespace and no unprefixed elements,
    // since those would fall into the envelope's namespace.
    return text.replace(QStringLiteral("xmlns:ns="), decl)
        .replace(QStringLiteral("<ns:"), QLatin1Char('<') + p)
        .replace(QStringLiteral("</ns:"), QStringLiteral("</") + p);
}

// These flags are true when the class has the accessor and false when it has not. The check
// depends on T, so a missing member yields false instead of a compile error, which lets the tests
// assert that a member is absent.
template <class T> constexpr bool hasRequestNumber = requires(T *t) { t->Get_RequestNUMBER(); };
template <class T> constexpr bool hasRequestDate = requires(T *t) { t->Get_RequestDate(); };
template <class T> constexpr bool hasReasonReturn = requires(T *t) { t->Get_ReasonReturn(); };
template <class T> constexpr bool hasComment = requires(T *t) { t->Get_Comment(); };
template <class T> constexpr bool hasIdentity = requires(T *t) { t->Get_Identity(); };

} // namespace

// Every document built by touching each accessor once, in interface order,
// under an envelope that declares ns: every element is ns-prefixed, in the
// order first touched. The same text received under another prefix (or the
// default namespace) reads the same values and is left as it came.
TEST(FsmDocuments, BuiltInInterfaceOrderAndReadUnderAnyPrefix)
{
    // Each row gets fresh documents and a fresh counter, so a failure in one golden file does not
    // shift the values of the next.
    for (const DocumentCase &c : documentCases()) {
        SCOPED_TRACE(c.golden);
        TXMLDocument built;
        // Loaded as Built from an envelope without a body, so what is in the golden file below the
        // envelope was put there by the walk.
        built.LoadFromXML(envelopeOf(), TXMLDocKind::Built);
        Walk build{true};
        c.walk(build, GetDocuments(&built)->Get_Document());
        const QByteArray bytes = built.SaveToBytes();
        kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/") + QLatin1String(c.golden), bytes);
        EXPECT_EQ(kit::XmllintErrors(bytes), QString());
        // Besides the golden comparison, each root must be found under the ns prefix with exactly
        // one namespace, that of the envelope's Document.
        for (const QString &root : c.roots)
            EXPECT_EQ(plainxml::NamespacesOf(bytes, ("ns:" + root).toLatin1().constData()), QStringList({ns("WB_DOC_SINGLE_01")}));

        // The empty string stands for the default namespace, where elements carry no prefix at
        // all.
        for (const QString &prefix : {QStringLiteral("e"), QString()}) {
            SCOPED_TRACE(prefix.toStdString());
            const QString text = underPrefix(QString::fromUtf8(bytes), prefix);
            TXMLDocument received;
            received.LoadFromXML(text, TXMLDocKind::Received);
            Walk read{false};
            c.walk(read, GetDocuments(&received)->Get_Document());
            // Equal counts show that the read visited as many values as the build, so no part of
            // the walk was skipped in one of the modes.
            EXPECT_EQ(read.n, build.n);
            // The accessors ran over the whole document in between, so this also shows that
            // reading neither adds elements nor rewrites prefixes.
            EXPECT_EQ(received.XML(), text);
        }
    }
}

TEST(FsmDocuments, RootsAreTheirClassesAndOnlyInTheEnvelopeNamespace)
{
    TXMLDocument doc;
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    // A literal class name as a fixed point: the loop below compares against what the registry
    // itself reports, which would still agree if both were wrong.
    EXPECT_STREQ(body->Get_ClaimIssueFSM()->ClassInfo().className, "TXMLClaimIssueFSMType_cifsm");
    for (const DocumentCase &c : documentCases())
        for (const QString &root : c.roots) {
            SCOPED_TRACE(root.toStdString());
            // Kept in a local because the registry takes a char pointer, which must stay valid for
            // the calls below.
            const QByteArray name = root.toLatin1();
            // Stops the test here if the root is not registered, as the class comparison below
            // needs an entry.
            ASSERT_NE(TEgaisRootRegistry::Find(name.constData()), nullptr);
            TXMLNode *node = body->Root(root);
            EXPECT_STREQ(node->ClassInfo().className, TEgaisRootRegistry::ClassNameOf(name.constData()));
            EXPECT_EQ(node->NamespaceURI(), ns("WB_DOC_SINGLE_01"));

            for (TXMLDocKind kind : {TXMLDocKind::Received, TXMLDocKind::Built}) {
                // The only child has the right local name in a foreign namespace, so matching by
                // name alone would accept it.
                const QString text = envelopeOf(QStringLiteral("<ns:Document><x:%1 xmlns:x=\"urn:other\"/></ns:Document>").arg(root));
                TXMLDocument other;
                other.LoadFromXML(text, kind);
                TXMLDocBody *otherBody = GetDocuments(&other)->Get_Document();
                EXPECT_THROW(otherBody->Root(root), EXMLInterfaceCastError);
                // The refused request must leave nothing behind: the foreign element is still the
                // only child, with no new root added beside it.
                EXPECT_EQ(otherBody->ChildCount(), 1);
                if (kind == TXMLDocKind::Received) {
                    EXPECT_EQ(other.XML(), text);
                }
            }
        }
}

// Every root of the table that a unit links into this program is bound to
// the class the table names; the roots still unlinked are printed.
TEST(FsmDocuments, EveryLinkedRootHasTheClassOfTheTable)
{
    // No text is loaded; asking for Document on a fresh document is enough to get a body whose
    // roots can be requested.
    TXMLDocument doc;
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    int roots = 0;
    QStringList unlinked;
// Expanded once for each row of the root table. It counts the row, then either compares the class
// of the created node and of the registry with the table, or notes the name when no unit has
// registered it. It uses the locals roots, unlinked and body, so it works only inside this test.
#define MV_EXPECT_ROOT_CLASS(Name, Class)                                                          \
    ++roots;                                                                                       \
    if (TEgaisRootRegistry::Find(#Name)) {                                                         \
        EXPECT_STREQ(body->Root(QStringLiteral(#Name))->ClassInfo().className, #Class) << #Name;   \
        EXPECT_STREQ(TEgaisRootRegistry::ClassNameOf(#Name), #Class);                              \
    } else {                                                                                       \
        unlinked << QStringLiteral(#Name);                                                         \
    }
    // The table calls the given macro with a root name and a class name for each row.
    MV_EGAIS_ROOT_DOCUMENTS(MV_EXPECT_ROOT_CLASS)
#undef MV_EXPECT_ROOT_CLASS
    EXPECT_EQ(roots, 139);
    // A root without a registration fails the test, and the message lists the names so that the
    // missing units can be found in one run.
    EXPECT_TRUE(unlinked.isEmpty()) << "roots no unit links: " << unlinked.join(QStringLiteral(", ")).toStdString();
}

// Whole numbers: decimal text with a leading minus; empty, absent or not a
// whole number fails on reading.
TEST(FsmDocuments, IntegersAreDecimalText)
{
    // Holds accessors of many classes in one list by passing nodes as the base class TXMLNode.
    struct IntCase {
        const char *what;
        // Fetches the element that owns the integer. For positions it calls Add, so each call
        // makes another item.
        std::function<TXMLNode *(TXMLDocBody *)> holder;
        const char *element;
        std::function<void(TXMLNode *, int)> set;
        std::function<int(TXMLNode *)> get;
    };
// The casts back to Holder are static and unchecked, so Holder must be the class that reach really
// returns. A wrong pairing would compile and then call the accessor on an object of another class.
#define INT_CASE(what, Holder, reach, Name)                                                         \
    IntCase { what, [](TXMLDocBody *b) -> TXMLNode * { return b->reach; }, #Name,                  \
              [](TXMLNode *n, int v) { static_cast<Holder *>(n)->Set_##Name(v); },                  \
              [](TXMLNode *n) { return static_cast<Holder *>(n)->Get_##Name(); } }
    const QList<IntCase> cases = {
        INT_CASE("request quantity", TXMLPositionReportType_rmfsm, Get_RequestManufacturerFSM()->Get_Content()->Add(), Quantity),
        INT_CASE("shipment total", TXMLHeader_ttnfsm, Get_TTNShipmentFSM()->Get_Header(), TotalQuantity),
        INT_CASE("shipment roll", TXMLPositionTTNFSMType_ttnfsm, Get_TTNShipmentFSM()->Get_Content()->Add(), RollNumber),
        INT_CASE("shipment range in roll", TXMLPositionTTNFSMType_ttnfsm, Get_TTNShipmentFSM()->Get_Content()->Add(),
                 RangeNumberInRoll),
        INT_CASE("shipment range quantity", TXMLPositionTTNFSMType_ttnfsm, Get_TTNShipmentFSM()->Get_Content()->Add(),
                 QuantityRange),
        INT_CASE("issue total", TXMLHeader_issuefsm, Get_TTNIssueFSM()->Get_Header(), TotalQuantity),
        INT_CASE("issue roll", TXMLPositionTTNIssueFSMType_issuefsm, Get_TTNIssueFSM()->Get_Content()->Add(), RollNumber),
        INT_CASE("issue range in roll", TXMLPositionTTNIssueFSMType_issuefsm, Get_TTNIssueFSM()->Get_Content()->Add(),
                 RangeNumberInRoll),
        INT_CASE("issue range quantity", TXMLPositionTTNIssueFSMType_issuefsm, Get_TTNIssueFSM()->Get_Content()->Add(),
                 QuantityRange),
        INT_CASE("excise invoice total", TXMLHeader_iiam, Get_InvoiceIssueAM()->Get_Header(), TotalQuantity),
        INT_CASE("excise invoice range quantity", TXMLPositionInvoiceIssueAMType_iiam,
                 Get_InvoiceIssueAM()->Get_Content()->Add(), QuantityRange),
        INT_CASE("export total", TXMLHeader_ieam, Get_InvoiceExportFSM()->Get_Header(), TotalQuantity),
        INT_CASE("export range quantity", TXMLPositionInvoiceExportFSMType_ieam, Get_InvoiceExportFSM()->Get_Content()->Add(),
                 QuantityRange),
        INT_CASE("planned import total", TXMLHeader_ipiap, Get_InvoicePlannedImport()->Get_Header(), TotalQuantity),
        INT_CASE("planned import range quantity", TXMLPositionInvoicePlannedImportType_ipiap,
                 Get_InvoicePlannedImport()->Get_Content()->Add(), QuantityRange),
        INT_CASE("shelf life", TXMLHeader_nbtap, Get_NotificationsBeginningTurnover()->Get_Header(), ShelfLife),
    };
#undef INT_CASE
    for (const IntCase &c : cases) {
        SCOPED_TRACE(c.what);
        TXMLDocument doc;
        doc.LoadFromXML(envelopeOf(), TXMLDocKind::Built);
        // Called once and kept, because a second call would append another position for the list
        // cases.
        TXMLNode *holder = c.holder(GetDocuments(&doc)->Get_Document());
        // Unlike a text accessor, which returns an empty string, an integer accessor has no value
        // to give for an absent element and throws.
        EXPECT_THROW(c.get(holder), EXMLConversionError);   // absent: added empty, then refused
        // The failed read has left one empty element behind, which the checks below reuse; without
        // it Child(0) would have nothing to return.
        ASSERT_EQ(holder->ChildCount(), 1);
        TXMLNode *element = holder->Child(0);
        EXPECT_EQ(element->NodeName().toStdString(), std::string("ns:") + c.element);
        // The last pair is the smallest int. It is written as a subtraction because 2147483648
        // does not fit an int, so negating that literal would give a wider type.
        for (const auto &[value, text] : {std::pair{250, "250"}, std::pair{-5, "-5"}, std::pair{0, "0"},
                                          std::pair{-2147483647 - 1, "-2147483648"}}) {
            c.set(holder, value);
            EXPECT_EQ(element->Text().toStdString(), text);
            EXPECT_EQ(c.get(holder), value);
        }
        // Covers empty and blank text, trailing letters, a fraction, a doubled sign and
        // 2147483648, which is one more than the largest int. A partial parse of "12a" to 12 would
        // be caught here.
        for (const char *bad : {"", "12a", "1.5", " ", "2147483648", "--5"}) {
            // Writes past the typed setter, which could never produce such text from an int.
            element->SetText(QString::fromLatin1(bad));
            EXPECT_THROW(c.get(holder), EXMLConversionError) << bad;
        }
        // Setting and reading many times kept using the same element instead of appending new
        // ones.
        EXPECT_EQ(holder->ChildCount(), 1);
    }
}

// Text leaves pass unchanged: leading zeros, fractions, dates.
TEST(FsmDocuments, OtherLeavesAreTextUnchanged)
{
    // One document holds parts of six roots; each value below belongs to a different element, so
    // they do not disturb one another.
    TXMLDocument doc;
    doc.LoadFromXML(envelopeOf(), TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    TXMLPositionTTNFSMType_ttnfsm *range = body->Get_TTNShipmentFSM()->Get_Content()->Add();
    TXMLPositionRejectionNoticeFSMType_rnfsm *rejected = body->Get_RejectionNoticeFSM()->Get_Content()->Add();
    TXMLReplyPlaceOfBusinessType_oref2 *place = body->Get_ReplyPlaceOfBusiness()->Get_Clients()->Add();
    TXMLPositionInvoiceIssueAMType_iiam *excise = body->Get_InvoiceIssueAM()->Get_Content()->Add();
    TXMLHeader_ipiap *planned = body->Get_InvoicePlannedImport()->Get_Header();
    TXMLHeader_nbtap *turnover = body->Get_NotificationsBeginningTurnover()->Get_Header();
    // The values would change if they passed through a number: "0012345678" would lose its zeros,
    // "1250.7500" its last two digits and "40.0" its fraction. The last one checks letters outside
    // ASCII.
    const QList<std::pair<TextCase, QString>> cases = {
        {F1_TEXT(range, Start, "ns:Start"), "000000001"},
        {F1_TEXT(range, Last, "ns:Last"), "000000250"},
        {F1_TEXT(rejected, RejectionReasonCode, "ns:RejectionReasonCode"), "007"},
        {F1_TEXT(place, INN, "ns:INN"), "0012345678"},
        {F1_TEXT(place, KPP, "ns:KPP"), "001001001"},
        {F1_TEXT(excise, MarkTypeCode, "ns:MarkTypeCode"), "0102"},
        {F1_TEXT(planned, TotalQuantityDal, "ns:TotalQuantityDal"), "1250.7500"},
        {F1_TEXT(turnover, AlcVolume, "ns:AlcVolume"), "40.0"},
        {F1_TEXT(turnover, DateFirstDelivery, "ns:DateFirstDelivery"), "2024-03-05"},
        {F1_TEXT(turnover, Notifier, "ns:Notifier"), "ООО «Уведомитель»"},
    };
    // Comparing with a null QString also accepts an empty one, since Qt treats the two as equal.
    EXPECT_EQ(planned->Get_TotalQuantityDal(), QString());   // absent reads as ""
    for (const auto &[c, value] : cases) {
        SCOPED_TRACE(c.element);
        c.set(value);
        EXPECT_EQ(c.get(), value);
    }
    EXPECT_EQ(turnover->ChildCount(), 3);   // Notifier is text: no block below it
    // The elements stand in the order they were set above, not in the order of walkTurnover, where
    // Notifier comes before AlcVolume.
    EXPECT_EQ(childNames(turnover), QStringList({"ns:AlcVolume", "ns:DateFirstDelivery", "ns:Notifier"}));
}

// The six lists of CalculationDemand over one element's children, interleaved.
TEST(FsmDocuments, CalculationDemandListsCountOnlyTheirOwnTag)
{
    // Ten children in mixed order, with three traps: a Spirit in another namespace, a Spirit
    // without any, and a Note that belongs to none of the lists.
    const QString text = envelopeOf(QStringLiteral(
        "<ns:Document><ns:ClaimIssueFSM><ns:CalculationDemand>"
        "<ns:Spirit><ns:TotalRaw>s1</ns:TotalRaw></ns:Spirit>"
        "<ns:MarkedAP><ns:TotalVolumeMarkedAP>m1</ns:TotalVolumeMarkedAP></ns:MarkedAP>"
        "<ns:WinemakingAPSTP><ns:VolumeToAgingRaw>a1</ns:VolumeToAgingRaw></ns:WinemakingAPSTP>"
        "<ns:Spirit><ns:TotalRaw>s2</ns:TotalRaw></ns:Spirit>"
        "<x:Spirit xmlns:x=\"urn:other\"><ns:TotalRaw>foreign</ns:TotalRaw></x:Spirit>"
        "<Spirit><ns:TotalRaw>none</ns:TotalRaw></Spirit>"
        "<ns:RawAged/><ns:WineMaterial><ns:TotalRaw>w1</ns:TotalRaw></ns:WineMaterial>"
        "<ns:Note>between</ns:Note>"
        "<ns:WinemakingAPSTP><ns:VolumeToAgingRaw>a2</ns:VolumeToAgingRaw></ns:WinemakingAPSTP>"
        "</ns:CalculationDemand></ns:ClaimIssueFSM></ns:Document>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLCalculationDemandType_cifsm *d = GetDocuments(&doc)->Get_Document()->Get_ClaimIssueFSM()->Get_CalculationDemand();
    EXPECT_EQ(d->Get_Spirit(), d->Get_Spirit());   // one list object per node
    EXPECT_EQ(d->Get_WinemakingAPSTP(), d->Get_WinemakingAPSTP());
    // WinemakingAP counts 0 although there are two WinemakingAPSTP elements, so tags are compared
    // whole and not by their beginning. Spirit counts 3: s1, s2 and the unprefixed one.
    EXPECT_EQ(QList<int>({d->Get_Spirit()->Count(), d->Get_WineMaterial()->Count(), d->Get_RawAged()->Count(),
                          d->Get_MarkedAP()->Count(), d->Get_WinemakingAP()->Count(), d->Get_WinemakingAPSTP()->Count()}),
              QList<int>({3, 1, 1, 1, 0, 2}));
    // A Spirit in no namespace lies in its holder's; one of another namespace is not an item.
    EXPECT_EQ(d->Get_Spirit()->Get_Item(0)->Get_TotalRaw() + d->Get_Spirit()->Get_Item(1)->Get_TotalRaw()
                  + d->Get_Spirit()->Get_Item(2)->Get_TotalRaw(),
              QStringLiteral("s1s2none"));
    // Index 1 means the second item of this list, even though it is the tenth child of
    // CalculationDemand.
    EXPECT_EQ(d->Get_WinemakingAPSTP()->Get_Item(1)->Get_VolumeToAgingRaw(), QStringLiteral("a2"));
    EXPECT_EQ(d->Get_MarkedAP()->Get_Item(0)->Get_TotalVolumeMarkedAP(), QStringLiteral("m1"));
    // The fourth element named Spirit is the foreign one, so index 3 equals the count and is out
    // of range.
    EXPECT_THROW(d->Get_Spirit()->Get_Item(3), EXMLListIndexError);
    EXPECT_THROW(d->Get_WinemakingAP()->Get_Item(0), EXMLListIndexError);
    // Neither the list lookups nor the refused indexes may have altered the received text.
    EXPECT_EQ(doc.XML(), text);

    // Built from the same text: Add appends after CalculationDemand's last
    // child, whichever list it belongs to; Insert goes to a child position.
    TXMLDocument built;
    built.LoadFromXML(text, TXMLDocKind::Built);
    TXMLCalculationDemandType_cifsm *b = GetDocuments(&built)->Get_Document()->Get_ClaimIssueFSM()->Get_CalculationDemand();
    // Taken before adding, so it is also the position at which the new child must appear.
    const int children = b->ChildCount();
    TXMLSpiritType_cifsm *added = b->Get_Spirit()->Add();
    EXPECT_EQ(b->ChildCount(), children + 1);
    // The same pointer comes back through the child list, through Add and, further down, through
    // Get_Item, so there is one object for the element.
    EXPECT_EQ(b->Child(children), added);
    EXPECT_EQ(b->Child(children - 1)->NodeName(), QStringLiteral("ns:WinemakingAPSTP"));
    EXPECT_EQ(b->Get_Spirit()->Count(), 4);
    EXPECT_EQ(b->Get_Spirit()->Get_Item(3), added);
    // The list is still empty, yet the new element goes in front of the first Spirit, because
    // position 0 is counted over the children of CalculationDemand and not over the list's own
    // items.
    TXMLWinemakingAPType_cifsm *first = b->Get_WinemakingAP()->Insert(0);
    EXPECT_EQ(b->Child(0), first);
    EXPECT_EQ(b->Get_WinemakingAP()->Count(), 1);
    EXPECT_EQ(first->NodeName(), QStringLiteral("ns:WinemakingAP"));
    // The first Spirit is now the second child, but its index within its own list has not moved.
    EXPECT_EQ(b->Get_Spirit()->Get_Item(0)->Get_TotalRaw(), QStringLiteral("s1"));
}

namespace {

// Two adds, then an insert at 0: three items, the inserted one first; an
// index equal to the count fails.
template <class List, class Get> void expectAddInsert(List *list, Get get)
{
    // The list must be empty at the start, since the count and the indexes below are absolute.
    auto *a = list->Add();
    auto *b = list->Add();
    auto *first = list->Insert(0);
    // Leaves only this helper when it fails; the calling test goes on with its next list.
    ASSERT_EQ(list->Count(), 3);
    // Compares addresses, so the getter has to return the very node that Insert returned and not
    // an equal one. It holds for lists sharing a parent too, where the insert lands before the
    // items of the other lists as well.
    EXPECT_EQ(get(list, 0), first);
    EXPECT_EQ(get(list, 1), a);
    EXPECT_EQ(get(list, 2), b);
    EXPECT_EQ(first->NodeName(), a->NodeName());
    EXPECT_EQ(first->NamespaceURI(), ns("WB_DOC_SINGLE_01"));
    EXPECT_THROW(get(list, 3), EXMLListIndexError);
}

// The item getter is named differently from list to list, Get_Position, Get_Item or Get_Client, so
// it is passed in as a lambda that works for whatever list type it meets.
#define BY(Getter) [](auto *l, int i) { return l->Getter(i); }

}

TEST(FsmDocuments, EveryListAddsAndInserts)
{
    TXMLDocument doc;
    doc.LoadFromXML(envelopeOf(), TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    // Stored as functions so that each list is reached only while its trace label is active. The
    // lambdas copy the body pointer and depend on doc outliving the loop.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"claim content", [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_Content(), BY(Get_Position)); }},
        {"Spirit", [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_CalculationDemand()->Get_Spirit(), BY(Get_Item)); }},
        {"WineMaterial",
         [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_CalculationDemand()->Get_WineMaterial(), BY(Get_Item)); }},
        {"RawAged", [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_CalculationDemand()->Get_RawAged(), BY(Get_Item)); }},
        {"MarkedAP", [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_CalculationDemand()->Get_MarkedAP(), BY(Get_Item)); }},
        {"WinemakingAP",
         [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_CalculationDemand()->Get_WinemakingAP(), BY(Get_Item)); }},
        {"WinemakingAPSTP",
         [body] { expectAddInsert(body->Get_ClaimIssueFSM()->Get_CalculationDemand()->Get_WinemakingAPSTP(), BY(Get_Item)); }},
        {"request content", [body] { expectAddInsert(body->Get_RequestManufacturerFSM()->Get_Content(), BY(Get_Position)); }},
        {"shipment content", [body] { expectAddInsert(body->Get_TTNShipmentFSM()->Get_Content(), BY(Get_Position)); }},
        {"issue content", [body] { expectAddInsert(body->Get_TTNIssueFSM()->Get_Content(), BY(Get_Position)); }},
        {"rejection content", [body] { expectAddInsert(body->Get_RejectionNoticeFSM()->Get_Content(), BY(Get_Position)); }},
        {"places", [body] { expectAddInsert(body->Get_ReplyPlaceOfBusiness()->Get_Clients(), BY(Get_Client)); }},
        {"excise invoice content", [body] { expectAddInsert(body->Get_InvoiceIssueAM()->Get_Content(), BY(Get_Position)); }},
        {"export content", [body] { expectAddInsert(body->Get_InvoiceExportFSM()->Get_Content(), BY(Get_Position)); }},
        {"planned import content", [body] { expectAddInsert(body->Get_InvoicePlannedImport()->Get_Content(), BY(Get_Position)); }},
        {"ingredients",
         [body] { expectAddInsert(body->Get_NotificationsBeginningTurnover()->Get_CompositionProducts(), BY(Get_Position)); }},
        {"identifying documents",
         [body] { expectAddInsert(body->Get_NotificationsBeginningTurnover()->Get_IdentifyingDocuments(), BY(Get_Position)); }},
        {"declarations",
         [body] { expectAddInsert(body->Get_NotificationsBeginningTurnover()->Get_Declaration(), BY(Get_Position)); }},
    };
    for (const auto &[what, run] : cases) {
        SCOPED_TRACE(what);
        run();
    }
    // One check at the end over the document that all the lists have been filling together.
    EXPECT_EQ(kit::XmllintErrors(doc.SaveToBytes()), QString());
}

// A wrapped list counts only items in its own element's namespace (an
// unprefixed item without one lies in its holder's), and reading creates
// nothing; an empty Clients counts 0.
TEST(FsmDocuments, ItemsOnlyInTheirListNamespace)
{
    // Clients holds four elements, one of them in another namespace; IdentifyingDocuments has a
    // foreign Position beside a proper one; CompositionProducts and Header are left out entirely.
    const QString text = envelopeOf(QStringLiteral(
        "<ns:Document><ns:ReplyPlaceOfBusiness><ns:Clients>"
        "<ns:Client><ns:INN>0012</ns:INN></ns:Client><x:Client xmlns:x=\"urn:other\"/><Client/>"
        "<ns:Client><ns:address>Барнаул</ns:address></ns:Client>"
        "</ns:Clients></ns:ReplyPlaceOfBusiness>"
        "<ns:NotificationsBeginningTurnover><ns:Declaration><ns:Position><ns:DeclarationVid>no</ns:DeclarationVid>"
        "<ns:DeclarationtVid>ДС</ns:DeclarationtVid></ns:Position></ns:Declaration>"
        "<ns:IdentifyingDocuments><ns:Position><ns:DocumentVid>1</ns:DocumentVid></ns:Position>"
        "<e:Position xmlns:e=\"urn:other\"/></ns:IdentifyingDocuments></ns:NotificationsBeginningTurnover>"
        "</ns:Document>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    TXMLClients_rpb *clients = body->Get_ReplyPlaceOfBusiness()->Get_Clients();
    ASSERT_EQ(clients->Count(), 3);   // the unprefixed one lies in Clients' namespace
    EXPECT_EQ(clients->Get_Client(0)->Get_INN(), QStringLiteral("0012"));
    // The foreign Client is skipped in the numbering, so index 2 is the fourth child.
    EXPECT_EQ(clients->Get_Client(2)->Get_address(), QStringLiteral("Барнаул"));
    // The address item has no INN: it must read as empty and not pick up the value of the first
    // client.
    EXPECT_EQ(clients->Get_Client(2)->Get_INN(), QString());
    TXMLNotificationsBeginningTurnoverType_nbtap *n = body->Get_NotificationsBeginningTurnover();
    ASSERT_EQ(n->Get_Declaration()->Count(), 1);
    EXPECT_EQ(n->Get_Declaration()->Get_Position(0)->Get_DeclarationtVid(), QStringLiteral("ДС"));   // not DeclarationVid
    EXPECT_EQ(n->Get_IdentifyingDocuments()->Count(), 1);
    // An absent wrapper gives a list with no items instead of a failure.
    EXPECT_EQ(n->Get_CompositionProducts()->Count(), 0);
    // Two levels are absent here, the header and the value within it; the call still gets as far
    // as the conversion and fails there.
    EXPECT_THROW(n->Get_Header()->Get_ShelfLife(), EXMLConversionError);
    // Asking a received document for absent elements, including the failed integer read, leaves
    // its text as it was. In a built document the same read adds an empty element.
    EXPECT_EQ(doc.XML(), text);

    TXMLDocument empty;
    empty.LoadFromXML(envelopeOf(), TXMLDocKind::Built);
    TXMLReplyPlaceOfBusiness_rpb *reply = GetDocuments(&empty)->Get_Document()->Get_ReplyPlaceOfBusiness();
    EXPECT_EQ(reply->Get_Clients()->Count(), 0);
    EXPECT_THROW(reply->Get_Clients()->Get_Client(0), EXMLListIndexError);
    // In a built document, asking for Clients is enough to create the wrapper, even though no
    // client was ever added.
    EXPECT_EQ(childNames(reply), QStringList({"ns:Clients"}));
    static_assert(!hasIdentity<TXMLReplyPlaceOfBusiness_rpb>, "the reply has only Clients");
}

// The class each child is typed as, by its owner's registration.
TEST(FsmDocuments, ChildrenTakeTheirRegisteredClasses)
{
    TXMLDocument doc;
    doc.LoadFromXML(envelopeOf(), TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    // Fetched once and captured by the lambdas below, so these cases work on the same three nodes.
    TXMLHeader_ipiap *planned = body->Get_InvoicePlannedImport()->Get_Header();
    TXMLCalculationDemandType_cifsm *demand = body->Get_ClaimIssueFSM()->Get_CalculationDemand();
    TXMLHeader_cifsm *claim = body->Get_ClaimIssueFSM()->Get_Header();
    // Each entry is a function, so items made with Add come into being only when the loop reaches
    // them. The first two show why this matters: both elements are called Importer, but the
    // header's and the product's have different classes.
    const QList<std::pair<std::function<TXMLNode *()>, const char *>> cases = {
        {[=] { return planned->Get_Importer(); }, "TXMLOrgInfoRus_ClaimIssue_oref2"},
        {[=] { return planned->Get_Product()->Get_Importer(); }, "TXMLOrgInfoRus_v2_oref2"},
        {[=] { return planned->Get_Product()->Get_Producer(); }, "TXMLOrgInfoForeign_v2_oref2"},
        {[=] { return planned->Get_Product(); }, "TXMLProductInfoForeign_v2_pref2"},
        {[=] { return body->Get_InvoiceExportFSM()->Get_Header()->Get_Importer(); }, "TXMLOrgInfoRus_ClaimIssue_oref2"},
        {[=] { return body->Get_InvoiceIssueAM()->Get_Header()->Get_CustomsDepartment(); }, "TXMLOrgInfoRus_ClaimIssue_oref2"},
        {[=] { return claim->Get_TypeClaimM()->Get_TypeClaim3()->Get_SHIPPER(); }, "TXMLOrgInfoForeign_v2_oref2"},
        {[=] { return claim->Get_TypeClaimM()->Get_TypeClaim2(); }, "TXMLProducedimp_cifsm"},
        {[=] { return claim->Get_TypeClaimM()->Get_TypeClaim3(); }, "TXMLProducedts_cifsm"},
        {[=] { return claim->Get_Declarer(); }, "TXMLOrgInfoRus_ClaimIssue_oref2"},
        {[=] { return body->Get_ClaimIssueFSM()->Get_Content(); }, "TXMLContent_cifsm"},
        {[=] { return demand; }, "TXMLCalculationDemandType_cifsm"},
        {[=] { return demand->Get_Spirit()->Add()->Get_VolumeUsedRaw()->Get_VolumeToAgingRaw(); }, "TXMLVolumeSpiritType_cifsm"},
        {[=] { return demand->Get_WineMaterial()->Add()->Get_VolumeReceivedRaw()->Get_VolumeFromAgingRaw(); },
         "TXMLVolumeSpiritType_cifsm"},
        {[=] { return demand->Get_RawAged()->Add()->Get_ExposureSevenYear(); }, "TXMLVolumeLocateAgainRawType_cifsm"},
        {[=] { return demand->Get_MarkedAP()->Add()->Get_RequestFSM(); }, "TXMLVolumeMarkedProductType_cifsm"},
        {[=] { return body->Get_RejectionNoticeFSM()->Get_Header()->Get_Declarer(); }, "TXMLOrgInfoRus_ClaimIssue_oref2"},
        {[=] { return body->Get_ReplyPlaceOfBusiness()->Get_Clients(); }, "TXMLClients_rpb"},
        {[=] { return body->Get_NotificationsBeginningTurnover()->Get_Declaration()->Add(); }, "TXMLPositionDeclarationType_nbtap"},
        {[=] { return body->Get_NotificationsBeginningTurnover()->Get_CompositionProducts()->Add(); },
         "TXMLPositionCompositionProductsType_nbtap"},
    };
    for (const auto &[reach, className] : cases)
        EXPECT_STREQ(reach()->ClassInfo().className, className);

    // Below the product's importer the values are ClientRef_v2's; the
    // product's own elements stay in the envelope's namespace.
    planned->Get_Product()->Get_Importer()->Get_UL()->Set_INN(QStringLiteral("2200000001"));
    // AlcCode belongs to the product itself, so it serves as the counterpart to the INN set below
    // the importer.
    planned->Get_Product()->Set_AlcCode(QStringLiteral("0300000000000000001"));
    const QByteArray text = doc.SaveToBytes();
    // The INN is looked up under oref, the prefix the envelope declares for ClientRef_v2, so the
    // new element took over an existing declaration's prefix.
    EXPECT_EQ(plainxml::NamespacesOf(text, "oref:INN"), QStringList({ns("ClientRef_v2")}));
    EXPECT_EQ(plainxml::NamespacesOf(text, "ns:AlcCode"), QStringList({ns("WB_DOC_SINGLE_01")}));

    // Same name, other kind: text under WinemakingAPSTP.
    TXMLWinemakingAPSTPType_cifsm *stp = demand->Get_WinemakingAPSTP()->Add();
    stp->Set_VolumeToAgingRaw(QStringLiteral("12.5"));
    EXPECT_TRUE(stp->Child(0)->IsTextElement());
    // The plain base class shows that no block class is registered for this name here, although
    // VolumeUsedRaw has a child of the same name typed as TXMLVolumeSpiritType_cifsm.
    EXPECT_STREQ(stp->Child(0)->ClassInfo().className, "TXMLNode");

    // Checked at compile time: a member added to the wrong header breaks the build of this test
    // instead of failing at run time.
    static_assert(!hasRequestNumber<TXMLHeader_rnfsm> && !hasRequestDate<TXMLHeader_rnfsm>);
    static_assert(hasReasonReturn<TXMLHeader_retfsm> && !hasComment<TXMLHeader_retfsm>);
    static_assert(hasComment<TXMLHeader_recfsm> && !hasReasonReturn<TXMLHeader_recfsm>);
    // Identity belongs to the root of the notification and to its list items, not to the header.
    static_assert(!hasIdentity<TXMLHeader_nbtap>);
}
