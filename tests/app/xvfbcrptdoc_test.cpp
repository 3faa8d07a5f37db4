// Marking documents made in the real program under a virtual X server with
// no window manager, every field typed with the keyboard: a shipment (its
// number, comment, receiver's INN and primary document's number, and a code
// scanned into its rows) and a description of stock (number, comment, the
// goods' code typed over the offered one, brand), each sent to the marking
// stand-in. The document that arrives carries what was typed; what the
// operator's document has no field for (the comment, a description's number)
// is in the stored row.
// The stand-in speaks plain HTTP: the separately started program trusts only
// the machine's authorities (libcurl's built-in bundle, which heeds no
// SSL_CERT_FILE), and the stand-in's certificate is none of them.
// A screenshot of each step goes to build/xvfb-crptdoc/<test>/.

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/httpstandincerts.h"
#include "kit/httpstandincrpt.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

const QSize Screen(1024, 768);
const QString OwnINN = QStringLiteral("7701234567");
const QString MarkingCode = QStringLiteral("0104601234567893" "21ABCDEFGHIJKLM");

// Where the documents screen's controls lie in its window at 1024x768.
constexpr QPoint NewDoc(946, 31), DescriptionKind(102, 119), ShipmentKind(102, 407), DocRows(905, 96), Send(512, 734);
constexpr QPoint Number(330, 221), Comment(500, 308), Tnved(400, 395), ReceiverINN(440, 570);
// The form's scroll bar: a wheel there scrolls the page, where over a choice it would change the choice.
constexpr QPoint FormScrollBar(1007, 400);
// The primary document's number once the page is scrolled to its end.
constexpr QPoint PrimaryNumber(400, 667), Brand(500, 667);

class XvfbCrptDoc : public xvfb::ProgramTest {
protected:
    XvfbCrptDoc()
        : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-crptdoc"))
    {
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        api.on("POST", "v3/lk/documents/create", kit::HttpReply(200, "doc-1"));
        const QString store = home.home() + "/certs";
        ASSERT_TRUE(QDir().mkpath(store));
        kit::CertificateSubject subject;
        subject.innLE = OwnINN;
        const kit::SigningCertificate cert = kit::MakeSigningCertificate(store, QStringLiteral("shop"), subject);
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        options->SetUseCloudSprav(false);
        options->SetUseMarkir(true);
        options->SetCRPTApiURL(api.apiUrl());
        options->SetCRPTTimeout(15000);
        // The shop's signing certificate in the store, remembered as the last one chosen.
        options->SetCertStoreDir(store);
        options->SetLastCertificateSerial(cert.serialHex);
        options->SetMarkDocLastNumber(41);
        options->UpdateFile();
    }
    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
        xvfb::expectNoSanitizerReport(output);
    }

    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    // A click at a point of the window once the screen stands still, the
    // pointer taken away after it.
    bool tap(const QString &window, QPoint at)
    {
        xvfb::stillScreen(x);
        const bool done = x.click(x.windowGeometry(window).topLeft() + at);
        pointerAway();
        return done;
    }
    // Text typed key by key, as a person types it (with delay 60), or as a
    // keyboard scanner types a code, its keys at once and Enter (delay 0):
    // one run of xdotool, so no process start comes between the keys.
    bool type(const QString &text, int delay = 60, bool enter = false)
    {
        const QString script = home.home() + "/type.xdotool";
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write("type --delay " + QByteArray::number(delay) + " '" + text.toUtf8() + "'\n"
                + (enter ? "key Return\n" : "") + "getmouselocation\n");
        f.close();
        return !x.xdotool({script}).isEmpty();
    }
    bool scan(const QString &code) { return type(code, 0, true); }

    // The documents screen, opened from the register menu through the marking
    // start page by their digits, holding the keyboard.
    QString documentsScreen()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty() || !x.key(menu, {"4"})) {
            ADD_FAILURE() << "no register menu\n" << log().toStdString();
            return {};
        }
        if (keyboardWindowTitled("Маркировка товаров").isEmpty()) {
            ADD_FAILURE() << "no marking start page: " << x.windowTitle(keyboardWindow()).toStdString() << log().toStdString();
            return {};
        }
        shot("01_marking");
        const QString docs = keys({"5"}) ? keyboardWindowTitled("Документы маркировки") : QString();
        if (docs.isEmpty())
            ADD_FAILURE() << "no documents screen: " << x.windowTitle(keyboardWindow()).toStdString() << log().toStdString();
        else
            shot("02_documents");
        return docs;
    }

    // The last document the stand-in took, as the operator reads it.
    json sentDocument()
    {
        const auto sent = api.requestsTo("POST", "v3/lk/documents/create");
        if (sent.isEmpty())
            return json();
        const json body = json::parse(sent.last().body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.contains("product_document"))
            return json();
        return json::parse(QByteArray::fromBase64(QByteArray::fromStdString(body["product_document"].get<std::string>()))
                               .toStdString(),
                           nullptr, false);
    }
    // Ten wheel turns down over the form's scroll bar, the pointer sent away after.
    void scrollToEnd(const QString &window)
    {
        const QRect g = x.windowGeometry(window);
        x.xdotool({"mousemove", QString::number(g.left() + FormScrollBar.x()), QString::number(g.top() + FormScrollBar.y()),
                   "click", "--repeat", "10", "5"});
        pointerAway();
    }

    // The stored row of the document the operator named: "DocNumber|Comment|INN".
    QString storedDocument(const QString &id)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "MarkDB.db"));
            db::Query q(conn, "select DocNumber, Comment, INN from CRPTDocs where ID = :ID");
            q.bind("ID", id);
            return q.next() ? q[0].toString() + '|' + q[1].toString() + '|' + q[2].toString() : QString();
        } catch (const std::exception &) {
            return {};   // the program holds the file for a moment
        }
    }

    kit::CrptStandIn api{kit::HttpStandIn::Tls::None};
    QByteArray output;
};

} // namespace

