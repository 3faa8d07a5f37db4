#pragma once

#include <QObject>
#include <QString>

// The EGAIS facade over one UTM; the exchange itself comes with the EGAIS subsystem.
class TEGAIS : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The EGAIS alcohol code of an excise mark: decoded from a 68-character
    // mark; the stored marks that other lengths need are not kept yet, so
    // those give "".
    QString GetAPCodFromAM(const QString &AM) const;
};

extern TEGAIS *KASSAEGAIS;
extern TEGAIS *LocalEGAIS;
