/*
 * Builds the cashier's check view, in a landscape and a portrait layout, and turns keys, button
 * taps and row taps into calls of the sale controller. The receipt lives in the controller: the
 * list items hold bare pointers to its rows, and the view is redrawn from it by ReloadCheckRows,
 * AddRow and ShowCheckInfo. Keys, keypad and most buttons meet in FrameKeyDown, which acts and
 * then lets SetButtons bring the buttons in line with the receipt and the typed text. Show has to
 * come before SetButtons, which reads the visibility that Show gives to the new product button.
 * SelectedRowIndex mirrors the list's own selection, so code that moves one has to move the other.
 */
#include "sale/ui/kassaformfaceframe.h"

#include "catalog/checkrow.h"
#include "catalog/userrights.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/kassaimages.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/utils.h"
#include "sale/checkviewtext.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "core/ui/valuelabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

QPushButton *button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(56);
    // Without focus a tap leaves the keyboard where it was, so the next Enter or scanned character
    // does not press the button tapped last.
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body);
    return b;
}

// For fixed captions and short values: a plain label asks for the full width of its text, so text
// of unknown length belongs in valueLabel.
QLabel *label(const QString &text, QWidget *parent, const char *name, TTextRole role = TTextRole::Body)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    SetTextRole(l, role);
    return l;
}

// A label of a value (a typed code, a card's owner): it breaks or elides, never widens the window.
QLabel *valueLabel(QWidget *parent, const char *name, TTextRole role, int maxLines)
{
    // maxLines bounds the height: a long value may take this many lines and no more, so it cannot
    // push the receipt rows down.
    auto *l = new TValueLabel(parent, maxLines);
    l->setObjectName(QLatin1String(name));
    SetTextRole(l, role);
    return l;
}

// The banner in the total's panel takes the largest type, down to the
// caption's, at which its lines stay within the height of the total's
// digits: a closed receipt's payment beside it leaves it less width, and a
// third line would take a row of the receipt.
class TBannerFit : public QObject {
public:
    // The filter is a child of the banner and goes with it. The digits label is only borrowed and
    // has to live as long as the banner does.
    TBannerFit(QLabel *banner, QLabel *digits) : QObject(banner), m_banner(banner), m_digits(digits)
    {
        banner->installEventFilter(this);
    }
    // A new width or a first showing can change how the text wraps, so both measure again. The
    // result is false in every case, because the banner still has to handle the event itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fit();
        return false;
    }
    // Tries sizes from the title's downwards and stops at the first whose wrapped text is low
    // enough. If the title were 20 pt and the caption 12 pt, it would measure 20 to 13; 12 is the
    // fallback and is taken unmeasured, even if the text is still too high.
    void fit()
    {
        // Before the first layout there is no width to wrap in, and any measurement would be
        // meaningless; the resize that follows comes back here.
        const int width = m_banner->contentsRect().width();
        if (width <= 0)
            return;
        // The size hint, not the current height: the panel may already be stretched by the banner,
        // and measuring against that would let the banner justify its own height.
        const int limit = m_digits->sizeHint().height();
        QFont font = m_banner->font();
        int chosen = TextPointSize(TTextRole::Caption);
        for (int size = TextPointSize(TTextRole::Title); size > chosen; --size) {
            // The text is wrapped in the real width but in a practically endless height, so the
            // rectangle that comes back tells how high the text wants to be, not how much of it
            // was cut.
            font.setPointSize(size);
            const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000),
                                                            Qt::TextWordWrap | Qt::AlignCenter, m_banner->text());
            if (r.height() <= limit) {
                chosen = size;
                break;
            }
        }
        // Setting a font can lay the panel out again and so resize the banner, which calls this
        // method once more. Setting it only when the size differs brings that circle to an end.
        if (m_banner->font().pointSize() != chosen) {
            font.setPointSize(chosen);
            m_banner->setFont(font);
        }
    }

private:
    QLabel *m_banner;
    QLabel *m_digits;
};

} // namespace

// Without the flag the view is the landscape one.
TKassaFormFaceFrame::TKassaFormFaceFrame(TKassaForm &form, QWidget *parent) : TKassaFormFaceFrame(form, parent, false) {}

