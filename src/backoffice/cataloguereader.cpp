/*
 * Hands the bytes of one catalogue file to the reader's ImportText, whose False or exception
 * leaves the file in place.
 */
#include "backoffice/cataloguereader.h"

#include "backoffice/cataloguetext.h"

TCatalogueReader::TCatalogueReader(TExchangeDataModule &aExchange, TProgress aProgress,
                                   std::function<bool()> aTerminated)
    : Ex(aExchange), Progress(std::move(aProgress)), Terminated(std::move(aTerminated))
{
}

bool TCatalogueReader::Import(const QString &FileName)
{
    return ImportCatalogueFile(FileName, [&](const QByteArray &bytes) { return ImportText(bytes, FileName); });
}
