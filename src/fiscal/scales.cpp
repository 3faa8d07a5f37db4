#include "fiscal/scales.h"

#include <cmath>

double ScalesShownWeight(double weight, double divider)
{
    return divider != 0 ? weight / divider : weight;
}

QString FormatWeight(double weight)
{
    return QString::number(weight, 'f', 3);
}

std::optional<double> ParseWeightText(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void CreateScales(std::unique_ptr<TScales> &Scales)
{
    Scales.reset();
}

void CreateLabelScales(int, std::unique_ptr<TScales> &Scales)
{
    Scales.reset();
}
