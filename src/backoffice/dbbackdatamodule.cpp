#include "backoffice/dbbackdatamodule.h"

double TDBBackDataModule::GetProductRest(int ProductCod) const
{
    return m_rests.value(ProductCod, 0.0);
}
