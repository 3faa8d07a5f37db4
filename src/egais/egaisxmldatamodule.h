#pragma once

#include "core/xml/xmldocument.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TEGAISContragent;
class TEGAISInformB;
class TEGAISProduct;
class TEGAISTicket;
class TEGAISTTN;
class TXMLOrgInfo_v2_oref2;
class TXMLOrgInfoRus_v2_oref2;
class TXMLOrgInfoReply_v2_oref2;
class TXMLProductInfoReply_v2_pref2;
class TEGAISRests;
class TEGAISWayBillAct;
class TXMLProductInfo_v2_pref2;
class TEGAISDOCList;

// The one place where EGAIS XML is written and read. One instance serves one
// caller at a time; each operation loads its working document and closes it.
class TEGAISXMLDataModule {
public:
    TEGAISXMLDataModule();
    TEGAISXMLDataModule(const TEGAISXMLDataModule &) = delete;
    TEGAISXMLDataModule &operator=(const TEGAISXMLDataModule &) = delete;

    // The clock and GUID source the builders use (tests set them).
    void SetClock(std::function<QDateTime()> Clock) { m_clock = std::move(Clock); }
    void SetGUIDSource(std::function<QString()> Source) { m_guid = std::move(Source); }

    QString GetXMLText() const { return XMLDocument1.XML(); }
    static QString FormatXMLText(const QString &Text) { return TXMLDocument::FormatXMLText(Text); }
    // From the first "opt/out/" on; unchanged without one.
    static QString StripOptOutPrefix(const QString &URL);

    // The text of a builder's template: its envelope root with the prefixes
    // and Version the peer compares.
    static QString TemplateText(const QString &Builder);

    // ---- waybill tickets and repeals
    QString CreateTTNConfirmTicket(const QString &FSRARID, const QString &TTNRegId, bool Accept);
    QString CreateConfirmRepealWB(const QString &FSRARID, const QString &TTNRegId, bool Accept);
    QString CreateTTNActRepealRequest(const QString &FSRARID, const QString &TTNRegId);
    void ParseTicket(TEGAISTicket &EGAISTicket);
    // Text-built: every value goes in escaped.
    QString CreateNATTNQuery(const QString &FSRARID);
    void ParseWayBillAct4(TEGAISWayBillAct &WayBillAct);

    // ---- parameter queries of the references, Form B rests and history
    QString CreateContragentRequest(const QString &FSRARID, bool isINN, const QString &INN);
    QString CreateProductRequest(const QString &FSRARID, bool isINN, const QString &INN);
    QString CreateRestBCodeQuery(const QString &FSRARID, const QString &Inform2RegId);
    QString CreateFormBHistoryQuery(const QString &FSRARID, const QString &Inform2RegId);

    // Movements of a Form B; a quantity or date that does not read stays 0.
    bool ParseReplyFormBHistory(TEGAISRests &aDoc);

    // ---- mark status query: one bc per mark, duplicates kept
    QString CreateQueryFilter(const QString &FSRARID, const TEGAISRests &aRests);

    // ---- incoming waybills and Form B notices
    void ParseTTN3(TEGAISTTN &EGAISTTN);
    void ParseTTN4(TEGAISTTN &EGAISTTN);
    void ParseInformB2(TEGAISInformB &EGAISInformB);

    // ---- organisation and product blocks (format 2)
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent);
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfoRus_v2_oref2 *XMLContragent);
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfoReply_v2_oref2 *XMLContragent);
    void ParceProduct(TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct);
    void ParceProduct(TEGAISProduct &Product, TXMLProductInfoReply_v2_pref2 *XMLProduct);

    void unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent);
    void unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfoRus_v2_oref2 *XMLContragent);
    void unParceProduct(const TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct);

    // ---- outgoing waybills and acts
    QString CreateTTN4(const QString &FSRARID, const TEGAISTTN &aTTN);
    // Header/Date and ShippingDate of a format-3 or format-4 text.
    void SetTTNXMLDate(const QDateTime &aDate, QString &aXML);
    QString CreateTTNAct4(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept);

    // Number texts: rounded to four decimals, shortest ("2", "1.2346");
    // exactly four decimals ("2.0000").
    static QString QuantityQ4(double Value);
    static QString QuantityF4(double Value);

    // ---- rests requests: Registr 1 warehouse, 2 shop, other: the owner only
    QString CreateRestRequest(const QString &FSRARID, int Registr);
    QString CreateRestRequestMini(const QString &FSRARID, int Registr);
    // A Quantity that is no number raises; the rows before it stay.
    void ParseRests(TEGAISRests &Doc);
    void ParseRestsShop(TEGAISRests &Doc);
    void ParseRestsMini(TEGAISRests &Doc);
    void ParseRestsShopMini(TEGAISRests &Doc);

    // Date and date-time texts of EGAIS ("YYYY-MM-DD", optionally a time);
    // false leaves the target as it was.
    static bool TryReadDateTime(const QString &Text, QDateTime &Target);
    static QString DateText(const QDateTime &Value);
    static QString DateTimeText(const QDateTime &Value);

    // ---- UTM replies (a reply that is not well-formed XML raises)
    QString GetResultUrl(const QString &aXML);
    bool ParseResporseError(const QString &aXML, QString &MessageText);
    void ParseDocList(const QString &aXML, TEGAISDOCList &DOCList);
    QString ParseFSRARID(const QString &XML);
    QDateTime ParseLastUnsendedChechDate(const QString &aXML);

private:
    QDateTime Now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    QString NewGUID() const;
    // Steps 1 to 5 of every builder: the template loaded, the owner written.
    class TXMLDocuments *BeginBuild(const QString &Builder, const QString &FSRARID);
    QString EndBuild();
    QString CreateConfirm(const char *Builder, const QString &FSRARID, const QString &TTNRegId, bool Accept);
    QString CreateParameterQuery(const char *Builder, const char *Root, const QString &FSRARID, const QString &Name,
                                 const QString &Value);
    QString CreateRests(const char *Warehouse, const char *Shop, const QString &FSRARID, int Registr);

    template <class Root> void ParseWayBill34(TEGAISTTN &EGAISTTN, Root *WayBill, bool WithBase);

    TXMLDocument XMLDocument1;
    std::function<QDateTime()> m_clock;
    std::function<QString()> m_guid;
};
