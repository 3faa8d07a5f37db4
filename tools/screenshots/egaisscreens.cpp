// The EGAIS workplace: the main window's tabs, menu and drawers, the UTM
// frame page, the options and the document-by-number form; the waybill page
// with its result panel, the mark window and the supplier white list.
#include "screenregistry.h"

#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisadddocform.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisoptionsform.h"
#include "egais/workplace/ui/checkmarkform.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "egais/workplace/ui/whitefsraridlistform.h"
#include "core/datetimeutils.h"
#include "core/db/connectiondefs.h"
#include "core/ui/mainuiservices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

struct EGAISScreens {
    TEGAIS egais;

    EGAISScreens()
    {
        if (!Critical)
            Critical = new TCritical;
        Options->SetCheckUTMOnStart(false);
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        // A demo UTM: the screens ask no peer.
        egais.UTM().Demo = true;
        egais.UTM().host = QStringLiteral("127.0.0.1");
        egais.UTM().port = 1;
        egais.UTM().fFSRARID = QStringLiteral("030000123456");
        TDBEGAISDataModule schema;
        schema.ConnectDB(true);
        const QDateTime day(QDate(2024, 3, 5), QTime(14, 7, 9));
        for (int i = 0; i < 12; ++i) {
            TEGAISTTN ttn;
            ttn.DocType = 0;
            ttn.RegID = QStringLiteral("TTN-00%1").arg(1000 + i);
            ttn.Adres = QStringLiteral("opt/out/WayBill_v4/") + ttn.RegID;
            ttn.replyId = QStringLiteral("R-") + ttn.RegID;
            ttn.DocNum = QStringLiteral("Н-%1").arg(i + 1);
            ttn.DocDate = day.addDays(-i);
            ttn.Shipper.ClientRegId = QStringLiteral("010000000001");
            ttn.Shipper.ShortName = QStringLiteral("ООО \"Поставщик напитков\"");
            ttn.Shipper.INN = QStringLiteral("7700000001");
            ttn.Shipper.KPP = QStringLiteral("770001001");
            try {
                schema.SaveDoc(egais.UTM().fsrarID(), ttn, true);
            } catch (const std::exception &) {
            }
        }
        // One waybill with rows and marks for the waybill page.
        TEGAISTTN ttn;
        ttn.DocType = 0;
        ttn.RegID = QStringLiteral("TTN-0002000");
        ttn.Adres = QStringLiteral("opt/out/WayBill_v4/") + ttn.RegID;
        ttn.replyId = QStringLiteral("R-") + ttn.RegID;
        ttn.DocNum = QStringLiteral("Н-2000");
        ttn.DocDate = day;
        ttn.Shipper.ClientRegId = QStringLiteral("010000000001");
        ttn.Shipper.ShortName = QStringLiteral("ООО \"Поставщик напитков\"");
        ttn.Shipper.INN = QStringLiteral("7700000001");
        ttn.LoadPoint = QStringLiteral("г. Москва, ул. Складская, 1");
        ttn.UnLoadPoint = QStringLiteral("г. Москва, ул. Магазинная, 2");
        for (int r = 0; r < 4; ++r) {
            auto row = std::make_unique<TEGAISRow>();
            row->Identity = QString::number(r + 1);
            row->Order = r;
            row->Product.AlcCod = QStringLiteral("010000000000000%1").arg(4000 + r);
            row->Product.FullName = QStringLiteral("Водка \"Столичная\" %1").arg(r + 1);
            row->Product.Capacity = QStringLiteral("0.5");
            row->Product.AlcVolume = QStringLiteral("40");
            row->Product.ProductVCode = r == 3 ? QStringLiteral("261") : QStringLiteral("200");
            row->Quantity = 12;
            row->Price = Currency::fromUnits(350);
            row->ARegID = QStringLiteral("FA-000%1").arg(r);
            row->BRegID = QStringLiteral("FB-000%1").arg(r);
            if (r < 3)
                for (int m = 0; m < 12; ++m)
                    row->AddMark(QStringLiteral("22N0000%1%2").arg(r).arg(m, 4, 10, QLatin1Char('0')) + QString(56, QLatin1Char('A')),
                                 m < 4 * r, DateTimeUtils::zeroDateTime(), QString());
            row->WithMarks = r < 3;
            ttn.Rows.push_back(std::move(row));
        }
        try {
            schema.SaveDoc(egais.UTM().fsrarID(), ttn, true);
            ttnCod = schema.Database.query(QStringLiteral("select Cod from TTN where RegID = 'TTN-0002000'")).scalar().toInt();
        } catch (const std::exception &) {
        }
    }
    int ttnCod = 0;
    // Other groups reset the connection definitions before these screens render.
    db::ConnectionDef egaisDef = db::ConnectionDefs::instance().get(QStringLiteral("MIRVALT-EGAIS"));
    void restoreDefs()
    {
        if (!db::ConnectionDefs::instance().contains(QStringLiteral("MIRVALT-EGAIS")))
            db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-EGAIS"), egaisDef);
    }