// Creates every widget once; what depends on settings, rights or the receipt is decided later by
// Show, SetButtons and ShowCheckInfo. The order matters: CreateFaceButtons works on widgets and
// layouts made before it, and Show counts on the key grid being the last item of the main layout.
TKassaFormFaceFrame::TKassaFormFaceFrame(TKassaForm &form, QWidget *parent, bool vertical)
    : TKassaFormFaceBaseFrame(form, parent), m_vertical(vertical)
{
    setObjectName(vertical ? QStringLiteral("KassaFormFaceVertFrame") : QStringLiteral("KassaFormFaceFrame"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    auto *message = new QHBoxLayout;
    MessageLabel = valueLabel(this, "MessageLabel", TTextRole::Body, 2);
    SetTextTone(MessageLabel, TTextTone::Refusal);
    QuantityLabel = label(QString(), this, "QuantityLabel", TTextRole::Title);
    QuantityLabel->hide();
    InputEdit = valueLabel(this, "InputEdit", TTextRole::Title, 2);   // a scanner may type a whole mark
    InputEdit->setMinimumWidth(160);
    // The table and the receipt's state marks share the information line:
    // what comes later in the sale takes no row of the receipt.
    TableNumberRectangle = new QFrame(this);
    TableNumberRectangle->setObjectName(QStringLiteral("TableNumberRectangle"));
    // The background is tied to the object name, so it colours this frame alone, while the QLabel
    // rule reaches the labels inside it. Renaming the object without the style loses the
    // background.
    TableNumberRectangle->setStyleSheet(QStringLiteral("QFrame#TableNumberRectangle { background: #00008b; } QLabel { color: white; }"));
    auto *table = new QHBoxLayout(TableNumberRectangle);
    table->setContentsMargins(8, 2, 8, 2);
    TableNumberLabel = label(QString(), TableNumberRectangle, "TableNumberLabel", TTextRole::Title);
    table->addWidget(TableNumberLabel);
    TableNumberRectangle->hide();
    CheckStatusRectangle = new QWidget(this);
    CheckStatusRectangle->setObjectName(QStringLiteral("CheckStatusRectangle"));
    auto *status = new QHBoxLayout(CheckStatusRectangle);
    status->setContentsMargins(0, 0, 0, 0);
    // Marks to see, not choices: green lines that take no more height than
    // the information line (a check box would be a finger high).
    auto mark = [this, status](const QString &text, const char *name) {
        auto *l = label(text, CheckStatusRectangle, name);
        SetTextTone(l, TTextTone::Success);
        status->addWidget(l);
        return l;
    };
    EGAISCheckBox = mark(QStringLiteral("Отправлен в ЕГАИС"), "EGAISCheckBox");
    PinPadPayedCheckBox = mark(vertical ? QStringLiteral("Безналичная оплата принята") : QStringLiteral("Оплата по чеку принята"),
                               "PinPadPayedCheckBox");
    CRPTCheckBox = mark(QStringLiteral("Отправлен в ЦРПТ"), "CRPTCheckBox");
    // The portrait branch of ShowCheckInfo never touches this mark, so it is hidden here for good.
    if (vertical)
        CRPTCheckBox->hide();
    CheckStatusRectangle->hide();
    message->addWidget(TableNumberRectangle);
    message->addWidget(MessageLabel, 1);
    message->addWidget(CheckStatusRectangle);
    message->addWidget(QuantityLabel);
    message->addWidget(InputEdit);
    main->addLayout(message);

    CrashModeLabel = label(QStringLiteral("АВАРИЙНЫЙ РЕЖИМ РАБОТЫ"), this, "CrashModeLabel", TTextRole::Title);
    CrashModeLabel->setAlignment(Qt::AlignCenter);
    CrashModeLabel->setWordWrap(true);   // a portrait screen is narrower than the banner
    CrashModeLabel->setStyleSheet(QStringLiteral("background: #b00000; color: white;"));
    CrashModeLabel->hide();
    // Landscape: the banner lies in the total's panel (below), whose height
    // the total's large digits set anyway, so the receipt keeps four whole rows.
    if (vertical)
        main->addWidget(CrashModeLabel);

    // One shot of 5000 ms that hides the banner. Show starts it for the non-fiscal notice alone;
    // the crash and no-register banners are shown without starting it.
    CloseCrashModeTimer = new QTimer(this);
    CloseCrashModeTimer->setSingleShot(true);
    CloseCrashModeTimer->setInterval(5000);
    connect(CloseCrashModeTimer, &QTimer::timeout, CrashModeLabel, &QWidget::hide);

    RowsListView = new TListView(this);
    RowsListView->setObjectName(QStringLiteral("RowsListView"));
    // Options is tested for null here and at the image list below; without it the list gets the
    // non-classic look. Show and the methods after it use Options untested.
    RowsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    TListItemAppearance &look = RowsListView->ItemAppearance();
    look.Clear();
    look.SetItemHeight(vertical ? 80 : 95);
    const QFont base = RowsListView->font();
    // Place and size of one text in a row. For a trailing one x counts from the right edge, so it
    // is zero or negative: KopText ends DeleteImageSide from the edge and is 58 wide, SummText
    // ends 60 further left than that point, which leaves 2 between roubles and kopecks.
    struct Drawable {
        const char *name;
        double x, y, w, h;
        TTextRole role;
        bool trailing;
    };
    // The names are keys: FillRowItem stores each text under the same name, and UpdateItemObjects
    // looks drawables up by it. A name changed here alone leaves that part of the row empty.
    const std::initializer_list<Drawable> landscape = {
        Drawable{"NameText", 40, 4, 560, 36, TTextRole::Title, false},
        Drawable{"NumText", 4, 8, 32, 30, TTextRole::Caption, false},
        Drawable{"BarcodeText", 40, 42, 380, 24, TTextRole::Caption, false},
        Drawable{"QuantityText", -DeleteImageSide, 64, 420, 26, TTextRole::Body, true},
        Drawable{"DepartmentText", -DeleteImageSide, 42, 300, 22, TTextRole::Caption, true},
        Drawable{"SummText", -60 - DeleteImageSide, 0, 240, 40, TTextRole::Title, true},
        Drawable{"KopText", -DeleteImageSide, 2, 58, 30, TTextRole::Body, true}};
    // The portrait item: the name over the calculation line, no number or barcode.
    const std::initializer_list<Drawable> portrait = {
        Drawable{"NameText", 8, 2, 420, 36, TTextRole::Title, false},
        Drawable{"QuantityText", 8, 44, 320, 26, TTextRole::Body, false},
        Drawable{"DepartmentText", -DeleteImageSide, 46, 200, 22, TTextRole::Caption, true},
        Drawable{"SummText", -60 - DeleteImageSide, 0, 200, 40, TTextRole::Title, true},
        Drawable{"KopText", -DeleteImageSide, 2, 58, 30, TTextRole::Body, true}};
    for (const Drawable &d : vertical ? portrait : landscape) {
        // The list literals are named variables, so their elements live through this loop; the
        // names are string literals and are turned into strings here.
        TListItemText *t = look.AddText(QLatin1String(d.name));
        t->PlaceOffset = QPointF(d.x, d.y);
        t->Width = d.w;
        t->Height = d.h;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(d.role));
        t->Trimming = TTextTrimming::Character;
        if (d.trailing) {
            t->Align = TListItemAlign::Trailing;
            t->TextAlign = TListItemAlign::Trailing;
        }
    }
    // The row's delete image, at the trailing edge; shown with the right to delete rows.
    TListItemImage *deleteImage = look.AddImage(QStringLiteral("DeleteImage"));
    deleteImage->Width = DeleteImageSide;
    deleteImage->Height = DeleteImageSide;
    // Centres the image in the row height, so 80 and 95 have to agree with the item height set
    // above. An image of 35, for example, would start 30 below the top of a 95 high row.
    deleteImage->PlaceOffset = QPointF(0, ((vertical ? 80 : 95) - DeleteImageSide) / 2.0);
    deleteImage->Align = TListItemAlign::Trailing;
    // FillRowItem refers to this list by index, so the order of its images matters.
    RowsListView->SetImages(KassaImageList(Options && Options->KassaClassicStyle()));
    RowsListView->SetCanSwipeDelete(false);   // rows go only by their delete, with its question
    // The drawable under the tap comes along with the index, which is how the handler tells a tap
    // on the delete image from a tap on the row.
    RowsListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        RowsListViewItemClickEx(index, object);
    };
    // The view's key rule (arrows, Delete) holds while the list has the keyboard.
    form.RouteKeysFrom(RowsListView);
    RowsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) { UpdateItemObjects(item); };
    RowsListView->SetOpenRows(4);   // the window opens with four rows whole beside the total and the keys
    // The keypad, when the settings ask for it, comes at the rows' right (Show).
    m_rowsLine = new QHBoxLayout;
    m_rowsLine->setContentsMargins(0, 0, 0, 0);
    m_rowsLine->addWidget(RowsListView, 1);
    main->addLayout(m_rowsLine, 1);
    // Kept for Show, which may insert the keypad into this layout much later.
    m_main = main;

    DiscountRectangle = new QFrame(this);
    DiscountRectangle->setObjectName(QStringLiteral("DiscountRectangle"));
    // The starting colours, those of a discount; ShowCheckInfo replaces the whole style each time
    // the bar is shown, so a change here has to be made there too.
    DiscountRectangle->setStyleSheet(QStringLiteral("QFrame#DiscountRectangle { background: #228b22; } QLabel { color: white; }"));
    auto *discount = new QHBoxLayout(DiscountRectangle);
    CardInfoLabel = valueLabel(DiscountRectangle, "CardInfoLabel", TTextRole::Body, 1);
    DiscountSummaNameLabel = label(QStringLiteral("Сумма:"), DiscountRectangle, "DiscountSummaNameLabel");
    DiscountSummaLabel = label(QString(), DiscountRectangle, "DiscountSummaLabel");
    DiscountProcLabel = label(QString(), DiscountRectangle, "DiscountProcLabel");
    discount->addWidget(CardInfoLabel, 1);
    discount->addWidget(DiscountSummaNameLabel);
    discount->addWidget(DiscountSummaLabel);
    discount->addWidget(DiscountProcLabel);
    DiscountRectangle->hide();
    main->addWidget(DiscountRectangle);

    auto *result = new QFrame(this);
    result->setObjectName(QStringLiteral("CheckResultRectangle"));
    result->setStyleSheet(QStringLiteral("QFrame#CheckResultRectangle { background: #333333; }"));
    SetDarkSurface(result);
    auto *resultLayout = new QHBoxLayout(result);
    CheckTypeLabel = label(QStringLiteral("Тип чека:"), result, "CheckTypeLabel", TTextRole::Title);
    CheckSummaLabel = label(QStringLiteral("0"), result, "CheckSummaLabel", TTextRole::Title);
    CheckSummaLabel->setStyleSheet(QStringLiteral("font-size: 40pt; font-weight: bold;"));
    CheckSummaKopLabel = label(QStringLiteral(".00"), result, "CheckSummaKopLabel", TTextRole::Title);
    // In portrait the banner has a line of its own and simply wraps, so there are no digits to
    // measure it against.
    if (!vertical)
        new TBannerFit(CrashModeLabel, CheckSummaLabel);
    PayTypeLabel = label(QString(), this, "PayTypeLabel", TTextRole::Title);
    ChangeLabel = label(QString(), this, "ChangeLabel", TTextRole::Title);
    PayTypeLabel->hide();
    ChangeLabel->hide();
    // The layout that takes this line also decides the labels' parent: in landscape they move into
    // the dark panel, in portrait they stay children of the view.
    auto *close = new QHBoxLayout;
    close->addWidget(PayTypeLabel, 1);
    close->addWidget(ChangeLabel);
    if (vertical) {
        resultLayout->addWidget(CheckTypeLabel, 1);
    } else {
        // Landscape: the closed receipt's payment and change under its type,
        // in the panel the total's digits make high enough for both lines.
        auto *type = new QVBoxLayout;
        type->addWidget(CheckTypeLabel);
        type->addLayout(close);
        resultLayout->addLayout(type, 1);
        // Stretch 10 against 1 gives the banner most of the spare width. While it is hidden it
        // takes no room, and the type with the payment line gets the width back.
        resultLayout->addWidget(CrashModeLabel, 10);
    }
    resultLayout->addWidget(CheckSummaLabel);
    resultLayout->addWidget(CheckSummaKopLabel, 0, Qt::AlignTop);
    main->addWidget(result);
    if (vertical)
        main->addLayout(close);

    auto *buttons = new QGridLayout;
    CancelCheckButton = button(QStringLiteral("Отмена чека (F3)"), this, "CancelCheckButton");
    DiscountButton = button(QStringLiteral("Скидка % (F8)"), this, "DiscountButton");
    ProductChoiseRectangle = new QWidget(this);
    ProductChoiseRectangle->setObjectName(QStringLiteral("ProductChoiseRectangle"));
    auto *choise = new QHBoxLayout(ProductChoiseRectangle);
    choise->setContentsMargins(0, 0, 0, 0);
    AddFromCheckButton = button(QStringLiteral("Из чека (F4)"), ProductChoiseRectangle, "AddFromCheckButton");
    AddFromSpravButton = button(QStringLiteral("Справочник (+)"), ProductChoiseRectangle, "AddFromSpravButton");
    NewProductButton = button(QStringLiteral("Новый товар (F1)"), ProductChoiseRectangle, "NewProductButton");
    AddFromPayGate = button(QStringLiteral("Mirvalt Pay"), ProductChoiseRectangle, "AddFromPayGate");
    // Hidden until SetButtons, which shows it in landscape when the settings use it and the
    // receipt is not a correction.
    AddFromPayGate->hide();
    choise->addWidget(AddFromCheckButton);
    choise->addWidget(AddFromSpravButton);
    choise->addWidget(AddFromPayGate);
    choise->addWidget(NewProductButton);
    QuantityButton = button(vertical ? QStringLiteral("Кол-во / вес (F7)") : QStringLiteral("Кол-во / вес (F7)"), this,
                            "QuantityButton");
    ChangeRowButton = button(QStringLiteral("Изменить (F10)"), this, "ChangeRowButton");
    EnterButton = button(QStringLiteral("ВВОД"), this, "EnterButton");
    EnterButton->setProperty("role", QStringLiteral("ok"));
    // Has to stand between the buttons above and the grid below. It puts the cancel and discount
    // buttons into the landscape operations line, lays the pick buttons out anew together with its
    // own, and creates OperationsBar and ProductChoiseBar, which the grid then places.
    CreateFaceButtons(main);
    if (vertical) {
        // In portrait the cancel and discount buttons sit in the grid itself, since
        // CreateFaceButtons leaves them out of its operations line there.
        buttons->addWidget(QuantityButton, 0, 0);
        buttons->addWidget(ChangeRowButton, 0, 1);
        buttons->addWidget(CancelCheckButton, 1, 0);
        buttons->addWidget(DiscountButton, 1, 1);
        buttons->addWidget(EnterButton, 2, 0, 1, 2);
        // The portrait view has no bottom bar: its picks are the keys alone.
        ProductChoiseRectangle->hide();
    } else {
        // The picks of goods take the room under "Кол-во / вес" too.
        buttons->addWidget(OperationsBar, 0, 0, 1, 2);
        buttons->addWidget(ProductChoiseBar, 1, 0, 1, 3);
        buttons->addWidget(QuantityButton, 0, 2);
        buttons->addWidget(ChangeRowButton, 0, 3);
        buttons->addWidget(EnterButton, 1, 3);
    }
    main->addLayout(buttons);

    // A button acts by sending the key it stands for, so a tap and a key press run through the
    // same checks in FrameKeyDown.
    auto clickKey = [this](QPushButton *b, int key, QChar ch = QChar()) {
        connect(b, &QPushButton::clicked, this, [this, key, ch] { Click(key, ch); });
    };
    // Function keys are written as an offset from F1, one less than the number on the caption: F1
    // + 2 is F3, F1 + 6 is F7, F1 + 9 is F10. FrameKeyDown uses the same form.
    clickKey(CancelCheckButton, vk::F1 + 2);
    clickKey(EnterButton, vk::Return);
    clickKey(QuantityButton, vk::F1 + 6);
    clickKey(ChangeRowButton, vk::F1 + 9);
    clickKey(DiscountButton, vk::F1 + 7);
    clickKey(NewProductButton, vk::F1);
    clickKey(AddFromCheckButton, vk::F1 + 3);
    // The plus travels as a character with key code 0. FrameKeyDown opens the catalogue for it
    // only while the input is empty; after typed text the plus is added to that text.
    clickKey(AddFromSpravButton, 0, QLatin1Char('+'));
}

