/*
 * Builds the page of a discount card and moves its values between the widgets and a TCard. The
 * owner calls FillFrom to show a card and ReadInto to take the edits back; the panel keeps no card
 * of its own. The card type goes another way: ChoiseCardType writes it into the card as soon as
 * the dialog is accepted and refreshes the label. The static text functions give one type its
 * wording for the label, for lists and for the choice.
 */
#include "catalog/ui/cardinfopanel.h"

#include "catalog/card.h"
#include "catalog/dbkassadatamodule.h"
#include "core/ui/baseform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/touchfont.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int RowHeight = 48;

QLabel *groupLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    SetTextRole(l, TTextRole::Title, true);
    l->setContentsMargins(0, 12, 0, 4);
    return l;
}

} // namespace

TCardInfoPanel::TCardInfoPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardInfoPanel"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Label and control share one grid row; row is captured by reference and moves on only after
    // the control is placed, so group titles and hints added between calls must advance it
    // themselves.
    auto addRow = [&](const QString &text, QWidget *control) {
        auto *label = new QLabel(text, this);
        SetTextRole(label, TTextRole::Body);
        control->setMinimumHeight(RowHeight);
        SetTextRole(control, TTextRole::Body);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    auto edit = [this] { return new QLineEdit(this); };
    grid->addWidget(groupLabel(QStringLiteral("Информация о карте покупателя"), this), row++, 0, 1, 2);
    ActiveSwitch = new QCheckBox(this);
    addRow(QStringLiteral("Карта активна"), ActiveSwitch);
    auto *typeBox = new QWidget(this);
    auto *typeLayout = new QHBoxLayout(typeBox);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    // Nothing is connected to the button here; the owner ties its click to ChoiseCardType, which
    // needs the card.
    ChoiseCardTypeButton = new QPushButton(QStringLiteral("Выбрать"), typeBox);
    // Without focus the button leaves the cursor in the field being edited when it is pressed.
    ChoiseCardTypeButton->setFocusPolicy(Qt::NoFocus);
    ChoiseCardTypeButton->setMinimumHeight(RowHeight);
    SetTextRole(ChoiseCardTypeButton, TTextRole::Body);
    CardTypeNameLabel = new QLabel(typeBox);
    SetTextRole(CardTypeNameLabel, TTextRole::Body);
    typeLayout->addWidget(ChoiseCardTypeButton);
    typeLayout->addWidget(CardTypeNameLabel, 1);
    addRow(QStringLiteral("Тип карты"), typeBox);
    addRow(QStringLiteral("Владелец карты"), OwnerEdit = edit());
    addRow(QStringLiteral("Телефон"), PhoneEdit = edit());
    addRow(QStringLiteral("e-mail"), emailEdit = edit());
    addRow(QStringLiteral("Комментарий"), NotesEdit = edit());
    grid->addWidget(groupLabel(QStringLiteral("Номер карты"), this), row++, 0, 1, 2);
    addRow(QStringLiteral("Номер карты от"), NumberEdit = edit());
    addRow(QStringLiteral("Номер карты до"), NumberToEdit = edit());
    auto *hint = new QLabel(QStringLiteral("Для диапазона дисконтных карт со штрихкдом EAN-13 и EAN-8 указывайте номер "
                                           "без последней (контрольной) цифры"),
                            this);
    hint->setWordWrap(true);
    SetTextRole(hint, TTextRole::Caption);
    grid->addWidget(hint, row++, 0, 1, 2);
    // The empty row after the last one takes the spare height, so the fields stay together at the
    // top.
    grid->setRowStretch(row, 1);
}

// Overwrites all the fields, so edits not yet taken by ReadInto are lost.
void TCardInfoPanel::FillFrom(const TCard &Card)
{
    ActiveSwitch->setChecked(Card.Active);
    OwnerEdit->setText(Card.Owner);
    NumberEdit->setText(Card.Number);
    NumberToEdit->setText(Card.NumberTo);
    PhoneEdit->setText(Card.Phone);
    emailEdit->setText(Card.email);
    NotesEdit->setText(Card.Notes);
    RefreshTypeLabel(Card);
}

