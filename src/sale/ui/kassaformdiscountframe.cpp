/*
 * Lets the cashier set a discount or markup, as a percentage or a sum, for one row or, when Row is
 * null, for the whole check. Show loads the stored state into the buttons and labels; after that,
 * typing and button clicks only refresh a preview computed by the sale controller. Nothing is
 * applied until Return calls SetDiscount. A markup travels as a negative value throughout, while
 * the labels show it without the sign. Choosing a card applies it to the sale at once and reloads
 * the frame.
 */
#include "sale/ui/kassaformdiscountframe.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/discountcardslistform.h"
#include "core/keymap.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/payframeparts.h"
#include "core/ui/valuelabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString ReadOnlyText =
    QStringLiteral("Чек пробит или отправлен в ЕГАИС!\r\nНельзя редактировать чек. Закройте или отмените его");

// The group is exclusive by default, so checking one button releases its partner. Without focus
// the button leaves key presses to the frame.
QPushButton *toggle(const QString &text, QWidget *parent, const char *name, QButtonGroup *group)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setMinimumHeight(56);
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body, true);
    group->addButton(b);
    return b;
}

QLabel *label(const QString &text, QWidget *parent, const char *name, TTextRole role, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    SetTextRole(l, role, bold);
    return l;
}

// Drops the sign: -5 and 5 give the same text, and the checked button tells a markup from a
// discount.
QString percentText(double p)
{
    return payframe::AmountText(Currency::fromDouble(std::fabs(p))) + QStringLiteral(" %");
}

} // namespace

TKassaFormDiscountFrame::TKassaFormDiscountFrame(TKassaForm &form, QWidget *parent) : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormDiscountFrame"));
    // Held as a replaceable function; ChoiseCardButtonClick calls it only if it is set.
    PickCard = [this] { return KassaForm.PickDiscountCard(); };
    auto *main = new QVBoxLayout(this);
    LogoLabel = label(QStringLiteral("Скидка/Наценка"), this, "LogoLabel", TTextRole::Title, true);
    main->addWidget(LogoLabel);

    auto *cardPanel = new QHBoxLayout;
    cardPanel->addWidget(label(QStringLiteral("Карта покупателя"), this, "TopCardLabel", TTextRole::Body));
    CardInfoLabel = new TValueLabel(QStringLiteral("Карта не указана"), this, 2);   // the card's owner
    CardInfoLabel->setObjectName(QStringLiteral("CardInfoLabel"));
    CardInfoLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(CardInfoLabel, TTextRole::Body);
    cardPanel->addWidget(CardInfoLabel, 1);
    ChoiseCardButton = new QPushButton(QStringLiteral("Выбрать карту (F8)"), this);
    ChoiseCardButton->setObjectName(QStringLiteral("ChoiseCardButton"));
    ChoiseCardButton->setMinimumHeight(56);
    ChoiseCardButton->setFocusPolicy(Qt::NoFocus);
    SetTextRole(ChoiseCardButton, TTextRole::Body);
    cardPanel->addWidget(ChoiseCardButton);
    main->addLayout(cardPanel);

    // Discount or markup and percentage or sum are independent choices, hence two groups; in one
    // group the four buttons would exclude each other.
    auto *kinds = new QButtonGroup(this);
    auto *kindRow = new QHBoxLayout;
    DiscountButton = toggle(QStringLiteral("Скидка"), this, "DiscountButton", kinds);
    MarginButton = toggle(QStringLiteral("Наценка"), this, "MarginButton", kinds);
    kindRow->addWidget(DiscountButton);
    kindRow->addWidget(MarginButton);
    main->addLayout(kindRow);

    ProcOrSummaGridPanelLayout = new QWidget(this);
    ProcOrSummaGridPanelLayout->setObjectName(QStringLiteral("ProcOrSummaGridPanelLayout"));
    auto *modes = new QButtonGroup(this);
    auto *modeRow = new QHBoxLayout(ProcOrSummaGridPanelLayout);
    modeRow->setContentsMargins(0, 0, 0, 0);
    ProcButton = toggle(QStringLiteral("Процентом"), ProcOrSummaGridPanelLayout, "ProcButton", modes);
    SummaButton = toggle(QStringLiteral("Суммой"), ProcOrSummaGridPanelLayout, "SummaButton", modes);
    modeRow->addWidget(ProcButton);
    modeRow->addWidget(SummaButton);
    main->addWidget(ProcOrSummaGridPanelLayout);

    PriceEnterLabel = label(QStringLiteral("0.00"), this, "PriceEnterLabel", TTextRole::Title, true);
    SetTextTone(PriceEnterLabel, TTextTone::Refusal);
    PriceEnterLabel->setMinimumHeight(56);
    main->addWidget(PriceEnterLabel);

    DiscountRectangle = new QWidget(this);
    DiscountRectangle->setObjectName(QStringLiteral("DiscountRectangle"));
    DiscountRectangle->setAttribute(Qt::WA_StyledBackground);
    auto *rect = new QHBoxLayout(DiscountRectangle);
    DiscountProcLabel = label(QString(), DiscountRectangle, "DiscountProcLabel", TTextRole::Title, true);
    DiscountSummaLabel = label(QString(), DiscountRectangle, "DiscountSummaLabel", TTextRole::Title, true);
    rect->addWidget(DiscountProcLabel);
    rect->addWidget(label(QStringLiteral("Сумма:"), DiscountRectangle, "DiscountSummaNameLabel", TTextRole::Title));
    rect->addWidget(DiscountSummaLabel);
    main->addWidget(DiscountRectangle);
    main->addStretch(1);

    // All four buttons change the type or sign of the value, so a click on any of them recomputes
    // the preview. Recolouring changes nothing when only the mode was switched.
    for (QPushButton *b : {DiscountButton, MarginButton, ProcButton, SummaButton})
        connect(b, &QPushButton::clicked, this, [this] {
            DiscountButtonClick();
            UpdatePreview();
        });
    connect(ChoiseCardButton, &QPushButton::clicked, this, [this] { ChoiseCardButtonClick(); });
}

