// The EDI screens: the main screen's tabs, drawer, menu and info bar, every
// page of the waybill screen with the mark check panel, the registration and
// the settings, over an EDI database of the tool's own and an operator that
// answers at once without a network.
#include "screenregistry.h"

#include "backoffice/restdoc.h"
#include "core/db/connectiondefs.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/ui/edimainform.h"
#include "edi/ui/edioptionsform.h"
#include "edi/ui/ediregisterform.h"
#include "edi/ui/editttnform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>

namespace {

// Deferred deletions need sending by hand because processEvents() passes over them; three rounds
// also cover events that the first ones post.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Ties the data together: the certificate, the stored user settings and the packets use it, and
// the buyer in the waybill text carries the same number.
const QString OwnINN = QStringLiteral("7701234567");

// Answers every overridden request with success and without any network traffic, so the main
// screen's start routine can run to its end.
class QuietOperator : public TEDIMain {
public:
    bool GetLicenseInfo(TEDIUserInfo &info) override
    {
        // The same identifier stands as the recipient in the waybill text.
        info.EDIID = QStringLiteral("2BE-9f1c2e7a0b4d4c1e");
        info.TarifActive = true;
        info.TarifName = QStringLiteral("Базовый");
        info.DocLimit = 500;
        info.DocBalance = 312;
        return true;
    }
    bool FindContragent(const QString &, const QString &, TEDIUserInfo &) override { return true; }
    // The document requests report success and leave the list as it came, so no packets arrive
    // beyond those that use() stores.
    bool GetIncomingDocs(const TEDIRequestDocsFilter &, TEDIPacketList &) override { return true; }
    bool GetOutgoingDocs(const TEDIRequestDocsFilter &, TEDIPacketList &) override { return true; }
    bool GetDocs(TEDIPacketType, TEDIRequestDocsFilter, TEDIPacketList &) override { return true; }
    bool GetUnsignedEvents(TEDIPacketType, TEDIPacketList &) override { return true; }
};

// A certificate service that has its certificate data from construction on, so the screens find an
// owner without a key being present.
class ToolCert : public TCertService {
public:
    ToolCert()
    {
        TCertInfo i;
        i.INN = OwnINN;
        i.Name = QStringLiteral("ООО \"Ромашка\"");
        i.LastName = QStringLiteral("Иванов");
        i.FirstName = QStringLiteral("Иван");
        i.email = QStringLiteral("shop@example.test");
        SetCertInfo(i);
    }
    QString SelectedSertificateInfo() override { return QStringLiteral("ООО \"Ромашка\", ИНН 7701234567"); }
};

// The sums are consistent: 3 x 89.5 = 268.5, 12 x 54 = 648 and 2.35 x 720 = 1692, together 2608.5,
// the total of packet W-1207. Only the first row has marks, three for a quantity of 3, and the
// mark screens send two of them. Keep these in step when changing the text.
const char *const Waybill =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"F1\"><СвУчДокОбор ИдОтпр=\"2BE-SUPPLIER\" "
    "ИдПол=\"2BE-9f1c2e7a0b4d4c1e\"/><Документ><СвСчФакт НомерСчФ=\"УТ-1207\" ДатаСчФ=\"05.03.2024\">"
    "<СвПрод><ИдСв><СвЮЛУч НаимОрг=\"ООО &quot;Молочный двор&quot;\" ИННЮЛ=\"5000000002\"/></ИдСв></СвПрод>"
    "<ГрузОт><ГрузОтпр><Адрес><АдрРФ Индекс=\"141000\" Город=\"Мытищи\" Улица=\"Заводская\" Дом=\"4\"/></Адрес></ГрузОтпр></ГрузОт>"
    "<ГрузПолуч><Адрес><АдрРФ Индекс=\"101000\" Город=\"Москва\" Улица=\"Тверская\" Дом=\"7\"/></Адрес></ГрузПолуч>"
    "<СвПокуп><ИдСв><СвЮЛУч НаимОрг=\"ООО &quot;Ромашка&quot;\" ИННЮЛ=\"7701234567\"/></ИдСв></СвПокуп></СвСчФакт>"
    "<ТаблСчФакт><СведТов НаимТов=\"Молоко пастеризованное 3,2% 930 мл\" КолТов=\"3\" ЦенаТов=\"89.5\" СтТовУчНал=\"268.5\">"
    "<ДопСведТов><НомСредИдентТов><КИЗ>0104601234567893215Qbag!</КИЗ><КИЗ>0104601234567893215Zx9_2</КИЗ>"
    "<КИЗ>0104601234567893215Rt7%3</КИЗ></НомСредИдентТов></ДопСведТов></СведТов>"
    "<СведТов НаимТов=\"Хлеб бородинский нарезка\" КолТов=\"12\" ЦенаТов=\"54\" СтТовУчНал=\"648\"/>"
    "<СведТов НаимТов=\"Сыр российский весовой\" КолТов=\"2.35\" ЦенаТов=\"720\" СтТовУчНал=\"1692\"/>"
    "</ТаблСчФакт></Документ></Файл>";

// Shared state of all the EDI screens. It installs the operator maker and the certificate for the
// whole process and takes them back when it is destroyed.
struct EDIScreens {
    explicit EDIScreens(const QString &dataDir) : file(QDir(dataDir).filePath(QStringLiteral("EDIDB.db")))
    {
        // Installed before use() and before any form exists, so every operator made from here on
        // is the quiet one, whichever kind is asked for.
        SetEDIOperatorMaker([](TEDIOperator) { return std::make_unique<QuietOperator>(); });
        use();
    }
    ~EDIScreens()
    {
        SetEDIOperatorMaker(nullptr);
        // CertService points at the member cert, so it is cleared in the body, before that member
        // is destroyed.
        CertService = nullptr;
    }
    // The tool renews its databases and settings between runs: each screen puts its own back.
    void use()
    {
        // use() runs for every screen, so the definition is added only when it is missing.
        if (!db::ConnectionDefs::instance().contains(QStringLiteral("MIRVALT-EDI")))
            db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-EDI"), db::ConnectionDef::sqlite(file));
        CertService = &cert;
        Options->SetCryptoKeyType(-1);
        Options->SetEDIOperator(opPlatforma);
        TEDIUserInfo info;
        // The stored record is loaded before the fields are changed, so settings not named here
        // are written back as they were.
        Options->LoadEDIUserInfo(OwnINN, info);
        info.ID = OwnINN;
        info.state = QStringLiteral("77");
        info.LastName = QStringLiteral("Иванов");
        info.registered = true;
        Options->SaveEDIUserInfo(info);
        TEDIDBDataModule edi;
        edi.ConnnectDB(true);
        db::Query q = edi.CreateQuery(QStringLiteral("select count(*) from EDIPackets"));
        // With packets already stored only the waybill's code is looked up again, since waybillCod
        // starts at 0 in a new object and the database may have been renewed.
        if (q.next() && q[0].toInt() > 0) {
            q.close();
            db::Query w = edi.CreateQuery(QStringLiteral("select Cod from EDIPackets where id = 'W-1207'"));
            if (w.next())
                waybillCod = w[0].toInt();
            return;
        }
        // An unfinished select keeps a read lock in SQLite, so the count query is closed before
        // the packets are written.
        q.close();
        // Three incoming packets and one outgoing. W-1150 is the sparse case, with no number, an
        // unknown document type and a zero total.
        const struct {
            const char *id, *number;
            TEDIDocStatus status;
            TEDIPacketType type;
            TEDIDocType kind;
            const char *total;
            int day;
        } packets[] = {
            {"W-1207", "УТ-1207", edsDelivered_need_Sign, edtIncomming, UPD_500, "2608.5", 5},
            {"W-1188", "УТ-1188", edsSeen_need_Sign, edtIncomming, UPD_500, "14350", 4},
            {"W-1150", "", edsDelivered_need_Sign, edtIncomming, ediUnknown, "0", 3},
            {"O-77", "77", edsSended, edtOutgoing, UPD_500, "5120.4", 2},
        };
        for (const auto &p : packets) {
            TEDIPacket packet;
            packet.id = QString::fromLatin1(p.id);
            packet.INN = OwnINN;
            packet.DocNumber = QString::fromUtf8(p.number);
            packet.DocDate = QDateTime(QDate(2024, 3, p.day), QTime(10, 0));
            packet.created_at = packet.DocDate;
            packet.modified_at = packet.DocDate;
            packet.DocStatus = p.status;
            packet.PacketType = p.type;
            packet.DocType = p.kind;
            packet.EDIOperator = opPlatforma;
            // The totals are kept as text and converted directly, without passing through a
            // double.
            packet.total_price = Currency::fromString(QString::fromLatin1(p.total));
            // All four packets carry the same waybill text; the waybill screens open only W-1207,
            // whose number and total match it.
            packet.Content = QString::fromUtf8(Waybill);
            packet.Contragent.FullName = QStringLiteral("ООО \"Молочный двор\"");
            packet.Contragent.INN = QStringLiteral("5000000002");
            auto doc = std::make_unique<TEDIDoc>();
            // Each packet gets one document with an id derived from its own, for example W-1207-1,
            // and with the same number, date and status.
            doc->id = packet.id + QStringLiteral("-1");
            doc->DocType = p.kind;
            doc->DocNumber = packet.DocNumber;
            doc->DocDate = packet.DocDate;
            doc->processed_at = packet.DocDate.addSecs(3600);
            doc->DocStatus = p.status;
            packet.Documents.push_back(std::move(doc));
            edi.SavePacket(packet);
            // The code is read back after the save, because the waybill screens load the packet by
            // it.
            if (packet.id == QStringLiteral("W-1207"))
                waybillCod = packet.Cod;
        }
    }

