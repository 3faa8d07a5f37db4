#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class IAlcCodeByMark;
class IEGAISFeedback;
class TDBEGAISDataModule;
class TEGAISDOC;
class TEGAISDOCList;
class TEGAISRests;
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

    // Alcohol code of an excise mark (decoded, or from the stored marks).
    QString GetAPCodFromAM(const QString &AM);
    // The stored-marks look-up; not owned.
    void SetAlcCodeLookup(IAlcCodeByMark *Lookup) { m_alcCodeLookup = Lookup; }

    TUTM &UTM() { return *fUTM; }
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

    QString LastErrorMessage;

private:
    // A query counts as sent only when the UTM gave a reply id and no error.
    bool SendQuery(const QString &aLink, const QString &aXML, IEGAISFeedback *aOwner, QString *aReplyId = nullptr);
    // SendQuery, then a new document of the type with the sent XML stored.
    bool SendAndStore(const QString &aLink, const QString &aXML, int aDocType, const QString &aRegID,
                      IEGAISFeedback *aOwner);
    bool QueryBothRegisters(const char *aWarehouse, const char *aShop, bool aMini, IEGAISFeedback *aOwner);
    void Stamp(const QString &aKey);

    std::unique_ptr<TUTM> fUTM;
    QString fDocListXML;
    int fNotConfirmedTTNCount = 0;
    std::unique_ptr<TDBEGAISDataModule> m_db;
    std::unique_ptr<TEGAISXMLDataModule> m_xml;
    Clock m_clock;
    IAlcCodeByMark *m_alcCodeLookup = nullptr;
};

extern TEGAIS *KASSAEGAIS;
extern TEGAIS *LocalEGAIS;
