#pragma once

#include "backoffice/cataloguereader.h"

// Reads one goods file in the Shtrih-M cashier format. Progress: after every
// 101 goods saved, with "Загружен товар: " + name.
class TShtrihCatalogueReader : public TCatalogueReader {
public:
    using TCatalogueReader::TCatalogueReader;

    bool ImportText(const QByteArray &bytes, const QString &FileName) override;
};
