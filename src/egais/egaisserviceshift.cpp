/*
 * Writes off the goods of a cash shift by sending acts to EGAIS. The cheques are sorted into up to
 * three groups: goods with certain marks, other goods, and beer for the second UTM; each group
 * becomes one act. An act is filled from the cards' alcohol codes and the shop rests, then saved
 * to a file, shown for review, or sent, with the queue as fallback. Failure reasons travel in
 * LastErrorMessage of the main EGAIS object, which must exist before a shift is sent, as must the
 * cash database.
 */
#include "egais/egaisservice.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/barcodeutils.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisfeedback.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"

#include <cmath>
#include <stdexcept>

namespace {

IEGAISFeedback *g_feedback = nullptr;

const QString Tag = QStringLiteral("SendRestToEGAIS");

// Quantities are litres or units with a few decimals; what is left of a
// spread below this is rounding, not goods.
constexpr double Epsilon = 1e-9;

TEGAIS &mainEGAIS()
{
    if (!KASSAEGAIS)
        throw std::runtime_error("Модуль ЕГАИС кассы не создан");
    return *KASSAEGAIS;
}

TDBKassaDataModule &kassaDB()
{
    if (!DBKassaDataModule)
        throw std::runtime_error("База данных кассы не открыта");
    return *DBKassaDataModule;
}

// A collected row: the card's key, quantity, price and mark only.
void collect(TCheck &aGroup, int aCod, double aQuantity, Currency aPrice, const QString &aMark)
{
    // A sale with a mark gets a row of its own. Unmarked goods add up per card, and a negative
    // quantity, which is a return, is netted against the row with the same card and mark: a sale
    // of 1 followed by its return leaves 0. The merged row takes the latest price.
    if (aMark.isEmpty() || aQuantity < 0) {
        for (auto &r : aGroup.Rows)
            if (r->Product.Cod == aCod && r->AM == aMark) {
                r->SetStored(aPrice, r->Quantity() + aQuantity, 0, Currency());
                return;
            }
    }
    auto *row = new TCheckRow;
    row->Product.Cod = aCod;
    row->AM = aMark;
    row->SetStored(aPrice, aQuantity, 0, Currency());
    aGroup.AddRow(row);
}

void addActRow(TEGAISRests &aAct, const QString &aAlcCode, const QString &aMark, double aQuantity, Currency aPrice)
{
    TDBEGAISDataModule &db = mainEGAIS().DBDataModule();
    auto row = std::make_unique<TEGAISRow>();
    if (!db.LoadProduct(aAlcCode, row->Product)) {
        row->Product.AlcCod = aAlcCode;
        row->Product.ShortName = QStringLiteral("Не найден товар в справочнике");
    }
    // Done before the search below, so that whatever it puts in BRegID takes part in the
    // comparison.
    if (aAct.DocType == 11 && !aMark.isEmpty())
        db.FillRowByMark(aMark, *row);
    row->Registr = aAct.DocType == 11 ? 1 : 2;
    row->Quantity = aQuantity;
    row->Price = aPrice;
    for (auto &r : aAct.Rows) {
        if (r->Product.AlcCod != row->Product.AlcCod || r->BRegID != row->BRegID)
            continue;
        r->Quantity += aQuantity;
        r->Price = aPrice;
        if (!aMark.isEmpty()) {
            r->AddMark(aMark, false, QDateTime(), QString());
            // For marked goods the quantity is the number of marks held and replaces the sum made
            // above.
            r->Quantity = double(r->Marks().size());
        }
        return;
    }
    if (!aMark.isEmpty())
        row->AddMark(aMark, false, QDateTime(), QString());
    aAct.Rows.push_back(std::move(row));
}

// Marked rows by their mark; the others spread over the card's alcohol codes
// by the shop rests of aRestsFSRARID, the rest on the first code.
void fillActRows(TEGAISRests &aAct, const TCheck &aRows, const QString &aRestsFSRARID, bool aToFile)
{
    TEGAIS &egais = mainEGAIS();
    for (const auto &r : aRows.Rows) {
        TProduct product;
        kassaDB().LoadProduct(r->Product.Cod, product);
        kassaDB().LoadProductAlcCodes(product, true);
        if (!r->AM.isEmpty()) {
            addActRow(aAct, egais.GetAPCodFromAM(r->AM), r->AM, r->Quantity(), r->Price());
            continue;
        }
        if (product.AlcCodes.isEmpty())
            continue;
        double left = r->Quantity();
        for (const QString &code : product.AlcCodes) {
            // Returns above sales make left negative; the loop then ends at once and the whole
            // amount goes to the first code below.
            if (!(left > Epsilon))
                break;
            double rest = egais.DBDataModule().GetProductRest(aRestsFSRARID, code, 2, QString());
            if (product.itsBeer() && product.Weight)
                rest *= 10;   // decalitres to litres
            if (rest > 0) {
                const double take = std::min(left, rest);
                addActRow(aAct, code, QString(), take, r->Price());
                left -= take;
            }
        }
        // Sold 5 with rests of 3 and 1: the first code takes 3, the second 1, and the last 1 joins
        // the first code's row, which ends at 4. Goods are thus written off even when the rests do
        // not cover them.
        if (std::abs(left) > Epsilon)
            addActRow(aAct, product.AlcCodes.first(), QString(), left, r->Price());
    }
    // This pass waits until the rows are all in, because different cards can share a code: +3 and
    // -1 must net to 2 before a negative total is cut to 0.
    for (auto &row : aAct.Rows) {
        if (row->Quantity < 0)
            row->Quantity = 0;
        // Such a product adds nothing to an act meant for sending, but keeps its quantity in one
        // saved to a file.
        if (row->Product.Cod < 1 && !aToFile)
            row->Quantity = 0;
        // The price moves the other way so the sum holds: 25 litres at 80 become 2.5 decalitres at
        // 800.
        if (row->Product.Weight()) {
            row->Quantity /= 10;   // litres to decalitres
            row->Price = Currency::fromDouble(row->Price.toDouble() * 10);
        }
    }
}

QString buildXML(TEGAIS &aEGAIS, const TEGAISRests &aAct)
{
    return aAct.DocType == 11 ? aEGAIS.XMLDataModule().CreateActWriteOff(aEGAIS.FSRARID(), aAct)
                              : aEGAIS.XMLDataModule().CreateActWriteOffShop(aEGAIS.FSRARID(), aAct);
}

} // namespace

