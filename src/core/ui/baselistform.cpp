#include "core/ui/baselistform.h"

#include "core/userinteraction.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Rows are read until the last item reaches this far below the view.
constexpr double FillReserve = 10;
} // namespace

TBaseListForm::TBaseListForm(QWidget *parent) : TBaseForm(parent)
{
    NewButton = new QPushButton(QStringLiteral("Новый"));
    NewButton->setObjectName(QStringLiteral("NewButton"));
    DeleteButton = new QPushButton(QStringLiteral("Удалить"));
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    SaveItemButton = new QPushButton(QStringLiteral("Сохранить"));
    SaveItemButton->setObjectName(QStringLiteral("SaveItemButton"));
    // Deleting stands apart from saving, in its own colour.
    DeleteButton->setProperty("role", QStringLiteral("danger"));
    SaveItemButton->setProperty("role", QStringLiteral("ok"));
    AddToolBarButton(NewButton);
    AddToolBarButton(DeleteButton);
    AddToolBarGap();
    AddToolBarButton(SaveItemButton);

    MainTabControl = new QStackedWidget(ClientArea());
    MainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    ClientLayout()->addWidget(MainTabControl, 1);

    ListTabItem = new QWidget;
    auto *listLayout = new QVBoxLayout(ListTabItem);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    ListPanel = new QWidget(ListTabItem);
    auto *search = new QHBoxLayout(ListPanel);
    search->setContentsMargins(6, 6, 6, 6);
    SearchEdit = new QLineEdit(ListPanel);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("Поиск"));
    SearchEdit->setMinimumHeight(TouchButtonHeight);
    SetPointSize(SearchEdit);
    ClearSearchEditButton = new QPushButton(QStringLiteral("X"), ListPanel);
    ClearSearchEditButton->setFocusPolicy(Qt::NoFocus);
    ClearSearchEditButton->setMinimumHeight(TouchButtonHeight);
    SetPointSize(ClearSearchEditButton);
    search->addWidget(SearchEdit, 1);
    search->addWidget(ClearSearchEditButton);
    listLayout->addWidget(ListPanel);
    ItemsListView = new TListView(ListTabItem);
    ItemsListView->setObjectName(QStringLiteral("ItemsListView"));
    ItemsListView->ItemAppearance().SetItemHeight(90);
    // The list is painted by itself, not by the style book: match the window.
    ItemsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    ItemsListView->SetOpenRows(5);   // the screen's work: it opens with room for them
    listLayout->addWidget(ItemsListView, 1);
    EmptyLabel = new QLabel(ItemsListView);
    EmptyLabel->setObjectName(QStringLiteral("EmptyLabel"));
    EmptyLabel->setProperty("role", QStringLiteral("empty"));
    EmptyLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(EmptyLabel, TTextRole::Title);
    EmptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    EmptyLabel->hide();
    ItemsListView->installEventFilter(this);
    MainTabControl->addWidget(ListTabItem);

    ItemTabItem = new QWidget;
    auto *itemLayout = new QVBoxLayout(ItemTabItem);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    ItemListBox = new QScrollArea(ItemTabItem);
    ItemListBox->setObjectName(QStringLiteral("ItemListBox"));
    ItemListBox->setWidgetResizable(true);
    ItemListBox->setFrameShape(QFrame::NoFrame);
    QScroller::grabGesture(ItemListBox->viewport(), QScroller::LeftMouseButtonGesture);
    auto *editors = new QWidget;
    m_itemLayout = new QVBoxLayout(editors);
    m_itemLayout->setContentsMargins(10, 10, 10, 10);
    m_itemLayout->addStretch(1);
    ItemListBox->setWidget(editors);
    itemLayout->addWidget(ItemListBox);
    MainTabControl->addWidget(ItemTabItem);

    BottomPanel = new QWidget(ClientArea());
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setAttribute(Qt::WA_StyledBackground);
    auto *bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(6, 6, 6, 6);
    CancelButton = new QPushButton(QStringLiteral("Отмена (esc)"), BottomPanel);
    CancelButton->setProperty("role", QStringLiteral("cancel"));
    OkButton = new QPushButton(QStringLiteral("Выбрать (Enter)"), BottomPanel);
    OkButton->setProperty("role", QStringLiteral("ok"));
    for (QPushButton *b : {CancelButton, OkButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(TouchButtonHeight);
        SetPointSize(b);
        bottom->addWidget(b, 1);
    }
    ClientLayout()->addWidget(BottomPanel);

    ItemsListView->OnPainting = [this](QObject *) { ItemsListViewPainting(); };
    ItemsListView->OnItemClick = [this](QObject *, TListViewItem *) { ItemsListViewItemClick(); };
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SearchEditChangeTracking(); });
    connect(ClearSearchEditButton, &QPushButton::clicked, this, [this] { ClearSearchEditButtonClick(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(SaveItemButton, &QPushButton::clicked, this, [this] { SaveItemButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(OkButton); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    // Typing searches wherever the focus is on the list tab.
    RouteKeysFrom(SearchEdit);
    RouteKeysFrom(ItemsListView);

    MainTabControl->setCurrentWidget(ListTabItem);
    MainTabControlChange();
    BottomPanel->hide();
}

TBaseListForm::~TBaseListForm()
{
    // The list's paint hook must not reach a half-destroyed form.
    ItemsListView->OnPainting = nullptr;
    ItemsListView->OnItemClick = nullptr;
}

bool TBaseListForm::OnListTab() const
{
    return MainTabControl->currentWidget() == ListTabItem;
}

void TBaseListForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (!event->spontaneous())
        FillList();
}

bool TBaseListForm::AddListItem()
{
    return false;
}

void TBaseListForm::FillList()
{
    ListQuery.Close();
    ListQuery.Open();
    ItemsListView->ItemsClearTrue();
    ItemsListView->viewport()->update();
}

void TBaseListForm::ItemsListViewPainting()
{
    if (m_filling)
        return;
    m_filling = true;
    const double limit = ItemsListView->LocalRect().height() + FillReserve;
    auto lastBottom = [this] {
        const int count = ItemsListView->ItemCount();
        return count == 0 ? -1.0 : ItemsListView->GetItemRect(count - 1).bottom();
    };
    if ((ItemsListView->ItemCount() == 0 || lastBottom() <= limit) && !ListQuery.Eof()) {
        // In batches, so that a search filter set before applies to the new
        // rows too; while the filter hides every row read, on to the next
        // batch, so a search without a match ends at the end of the rows.
        bool read = true;
        while (read) {
            const int first = ListQuery.RecNo();
            ItemsListView->BeginUpdate();
            while (!ListQuery.Eof() && lastBottom() <= limit) {
                const int row = ListQuery.RecNo();
                if (!AddListItem() && ListQuery.RecNo() == row)
                    break;   // nothing read: the next paint tries again
            }
            ItemsListView->EndUpdate();
            read = ItemsListView->ItemCount() == 0 && !ListQuery.Eof() && ListQuery.RecNo() != first;
        }
    }
    m_filling = false;
    // Not while the list paints: showing the line repaints it.
    QMetaObject::invokeMethod(this, [this] { updateEmptyState(); }, Qt::QueuedConnection);
}

void TBaseListForm::updateEmptyState()
{
    const bool empty = ItemsListView->ItemCount() == 0 && ListQuery.Eof();
    if (empty) {
        EmptyLabel->setText(SearchEdit->text().isEmpty() ? QStringLiteral("Нет данных")
                                                         : QStringLiteral("Ничего не найдено"));
        // In the upper part of the list, where the first rows would stand.
        EmptyLabel->setGeometry(0, 24, ItemsListView->width(), EmptyLabel->sizeHint().height() + 24);
    }
    EmptyLabel->setVisible(empty);
}

bool TBaseListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ItemsListView && event->type() == QEvent::Resize && EmptyLabel->isVisible())
        updateEmptyState();
    return TBaseForm::eventFilter(watched, event);
}

int TBaseListForm::GetSelectedItemCod()
{
    const TListViewItem *item = ItemsListView->Selected();
    return item ? item->Tag : 0;
}

bool TBaseListForm::SaveItem(int itemCod)
{
    return false;
}

void TBaseListForm::EditItem(int itemCod)
{
    fSelectedItemCod = itemCod;
    ShowItemTab();
}

bool TBaseListForm::DeleteItem(int itemCod)
{
    return false;
}

void TBaseListForm::NewItem()
{
    ShowItemTab();
}

void TBaseListForm::ShowListTab()
{
    MainTabControl->setCurrentWidget(ListTabItem);
}

void TBaseListForm::ShowItemTab()
{
    MainTabControl->setCurrentWidget(ItemTabItem);
}

void TBaseListForm::SearchEditChangeTracking()
{
    const QString text = SearchEdit->text();
    ItemsListView->SetItemIndex(-1);
    if (!text.isEmpty()) {
        const QString needle = text.toLower();
        ItemsListView->Items().SetFilter([needle](const QString &itemText) { return itemText.toLower().contains(needle); });
    } else if (ItemsListView->Items().Filter()) {
        ItemsListView->Items().SetFilter(nullptr);
    }
    ItemsListView->viewport()->update();
}

void TBaseListForm::ClearSearchEditButtonClick()
{
    SearchEdit->clear();
}

void TBaseListForm::MainTabControlChange()
{
    const bool list = OnListTab();
    NewButton->setVisible(list);
    DeleteButton->setVisible(!list);
    SaveItemButton->setVisible(!list);
}

void TBaseListForm::ItemsListViewItemClick()
{
    if (!inChoice)
        EditItem(GetSelectedItemCod());
}

void TBaseListForm::NewButtonClick()
{
    NewItem();
}

void TBaseListForm::SaveItemButtonClick()
{
    // A refused save keeps the item page with what was typed.
    try {
        if (!SaveItem(fSelectedItemCod))
            return;
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("SaveItem"));
        return;
    }
    ShowListTab();
    FillList();
}

