/*
 * Holds the rules of a goods card that go beyond plain fields. A card starts from Clear, which
 * takes department, tax and product type from the settings; barcodes and alcohol codes then go
 * through one filter that drops blanks and repeats. The product type is not stored but read from
 * two flags, which SetProductType and SetMarkedType both write, so the order of these two calls
 * matters. GetFRNumber combines type, marking, department and settings to choose the register.
 */
#include "catalog/product.h"

#include "core/settings/options.h"

#include <QRegularExpression>

namespace {

int defaultDepartment()
{
    return Options->DefaultDepartment();
}

int defaultNalog()
{
    return Options->DefaultNalog();
}

TProductTypes defaultProductType()
{
    const int t = Options->DefaultProductType();
    // A setting outside the enum's range falls back to alcohol instead of being cast to a value no
    // switch knows.
    return t >= ptNotAlcohol && t <= ptBeer ? TProductTypes(t) : ptAlcohol;
}

void addUnique(QStringList &list, const QString &code)
{
    // The comparison is exact and case-sensitive, and the first occurrence keeps its place in the
    // list.
    if (!code.isEmpty() && !list.contains(code))
        list.append(code);
}

QStringList splitCodes(const QString &text)
{
    QString s = text;
    // Commas become line breaks first, so one split handles both: "a,b\r\nc" gives a, b and c.
    // Spaces around a code are left for the callers to trim.
    s.replace(u',', u'\n');
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return s.split(lineBreak);
}

} // namespace

TProduct::TProduct()
{
    Clear();
}

void TProduct::Clear()
{
    Cod = 0;
    ExtCod.clear();
    ExchangeCod.clear();
    fAlcCode.clear();
    Capacity.clear();
    AlcVolume.clear();
    ProductVCode.clear();
    ShortName.clear();
    FullName.clear();
    ObjectId.clear();
    Article.clear();
    CustomsDeclaration.clear();
    CountryOfOrigin.clear();
    Producer.clear();
    Barcodes.clear();
    AlcCodes.clear();
    Price = Currency();
    MinPrice = Currency();
    ProductPrices = TProductPrices();
    Weight = false;
    DontUseScale = false;
    RestrictDiscount = false;
    Hot = false;
    FreePrice = false;
    Deleted = false;
    ZeroPrice = false;
    FreeName = false;
    DontCheckRests = false;
    itsGroup = false;
    Imported = false;
    Tara = 0;
    OpenBottleQuantity = 0;
    Rest = 0;
    MaxDiscountProc = 0;
    MarginProc = 0;
    WeightCod = 0;
    GroupCod = 0;
    ImportedOptionsCod = 0;
    ShipperCod = 0;
    AgentTypeCod = 0;
    // Read from the settings at each Clear, so a changed default reaches cards cleared afterwards,
    // not those already filled.
    Department = defaultDepartment();
    Nalog = defaultNalog();
    fItemType = 1;
    SNO = -1;
    // Unmarking leaves the type flags alone; the SetProductType call that follows writes both, so
    // nothing of the former type remains.
    SetMarkedType(mtNotMarked);
    SetProductType(defaultProductType());
}

void TProduct::Assign(const TProduct &Source)
{
    if (&Source == this)
        return;
    ExtCod = Source.ExtCod;
    ExchangeCod = Source.ExchangeCod;
    WeightCod = Source.WeightCod;
    Article = Source.Article;
    ProductVCode = Source.ProductVCode;
    ShortName = Source.ShortName;
    FullName = Source.FullName;
    Capacity = Source.Capacity;
    Weight = Source.Weight;
    DontUseScale = Source.DontUseScale;
    AlcVolume = Source.AlcVolume;
    Price = Source.Price;
    fNoAM = Source.fNoAM;
    fNotAlc = Source.fNotAlc;
    FreePrice = Source.FreePrice;
    Department = Source.Department;
    Nalog = Source.Nalog;
    Tara = Source.Tara;
    Hot = Source.Hot;
    RestrictDiscount = Source.RestrictDiscount;
    OpenBottleQuantity = Source.OpenBottleQuantity;
    Deleted = Source.Deleted;
    ObjectId = Source.ObjectId;
    ZeroPrice = Source.ZeroPrice;
    MaxDiscountProc = Source.MaxDiscountProc;
    MarginProc = Source.MarginProc;
    MinPrice = Source.MinPrice;
    itsGroup = Source.itsGroup;
    GroupCod = Source.GroupCod;
    DontCheckRests = Source.DontCheckRests;
    fItemType = Source.ItemType();
    // Comes after the two flags are copied, because a marked type overrides them and makes the
    // card non-alcohol.
    SetMarkedType(Source.MarkedType());
    CustomsDeclaration = Source.CustomsDeclaration;
    CountryOfOrigin = Source.CountryOfOrigin;
    ExpirationDays = Source.ExpirationDays;
    ShipperCod = Source.ShipperCod;
    Shipper.Assign(Source.Shipper);
    AgentTypeCod = Source.AgentTypeCod;
    Producer = Source.Producer;
    SNO = Source.SNO;
    Composition = Source.Composition;
    // The code lists are replaced as a whole, unlike the Add methods, which extend them.
    Barcodes = Source.Barcodes;
    AlcCodes = Source.AlcCodes;
}

