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
        int roots = 0;
#define MV_EXPECT_UNLINKED(Name, Class)                                                            \
    ++roots;                                                                                       \
    EXPECT_EQ(TEgaisRootRegistry::Find(#Name), nullptr) << #Name;                                  \
    try {                                                                                          \
        body->Root(QStringLiteral(#Name));                                                         \
        ADD_FAILURE() << #Name;                                                                    \
    } catch (const EXMLInterfaceCastError &e) {                                                    \
        EXPECT_TRUE(e.Message().contains(QStringLiteral(#Name))) << e.what();                      \
        EXPECT_TRUE(e.Message().contains(QStringLiteral(#Class))) << e.what();                     \
    }
        MV_EGAIS_ROOT_DOCUMENTS(MV_EXPECT_UNLINKED)
#undef MV_EXPECT_UNLINKED
        EXPECT_EQ(roots, 139);
        EXPECT_EQ(body->ChildCount(), 1);
        EXPECT_EQ(&body->Child(0)->ClassInfo(), &TXMLNode::StaticClassInfo());
        if (kind == TXMLDocKind::Received)
            EXPECT_EQ(doc.XML(), text);
    }
}
