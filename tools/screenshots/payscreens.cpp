// The payment frames of the sale screen: method list, cash change, bank
// terminal, receipt discount and correction receipt.
#include "screenregistry.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/settings/options.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "fiscal/pinpad.h"
#include "core/ui/mainuiservices.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

namespace {

// A terminal that waits for the card and never answers.
class WaitingPinpad : public TPinpad {
public:
    using TPinpad::TPinpad;
    // Shows the prompt and calls neither handler, so the payment stays pending and the screen can
    // be drawn in the waiting state.
    void MakePay(Currency, TCheckType, Handler, Handler) override
    {
        ShowPinPadMessage(QStringLiteral("Вставьте, приложите или проведите карту"));
    }
};

// State shared by the payment screens: the receipt store, created once, and the barcodes of the
// goods that each form scans.
struct PayScreens {
    std::unique_ptr<TInstalledKassaCheckStore> store;
    QStringList barcodes;

    PayScreens() { store = std::make_unique<TInstalledKassaCheckStore>(DBKassaDataModule); }

    // Makes sure the sample goods are in the catalogue before a form scans them. The last barcode
    // is probed because it is saved last: if it is found, the goods before it were saved too. An
    // empty list or a failed lookup saves them all again.
    void ensureGoods()
    {
        TProduct probe;
        if (!barcodes.isEmpty() && DBKassaDataModule->FindByBarcode(barcodes.last(), probe))
            return;
        barcodes.clear();
        const std::pair<const char *, const char *> goods[] = {{"Сыр российский 200 г", "219.50"},
                                                               {"Кофе молотый 250 г", "449.00"}};
        int n = 0;
        for (const auto &[name, price] : goods) {
            TProduct p;
            p.ShortName = p.FullName = QString::fromUtf8(name);
            p.Price = Currency::fromString(QLatin1String(price));
            p.SetProductType(ptNotAlcohol);
            // n starts from 0 on each refill, so the cheese gets number 9501 and the coffee 9502
            // every time, and the barcodes come out the same.
            const QString code = MakeEAN13(469, 9500 + ++n);
            p.AddBarcode(code);
            DBKassaDataModule->SaveProduct(p, false);
            barcodes << code;
        }
    }

    // Builds a sale form with the sample goods scanned in. The options are set before the form is
    // created, the device factories before StartKassa, and the scans come last, once the register
    // has started.
    TKassaForm *form(QSize size, bool terminal)
    {
        ensureGoods();
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetUseCreditPay(true);
        Options->SetUsePinpad(terminal);
        Options->SetPinPadCount(1);
        auto *f = new TKassaForm(*DBKassaDataModule);
        SetStyle(f);   // as the program styles the screen when it shows it
        // Both factories pass the device number through and return substitutes, a TNonFR and the
        // waiting terminal, so no real hardware is needed.
        f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        f->Sale().PinPadFactory = [](int n) {
            TPinPadParams p;
            p.Number = n;
            p.Name = QStringLiteral("Банк");
            p.PinPadPayMethod = PayMethodCard;
            return std::make_unique<WaitingPinpad>(p);
        };
        f->resize(size);
        f->Sale().StartKassa();
        // The tool's other screens keep their own settings.
        Options->SetUseCreditPay(false);
        Options->SetUsePinpad(false);
        // Cancelled before the scans so that the goods are not added to a receipt already in
        // progress. With one of each, the total is 219.50 + 449.00 = 668.50.
        f->Sale().CancelCheck();
        for (const QString &code : barcodes)
            f->onReceiveData(code);
        f->ShowClock(screenregistry::RegisterClock());
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(pay)
{
    auto state = std::make_shared<PayScreens>();
    add(QStringLiteral("sale_pay"), [state](QSize s) {
        TKassaForm *f = state->form(s, false);
        // form() has switched credit payment off again by the time it returns, so it is turned on
        // just around the call that builds the method list.
        Options->SetUseCreditPay(true);
        f->ChoicePayTypes(true, false);
        Options->SetUseCreditPay(false);
        return f;
    });
    add(QStringLiteral("sale_paychange"), [state](QSize s) {
        TKassaForm *f = state->form(s, false);
        Options->SetUseSimplePay(true);
        f->ChoicePayTypes(false, false);
        return f;
    });
    add(QStringLiteral("sale_paysimple"), [state](QSize s) {
        TKassaForm *f = state->form(s, true);
        f->ChoicePayTypes(false, true);
        return f;
    });
    add(QStringLiteral("sale_pinpad"), [state](QSize s) {
        TKassaForm *f = state->form(s, true);
        TFRList &list = *f->Sale().FRList;
        // Puts the whole receipt total on the first card entry and stops there, so that closing
        // the receipt asks the terminal for the full amount. Without a card entry no sum is
        // assigned, and CloseCheck still runs.
        for (const auto &p : list.PayList)
            if (p->PayMethod == PayMethodCard) {
                p->Summa = list.Summa();
                break;
            }
        f->Sale().CloseCheck(false);
        return f;
    });
    add(QStringLiteral("sale_discount"), [state](QSize s) {
        TKassaForm *f = state->form(s, false);
        f->Sale().FRList->SetDiscountProc(5);
        f->ShowDiscountFrame(nullptr);
        return f;
    });
    add(QStringLiteral("sale_correction"), [state](QSize s) {
        TKassaForm *f = state->form(s, false);
        // The goods scanned by form() are dropped and a new receipt is opened before its type is
        // changed. FRList is fetched again after NewCheck, not kept in a reference across it.
        f->Sale().CancelCheck();
        f->Sale().NewCheck(false, 0);
        f->Sale().FRList->SetCheckType(ctCorrectSale);
        f->ShowCorrectionFrame();
        return f;
    });
    return state;
}
