#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/wb_doc_single_01.h"

#include <gtest/gtest.h>

// This program includes no binding unit, so no root class is linked: every
// root of the table is refused by name, and the text stays as it came.
TEST(EgaisUnlinkedRoots, EveryRootIsRefusedNamingItsClass)
{
    const QString text = QStringLiteral("<ns:Documents xmlns:ns=\"%1\"><ns:Document><ns:TicketRMCheck/></ns:Document></ns:Documents>")
                             .arg(EgaisNamespace(QStringLiteral("WB_DOC_SINGLE_01")));
    for (TXMLDocKind kind : {TXMLDocKind::Received, TXMLDocKind::Built}) {
        TXMLDocument doc;
        doc.LoadFromXML(text, kind);
        TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
        // The table as data, walked in a loop: one code path for 139 roots.
        struct Root {
            const char *name;
            const char *className;
        };
#define MV_UNLINKED_ROOT(Name, Class) Root{#Name, #Class},
        static const Root table[] = {MV_EGAIS_ROOT_DOCUMENTS(MV_UNLINKED_ROOT)};
#undef MV_UNLINKED_ROOT
        int roots = 0;
        for (const Root &root : table) {
            ++roots;
            EXPECT_EQ(TEgaisRootRegistry::Find(root.name), nullptr) << root.name;
            try {
                body->Root(QString::fromLatin1(root.name));
                ADD_FAILURE() << root.name;
            } catch (const EXMLInterfaceCastError &e) {
                EXPECT_TRUE(e.Message().contains(QString::fromLatin1(root.name))) << e.what();
                EXPECT_TRUE(e.Message().contains(QString::fromLatin1(root.className))) << e.what();
            }
        }
        EXPECT_EQ(roots, 139);
        EXPECT_EQ(body->ChildCount(), 1);
        EXPECT_EQ(&body->Child(0)->ClassInfo(), &TXMLNode::StaticClassInfo());
        if (kind == TXMLDocKind::Received) {
            EXPECT_EQ(doc.XML(), text);
        }
    }
}
