/*
 * Reads an ini-style catalogue in two passes: lines are first gathered into one key table per
 * section, then each table becomes a report appended to the list. Several files can be loaded in
 * turn, and FileName keeps the last one that could be opened.
 */
#include "report/reportlist.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

bool boolValue(const QString &v)
{
    // "1", "true" in any case and "-1" are true; an absent key or any other text, "yes" included,
    // is false.
    const QString t = v.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("-1");
}

} // namespace

void TReportList::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    FileName = fileName;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<QHash<QString, QString>> sections;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.emplace_back();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Lines without a key, and keys ahead of the first section header, are skipped silently.
        if (eq <= 0 || sections.empty())
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        // The first occurrence of a repeated key wins.
        if (!sections.back().contains(key))
            sections.back().insert(key, line.mid(eq + 1).trimmed());
    }
    for (const auto &s : sections) {
        auto r = std::make_unique<TReport>();
        // "Empty" stands in only for an absent key; a bare "reportname=" leaves the name blank.
        r->ReportName = s.value(QStringLiteral("reportname"), QStringLiteral("Empty"));
        r->ReportPath = s.value(QStringLiteral("reportpath"), QStringLiteral("Empty")).replace('\\', '/');
        r->ReportInfo = s.value(QStringLiteral("reportinfo"));
        r->ReportType = s.value(QStringLiteral("reporttype")).toInt();
        r->ChoicePeriod = boolValue(s.value(QStringLiteral("choiceperiod")));
        r->ChoiceFR = boolValue(s.value(QStringLiteral("choicefr")));
        r->ChoiceSmena = boolValue(s.value(QStringLiteral("choicesmena")));
        r->ChoiceFSRARID = boolValue(s.value(QStringLiteral("choicefsrarid")));
        r->ChoiceProduct = boolValue(s.value(QStringLiteral("choiceproduct")));
        r->Level = s.value(QStringLiteral("level")).toInt();
        // Taken before the push, so it equals the report's index and keeps counting when another
        // file is appended.
        r->ReportNum = Count();
        m_items.push_back(std::move(r));
    }
}