QString TKassaFormFaceFrame::InputText() const
{
    // The label itself is the input buffer: no second copy is kept, so whatever is shown there is
    // what Enter will process.
    return InputEdit->text();
}

void TKassaFormFaceFrame::setInput(const QString &text)
{
    // Changes the text alone. The captions that depend on it, such as those of the Enter and
    // change buttons, follow at the next SetButtons.
    InputEdit->setText(text);
}

void TKassaFormFaceFrame::ShowInformMessage(const QString &Text)
{
    // Ampersands are dropped from the message, so a text written as a button caption, "F&ile" for
    // example, appears as "File".
    MessageLabel->setText(QString(Text).remove(QLatin1Char('&')));
}

// Prepares the view for a fresh appearance: typed text, message and the receipt's bars are
// cleared, then rights and settings are read again. A changed right or setting therefore reaches
// these buttons only at the next Show. The receipt itself is not drawn here.
void TKassaFormFaceFrame::Show()
{
    DiscountRectangle->hide();
    CheckStatusRectangle->hide();
    TableNumberRectangle->hide();
    setInput(QString());
    MessageLabel->clear();
    // What the user may not do is not offered.
    NewProductButton->setVisible(!m_vertical && Options->CanAddNewProduct() && UserHasRight(&TUser::addProduct));
    CancelCheckButton->setVisible(UserHasRight(&TUser::CancelCheck));
    // Two separate grounds: a manual discount needs both the setting and the right, while the use
    // of cards is enough alone, since the discount screen also takes the buyer's card.
    // DiscountButtonClick relies on this visibility to refuse the key.
    DiscountButton->setVisible((Options->UseManualDiscount() && UserHasRight(&TUser::ManualDiscount))
                               || Options->UseCards());
    // One banner for three states, the first that holds wins: a register in crash mode that also
    // works without a fiscal device shows the crash text. The non-fiscal notice is left out in
    // portrait.
    if (Options->CrashMode()) {
        CrashModeLabel->setText(QStringLiteral("АВАРИЙНЫЙ РЕЖИМ РАБОТЫ"));
        CrashModeLabel->show();
    } else if (!Options->UseFR()) {
        CrashModeLabel->setText(QStringLiteral("РЕЖИМ РАБОТЫ БЕЗ ФИСКАЛЬНОГО РЕГИСТРАТОРА"));
        CrashModeLabel->show();
    } else if (Options->NonFiscalMode() && !m_vertical) {
        CrashModeLabel->setText(QStringLiteral("НЕФИСКАЛЬНЫЙ РЕЖИМ РАБОТЫ"));
        CrashModeLabel->show();
        CloseCrashModeTimer->start();
    } else {
        CrashModeLabel->hide();
    }
    ShowFaceButtons();
    // The keypad is created the first time the setting asks for it and kept from then on; later
    // calls only show or hide it, so it is never added to a layout twice.
    if (Options->KassaButtonsPanelVisible() && !ButtonsFrame) {
        ButtonsFrame = new TButtonsFrame(this);
        ButtonsFrame->setObjectName(QStringLiteral("CheckViewButtonsFrame"));
        // Keypad presses go straight to the same handler as the keyboard, so the keypad needs no
        // rules of its own.
        ButtonsFrame->fonClick = [this](QObject *, int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) {
            FrameKeyDown(Key, KeyChar, Shift);
        };
        // The operation grid is the last item of the main layout, so count() - 1 is the place just
        // above it. An item added after the grid in the constructor would shift the keypad.
        if (m_vertical) {
            // Portrait: over the operation keys, a quarter of the view high.
            m_main->insertWidget(m_main->count() - 1, ButtonsFrame);
        } else {
            m_rowsLine->addWidget(ButtonsFrame);
            m_rowsLine->setContentsMargins(0, 0, 3, 0);
        }
        ButtonsFrame->show();
    } else if (ButtonsFrame) {
        ButtonsFrame->setVisible(Options->KassaButtonsPanelVisible());
    }
    // A keypad just created may get no resize event of the view, so its size is set here as well.
    // In portrait this call also has the last word on whether it is visible.
    CheckButtonsLayoutResize();
}

