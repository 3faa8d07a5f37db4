// The file entry points of the exchange module: each format is its own
// writer or reader class.
#include "backoffice/exchangedatamodule.h"

#include "backoffice/catalogueimport.h"
#include "backoffice/egaisinventcsvwriter.h"
#include "backoffice/goodsbatch.h"
#include "backoffice/inventcsvwriter.h"
#include "backoffice/productlistreader.h"
#include "backoffice/productlistwriter.h"
#include "backoffice/shiftcsvwriter.h"
#include "backoffice/ttncsvwriter.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/productinfo.h"
#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/egaisdocs.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

std::function<void(const QString &)> TExchangeDataModule::TestHook;

namespace {
// True means the hook took the call and the entry point must return at once; without a hook
// nothing is reported and the real export or import runs.
bool offered(const QString &call)
{
    if (!TExchangeDataModule::TestHook)
        return false;
    TExchangeDataModule::TestHook(call);
    return true;
}

QString serialText(const TFRSerial &s)
{
    return s.FRSerialNumber + QLatin1Char('/') + s.FNSerialNumber;
}

QByteArray readWhole(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не удалось открыть файл %1: %2").arg(fileName, f.errorString()).toStdString());
    return f.readAll();
}
} // namespace

TExchangeDataModule::TExchangeDataModule() : ExchangeDB(std::make_unique<TDBKassaDataModule>())
{
    if (!TestHook)
        ExchangeDB->ConnectDB(false);
    Options->LoadExchangeParams(1, ExchangeOptions);
}

// Defined here, where TDBKassaDataModule is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TExchangeDataModule::~TExchangeDataModule() = default;

void TExchangeDataModule::ExportCSV(const TFRSerial &Serial, int Smena, const QString &FileName)
{
    if (offered(QStringLiteral("ExportCSV %1 %2 %3").arg(serialText(Serial)).arg(Smena).arg(FileName)))
        return;
    // The bytes are built in full before the save starts, so an error raised in Build leaves an
    // existing file as it was.
    AtomicFile::save(FileName, TShiftCSVWriter::Build(*ExchangeDB, Serial, Smena));
}

void TExchangeDataModule::ExportInventCSV(const TEGAISInvent &Invent, const QString &FileName)
{
    if (offered(QStringLiteral("ExportInventCSV ") + FileName))
        return;
    AtomicFile::save(FileName, TEGAISInventCSVWriter::Build(Invent));
}

void TExchangeDataModule::ExportInventCSV(const TInvent &Invent, const QString &FileName)
{
    if (offered(QStringLiteral("ExportInventCSV ") + FileName))
        return;
    AtomicFile::save(FileName, TInventCSVWriter::Build(Invent));
}

bool TExchangeDataModule::ExportTTNToCSV(const TEGAISTTN &aTTN, const QString &aFileName)
{
    if (offered(QStringLiteral("ExportTTNToCSV ") + aFileName))
        return true;
    TProduct card;
    const QByteArray bytes = TTTNCSVWriter::Build(aTTN, [&](const QString &alcCode) {
        // One card serves every look-up, so it is cleared first. An alcohol code without a product
        // gives an empty string.
        card.Clear();
        return ExchangeDB->FindByAPCode(alcCode, card) ? card.ExchangeCod : QString();
    });
    AtomicFile::save(aFileName, bytes);
    return true;
}

void TExchangeDataModule::ExportProductList(const QString &FileName)
{
    if (offered(QStringLiteral("ExportProductList ") + FileName))
        return;
    AtomicFile::save(FileName, TProductListWriter::Build(*ExchangeDB));
}

void TExchangeDataModule::ImportProductList(const QString &FileName)
{
    if (offered(QStringLiteral("ImportProductList ") + FileName))
        return;
    // Read before the batch exists: a file that cannot be opened raises with nothing to undo.
    const QByteArray bytes = readWhole(FileName);
    const bool stock = Options->RestsControlType() != 0;
    TInvent invent;
    QHash<int, int> groups;   // the file's group keys to this database's
    InitTables();
    TGoodsBatch batch(ExchangeDB->KassaDatabase, BatchSize);
    try {
        TProduct card;
        TProductListReader::Read(bytes, FileName, [&](const TProductInfo &info) {
            card.Clear();
            card.ExchangeCod = info.fExchangeCod;
            card.Barcodes = info.fBarcodes;
            // The search gets just the exchange code and the barcodes from the file. On a match
            // the card turns into the stored product, and the file's values are then laid over it;
            // otherwise it goes on as a new card.
            FindProduct(card);
            const QString storedObjectId = card.ObjectId;
            ProductInfoToProduct(info, card, true);
            // A file without the cloud's id keeps the stored link.
            if (info.fObjectId.isEmpty())
                card.ObjectId = storedObjectId;
            // Group codes of the file are translated through the groups saved so far: if group 7
            // was stored as 52, goods with group 7 get 52. A group not met yet gives 0, so groups
            // have to precede their goods in the file. A file group of 0 or less skips this
            // translation.
            if (info.fGroupCod > 0)
                card.GroupCod = groups.value(info.fGroupCod, 0);
            batch.Begin();
            SaveProduct(card);
            if (info.fitsGroup) {
                if (groups.contains(info.fCod))
                    throw std::runtime_error(QStringLiteral("В файле %1 группа с кодом %2 встречается дважды")
                                                 .arg(FileName)
                                                 .arg(info.fCod)
                                                 .toStdString());
                groups.insert(info.fCod, card.Cod);
            }
            // Rests are only collected here, under the Cod that SaveProduct has just settled for
            // new goods. A rest of zero or less adds no row, so such goods are not passed on to be
            // fixed.
            if (stock && info.fRest > 0) {
                auto row = std::make_unique<TInventRow>();
                row->Product.Cod = card.Cod;
                row->RealQuantity = info.fRest;
                invent.Rows.push_back(std::move(row));
            }
            batch.Written();
        });
        batch.Commit();
    } catch (...) {
        batch.Commit();   // what was saved before the error stays
        FreeTables();
        throw;
    }
    // Comes after the last commit, so the products named in the rows are already stored. An import
    // that raised never gets here and fixes no rests, even for the goods it kept.
    if (stock)
        TCatalogueImport::FixRests(invent, DateTimeUtils::Now());
    FreeTables();
}
