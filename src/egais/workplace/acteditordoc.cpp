/*
 * Keeps the rows of an EGAIS act while it is edited, fills them from scans, stock, inventories or
 * a text file, checks them and passes the act to the send call of its kind. Rests owns the rows,
 * and SelectedRow is a bare pointer to one of them or to the pending NewRow, so code that erases
 * or moves rows must keep it in step. The DocType number decides which fields a row needs, which
 * register the goods leave and how the act is sent. Whether a Form B party is marked is cached in
 * m_partyMarked, which the bulk loads from stock clear first.
 */
#include "egais/workplace/acteditordoc.h"

#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

bool in(int v, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Product codes decide when both sides have one; otherwise, as with Cod 0 against 57, the AlcCod
// does. Two products without either code are never the same.
bool sameProduct(const TEGAISProduct &a, const TEGAISProduct &b)
{
    if (a.Cod > 0 && b.Cod > 0)
        return a.Cod == b.Cod;
    return !a.AlcCod.isEmpty() && a.AlcCod == b.AlcCod;
}

} // namespace

const std::vector<TActKind> &ActKinds()
{
    // Built on the first call and not changed afterwards, so the pointers FindActKind hands out
    // stay valid.
    static const std::vector<TActKind> kinds{
        {19, "Списания", "SendActWriteOffShopListBoxItem", "Списать с остатков магазина",
         "отправить Акт списания со 2 регистра остатков", "Отправить акт списания", "Будет списана продукция с остатков ЕГАИС"},
        {11, "Списания", "ListBoxItem2", "Списать с остатков склада", "отправить Акт списания с 1 регистра остатков",
         "Отправить акт списания", "Будет списана продукция с остатков ЕГАИС"},
        {21, "Перемещения", "ReplaceToSkladListBoxItem", "Переместить на склад", "Переместить остаток между складом и магазином",
         "Переместить товар на склад", "Товар спишется с магазина и отправится на склад"},
        {20, "Перемещения", "ReplaceToMagListBoxItem", "Переместить в магазин", "Переместить остаток между складом и магазином",
         "Переместить товар в магазин", "Товар спишется со склада и отправится в магазин"},
        {18, "Постановка на баланс", "ListBoxItem1", "Поставить на баланс в магазин", "Увеличить остаток в магазине",
         "Поставить товар на баланс магазина", "Увеличить остаток на магазине"},
        {13, "Постановка на баланс", "ActChargeOnListBoxItem", "Поставить на баланс на склад", "Увеличить остаток на складе",
         "Поставить товар на баланс склада", "Увеличить остаток на складе"},
        {14, "Прочее", "SendTTNListBoxItem", "Отправить накладную", "Продажа, возврат, перемещение", "", ""},
        {33, "Остатки марок на 3 регистре", "ActFixBarcodeListBoxItem", "Акт фиксации марок на 3 регистре",
         "Постановка марок на баланс ", "Зафиксировать марки на балансе организации", "Марки будут привязаны к организации"},
        {34, "Остатки марок на 3 регистре", "ActUnFixListBoxItem", "Акт отмены фиксации марок на 3 регистре",
         "Списание марок с баланса", "Списать марки с баланса организации", "Марки будут списаны"},
    };
    return kinds;
}

// Null for a number that is not in the table, so callers must test the result.
const TActKind *FindActKind(int DocType)
{
    for (const TActKind &k : ActKinds())
        if (k.DocType == DocType)
            return &k;
    return nullptr;
}

bool KindHasFormA(int DocType) { return in(DocType, {13, 14}); }
// CheckDocument refuses a non-zero row without a Form B for these kinds.
bool KindHasFormB(int DocType) { return in(DocType, {11, 14, 20, 21, 33, 34}); }
bool KindHasPrice(int DocType) { return in(DocType, {11, 14, 19}); }
bool KindHasChargeOnData(int DocType) { return DocType == 13; }

