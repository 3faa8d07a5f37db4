/*
 * Copies an EGAIS product into a goods card, replacing filled names only on request, codes and
 * volumes regardless, and setting the goods type on new cards alone.
 */
#include "egais/egaisservice.h"

#include "catalog/product.h"
#include "egais/egaisproduct.h"

void FillProductFromEGAIS(TProduct &Card, const TEGAISProduct &EGAISProduct, bool ClearAlcCodes, bool OverwriteNames)
{
    if (EGAISProduct.Cod <= 0)
        return;
    const QString blank = QStringLiteral(" ");
    if (!EGAISProduct.ShortName.isEmpty() && (Card.ShortName.isEmpty() || OverwriteNames))
        Card.ShortName = EGAISProduct.ShortName + blank + EGAISProduct.Capacity;
    if (!EGAISProduct.FullName.isEmpty() && (Card.FullName.isEmpty() || OverwriteNames))
        Card.FullName = EGAISProduct.FullName + blank + EGAISProduct.Capacity;
    // Has to follow both name steps, so that a full name just filled in can serve as the short
    // one.
    if (Card.ShortName.isEmpty())
        Card.ShortName = Card.FullName;
    if (ClearAlcCodes)
        Card.AlcCodes.clear();
    Card.AddAlcCode(EGAISProduct.AlcCod);
    Card.ProductVCode = EGAISProduct.ProductVCode;
    Card.Capacity = EGAISProduct.Capacity;
    Card.AlcVolume = EGAISProduct.AlcVolume;
    // A card with a Cod keeps its own type and Weight. For a new one, code 500 gives beer, while
    // 521 or an unreadable code gives alcohol.
    if (Card.Cod == 0) {
        Card.Weight = EGAISProduct.Weight();
        bool ok = false;
        const int code = EGAISProduct.ProductVCode.toInt(&ok);
        const bool beer = ok && ((code >= 261 && code <= 270) || (code >= 500 && code <= 520));
        Card.SetProductType(beer ? ptBeer : ptAlcohol);
    }
}
