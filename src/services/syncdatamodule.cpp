#include "services/syncdatamodule.h"

#include <stdexcept>

TSyncDataModule *SyncDataModule = nullptr;

void TSyncDataModule::LoginUser(const QString &, const QString &)
{
    throw std::runtime_error("Облачный сервис недоступен в этой версии программы");
}

bool TSyncDataModule::createNewUser(const QString &, const QString &, const QString &)
{
    throw std::runtime_error("Облачный сервис недоступен в этой версии программы");
}
