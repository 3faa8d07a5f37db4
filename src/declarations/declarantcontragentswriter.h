#pragma once

#include "declarations/declarationexportparams.h"

class TDBEGAISDataModule;

// The contractor reference import file of Декларант Алко: every producer,
// then every shipper of the period's confirmed waybills (not narrowed by the
// shipper filter); one that is both is listed twice with the same ИдКонтр.
// A database or save failure raises; the file is written only at the end.
class TDeclarantContragentsWriter {
public:
    TDeclarantContragentsWriter(TDBEGAISDataModule &db, const TDeclarationExportParams &params)
        : m_db(db), m_params(params) {}

    void Execute();

private:
    TDBEGAISDataModule &m_db;
    TDeclarationExportParams m_params;
};
