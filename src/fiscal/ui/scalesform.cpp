/*
 * Shows live weight from the scales and hands an accepted weight to the caller. ShowDialog obtains
 * and connects the scales, links their reports to onGetWeight and starts the polling thread; each
 * report refreshes the labels and decides whether OK may be pressed. The button, Enter, automatic
 * acceptance and manual entry all end in bOkClick, which runs the callbacks once and closes the
 * form. Release stops the thread before the scales are destroyed, both when the dialog finishes
 * and in the destructor.
 */
#include "fiscal/ui/scalesform.h"

#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/myinputquery.h"
#include "core/ui/touchfont.h"
#include "fiscal/ui/foodscanerframe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Tag = QStringLiteral("TScalesForm");
const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
}

TScalesForm::TScalesForm(const QString &Prompt, QWidget *AOwner, TProc okProc)
    : TBaseDialogForm(AOwner), OKProc(std::move(okProc))
{
    setObjectName(QStringLiteral("ScalesForm"));
    auto *layout = new QVBoxLayout(r1);
    // Kept so that ShowDialog can insert the recognition frame later.
    m_layout = layout;
    layout->setContentsMargins(15, 15, 15, 10);
    layout->setSpacing(10);

    PromptLabel = new QLabel(Prompt, r1);
    PromptLabel->setWordWrap(true);
    PromptLabel->setProperty("role", QStringLiteral("prompt"));
    SetTextRole(PromptLabel, TTextRole::Title, true);
    layout->addWidget(PromptLabel);

    auto *middle = new QHBoxLayout;
    auto *weightBox = new QVBoxLayout;
    WeightLabel = new QLabel(QStringLiteral("0.000"), r1);
    WeightLabel->setObjectName(QStringLiteral("WeightLabel"));
    WeightLabel->setAlignment(Qt::AlignCenter);
    QFont big = WeightLabel->font();
    big.setPointSize(40);
    big.setBold(true);
    WeightLabel->setFont(big);
    weightBox->addWidget(WeightLabel, 1);
    SetQuantityButton = new QPushButton(QStringLiteral("Указать вес самостоятельно"), r1);
    // A button without focus cannot swallow Space or Enter, so the keys stay with FormKeyDown.
    SetQuantityButton->setFocusPolicy(Qt::NoFocus);
    SetQuantityButton->setMinimumHeight(56);
    SetTextRole(SetQuantityButton, TTextRole::Body);
    weightBox->addWidget(SetQuantityButton);
    middle->addLayout(weightBox, 3);

    auto *side = new QGridLayout;
    auto *taraCaption = new QLabel(QStringLiteral("Вес тары:"), r1);
    SetTextRole(taraCaption, TTextRole::Body);
    TaraWeightLabel = new QLabel(QStringLiteral("0.000"), r1);
    SetTextRole(TaraWeightLabel, TTextRole::Body, true);
    auto *stableCaption = new QLabel(QStringLiteral("Вес стабилен:"), r1);
    SetTextRole(stableCaption, TTextRole::Body);
    StableCircle = new QLabel(r1);
    StableCircle->setObjectName(QStringLiteral("StableCircle"));
    // The 14px corner radius set in onGetWeight is half of this side, which is what makes the
    // square a circle.
    StableCircle->setFixedSize(28, 28);
    TaraButton = new QPushButton(QStringLiteral("ТАРА"), r1);
    ZeroButton = new QPushButton(QStringLiteral("0"), r1);
    for (QPushButton *b : {TaraButton, ZeroButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(56);
        SetTextRole(b, TTextRole::Body, true);
    }
    side->addWidget(taraCaption, 0, 0);
    side->addWidget(TaraWeightLabel, 0, 1);
    side->addWidget(stableCaption, 1, 0);
    side->addWidget(StableCircle, 1, 1);
    side->addWidget(TaraButton, 2, 0);
    side->addWidget(ZeroButton, 2, 1);
    middle->addLayout(side, 2);
    layout->addLayout(middle, 1);

    auto *strip = new QWidget(r1);
    strip->setMinimumHeight(56);
    const auto buttons = AddButtonStrip(strip, {{QStringLiteral("Принять вес (ENTER)"), "ok"},
                                                {QStringLiteral("Отмена (esc)"), "cancel"}});
    bOk = buttons[0];
    bCancel = buttons[1];
    layout->addWidget(strip);

    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(SetQuantityButton, &QPushButton::clicked, this, [this] { SetQuantityButtonClick(); });
    // Scales may be empty, so it is looked up at each click, not captured here.
    connect(TaraButton, &QPushButton::clicked, this, [this] {
        if (Scales)
            Scales->SetTara();
    });
    connect(ZeroButton, &QPushButton::clicked, this, [this] {
        if (Scales)
            Scales->SetZero();
    });
    // Frees the device as soon as the dialog finishes, without waiting for the form object to be
    // destroyed.
    connect(this, &TBaseDialogForm::Finished, this, [this] { Release(); });
    // Sets the starting state: zero weights, a red light and OK disabled.
    onGetWeight(0, 0, false);
}

TScalesForm::~TScalesForm()
{
    // Covers a form destroyed without finishing. After a normal close Scales is already empty, so
    // only the thread stop is repeated.
    Release();
}

QRectF TScalesForm::PanelRect() const
{
    // Half the window, but at least 600 by 350, plus 200 for the recognition frame, centred. In a
    // 1920x1080 window with the frame the panel is 960x740 at (480, 170); in 1024x600 without it,
    // 600x350 at (212, 125).
    const double w = std::max(600.0, width() / 2.0);
    const double h = std::max(350.0, height() / 2.0) + (FoodScanerFrame ? 200.0 : 0.0);
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

int TScalesForm::ProductCod() const
{
    return FoodScanerFrame ? FoodScanerFrame->GetSelectedProductCod() : -1;
}

void TScalesForm::ShowDialog(bool WithRecognition)
{
    if (WithRecognition && Options && Options->UseFoodScaner() && !FoodScanerFrame) {
        FoodScanerFrame = new TFoodScanerFrame(r1);
        FoodScanerFrame->setFixedHeight(200);
        // The button strip is the last item, so count() - 1 places the frame just above it: with
        // prompt, middle part and strip the index is 2.
        m_layout->insertWidget(m_layout->count() - 1, FoodScanerFrame);
    }
    // An object supplied by the caller is kept. If none can be created the pointer stays empty and
    // the dialog still opens for manual entry.
    if (!Scales)
        CreateScales(Scales);
    if (Scales) {
        Scales->Connect();
        // The thread gets a plain pointer while the form keeps ownership, hence the strict order
        // in Release.
        ScalesThread.Scales = Scales.get();
        ScalesThread.onGetWeight = [this](double w, double t, bool s) { onGetWeight(w, t, s); };
        Scales->onGetWeight = ScalesThread.onGetWeight;
    }
    TaraButton->setEnabled(Scales != nullptr);
    ZeroButton->setEnabled(Scales != nullptr);
    onGetWeight(0, 0, false);
    Show();
    if (Scales)
        ScalesThread.Start();
    if (FoodScanerFrame)
        FoodScanerFrame->UpdateProductList();
}

void TScalesForm::onGetWeight(double W, double T, bool S)
{
    // A report arriving after closing must not touch the result that the caller may still read.
    if (Closed())
        return;
    fWeight = W;
    fTareWeight = T;
    fStable = S;
    WeightLabel->setText(FormatWeight(W));
    TaraWeightLabel->setText(FormatWeight(T));
    m_stableColor = S ? Green : Red;
    StableCircle->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(m_stableColor.name()));
    bOk->setEnabled(S);
    // Accepted after this report returns: the polling thread waits for it.
    if (Options && Options->ScalesAutoWeight() && W > 0 && S)
        QMetaObject::invokeMethod(this, [this] { bOkClick(); }, Qt::QueuedConnection);
}

void TScalesForm::bOkClick()
{
    // Automatic acceptance can queue several calls before the first one runs; m_accepted lets only
    // the first through. It is set before the callbacks, so a nested call is stopped too.
    if (Closed() || m_accepted)
        return;
    m_accepted = true;
    Log().Info(QStringLiteral("Принят вес ") + FormatWeight(fWeight), Tag);
    // The callbacks run before Close, while the form is still open, so they can read Weight() and
    // ProductCod().
    if (OKHandler)
        OKHandler(this);
    if (OKProc)
        OKProc();
    Close(TModalResult::Ok);
}

void TScalesForm::Cancel()
{
    if (Closed())
        return;
    Close(TModalResult::Cancel);
}

void TScalesForm::SetQuantityButtonClick()
{
    auto *input = new TMyInputQuery({QStringLiteral("Введите количество товара:")}, {QStringLiteral("1")}, this, TProc());
    input->SetShowQuantityButtons(true);
    // The form may be destroyed while the input window is open; the guarded pointer then turns the
    // callback into a no-op.
    QPointer<TScalesForm> self(this);
    input->OKProc = [self, input] {
        if (!self)
            return;
        // Text that does not parse accepts nothing. A parsed weight is stored and accepted in one
        // call on the main thread, so no scales report can overwrite it in between, and bOkClick
        // is called directly because the button may be disabled by an unstable weight.
        if (const auto v = ParseWeightText(input->GetValue(0))) {
            self->fWeight = *v;
            self->WeightLabel->setText(FormatWeight(*v));
            self->bOkClick();
        }
    };
    input->ShowDialog();
}

void TScalesForm::FormKeyDown(int &Key, QChar &, Qt::KeyboardModifiers)
{
    // Key 27 is Esc and 13 is Enter. Enter must check the button because bOkClick does not test
    // stability itself; with an unstable weight the key goes on to the recognition frame, if there
    // is one.
    if (Key == 27 || Key == 137)
        Cancel();
    else if (Key == 13 && bOk->isEnabled())
        bOkClick();
    else if (FoodScanerFrame)
        FoodScanerFrame->FrameKeyDown(Key);
    // Marks the key as consumed, even when nothing here used it.
    Key = 0;
}

void TScalesForm::Release()
{
    try {
        ScalesThread.Stop();   // before the scales go
        if (Scales) {
            // Cleared before disconnecting, so that the scales no longer hold a callback into this
            // form.
            Scales->onGetWeight = nullptr;
            Scales->Disconnect();
            Scales.reset();
        }
    } catch (const std::exception &e) {
        // Logged and not rethrown: Release also runs from the destructor, where an escaping
        // exception would end the program.
        Log().Error(QString::fromUtf8(e.what()), Tag);
    }
}