void TKassaFormFaceFrame::resizeEvent(QResizeEvent *event)
{
    TKassaFormFaceBaseFrame::resizeEvent(event);
    CheckButtonsLayoutResize();
}

// Sizes the keypad from the view's current size; called from Show and on each resize, and does
// nothing until the keypad exists.
void TKassaFormFaceFrame::CheckButtonsLayoutResize()
{
    if (!ButtonsFrame)
        return;
    if (m_vertical) {
        // A quarter of the view high; a window too low for its keys a finger
        // high (a portrait window on a landscape screen) goes without it.
        const int quarter = height() / 4;
        // A view 1200 high gives the keypad 300. If its keys need more than that it is hidden, and
        // a later resize brings it back once the quarter is enough and the setting still asks for
        // it.
        const bool fits = quarter >= ButtonsFrame->minimumSizeHint().height();
        ButtonsFrame->setVisible(fits && Options->KassaButtonsPanelVisible());
        if (fits)
            ButtonsFrame->setFixedHeight(quarter);
        return;
    }
    // The keys' column: the stored width, kept between a third and a half of the view.
    const int stored = Options->KassaButtonsPanelWidth();
    int w = stored >= 1 ? stored : int(width() / 3.3);
    // In a view 1024 wide the limits are 310 and 512: a stored 200 becomes 310, 400 stays, 700
    // becomes 512, and a stored 0 means 310.
    w = std::clamp(w, int(width() / 3.3), width() / 2);
    // Three keys of 48 and 20 for the gaps are the floor, and it beats the limits above: a view
    // 400 wide with nothing stored gives 121, which is raised to 164.
    ButtonsFrame->setFixedWidth(std::max(w, 3 * 48 + 20));
}