// Copies the texts as typed, with no trimming or checks of the number range; validation is up to
// the caller. CardType is left alone, so a type chosen meanwhile survives.
void TCardInfoPanel::ReadInto(TCard &Card) const
{
    Card.Active = ActiveSwitch->isChecked();
    Card.Owner = OwnerEdit->text();
    Card.Number = NumberEdit->text();
    Card.NumberTo = NumberToEdit->text();
    Card.Phone = PhoneEdit->text();
    Card.email = emailEdit->text();
    Card.Notes = NotesEdit->text();
}

void TCardInfoPanel::RefreshTypeLabel(const TCard &Card)
{
    // A code of 0 or less means no type is set, and the label is emptied so the previous card's
    // type does not stay on screen.
    CardTypeNameLabel->setText(Card.CardType.Cod > 0 ? TypeLabelText(Card.CardType) : QString());
}

QString TCardInfoPanel::PercentText(double Percent)
{
    // Two decimals are always printed, so the loop stops at the point at the latest: 7.5 goes
    // "7.50" to "7.5", and 10 goes "10.00" to "10." to "10", keeping its own zero.
    QString text = QString::number(std::round(Percent * 100) / 100, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative such as -0.001 rounds to negative zero, which can print with a minus sign.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString TCardInfoPanel::TypeText(const TCardType &Type)
{
    // A DiscountType other than 0 means the type selects a price by number, and the percent is
    // then not shown; 0 means a percent discount.
    return Type.DiscountType != 0 ? QStringLiteral("Цена №") + QString::number(Type.PriceNum)
                                  : QStringLiteral("Скидка - ") + PercentText(Type.DiscountProc) + u'%';
}

QString TCardInfoPanel::TypeLabelText(const TCardType &Type)
{
    return Type.DiscountType != 0 ? Type.Name + QStringLiteral(" / Цена №") + QString::number(Type.PriceNum)
                                  : Type.Name + QStringLiteral(" / ") + PercentText(Type.DiscountProc) + u'%';
}

QString TCardInfoPanel::TypeChoiceText(const TCardType &Type)
{
    return Type.Name + QStringLiteral("/ ") + TypeText(Type);
}

// Lists the card types and, on OK, loads the chosen one into Card. The handler keeps a pointer to
// Card, so the card must live as long as the dialog can be accepted.
void TCardInfoPanel::ChoiseCardType(TCard &Card)
{
    // The OK handler is passed empty and set below, because it needs the dialog pointer itself.
    auto *dialog = new TMyChoiceFromListQuery(QStringLiteral("Выберите тип карты"), GetParentForm(this), TProc());
    db::Query q = DBKassaDataModule->GetCardTypesQuery();
    while (q.next()) {
        TCardType type;
        type.Cod = q["Cod"].toInt();
        type.Name = q["Name"].toString();
        type.DiscountType = q["DiscountType"].toInt();
        type.PriceNum = q["PriceNumber"].toInt();
        type.DiscountProc = q["DiscountProc"].toDouble();
        // The type's Cod is the item's key, and the handler uses Index as that code; the fields
        // read here serve only the item text.
        dialog->AddItem(type.Cod, TypeChoiceText(type));
    }
    TCard *card = &Card;
    dialog->OKProc = [this, dialog, card] {
        // No item chosen: the card keeps its type.
        if (dialog->Index <= 0)
            return;
        TCardType type;
        // Loaded into a local first, so a failed load leaves both card and label unchanged.
        if (DBKassaDataModule->LoadCardType(dialog->Index, type)) {
            card->CardType = type;
            RefreshTypeLabel(*card);
        }
    };
    dialog->ShowDialog();
}