// Combines the two button pairs into one of four types. Unless DiscountButton is checked, the
// result is a markup type.
TDiscountType TKassaFormDiscountFrame::DiscountType() const
{
    const bool proc = ProcButton->isChecked();
    if (DiscountButton->isChecked())
        return proc ? dtDiscountProc : dtDiscountSumma;
    return proc ? dtMarginProc : dtMarginSumma;
}

// The sign decides the button: a percentage of -5 checks MarginButton and appears as 5. With a
// zero percentage the sum decides, so -30 also means a markup. When both are zero, DiscountButton
// is checked.
void TKassaFormDiscountFrame::Show()
{
    TKassaFormBaseFrame::Show();
    TFRList &list = *KassaForm.Sale().FRList;
    // Makes the first typed character replace the loaded value instead of extending it.
    valueFirstEdit = true;
    // The default for the whole check, whose mode buttons are hidden below. For a row, its own
    // discount type decides instead.
    ProcButton->setChecked(true);
    double p = 0;
    Currency s;
    if (Row) {
        p = Row->DiscountProc();
        s = Row->DiscountSumma();
        ProcOrSummaGridPanelLayout->show();
        const bool proc = Row->DiscountType == dtDiscountProc || Row->DiscountType == dtMarginProc;
        (proc ? ProcButton : SummaButton)->setChecked(true);
    } else {
        ProcOrSummaGridPanelLayout->hide();
        p = list.DiscountProc();
        s = list.DiscountSumma();
    }
    // A markup is kept as a negative discount.
    ((p > 0 || (p == 0 && s >= Currency())) ? DiscountButton : MarginButton)->setChecked(true);
    PriceEnterLabel->setText(p != 0 ? Currency::fromDouble(std::fabs(p)).toString(2)
                                    : (s < Currency() ? Currency() - s : s).toString(2));
    DiscountProcLabel->setText(percentText(p));
    DiscountSummaLabel->setText((s < Currency() ? Currency() - s : s).toString(2));
    // setChecked does not emit clicked, so the colour has to be refreshed by hand.
    DiscountButtonClick();
    const TCard *card = list.Card();
    // A card is shown only together with a number. A nonzero DiscountType in its card type shows a
    // price number, zero shows the percentage.
    if (card && !list.CardNumber().isEmpty()) {
        QString text = QStringLiteral("Карта: ") + card->Owner + QStringLiteral("/№") + list.CardNumber() + QStringLiteral("/");
        if (card->CardType.DiscountType != 0)
            text += QStringLiteral("Цена №") + QString::number(card->CardType.PriceNum);
        else
            text += payframe::AmountText(Currency::fromDouble(card->CardType.DiscountProc)) + QStringLiteral("%");
        CardInfoLabel->setText(text);
    } else {
        CardInfoLabel->setText(QStringLiteral("Карта не указана"));
    }
}

