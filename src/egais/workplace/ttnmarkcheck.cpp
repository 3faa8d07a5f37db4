/*
 * Judges scans against an incoming waybill and keeps each touched row's marks, real quantity and
 * checked flag in step. onReceiveData cleans the code and passes it on: a mark goes to checkMark,
 * a box code to startBoxCheck, which sets WaitMarkForBox so that the next mark is judged as proof
 * of that box. Changed rows go through afterMarksChange before the save callback, so the stored
 * row already has its derived quantity. RepairMarks and BuildTTNTransferDoc work on whole
 * documents, apart from the scanning state.
 */
#include "egais/workplace/ttnmarkcheck.h"

#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/egaisdocs.h"

#include <QSet>

#include <stdexcept>

namespace {

TTTNScanResult panel(const QString &code, const QString &text, bool isError)
{
    TTTNScanResult r;
    r.Panel = true;
    r.Code = code;
    r.Text = text;
    r.IsError = isError;
    return r;
}

QString markProductText(const TEGAISRow &row)
{
    return row.Product.Name() + QLatin1Char(' ') + row.Product.Capacity;
}

} // namespace

TTTNMarkCheck::TTTNMarkCheck(SaveRow Save, AlcCodeOf AlcCode) : m_save(std::move(Save)), m_alcCode(std::move(AlcCode)) {}

void TTTNMarkCheck::SetTTN(TEGAISTTN *aTTN)
{
    fTTN = aTTN;
    // A box of the previous waybill must not judge the first mark of this one.
    WaitMarkForBox.clear();
}

QString TTTNMarkCheck::CleanCode(const QString &Data)
{
    QString code = Data;
    // CR, LF and NUL are dropped from the middle of the code as well. Other characters up to 0x20,
    // such as a tab, go only at the ends.
    code.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
    qsizetype from = 0, to = code.size();
    while (from < to && code.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && code.at(to - 1).unicode() <= 0x20)
        --to;
    return code.mid(from, to - from);
}

bool TTTNMarkCheck::MarksDecideQuantity(const TEGAISRow &Row)
{
    return Row.Product.isMarked() && (Options->NeedCheckTTN() || (Row.WithMarks && Options->NeedCheckTTNNewMarks()));
}

double TTTNMarkCheck::ClampRealQuantity(const TEGAISRow &Row, double Value)
{
    if (Value > Row.Quantity)
        return Row.Quantity;
    if (Value < 0)
        return 0;
    return Value;
}

void TTTNMarkCheck::afterMarksChange(TEGAISRow &Row)
{
    // With marks deciding, only checked bottles count as received, and a row
    // that lost a checked mark is no longer fully checked.
    if (!MarksDecideQuantity(Row))
        return;
    // With Quantity 6 and 4 checked marks the real quantity becomes 4 and the checked flag is
    // cleared. At 6 the flag is left alone here; the scan methods set it.
    const int checked = Row.CheckedMarks();
    Row.RealQuantity = checked;
    if (checked < Row.Quantity)
        Row.SetChecked(false);
}

TTTNScanResult TTTNMarkCheck::onReceiveData(const QString &Data, TTTNPage Page, TEGAISRow *OpenRow)
{
    QString code = CleanCode(Data);
    Log().Info(QStringLiteral("Считан код: ") + code, QStringLiteral("TEGAISTTNFrame"));
    const bool isMark = IsAlcoExciseMark(code);
    if (!fTTN || (Page != TTTNPage::Rows && Page != TTTNPage::Row && Page != TTTNPage::Marks))
        return {};
    if ((Page == TTTNPage::Row || Page == TTTNPage::Marks) && !OpenRow)
        return {};
    TTTNScanResult r;
    try {
        // The wait lasts for one mark. It is cleared before the box is judged, so a mark from
        // elsewhere ends the check and the box has to be scanned again. Another box code replaces
        // the wait, and an unrecognised code leaves it standing.
        if (isMark && !WaitMarkForBox.isEmpty()) {
            const QString box = WaitMarkForBox;
            WaitMarkForBox.clear();
            if (fTTN->isMarkInBox(code, box))
                return checkBoxMarks(box);
            return panel(code, QStringLiteral("Ошибка! Эта марка не числится в упаковке. Повторите проверку"), true);
        }
        if (isMark)
            return checkMark(code, Page, OpenRow);
        if (fTTN->itsBoxCode(code))
            return startBoxCheck(code);
        r = panel(code, QStringLiteral("Код не распознан"), true);
    } catch (const std::exception &e) {
        // Drops whatever was prepared, so that the error is reported by the dialog alone.
        r = {};
        r.Dialog = QStringLiteral("Ошибка обработки ввода:\r\n") + QString::fromUtf8(e.what());
    }
    return r;
}

