/*
 * Covers what happens to a whole document on its way in and out: the limits set on the parser, the
 * errors for malformed text, the handling of windows-1251 and UTF-8 bytes, and the layout of saved
 * output. Received documents are expected to give back what came in, while Built ones are laid out
 * afresh with two spaces for each level. Output is compared as text and as bytes, and some of it
 * is also read back through iconv, xmllint or a second load. The file tests add that a failed save
 * must leave the earlier file and its folder unchanged.
 */
#include "testbinding.h"

#include "core/xml/cp1251codec.h"
#include "core/xml/xmlsafeparser.h"
#include "kit/tempdir.h"
#include "kit/files.h"
#include "kit/xmlgolden.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace xmltest;

TEST(XmlSafeParsing, OptionsOpenNothingFromOutside)
{
    // The options form one libxml2 bit mask, so each flag is tested on its own and a failure
    // prints the flag concerned.
    const int options = TXMLSafeParser::Options();
    EXPECT_TRUE(options & XML_PARSE_NONET);
    // XML_PARSE_NOENT reads like a prohibition but switches entity substitution on, which is why
    // it belongs in this list. XML_PARSE_HUGE would lift the parser's built-in size limits.
    for (int forbidden : {XML_PARSE_NOENT, XML_PARSE_DTDLOAD, XML_PARSE_DTDATTR, XML_PARSE_DTDVALID,
                          XML_PARSE_XINCLUDE, XML_PARSE_HUGE})
        EXPECT_FALSE(options & forbidden) << forbidden;
}

TEST(XmlSafeParsing, ExternalEntityIsNeverRead)
{
    // Run for both kinds, since a builder's template goes through loading just like a received
    // text.
    for (TXMLDocKind kind : {TXMLDocKind::Received, TXMLDocKind::Built}) {
        TXMLDocument doc;
        doc.LoadFromXML(QStringLiteral("<?xml version=\"1.0\"?>\n"
                                       "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                       "<r><a>&x;</a><b attr=\"1\"/></r>"),
                        kind);
        TXMLNode *a = doc.DocumentElement()->ChildNode(QStringLiteral("a"));
        EXPECT_THROW(a->Text(), EXMLTextNodeError);   // an unexpanded reference, not text
        // Entries in a passwd file have this form, so the text would turn up here if the entity
        // had been replaced by the file's contents. Text and bytes are checked separately because
        // they are produced by different calls.
        EXPECT_FALSE(doc.XML().contains(QStringLiteral("root:"))) << doc.XML().toStdString();
        EXPECT_FALSE(QString::fromUtf8(doc.SaveToBytes()).contains(QStringLiteral("root:")));
    }
}