void TBaseListForm::DeleteButtonClick()
{
    try {
        if (!DeleteItem(fSelectedItemCod))
            return;
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления: "), e, QStringLiteral("DeleteItem"));
        return;
    }
    ShowListTab();
    FillList();
}

void TBaseListForm::BackButtonClick()
{
    if (!OnListTab())
        ShowListTab();
    else
        close();
}

void TBaseListForm::OkButtonClick(QObject *sender)
{
    if (fOKProc)
        fOKProc(sender);
    close();
}

void TBaseListForm::SelectItem(const QString &caption, QWidget *parent, TNotifyEvent OKProc)
{
    inChoice = true;
    BottomPanel->show();
    HeaderLabel->setText(caption);
    fOKProc = std::move(OKProc);
    RunModal(this);
}

int ListKeyTarget(int key, int count, int index)
{
    switch (key) {
    case vk::Up:
        return index > 0 ? index - 1 : -1;
    case vk::Down:
        if (index < 0 && count > 0)
            return 0;
        return index >= 0 && index < count - 1 ? index + 1 : -1;
    case vk::Home:
        return count >= 2 ? 0 : -1;
    case vk::End:
        return count >= 2 ? count - 1 : -1;
    case vk::Prior:
        return count > 0 ? std::max(0, index - 5) : -1;
    default:
        return -1;
    }
}

