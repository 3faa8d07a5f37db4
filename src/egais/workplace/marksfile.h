#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The marks file of the rests screen: lines "МАРКА;АЛКОКОД;СПРАВКА Б". A line
// counts only when its first field is an excise mark and its alcohol code has
// 19 digits; the others are skipped (blank lines are neither).
struct TMarksFileLine {
    QString Mark;   // in the form the sale checks compare
    QString AlcCod;
    QString FormB;
};

struct TMarksFile {
    std::vector<TMarksFileLine> Lines;
    int Skipped = 0;
    // The accepted lines again as a file of the same format.
    QByteArray ToCSV() const;
};

TMarksFile ReadMarksFile(const QByteArray &Data);
