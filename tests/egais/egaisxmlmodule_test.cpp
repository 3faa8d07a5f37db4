/*
 * Checks the texts that the XML data module writes, namely tickets, repeal papers, stock and
 * parameter queries, and how tickets and waybill acts are read. Outgoing texts are compared with
 * golden files or searched for single elements, often after xmllint has checked them. Numbered
 * documents draw on a counter kept in the settings, so those tests open a SettingsScope, and fix
 * sets the clock where dates are compared. Helper rules for dates, addresses and templates are
 * tested by direct static calls.
 */
#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include "../egais/bindings/plainxml.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/xmlgolden.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString Owner = QStringLiteral("030000000001");


// Gives the module a constant time, 14:07:09 on 5 March 2024. Call it before building: the time
// has seconds so that a test can see whether a document carries the full time or the date alone.
void fix(TEGAISXMLDataModule &module)
{
    module.SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
}

TEST(EGAISXMLModule, ConfirmTicketAgainstItsGoldenFile)
{
    kit::SettingsScope settings;
    // The ticket takes the next number and stores it: 18 becomes 19 for the first ticket and 20
    // for the second.
    settings.options().SetLastActNumber(18);
    TEGAISXMLDataModule module;
    fix(module);
    const QString text = module.CreateTTNConfirmTicket(Owner, "TEST-TTN-0000000001", true);
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_confirmticket.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    EXPECT_EQ(settings.options().LastActNumber(), 19);
    // A second run is a document of its own.
    const QString second = module.CreateTTNConfirmTicket(Owner, "OTHER", false);
    EXPECT_TRUE(second.contains("<wt:TicketNumber>20</wt:TicketNumber>"));
    EXPECT_TRUE(second.contains("<wt:IsConfirm>Rejected</wt:IsConfirm>"));
    // The module is used twice, so the first id must not show up in the second text, nor may a
    // second owner be added.
    EXPECT_FALSE(second.contains("TEST-TTN"));
    EXPECT_EQ(second.count("<ns:Owner>"), 1);
}

TEST(EGAISXMLModule, RepealConfirmationAndRequestAgainstGoldenFiles)
{
    // No number is set here, and the first paper gets 1. Confirmation and request share one
    // counter, so the request gets 2.
    kit::SettingsScope settings;
    TEGAISXMLDataModule module;
    fix(module);
    const QString confirm = module.CreateConfirmRepealWB(Owner, "TEST-TTN-0000000001", true);
    EXPECT_TRUE(confirm.contains("<wt:ConfirmNumber>1</wt:ConfirmNumber>")) << confirm.toStdString();
    // The confirmation carries the date alone, the request below the date with its time, both from
    // the same fixed clock.
    EXPECT_TRUE(confirm.contains("<wt:ConfirmDate>2024-03-05</wt:ConfirmDate>"));
    EXPECT_TRUE(confirm.contains(EgaisNamespace("ConfirmRepealWB")));
    const QString request = module.CreateTTNActRepealRequest(Owner, "TEST-TTN-0000000001");
    EXPECT_TRUE(request.contains("<qp:RequestNumber>2</qp:RequestNumber>")) << request.toStdString();
    EXPECT_TRUE(request.contains("<qp:RequestDate>2024-03-05T14:07:09</qp:RequestDate>"));
    EXPECT_TRUE(request.contains("<qp:ClientId>030000000001</qp:ClientId>"));
    EXPECT_EQ(kit::XmllintErrors(request.toUtf8()), QString());
    EXPECT_EQ(settings.options().LastActNumber(), 2);
}

TEST(EGAISXMLModule, TwoThreadsNeverShareATicketNumber)
{
    kit::SettingsScope settings;
    QStringList numbers[2];
    // Each thread has a module of its own and writes to its own list, so the counter in the
    // settings is what they compete for and the test needs no lock. Reading a number and storing
    // the next has to be one step, or two tickets could get the same number.
    auto work = [&numbers](int i) {
        TEGAISXMLDataModule module;
        for (int n = 0; n < 25; ++n) {
            const QString text = module.CreateTTNConfirmTicket(Owner, "R", true);
            // 17 is the length of the opening tag, which has 16 characters between and including
            // its first bracket and name, plus the closing bracket.
            const qsizetype a = text.indexOf("<wt:TicketNumber>") + 17;
            numbers[i] << text.mid(a, text.indexOf("</wt:TicketNumber>") - a);
        }
    };
    std::thread a(work, 0), b(work, 1);
    // Both threads must have ended before their lists are read.
    a.join();
    b.join();
    QSet<QString> all;
    for (const auto &list : numbers)
        for (const QString &n : list)
            all.insert(n);
    // Two threads of 25 tickets make 50 numbers. The set drops repeats, so one shared number would
    // give 49.
    EXPECT_EQ(all.size(), 50);
    EXPECT_EQ(settings.options().LastActNumber(), 50);
}