void TBaseListForm::setSelection(int index)
{
    ItemsListView->SetItemIndex(index);
    ItemsListView->ScrollTo(index);
}

void TBaseListForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
        return;
    }
    if (key == vk::Return) {
        if (OnListTab() && inChoice && ItemsListView->ItemIndex() >= 0)
            OkButtonClick(this);
        return;
    }
    if (!OnListTab())
        return;
    const int count = ItemsListView->ItemCount();
    const int index = ItemsListView->ItemIndex();
    switch (key) {
    case vk::Delete:
        SearchEdit->clear();
        return;
    case vk::Back: {
        QString text = SearchEdit->text();
        if (!text.isEmpty()) {
            text.chop(1);
            SearchEdit->setText(text);
        }
        return;
    }
    case vk::Up:
    case vk::Down:
    case vk::Home:
    case vk::End:
    case vk::Prior: {
        const int to = ListKeyTarget(key, count, index);
        if (to >= 0)
            setSelection(to);
        return;
    }
    case vk::Next: {
        if (count == 0)
            return;
        int from = index;
        if (from < 0 && count > 5)
            from = 5;
        setSelection(from + 5 < count ? from + 5 : count - 1);
        return;
    }
    default:
        break;
    }
    if (key == 0 && !keyChar.isNull())
        SearchEdit->setText(SearchEdit->text() + keyChar);
}
