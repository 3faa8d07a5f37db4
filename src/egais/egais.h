#pragma once

#include <QObject>

// The EGAIS facade over one UTM; the exchange itself comes with the EGAIS subsystem.
class TEGAIS : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

extern TEGAIS *KASSAEGAIS;
extern TEGAIS *LocalEGAIS;
