#pragma once

#include "declarations/declarationexportparams.h"

class TDBEGAISDataModule;

// The form-12 turnover import file of Декларант Алко ("4.33"): per product
// kind one "Оборот", per producer one "СведПроизвИмпорт", per waybill one
// "Продукция". Only products whose producer is known count. A database or
// save failure raises; the file is written only at the end.
class TDeclarant12Writer {
public:
    TDeclarant12Writer(TDBEGAISDataModule &db, const TDeclarationExportParams &params) : m_db(db), m_params(params) {}

    void Execute();

private:
    TDBEGAISDataModule &m_db;
    TDeclarationExportParams m_params;
};
