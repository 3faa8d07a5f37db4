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

TEGAISMark::TEGAISMark() : BotlingDate(DateTimeUtils::zeroDateTime()) {}

TEGAISRow::TEGAISRow()
    : TTNDate(QDateTime::currentDateTime()), EGAISFixDate(DateTimeUtils::zeroDateTime()),
      OriginalTTNDate(DateTimeUtils::zeroDateTime()), BottlingDate(DateTimeUtils::zeroDateTime())
{
}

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
    fChecked = Source.Checked();
    Parsed = Source.Parsed;
    for (const auto &mark : Source.m_marks) {
        if (EGAISTrim(mark->Mark).isEmpty())
            continue;
        appendMark(mark->Mark)->Checked = mark->Checked;
    }
}

TEGAISMark *TEGAISRow::appendMark(const QString &Code)
{
    auto mark = std::make_unique<TEGAISMark>();
    mark->Mark = Code;
    TEGAISMark *raw = mark.get();
    m_marks.push_back(std::move(mark));
    m_index[Code].push_back(raw);
    return raw;
}

bool TEGAISRow::isMarkPresent(const QString &Code) const
{
    return m_index.contains(Code);
}

bool TEGAISRow::isMarkChecked(const QString &Code) const
{
    const auto it = m_index.constFind(Code);
    return it != m_index.constEnd() && it->front()->Checked;
}

bool TEGAISRow::DeleteMark(const QString &Code)
{
    const auto it = m_index.find(Code);
    if (it == m_index.end())
        return false;
    TEGAISMark *first = it->front();
    it->erase(it->begin());
    if (it->empty())
        m_index.erase(it);
    m_marks.erase(std::find_if(m_marks.begin(), m_marks.end(), [first](const auto &m) { return m.get() == first; }));
    return true;
}

void TEGAISRow::AddMark(const QString &Code, bool IsChecked, const QDateTime &BotlingDate, const QString &BoxNumber)
{
    if (EGAISTrim(Code).isEmpty())
        return;
    const auto it = m_index.find(Code);
    if (it != m_index.end()) {
        for (TEGAISMark *mark : *it) {
            mark->Checked = mark->Checked || IsChecked;
            if (!BoxNumber.isEmpty())
                mark->BoxId = BoxNumber;
        }
        return;
    }
    TEGAISMark *mark = appendMark(Code);
    mark->Checked = IsChecked;
    mark->BoxId = BoxNumber;
    mark->BotlingDate = BotlingDate;
}

void TEGAISRow::ClearMarks()
{
    m_index.clear();
    m_marks.clear();
}

Currency TEGAISRow::Summa() const
{
    // Half away from zero to kopecks.
    const double value = std::round(Quantity * Price.toDouble() * 100.0) / 100.0;
    return Currency::fromDouble(value);
}

double TEGAISRow::QuantityInDal() const
{
    double value = ConfirmedQuantity();
    if (Product.UnitType == QLatin1String("Unpacked"))
        return value;
    if (!Product.Capacity.isEmpty()) {
        bool ok = false;
        const double capacity = Product.Capacity.toDouble(&ok);   // C locale: "." only
        if (ok)
            value *= capacity;
    }
    return value / 10.0;
}

bool TEGAISRow::Checked() const
{
    if (!Product.isMarked() || fChecked)
        return fChecked;
    return CheckedMarks() == Quantity;
}

int TEGAISRow::CheckedMarks() const
{
    return int(std::count_if(m_marks.begin(), m_marks.end(), [](const auto &m) { return m->Checked; }));
}
