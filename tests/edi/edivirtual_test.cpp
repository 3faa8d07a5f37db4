/*
 * Feeds XML files from a folder to TEDIVirtual and checks which become stored packets, which are
 * set aside and which are left alone; a second suite checks how EDIFileText picks an encoding. The
 * fixture points the EDIXMLDir setting at an inbox under the test's folder and lends its data
 * module to each operator through Store. The order inside GetIncomingDocs is what matters most
 * here: a packet is stored first and its file removed afterwards, so a refused write costs no
 * document. The encoding suite needs neither the database nor the fixture.
 */
#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/xml/cp1251codec.h"
#include "edi/edidbdatamodule.h"
#include "edi/edivirtual.h"
#include "kit/dbfixture.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

QByteArray updFile(const QString &number)
{
    // The smallest UPD the tests need, in the bytes its declaration promises. The row has a
    // quantity of 2 and a sum of 10 but no price, so a reader has to work out 5 by itself.
    return TCp1251Codec::Encode("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><Документ><СвСчФакт НомерСчФ=\"" + number +
            "\" ДатаСчФ=\"01.02.2024\"><СвПрод><ИдСв><СвЮЛУч НаимОрг=\"ООО П\" ИННЮЛ=\"7700000001\"/></ИдСв></СвПрод>"
            "<СвПокуп/></СвСчФакт><ТаблСчФакт><СведТов НаимТов=\"Т\" КолТов=\"2\" СтТовУчНал=\"10\"/></ТаблСчФакт>"
            "</Документ></Файл>");
}

} // namespace

class EDIVirtualTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            QMutexLocker lock(&logMutex);
            log << tag + u'|' + message;
        });
        TDBKassaDataModule kassa;
        kassa.ConnectDB(true);
        edi = std::make_unique<TEDIDBDataModule>();
        edi->ConnnectDB(true);
        // Just a path: nothing here creates the folder, and the missing-folder test counts on
        // that.
        inbox = QDir(folder()).filePath("in/upd");
        Options->SetEDIXMLDir(inbox);
        // The buyer block of the files is empty, yet each packet must carry an INN of its own
        // side; this is the number expected there.
        Options->SetLastCertificateINN("5000000002");
    }
    void TearDown() override
    {
        SetLogObserver(nullptr);
        // The data module goes before the base class takes its database down.
        edi.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    QString logText()
    {
        QMutexLocker lock(&logMutex);
        return log.join(u'\n');
    }

    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TEDIDBDataModule> edi;
    QString inbox;
    QMutex logMutex;
    QStringList log;
};

