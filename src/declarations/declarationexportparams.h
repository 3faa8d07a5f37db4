#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// What the declaration screen hands a writer for one run.
struct TDeclarationExportParams {
    QDateTime FromDate;    // first instant of the period
    QDateTime ToDate;      // first instant after it
    int ShiperCod = 0;     // EGAISContragents.Cod of the shipper; 0 = all
    QString YearText;      // the year as typed
    int Period = 3;        // quarter index 0 to 3
    QString FileName;      // the file to write, as typed
    QDate Today;           // the date the file is made
};
