#pragma once

#include "catalog/cloudproductinfo.h"
#include "core/db/connection.h"
#include "core/db/query.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The read-only reference catalogue Goods.db beside the program: names of
// goods by barcode. The file is sealed (core/settings/encryptedfile.h) with
// the catalogue key, a deployment value; it is opened into memory and never
// written. One instance per look-up, on the thread that looks up.
class TDBGoodsDataModule {
public:
    // folder: where Goods.db lies; empty for the program's folder.
    explicit TDBGoodsDataModule(const QString &folder = QString());
    ~TDBGoodsDataModule();

    // Reads and opens the catalogue. Raises with a Russian message for a
    // missing key, a wrong key or a damaged file.
    void ConnnectDB();
    // True and the name with the barcode in aInfo when the barcode is known;
    // aInfo unchanged otherwise.
    bool FindBarcode(const QString &aBarcode, TCloudProductInfo &aInfo);
    db::Query CreateQuery(const QString &sql);

    QString FileName() const;
    // MIRVALT_GOODS_KEY, or the owner-only file ~/.config/mirvalt/goods.key.
    static QByteArray ResolveKey();
    static QString KeyFilePath();

    std::unique_ptr<db::Connection> GoodsFDConnection;

private:
    QString m_folder;
};
