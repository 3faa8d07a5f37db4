/*
 * Runs the discount system as four pages of one stacked widget: the card list, one card, the card
 * type list and one card type. Card and CardType hold the record being edited; opening a page
 * fills its controls from the record, and saving reads them back, stores the record and refills
 * the list. The current page decides which buttons show, what a save or delete acts on and where a
 * scanned number goes. Cards are loaded piece by piece from CardsQuery while the list paints, so
 * that query stays open between paints.
 */
#include "catalog/ui/discountform.h"

#include "core/userinteraction.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/cardinfopanel.h"
#include "catalog/ui/discountcardslistform.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/texttone.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>

namespace {

constexpr int RowHeight = 48;
// Extra height to fill below the visible area before loading stops.
constexpr double FillReserve = 10;

// Builds a list with the row look shared by cards and card types. The text names are the keys for
// SetData when rows are added. Options may still be null here, in which case the non-classic style
// is used.
TListView *newList(QWidget *parent)
{
    auto *list = new TListView(parent);
    list->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    list->SetAlternatingColors(true);
    list->ItemAppearance().SetItemHeight(90);
    list->ItemAppearance().Clear();
    const QFont base = list->font();
    struct Line {
        const char *name;
        double top;
        double height;
        TTextRole role;
    };
    // The lines follow one another without overlap: 4 + 36 = 40, 40 + 24 = 64, 64 + 24 = 88, just
    // inside the row height of 90.
    for (const Line &l : {Line{"Text", 4, 36, TTextRole::Title}, Line{"NotesText", 40, 24, TTextRole::Body},
                          Line{"OwnerText", 64, 24, TTextRole::Caption}}) {
        TListItemText *t = list->ItemAppearance().AddText(QLatin1String(l.name));
        t->PlaceOffset = QPointF(10, l.top);
        t->Height = l.height;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(l.role));
        t->Trimming = TTextTrimming::Character;
    }
    return list;
}

QPushButton *addButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // A click then leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(RowHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

// A label and its control on one line, hidden together.
QWidget *row(QWidget *parent, const QString &text, QWidget *control)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, w);
    label->setMinimumWidth(240);
    SetTextRole(label, TTextRole::Body);
    // The controls passed in are created without a parent; from here the row owns them and they
    // are destroyed with it.
    control->setParent(w);
    control->setMinimumHeight(RowHeight);
    SetTextRole(control, TTextRole::Body);
    h->addWidget(label);
    h->addWidget(control, 1);
    return w;
}

} // namespace

