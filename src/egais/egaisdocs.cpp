/*
 * Turns EGAIS XML into typed documents and answers questions about their rows, marks and sums.
 * Parse picks a TEGAISXMLDataModule reader by DocType or FormatVersion, and the reader fills the
 * document passed to it. Where a class keeps an fParsed flag, Parse sets it only after the reader
 * returns, so a throw leaves the document open to another try. TEGAISDOCList owns documents and
 * works across them, merging lists, correcting FSRARIDs, writing XML files and passing
 * registration ids from notices to waybills.
 */
#include "egais/egaisdocs.h"

#include "egais/egaisxmldatamodule.h"

#include "core/atomicfile.h"
#include "core/settings/options.h"

#include "core/datetimeutils.h"

#include <QDir>
#include <algorithm>
#include <typeinfo>
#include <stdexcept>

namespace {

// DocType is only a number, so the class behind it is checked at run time: a mismatch throws
// std::bad_cast.
template <class T>
T &as(TEGAISDOC &doc)
{
    auto *typed = dynamic_cast<T *>(&doc);
    if (!typed)
        throw std::bad_cast();
    return *typed;
}

} // namespace

// ---- TEGAISRests

bool TEGAISRests::Parse()
{
    if (fParsed || XML.isEmpty())
        return true;
    TEGAISXMLDataModule module;
    // DocType must be set before the call, since it picks the reader. These four types run without
    // the row rollback that the default branch gives the others.
    switch (DocType) {
    case 5: module.ParseRests(*this); break;
    case 17: module.ParseRestsShop(*this); break;
    case 37: module.ParseRestsMini(*this); break;
    case 38: module.ParseRestsShopMini(*this); break;
    default: {
        // These readers append: a failed parse takes its rows back, so the
        // document stays as it was and a retry adds nothing twice.
        const size_t before = Rows.size();
        try {
            parseAppending(module);
        } catch (...) {
            Rows.resize(before);
            throw;
        }
        break;
    }
    }
    fParsed = true;
    return true;
}

void TEGAISRests::parseAppending(TEGAISXMLDataModule &module)
{
    switch (DocType) {
    case 11: module.ParseActWriteOff(*this); break;
    case 13: module.ParseActChargeOn(*this); break;
    case 18: module.ParseActChargeOnShop(*this); break;
    case 19: module.ParseActWriteOffShop(*this); break;
    case 20: module.ParseTranferToShop(*this); break;
    case 21: module.ParseTranferFromShop(*this); break;
    case 33: module.ParseActFixBarCode(*this); break;
    case 29: module.ParseReplyRestBCode(*this); break;
    case 36: module.ParseReplyForm1(*this); break;
    case 41: module.ParseReplyFilter(*this); break;
    // A type with no reader, such as 32, adds no rows, yet Parse still marks the document as
    // parsed.
    default:
        break;
    }
}

void TEGAISRests::Assign(const TEGAISRests &Source)
{
    TEGAISDOC::Assign(Source);
    fParsed = Source.fParsed;
    Registr = Source.Registr;
    OperationType = Source.OperationType;
    ActWiteOffNumber = Source.ActWiteOffNumber;
    DocType = Source.DocType;
    Rows.clear();
    for (const auto &row : Source.Rows) {
        // Each row becomes a new object owned by this document, made as a plain TEGAISRow even
        // when the source row is of a derived class.
        Rows.push_back(std::make_unique<TEGAISRow>());
        Rows.back()->Assign(*row);
    }
}

bool TEGAISRests::isMarkPresent(const QString &Code) const
{
    for (const auto &row : Rows)
        if (row->isMarkPresent(Code))
            return true;
    return false;
}

bool TEGAISRests::itsBoxCode(const QString &BoxCode) const
{
    // An empty code would match any mark whose BoxId is empty, so it is refused before the search.
    if (BoxCode.isEmpty())
        return false;
    for (const auto &row : Rows)
        for (const auto &mark : row->Marks())
            if (mark->BoxId == BoxCode)
                return true;
    return false;
}

bool TEGAISRests::isMarkInBox(const QString &Code, const QString &BoxCode) const
{
    for (const auto &row : Rows)
        for (const auto &mark : row->Marks())
            if (mark->Mark == Code && mark->BoxId == BoxCode)
                return true;
    return false;
}

int TEGAISRests::CheckedMarks() const
{
    int n = 0;
    for (const auto &row : Rows)
        n += row->CheckedMarks();
    return n;
}

int TEGAISRests::MarksCount() const
{
    int n = 0;
    for (const auto &row : Rows)
        n += int(row->Marks().size());
    return n;
}

