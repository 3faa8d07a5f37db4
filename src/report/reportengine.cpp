/*
 * Turns a template and its data into finished pages. Run loads the data sets once and then lays
 * the bands out twice: the first pass counts the pages for TotalPages, the second fills them.
 * Expressions call back into Run for values and sums, which depend on the row cursors and the
 * aggregate range, so layoutData sets both before it evaluates a band. Queries must pass a check
 * of their text and then run in a transaction that is rolled back.
 */
#include "report/reportengine.h"

#include "core/datetimeutils.h"
#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/db/query.h"
#include "core/db/value.h"
#include "report/reportrender.h"
#include "report/reporttextlayout.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtNumeric>
#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

// Names match regardless of case. An existing variable gets the new value but keeps its place and
// category, whatever category is passed.
void TReportVariables::Set(const QString &name, const QString &value, const QString &category)
{
    for (Variable &v : m_items)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return;
        }
    // After the last variable of its category, else at the end.
    auto pos = m_items.end();
    // With A1, A2, B1 in the list, a new variable of category A lands between A2 and B1.
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->category == category)
            pos = it + 1;
    m_items.insert(pos, {category, name, value});
}

// A category shares the list with the variables, as an entry with no category and no value of its
// own. Adding it again does nothing.
void TReportVariables::AddCategory(const QString &category)
{
    for (const Variable &v : m_items)
        if (v.name == category)
            return;
    m_items.push_back({QString(), category, QString()});
}

