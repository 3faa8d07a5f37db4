// The pass of the longest real values (mirvalt_screenshots --values long):
// the screens with their fields filled to the limits a shop reaches. Excise
// marks of 150 and 68 characters in the sale screen's mark prompts and in the
// scan panels of the waybill page and the act editor, product names of 128
// and 250 characters, an organisation name and address of about 190
// characters on the register menu and the EGAIS window's header, a long file
// path in a message, a receipt of ten rows. Beside the common checks: the
// sale window stays within the screen while a long mark is shown and goes
// back to its size once the prompt closes, and the menu's tiles stay in view.
#include "screenregistry.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/ui/kassaspravform.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/cornerbutton.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformalcomarkframe.h"
#include "sale/ui/kassaformproductframe.h"
#include "sale/ui/kassastartform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Words repeated up to exactly the length.
QString filled(const QString &words, int length)
{
    QString text;
    while (text.size() < length)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words;
    return text.left(length).trimmed().leftJustified(length, QLatin1Char('.'));
}

QString productName(int length)
{
    return filled(QStringLiteral("Вино игристое розовое брют «Шато Мирвальт Гран Резерв Экстра», выдержка в дубовых "
                                 "бочках, Краснодарский край, Анапа, 0,75 л, стеклянная бутылка, подарочная упаковка"),
                  length);
}

// An excise mark of 150 characters (today's form) and of 68 (the older one).
QString alcoMark150()
{
    return QStringLiteral("236303714937391018001") + QStringLiteral("7HKQ4ZJ2Y0W9L3XB5C8D1EFGNMPRSTUV").repeated(5).left(129);
}

QString alcoMark68()
{
    return QStringLiteral("22N") + QString(20, QLatin1Char('0')) + QStringLiteral("1123") + QStringLiteral("0123456789")
           + QString(31, QLatin1Char('B'));
}

// A code of 150 characters that is no excise mark: the prompt refuses it and quotes it whole.
QString refusedCode150()
{
    return QStringLiteral("22N") + QString(147, QLatin1Char('A'));
}

// A marking code of 150 characters (goods, serial, check and crypto tail).
QString markingCode150()
{
    return QStringLiteral("0104601234567893215XAMPLE1234") + QString(QChar(0x1D)) + QStringLiteral("91EE06")
           + QString(QChar(0x1D)) + QStringLiteral("92")
           + QStringLiteral("dGVzdGNyeXB0b3RhaWxvZm1hcmtpbmdjb2Rl").repeated(4).left(150 - 39);
}

QString organisationName()
{
    return filled(QStringLiteral("Общество с ограниченной ответственностью «Торговый дом Северная звезда — сеть магазинов "
                                 "разливных напитков и продуктов у дома» (филиал № 12)"),
                  190);
}

QString organisationAddress()
{
    return filled(QStringLiteral("Российская Федерация, 170100, Тверская область, городской округ город Тверь, "
                                 "Центральный район, улица Советская, дом 12, строение 3, помещение IV, комната 17"),
                  190);
}

QString longPath()
{
    return QStringLiteral("/home/kassa/.local/share/mirvalt/Обмен/Выгрузка/ООО_Торговый_дом_Северная_звезда/2026-12-28/"
                          "Отчёт_о_продажах_за_смену_№_1254_касса_0128394756_с_возвратами_и_коррекциями.csv");
}

QRect screenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Typed as a keyboard-mode scanner sends it.
void typeInto(QWidget *form, const QString &text, bool enter)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form, &press);
    }
    if (enter) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form, &press);
    }
    settle();
}

struct LongSale {
    std::unique_ptr<TInstalledKassaCheckStore> store;
    QStringList receipt;   // ten rows' barcodes
    QString alco, shoes, noPrice;