TEST(EGAISXMLModule, RestsRequestsByRegister)
{
    TEGAISXMLDataModule module;
    // Register 1 is the warehouse and 2 the shop, for the full and the mini request alike.
    const QString warehouse = module.CreateRestRequest(Owner, 1);
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_queryrests.xml"), warehouse.toUtf8());
    EXPECT_TRUE(module.CreateRestRequest(Owner, 2).contains("<QueryRestsShop_v2/>"));
    EXPECT_TRUE(module.CreateRestRequestMini(Owner, 1).contains("<QueryRests_Mini/>"));
    EXPECT_TRUE(module.CreateRestRequestMini(Owner, 2).contains("<QueryRestsShop_Mini/>"));
    // An unknown register does not raise: the result is an envelope with the owner and no document
    // in it.
    for (const QString &text : {module.CreateRestRequest(Owner, 3), module.CreateRestRequestMini(Owner, 0)}) {
        kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/empty_envelope.xml"), text.toUtf8());
        // The closing bracket in the searched text matters, as the root element Documents would
        // match without it.
        EXPECT_FALSE(text.contains("Document>"));
    }
}

TEST(EGAISXMLModule, TemplatesCarryTheirVersionAndDeclaration)
{
    EXPECT_FALSE(TEGAISXMLDataModule::TemplateText("CreateTTNAct").contains("Version"));
    EXPECT_FALSE(TEGAISXMLDataModule::TemplateText("CreateTTNAct2").contains("Version"));
    EXPECT_TRUE(TEGAISXMLDataModule::TemplateText("CreateActChargeOnShop").contains("Version=\"2.0\""));
    // Counts the templates that open with an XML declaration; startsWith yields a bool, so each
    // adds 0 or 1. Three of the six do. The total alone does not say which, but the next check
    // shows that CreateTTNAct4 is one without.
    int declared = 0;
    for (const char *b : {"CreateTTNAct4", "CreateQueryFormF1", "CreateRequestBalanceTransfer", "CreateActChargeOn",
                          "CreateTransferToShop", "CreateTTN4"})
        declared += TEGAISXMLDataModule::TemplateText(b).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(declared, 3);
    EXPECT_TRUE(TEGAISXMLDataModule::TemplateText("CreateTTNAct4").startsWith(
        "<ns:Documents Version=\"1.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns="));
    EXPECT_TRUE(TEGAISXMLDataModule::TemplateText("CreateTransferToShop").contains("<ns:Documents Version=\"1.0\" xmlns:ns="));
}

TEST(EGAISXMLModule, StripOptOutPrefix)
{
    // The cut is made before opt, so host, port and the slash go. Text without that part comes
    // back whole, and with two such parts the first one counts.
    EXPECT_EQ(TEGAISXMLDataModule::StripOptOutPrefix("http://127.0.0.1:8080/opt/out/WayBill_v4/17"), "opt/out/WayBill_v4/17");
    EXPECT_EQ(TEGAISXMLDataModule::StripOptOutPrefix("no prefix"), "no prefix");
    EXPECT_EQ(TEGAISXMLDataModule::StripOptOutPrefix("a/opt/out/b/opt/out/c"), "opt/out/b/opt/out/c");
}

TEST(EGAISXMLModule, DateRule)
{
    // An unusual earlier value, so that a failed read which wrote a zero or current date into the
    // target would be noticed.
    const QDateTime before(QDate(2000, 1, 1), QTime(1, 2, 3));
    // A date alone means midnight, and a space may stand in for the T. 30 February has the right
    // form but is no real day, so it fails like the empty and the dotted text, and the target
    // keeps its value.
    const struct {
        const char *text;
        bool ok;
        QDateTime value;
    } cases[] = {
        {"2024-03-05", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05T10:11:12", true, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))},
        {"2024-03-05 10:11:12.250", true, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 250))},
        {"2024-02-30", false, before},
        {"", false, before},
        {"05.03.2024", false, before},
    };
    for (const auto &c : cases) {
        QDateTime target = before;
        EXPECT_EQ(TEGAISXMLDataModule::TryReadDateTime(c.text, target), c.ok) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
    }
}

// Wraps the body of a ticket in an envelope with the ticket schema under the given prefix. The
// body is written without prefixes, and its texts must not contain a less-than sign, since that
// would be taken for a tag.
QString ticketText(const QString &prefix, const QString &body)
{
    QString b = body;
    // The first replacement puts the prefix after every opening bracket, which turns a closing
    // DocId into tc:/DocId. The second moves the slash back in front: /tc:DocId.
    b.replace("<", "<" + prefix + ":").replace("<" + prefix + ":/", "</" + prefix + ":");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:%2=\"%3\" Version=\"1.0\">"
                          "<ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner>"
                          "<ns:Document><ns:Ticket>%4</ns:Ticket></ns:Document></ns:Documents>\n")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), prefix, EgaisNamespace("Ticket"), b);
}

