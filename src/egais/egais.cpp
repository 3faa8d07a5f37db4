#include "egais/egais.h"

#include "egais/egaisalccode.h"

TEGAIS *KASSAEGAIS = nullptr;
TEGAIS *LocalEGAIS = nullptr;

QString TEGAIS::GetAPCodFromAM(const QString &AM)
{
    return AlcCodeFromMark(AM, m_alcCodeLookup);
}
