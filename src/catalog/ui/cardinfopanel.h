#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCard;
struct TCardType;

// The page of one discount card, shared by the discount system and the
// cards list: owner, contacts, number range, active flag and card type.
class TCardInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCardInfoPanel(QWidget *parent = nullptr);

    void FillFrom(const TCard &Card);
    // Everything but the type, which the choice sets at once.
    void ReadInto(TCard &Card) const;
    void RefreshTypeLabel(const TCard &Card);
    // The choice "Выберите тип карты" over the window; a choice loads the
    // type into the card.
    void ChoiseCardType(TCard &Card);

    // Percent as "0.##".
    static QString PercentText(double Percent);
    // The card type for the list items: "Цена №2" or "Скидка - 5%".
    static QString TypeText(const TCardType &Type);
    // On the card page: "Золотая / Цена №2" or "Золотая / 5%".
    static QString TypeLabelText(const TCardType &Type);
    // In the type choice: "Золотая/ Цена №2" or "Золотая/ Скидка - 5%".
    static QString TypeChoiceText(const TCardType &Type);

    QCheckBox *ActiveSwitch = nullptr;
    QPushButton *ChoiseCardTypeButton = nullptr;
    QLabel *CardTypeNameLabel = nullptr;
    QLineEdit *OwnerEdit = nullptr;
    QLineEdit *PhoneEdit = nullptr;
    QLineEdit *emailEdit = nullptr;
    QLineEdit *NotesEdit = nullptr;
    QLineEdit *NumberEdit = nullptr;
    QLineEdit *NumberToEdit = nullptr;
};