// The register the goods leave: 1 is the warehouse, 2 the shop. Kinds that add stock or deal with
// marks alone take from neither and give 0.
int KindRestRegister(int DocType)
{
    if (in(DocType, {11, 14, 20}))
        return 1;
    if (in(DocType, {19, 21}))
        return 2;
    return 0;
}

QString TransportTypeCode(int Index)
{
    // An index outside the list, such as -1 for no choice, gives "car".
    static const QStringList codes{"car", "ship", "railway", "aircraft", "other"};
    return codes.value(Index, codes.first());
}

QString TTNTypeCode(const QString &Text)
{
    // Whatever is not a sale goes out as a return, an empty text included.
    return Text == QStringLiteral("Реализация") ? QStringLiteral("WBInvoiceFromMe") : QStringLiteral("WBReturnFromMe");
}

QString QtyText(double Value)
{
    // 2.5 is written "2.5000" and trimmed to "2.5"; 10 goes from "10.0000" to "10" and keeps its
    // zero because trimming stops once the point is gone. A tiny negative value ends as "-0" and
    // is shown as "0".
    QString s = QString::number(Value, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

QString MoneyText(const Currency &Value)
{
    return QString::number(Value.toDouble(), 'f', 2);
}

TActEditorDoc::TActEditorDoc(TDBEGAISDataModule &aDB, QString aFSRARID) : m_db(aDB), m_fsrarId(std::move(aFSRARID)) {}

TEGAISRow &TActEditorDoc::StartNewRow()
{
    // A pending row that was never added is destroyed here. The new one joins the document when
    // AddRow moves it into Rests.
    NewRow = std::make_unique<TEGAISRow>();
    SelectedRow = NewRow.get();
    return *NewRow;
}

bool TActEditorDoc::SelectedIsInDocument() const
{
    return SelectedRow && RowIndex(SelectedRow) >= 0;
}

// Compares addresses without reading through the pointer, so null or a row outside the document
// simply gives -1.
int TActEditorDoc::RowIndex(const TEGAISRow *Row) const
{
    for (size_t i = 0; i < Rests.Rows.size(); ++i)
        if (Rests.Rows[i].get() == Row)
            return int(i);
    return -1;
}

void TActEditorDoc::DeleteSelectedRow()
{
    const int i = RowIndex(SelectedRow);
    if (i < 0)
        return;
    // The list owns the row, so erasing frees it and SelectedRow has to be cleared with it. A
    // pending NewRow is not in the list and is left alone by the test above.
    Rests.Rows.erase(Rests.Rows.begin() + i);
    SelectedRow = nullptr;
}

// The selected row is left out, so a row being edited does not clash with itself.
bool TActEditorDoc::OtherRowHasProduct(const QString &AlcCod) const
{
    for (const auto &r : Rests.Rows)
        if (r.get() != SelectedRow && r->Product.AlcCod == AlcCod)
            return true;
    return false;
}

bool TActEditorDoc::formBMarked(const QString &FormB, bool Default)
{
    // The answer can depend on Default, so the same Form B is kept under two keys, one for each
    // default. The cache spares a database call for each further row of the party.
    const QString key = FormB + (Default ? QLatin1Char('1') : QLatin1Char('0'));
    auto it = m_partyMarked.constFind(key);
    if (it != m_partyMarked.cend())
        return *it;
    const bool marked = m_db.isFormBMarked(FormB, Default);
    m_partyMarked.insert(key, marked);
    return marked;
}

bool TActEditorDoc::sold(const QString &Mark) const
{
    // Without the IsSoldMark callback no mark counts as sold.
    return IsSoldMark && IsSoldMark(Mark);
}

bool TActEditorDoc::loadProduct(int Cod, TEGAISProduct &Product)
{
    return m_db.LoadProduct(Cod, Product);
}

// The open page decides where a scan goes. On the row and marks pages it is merged into the
// selected row, which first joins the document if it is still pending; on the rows page it is
// merged into the first matching row or appended as a copy. Marks are tested before they are
// added, so a refused scan changes neither marks nor quantity of an existing row.
TAddRowResult TActEditorDoc::AddRow(const TEGAISRow &Row)
{
    TAddRowResult result;
    if (Page == TAddRowPage::Other)
        return {TAddRowResult::Ignored, QString()};
    if (Page == TAddRowPage::RowInfo || Page == TAddRowPage::Marks) {
        // A selection that is neither a document row nor the pending one is replaced by a fresh
        // row, so that NewRow holds something to move below.
        if (!SelectedRow || (!SelectedIsInDocument() && NewRow.get() != SelectedRow))
            StartNewRow();
        TEGAISRow &target = *SelectedRow;
        if (!SelectedIsInDocument()) {
            // Moving the unique_ptr leaves the row object at its address, so target remains valid
            // after the push.
            Rests.Rows.push_back(std::move(NewRow));
            SelectedRow = Rests.Rows.back().get();
        }
        // Passing the selected row itself just puts it into the document; merging it with itself
        // would double its quantity.
        if (&Row == &target)
            return result;
        if (target.Product.AlcCod.isEmpty()) {
            target.Assign(Row);
        } else {
            if (target.Product.AlcCod != Row.Product.AlcCod)
                return {TAddRowResult::ScanError, QStringLiteral("Считанный код не соответствует товару в строке!")};
            // Forms are compared when both are known; a row without one takes it from the scan
            // further down.
            if (in(Rests.DocType, {11, 14, 21}) && !target.BRegID.isEmpty() && !Row.BRegID.isEmpty() && target.BRegID != Row.BRegID)
                return {TAddRowResult::Message, QStringLiteral("Номер справки Б не соответствует выбранной строке")};
            // The whole batch is tested before the first mark is added, so one duplicate does not
            // leave half a scan in the row.
            for (const TEGAISMark *m : Row.Marks())
                if (target.isMarkPresent(m->Mark))
                    return {TAddRowResult::ScanError, QStringLiteral("Марка уже считана ")};
            for (const TEGAISMark *m : Row.Marks())
                target.AddMark(m->Mark, true, m->BotlingDate, m->BoxId);
            target.Quantity += Row.Quantity;
            // A price already in the row wins over the scanned one.
            if (target.Price.isZero())
                target.Price = Row.Price;
        }
        if (target.ARegID.isEmpty())
            target.ARegID = Row.ARegID;
        if (target.BRegID.isEmpty())
            target.BRegID = Row.BRegID;
        // For marked goods the marks are the count and override the sum above: 3 marks and a scan
        // of one more give 4, whatever the quantity was.
        if (target.Product.isMarked())
            target.Quantity = double(target.Marks().size());
        return result;
    }
    // Rows page: the first row of the product and Form B (any Form B for a shop write-off).
    TEGAISRow *match = nullptr;
    for (const auto &r : Rests.Rows)
        if (sameProduct(r->Product, Row.Product) && (Rests.DocType == 19 || r->BRegID == Row.BRegID)) {
            match = r.get();
            break;
        }
    if (!match) {
        // The document gets its own copy, so the caller keeps Row.
        auto copy = std::make_unique<TEGAISRow>();
        copy->Assign(Row);
        Rests.Rows.push_back(std::move(copy));
        return result;
    }
    for (const TEGAISMark *m : Row.Marks())
        if (match->isMarkPresent(m->Mark))
            return {TAddRowResult::Message, QStringLiteral("Марка уже считана в строке:\n") + m->Mark};
    if (!Row.Marks().empty())
        match->ReserveMarks(match->Marks().size() + Row.Marks().size());
    for (const TEGAISMark *m : Row.Marks())
        match->AddMark(m->Mark, m->Checked, m->BotlingDate, m->BoxId);
    // The sum stands unless the party is marked: quantity 5 with 2 marks plus a scan of one bottle
    // with its mark gives 6, or 3 for a marked party.
    match->Quantity += Row.Quantity;
    // Goods without marks keep their count whatever the party says.
    if (match->Product.isMarked() && !match->BRegID.isEmpty() && formBMarked(match->BRegID, true))
        match->Quantity = double(match->Marks().size());
    return result;
}

// Stops at the first problem and returns its text; a default result means the document may go.
// Quantities and marks are compared but not corrected here, which is the work of
// SetQuantitiesByMarks.
TDocumentCheck TActEditorDoc::CheckDocument(const QString &WriteOffType, const QString &ChargeOnType,
                                            const QString &ActWriteOffNumber)
{
    const int kind = Rests.DocType;
    const QString sale = QStringLiteral("Реализация");
    if (kind == 18 && ChargeOnType == QStringLiteral("Пересортица") && ActWriteOffNumber.trimmed().isEmpty())
        return {QStringLiteral("Для постановки на баланс с типом \"Пересортица\" необходимо указать номер акта списания с "
                               "соответствующим количеством"),
                true};
    int n = 0;
    for (const auto &r : Rests.Rows) {
        // Zero rows are neither checked nor counted, so the number in a message runs over the
        // non-zero rows: with quantities 5, 0 and 3 the last row is number 2.
        if (r->Quantity == 0)
            continue;
        ++n;
        const QString tail = QStringLiteral("\r") + r->Product.Name();
        const QString num = QString::number(n);
        const bool marked = r->Product.isMarked();
        // A waybill needs a price in every non-zero row, a warehouse write-off just for marked
        // goods written off as a sale.
        if (r->Price.isZero() && (kind == 14 || (kind == 11 && marked && WriteOffType == sale)))
            return {QStringLiteral("Ошибка:\rНеобходимо указать цену товара по строке ") + num + tail};
        if (kind == 14 && r->ARegID.isEmpty())
            return {QStringLiteral("Ошибка:\rНе указан номер справки A(1) в строке ") + num + tail};
        if (KindHasFormB(kind) && r->BRegID.isEmpty())
            return {QStringLiteral("Ошибка:\rНе указан номер справки Б(2) в строке ") + num + tail};
        if (kind == 13 && (r->TTNNumber.isEmpty() || r->EGAISFixNumber.isEmpty()))
            return {QStringLiteral("Ошибка:\rНе указан номер накладной или акта фиксации в ЕГАИС в строке ") + num + tail};
        if (marked && r->Quantity != double(r->Marks().size())) {
            // A mismatch between marks and quantity is an error for kinds 13, 14, 33 and 34, for
            // 19 on a sale, and for 11 on a sale or with a marked party. Other kinds let it pass.
            // The party is looked up last, so the database is asked when the cheaper tests have
            // not settled it.
            const bool needs = in(kind, {13, 14, 33, 34}) || (kind == 19 && WriteOffType == sale) ||
                               (kind == 11 && (WriteOffType == sale || formBMarked(r->BRegID, true)));
            if (needs)
                return {QStringLiteral("Ошибка:\rКоличество марок не соответвует количеству по строке ") + num + tail};
        }
    }
    // A document made up of zero rows is refused just like an empty one.
    if (n == 0)
        return {QStringLiteral("Ошибка:\rВ документе нет ненулевых строк")};
    return {};
}

// All three keys must agree, so one product under two Forms B makes two rows.
TEGAISRow *TActEditorDoc::findRow(int ProductCod, const QString &FormA, const QString &FormB)
{
    for (const auto &r : Rests.Rows)
        if (r->Product.Cod == ProductCod && r->ARegID == FormA && r->BRegID == FormB)
            return r.get();
    return nullptr;
}

void TActEditorDoc::AddOrUpdateRestRow(double Quantity, int ProductCod, const QString &FormA, const QString &FormB)
{
    if (TEGAISRow *r = findRow(ProductCod, FormA, FormB)) {
        // The quantity is replaced, not added: a row of 4 that is loaded again with 6 holds 6.
        r->Quantity = Quantity;
        return;
    }
    auto row = std::make_unique<TEGAISRow>();
    loadProduct(ProductCod, row->Product);
    row->Quantity = Quantity;
    row->ARegID = FormA;
    row->BRegID = FormB;
    // The purchase price is looked up by Form B, so a row without one keeps the default price.
    if (!FormB.isEmpty())
        row->Price = m_db.GetPriceZakByFormB(FormB);
    Rests.Rows.push_back(std::move(row));
}

void TActEditorDoc::AddOrUpdateFileRow(double Quantity, const Currency &Price, int ProductCod, const QString &FormA,
                                       const QString &FormB)
{
    if (TEGAISRow *r = findRow(ProductCod, FormA, FormB)) {
        // An existing row keeps its price; the price from the file goes into new rows.
        r->Quantity = Quantity;
        return;
    }
    auto row = std::make_unique<TEGAISRow>();
    loadProduct(ProductCod, row->Product);
    row->Quantity = Quantity;
    row->Price = Price;
    row->ARegID = FormA;
    row->BRegID = FormB;
    Rests.Rows.push_back(std::move(row));
}

// Fills the document from the remains of one register in three steps: read the records, filter and
// add them, then attach marks. Rows already in the document stay and are updated where product and
// forms agree.
void TActEditorDoc::LoadRests(int Registr, int PartyKind, int ProductKind, int PackingKind, bool FillFormAB, bool FillMarks,
                              int SupplierCod, int First, int Last)
{
    // Answers cached by earlier work may be out of date, so each load asks afresh.
    m_partyMarked.clear();
    struct Rec {
        int cod;
        double quantity;
        QString formA, formB;
    };
    // The records are copied out and the query is closed before the loop, which runs further
    // queries on the same database module.
    std::vector<Rec> recs;
    {
        db::Query q = m_db.GetRestsQuery(m_fsrarId, Options->GetRestsDate(m_fsrarId, Registr), Registr, false, false);
        while (q.next())
            recs.push_back({q["ProductCod"].toInt(), q["Quantity"].toDouble(), q["FormARegID"].toString(), q["FormBRegID"].toString()});
    }
    int number = 0;
    for (const Rec &r : recs) {
        // First and Last are inclusive positions counted from 1 before the filters: 11 and 20 look
        // at ten records, and fewer rows may come out. Last 0 means no upper limit.
        ++number;
        if (number < First)
            continue;
        if (Last > 0 && number > Last)
            break;
        // 1 keeps marked parties and 2 unmarked ones. A record without a Form B passes either way,
        // since there is no party to ask about.
        if ((PartyKind == 1 || PartyKind == 2) && !r.formB.isEmpty()) {
            const bool marked = formBMarked(r.formB, true);
            if ((PartyKind == 1 && !marked) || (PartyKind == 2 && marked))
                continue;
        }
        // The product is loaded just when a filter needs it. PackingKind 1 keeps goods not sold by
        // weight and 2 those that are; ProductKind 1 keeps marked goods and 2 unmarked ones.
        if (ProductKind > 0 || PackingKind > 0) {
            TEGAISProduct p;
            loadProduct(r.cod, p);
            if ((PackingKind == 1 && p.Weight()) || (PackingKind == 2 && !p.Weight()))
                continue;
            if ((ProductKind == 1 && !p.isMarked()) || (ProductKind == 2 && p.isMarked()))
                continue;
        }
        if (r.quantity <= 0)
            continue;
        // Either the remain is spread over receipts, which supply both forms, or it is taken as
        // one row with the forms of the record.
        if (FillFormAB)
            DistributeOverReceipts(r.quantity, r.cod, SupplierCod, r.formB);
        else
            AddOrUpdateRestRow(r.quantity, r.cod, r.formA, r.formB);
    }
    // Marks come last because FillMarksFromRests cuts them to the row's quantity, which must be
    // final by then. Rows that were in the document before this load are visited too.
    if (FillMarks)
        for (const auto &row : Rests.Rows)
            if (!row->BRegID.isEmpty())
                FillMarksFromRests(*row);
}

// Walks the receipts from the last to the first and takes what each can cover: 10 over a last
// receipt of 6 and an earlier one of 7 gives rows of 6 and 4. What the receipts do not cover gets
// no row.
void TActEditorDoc::DistributeOverReceipts(double Quantity, int ProductCod, int SupplierCod, const QString &FormB)
{
    TEGAISRests receipts;
    m_db.LoadProductTTNRows(m_fsrarId, ProductCod, SupplierCod, receipts);
    double left = Quantity;
    for (auto it = receipts.Rows.rbegin(); it != receipts.Rows.rend() && left > 0; ++it) {
        const TEGAISRow &r = **it;
        if (r.ConfirmedQuantity() <= 0 || (!FormB.isEmpty() && FormB != r.BRegID))
            continue;
        // When the remain names no party, marked goods are not assigned to a party that is itself
        // marked.
        if (FormB.isEmpty() && r.Product.isMarked() && formBMarked(r.BRegID, false))
            continue;
        const double take = std::min(left, r.ConfirmedQuantity());
        AddOrUpdateRestRow(take, ProductCod, r.ARegID, r.BRegID);
        left -= take;
    }
}

void TActEditorDoc::DistributeOverFileRows(double Quantity, int ProductCod, const QString &FormB, const std::vector<TFileRow> &FileRows)
{
    TEGAISProduct product;
    // The file rows are matched by AlcCod, which comes from the loaded product, so nothing can be
    // spread without it.
    if (!loadProduct(ProductCod, product))
        return;
    double left = Quantity;
    // Same walk as in DistributeOverReceipts, from the last file row back, but forms and price
    // come from the file.
    for (auto it = FileRows.rbegin(); it != FileRows.rend() && left > 0; ++it) {
        const TFileRow &r = *it;
        if (r.AlcCod != product.AlcCod || r.Quantity <= 0 || (!FormB.isEmpty() && FormB != r.FormB))
            continue;
        if (FormB.isEmpty() && product.isMarked() && formBMarked(r.FormB, false))
            continue;
        const double take = std::min(left, r.Quantity);
        AddOrUpdateFileRow(take, r.Price, ProductCod, r.FormA, r.FormB);
        left -= take;
    }
}

// The shop register says how much there is of a product, and the file rows say under which forms
// and at what price it came in. Remains with no matching file row add nothing.
void TActEditorDoc::FillFromShopRestsAndFile(const std::vector<TFileRow> &FileRows)
{
    m_partyMarked.clear();
    struct Rec {
        int cod;
        double quantity;
        QString formB;
    };
    std::vector<Rec> recs;
    {
        db::Query q = m_db.GetRestsQuery(m_fsrarId, Options->GetRestsDate(m_fsrarId, 2), 2, false, false);
        while (q.next())
            recs.push_back({q["ProductCod"].toInt(), q["Quantity"].toDouble(), q["FormBRegID"].toString()});
    }
    for (const Rec &r : recs)
        if (r.quantity > 0)
            DistributeOverFileRows(r.quantity, r.cod, r.formB, FileRows);
}

// Loads the marks of the party and then drops the surplus, unsold ones first. With 5 marks, one of
// them unsold, and a quantity of 3, the unsold mark goes and then the first sold one, which leaves
// 3.
void TActEditorDoc::FillMarksFromRests(TEGAISRow &Row)
{
    m_db.LoadProductMarksOnRests(Row.BRegID, Row, false);
    const auto tooMany = [&Row] { return double(Row.Marks().size()) > Row.Quantity; };
    while (tooMany()) {
        // Holds a copy of the text, because DeleteMark removes the mark it came from. It stays
        // null once the marks left are all sold, and the second loop takes over.
        QString unsold;
        for (const TEGAISMark *m : Row.Marks())
            if (!sold(m->Mark)) {
                unsold = m->Mark;
                break;
            }
        if (unsold.isNull())
            break;
        Row.DeleteMark(unsold);
    }
    while (tooMany())
        Row.DeleteMark(Row.Marks().front()->Mark);
}

// Puts sold marks counted in the shop register into rows that still lack marks. A row of quantity
// 3 with 2 marks takes one more, and quantities do not change.
void TActEditorDoc::LoadInventoryMarks(const TEGAISInvent &Invent)
{
    for (const auto &inv : Invent.Rows) {
        if (inv->Registr != 2)
            continue;
        for (const TEGAISMark *m : inv->Marks()) {
            if (!sold(m->Mark) || Rests.isMarkPresent(m->Mark))
                continue;
            TEGAISRow *target = nullptr;
            for (const auto &r : Rests.Rows)
                if (r->Product.AlcCod == inv->Product.AlcCod && double(r->Marks().size()) < r->Quantity) {
                    target = r.get();
                    break;
                }
            // No row of this product has room, so the other marks of this inventory row would not
            // fit either. The break leaves the inner loop, and the next inventory row is still
            // tried.
            if (!target)
                break;
            target->AddMark(m->Mark, false, m->BotlingDate, m->BoxId);
        }
    }
}

// Returns how many marks were placed. A mark already in the document, without a product code or
// without a row that has room is skipped and not counted.
int TActEditorDoc::LoadOldMarks(const QStringList &Marks, const std::function<QString(const QString &)> &AlcCodeOfMark)
{
    int put = 0;
    for (const QString &mark : Marks) {
        // Checked again for each mark, since the previous one may have filled the last gap. Once
        // nothing has room the loop ends and spares the remaining AlcCodeOfMark calls.
        bool room = false;
        for (const auto &r : Rests.Rows)
            if (r->Product.isMarked() && double(r->Marks().size()) < r->Quantity)
                room = true;
        if (!room)
            break;
        if (Rests.isMarkPresent(mark))
            continue;
        const QString alc = AlcCodeOfMark(mark);
        if (alc.isEmpty())
            continue;
        for (const auto &r : Rests.Rows)
            if (r->Product.isMarked() && r->Product.AlcCod == alc && double(r->Marks().size()) < r->Quantity) {
                // Just the text of an old mark is known, so it is stored with the zero date and no
                // box.
                r->AddMark(mark, false, DateTimeUtils::zeroDateTime(), QString());
                ++put;
                break;
            }
    }
    return put;
}

// A marked row without marks drops to 0, and CheckDocument then passes over it.
void TActEditorDoc::SetQuantitiesByMarks()
{
    for (const auto &r : Rests.Rows)
        if (r->Product.isMarked() && r->Quantity != double(r->Marks().size()))
            r->Quantity = double(r->Marks().size());
}

// Rebuilds the waybill rows from nothing, numbered from 1 in document order. They are copies, so
// later edits in Rests reach the waybill when this runs again.
void TActEditorDoc::BuildTTNRows()
{
    TTN.Rows.clear();
    int identity = 0;
    for (const auto &src : Rests.Rows) {
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = QString::number(++identity);
        row->Product.Assign(src->Product);
        row->Quantity = src->Quantity;
        row->ARegID = src->ARegID;
        row->BRegID = src->BRegID;
        row->Price = src->Price;
        row->ReserveMarks(src->Marks().size());
        for (const TEGAISMark *m : src->Marks())
            row->AddMark(m->Mark, false, m->BotlingDate, m->BoxId);
        row->WithMarks = !src->Marks().empty();
        TTN.Rows.push_back(std::move(row));
    }
}

double TActEditorDoc::RowRest(const TEGAISRow &Row)
{
    const int registr = KindRestRegister(Rests.DocType);
    if (Row.Product.Cod < 1)
        return 0;
    // Register 1 is asked by product and Form B, register 2 by product alone, so for the shop the
    // result is not tied to the row's party.
    return m_db.GetProductRest(m_fsrarId, Row.Product.Cod, registr, registr == 1 ? Row.BRegID : QString());
}

QString TActEditorDoc::Summary() const
{
    return QStringLiteral("ИТОГО: строк = ") + QString::number(Rests.Rows.size()) + QStringLiteral(". кол-во = ") +
           QtyText(Rests.Quantity()) + QStringLiteral(". сумма = ") + MoneyText(Rests.Summa());
}

// Splits text into fields at semicolons and at runs of blanks. The line a "b;c" ;;d gives four
// fields: a, then b;c, then an empty one, then d. Lines are cut before quotes are looked at, so a
// quoted field cannot run over a line end.
std::vector<QStringList> ReadDelimitedLines(const QByteArray &Data)
{
    std::vector<QStringList> lines;
    const QString text = QString::fromUtf8(Data);
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        QString field;
        // The flag any tells that a field has begun even though it has no characters yet, so an
        // empty pair of quotes still makes a field.
        bool quoted = false, any = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    // Inside quotes a doubled quote stands for one quote character.
                    if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                        field += c;
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    field += c;
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
                any = true;
            } else if (c == QLatin1Char(';') || c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                // Blanks between fields do not make empty fields; ';' does.
                if (c == QLatin1Char(';') || any || !field.isEmpty()) {
                    fields << field;
                    field.clear();
                    any = false;
                    if (c != QLatin1Char(';')) {
                        // Blanks followed by a semicolon are one separator: "a ; b" gives two
                        // fields, not three with an empty one between.
                        while (i + 1 < line.size() && (line[i + 1] == QLatin1Char(' ') || line[i + 1] == QLatin1Char('\t')))
                            ++i;
                        if (i + 1 < line.size() && line[i + 1] == QLatin1Char(';'))
                            ++i;
                    }
                }
            } else {
                field += c;
                any = true;
            }
        }
        // A semicolon at the end of the line opens one last empty field, so "a;" has two.
        if (any || !field.isEmpty() || line.endsWith(QLatin1Char(';')))
            fields << field;
        lines.push_back(fields);
    }
    return lines;
}