void TKassaFormDiscountFrame::DiscountButtonClick()
{
    const bool discount = DiscountButton->isChecked();
    // Forest green for a discount, coral for a markup; dark text reads on both.
    DiscountRectangle->setStyleSheet(discount ? QStringLiteral("#DiscountRectangle { background: #228b22; } QLabel { color: #ffffff; }")
                                              : QStringLiteral("#DiscountRectangle { background: #ff7f50; } QLabel { color: #000000; }"));
}

void TKassaFormDiscountFrame::UpdatePreview()
{
    // What Enter would set, shown while the value is typed.
    const QString text = PriceEnterLabel->text();
    // Text that is not a number, such as the empty label after Delete, previews as 0, whereas
    // Return ignores it.
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok || text.contains(QLatin1Char(',')))
        value = 0;
    // With MarginButton checked, "10" becomes -10. The type passed below says markup too, so type
    // and sign must agree.
    if (MarginButton->isChecked())
        value = -value;
    const TSaleController::TDiscountPreview preview = KassaForm.Sale().PreviewDiscount(DiscountType(), Row, value);
    DiscountProcLabel->setText(percentText(preview.Proc));
    DiscountSummaLabel->setText((preview.Summa < Currency() ? Currency() - preview.Summa : preview.Summa).toString(2));
}

// Codes of zero or less count as no choice and leave the sale as it is.
void TKassaFormDiscountFrame::ChoiseCardButtonClick()
{
    if (PickCard)
        if (const int cod = PickCard(); cod > 0)
            CardChosen(cod);
}

// The card is loaded before the sale receives it. Show then reads the discounts and card back from
// the sale, which also discards a value still being typed.
void TKassaFormDiscountFrame::CardChosen(int CardCod)
{
    DBKassaDataModule->LoadCard(CardCod, fCard);
    KassaForm.Sale().SetCard(fCard.Number, fCard);
    Show();
}

// Works on the text as it stood when the key arrived. Keys without a case here leave the frame
// unchanged, and Key and KeyChar are not altered for the caller.
void TKassaFormDiscountFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    TKassaFormBaseFrame::FrameKeyDown(Key, KeyChar, Shift);
    const QString text = PriceEnterLabel->text();
    switch (Key) {
    case vk::Return: {
        TSaleController &sale = KassaForm.Sale();
        // Checked before the value is parsed, so a read-only check gives the message whatever was
        // typed, and SetDiscount is not reached.
        if (sale.FRList->isReadOnly()) {
            KassaForm.ShowMessageDialog(ReadOnlyText);
            return;
        }
        bool ok = false;
        double value = text.toDouble(&ok);
        // An unreadable value leaves the current discount in place instead of setting it to zero.
        if (!ok || text.contains(QLatin1Char(',')))
            return;
        if (MarginButton->isChecked())
            value = -value;
        sale.SetDiscount(DiscountType(), Row, value);
        return;
    }
    // F8 (F1 + 7) does the same as the card button.
    case vk::F1 + 7:
        ChoiseCardButtonClick();
        return;
    case vk::Delete:
        PriceEnterLabel->clear();
        UpdatePreview();
        return;
    // Left and Right act like clicks on the two buttons. Checking them from code emits no clicked
    // signal, so colour and preview are updated explicitly.
    case vk::Left:
        DiscountButton->setChecked(true);
        DiscountButtonClick();
        UpdatePreview();
        return;
    case vk::Right:
        MarginButton->setChecked(true);
        DiscountButtonClick();
        UpdatePreview();
        return;
    case vk::Back:
        PriceEnterLabel->setText(text.left(text.size() - 1));
        // Deleting a character counts as editing, so the next one extends what is left: "12"
        // becomes "1", and typing 5 gives "15".
        valueFirstEdit = false;
        UpdatePreview();
        return;
    default:
        break;
    }
    if (Key != 0)
        return;
    const QChar ch = KeyChar == QLatin1Char(',') ? QLatin1Char('.') : KeyChar;
    if (!ch.isDigit() && ch != QLatin1Char('.'))
        return;
    // With "5.00" loaded, typing 7 gives "7", and a following 5 gives "75".
    const QString next = valueFirstEdit ? QString(ch) : text + ch;
    // Used only to test the new text; if it does not parse, the label keeps its old value.
    Currency probe;
    if (payframe::ParseAmount(next, probe))
        PriceEnterLabel->setText(next);
    valueFirstEdit = false;
    UpdatePreview();
}