// Brings captions, visibility and enabled states in line with the receipt, the preset quantity and
// the typed text. It starts from the disabled state and switches on what applies, so it can be
// called at any time and with no receipt at all. Each change of the input should be followed by
// it.
void TKassaFormFaceFrame::SetButtons()
{
    QuantityLabel->hide();
    EnterButton->setText(QStringLiteral("ВВОД"));
    CancelCheckButton->setEnabled(false);
    ChangeRowButton->setEnabled(false);
    TSaleController &sale = KassaForm.Sale();
    // A correction receipt takes no goods from the catalogue or another receipt.
    const bool correction = sale.FRList && sale.FRList->isCorrectionCheck();
    AddFromCheckButton->setVisible(!m_vertical && UserHasRight(&TUser::addFromCheck) && !correction);
    AddFromSpravButton->setVisible(!m_vertical && Options->CanAddFromSprav() && !correction);
    AddFromPayGate->setVisible(!m_vertical && Options->UseMvPay() && !correction);
    // The test is isHidden, a widget's own flag. isVisible is also false while the parent is
    // hidden, so with it this panel, once hidden, would keep itself hidden.
    ProductChoiseRectangle->setVisible(!m_vertical
                                       && (!AddFromCheckButton->isHidden() || !AddFromSpravButton->isHidden()
                                           || !NewProductButton->isHidden()));
    if (sale.FRList) {
        const TFRList &list = *sale.FRList;
        const bool open = !list.Closed;
        // An untouched sale or purchase has nothing to cancel: it takes a row, another receipt
        // type, a card with a positive code, or a read-only receipt. In portrait the button also
        // works on a closed receipt, where F3 starts the next one.
        CancelCheckButton->setEnabled((open || m_vertical)
                                      && (list.RowsCount() > 0 || (list.CheckType() != ctSale && list.CheckType() != ctBuy)
                                          || (list.Card() && list.Card()->Cod > 0) || list.isReadOnly()));
        if (list.RowsCount() > 0 && (open || m_vertical)) {
            ChangeRowButton->setEnabled(true);
            // The caption tells what Enter will do: with text typed it processes the text, and
            // only with an empty input does it go on to close the receipt.
            if (InputText().isEmpty())
                EnterButton->setText(QStringLiteral("Закрыть чек"));
        }
    }
    // The preset quantity of the next row, shown as a factor before the input. A quantity of 1 is
    // the normal case and 0 is no preset, so neither is shown.
    if (sale.Row && sale.Row->Quantity() != 1 && sale.Row->Quantity() != 0) {
        QuantityLabel->setText(CheckViewText::Quantity(sale.Row->Quantity()) + QStringLiteral(" * "));
        QuantityLabel->show();
    }
    // Typed text gives the button another task, sending the text as a code, which needs no row to
    // change. That is why it is enabled here even on an empty receipt.
    if (!InputText().isEmpty()) {
        ChangeRowButton->setText(m_vertical ? QStringLiteral("КОД (F10)") : QStringLiteral("КОД (F10)\r\nЦЕНА (F11)"));
        ChangeRowButton->setEnabled(true);
    } else {
        ChangeRowButton->setText(QStringLiteral("Изменить (F10)"));
    }
    // Last, because it copies the catalogue button's visibility, set above, to the favourites
    // button.
    SetFaceButtons();
}

// Draws everything about the receipt except its rows. The type caption and its tone are gathered
// in local variables and set at the end, so that a later state can override an earlier one: a
// closed return reads as closed, not as a return.
void TKassaFormFaceFrame::ShowCheckInfo()
{
    TSaleController &sale = KassaForm.Sale();
    if (!sale.FRList)
        return;
    const TFRList &list = *sale.FRList;
    TTextTone tone = TTextTone::Success;
    QString type = CheckTypeDisplayName(list.CheckType());
    PayTypeLabel->hide();
    ChangeLabel->hide();
    if (list.CheckType() == ctBuy && !m_vertical) {
        tone = TTextTone::Information;
    } else if (list.CheckType() == ctReturn) {
        type = QStringLiteral("ВОЗВРАТ");
        tone = TTextTone::Refusal;
    } else if (list.CheckType() == ctOpenBottle) {
        type = QStringLiteral("ВСКРЫТИЕ");
        tone = TTextTone::Attention;
    }
    // Opening a bottle has no money in it, so the total is blank rather than zero.
    if (list.CheckType() == ctOpenBottle) {
        CheckSummaLabel->clear();
        CheckSummaKopLabel->clear();
    } else {
        QString roubles, kopecks;
        CheckViewText::SplitSumma(list.Summa(), roubles, kopecks);
        CheckSummaLabel->setText(roubles);
        CheckSummaKopLabel->setText(kopecks);
    }
    if (m_vertical) {
        // Portrait: the marks of the last register whose receipt was sent or paid.
        CheckStatusRectangle->hide();
        for (const auto &fr : list)
            if (fr->Check->SendedEGAIS || fr->Check->Paid()) {
                CheckStatusRectangle->show();
                EGAISCheckBox->setVisible(fr->Check->SendedEGAIS);
                PinPadPayedCheckBox->setVisible(fr->Check->Paid());
            }
    } else {
        EGAISCheckBox->setVisible(list.SendedEGAIS());
        CRPTCheckBox->setVisible(list.SendedCRPT());
        PinPadPayedCheckBox->setVisible(list.Paid());
        // The marks' panel is hidden as a whole when there is nothing to report, which leaves its
        // width to the message label.
        CheckStatusRectangle->setVisible(list.SendedEGAIS() || list.Paid());
    }
    if (!list.ClientContact().isEmpty())
        type += QStringLiteral(": ") + list.ClientContact();
    const bool tables = Options->KassaMode() == kmHoReCa && Options->TablesCount() > 1;
    TableNumberRectangle->setVisible(tables);
    if (tables)
        TableNumberLabel->setText(QStringLiteral("СТОЛ № ") + QString::number(list.TableNumber()));
    const Currency discount = list.DiscountSumma();
    const double proc = list.DiscountProc();
    // A card alone is enough to show the bar, even when it gives no discount on this receipt; the
    // bar then counts as a discount and is green.
    if (discount.isZero() && proc == 0 && list.CardNumber().isEmpty()) {
        DiscountRectangle->hide();
    } else {
        DiscountRectangle->show();
        DiscountProcLabel->setVisible(proc != 0);
        DiscountProcLabel->setText(CheckViewText::Percent(std::abs(proc)) + QStringLiteral(" %"));
        // A markup is a negative discount: a percent of -5 appears as "5 %" under the markup
        // caption on the coral bar. One negative value, sum or percent, is enough to make it a
        // markup.
        const bool isDiscount = discount >= Currency() && proc >= 0;
        DiscountSummaNameLabel->setText(isDiscount ? QStringLiteral("Сумма скидки") : QStringLiteral("Сумма наценки"));
        // White reads on the green; on the coral of a markup only black does
        // (as the discount frame shows it).
        DiscountRectangle->setStyleSheet(
            QStringLiteral("QFrame#DiscountRectangle { background: %1; } QLabel { color: %2; }")
                .arg(isDiscount ? QStringLiteral("#228b22") : QStringLiteral("#ff7f50"),
                     isDiscount ? QStringLiteral("white") : QStringLiteral("#000000")));
        // The caption already says discount or markup, so the sum is shown without its sign.
        DiscountSummaLabel->setText((discount < Currency() ? -discount : discount).toString(2));
        CardInfoLabel->setVisible(!list.CardNumber().isEmpty());
        // A card gives either a price column or a percent: a non-zero DiscountType shows the
        // number of the price, zero shows the percent.
        if (const TCard *card = list.Card(); card && !list.CardNumber().isEmpty())
            CardInfoLabel->setText(QStringLiteral("Карта: ") + card->Owner + QStringLiteral("/№") + list.CardNumber()
                                   + QStringLiteral("/")
                                   + (card->CardType.DiscountType != 0
                                          ? QStringLiteral("Цена №") + QString::number(card->CardType.PriceNum)
                                          : CheckViewText::Percent(card->CardType.DiscountProc) + QStringLiteral("%")));
    }
    // The closed state comes after all the others and replaces the caption built so far, including
    // the client contact added to it.
    if (list.Closed) {
        // The first register's receipt speaks for the whole list. The count is tested first, so an
        // empty closed list reads as closed and not as cancelled.
        const bool canceled = list.Count() > 0 && list[0]->Check->Status == csCanceled;
        type = canceled ? QStringLiteral("ЧЕК ОТМЕНЕН") : QStringLiteral("ЧЕК ЗАКРЫТ");
        ShowInformMessage(canceled ? QStringLiteral("Чек отменен") : QStringLiteral("Чек закрыт"));
        if (!canceled) {
            PayTypeLabel->setText(list.GetPayMethodName());
            const Currency paid = list.PayList.Summa();
            // With 1000 paid on a total of 850 the change is 150. An exact payment leaves the
            // label empty, so no zero change is shown.
            ChangeLabel->setText(paid > list.Summa() ? QStringLiteral("Сдача: ") + (paid - list.Summa()).toString(2)
                                                     : QString());
            PayTypeLabel->show();
            ChangeLabel->show();
        }
        tone = TTextTone::Refusal;
        // A closed receipt's rows can no longer be tapped. ReloadCheckRows enables the list again
        // before it draws the next receipt.
        RowsListView->setEnabled(false);
    }
    CheckTypeLabel->setText(type);
    SetTextTone(CheckTypeLabel, tone);
}

