#pragma once

#include "catalog/frserial.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TReportDataModule;

// What the parameter page of a report asks, and the variables it hands the
// report ("Mirvalt" category, every one whatever the report uses).
struct TReportParams {
    int Smena = 0;
    QDate FromDate;
    QDate ToDate;
    QString FSRARID;
    int ProductCod = 0;
    QString GroupTree;                  // "12,15"; empty: no group
    std::optional<TFRSerial> FRSerial;  // none: every register

    void Apply(TReportDataModule &module) const;

    // Entries of the register list: "Все", then serial + " / " + storage
    // serial, the main register prefixed "*Основной: ", the second one
    // "*Второй: "; preselected: the main register's entry, else 0.
    static QStringList FRListEntries(const std::vector<TFRSerial> &list, int &preselected);
};