TTTNScanResult TTTNMarkCheck::startBoxCheck(const QString &BoxCode)
{
    WaitMarkForBox = BoxCode;
    return panel(BoxCode, QStringLiteral("Считан код упаковки.\r\nТеперь считайте 1 любую акцизную марку из упаковки для проверки"),
                 false);
}

TTTNScanResult TTTNMarkCheck::checkBoxMarks(const QString &BoxCode)
{
    int count = 0;
    bool found = false;
    for (const auto &row : fTTN->Rows) {
        bool matched = false;
        const auto &marks = row->Marks();
        for (size_t i = 0; i < marks.size(); ++i) {
            TEGAISMark *m = row->MarkAt(i);
            if (m->BoxId != BoxCode)
                continue;
            m->Checked = true;
            matched = true;
            // Counts the marks of the box, including those that were checked before this scan.
            ++count;
        }
        if (!matched)
            continue;
        found = true;
        afterMarksChange(*row);
        // afterMarksChange can only clear the flag, so a row that is now complete gets it here,
        // also when its marks do not decide the quantity.
        if (row->Quantity == row->CheckedMarks())
            row->SetChecked(true);
        m_save(*row);
    }
    WaitMarkForBox.clear();
    TTTNScanResult r = panel(BoxCode,
                             QStringLiteral("Проверена упаковка: \"") + BoxCode + QStringLiteral("\".") + QStringLiteral("\r\n") +
                                 QStringLiteral("Проверено марок: ") + QString::number(count),
                             false);
    if (found)
        r.Refresh = true;
    else
        r.Dialog = QStringLiteral("В накладной не найден товар по коду упаковки\r\n") + BoxCode;
    return r;
}

TTTNScanResult TTTNMarkCheck::checkMark(const QString &Mark, TTTNPage Page, TEGAISRow *OpenRow)
{
    const bool inWaybill = fTTN->isMarkPresent(Mark);
    const QString alcCode = m_alcCode(Mark);
    TTTNScanResult r;
    bool rowFound = false;
    const auto refuse = [&](const QString &text) { return panel(Mark, text, true); };
    // An empty alcohol code ties the mark to no product, so both branches are skipped and the
    // refusal at the end answers.
    if (!alcCode.isEmpty()) {
        if (Page == TTTNPage::Row || Page == TTTNPage::Marks) {
            TEGAISRow &row = *OpenRow;
            // A row with listed marks takes just those. A row without them takes marks of its own
            // product that the waybill does not hold yet, up to its quantity: with Quantity 3 and
            // 3 checked marks the next one is refused.
            if (row.WithMarks) {
                if (!row.isMarkPresent(Mark))
                    return refuse(QStringLiteral("Данной марки нет в этой строке"));
            } else {
                if (row.Product.AlcCod != alcCode || inWaybill)
                    return refuse(QStringLiteral("Марка не соответствует товару в выбранной строке накладной"));
                if (row.Quantity == row.CheckedMarks())
                    return refuse(QStringLiteral("Вы пытаетесь считать больше марок чем товара в строке"));
            }
            rowFound = true;
            acceptMark(row, Mark, r);
        } else {
            for (size_t i = 0; i < fTTN->Rows.size(); ++i) {
                TEGAISRow &row = *fTTN->Rows[i];
                if (row.Product.AlcCod != alcCode)
                    continue;
                // The first fitting row wins. Without listed marks a row needs a free place: at
                // Quantity 6 with 6 marks the search moves on to the next row of the same alcohol
                // code.
                const bool fits = row.WithMarks ? inWaybill && row.isMarkPresent(Mark)
                                                : !inWaybill && row.Quantity > double(row.Marks().size());
                if (!fits)
                    continue;
                rowFound = true;
                acceptMark(row, Mark, r);
                r.SelectRow = int(i);
                break;
            }
        }
    }
    // Also reached when acceptMark found the mark checked already; the result then asks for a
    // refresh and has IsError set.
    if (rowFound) {
        r.Refresh = true;
        return r;
    }
    return refuse(QStringLiteral("В накладной не найден товар по считанной марке"));
}

