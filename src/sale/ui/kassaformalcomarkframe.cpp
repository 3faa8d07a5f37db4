#include "sale/ui/kassaformalcomarkframe.h"

#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "core/ui/valuelabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TKassaFormAlcoMarkFrame::TKassaFormAlcoMarkFrame(TKassaForm &form, QWidget *parent) : TKassaFormAlcoMarkFrame(form, parent, false) {}

TKassaFormAlcoMarkFrame::TKassaFormAlcoMarkFrame(TKassaForm &form, QWidget *parent, bool marking)
    : TKassaFormBaseFrame(form, parent)
{
    setObjectName(marking ? QStringLiteral("KassaFormMarkFrame") : QStringLiteral("KassaFormAlcoMarkFrame"));
    auto *main = new QVBoxLayout(this);
    MarkProductNameLabel = new TValueLabel(marking ? QStringLiteral("Необходимо считать код марки")
                                                   : QStringLiteral("Алкоголь. Необходимо считать код марки"),
                                           this, 2);
    MarkProductNameLabel->setObjectName(QStringLiteral("MarkProductNameLabel"));
    MarkProductNameLabel->setAlignment(Qt::AlignCenter);
    MarkProductNameLabel->setWordWrap(true);
    SetTextRole(MarkProductNameLabel, TTextRole::Title, true);
    Label8 = new QLabel(marking ? QStringLiteral("Считайте код маркировки с продукции")
                                : QStringLiteral("Считайте специальную марку с алкогольной продукции"),
                        this);
    Label8->setAlignment(Qt::AlignCenter);
    SetTextRole(Label8, TTextRole::Body);
    AMTextLabel = new TValueLabel(this);
    AMTextLabel->setObjectName(QStringLiteral("AMTextLabel"));
    AMTextLabel->setAlignment(Qt::AlignCenter);
    AMTextLabel->setWordWrap(true);
    SetTextRole(AMTextLabel, TTextRole::Body);
    AMMessageLabel = new TValueLabel(this);
    AMMessageLabel->setObjectName(QStringLiteral("AMMessageLabel"));
    AMMessageLabel->setAlignment(Qt::AlignCenter);
    AMMessageLabel->setWordWrap(true);
    SetTextTone(AMMessageLabel, TTextTone::Refusal);
    SetTextRole(AMMessageLabel, TTextRole::Body);
    main->addWidget(MarkProductNameLabel);
    main->addWidget(Label8);
    main->addStretch(1);
    main->addWidget(AMTextLabel);
    main->addWidget(AMMessageLabel);
    main->addStretch(1);
    auto *buttons = new QHBoxLayout;
    ChangeProductFromMarkButton = new QPushButton(QStringLiteral("Изменить товар"), this);
    ChangeProductFromMarkButton->setObjectName(QStringLiteral("ChangeProductFromMarkButton"));
    buttons->addWidget(ChangeProductFromMarkButton);
    if (!marking) {
        QueryBarcodeButton = new QPushButton(QStringLiteral("МАРКА НЕ ЧИТАЕТСЯ (F3)"), this);
        QueryBarcodeButton->setObjectName(QStringLiteral("QueryBarcodeButton"));
        SetTextTone(QueryBarcodeButton, TTextTone::Information);
        buttons->addWidget(QueryBarcodeButton);
    }
    main->addLayout(buttons);
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setMinimumHeight(56);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
    }
    connect(ChangeProductFromMarkButton, &QPushButton::clicked, this, [this] { KassaForm.ShowRowInfo(false); });
    if (QueryBarcodeButton)
        connect(QueryBarcodeButton, &QPushButton::clicked, this, [this] {
            int key = vk::F1 + 2;
            QChar ch;
            FrameKeyDown(key, ch, Qt::NoModifier);
        });
}

void TKassaFormAlcoMarkFrame::ShowInformMessage(const QString &Text)
{
    AMMessageLabel->setText(Text);
}

void TKassaFormAlcoMarkFrame::Show()
{
    AMTextLabel->clear();
    if (KassaForm.Sale().Row)
        MarkProductNameLabel->setText(KassaForm.Sale().Row->Name());
}

bool TKassaFormAlcoMarkFrame::accept(QString &code)
{
    return IsAlcoExciseMark(code);
}

void TKassaFormAlcoMarkFrame::process(const QString &code)
{
    KassaForm.Sale().ProcessInputData(code, true, !Options->CanAddSumma(), false, true);
}

void TKassaFormAlcoMarkFrame::take(QString code, bool logRefusal)
{
    if (accept(code)) {
        AMTextLabel->setText(code);
        process(code);
        return;
    }
    const QString text = refusal() + code;
    AMMessageLabel->setText(text);
    if (logRefusal)
        Log().Error(text, QStringLiteral("AlcoMarkFrame"));
}

void TKassaFormAlcoMarkFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Insert && Shift == Qt::ShiftModifier) {
        take(GetClipboardText(), false);
    } else if (Key == vk::F1 + 2) {
        // Unreadable excise marks are requested from their own form, not from here.
    } else if (Key == vk::Return) {
        const QString code = AMTextLabel->text();
        if (!code.isEmpty()) {
            take(code, true);
            AMTextLabel->clear();
        }
    } else if (Key == 0 && !KeyChar.isNull()) {
        AMTextLabel->setText(AMTextLabel->text() + KeyChar);
    }
}