void TProduct::AddBarcode(const QString &Code)
{
    addUnique(Barcodes, Code);
}

void TProduct::AddAlcCode(const QString &Code)
{
    addUnique(AlcCodes, Code);
}

void TProduct::AddBarcodes(const QString &Text)
{
    for (const QString &line : splitCodes(Text))
        AddBarcode(line.trimmed());
}

void TProduct::AddAlcCodes(const QString &Text)
{
    for (const QString &line : splitCodes(Text))
        AddAlcCode(line.trimmed());
}

void TProduct::AddAlcCodes(const QStringList &List)
{
    for (const QString &code : List)
        AddAlcCode(code.trimmed());
}

QString TProduct::GetBarcodes() const
{
    return Barcodes.join(QStringLiteral(", "));
}

QString TProduct::GetAlcCodes() const
{
    return AlcCodes.join(QStringLiteral(", "));
}

Currency TProduct::DopPrice(int N) const
{
    switch (N) {
    case 0: return ProductPrices.Price0;
    case 1: return ProductPrices.Price1;
    case 2: return ProductPrices.Price2;
    case 3: return ProductPrices.Price3;
    case 4: return ProductPrices.Price4;
    // An unknown number yields a zero sum, not the card's main Price.
    default: return Currency();
    }
}

bool TProduct::HasCreatedBarcode() const
{
    // The prefix is compared as text: with prefix 20 the barcode "2001234" matches and "4601234"
    // does not.
    const QString prefix = QString::number(Options->ProductBarcodePrefix());
    for (const QString &b : Barcodes)
        if (b.startsWith(prefix))
            return true;
    return false;
}

int TProduct::GetFRNumber() const
{
    // Tested first, so the non-fiscal department goes to register 3 even when the second
    // register's rules would fit too.
    if (Options->UseNonFiscalCheck && Department == Options->NonFiscalCheckDepartment)
        return 3;
    if (Options->UseFR2()) {
        const int split = Options->FRSplitType();
        if (split == 0 && Department == Options->FR2Department())
            return 2;
        if (split == 1) {
            // Place of the goods in the FR2ProductType string: alcohol, beer, unmarked other
            // goods, marked other goods. With "0101" beer and marked goods go to register 2, the
            // rest to register 1.
            int position;   // from 1
            switch (ProductType()) {
            case ptAlcohol: position = 1; break;
            case ptBeer: position = 2; break;
            default: position = MarkedType() == mtNotMarked ? 3 : 4; break;
            }
            const QString flags = Options->FR2ProductType();
            // The size test guards the index; a place beyond a short string counts as not set.
            if (flags.size() >= position && flags[position - 1] == u'1')
                return 2;
        }
    }
    return 1;
}

TProductTypes TProduct::ProductType() const
{
    // Beer is tested first, so it wins if both public flags happen to be set.
    if (fNoAM)
        return ptBeer;
    return fNotAlc ? ptNotAlcohol : ptAlcohol;
}

void TProduct::SetProductType(TProductTypes Value)
{
    // Two flags carry three types: only fNotAlc for non-alcohol, only fNoAM for beer, neither for
    // alcohol.
    fNotAlc = Value == ptNotAlcohol;
    fNoAM = Value == ptBeer;
}

void TProduct::SetMarkedType(TMarkedTypes Value)
{
    fMarkedType = Value;
    // Going back to mtNotMarked does not restore the earlier product type; a caller that needs it
    // calls SetProductType afterwards.
    if (Value != mtNotMarked) {
        fNotAlc = true;
        fNoAM = false;
    }
}
