#pragma once

#include <QString>
#include <memory>
#include <vector>

// One entry of a report catalogue; ReportPath "divider" makes it a heading.
class TReport {
public:
    int ReportNum = 0;
    int Level = 0;
    QString ReportName;
    QString ReportInfo;
    QString ReportPath;
    int ReportType = 0;   // 0: register database; other: EGAIS database, shown at once
    bool ChoicePeriod = false;
    bool ChoiceFR = false;
    bool ChoiceSmena = false;
    bool ChoiceFSRARID = false;
    bool ChoiceProduct = false;

    bool IsDivider() const { return ReportPath == QLatin1String("divider"); }
    bool HasChoice() const { return ChoicePeriod || ChoiceFR || ChoiceSmena || ChoiceFSRARID || ChoiceProduct; }
};

// A report catalogue read from ini files (one section per report, in file
// order; the section name is not used).
class TReportList {
public:
    // Appends the file's reports; a missing file adds nothing.
    void LoadFromFile(const QString &FileName);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TReport *operator[](int i) const { return m_items[size_t(i)].get(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    QString FileName;

private:
    std::vector<std::unique_ptr<TReport>> m_items;
};
