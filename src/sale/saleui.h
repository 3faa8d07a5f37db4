#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TCheck;
class TCheckRow;
class TProduct;

// What the sale controller needs of the cashier's screen. The sale screen
// implements it; tests script it, so the road of a receipt runs headless.
class ISaleUI {
public:
    virtual ~ISaleUI() = default;

    // The information line of the visible view (frame or check view).
    virtual void ShowInfoLine(const QString &text) = 0;
    virtual void Beep(int frequencyHz, int durationMs) = 0;
    // The modal message dialog.
    virtual void ShowMessageDialog(const QString &text) = 0;
    // A modal Yes/No (OK/Cancel) question; True for Yes.
    virtual bool AskYesNo(const QString &text) = 0;
    // A question that does not wait: onOk runs later, when the cashier confirms.
    virtual void ShowOkCancelDialog(const QString &text, std::function<void()> onOk) = 0;
    // Typed text; nothing when cancelled.
    virtual std::optional<QString> InputText(const QString &prompt, const QString &value) = 0;
    // The weighing dialog: a weight, or nothing when cancelled.
    virtual std::optional<double> GetWeight(const QString &prompt) = 0;
    // The weighing dialog with the goods the camera recognises under the
    // weight; productCod gets the goods picked there, -1 for none.
    virtual std::optional<double> GetWeightWithRecognition(const QString &prompt, int &productCod)
    {
        productCod = -1;
        return GetWeight(prompt);
    }

    virtual void BeginWait(const QString &text) = 0;
    virtual void EndWait() = 0;

    // Frames of the frames tab.
    virtual void ShowAlcoMarkFrame(const QString &text) = 0;
    virtual void ShowMarkFrame(const QString &text) = 0;
    virtual void ShowRowInfo(bool freePrice) = 0;
    // Back to the check view, the frames tab left.
    virtual void ShowRowsTab() = 0;
    virtual void HideServiceMenu() = 0;
    virtual bool FramesTabShown() const = 0;

    // The goods picker filtered as asked; True when goods were chosen into product.
    virtual bool PickProduct(const QString &title, const QString &barcode, const QString &extCode,
                             const QString &price, TProduct &product) = 0;
    // The goods catalogue as a picker: the favourites (hot), one PLU list
    // (pluList > 0) or all goods; True when goods were chosen into product.
    virtual bool PickFromCatalogue(bool hot, int pluList, TProduct &product) = 0;
    // The reference picker of EGAIS products.
    virtual bool PickEGAISProduct(QString &alcCode) = 0;

    // The check view.
    virtual void ReloadCheckRows(TCheckRow *select) = 0;
    virtual void AddViewRow(TCheckRow *row) = 0;
    virtual void RedrawRow(TCheckRow *row) = 0;
    virtual void ShowCheckInfo() = 0;
    virtual void SetButtons() = 0;

    // Top bar.
    virtual void SetKassirName(const QString &name) = 0;
    virtual void SetFRStatusText(int frNumber, const QString &text) = 0;
    virtual void SetCheckNumberText(int frNumber, const QString &text) = 0;
    virtual void SetOFDState(bool ok, const QString &count) = 0;

    // The customer display; empty clears it.
    virtual void ShowTabloText(const QString &text) = 0;
    // The check view for the window's orientation.
    virtual void ApplyFaceFrameLayout() = 0;
    // Scanner, bank terminals and the status thread, once the sale is ready.
    virtual void StartDevices() = 0;
    // The screen closes (queued: never inside a caller's report).
    virtual void CloseScreen() = 0;

    // The payment choice for the sale (Hard: mixed payment, Simple: the
    // method list of the service panel); the chosen payment closes again.
    // False when the screen offers none: the rest is then paid in cash.
    virtual bool ChoicePayTypes(bool Hard, bool Simple)
    {
        (void)Hard;
        (void)Simple;
        return false;
    }

    // ---- service panel, reports and shift (salecontrollershift.cpp)
    // A choice from a list: the index, -1 when cancelled.
    virtual int ChooseFromList(const QString &title, const QStringList &items)
    {
        (void)title;
        (void)items;
        return -1;
    }
    // The partners as a picker: True with the chosen partner's code.
    virtual bool PickContragent(int &Cod)
    {
        (void)Cod;
        return false;
    }
    // The service panel on a page: 0 service, 1 reports, 2 receipt parameters.
    virtual void ShowServiceMenu(int Page) { (void)Page; }

    // ---- payment methods and bank terminals (salecontrollerpay.cpp)
    // The bank-terminal frame; it starts the pending card payment itself.
    virtual void ShowPinPadFrame() {}
    // The archive as a picker of stored receipts (Status, PayMethod -1: any);
    // True when one was loaded into Check.
    virtual bool PickArhivCheck(TCheck &Check, int Status, int PayMethod)
    {
        (void)Check;
        (void)Status;
        (void)PayMethod;
        return false;
    }

    // ---- receipt discount and correction frames
    // The discount frame for a row, or for the whole receipt (row null).
    virtual void ShowDiscountFrame(TCheckRow *row) { (void)row; }
    // The discount cards as a picker: the chosen card's code, 0 for none.
    virtual int PickDiscountCard() { return 0; }
    // The data of the correction receipt that the open sale has become.
    virtual void ShowCorrectionFrame() {}

    // ---- returns, deferred receipts, tables (salecontrollerreturn.cpp, salecontrollerlayoff.cpp)
    // The restaurant tables frame on the frames tab, without the OK/Cancel bar.
    virtual void ShowTablesFrame() = 0;

    // ---- customer display and new goods (salecontrolleredit.cpp)
    // Rebuilds the customer display from the settings (none when it is off).
    virtual void RestartTablo() {}
    // The new-goods wizard fills the product, the scanner pointed at it;
    // True when it was completed.
    virtual bool CreateProduct(TProduct &product)
    {
        (void)product;
        return false;
    }
};

// The wait overlay of one step of the sale; removed however the step ends,
// or earlier by end().
class TSaleWaitScope {
public:
    TSaleWaitScope(ISaleUI &ui, const QString &text) : m_ui(ui) { m_ui.BeginWait(text); }
    ~TSaleWaitScope() { end(); }
    TSaleWaitScope(const TSaleWaitScope &) = delete;
    TSaleWaitScope &operator=(const TSaleWaitScope &) = delete;
    void end()
    {
        if (m_on)
            m_ui.EndWait();
        m_on = false;
    }

private:
    ISaleUI &m_ui;
    bool m_on = true;
};
