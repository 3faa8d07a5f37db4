#include "egais/egais.h"

TEGAIS *KASSAEGAIS = nullptr;
TEGAIS *LocalEGAIS = nullptr;

namespace {

int digitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    return -1;
}

} // namespace

QString TEGAIS::GetAPCodFromAM(const QString &AM) const
{
    const QString m = AM.trimmed();
    if (m.size() != 68)
        return QString();
    // Positions 4 to 8 (1-based) tell whether the code takes 12 or 11 digits.
    const QString digits = m.mid(3, 5) != QLatin1String("00000") ? m.mid(7, 12) : m.mid(8, 11);
    qint64 value = 0;
    for (QChar ch : digits) {
        const int d = digitValue(ch);
        if (d < 0)
            return QString();   // not a mark of the alphabet: no code
        value = value * 36 + d;
    }
    return QString::number(value).rightJustified(19, u'0');
}
