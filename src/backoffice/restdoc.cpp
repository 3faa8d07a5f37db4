/*
 * Answers questions about a whole stock document by walking its rows on each call; no total is
 * cached, so a changed row shows at once.
 */
#include "backoffice/restdoc.h"

TRestsDocType RestsDocTypeOf(int ordinal)
{
    // Relies on the ordinals running from 0 to 4 without gaps: -1 or 5 gives rdtTTNPlus.
    return ordinal >= rdtTTNPlus && ordinal <= rdtTTNMinus ? TRestsDocType(ordinal) : rdtTTNPlus;
}

Currency TRestDoc::Summa() const
{
    Currency sum;
    for (const auto &r : Rows)
        sum += r->SummaZak();
    return sum;
}

double TRestDoc::Quantity() const
{
    double q = 0;
    for (const auto &r : Rows)
        q += r->Quantity;
    return q;
}

int TRestDoc::CheckedMarks() const
{
    int n = 0;
    for (const auto &r : Rows)
        n += r->CheckedMarks();
    return n;
}

int TRestDoc::MarksCount() const
{
    int n = 0;
    for (const auto &r : Rows)
        n += int(r->Marks.size());
    return n;
}

bool TRestDoc::isMarkPresent(const QString &aMark) const
{
    for (const auto &r : Rows)
        if (r->isMarkPresent(aMark))
            return true;
    return false;
}