// The pointer leads into the list itself, so it must not be kept across a call that adds an entry.
const TReportVariables::Variable *TReportVariables::Find(const QString &name) const
{
    for (const Variable &v : m_items)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// When several columns share a name, the first one is found.
int TReportDataSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One preparation: the data sets, the cursor of each and the pages.
class TReportEngine::Run : public TReportExpression::Context {
public:
    Run(TReportEngine &engine) : m_engine(engine), m_t(*engine.m_template) {}

    TPreparedReport prepare()
    {
        loadData();
        // The first pass exists only to learn the page count. The second starts again from empty
        // pages, now with TotalPages known.
        layout(false);
        m_totalPages = int(m_pages.size());
        layout(true);
        TPreparedReport r;
        // The prepared items hold plain pointers to the template's objects, so the result has to
        // keep the template alive.
        r.reportTemplate = m_engine.m_template;
        r.pages = std::move(m_pages);
        return r;
    }

    // ---- Context
    bool value(const QString &name, QVariant &result) override
    {
        // Names resolve in a fixed order: set.field, the built-in names, the job's variables, a
        // field of the current data band, then the hook. A variable therefore hides a field of the
        // same name, which stays reachable through its set name.
        const qsizetype dot = name.indexOf('.');
        if (dot > 0) {
            const QString set = name.left(dot).toLower();
            auto it = m_data.find(set);
            if (it == m_data.end())
                fail(QStringLiteral("Неизвестный набор данных в отчете: %1").arg(name.left(dot)));
            const int col = it->columnIndex(name.mid(dot + 1));
            if (col < 0)
                fail(QStringLiteral("В наборе данных %1 нет поля %2").arg(name.left(dot), name.mid(dot + 1)));
            // Outside a band a set that has not been walked yet reads its first record; an empty
            // set gives null.
            const int row = m_cursor.value(set, 0);
            result = row >= 0 && row < int(it->rows.size()) ? it->rows[size_t(row)][size_t(col)] : QVariant();
            return true;
        }
        // A page is added to the list before its bands are placed, so the size is the number of
        // the current page.
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
            result = qint64(m_pages.size());
            return true;
        }
        if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
            result = qint64(m_totalPages);
            return true;
        }
        if (name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0) {
            result = qint64(m_line);
            return true;
        }
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            result = DateTimeUtils::Now().date();
            return true;
        }
        if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) {
            result = DateTimeUtils::Now().time().toString(QStringLiteral("hh:mm:ss"));
            return true;
        }
        if (const TReportVariables::Variable *v = m_engine.m_variables.Find(name)) {
            // Variables may refer to each other. Seventeen nested ones still evaluate, the
            // eighteenth is taken for a circle and raises.
            if (m_depth > 16)
                fail(QStringLiteral("Переменная отчета %1 ссылается сама на себя").arg(name));
            auto cached = m_varExpr.find(v->name);
            // Parsed once per preparation but evaluated at each use, since the result can change
            // with the page or the row.
            if (cached == m_varExpr.end())
                cached = m_varExpr.insert(v->name, TReportExpression::parse(v->value));
            ++m_depth;
            try {
                result = cached->evaluate(*this);
            } catch (...) {
                --m_depth;
                throw;
            }
            --m_depth;
            return true;
        }
        // A field of the data band being printed.
        if (!m_currentSet.isEmpty()) {
            const TReportDataSet &d = m_data[m_currentSet];
            const int col = d.columnIndex(name);
            if (col >= 0) {
                const int row = m_cursor.value(m_currentSet, 0);
                result = row < int(d.rows.size()) ? d.rows[size_t(row)][size_t(col)] : QVariant();
                return true;
            }
        }
        // False means the name is unknown; runQuery, for one, turns that into an error about the
        // parameter.
        return m_engine.m_valueHook && m_engine.m_valueHook(name, result);
    }

    // The functions handled here come before the hook, which therefore cannot replace them. A call
    // with another number of arguments goes to the hook.
    bool call(const QString &upperName, const std::vector<QVariant> &args, QVariant &result) override
    {
        // DATETIME('yyyy-MM-dd hh:mm:ss.zzz'): a moment for query parameters.
        // Also a stored moment as either engine gives it (text or date-time).
        if (upperName == QLatin1String("DATETIME") && args.size() == 1) {
            // A blank moment becomes null, so an unfilled date reaches the query as null and not
            // as an error.
            if (args[0].isNull() || args[0].toString().isEmpty()) {
                result = QVariant();
                return true;
            }
            const QDateTime dt = db::Value::fromVariant(args[0]).toDateTime();
            if (!dt.isValid())
                fail(QStringLiteral("Неверная дата в отчете: %1").arg(args[0].toString()));
            result = dt;
            return true;
        }
        // PREFIXED('ИНН ', INN): the caption with its value, or nothing for an
        // empty value, so a header leaves out what is not filled in.
        if (upperName == QLatin1String("PREFIXED") && args.size() == 2) {
            const QString value = TReportExpression::toText(args[1]);
            // Blanks alone count as empty, but a filled value is appended untrimmed: PREFIXED('No
            // ', 15) gives "No 15".
            result = value.trimmed().isEmpty() ? QString() : args[0].toString() + value;
            return true;
        }
        return m_engine.m_functionHook && m_engine.m_functionHook(upperName, args, result);
    }

    // Evaluates the argument for each row from m_aggStart up to, but not including, m_aggEnd, by
    // moving the set's cursor. The range is whatever layoutData set last.
    QVariant aggregate(const QString &upperName, const TReportExpression &argument) override
    {
        // No data band has started yet, as in the title or the first page header.
        if (m_aggSet.isEmpty())
            return upperName == QLatin1String("COUNT") ? QVariant(qint64(0)) : QVariant(0.0);
        // Counts rows without evaluating the argument, so a row with a null value counts too.
        if (upperName == QLatin1String("COUNT"))
            return qint64(m_aggEnd - m_aggStart);
        const int saved = m_cursor.value(m_aggSet, 0);
        double sum = 0;
        bool integral = true;
        qint64 isum = 0;
        for (int r = m_aggStart; r < m_aggEnd; ++r) {
            m_cursor[m_aggSet] = r;
            const QVariant v = argument.evaluate(*this);
            // The result stays a whole number until a fractional value turns up: 2 and 3 give 5 as
            // an integer, 2 and 0.5 give 2.5. The fractional sum runs along from the first row, so
            // the switch loses nothing.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                integral = false;
            sum += v.toDouble();
            if (integral && qAddOverflow(isum, v.toLongLong(), &isum))
                integral = false;   // past whole numbers' range the fractional sum holds
        }
        // The objects evaluated next must read the current record again, not the last one summed.
        m_cursor[m_aggSet] = saved;
        return integral ? QVariant(isum) : QVariant(sum);
    }

