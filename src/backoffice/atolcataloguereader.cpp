/*
 * Turns the lines of one catalogue text into saved goods, codes, users and cards. An outer loop in
 * ImportText looks for a section header; an inner loop then hands the lines below it to the record
 * lambda until the section ends. The lambdas share one card, which a goods line fills and later
 * barcode or alcohol code lines may extend. Tax sections only fill two hash tables, so they have
 * to precede the goods that refer to them.
 */
#include "backoffice/atolcataloguereader.h"

#include "backoffice/catalogueimport.h"
#include "backoffice/cataloguetext.h"
#include "backoffice/exchangedatamodule.h"
#include "catalog/card.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QHash>
#include <optional>

namespace {
const QString Tag = QStringLiteral("LoadProductTh");

enum class Section {
    None, DeleteWares, DeleteUsers, DeleteCards, TaxRates, TaxGroups, TaxGroupRates, Goods, Barcodes, AlcCodes, Users,
    CardTypes, Cards
};

// Needs an exact, case-sensitive match: a header with extra text after it gives None, and the
// outer loop passes over it. The three goods headers are handled alike.
Section sectionOf(const QString &trimmed)
{
    static const QHash<QString, Section> headers{
        {"$$$DELETEALLWARES", Section::DeleteWares},
        {"$$$DELETEALLUSERS", Section::DeleteUsers},
        {"$$$DELETEALLCCARDDISCS", Section::DeleteCards},
        {"$$$ADDTAXRATES", Section::TaxRates},
        {"$$$ADDTAXGROUPS", Section::TaxGroups},
        {"$$$ADDTAXGROUPRATES", Section::TaxGroupRates},
        {"$$$ADDQUANTITY", Section::Goods},
        {"$$$REPLACEQUANTITY", Section::Goods},
        {"$$$REPLACEQUANTITYWITHOUTSALE", Section::Goods},
        {"$$$ADDBARCODES", Section::Barcodes},
        {"$$$ADDALCCODES", Section::AlcCodes},
        {"$$$ADDUSERS", Section::Users},
        {"$$$ADDCCARDTYPES", Section::CardTypes},
        {"$$$ADDCCARDDISCS", Section::Cards}};
    return headers.value(trimmed, Section::None);
}

bool startsWithDigit(const QString &s)
{
    return !s.isEmpty() && s[0].unicode() >= '0' && s[0].unicode() <= '9';
}

// The whole number the text starts with (after blanks and a sign), 0 when
// none; what follows it does not matter.
int leadingInt(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    // The sum is kept in 64 bits so that passing INT_MAX is seen before the cut to int. For
    // example "12.5" gives 12, " -7kg" gives -7 and "3000000000" gives 0.
    qint64 v = 0;
    for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i)
        if ((v = v * 10 + (text[i].unicode() - '0')) > INT_MAX)
            return 0;
    return int(negative ? -v : v);
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Commas are turned into points only if the text fails as it stands: "1,5" fails first and then
// gives 1.5. Unreadable text gives no value, and callers then leave the field alone.
std::optional<double> decimal(const QString &text)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (!ok)
        v = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Kind 1 is not listed because apply treats it as alcohol before calling this. Kind 7 takes the
// type set in the options. The known flag tells kind 0, a real answer of mtNotMarked, from a
// number with no entry here, which returns the same value.
TMarkedTypes markedOfKind(int kind, bool &known)
{
    known = true;
    switch (kind) {
    case 0: return mtNotMarked;
    case 2: return mtFurs;
    case 3: return mtMedicines;
    case 4: return mtTobacco;
    case 5: return mtFootWear;
    case 7: return TMarkedTypes(Options->DefaultMarkedType());
    case 8: return mtPhotoCameras;
    case 9: return mtPerfumes;
    case 10: return mtTyres;
    case 11: return mtLightInductry;
    case 12: return mtAltTobacco;
    case 13: return mtMilk;
    case 101: return mtTobacco;
    default: known = false; return mtNotMarked;
    }
}
} // namespace