// Builds all pages first and connects the signals afterwards. The order matters: filling
// DiscountTypeComboBox already changes its index, at a time when the rows its handler shows and
// hides do not exist yet.
TDiscountForm::TDiscountForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DiscountForm"));
    setWindowTitle(QStringLiteral("Дисконтная система"));
    SaveCardButton = new QPushButton(QStringLiteral("Сохранить"));
    SaveCardButton->setProperty("role", QStringLiteral("ok"));
    CardTypesButton = new QPushButton(QStringLiteral("Типы карт"));
    CardTypesButton->setObjectName(QStringLiteral("CardTypesButton"));
    SetTextTone(CardTypesButton, TTextTone::Refusal);   // crimson: another list, not a card
    DeleteButton = new QPushButton(QStringLiteral("Удалить"));
    DeleteButton->setProperty("role", QStringLiteral("danger"));
    AddToolBarButton(CardTypesButton);
    AddToolBarButton(SaveCardButton);
    AddToolBarGap();
    AddToolBarButton(DeleteButton);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);

    CardsListTabItem = new QWidget(MainTabControl);
    auto *cards = new QVBoxLayout(CardsListTabItem);
    CardsListView = newList(CardsListTabItem);
    CardsListView->setObjectName(QStringLiteral("CardsListView"));
    CardsListView->SetSearchVisible(true);
    cards->addWidget(CardsListView, 1);
    AddCardButton = addButton(QStringLiteral("Добавить"), CardsListTabItem);
    cards->addWidget(AddCardButton);
    MainTabControl->addWidget(CardsListTabItem);

    InfoTabItem = new QScrollArea(MainTabControl);
    CardInfo = new TCardInfoPanel(InfoTabItem);
    static_cast<QScrollArea *>(InfoTabItem)->setWidget(CardInfo);
    static_cast<QScrollArea *>(InfoTabItem)->setWidgetResizable(true);
    MainTabControl->addWidget(InfoTabItem);

    CardTypesTabItem = new QWidget(MainTabControl);
    auto *types = new QVBoxLayout(CardTypesTabItem);
    CardTypesListView = newList(CardTypesTabItem);
    CardTypesListView->setObjectName(QStringLiteral("CardTypesListView"));
    types->addWidget(CardTypesListView, 1);
    AddCardTypeButton = addButton(QStringLiteral("Добавить"), CardTypesTabItem);
    types->addWidget(AddCardTypeButton);
    MainTabControl->addWidget(CardTypesTabItem);

    CardTypeInfoTabItem = new QWidget(MainTabControl);
    auto *typeLayout = new QVBoxLayout(CardTypeInfoTabItem);
    typeLayout->setContentsMargins(16, 8, 16, 8);
    auto *group = new QLabel(QStringLiteral("Информация о типе карт покупателя"), CardTypeInfoTabItem);
    SetTextRole(group, TTextRole::Title, true);
    typeLayout->addWidget(group);
    CardTypeNameEdit = new QLineEdit;
    DiscountTypeComboBox = new QComboBox;
    // The position is what gets stored as DiscountType: 0 for the percent, 1 for the special
    // price. Reordering the entries would change the meaning of types already saved.
    DiscountTypeComboBox->addItems({QStringLiteral("Процент скидки"), QStringLiteral("Специальная цена")});
    CardTypeProcEdit = new QLineEdit;
    DopPriceComboBox = new QComboBox;
    // Position plus one is the stored PriceNum, so the third entry, at index 2, is saved as 3. The
    // clamp in fillCardTypeControls relies on there being four entries.
    DopPriceComboBox->addItems({QStringLiteral("Цена 1"), QStringLiteral("Цена 2"), QStringLiteral("Цена 3"),
                                QStringLiteral("Цена 4")});
    CardTypeNotesEdit = new QLineEdit;
    typeLayout->addWidget(row(CardTypeInfoTabItem, QStringLiteral("Наименование"), CardTypeNameEdit));
    typeLayout->addWidget(DiscountTypeRow = row(CardTypeInfoTabItem, QStringLiteral("Тип скидки"), DiscountTypeComboBox));
    typeLayout->addWidget(CardTypeProcRow = row(CardTypeInfoTabItem, QStringLiteral("% скидки по карте"), CardTypeProcEdit));
    typeLayout->addWidget(DopPriceRow = row(CardTypeInfoTabItem, QStringLiteral("Номер цены"), DopPriceComboBox));
    typeLayout->addWidget(row(CardTypeInfoTabItem, QStringLiteral("Комментарий"), CardTypeNotesEdit));
    typeLayout->addStretch(1);
    MainTabControl->addWidget(CardTypeInfoTabItem);

    CardsListView->OnPainting = [this](QObject *) { CardsListViewPainting(); };
    // A search looks through every card, not only the ones loaded so far.
    connect(CardsListView->SearchBox(), &QLineEdit::textChanged, this, [this] { CardsListViewPainting(); });
    // Tag holds the key of the record, set when the row was added.
    CardsListView->OnItemClick = [this](QObject *, TListViewItem *item) { FillCardInfo(item->Tag); };
    CardTypesListView->OnItemClick = [this](QObject *, TListViewItem *item) { FillCardTypeInfo(item->Tag); };
    connect(AddCardButton, &QPushButton::clicked, this, [this] { AddCardButtonClick(); });
    connect(AddCardTypeButton, &QPushButton::clicked, this, [this] { AddCardTypeButtonClick(); });
    connect(SaveCardButton, &QPushButton::clicked, this, [this] { SaveCardButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(CardTypesButton, &QPushButton::clicked, this, [this] { CardTypesButtonClick(); });
    connect(CardInfo->ChoiseCardTypeButton, &QPushButton::clicked, this, [this] { CardInfo->ChoiseCardType(Card); });
    connect(DiscountTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { DiscountTypeComboBoxChange(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    // Covers the edits the panel has at this moment; one added to it later would have to be routed
    // separately.
    for (QLineEdit *edit : CardInfo->findChildren<QLineEdit *>())
        RouteKeysFrom(edit);
    // The search takes typing; a card scanned while it has the keyboard is still a card.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); }, CardsListView->SearchBox());
    // On the card a scanner's number is the card's number, whichever field has
    // the keyboard; what a hand types stays in its field, its Enter too.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); }, InfoTabItem);

    CardsQuery.SetConnection(&DBKassaDataModule->KassaDatabase);
    CardsQuery.SetSQL(TDiscountCardsListForm::CardsListSQL());
    MainTabControl->setCurrentWidget(CardsListTabItem);
    // The first page added is already the current one, so the line above emits no currentChanged
    // and the buttons and header have to be set by a direct call.
    MainTabControlChange();
}

// The list is filled on the first show; showing the form again keeps the rows already loaded.
void TDiscountForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (!m_shown && MainTabControl->currentWidget() == CardsListTabItem)
        FillCardsList();
    m_shown = true;
}

// Matches the buttons and the header to the page. It runs on currentChanged, so code that switches
// pages need not touch them itself.
void TDiscountForm::MainTabControlChange()
{
    QWidget *page = MainTabControl->currentWidget();
    const bool editing = page == InfoTabItem || page == CardTypeInfoTabItem;
    SaveCardButton->setVisible(editing);
    DeleteButton->setVisible(editing);
    CardTypesButton->setVisible(page == CardsListTabItem);
    HeaderLabel->setText(page == CardsListTabItem  ? QStringLiteral("Дисконтные карты")
                         : page == InfoTabItem     ? QStringLiteral("Информация о карте")
                         : page == CardTypesTabItem ? QStringLiteral("Типы карт")
                                                    : QStringLiteral("Информация о типе карты"));
}

// Goes back one level: from a card type to the type list, from the type list or a card to the card
// list, and from there out of the form. What was typed on the page left is not stored.
void TDiscountForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == CardsListTabItem)
        close();
    else if (page == CardTypeInfoTabItem)
        MainTabControl->setCurrentWidget(CardTypesTabItem);
    else
        MainTabControl->setCurrentWidget(CardsListTabItem);
}

// Reopening the query returns to the first record and picks up stored changes. No rows are added
// here: the repaint requested at the end leads to CardsListViewPainting, which adds them.
void TDiscountForm::FillCardsList()
{
    CardsQuery.Close();
    CardsQuery.Open();
    CardsListView->ItemsClearTrue();
    CardsListView->viewport()->update();
}

// Adds rows until the list is covered. Each call goes on from the record where the last one
// stopped, so nothing else may move CardsQuery; once it is at its end, further paints add nothing.
// Before the first FillCardsList the query is not open and the call returns at once.
void TDiscountForm::CardsListViewPainting()
{
    if (m_filling || !CardsQuery.Active())
        return;
    // Turns away a nested call, should adding rows or EndUpdate set off another paint. It is
    // therefore cleared only after EndUpdate.
    m_filling = true;
    const bool searching = !CardsListView->SearchBox()->text().isEmpty();
    // With a list 600 high the limit is 610. Rows of 90 packed from the top end at 540 after six,
    // so a seventh is added; it ends at 630 and the loop stops. A search lifts the limit and reads
    // to the end of the query.
    const double limit = searching ? std::numeric_limits<double>::max() : CardsListView->LocalRect().height() + FillReserve;
    auto lastBottom = [this] {
        const int count = CardsListView->ItemCount();
        // An empty list gives -1, below any limit, so at least one record is loaded if there is
        // one.
        return count == 0 ? -1.0 : CardsListView->GetItemRect(count - 1).bottom();
    };
    CardsListView->BeginUpdate();
    while (!CardsQuery.Eof() && lastBottom() <= limit) {
        TListViewItem *item = CardsListView->Items().Add();
        item->SetText(QStringLiteral("№ ") + CardsQuery.FieldByName("Number").toString() + u'-' +
                      CardsQuery.FieldByName("NumberTo").toString());
        TCardType type;
        type.DiscountType = CardsQuery.FieldByName("DiscountType").toInt();
        type.PriceNum = CardsQuery.FieldByName("PriceNumber").toInt();
        type.DiscountProc = CardsQuery.FieldByName("DiscountProc").toDouble();
        item->SetData(QStringLiteral("NotesText"), TCardInfoPanel::TypeText(type));
        item->SetData(QStringLiteral("OwnerText"), CardsQuery.FieldByName("Owner").toString() + u' ' +
                                                       CardsQuery.FieldByName("Phone").toString() + u' ' +
                                                       CardsQuery.FieldByName("email").toString());
        item->Tag = CardsQuery.FieldByName("Cod").toInt();
        CardsQuery.Next();
    }
    CardsListView->EndUpdate();
    m_filling = false;
}

void TDiscountForm::FillCardInfo(int Cod)
{
    // Starting from an empty card keeps values of the one shown before from surviving a load that
    // leaves fields untouched.
    Card = TCard();
    DBKassaDataModule->LoadCard(Cod, Card);
    CardInfo->FillFrom(Card);
    MainTabControl->setCurrentWidget(InfoTabItem);
}

// Opens an empty card; nothing reaches the database until it is saved.
void TDiscountForm::AddCardButtonClick()
{
    Card = TCard();
    CardInfo->FillFrom(Card);
    MainTabControl->setCurrentWidget(InfoTabItem);
}

// Reads all types in one go, unlike the card list, with a query that lives only for this call. It
// can therefore be called again at any time to show stored changes.
void TDiscountForm::FillCardTypes()
{
    CardTypesListView->ItemsClearTrue();
    CardTypesListView->BeginUpdate();
    db::Query q = DBKassaDataModule->GetCardTypesQuery();
    while (q.next()) {
        TCardType type;
        type.DiscountType = q["DiscountType"].toInt();
        type.PriceNum = q["PriceNumber"].toInt();
        type.DiscountProc = q["DiscountProc"].toDouble();
        TListViewItem *item = CardTypesListView->Items().Add();
        item->Tag = q["Cod"].toInt();
        item->SetText(q["Name"].toString() + u' ' + q["Notes"].toString());
        item->SetData(QStringLiteral("NotesText"), TCardInfoPanel::TypeText(type));
    }
    CardTypesListView->EndUpdate();
}

void TDiscountForm::CardTypesButtonClick()
{
    FillCardTypes();
    MainTabControl->setCurrentWidget(CardTypesTabItem);
}

// Puts CardType on its page. Opening a stored type and adding a new one both end here, so CardType
// has to be set before the call.
void TDiscountForm::fillCardTypeControls()
{
    CardTypeNameEdit->setText(CardType.Name);
    // Up to 15 significant digits with a point as the decimal sign, a form SaveCurrentPage can
    // read back.
    CardTypeProcEdit->setText(QString::number(CardType.DiscountProc, 'g', 15));
    // Price numbers 1 to 4 become indexes 0 to 3. Others are pulled into that range: 0 gives -1,
    // which is shown as index 0 and would be saved as 1.
    DopPriceComboBox->setCurrentIndex(std::clamp(CardType.PriceNum - 1, 0, 3));
    DiscountTypeComboBox->setCurrentIndex(std::clamp(CardType.DiscountType, 0, 1));
    CardTypeNotesEdit->setText(CardType.Notes);
    DiscountTypeRow->setVisible(Options->UseDopPrices());
    // Called directly because setting the index a combo box already has emits no signal, and the
    // rows must match the index in that case too.
    DiscountTypeComboBoxChange();
    MainTabControl->setCurrentWidget(CardTypeInfoTabItem);
}

void TDiscountForm::FillCardTypeInfo(int Cod)
{
    CardType = TCardType();
    DBKassaDataModule->LoadCardType(Cod, CardType);
    fillCardTypeControls();
}

void TDiscountForm::AddCardTypeButtonClick()
{
    CardType = TCardType();
    CardType.PriceNum = 1;
    fillCardTypeControls();
}

// Shows just the field the chosen kind of discount uses. The hidden one keeps its value and is
// stored along with the rest.
void TDiscountForm::DiscountTypeComboBoxChange()
{
    const bool percent = DiscountTypeComboBox->currentIndex() == 0;
    CardTypeProcRow->setVisible(percent);
    DopPriceRow->setVisible(!percent);
}

void TDiscountForm::SaveCardButtonClick()
{
    // A refused save (a percent that is no number, a database failure) keeps the page.
    try {
        SaveCurrentPage();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("SaveCard"));
    }
}

