#include "egais/egais.h"

#include <stdexcept>

TEGAIS *KASSAEGAIS = nullptr;
TEGAIS *LocalEGAIS = nullptr;

namespace {

int digitValue(QChar ch)
{
    if (ch >= '0' && ch <= '9')
        return ch.unicode() - '0';
    const QChar u = ch.toUpper();
    if (u >= 'A' && u <= 'Z')
        return u.unicode() - 'A' + 10;
    throw std::runtime_error("Незарегистрированная цифра");
}

} // namespace

QString TEGAIS::GetAPCodFromAM(const QString &AM) const
{
    QString m = AM;
    while (!m.isEmpty() && (m.front().isSpace() || m.front().category() == QChar::Other_Control))
        m.remove(0, 1);
    while (!m.isEmpty() && (m.back().isSpace() || m.back().category() == QChar::Other_Control))
        m.chop(1);
    if (m.size() != 68)
        return {};
    const QString digits = m.mid(3, 5) != QLatin1String("00000") ? m.mid(7, 12) : m.mid(8, 11);
    qint64 value = 0;
    for (const QChar ch : digits)
        value = value * 36 + digitValue(ch);
    return QString::number(value).rightJustified(19, '0');
}
