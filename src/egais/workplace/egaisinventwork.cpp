/*
 * Carries out a stock inventory: codes are turned into counted rows, the counts are compared with
 * the book rests, and the differences become write-off, charge-on and re-sorting acts. The open
 * inventory in Invent is the state the steps share, so NewInvent or OpenInvent has to come first.
 * Scanned codes, code files and other inventories all pass through ProcessInventCode, which ends
 * in SaveInventRow. FillRowsFromRests supplies the book quantities that the act builders subtract
 * from. Re-sorting runs in order: FillMovements pairs the rows, the write-offs are sent, and a
 * charge-on follows once its write-off has a registration number.
 */
#include "egais/workplace/egaisinventwork.h"
#include "egais/workplace/sendoutcome.h"

#include "backoffice/exchangedatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/fileutils.h"
#include "core/log.h"
#include "core/net/ftpdatamodule.h"
#include "report/reportdatamodule.h"
#include "report/reportexpression.h"
#include "core/settings/deviceparams.h"
#include "core/settings/options.h"
#include "core/userinteraction.h"
#include "core/xml/xmlerror.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/markarhivdatamodule.h"
#include "egais/utm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSet>
#include <QThread>

#include <cmath>
#include <stdexcept>

namespace {

const QString Tag = QStringLiteral("EGAISInventForm");
// Written in lower case because draught() lowers the unit type before comparing.
const QString DraughtUnit = QStringLiteral("unpacked");

// Differences of doubles carry binary noise: 1.2 - 1.0 gives 0.19999999999999996, which becomes
// 0.2 here. Comparing the rounded value with zero keeps such noise from looking like a shortage or
// a surplus.
double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

QString TEGAISInventWork::Number4(double v)
{
    // "0.####": up to four decimals, no trailing zeros, '.' always.
    QString s = QString::number(round4(v), 'f', 4);
    // The test for a point protects whole numbers: "100.0000" loses its zeros, then the point, and
    // stops at "100" instead of shrinking to "1". "2.5000" stops at "2.5".
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    // A tiny negative such as -0.00001 rounds to minus zero, whose sign could otherwise survive
    // into the text.
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

namespace {

bool draught(const TEGAISProduct &p)
{
    return p.UnitType.toLower() == DraughtUnit;
}

// The inventory's sends say at length what a lost answer means.
TSendOutcome inventSend(TEGAIS &aEGAIS, const std::function<bool()> &Send)
{
    return RunSend(aEGAIS, Send, SendFailureText(QString(), QString(), true));
}

} // namespace

TEGAISInventWork::TEGAISInventWork(TEGAIS &aEGAIS) : EGAIS(aEGAIS), m_fsrarid(aEGAIS.FSRARID()) {}

// ---- documents

void TEGAISInventWork::NewInvent(const QDateTime &Now)
{
    // Filled and saved through a local pointer, so an exception on the way leaves the inventory
    // that was open before in place.
    auto invent = std::make_unique<TEGAISInvent>();
    // Taken under the settings lock: two screens never get one number.
    invent->DocNum = QString::number(Options->NextLastInventNumber());
    invent->DocDate = Now;
    EGAIS.DBDataModule().SaveInvent(m_fsrarid, *invent, false);
    Invent = std::move(invent);
    // The parsed code list belongs to the inventory that was open before; left in place it would
    // go on filtering in KindPasses.
    ApCodesFilter.clear();
}

void TEGAISInventWork::OpenInvent(int Cod)
{
    auto invent = std::make_unique<TEGAISInvent>();
    EGAIS.DBDataModule().LoadInvent(Cod, *invent, false);
    Invent = std::move(invent);
    // Has to follow the swap of Invent: the list and Invent->InvertFilter are used together, so
    // both must belong to the same inventory.
    BuildApCodesFilter();
}

void TEGAISInventWork::CloseInvent()
{
    Invent.reset();
    // A row still waiting for its bottling date has not been stored, so closing discards it.
    BotlingRow.reset();
    // The pointer does not own its row and may point into Invent->Rows, which the reset above has
    // freed.
    SelectedRow = nullptr;
}

QString TEGAISInventWork::InventCaption(const QString &DocNum, const QDateTime &DocDate)
{
    return QStringLiteral("№ ") + DocNum + QStringLiteral(" от ") + DocDate.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

QString TEGAISInventWork::InventActsText(bool ChargeOnSended, bool WriteOffSended)
{
    const QString sent = QStringLiteral("ОТПРАВЛЕН"), none = QStringLiteral("НЕТ");
    return QStringLiteral("Акт оприходования: ") + (ChargeOnSended ? sent : none) + QStringLiteral(" Акт списания: ") +
           (WriteOffSended ? sent : none);
}

// ---- rows

QStringList TEGAISInventWork::BuildApCodesFilter(const QString &Text)
{
    // Keeps what follows the first '=', then splits it at commas: "beer = 500, 520" gives "500"
    // and "520". Text without '=' is taken whole.
    QString t = Text;
    const int eq = t.indexOf(u'=');
    if (eq >= 0)
        t = t.mid(eq + 1).trimmed();
    QStringList out;
    for (const QString &part : t.split(u','))
        out << part.trimmed();
    // Splitting an empty text yields one empty part. Dropping it makes the list empty, which
    // KindPasses reads as no filter at all.
    if (out.size() == 1 && out.first().isEmpty())
        out.clear();
    return out;
}

bool TEGAISInventWork::KindPasses(const QString &ProductVCode) const
{
    if (ApCodesFilter.isEmpty())
        return true;
    // The comparison works as an exclusive or. With the list {500}, code 500 passes and 520 does
    // not; InvertFilter swaps the two. An empty list has already let everything through, inverted
    // or not.
    return ApCodesFilter.contains(ProductVCode) != Invent->InvertFilter;
}

// WeightFilter 2 keeps draught goods, 1 keeps packed goods, and any other value keeps both.
bool TEGAISInventWork::PackingPasses(bool Draught) const
{
    if (Invent->WeightFilter == 2)
        return Draught;
    if (Invent->WeightFilter == 1)
        return !Draught;
    return true;
}

// Stores a row and returns its index in Invent->Rows, or -1 when the pointer is already in the
// list and is just saved again. Any other pointer becomes owned here: it is either merged into a
// matching row and freed, or appended. The caller must not use or delete it afterwards.
int TEGAISInventWork::SaveInventRow(TEGAISRow *aRow)
{
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    auto &rows = Invent->Rows;
    for (const auto &r : rows)
        if (r.get() == aRow) {
            db.InventSaveRow(Invent->Cod, *aRow);
            return -1;
        }
    // Ownership starts after the search above. A row found in the list already belongs to it, and
    // a second owner would free it twice.
    std::unique_ptr<TEGAISRow> fresh(aRow);
    // The count and its marks together, or neither.
    db::Transaction tx(db.Database);
    for (size_t i = 0; i < rows.size(); ++i) {
        TEGAISRow &r = *rows[i];
        // Rows merge when product, register and Form B all agree. The same product counted in the
        // shop and in the warehouse therefore stays in two rows.
        if (r.Product.Cod != fresh->Product.Cod || r.Registr != fresh->Registr || r.BRegID != fresh->BRegID)
            continue;
        const double before = r.RealQuantity;
        r.RealQuantity += fresh->RealQuantity;
        try {
            db.InventSaveRowCounts(Invent->Cod, r);
            for (const TEGAISMark *m : fresh->Marks())
                db.InventAddMark(Invent->Cod, r.Cod, m->Mark, m->BotlingDate);
            tx.commit();
        } catch (...) {
            // The quantity in memory was raised before the write, so it is put back on failure: 5
            // + 1 returns to 5 and still agrees with the stored count.
            r.RealQuantity = before;
            throw;
        }
        // The marks join the row in memory after the commit, so a failed write leaves nothing to
        // undo in the mark list.
        for (const TEGAISMark *m : fresh->Marks()) {
            r.AddMark(m->Mark, false, m->BotlingDate, QString());
            if (Panel)
                Panel->ShowInventMarkProduct(m->Mark, r.Product);
        }
        return static_cast<int>(i);
    }
    // The row goes first because its marks are stored under its Cod.
    db.InventSaveRow(Invent->Cod, *fresh);
    for (const TEGAISMark *m : fresh->Marks())
        db.InventAddMark(Invent->Cod, fresh->Cod, m->Mark, m->BotlingDate);
    tx.commit();
    rows.push_back(std::move(fresh));
    // The pointer has been moved into the list, so the row is reached through the list from here
    // on.
    TEGAISRow &added = *rows.back();
    if (Panel)
        for (const TEGAISMark *m : added.Marks())
            Panel->ShowInventMarkProduct(m->Mark, added.Product);
    return static_cast<int>(rows.size() - 1);
}

// Sets the book quantity of the rows from the latest rests. Counted quantities of existing rows
// are left alone. AddRows also creates rows for rests the inventory lacks, and SetCounted lets
// those new rows start as already counted.
void TEGAISInventWork::FillRowsFromRests(bool AddRows, bool SetCounted)
{
    TWaitScope wait(QStringLiteral("Заполнение строк инвентаризации"));
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    // Each register on the day of its own latest reply: the warehouse and the
    // shop rests come in separate replies, often on different days.
    TEGAISRests rests;
    db.LoadRests(m_fsrarid, 0, false, rests);
    // Cleared first so that a row whose product has left the rests, or whose rest fails the
    // filters, ends at 0 instead of keeping an old figure. Its whole count then shows as surplus.
    for (auto &r : Invent->Rows)
        r->Quantity = 0;
    for (auto &rec : rests.Rows) {
        if (!KindPasses(rec->Product.ProductVCode) || !PackingPasses(draught(rec->Product)))
            continue;
        TEGAISRow *found = nullptr;
        for (auto &r : Invent->Rows)
            if (r->Product.Cod == rec->Product.Cod && r->Registr == rec->Registr && r->BRegID == rec->BRegID) {
                found = r.get();
                break;
            }
        if (found) {
            found->Quantity = rec->Quantity;
            continue;
        }
        if (!AddRows)
            continue;
        auto row = std::make_unique<TEGAISRow>();
        db.LoadProduct(rec->Product.Cod, row->Product);
        row->Quantity = rec->Quantity;
        row->Registr = rec->Registr;
        row->BRegID = rec->BRegID;
        // The conditions bind before the '?'. A shop rest of 12 starts as counted 12, so its
        // difference is 0. Warehouse rows start at 0 and have to be counted, and so does a
        // negative rest: -3 gives counted 0 and a difference of +3.
        row->RealQuantity = SetCounted && rec->Quantity >= 0 && rec->Registr == 2 ? rec->Quantity : 0;
        Invent->Rows.push_back(std::move(row));
    }
    db.SaveInvent(m_fsrarid, *Invent, true);
}

// Adds empty shop rows for products the inventory does not have yet and returns how many were
// added. Codes that do not load are skipped.
int TEGAISInventWork::AddProducts(const std::vector<int> &ProductCods)
{
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    int added = 0;
    for (int cod : ProductCods) {
        auto row = std::make_unique<TEGAISRow>();
        if (!db.LoadProduct(cod, row->Product))
            continue;
        bool present = false;
        // Compared by alcohol code over both registers, so a product present in a warehouse row
        // gets no shop row here. A code repeated in ProductCods is caught too, because its first
        // row is already in the list.
        for (const auto &r : Invent->Rows)
            present = present || r->Product.AlcCod == row->Product.AlcCod;
        if (present)
            continue;
        row->Registr = 2;
        row->RealQuantity = 0;
        // Stored at once: rows kept only in memory were lost on close.
        db.InventSaveRow(Invent->Cod, *row);
        Invent->Rows.push_back(std::move(row));
        ++added;
    }
    return added;
}

void TEGAISInventWork::DeleteInventRow(size_t Index, bool DeleteMarks)
{
    if (Index >= Invent->Rows.size())
        return;
    EGAIS.DBDataModule().InventDeleteRow(*Invent->Rows[Index], DeleteMarks);
    // Cleared before the erase frees the row, while the addresses can still be compared. The erase
    // moves every later row down by one, so indexes kept from before no longer fit.
    if (SelectedRow == Invent->Rows[Index].get())
        SelectedRow = nullptr;
    Invent->Rows.erase(Invent->Rows.begin() + static_cast<std::ptrdiff_t>(Index));
}

// Zero after rounding gives a single blank, a positive value gets a '+', and a negative one has
// its sign from Number4. A difference of 0.19999999999999996 reads "+0.2".
QString TEGAISInventWork::DiffText(double Diff)
{
    const double d = round4(Diff);
    if (d == 0)
        return QStringLiteral(" ");
    return (d > 0 ? QStringLiteral("+") : QString()) + Number4(d);
}

// Red for negative, brown for positive and 0 for none, as ARGB values. It rounds as DiffText does,
// so 0.00004 gets neither a text nor a colour.
quint32 TEGAISInventWork::DiffColor(double Diff)
{
    const double d = round4(Diff);
    return d < 0 ? 0xFFFF0000u : d > 0 ? 0xFFA52A2Au : 0u;
}

// ---- scanning

TEGAISInventWork::TCodeResult TEGAISInventWork::ProcessInventCode(const QString &aCode, TInventPage Page)
{
    // Accepted inventories take no more codes. Otherwise a code is resolved to an alcohol code,
    // then to a product, then checked against repeats and filters, and finally stored as a row of
    // one unit. Nothing is counted until all of these steps have passed.
    if (!Invent || Invent->Accepted)
        return TCodeResult::Ignored;
    QString code = aCode;
    // Line ends and null characters that arrive with a code would make the look-ups and format
    // checks below miss.
    code.remove(u'\r').remove(u'\n').remove(QChar(0));
    QString alc;
    bool isMark = false;
    // Shows the message where there is a panel and gives the result to return, so each refusal is
    // a single statement. It holds the code by reference and shows it in its cleaned form.
    auto refuse = [this, &code](const QString &text) {
        if (Panel)
            Panel->ShowInventMarkMessage(code, text, true);
        return TCodeResult::Refused;
    };
    // On any other page the alcohol code stays empty, and the code ends in the refusal for a
    // product not found.
    const bool takesCodes = Page == TInventPage::Marks || Page == TInventPage::Row || Page == TInventPage::Rows;
    if (takesCodes) {
        if (IsValidEAN(code)) {
            QStringList codes;
            if (DBKassaDataModule) {
                db::Query q(DBKassaDataModule->KassaDatabase, QStringLiteral("select ProductCod from Barcodes where Cod = :Code"));
                q.bind("Code", code);
                std::vector<int> cods;
                while (q.next())
                    cods.push_back(q[0].toInt());
                for (int cod : cods) {
                    TProduct p;
                    // A barcode leads to alcohol codes through beer alone. Barcodes of other goods
                    // find no code and are refused, so those goods are counted by their marks.
                    if (!DBKassaDataModule->LoadProduct(cod, p) || p.ProductType() != ptBeer)
                        continue;
                    DBKassaDataModule->LoadProductAlcCodes(p, true);
                    // The product's own code comes first, then its further codes. Repeats are
                    // dropped, so two products sharing one code do not cause a needless question.
                    QStringList own;
                    if (!p.fAlcCode.isEmpty())
                        own << p.fAlcCode;
                    own << p.AlcCodes;
                    for (const QString &c : own)
                        if (!c.isEmpty() && !codes.contains(c))
                            codes << c;
                }
            }
            if (codes.isEmpty())
                return refuse(QStringLiteral("Не найдены данные о товаре ЕГАИС по штрихкоду ") + code + QStringLiteral(" в справочнике кассы"));
            if (codes.size() == 1) {
                alc = codes.first();
            } else {
                // The two lists run in step. Codes without a stored product are left out of both,
                // so the answer indexes offered and not codes: from A, B, C with B unknown, answer
                // 1 means C.
                QStringList items, offered;
                for (const QString &c : codes) {
                    TEGAISProduct p;
                    if (!EGAIS.DBDataModule().LoadProduct(c, p))
                        continue;
                    // The rest shown is the sum over the warehouse and the shop.
                    double rest = 0;
                    for (int reg : {1, 2})
                        rest += EGAIS.DBDataModule().GetProductRest(m_fsrarid, c, reg, QString());
                    items << QStringLiteral("Остаток: ") + Number4(rest) + QStringLiteral(": ") + p.Name() + QStringLiteral(" / ") + p.AlcCod;
                    offered << c;
                }
                // With nothing to offer no question is asked, and the scan ends as cancelled.
                const int chosen = items.isEmpty() ? -1 : UserInteraction().Choice(QStringLiteral("Выберите товар ЕГАИС"), items);
                if (chosen < 0)
                    return TCodeResult::Cancelled;
                alc = offered[chosen];
            }
        } else if (IsAlcoExciseMark(code)) {
            isMark = true;
            alc = EGAIS.GetAPCodFromAM(code);
        } else {
            // Neither a barcode nor a mark, so it is tried as a box code. Each mark of the box
            // goes through this method again and meets the same checks as a single scan.
            std::vector<TEGAISMark> box;
            EGAIS.DBDataModule().LoadMarksByBox(code, box);
            if (box.empty())
                return refuse(QStringLiteral("Считан некорректный штрихкод или марка"));
            {
                // Keeps the marks of a box from stopping for a bottling date. The earlier value
                // comes back at the end of the block, so a box inside a file run leaves the run in
                // bulk mode.
                const QScopedValueRollback bulk(m_bulk, true);
                for (const TEGAISMark &m : box)
                    ProcessInventCode(m.Mark, Page);
            }
            if (Panel)
                Panel->ShowInventMarkMessage(code, QStringLiteral("По коду коробки:") + code + QStringLiteral(". В документ добавлено ") +
                                                       QString::number(box.size()) + QStringLiteral(" марок"),
                                             true);
            return TCodeResult::Box;
        }
    }
    if (alc.isEmpty())
        return refuse(QStringLiteral("Не найден товар по коду"));

    TEGAISProduct product;
    if (!EGAIS.DBDataModule().LoadProduct(alc, product)) {
        if (UserInteraction().Question(QStringLiteral("Не найден товар по акцизной марке. Запросить описание товара в ЕГАИС?"),
                                       {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
            return TCodeResult::Cancelled;
        // A lost answer is no refusal, but nothing is stored on it either.
        if (inventSend(EGAIS, [&] { return EGAIS.queryProduct(false, alc); }) != TSendOutcome::Sent) {
            UserInteraction().Message(QStringLiteral("Ошибка отправки запроса.\r") + EGAIS.LastErrorMessage);
            return TCodeResult::Refused;
        }
        product.FullName = QStringLiteral("Новый товар. Ждет обновления справочника ЕГАИС");
        product.AlcCod = alc;
        // The placeholder takes the first code of the filter so that it passes a plain kind filter
        // further down; with an empty kind code it would be refused there.
        if (!ApCodesFilter.isEmpty())
            product.ProductVCode = ApCodesFilter.first();
        EGAIS.DBDataModule().SaveProduct(product, false);
        // Read back so that the rows are built from the stored record. SaveInventRow tells
        // products apart by Product.Cod, which the placeholder did not have before it was saved.
        EGAIS.DBDataModule().LoadProduct(alc, product);
        UserInteraction().Message(QStringLiteral("Запрос отправлен. Ждите ответа ЕГАИС\nТовар добавлен в справочник как \"Ждет обновления "
                                                 "ЕГАИС\". После получения ответа от ЕГАИС Вы сможете отправить акты в ЕГАИС"));
    }

    // On the row page a code names the product of the row being edited and counts nothing. It
    // works while that row has no product yet, that is while its Cod is below 1.
    if (Page == TInventPage::Row) {
        if (SelectedRow && SelectedRow->Product.Cod < 1) {
            SelectedRow->Product.Assign(product);
            return TCodeResult::RowProduct;
        }
        return refuse(QStringLiteral("Нельзя менять товар в строке!"));
    }

    // A mark counts once per inventory. Barcodes have no such check: scanning one three times adds
    // 3.
    if (isMark && !EGAIS.DBDataModule().InventCheckMark(Invent->Cod, code))
        return refuse(QStringLiteral("Эта марка уже считана"));
    if (!Invent->ApCode.isEmpty()) {
        // The refusing side of the test in KindPasses. With the filter {500} not inverted, a
        // product of kind 520 gives false == false and is refused.
        const bool in = ApCodesFilter.contains(product.ProductVCode);
        if (in == Invent->InvertFilter)
            return refuse(QStringLiteral("Код вида АП (") + product.ProductVCode + QStringLiteral(") считанного товара не соответствует фильтру:\n") +
                          Invent->ApCode);
    }
    if (!PackingPasses(draught(product)))
        return refuse(QStringLiteral("Вид фасовки считанного товара не соответствует фильтру по фасовке"));

    auto row = std::make_unique<TEGAISRow>();
    row->Product.Assign(product);
    row->RealQuantity = 1;
    // Goods start in the shop register. A 150-character mark, or one that belongs to a marked
    // party, moves the row to the warehouse below. The register is set after FillRowByMark so that
    // it holds whatever that call fills in.
    row->Registr = 2;
    if (isMark) {
        row->AddMark(code, false, QDateTime(), QString());
        if (IsAlcoExciseMark150(code) || EGAIS.DBDataModule().isMarkInMarkedParty(code)) {
            EGAIS.DBDataModule().FillRowByMark(code, *row);
            row->Registr = 1;
        } else if (Invent->QueryBotlingDate && !m_bulk) {
            // One mark waits for its date at a time: a run counts its old marks without one.
            BotlingRow = std::move(row);
            return TCodeResult::NeedsBotlingDate;
        }
    }
    return storeCounted(std::move(row));
}

TEGAISInventWork::TCodeResult TEGAISInventWork::storeCounted(std::unique_ptr<TEGAISRow> Row)
{
    // SaveInventRow becomes the owner, hence the release. The row is not in the list yet, so the
    // result is a real index and not -1.
    LastRowIndex = SaveInventRow(Row.release());
    return TCodeResult::Counted;
}

// Completes a scan that ended in NeedsBotlingDate: dates the mark at midnight of the given day and
// counts the row. Returns the index of its row, or -1 when no row is waiting.
int TEGAISInventWork::SaveBotlingRow(const QDate &Date)
{
    if (!BotlingRow)
        return -1;
    if (!BotlingRow->Marks().empty())
        BotlingRow->MarkAt(0)->BotlingDate = QDateTime(Date, QTime(0, 0));
    // The move empties BotlingRow, so a second call returns -1 instead of counting the bottle
    // twice.
    storeCounted(std::move(BotlingRow));
    return LastRowIndex;
}

// Takes the part of each line before the first ';', so "ABC;2" gives "ABC". Blank lines and lines
// with an empty first field give no code. Blanks around a code are kept.
QStringList InventFileCodes(const QByteArray &Bytes)
{
    QStringList codes;
    for (const QString &line : QString::fromUtf8(Bytes).split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QString code = line.section(u';', 0, 0);
        code.remove(u'\r').remove(QChar(0));
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

// Returns the number of codes read from the file, including those that were refused. A file that
// does not open throws, and then nothing has been counted.
int TEGAISInventWork::ProcessFileCodes(const QString &FileName, TInventPage Page)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("Не удалось открыть файл ") + FileName).toStdString());
    const QStringList codes = InventFileCodes(f.readAll());
    const QScopedValueRollback bulk(m_bulk, true);
    for (const QString &code : codes)
        ProcessInventCode(code, Page);
    return static_cast<int>(codes.size());
}

// Counts the marks of another inventory into the open one. Rows without marks add nothing,
// whatever their quantity. The result is the number of marks passed on, not the number accepted.
int TEGAISInventWork::ProcessInventCodes(int OtherInventCod, TInventPage Page)
{
    TEGAISInvent other;
    EGAIS.DBDataModule().LoadInvent(OtherInventCod, other, true);
    int n = 0;
    const QScopedValueRollback bulk(m_bulk, true);
    for (const auto &r : other.Rows)
        for (const TEGAISMark *m : r->Marks())
            if (!m->Mark.isEmpty()) {
                ProcessInventCode(m->Mark, Page);
                ++n;
            }
    return n;
}

// ---- acts

Currency TEGAISInventWork::registerPrice(const QString &AlcCod) const
{
    // No register catalogue, an empty code and an unknown product all give a zero price, so a
    // missing price does not stop an act from being built.
    if (!DBKassaDataModule || AlcCod.isEmpty())
        return Currency();
    TProduct p;
    return DBKassaDataModule->FindByAPCode(AlcCod, p) ? p.Price : Currency();
}

QString TEGAISInventWork::docText(const QString &Prefix) const
{
    return Prefix + Invent->DocNum + QStringLiteral(" от ") + Invent->DocDate.toString(QStringLiteral("dd-MM-yyyy"));
}

// An empty text means there is something to write off. The difference is not rounded here, so a
// shortage of 0.00001 passes; the builders round it away, which is why they check again for an
// empty document at the end.
QString TEGAISInventWork::WriteOffPreCheck(int Registr) const
{
    for (const auto &r : Invent->Rows)
        if (r->Registr == Registr && r->Quantity - r->RealQuantity > 0)
            return QString();
    return QStringLiteral("В инвентаризации нет товаров подлежащих списанию!");
}

// Fills Doc with the shop shortages and returns an empty text on success, otherwise the reason.
// Booked 10 and counted 7 gives a row of 3; surpluses are left to BuildChargeOn.
QString TEGAISInventWork::BuildShopWriteOff(TEGAISRests &Doc)
{
    const QString none = QStringLiteral("В инвентаризации нет товаров подлежащих списанию!");
    if (!WriteOffPreCheck(2).isEmpty())
        return none;
    Doc.DocType = 19;
    Doc.Registr = 2;
    Doc.OperationType = QStringLiteral("Недостача");
    Doc.Comment = Doc.Notes = docText(QStringLiteral("Списание по инвентаризации "));
    for (const auto &r : Invent->Rows) {
        const double shortage = r->Quantity - r->RealQuantity;
        if (r->Registr != 2 || round4(shortage) <= 0)
            continue;
        auto row = std::make_unique<TEGAISRow>();
        row->Product.Assign(r->Product);
        row->Quantity = shortage;
        row->Registr = 2;
        row->Price = registerPrice(r->Product.AlcCod);
        Doc.Rows.push_back(std::move(row));
    }
    return Doc.Rows.empty() ? none : QString();
}

// Picks the marks for a warehouse shortage: those on the rests of the Form B, less those that were
// counted. With m1 to m5 on the rests and m1, m2 counted, m3 to m5 remain for a shortage of 3.
// DocRow must already hold its Form B and quantity, and the quantity may come back smaller.
void TEGAISInventWork::chooseWriteOffMarks(const TEGAISRow &InventRow, TEGAISRow &DocRow)
{
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    TEGAISRow counted;
    db.LoadInventRowMarks(InventRow.Cod, counted);
    db.LoadProductMarksOnRests(DocRow.BRegID, DocRow, false);
    for (const TEGAISMark *m : counted.Marks())
        DocRow.DeleteMark(m->Mark);
    const auto marks = [&DocRow] { return static_cast<double>(DocRow.Marks().size()); };
    // There can be no more units than marks to name: a shortage of 5 with 3 marks left is written
    // off as 3. With no marks left the quantity becomes 0, and the caller drops the row.
    if (DocRow.Quantity > marks())
        DocRow.Quantity = marks();
    // Too many marks are left, so those the archive does not confirm go first. An archive that
    // cannot be reached is logged, and the choice falls to the last loop.
    if (marks() > DocRow.Quantity) {
        TMarkArhivDataModule arhiv;
        bool connected = true;
        try {
            arhiv.ConnectDB(false);
        } catch (const std::exception &e) {
            connected = false;
            Log().Error(QStringLiteral("Архив марок недоступен: ") + QString::fromUtf8(e.what()), Tag);
        }
        // Starting from connected skips the loop when there is no archive. Deleting changes the
        // list being walked, so each deletion leaves the inner loop and the search starts over. A
        // pass that deletes nothing ends it.
        bool removed = connected;
        while (removed && marks() > DocRow.Quantity) {
            removed = false;
            for (const TEGAISMark *m : DocRow.Marks()) {
                QString checkData;
                if (!arhiv.ValidateAM(m->Mark, checkData)) {
                    DocRow.DeleteMark(m->Mark);
                    removed = true;
                    break;
                }
            }
        }
    }
    // What still exceeds the quantity is cut from the front of the list.
    while (marks() > DocRow.Quantity && !DocRow.Marks().empty())
        DocRow.DeleteMark(DocRow.Marks().front()->Mark);
}

QString TEGAISInventWork::BuildWarehouseWriteOff(int Choice, TEGAISRests &Doc)
{
    const QString none = QStringLiteral("В инвентаризации нет товаров подлежащих списанию!");
    if (!WriteOffPreCheck(1).isEmpty())
        return none;
    // Choice 0 takes every kind of row, 1 those written off by mark, 2 those by party, 3 unmarked
    // goods.
    const bool perMark = Choice == 0 || Choice == 1, perParty = Choice == 0 || Choice == 2, unmarked = Choice == 0 || Choice == 3;
    TWaitScope wait(QStringLiteral("Подготовка документа"));
    Doc.DocType = 11;
    Doc.Registr = 1;
    Doc.OperationType = QStringLiteral("Недостача");
    QString text = docText(QStringLiteral("Списание по инвентаризации ")) + QStringLiteral(" /");
    if (perMark)
        text += QStringLiteral("помарочные/");
    if (perParty)
        text += QStringLiteral("партионные/");
    if (unmarked)
        text += QStringLiteral("не маркированные/");
    Doc.Comment = Doc.Notes = text;
    wait.Update(QStringLiteral("Заполнение строк документа"), 0);
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    for (const auto &r : Invent->Rows) {
        const double shortage = r->Quantity - r->RealQuantity;
        if (r->Registr != 1 || round4(shortage) <= 0)
            continue;
        bool rowPerMark = false;
        if (r->Product.isMarked()) {
            rowPerMark = db.isFormBMarked(r->BRegID, true);
            // A marked product is sorted by its Form B. With choice 2, a Form B tracked by mark is
            // skipped and one tracked by party goes in.
            if (rowPerMark ? !perMark : !perParty)
                continue;
        } else if (!unmarked) {
            continue;
        }
        auto row = std::make_unique<TEGAISRow>();
        row->Product.Assign(r->Product);
        row->Quantity = shortage;
        row->Registr = 1;
        row->BRegID = r->BRegID;
        if (rowPerMark && row->Quantity > 0)
            chooseWriteOffMarks(*r, *row);
        row->Price = registerPrice(r->Product.AlcCod);
        // Checked again because chooseWriteOffMarks may have lowered the quantity to 0.
        if (row->Quantity > 0)
            Doc.Rows.push_back(std::move(row));
    }
    return Doc.Rows.empty() ? none : QString();
}

// Turns surpluses into one charge-on act. Choice 0 takes both registers, otherwise it is the
// register number. Rows of either register are charged on to the warehouse, so the act and its
// rows carry register 1.
QString TEGAISInventWork::BuildChargeOn(int Choice, TEGAISRests &Doc)
{
    const QString none = QStringLiteral("В инвентаризации нет товаров подлежащих постановке на баланс!");
    auto chosen = [Choice](const TEGAISRow &r) { return Choice == 0 || r.Registr == Choice; };
    bool any = false;
    for (const auto &r : Invent->Rows)
        any = any || (chosen(*r) && r->RealQuantity - r->Quantity > 0);
    if (!any)
        return none;
    Doc.DocType = 13;
    Doc.Registr = 1;
    Doc.OperationType = QStringLiteral("Излишки");
    Doc.Comment = Doc.Notes = docText(QStringLiteral("Оприходование по инвентаризации "));
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    db.LoadInventMarks(Invent->Cod, *Invent);
    const QDateTime restsDate = Options->GetRestsDate(m_fsrarid, 1);
    for (const auto &r : Invent->Rows) {
        const double surplus = r->RealQuantity - r->Quantity;
        if (!chosen(*r) || round4(surplus) <= 0)
            continue;
        // Rows without a Form B are told apart by their product, so that
        // different goods never land under one product.
        TEGAISRow *row = nullptr;
        // Surpluses with one Form B share a row: 2 from the warehouse and 3 from the shop become
        // 5. Without a Form B, the product has to match as well.
        for (auto &d : Doc.Rows)
            if (d->BRegID == r->BRegID && (!r->BRegID.isEmpty() || d->Product.Cod == r->Product.Cod)) {
                row = d.get();
                break;
            }
        if (!row) {
            Doc.Rows.push_back(std::make_unique<TEGAISRow>());
            row = Doc.Rows.back().get();
            row->Quantity = 0;
        }
        row->BRegID = r->BRegID;
        if (!r->BRegID.isEmpty())
            db.FillRowByFormB(r->BRegID, *row);
        row->Quantity += surplus;
        // Assigned after the fill by Form B, so the product counted in the inventory is the one
        // that stays in the act.
        row->Product.Assign(r->Product);
        row->Registr = 1;
        for (const TEGAISMark *m : r->Marks()) {
            const QString mark = m->Mark.trimmed();
            // Marks already in a marked party on the date of the warehouse rests are left out of
            // the act. The row keeps its full surplus and may therefore list fewer marks than
            // units.
            if (mark.isEmpty() || db.isMarkInMarkedParty(m_fsrarid, mark, restsDate))
                continue;
            if (!row->isMarkPresent(mark))
                row->AddMark(mark, false, m->BotlingDate, QString());
        }
    }
    return Doc.Rows.empty() ? none : QString();
}

// Lists what was counted, not the differences: booked 10 and counted 7 gives a row of 7. Rows with
// nothing counted are left out.
QString TEGAISInventWork::BuildDocument(int Registr, TEGAISRests &Doc)
{
    bool any = false;
    for (const auto &r : Invent->Rows)
        any = any || (r->Registr == Registr && r->RealQuantity > 0);
    if (!any)
        return QStringLiteral("В инвентаризации нет посчитанных товаров с указанным регистром!");
    Doc.DocType = -1;
    Doc.Registr = Registr;
    Doc.Comment = Doc.Notes = docText(QStringLiteral("Документ по инвентаризации "));
    TDBEGAISDataModule &db = EGAIS.DBDataModule();
    for (const auto &r : Invent->Rows) {
        if (r->Registr != Registr || r->RealQuantity <= 0)
            continue;
        auto row = std::make_unique<TEGAISRow>();
        row->Product.Assign(r->Product);
        row->Registr = Registr;
        row->BRegID = r->BRegID;
        if (!r->BRegID.isEmpty())
            db.FillRowByFormB(r->BRegID, *row);
        // Repeated because the fill by Form B may have replaced the product assigned above.
        row->Product.Assign(r->Product);
        db.LoadInventRowMarks(r->Cod, *row);
        row->Quantity = r->RealQuantity;
        row->Price = registerPrice(r->Product.AlcCod);
        Doc.Rows.push_back(std::move(row));
    }
    return Doc.Rows.empty() ? QStringLiteral("В инвентаризации нет товаров!") : QString();
}

// The warehouse write-off and the document share one flag, so recording either makes both read as
// sent.
bool TEGAISInventWork::ActSended(TActKind Kind) const
{
    switch (Kind) {
    case TActKind::ShopWriteOff: return Invent->ActWriteOffSended;
    case TActKind::WarehouseWriteOff:
    case TActKind::Document: return Invent->ActWriteOffReg1Sended;
    case TActKind::ChargeOn: return Invent->ActChargeOnSended;
    }
    return false;
}

// Marks the act as sent, keeps its code and saves the inventory at once. Returns false and changes
// nothing when there is no stored act to point at.
bool TEGAISInventWork::RecordAct(TActKind Kind, int DocCod)
{
    // A hand-over that stored no act (a partner send) leaves nothing to point at.
    if (DocCod < 1)
        return false;
    switch (Kind) {
    case TActKind::ShopWriteOff:
        Invent->ActWriteOffSended = true;
        Invent->ActWriteOffCod = DocCod;
        break;
    case TActKind::WarehouseWriteOff:
    case TActKind::Document:
        Invent->ActWriteOffReg1Sended = true;
        Invent->ActWriteOffReg1Cod = DocCod;
        break;
    case TActKind::ChargeOn:
        Invent->ActChargeOnSended = true;
        Invent->ActChargeOnCod = DocCod;
        break;
    }
    EGAIS.DBDataModule().SaveInvent(m_fsrarid, *Invent, false);
    return true;
}

// ---- re-sorting

std::vector<TMovementMove> ComputeMovements(std::vector<TMovementCopy> c)
{
    // Works on its own copy of the rows, where d is counted minus booked and r is the booked rest.
    // Both change with each move, so later rows see what earlier ones have used up.
    std::vector<TMovementMove> moves;
    // Moving q out of a row lowers its booked rest and reduces its shortage; the receiver's
    // surplus drops by the same q. The receiver's r is not raised.
    auto move = [&](size_t from, size_t to, double q) {
        moves.push_back({c[from].Index, c[to].Index, q});
        c[from].d += q;
        c[from].r -= q;
        c[to].d -= q;
    };
    for (size_t p = 0; p < c.size(); ++p) {
        // A row needs goods moved to it when it has a surplus over a negative booked rest.
        if (!(c[p].d > 0 && c[p].r < 0))
            continue;
        // Tries donors of the same kind from best to worst: one shortage covering the whole need
        // at equal capacity, then at any capacity, shortages in parts, one booked rest covering
        // the need, rests in parts. Say the need is 5 and two donors have d -3, r 10 and d -1, r
        // 4. Pass 3 takes 3 and 1, then pass 4 takes the last 1 from the first donor's remaining
        // rest of 7.
        for (int pass = 1; pass <= 5 && c[p].d > 0; ++pass) {
            for (size_t k = 0; k < c.size() && c[p].d > 0; ++k) {
                if (k == p || c[k].VCode != c[p].VCode)
                    continue;
                // Read afresh for each donor, because the moves before it have lowered it.
                const double need = c[p].d;
                if (pass == 1 || pass == 2) {
                    if (c[k].d < 0 && (pass == 2 || c[k].Capacity == c[p].Capacity) && -c[k].d >= need) {
                        move(k, p, need);
                        break;
                    }
                } else if (pass == 3) {
                    if (c[k].d < 0)
                        move(k, p, -c[k].d <= need ? -c[k].d : need);
                } else if (pass == 4) {
                    if (c[k].r >= need)
                        move(k, p, need);
                } else if (c[k].r > 0) {
                    move(k, p, c[k].r <= need ? c[k].r : need);
                }
            }
        }
    }
    return moves;
}

// Pairs shop rows and appends the moves to MovementRows, keeping those already there. Invent->Rows
// stays unchanged, so a second call on the same rows computes the same moves again.
void TEGAISInventWork::FillMovements()
{
    std::vector<TMovementCopy> copies;
    for (size_t i = 0; i < Invent->Rows.size(); ++i) {
        const TEGAISRow &r = *Invent->Rows[i];
        if (r.Registr != 2)
            continue;
        // Index keeps the position in Invent->Rows, since skipped warehouse rows make positions in
        // the copies differ.
        copies.push_back({static_cast<int>(i), r.Product.ProductVCode, r.Product.Capacity, r.RealQuantity - r.Quantity, r.Quantity});
    }
    for (const TMovementMove &m : ComputeMovements(std::move(copies))) {
        auto row = std::make_unique<TEGAISInventMovementRow>();
        row->Product.Assign(Invent->Rows[m.From]->Product);
        row->ProductToChargeOn.Assign(Invent->Rows[m.To]->Product);
        row->Quantity = m.Quantity;
        Invent->MovementRows.push_back(std::move(row));
    }
}

QString TEGAISInventWork::MovementWriteOffComment(const TEGAISInvent &Invent)
{
    return QStringLiteral("Списание на пересорт по инвентаризации ") + Invent.DocNum + QStringLiteral(" от ") +
           Invent.DocDate.toString(QStringLiteral("dd-MM-yyyy"));
}

bool TEGAISInventWork::SendMovementWriteOff(TEGAISInventMovementRow &aRow)
{
    TEGAISRests act;
    act.DocType = 19;
    act.Registr = 2;
    act.OperationType = QStringLiteral("Пересортица");
    act.Comment = act.Notes = MovementWriteOffComment(*Invent);
    act.DocDate = EGAIS.Now();
    // The next number is used here without being taken. It is taken after a successful send, so a
    // failed one does not leave a gap in the numbering.
    act.DocNum = QString::number(Options->LastActNumber() + 1);
    auto row = std::make_unique<TEGAISRow>();
    row->Product.Assign(aRow.Product);
    row->Quantity = aRow.Quantity;
    row->Registr = 2;
    act.Rows.push_back(std::move(row));
    if (!EGAIS.SendActWriteOffShop(act))
        return false;
    // The link by which the charge-on later finds this write-off and its registration number.
    aRow.ActWriteOffCod = act.Cod;
    Options->NextLastActNumber();
    return true;
}

bool TEGAISInventWork::loadRegisteredWriteOff(const TEGAISInventMovementRow &aRow, TEGAISDOCPtr &aWriteOff)
{
    EGAIS.DBDataModule().LoadDoc(aRow.ActWriteOffCod, aWriteOff);
    return aWriteOff && !aWriteOff->RegID.isEmpty();
}

bool TEGAISInventWork::MovementWriteOffRegistered(const TEGAISInventMovementRow &aRow)
{
    TEGAISDOCPtr writeOff;
    return loadRegisteredWriteOff(aRow, writeOff);
}

// True means sent or still waiting: without a registered write-off nothing is sent, the flag is
// set and the result is true. A caller that counts sent acts has to look at the flag.
bool TEGAISInventWork::SendMovementChargeOn(TEGAISInventMovementRow &aRow, bool *WaitsForRegId)
{
    if (WaitsForRegId)
        *WaitsForRegId = false;
    TEGAISDOCPtr writeOff;
    if (!loadRegisteredWriteOff(aRow, writeOff)) {
        if (WaitsForRegId)
            *WaitsForRegId = true;
        return true;
    }
    TEGAISRests act;
    act.DocType = 18;
    act.Registr = 2;
    act.OperationType = QStringLiteral("Пересортица");
    act.Comment = act.Notes = QStringLiteral("Постановка на баланс на пересорт по инвентаризации ") + Invent->DocNum +
                              QStringLiteral(" от ") + Invent->DocDate.toString(QStringLiteral("dd-MM-yyyy"));
    act.DocDate = EGAIS.Now();
    act.DocNum = QString::number(Options->LastActNumber() + 1);
    // The charge-on names its write-off by registration number, which is why it cannot go before
    // that number has arrived.
    act.ActWiteOffNumber = writeOff->RegID;
    auto row = std::make_unique<TEGAISRow>();
    row->Product.Assign(aRow.ProductToChargeOn);
    row->Quantity = aRow.Quantity;
    row->Registr = 2;
    act.Rows.push_back(std::move(row));
    if (!EGAIS.SendActChargeOnShop(act))
        return false;
    aRow.ActChargeOnCod = act.Cod;
    Options->NextLastActNumber();
    return true;
}

// ---- export

QString TEGAISInventWork::ProposedCSVName() const
{
    return m_fsrarid + QStringLiteral("_INVENT_") + Invent->DocDate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_") +
           Invent->DocNum + QStringLiteral(".csv");
}

// Built from the inventory's Cod and the FSRARID in the options, whereas ProposedCSVName uses
// DocNum and the one held by this object.
QString TEGAISInventWork::OfficeFileName() const
{
    return Options->FSRARID() + QStringLiteral("_INVENT_") + Invent->DocDate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_") +
           QString::number(Invent->Cod) + QStringLiteral(".csv");
}

void TEGAISInventWork::ExportCSV(const QString &FileName)
{
    EGAIS.DBDataModule().LoadInventMarks(Invent->Cod, *Invent);
    TExchangeDataModule exchange;
    exchange.ExportInventCSV(*Invent, FileName);
}

bool TEGAISInventWork::PrepareInventReport(TReportDataModule &Report) const
{
    Report.SetDatabase(false);
    if (!Report.LoadReport(QStringLiteral("PREDEF/EGAISInventResult.fr3")))
        return false;
    Report.SetStandardVariables();
    // Despite its name the variable carries the inventory's Cod, not its DocNum.
    Report.AddVariable(QStringLiteral("DocNumber"), QString::number(Invent->Cod));
    Report.AddVariable(QStringLiteral("FSRARID"), TReportExpression::quoted(m_fsrarid));
    return true;
}

// Delivers the file through one exchange channel. The copy in the channel's folder is the delivery
// itself unless FTP is on; then it is uploaded, removed after success and left in the folder after
// a failure. A channel without a folder counts as done.
bool TEGAISInventWork::sendFileToChannel(int Channel, const QString &TempFile, QString &Error)
{
    TExchangeParams params;
    Options->LoadExchangeParams(Channel, params);
    const QString folder = params.ZFileDir();
    if (folder.isEmpty() || !QFileInfo::exists(TempFile))
        return true;
    const QString target = QDir(folder).filePath(QFileInfo(TempFile).fileName());
    QDir().mkpath(folder);
    try {
        // A copy left from an earlier try stays whole until the new one is in place.
        CopyFileIfExists(TempFile, target);
    } catch (const std::exception &e) {
        Error = QStringLiteral("не удалось скопировать файл в ") + folder + QStringLiteral(": ") + QString::fromUtf8(e.what());
        return false;
    }
    if (!params.SendFTP)
        return true;
    TFTPDataModule ftp;
    if (!ftp.Connect(params)) {
        Error = ftp.LastError();
        return false;
    }
    const bool sent = ftp.SendFile(target);
    if (!sent)
        Error = ftp.LastError();
    else
        QFile::remove(target);
    // Comes after LastError has been read and runs for both outcomes of the upload.
    ftp.Disconnect();
    return sent;
}

// Exports once and tries both channels, so a failure of the first does not keep the file from the
// second. Their errors are joined into one text. With both channels switched off it succeeds
// without sending.
bool TEGAISInventWork::SendInventToOffice(QString &Error)
{
    TWaitScope wait(QStringLiteral("Отправка данных в офис"));
    const QString temp = QDir(Options->WorkPath()).filePath(QStringLiteral("TEMP"));
    QDir().mkpath(temp);
    const QString file = QDir(temp).filePath(OfficeFileName());
    try {
        // The marks as stored, not as last scanned: an inventory opened from
        // the list holds none in memory.
        ExportCSV(file);
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
    QStringList errors;
    for (int channel : {1, 2}) {
        if (!(channel == 1 ? Options->UseExchange() : Options->UseExchange2()))
            continue;
        QString e;
        if (!sendFileToChannel(channel, file, e))
            errors << e;
    }
    Error = errors.join(QStringLiteral("; "));
    return errors.isEmpty();
}

// ---- bulk sends of the movements

void TMovementSender::pause(int Ms, bool CountDown)
{
    // In whole seconds, so the wait shows its countdown and can be stopped.
    for (int left = Ms; left > 0 && !stopped(); left -= 1000) {
        // Adding 999 rounds up to whole seconds: 1500 ms left shows 2, and the last 500 ms show 1
        // rather than 0.
        if (CountDown)
            progress(QStringLiteral("Ждем 2 минуты перед отправкой следующего документа: %1 с").arg((left + 999) / 1000));
        // The last step may be shorter: 1500 ms is slept as 1000 and 500.
        const int step = left < 1000 ? left : 1000;
        if (Sleep)
            Sleep(step);
        else
            QThread::msleep(static_cast<unsigned long>(step));
    }
}

// Sends the write-offs that have no act code yet, so a run that was stopped can be started again
// and goes on where it ended. The first send that does not succeed ends the run, and later rows
// stay untouched.
TMovementSender::TResult TMovementSender::SendWriteOffs()
{
    TResult result;
    for (auto &m : Work.Invent->MovementRows) {
        if (m->ActWriteOffCod != 0)
            continue;
        if (stopped()) {
            result.Stopped = true;
            break;
        }
        progress(QStringLiteral("Отправка документа"));
        const TSendOutcome outcome = inventSend(Work.EGAIS, [&] { return Work.SendMovementWriteOff(*m); });
        if (outcome != TSendOutcome::Sent) {
            // With the answer lost, the act may have arrived. The -1 is not 0, so the next run
            // passes over this row instead of writing the goods off twice.
            if (outcome == TSendOutcome::Unknown)
                m->ActWriteOffCod = -1;
            result.Error = Work.EGAIS.LastErrorMessage;
            break;
        }
        ++result.Sent;
        pause(WriteOffPauseMs, false);
    }
    return result;
}

TMovementSender::TResult TMovementSender::SendChargeOns()
{
    TResult result;
    auto &rows = Work.Invent->MovementRows;
    for (size_t i = 0; i < rows.size(); ++i) {
        TEGAISInventMovementRow &m = *rows[i];
        // Needs a write-off and no charge-on yet; a charge-on with a lost answer holds -1 and is
        // passed over as well.
        if (m.ActWriteOffCod == 0 || m.ActChargeOnCod != 0)
            continue;
        // One still waiting for its registration number costs no pause.
        if (!Work.MovementWriteOffRegistered(m)) {
            ++result.Waiting;
            continue;
        }
        // The test is on the place in the list, not on what this run has sent: the row at index 0
        // goes at once, while a later one waits even if it is the first to be sent.
        if (i > 0)
            pause(ChargeOnPauseMs, true);
        // Checked after the pause, because a stop may come during the wait and must prevent the
        // send that follows.
        if (stopped()) {
            result.Stopped = true;
            break;
        }
        progress(QStringLiteral("Отправка документа"));
        bool waits = false;
        const TSendOutcome outcome = inventSend(Work.EGAIS, [&] { return Work.SendMovementChargeOn(m, &waits); });
        if (outcome != TSendOutcome::Sent) {
            if (outcome == TSendOutcome::Unknown)
                m.ActChargeOnCod = -1;
            result.Error = Work.EGAIS.LastErrorMessage;
            break;
        }
        // SendMovementChargeOn looks up the registration again and reports success even when it
        // sent nothing, so the flag decides which count goes up.
        if (waits)
            ++result.Waiting;
        else
            ++result.Sent;
    }
    return result;
}
