#pragma once

#include "egais/egaispartnerhooks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

class TCheck;
class TDBKassaDataModule;
class TDBEGAISDataModule;
class TEGAISDOC;
class TEGAISTTN;
class TExchangeDataModule;
class TFRSerial;
class TRestDataModule;
struct TShiftTotals;

// The retail chain's back office (PARTNER/PartnerCod "Вескадо"): shift and
// status reports, EGAIS documents and tasks, reference pulls, print tasks and
// returns. One instance per use, on its caller's thread; it holds its own
// database connections. The base addresses and function keys are PARTNER
// settings; a key never reaches the log (URLs are logged with "code=****").
// Topic files: veskadodatamodule.cpp (transport), veskadosmena.cpp (shift and
// status), veskadodocs.cpp (documents, tasks, Form B marks),
// veskadoreference.cpp (reference pulls), veskadoprint.cpp (print tasks and
// returns).
class TVeskadoDataModule : public IVeskadoDataModule {
public:
    TVeskadoDataModule();
    ~TVeskadoDataModule() override;
    TVeskadoDataModule(const TVeskadoDataModule &) = delete;
    TVeskadoDataModule &operator=(const TVeskadoDataModule &) = delete;

    // The caller's limit on each whole request (0: connect in 30 s, then
    // only the stall rule).
    void SetTimeout(int ms) { m_timeoutMs = ms; }

    // ---- shift and status
    bool SendSmenaData() override;
    bool SendMonitor() override;

    // ---- EGAIS documents, tasks, Form B marks
    void LoadMarksData(const QString &aFileName);
    bool SendEGAISDocs() override;
    void GetTasks() override;
    bool SendTaskResult(const QString &aTaskID, const QString &aReplyID);
    void GetFormBMarks(const QString &aFormB);
    void GetMarksFromQueue() override;

    // ---- reference pulls
    void GetServiceInfo() override;
    void GetPromo() override;
    void GetWhiteList() override;
    void GetShedule() override;

    // ---- print tasks and returns
    void SendReturnChecksToNegatives() override;
    void GetSoldMarks(const QString &aAlcCode, int aCount, QStringList &aMarks);
    void GetTaskPrint() override;
    bool SendTaskPrintResult(const std::vector<TCheck *> &aChecks);
    bool SendDocToReturn(TEGAISTTN &aDoc) override;
    void CreateTaskPrintOnTTN(TEGAISTTN &aDoc) override;
    bool LastAnswerUnknown() const override { return lastAnswerUnknown; }

    // HTTP status of the last GET (0 when no answer came).
    int lastGetResponse = 0;
    // The last request went out but its answer was lost, cut or timed out:
    // the peer may have acted on it.
    bool lastAnswerUnknown = false;
    // The wait between return cheques (tests count it instead of waiting).
    std::function<void(int ms)> Pause;

    // A value put into an address: it never changes which resource is asked.
    static QString UrlPart(const QString &value);
    // The address as the log shows it: every "code" value masked.
    static QString MaskedURL(const QString &aURL);
    // Compact JSON with every character below 32 and above 127 escaped.
    static QByteArray EscapedJSON(const nlohmann::ordered_json &aValue);
    // The local UTC offset of the moment in hours (5.5 for UTC+5:30).
    static double TimeZoneHours(const QDateTime &aMoment);
    // The same as a JSON number: 3, 5.5.
    static nlohmann::ordered_json ZoneJSON(const QDateTime &aMoment);
    // ISO 8601 local time with milliseconds and the offset ("Z" for zero).
    static QString TimeStamp(const QDateTime &aMoment);
    // The remote-access id of the first line of the file ("ID=123" gives "123").
    static QString ReadRemoteAccessId(const QString &aFileName);

    // The report bodies, built as they are sent.
    QByteArray BuildShiftJSON(int aSmena, const TFRSerial &aFRSerial);
    QByteArray BuildMonitorJSON();

    TDBEGAISDataModule &EGAISDB() { return *DBEGAISDataModule; }

private:
    bool PostRequest(const QByteArray &aBody, const QString &aURL, const QString &aContentType, QString &aReply);
    bool PutRequest(const QByteArray &aBody, const QString &aURL, QString &aReply);
    bool GetRequest(const QString &aURL, QString &aReply);
    bool perform(const QByteArray &aMethod, const QString &aURL, const QByteArray &aBody,
                 const QString &aContentType, int &aStatus, QString &aReply);

    nlohmann::ordered_json BuildReceiptJSON(TCheck &aCheck, TShiftTotals &aTotals);
    bool SendEGAISDoc(TEGAISDOC &aDoc);
    QString NormalizeXML(const QString &aXML);
    bool FetchFormBMarks(const QString &aFormB);
    bool QueueTask(const QString &aTaskID, const QString &aXML);
    void SaveTaskCheck(TCheck &aCheck, const TEGAISTTN &aDoc, TDBKassaDataModule &aDB);

    // The address of a setting of PARTNER with the path joined.
    static QString address(const char *aBaseKey, const QString &aPath);
    static QString key(const char *aKeyName);
    QString taskPrintURL() const;

    std::unique_ptr<TRestDataModule> NetHTTPClient1;
    std::unique_ptr<TExchangeDataModule> ExchangeDataModule;
    std::unique_ptr<TDBEGAISDataModule> DBEGAISDataModule;
    int m_timeoutMs = 0;
};