TEST(XmlSafeParsing, EntityBombEndsQuicklyUnexpanded)
{
    QString dtd = QStringLiteral("<!DOCTYPE r [<!ENTITY e0 \"lollollollollollollollollollol\">");
    // Each entity refers ten times to the one before it, so e1 stands for 10 copies of e0, e2 for
    // 100, and e12 for 10 to the 12th power.
    for (int i = 1; i <= 12; ++i)
        dtd += QStringLiteral("<!ENTITY e%1 \"%2\">").arg(i).arg(QStringLiteral("&e%1;").arg(i - 1).repeated(10));
    dtd += QStringLiteral("]>");
    const QString text = dtd + QStringLiteral("<r><v>&e12;</v></r>");
    QElapsedTimer timer;
    timer.start();
    try {
        TXMLDocument doc;
        doc.LoadFromXML(text, TXMLDocKind::Received);
        EXPECT_THROW(doc.DocumentElement()->ChildNode(QStringLiteral("v"))->Text(), EXMLTextNodeError);
        // The input itself is under 800 bytes, so a result below 4096 shows the reference was
        // saved as a reference and not expanded.
        EXPECT_LT(doc.SaveToBytes().size(), 4096);
    } catch (const EXMLParseError &) {
        // Refusing the document outright is as good.
    }
    // Placed after the handler, so the limit of one second applies whether the document was
    // accepted or refused. On acceptance it includes the read and the save.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(XmlSafeParsing, MalformedTextNamesLineColumnAndReason)
{
    struct Case {
        const char *text;
        int line;
    };
    for (const Case &c : {Case{"<a>\n<b></a>", 2}, Case{"<a x=1/>", 1}, Case{"<a>\n\n  <b>&bad;</b></a>", 3},
                          Case{"", 1}, Case{"<a></a><b/>", 1}}) {
        TXMLDocument doc;
        try {
            doc.LoadFromXML(QString::fromUtf8(c.text), TXMLDocKind::Received);
            FAIL() << c.text;
        } catch (const EXMLParseError &e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_GT(e.Column(), 0) << c.text;
            EXPECT_FALSE(e.Reason().isEmpty()) << c.text;
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ошибка разбора XML (строка"))) << e.what();
        }
        // A failed load leaves the document inactive, with no partly parsed tree to work on.
        EXPECT_FALSE(doc.Active());
    }
    // A builder's empty text is an empty document, not an error.
    TXMLDocument empty;
    // The same empty text is refused for a received document in the table above. Here the document
    // is active but has no root, so callers have to expect a null DocumentElement.
    empty.LoadFromXML(QString(), TXMLDocKind::Built);
    EXPECT_TRUE(empty.Active());
    EXPECT_EQ(empty.DocumentElement(), nullptr);
}

TEST(XmlSafeParsing, Windows1251ReadsAsItsUtf8Twin)
{
    const QString twin = QStringLiteral("<Файл Наим=\"ООО «Ромашка»\"><Адрес>г. Барнаул, ул. Ленина, №5</Адрес></Файл>");
    // The declaration is plain ASCII, the same bytes in both encodings, so only the body needs the
    // codec.
    const QByteArray cp1251 = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>")
                              + TCp1251Codec::Encode(twin);
    // Checks the test's own input against iconv first. If the codec were wrong, the comparisons
    // below would blame the parser for it.
    ASSERT_EQ(QString::fromUtf8(kit::IconvToUtf8(cp1251, QStringLiteral("cp1251"))),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + twin);
    TXMLDocument a, b;
    a.LoadFromBytes(cp1251, TXMLDocKind::Received);
    b.LoadFromBytes(twin.toUtf8(), TXMLDocKind::Received);
    for (TXMLDocument *doc : {&a, &b}) {
        TXMLNode *root = doc->DocumentElement();
        EXPECT_EQ(root->NodeName(), QStringLiteral("Файл"));
        EXPECT_EQ(root->Attribute(QStringLiteral("Наим")), QStringLiteral("ООО «Ромашка»"));
        EXPECT_EQ(root->ChildNode(QStringLiteral("Адрес"))->Text(), QStringLiteral("г. Барнаул, ул. Ленина, №5"));
    }
    EXPECT_EQ(a.SaveToBytes(), cp1251);                 // as it came
    // XML() returns decoded text but keeps the declaration as received, so it still names
    // windows-1251. Such a string must not be encoded as UTF-8 without changing the declaration.
    EXPECT_EQ(a.XML(), QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + twin);
}

TEST(XmlSafeParsing, AValuesLeadingByteOrderMarkIsKept)
{
    // At the start of a file this character marks the encoding; anywhere else it is part of the
    // data. The code page has no byte for it, so there it can only be written as &#65279;, which
    // is 0xFEFF in decimal.
    const QString bom(QChar(0xFEFF));
    // Written as a reference by the code page's writer, and raw in UTF-8.
    const QByteArray cp1251 = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>")
                              + TCp1251Codec::Encode(QStringLiteral("<Файл Наим=\"&#65279;Ромашка\"><Адрес>&#65279;&#65279;Барнаул</Адрес></Файл>"));
    // The first mark belongs to the file and must vanish in loading, while those inside the values
    // must stay. Two in a row in the element text would reveal a loader that strips just one.
    const QByteArray utf8 = (QStringLiteral("\uFEFF<Файл Наим=\"") + bom + QStringLiteral("Ромашка\"><Адрес>") + bom + bom +
                             QStringLiteral("Барнаул</Адрес></Файл>")).toUtf8();
    for (const QByteArray &bytes : {cp1251, utf8}) {
        TXMLDocument doc;
        doc.LoadFromBytes(bytes, TXMLDocKind::Received);
        TXMLNode *root = doc.DocumentElement();
        EXPECT_EQ(root->Attribute(QStringLiteral("Наим")), bom + QStringLiteral("Ромашка"));
        EXPECT_EQ(root->ChildNode(QStringLiteral("Адрес"))->Text(), bom + bom + QStringLiteral("Барнаул"));
    }
    // Set, written and read again, the value is the same.
    TXMLDocument built;
    built.LoadFromXML(QStringLiteral("<Файл/>"), TXMLDocKind::Built);
    built.DocumentElement()->SetAttribute(QStringLiteral("Наим"), bom + QStringLiteral("Ромашка"));
    // Goes through real bytes and a second document, so a loss in either the writer or the reader
    // would show.
    const QByteArray saved = built.SaveToBytes();
    TXMLDocument back;
    back.LoadFromBytes(saved, TXMLDocKind::Received);
    EXPECT_EQ(back.DocumentElement()->Attribute(QStringLiteral("Наим")), bom + QStringLiteral("Ромашка"));
}

TEST(XmlOutput, BuiltDocumentsAreIndentedAsSaid)
{
    TXMLDocument doc;
    // The irregular spacing is deliberate. Gaps between elements and inside the root tag are
    // normalized, and the namespace declaration moves ahead of Version. Text inside Kept is left
    // alone, and Mixed stays on one line because added indentation would become part of its
    // content.
    doc.LoadFromXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<r:Doc   Version=\"1.0\"\n xmlns:r=\"urn:mirvalt:test:root\">\n"
                                   "   <r:Kept>  two  spaces  </r:Kept>\n"
                                   "   <r:Mixed>a<r:b/>c</r:Mixed>\n"
                                   "   <!-- note -->\n"
                                   "</r:Doc>"),
                    TXMLDocKind::Built);
    TXMLDoc_t *root = Bind(doc);
    // A bare carriage return would be read back as a line feed, so it is written as &#13;. Quotes
    // need no escape in element text.
    root->Set_Note(QStringLiteral("a < b & \"c\"\r\nd"));
    root->Get_Header();
    // In an attribute the rules differ: the quote would end the value and a raw newline would be
    // read back as a space, so both are written as references.
    root->SetAttribute(QStringLiteral("Quote"), QStringLiteral("\"x\"\n"));
    const char *expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<r:Doc xmlns:r=\"urn:mirvalt:test:root\" Version=\"1.0\" Quote=\"&quot;x&quot;&#10;\">\n"
        "  <r:Kept>  two  spaces  </r:Kept>\n"
        "  <r:Mixed>a<r:b/>c</r:Mixed>\n"
        "  <!-- note -->\n"
        "  <r:Note>a &lt; b &amp; \"c\"&#13;\nd</r:Note>\n"
        "  <NS1:Header xmlns:NS1=\"urn:mirvalt:test:doc\"/>\n"
        "</r:Doc>\n";
    EXPECT_EQ(doc.XML().toStdString(), expected);
    EXPECT_EQ(doc.SaveToBytes(), QByteArray(expected));
    EXPECT_EQ(kit::XmllintErrors(doc.SaveToBytes()), QString());

    // A template whose root holds a blank: the elements added later are
    // indented all the same; a blank element keeps its blank.
    TXMLDocument blank;
    blank.LoadFromXML(QStringLiteral("<r:Doc xmlns:r=\"urn:mirvalt:test:root\"> </r:Doc>"), TXMLDocKind::Built);
    TXMLDoc_t *b = Bind(blank);
    // A single blank as a value is kept as it is, while the blank that stood directly in the root
    // gives way to indentation once the root has child elements.
    b->Set_Note(QStringLiteral(" "));
    b->Get_Header();
    EXPECT_EQ(blank.XML().toStdString(), "<r:Doc xmlns:r=\"urn:mirvalt:test:root\">\n  <r:Note> </r:Note>\n"
                                         "  <NS1:Header xmlns:NS1=\"urn:mirvalt:test:doc\"/>\n</r:Doc>\n");

    // Without a declaration in the template only the owner adds one.
    TXMLDocument plain;
    plain.LoadFromXML(QStringLiteral("<Doc/>"), TXMLDocKind::Built);
    // A built document ends with a newline even when the template had none.
    EXPECT_EQ(plain.XML(), QStringLiteral("<Doc/>\n"));
    plain.SetXMLDeclaration(true);
    EXPECT_EQ(plain.XML(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Doc/>\n"));
}

TEST(XmlOutput, FormatXMLTextReindentsAndKeepsTheDeclaration)
{
    // An element that holds only text stays on one line; breaking it would add whitespace to its
    // value.
    EXPECT_EQ(TXMLDocument::FormatXMLText(QStringLiteral("<a><b x=\"1\"><c>t</c><d/></b></a>")).toStdString(),
              "<a>\n  <b x=\"1\">\n    <c>t</c>\n    <d/>\n  </b>\n</a>\n");
    EXPECT_EQ(TXMLDocument::FormatXMLText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n      <b/></a>")).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b/>\n</a>\n");
    // Malformed input raises the parse error instead of coming back unformatted, so callers that
    // format foreign text have to be ready for it.
    EXPECT_THROW(TXMLDocument::FormatXMLText(QStringLiteral("<a>")), EXMLParseError);
}

using kit::readFile;

TEST(XmlOutput, Windows1251SaveThroughATemporaryFile)
{
    kit::TempDir dir;
    const QString target = dir.filePath(QStringLiteral("declaration.xml"));
    {
        // The inner block closes the file, and so flushes it, before the save below replaces its
        // contents.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const QString text = QStringLiteral("<Файл ВерсФорм=\"4.31\" НаимПрог=\"МИРВАЛТ:ЕГАИС\"><Документ>"
                                        "<Организация Наим=\"ИП Фёдоров ✓ €\"><Адрес>Барнаул</Адрес></Организация>"
                                        "</Документ></Файл>");
    // The text has no declaration of its own; the save adds one that names the encoding actually
    // used for the bytes.
    TXMLDocument::SaveTextToFile(text, target, QStringLiteral("windows-1251"));
    const QByteArray bytes = readFile(target);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"));
    EXPECT_TRUE(bytes.contains('\xD4'));               // "Ф"
    EXPECT_TRUE(bytes.contains("&#10003;"));           // outside the code page
    EXPECT_TRUE(bytes.contains('\x88'));               // "€" is in it
    kit::ExpectGolden(QStringLiteral("tests/core/xml/golden/declaration_cp1251.xml"), bytes);
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());
    // iconv converts bytes and knows nothing of XML, so the check mark is still a reference here.
    // The parser in the next step turns &#10003; back into the character.
    const QString back = QString::fromUtf8(kit::IconvToUtf8(bytes, QStringLiteral("cp1251")));
    EXPECT_TRUE(back.contains(QStringLiteral("<Организация Наим=\"ИП Фёдоров &#10003; €\">"))) << back.toStdString();
    // The target is the only file left, so the temporary one was not left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("declaration.xml")});

    // Read back as it stands, the text is the same document.
    TXMLDocument reread;
    reread.LoadFromBytes(bytes, TXMLDocKind::Received);
    EXPECT_EQ(reread.DocumentElement()->ChildNode(QStringLiteral("Документ"))->ChildNode(QStringLiteral("Организация"))
                  ->Attribute(QStringLiteral("Наим")),
              QStringLiteral("ИП Фёдоров ✓ €"));

    // A folder that does not exist: an error naming the file, nothing written.
    const QString missing = dir.filePath(QStringLiteral("no/such/declaration.xml"));
    try {
        TXMLDocument::SaveTextToFile(text, missing, QStringLiteral("windows-1251"));
        FAIL();
    } catch (const EXMLError &e) {
        EXPECT_TRUE(e.Message().contains(missing)) << e.what();
    }
    // An empty file name is reported as an error and not taken as a request to do nothing.
    EXPECT_THROW(TXMLDocument::SaveTextToFile(text, QString(), QStringLiteral("windows-1251")), EXMLError);
    // A name the code page cannot hold fails before the old file is touched.
    EXPECT_THROW(TXMLDocument::SaveTextToFile(QStringLiteral("<Файл✓/>"), target, QStringLiteral("windows-1251")), EXMLError);
    // A character reference can replace a letter in a value, but XML does not allow one in a name,
    // so this text has no form in the code page. The file must still equal the first save byte for
    // byte, and the folder must show no leftover.
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("declaration.xml")});
    TXMLDocument doc;
    // An unsupported encoding is refused when it is set, before there is anything to save.
    EXPECT_THROW(doc.SetEncoding(QStringLiteral("koi8-r")), EXMLError);
}

TEST(XmlOutput, Cp1251CodecMatchesIconv)
{
    QByteArray all;
    // Builds all 222 byte values to compare, from 0x20 to 0xFF without two: 0x7F is a control
    // character, and 0x98 has no character assigned in windows-1251.
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7F && b != 0x98)
            all.append(char(b));
    EXPECT_EQ(TCp1251Codec::Decode(all), QString::fromUtf8(kit::IconvToUtf8(all, QStringLiteral("cp1251"))));
    // Encoding has to reverse decoding for each of these bytes. The line above has already
    // compared the decoded text with iconv, so two matching mistakes cannot cancel out.
    EXPECT_EQ(TCp1251Codec::Encode(TCp1251Codec::Decode(all)), all);
    // The check mark is outside the code page and the Cyrillic Ф is inside it, the same two
    // characters that the file test above saves as a reference and as the byte 0xD4.
    EXPECT_FALSE(TCp1251Codec::CanEncode(0x2713));
    EXPECT_TRUE(TCp1251Codec::CanEncode(0x0424));
}