    void ensureGoods()
    {
        if (!store)
            store = std::make_unique<TInstalledKassaCheckStore>(DBKassaDataModule);
        TProduct probe;
        if (!receipt.isEmpty() && DBKassaDataModule->FindByBarcode(receipt.last(), probe)
            && DBKassaDataModule->FindByBarcode(noPrice, probe))
            return;
        receipt.clear();
        auto save = [](const QString &name, const char *price, TProductTypes type, const QString &code) {
            TProduct p;
            p.ShortName = p.FullName = name;
            if (price)
                p.Price = Currency::fromString(QLatin1String(price));
            p.SetProductType(type);
            p.AddBarcode(code);
            DBKassaDataModule->SaveProduct(p, false);
            return code;
        };
        const int lengths[] = {250, 128, 40, 250, 128, 24, 250, 128, 60, 250};
        for (int i = 0; i < 10; ++i)
            receipt << save(productName(lengths[i]) + QString::number(i), "1290.00", ptNotAlcohol,
                            MakeEAN13(470, 9000 + i));
        alco = save(productName(250), "1290.00", ptAlcohol, MakeEAN13(470, 9100));
        TProduct marked;
        marked.ShortName = marked.FullName = productName(128);
        marked.Price = Currency::fromString(QStringLiteral("4990.00"));
        marked.SetProductType(ptNotAlcohol);
        marked.SetMarkedType(mtFootWear);
        shoes = MakeEAN13(470, 9200);
        marked.AddBarcode(shoes);
        DBKassaDataModule->SaveProduct(marked, false);
        noPrice = save(productName(250), nullptr, ptNotAlcohol, MakeEAN13(470, 9300));
    }

    // The goods window, opened as the program opens it, with the card of the
    // 250-character alcohol open in it.
    QWidget *card(QSize size)
    {
        ensureGoods();
        TProduct p;
        if (!DBKassaDataModule->FindByBarcode(alco, p))
            return nullptr;
        auto *f = new TKassaSpravForm;
        SetStyle(f);
        f->resize(size);
        f->OpenCard(p.Cod);
        settle();
        return f;
    }

    // The sale screen with the ten-row receipt.
    TKassaForm *form(QSize size, bool show = false)
    {
        ensureGoods();
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(true);
        Options->SetCheckAlcoMRC(false);
        auto *f = new TKassaForm(*DBKassaDataModule);
        f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        SetStyle(f);
        f->resize(size);
        f->Sale().StartKassa();
        f->Sale().CancelCheck();
        for (const QString &code : receipt)
            f->onReceiveData(code);
        f->ShowClock(screenregistry::RegisterClock());
        if (show) {
            f->show();
            f->resize(size);
        }
        settle();
        return f;
    }

    // The excise-mark prompt of a bottle with a 250-character name: a
    // refused 150-character code quoted, then the mark typed in.
    TKassaForm *alcoMark(QSize size, const QString &mark)
    {
        TKassaForm *f = form(size);
        f->onReceiveData(alco);
        settle();
        typeInto(f, refusedCode150(), true);
        typeInto(f, mark, false);
        return f;
    }

    TKassaForm *markingMark(QSize size)
    {
        TKassaForm *f = form(size);
        f->onReceiveData(shoes);
        settle();
        typeInto(f, refusedCode150(), true);
        typeInto(f, markingCode150(), false);
        return f;
    }

    // The row editor of goods with no price and a 250-character name, a
    // refused code quoted in its message line.
    TKassaForm *rowEditor(QSize size)
    {
        TKassaForm *f = form(size);
        f->onReceiveData(noPrice);
        settle();
        if (f->ActiveFrame)
            f->ActiveFrame->ShowInformMessage(QStringLiteral("Считан некорректный код: ") + refusedCode150());
        settle();
        return f;
    }

