#pragma once

#include "catalog/dbkassadatamodule.h"
#include "core/critical.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/dbegaistables.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace catalogtest {

inline Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// Fresh settings and locks as the globals Options and Critical for a test.
using OptionsScope = kit::SettingsScope;

// The EGAIS tables the register database reads, made by the EGAIS
// database's own creator (attached on SQLite, beside the others on
// PostgreSQL).
inline void createEgaisTables(db::Connection &)
{
    db::Connection egais(QStringLiteral("MIRVALT-EGAIS"));
    CreateEGAISTables(egais);
}

// A connected register database module on a fresh database of the dialect.
class KassaDBTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        settings = std::make_unique<OptionsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
    }
    void TearDown() override
    {
        kassa.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }

    // A stored card with the given names and barcodes.
    int addProduct(const QString &shortName, const QStringList &barcodes = {}, int groupCod = 0)
    {
        TProduct p;
        p.ShortName = shortName;
        p.FullName = shortName;
        p.GroupCod = groupCod;
        for (const QString &b : barcodes)
            p.AddBarcode(b);
        return kassa->SaveProduct(p, false);
    }
    int addGroup(const QString &name, int parent = 0)
    {
        TProduct g;
        g.ShortName = name;
        g.itsGroup = true;
        g.GroupCod = parent;
        return kassa->SaveProduct(g, false);
    }
    int count(const QString &sqlCount)
    {
        return db::Query(kassa->KassaDatabase, sqlCount).scalar().toInt();
    }

    std::unique_ptr<OptionsScope> settings;
    std::unique_ptr<TDBKassaDataModule> kassa;
};

} // namespace catalogtest
