/*
 * Lets a test play a whole sale without a screen, a bank terminal or a fiscal device. A test sets
 * options, stores goods and scripts answers, calls start, and then feeds codes through scan or
 * typed. The controller calls back into ScriptedUI, which logs each event of interest and replies
 * from its queues and hooks, and into FakeEGAIS, which keeps boxes, rests and sold marks in
 * memory. The test finally reads the live receipt, the logs and the register database. The receipt
 * can be reached only after start, since the register list does not exist before it.
 */
#pragma once

#include "backoffice/dbbackdatamodule.h"
#include "catalog/catalogtestsupport.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "fiscal/nonfr.h"
#include "fiscal/kassacheckstore.h"
#include "sale/pinpadpayment.h"
#include "sale/salecontroller.h"
#include "sale/saleports.h"
#include "sale/saleui.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace saletest {

// The cashier's side, scripted: records what the controller shows and
// answers from queues; a question nobody scripted fails the test.
class ScriptedUI : public ISaleUI {
public:
    // The logs only grow, so a test that compares a whole list must clear it between cases.
    // Questions collects yes/no, OK/Cancel, text, weight and list prompts alike, in the order they
    // were asked, while dialogs holds plain messages only.
    QStringList infoLines, dialogs, questions, frames, tablo;
    int beeps = 0, closed = 0, devicesStarted = 0, viewAdds = 0, viewReloads = 0;
    QList<bool> answers;
    // An std::nullopt put into the queue is a cashier who cancels, which is a valid script. An
    // empty queue is different: it means that the question was not expected. The same holds for
    // weights.
    QList<std::optional<QString>> inputs;
    QList<std::optional<double>> weights;
    std::vector<std::pair<QString, std::function<void()>>> pending;
    // Shared by PickProduct and PickFromCatalogue: it fills the product and returns true for a
    // choice. Left unset, it means that nothing was chosen.
    std::function<bool(TProduct &)> pick;
    std::function<void()> onLayout;
    // Set by most methods that show a frame and reset by ShowRowsTab, so the controller gets a
    // consistent answer from FramesTabShown. The discount frame is logged without touching it.
    bool framesShown = false;

    void ShowInfoLine(const QString &t) override { infoLines << t; }
    void Beep(int, int) override { ++beeps; }
    void ShowMessageDialog(const QString &t) override { dialogs << t; }
    bool AskYesNo(const QString &t) override
    {
        questions << t;
        if (answers.isEmpty()) {
            // ADD_FAILURE marks the test as failed but does not stop it, so the method still has
            // to return something; "no" is the answer given.
            ADD_FAILURE() << "unexpected question: " << t.toStdString();
            return false;
        }
        return answers.takeFirst();
    }
    // Returns at once without running the action, which waits in pending. A test plays OK by
    // calling pending[i].second() and Cancel by leaving it alone, so it can also check the state
    // in between.
    void ShowOkCancelDialog(const QString &t, std::function<void()> ok) override
    {
        questions << t;
        pending.emplace_back(t, std::move(ok));
    }
    std::optional<QString> InputText(const QString &p, const QString &) override
    {
        questions << p;
        if (inputs.isEmpty()) {
            ADD_FAILURE() << "unexpected input: " << p.toStdString();
            return std::nullopt;
        }
        return inputs.takeFirst();
    }
    std::optional<double> GetWeight(const QString &p) override
    {
        questions << p;
        if (weights.isEmpty()) {
            ADD_FAILURE() << "unexpected weighing";
            return std::nullopt;
        }
        return weights.takeFirst();
    }
    int waitsOpen = 0;   // overlays shown and not yet removed
    // A counter rather than a flag, so nested overlays are told apart; balanced BeginWait and
    // EndWait calls bring it back to zero.
    void BeginWait(const QString &) override { ++waitsOpen; }
    void EndWait() override { --waitsOpen; }
    void ShowAlcoMarkFrame(const QString &t) override { frames << "alcomark:" + t; framesShown = true; }
    void ShowMarkFrame(const QString &t) override { frames << "mark:" + t; framesShown = true; }
    void ShowRowInfo(bool) override { frames << "row"; framesShown = true; }
    void ShowRowsTab() override { framesShown = false; }
    void HideServiceMenu() override {}
    bool FramesTabShown() const override { return framesShown; }
    bool PickProduct(const QString &, const QString &, const QString &, const QString &, TProduct &p) override
    {
        frames << "picker";
        // Calling an empty std::function throws, so the hook is tested first; the other optional
        // hooks follow the same pattern.
        return pick && pick(p);
    }
    bool PickEGAISProduct(QString &) override { return false; }
    bool PickFromCatalogue(bool hot, int plu, TProduct &p) override
    {
        // The flag is written as 1 or 0 and the group follows it: the hot list with plu 0 is
        // logged as "catalogue 1 0".
        frames << QString("catalogue %1 %2").arg(hot).arg(plu);
        return pick && pick(p);
    }
    void ReloadCheckRows(TCheckRow *) override { ++viewReloads; }
    void AddViewRow(TCheckRow *) override { ++viewAdds; }
    void RedrawRow(TCheckRow *) override {}
    void ShowCheckInfo() override {}
    void SetButtons() override {}
    void SetKassirName(const QString &) override {}
    void SetFRStatusText(int, const QString &) override {}
    void SetCheckNumberText(int, const QString &) override {}
    void SetOFDState(bool, const QString &) override {}
    void ShowTabloText(const QString &t) override { tablo << t; }
    void ApplyFaceFrameLayout() override
    {
        if (onLayout)
            onLayout();
    }
    void StartDevices() override { ++devicesStarted; }
    void CloseScreen() override { ++closed; }

