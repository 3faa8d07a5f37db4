#pragma once

// What the real-program tests write before the program starts: the program's
// databases of the settings, opened as its start sequence opens them, and
// the settings of a shop that sells alcohol over a UTM stand-in.

#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/options.h"
#include "program/maindbdatamodule.h"
#include "kit/httpstandinutm.h"

#include <QByteArray>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>

namespace xvfb {

// Runs write (which opens the databases it fills) with the settings stored
// and the program's connections defined from them.
template <class Write>
void writeProgramData(TOptions &settings, Write write)
{
    settings.UpdateFile();
    TCritical critical;
    Options = &settings;
    Critical = &critical;
    Options->BaseDir = Options->WorkPath();   // as the start sequence sets it
    db::ConnectionDefs::instance().clear();
    TMainDBDataModule().CreateConnectionDefs();
    write();
    Options = nullptr;
    Critical = nullptr;
}

// A register menu smaller than the screen, so the pointer can lie off every window.
inline void menuOffThePointer(TOptions &settings)
{
    settings.WriteInteger("MAIN", "MainFormWidth", 676);
    settings.WriteInteger("MAIN", "MainFormHeight", 500);
}

// A shop that sells alcohol at any hour, its cheques going to the UTM at host:port.
// The UTM's home pages as a working UTM of version 4.2.0 shows them, its
// certificates good for years.
inline void workingUTMHomePages(kit::UTMStandIn &utm)
{
    const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
    const QByteArray page = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
    utm.setHomePages(page, page);
}

inline void alcoholShopOverUTM(TOptions &settings, const QString &host, int port, const QString &fsrarid)
{
    settings.SetUseChange(false);
    settings.SetCanAddSumma(false);   // typed digits are codes, as a scanner types them
    settings.SetUseEGAIS(true);
    settings.SetCheckAlcoMRC(false);
    settings.SetAlcSaleFrom(QTime(0, 0));
    settings.SetAlcSaleTo(QTime(23, 59, 59));
    settings.SetKassaINN("7700000001");
    settings.SetKassaAdres("Москва, ул. Тестовая, 1");
    settings.SetKassaName("Магазин");
    settings.SetCheckUTMOnStart(false);
    settings.SetUtmHost(host);
    settings.SetUtmPort(QString::number(port));
    settings.SetFSRARID(fsrarid);
}

// Under the sanitizers the program's report is its output.
inline void expectNoSanitizerReport(const QByteArray &output)
{
    for (const char *report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(output.contains(report)) << output.toStdString();
}

} // namespace xvfb