    // The window as the program shows it: a 150-character mark on the
    // prompt keeps it within the screen, and once the prompt closes it has
    // its size again.
    TKassaForm *markAndBack(const QString &screen, QSize size)
    {
        TKassaForm *f = form(size, true);
        const QSize before = f->size();
        const QRect area = screenArea();
        f->onReceiveData(alco);
        settle();
        typeInto(f, alcoMark150(), false);
        if (f->width() > area.width() || f->minimumSizeHint().width() > area.width())
            screenregistry::Finding(QStringLiteral("%1: окно продажи с маркой из 150 знаков шириной %2 px "
                                                   "(наименьшая %3 px), шире экрана %4 px")
                                        .arg(screen)
                                        .arg(f->width())
                                        .arg(f->minimumSizeHint().width())
                                        .arg(area.width()));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f, &escape);
        settle();
        if (f->FramesTabShown())
            screenregistry::Finding(QStringLiteral("%1: запрос марки не закрылся по Esc").arg(screen));
        if (f->size() != before)
            screenregistry::Finding(QStringLiteral("%1: после запроса марки окно %2x%3, до него было %4x%5")
                                        .arg(screen)
                                        .arg(f->width())
                                        .arg(f->height())
                                        .arg(before.width())
                                        .arg(before.height()));
        return f;
    }
};

// The register menu with the shop's full name and address: every tile stays
// whole in the window, at a finger's height.
QWidget *menu(const QString &screen, QSize size)
{
    const bool users = Options->UseUsers();
    Options->SetUseUsers(false);
    Options->SetKassaName(organisationName());
    Options->SetKassaAdres(organisationAddress());
    auto *form = new TKassaStartForm;
    form->resize(size);
    form->show();
    settle();
    Options->SetUseUsers(users);
    const QList<TCornerButton *> &tiles = form->findChild<TButtonsMenuFrame *>()->Tiles();
    for (const TCornerButton *tile : tiles) {
        const QRect r(tile->mapTo(form, QPoint(0, 0)), tile->size());
        if (!tile->isVisible() || !form->rect().contains(r) || r.height() < 48)
            screenregistry::Finding(QStringLiteral("%1: плитка «%2» не видна целиком (%3,%4 %5x%6)")
                                        .arg(screen, tile->objectName())
                                        .arg(r.x())
                                        .arg(r.y())
                                        .arg(r.width())
                                        .arg(r.height()));
    }
    if (tiles.isEmpty())
        screenregistry::Finding(QStringLiteral("%1: в меню нет плиток").arg(screen));
    return form;
}

QWidget *pathMessage(QSize size)
{
    auto *form = new TBaseForm;
    form->setObjectName(QStringLiteral("ExchangeForm"));
    form->HeaderLabel->setText(QStringLiteral("Обмен"));
    form->resize(size);
    form->show();
    form->resize(size);
    settle();
    (new TMessageDialogForm(QStringLiteral("Не удалось записать файл ") + longPath(), false, form, TProc()))->Show();
    settle();
    return form;
}

// The EGAIS window and its pages over the tool's EGAIS database, the own
// firm with a long name and address.
struct LongEGAIS {
    TEGAIS egais;
    db::ConnectionDef def;

    LongEGAIS()
    {
        if (!Critical)
            Critical = new TCritical;
        Options->SetCheckUTMOnStart(false);
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        egais.UTM().Demo = true;   // no peer asked
        egais.UTM().host = QStringLiteral("127.0.0.1");
        egais.UTM().port = 1;
        egais.UTM().fFSRARID = QStringLiteral("030000123456");
        def = db::ConnectionDefs::instance().contains(QStringLiteral("MIRVALT-EGAIS"))
                  ? db::ConnectionDefs::instance().get(QStringLiteral("MIRVALT-EGAIS"))
                  : db::ConnectionDef::sqlite(QDir(Options->BaseDir).filePath(QStringLiteral("EgaisDB.db")));
        ensureDB();
        try {
            TEGAISContragent firm;
            firm.ClientRegId = egais.UTM().fsrarID();
            firm.ShortName = firm.FullName = organisationName();
            firm.AdresDescription = organisationAddress();
            firm.INN = QStringLiteral("6950000001");
            firm.KPP = QStringLiteral("695001001");
            firm.VersionWB = QStringLiteral("WayBill_v4");
            egais.DBDataModule().SaveContragent(firm, true);
        } catch (const std::exception &) {
        }
    }