    // ---- service panel, reports and shift (salecontrollershift.cpp)
    QList<int> choices;             // answers of ChooseFromList
    QList<QStringList> offered;     // the lists it was shown
    int contragentPick = 0;         // the partner picked, 0 for none
    std::function<bool(TCheck &)> arhivPick;
    QList<QStringList> lists;       // each list offered, title first
    // The archive picker by mode (3 deferred receipts, 4 done ones).
    std::function<bool(int, TCheck &)> loadArchived;
    // An empty queue is a valid script here, unlike in AskYesNo. The title is logged with the
    // other questions, so their overall order stays visible, and again in front of the items in
    // lists.
    int ChooseFromList(const QString &title, const QStringList &items) override
    {
        questions << title;
        offered << items;
        lists << (QStringList{title} + items);
        // No answer left: the cashier cancels.
        return choices.isEmpty() ? -1 : choices.takeFirst();
    }
    bool PickContragent(int &cod) override
    {
        frames << "contragents";
        // The argument is overwritten even when nobody is picked: it becomes 0 and the method
        // returns false.
        cod = contragentPick;
        return cod > 0;
    }

    // ---- payment methods and bank terminals (salecontrollerpay.cpp)
    struct PinPadView : IPinPadView {
        QString payInfo, status;
        // Keeps each text the button was given, while cancelEnabled and the other fields hold the
        // latest value only.
        QStringList cancelTexts;
        bool cancelEnabled = false, timer = false;
        void SetPayInfo(const QString &t) override { payInfo = t; }
        void SetStatus(const QString &t) override { status = t; }
        void SetCancelButton(const QString &t, bool on) override
        {
            cancelTexts << t;
            cancelEnabled = on;
        }
        void SetTimerActive(bool on) override { timer = on; }
    };
    // Not owned. The fixture sets it once the controller exists, and ShowPinPadFrame dereferences
    // it without a check.
    TSaleController *sale = nullptr;
    PinPadView pinpadView;
    std::unique_ptr<TPinPadPayment> pinpadFrame;
    QStringList pickerCalls;   // "status method"
    std::function<bool(TCheck &)> pickArhiv;
    void ShowPinPadFrame() override
    {
        frames << "pinpad";
        framesShown = true;
        // The view is blanked before the new payment is built over it, so texts of an earlier
        // payment cannot be taken for new ones. The payment is stored in pinpadFrame before Show
        // runs, so calls made from inside Show already find it there.
        pinpadView = PinPadView();
        pinpadFrame = std::make_unique<TPinPadPayment>(*sale, *this, pinpadView);
        pinpadFrame->Show();
    }
    TCheckRow *discountRow = nullptr;   // the row the discount frame was shown for
    int cardPick = 0;                   // the discount card picked, 0 for none
    void ShowDiscountFrame(TCheckRow *row) override
    {
        frames << "discount";
        discountRow = row;
    }
    int PickDiscountCard() override
    {
        frames << "cards";
        return cardPick;
    }
    void ShowCorrectionFrame() override { frames << "correction"; framesShown = true; }
    // Three hooks can answer, and the first one set wins: loadArchived, then arhivPick, then
    // pickArhiv. With none of them set the cashier picks nothing. The status and method asked for
    // are logged in every case.
    bool PickArhivCheck(TCheck &c, int status, int method) override
    {
        pickerCalls << QString("%1 %2").arg(status).arg(method);
        if (loadArchived) {
            // The hook knows modes instead of statuses: csLayOff becomes 3 and is logged as
            // "archive 3"; any other status becomes 4.
            const int mode = status == csLayOff ? 3 : 4;
            frames << QString("archive %1").arg(mode);
            return loadArchived(mode, c);
        }
        frames << "arhiv";
        if (arhivPick)
            return arhivPick(c);
        return pickArhiv && pickArhiv(c);
    }