TEST(EGAISXMLModule, ParseTicketTellsTheTwoKindsApart)
{
    const QString head = "<TicketDate>2024-03-05T10:11:12</TicketDate><DocId>D1</DocId><RegID>R1</RegID><DocType>WAYBILL</DocType>";
    // The first kind nests an OperationResult inside an element of the same name, so the reader
    // must take the verdict from the inner one. The second kind has a Conclusion and leaves the
    // operation name empty. In both, Accepted gives true; Rejected gives false.
    const struct {
        QString body;
        const char *type;
        const char *text;
        bool result;
        const char *operation;
    } cases[] = {
        {head + "<OperationResult><OperationName>Confirm</OperationName><OperationResult>Accepted</OperationResult>"
                "<OperationComment>ok</OperationComment></OperationResult>",
         "OperationResult", "Accepted", true, "Confirm"},
        {head + "<OperationResult><OperationName>Confirm</OperationName><OperationResult>Rejected</OperationResult>"
                "</OperationResult>",
         "OperationResult", "Rejected", false, "Confirm"},
        {head + "<Result><Conclusion>Accepted</Conclusion><Comments>ok</Comments></Result>", "ResultConclusion", "Accepted",
         true, ""},
    };
    for (const auto &c : cases) {
        // The same bodies under two prefixes, so the outcome cannot depend on the one the sender
        // chose.
        for (const char *prefix : {"tc", "x"}) {
            TEGAISTicket ticket;
            ticket.DocType = 6;
            ticket.XML = ticketText(prefix, c.body);
            const QString stored = ticket.XML;
            ticket.Parse();
            EXPECT_TRUE(ticket.fParsed);
            EXPECT_EQ(ticket.TicketResultType, c.type);
            EXPECT_EQ(ticket.TicketResultText, c.text);
            EXPECT_EQ(ticket.TicketResult, c.result);
            EXPECT_EQ(ticket.OperationName, c.operation);
            EXPECT_EQ(ticket.DocNum, "D1");
            EXPECT_EQ(ticket.RegID, "R1");
            EXPECT_EQ(ticket.TicketType, "WAYBILL");
            EXPECT_EQ(ticket.DocDate, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
            EXPECT_EQ(ticket.XML, stored);
        }
    }
    // An OperationResult of another namespace is not EGAIS's result.
    TEGAISTicket foreign;
    // The foreign element comes first in the ticket. A reader that looked at local names alone
    // would pick the first kind; the Conclusion has to decide, and Rejected gives false.
    foreign.XML = ticketText("tc", head + "<Result><Conclusion>Rejected</Conclusion></Result>")
                      .replace("<ns:Ticket>", "<ns:Ticket><o:OperationResult xmlns:o=\"urn:other\"/>");
    foreign.Parse();
    EXPECT_EQ(foreign.TicketResultType, "ResultConclusion");
    EXPECT_FALSE(foreign.TicketResult);
}

TEST(EGAISXMLModule, MalformedTicketRaisesAndStaysUnparsed)
{
    TEGAISTicket ticket;
    ticket.XML = "<ns:Documents><broken>";
    EXPECT_ANY_THROW(ticket.Parse());
    EXPECT_FALSE(ticket.fParsed);
    // After the failure the text is still there as received, so it can be looked at or parsed
    // again.
    EXPECT_EQ(ticket.XML, "<ns:Documents><broken>");
}

} // namespace

namespace {

TEST(EGAISXMLModule, QueryFilterOneBcPerMarkEscaped)
{
    TEGAISRests rests;
    for (int r = 0; r < 2; ++r) {
        rests.Rows.push_back(std::make_unique<TEGAISRow>());
        rests.Rows.back()->AddMark("M" + QString::number(r), false, QDateTime(), "");
    }
    // Gives the second row a second mark, made of characters that XML reserves.
    rests.Rows[1]->AddMark("<x>&", false, QDateTime(), "");
    rests.Rows.push_back(std::make_unique<TEGAISRow>());
    rests.Rows.back()->AddMark("M0", false, QDateTime(), "");   // the same mark in another row stays
    TEGAISXMLDataModule module;
    const QString text = module.CreateQueryFilter("0300&00001", rests);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents Version=\"1.0\" xmlns=\""));
    // One element for each mark: M0, then M1 and the markup one, then M0 again, so 4 in total,
    // with M0 counted twice.
    EXPECT_EQ(text.count("<bc>"), 4);
    EXPECT_EQ(text.count("<bc>M0</bc>"), 2);
    EXPECT_TRUE(text.contains("<bc>&lt;x&gt;&amp;</bc>"));
    EXPECT_TRUE(text.contains("<ns:FSRAR_ID>0300&amp;00001</ns:FSRAR_ID>"));
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // The bc elements have no prefix, so they get their schema from the default namespace declared
    // on the root. Losing that declaration would leave the names the same but the namespace wrong.
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "bc"), QStringList(4, EgaisNamespace("QueryFilter")));
    // With no marks the filter element is still written, just empty.
    EXPECT_TRUE(module.CreateQueryFilter(Owner, TEGAISRests()).contains("<ns:QueryFilter></ns:QueryFilter>"));
}

