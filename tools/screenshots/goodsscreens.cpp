// The goods catalogue's maintenance page and the goods check, over the
// tool's register database.
#include "screenregistry.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/ui/kassaspravcheckform.h"
#include "catalog/ui/kassaspravform.h"
#include "core/db/query.h"
#include "core/settings/options.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// processEvents() called outside a running event loop leaves deleteLater() requests waiting, so
// they are sent by hand first. The passes repeat because handling one event may post others.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The size is set again after show(), so it wins over one picked while showing. The repaint then
// draws the form at its final size.
void present(QWidget *form, QSize size)
{
    form->show();
    form->resize(size);
    settle();
    form->repaint();
    settle();
}

// EGAIS products linked to the beer of the fixture, with rests.
void fillEgais(TDBKassaDataModule &kassa)
{
    db::Connection &c = kassa.KassaDatabase;
    try {
        // A query on a missing table throws, which tells that the EGAIS tables have yet to be
        // created. This one probe stands for all three tables below.
        db::Query(c, QStringLiteral("select count(*) from EGAISProducts")).scalar();
    } catch (const std::exception &) {
        c.execScript(QStringLiteral(
            "create table EGAISProducts(Cod integer primary key, AlcCod text, FullName text, ShortName text, "
            "ProducerCod integer, Capacity text, AlcVolume text, ProductVCode text, UnitType text);"
            "create table EGAISContragents(Cod integer primary key, ShortName text, FullName text, ClientRegId text);"
            "create table Rests(Cod integer primary key, ProductCod integer, FSRARID text, RestsDate TIMESTAMP, "
            "Quantity float);"));
    }
    // Code 901 has to match the ProducerCod of both products inserted next.
    c.exec(QStringLiteral("insert into EGAISContragents (Cod, ShortName) values (901, 'ООО «Северная пивоварня»')"));
    c.exec(QStringLiteral(
        "insert into EGAISProducts (Cod, AlcCod, FullName, ShortName, ProducerCod, Capacity, AlcVolume, ProductVCode, "
        "UnitType) values (901, '0300000000000000901', 'Пиво светлое нефильтрованное «Северное»', 'Пиво светлое', 901, "
        "'', '4.5', '261', 'Unpacked'), (902, '0300000000000000902', 'Пиво тёмное «Бархатное» 0,5 л', 'Пиво тёмное', "
        "901, '0.5', '5.2', '261', 'Packed')"));
    // The date is the one Options gives for the same FSRARID that is bound below. Product 902 gets
    // a rest of 24, and 901 gets no rests row.
    const QDateTime date = Options->GetRestsDate(Options->FSRARID(), 2);
    db::Query rest(c, QStringLiteral("insert into Rests (ProductCod, FSRARID, RestsDate, Quantity) values "
                                     "(902, :F, :D, 24)"));
    rest.bind("F", Options->FSRARID()).bind("D", date);
    rest.exec();
    struct Beer {
        const char *name, *price, *barcode, *alcCode;
        bool weight;
    };
    const Beer beers[] = {
        {"Пиво светлое нефильтрованное, разлив", "129.90", "", "0300000000000000901", true},
        {"Пиво тёмное «Бархатное» 0,5 л", "119.00", "4600000000035", "0300000000000000902", false},
        {"Сидр яблочный 0,45 л", "149.00", "4600000000103", "", false},
    };
    for (const Beer &b : beers) {
        TProduct p;
        p.ShortName = QString::fromUtf8(b.name);
        p.FullName = p.ShortName;
        p.SetProductType(ptBeer);
        p.Weight = b.weight;
        // The loop variable is a reference into the array, so the pointer difference is the row's
        // index: the codes come out as 200, 201 and 202. A copy would break this.
        p.ExtCod = QStringLiteral("20") + QString::number(&b - beers);
        p.Price = Currency::fromString(QString::fromLatin1(b.price));
        // An empty string means none: the draught beer has no barcode, and the cider gets no
        // alcohol code.
        if (*b.barcode)
            p.AddBarcode(QString::fromLatin1(b.barcode));
        // The code returned here links the alcohol code to the product, so saving comes first.
        const int cod = kassa.SaveProduct(p, false);
        if (*b.alcCode)
            kassa.AddProductAlcCode(cod, QString::fromLatin1(b.alcCode));
    }
}

// Screens of other groups switch the register database: the one in use when
// a screen is built gets the data once.
void ensureData()
{
    static TDBKassaDataModule *filled = nullptr;
    if (DBKassaDataModule && filled != DBKassaDataModule) {
        // Remembered before filling, so a fill that throws is not tried again on the same module.
        filled = DBKassaDataModule;
        fillEgais(*DBKassaDataModule);
    }
}

} // namespace

// The builders capture nothing, so the group returns no state to keep alive.
MIRVALT_SCREENS(goods)
{
    add(QStringLiteral("kassasprav_service"), [](QSize s) {
        auto *form = new TKassaSpravForm;
        present(form, s);
        form->ServiceListBoxItemClick();
        present(form, s);
        return static_cast<QWidget *>(form);
    });
    add(QStringLiteral("goodscheck_list"), [](QSize s) {
        // Done when the screen is built, not when it is registered, because the module in use may
        // change in between.
        ensureData();
        auto *form = new TKassaSpravCheckForm;
        present(form, s);
        return static_cast<QWidget *>(form);
    });
    add(QStringLiteral("goodscheck_search"), [](QSize s) {
        ensureData();
        auto *form = new TKassaSpravCheckForm;
        present(form, s);
        form->SearchEdit->setText(QStringLiteral("тёмное"));
        present(form, s);
        return static_cast<QWidget *>(form);
    });
    return nullptr;
}
