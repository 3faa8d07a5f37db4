#include "egais/egais.h"

#include <stdexcept>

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
    throw std::runtime_error("Незарегистрированная цифра");
}

} // namespace

QString TEGAIS::GetAPCodFromAM(const QString &AM) const
{
    // Scanners may add blanks or control characters (a group separator) at
    // either end.
    QString m = AM;
    while (!m.isEmpty() && (m.front().isSpace() || m.front().category() == QChar::Other_Control))
        m.remove(0, 1);
    while (!m.isEmpty() && (m.back().isSpace() || m.back().category() == QChar::Other_Control))
        m.chop(1);
    if (m.size() != 68)
        return QString();
    // Positions 4 to 8 (1-based) tell whether the code takes 12 or 11 digits.
    const QString digits = m.mid(3, 5) != QLatin1String("00000") ? m.mid(7, 12) : m.mid(8, 11);
    qint64 value = 0;
    for (QChar ch : digits) {
        value = value * 36 + digitValue(ch);
    }
    return QString::number(value).rightJustified(19, u'0');
}
