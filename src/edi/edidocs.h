#pragma once

#include "catalog/contragent.h"
#include "core/currency.h"
#include "core/settings/settingstypes.h"
#include "edi/edisprav.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One document of a packet (a row of EDIDocs): plain data.
class TEDIDoc {
public:
    int Cod = 0;
    QString INN;
    QString id;
    QString PacketID;
    QDateTime created_at;
    QString DocNumber;
    QDateTime DocDate;
    QDateTime processed_at;
    TEDIDocStatus DocStatus = edsDraf;
    Currency total_price;
    Currency total_vat_amount;
    TEDIDocType DocType = ediDeal;
    QString Content;
};

using TEDIDocList = std::vector<std::unique_ptr<TEDIDoc>>;

// One document flow at an operator (a row of EDIPackets): the main document
// with its receipts and notices. Owns its documents and partner.
class TEDIPacket {
public:
    TEDIPacket() = default;
    TEDIPacket(const TEDIPacket &) = delete;
    TEDIPacket &operator=(const TEDIPacket &) = delete;

    // Only an incoming flow waiting for our signature can be accepted.
    bool CanAccept() const
    {
        return PacketType == edtIncomming && (DocStatus == edsDelivered_need_Sign || DocStatus == edsSeen_need_Sign);
    }

    int Cod = 0;
    QString id;
    QString INN;
    QDateTime created_at;
    QDateTime modified_at;
    QString DocNumber;
    QDateTime DocDate;
    QString group_id;
    TEDIDocStatus DocStatus = edsDraf;
    QString DocStatusName;
    Currency total_price;
    Currency total_vat_amount;
    TEDIDocType DocType = ediDeal;
    TEDIPacketType PacketType = edtIncomming;
    int product_group = 0;
    TEDIDocList Documents;
    TContragent Contragent;
    QString Content;
    TEDIOperator EDIOperator = opLite;
    QString UnLoadPoint;
};

using TEDIPacketList = std::vector<std::unique_ptr<TEDIPacket>>;

// The five operator names in ordinal order, so an item index is the
// operator's ordinal (setting EDI/EDIType).
void FillEDIOperatorList(QStringList &aList);

// What a document request asks an operator for; zero or empty = no bound.
struct TEDIRequestDocsFilter {
    QDateTime DateFrom;
    QDateTime DateTo;
    int limit = 0;
    int offset = 0;
    QString DocumentID;
};