private:
    void loadData()
    {
        for (auto it = m_engine.m_given.begin(); it != m_engine.m_given.end(); ++it)
            m_data[it.key()] = it.value();
        // A query replaces a given data set stored under the same key. Loading before both passes
        // means that they see identical rows.
        for (const TReportQuery &q : m_t.queries)
            m_data[q.name.toLower()] = runQuery(q);
    }

    TReportDataSet runQuery(const TReportQuery &rq)
    {
        if (!m_engine.m_connection || !m_engine.m_connection->isOpen())
            fail(QStringLiteral("Отчет \"%1\": нет подключения к базе данных для запроса %2").arg(m_t.name, rq.name));
        // Refused here with a message naming the query, before anything is sent to the server.
        if (!IsReadingStatement(rq.sql))
            fail(QStringLiteral("%1 (запрос %2 отчета может только читать данные, один оператор select)")
                     .arg(db::readOnlyMessage(), rq.name));
        db::Connection &conn = *m_engine.m_connection;
        TReportDataSet d;
        // Held by the server, not by the check above: each query in a
        // read-only transaction of its own that is always rolled back.
        struct ReadOnlyRun {
            db::Connection &c;
            explicit ReadOnlyRun(db::Connection &conn) : c(conn) { c.startReadOnlyTransaction(); }
            ~ReadOnlyRun()
            {
                // This destructor also runs while an exception unwinds, when a second exception
                // leaving it would end the program.
                try {
                    c.rollback();
                } catch (...) {
                    // the next query starts a fresh transaction or fails
                }
            }
        };
        try {
            // Declared before the query, so the query is destroyed first and the rollback comes
            // after it.
            ReadOnlyRun guard(conn);
            db::Query q(conn, rq.sql);
            for (const QString &p : ParameterNames(rq.sql)) {
                QVariant v;
                // Parameters resolve like any name in an expression, so built-in names and the
                // value hook can supply them as well as variables.
                if (!value(p, v))
                    fail(QStringLiteral("Для параметра :%1 запроса %2 нет переменной отчета").arg(p, rq.name));
                q.bind(p, db::Value::fromVariant(v));
            }
            bool first = true;
            while (q.next()) {
                if (first) {
                    for (int c = 0; c < q.columnCount(); ++c)
                        d.columns << q.columnName(c);
                    first = false;
                }
                std::vector<QVariant> row;
                row.reserve(size_t(d.columns.size()));
                for (int c = 0; c < d.columns.size(); ++c)
                    row.push_back(q[c].toVariant());
                d.rows.push_back(std::move(row));
            }
            // An empty result still needs its column names; without them a field reference would
            // raise as unknown and not give null.
            if (first)
                for (int c = 0; c < q.columnCount(); ++c)
                    d.columns << q.columnName(c);
        } catch (const db::Error &e) {
            // 25001: a statement tried to make its read-only transaction writable.
            const QString why = conn.isPostgres() && e.code() == QLatin1String("25001") ? db::readOnlyMessage() : e.message();
            fail(QStringLiteral("Ошибка запроса %1 отчета: %2").arg(rq.name, why));
        }
        return d;
    }

    double contentTop() const { return m_t.marginTop; }
    double contentBottom() const
    {
        const TReportBand *f = m_t.band(TReportBand::PageFooter);
        // The footer's strip is reserved on each page: a height of 297 with a bottom margin of 10
        // and a footer of 15 leaves content down to 272.
        return m_t.pageHeight - m_t.marginBottom - (f ? f->height : 0);
    }
    double contentWidth() const { return m_t.pageWidth - m_t.marginLeft - m_t.marginRight; }

    void newPage()
    {
        // The page must exist before any band is placed, because place appends to the last page
        // and Page reads the count.
        m_pages.emplace_back();
        m_y = contentTop();
        // The title stands above the page header, and on the first page only.
        if (m_pages.size() == 1)
            if (const TReportBand *title = m_t.band(TReportBand::Title))
                place(*title, m_t.marginLeft);
        if (const TReportBand *h = m_t.band(TReportBand::PageHeader))
            place(*h, m_t.marginLeft);
    }

    void endPage()
    {
        if (const TReportBand *f = m_t.band(TReportBand::PageFooter)) {
            // The footer goes to its reserved strip however far down the content reached.
            m_y = contentBottom();
            place(*f, m_t.marginLeft);
        }
    }

    void ensureRoom(double height)
    {
        // Nothing breaks while the page is still untouched, and there is one break at most, so a
        // band higher than a page is placed and does not break endlessly. The small tolerance
        // keeps rounding from pushing out a band that fits exactly.
        if (m_y + height > contentBottom() + 1e-6 && m_y > contentTop() + 1e-6) {
            endPage();
            newPage();
        }
    }

    // The band's objects evaluated at the band's origin, and the height the
    // band takes: a stretched text grows by the lines it needs, what lies
    // under it moves down by as much, and the framed cells of its row grow
    // with it so the row's frames stay even.
    std::vector<TPreparedItem> evaluateBand(const TReportBand &b, double &height)
    {
        std::vector<TPreparedItem> items;
        items.reserve(b.objects.size());
        std::vector<double> grow(b.objects.size(), 0);
        for (size_t i = 0; i < b.objects.size(); ++i) {
            const TReportObject &o = b.objects[i];
            TPreparedItem item;
            item.object = &o;
            item.rect = o.rect;
            // The first pass (page count) needs only what decides a height.
            if (!m_evaluate && !o.stretch) {
                // The unevaluated item is still added, because the steps below use one index for
                // items, growth and template objects.
                items.push_back(std::move(item));
                continue;
            }
            if (o.kind == TReportObject::Picture)
                item.picture = picture(o.pictureFile);
            else if (o.kind != TReportObject::Line)
                item.text = o.content.evaluate(*this, o.decimals);
            if (o.kind == TReportObject::Text && o.stretch) {
                const QFont font = TReportRender::ObjectFont(m_t, o);
                item.lineHeight = TReportTextLayout::LineHeight(font);
                item.lines = TReportTextLayout::Lines(item.text, font, o.rect.width());
                // The box keeps the room it had around its one line.
                const double padding = std::max(0.0, o.rect.height() - item.lineHeight);
                // A box 6 high with a line height of 5 has 1 to spare; three lines need 15 plus 1,
                // so it grows by 10. A text that fits never shrinks its box.
                grow[i] = std::max(0.0, double(item.lines.size()) * item.lineHeight + padding - o.rect.height());
            }
            items.push_back(std::move(item));
        }
        constexpr double eps = 1e-6;
        // Moved down by the growth of the stretched objects above, in order of their tops.
        std::vector<size_t> order(items.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Going from top to bottom means the shift of each object above is final before a lower
        // one uses it.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t c) { return b.objects[a].rect.top() < b.objects[c].rect.top(); });
        std::vector<double> shift(items.size(), 0);
        for (size_t k = 0; k < order.size(); ++k) {
            const size_t j = order[k];
            for (size_t m = 0; m < k; ++m) {
                const size_t i = order[m];
                // Only objects that end above this one push it, and the largest push wins, so
                // neighbours side by side do not add up. Stacked ones do: if A grows by 10 and B
                // right below it by 4, B moves by 10 and an object under B by 14.
                if (grow[i] > 0 && b.objects[i].rect.bottom() <= b.objects[j].rect.top() + eps)
                    shift[j] = std::max(shift[j], shift[i] + grow[i]);
            }
        }
        double growth = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].rect.translate(0, shift[i]);
            items[i].rect.setHeight(items[i].rect.height() + grow[i]);
            // The band grows by the furthest movement of any lower edge, 14 in that case.
            growth = std::max(growth, shift[i] + grow[i]);
        }
        for (size_t j = 0; j < items.size(); ++j) {
            if (!b.objects[j].frame)
                continue;
            for (size_t i = 0; i < items.size(); ++i) {
                const QRectF &oi = b.objects[i].rect, &oj = b.objects[j].rect;
                // Sharing a row is judged by the positions in the template, not the moved ones,
                // and edges that merely touch do not count.
                if (grow[i] > 0 && oj.top() < oi.bottom() - eps && oi.top() < oj.bottom() - eps)
                    items[j].rect.setBottom(std::max(items[j].rect.bottom(), items[i].rect.bottom()));
            }
        }
        height = b.height + growth;
        return items;
    }

    // Evaluates the band's objects at (x, m_y) and moves down by its height.
    // Gives the height it took.
    double place(const TReportBand &b, double x, bool advance = true)
    {
        double height = 0;
        std::vector<TPreparedItem> items = evaluateBand(b, height);
        // The counting pass needs only the height, so its items are dropped.
        if (m_evaluate) {
            TPreparedPage &page = m_pages.back();
            for (TPreparedItem &item : items) {
                item.rect.translate(x, m_y);
                page.items.push_back(std::move(item));
            }
        }
        // Records side by side must start at the same height, so layoutData places them without
        // advancing and moves down once per row.
        if (advance)
            m_y += height;
        return height;
    }

    static bool stretches(const TReportBand &b)
    {
        return std::any_of(b.objects.begin(), b.objects.end(),
                           [](const TReportObject &o) { return o.kind == TReportObject::Text && o.stretch; });
    }

    double bandHeight(const TReportBand &b)
    {
        // Only a stretched text can change the height; other bands are spared a second evaluation.
        if (!stretches(b))
            return b.height;
        double height = 0;
        evaluateBand(b, height);
        return height;
    }

    QImage picture(const QString &file)
    {
        auto it = m_pictures.find(file);
        if (it != m_pictures.end())
            return *it;
        // Only a file inside the template's folder.
        const QString base = QFileInfo(file).fileName();
        QImage img(QDir(m_engine.m_baseFolder).filePath(base));
        if (img.isNull())
            fail(QStringLiteral("Не найден рисунок отчета: %1").arg(base));
        m_pictures.insert(file, img);
        return img;
    }

    void printBand(const TReportBand &b)
    {
        // Measuring evaluates the band once more, so the cursor and the aggregate range have to be
        // set before this call.
        ensureRoom(bandHeight(b));
        place(b, m_t.marginLeft);
    }

    void layoutData(const TReportBand &data)
    {
        const QString set = data.dataSet.toLower();
        auto it = m_data.find(set);
        if (it == m_data.end())
            fail(QStringLiteral("Неизвестный набор данных в отчете: %1").arg(data.dataSet));
        const int rows = int(it->rows.size());
        const TReportBand *header = nullptr, *footer = nullptr;
        // The group bands belong to a data band by naming the same data set. If the template
        // repeats one, the last is used.
        for (const TReportBand &b : m_t.bands) {
            if (b.dataSet.compare(data.dataSet, Qt::CaseInsensitive) != 0)
                continue;
            if (b.type == TReportBand::GroupHeader) header = &b;
            if (b.type == TReportBand::GroupFooter) footer = &b;
        }
        m_currentSet = set;
        QString groupKey;
        int groupStart = 0;
        int column = 0;
        // A content width of 190 with three columns and a gap of 5 gives (190 - 10) / 3 = 60, so
        // the columns start at 0, 65 and 130.
        const double columnWidth = (contentWidth() - (data.columns - 1) * data.columnGap) / data.columns;
        double rowHeight = 0;   // the tallest record of the row of columns
        // Ends a row of columns that is only partly filled, so the next full-width band starts
        // below its tallest record. With no row open it does nothing.
        auto closeColumns = [&] {
            if (column > 0) {
                m_y += rowHeight;
                column = 0;
                rowHeight = 0;
            }
        };
        auto groupFooter = [&](int end) {
            if (!footer)
                return;
            closeColumns();
            // The end is exclusive, so the footer reads the last record of its group and sums the
            // group as a whole.
            m_cursor[set] = end - 1;
            m_aggSet = set, m_aggStart = groupStart, m_aggEnd = end;
            printBand(*footer);
        };
        for (int r = 0; r < rows; ++r) {
            m_cursor[set] = r;
            m_line = r + 1;
            if (header) {
                // Groups are runs of equal keys, compared as text, so the rows must arrive ordered
                // by the condition. Keys A, A, B, A make three groups.
                const QString key = TReportExpression::toText(header->condition.evaluate(*this));
                // The first row is tested separately because an empty first key would equal the
                // initial empty key and its header would be lost.
                if (r == 0 || key != groupKey) {
                    if (r > 0)
                        groupFooter(r);
                    // The footer of the previous group moved the cursor one record back.
                    m_cursor[set] = r;
                    closeColumns();
                    groupKey = key;
                    groupStart = r;
                    printBand(*header);
                }
            }
            // Room is asked for only at the first column; a break further on would split records
            // that stand side by side.
            if (column == 0) {
                // Measured as it will print; a page footer at the break sums the rows before it.
                const QString aggSet = m_aggSet;
                const int aggStart = m_aggStart, aggEnd = m_aggEnd;
                m_aggSet = set, m_aggStart = groupStart, m_aggEnd = r + 1;
                const double height = bandHeight(data);
                m_aggSet = aggSet, m_aggStart = aggStart, m_aggEnd = aggEnd;
                ensureRoom(height);
            }
            // The range ends with the current record, so a sum inside the data band is a running
            // total: amounts 5, 7 and 3 print 5, 12 and 15.
            m_aggSet = set, m_aggStart = groupStart, m_aggEnd = r + 1;
            rowHeight = std::max(rowHeight, place(data, m_t.marginLeft + column * (columnWidth + data.columnGap), false));
            if (++column >= data.columns)
                closeColumns();
            // No break follows the last record, so the closing footer and the summary can share
            // its page.
            if (data.newPageAfter && r + 1 < rows) {
                closeColumns();
                endPage();
                newPage();
            }
        }
        // No key change follows the last group, so its footer is printed here. An empty set has no
        // group and prints none.
        if (rows > 0)
            groupFooter(rows);
        // Still needed without a group footer, since the step above then returns before closing
        // the row.
        closeColumns();
        // From here on aggregates cover the whole set, which is what the summary band and the
        // closing page footer read.
        m_aggSet = set, m_aggStart = 0, m_aggEnd = rows;
        m_currentSet.clear();
    }

    void layout(bool evaluate)
    {
        m_evaluate = evaluate;
        // Both passes have to start from the same state, or their page breaks could differ and
        // TotalPages would be wrong.
        m_pages.clear();
        m_cursor.clear();
        m_aggSet.clear();
        newPage();
        for (const TReportBand &b : m_t.bands)
            if (b.type == TReportBand::Data)
                layoutData(b);
        if (const TReportBand *s = m_t.band(TReportBand::Summary))
            printBand(*s);
        // Closes the page still open, so a report without any rows yields one page with its title,
        // header and footer.
        endPage();
    }

    TReportEngine &m_engine;
    const TReportTemplate &m_t;
    QHash<QString, TReportDataSet> m_data;
    // The current row of each set, by its name in lower case.
    QHash<QString, int> m_cursor;
    QHash<QString, TReportExpression> m_varExpr;
    QHash<QString, QImage> m_pictures;
    std::vector<TPreparedPage> m_pages;
    // The set whose fields can be named without a prefix; empty outside its data band.
    QString m_currentSet;
    QString m_aggSet;
    int m_aggStart = 0, m_aggEnd = 0;
    double m_y = 0;
    int m_totalPages = 0;
    int m_line = 0;
    int m_depth = 0;
    bool m_evaluate = false;
};

