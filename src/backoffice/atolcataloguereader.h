#pragma once

#include "backoffice/cataloguereader.h"

// Reads one catalogue file in the Frontol command format ("$$$" section
// headers, each followed by its records): goods with barcodes and alcohol
// codes, tax tables (for this file only), users, card types and cards; stock
// values become one accepted inventory. Progress: after every 101 goods,
// barcodes or alcohol codes, with "Загружен товар: " + name / "Загружен
// штрихкод: " + code / "Загружен алкокод: " + code; a terminated read saves
// no inventory.
class TAtolCatalogueReader : public TCatalogueReader {
public:
    using TCatalogueReader::TCatalogueReader;

    bool ImportText(const QByteArray &bytes, const QString &FileName) override;
};