TEST(EGAISXMLModule, NATTNQueryEscapesTheId)
{
    TEGAISXMLDataModule module;
    const QString text = module.CreateNATTNQuery(Owner);
    EXPECT_TRUE(text.contains("<qp:Name>КОД</qp:Name>"));
    EXPECT_TRUE(text.contains("<qp:Value>030000000001</qp:Value>"));
    EXPECT_TRUE(text.contains("<ns:FSRAR_ID>030000000001</ns:FSRAR_ID>"));
    // One entry in the list also means that there is one value element.
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "qp:Value"), QStringList(EgaisNamespace("QueryParameters")));
    // A value with markup stays one value instead of adding elements.
    const QString hostile = module.CreateNATTNQuery("1</qp:Value><qp:Name>X");
    EXPECT_EQ(hostile.count("<qp:Name>"), 1);
    EXPECT_TRUE(hostile.contains("1&lt;/qp:Value&gt;&lt;qp:Name&gt;X"));
}

TEST(EGAISXMLModule, WayBillAct4ReadBack)
{
    // The act number comes from the counter, which starts over here, so the act reads back as
    // number 1.
    kit::SettingsScope settings;
    TEGAISXMLDataModule module;
    fix(module);
    TEGAISTTN ttn;
    ttn.RegID = "TTN-9";
    TEGAISWayBillAct act;
    act.DocType = 15;
    act.Adres = "opt/out/WayBillAct_v4/1";
    // The module writes the act that is then parsed, so writer and reader are checked against each
    // other. False stands for a refusal and comes back as Rejected; the waybill contributes its
    // RegID and has no rows.
    act.XML = module.CreateTTNAct4(Owner, ttn, false);
    const QString stored = act.XML;
    act.Parse();
    EXPECT_EQ(act.XML, stored);
    EXPECT_EQ(act.OwnerRegId, Owner);
    EXPECT_EQ(act.RegID, "TTN-9");
    EXPECT_EQ(act.Status, "Rejected");
    EXPECT_FALSE(act.IsAccept());
    EXPECT_EQ(act.StatusText(), "Отклонена получателем");
    EXPECT_EQ(act.DocNum, "1");
    // The clock was set to 14:07:09, but the act carries the date alone and so reads back as
    // midnight.
    EXPECT_EQ(act.DocDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

} // namespace

namespace {

TEST(EGAISXMLModule, ParameterQueries)
{
    TEGAISXMLDataModule module;
    const QString clients = module.CreateContragentRequest(Owner, true, "7700000000");
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_queryclients_inn.xml"), clients.toUtf8());
    // The flag chooses the parameter name. For clients true searches by ИНН and false by СИО; for
    // products false means КОД. One module builds these texts in turn, so anything left from an
    // earlier query would show up in a later one.
    const struct {
        QString text;
        const char *root;
        const char *name;
    } cases[] = {
        {module.CreateContragentRequest(Owner, false, "V"), "QueryClients_v2", "СИО"},
        {module.CreateProductRequest(Owner, true, "V"), "QueryAP_v2", "ИНН"},
        {module.CreateProductRequest(Owner, false, "V"), "QueryAP_v2", "КОД"},
        {module.CreateRestBCodeQuery(Owner, "V"), "QueryRestBCode", "ФОРМА2"},
        {module.CreateFormBHistoryQuery(Owner, "V"), "QueryForm2History", "RFB"},
    };
    for (const auto &c : cases) {
        // Line breaks and indents are part of the expected text, so a change to the layout of the
        // template fails here even if the XML means the same.
        EXPECT_TRUE(c.text.contains(QStringLiteral("<ns:%1>\n      <qp:Parameters>\n        <qp:Parameter>\n          <qp:Name>%2</qp:Name>\n"
                                                   "          <qp:Value>V</qp:Value>")
                                        .arg(QLatin1String(c.root), QString::fromUtf8(c.name))))
            << c.text.toStdString();
        // A list of one: the query has a single value, and it lies in the parameter schema.
        EXPECT_EQ(plainxml::NamespacesOf(c.text.toUtf8(), "qp:Value"), QStringList(EgaisNamespace("QueryParameters")));
        EXPECT_EQ(kit::XmllintErrors(c.text.toUtf8()), QString());
    }
}

} // namespace