TReportEngine::TReportEngine(std::shared_ptr<const TReportTemplate> reportTemplate, const TReportVariables &variables)
    : m_template(std::move(reportTemplate)), m_variables(variables)
{
}

TReportEngine::~TReportEngine() = default;

TPreparedReport TReportEngine::Prepare()
{
    // The state belongs to one call, so preparing again runs the queries anew.
    Run run(*this);
    return run.prepare();
}

namespace {

// The statement with literals, quoted names and comments blanked out.
QString codeOnly(const QString &sql)
{
    // Characters are overwritten and not removed, so the length and all positions stay those of
    // the original statement.
    QString out = sql;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < out.size() && out[j] != c)
                ++j;
            // The quotes stay and only their content goes, so a semicolon or colon inside 'a;b:c'
            // is not seen. An unclosed literal is blanked to the end.
            for (qsizetype k = i + 1; k < j && k < out.size(); ++k)
                out[k] = ' ';
            i = j;
        } else if (c == '-' && i + 1 < out.size() && out[i + 1] == '-') {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const qsizetype end = out.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i)
                out[i] = ' ';
        }
    }
    return out;
}

} // namespace

bool TReportEngine::IsReadingStatement(const QString &sql)
{
    QString code = codeOnly(sql).trimmed();
    // Closing semicolons are harmless; one left after this separates two statements.
    while (code.endsWith(';'))
        code = code.chopped(1).trimmed();
    if (code.contains(';'))
        return false;
    // Splitting at brackets as well lets "(select 1)" give "select" and "values(1)" give "values".
    // Only this first word is examined; what follows a "with" is left to the read-only transaction
    // of runQuery.
    const QString head = code.section(QRegularExpression(QStringLiteral("[\\s(]")), 0, 0, QString::SectionSkipEmpty).toLower();
    return head == QLatin1String("select") || head == QLatin1String("with") || head == QLatin1String("values");
}

QStringList TReportEngine::ParameterNames(const QString &sql)
{
    // Searching the blanked text keeps 'hh:mm' in a literal from yielding a parameter called mm.
    const QString code = codeOnly(sql);
    QStringList names;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] != ':')
            continue;
        // Both colons are skipped, otherwise x::int would ask for a parameter called int.
        if (i + 1 < code.size() && code[i + 1] == ':') {   // PostgreSQL cast
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < code.size() && (code[j].isLetterOrNumber() || code[j] == '_'))
            ++j;
        if (j > i + 1) {
            const QString n = code.mid(i + 1, j - i - 1);
            // A parameter used twice is listed once, in the spelling and position of its first
            // use.
            if (!names.contains(n, Qt::CaseInsensitive))
                names << n;
        }
        // The loop's own step then lands on the first character after the name.
        i = j - 1;
    }
    return names;
}