// Writes one row's data into its list item; used for new items and for refreshing existing ones,
// so it has to overwrite old texts.
void TKassaFormFaceFrame::FillRowItem(TListViewItem *Item, TCheckRow *Row)
{
    // The item keeps the row's bare address and does not own it. That address is how taps,
    // selection and refreshes find the row, so items must not outlive the rows they point to. It
    // is stored from a TCheckRow pointer and has to be cast back to the same type.
    Item->SetData(QStringLiteral("row"), QVariant::fromValue(static_cast<void *>(Row)));
    Item->SetText(Row->Name());
    Item->SetData(QStringLiteral("NameText"), Row->Name());
    Item->SetData(QStringLiteral("BarcodeText"),
                  Row->AM.isEmpty() ? Row->Barcode : Row->Barcode + QStringLiteral(" // ") + Row->AM);
    Item->SetData(QStringLiteral("NumText"), QString::number(Row->Order));
    QString department = QStringLiteral(" Отд: ") + QString::number(Row->Product.Department);
    if (Row->Product.Nalog != 3)
        department += QStringLiteral(" / ") + Options->GetNalogName(Row->Product.Nalog);
    Item->SetData(QStringLiteral("DepartmentText"), department);
    // The right is read while the row is filled, so after a change of user the image is correct
    // only once the rows are filled again.
    if (auto *del = Item->Find<TListItemImage>(QStringLiteral("DeleteImage"))) {
        const bool mayDelete = UserHasRight(&TUser::DeleteRows);
        del->ImageIndex = mayDelete ? 2 : -1;
        del->Visible = mayDelete;
    }
    // The sums are set to empty rather than skipped, since a refreshed item may still hold the
    // texts of an earlier fill.
    if (KassaForm.Sale().FRList && KassaForm.Sale().FRList->CheckType() == ctOpenBottle) {
        Item->SetData(QStringLiteral("QuantityText"), QStringLiteral("Количество: ") + CheckViewText::Quantity(Row->Quantity()));
        Item->SetData(QStringLiteral("SummText"), QString());
        Item->SetData(QStringLiteral("KopText"), QString());
        return;
    }
    QString roubles, kopecks;
    CheckViewText::SplitSumma(Row->Summa(), roubles, kopecks);
    Item->SetData(QStringLiteral("SummText"), roubles);
    Item->SetData(QStringLiteral("KopText"), kopecks);
    if (Row->Product.Cod != -2)
        Item->SetData(QStringLiteral("QuantityText"), CheckViewText::CalcLine(*Row, m_vertical));
}

// Rebuilds the list from the receipt and selects Row, or nothing if Row is null or not among the
// rows. Use it whenever rows were removed or the receipt was replaced: the clearing drops the
// items' old row addresses.
void TKassaFormFaceFrame::ReloadCheckRows(TCheckRow *Row)
{
    SelectedRowIndex = -1;
    // Enabling comes before ShowCheckInfo at the end, which disables the list again for a closed
    // receipt. In the other order a closed receipt would stay open to taps.
    RowsListView->setEnabled(true);
    RowsListView->BeginUpdate();
    RowsListView->Items().Clear();
    if (TFRList *list = KassaForm.Sale().FRList.get()) {
        const bool split = Options->UseFR2() && Options->SplitChecksInKassaForm();
        for (const auto &fr : *list) {
            // With separate receipts per register each one gets a header and a footer, but a
            // register without rows gets neither.
            const bool titled = split && fr->Check->RowsCount() > 0;
            if (titled) {
                TListViewItem *header = RowsListView->Items().Add();
                header->SetPurpose(TListItemPurpose::Header);
                header->SetText(QStringLiteral("ККМ № ") + QString::number(fr->FRParams.FRNumber));
            }
            for (const auto &r : fr->Check->Rows) {
                // A deleted row stays in the receipt with its mark set, so the number of items can
                // be smaller than the number of rows.
                if (r->Deleted)
                    continue;
                TListViewItem *item = RowsListView->Items().Add();
                item->SetData(QStringLiteral("FRNumber"), fr->FRParams.FRNumber);
                FillRowItem(item, r.get());
                // The index counts list items, headers and footers included: after a first
                // register with two rows (items 0 to 3), the second register's header is item 4
                // and its first row is item 5.
                if (r.get() == Row)
                    SelectedRowIndex = RowsListView->Items().Count() - 1;
            }
            if (titled) {
                TListViewItem *footer = RowsListView->Items().Add();
                footer->SetPurpose(TListItemPurpose::Footer);
                footer->SetText(QStringLiteral("Итого по ККМ :    ") + fr->Check->Summa().toString(2));
            }
        }
    }
    RowsListView->EndUpdate();
    // With no row to select, the list is scrolled to its end without selecting anything, so the
    // last entries are in view.
    if (SelectedRowIndex >= 0)
        RowsListView->SetItemIndex(SelectedRowIndex);
    else if (RowsListView->Items().Count() > 0)
        RowsListView->ScrollTo(RowsListView->Items().Count() - 1);
    ShowCheckInfo();
}