    // ---- returns, deferred receipts, tables
    void ShowTablesFrame() override { frames << "tables"; framesShown = true; }

    // ---- customer display and new goods (salecontrolleredit.cpp)
    int tabloRestarts = 0;
    std::function<bool(TProduct &)> create;   // the new-goods wizard; unset: never expected
    void RestartTablo() override { ++tabloRestarts; }
    bool CreateProduct(TProduct &p) override
    {
        frames << "wizard";
        return create && create(p);
    }
};

// The EGAIS database and the marks archive as the sale sees them.
class FakeEGAIS : public ISaleEGAISData, public ISaleMarkArhiv {
public:
    QHash<QString, QStringList> boxes;
    // These sets hold the exceptions. A mark in none of them counts as checked, belongs to its
    // party and is in no new TTN, so a test names only the marks that should cause trouble.
    QSet<QString> unchecked, inNewTTN, notInParty;
    QHash<QString, double> rests;
    QHash<QString, TEGAISProduct> products;
    // Being a key here is what makes a mark sold; the value is only the text shown with the
    // refusal. Tests may insert entries directly to stand for earlier sales.
    QHash<QString, QString> sold;   // mark -> "shift-check date"
    std::vector<int> archivedChecks;

    int GetMarksByBoxCount(const QString &b) override { return int(boxes.value(b).size()); }
    QStringList LoadMarksByBox(const QString &b) override { return boxes.value(b); }
    bool isMarkChecked(const QString &am) override { return !unchecked.contains(am); }
    bool isMarkInMarkedParty(const QString &, const QString &am, const QDateTime &) override
    {
        return !notInParty.contains(am);
    }
    bool isMarkInNewTTN(const QString &, const QString &am) override { return inNewTTN.contains(am); }
    // A code without an entry has a rest of 0, the default that QHash::value returns.
    double GetProductRestInLitres(const QString &, const QString &code, int) override { return rests.value(code); }
    bool LoadProduct(const QString &code, TEGAISProduct &p) override
    {
        if (!products.contains(code))
            return false;
        p = products.value(code);
        return true;
    }
    bool ValidateAM(const QString &am, QString &data) override
    {
        // Filled before the verdict and for unsold marks too, so the caller never keeps the text
        // of a previous mark.
        data = sold.value(am);
        return !sold.contains(am);
    }
    // ---- EGAIS cheques
    QHash<QString, int> markStatus;
    void SetMarkStatus(const QString &am, int status) override { markStatus[am] = status; }
    // One method for both directions: remove takes the marks of the check off the sold list,
    // otherwise they are put on it. Deleted rows and rows without a mark are passed over.
    void MoveCheckMarks(const TCheck &c, bool remove) override
    {
        for (const auto &r : c.Rows)
            if (!r->Deleted && !r->AM.isEmpty()) {
                if (remove)
                    sold.remove(r->AM);
                else
                    sold.insert(r->AM, QString::number(c.Smena) + "-" + QString::number(c.DocNumber));
            }
    }
    void AddCheckMarksToArhiv(const TCheck &c, bool) override
    {
        // The number is kept even for a check without marks, so a test can compare the full
        // sequence of archived checks. The sold text is shorter than the real archive's: shift 1,
        // receipt 1 gives "1-1" with no date.
        archivedChecks.push_back(int(c.DocNumber));
        for (const auto &r : c.Rows)
            if (!r->AM.isEmpty())
                sold.insert(r->AM, QString::number(c.Smena) + "-" + QString::number(c.DocNumber));
    }
};

