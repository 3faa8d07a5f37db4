#pragma once

#include "core/net/restdatamodule.h"
#include "crpt/crptconst.h"
#include "crpt/crptdbdatamodule.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class TCRPTDoc;
class TCRPTDocList;
class TCRPTMark;
class TCRPTMarkList;
struct TCRPTRequestDocsFilter;
struct TRequestMarkFilter;

// The client of the marking system's REST API (MARK/CRPTApiURL, verified
// TLS): a bearer token from a signed challenge, codes and documents page by
// page, signed document creation. One request at a time; the token is never
// logged, nor the signed login assertion, nor the "Authorization" header.
class TMarkService {
public:
    // Connects its database module (no table creation); raises as
    // TCRPTDBDataModule::ConnnectDB does.
    TMarkService();
    ~TMarkService();
    TMarkService(const TMarkService &) = delete;
    TMarkService &operator=(const TMarkService &) = delete;

    QString Group;
    QString LastErrorMessage;
    // The last creation request went out and no stated answer came back (no
    // answer, a cut one, a 5xx): the document may exist at the operator.
    bool LastSendUnknown = false;
    TCRPTDBDataModule CRPTDBDataModule;

    // The caller's limits for connecting and the whole request.
    void SetTimeouts(int connectMs, int totalMs) { m_rest.SetTimeouts(connectMs, totalMs); }
    QString BaseURL() const { return m_rest.BaseURL(); }
    bool HasToken() const { return !m_token.isEmpty(); }

    void SendRest(const QString &resource, TRESTRequestMethod Method, const nlohmann::ordered_json *SendJSON);
    bool SendRequest(const QString &resource, TRESTRequestMethod Method, const nlohmann::ordered_json *SendJSON,
                     nlohmann::ordered_json &ResultJSON);
    bool SendRequest(const QString &resource, TRESTRequestMethod Method, const nlohmann::ordered_json *SendJSON,
                     QString &ResultText);

    bool UpdateUserToken();
    bool GetMarkList(const TRequestMarkFilter &filter, TCRPTMarkList &aMarkList);
    bool GetDocList(const TCRPTRequestDocsFilter &filter, TCRPTDocList &aDocList);
    // After GetDocList: the operator has a page after the one read.
    bool DocsNextPage = false;
    // A new code owned by the caller.
    bool GetMarkInfo(const QString &aMark, std::unique_ptr<TCRPTMark> &aCRPTMark);
    bool GetDoc(const QString &aDocID, QString &aDocText);
    bool SelectSertificate(const QString &aSerial);

    // The document builders: true when the operator took the document, whose
    // ID then holds the operator's identifier.
    bool LP_INTRODUCE_OST(TCRPTDoc &aDoc);
    bool LK_KM_CANCELLATION(TCRPTDoc &aDoc);
    bool LK_APPLIED_KM_CANCELLATION(TCRPTDoc &aDoc);
    bool OST_DESCRIPTION(TCRPTDoc &aDoc);
    bool LK_RECEIPT(TCRPTDoc &aDoc);
    bool LP_SHIP_GOODS(TCRPTDoc &aDoc);
    bool LP_RETURN(TCRPTDoc &aDoc);
    // The builder of the document's type; false for a type without one.
    bool SendCRPTDoc(TCRPTDoc &aDoc);

    // The compact JSON text of a document as its builder sends it.
    static QString DocumentText(const TCRPTDoc &aDoc, TCRPTDocType type, const QString &ownINN);
    // The identifier, or "" (LastErrorMessage, LastSendUnknown tell why).
    QString SendDoc(const QString &aDocText, TCRPTDocType aDocType);

private:
    struct Param {
        QString name;
        QString value;
        bool encode;
    };
    void addParam(const QString &name, const QString &value, bool encode = true);
    void clearRequest();
    bool isTokenRequest(const QString &resource) const;
    bool sendBuilt(TCRPTDoc &aDoc, TCRPTDocType type);
    bool runRequest(const QString &resource, TRESTRequestMethod Method, const nlohmann::ordered_json *SendJSON);
    void ensureToken();

    TRestDataModule m_rest;
    QString m_token;
    QList<Param> m_params;
};

// The global client, created by the marking start page; null before.
extern TMarkService *MarkService;
