#pragma once

#include <QObject>
#include <QString>

// The EGAIS facade over one UTM; the exchange itself comes with the EGAIS subsystem.
class TEGAIS : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The 19-digit alcohol code of an excise mark. Only the arithmetic of a
    // 68-character mark for now, the least the goods screens need; the look-up
    // of other marks in the stored marks comes with the EGAIS database.
    QString GetAPCodFromAM(const QString &AM) const;
};

extern TEGAIS *KASSAEGAIS;
extern TEGAIS *LocalEGAIS;
