#pragma once

#include "core/currency.h"
#include "egais/egaiscontragent.h"
#include "egais/egaisdoc.h"
#include "egais/egaisenums.h"
#include "egais/egaisproduct.h"
#include "egais/egaisrow.h"

#include <QStringList>

class TEGAISXMLDataModule;

// The document family below TEGAISDOC; each parse makes its own XML module.

// A document of rows (rests, acts, replies of marks).
class TEGAISRests : public TEGAISDOC {
public:
    bool Parse() override;
    void Assign(const TEGAISRests &Source);

    bool isMarkPresent(const QString &Code) const;
    bool itsBoxCode(const QString &BoxCode) const;
    bool isMarkInBox(const QString &Code, const QString &BoxCode) const;
    int CheckedMarks() const;
    int MarksCount() const;
    double GetProductQuantity(const QString &AlcCod, const QString &BRegID) const;
    Currency Summa() const;
    double Quantity() const;

    bool fParsed = false;
    TEGAISRowList Rows;
    int Registr = 0;
    QString OperationType;
    QString ActWiteOffNumber;

private:
    void parseAppending(TEGAISXMLDataModule &module);
};

// The view of a document whose marks are checked by scanner.
class ITTN {
public:
    virtual int CheckedMarks() const = 0;
    virtual int MarksCount() const = 0;
    virtual bool isMarkPresent(const QString &Code) const = 0;

protected:
    ~ITTN() = default;
};

// A waybill of formats 1 to 4.
class TEGAISTTN : public TEGAISRests, public ITTN {
public:
    bool Parse() override;
    bool ReParse();
    void Assign(const TEGAISTTN &Source);

    bool Parsed() const { return fParsed; }
    bool HasChanges() const;
    bool HasPositiveChanges() const;
    bool CheckRows() const;
    Currency GetSumma() const;
    double GetQuantity() const;
    double GetDalQuantity() const;
    void FillRowsRealQuantity();
    bool Checked() const;

    int CheckedMarks() const override { return TEGAISRests::CheckedMarks(); }
    int MarksCount() const override { return TEGAISRests::MarksCount(); }
    bool isMarkPresent(const QString &Code) const override { return TEGAISRests::isMarkPresent(Code); }

    bool fParsed = false;   // the waybill's own flag
    TEGAISActStatus TTNActStatus = TEGAISActStatus::New;
    TEGAISStatus EGAISStatus = TEGAISStatus::Nothing;
    QString Type_;
    QString UnitType;
    TEGAISContragent Shipper;
    TEGAISContragent Consignee;
    QString LoadPoint;
    QString UnLoadPoint;
    QString Notes;   // the waybill's own note; hides the document's (TEGAISDOC::Notes)
    QString BASE;
    bool Accepted = false;
    Currency DocSumma;
    QString TRANSPORT_TYPE;
    QString TRANSPORT_REGNUMBER;
};

// A Form B notice of a waybill.
class TEGAISInformB : public TEGAISRests {
public:
    bool Parse() override;
    // The copy is read again from its XML.
    void Assign(const TEGAISInformB &Source);

    bool fParsed = false;
    TEGAISContragent Shipper;
};

// The consignee's act on a waybill; parsed again on every call.
class TEGAISWayBillAct : public TEGAISRests {
public:
    bool Parse() override;
    bool IsAccept() const;
    QString StatusText() const;

    QString Status;
    QString OwnerRegId;
    QString Note;
};

// An EGAIS inventory.
class TEGAISInvent : public TEGAISRests {
public:
    TEGAISInvent() { DocType = 30; }

    bool ActChargeOnSended = false;
    bool ActWriteOffSended = false;
    bool ActWriteOffReg1Sended = false;
    int ActChargeOnCod = 0;
    int ActWriteOffCod = 0;
    int ActWriteOffReg1Cod = 0;
    QString ApCode;
    bool InvertFilter = false;
    int WeightFilter = 0;
    bool Accepted = false;
    bool QueryBotlingDate = false;
    std::vector<std::unique_ptr<TEGAISInventMovementRow>> MovementRows;
};

// A ticket of EGAIS or the UTM for a sent document.
class TEGAISTicket : public TEGAISDOC {
public:
    bool Parse() override;
    // Copies the parse results too, so a copy marked parsed is whole.
    void Assign(const TEGAISTicket &Source);

    bool fParsed = false;
    QString OperationName;
    QString TicketResultType;
    QString TicketType;
    bool TicketResult = false;
    QString TicketResultText;
};

// A product reference reply.
class TEGAISReplyAP : public TEGAISDOC {
public:
    bool Parse() override;
    TEGAISProductList ProductList;
};

// An organisation reference reply.
class TEGAISReplyClient : public TEGAISDOC {
public:
    bool Parse() override;
    TEGAISContragentList ContragentList;
};

// A query about an unreadable mark.
class TEGAISQueryBarcode : public TEGAISDOC {
public:
    QString MarkType;
    QString Rank;
    QString Number;
    QString Barcode;
    QString EGAISResult;
};

// What a save of a list into a folder did: how many files were written and,
// for each document that was not, its name and why.
struct TEGAISDOCSaveResult {
    int Written = 0;
    QStringList Failed;
};

// The owning list in which fetches and loads deliver documents.
class TEGAISDOCList : public std::vector<TEGAISDOCPtr> {
public:
    TEGAISDOCList();
    // Appends copies of the other list's documents this one lacks.
    void Combine(const TEGAISDOCList &Other);
    void CheckAndRepairFSRARID(const QString &FSRARID);
    // Every document's XML, taken from its stored file when the record holds none.
    TEGAISDOCSaveResult SaveXML(const QString &Folder) const;
    // Registration ids of waybills from their Form B notices.
    void FillTTNRegID();

    QDateTime FromDate;
    QDateTime ToDate;
};

// The class a document of a type code is held in when loaded from the database.
TEGAISDOCPtr CreateEGAISDocByType(int DocType);
