/*
 * Shows the progress of a bank terminal payment and passes the cashier's actions to Payment.
 * Control runs both ways: Show(), the cancel button, the keys and the timer call into Payment, and
 * Payment writes its texts, the button state and the timer state back through the IPinPadView
 * methods. The frame takes no payment decisions of its own.
 */
#include "sale/ui/kassaformpinpadframe.h"

#include "core/keymap.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/valuelabel.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TKassaFormPinPadFrame::TKassaFormPinPadFrame(TKassaForm &form, QWidget *parent)
    : TKassaFormBaseFrame(form, parent), Payment(form.Sale(), form, *this, this)
{
    setObjectName(QStringLiteral("KassaFormPinPadFrame"));
    auto *outer = new QVBoxLayout(this);
    auto *r1 = new QWidget(this);
    r1->setObjectName(QStringLiteral("r1"));
    auto *main = new QVBoxLayout(r1);
    LogoLabel = new QLabel(QStringLiteral("Оплата через банковский терминал"), r1);
    LogoLabel->setObjectName(QStringLiteral("LogoLabel"));
    LogoLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(LogoLabel, TTextRole::Title, true);
    PayInfoLabel = new QLabel(QStringLiteral("--"), r1);
    PayInfoLabel->setObjectName(QStringLiteral("PayInfoLabel"));
    PayInfoLabel->setAlignment(Qt::AlignCenter);
    SetTextTone(PayInfoLabel, TTextTone::Refusal);
    SetTextRole(PayInfoLabel, TTextRole::Title);
    // The terminal's own texts: a long line or code takes its lines, never the width.
    StatusLabel = new TValueLabel(QStringLiteral("---"), r1, 5);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setAlignment(Qt::AlignCenter);
    SetTextTone(StatusLabel, TTextTone::Information);
    SetTextRole(StatusLabel, TTextRole::Title);
    bCancel = new QPushButton(QStringLiteral("Отмена (esc)"), r1);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setFocusPolicy(Qt::NoFocus);
    bCancel->setMinimumHeight(56);
    SetTextRole(bCancel, TTextRole::Body);
    main->addWidget(LogoLabel);
    main->addWidget(PayInfoLabel);
    main->addWidget(StatusLabel, 1);
    main->addWidget(bCancel);
    outer->addWidget(r1);
    Timer1 = new QTimer(this);
    // One tick per second while running; the timer stays idle until SetTimerActive(true).
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Payment.Tick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { Payment.Cancel(); });
}

void TKassaFormPinPadFrame::Show()
{
    Payment.Show();
}

void TKassaFormPinPadFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    TKassaFormBaseFrame::FrameKeyDown(Key, KeyChar, Shift);
    // The keys obey the same lock as the button: while it is disabled, Escape and the hardware
    // Back key do not cancel.
    if ((Key == vk::Escape || Key == vk::HardwareBack) && bCancel->isEnabled())
        Payment.Cancel();
}

void TKassaFormPinPadFrame::ShowInformMessage(const QString &Text)
{
    Payment.ShowInformMessage(Text);
}

void TKassaFormPinPadFrame::SetPayInfo(const QString &text)
{
    PayInfoLabel->setText(text);
}

void TKassaFormPinPadFrame::SetStatus(const QString &text)
{
    StatusLabel->setText(text);
}

void TKassaFormPinPadFrame::SetCancelButton(const QString &text, bool enabled)
{
    bCancel->setText(text);
    // The enabled state also decides whether FrameKeyDown() accepts a cancel key.
    bCancel->setEnabled(enabled);
}

void TKassaFormPinPadFrame::SetTimerActive(bool active)
{
    if (active)
        Timer1->start();
    else
        Timer1->stop();
}