    TEGAISTTNFrame *waybill(QSize size)
    {
        restoreDefs();
        auto *f = new TEGAISTTNFrame(&egais);
        // In the program the page takes the main window's style; alone it needs its own.
        SetStyle(f);
        f->resize(size);
        f->show();
        f->ShowTTNInfo(ttnCod, nullptr);
        return f;
    }

    TEGAISMainForm *main(QSize size, QWidget *tab = nullptr)
    {
        auto *f = new TEGAISMainForm(&egais);
        f->MonitorTickMs = 200;
        f->Start(false);
        f->resize(size);
        f->TTNFilterComboBox->setCurrentIndex(3);
        if (tab)
            f->DocTypesTabControl->setCurrentWidget(tab);
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(egais)
{
    auto state = std::make_shared<EGAISScreens>();
    add("egais_main_ttn", [state](QSize s) { return state->main(s); });
    add("egais_main_docs", [state](QSize s) {
        auto *f = state->main(s);
        f->DocTypesTabControl->setCurrentWidget(f->OtherDocTabItem);
        return f;
    });
    add("egais_main_rests", [state](QSize s) {
        auto *f = state->main(s);
        f->DocTypesTabControl->setCurrentWidget(f->RestsTabItem);
        return f;
    });
    add("egais_main_menu", [state](QSize s) {
        auto *f = state->main(s);
        f->LeftMultiView->show();
        return f;
    });
    add("egais_main_ttn_drawer", [state](QSize s) {
        auto *f = state->main(s);
        f->TTNMultiView->show();
        return f;
    });
    add("egais_main_rests_drawer", [state](QSize s) {
        auto *f = state->main(s);
        f->DocTypesTabControl->setCurrentWidget(f->RestsTabItem);
        f->RestsMultiView->show();
        return f;
    });
    add("egais_main_info", [state](QSize s) {
        auto *f = state->main(s);
        f->ShowIndicator(QStringLiteral("Ошибка подключения к УТМ по адресу: http://127.0.0.1:8080"));
        return f;
    });
    add("egais_main_utm_frame", [state](QSize s) {
        auto *f = state->main(s);
        f->ConnectNewUTM(false);
        return f;
    });
    add("egais_options", [state](QSize s) {
        auto *f = new TEGAISOptionsForm(state->egais);
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_options_egais", [state](QSize s) {
        auto *f = new TEGAISOptionsForm(state->egais);
        f->ShowEGAISPage();
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_by_number", [state](QSize s) {
        auto *f = new TEGAISAddDocForm(state->egais);
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_by_number_result", [state](QSize s) {
        auto *f = new TEGAISAddDocForm(state->egais);
        f->MainTabControl->setCurrentWidget(f->ResultTabItem);
        f->ResultMemo->setPlainText(QStringLiteral("ТТН № TTN-123 Успешно отправлен \nТТН № TTN-456 Ошибка отправки документа в ЕГАИС! Нет связи с УТМ"));
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_ttn_main", [state](QSize s) { return state->waybill(s); });
    add("egais_ttn_rows_panel", [state](QSize s) {
        auto *f = state->waybill(s);
        f->ContentListBoxItemClick();
        f->CheckMarksButtonClick();
        return f;
    });
    add("egais_ttn_row", [state](QSize s) {
        auto *f = state->waybill(s);
        f->ContentListBoxItemClick();
        f->TTNRowsListViewItemClick(f->TTNRowsListView->item(2));
        return f;
    });
    add("egais_ttn_marks", [state](QSize s) {
        auto *f = state->waybill(s);
        f->ContentListBoxItemClick();
        f->TTNRowsListViewItemClick(f->TTNRowsListView->item(3));
        f->ShowMarksButtonClick();
        return f;
    });
    add("egais_ttn_answer", [state](QSize s) {
        auto *f = state->waybill(s);
        f->SendEgaisButtonClick();
        return f;
    });
    add("egais_ttn_panel_error", [state](QSize s) {
        auto *f = state->waybill(s);
        f->ContentListBoxItemClick();
        f->onReceiveData(QStringLiteral("4600000000015"));
        return f;
    });
    add("egais_check_mark_form", [](QSize s) {
        auto *f = new TCheckMarkForm;
        f->resize(s);
        f->show();
        f->InfoLabel->setText(QStringLiteral("Ошибка получения информации о марке: 4600000000015\r\rСервис маркировки не подключен"));
        return f;
    });
    add("egais_white_list", [state](QSize s) {
        state->restoreDefs();
        auto *f = new TWhiteFSRARIDListForm;
        f->resize(s);
        f->show();
        return f;
    });
    return state;
}