// The page changes only after the store call has returned, so an exception leaves the user where
// they were, with the typed values still in the fields.
void TDiscountForm::SaveCurrentPage()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == InfoTabItem) {
        CardInfo->ReadInto(Card);
        DBKassaDataModule->SaveCard(Card);
        MainTabControl->setCurrentWidget(CardsListTabItem);
        FillCardsList();
    } else if (page == CardTypeInfoTabItem) {
        bool ok = false;
        const double percent = CardTypeProcEdit->text().trimmed().toDouble(&ok);
        if (!ok)
            throw std::runtime_error(("\"" + CardTypeProcEdit->text() + "\" не является числом").toStdString());
        CardType.Name = CardTypeNameEdit->text();
        CardType.Notes = CardTypeNotesEdit->text();
        CardType.DiscountProc = percent;
        CardType.PriceNum = DopPriceComboBox->currentIndex() + 1;
        CardType.DiscountType = DiscountTypeComboBox->currentIndex();
        DBKassaDataModule->SaveCardType(CardType);
        FillCardTypes();
        MainTabControl->setCurrentWidget(CardTypesTabItem);
    }
}

void TDiscountForm::DeleteButtonClick()
{
    // Read once, before the question is asked, so the record deleted and the list shown afterwards
    // belong to the same page.
    QWidget *page = MainTabControl->currentWidget();
    if (page != InfoTabItem && page != CardTypeInfoTabItem)
        return;
    if (!ShowOkCancelDialogModal(QStringLiteral("Удалить запись?"), this))
        return;
    try {
        if (page == InfoTabItem)
            DBKassaDataModule->DeleteCard(Card.Cod);
        else
            DBKassaDataModule->DeleteCardType(CardType.Cod);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления: "), e, QStringLiteral("DeleteCard"));
        // After a failed delete the page stays open and the lists are not refilled.
        return;
    }
    if (page == InfoTabItem) {
        FillCardsList();
        MainTabControl->setCurrentWidget(CardsListTabItem);
    } else {
        FillCardTypes();
        MainTabControl->setCurrentWidget(CardTypesTabItem);
    }
}