// Refreshes one row in place, leaving selection, scroll position and totals alone. Row must not be
// null: headers and footers carry no row address and would match it.
void TKassaFormFaceFrame::ReloadCheckRow(TCheckRow *Row)
{
    for (int i = 0; i < RowsListView->Items().Count(); ++i) {
        TListViewItem *item = RowsListView->Items().Item(i);
        if (item->Data(QStringLiteral("row")).value<void *>() == Row)
            FillRowItem(item, Row);
    }
    RowsListView->update();
}

// Adds a row at the end of the list, or refreshes its item if the row is already shown, so calling
// it twice makes no duplicate. As in ReloadCheckRow, Row must not be null.
void TKassaFormFaceFrame::AddRow(TCheckRow *Row)
{
    RowsListView->SetItemIndex(-1);
    TListViewItem *found = nullptr;
    int index = -1;
    for (int i = 0; i < RowsListView->Items().Count(); ++i)
        if (RowsListView->Items().Item(i)->Data(QStringLiteral("row")).value<void *>() == Row) {
            found = RowsListView->Items().Item(i);
            index = i;
            break;
        }
    if (!found) {
        found = RowsListView->Items().Add();
        index = RowsListView->Items().Count() - 1;
    }
    FillRowItem(found, Row);
    RowsListView->ScrollTo(index);
    // The selection was dropped at the start, so without this setting the list ends with nothing
    // selected and SelectedRowIndex becomes -1.
    if (Options->SelectNewCheckRow())
        RowsListView->SetItemIndex(index);
    SelectedRowIndex = RowsListView->ItemIndex();
    RowsListView->update();
}

// Hands the typed number to the controller, for the selected row or, with a null row, for none in
// particular. Text that is not a number counts as 0, the same as an empty input.
void TKassaFormFaceFrame::QuantityButtonClick()
{
    double quantity = 0;
    if (!TryStrToFloatAnySep(InputText(), quantity))
        quantity = 0;
    TCheckRow *row = nullptr;
    TSaleController &sale = KassaForm.Sale();
    // A closed receipt's rows must not change, so even a selected row is passed over there.
    if (sale.FRList && !sale.FRList->Closed && RowsListView->Selected())
        row = static_cast<TCheckRow *>(RowsListView->Selected()->Data(QStringLiteral("row")).value<void *>());
    setInput(QString());
    sale.SetQuantity(row, quantity);
}

