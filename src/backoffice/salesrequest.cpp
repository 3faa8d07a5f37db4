/*
 * Turns the lines of a request file into a list of requests, in file order. Read walks the lines
 * with one index that its helpers share: parameters moves it forward over a value line, so that
 * line is not looked at again as a command. The simple, shifts and period helpers build the
 * requests, and the last two drop a range that is reversed or did not convert. The text converters
 * report failure by value, as an invalid date, midnight or 0, which those range checks rely on.
 */
#include "backoffice/salesrequest.h"

namespace {

// "DD.MM.YYYY"; an invalid date when it does not convert.
QDate dateOf(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    // The second format takes days and months without a leading zero, such as "5.3.2024".
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d;
}

// "HH:MM:SS"; midnight when it does not convert.
QTime timeOf(const QString &text)
{
    const QString t = text.trimmed();
    // The formats are tried in turn and the first that fits wins; a time without seconds, such as
    // "9:05", is left to the last two.
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "H:m:s", "HH:mm", "H:mm"}) {
        const QTime v = QTime::fromString(t, QLatin1String(format));
        if (v.isValid())
            return v;
    }
    return QTime(0, 0);
}

// "DD.MM.YYYY HH:MM:SS"; invalid when the date does not convert.
QDateTime momentOf(const QString &text)
{
    const QString t = text.trimmed();
    const int space = t.indexOf(QLatin1Char(' '));
    const QDate d = dateOf(space < 0 ? t : t.left(space));
    if (!d.isValid())
        return QDateTime();
    return QDateTime(d, space < 0 ? QTime(0, 0) : timeOf(t.mid(space + 1)));
}

int numberOf(const QString &text)
{
    return text.trimmed().toInt();   // 0 when it does not convert
}

} // namespace

QList<TSalesRequest> TSalesRequest::Read(const QStringList &lines, bool frontol)
{
    QList<TSalesRequest> out;
    auto simple = [&](TKind kind) {
        TSalesRequest r;
        r.Kind = kind;
        out << r;
    };
    auto shifts = [&](int a, int b) {
        // A number that did not convert arrives as 0 and is refused here: "abc;5" gives no
        // request, "3;5" gives First 3 and Last 5, and "5;5" gives a single shift.
        if (a <= 0 || a > b)
            return;
        TSalesRequest r;
        r.First = a;
        r.Last = b;
        out << r;
    };
    auto period = [&](const QDateTime &d1, const QDateTime &d2) {
        if (!d1.isValid() || !d2.isValid() || d2 < d1)
            return;
        TSalesRequest r;
        r.Kind = TKind::Period;
        r.From = d1;
        r.To = d2;
        out << r;
    };

    qsizetype i = 0;
    // The parameter line after the command: taken when it is neither empty
    // nor a command itself; usable with two values, the first non-empty.
    auto parameters = [&](QStringList &values) -> bool {
        if (i + 1 >= lines.size())
            return false;
        const QString next = lines[i + 1].trimmed();
        if (next.isEmpty() || next.startsWith(QLatin1Char('$')))
            return false;
        // The index moves before the values are judged, so an unusable parameter line is still
        // skipped and not read as a command.
        ++i;
        values = next.split(QLatin1Char(';'));
        return values.size() >= 2 && !values[0].isEmpty();
    };
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        QStringList v;
        if (!frontol) {
            if (line == QLatin1String("n")) {
                simple(TKind::Current);
            } else if (line == QLatin1String("s")) {
                if (parameters(v))
                    shifts(numberOf(v[0]), numberOf(v[1]));
            } else if (line == QLatin1String("d")) {
                // parameters returns false both when it took no line and when the line was
                // unusable. Comparing the index tells the two apart: only a line that was taken
                // has a time line after it to skip.
                const qsizetype at = i;
                const bool usable = parameters(v);
                if (i == at)
                    continue;
                // The line after the dates is always their time line.
                QStringList t;
                if (i + 1 < lines.size())
                    t = lines[++i].trimmed().split(QLatin1Char(';'));
                if (!usable)
                    continue;
                QDateTime d1(dateOf(v[0]), QTime(0, 0)), d2(dateOf(v[1]), QTime(0, 0));
                // With dates "01.02.2024;03.02.2024" and times "08:00:00;20:00:00" the period runs
                // from 08:00 on the first day to 20:00 on the third.
                if (t.size() >= 2 && !t[0].isEmpty()) {
                    d1.setTime(timeOf(t[0]));
                    d2.setTime(timeOf(t[1]));
                }
                period(d1, d2);
            }
        } else {
            if (line == QLatin1String("$$$CURSESSIONTRANSACTIONS")) {
                simple(TKind::Current);
            } else if (line == QLatin1String("$$$LASTSESSIONTRANSACTIONS")) {
                simple(TKind::Previous);
            } else if (line == QLatin1String("$$$TRANSACTIONSBYDATERANGE")) {
                // The end is the last millisecond of its day, so the same date given twice covers
                // that whole day.
                if (parameters(v))
                    period(QDateTime(dateOf(v[0]), QTime(0, 0)), QDateTime(dateOf(v[1]), QTime(23, 59, 59, 999)));
            } else if (line == QLatin1String("$$$TRANSACTIONSBYDATETIMERANGE")) {
                if (parameters(v))
                    period(momentOf(v[0]), momentOf(v[1]));
            } else if (line == QLatin1String("$$$TRANSACTIONSBYSESSIONSRANGE")) {
                if (parameters(v))
                    shifts(numberOf(v[0]), numberOf(v[1]));
            }
        }
    }
    return out;
}