TEST_F(XvfbCrptDoc, TypedFieldsOfAShipmentReachTheOperator)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString docs = documentsScreen();
    ASSERT_FALSE(docs.isEmpty());
    ASSERT_TRUE(tap(docs, NewDoc));
    shot("03_kinds");
    ASSERT_TRUE(tap(docs, ShipmentKind));
    shot("04_form");
    // The proposed number replaced, then the comment and the receiver's INN, as a person types them.
    ASSERT_TRUE(tap(docs, Number));
    ASSERT_TRUE(keys({"ctrl+a"}));
    ASSERT_TRUE(type("OTG-1077"));
    ASSERT_TRUE(tap(docs, Comment));
    ASSERT_TRUE(type("Vozvrat postavschiku"));
    ASSERT_TRUE(tap(docs, ReceiverINN));
    ASSERT_TRUE(type("7800000002"));
    shot("05_typed");
    // The primary document lies below: the page scrolled to its end.
    scrollToEnd(docs);
    shot("06_scrolled");
    ASSERT_TRUE(tap(docs, PrimaryNumber));
    ASSERT_TRUE(type("UPD-55"));
    shot("07_primary_typed");

    // A code scanned into the rows; Escape goes back to the form, whose fields keep what was typed.
    ASSERT_TRUE(tap(docs, DocRows));
    const QImage rows = shot("08_rows");
    ASSERT_TRUE(scan(MarkingCode));
    ASSERT_TRUE(xvfb::waitUntil([&] { return x.screen() != rows; }, 10000)) << "no row came";
    shot("09_scanned");
    ASSERT_TRUE(keys({"Escape"}));
    shot("10_form_again");
    EXPECT_TRUE(api.requestsTo("POST", "v3/lk/documents/create").isEmpty());

    ASSERT_TRUE(tap(docs, Send));
    ASSERT_TRUE(xvfb::waitUntil([&] { return !storedDocument("doc-1").isEmpty(); }, 30000))
        << "no document stored\n" << logFile().right(3000).toStdString();
    shot("11_sent");
    const auto sent = api.requestsTo("POST", "v3/lk/documents/create");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::parse(sent[0].body.toStdString(), nullptr, false).value("type", ""), "LP_SHIP_GOODS");
    const json doc = sentDocument();
    ASSERT_TRUE(doc.is_object()) << sent[0].body.toStdString();
    EXPECT_EQ(doc.value("order_number", ""), "OTG-1077");
    EXPECT_EQ(doc.value("receiver_inn", ""), "7800000002");
    EXPECT_EQ(doc.value("document_num", ""), "UPD-55");
    EXPECT_EQ(doc.value("sender_inn", ""), OwnINN.toStdString());
    ASSERT_TRUE(doc.contains("products") && doc["products"].is_array() && doc["products"].size() == 1) << doc.dump();
    EXPECT_EQ(doc["products"][0].value("uit_code", ""), MarkingCode.toStdString());
    // The comment stays with the shop's own copy, stored as the owner's document.
    EXPECT_EQ(storedDocument("doc-1"), "OTG-1077|Vozvrat postavschiku|" + OwnINN);
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}

TEST_F(XvfbCrptDoc, TypedFieldsOfADescriptionReachTheOperator)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString docs = documentsScreen();
    ASSERT_FALSE(docs.isEmpty());
    ASSERT_TRUE(tap(docs, NewDoc));
    ASSERT_TRUE(tap(docs, DescriptionKind));
    shot("03_form");
    // The proposed number replaced, the comment, the goods' code typed over the offered one
    // and, below, the brand, as a person types them.
    ASSERT_TRUE(tap(docs, Number));
    ASSERT_TRUE(keys({"ctrl+a"}));
    ASSERT_TRUE(type("OST-2024"));
    ASSERT_TRUE(tap(docs, Comment));
    ASSERT_TRUE(type("Ostatki na 1 dekabrya"));
    ASSERT_TRUE(tap(docs, Tnved));
    ASSERT_TRUE(keys({"ctrl+a"}));
    ASSERT_TRUE(type("65"));
    scrollToEnd(docs);
    shot("04_scrolled");
    ASSERT_TRUE(tap(docs, Brand));
    ASSERT_TRUE(type("Severnaya"));
    shot("05_typed");

    ASSERT_TRUE(tap(docs, Send));
    ASSERT_TRUE(xvfb::waitUntil([&] { return !storedDocument("doc-1").isEmpty(); }, 30000))
        << "no document stored\n" << logFile().right(3000).toStdString();
    shot("06_sent");
    const auto sent = api.requestsTo("POST", "v3/lk/documents/create");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::parse(sent[0].body.toStdString(), nullptr, false).value("type", ""), "OST_DESCRIPTION");
    const json doc = sentDocument();
    ASSERT_TRUE(doc.is_object()) << sent[0].body.toStdString();
    EXPECT_EQ(doc.value("trade_participant_inn", ""), OwnINN.toStdString());
    ASSERT_TRUE(doc.contains("products_list") && doc["products_list"].is_array() && doc["products_list"].size() == 1)
        << doc.dump();
    EXPECT_EQ(doc["products_list"][0].value("tnved_code_2", ""), "65");
    EXPECT_EQ(doc["products_list"][0].value("brand", ""), "Severnaya");
    // The operator's description has no number or comment: both stay with the shop's copy.
    EXPECT_EQ(storedDocument("doc-1"), "OST-2024|Ostatki na 1 dekabrya|" + OwnINN);
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}