// Gives the quantity of the first row matching both codes, not a sum: with matching rows of 5 and
// 3 the result is 5. A 0 means either no such row or a row of zero quantity.
double TEGAISRests::GetProductQuantity(const QString &AlcCod, const QString &BRegID) const
{
    for (const auto &row : Rows)
        if (row->Product.AlcCod == AlcCod && row->BRegID == BRegID)
            return row->Quantity;
    return 0;
}

Currency TEGAISRests::Summa() const
{
    Currency sum;
    for (const auto &row : Rows)
        sum += row->Summa();
    return sum;
}

double TEGAISRests::Quantity() const
{
    double sum = 0;
    for (const auto &row : Rows)
        sum += row->Quantity;
    return sum;
}

// ---- TEGAISTTN

bool TEGAISTTN::Parse()
{
    if (fParsed || XML.isEmpty())
        return true;
    TEGAISXMLDataModule module;
    switch (FormatVersion()) {
    case 1: module.ParseTTN(*this); break;
    case 2: module.ParseTTN2(*this); break;
    case 3: module.ParseTTN3(*this); break;
    default: module.ParseTTN4(*this); break;
    }
    fParsed = true;
    return true;
}

// Clears the flag so that Parse runs its reader again; with empty XML nothing is read and the flag
// stays false.
bool TEGAISTTN::ReParse()
{
    fParsed = false;
    return Parse();
}

void TEGAISTTN::Assign(const TEGAISTTN &Source)
{
    TEGAISDOC::Assign(Source);
    // The copy counts as unparsed although its rows are filled below: a later Parse reads its XML
    // again, or keeps the copied rows when XML is empty.
    fParsed = false;
    TTNActStatus = Source.TTNActStatus;
    EGAISStatus = Source.EGAISStatus;
    Shipper.Assign(Source.Shipper);
    Consignee.Assign(Source.Consignee);
    TRANSPORT_TYPE = Source.TRANSPORT_TYPE;
    TRANSPORT_REGNUMBER = Source.TRANSPORT_REGNUMBER;
    Notes = Source.Notes;
    Accepted = Source.Accepted;
    Rows.clear();
    for (const auto &src : Source.Rows) {
        // The row is built from the fields listed here, not with TEGAISRow::Assign; the source
        // row's marks are not among them.
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = src->Identity;
        row->Product.Assign(src->Product);
        row->SetChecked(src->Checked());
        row->RealQuantity = src->RealQuantity;
        row->Quantity = src->Quantity;
        row->Price = src->Price;
        row->ARegID = src->ARegID;
        row->BRegID = src->BRegID;
        row->WithMarks = src->WithMarks;
        Rows.push_back(std::move(row));
    }
}

// A RealQuantity of -1 or less takes no part in the comparison. With Quantity 10, a RealQuantity
// of 8 is a change, while 10 or -1 is not.
bool TEGAISTTN::HasChanges() const
{
    for (const auto &row : Rows)
        if (row->RealQuantity > -1 && row->RealQuantity != row->Quantity)
            return true;
    return false;
}

bool TEGAISTTN::HasPositiveChanges() const
{
    for (const auto &row : Rows)
        if (row->RealQuantity != 0)
            return true;
    return false;
}

// Only a RealQuantity that differs from Quantity must be backed by scans, and only on rows
// WithMarks: Quantity 10 and RealQuantity 8 need 8 checked marks, and 7 fails. Rows taken in full,
// or at 0 or below, pass whatever their marks.
bool TEGAISTTN::CheckRows() const
{
    for (const auto &row : Rows)
        if (row->WithMarks && row->RealQuantity > 0 && row->RealQuantity != row->Quantity
            && row->RealQuantity != row->CheckedMarks())
            return false;
    return true;
}

Currency TEGAISTTN::GetSumma() const
{
    return Summa();
}

double TEGAISTTN::GetQuantity() const
{
    return Quantity();
}

double TEGAISTTN::GetDalQuantity() const
{
    double sum = 0;
    for (const auto &row : Rows)
        sum += row->QuantityInDal();
    return sum;
}

// The count of checked marks replaces RealQuantity on rows of marked products: on all of them
// under NeedCheckTTN, on those WithMarks when only NeedCheckTTNNewMarks is on. With both options
// off nothing changes.
void TEGAISTTN::FillRowsRealQuantity()
{
    const bool all = Options->NeedCheckTTN();
    const bool newMarks = Options->NeedCheckTTNNewMarks();
    for (const auto &row : Rows)
        if (row->Product.isMarked() && (all || (newMarks && row->WithMarks)))
            row->RealQuantity = row->CheckedMarks();
}

bool TEGAISTTN::Checked() const
{
    const bool all = Options->NeedCheckTTN();
    const bool newMarks = Options->NeedCheckTTNNewMarks();
    for (const auto &row : Rows) {
        // NeedCheckTTN demands that every row be checked. Without it only rows WithMarks need it,
        // and only while NeedCheckTTNNewMarks is on; with both off any waybill passes.
        const bool noCheck = !all && (!row->WithMarks || !newMarks);
        if (!row->Checked() && !noCheck)
            return false;
    }
    return true;
}

