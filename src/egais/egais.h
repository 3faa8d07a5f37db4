#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IAlcCodeByMark;
class IEGAISFeedback;
class TDBEGAISDataModule;
class TEGAISDOC;
class TEGAISDOCList;
class TEGAISQueryBarcode;
class TEGAISRests;
class TEGAISRow;
class TEGAISTTN;
class TEGAISXMLDataModule;
class TUTM;

// The one door to EGAIS: one UTM, one EGAIS database connection (opened on
// first use, so a facade made only for mark look-ups costs nothing) and one
// XML module. Used by one thread at a time.
class TEGAIS : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit TEGAIS(QObject *parent = nullptr);
    ~TEGAIS() override;

    // Alcohol code of an excise mark: decoded, or from the stored marks of
    // the look-up given, else of the facade's own EGAIS database.
    QString GetAPCodFromAM(const QString &AM);
    // Another stored-marks look-up than the facade's database; not owned.
    void SetAlcCodeLookup(IAlcCodeByMark *Lookup) { m_alcCodeLookup = Lookup; }

    // The register's facade follows the settings: its UTM's address and
    // FSRAR id are UTM/Adress, UTM/PORT and KASSA/FSRARID as they are at each
    // use, so a change made on any screen reaches its next request.
    void FollowSettings() { m_followsSettings = true; }
    bool FollowsSettings() const { return m_followsSettings; }
    TUTM &UTM();
    QString FSRARID() const;
    QString DocListXML() const { return fDocListXML; }
    int NotConfirmedTTNCount() const { return fNotConfirmedTTNCount; }
    void SetNotConfirmedTTNCount(int v) { fNotConfirmedTTNCount = v; }
    TDBEGAISDataModule &DBDataModule();
    TEGAISXMLDataModule &XMLDataModule() { return *m_xml; }

    // "Now" of the facade's stamps and documents (tests set it).
    void SetClock(Clock clock);
    QDateTime Now() const;

    void SaveUTM();
    // True for an HTTP status under 300; LastErrorMessage is the reply's error
    // text, else the whole reply. A transport failure raises.
    bool SendXMLData(const QString &aLink, const QString &aXML, QString &aResultStr, IEGAISFeedback *aOwner = nullptr);
    // Fills the list with what waits on the UTM; a list the UTM would not give
    // raises. A document that does not come or does not read is logged and left out.
    bool RequestDocs(TEGAISDOCList &aDocList);
    // Stores each document; one that fails is logged and taken out of the
    // list, so that only stored documents are deleted from the UTM.
    void SaveDocs(TEGAISDOCList &aDocList, bool UpdateAllData);
    // True when the document was new.
    bool SaveDoc(TEGAISDOC &aDoc, bool UpdateAllData);
    void DeleteDoc(TEGAISDOC &aDoc);
    void DeleteDocsFromUTM(const TEGAISDOCList &aDocList);
    bool LoadDocs(TEGAISDOCList &aDocList, int DocTypeCod, int StatusCod);
    void LoadProductRests(int aProductCod, TEGAISRests &EGAISRests);
    void UpdateTTNStatus();
    void UpdateTTNid();
    // Removes from a refused stock document what its tickets name (in memory only).
    void CheckAndRepairDoc(TEGAISRests &aDoc);
    // Asks EGAIS for each product of the document known without its kind code.
    void CheckAndRequestProductsInDoc(TEGAISRests &aRests);
    // Product card query by producer INN or alcohol code; nothing stored.
    bool queryProduct(bool isINN, const QString &INN, IEGAISFeedback *aOwner = nullptr);

    // Senders and queries. A send counts only when the UTM gave a reply id
    // and no error; else LastErrorMessage says why.
    bool queryContragent(bool isINN, const QString &INN, IEGAISFeedback *aOwner = nullptr);
    // Warehouse, then shop (only when the first went); both: "LastRestRequest".
    bool QueryRests(IEGAISFeedback *aOwner = nullptr);
    bool QueryRestsMini(IEGAISFeedback *aOwner = nullptr);
    bool QueryNATTN(IEGAISFeedback *aOwner = nullptr);
    bool SendFormBHistoryQuery(const QString &Inform2RegId, IEGAISFeedback *aOwner = nullptr);
    bool SendTTNConfirmTicket(bool Accept, const QString &TTNRegId, IEGAISFeedback *aOwner = nullptr);
    bool SendTTNActRepealRequest(const QString &TTNNumber, IEGAISFeedback *aOwner = nullptr);
    bool SendTTNConfirmRepealWB(bool Accept, const QString &TTNRegId, IEGAISFeedback *aOwner = nullptr);

    // Accept or reject an incoming waybill; the act is numbered by
    // LastActNumber and stored as type 1.
    bool SendTTNAct(bool Accept, TEGAISTTN &aTTN, const QString &aComment, IEGAISFeedback *aOwner = nullptr);
    bool SendTTNAct(bool Accept, const QString &TTNNumber, const QString &aComment, IEGAISFeedback *aOwner = nullptr);
    // At most once in 10 minutes; sooner it is queued and False.
    bool ResendTTN(const QString &TTNNumber, IEGAISFeedback *aOwner = nullptr);
    bool SendTTN(TEGAISTTN &aTTN, IEGAISFeedback *aOwner = nullptr);
    bool SendActWriteOff(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool SendActWriteOffShop(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool SendRequestRepealAWO(const QString &aRegId, IEGAISFeedback *aOwner = nullptr);
    bool SendActChargeOn(TEGAISRests &aBalance, IEGAISFeedback *aOwner = nullptr);
    bool SendActChargeOnShop(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool SendTransferToShop(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool SendTransferFromShop(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    // The goods of a sent transfer to the shop go back to the warehouse.
    bool SendTransferBackFromShop(const TEGAISDOC &aDoc, IEGAISFeedback *aOwner = nullptr);
    bool SendActFixBarCode(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool SendActUnFixBarCode(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool RequestBalanceTransfer(const QString &RecipientFSRARID, IEGAISFeedback *aOwner = nullptr);
    bool SendInfoVersionTTN(IEGAISFeedback *aOwner = nullptr);
    bool queryBarcode(const QString &MarkType, const QString &Rank, const QString &Number,
                      IEGAISFeedback *aOwner = nullptr);
    bool QueryFormF1F2(const QString &Form1, IEGAISFeedback *aOwner = nullptr);
    // Queued, never sent at once; always True.
    bool SendRestBCodeQuery(const QString &Inform2RegId);
    bool QueryMarksOnRests();
    bool QueryTTNOnRests(IEGAISFeedback *aOwner = nullptr);
    // The reply comes with the post: request and answer are both stored.
    bool SendQueryFilter(TEGAISRests &aRests, IEGAISFeedback *aOwner = nullptr);
    bool SendAllMarksQueryFilter(IEGAISFeedback *aOwner = nullptr);
    // Pause between the history queries of QueryTTNOnRests (tests shorten it).
    void SetQueryPauseMs(int ms) { m_queryPauseMs = ms; }

    // Follow-ups of newly stored replies.
    void LoadReplyBarcodes(TEGAISDOC &aDoc);
    // A reply of waybills not answered: each is asked again, or reset when
    // stored; the answered waybills in work become final. Always False.
    bool ResendTTN(TEGAISDOC &aDoc);
    // The last "WayBillAct" of a Form B history: its waybill asked again when not stored.
    void ResendTTNFromForm2History(TEGAISDOC &aDoc, IEGAISFeedback *aOwner = nullptr);

    // Automatic stock corrections, in documents of at most 100 rows.
    bool SendTransferAllToShop(bool TransferAll, IEGAISFeedback *aOwner = nullptr);
    bool SendActChargeOnShopForNegativeRests(IEGAISFeedback *aOwner = nullptr);
    bool SendWriteOfShopOldMarks(IEGAISFeedback *aOwner = nullptr);
    bool SendWriteOffOldMarks(IEGAISFeedback *aOwner = nullptr);
    // Pause after each full document of a correction (tests shorten it).
    void SetBatchPauseMs(int ms) { m_batchPauseMs = ms; }

    // Automatic answers to waiting incoming waybills by the white list and
    // their age; aDays < 0: no acceptance by age for shippers without days.
    void AcceptOldTTN(int aDays);

    // Send queue of this facade's FSRAR id.
    bool SaveDocToSendQueue(const TEGAISDOC &aDoc);
    void SendDocsFromQueue();
    // What must move from the shop to the warehouse before the waybill goes.
    bool PrepareRestDocForTTN(const TEGAISTTN &aTTN, TEGAISRests &aRestDoc);

    QString LastErrorMessage;

private:
    // A query counts as sent only when the UTM gave a reply id and no error.
    bool SendQuery(const QString &aLink, const QString &aXML, IEGAISFeedback *aOwner, QString *aReplyId = nullptr);
    // SendQuery, then a new document of the type with the sent XML stored.
    bool SendAndStore(const QString &aLink, const QString &aXML, int aDocType, const QString &aRegID,
                      IEGAISFeedback *aOwner);
    bool QueryBothRegisters(const char *aWarehouse, const char *aShop, bool aMini, IEGAISFeedback *aOwner);
    void Stamp(const QString &aKey);
    // A send whose reply id is given to the passed document, which is stored.
    bool SendGivenDoc(const QString &aLink, const QString &aXML, int aDocType, TEGAISDOC &aDoc, IEGAISFeedback *aOwner);
    bool MarksComplete(TEGAISRow &aRow);
    // Whole minutes since the stamp of the type in "DocTypeSendDate".
    qint64 MinutesSinceTypeSent(int aDocType) const;
    int m_queryPauseMs = 1000;
    int m_batchPauseMs = 2000;
    // One generated correction document: True when the post went (stored only with a reply id).
    bool SendGenerated(TEGAISRests &aDoc, const QString &aOperationType, const QString &aComment, int aKind,
                       IEGAISFeedback *aOwner, int &aStored);
    // Rows in documents of at most 100; aRows are taken over.
    void SendInBatches(std::vector<std::unique_ptr<TEGAISRow>> &aRows, const QString &aOperationType, const QString &aComment, int aKind,
                       IEGAISFeedback *aOwner, int &aStored);

    std::unique_ptr<TUTM> fUTM;
    bool m_followsSettings = false;
    QString fDocListXML;
    int fNotConfirmedTTNCount = 0;
    std::unique_ptr<TDBEGAISDataModule> m_db;
    std::unique_ptr<TEGAISXMLDataModule> m_xml;
    Clock m_clock;
    IAlcCodeByMark *m_alcCodeLookup = nullptr;
};

extern TEGAIS *KASSAEGAIS;
extern TEGAIS *LocalEGAIS;
