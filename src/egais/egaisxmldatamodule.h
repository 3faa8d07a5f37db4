#pragma once

#include "core/xml/xmldocument.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TEGAISContragent;
class TEGAISDOC;
class TEGAISDOCList;
class TEGAISQueryBarcode;
class TEGAISReplyAP;
class TEGAISReplyClient;
class TXMLOrgInfo_oref;
class TXMLOrgInfoEx_oref;
class TXMLProductInfo_pref;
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
    void ParseWayBillAct(TEGAISWayBillAct &WayBillAct);
    void ParseWayBillAct2(TEGAISWayBillAct &WayBillAct);
    void ParseWayBillAct3(TEGAISWayBillAct &WayBillAct);
    QString CreateResendDoc(const QString &FSRARID, const TEGAISTTN &EGAISTTN);
    // The unanswered waybills into aDocList (cleared first).
    bool ParseReplyNATTN(TEGAISDOC &aDoc, TEGAISDOCList &aDocList);

    // ---- parameter queries of the references, Form B rests and history
    QString CreateContragentRequest(const QString &FSRARID, bool isINN, const QString &INN);
    QString CreateProductRequest(const QString &FSRARID, bool isINN, const QString &INN);
    QString CreateRestBCodeQuery(const QString &FSRARID, const QString &Inform2RegId);
    QString CreateFormBHistoryQuery(const QString &FSRARID, const QString &Inform2RegId);

    // Movements of a Form B; a quantity or date that does not read stays 0.
    bool ParseReplyFormBHistory(TEGAISRests &aDoc);

    QString CreateQueryBarcode(const QString &FSRARID, const TEGAISQueryBarcode &QueryBarcode);
    QString CreateInfoVersionTTN(const QString &FSRARID);
    // Text-built: every value goes in escaped.
    QString CreateQueryFormF1(const QString &FSRARID, const QString &Form1);
    // Numbered LastActNumber + 1; the counter is not changed.
    QString CreateRequestBalanceTransfer(const QString &FSRARID, const QString &RecipientFSRARID);
    void ParseContragentList(TEGAISReplyClient &EGAISReplyClient);
    void ParseProductList(TEGAISReplyAP &EGAISReplyAP);
    bool ParseReplyBarcode(TEGAISDOC &aDoc, TEGAISDOCList &aDocList);
    bool ParseReplyForm1(TEGAISRests &aDoc);
    void ParseReplyRestBCode(TEGAISRests &aRests);
    // Walks the reply by local names; without a Document nothing changes.
    void ParseReplyFilter(TEGAISRests &EGAISRests);

    // ---- mark status query: one bc per mark, duplicates kept
    QString CreateQueryFilter(const QString &FSRARID, const TEGAISRests &aRests);

    // ---- incoming waybills and Form B notices
    void ParseTTN3(TEGAISTTN &EGAISTTN);
    void ParseTTN4(TEGAISTTN &EGAISTTN);
    void ParseInformB2(TEGAISInformB &EGAISInformB);
    void ParseTTN(TEGAISTTN &EGAISTTN);
    void ParseTTN2(TEGAISTTN &EGAISTTN);
    void ParseInformB(TEGAISInformB &EGAISInformB);
    void ParseTTNHistoryF2Reg(TEGAISDOC &aDoc);

    // ---- organisation and product blocks (format 2)
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent);
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfoRus_v2_oref2 *XMLContragent);
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfoReply_v2_oref2 *XMLContragent);
    void ParceProduct(TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct);
    void ParceProduct(TEGAISProduct &Product, TXMLProductInfoReply_v2_pref2 *XMLProduct);

    void unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent);
    void unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfoRus_v2_oref2 *XMLContragent);
    void unParceProduct(const TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct);

    // ---- organisation and product blocks (format 1)
    void ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfo_oref *XMLContragent);
    void ParseContragentEx(TEGAISContragent &Contragent, TXMLOrgInfoEx_oref *XMLContragent);
    void unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfo_oref *XMLContragent);
    void ParceProduct(TEGAISProduct &Product, TXMLProductInfo_pref *XMLProduct);
    void unParceProduct(const TEGAISProduct &Product, TXMLProductInfo_pref *XMLProduct);

    // ---- outgoing waybills and acts
    QString CreateTTN4(const QString &FSRARID, const TEGAISTTN &aTTN);
    // Header/Date and ShippingDate of a format-3 or format-4 text.
    void SetTTNXMLDate(const QDateTime &aDate, QString &aXML);
    QString CreateTTNAct4(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept);
    QString CreateTTN(const QString &FSRARID, const TEGAISTTN &aTTN);
    QString CreateTTN2(const QString &FSRARID, const TEGAISTTN &aTTN);
    QString CreateTTN3(const QString &FSRARID, const TEGAISTTN &aTTN);
    QString CreateTTNAct(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept);
    QString CreateTTNAct2(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept);
    QString CreateTTNAct3(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept);

    // ---- stock acts: write-off, charge-on, transfers, mark fixation
    QString CreateActWriteOff(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateActWriteOffShop(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateActChargeOn(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateActChargeOnShop(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateTransferToShop(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateTransferFromShop(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateActFixBarCode(const QString &FSRARID, const TEGAISRests &Doc);
    QString CreateActUnFixBarCode(const QString &FSRARID, const TEGAISRests &Doc);
    // Numbered LastActNumber + 1; the counter is not changed.
    QString CreateRequestRepealAWO(const QString &FSRARID, const QString &AWORegId);
    // Rows are appended to what Doc holds.
    bool ParseActWriteOff(TEGAISRests &Doc);
    bool ParseActWriteOffShop(TEGAISRests &Doc);
    bool ParseActChargeOn(TEGAISRests &Doc);
    bool ParseActChargeOnShop(TEGAISRests &Doc);
    bool ParseTranferToShop(TEGAISRests &Doc);
    bool ParseTranferFromShop(TEGAISRests &Doc);
    bool ParseActFixBarCode(TEGAISRests &Doc);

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
    template <class Root> void ParseWayBill12(TEGAISTTN &EGAISTTN, Root *WayBill, int Format);
    template <class Act> void FillAct(Act *act, const TEGAISTTN &EGAISTTN, bool Accept, bool WithMarks);

    TXMLDocument XMLDocument1;
    std::function<QDateTime()> m_clock;
    std::function<QString()> m_guid;
};
