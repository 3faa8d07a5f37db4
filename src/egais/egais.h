#pragma once

#include <QObject>
#include <QString>

class IAlcCodeByMark;

// The EGAIS facade over one UTM; the exchange itself comes with the EGAIS subsystem.
class TEGAIS : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Alcohol code of an excise mark (decoded, or from the stored marks).
    QString GetAPCodFromAM(const QString &AM);
    // The stored-marks look-up; not owned.
    void SetAlcCodeLookup(IAlcCodeByMark *Lookup) { m_alcCodeLookup = Lookup; }

private:
    IAlcCodeByMark *m_alcCodeLookup = nullptr;
};

extern TEGAIS *KASSAEGAIS;
extern TEGAIS *LocalEGAIS;
