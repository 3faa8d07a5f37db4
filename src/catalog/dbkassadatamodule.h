#pragma once

#include <QObject>

// The register database module of the main thread; its tables and queries come with the goods and receipts.
class TDBKassaDataModule : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

extern TDBKassaDataModule *DBKassaDataModule;
