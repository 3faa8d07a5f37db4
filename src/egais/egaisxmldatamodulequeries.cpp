// Reference and mark queries.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/queryparameters.h"
#include "egais/bindings/wb_doc_single_01.h"

QString TEGAISXMLDataModule::CreateParameterQuery(const char *Builder, const char *Root, const QString &FSRARID,
                                                  const QString &Name, const QString &Value)
{
    TXMLNode *query = BeginBuild(QLatin1String(Builder), FSRARID)->Get_Document()->Root(QLatin1String(Root));
    TXMLNode *parameter = query->AddChild(QStringLiteral("qp:Parameters"))->AddChild(QStringLiteral("qp:Parameter"));
    parameter->AddChild(QStringLiteral("qp:Name"))->SetText(Name);
    parameter->AddChild(QStringLiteral("qp:Value"))->SetText(Value);
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateContragentRequest(const QString &FSRARID, bool isINN, const QString &INN)
{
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
    return CreateParameterQuery("CreateFormBHistoryQuery", "QueryForm2History", FSRARID, QStringLiteral("RFB"), Inform2RegId);
}
