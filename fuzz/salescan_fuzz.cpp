// Scanned or typed text through the sale's input processing, on a register
// database with one goods card: whatever arrives, a row reaches the receipt
// only with a price (or as a free sum within the maximum), and never more
// rows than the limit.
#include "catalog/dbkassadatamodule.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/net/curlhandle.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fiscal/nonfr.h"
#include "fuzzkit.h"
#include "fiscal/kassacheckstore.h"
#include "sale/salecontroller.h"
#include "sale/saleui.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

// The cashier who answers nothing.
class SilentUI : public ISaleUI {
public:
    void ShowInfoLine(const QString &) override {}
    void Beep(int, int) override {}
    void ShowMessageDialog(const QString &) override {}
    // Questions get the declining answer: no here, and nullopt or false from the input and picking
    // methods, so a step that needs consent, a typed weight or a chosen product runs as if the
    // cashier had refused.
    bool AskYesNo(const QString &) override { return false; }
    void ShowOkCancelDialog(const QString &, std::function<void()>) override {}
    std::optional<QString> InputText(const QString &, const QString &) override { return std::nullopt; }
    std::optional<double> GetWeight(const QString &) override { return std::nullopt; }
    void BeginWait(const QString &) override {}
    void EndWait() override {}
    void ShowAlcoMarkFrame(const QString &) override {}
    void ShowMarkFrame(const QString &) override {}
    void ShowRowInfo(bool) override {}
    void ShowRowsTab() override {}
    void HideServiceMenu() override {}
    bool FramesTabShown() const override { return false; }
    bool PickProduct(const QString &, const QString &, const QString &, const QString &, TProduct &) override
    {
        return false;
    }
    bool PickEGAISProduct(QString &) override { return false; }
    bool PickFromCatalogue(bool, int, TProduct &) override { return false; }
    void ReloadCheckRows(TCheckRow *) override {}
    void AddViewRow(TCheckRow *) override {}
    void RedrawRow(TCheckRow *) override {}
    void ShowCheckInfo() override {}
    void SetButtons() override {}
    void SetKassirName(const QString &) override {}
    void SetFRStatusText(int, const QString &) override {}
    void SetCheckNumberText(int, const QString &) override {}
    void SetOFDState(bool, const QString &) override {}
    void ShowTabloText(const QString &) override {}
    void ApplyFaceFrameLayout() override {}
    void StartDevices() override {}
    void CloseScreen() override {}
    void ShowTablesFrame() override {}
};

// Members are destroyed in reverse order, so the controller goes before the ui and kassa objects
// it was given, and options goes after all of them. argc and name stand before app because
// QCoreApplication keeps using them for as long as it lives.
struct State {
    int argc = 1;
    char name[16] = "fuzz_salescan";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TCritical critical;
    std::unique_ptr<TDBKassaDataModule> kassa;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    SilentUI ui;
    std::unique_ptr<TSaleController> sale;
    int inputs = 0;

    State()
    {
        TCurlHandle::globalInit();   // on this thread, as the program does, not on a look-up's worker
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("fuzz key"));
        // Options and Critical are plain global pointers to objects owned here, set before the
        // data module and the controller are built.
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        Critical = &critical;
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetProductWeightBarcodePrefix("22");
        // Both databases lie in the temporary folder, so each process starts without rows of an
        // earlier run. The definitions are added before ConnectDB.
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(dir.filePath("KassaDB.db")));
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dir.filePath("EgaisDB.db")));
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        // The only card: a piece barcode, a weight code of 12345 beside the weight prefix "22" set
        // above, and a price of 45.00, which the price check below relies on.
        TProduct p;
        p.ShortName = p.FullName = QStringLiteral("Хлеб");
        p.Price = Currency::fromString(QStringLiteral("45.00"));
        p.SetProductType(ptNotAlcohol);
        p.WeightCod = 12345;
        p.AddBarcode(QStringLiteral("4600000000011"));
        kassa->SaveProduct(p, false);
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        sale = std::make_unique<TSaleController>(ui, *kassa);
        // The factory is in place before StartKassa and gives a TNonFR for whatever number it is
        // asked.
        sale->FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        sale->StartKassa();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built on the first input and kept for the whole process, so rows gather over many inputs and
    // the row limit can be reached. A failure may therefore depend on the inputs before it, not on
    // the last one alone.
    static State s;
    if (!s.sale->FRList)
        return 0;
    // The counter grows first, so CancelCheck runs at inputs 50, 100, 150 and so on, before that
    // input's text is processed.
    if (++s.inputs % 50 == 0)
        s.sale->CancelCheck();
    const QString text = fuzzkit::text(data, size);
    // The first byte picks the entry point but stays in the text. '1' (49) is odd and goes to
    // onReceiveData; '0' (48) is even and divisible by 3, so the fourth argument is true; '2' (50)
    // leaves it false. Empty input takes the second branch with false.
    if (size > 0 && data[0] % 2)
        s.sale->onReceiveData(text);
    else
        s.sale->ProcessInputData(text, true, false, size > 0 && data[0] % 3 == 0, false);
    const TCheck &check = *(*s.sale->FRList)[0]->Check;
    FUZZ_CHECK(check.RowsCount() <= Options->MaxRowsCountInCheck(), "more rows than the limit");
    for (const auto &r : check.Rows) {
        // Deleted rows stay in Rows, so they are passed over before the price is judged.
        if (r->Deleted)
            continue;
        FUZZ_CHECK(r->Price() > Currency() || r->Product.ZeroPrice, "a row without a price");
        if (r->Product.Cod == -1)
            FUZZ_CHECK(r->Price() <= Options->KassaMaxSumm(), "a free sum above the maximum");
    }
    return 0;
}
