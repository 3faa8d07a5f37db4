// Rests requests.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/queryparameters.h"
#include "egais/bindings/wb_doc_single_01.h"

QString TEGAISXMLDataModule::CreateRestRequest(const QString &FSRARID, int Registr)
{
    return CreateRests("QueryRests_v2", "QueryRestsShop_v2", FSRARID, Registr);
}

QString TEGAISXMLDataModule::CreateRestRequestMini(const QString &FSRARID, int Registr)
{
    return CreateRests("QueryRests_Mini", "QueryRestsShop_Mini", FSRARID, Registr);
}

QString TEGAISXMLDataModule::CreateRests(const char *Warehouse, const char *Shop, const QString &FSRARID, int Registr)
{
    // No template: the envelope is made empty, in its namespace by default.
    XMLDocument1.Close();
    XMLDocument1.Clear();
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    docs->Get_Owner()->Set_FSRAR_ID(FSRARID);
    if (Registr == 1 || Registr == 2)
        docs->Get_Document()->Root(QLatin1String(Registr == 1 ? Warehouse : Shop));
    return EndBuild();
}
