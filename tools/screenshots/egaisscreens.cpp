// The EGAIS workplace: the main window's tabs, menu and drawers, the UTM
// frame's pages, the options, the document-by-number form and the mark-check
// instructions; the waybill page with its result panel, the mark window and the
// supplier white list.
#include "screenregistry.h"

#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisadddocform.h"
#include "egais/workplace/ui/egaischeckmarkinfoform.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisoptionsform.h"
#include "egais/workplace/ui/utmconnectframe.h"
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
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Seeds the workplace's database once and then builds its windows on demand. The constructor
// settles the connection definition, opens the database through a data module of its own and saves
// UTMs, waybills, answers and rests; main() and waybill() build a window over that data, and the
// other screens that need the database call ensureDB() themselves. The saves sit in separate try
// blocks, so one that throws leaves its own data out and lets the later ones run. egais is handed
// to the windows and has to live as long as they do.
struct EGAISScreens {
    TEGAIS egais;
    db::ConnectionDef def;

    EGAISScreens()
    {
        if (!Critical)
            Critical = new TCritical;
        // Set before a main window exists, so that its start does not go looking for a UTM.
        Options->SetCheckUTMOnStart(false);
        // Replaces the probe for the whole process: the main window's monitor gets a plain false
        // instead of asking the network.
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        // A demo UTM: the screens ask no peer.
        egais.UTM().Demo = true;
        egais.UTM().host = QStringLiteral("127.0.0.1");
        egais.UTM().port = 1;
        egais.UTM().fFSRARID = QStringLiteral("030000123456");
        // The EGAIS database of the throwaway data folder; other groups may
        // forget the definitions between screens, so each screen names it again.
        if (db::ConnectionDefs::instance().contains(QStringLiteral("MIRVALT-EGAIS")))
            def = db::ConnectionDefs::instance().get(QStringLiteral("MIRVALT-EGAIS"));
        else
            def = db::ConnectionDef::sqlite(QDir(Options->BaseDir).filePath(QStringLiteral("EgaisDB.db")));
        // def must be settled by now: this registers it under the name the EGAIS database is known
        // by, which has to be there before ConnectDB.
        ensureDB();
        TDBEGAISDataModule schema;
        schema.ConnectDB(true);
        try {
            // This UTM has the same FSRAR id as egais above, the id under which the documents
            // below are saved.
            schema.SaveUTM({QStringLiteral("030000123456"), QStringLiteral("127.0.0.1"), 8080, false});
            schema.SaveUTM({QStringLiteral("030000654321"), QStringLiteral("192.168.1.20"), 8080, false});
        } catch (const std::exception &) {
        }
        const QDateTime day(QDate(2024, 3, 5), QTime(14, 7, 9));
        // Twelve waybills one day apart, newest first: i = 0 gives TTN-001000, number Н-1, 5 March
        // 2024, and i = 11 gives TTN-001011, number Н-12, 23 February.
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
        try {
            // Runs after the waybills are saved, because it updates three of them by RegID and an
            // update that finds no row changes nothing.
            fillLists(schema, day);
        } catch (const std::exception &) {
        }
        // One waybill with rows and marks for the waybill page.
        TEGAISTTN ttn;
        ttn.DocType = 0;
        // Seven digits after the dash, so it can't meet the six-digit ids of the loop above; the
        // code is looked up by this value below.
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
        // Rows 0 to 2 have twelve marks each, to match the quantity; row 3 has another product
        // kind, no marks and WithMarks off, so the page has both sorts of row.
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
            // The text holds the row and a four-digit number, so no two marks are alike: r = 1 and
            // m = 5 gives 22N000010005 and then 56 letters A. The flag m < 4 * r is true for none
            // of row 0's marks, for four of row 1's and for eight of row 2's.
            if (r < 3)
                for (int m = 0; m < 12; ++m)
                    row->AddMark(QStringLiteral("22N0000%1%2").arg(r).arg(m, 4, 10, QLatin1Char('0')) + QString(56, QLatin1Char('A')),
                                 m < 4 * r, DateTimeUtils::zeroDateTime(), QString());
            row->WithMarks = r < 3;
            ttn.Rows.push_back(std::move(row));
        }
        try {
            schema.SaveDoc(egais.UTM().fsrarID(), ttn, true);
            // The code is read back by RegID for waybill(); if the save throws, ttnCod stays 0.
            ttnCod = schema.Database.query(QStringLiteral("select Cod from TTN where RegID = 'TTN-0002000'")).scalar().toInt();
        } catch (const std::exception &) {
        }
    }

    // Rows of every colour: waybills in each state, an outgoing act with
    // its answers, rests of both registers with a shortage in the shop.
    void fillLists(TDBEGAISDataModule &schema, const QDateTime &day)
    {
        const QString id = egais.UTM().fsrarID();
        db::Connection &c = schema.Database;
        // Three different pairs of states for the first three waybills; the other nine keep what
        // SaveDoc gave them.
        c.exec(QStringLiteral("update TTN set StatusCod = 1, EGAISStatusCod = 2 where RegID = 'TTN-001000'"));
        c.exec(QStringLiteral("update TTN set StatusCod = 1, EGAISStatusCod = 0 where RegID = 'TTN-001001'"));
        c.exec(QStringLiteral("update TTN set StatusCod = 3, EGAISStatusCod = 1 where RegID = 'TTN-001002'"));
        TEGAISDOC act;
        act.DocType = 1;
        act.Adres = QStringLiteral("opt/in/WayBillAct_v4");
        // The tickets below copy this replyId and the RegID, which ties them to the act; the RegID
        // is in turn that of the first waybill, number Н-1.
        act.replyId = QStringLiteral("R-ACT-1");
        act.RegID = QStringLiteral("TTN-001000");
        act.Comment = QStringLiteral("Подтверждение накладной Н-1");
        act.DocDate = day;
        schema.SaveDoc(id, act, false);
        int n = 0;
        for (bool accepted : {true, false}) {
            TEGAISTicket t;
            t.DocType = 6;
            // n goes up here, before the date uses it: the first ticket gets address 1 and time
            // 14:08:09, the second address 2 and 14:09:09. With the date set above this line both
            // times would be a minute earlier.
            t.Adres = QStringLiteral("opt/out/Ticket/%1").arg(++n);
            t.replyId = act.replyId;
            t.RegID = act.RegID;
            t.DocDate = day.addSecs(60 * n);
            t.Comment = accepted ? QStringLiteral("Документ успешно принят") : QStringLiteral("Документ уже был принят");
            // One arg() call with six values fills the places in a single pass, so a percent sign
            // inside a value is not taken for a place. The comment is taken from t.Comment, which
            // keeps the XML in step with the list; the times in the XML are fixed and do not
            // follow DocDate.
            t.XML = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:tc=\"%2\" "
                                   "Version=\"1.0\"><ns:Owner><ns:FSRAR_ID>%3</ns:FSRAR_ID></ns:Owner><ns:Document><ns:Ticket>"
                                   "<tc:TicketDate>2024-03-05T14:08:00</tc:TicketDate><tc:DocId>D1</tc:DocId><tc:RegID>%4</tc:RegID>"
                                   "<tc:DocType>WAYBILL</tc:DocType><tc:OperationResult><tc:OperationName>Confirm</tc:OperationName>"
                                   "<tc:OperationResult>%5</tc:OperationResult><tc:OperationDate>2024-03-05T14:08:00</tc:OperationDate>"
                                   "<tc:OperationComment>%6</tc:OperationComment></tc:OperationResult></ns:Ticket></ns:Document>"
                                   "</ns:Documents>\n")
                        .arg(EgaisNamespace(QStringLiteral("WB_DOC_SINGLE_01")), EgaisNamespace(QStringLiteral("Ticket")), id,
                             act.RegID, accepted ? QStringLiteral("Accepted") : QStringLiteral("Rejected"), t.Comment);
            schema.SaveDoc(id, t, false);
        }
        const QDateTime today = QDate::currentDate().startOfDay();
        // Products go in by plain SQL with codes 1 to 8 chosen here, so that the rests can point
        // at them by i. The alcohol code is i padded with zeros to 19 digits.
        for (int i = 1; i <= 8; ++i) {
            c.exec(QStringLiteral("insert into EGAISProducts(Cod, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                                  "values(:C, :A, :N, '', '0.75', '12', '200')"),
                   {{QStringLiteral("C"), i},
                    {QStringLiteral("A"), QStringLiteral("%1").arg(i, 19, 10, QChar('0'))},
                    {QStringLiteral("N"), QStringLiteral("Вино столовое красное сухое %1").arg(i)}});
            // Register 1 gets 3 * i, from 3 to 24. Register 2 gets i % 3 - 1: 0 for i = 1, 1 for i
            // = 2 and -1 for i = 3, so products 3 and 6 are the shortage.
            for (int registr : {1, 2})
                c.exec(QStringLiteral("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity) "
                                      "values(:F, :P, :D, :R, :Q)"),
                       {{QStringLiteral("F"), id}, {QStringLiteral("P"), i}, {QStringLiteral("D"), today},
                        {QStringLiteral("R"), registr}, {QStringLiteral("Q"), registr == 1 ? double(i * 3) : double(i % 3) - 1}});
        }
    }

    // The initializer runs before the constructor body although it stands below it, so the code
    // read there is not overwritten.
    int ttnCod = 0;

    // The frame stands alone, without a main window or a parent. ShowTTNInfo comes last, so
    // callers get a page with its waybill loaded and can call the click handlers at once.
    TEGAISTTNFrame *waybill(QSize size)
    {
        ensureDB();
        auto *f = new TEGAISTTNFrame(&egais);
        // In the program the page takes the main window's style; alone it needs its own.
        SetStyle(f);
        f->resize(size);
        f->show();
        f->ShowTTNInfo(ttnCod, nullptr);
        return f;
    }

    // Puts back the definition kept in def, so the name leads to the same database as in the
    // constructor. While the name is still registered it does nothing, so it can be called before
    // any window.
    void ensureDB() const
    {
        if (!db::ConnectionDefs::instance().contains(QStringLiteral("MIRVALT-EGAIS")))
            db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-EGAIS"), def);
    }

    // Builds and starts the main window. MonitorTickMs is set before Start, so the short interval
    // is in place when the window begins its work. The screens switch pages on the window they get
    // back, as its tabs exist only then.
    TEGAISMainForm *main(QSize size, QWidget *tab = nullptr)
    {
        ensureDB();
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
    // One seeded state serves the group: the functions that capture it keep it alive, and each
    // call builds a new window.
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
    // The tab of every stored document is there in expert mode only.
    add("egais_main_service", [state](QSize s) {
        // Switched on before main(), so the window is already built and started in expert mode.
        Options->SetExpertMode(true);
        auto *f = state->main(s);
        f->DocTypesTabControl->setCurrentWidget(f->AllDocsTabItem);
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
        // The drawer belongs to the rests, so their tab is made current first.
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
    add("egais_utm_frame_failure", [state](QSize s) {
        auto *f = state->main(s);
        f->ConnectNewUTM(false);
        // Read after ConnectNewUTM, the call that brings the frame up.
        TUTMConnectFrame *frame = f->UTMConnectFrame;
        // The failed state is put together by hand from log text, button and page, so the picture
        // does not depend on a real connection failing.
        frame->LogsMemo->setPlainText(QStringLiteral("Подключение к УТМ по адресу: http://192.168.1.20:8080\n"
                                                     "Нет связи с УТМ по адресу http://192.168.1.20:8080\n"
                                                     "Проверьте работу УТМ и соединение по сети"));
        frame->OflineButton->show();
        frame->ConnectTabControl->setCurrentWidget(frame->ConnectTabItem);
        return f;
    });
    add("egais_utm_frame_local", [state](QSize s) {
        auto *f = state->main(s);
        f->ConnectNewUTM(false);
        TUTMConnectFrame *frame = f->UTMConnectFrame;
        frame->TimerCounterLabel->setText(QStringLiteral("30 сек."));
        frame->ConnectTabControl->setCurrentWidget(frame->LocalConnectTabItem);
        return f;
    });
    add("egais_mark_check", [](QSize s) {
        auto *f = new TEGAISCheckMarkInfoForm;
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_options", [state](QSize s) {
        // This form does not go through main(), so the definition has to be checked here.
        state->ensureDB();
        auto *f = new TEGAISOptionsForm(state->egais);
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_options_egais", [state](QSize s) {
        state->ensureDB();
        auto *f = new TEGAISOptionsForm(state->egais);
        f->ShowEGAISPage();
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_by_number", [state](QSize s) {
        state->ensureDB();
        auto *f = new TEGAISAddDocForm(state->egais);
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_by_number_result", [state](QSize s) {
        state->ensureDB();
        auto *f = new TEGAISAddDocForm(state->egais);
        f->MainTabControl->setCurrentWidget(f->ResultTabItem);
        // Ready text with one success and one failure; this screen sends nothing.
        f->ResultMemo->setPlainText(QStringLiteral("ТТН № TTN-123 Успешно отправлен \nТТН № TTN-456 Ошибка отправки документа в ЕГАИС! Нет связи с УТМ"));
        f->show();
        f->resize(s);
        return f;
    });
    add("egais_ttn_main", [state](QSize s) { return state->waybill(s); });
    add("egais_ttn_rows", [state](QSize s) {
        auto *f = state->waybill(s);
        // The handler is called in place of a user's click. The screens for a row, the marks and
        // the panel take this same step first, to get to the rows.
        f->ContentListBoxItemClick();
        return f;
    });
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
        // The row is chosen before the marks button is pressed, since the marks shown are those of
        // a chosen row. item() counts from 0.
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
        // Passed in as if a scanner had read it. Thirteen digits match none of the marks saved for
        // the waybill, which start with 22N.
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
        // The form is handed nothing, so it can find the database only by a registered name.
        state->ensureDB();
        auto *f = new TWhiteFSRARIDListForm;
        f->resize(s);
        f->show();
        return f;
    });
    return state;
}
