#pragma once

#include "core/ui/basedialogform.h"
#include "core/ui/dialogtypes.h"
#include "fiscal/scales.h"
#include "fiscal/scalesthread.h"

#include <QColor>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TFoodScanerFrame;

// The weighing dialog: live weight, tare and a stability light from the
// polling thread; tare, zero and manual entry. A weight is accepted only when
// it is stable or typed; Esc and Cancel close without accepting. Without a
// scales object only manual entry is offered.
class TScalesForm : public TBaseDialogForm {
    Q_OBJECT
public:
    TScalesForm(const QString &Prompt, QWidget *AOwner, TProc OKProc);
    ~TScalesForm() override;

    // Scales: set before ShowDialog to use an object of the caller's
    // (tests); otherwise the settings' scales (CreateScales).
    void ShowDialog(bool WithRecognition = false);

    double Weight() const { return fWeight; }
    double TareWeight() const { return fTareWeight; }
    bool Stable() const { return fStable; }
    // The product picked in the recognition frame; -1 without the frame.
    int ProductCod() const;
    QColor StableColor() const { return m_stableColor; }

    // Called on the main thread with each change.
    void onGetWeight(double W, double T, bool S);

    std::unique_ptr<TScales> Scales;
    TScalesThread ScalesThread;
    TProc OKProc;
    TNotifyEvent OKHandler;

    QLabel *PromptLabel = nullptr;
    QLabel *WeightLabel = nullptr;
    QLabel *TaraWeightLabel = nullptr;
    QLabel *StableCircle = nullptr;
    QPushButton *SetQuantityButton = nullptr;
    QPushButton *TaraButton = nullptr;
    QPushButton *ZeroButton = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;
    TFoodScanerFrame *FoodScanerFrame = nullptr;   // only with recognition

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    QRectF PanelRect() const override;

private:
    void bOkClick();
    void Cancel();
    void SetQuantityButtonClick();
    void Release();

    double fWeight = 0;
    double fTareWeight = 0;
    bool fStable = false;
    bool m_accepted = false;
    QColor m_stableColor;
    QVBoxLayout *m_layout = nullptr;
};
