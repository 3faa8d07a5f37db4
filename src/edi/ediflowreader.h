#pragma once

#include "catalog/contragent.h"
#include "core/net/neterror.h"
#include "core/settings/deviceparams.h"
#include "edi/edidocs.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

// Readers of the document-flow answers that Platforma and Taxcom share. They
// only read: a member of the wrong type reads as absent, never as a crash.

// An operator's code per status, in TEDIDocStatus order; the first equal
// entry wins, a code found nowhere is edsDraf.
using TEDIStatusCodes = std::array<const char *, EDIDocStatusCount>;
extern const TEDIStatusCodes PlatformaStatusCodes;
extern const TEDIStatusCodes TaxcomStatusCodes;
TEDIDocStatus EDIStatusOfCode(const TEDIStatusCodes &codes, const QString &code);
// The type codes of both operators; a code found nowhere is ediUnknown.
TEDIDocType PlatformaDocTypeOf(const QString &code);

// A request was sent and its answer is lost, cut, garbled or a server error:
// the operator may have done it. Never a refusal; the caller looks at the
// document's flow before trying again.
class TEDIUnknownAnswer : public TNetError {
public:
    explicit TEDIUnknownAnswer(const QString &what);
};

// One flow object read into a packet: everything but the content and the
// partner look-up. The invoice's seller, when named, is kept apart: it
// overwrites the look-up's name and INN.
struct TEDIFlow {
    std::unique_ptr<TEDIPacket> packet;
    bool hasSeller = false;
    bool sellerSoleTrader = false;   // a sole trader's seller keeps the full name and KPP
    TContragent seller;
};
// Raises "Неверная дата документа: <text>" for an invoice date that reads
// neither as DD.MM.YYYY nor as YYYY-MM-DD.
TEDIFlow ReadEDIFlow(const nlohmann::ordered_json &flow, TEDIPacketType direction, const TEDIStatusCodes &codes,
                     TEDIOperator op, const QString &certINN);

// The licence list into the tariff fields: the first active licence, else
// the last one. False for anything but a non-empty array.
bool ReadEDILicenses(const nlohmann::ordered_json &answer, TEDIUserInfo &info);
// The subscriber list into the record: the branch whose KPP is branchKPP,
// else the last one. False for anything but a non-empty array.
bool ReadEDISubscribers(const nlohmann::ordered_json &answer, const QString &branchKPP, TEDIUserInfo &info);

// A member as text: strings as they are, numbers written out, else empty.
QString EDIJsonText(const nlohmann::ordered_json &object, const char *key);
// ISO 8601 with or without milliseconds, in UTC; invalid when it does not read.
QDateTime EDIIsoTime(const QString &text);
// The token of a certificate login's answer: a JSON text, or the member
// "access_token" or "token" of an object, or a body of one printable word.
// Empty when there is none.
QString EDITokenOfAnswer(const QByteArray &body);
