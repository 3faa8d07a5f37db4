#pragma once

// LowerCase(x) on a bare sqlite3 handle, as the database layer registers it on
// its own connections, so a bare baseline can run the layer's search SQL.

#include "program/maindbdatamodule.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

inline void BareLowerCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = TMainDBDataModule::FDSQLiteFunctionCalculate(
                               QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                                 sqlite3_value_bytes(argv[0])))
                               .toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

inline void RegisterBareLowerCase(sqlite3 *raw)
{
    sqlite3_create_function_v2(raw, "LowerCase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, BareLowerCase,
                               nullptr, nullptr, nullptr);
}