// The pointer is kept, not owned: it has to outlive the reviews that use it or be reset to null,
// which makes a review fail with a message.
void SetShiftActsFeedback(IEGAISFeedback *aFeedback)
{
    g_feedback = aFeedback;
}

// Builds one act from aRows and takes one route: to FileName if given, else to the editor if
// Review is set, else to the UTM or its queue. True means saved, accepted by the editor, sent or
// queued. On false, aNothing tells an act with nothing to write off from a real failure.
bool SendShiftWriteOffToEGAIS(TCheck &aRows, int aDocType, bool aUTM2, int Smena, bool Review, const QString &FileName,
                              bool *aNothing, const std::function<void()> &BeforePost)
{
    if (aNothing)
        *aNothing = false;
    TEGAIS &main = mainEGAIS();
    std::unique_ptr<TEGAIS> second;
    // The second UTM needs its port, FSRAR ID and address all set. Otherwise the main object makes
    // the act, which still goes by the queue because aUTM2 stays true.
    if (aUTM2 && !Options->UTM2port().isEmpty() && !Options->UTM2FSRARID().isEmpty() && !Options->UTM2Adres().isEmpty()) {
        second = std::make_unique<TEGAIS>();
        second->UTM().host = Options->UTM2Adres();
        second->UTM().port = Options->UTM2port().toInt();
        second->UTM().fFSRARID = Options->UTM2FSRARID();
        second->SetClock([&main] { return main.Now(); });
    }
    TEGAIS &egais = second ? *second : main;
    // The reason of a failure must reach the caller, who reads the register's facade.
    auto fail = [&](const QString &reason) {
        egais.LastErrorMessage = reason;
        main.LastErrorMessage = reason;
        return false;
    };

    const QString number = QStringLiteral("Списание по кассовой смене №") + QString::number(Smena);
    TEGAISRests act;
    act.DocType = aDocType;
    act.FSRARID = egais.FSRARID();
    act.OperationType = QStringLiteral("Реализация");
    act.Comment = number;
    act.Notes = number;
    act.DocDate = main.Now();
    // A provisional number: the counter is not moved here, so saving to a file does not use one
    // up.
    act.DocNum = QString::number(Options->LastActNumber() + 1);
    // The shop rests of the UTM the act goes through.
    fillActRows(act, aRows, egais.FSRARID(), !FileName.isEmpty());

    double total = 0;
    for (const auto &row : act.Rows)
        total += row->Quantity;
    // The total is tested as well as the rows, because fillActRows may have set the quantities to
    // 0.
    if (act.Rows.empty() || !(total > 0)) {
        if (aNothing)
            *aNothing = true;
        return fail(QStringLiteral("Не найдено чеков с товарами для отправки в ЕГАИС.\r\nПричина: Нет актов вскрытия алкоголя "
                                   "или нет товаров с типом \"Нет марки (ПИВО)\" с привязанными кодами товаров в ЕГАИС"));
    }
    if (!FileName.isEmpty()) {
        act.XML = buildXML(egais, act);
        act.SaveXML(FileName);
        return true;
    }
    if (Review) {
        if (!g_feedback)
            return fail(QStringLiteral("Редактор документов ЕГАИС недоступен"));
        if (g_feedback->CreateDocument(egais, act))
            return true;
        return fail(egais.LastErrorMessage.isEmpty() ? QStringLiteral("Акт списания не отправлен") : egais.LastErrorMessage);
    }

    // The number is taken now: the act goes out or waits in the queue with it.
    act.DocNum = QString::number(Options->NextLastActNumber());
    act.XML = buildXML(egais, act);
    // Runs after the last early exit, so the caller hears only of acts about to be posted or
    // queued. It runs once per act, so up to three times for a shift.
    if (BeforePost)
        BeforePost();
    bool sent = false;
    if (aUTM2) {
        sent = egais.SaveDocToSendQueue(act);
    } else {
        try {
            sent = aDocType == 11 ? egais.SendActWriteOff(act) : egais.SendActWriteOffShop(act);
        } catch (const TNetError &e) {
            // The UTM was not reached: the act waits in the queue like a refused one.
            egais.LastErrorMessage = e.message();
        }
    }
    if (sent) {
        Log().Info(QStringLiteral("Акт списания ЕГАИС при закрытии смены отправлен"), Tag);
        return true;
    }
    // Copied first, since queueing may overwrite LastErrorMessage.
    const QString reason = egais.LastErrorMessage;
    Log().Error(QStringLiteral("Ошибка отправки акта списания по смене: ") + reason, Tag);
    act.DocDate = main.Now();
    act.FSRARID = egais.FSRARID();
    const bool queued = egais.SaveDocToSendQueue(act);
    Log().Info(QStringLiteral("Акт списания ЕГАИС при закрытии смены добавлен в очередь"), Tag);
    if (!queued)
        return fail(reason);
    return true;
}