TEST_P(EDIVirtualTest, AnEmptySettingReadsNothingAndAMissingFolderIsCreated)
{
    TEDIVirtual op;
    op.Store = edi.get();
    TEDIPacketList list;
    // No folder configured is a normal state: the answer is true with an empty list, not an error.
    Options->SetEDIXMLDir("");
    EXPECT_TRUE(op.GetIncomingDocs(TEDIRequestDocsFilter(), list));
    EXPECT_TRUE(list.empty());
    Options->SetEDIXMLDir(inbox);
    EXPECT_TRUE(op.GetIncomingDocs(TEDIRequestDocsFilter(), list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(QDir(inbox).exists());
}

TEST_P(EDIVirtualTest, EachFileBecomesAStoredPacketAndABadFileIsSetAside)
{
    // Six entries, of which two are to be read and one fails. The hidden file, the one with
    // another extension and the folder whose name ends in .xml must be passed over.
    kit::writeFile(inbox + "/a.xml", updFile("N-1"));
    kit::writeFile(inbox + "/b.xml", updFile("N-1"));   // the same file twice: two packets
    kit::writeFile(inbox + "/c.xml", "<Файл><Документ>");   // not XML
    kit::writeFile(inbox + "/.hidden.xml", updFile("H"));
    kit::writeFile(inbox + "/note.txt", "x");
    QDir(inbox).mkpath("sub.xml");
    TEDIVirtual op;
    op.Store = edi.get();
    TEDIPacketList list;
    ASSERT_TRUE(op.GetIncomingDocs(TEDIRequestDocsFilter(), list));
    ASSERT_EQ(list.size(), 2u);
    // The files hold a number, a sum and a seller; status, operator, direction and own INN are set
    // by the reader.
    for (const auto &p : list) {
        EXPECT_EQ(p->DocType, UPD_500);
        EXPECT_EQ(p->DocStatus, edsDelivered);
        EXPECT_EQ(p->EDIOperator, opXML);
        EXPECT_EQ(p->PacketType, edtIncomming);
        EXPECT_EQ(p->INN, "5000000002");
        EXPECT_EQ(p->DocNumber, "N-1");
        EXPECT_EQ(p->total_price, Currency::fromString("10"));
        EXPECT_EQ(p->Contragent.INN, "7700000001");
        EXPECT_EQ(p->id.size(), 38);
        EXPECT_GT(p->Cod, 0);   // stored before its file went
    }
    // Identical content still gives two ids, so an id cannot be derived from the file's text;
    // otherwise the second packet would meet the first in the database.
    EXPECT_NE(list[0]->id, list[1]->id);
    EXPECT_EQ(edi->EDIDatabase.query("select count(*) from EDIPackets").scalar().toInt(), 2);
    EXPECT_FALSE(QFile::exists(inbox + "/a.xml"));
    EXPECT_FALSE(QFile::exists(inbox + "/b.xml"));
    // Moved out of the inbox into a subfolder, so that it is kept for a person but not tried again
    // on each pass. The log line below names its full path.
    EXPECT_TRUE(QFile::exists(inbox + "/bad/c.xml"));
    EXPECT_TRUE(QFile::exists(inbox + "/.hidden.xml"));
    EXPECT_TRUE(QFile::exists(inbox + "/note.txt"));
    EXPECT_TRUE(logText().contains("LoadXMLFromDir|" + inbox + "/c.xml"));

    // The stored content parses again, whatever the kind says.
    TRestDoc doc;
    // A return act's kind is put on a UPD on purpose: ParseTTN must go by the content.
    list[0]->DocType = DP_TOVTORGPR;
    EXPECT_TRUE(op.ParseTTN(*list[0], doc));
    EXPECT_EQ(doc.TTNNumber, "N-1");
    // The sum divided by the quantity, 10 / 2.
    EXPECT_EQ(doc.Rows[0]->PriceZak, Currency::fromString("5"));

    // A later pass finds nothing new: the bad file stays aside.
    TEDIPacketList again;
    EXPECT_TRUE(op.GetIncomingDocs(TEDIRequestDocsFilter(), again));
    EXPECT_TRUE(again.empty());
}

TEST_P(EDIVirtualTest, AFileWhosePacketCannotBeStoredStays)
{
    kit::writeFile(inbox + "/a.xml", updFile("N-1"));
    // Set after SetUp has connected the database, so that reading still works and just the insert
    // into EDIPackets is refused.
    kit::RefuseWrites(edi->EDIDatabase, "EDIPackets");
    TEDIVirtual op;
    op.Store = edi.get();
    TEDIPacketList list;
    // The failure reaches the caller, the unsaved packet is not listed, and the file stays for a
    // later pass to read.
    EXPECT_ANY_THROW(op.GetIncomingDocs(TEDIRequestDocsFilter(), list));
    EXPECT_TRUE(QFile::exists(inbox + "/a.xml"));
    EXPECT_TRUE(list.empty());
}

// A UPD declared UTF-8 whose program name says windows-1251 (within the
// first 200 bytes) is read as UTF-8: the declaration decides, not a word of
// the document.
TEST_P(EDIVirtualTest, AFileDeclaredUTF8IsReadAsUTF8WhateverItsTextSays)
{
    const QString upd = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Файл ВерсФорм=\"5.01\" НаимПрог=\"Выгрузка "
                        "windows-1251\"><Документ><СвСчФакт НомерСчФ=\"N-8\" ДатаСчФ=\"01.02.2024\"><СвПрод><ИдСв>"
                        "<СвЮЛУч НаимОрг=\"ООО Пиво\" ИННЮЛ=\"7700000001\"/></ИдСв></СвПрод><СвПокуп/></СвСчФакт>"
                        "<ТаблСчФакт><СведТов НаимТов=\"Т\" КолТов=\"2\" СтТовУчНал=\"10\"/></ТаблСчФакт></Документ>"
                        "</Файл>";
    // Checks the test's own premise on the bytes, not the characters, since a Cyrillic letter
    // takes two bytes in UTF-8. With the name further back the case would prove nothing.
    ASSERT_TRUE(upd.toUtf8().left(200).contains("windows-1251"));
    kit::writeFile(inbox + "/a.xml", upd.toUtf8());
    TEDIVirtual op;
    op.Store = edi.get();
    TEDIPacketList list;
    ASSERT_TRUE(op.GetIncomingDocs(TEDIRequestDocsFilter(), list));
    ASSERT_EQ(list.size(), 1u);
    // The text is compared whole: the declaration stays in the content as it was written.
    EXPECT_EQ(list[0]->Content, upd);
    EXPECT_EQ(list[0]->Contragent.Name(), "ООО Пиво");
    EXPECT_EQ(list[0]->DocNumber, "N-8");
}

// The byte-order mark decides; without one the declaration's encoding
// attribute; without that UTF-8. Words elsewhere never decide.
TEST(EDIFileTextTest, TheDeclarationOrAMarkDecidesTheEncoding)
{
    // Contains Cyrillic letters, whose bytes differ between the encodings; with plain ASCII a
    // wrong choice would go unnoticed.
    const QString body = "<Файл Имя=\"Пиво\"/>";
    const QByteArray utf8 = body.toUtf8();
    const QByteArray cp1251 = TCp1251Codec::Encode(body);
    auto utf16 = [&](QStringConverter::Encoding e, const QString &text) {
        // QStringEncoder writes no byte-order mark unless asked, and the UTF-16 cases are to be
        // recognised by it.
        QStringEncoder encode(e, QStringEncoder::Flag::WriteBom);
        return QByteArray(encode(text));
    };
    // The expected text keeps the declaration even where a mark overrules it, and drops the mark
    // itself: EF BB BF, a windows-1251 declaration and a UTF-8 body give that declaration followed
    // by the readable body.
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    } const cases[] = {
        {"windows-1251 declared", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + cp1251,
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + body},
        {"cp1251 declared, single quotes, capitals, blanks round '='",
         "<?xml version='1.0' encoding = 'CP1251' standalone='yes'?>\r\n" + cp1251,
         "<?xml version='1.0' encoding = 'CP1251' standalone='yes'?>\r\n" + body},
        {"windows-1251 declared over lines", "<?xml\n  version=\"1.0\"\n  encoding=\"Windows-1251\"\n?>" + cp1251,
         "<?xml\n  version=\"1.0\"\n  encoding=\"Windows-1251\"\n?>" + body},
        {"UTF-8 declared, windows-1251 in a comment",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- windows-1251 -->" + utf8,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- windows-1251 -->" + body},
        {"UTF-8 declared, windows-1251 in an attribute",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><Файл Кодировка=\"windows-1251\"/>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><Файл Кодировка=\"windows-1251\"/>"},
        {"a declaration without encoding, cp1251 after it", "<?xml version=\"1.0\"?><!-- cp1251 -->" + utf8,
         "<?xml version=\"1.0\"?><!-- cp1251 -->" + body},
        {"another instruction naming windows-1251",
         "<?xml-stylesheet href=\"a.xsl\" encoding=\"windows-1251\"?>" + utf8,
         "<?xml-stylesheet href=\"a.xsl\" encoding=\"windows-1251\"?>" + body},
        {"no declaration", utf8, body},
        {"no declaration, windows-1251 in the text", "<Файл Кодировка=\"windows-1251\"/>",
         "<Файл Кодировка=\"windows-1251\"/>"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + utf8, body},
        {"UTF-8 mark over a windows-1251 declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + utf8,
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + body},
        {"UTF-16LE mark", utf16(QStringConverter::Utf16LE, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body),
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body},
        {"UTF-16BE mark", utf16(QStringConverter::Utf16BE, body), body},
        {"empty", QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        // Names the row in a failure, as the loop reports the same line for each case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EDIFileText(c.bytes), c.text);
    }
}

MIRVALT_DB_TEST_SUITE(EDIVirtualTest);