// A 68-character excise mark; n varies the serial part only, so every n
// decodes to the same alcohol code.
inline QString am68(int n)
{
    // The parts add up to 3 + 20 + 4 + 10 + 31 = 68 characters. The number is padded with zeros to
    // 31 places, so am68(1) ends in thirty zeros and a 1.
    return "22N" + QString(20, '0') + "1123" + "0123456789" + QString("%1").arg(n, 31, 10, QChar('0'));
}

// The sale controller over a real register database (SQLite files in a
// temporary folder) and device-less registers.
class SaleTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or a fatal failure in the base class only returns from its own SetUp, so it has
        // to be checked here before kassa is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        sale = std::make_unique<TSaleController>(ui, *kassa);
        sale->SetEGAIS(&egais);
        // One object serves as both EGAIS data and marks archive, so a mark archived by one
        // receipt is refused when the next scan validates it.
        sale->SetEGAISData(&fake);
        sale->SetMarkArhiv(&fake);
        back.ConnectDB(false);
        sale->SetBackData(&back);
        // Every register number gets a TNonFR, so start needs no device.
        sale->FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        // The controller took the UI by reference in its constructor, so the link back can be made
        // only now.
        ui.sale = sale.get();
    }
    void TearDown() override
    {
        // The order matters: the payment refers to the controller, and the controller to the
        // register database that the base class tears down. The UI is a fixture member and
        // outlives this method, so a payment left in it would refer to a destroyed controller.
        ui.pinpadFrame.reset();
        sale.reset();
        store.reset();
        catalogtest::KassaDBTest::TearDown();
    }

    void start()
    {
        sale->StartKassa();
        // A failed ASSERT leaves only this helper, not the test that called it; the dialogs are
        // printed because they hold what the controller told the cashier.
        ASSERT_TRUE(sale->FRList) << ui.dialogs.join("|").toStdString();
    }
    // A stored card; edit adjusts it before saving.
    int goods(const QString &name, const QString &barcode, const char *price,
              const std::function<void(TProduct &)> &edit = {})
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.Price = catalogtest::money(price);
        p.SetProductType(ptNotAlcohol);
        if (!barcode.isEmpty())
            p.AddBarcode(barcode);
        // Runs after the defaults, so a caller can replace any of them, such as the ptNotAlcohol
        // type, but before the first save.
        if (edit)
            edit(p);
        // The alcohol codes are saved in a second step, because they need the card's Cod and that
        // is known only once the card itself has been saved.
        const int cod = kassa->SaveProduct(p, false);
        p.Cod = cod;
        if (!p.AlcCodes.isEmpty())
            kassa->SaveProductAlcCodes(p);
        return cod;
    }
    void scan(const QString &code) { sale->onReceiveData(code); }
    // Both search flags are off here; a test that needs a search by code or by price calls
    // ProcessInputData itself.
    void typed(const QString &text) { sale->ProcessInputData(text, true, false, false, false); }
    // Gives the live receipt of register i, not a copy, so changes made by later scans show
    // through it. Call it only after start has succeeded.
    TCheck &check(int i = 0) { return *(*sale->FRList)[i]->Check; }
    QString lastInfo() const { return ui.infoLines.isEmpty() ? QString() : ui.infoLines.last(); }

    ScriptedUI ui;
    FakeEGAIS fake;
    TEGAIS egais;
    TDBBackDataModule back;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    std::unique_ptr<TSaleController> sale;
};

} // namespace saletest

// A TEST_P suite has no tests to run until it is instantiated, so each new fixture needs one use
// of this macro. SQLite is the single parameter, and dialectName turns it into the suffix of the
// test names.
#define MIRVALT_SALE_TEST_SUITE(Fixture) \
    INSTANTIATE_TEST_SUITE_P(SQLite, Fixture, testing::Values(db::Dialect::SQLite), kit::dialectName)
