/*
 * Extends the alcohol mark frame to codes of the types btTobaco and btMark and hands them to the
 * sale controller. Typed characters collect in AMTextLabel until Enter passes them to take(), and
 * Shift+Insert passes the clipboard text the same way. The no-mark button and F3 share one
 * handler, which adds the row in preparation without a code when the settings allow it.
 */
#include "sale/ui/kassaformmarkframe.h"

#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TKassaFormMarkFrame::TKassaFormMarkFrame(TKassaForm &form, QWidget *parent) : TKassaFormAlcoMarkFrame(form, parent, true)
{
    NotMarkedButton = new QPushButton(QStringLiteral("НЕТ МАРКИ (F3)"), this);
    NotMarkedButton->setObjectName(QStringLiteral("NotMarkedButton"));
    SetTextTone(NotMarkedButton, TTextTone::Refusal);
    NotMarkedButton->setMinimumHeight(56);
    NotMarkedButton->setFocusPolicy(Qt::NoFocus);
    SetTextRole(NotMarkedButton, TTextRole::Body);
    // layout() gives null when the last item of that layout is not itself a layout; the button
    // then keeps its parent but joins no row.
    if (auto *row = ChangeProductFromMarkButton->parentWidget()->layout()->itemAt(
            ChangeProductFromMarkButton->parentWidget()->layout()->count() - 1)->layout())
        row->addWidget(NotMarkedButton);
    connect(NotMarkedButton, &QPushButton::clicked, this, [this] { NotMarkedButtonClick(); });
}

void TKassaFormMarkFrame::Show()
{
    TKassaFormAlcoMarkFrame::Show();
    NotMarkedButton->setVisible(Options->CanSkipMarkOnSale());
}

bool TKassaFormMarkFrame::accept(QString &code)
{
    const TBarcodeType kind = GetBarcodeType(code);
    return kind == btTobaco || kind == btMark;
}

void TKassaFormMarkFrame::process(const QString &code)
{
    KassaForm.Sale().ProcessInputData(code, false, false, false, false);
}

void TKassaFormMarkFrame::NotMarkedButtonClick()
{
    TSaleController &sale = KassaForm.Sale();
    // F3 arrives here even while Show() keeps the button hidden, so the option is checked again;
    // Row is null when no row is in preparation.
    if (!Options->CanSkipMarkOnSale() || !sale.Row)
        return;
    // The flag has to be on the row before AddRow receives it.
    sale.Row->WithoutAM = true;
    sale.AddRow(sale.Row.get(), true);
}

void TKassaFormMarkFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Insert && Shift == Qt::ShiftModifier) {
        take(GetClipboardText(), false);
    } else if (Key == vk::F1 + 2) {
        NotMarkedButtonClick();
    } else if (Key == vk::Return) {
        const QString code = AMTextLabel->text();
        if (!code.isEmpty()) {
            take(code, false);
            AMTextLabel->clear();
        }
    } else if (Key == 0 && !KeyChar.isNull()) {
        AMTextLabel->setText(AMTextLabel->text() + KeyChar);
    }
}
