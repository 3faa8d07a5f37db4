/*
 * Collects a mark code for the sale's current row from typed characters, the clipboard or the
 * unreadable-mark query, and passes it through take. That method asks accept about the code's
 * form, then hands the code to process, which feeds the sale, or shows a refusal. These steps are
 * virtual, so a subclass can change the rules and keep the key handling. AMTextLabel doubles as
 * the input buffer between key presses. Editing the product lends the scanner to the goods card
 * until the card is done.
 */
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
#include "catalog/checkrow.h"
#include "catalog/ui/kassaspravform.h"
#include "core/ui/baseform.h"
#include "fiscal/scanerthread.h"
#include "sale/ui/markpicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TKassaFormAlcoMarkFrame::TKassaFormAlcoMarkFrame(TKassaForm &form, QWidget *parent) : TKassaFormAlcoMarkFrame(form, parent, false) {}

// With marking set, the texts and the sample picture differ, QueryBarcodeButton is not created,
// and the change button calls ShowRowInfo on the sale screen instead of opening the goods card.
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
    // The samples are no codes of either form: a scanner that reads the screen is refused.
    AMImage = marking ? new TMarkPicture(QStringLiteral("DATAMATRIX"), QStringLiteral("OBRAZEC KODA MARKIROVKI"), this)
                      : new TMarkPicture(QStringLiteral("PDF417"), QStringLiteral("OBRAZEC AKCIZNOY MARKI"), this);
    AMImage->setObjectName(QStringLiteral("AMImage"));
    main->addWidget(MarkProductNameLabel);
    main->addWidget(Label8);
    main->addWidget(AMImage, 1);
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
    // Runs after the buttons exist, so it reaches whichever were created. Without focus a clicked
    // button cannot catch the Return or characters that follow.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setMinimumHeight(56);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
    }
    if (marking)
        connect(ChangeProductFromMarkButton, &QPushButton::clicked, this, [this] { KassaForm.ShowRowInfo(false); });
    else
        connect(ChangeProductFromMarkButton, &QPushButton::clicked, this, [this] { ChangeProductFromMarkButtonClick(); });
    // Still null in marking mode, where connecting it would fail.
    if (QueryBarcodeButton)
        connect(QueryBarcodeButton, &QPushButton::clicked, this, [this] {
            // The click takes the path of F3 (F1 + 2), so an override of FrameKeyDown sees it too.
            // Locals are needed because the handler takes references.
            int key = vk::F1 + 2;
            QChar ch;
            FrameKeyDown(key, ch, Qt::NoModifier);
        });
}

void TKassaFormAlcoMarkFrame::ShowInformMessage(const QString &Text)
{
    AMMessageLabel->setText(Text);
}

// Drops a half-typed code. Without a current row the label keeps its previous text.
void TKassaFormAlcoMarkFrame::Show()
{
    AMTextLabel->clear();
    if (KassaForm.Sale().Row)
        MarkProductNameLabel->setText(KassaForm.Sale().Row->Name());
}

// The reference lets an override rewrite the code; take then shows and processes the rewritten
// text. This version only tests it.
bool TKassaFormAlcoMarkFrame::accept(QString &code)
{
    return IsAlcoExciseMark(code);
}

void TKassaFormAlcoMarkFrame::process(const QString &code)
{
    KassaForm.Sale().ProcessInputData(code, true, !Options->CanAddSumma(), false, true);
}

// Takes its own copy because accept may change it. A refused code goes into the message, not into
// AMTextLabel, and is logged only on request: pasting passes false, Return and the query pass
// true.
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

// A character arrives with Key equal to 0 and is appended: "A", then "B", then Return submits
// "AB". The modifier test is exact, so Insert with Shift and Ctrl together does nothing.
void TKassaFormAlcoMarkFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Insert && Shift == Qt::ShiftModifier) {
        take(GetClipboardText(), false);
    } else if (Key == vk::F1 + 2) {
        QueryBarcodeButtonClick();
    } else if (Key == vk::Return) {
        // Copied first because take overwrites the label. Clearing afterwards, even on a refusal,
        // keeps the next scan from being joined to this one.
        const QString code = AMTextLabel->text();
        if (!code.isEmpty()) {
            take(code, true);
            AMTextLabel->clear();
        }
    } else if (Key == 0 && !KeyChar.isNull()) {
        AMTextLabel->setText(AMTextLabel->text() + KeyChar);
    }
}

void TKassaFormAlcoMarkFrame::QueryBarcodeButtonClick()
{
    QPointer<TKassaFormAlcoMarkFrame> self(this);
    QString code;
    const bool ok = KassaForm.QueryUnreadableMark(code);
    // The frame may be destroyed during the query, which turns self null; no member may be touched
    // then. A failed query changes nothing on the frame.
    if (!self || !ok)
        return;
    if (code.isEmpty()) {
        // An old-style mark: EGAIS answers with the next exchange.
        AMMessageLabel->setText(QStringLiteral("Запрос марки отправлен в ЕГАИС. Ответ придет с обменом, "
                                               "его можно будет открыть в списке запросов нечитаемых марок"));
        return;
    }
    take(code, true);
}

void TKassaFormAlcoMarkFrame::ChangeProductFromMarkButtonClick()
{
    TCheckRow *row = KassaForm.Sale().Row.get();
    if (!row)
        return;
    QPointer<TKassaFormAlcoMarkFrame> self(this);
    QPointer<TKassaSpravForm> card(new TKassaSpravForm(GetParentForm(this)));
    card->setWindowFlag(Qt::Window);
    // Scans go to the card while it is open. The captured QPointer turns null with the card, so a
    // late scan is dropped.
    if (ScanerThread)
        ScanerThread->SetOnReceiveData([card](const QString &code) {
            if (card)
                card->onReceiveData(code);
        });
    // The card edits a separate product object, not the one held by the row.
    TProduct edited;
    edited.Assign(row->Product);
    edited.Cod = row->Product.Cod;
    bool saved = false;
    // Catching here lets control reach the card's deletion and the scanner's return; saved stays
    // false, so no Escape is sent.
    try {
        saved = card->EditProduct(edited);
    } catch (const std::exception &e) {
        KassaForm.Sale().ShowInfoMessage(QString::fromUtf8(e.what()), true, true);
    }
    if (card)
        card->deleteLater();
    // The sale screen takes the scanner back in every case.
    KassaForm.ReconnectScanner();
    if (saved && self)
        KassaForm.Click(vk::Escape, QChar());
}
