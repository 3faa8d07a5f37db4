#include "services/exchangedatamodule.h"

#include <stdexcept>

std::function<void(const QString &)> TExchangeDataModule::TestHook;

namespace {
void offer(const QString &call, const char *unavailable)
{
    if (TExchangeDataModule::TestHook) {
        TExchangeDataModule::TestHook(call);
        return;
    }
    throw std::runtime_error(unavailable);
}

QString serialText(const TFRSerial &s)
{
    return s.FRSerialNumber + QLatin1Char('/') + s.FNSerialNumber;
}
} // namespace

void TExchangeDataModule::ExportProductList(const QString &FileName)
{
    offer(QStringLiteral("ExportProductList ") + FileName, "Выгрузка справочника в файл недоступна");
}

void TExchangeDataModule::ImportProductList(const QString &FileName)
{
    offer(QStringLiteral("ImportProductList ") + FileName, "Загрузка справочника из файла недоступна");
}

void TExchangeDataModule::ExportCSV(const TFRSerial &Serial, int Smena, const QString &FileName)
{
    offer(QStringLiteral("ExportCSV %1 %2 %3").arg(serialText(Serial)).arg(Smena).arg(FileName),
          "Выгрузка смены в CSV недоступна");
}

void TExchangeDataModule::MakeZReportExchange(const TFRSerial &Serial, int Smena)
{
    offer(QStringLiteral("MakeZReportExchange %1 %2 channel %3").arg(serialText(Serial)).arg(Smena).arg(Channel) +
              (KeepZFile ? QStringLiteral(" keep") : QString()),
          "Выгрузка данных в ОФИС недоступна");
}
