// Reference and mark queries.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/queryparameters.h"
#include "egais/bindings/replyhistform2.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

// Builds queries that carry one name and value pair, and reads the history reply into rows. The
// four request builders differ only in the strings they hand to CreateParameterQuery, which fills
// the document opened by BeginBuild and returns what EndBuild makes of it. The parser works on the
// member XMLDocument1, so it closes that document before loading and again after the last row.
QString TEGAISXMLDataModule::CreateParameterQuery(const char *Builder, const char *Root, const QString &FSRARID,
                                                  const QString &Name, const QString &Value)
{
    // Builder and Root are widened as Latin-1, so they must stay plain ASCII names; the parameter
    // name is a QString because callers pass Cyrillic text.
    TXMLNode *query = BeginBuild(QLatin1String(Builder), FSRARID)->Get_Document()->Root(QLatin1String(Root));
    TXMLNode *parameter = query->AddChild(QStringLiteral("qp:Parameters"))->AddChild(QStringLiteral("qp:Parameter"));
    parameter->AddChild(QStringLiteral("qp:Name"))->SetText(Name);
    parameter->AddChild(QStringLiteral("qp:Value"))->SetText(Value);
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateContragentRequest(const QString &FSRARID, bool isINN, const QString &INN)
{
    // The flag changes only the parameter's name: with isINN false, the text in INN is sent under
    // "СИО".
    return CreateParameterQuery("CreateContragentRequest", "QueryClients_v2", FSRARID,
                                isINN ? QStringLiteral("ИНН") : QStringLiteral("СИО"), INN);
}

QString TEGAISXMLDataModule::CreateProductRequest(const QString &FSRARID, bool isINN, const QString &INN)
{
    return CreateParameterQuery("CreateProductRequest", "QueryAP_v2", FSRARID, isINN ? QStringLiteral("ИНН") : QStringLiteral("КОД"),
                                INN);
}

QString TEGAISXMLDataModule::CreateRestBCodeQuery(const QString &FSRARID, const QString &Inform2RegId)
{
    return CreateParameterQuery("CreateRestBCodeQuery", "QueryRestBCode", FSRARID, QStringLiteral("ФОРМА2"), Inform2RegId);
}

QString TEGAISXMLDataModule::CreateFormBHistoryQuery(const QString &FSRARID, const QString &Inform2RegId)
{
    // The same kind of identifier goes out as "RFB" here but as "ФОРМА2" in CreateRestBCodeQuery,
    // so the names must not be swapped.
    return CreateParameterQuery("CreateFormBHistoryQuery", "QueryForm2History", FSRARID, QStringLiteral("RFB"), Inform2RegId);
}

bool TEGAISXMLDataModule::ParseReplyFormBHistory(TEGAISRests &aDoc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aDoc.XML, TXMLDocKind::Received);
    TXMLHistoryF2_rfhb2 *history = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyHistForm2()->Get_HistoryF2();
    const int count = history->Count();
    for (int i = 0; i < count; ++i) {
        TXMLOperationBType_rfhb2 *operation = history->Get_OperationB(i);
        auto row = std::make_unique<TEGAISFormBHistoryRow>();
        row->DocType = operation->Get_DocType();
        row->DocId = operation->Get_DocId();
        row->Operation = operation->Get_Operation();
        bool ok = false;
        const double quantity = operation->Get_Quantity().trimmed().toDouble(&ok);
        if (ok)
            row->Quantity = quantity;
        TryReadDateTime(operation->Get_OperDate(), row->OperDate);
        aDoc.Rows.push_back(std::move(row));
    }
    XMLDocument1.Close();
    return true;
}
