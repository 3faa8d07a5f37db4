/*
 * Lets the user pick one row of a list by touch or keyboard and hands the row's tag to the caller.
 * Both constructors share one builder and differ just in the kind of callback they store. Buttons
 * and keys meet in the same confirm and cancel methods, which do nothing once the dialog is
 * closed. On confirmation the tag is stored first, then the callback runs, and closing comes last.
 */
#include "core/ui/mychoicefromlistquery.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/uigeometry.h"
#include "core/ui/touchfont.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
const QString Tag = QStringLiteral("ChoiceFromListDialog");
}

TMyChoiceFromListQuery::TMyChoiceFromListQuery(const QString &prompt, QWidget *parent, TProc okProc)
    : TBaseDialogForm(parent), OKProc(std::move(okProc))
{
    build(prompt);
}

TMyChoiceFromListQuery::TMyChoiceFromListQuery(const QString &prompt, QWidget *parent, TNotifyEvent okHandler)
    : TBaseDialogForm(parent), OKHandler(std::move(okHandler))
{
    build(prompt);
}

void TMyChoiceFromListQuery::build(const QString &prompt)
{
    setObjectName(QStringLiteral("MyChoiceFromListQuery"));
    auto *layout = new QVBoxLayout(r1);
    layout->setContentsMargins(15, PanelTopPadding, 15, 10);
    layout->setSpacing(10);

    MessageLabel = new QLabel(prompt, r1);
    MessageLabel->setWordWrap(true);
    MessageLabel->setProperty("role", QStringLiteral("choicePrompt"));
    SetTextRole(MessageLabel, TTextRole::Title, true);
    layout->addWidget(MessageLabel);
    Line1 = new QFrame(r1);
    Line1->setFrameShape(QFrame::HLine);
    layout->addWidget(Line1);

    EditsLayout = new QWidget(r1);
    auto *edits = new QVBoxLayout(EditsLayout);
    edits->setContentsMargins(0, 0, 0, 0);
    ChoiceListView = new TListView(EditsLayout);
    ChoiceListView->setObjectName(QStringLiteral("ChoiceListView"));
    ChoiceListView->ItemAppearance().SetItemHeight(56);
    if (auto *text = ChoiceListView->ItemAppearance().FindT<TListItemText>(QStringLiteral("Text"))) {
        // The font is copied, resized and put back whole, so its family and weight stay as the
        // list set them.
        QFont tf = text->Font;
        tf.setPointSize(TextPointSize(TTextRole::Title));
        text->Font = tf;
        text->WordWrap = true;
    }
    edits->addWidget(ChoiceListView);
    layout->addWidget(EditsLayout, 1);

    ButtonsLayout = new QWidget(r1);
    // As high as its buttons: the style's borders make them taller than
    // their minimum, and a fixed strip would cut their bottom edge.
    ButtonsLayout->setMinimumHeight(ButtonsHeight - 10);
    ButtonsLayout->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto strip = AddButtonStrip(ButtonsLayout, {{QStringLiteral("Готово (enter)"), "ok"},
                                                      {QStringLiteral("Отмена (esc)"), "cancel"}});
    // The strip returns the buttons in the order they were listed, so these indexes must follow
    // any change to that list.
    bOk = strip[0];
    bCancel = strip[1];
    layout->addWidget(ButtonsLayout);

    // Each text stands 20 narrower than the list.
    ChoiceListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        // The viewport width is read on each call, so a resized list gives its texts a new width.
        // A viewport of 300 gives 280; one of 15 gives 0 rather than a negative width.
        if (auto *drawable = item->Find<TListItemText>(QStringLiteral("Text")))
            drawable->Width = std::max(0, ChoiceListView->viewport()->width() - 20);
    };
    Log().Info(prompt, Tag);
    RouteKeysFrom(ChoiceListView);
    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { cancel(); });
}

// Shared by the cancel button, Esc and the hardware back key. Index is left as it was and no
// callback runs, so the caller hears nothing of a cancel through OKProc or OKHandler.
void TMyChoiceFromListQuery::cancel()
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("Выбор: отмена"), Tag);
    Close(TModalResult::Cancel);
}

// The tag is what Index reports later. Tags are not checked for duplicates, so two rows with the
// same tag cannot be told apart by the caller.
void TMyChoiceFromListQuery::AddItem(int tag, const QString &text)
{
    TListViewItem *item = ChoiceListView->Items().Add();
    item->Tag = tag;
    item->SetText(text);
}

void TMyChoiceFromListQuery::ShowDialog()
{
    Show();
    // Focus goes to the list so that the keyboard works at once, without a first touch.
    ChoiceListView->setFocus(Qt::OtherFocusReason);
}

QRectF TMyChoiceFromListQuery::PanelRect() const
{
    return UiGeometry::ChoicePanelRect(size(), PanelTopPadding, ButtonsHeight);
}

// Scrolls as well as selects, because a wrap from one end to the other may land on a row out of
// view.
void TMyChoiceFromListQuery::select(int index)
{
    ChoiceListView->SetItemIndex(index);
    ChoiceListView->ScrollTo(index);
}

void TMyChoiceFromListQuery::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // The key is copied and then cleared before the switch, so the caller gets back a zero key
    // even when no case matches.
    const int key = Key;
    Key = 0;
    KeyChar = QChar();
    const int count = ChoiceListView->ItemCount();
    const int index = ChoiceListView->ItemIndex();
    switch (key) {
    case vk::Escape:
    case vk::HardwareBack:
        cancel();
        break;
    case vk::Return:
        bOkClick();
        break;
    case vk::Up:
        // Wraps at the top, and with nothing selected (-1) starts from the bottom: of 5 rows, both
        // 0 and -1 lead to 4.
        if (count > 0)
            select(index <= 0 ? count - 1 : index - 1);
        break;
    case vk::Down:
        // With nothing selected the first row is taken, even if it is the sole one. Otherwise the
        // move wraps at the end: of 5 rows, 4 leads to 0.
        if (index < 0 && count > 0)
            select(0);
        else if (index >= 0 && count >= 2)
            select(index >= count - 1 ? 0 : index + 1);
        break;
    case vk::Home:
        if (count >= 2)
            select(0);
        break;
    case vk::End:
        if (count >= 2)
            select(count - 1);
        break;
    default:
        break;
    }
}

void TMyChoiceFromListQuery::bOkClick()
{
    if (Closed())
        return;
    const TListViewItem *item = ChoiceListView->Selected();
    // With no row selected, OK is ignored and the dialog stays open.
    if (!item)
        return;
    // Must be set before the callbacks, which read the choice from here.
    Index = item->Tag;
    Log().Info(QStringLiteral("Выбор: ") + QString::number(Index), Tag);
    if (OKHandler)
        OKHandler(this);
    if (OKProc)
        OKProc();
    Close(TModalResult::Ok);
}
