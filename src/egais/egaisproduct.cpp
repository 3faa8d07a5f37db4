/*
 * Copies product cards and derives from the unit type and the kind code how a product is measured
 * and whether it carries marks.
 */
#include "egais/egaisproduct.h"

void TEGAISProduct::Assign(const TEGAISProduct &Source)
{
    Cod = Source.Cod;
    UnitType = Source.UnitType;
    AlcCod = Source.AlcCod;
    ShortName = Source.ShortName;
    FullName = Source.FullName;
    Capacity = Source.Capacity;
    AlcVolume = Source.AlcVolume;
    ProductVCode = Source.ProductVCode;
    Producer.Assign(Source.Producer);
    Importer.Assign(Source.Importer);
}

bool TEGAISProduct::Weight() const
{
    return UnitType.compare(QLatin1String("unpacked"), Qt::CaseInsensitive) == 0;
}

bool TEGAISProduct::isMarked() const
{
    // An empty or non-numeric kind code fails the conversion and counts as marked; code 262 does
    // not, code 200 does.
    bool ok = false;
    const int code = ProductVCode.toInt(&ok);
    if (!ok)
        return true;
    return !((code >= 261 && code <= 269) || (code >= 500 && code <= 520) || code == 2611);
}

QString TEGAISProduct::MeasureUnit() const
{
    return Weight() ? QStringLiteral("дал") : QStringLiteral("шт");
}