// Returns true after a full read and also after a caught exception, which goes to run.Fail; a
// termination request returns what run.Stop gives.
bool TAtolCatalogueReader::ImportText(const QByteArray &bytes, const QString &FileName)
{
    TCatalogueImport run(Ex);
    const TExchangeParams &o = run.Params;
    TDBKassaDataModule &db = run.DB;
    const bool stock = run.Stock;
    const QStringList lines = CatalogueLines(bytes);
    // rates maps a rate code to a Nalog value, and taxGroups maps a tax group to one. For example,
    // rate code 5 at 20 percent stores rates[5] = 2; linking group 1 to code 5 stores taxGroups[1]
    // = 2, and goods of group 1 get Nalog 2.
    QHash<int, int> rates, taxGroups;
    TProduct card;
    bool haveCard = false;   // card holds the last goods card of this file
    int progressCount = 0;
    std::unique_ptr<TDBUsersDataModule> users;

    auto save = [&] { run.Save(card); };
    auto terminated = [&] { return Terminated && Terminated(); };
    auto percent = [&](int index) { return double(index) / lines.size() * 100.0; };
    auto counted = [&](int index, const QString &text) {
        if (++progressCount >= 101) {
            if (Progress)
                Progress(percent(index), text);
            progressCount = 0;
        }
    };

    // Copies a goods line into card; needs at least five fields, which the Goods case checks.
    // Later fields are read only if the line is long enough, and many are skipped when empty, so
    // what card holds there stays. That matters when goodsLine runs this a second time over a card
    // it has looked up.
    auto apply = [&](const QStringList &f) {
        card.ExchangeCod = f[0];
        if (!f[1].isEmpty())
            card.AddBarcodes(f[1].trimmed());
        card.ShortName = f[2].trimmed();
        card.FullName = f[3].trimmed();
        // With DontLoadPrice set, the file's price is used only while card has none. If the text
        // with points for commas gives nothing positive, it is parsed once more unchanged; a zero,
        // negative or unreadable price leaves card.Price as it was.
        if (!o.DontLoadPrice || card.Price.isZero()) {
            const QString text = f[4].trimmed();
            Currency price;
            if (!Currency::tryParse(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), price) || price <= Currency())
                if (!Currency::tryParse(text, price))
                    price = Currency();
            if (price > Currency())
                card.Price = price;
        }
        if (f.size() >= 6 && stock && o.LoadRests)
            if (const auto v = decimal(f[5]))
                card.Rest = *v;
        if (f.size() >= 8 && !f[7].isEmpty())
            card.Weight = f[7].startsWith(QLatin1Char('1'));
        if (f.size() >= 9 && !f[8].isEmpty()) {
            Currency v;
            if (Currency::tryParse(f[8].trimmed(), v))
                card.MinPrice = v;
        }
        if (f.size() >= 13 && !f[12].isEmpty())
            card.fItemType = leadingInt(f[12]);
        if (f.size() >= 22 && !f[21].isEmpty())
            card.Department = leadingInt(f[21].trimmed());
        // Each longer layout that fits overwrites the department read before, so a line of 40
        // fields takes it from f[38], whatever f[21] and f[36] hold. A result of 0 becomes 1.
        if (f.size() >= 37)
            card.Department = leadingInt(f[36].trimmed());
        if (f.size() >= 40)
            card.Department = leadingInt(f[38].trimmed());
        if (card.Department == 0)
            card.Department = 1;
        if (f.size() >= 16 && !f[15].isEmpty())
            card.GroupCod = run.GroupCod(f[15]);
        card.itsGroup = f.size() >= 17 && f[16] == QLatin1String("0");
        // A group the tax sections did not define falls back to DefaultNalog; one that was defined
        // but not linked to a known rate gives 0.
        if (f.size() >= 23 && !f[22].isEmpty())
            if (const auto g = wholeNumber(f[22]))
                card.Nalog = taxGroups.value(*g, Options->DefaultNalog());
        if (f.size() >= 27)
            card.Article = f[25];
        if (f.size() >= 29)
            if (const auto v = decimal(f[28]))
                card.MaxDiscountProc = *v;
        if (f.size() >= 39)
            card.CustomsDeclaration = f[37].trimmed();
        // Both types are reset before f[54] is read, so those of a looked-up card do not outlive a
        // line that no longer states them. A line of fewer than 55 fields leaves the goods
        // unmarked and not alcohol.
        card.SetMarkedType(mtNotMarked);
        card.SetProductType(ptNotAlcohol);
        card.Imported = true;
        if (f.size() >= 55)
            if (const auto kind = wholeNumber(f[54])) {
                if (*kind == 1) {
                    card.SetProductType(ptAlcohol);
                } else {
                    bool known = false;
                    const TMarkedTypes m = markedOfKind(*kind, known);
                    if (known)
                        card.SetMarkedType(m);
                }
            }
        if (f.size() >= 56 && card.ProductType() == ptAlcohol) {
            if (f[55].trimmed() == QLatin1String("1"))
                card.SetProductType(ptBeer);
            card.ProductVCode = f[52].trimmed();
            card.Capacity = f[53].trimmed();
            if (f.size() >= 57)
                card.AlcVolume = f[56];
        }
        if (f.size() >= 61)
            card.CountryOfOrigin = f[60];
        if (f.size() >= 62)
            card.CustomsDeclaration = f[61];
        card.LastEditDate = DateTimeUtils::Now();
    };

    // The first apply supplies the codes FindProduct searches by; after a hit, apply runs again to
    // put the file's values over the stored ones. Without LookUp only groups are searched for, and
    // other goods are saved from the line alone.
    auto goodsLine = [&](const QStringList &f) {
        card.Clear();
        card.SetProductType(ptNotAlcohol);
        apply(f);
        if ((run.LookUp || card.itsGroup) && Ex.FindProduct(card)) {
            if (o.ClearProductBarcodes)
                card.Barcodes.clear();
            apply(f);
        }
        save();
        haveCard = true;
        run.AddStockRow(card);
    };
    // One record of a section; False ends the section (a short line or a bad
    // number of a tax or goods section).
    auto record = [&](Section s, const QStringList &f, int index) -> bool {
        switch (s) {
        case Section::TaxRates: {
            if (f.size() < 5)
                return false;
            const auto code = wholeNumber(f[0]), rate = wholeNumber(f[4]);
            if (!code || !rate)
                return false;
            if (rates.contains(*code))
                return true;
            // A zero rate is split by its name: one containing "без" becomes 3, any other 0. Rates
            // other than 0, 10, 18 and 20 are not stored, so groups linked to them keep their
            // value.
            if (*rate == 0)
                rates.insert(*code, f[1].toLower().contains(QStringLiteral("без")) ? 3 : 0);
            else if (*rate == 10)
                rates.insert(*code, 1);
            else if (*rate == 18 || *rate == 20)
                rates.insert(*code, 2);
            return true;
        }
        case Section::TaxGroups: {
            if (f.size() < 3)
                return false;
            const auto group = wholeNumber(f[0]);
            if (!group)
                return false;
            if (!taxGroups.contains(*group))
                taxGroups.insert(*group, 0);
            return true;
        }
        case Section::TaxGroupRates: {
            if (f.size() < 4)
                return false;
            const auto group = wholeNumber(f[1]), rate = wholeNumber(f[2]);
            if (!group || !rate)
                return false;
            // Both tables must already hold the entries, so this section has to follow the other
            // two. When a group has several usable lines the last one wins.
            if (taxGroups.contains(*group) && rates.contains(*rate))
                taxGroups[*group] = rates.value(*rate);
            return true;
        }
        case Section::Goods:
            if (f.size() < 5)
                return false;
            goodsLine(f);
            counted(index, QStringLiteral("Загружен товар: ") + card.Name());
            return true;
        case Section::Barcodes:
        case Section::AlcCodes: {
            const bool barcode = s == Section::Barcodes;
            if (f.size() < 2)
                return true;
            const QString exchangeCod = barcode ? f[1] : f[0];
            const QString code = barcode ? f[0] : f[1];
            // The sections order their columns differently, yet key is f[0] and other is f[1] in
            // both, so "0" is refused only in the first column.
            const QString key = barcode ? code : exchangeCod;   // the field that must not be empty or "0"
            const QString other = barcode ? exchangeCod : code;
            if (key.isEmpty() || key == QLatin1String("0") || other.isEmpty())
                return true;
            counted(index, (barcode ? QStringLiteral("Загружен штрихкод: ") : QStringLiteral("Загружен алкокод: ")) + code);
            // A code for the goods card read last is added to the copy in memory and saved with
            // it; any other goes to Ex by exchange code. haveCard prevents a match before a goods
            // line has filled card.
            if (haveCard && exchangeCod == card.ExchangeCod) {
                if (barcode)
                    card.AddBarcode(code);
                else
                    card.AddAlcCode(code);
                save();
            } else {
                if (barcode)
                    Ex.AddBarcode(exchangeCod, code);
                else
                    Ex.AddAlcCode(exchangeCod, code);
            }
            return true;
        }
        case Section::Users: {
            if (f.size() < 7 || f[0].isEmpty())
                return true;
            // A user new to the register gets no rights and is no
            // administrator: the register's administrator gives them.
            TUser user;
            user.ExchangeCod = f[0];
            users->LoadUserByExchangeCod(f[0], user);
            // SaveUserOptions below writes from this same object, so without the load a known
            // user's options would give way to those of a fresh TUser.
            if (user.Cod > 0)
                users->LoadUserOptions(user);
            user.name = f[1];
            user.NameForFR = f[2];
            user.SetPassword(f[4]);   // stored as a hash only
            user.CardNumber = f[5];
            user.INN = f[6];
            users->SaveUser(user);
            users->SaveUserOptions(user.Cod, user);
            return true;
        }
        case Section::CardTypes: {
            if (f.size() < 9 || f[0].isEmpty())
                return true;
            TCardType type;
            type.ExchangeCod = f[0];
            db.LoadCardTypeByExchangeCod(f[0], type);
            type.ExchangeCod = f[0];
            type.Name = f[1];
            type.DiscountType = 0;
            type.DiscountProc = 0;
            db.SaveCardType(type);
            return true;
        }
        case Section::Cards: {
            if (f.size() < 9 || f[0].isEmpty())
                return true;
            TCard c;
            c.ExchangeCod = f[0];
            db.LoadCardByExchangeCod(f[0], c);
            c.ExchangeCod = f[0];
            c.CardType.Cod = 0;
            c.CardType.ExchangeCod = f[1];
            db.LoadCardTypeByExchangeCod(f[1], c.CardType);
            c.Number = f[2];
            c.Active = f[5] == QLatin1String("1");
            c.CardType.DiscountType = 0;
            bool ok = false;
            const double proc = f[7].trimmed().toDouble(&ok);
            // The percentage is kept in the card type, not the card, so cards of one type share it
            // and the last readable f[7] stands.
            if (ok) {
                c.CardType.DiscountProc = proc;
                db.SaveCardType(c.CardType);
            }
            db.SaveCard(c);
            return true;
        }
        default:
            return true;
        }
    };
    // Only a line that is the header alone clears; each clearing is logged.
    auto clearing = [&](Section s, int index) {
        // Goods read above this header leave the batch before anything is deleted, which keeps the
        // order of the text. IgnoreClearFlag spares goods only; users and cards are cleared
        // regardless.
        run.CommitBatch();
        const QString where = QStringLiteral(": файл %1, строка %2").arg(FileName).arg(index + 1);
        if (s == Section::DeleteWares) {
            if (!o.IgnoreClearFlag)
                run.ClearGoods(FileName, index);
        } else if (s == Section::DeleteUsers) {
            // Users of the register itself (its administrator among them)
            // stay: only those the accounting program sent are removed.
            Log().Warn(QStringLiteral("Удаление пользователей из учётной системы по команде") + where, Tag);
            users->KassaDatabase.exec(QStringLiteral("delete from Users where ExchangeCod is not null and ExchangeCod <> ''"));
        } else {
            Log().Warn(QStringLiteral("Удаление дисконтных карт по команде") + where, Tag);
            db.DeleteAllCards();
        }
    };

    Ex.InitTables();
    try {
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(false);
        int index = 0;
        while (index < lines.size()) {
            if (terminated())
                return run.Stop();
            const Section s = sectionOf(lines[index].trimmed());
            if (s == Section::None) {
                ++index;
                continue;
            }
            if (s == Section::DeleteWares || s == Section::DeleteUsers || s == Section::DeleteCards) {
                clearing(s, index);
                ++index;
                continue;
            }
            // The goods batch is committed before another connection
            // (users) writes.
            if (s != Section::Goods && s != Section::Barcodes && s != Section::AlcCodes)
                run.CommitBatch();
            // The section reader: from the header to the first line it does
            // not consume.
            while (index < lines.size() - 1) {
                // Ends only the inner loop. index is still short of the last line, so after the
                // increment below the outer loop runs again and its own check returns run.Stop.
                if (terminated())
                    break;
                ++index;
                const QString line = lines[index].trimmed();
                if (line.isEmpty())
                    continue;
                // The line is not consumed, so the outer loop sees it again and can take it as the
                // next header.
                if (line.startsWith(QLatin1Char('$')) || (s == Section::Goods && !startsWithDigit(line)))
                    goto sectionEnd;
                // A refused line is consumed; the records after it match no header and are skipped
                // up to the next one.
                if (!record(s, CatalogueFields(line), index)) {
                    ++index;
                    goto sectionEnd;
                }
            }
            ++index;   // past the last line
        sectionEnd:;
        }
        run.CommitBatch();
    } catch (const std::exception &e) {
        run.Fail(e);
    }
    users.reset();
    run.Finish(QDateTime(DateTimeUtils::Now().date(), QTime(0, 0)));
    return true;
}