// Reached by the F8 key as well as by the button, so it repeats the checks that the button's state
// implies. Errors end here in a dialog and do not reach the caller.
void TKassaFormFaceFrame::DiscountButtonClick()
{
    TSaleController &sale = KassaForm.Sale();
    try {
        if (!sale.FRList)
            return;
        // A discount asked for after a closed receipt belongs to the next one, so that is started
        // first.
        if (sale.FRList->Closed)
            sale.NewCheck(false, 0);
        // Thrown to the catch below, so that this refusal appears in the same dialog as the
        // controller's own errors.
        if (sale.FRList->isReadOnly())
            throw std::runtime_error("Чек пробит или отправлен в ЕГАИС!\r\nНельзя редактировать чек. Закройте или отмените его");
        // The key works even when the button is hidden; its visibility, set by Show from the
        // settings and rights, decides here too.
        if (DiscountButton->isHidden())
            return;
        // With no row selected the pointer stays null, and the discount is for the whole receipt.
        TCheckRow *row = nullptr;
        if (RowsListView->ItemIndex() >= 0 && RowsListView->Selected())
            row = static_cast<TCheckRow *>(RowsListView->Selected()->Data(QStringLiteral("row")).value<void *>());
        sale.GetDiscount(row);
    } catch (const std::exception &e) {
        KassaForm.ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
}

void TKassaFormFaceFrame::ChangeRowButtonClick()
{
    TSaleController &sale = KassaForm.Sale();
    // The text is copied before the input is cleared. With text the method treats it as a code and
    // is done; without text it edits a row.
    const QString input = InputText();
    setInput(QString());
    if (!input.isEmpty()) {
        sale.ProcessInputData(input, true, true, false, false);
        return;
    }
    if (!sale.FRList || sale.FRList->Closed || sale.FRList->RowsCount() == 0)
        return;
    // With nothing selected the last item is taken, which is the row added last in a plain list.
    if (RowsListView->ItemIndex() < 0)
        RowsListView->SetItemIndex(RowsListView->Items().Count() - 1);
    SelectedRowIndex = RowsListView->ItemIndex();
    if (TCheckRow *row = selectedRow())
        sale.EditRow(row);
}

// Null when nothing is selected, and also on a header or footer, which has no row address; callers
// have to test for it.
TCheckRow *TKassaFormFaceFrame::selectedRow() const
{
    const TListViewItem *item = RowsListView->ItemIndex() >= 0 ? RowsListView->Selected() : nullptr;
    return item ? static_cast<TCheckRow *>(item->Data(QStringLiteral("row")).value<void *>()) : nullptr;
}

void TKassaFormFaceFrame::RowsListViewItemClickEx(int ItemIndex, TListItemDrawable *Object)
{
    // The index is checked because the items can be rebuilt between the tap and this call.
    if (ItemIndex < 0 || ItemIndex >= RowsListView->Items().Count())
        return;
    TListViewItem *item = RowsListView->Items().Item(ItemIndex);
    auto *row = static_cast<TCheckRow *>(item->Data(QStringLiteral("row")).value<void *>());
    if (row && Object && Object->Name == QLatin1String("DeleteImage")) {
        // A tap comes from the event loop: a refusal is shown like a key's.
        try {
            // The delete may rebuild the list, so neither the item nor the row is used after it,
            // and the branch returns without touching the selection.
            KassaForm.Sale().DeleteRow(row);
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KASSA"));
            KassaForm.ShowMessageDialog(QString::fromUtf8(e.what()));
        }
        return;
    }
    // A second tap on the selected row lets it go.
    if (ItemIndex == SelectedRowIndex)
        RowsListView->SetItemIndex(-1);
    SelectedRowIndex = RowsListView->ItemIndex();
    SetButtons();
}

// The first matching branch wins, so the order of the tests is part of the rules.
// FaceButtonsKeyDown handles F2, F5, F6 and F9 inside its condition, which is why that branch is
// empty. Branches that return early skip the SetButtons at the end. Exceptions of the controller
// are not caught here and go to the caller.
void TKassaFormFaceFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    TSaleController &sale = KassaForm.Sale();
    const QString input = InputText();
    Currency amount;
    if (Key == vk::Insert && Shift == Qt::ShiftModifier) {
        // Shift+Insert pastes, and has to be tested before the plain Insert further down, which
        // opens the favourites. A blank clipboard is ignored in landscape.
        const QString text = GetClipboardText();
        if (!text.trimmed().isEmpty() || m_vertical)
            sale.ProcessInputData(text, true, true, false, false);
    } else if (Key == vk::Return) {
        // Enter has one meaning at a time, in this order: process the typed text, start a new
        // receipt after a closed one, or close the open one.
        if (!input.isEmpty()) {
            // Cleared before the processing, so that a refusal thrown from it does not leave the
            // old text to be sent again by the next Enter.
            setInput(QString());
            sale.ProcessInputData(input, true, !Options->CanAddSumma(), false, false);
        } else if (sale.FRList && sale.FRList->Closed) {
            sale.NewCheck(false, 0);
        } else if (sale.InEndCheck()) {
            return;   // the receipt is being closed already
        } else if (!AgeCheckPassed()) {
            return;
        } else {
            // An open sale is never started over: only a closed one makes room.
            // A frame shown by the close (the table choice) decides what comes next.
            if (sale.CloseCheck(true) && !KassaForm.FramesTabShown())
                sale.NewCheck(false, 0);
        }
    } else if (Key == vk::Escape || Key == vk::HardwareBack) {
        // One step back for each press: first the typed text goes, then the selection, and only
        // then does the key leave for the tables or close the screen.
        if (!input.isEmpty())
            setInput(QString());
        else if (RowsListView->ItemIndex() >= 0) {
            RowsListView->SetItemIndex(-1);
            SelectedRowIndex = -1;   // the next tap on that row selects it again
        }
        else if (Options->KassaMode() == kmHoReCa && Options->TablesCount() > 1)
            sale.ChangeTable();   // the tables are the restaurant's way out
        else
            KassaForm.CloseScreen();
    } else if (Key == vk::F1) {
        sale.NewProduct();
    } else if (FaceButtonsKeyDown(Key)) {
    } else if (Key == vk::F1 + 2) {
        // Without the right the key is as dead as its hidden button: no question first.
        if (!UserHasRight(&TUser::CancelCheck))
            return;
        // A closed receipt cannot be cancelled any more; the key moves on to the next one without
        // a question.
        if (sale.FRList && sale.FRList->Closed)
            sale.NewCheck(false, 0);
        else if (AskCancel())
            sale.CancelCheck();
    } else if (Key == vk::F1 + 3) {
        sale.AddFromCheck();
    } else if (Key == vk::F1 + 6
               || (KeyChar == QLatin1Char('*') && (m_vertical || (input.size() < 10 && TryStrToCurrAnySep(input, amount))))) {
        // In landscape a star means quantity only after a short number: "3" and a star sets 3,
        // while after letters or a 13-digit code the star joins the text, as codes may contain it.
        QuantityButtonClick();
    } else if (Key == vk::F1 + 7) {
        double number = 0;
        if (!m_vertical && !input.isEmpty() && !TryStrToFloatAnySep(input, number))
            return;   // letters typed: not a discount (the portrait view asks anyway)
        DiscountButtonClick();
    } else if (Key == vk::F1 + 9) {
        ChangeRowButtonClick();
    } else if (Key == vk::F1 + 10) {
        if (!input.isEmpty()) {
            if (!m_vertical)
                setInput(QString());
            // F11 sends the same typed text as F10 but with other flags, as the price the button's
            // caption offers.
            sale.ProcessInputData(input, true, false, true, false);
        }
    } else if (Key == vk::Up || Key == vk::Down || Key == vk::Home || Key == vk::End) {
        // With three rows, Up goes 2, 1, 0 and round to 2 again, while Down stops at 2. With
        // nothing selected both start at the last row, except that Up leaves a single row
        // unselected. The selection moves only in an open receipt.
        const int count = RowsListView->Items().Count();
        const int at = RowsListView->ItemIndex();
        if (count > 0 && sale.FRList && !sale.FRList->Closed) {
            int to = at;
            if (Key == vk::Up)
                to = at <= 0 ? (count >= 2 ? count - 1 : at) : at - 1;
            else if (Key == vk::Down)
                to = at < 0 ? count - 1 : std::min(at + 1, count - 1);
            else
                to = Key == vk::Home ? 0 : count - 1;
            RowsListView->SetItemIndex(to);
            SelectedRowIndex = to;
        }
    } else if (Key == vk::Delete) {
        if (!sale.FRList || sale.FRList->Closed)
            return;
        if (TCheckRow *row = selectedRow()) {
            sale.DeleteRow(row);
            return;   // the delete refreshed the view
        }
    } else if (KeyChar == QLatin1Char('+') && input.isEmpty() && Options->CanAddFromSprav()) {
        sale.AddFromProduct();
    } else if (Key == vk::Insert && Options->CanAddFromSprav()) {
        sale.AddFromHot();
    } else if (Key == vk::Back) {
        // Chopping an empty string does nothing, so the key needs no test for it.
        QString t = input;
        t.chop(1);
        setInput(t);
    } else if (Key == 0 && !KeyChar.isNull()) {
        // Ordinary characters arrive with key code 0 and land here only if no branch above claimed
        // them. A key that matches nothing returns below without a refresh.
        setInput(input + KeyChar);
    } else {
        return;
    }
    SetButtons();
}

// Called before the close. It asks only when the settings demand it and the receipt is a sale with
// alcohol; otherwise it passes at once. A "no" from the cashier leaves the receipt open.
bool TKassaFormFaceFrame::AgeCheckPassed()
{
    TSaleController &sale = KassaForm.Sale();
    if (!Options->UseEGAIS() || !Options->CheckAgeOnSale() || !sale.FRList || !sale.FRList->HaveAlcohol()
        || sale.FRList->CheckType() != ctSale)
        return true;
    // 216 months are 18 years: on 15 March 2024 the date shown is 15 March 2006. From 29 February
    // 2024 Qt gives 28 February 2006, the last day of that month.
    const QDate born = QDate::currentDate().addMonths(-216);
    return KassaForm.AskYesNo(
        QStringLiteral("ВНИМАНИЕ!\r\nПродажа алкоголя лицам до 18 лет запрещена!\r\nУбедитесь, что дата рождения покупателя ранее ")
        + born.toString(QStringLiteral("dd/MM/yyyy")));
}

// Replaces the fixed name width from the constructor by one that follows the list. In landscape
// the name starts at 40, so a list 800 wide leaves it 514; a list 400 wide would leave 114, and
// the minimum of 120 applies.
void TKassaFormFaceFrame::UpdateItemObjects(TListViewItem *Item)
{
    // The name ends short of the row's sum (its digits, kopecks and delete
    // image at the trailing edge), however wide the list is beside the keypad.
    if (TListItemDrawable *name = Item->FindDrawable(QStringLiteral("NameText")))
        name->Width = std::max(120.0, RowsListView->width() - 246.0 - name->PlaceOffset.x());
    // On a narrow list the barcode would run into the texts at the right, so it is shown only
    // above 520. The portrait row has no such drawable, hence the test for null.
    if (TListItemDrawable *barcode = Item->FindDrawable(QStringLiteral("BarcodeText")))
        barcode->Visible = RowsListView->width() > 520;
}

bool TKassaFormFaceFrame::AskCancel()
{
    return KassaForm.AskYesNo(QStringLiteral("Отменить чек?"));
}
