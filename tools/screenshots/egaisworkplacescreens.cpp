// The EGAIS workplace's secondary screens: the rests screen's four pages, the
// reference books with a card and their pickers, the document picker and the
// document information pages.
#include "screenregistry.h"

#include "core/critical.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisselectdocform.h"
#include "egais/workplace/ui/egaisspravform.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Builds the rests reply that the constructor below saves as a document and from which this
// group's products and parties come. date goes in as given, so the caller has to format it for
// XML.
QString RestsReply(const QString &date)
{
    const QString ns = EgaisNamespace(QStringLiteral("WB_DOC_SINGLE_01"));
    // The four positions hold 12, 9, 6 and 3 pieces in parties FB-0000010000 to FB-0000010003.
    // Three names serve four positions: i = 3 wraps round to names[0], and replace() gives it the
    // first product's alcohol code as well, so that product has parties of 12 and 3. The other
    // positions do not hold the code searched for and pass through replace() unchanged.
    QString positions;
    const char *names[] = {"Вино столовое красное сухое \"Долина\"", "Водка \"Северная\"", "Коньяк пятилетний"};
    // The first product lies in two parties.
    for (int i = 0; i < 4; ++i)
        positions += QStringLiteral("<rst:StockPosition><rst:Quantity>%1</rst:Quantity><rst:InformF1RegId>FA-00000%2</rst:InformF1RegId>"
                                    "<rst:InformF2RegId>FB-00000%2</rst:InformF2RegId><rst:Product><p:UnitType>Packed</p:UnitType>"
                                    "<p:FullName>%3</p:FullName><p:AlcCode>01000000000000%2</p:AlcCode><p:Capacity>0.75</p:Capacity>"
                                    "<p:AlcVolume>40</p:AlcVolume><p:ProductVCode>200</p:ProductVCode><p:Producer><o:UL>"
                                    "<o:ClientRegId>010000000777</o:ClientRegId><o:FullName>АО \"Винзавод\"</o:FullName>"
                                    "<o:address><o:Country>643</o:Country><o:RegionCode>77</o:RegionCode></o:address></o:UL>"
                                    "</p:Producer></rst:Product></rst:StockPosition>")
                         .arg(12 - 3 * i)
                         .arg(10000 + i)
                         .arg(QString::fromUtf8(names[i % 3]))
                         .replace(QStringLiteral("<p:AlcCode>0100000000000010003</p:AlcCode>"),
                                  QStringLiteral("<p:AlcCode>0100000000000010000</p:AlcCode>"));
    // One arg() call takes all six values, so the long positions text is not searched for places
    // again.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:p=\"%3\" "
                          "xmlns:o=\"%4\" Version=\"1.0\"><ns:Document><ns:ReplyRests_v2><rst:RestsDate>%5</rst:RestsDate>"
                          "<rst:Products>%6</rst:Products></ns:ReplyRests_v2></ns:Document></ns:Documents>\n")
        .arg(ns, EgaisNamespace(QStringLiteral("ReplyRests_v2")), EgaisNamespace(QStringLiteral("ProductRef_v2")),
             EgaisNamespace(QStringLiteral("ClientRef_v2")), date, positions);
}

// Keeps the data behind the secondary screens: a stock of three products in four parties and an
// act over two of them. The constructor saves both and keeps the codes of the first product and of
// the act, by which the screens ask for them later; shown() is the shared last step that opens a
// prepared form at the wanted size. The data is saved once for the whole group, not anew for each
// screen.
struct WorkplaceScreens {
    TEGAIS egais;
    int productCod = 0;
    int actCod = 0;

