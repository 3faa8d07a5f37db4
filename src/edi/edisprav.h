#pragma once

#include "core/settings/settingstypes.h"

#include <QString>
#include <array>

// The EDI vocabulary: directions, document statuses and kinds, stored as
// their ordinals, with the names the screens show.

enum TEDIPacketType { edtIncomming = 0, edtOutgoing = 1 };

enum TEDIDocStatus {
    edsDraf = 0,
    edsWaitSend,
    edsSended,
    edsDelivered,
    edsSeen,
    edsDelivered_need_Sign,
    edsSeen_need_Sign,
    edsSigned,
    edsRejected,
    edsRejected_Seen,
    edsSpecified,
    edsNeedSpecified,
    edsNeedSpecified_Seen,
    edsSignError,
    edsDeliverError,
    edsAwaitPaintment,
};
inline constexpr int EDIDocStatusCount = 16;

enum TEDIDocType {
    ediDeal = 0,
    ediUnknown,
    DP_UVUTOCH,
    DP_PDPOL,
    DP_PDOTPR,
    DP_IZVPOL,
    DP_PRANNUL,
    DP_IZVPOL_115,
    UPD_500,
    UPD_501,
    UPD_502,
    UPD_504,
    UPD_505,
    UPDi_800,
    UPDi_801,
    UPDi_802,
    UPDi_804,
    UPDi_805,
    UKD_204,
    UKDi_404,
    DP_TOVTORGPR,
};
inline constexpr int EDIDocTypeCount = 21;

// Kinds 8 to 20 are waybills the acceptance screen parses.
inline bool EDIDocTypeIsWaybill(TEDIDocType t) { return t >= UPD_500 && t <= DP_TOVTORGPR; }
// Receipts and notices (not whole documents).
inline bool EDIDocTypeIsReceipt(TEDIDocType t) { return t >= DP_UVUTOCH && t <= DP_IZVPOL_115; }

// An ordinal read from storage or an operator; out of range gives the
// fallback the operators use for unknown codes.
TEDIDocStatus EDIDocStatusOf(int ordinal);
TEDIDocType EDIDocTypeOf(int ordinal);
TEDIOperator EDIOperatorOf(int ordinal);

inline constexpr int EDIOperatorCount = 5;
QString TEDIOperatorName(TEDIOperator op);
QString TEDIDocIncommingStatusName(TEDIDocStatus status);
QString TEDIDocOutgoingStatusName(TEDIDocStatus status);
QString TEDIDocTypeName(TEDIDocType type);

// Status groups of the list filters, in their stored order.
inline constexpr std::array<TEDIDocStatus, 5> TEDINeedSignStatuses{edsWaitSend, edsSended, edsDelivered_need_Sign,
                                                                   edsSeen_need_Sign, edsAwaitPaintment};
inline constexpr std::array<TEDIDocStatus, 3> TEDIInWorkStatuses{edsSpecified, edsNeedSpecified, edsNeedSpecified_Seen};
inline constexpr std::array<TEDIDocStatus, 7> TEDIDoneStatuses{edsSigned,        edsDelivered,  edsSeen,
                                                               edsRejected,      edsRejected_Seen,
                                                               edsSignError,     edsDeliverError};
