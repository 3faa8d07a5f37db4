// The sale screen of a fixture receipt, its row editor and mark prompts.
#include "screenregistry.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "fiscal/nonfr.h"
#include "fiscal/kassacheckstore.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformproductframe.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct SaleScreens {
    std::unique_ptr<TInstalledKassaCheckStore> store;
    QStringList barcodes;

    SaleScreens() { store = std::make_unique<TInstalledKassaCheckStore>(DBKassaDataModule); }

    // The fixture goods, stored again when another screen cleared them.
    void ensureGoods()
    {
        TProduct probe;
        if (!barcodes.isEmpty() && DBKassaDataModule->FindByBarcode(barcodes.last(), probe))
            return;
        barcodes.clear();
        struct G {
            const char *name;
            const char *price;
        };
        const G goods[] = {{"Молоко 3,2% 1 л", "89.90"}, {"Хлеб бородинский", "54.00"},
                           {"Сыр российский 200 г", "219.50"}, {"Вода минеральная 1,5 л", "65.00"},
                           {"Кофе молотый 250 г", "449.00"}};
        int n = 0;
        for (const G &g : goods) {
            TProduct p;
            p.ShortName = p.FullName = QString::fromUtf8(g.name);
            p.Price = Currency::fromString(QLatin1String(g.price));
            p.SetProductType(ptNotAlcohol);
            const QString code = MakeEAN13(469, 9000 + ++n);
            p.AddBarcode(code);
            DBKassaDataModule->SaveProduct(p, false);
            barcodes << code;
        }
        TProduct shoes;
        shoes.ShortName = shoes.FullName = QStringLiteral("Кроссовки беговые");
        shoes.Price = Currency::fromString(QStringLiteral("4990.00"));
        shoes.SetProductType(ptNotAlcohol);
        shoes.SetMarkedType(mtFootWear);
        shoes.AddBarcode(MakeEAN13(469, 9100));
        DBKassaDataModule->SaveProduct(shoes, false);
        TProduct wine;
        wine.ShortName = wine.FullName = QStringLiteral("Вино красное сухое 0,75 л");
        wine.Price = Currency::fromString(QStringLiteral("690.00"));
        wine.SetProductType(ptAlcohol);
        wine.AddBarcode(MakeEAN13(469, 9200));
        DBKassaDataModule->SaveProduct(wine, false);
        TProduct unknown;
        unknown.ShortName = unknown.FullName = QStringLiteral("Конфеты весовые");
        unknown.SetProductType(ptNotAlcohol);
        unknown.AddBarcode(MakeEAN13(469, 9300));
        DBKassaDataModule->SaveProduct(unknown, false);
    }

    // A started sale screen with the fixture receipt; then, as asked, one
    // more scan that opens a frame.
    TKassaForm *form(QSize size, QWidget *parent, const QString &then = QString())
    {
        ensureGoods();
        const bool fresh = screenregistry::FreshInstallation();
        if (!fresh) {
            Options->SetUseUsers(false);
            Options->SetUseEGAIS(true);
            Options->SetCheckAlcoMRC(false);
        }
        auto *f = new TKassaForm(*DBKassaDataModule, parent);
        f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        // The style the program gives the screen when it shows it; the tool grabs it unshown.
        if (!parent)
            SetStyle(f);
        f->resize(size);
        f->Sale().StartKassa();
        f->Sale().CancelCheck();
        for (int i = 0; i < barcodes.size(); ++i) {
            f->onReceiveData(barcodes[i]);
            if (i == 0)
                f->onReceiveData(barcodes[i]);
        }
        if (!then.isEmpty())
            f->onReceiveData(then);
        f->ShowClock(screenregistry::RegisterClock());
        if (fresh) {
            // A new register has not reached its UTM yet: the indicator and
            // its restart button share the top row.
            f->ShowUTMDown(true);
        }
        return f;
    }

    // The new-product form of an unknown barcode; saved: a name and a price typed and Enter
    // pressed, back at the receipt.
    TKassaForm *newProduct(QSize size, bool saved)
    {
        TKassaForm *f = form(size, nullptr, MakeEAN13(469, 9900));   // a barcode the register does not know
        QApplication::processEvents();
        auto *editor = qobject_cast<TKassaFormProductFrame *>(f->ActiveFrame);
        if (!editor || !saved)
            return f;
        editor->NotAlcButton->click();
        editor->ProductNameMemo->setText(QStringLiteral("Печенье овсяное 300 г"));
        QApplication::processEvents();
        for (const QChar c : QStringLiteral("59\r")) {
            const int key = c == QLatin1Char('\r') ? Qt::Key_Return : Qt::Key_0 + (c.unicode() - '0');
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == QLatin1Char('\r') ? QString() : QString(c));
            QApplication::sendEvent(f, &press);
            QApplication::processEvents();
        }
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(sale)
{
    auto state = std::make_shared<SaleScreens>();
    add(QStringLiteral("sale_check"), [state](QSize s) { return state->form(s, nullptr); });
    add(QStringLiteral("sale_roweditor"), [state](QSize s) { return state->form(s, nullptr, MakeEAN13(469, 9300)); });
    add(QStringLiteral("sale_alcomark"), [state](QSize s) { return state->form(s, nullptr, MakeEAN13(469, 9200)); });
    add(QStringLiteral("sale_newproduct"), [state](QSize s) { return state->newProduct(s, false); });
    add(QStringLiteral("sale_newproduct_saved"), [state](QSize s) { return state->newProduct(s, true); });
    add(QStringLiteral("sale_mark"), [state](QSize s) { return state->form(s, nullptr, MakeEAN13(469, 9100)); });
    // A tall window within the shot: the portrait check view.
    add(QStringLiteral("sale_portrait"), [state](QSize s) {
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("PortraitHolder"));
        holder->setAttribute(Qt::WA_DeleteOnClose);
        holder->resize(s);
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        TKassaForm *f = state->form(QSize(s.height() * 3 / 4, s.height()), holder);
        f->setFixedSize(s.height() * 3 / 4, s.height());
        layout->addStretch(1);
        layout->addWidget(f);
        layout->addStretch(1);
        // Shown, so that the checks see its controls, in the program's style.
        SetStyle(holder);
        holder->show();
        holder->resize(s);
        return holder;
    });
    return state;
}