    // Returns the main form once its start routine is over; the other main screens begin here and
    // then change one thing.
    TEDIMainForm *main(QSize s)
    {
        use();
        auto *f = new TEDIMainForm;
        f->resize(s);
        f->show();
        // Limits the wait to ten seconds, so a pass that does not finish delays the picture but
        // cannot hang the tool.
        QElapsedTimer t;
        t.start();
        // The start routine and its pass end before the picture.
        while ((f->IDLabel->text() == QStringLiteral("id=") || TEDIMainForm::PassRunning()) && t.elapsed() < 10000) {
            // The form's work needs this thread's events to move on, so they are handled for up to
            // 20 ms at a time; the short sleep keeps the loop from taking a whole processor core.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        settle();
        return f;
    }

    // Opens the waybill on its first page. use() comes first because it sets waybillCod, which
    // LoadTTN() needs.
    TEDITTNForm *ttn(QSize s)
    {
        use();
        // The form works on this module, so it is a member that lives on after the call, and one
        // module serves all the waybill screens. The connection is made anew each time, as the
        // databases may have been renewed in between.
        if (!db)
            db = std::make_unique<TEDIDBDataModule>();
        db->ConnnectDB(false);
        auto *f = new TEDITTNForm(*db);
        f->resize(s);
        f->LoadTTN(waybillCod);
        f->show();
        settle();
        return f;
    }

    QString file;
    ToolCert cert;
    int waybillCod = 0;
    std::unique_ptr<TEDIDBDataModule> db;
};

} // namespace

MIRVALT_SCREENS(edi)
{
    // The constructor calls use(), so the database is opened and filled at registration, before
    // the first screen is drawn.
    auto state = std::make_shared<EDIScreens>(ctx.dataDir);
    add(QStringLiteral("edi_main_incoming"), [state](QSize s) { return state->main(s); });
    add(QStringLiteral("edi_main_outgoing"), [state](QSize s) {
        TEDIMainForm *f = state->main(s);
        f->DocsTabControl->setCurrentWidget(f->OutgoingTabItem);
        settle();
        return f;
    });
    add(QStringLiteral("edi_main_drawer"), [state](QSize s) {
        TEDIMainForm *f = state->main(s);
        // The filter is changed before the drawer opens, so the picture shows both.
        f->IncomingFilterComboBox->setCurrentIndex(3);
        f->OperationsButton->click();
        settle();
        return f;
    });
    add(QStringLiteral("edi_main_menu"), [state](QSize s) {
        TEDIMainForm *f = state->main(s);
        f->MenuButton->click();
        settle();
        return f;
    });
    add(QStringLiteral("edi_main_infobar"), [state](QSize s) {
        TEDIMainForm *f = state->main(s);
        // The bar is shown directly, with no operation behind it, so nothing takes it down before
        // the picture.
        f->ShowIndicator(QStringLiteral("Получение обновлений входящих документов"));
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_main"), [state](QSize s) { return state->ttn(s); });
    add(QStringLiteral("edi_ttn_rows"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowRows();
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_row"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowRows();
        // Row indexes start at 0; the first row of the waybill text is the milk, the one with
        // marks.
        f->OpenRow(0);
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_marks"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowRows();
        f->OpenRow(0);
        // Feeds in the second mark of the milk row as if it had been scanned while that row is
        // open. The panel this brings up is left again before the row's marks are shown.
        f->onReceiveData(QStringLiteral("0104601234567893215Zx9_2"));
        f->BackButtonClick();   // the panel
        f->ShowRowMarks();
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_check"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowRows();
        // Here the mark arrives while the list of rows is shown and no row has been opened; the
        // check panel stays up for the picture.
        f->onReceiveData(QStringLiteral("0104601234567893215Qbag!"));
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_decision"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowDecision();
        // click() is used because it also emits clicked(), which setChecked() does not.
        f->CorrectionRadio->click();
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_history"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowHistory();
        settle();
        return f;
    });
    add(QStringLiteral("edi_ttn_content"), [state](QSize s) {
        TEDITTNForm *f = state->ttn(s);
        f->ShowContent();
        settle();
        return f;
    });
    add(QStringLiteral("edi_register"), [state](QSize s) {
        // This screen does not go through main() or ttn(), so it restores the databases and
        // settings itself.
        state->use();
        auto *f = new TEDIRegisterForm;
        f->resize(s);
        f->show();
        settle();
        return f;
    });
    add(QStringLiteral("edi_options"), [state](QSize s) {
        state->use();
        auto *f = new TEDIOptionsForm;
        // Set before the form is shown, and equal to the key under which use() saved the user's
        // settings.
        f->INN = OwnINN;
        f->resize(s);
        f->show();
        settle();
        return f;
    });
    // Returned as well as captured, so the operator maker and the certificate stay installed as
    // long as the caller or a registered screen holds the state.
    return state;
}
