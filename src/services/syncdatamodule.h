#pragma once

#include <QObject>

// The cloud sync module; the cloud back office comes with the background services.
class TSyncDataModule : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

extern TSyncDataModule *SyncDataModule;