void TTTNMarkCheck::acceptMark(TEGAISRow &Row, const QString &Mark, TTTNScanResult &Result)
{
    Result.Panel = true;
    Result.Code = Mark;
    if (Row.isMarkChecked(Mark)) {
        Result.Text = QStringLiteral("Марка уже прошла проверку: ") + Row.Product.Name();
        Result.IsError = true;
        return;
    }
    Row.AddMark(Mark, true, DateTimeUtils::zeroDateTime(), QString());
    afterMarksChange(Row);
    if (Row.Quantity == Row.CheckedMarks())
        Row.SetChecked(true);
    m_save(Row);
    Result.Text = markProductText(Row);
    Result.IsError = false;
}

void TTTNMarkCheck::DeleteMark(TEGAISRow &Row, int Index)
{
    if (Index < 0 || size_t(Index) >= Row.Marks().size())
        return;
    if (Row.WithMarks)
        Row.MarkAt(size_t(Index))->Checked = false;
    else
        Row.DeleteMark(Row.Marks()[size_t(Index)]->Mark);
    // When the marks decide the quantity, deleting one of 6 checked marks lowers the real quantity
    // to 5 and clears the row's checked flag.
    afterMarksChange(Row);
    m_save(Row);
}

bool TTTNMarkCheck::RepairMarks(TEGAISTTN &Shown, const TEGAISTTN &Stored)
{
    bool changed = false;
    for (const auto &row : Shown.Rows) {
        // Equal counts are taken as a sign that nothing needs repair, so the marks of such a row
        // are not compared one by one.
        if (!row->WithMarks || row->Quantity == double(row->Marks().size()))
            continue;
        for (const auto &source : Stored.Rows) {
            if (source->Identity != row->Identity)
                continue;
            struct Kept {
                QString mark, box;
                bool checked;
            };
            // The values are copied out because the row's own marks are cleared before the kept
            // ones are added again. Marks A, B, B with A and B in the stored row come back as A,
            // B.
            std::vector<Kept> kept;
            QSet<QString> seen;
            bool removed = false;
            for (const TEGAISMark *m : row->Marks()) {
                if (!source->isMarkPresent(m->Mark) || seen.contains(m->Mark)) {
                    removed = true;
                    continue;
                }
                seen.insert(m->Mark);
                kept.push_back({m->Mark, m->BoxId, m->Checked});
            }
            // A row that merely has too few marks loses nothing and is left as it is.
            if (!removed)
                continue;
            row->ClearMarks();
            row->ReserveMarks(kept.size());
            for (const Kept &k : kept)
                row->AddMark(k.mark, k.checked, DateTimeUtils::zeroDateTime(), k.box);
            if (row->RealQuantity > row->Quantity)
                row->RealQuantity = row->Quantity;
            changed = true;
        }
    }
    return changed;
}

std::unique_ptr<TEGAISRests> BuildTTNTransferDoc(const TEGAISTTN &aTTN)
{
    auto doc = std::make_unique<TEGAISRests>();
    for (const auto &src : aTTN.Rows) {
        if (src->WithMarks)
            continue;
        auto row = std::make_unique<TEGAISRow>();
        row->Product.Assign(src->Product);
        row->ARegID = src->ARegID;
        row->BRegID = src->BRegID;
        // Numbered by the rows taken, so skipped ones leave no gap: if the second of three rows
        // has listed marks, the others become 1 and 2.
        row->Identity = QString::number(doc->Rows.size() + 1);
        // A real quantity of 0 counts as entered and is used; -1 falls back to the supplier's
        // quantity.
        row->Quantity = src->RealQuantity > -1 ? src->RealQuantity : src->Quantity;
        doc->Rows.push_back(std::move(row));
    }
    if (doc->Rows.empty())
        return nullptr;
    return doc;
}
