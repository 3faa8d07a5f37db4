#pragma once

#include "services/cloudrecords.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

class TRestDataModule;

// A refusal stated by the cloud (status 300 or more): the server's message.
class TCloudError : public std::runtime_error {
public:
    TCloudError(const QString &message, int status, int code)
        : std::runtime_error(message.toStdString()), Status(status), Code(code)
    {
    }
    int Status;
    int Code;   // Parse error code, 0 when the reply named none
};

// A request that went out and whose answer was lost, cut or garbled: the
// cloud may have done it. Never a refusal.
class TCloudUnknownError : public std::runtime_error {
public:
    explicit TCloudUnknownError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The client of the cloud back office (Parse REST). Server address,
// application id and REST API key are deployment values ([CLOUD] ServerURL,
// ApplicationId, RESTAPIKey); every request carries the two keys and, after
// a login, the session token. Neither the token, the password nor the key
// is ever logged. One instance serves one thread at a time: threads make
// their own. Operations raise TCloudError (the server's message),
// TCloudUnknownError or TNetError (no connection) on failure.
class TSyncDataModule : public QObject {
    Q_OBJECT
public:
    explicit TSyncDataModule(QObject *parent = nullptr);
    ~TSyncDataModule() override;

    // The caller's limit for each request (0: the client defaults).
    void SetTimeout(int ms) { m_timeoutMs = ms; }

    virtual void LoginUser(const QString &user, const QString &password);
    virtual bool createNewUser(const QString &user, const QString &password, const QString &email);
    virtual void Logout();
    bool isLoggedIn() const { return !m_sessionToken.isEmpty(); }
    QString UserObjectId() const { return m_userObjectId; }
    void RestorePass(const QString &email);
    void SendUsageStat();

    static QString CreatePartnerFilter(const QString &codes);
    static QString CreateUserCodFilter(const QString &codes);

    // Reads of the service thread: false without a request for an empty partner.
    bool GetNewCloudMessages(const QString &partnerCod, const QString &userCods, std::vector<TCloudMessage> &list);
    bool GetCloudActions(const QString &partnerCod, const QString &userCods, std::vector<TCloudAction> &list);
    bool GetCloudRestrictDateList(const QString &partnerCod, const QString &userCods,
                                  std::vector<TCloudSaleRestrictDate> &list);
    bool GetCloudWhiteFSRARIDList(const QString &partnerCod, const QString &userCods,
                                  std::vector<TCloudWhiteFSRARID> &list);
    bool GetPartnerOptionsList(const QString &partnerCod, const QString &userCods, std::vector<TPartnerOptions> &list);
    // Reads for the partner's own screens ("" reads every partner).
    bool GetNewCloudMessages(const QString &partnerCods, std::vector<TCloudMessage> &list);
    bool GetCloudActions(const QString &partnerCods, std::vector<TCloudAction> &list);
    bool GetCloudRestrictDateList(const QString &partnerCods, std::vector<TCloudSaleRestrictDate> &list);
    bool GetCloudWhiteFSRARIDList(const QString &partnerCods, std::vector<TCloudWhiteFSRARID> &list);
    bool GetPartnerOptionsList(const QString &partnerCods, std::vector<TPartnerOptions> &list);

    bool CreateCloudMessage(TCloudMessage &r);
    bool CreateCloudAction(TCloudAction &r);
    bool CreateCloudSaleRestrictDate(TCloudSaleRestrictDate &r);
    bool CreateCloudWhiteFSRARID(TCloudWhiteFSRARID &r);
    bool CreatePartnerOptions(TPartnerOptions &r);
    bool CreateCloudProductInfo(TCloudProductInfo &r);
    bool UpdateCloudMessage(const TCloudMessage &r);
    bool UpdateCloudAction(const TCloudAction &r);
    bool UpdateCloudSaleRestrictDate(const TCloudSaleRestrictDate &r);
    bool UpdateCloudWhiteFSRARID(const TCloudWhiteFSRARID &r);
    bool UpdatePartnerOptions(const TPartnerOptions &r);
    bool UpdateCloudProductInfo(const TCloudProductInfo &r);
    bool DeleteCloudMessage(const TCloudMessage &r);
    bool DeleteCloudAction(const TCloudAction &r);
    bool DeleteCloudSaleRestrictDate(const TCloudSaleRestrictDate &r);
    bool DeleteCloudWhiteFSRARID(const TCloudWhiteFSRARID &r);
    bool DeletePartnerOptions(const TPartnerOptions &r);

    // One price with extProductVCode "200,212" stands for kinds 200 and 212 too.
    bool GetAlcoMRCInfoList(std::vector<TAlcoMRCInfo> &list);

    // The user's catalogue ("UserProducts"): readable and writable by the
    // logged-in user only; never removed, only marked deleted.
    bool CreateProductInfo(TProductInfo &info);
    bool GetProductInfo(const QString &objectId, std::unique_ptr<TProductInfo> &info);
    bool UpdateProductInfo(TProductInfo &info);
    bool DeleteProductInfo(TProductInfo &info);
    // The same without stamping the current time: the sync sends the card's
    // own edit time.
    void PostProductInfo(TProductInfo &info);
    void PutProductInfo(const TProductInfo &info);
    // One page of "UserProducts": where (compact JSON, empty for none),
    // limit 1000, skip; the "results" array.
    nlohmann::ordered_json QueryUserProducts(const QString &where, int skip);
    // Deletes one object of the user's catalogue for good.
    void DeleteUserProduct(const QString &objectId);

    bool GetCloudProductInfo(const QString &barcode, TCloudProductInfo &info);
    bool GetServerParams(nlohmann::ordered_json &params);
    bool GetServerParam(const QString &name, QDateTime &value);
    static void JSONArrayToParseProductList(const nlohmann::ordered_json &array, TProductInfoList &list);
    bool GetPartnerInfo(const QString &partnerCod, TPartnerInfo &info);
    static nlohmann::ordered_json DateToParseDate(const QDateTime &local) { return CloudJson::DateToParseDate(local); }
    bool SendMonitoring(TMonitorInfo &info);

    TUserInfo UserInfo;

private:
    enum class Verb { Get, Post, Put, Delete };
    nlohmann::ordered_json request(Verb verb, const QString &resource,
                                   const QList<QPair<QString, QString>> &query = {},
                                   const nlohmann::ordered_json *body = nullptr, bool *notFound = nullptr);
    nlohmann::ordered_json query(const QString &className, const QList<QPair<QString, QString>> &params);
    template <class R>
    bool serviceRead(const char *className, const QString &partnerCod, const QString &userCods,
                     const CloudJson::Table<R> &table, std::vector<R> &list);
    template <class R>
    bool partnerRead(const char *className, const QString &partnerCods, const char *order,
                     const CloudJson::Table<R> &table, std::vector<R> &list);
    template <class R>
    bool create(const char *className, R &record, QString R::*id, const CloudJson::Table<R> &table);
    template <class R>
    bool update(const char *className, const R &record, QString R::*id, const CloudJson::Table<R> &table);
    // The same for a record already turned into JSON; create sets the new id.
    bool createObject(const char *className, const nlohmann::ordered_json &record, QString &id);
    bool updateObject(const char *className, const nlohmann::ordered_json &record, const QString &id);
    bool remove(const char *className, const QString &objectId);
    nlohmann::ordered_json userACL() const;
    void requireLogin() const;

    std::unique_ptr<TRestDataModule> m_rest;
    QString m_sessionToken;
    QString m_userObjectId;
    int m_timeoutMs = 0;
};

extern TSyncDataModule *SyncDataModule;