// Handles a card number according to the page. On the card list it opens the matching card, on a
// card it replaces the text of the number field and waits for a save, and on the type pages it is
// dropped.
void TDiscountForm::onReceiveData(const QString &Data)
{
    QString number = Data;
    // Line ends and spaces are taken out anywhere in the text, so "12 345" followed by a line end
    // becomes "12345".
    number.remove(u'\r').remove(u'\n').remove(u' ');
    QWidget *page = MainTabControl->currentWidget();
    if (page == InfoTabItem) {
        CardInfo->NumberEdit->setText(number);
        return;
    }
    if (page != CardsListTabItem)
        return;
    Card = TCard();
    if (!DBKassaDataModule->LoadCard(number, Card, false)) {
        // An unknown number opens a new card with that number filled in. The record is emptied
        // again so that nothing a failed load may have set is kept.
        Card = TCard();
        Card.Number = number;
    }
    CardInfo->FillFrom(Card);
    MainTabControl->setCurrentWidget(InfoTabItem);
}

// Gathers characters typed on the card list in fBarcode and passes them on at Enter: 1, 2, 3,
// Enter calls onReceiveData with "123". Enter with nothing gathered does nothing here.
void TDiscountForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        // Both are references, so whoever reads them after this call finds no key left to act on.
        Key = 0;
        KeyChar = QChar();
        fBarcode.clear();
        BackButtonClick();
        return;
    }
    QWidget *page = MainTabControl->currentWidget();
    if (page != CardsListTabItem) {
        // A key pressed on another page discards a half-typed number, which could otherwise end up
        // in front of the next one.
        fBarcode.clear();
        return;
    }
    if (Key == vk::Return) {
        if (!fBarcode.isEmpty()) {
            const QString data = fBarcode;
            // Emptied before the number is handled, so the next one starts clean even if
            // onReceiveData throws.
            fBarcode.clear();
            onReceiveData(data);
        }
        return;
    }
    if (Key == 0 && !KeyChar.isNull())
        fBarcode += KeyChar;   // the focused edit still takes its typing
}
