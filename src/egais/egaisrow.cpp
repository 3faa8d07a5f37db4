/*
 * Keeps a document row's marks and derives its sum, volume and checked state. A listed mark lives
 * in m_storage, stands in order in m_marks and is found by code through m_index, so the three have
 * to change together. AddMark merges a repeated code into the marks already there, while
 * appendMark, which Assign uses, keeps the repeat and sets m_duplicates. That flag makes AddMark
 * and DeleteMark walk the list for further marks with the same code.
 */
#include "egais/egaisrow.h"

#include "core/datetimeutils.h"

#include <algorithm>
#include <cmath>

QString EGAISTrim(const QString &Text)
{
    qsizetype b = 0, e = Text.size();
    while (b < e && Text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && Text.at(e - 1).unicode() <= 0x20)
        --e;
    return Text.mid(b, e - b);
}

namespace {

// Made once: rows of a large reply create thousands of marks.
const QDateTime &zeroDate()
{
    static const QDateTime zero = DateTimeUtils::zeroDateTime();
    return zero;
}

} // namespace

TEGAISMark::TEGAISMark() : BotlingDate(zeroDate()) {}

TEGAISRow::TEGAISRow()
    : TTNDate(DateTimeUtils::Now()), EGAISFixDate(zeroDate()), OriginalTTNDate(zeroDate()), BottlingDate(zeroDate())
{
}

TEGAISFormBHistoryRow::TEGAISFormBHistoryRow() : OperDate(zeroDate()) {}

void TEGAISRow::Assign(const TEGAISRow &Source)
{
    Identity = Source.Identity;
    Order = Source.Order;
    Product.Assign(Source.Product);
    ShortName = Source.ShortName;
    FullName = Source.FullName;
    Price = Source.Price;
    Registr = Source.Registr;
    Quantity = Source.Quantity;
    RealQuantity = Source.RealQuantity;
    ARegID = Source.ARegID;
    BRegID = Source.BRegID;
    WithMarks = Source.WithMarks;
    // The source's derived state becomes a plain flag here, so the copy stays checked even if its
    // marks change later.
    fChecked = Source.Checked();
    Parsed = Source.Parsed;
    // Marks are added to those the row already holds, and only the code and checked state are
    // carried over.
    for (const auto &mark : Source.m_marks) {
        if (EGAISTrim(mark->Mark).isEmpty())
            continue;
        appendMark(mark->Mark)->Checked = mark->Checked;
    }
}

TEGAISMark *TEGAISRow::appendMark(const QString &Code)
{
    // Growing the storage adds blocks and moves no mark, so the pointers in the list and the index
    // stay valid.
    TEGAISMark *raw = &m_storage.emplace_back();
    raw->Mark = Code;
    m_marks.push_back(raw);
    const auto it = m_index.constFind(Code);
    if (it == m_index.constEnd())
        m_index.insert(Code, raw);
    else
        m_duplicates = true;
    return raw;
}

bool TEGAISRow::isMarkPresent(const QString &Code) const
{
    return m_index.contains(Code);
}

bool TEGAISRow::isMarkChecked(const QString &Code) const
{
    // An unknown code yields a null pointer; for a repeated code the first mark decides.
    const TEGAISMark *first = m_index.value(Code);
    return first && first->Checked;
}

bool TEGAISRow::DeleteMark(const QString &Code)
{
    const auto it = m_index.find(Code);
    if (it == m_index.end())
        return false;
    TEGAISMark *first = it.value();
    const auto pos = std::find(m_marks.begin(), m_marks.end(), first);
    const auto next = m_duplicates ? std::find_if(pos + 1, m_marks.end(), [&Code](const auto &m) { return m->Mark == Code; })
                                   : m_marks.end();
    // The index must go on to the next equal mark before the erase below invalidates the
    // iterators. With marks A, B, A, deleting A leaves B, A and the index points at the last one.
    if (next != m_marks.end())
        it.value() = *next;
    else
        m_index.erase(it);
    m_marks.erase(pos);
    return true;
}

void TEGAISRow::ReserveMarks(size_t Count)
{
    if (Count <= m_marks.size())
        return;
    m_marks.reserve(Count);
    m_index.reserve(qsizetype(Count));
}

void TEGAISRow::AddMark(const QString &Code, bool IsChecked, const QDateTime &BotlingDate, const QString &BoxNumber)
{
    // Blank codes are ignored (tested without trimming a copy).
    if (std::all_of(Code.cbegin(), Code.cend(), [](QChar c) { return c.unicode() <= 0x20; }))
        return;
    const auto update = [&](TEGAISMark *mark) {
        // A repeated add can check a mark but never uncheck it; an empty box number keeps the
        // known box, and the bottling date stays as first given.
        mark->Checked = mark->Checked || IsChecked;
        if (!BoxNumber.isEmpty())
            mark->BoxId = BoxNumber;
    };
    // One look-up: the slot is made empty for a new code and filled below.
    TEGAISMark *&slot = m_index[Code];
    if (TEGAISMark *first = slot) {
        if (!m_duplicates) {
            update(first);
            return;
        }
        for (const auto &mark : m_marks)
            if (mark->Mark == Code)
                update(mark);
        return;
    }
    TEGAISMark *mark = &m_storage.emplace_back();
    mark->Mark = Code;
    m_marks.push_back(mark);
    // The slot refers into m_index, so nothing may be inserted there between the look-up and this
    // line.
    slot = mark;
    mark->Checked = IsChecked;
    mark->BoxId = BoxNumber;
    mark->BotlingDate = BotlingDate;
}

void TEGAISRow::ClearMarks()
{
    // Index and list hold bare pointers into the storage, so all of them have to be emptied
    // together.
    m_index.clear();
    m_marks.clear();
    m_storage.clear();
    m_duplicates = false;
}

Currency TEGAISRow::Summa() const
{
    // Half away from zero to kopecks.
    const double value = std::round(Quantity * Price.toDouble() * 100.0) / 100.0;
    return Currency::fromDouble(value);
}

double TEGAISRow::QuantityInDal() const
{
    // An entered RealQuantity takes precedence over Quantity, even when it is 0.
    double value = ConfirmedQuantity();
    if (Product.UnitType == QLatin1String("Unpacked"))
        return value;
    if (!Product.Capacity.isEmpty()) {
        bool ok = false;
        const double capacity = Product.Capacity.toDouble(&ok);   // C locale: "." only
        if (ok)
            value *= capacity;
    }
    // 20 pieces of 0.5 litre give 20 * 0.5 / 10 = 1 decalitre; an empty or unreadable capacity
    // counts as one litre.
    return value / 10.0;
}

bool TEGAISRow::Checked() const
{
    // An unmarked product depends on the flag alone. A marked one also passes when its checked
    // marks equal the quantity, so a row with quantity 0 and no marks is checked.
    if (!Product.isMarked() || fChecked)
        return fChecked;
    return CheckedMarks() == Quantity;
}

int TEGAISRow::CheckedMarks() const
{
    return int(std::count_if(m_marks.begin(), m_marks.end(), [](const auto &m) { return m->Checked; }));
}