// ---- TEGAISInformB

bool TEGAISInformB::Parse()
{
    if (fParsed || XML.isEmpty())
        return true;
    TEGAISXMLDataModule module;
    if (FormatVersion() == 1)
        module.ParseInformB(*this);
    else
        module.ParseInformB2(*this);
    fParsed = true;
    return true;
}

void TEGAISInformB::Assign(const TEGAISInformB &Source)
{
    TEGAISDOC::Assign(Source);
    fParsed = false;
    // Shipper and Rows are not copied from the source but come from this call, so with empty XML
    // neither is filled.
    Parse();
}

// ---- TEGAISWayBillAct

bool TEGAISWayBillAct::Parse()
{
    if (XML.isEmpty())
        return true;
    TEGAISXMLDataModule module;
    switch (FormatVersion()) {
    case 1: module.ParseWayBillAct(*this); break;
    case 2: module.ParseWayBillAct2(*this); break;
    case 3: module.ParseWayBillAct3(*this); break;
    default: module.ParseWayBillAct4(*this); break;
    }
    return true;
}

bool TEGAISWayBillAct::IsAccept() const
{
    return Status == QLatin1String("Accepted") || Status == QLatin1String("Differences");
}

QString TEGAISWayBillAct::StatusText() const
{
    if (Status == QLatin1String("Accepted"))
        return QStringLiteral("Подтверждена получателем");
    if (Status == QLatin1String("Differences"))
        return QStringLiteral("Подтверждена получателем с расхождениями");
    // Every other status ends here, an empty one included, so an act not yet parsed also reads as
    // rejected.
    return QStringLiteral("Отклонена получателем");
}

// ---- TEGAISTicket

bool TEGAISTicket::Parse()
{
    if (fParsed || XML.isEmpty())
        return true;
    TEGAISXMLDataModule module;
    module.ParseTicket(*this);
    fParsed = true;
    return true;
}

void TEGAISTicket::Assign(const TEGAISTicket &Source)
{
    TEGAISDOC::Assign(Source);
    // The flag is copied as it is, so Parse on a parsed copy returns early; a new field filled by
    // ParseTicket must therefore be added to this list.
    fParsed = Source.fParsed;
    DocDate = Source.DocDate;
    RegID = Source.RegID;
    TicketType = Source.TicketType;
    TicketResult = Source.TicketResult;
    OperationName = Source.OperationName;
    TicketResultType = Source.TicketResultType;
    TicketResultText = Source.TicketResultText;
}

// ---- replies

bool TEGAISReplyAP::Parse()
{
    TEGAISXMLDataModule module;
    module.ParseProductList(*this);
    return true;
}

bool TEGAISReplyClient::Parse()
{
    TEGAISXMLDataModule module;
    module.ParseContragentList(*this);
    return true;
}

// ---- TEGAISDOCList

TEGAISDOCList::TEGAISDOCList() : FromDate(DateTimeUtils::zeroDateTime()), ToDate(DateTimeUtils::zeroDateTime()) {}

// A document counts as present when DocType, Adres and replyId all agree; its other content is not
// compared. Duplicates within Other are copied once. This list grows only after the loop, so a
// std::bad_cast on the way leaves it unchanged.
void TEGAISDOCList::Combine(const TEGAISDOCList &Other)
{
    // Copies go to a side list so that combining a list with itself sees only the originals.
    std::vector<TEGAISDOCPtr> added;
    for (const auto &doc : Other) {
        const auto same = [&doc](const TEGAISDOCPtr &mine) {
            return mine->DocType == doc->DocType && mine->Adres == doc->Adres && mine->replyId == doc->replyId;
        };
        if (std::any_of(begin(), end(), same) || std::any_of(added.begin(), added.end(), same))
            continue;
        TEGAISDOCPtr copy;
        // Assign is not virtual, so a class with results of its own needs a case here; the default
        // carries over only what TEGAISDOC::Assign copies.
        switch (doc->DocType) {
        case 0: {
            auto ttn = std::make_unique<TEGAISTTN>();
            ttn->Assign(as<TEGAISTTN>(*doc));
            copy = std::move(ttn);
            break;
        }
        case 8: {
            auto informB = std::make_unique<TEGAISInformB>();
            informB->Assign(as<TEGAISInformB>(*doc));
            copy = std::move(informB);
            break;
        }
        case 6: {
            auto ticket = std::make_unique<TEGAISTicket>();
            ticket->Assign(as<TEGAISTicket>(*doc));
            copy = std::move(ticket);
            break;
        }
        default:
            copy = std::make_unique<TEGAISDOC>();
            copy->Assign(*doc);
            break;
        }
        added.push_back(std::move(copy));
    }
    for (auto &doc : added)
        push_back(std::move(doc));
}

