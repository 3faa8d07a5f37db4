/*
 * Builds report and label windows over a throwaway register database. kassa() fills that database
 * on its first call and returns the same module afterwards, and each screen function reaches it
 * directly or by way of preview(). The finished window goes through present(), which sizes it and
 * lets it lay out. The returned windows have no parent, so the caller owns them. cleanup() comes
 * last, since it takes away the database they were built on.
 */
#include "reportscreens.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/db/connectiondefs.h"
#include "report/reportdatamodule.h"
#include "report/reportlist.h"
#include "report/reportparams.h"
#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "catalog/ui/printlabelsform.h"
#include "core/ui/toolbar.h"
#include "report/ui/reportdesignerform.h"
#include "report/ui/reportprewievform.h"
#include "report/ui/reportsframe.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

namespace reportscreens {
namespace {

// Declared before g_kassa, so that at program exit too the module is destroyed first and the
// folder holding its database file after it.
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<TDBKassaDataModule> g_kassa;
TReport g_report;

TDBKassaDataModule &kassa()
{
    if (!g_kassa) {
        Options->SetRealPath(QStringLiteral(MIRVALT_RESOURCES_DIR "/"));
        g_dir = std::make_unique<QTemporaryDir>();
        db::ConnectionDefs::instance().clear();
        // Registered before ConnectDB(true) runs; the clear() above makes this the only definition
        // at that moment.
        db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-KASSA"),
                                           db::ConnectionDef::sqlite(g_dir->filePath(QStringLiteral("KassaDB.db"))));
        g_kassa = std::make_unique<TDBKassaDataModule>();
        g_kassa->ConnectDB(true);
        DBKassaDataModule = g_kassa.get();
        const char *names[] = {"Молоко 3,2% 0,9 л", "Хлеб бородинский", "Сок яблочный 1 л", "Сыр российский, кг"};
        const char *codes[] = {"4601234567893", "4607654321014", "4600000000017", "4600000000024"};
        double price = 54.5;
        for (int i = 0; i < 4; ++i) {
            TProduct p;
            p.ShortName = p.FullName = QString::fromUtf8(names[i]);
            // The price grows before it is stored, so the goods cost 85.75, 117.00, 148.25 and
            // 179.50, and both inserts below use the same raised value.
            p.Price = Currency::fromDouble(price += 31.25);
            p.AddBarcode(QString::fromLatin1(codes[i]));
            const int cod = g_kassa->SaveProduct(p, false);
            // One receipt per product, with two pieces in its single row, so the sum is price * 2:
            // 171.50 for the first. Smena 12 is the value preview() puts into the report
            // parameters, so change the two together.
            g_kassa->KassaDatabase.exec(
                "insert into CheckData (Cod, Smena, DocDate, DocNumber, Summa, CheckTypeCod, FRSerialNumber, FNSerialNumber) "
                "values (:C, 12, :D, :C, :S, 0, '00106304512345', '9960440300123456')",
                {{"C", i + 1}, {"D", QDateTime::currentDateTime()}, {"S", price * 2}});
            g_kassa->KassaDatabase.exec("insert into CheckRows (RowNum, ProductName, ProductCod, Price, Quantity, CheckCod, "
                                        "Deleted) values (1, :N, :P, :Pr, 2, :C, :F)",
                                        {{"N", p.ShortName}, {"P", cod}, {"Pr", price}, {"C", i + 1}, {"F", false}});
        }
        Options->SetKassaName(QStringLiteral("ООО «Вега»"));
        Options->SetFRSerialNumber(QStringLiteral("00106304512345"));
        Options->SetFNSerialNumber(QStringLiteral("9960440300123456"));
    }
    return *g_kassa;
}

void present(QWidget *w, QSize size)
{
    // Sized before show() so that the first layout already has the target size, and again after it
    // in case showing changed the size. Handling one round of events can post further layout and
    // paint events, hence several rounds.
    w->resize(size);
    w->show();
    w->resize(size);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TReportPrewievForm *preview(QSize size, bool params)
{
    kassa();
    auto *module = new TReportDataModule;
    module->SetDatabase(true);
    module->LoadReport(QStringLiteral("SmenaSales.mvr"));
    auto *form = new TReportPrewievForm(*module);
    // The form becomes the owner of the module it was built on: a QObject deletes its children
    // after its own class destructor has run, so the module outlives the form's use of it.
    module->setParent(form);
    if (params) {
        g_report.ReportName = QStringLiteral("Продажи за смену");
        g_report.ChoiceFR = g_report.ChoicePeriod = g_report.ChoiceSmena = g_report.ChoiceFSRARID = g_report.ChoiceProduct = true;
        form->ShowReportParams(g_report);
    }
    present(form, size);
    // With params set the form stays on the parameter choice. Otherwise the values go into the
    // module before ShowReport(), and the second present() lets the new content settle.
    if (!params) {
        TReportParams p;
        p.Smena = 12;
        p.FromDate = p.ToDate = QDate::currentDate();
        p.Apply(*module);
        form->ShowReport();
        present(form, size);
    }
    return form;
}

} // namespace

QWidget *reportsFrame(QSize size)
{
    kassa();
    // Inside its host window, as on the back-office start page.
    auto *host = new TBaseForm;
    host->setObjectName(QStringLiteral("ReportsHost"));
    host->TopToolBar->hide();
    auto *frame = new TReportsFrame;
    host->ClientLayout()->addWidget(frame, 1);
    Options->SetUseUsers(false);   // the designer button shows
    frame->FillReportList();
    Options->SetUseUsers(true);
    present(host, size);
    return host;
}

QWidget *reportParams(QSize size)
{
    return preview(size, true);
}

QWidget *reportPreview(QSize size)
{
    return preview(size, false);
}

QWidget *reportDesigner(QSize size)
{
    kassa();
    auto *module = new TReportDataModule;
    module->SetDatabase(true);
    module->LoadReport(QStringLiteral("CheckCopy.mvr"));
    // Cod 1 is the first receipt that kassa() inserts.
    module->AddVariable(QStringLiteral("Cod"), QStringLiteral("1"), QStringLiteral("Check"));
    auto *form = new TReportDesignerForm(*module);
    module->setParent(form);
    present(form, size);
    form->UpdatePreview();
    present(form, size);
    return form;
}

QWidget *labelRows(QSize size)
{
    auto *form = new TPrintLabelsForm(kassa());
    form->PrintProduct(1, 2);
    form->PrintProduct(2, 1);
    form->PrintProduct(3, 3);
    present(form, size);
    return form;
}

QWidget *labelPrint(QSize size)
{
    auto *form = new TPrintLabelsForm(kassa());
    form->PrintProduct(1, 2);
    form->PrintProduct(4, 1);
    // The rows are added first, so that there is a list entry 0 to click.
    form->ShowPreviewButtonClick();
    form->LabelsListViewItemClick(0);
    present(form, size);
    return form;
}

void cleanup()
{
    // The global goes first so that it never points to a destroyed module, then the module, then
    // the folder with its file. A later kassa() call would build everything anew.
    DBKassaDataModule = nullptr;
    g_kassa.reset();
    g_dir.reset();
}

} // namespace reportscreens
