#pragma once

#include "declarations/declarationexportparams.h"

#include <QString>

class TDBEGAISDataModule;

// The declarant's own details, from the register settings.
struct TDeclarant {
    QString Name;
    QString INN;
    QString KPP;          // empty for a sole proprietor
    QString RegionCode;
};

// The retail declaration, form 12 ("4.31"): the reference lists of producers
// and shippers, the declarant, and one turnover block (narrowed to the
// shipper when one is chosen). A database or save failure raises; the file is
// written only at the end.
class TDeclaration12Writer {
public:
    TDeclaration12Writer(TDBEGAISDataModule &db, const TDeclarationExportParams &params) : m_db(db), m_params(params) {}

    void Execute();

    // Name, INN and KPP of KASSA; the region of the shop's own EGAIS
    // organisation (KASSA/FSRARID), else DECLARANT/RegionCode. Without a
    // region it raises "Не задан код региона организации для декларации".
    static TDeclarant LoadDeclarant(TDBEGAISDataModule &db);
    // The region of the shop's own EGAIS organisation; empty when it is not
    // in the reference or has none.
    static QString OwnRegionCode(TDBEGAISDataModule &db);

private:
    TDBEGAISDataModule &m_db;
    TDeclarationExportParams m_params;
};