// A line that starts with a semicolon has an empty first field and adds nothing to the list.
QStringList ReadFirstFields(const QByteArray &Data)
{
    QStringList out;
    for (const QStringList &f : ReadDelimitedLines(Data))
        if (!f.isEmpty() && !f.first().isEmpty())
            out << f.first();
    return out;
}

// Takes the fields at positions 4, 5, 6, 8 and 9, counted from 0. Lines with fewer than ten fields
// are passed over, but they still count in the line number of the error text; blank lines do not.
TWaybillRowsFile ReadWaybillRowsFile(const QByteArray &Data)
{
    TWaybillRowsFile file;
    int lineNo = 0;
    for (const QStringList &f : ReadDelimitedLines(Data)) {
        ++lineNo;
        if (f.size() < 10)
            continue;
        TFileRow row;
        row.AlcCod = f[4].trimmed();
        row.FormA = f[5].trimmed();
        row.FormB = f[6].trimmed();
        bool okQ = false, okP = false;
        // Both decimal signs are accepted: "1,5" and "1.5" read as 1.5.
        row.Quantity = QString(f[8].trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okQ);
        const double price = QString(f[9].trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okP);
        if (!okQ || !okP || !std::isfinite(row.Quantity) || !std::isfinite(price) || std::abs(price) > 1e12) {
            file.Error = QStringLiteral("Неверное количество или цена в строке ") + QString::number(lineNo);
            file.Rows.clear();
            return file;
        }
        row.Price = Currency::fromDouble(price);
        file.Rows.push_back(row);
    }
    return file;
}

// Passes the document to the send call of its kind and returns that call's result. A waybill, kind
// 14, is not sent as an act: like an unknown number it ends in the default branch, with the reason
// in LastErrorMessage.
bool SendActOfKind(TEGAIS &aEGAIS, TEGAISRests &aDoc)
{
    switch (aDoc.DocType) {
    case 19: return aEGAIS.SendActWriteOffShop(aDoc);
    case 11: return aEGAIS.SendActWriteOff(aDoc);
    case 21: return aEGAIS.SendTransferFromShop(aDoc);
    case 20: return aEGAIS.SendTransferToShop(aDoc);
    case 18: return aEGAIS.SendActChargeOnShop(aDoc);
    case 13: return aEGAIS.SendActChargeOn(aDoc);
    case 33: return aEGAIS.SendActFixBarCode(aDoc);
    case 34: return aEGAIS.SendActUnFixBarCode(aDoc);
    default:
        aEGAIS.LastErrorMessage = QStringLiteral("Неизвестный вид документа");
        return false;
    }
}