    void ensureDB() const
    {
        if (!db::ConnectionDefs::instance().contains(QStringLiteral("MIRVALT-EGAIS")))
            db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-EGAIS"), def);
    }

    QWidget *main(QSize size)
    {
        ensureDB();
        auto *f = new TEGAISMainForm(&egais);
        f->MonitorTickMs = 200;
        f->Start(false);
        f->resize(size);
        f->ShowIndicator(QStringLiteral("Документ записан в файл ") + longPath());
        return f;
    }

    // A waybill from a supplier with a long name and addresses, its rows of
    // goods with 250-character names and their marks.
    int waybillCod()
    {
        TDBEGAISDataModule schema;
        try {
            schema.ConnectDB(true);
            const QString regId = QStringLiteral("TTN-LONG-0001");
            auto find = [&] {
                return schema.CreateQuery(QStringLiteral("select Cod from TTN where RegID = :R"))
                    .bind("R", regId)
                    .scalar()
                    .toInt();
            };
            if (const int cod = find(); cod > 0)
                return cod;
            TEGAISTTN ttn;
            ttn.DocType = 0;
            ttn.RegID = regId;
            ttn.Adres = QStringLiteral("opt/out/WayBill_v4/") + regId;
            ttn.replyId = QStringLiteral("R-") + regId;
            ttn.DocNum = QStringLiteral("Н-2026/12-000154");
            ttn.DocDate = QDateTime(QDate(2026, 12, 28), QTime(9, 41));
            ttn.Shipper.ClientRegId = QStringLiteral("010000000001");
            ttn.Shipper.ShortName = ttn.Shipper.FullName = organisationName();
            ttn.Shipper.INN = QStringLiteral("7700000001");
            ttn.Shipper.KPP = QStringLiteral("770001001");
            ttn.LoadPoint = organisationAddress();
            ttn.UnLoadPoint = organisationAddress();
            for (int r = 0; r < 3; ++r) {
                auto row = std::make_unique<TEGAISRow>();
                row->Identity = QString::number(r + 1);
                row->Order = r;
                row->Product.AlcCod = QStringLiteral("010000000000000%1").arg(7000 + r);
                row->Product.FullName = productName(r == 1 ? 128 : 250);
                row->Product.Capacity = QStringLiteral("0.75");
                row->Product.AlcVolume = QStringLiteral("12");
                row->Product.ProductVCode = QStringLiteral("200");
                row->Product.Producer.ShortName = row->Product.Producer.FullName = organisationName();
                row->Quantity = 6;
                row->Price = Currency::fromUnits(1290);
                row->ARegID = QStringLiteral("FA-00070%1").arg(r);
                row->BRegID = QStringLiteral("FB-00070%1").arg(r);
                for (int m = 0; m < 6; ++m)
                    row->AddMark(alcoMark150().left(140) + QStringLiteral("%1%2").arg(r).arg(m, 9, 10, QLatin1Char('0')),
                                 m < 2, QDateTime(), QString());
                row->WithMarks = true;
                ttn.Rows.push_back(std::move(row));
            }
            schema.SaveDoc(egais.UTM().fsrarID(), ttn, true);
            return find();
        } catch (const std::exception &) {
            return 0;
        }
    }

    // The waybill page of that waybill, a mark scanned on it that it does not hold.
    QWidget *waybill(QSize size, const QString &mark)
    {
        ensureDB();
        auto *f = new TEGAISTTNFrame(&egais);
        SetStyle(f);
        f->resize(size);
        f->show();
        f->ShowTTNInfo(waybillCod(), nullptr);
        f->ContentListBoxItemClick();
        f->onReceiveData(mark);
        settle();
        return f;
    }

    // The waybill's rows of 250-character goods, each with its marks line.
    QWidget *waybillRows(QSize size)
    {
        ensureDB();
        auto *f = new TEGAISTTNFrame(&egais);
        SetStyle(f);
        f->resize(size);
        f->show();
        f->ShowTTNInfo(waybillCod(), nullptr);
        f->ContentListBoxItemClick();
        settle();
        return f;
    }

