#pragma once

#include "crpt/crptconst.h"
#include "crpt/crptmark.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

// One entry of the operator's document list as received.
struct TCRPTJSONDoc {
    QDateTime fdocDate;
    QString ftype;
    QString fstatus;
    QString fnumber;
    QString ID;
    QString fdownloadDesc;
    QString fdownloadStatus;
    QString fpdfFile;
    QDateTime freceivedAt;
    QString freceiverName;
    QString fsenderName;

    static TCRPTJSONDoc FromJSON(const nlohmann::ordered_json &object);
};

// One marking document, stored (up to Comment) or being built.
class TCRPTDoc {
public:
    TCRPTDoc();

    int Cod = 0;
    TCRPTDocType DocType = cdtAll;
    TCRPTDocStatus DocStatus = dsALL;
    QString DocNumber;
    QDateTime DocDate;
    QString INN;
    QString ID;
    QString downloadDesc;
    TCRPTDocStatus downloadStatus = dsALL;
    QString pdfFile;
    QDateTime receivedAt;
    QString receiverName;
    QString senderName;
    QString Comment;
    Tcancellation_reason cancellation_reason = KM_SPOILED;
    TWithdrawalType WithdrawalType = RETAIL;
    TPrimaryDocumentType PrimaryDocumentType = pdtRECEIPT;
    QString PrimaryDocumentOTHERTypeName;
    QString PrimaryDocumentNumber;
    QDateTime PrimaryDocumentDate;
    QString PrimaryDocumentCustomName;
    QString ReceiverINN;
    bool to_not_participant = false;
    bool withdrawal_from_turnover = false;
    TReturnType ReturnType = rtRETAIL_RETURN;
    TCRPTMarkList Marks;

    void Assign(const TCRPTJSONDoc &aCRPTJSONDoc);
    // The stored fields and a copy of the codes appended to ours.
    void Assign(const TCRPTDoc &aCRPTDoc);
};

class TCRPTDocList {
public:
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    TCRPTDoc *operator[](int i) const { return m_items[size_t(i)].get(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Add(std::unique_ptr<TCRPTDoc> aDoc) { m_items.push_back(std::move(aDoc)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TCRPTDoc>> m_items;
};

struct TCRPTRequestDocsFilter {
    QDateTime DateFrom;
    QDateTime DateTo;
    QString documentFormat;
    TCRPTDocStatus documentStatus = dsALL;
    TCRPTDocType documentType = cdtAll;
    bool inputFormat = false;
    int limit = 0;
    QString number;
    QString order;
    QString orderColumn;
    QString orderedColumnValue;
    QString pageDir;
    QString participantInn;
    QString pg;
    // The last document of the page before (its ID, with orderedColumnValue
    // its date and pageDir "NEXT"): the request asks for the page after it.
    QString did;
};
