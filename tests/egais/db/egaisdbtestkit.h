/*
 * Gives the EGAIS database tests a fixture and builders for their input. EgaisDBTest brings up a
 * connected module on a fresh database and records the log; tests reach the tables through edb()
 * and count(), and the log through logged(). The free functions make tickets and rests replies as
 * XML, and waybills as ready objects that can be saved without parsing. The builders derive ids
 * from their arguments, so tests can predict the stored values.
 */
#pragma once

#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/db/connectiondefs.h"
#include "core/db/sqltext.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/dbegaistables.h"
#include "kit/dbfixture.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QMutex>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace egaisdbtest {

// A connected EGAIS database module on a fresh database of the dialect,
// the schema made by the start-up path; the log recorded.
class EgaisDBTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        // Taken before anything reads or changes the options and released last in TearDown, so
        // what a test sets there does not reach the next one.
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that method. Without this
        // check the module would go on to connect to a database that was not prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Installed before ConnectDB, so that messages from building the schema are recorded too.
        // The lock allows for logging from another thread.
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            QMutexLocker lock(&logMutex);
            log.push_back({level, message, tag});
        });
        egais = std::make_unique<TDBEGAISDataModule>();
        egais->ConnectDB(true);
    }
    void TearDown() override
    {
        // The observer holds this, so it goes first, before the members it writes to. The module
        // is then closed before the base fixture takes the database away. After a skipped SetUp
        // egais is null and the reset does nothing.
        SetLogObserver(nullptr);
        egais.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }

    db::Connection &edb() { return egais->Database; }
    // Reads the first value of a query as an integer, so tests also use it for keys and status
    // columns.
    int count(const QString &sql)
    {
        return edb().query(sql).scalar().toInt();
    }
    // The tag must match exactly and the part may stand anywhere in the message. An empty part
    // matches any text, so a false result then means that nothing at all was logged under the tag.
    bool logged(const QString &tag, const QString &part)
    {
        QMutexLocker lock(&logMutex);
        for (const auto &l : log)
            if (l.tag == tag && l.message.contains(part))
                return true;
        return false;
    }
    // A trigger that refuses every new party row.
    void failPartyInserts()
    {
        if (isPostgres())
            edb().execScript("create function refuse_party() returns trigger language plpgsql as $$ begin "
                             "raise exception 'Партия отклонена'; end $$;"
                             "create trigger refuse_party before insert on Party for each row execute function refuse_party();");
        else
            edb().execScript("create trigger refuse_party before insert on Party begin select raise(abort, 'Партия отклонена'); end;");
    }

    struct Line {
        TLogType level;
        QString message, tag;
    };
    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TDBEGAISDataModule> egais;
    QMutex logMutex;
    std::vector<Line> log;
};

inline QString ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

// A ticket of the given document type with an operation result.
inline QString ticketXML(const QString &regId, const QString &docType, bool accepted, const QString &operation = "Confirm")
{
    // The arguments go in as they are, without XML escaping, so they must not contain & or <. All
    // six are replaced in one pass, so a percent sign in an id is not taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:tc=\"%2\" Version=\"1.0\">"
                          "<ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner><ns:Document><ns:Ticket>"
                          "<tc:TicketDate>2024-03-05T10:11:12</tc:TicketDate><tc:DocId>D1</tc:DocId><tc:RegID>%3</tc:RegID>"
                          "<tc:DocType>%4</tc:DocType><tc:OperationResult><tc:OperationName>%5</tc:OperationName>"
                          "<tc:OperationResult>%6</tc:OperationResult></tc:OperationResult></ns:Ticket></ns:Document></ns:Documents>\n")
        .arg(ns("WB_DOC_SINGLE_01"), ns("Ticket"), regId, docType, operation, accepted ? "Accepted" : "Rejected");
}

// A full warehouse rests reply of the given positions (alcohol code, quantity).
inline QString restsXML(const QString &date, const std::vector<std::pair<QString, double>> &positions,
                        const QString &unitType = "Packed")
{
    QString out;
    int i = 0;
    // Positions are numbered from 0, so the second one gets the form ids FA-1 and FB-1 whatever
    // its alcohol code.
    for (const auto &[alc, quantity] : positions) {
        // Chained arg() calls fill the lowest number still open: the quantity takes %1, the
        // counter both places of %2, and the last call %3 and %4. Reordering the calls would mix
        // up the fields.
        out += QStringLiteral("<rst:StockPosition><rst:Quantity>%1</rst:Quantity><rst:InformF1RegId>FA-%2</rst:InformF1RegId>"
                              "<rst:InformF2RegId>FB-%2</rst:InformF2RegId><rst:Product><p:UnitType>%4</p:UnitType>"
                              "<p:FullName>Вино %3</p:FullName><p:AlcCode>%3</p:AlcCode><p:ProductVCode>200</p:ProductVCode>"
                              "<p:Producer><o:UL><o:ClientRegId>PR1</o:ClientRegId><o:FullName>Завод</o:FullName></o:UL></p:Producer>"
                              "</rst:Product></rst:StockPosition>")
                   .arg(quantity)
                   .arg(i++)
                   .arg(alc, unitType);
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:p=\"%3\" "
                          "xmlns:o=\"%4\" Version=\"1.0\"><ns:Document><ns:ReplyRests_v2><rst:RestsDate>%5</rst:RestsDate>"
                          "<rst:Products>%6</rst:Products></ns:ReplyRests_v2></ns:Document></ns:Documents>\n")
        .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyRests_v2"), ns("ProductRef_v2"), ns("ClientRef_v2"), date, out);
}

// A waybill held as a model object (no XML needed for the store).
inline std::unique_ptr<TEGAISTTN> makeTTN(const QString &regId, const QString &number, const QDateTime &date,
                                          const std::vector<QStringList> &rowMarks = {{"M1", "M2"}})
{
    auto ttn = std::make_unique<TEGAISTTN>();
    ttn->DocType = 0;
    // Address and reply id follow from the registration id. A test that needs a second document of
    // the same waybill has to change Adres itself.
    ttn->Adres = "opt/out/WayBill_v4/" + regId;
    ttn->replyId = "R-" + regId;
    ttn->RegID = regId;
    ttn->DocNum = number;
    ttn->DocDate = date;
    ttn->Shipper.ClientRegId = "010000000001";
    ttn->Shipper.ShortName = "Поставщик";
    ttn->Consignee.ClientRegId = "030000000001";
    int i = 0;
    for (const QStringList &marks : rowMarks) {
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = QString::number(++i);
        row->Product.AlcCod = "ALC" + QString::number(i);
        row->Product.FullName = "Водка " + QString::number(i);
        row->Product.ProductVCode = "200";
        row->Quantity = marks.size();
        row->Price = Currency::fromString("100.5");
        // For REG-1 the second row gets FA-REG-1-2 and FB-REG-1-2. With an empty registration id
        // the same row gets FB--2.
        row->ARegID = "FA-" + regId + "-" + QString::number(i);
        row->BRegID = "FB-" + regId + "-" + QString::number(i);
        for (const QString &m : marks)
            row->AddMark(m, false, DateTimeUtils::zeroDateTime(), QString());
        row->WithMarks = !marks.isEmpty();
        ttn->Rows.push_back(std::move(row));
    }
    return ttn;
}

} // namespace egaisdbtest
