/*
 * Tests XML binding classes on a small format without namespaces, in three ways: building a tree
 * through typed accessors, reading loaded text, and saving a file in windows-1251. The macros turn
 * each declared name into accessors that work on the XML nodes themselves, so the output follows
 * the order in which nodes were created. A tree starts either from NewDeclarationRoot, which makes
 * a fresh root, or from GetFileRoot, which binds a document the caller holds. Asking for a missing
 * child element adds it, so even reads can change the output.
 */
#include "core/xml/xmlbinding.h"
#include "kit/tempdir.h"
#include "kit/xmlgolden.h"

#include <QFile>
#include <gtest/gtest.h>

// A binding unit of a format without namespaces, with the formats' own
// Cyrillic names: text, integer and Boolean attributes, a list hosted by its
// parent, and a wrapped collection. Each unit is a scope of its own.
namespace declaration_test {

// An attribute without a type is plain text. A typed one is converted when it is read, so a bad
// number does not stop a document from loading.
class TXMLФайл_Документ_СвТов : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвТов, XMLRulesPlain)
    MV_XML_ATTR(НомТов, xmlInteger)
    MV_XML_ATTR(НаимТов)
};

// Has no element of its own: its items lie directly under Документ, where other children may stand
// between them.
class TXMLФайл_Документ_СвТовList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвТовList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_СвТов)
};

class TXMLФИО : public TXMLNode {
    MV_XML_CLASS(TXMLФИО, XMLRulesPlain)
    MV_XML_ATTR(Фамилия)
    MV_XML_ATTR(Имя)
};

// Unlike the list above, this collection is an element itself, with an attribute of its own beside
// the ФИО items.
class TXMLФайл_Документ_Подписанты : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_Подписанты, XMLRulesPlain)
    MV_XML_ATTR(Всего, xmlInteger)
    MV_XML_ITEMS(ФИО, TXMLФИО)
};

// The order of these declarations does not set the order of the output: Примечание is declared
// before СвТов but is written last when it is first touched last.
class TXMLФайл_Документ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ, XMLRulesPlain)
    MV_XML_ATTR(КНД)
    MV_XML_ATTR(НаличиеОборота, xmlBoolean)
    MV_XML_TEXT(Примечание)
    MV_XML_LIST(СвТов, TXMLФайл_Документ_СвТовList, TXMLФайл_Документ_СвТов)
    MV_XML_CHILD(Подписанты, TXMLФайл_Документ_Подписанты)
};

class TXMLФайл : public TXMLNode {
    MV_XML_CLASS(TXMLФайл, XMLRulesPlain)
    MV_XML_ATTR(ДатаДок)
    MV_XML_ATTR(ВерсФорм)
    MV_XML_CHILD(Документ, TXMLФайл_Документ)
};

std::shared_ptr<TXMLФайл> NewDeclarationRoot()
{
    return NewXMLDocumentRoot<TXMLФайл>("Файл");
}

// Repeated calls on one document give the same object. A document without a root gets one, and a
// root of another name raises EXMLInterfaceCastError.
TXMLФайл *GetFileRoot(TXMLDocument *doc)
{
    return doc->GetDocBinding<TXMLФайл>("Файл");
}

}

using namespace declaration_test;

TEST(XmlPlainBinding, BuildsInTheOrderOfCreation)
{
    std::shared_ptr<TXMLФайл> root = NewDeclarationRoot();
    root->Set_ДатаДок(QStringLiteral("05.03.2024"));
    root->Set_ВерсФорм(QStringLiteral("4.31"));
    TXMLФайл_Документ *doc = root->Get_Документ();
    EXPECT_EQ(doc, root->Get_Документ());
    doc->Set_КНД(QStringLiteral("1"));
    doc->Set_НаличиеОборота(true);
    EXPECT_EQ(doc->Get_СвТов()->Count(), 0);                 // creates nothing
    TXMLФайл_Документ_СвТов *first = doc->Get_СвТов()->Add();
    first->Set_НомТов(1);
    first->Set_НаимТов(QStringLiteral("Водка \"Сибирь\""));
    doc->Get_Подписанты()->Add()->Set_Фамилия(QStringLiteral("Иванов"));
    doc->Get_СвТов()->Add()->Set_НомТов(2);                  // after every child so far
    // The index counts СвТов elements only. The new one goes directly before the item numbered 1,
    // while Add puts its element after all children of Документ, hence behind Подписанты.
    doc->Get_СвТов()->Insert(0)->Set_НомТов(0);
    doc->Set_КНД(QStringLiteral("2"));                        // keeps its place
    ASSERT_EQ(doc->Get_СвТов()->Count(), 3);
    // The pointer taken before the insertion still names the same element, which has moved from
    // index 0 to 1.
    EXPECT_EQ(doc->Get_СвТов()->Get_Item(1), first);
    EXPECT_THROW(doc->Get_СвТов()->Get_Item(3), EXMLListIndexError);
    EXPECT_EQ(doc->Get_Примечание(), QString());             // a late read goes last
    EXPECT_EQ(doc->Get_Подписанты()->Count(), 1);
    EXPECT_EQ(doc->Get_Подписанты()->Get_ФИО(0)->Get_Фамилия(), QStringLiteral("Иванов"));

    // Quotes inside an attribute value are escaped. The root's text ends without a line break,
    // whereas the text of a whole document, checked in the next test, ends with one.
    EXPECT_EQ(root->XML().toStdString(),
              "<Файл ДатаДок=\"05.03.2024\" ВерсФорм=\"4.31\">\n"
              "  <Документ КНД=\"2\" НаличиеОборота=\"true\">\n"
              "    <СвТов НомТов=\"0\"/>\n"
              "    <СвТов НомТов=\"1\" НаимТов=\"Водка &quot;Сибирь&quot;\"/>\n"
              "    <Подписанты>\n"
              "      <ФИО Фамилия=\"Иванов\"/>\n"
              "    </Подписанты>\n"
              "    <СвТов НомТов=\"2\"/>\n"
              "    <Примечание/>\n"
              "  </Документ>\n"
              "</Файл>");

    // Typed attributes: absent or empty cannot be read; the text 12 reads 12.
    TXMLФайл_Документ_Подписанты *signers = doc->Get_Подписанты();
    // The attribute is not derived from the items: one signer exists, yet Всего is absent until it
    // is set, and 12 is then accepted.
    EXPECT_THROW(signers->Get_Всего(), EXMLConversionError);
    signers->Set_Всего(12);
    EXPECT_EQ(signers->Get_Всего(), 12);
    EXPECT_TRUE(doc->Get_НаличиеОборота());
}

