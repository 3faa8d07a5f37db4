#pragma once

#include "edi/edimain.h"

#include <nlohmann/json.hpp>

// The client of ЭДО.Поток (opPotok): a session by a CMS-signed challenge
// ("Authorization: Token <session>"), documents in pages, contents in
// Base64, signatures posted as JSON, an outgoing UPD sent with its signature
// in one request, clients looked up by INN or id. Every answer carries
// "status.code", "0" when taken. What is signed is always the bytes the
// operator served (or, for a UPD, the windows-1251 bytes sent). A lost, cut
// or garbled answer after a request raises TNetError: its outcome is unknown.
class TEDIPotok : public TEDIMain {
public:
    TEDIPotok();
    QString NoAddressMessage() const override
    {
        return QStringLiteral("Не задан адрес сервера ЭДО.Поток (EDI/PotokApiURL)");
    }

    bool UpdateUserToken() override;
    bool GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist) override;
    // One document by Filter.DocumentID; true and nothing added when the
    // operator has none.
    bool GetDoc(TEDIPacketType PacketType, const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist);
    bool GetIncomingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist) override;
    // Incoming documents waiting for a signature; each packet holds one
    // document of its own kind, so that whole documents can be told from
    // receipts.
    bool GetUnsignedEvents(TEDIPacketType PacketType, TEDIPacketList &Packetlist) override;
    // Signs the listed receipts and notices, one failure not stopping the
    // others; a whole document is never signed unseen.
    bool SendAcceptUnsignedEvents(TEDIPacketList &Packetlist) override;
    bool SignEvent(TEDIPacket &aPacket, const QString &aID) override;
    // The decoded content as text (its XML declaration or byte-order mark
    // decides the encoding).
    QString GetDocContent(TEDIPacketType PacketType, const QString &aId) override;
    bool GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName) override;
    bool SendTTN(TRestDoc &aTTN) override;
    // Accepting signs the document's bytes as the operator serves them, and
    // only when they are the content the user saw; refusing asks for a
    // clarification and signs nothing.
    bool AcceptDoc(bool Accept, TEDIPacket &aPacket) override;
    bool SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage) override;
    bool FindContragent(const QString &aINN, const QString &aID, TEDIUserInfo &UserInfo) override;
    bool RegisterNewUser(TEDIUserInfo &EDIUserInfo) override;

    // False when the answer's "status.code" is not "0" (LastErrorMessage :=
    // "status.message"); true and LastErrorMessage emptied when it is.
    bool CheckResponseStatus(const nlohmann::ordered_json *answer);

    // Readers of the operator's answers (no requests). A value of the wrong
    // kind raises TNetError.
    static TEDIDocStatus StatusOf(qint64 code);
    static TEDIDocType TypeOf(qint64 code);
    static void ReadPacket(const nlohmann::ordered_json &item, TEDIPacketType PacketType, const QString &inn,
                           TEDIPacket &aPacket);
    static void ReadClient(const nlohmann::ordered_json &result, TEDIUserInfo &aUserInfo);
    // "result.content" of a document answer decoded; false when absent.
    static bool ReadContent(const nlohmann::ordered_json &answer, QByteArray &bytes);

private:
    bool tokenOnDemand();
    bool call(const QString &resource, TRESTRequestMethod Method, const nlohmann::ordered_json *body,
              nlohmann::ordered_json &answer, const QString &contentType = QString());
    // The bytes the operator serves for the document, when they are the
    // packet's content; false with the reason otherwise.
    bool servedBytes(const TEDIPacket &aPacket, QByteArray &bytes);
    bool postSignature(const QString &docId, const QByteArray &bytes, const QString &contentType);
    void fillPacket(const nlohmann::ordered_json &item, TEDIPacketType PacketType, bool withStatusName,
                    bool contentOfAll, TEDIPacket &aPacket);
    bool m_renewing = false;
};