bool SendSmenaToEGAIS(TSendBeerInEGAISType Kind, const TFRSerial &Serial, int Smena, bool Review,
                      const QString &FileName)
{
    return SendSmenaActsToEGAIS(Kind, Serial, Smena, Review, FileName, {});
}

bool SendSmenaActsToEGAIS(TSendBeerInEGAISType Kind, const TFRSerial &Serial, int Smena, bool Review,
                          const QString &FileName, const std::function<void()> &BeforePost)
{
    TEGAIS &main = mainEGAIS();
    TDBKassaDataModule &kassa = kassaDB();
    const QString fsrarid = main.FSRARID();
    const QDateTime restsDate = Options->GetRestsDate(fsrarid, 1);
    const bool toFile = !FileName.isEmpty();

    // The ids are read out first, so the list query is finished before LoadCheck uses the same
    // database.
    std::vector<int> cods;
    {
        db::Query q = kassa.GetCheckListQuery(Serial, Smena, csDone, true);
        while (q.next())
            cods.push_back(q["Cod"].toInt());
    }
    TCheck groups[3];
    for (int cod : cods) {
        TCheck check;
        if (!kassa.LoadCheck(cod, check, QStringLiteral("111"), false))
            continue;
        const bool bottle = check.CheckType == ctOpenBottle;
        for (const auto &r : check.Rows) {
            if (r->Deleted)
                continue;
            const TProduct &p = r->Product;
            // Goods sold by weight count through the cheque that opens the bottle, so in other
            // cheques they are skipped unless AutoOpenBottleWeight is set.
            if (p.Weight && !bottle && !Options->AutoOpenBottleWeight())
                continue;
            const bool take = (bottle && Options->UseOpenBottle()) || (p.itsBeer() && Options->SendBeerInEGAIS()) ||
                              (toFile && p.itsAlc());
            if (!take)
                continue;
            const double quantity = check.CheckType == ctReturn ? -r->Quantity() : r->Quantity();
            // Group 0 becomes document type 11, groups 1 and 2 type 19, and group 2 takes the
            // second UTM route. The mark is tested first, so beer with a qualifying mark lands in
            // group 0 even when SendBeerToUTM2 is set.
            int group = 1;
            if (!r->AM.isEmpty() &&
                (IsAlcoExciseMark150(r->AM) || main.DBDataModule().isMarkInMarkedParty(fsrarid, r->AM, restsDate)))
                group = 0;
            else if (p.ProductType() == ptBeer && Options->SendBeerToUTM2())
                group = 2;
            collect(groups[group], p.Cod, quantity, r->Price(), r->AM);
        }
    }

    const bool wanted[3] = {Kind == sbeAll || Kind == sbeRegister1, Kind == sbeAll || Kind == sbeRegister2,
                            Kind == sbeAll || Kind == sbeUTM2};
    // Each act with something to write off must have gone (or be queued) for
    // the shift to count as sent; one with nothing left does not hold it back.
    int done = 0, empty = 0, failed = 0;
    QString failReason, emptyReason;
    for (int g = 0; g < 3; ++g) {
        if (!wanted[g] || groups[g].Rows.empty())
            continue;
        bool nothing = false;
        if (SendShiftWriteOffToEGAIS(groups[g], g == 0 ? 11 : 19, g == 2, Smena, Review, FileName, &nothing,
                                     BeforePost)) {
            ++done;
        } else if (nothing) {
            if (empty++ == 0)
                emptyReason = main.LastErrorMessage;
        } else if (failed++ == 0) {
            failReason = main.LastErrorMessage;
        }
    }
    // One act sent and one empty gives true; a single empty one gives false with its reason. If no
    // wanted group has rows, the counters stay at 0 and the result is also true, so without a file
    // name the shift is marked as sent.
    const bool result = failed == 0 && (done > 0 || empty == 0);
    if (!result)
        main.LastErrorMessage = failed > 0 ? failReason : emptyReason;
    Options->UpdateFile();
    // Acts only saved to a file have not reached EGAIS.
    if (result && !toFile)
        kassa.MarkSmenaAsSendedEGAIS(Smena, Serial);
    return result;
}
