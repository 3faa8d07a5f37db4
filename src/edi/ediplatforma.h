#pragma once

#include "edi/ediflowreader.h"
#include "edi/edimain.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

// The client of the operator Платформа ЭДО (REST API version 3, JSON).
// Addresses come from the deployment ([EDI] PlatformaURL, PlatformaSite).
// The Taxcom client derives from it and keeps its flow model, signing,
// notification and acceptance steps.
//
// Outcomes: true is done; false is a stated refusal (LastErrorMessage says
// why) and nothing was signed after it; a lost, cut or garbled answer, or a
// server error, after a request that changes something raises
// TEDIUnknownAnswer (a TNetError): the operator may have done it.
class TEDIPlatforma : public TEDIMain {
public:
    TEDIPlatforma();
    QString NoAddressMessage() const override
    {
        return QStringLiteral("Не задан адрес оператора ЭДО (deployment.ini, [EDI] PlatformaURL)");
    }

    bool RegisterNewUser(TEDIUserInfo &EDIUserInfo) override;
    bool GetLicenseInfo(TEDIUserInfo &EDIUserInfo) override;
    bool SignEvent(TEDIPacket &aPacket, const QString &aID) override;
    bool UpdateUserToken() override;
    bool GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist) override;
    bool GetUnsignedEvents(TEDIPacketType PacketType, TEDIPacketList &Packetlist) override;
    QString GetDocContent(TEDIPacketType PacketType, const QString &aId) override;
    bool GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName) override;
    bool SendTTN(TRestDoc &aTTN) override;
    bool AcceptDoc(bool Accept, TEDIPacket &aPacket) override;
    bool SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage) override;
    bool FindContragent(const QString &aINN, const QString &aID, TEDIUserInfo &aUserInfo) override;

    // The flows of the documents changed in the filter's period.
    bool GetChangedDocs(TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist);

protected:
    // The list filters' texts: whole months of 30.4375 days between two
    // moments, a day's first and last moment, the local clock written as UTC.
    static qint64 WholeMonths(const QDateTime &a, const QDateTime &b);
    static QString DayStartText(const QDate &d);
    static QString DayEndText(const QDate &d);
    static QString ClockAsUtcText(const QDateTime &t);
    // What Taxcom sets differently.
    QString DocumentsResource = QStringLiteral("document/public/api/v3/documents");
    QString FlowsResource = QStringLiteral("document/public/api/v3/document-flows");
    const TEDIStatusCodes *StatusCodes = &PlatformaStatusCodes;
    TEDIOperator OperatorKind = opPlatforma;
    const char *RejectionPersonKey = "person";
    QString PrintFormAccept;
    bool LogSignatures = true;

    // Raises "Ошибка авторизации: " when no token can be had.
    void RequireToken();
    void TokenIfMissing();
    QString DocumentResource(const QString &id) const;
    // The flows of one answer into packets (content, partner look-up, seller).
    void AddFlows(const nlohmann::ordered_json &flows, TEDIPacketType PacketType, TEDIPacketList &Packetlist);
    void SignOpenDocuments(TEDIPacket &aPacket);
    bool SendNotification(TEDIPacket &aPacket);
    // PUTs a title and signs the document the answer names. A refusal signs
    // nothing. After an unknown outcome the retry (on the flow read anew)
    // signs the draft title that attempt made instead of making a second
    // one, or refuses when it cannot tell which or the decision changed.
    bool PutTitleAndSign(const QString &resource, const QString &contentType, const nlohmann::ordered_json &body,
                         TEDIPacket &aPacket, const QString &decision = QString());
    // Downloads document aID and uploads its detached signature; with
    // expected, signs only when the served bytes are exactly those.
    bool SignDocument(const QString &aID, const QByteArray *expected);
    // The UPD of a waybill to the partner, as windows-1251 bytes, then signed
    // once the operator serves back exactly what was sent.
    bool PostUPD(TRestDoc &aTTN, const TEDIUserInfo &partner);
    nlohmann::ordered_json PersonObject(bool middleAlways) const;

private:
    // A title asked for whose outcome is not known yet, by packet and resource.
    struct PendingTitle {
        QString decision;
        QString id;            // known once the operator named it
        QSet<QString> before;  // the flow's documents before it was asked for
    };
    QHash<QString, PendingTitle> m_pendingTitles;
};
