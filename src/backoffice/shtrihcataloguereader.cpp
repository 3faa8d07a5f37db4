/*
 * Imports a goods file line by line, choosing the action by the first character: a digit starts a
 * card, '#' brings a barcode, '+' defines a tax code, '<' adds data to the card in hand and '$'
 * may clear the goods. One card is held back, with pending telling that it still has to be saved,
 * so that the records after a goods line can complete it. It is saved when other goods begin or
 * the lines end. Tax lines have to precede the goods that use them, because the code is resolved
 * while the goods line is applied.
 */
#include "backoffice/shtrihcataloguereader.h"

#include "backoffice/catalogueimport.h"
#include "backoffice/cataloguetext.h"
#include "backoffice/exchangedatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassaxmldatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QHash>
#include <optional>
#include <stdexcept>

namespace {
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

TMarkedTypes markedOf(const QString &code)
{
    static const QHash<QString, TMarkedTypes> codes{
        {"0005", mtTobacco},  {"1520", mtFootWear}, {"0002", mtFurs},     {"0003", mtMedicines},  {"0004", mtLightInductry},
        {"0006", mtPerfumes}, {"0007", mtTyres},    {"0008", mtPhotoCameras}, {"0009", mtMilk}, {"0010", mtWheelChar},
        {"0011", mtBicycles}, {"0012", mtWater},    {"0013", mtBeer},     {"0014", mtAltTobacco}};
    // This code stands for whatever type the options name as the default. Other codes must match
    // the table exactly, leading zeros included: "0005" is tobacco, while "5" gives mtNotMarked.
    if (code == QLatin1String("444D"))
        return TMarkedTypes(Options->DefaultMarkedType());
    return codes.value(code, mtNotMarked);
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
} // namespace

bool TShtrihCatalogueReader::ImportText(const QByteArray &bytes, const QString &FileName)
{
    TCatalogueImport run(Ex);
    const TExchangeParams &o = run.Params;
    const bool stock = run.Stock;
    const QStringList lines = CatalogueLines(bytes);
    QHash<int, int> taxes;
    TProduct card;
    bool pending = false;
    int savedCount = 0;

    // Every saved card records its stock row, whichever record saved it.
    auto save = [&] {
        run.Save(card);
        run.AddStockRow(card);
    };
    // Copies the fields of a goods line to the card. It reads the first five without a size check,
    // so the caller must make sure they exist; later fields are tested one by one, since lines may
    // be shorter. It can run twice for one line.
    auto apply = [&](const QStringList &f) {
        card.ExchangeCod = f[0];
        const QString barcode = f[1].trimmed();
        // "0" means no barcode, and the contains test keeps a second run from adding the same
        // barcode again.
        if (!barcode.isEmpty() && barcode != QLatin1String("0") && !card.Barcodes.contains(barcode))
            card.AddBarcode(barcode);
        card.ShortName = f[2].trimmed();
        card.FullName = f[3].trimmed();
        // Even when prices are not to be loaded, a card whose price is zero takes the one from the
        // file.
        if (!o.DontLoadPrice || card.Price.isZero()) {
            Currency price;
            const QString text = f[4].trimmed();
            if (!Currency::tryParse(text, price) || price <= Currency()) {
                // The second try reads a decimal comma, turning "12,50" into "12.50". If that
                // fails too, or the result is not above zero, the card keeps the price it has.
                QString comma = text;
                comma.replace(QLatin1Char(','), QLatin1Char('.'));
                if (!Currency::tryParse(comma, price))
                    price = Currency();
            }
            if (price > Currency())
                card.Price = price;
        }
        if (f.size() > 5 && stock && o.LoadRests)
            if (const auto v = number(f[5]))
                card.Rest = *v;
        if (f.size() >= 8)
            card.Weight = f[7].trimmed() == QLatin1String("1");
        if (f.size() >= 9 && f[8].trimmed().toInt() > 0)
            card.Department = f[8].trimmed().toInt();
        if (f.size() >= 10 && !f[9].isEmpty())
            if (const auto v = number(f[9])) {
                // The sign carries a flag: "-1" gives a maximum of 0 with RestrictDiscount set,
                // "15" gives a maximum of 15 without it.
                card.MaxDiscountProc = *v < 0 ? 0 : *v;
                card.RestrictDiscount = *v < 0;
            }
        if (f.size() >= 11 && !f[10].isEmpty()) {
            bool ok = false;
            const int code = f[10].trimmed().toInt(&ok);
            // A numeric code that no tax line defined takes the default tax; text that is not a
            // number leaves the card's tax as it was.
            if (ok)
                card.Nalog = taxes.value(code, Options->DefaultNalog());
        }
        if (f.size() >= 12)
            card.Article = f[11];
        card.SetProductType(ptNotAlcohol);
        if (f.size() >= 13 && f[12] == QLatin1String("1"))
            card.SetProductType(ptAlcohol);
        if (f.size() >= 16 && !f[15].isEmpty())
            card.GroupCod = run.GroupCod(f[15]);
        // This flag and the next, like the marked type, are assigned even when the line is too
        // short to hold them, so values loaded with an existing card are reset.
        card.itsGroup = f.size() >= 17 && f[16] == QLatin1String("0");
        card.DontCheckRests = f.size() >= 23 && f[22] == QLatin1String("1");
        const TMarkedTypes marked = f.size() >= 28 ? markedOf(f[27]) : mtNotMarked;
        card.SetMarkedType(marked);
        card.Imported = true;
        card.ImportedOptionsCod = o.Number;
        card.LastEditDate = DateTimeUtils::Now();
    };
    // Only a line that is the command alone clears: a name or code that
    // merely holds the text must not empty the catalogue.
    auto clearCommand = [&](const QString &line, int index) {
        if (!o.IgnoreClearFlag && line.trimmed() == QLatin1String("$$$CLR"))
            run.ClearGoods(FileName, index);
    };

    Ex.InitTables();
    int index = 0;
    try {
        for (; index < lines.size(); ++index) {
            // Tested before each line. This return passes over the final save below, so the card
            // in hand is not saved on this path.
            if (Terminated && Terminated())
                return run.Stop();
            const QString &line = lines[index];
            if (line.isEmpty())
                continue;
            const QChar first = line[0];
            // isDigit also accepts digits of other scripts; the range test leaves only 0 to 9.
            if (first.isDigit() && first.unicode() < 128) {
                if (pending) {
                    // The previous card has to be saved, and its name used for the progress text,
                    // before Clear empties it.
                    save();
                    if (++savedCount >= 101) {
                        if (Progress)
                            Progress(double(index) / lines.size() * 100.0, QStringLiteral("Загружен товар: ") + card.Name());
                        savedCount = 0;
                    }
                }
                card.Clear();
                card.SetProductType(ptNotAlcohol);
                const QStringList f = CatalogueFields(line);
                // A goods line with fewer than five fields leaves no card in hand, so '<' lines
                // after it are ignored.
                pending = f.size() >= 5;
                if (!pending)
                    continue;
                apply(f);
                if (run.LookUp && Ex.FindProduct(card)) {
                    if (o.ClearProductBarcodes)
                        card.Barcodes.clear();
                    // The lookup runs on the card as the file describes it; the second pass then
                    // lays the file's values over what was found. With ClearProductBarcodes the
                    // list is emptied in between and starts again from the barcode of this line.
                    apply(f);
                }
            } else if (first == QLatin1Char('#')) {
                clearCommand(line, index);
                const QStringList f = CatalogueFields(line);
                if (f.size() < 2 || f[1].isEmpty() || f[1] == QLatin1String("0"))
                    continue;
                const QString code = QString(f[0]).remove(QLatin1Char('#')).trimmed();
                // A barcode for the goods in hand joins that card directly, without a lookup, as
                // the card may not be saved yet.
                if (pending && code == card.ExchangeCod) {
                    if (!card.Barcodes.contains(f[1]))
                        card.AddBarcode(f[1]);
                    continue;
                }
                if (pending)
                    save();
                card.Clear();
                card.ExchangeCod = code;
                // For other goods the card must already exist; when it is not found, pending turns
                // false and the barcode is dropped.
                pending = Ex.FindProduct(card);
                if (pending && !card.Barcodes.contains(f[1]))
                    card.AddBarcode(f[1]);
            } else if (first == QLatin1Char('+')) {
                const QStringList f = CatalogueFields(line);
                if (f.size() < 5)
                    continue;
                const auto rate = number(f[3]);
                bool ok = false;
                const int code = f[4].trimmed().toInt(&ok);
                // The first definition of a code wins; later ones are ignored.
                if (!rate || !ok || taxes.contains(code))
                    continue;
                // A zero rate has two meanings, told apart by the name: with "без" in it the code
                // maps to 3, otherwise to 0. Rates other than 0, 10 and 20 add no entry, so goods
                // with such a code get the default tax.
                if (*rate == 0)
                    taxes.insert(code, f[1].toLower().contains(QStringLiteral("без")) ? 3 : 0);
                else if (*rate == 10)
                    taxes.insert(code, 1);
                else if (*rate == 20)
                    taxes.insert(code, 2);
            } else if (first == QLatin1Char('<')) {
                if (!pending)
                    continue;
                try {
                    TKassaXMLDataModule::ParseShtrihDopData(card, line);
                } catch (const std::exception &e) {
                    const QString text = QStringLiteral("Ошибка загрузки справочника. Строка %1:").arg(index) + errorText(e);
                    Log().Error(text, QStringLiteral("ParseShtrihDopData"));
                    // Thrown again with the line index in the text, so the outer handler passes it
                    // to run.Fail and the remaining lines are not read.
                    throw std::runtime_error(text.toStdString());
                }
            } else if (first == QLatin1Char('$')) {
                clearCommand(line, index);
            }
        }
        if (pending)
            save();
        // Must follow the last save, so that the final card belongs to the committed batch.
        run.CommitBatch();
    } catch (const std::exception &e) {
        run.Fail(e);
    }
    run.Finish(DateTimeUtils::Now());
    return true;
}