    // The act editor with a row of a 250-character product; a refused
    // code on its scan panel, or the row's page.
    QWidget *act(QSize size, const QString &code, bool rowPage)
    {
        ensureDB();
        auto *f = new TEGAISRestsAddForm(nullptr, egais);
        TEGAISRests doc;
        doc.DocType = 11;
        auto row = std::make_unique<TEGAISRow>();
        row->Product.AlcCod = QStringLiteral("0100000000000010000");
        row->Product.FullName = productName(250);
        row->Product.Capacity = QStringLiteral("0.75");
        row->Product.AlcVolume = QStringLiteral("12");
        row->Product.Producer.ShortName = row->Product.Producer.FullName = organisationName();
        row->Quantity = 2;
        row->ARegID = QStringLiteral("FA-0000010000");
        row->BRegID = QStringLiteral("FB-0000010000");
        row->AddMark(alcoMark150(), true, QDateTime(), QString());
        doc.Rows.push_back(std::move(row));
        f->Prepare(&doc, false);
        if (rowPage) {
            f->Doc().SelectedRow = f->Rests().Rows.front().get();
            f->SetPage(f->RowInfoTabItem);
            f->ShowRowInfo();
        } else {
            f->onReceiveData(code);
        }
        f->show();
        f->resize(size);
        settle();
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(longvalues)
{
    struct State {
        LongSale sale;
        std::unique_ptr<LongEGAIS> egais;
        LongEGAIS &workplace()
        {
            if (!egais)
                egais = std::make_unique<LongEGAIS>();
            return *egais;
        }
    };
    auto state = std::make_shared<State>();
    add(QStringLiteral("long_sale_receipt"), [state](QSize s) { return state->sale.form(s); });
    add(QStringLiteral("long_sale_alcomark_150"), [state](QSize s) { return state->sale.alcoMark(s, alcoMark150()); });
    add(QStringLiteral("long_sale_alcomark_68"), [state](QSize s) { return state->sale.alcoMark(s, alcoMark68()); });
    add(QStringLiteral("long_sale_mark_150"), [state](QSize s) { return state->sale.markingMark(s); });
    add(QStringLiteral("long_sale_roweditor"), [state](QSize s) { return state->sale.rowEditor(s); });
    add(QStringLiteral("long_sale_mark_back"), [state](QSize s) {
        return state->sale.markAndBack(QStringLiteral("long_sale_mark_back %1x%2").arg(s.width()).arg(s.height()), s);
    });
    add(QStringLiteral("long_kassa_menu"), [](QSize s) {
        return menu(QStringLiteral("long_kassa_menu %1x%2").arg(s.width()).arg(s.height()), s);
    });
    add(QStringLiteral("long_message_path"), [](QSize s) { return pathMessage(s); });
    add(QStringLiteral("long_egais_main"), [state](QSize s) { return state->workplace().main(s); });
    add(QStringLiteral("long_egais_ttn_mark_150"),
        [state](QSize s) { return state->workplace().waybill(s, alcoMark150()); });
    add(QStringLiteral("long_egais_ttn_mark_68"), [state](QSize s) { return state->workplace().waybill(s, alcoMark68()); });
    add(QStringLiteral("long_egais_act_mark_150"),
        [state](QSize s) { return state->workplace().act(s, refusedCode150(), false); });
    add(QStringLiteral("long_egais_act_mark_68"),
        [state](QSize s) { return state->workplace().act(s, refusedCode150().left(68), false); });
    add(QStringLiteral("long_egais_act_row"), [state](QSize s) { return state->workplace().act(s, QString(), true); });
    add(QStringLiteral("long_egais_ttn_rows"), [state](QSize s) { return state->workplace().waybillRows(s); });
    add(QStringLiteral("long_productcard"), [state](QSize s) { return state->sale.card(s); });
    return state;
}