    WorkplaceScreens()
    {
        if (!Critical)
            Critical = new TCritical;
        // A demo UTM: the screens ask no peer.
        egais.UTM().Demo = true;
        egais.UTM().host = QStringLiteral("127.0.0.1");
        egais.UTM().port = 1;
        egais.UTM().fFSRARID = QStringLiteral("030000123456");
        const QString id = egais.FSRARID();
        TDBEGAISDataModule &db = egais.DBDataModule();
        const QDateTime day(QDate(2024, 3, 5), QTime(14, 7, 9));
        // productCod is set midway and actCod last, so an exception can leave one or both at 0;
        // the screens are registered either way.
        try {
            TEGAISRests reply;
            reply.DocType = 5;
            reply.FSRARID = id;
            reply.Adres = QStringLiteral("opt/out/ReplyRests_v2/screens");
            reply.XML = RestsReply(day.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
            // Saved first: the LoadProduct calls below look products up by alcohol code, and this
            // reply is what brings them in.
            db.SaveDoc(id, reply, false);
            db.SavePartyStatus(QStringLiteral("FB-0000010000"), true);
            db.SavePartyStatus(QStringLiteral("FB-0000010001"), false);
            TEGAISProduct p;
            db.LoadProduct(QStringLiteral("0100000000000010000"), p);
            productCod = p.Cod;

            TEGAISRests act;
            act.DocType = 11;
            act.FSRARID = id;
            act.DocNum = QStringLiteral("17");
            act.DocDate = day;
            act.OperationType = QStringLiteral("Пересортица");
            act.replyId = QStringLiteral("R-ACT-17");
            act.Adres = QStringLiteral("opt/in/ActWriteOff_v3/17");
            // Row 0 takes 2 of the first product from party FB-0000010000 and row 1 takes 3 of the
            // second from FB-0000010001, within the 12 and 9 that the reply puts there.
            for (int i = 0; i < 2; ++i) {
                act.Rows.push_back(std::make_unique<TEGAISRow>());
                TEGAISRow &row = *act.Rows.back();
                row.Identity = QString::number(i + 1);
                row.Quantity = 2 + i;
                db.LoadProduct(QStringLiteral("01000000000000%1").arg(10000 + i), row.Product);
                row.Product.Producer.AdresRegionCode = QStringLiteral("77");
                row.BRegID = QStringLiteral("FB-00000%1").arg(10000 + i);
                // The first of the 31 tail letters is swapped for the row's digit, so the four
                // marks differ: row 1 with B ends in a 1 and thirty letters B.
                for (QChar tail : {u'A', u'B'})
                    row.AddMark(QStringLiteral("22N0000000000001234000010101234567890") + QString(31, tail).replace(0, 1, QChar(u'0' + i)),
                                false, QDateTime(), QString());
            }
            // Made once the rows are complete and before the act is saved, so that the stored XML
            // speaks of the same rows.
            act.XML = egais.XMLDataModule().CreateActWriteOff(id, act);
            db.SaveDoc(id, act, false);
            actCod = act.Cod;
        } catch (const std::exception &) {
        }
    }

    // A template, so that the caller keeps the exact form type. The size is set after show(), so
    // it wins over a size the form may take on opening.
    template <class Form> Form *shown(Form *f, QSize s)
    {
        f->show();
        f->resize(s);
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(egaisworkplace)
{
    auto state = std::make_shared<WorkplaceScreens>();
    add("egais_rests_registers", [state](QSize s) {
        auto *f = new TEGAISRestsForm(state->egais);
        f->PrepareRests(state->productCod, {}, {}, 0);
        return state->shown(f, s);
    });
    add("egais_rests_info", [state](QSize s) {
        auto *f = new TEGAISRestsForm(state->egais);
        // The party and the quantity agree with the first position of RestsReply(): 12 pieces in
        // FB-0000010000. The screen before this one names no party.
        f->PrepareRests(state->productCod, QStringLiteral("FA-0000010000"), QStringLiteral("FB-0000010000"), 12);
        return state->shown(f, s);
    });
    add("egais_rests_parties", [state](QSize s) {
        auto *f = new TEGAISRestsForm(state->egais);
        f->PrepareParties();
        return state->shown(f, s);
    });
    // The help of "Загрузить марки": a message whose longest word is a line's format.
    add("egais_rests_parties_help", [state](QSize s) {
        auto *f = new TEGAISRestsForm(state->egais);
        f->PrepareParties();
        // Kept so that the rests form is what the screen returns; the message only has that form
        // as its parent and opens after it is shown.
        QWidget *shown = state->shown(f, s);
        (new TMessageDialogForm(QStringLiteral("Загрузка марок делается из текстового файла CSV. Каждая строка: "
                                               "МАРКА;АЛКОКОД;СПРАВКА Б"),
                                false, f, TProc()))
            ->Show();
        return shown;
    });
    add("egais_rests_marks", [state](QSize s) {
        auto *f = new TEGAISRestsForm(state->egais);
        f->PrepareParties();
        f->MainTabControl->setCurrentWidget(f->MarkTabItem);
        // This is the party to which row 0 of the saved act gives two marks.
        f->ShowPartyMarks(QStringLiteral("FB-0000010000"));
        return state->shown(f, s);
    });
    for (const char *tab : {"requests", "products", "partners"}) {
        // tab points to a string literal, so the copied pointer is still good when the function
        // runs after the loop.
        add(QStringLiteral("egais_sprav_") + QLatin1String(tab), [state, tab](QSize s) {
            auto *f = new TEGAISSpravForm(&state->egais);
            const QString t = QLatin1String(tab);
            f->SpravTabControl->setCurrentWidget(t == "products" ? f->ProductTabItem : t == "partners" ? f->ContragentsTabItem : f->NewTabItem);
            return state->shown(f, s);
        });
    }
    add("egais_sprav_card", [state](QSize s) {
        auto *f = new TEGAISSpravForm(&state->egais);
        f->SpravTabControl->setCurrentWidget(f->ProductTabItem);
        // The list can be empty if seeding failed; the page is then shown without a card.
        if (f->ProductListView->count() > 0)
            f->ProductListViewItemClick(f->ProductListView->item(0));
        return state->shown(f, s);
    });
    add("egais_sprav_product_picker", [state](QSize s) {
        auto *f = new TEGAISSpravForm(&state->egais);
        // The picker is the same form with the other book's tab hidden and the bottom panel shown.
        // setTabVisible takes a position, hence indexOf.
        f->SpravTabControl->setTabVisible(f->SpravTabControl->indexOf(f->ContragentsTabItem), false);
        f->SpravTabControl->setCurrentWidget(f->ProductTabItem);
        f->BottomPanel->show();
        return state->shown(f, s);
    });
    add("egais_sprav_partner_picker", [state](QSize s) {
        auto *f = new TEGAISSpravForm(&state->egais);
        f->SpravTabControl->setTabVisible(f->SpravTabControl->indexOf(f->ProductTabItem), false);
        f->SpravTabControl->setCurrentWidget(f->ContragentsTabItem);
        f->BottomPanel->show();
        return state->shown(f, s);
    });
    add("egais_select_doc", [state](QSize s) {
        auto *f = new TEGAISSelectDocForm(state->egais);
        f->FillDocList(TEGAISSelectDocForm::AllKinds);
        return state->shown(f, s);
    });
    add("egais_doc_info", [state](QSize s) {
        auto *f = new TEGAISDocInfoForm(state->egais);
        f->LoadDocInfo(state->actCod);
        return state->shown(f, s);
    });
    add("egais_doc_info_xml", [state](QSize s) {
        auto *f = new TEGAISDocInfoForm(state->egais);
        f->LoadDocInfo(state->actCod);
        // Pressed after LoadDocInfo, as the XML shown is that of the loaded document.
        f->XMLButtonClick();
        return state->shown(f, s);
    });
    add("egais_doc_info_marks", [state](QSize s) {
        auto *f = new TEGAISDocInfoForm(state->egais);
        f->LoadDocInfo(state->actCod);
        if (f->RowsListView->count() > 0)
            f->RowsListViewItemClick(f->RowsListView->item(0));
        return state->shown(f, s);
    });
    // The act editor: its pages and the row editor of each field set.
    const auto actEditor = [state](int kind) {
        auto *f = new TEGAISRestsAddForm(nullptr, state->egais);
        // doc ends with this lambda, so Prepare has to take what it needs during the call; the
        // screens below reach the row through f->Rests().
        TEGAISRests doc;
        doc.DocType = kind;
        auto row = std::make_unique<TEGAISRow>();
        state->egais.DBDataModule().LoadProduct(state->productCod, row->Product);
        row->Quantity = 2;
        row->Price = Currency::fromString("350");
        // Both codes are those of the first position in RestsReply(), so the row names a party
        // that is in stock.
        row->ARegID = QStringLiteral("FA-0000010000");
        row->BRegID = QStringLiteral("FB-0000010000");
        row->AddMark(QStringLiteral("22N0000000000000000000001"), true, QDateTime(), QString());
        doc.Rows.push_back(std::move(row));
        f->Prepare(&doc, false);
        return f;
    };
    add("egais_act_kinds", [state](QSize s) {
        auto *f = new TEGAISRestsAddForm(nullptr, state->egais);
        // There is no document to edit here, so the editor starts at the choice of a kind.
        f->Prepare(nullptr, true);
        return state->shown(f, s);
    });
    add("egais_act_rows", [state, actEditor](QSize s) { return state->shown(actEditor(11), s); });
    for (int kind : {11, 13, 14, 18}) {
        add(QStringLiteral("egais_act_row_%1").arg(kind), [state, actEditor, kind](QSize s) {
            TEGAISRestsAddForm *f = actEditor(kind);
            // A plain pointer to a row that the form's own document holds. It is set before
            // ShowRowInfo(), which fills the page from the selected row; front() relies on the one
            // row that actEditor puts in.
            f->Doc().SelectedRow = f->Rests().Rows.front().get();
            f->SetPage(f->RowInfoTabItem);
            f->ShowRowInfo();
            return state->shown(f, s);
        });
    }
    add("egais_act_marks", [state, actEditor](QSize s) {
        TEGAISRestsAddForm *f = actEditor(19);
        f->Doc().SelectedRow = f->Rests().Rows.front().get();
        f->SetPage(f->MarkTabItem);
        f->ShowMarks();
        return state->shown(f, s);
    });
    add("egais_act_header", [state, actEditor](QSize s) {
        TEGAISRestsAddForm *f = actEditor(18);
        // The waybill screen below makes the same click; the kind, 18 here and 14 there, is the
        // difference between the two.
        f->SendEgaisButtonClick();
        return state->shown(f, s);
    });
    add("egais_act_waybill", [state, actEditor](QSize s) {
        TEGAISRestsAddForm *f = actEditor(14);
        f->SendEgaisButtonClick();
        return state->shown(f, s);
    });
    add("egais_act_load_rests", [state, actEditor](QSize s) {
        TEGAISRestsAddForm *f = actEditor(11);
        f->ShowAddRestsPage();
        return state->shown(f, s);
    });
    return state;
}
