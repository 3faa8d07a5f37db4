#pragma once

#include "edi/edimain.h"

#include <nlohmann/json.hpp>

// The client of ЭДО Лайт (opLite): JSON documents in the folders
// "incoming-documents" and "outgoing-documents", a session by a signed
// challenge, buyer titles and clarifications as events whose content is
// downloaded and signed detached exactly as served. Money comes as kopecks,
// times as Unix seconds (kept in UTC). A lost, cut or garbled answer after a
// request raises TNetError: its outcome is unknown.
class TEDILight : public TEDIMain {
public:
    TEDILight();
    QString NoAddressMessage() const override
    {
        return QStringLiteral("Не задан адрес сервера ЭДО Лайт (EDI/LiteApiURL)");
    }

    bool UpdateUserToken() override;
    bool GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist) override;
    bool GetUnsignedEvents(TEDIPacketType PacketType, TEDIPacketList &Packetlist) override;
    // Signs the first document (the event) of every packet that has one;
    // raises LastErrorMessage at the first that fails.
    bool SendAcceptUnsignedEvents(TEDIPacketList &Packetlist) override;
    // Event aID of the packet's last document: its content as served,
    // signed detached, the signature's bytes posted back.
    bool SignEvent(TEDIPacket &aPacket, const QString &aID) override;
    QString GetDocContent(TEDIPacketType PacketType, const QString &aId) override;
    bool GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName) override;
    // The JSON content (the last document's, else the packet's) into a
    // waybill.
    bool ParseTTN(TEDIPacket &aPacket, TRestDoc &aTTN) override;
    // Posts the buyer title (code 1 accepts, 3 refuses) and signs the event
    // the operator made of it; nothing is signed unless the operator took it.
    bool AcceptDoc(bool Accept, TEDIPacket &aPacket) override;
    bool SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage) override;

    // The buyer title, signed by the owner of the chosen certificate.
    nlohmann::ordered_json CreateBayerInfo(bool Accept, const TEDIPacket &aPacket) const;

    // Readers of the operator's answers (no requests; Content is left to the
    // caller). A value of the wrong kind raises TNetError.
    static TEDIDocStatus StatusOf(qint64 code);
    static TEDIDocType TypeOf(qint64 code);
    static void ReadPacket(const nlohmann::ordered_json &item, TEDIPacketType PacketType, const QString &inn,
                           TEDIPacket &aPacket);
    static void ReadDoc(const nlohmann::ordered_json &item, const QString &inn, TEDIDoc &aDoc);
    // A number that does not read raises the conversion error.
    static void ReadWaybill(const QString &content, TEDIDocType DocType, TRestDoc &aTTN);

private:
    static QString folder(TEDIPacketType PacketType);
    bool tokenOnDemand();
    void tryToken();
    // The JSON form; a 2xx whose body is not JSON is garbled, and a write
    // answered 5xx is unknown (both raise TNetError).
    bool call(const QString &resource, TRESTRequestMethod Method, const nlohmann::ordered_json *body,
              nlohmann::ordered_json &answer);
    bool m_renewing = false;
};
