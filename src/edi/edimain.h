#pragma once

#include "core/net/restdatamodule.h"
#include "core/settings/deviceparams.h"
#include "edi/edidocs.h"

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class TRestDoc;

// The client of one EDI operator, made for one job (a pass, a screen, a
// button) and used by one thread. The seventeen operations have a base
// behaviour each; the operator clients replace them and build their
// requests on the transport below. Transport failures (no connection, a
// time-out, an answer cut off) raise TNetError: the outcome is unknown, never
// a refusal. The caller's time-out is set on `rest`.
class TEDIMain {
public:
    TEDIMain();
    virtual ~TEDIMain();
    TEDIMain(const TEDIMain &) = delete;
    TEDIMain &operator=(const TEDIMain &) = delete;

    virtual bool RegisterNewUser(TEDIUserInfo &EDIUserInfo);
    virtual bool GetLicenseInfo(TEDIUserInfo &EDIUserInfo);
    // Selects the signing certificate; the next request authenticates anew.
    virtual bool SelectSertificate(const QString &aSerial);
    virtual bool SignEvent(TEDIPacket &aPacket, const QString &aID);
    virtual bool UpdateUserToken();
    virtual bool GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist);
    virtual bool GetOutgoingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist);
    virtual bool GetIncomingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist);
    virtual bool GetUnsignedEvents(TEDIPacketType PacketType, TEDIPacketList &Packetlist);
    // Signs the first document of every listed packet that has one; stops at
    // the first refusal.
    virtual bool SendAcceptUnsignedEvents(TEDIPacketList &Packetlist);
    virtual QString GetDocContent(TEDIPacketType PacketType, const QString &aId);
    virtual bool GetDocPrintForm(TEDIPacket &aPacket, QString &aOutputFileName);
    // The packet's content as TORG-12 (DP_TOVTORGPR) or UPD (every other
    // kind); without content raises "Ошибка получения содержимого документа.
    // Обновите данные".
    virtual bool ParseTTN(TEDIPacket &aPacket, TRestDoc &aTTN);
    virtual bool SendTTN(TRestDoc &aTTN);
    virtual bool AcceptDoc(bool Accept, TEDIPacket &aPacket);
    virtual bool SendRequestCorrectionDoc(TEDIPacket &aPacket, const QString &aMessage);
    virtual bool FindContragent(const QString &aINN, const QString &aID, TEDIUserInfo &UserInfo);

    void UpdateUserInfo() {}
    // What the user reads while a network operator has no address: names the
    // setting. Empty for a client that needs none.
    virtual QString NoAddressMessage() const { return {}; }
    // A network operator without its address: nothing can be asked of it.
    bool AddressMissing() const { return !NoAddressMessage().isEmpty() && EDI_SERVER_ADRES.trimmed().isEmpty(); }

    // The content when it reads as a document of that kind; otherwise empty
    // (the stored content stays), with the reason logged and in LastErrorMessage.
    QString CheckedContent(TEDIDocType kind, const QString &content, const QString &id);

    // One JSON request on the REST components, with the authorisation header
    // when there is a token.
    void SendRest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                  const nlohmann::ordered_json *SendJSON = nullptr);
    // JSON: a 401 renews the token once and asks again ("Ошибка получения
    // токена авторизации" when the renewal fails); 200 to 299 succeed.
    // ResultJSON gets the answer's JSON also on failure (the operator's error
    // details); it is left alone when the answer is not JSON.
    bool SendRequest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                     const nlohmann::ordered_json *SendJSON, nlohmann::ordered_json &ResultJSON);
    // A text or stream body to EDI_SERVER_ADRES + "/" + resource (GET, POST or
    // PUT); only 200 succeeds, without renewal.
    bool SendRequest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                     const QString &SendText, QString &ResultText);
    bool SendRequest(const QString &resource, const QString &contentType, TRESTRequestMethod Method,
                     QIODevice &SendStream, QString &ResultText);
    // GET: the answer into aOutputFileName, whose extension follows the
    // answer's type (pdf, gif, jpeg, png, doc); any other method posts
    // SendText as base64 text into the file as named. Only 200 succeeds.
    bool RequestFile(const QString &resource, TRESTRequestMethod Method, const QString &ACCEPT, const QString &SendText,
                     QString &aOutputFileName);

    // Set by a list request that reads its period in windows, as each window
    // is read whole: the window's end and the list's size then. A request
    // that fails later still leaves these windows' packets to be kept.
    QDateTime DocsCompleteUntil;
    size_t DocsCompleteCount = 0;

    std::unique_ptr<TRestDataModule> rest;
    QString EDI_SERVER_ADRES;
    QString EDI_TOKEN_NAME;
    QString token;
    QString LastErrorMessage;
    QString OperatorSite;
    TEDIUserInfo UserInfo;
    // Set by a client before a request whose body is a login credential:
    // the log shows the body masked. Cleared by the request.
    bool MaskRequestBody = false;
    // Headers every text, stream and file request carries besides its own
    // (an operator's integrator identifier).
    QList<QPair<QString, QString>> StandingHeaders;

private:
    // True, with the message and nothing sent, while there is no address.
    bool noAddress();
    void logBody(const QString &prefix, const QString &body);
    QString rawAddress(const QString &resource) const;
    void setStandingHeaders();
};

// The client of an operator with the subscriber record of the selected
// certificate's organisation loaded; only Platforma starts with the stored
// token (EDI/EDIToken). Until the network operators exist, they get the
// base client.
std::unique_ptr<TEDIMain> CreateEDIOperator(TEDIOperator aOperator);

// Tests replace the clients the factory makes (the record is loaded all the
// same); an empty function restores the real ones.
using TEDIOperatorMaker = std::function<std::unique_ptr<TEDIMain>(TEDIOperator)>;
void SetEDIOperatorMaker(TEDIOperatorMaker maker);