TEST(XmlPlainBinding, BindsLoadedDocuments)
{
    TXMLDocument doc;
    // The unknown Прочее between the items is skipped, so the count is 2 and the second item has
    // index 1. Its "x" raises an error only when НомТов is read as an integer.
    doc.LoadFromXML(QStringLiteral("<Файл ВерсФорм=\"5.01\"><Документ НаличиеОборота=\"false\">"
                                   "<СвТов НомТов=\"1\"/><Прочее/><СвТов НомТов=\"x\"/></Документ></Файл>"),
                    TXMLDocKind::Received);
    TXMLФайл *root = GetFileRoot(&doc);
    EXPECT_EQ(root, GetFileRoot(&doc));
    EXPECT_EQ(root->Get_ВерсФорм(), QStringLiteral("5.01"));
    EXPECT_EQ(root->Get_ДатаДок(), QString());
    EXPECT_FALSE(root->Get_Документ()->Get_НаличиеОборота());
    ASSERT_EQ(root->Get_Документ()->Get_СвТов()->Count(), 2);
    EXPECT_EQ(root->Get_Документ()->Get_СвТов()->Get_Item(0)->Get_НомТов(), 1);
    EXPECT_THROW(root->Get_Документ()->Get_СвТов()->Get_Item(1)->Get_НомТов(), EXMLConversionError);
    EXPECT_FALSE(root->Get_Документ()->HasAttribute(QStringLiteral("КНД")));

    TXMLDocument other;
    other.LoadFromXML(QStringLiteral("<Справочники/>"), TXMLDocKind::Received);
    EXPECT_THROW(GetFileRoot(&other), EXMLInterfaceCastError);
    TXMLDocument empty;
    ASSERT_NE(GetFileRoot(&empty), nullptr);
    // The root seen here was created by the GetFileRoot call above, since nothing was loaded.
    EXPECT_EQ(empty.XML(), QStringLiteral("<Файл/>\n"));
}

// The declaration files: the root's text re-indented, then saved with the
// windows-1251 declaration in that code page.
TEST(XmlPlainBinding, DeclarationWriteStep)
{
    std::shared_ptr<TXMLФайл> root = NewDeclarationRoot();
    root->Set_ДатаДок(QStringLiteral("05.03.2024"));
    root->Set_ВерсФорм(QStringLiteral("4.31"));
    TXMLФайл_Документ *doc = root->Get_Документ();
    doc->Set_НаличиеОборота(false);
    // The angle quotes and "ё" exist in windows-1251, but the star does not, so it has to be
    // written as the character reference &#9733; instead of being lost.
    doc->Get_СвТов()->Add()->Set_НаимТов(QStringLiteral("Коньяк «Фёдор» ★"));
    doc->Get_Подписанты()->Add()->Set_Фамилия(QStringLiteral("Фомина"));

    kit::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("Форма12.xml"));
    TXMLDocument xmlDocument1;
    // The file is saved from a second document, loaded from the re-indented text of the first,
    // because the version, encoding and declaration are set on a document and not on a root node.
    xmlDocument1.LoadFromXML(TXMLDocument::FormatXMLText(root->XML()), TXMLDocKind::Built);
    xmlDocument1.SetVersion(QStringLiteral("1.0"));
    xmlDocument1.SetEncoding(QStringLiteral("windows-1251"));
    xmlDocument1.SetXMLDeclaration(true);
    xmlDocument1.SaveToFile(file);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The golden file fixes the exact bytes, and xmllint then confirms that they parse under the
    // declared encoding.
    kit::ExpectGolden(QStringLiteral("tests/core/xml/golden/plain_declaration_cp1251.xml"), bytes);
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());
    // Decoded back to UTF-8 because the expected literal is in that encoding; the declaration
    // inside still names windows-1251.
    EXPECT_EQ(QString::fromUtf8(kit::IconvToUtf8(bytes, QStringLiteral("cp1251"))).toStdString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
              "<Файл ДатаДок=\"05.03.2024\" ВерсФорм=\"4.31\">\n"
              "  <Документ НаличиеОборота=\"false\">\n"
              "    <СвТов НаимТов=\"Коньяк «Фёдор» &#9733;\"/>\n"
              "    <Подписанты>\n"
              "      <ФИО Фамилия=\"Фомина\"/>\n"
              "    </Подписанты>\n"
              "  </Документ>\n"
              "</Файл>\n");
}