// A waybill whose consignee has a ClientRegId other than the given FSRARID takes that id as its
// own FSRARID. Documents of any type that share its RegID follow it.
void TEGAISDOCList::CheckAndRepairFSRARID(const QString &FSRARID)
{
    for (const auto &doc : *this) {
        auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get());
        if (!ttn || ttn->Consignee.ClientRegId.isEmpty() || ttn->Consignee.ClientRegId == FSRARID)
            continue;
        const QString target = ttn->Consignee.ClientRegId;
        // A waybill not yet registered identifies no other document: it moves alone.
        ttn->FSRARID = target;
        if (ttn->RegID.isEmpty())
            continue;
        for (const auto &other : *this)
            if (other->RegID == ttn->RegID)
                other->FSRARID = target;
    }
}

// A std::exception concerns one document only: it is recorded in Failed with the reason and the
// loop goes on to the next.
TEGAISDOCSaveResult TEGAISDOCList::SaveXML(const QString &Folder) const
{
    TEGAISDOCSaveResult result;
    for (const auto &doc : *this) {
        const QString base = doc->XMLBaseFileName();
        const QString name = base.isEmpty() ? doc->Name() : base;
        try {
            if (base.isEmpty())
                throw std::runtime_error("нет имени файла");
            const QString xml = doc->StoredXML();
            if (xml.isEmpty())
                throw std::runtime_error(QStringLiteral("нет XML ни в базе, ни в файле %1").arg(doc->GetXMLFileName()).toStdString());
            AtomicFile::save(QDir(Folder).filePath(base), xml.toUtf8());
            ++result.Written;
        } catch (const std::exception &e) {
            result.Failed << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return result;
}

// Pairs each waybill lacking a RegID with the first unused notice in this list that has the same
// number, date, shipper and row count. Both are parsed before the comparison, because the readers
// supply the values compared.
void TEGAISDOCList::FillTTNRegID()
{
    for (const auto &doc : *this) {
        if (doc->DocType != 0 && doc->DocType != 14)
            continue;
        auto &ttn = as<TEGAISTTN>(*doc);
        if (!ttn.RegID.isEmpty())
            continue;
        ttn.Parse();
        if (ttn.DocNum.isEmpty())
            continue;
        for (const auto &other : *this) {
            if (other->DocType != 8 || other->TTNCod != 0)
                continue;
            auto &notice = as<TEGAISInformB>(*other);
            notice.Parse();
            if (notice.DocNum != ttn.DocNum || notice.DocDate != ttn.DocDate
                || notice.Shipper.ClientRegId != ttn.Shipper.ClientRegId || notice.Rows.size() != ttn.Rows.size())
                continue;
            ttn.RegID = notice.RegID;
            // Rows are paired by Identity, not by position; a waybill row without a partner keeps
            // its BRegID and BottlingDate.
            for (const auto &noticeRow : notice.Rows)
                for (const auto &row : ttn.Rows)
                    if (row->Identity == noticeRow->Identity) {
                        row->BRegID = noticeRow->BRegID;
                        row->BottlingDate = noticeRow->BottlingDate;
                        break;
                    }
            // Takes the notice out of the search: if two waybills match it, the first in list
            // order gets it and the second needs another notice.
            notice.TTNCod = 1;
            break;
        }
    }
}

namespace {

// Several codes share one class, so the class alone does not tell them apart. An unlisted code
// gets a plain TEGAISDOC, whose Parse reads nothing.
TEGAISDOCPtr newDocOfType(int DocType)
{
    switch (DocType) {
    case 0: case 14: return std::make_unique<TEGAISTTN>();
    case 1: case 15: return std::make_unique<TEGAISWayBillAct>();
    case 3: return std::make_unique<TEGAISReplyClient>();
    case 4: return std::make_unique<TEGAISReplyAP>();
    case 6: return std::make_unique<TEGAISTicket>();
    case 8: return std::make_unique<TEGAISInformB>();
    case 5: case 11: case 13: case 17: case 18: case 19: case 20: case 21: case 29: case 32: case 36: case 37: case 38:
    case 41: return std::make_unique<TEGAISRests>();
    default: return std::make_unique<TEGAISDOC>();
    }
}

} // namespace

TEGAISDOCPtr CreateEGAISDocByType(int DocType)
{
    TEGAISDOCPtr doc = newDocOfType(DocType);
    // TEGAISRests::Parse selects its reader by this value; without it a document of type 5 would
    // not reach ParseRests.
    doc->DocType = DocType;
    return doc;
}
