/*
 * Builds and drives the pages for an inventory's rows, one row, its marks, the bottling date and
 * the re-sorting movements. Pages share raw pointers: SelectedRow points into the inventory's rows
 * or at the unsaved m_newRow, and MovementRow into its movement rows, so both must be cleared
 * before or with the row they name. List items carry an index into those rows, which leads a click
 * back to its row. A scanned code goes through Work, whose result decides what is redrawn. Changes
 * are made in memory first, then stored through Work or the data module, and the page is shown
 * again.
 */
#include "egais/workplace/ui/egaisinventform.h"

#include "core/ui/mainuiservices.h"
#include "core/ui/valuelabel.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/workplacelist.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ui/workplacesend.h"
#include "egais/workplace/workplacetexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>

namespace {

// The program's file dialog for a file of codes, any kind of file.
QString pickCodesFile(QWidget *owner)
{
    // A refused dialog gives an empty name, which LoadRowsButtonClick takes as a cancel.
    QString file;
    return SelectFile(false, file, FileFilter::All, owner, QString(), QString()) ? file : QString();
}

// The button is made without a parent; adding it to a layout gives it one, so each button made
// here has to be put into a layout to be shown and freed with its page.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return b;
}

QString number4(double v)
{
    return TEGAISInventWork::Number4(v);
}

// A number as the program writes it: '.' or ',' whatever was typed.
bool readNumber(const QString &text, double &value)
{
    return TryStrToFloatAnySep(text, value);
}

QString productLine(const TEGAISProduct &p)
{
    return p.Name() + QStringLiteral(" ") + p.Capacity + QStringLiteral(" (") + p.AlcCod + QStringLiteral(")");
}

} // namespace

// The tab widgets must already exist, since each layout is installed on one of them. Handlers are
// connected here once; the pages are refilled later by ShowInventRows, ShowInventRow and
// ShowInventRowMarks, which expect every widget made here.
void TEGAISInventForm::buildRowsPages()
{
    // rows
    auto *l = new QVBoxLayout(RowsTabItem);
    l->setContentsMargins(6, 6, 6, 6);
    RowsToolBar = new QWidget;
    auto *tools = new QHBoxLayout(RowsToolBar);
    tools->setContentsMargins(0, 0, 0, 0);
    AddProductButton = button(QStringLiteral("Добавить товар"), "AddProductButton");
    LoadRestsButton = button(QStringLiteral("Загрузить остатки ЕГАИС"), "LoadRestsButton");
    AddSeveralButton = button(QStringLiteral("Добавить несколько"), "AddSeveralButton");
    LoadRowsButton = button(QStringLiteral("Загрузить строки"), "LoadRowsButton");
    for (QPushButton *b : {AddProductButton, LoadRestsButton, AddSeveralButton, LoadRowsButton})
        tools->addWidget(b);
    l->addWidget(RowsToolBar);
    auto *filters = new QHBoxLayout;
    AllRowsRadio = new QRadioButton(QStringLiteral("Все товары"));
    ChargeOnRowsRadio = new QRadioButton(QStringLiteral("К постановке "));
    WriteOffRowsRadio = new QRadioButton(QStringLiteral("К списанию"));
    AllRowsRadio->setObjectName(QStringLiteral("AllRowsRadio"));
    ChargeOnRowsRadio->setObjectName(QStringLiteral("ChargeOnRowsRadio"));
    WriteOffRowsRadio->setObjectName(QStringLiteral("WriteOffRowsRadio"));
    RegisterCombo = new QComboBox;
    RegisterCombo->setObjectName(QStringLiteral("RegisterCombo"));
    RegisterCombo->addItems({QStringLiteral("Все остатки"), QStringLiteral("Остатки склада"), QStringLiteral("Остатки магазина"),
                             QStringLiteral("Штучный алкоголь"), QStringLiteral("Разливной алкоголь")});
    RowsSearchButton = button(QStringLiteral("Поиск"), "RowsSearchButton");
    for (QWidget *w : std::initializer_list<QWidget *>{AllRowsRadio, ChargeOnRowsRadio, WriteOffRowsRadio, RegisterCombo, RowsSearchButton}) {
        w->setMinimumHeight(TouchButtonHeight);
        filters->addWidget(w);
    }
    l->addLayout(filters);
    RowsSearchEdit = new QLineEdit;
    RowsSearchEdit->setObjectName(QStringLiteral("RowsSearchEdit"));
    RowsSearchEdit->setMinimumHeight(TouchButtonHeight);
    RowsSearchEdit->setPlaceholderText(QStringLiteral("Поиск"));
    RowsSearchEdit->hide();
    l->addWidget(RowsSearchEdit);
    RowsListView = workplacelist::MakeList(RowsTabItem, QStringLiteral("RowsListView"));
    l->addWidget(RowsListView, 1);
    RouteKeysFrom(RowsListView);

    connect(AddProductButton, &QPushButton::clicked, this, &TEGAISInventForm::AddProductButtonClick);
    connect(LoadRestsButton, &QPushButton::clicked, this, &TEGAISInventForm::LoadRestsButtonClick);
    connect(AddSeveralButton, &QPushButton::clicked, this, &TEGAISInventForm::AddSeveralButtonClick);
    connect(LoadRowsButton, &QPushButton::clicked, this, &TEGAISInventForm::LoadRowsButtonClick);
    // Switching from one radio button to another emits toggled twice, once for the button going
    // off and once for the one going on. Acting only on the latter rebuilds the list once. The row
    // index -1 keeps the present selection if the new filter lets it through.
    auto radio = [this](QRadioButton *r, int filter) {
        connect(r, &QRadioButton::toggled, this, [this, filter](bool on) {
            if (on)
                ShowInventRows(filter, RegisterCombo->currentIndex(), -1);
        });
    };
    // These numbers are the Filter values ShowInventRows tests: 0 for all rows, 1 for a count
    // below the rest, 2 for a count above it. They must change together.
    radio(AllRowsRadio, 0);
    radio(WriteOffRowsRadio, 1);
    radio(ChargeOnRowsRadio, 2);
    // Choosing a register goes back to filter 0, so ShowInventRows also sets the radio buttons to
    // all goods.
    connect(RegisterCombo, &QComboBox::currentIndexChanged, this, [this](int i) { ShowInventRows(0, i, -1); });
    connect(RowsSearchButton, &QPushButton::clicked, this, [this] { RowsSearchEdit->setVisible(RowsSearchEdit->isHidden()); });
    connect(RowsSearchEdit, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Rows not yet turned into items cannot be searched, so fillRows comes first: with any
        // text typed it makes items of all of them. When the text is cleared, the loop below shows
        // the hidden items again.
        fillRows();
        // Item 0 is the header and stays visible whatever is searched.
        for (int i = 1; i < RowsListView->count(); ++i)
            RowsListView->item(i)->setHidden(!t.isEmpty() && !RowsListView->item(i)->text().contains(t, Qt::CaseInsensitive));
    });
    // The rest of the rows come as the list scrolls towards its end.
    connect(RowsListView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Reaching the top brings in earlier rows only if the list was started below row 0 of the
        // shown ones; fillRows then looks after the other end.
        if (value == RowsListView->verticalScrollBar()->minimum() && m_rowsFirst > 0)
            fillRowsBefore();
        fillRows();
    });
    // At the top the bar cannot move, so no change of value tells that the
    // rows before are asked for: the attempt to scroll up does. Afterwards,
    // since the bar sets its value once the action is told.
    connect(RowsListView->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        const QScrollBar *bar = RowsListView->verticalScrollBar();
        const bool up = action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub ||
                        action == QAbstractSlider::SliderToMinimum || action == QAbstractSlider::SliderMove;
        // Both the value and the slider position must be at the minimum: the position moves ahead
        // of the value, so a position elsewhere means an ordinary scroll that valueChanged will
        // report.
        if (!up || m_rowsFirst == 0 || bar->value() != bar->minimum() || bar->sliderPosition() != bar->minimum())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QScrollBar *bar = RowsListView->verticalScrollBar();
                // Checked again, because the call is queued and the list may have been rebuilt or
                // scrolled before it runs.
                if (m_rowsFirst > 0 && bar->value() == bar->minimum())
                    fillRowsBefore();
            },
            Qt::QueuedConnection);
    });
    connect(RowsListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The tag is the index in Invent()->Rows, not the item's place in the list, which differs
        // once a filter is on or the list starts further down. The header and an index past the
        // end open nothing.
        const int index = item->data(workplacelist::TagRole).toInt();
        if (item->data(workplacelist::HeaderRole).toBool() || index < 0 || index >= int(Invent()->Rows.size()))
            return;
        // Opening a stored row drops a new row that was never saved. SelectedRow may have pointed
        // at it, so it is set anew straight after.
        m_newRow.reset();
        SelectedRow = Invent()->Rows[size_t(index)].get();
        showPage(RowTabItem);
    });

    // row
    auto *r = new QVBoxLayout(RowTabItem);
    r->setContentsMargins(10, 10, 10, 10);
    auto *productGroup = new QGroupBox(QStringLiteral("Информация о товаре"));
    auto *pg = new QVBoxLayout(productGroup);
    SelectProductButton = button(QStringLiteral("Выбрать товар"), "SelectProductButton");
    // Product names run to 250 characters: lines of their own, never the width.
    ProductLabel = new TValueLabel(QStringLiteral("Выберите товар"), nullptr);
    ProductLabel->setObjectName(QStringLiteral("ProductLabel"));
    AlcCodeEdit = new QLineEdit;
    AlcCodeEdit->setObjectName(QStringLiteral("AlcCodeEdit"));
    AlcCodeEdit->setReadOnly(true);
    AlcCodeEdit->setMinimumHeight(TouchButtonHeight);
    pg->addWidget(SelectProductButton);
    pg->addWidget(ProductLabel);
    pg->addWidget(AlcCodeEdit);
    r->addWidget(productGroup);
    auto *countGroup = new QGroupBox(QStringLiteral("Укажите фактический остаток"));
    auto *cg = new QVBoxLayout(countGroup);
    ShowMarksButton = button(QStringLiteral("Просмотреть считанные марки"), "ShowMarksButton");
    cg->addWidget(ShowMarksButton);
    auto *counts = new QHBoxLayout;
    EqualButton = button(QStringLiteral("="), "EqualButton");
    CountKeypadButton = button(QStringLiteral("..."), "CountKeypadButton");
    RestLabel = new QLabel;
    RestLabel->setObjectName(QStringLiteral("RestLabel"));
    CountEdit = new QLineEdit;
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    CountEdit->setMinimumHeight(TouchButtonHeight);
    MinusButton = button(QStringLiteral("-"), "MinusButton");
    PlusButton = button(QStringLiteral("+"), "PlusButton");
    for (QPushButton *b : {EqualButton, CountKeypadButton, MinusButton, PlusButton})
        b->setMinimumWidth(TouchButtonHeight);
    counts->addWidget(EqualButton);
    counts->addWidget(CountKeypadButton);
    counts->addWidget(RestLabel, 1);
    counts->addWidget(MinusButton);
    counts->addWidget(CountEdit, 1);
    counts->addWidget(PlusButton);
    cg->addLayout(counts);
    r->addWidget(countGroup);
    SaveRowButton = button(QStringLiteral("Сохранить"), "SaveRowButton");
    SaveRowButton->setProperty("role", QStringLiteral("ok"));
    r->addWidget(SaveRowButton);
    r->addStretch(1);
    // The product is put into the row in memory only; SaveRowButtonClick stores it. An empty
    // choice, which is also what a cancelled picker gives, leaves the row as it was.
    connect(SelectProductButton, &QPushButton::clicked, this, [this] {
        const std::vector<int> chosen = pickProducts(false);
        if (chosen.empty() || !SelectedRow)
            return;
        TEGAISProduct p;
        Work.EGAIS.DBDataModule().LoadProduct(chosen.front(), p);
        // One alcohol code may stand in one row only. The comparison ignores the register, so a
        // product already present under the other register is refused too; the row being edited is
        // skipped so that it does not clash with itself.
        for (const auto &row : Invent()->Rows)
            if (row.get() != SelectedRow && row->Product.AlcCod == p.AlcCod)
                return UserInteraction(this).Message(QStringLiteral("Этот товар уже добавлен в инвентаризацию в другой строке!"));
        SelectedRow->Product.Assign(p);
        ShowInventRow();
    });
    connect(ShowMarksButton, &QPushButton::clicked, this, [this] { showPage(MarkTabItem); });
    // Copies the EGAIS rest into the count field, for goods whose shelf count agrees with it. The
    // row changes only when it is saved.
    connect(EqualButton, &QPushButton::clicked, this, [this] {
        if (SelectedRow)
            CountEdit->setText(number4(SelectedRow->Quantity));
    });
    connect(MinusButton, &QPushButton::clicked, this, [this] { stepCount(-1); });
    connect(PlusButton, &QPushButton::clicked, this, [this] { stepCount(1); });
    connect(CountKeypadButton, &QPushButton::clicked, this, [this] { askNumber(CountEdit); });
    connect(SaveRowButton, &QPushButton::clicked, this, &TEGAISInventForm::SaveRowButtonClick);

    // marks
    auto *m = new QVBoxLayout(MarkTabItem);
    m->setContentsMargins(6, 6, 6, 6);
    MarksSearchEdit = new QLineEdit;
    MarksSearchEdit->setObjectName(QStringLiteral("MarksSearchEdit"));
    MarksSearchEdit->setPlaceholderText(QStringLiteral("Поиск"));
    MarksSearchEdit->setMinimumHeight(TouchButtonHeight);
    m->addWidget(MarksSearchEdit);
    MarksListView = workplacelist::MakeList(MarkTabItem, QStringLiteral("MarksListView"));
    m->addWidget(MarksListView, 1);
    MarkEdit = new QLineEdit;
    MarkEdit->setObjectName(QStringLiteral("MarkEdit"));
    MarkEdit->setReadOnly(true);
    MarkEdit->setMinimumHeight(TouchButtonHeight);
    m->addWidget(MarkEdit);
    connect(MarksSearchEdit, &QLineEdit::textChanged, this, [this](const QString &t) {
        // This list has no header, so the search starts from item 0, unlike the one over the rows.
        for (int i = 0; i < MarksListView->count(); ++i)
            MarksListView->item(i)->setHidden(!t.isEmpty() && !MarksListView->item(i)->text().contains(t, Qt::CaseInsensitive));
    });
    // The item is null when nothing is current, as after the list is cleared, and the field is
    // then emptied instead of keeping a mark of the former row.
    connect(MarksListView, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        MarkEdit->setText(item ? workplacelist::Text(item, QStringLiteral("Text")) : QString());
    });

    // bottling date
    auto *b = new QVBoxLayout(BottlingDateTabItem);
    b->setContentsMargins(10, 10, 10, 10);
    auto *title = new QLabel(QStringLiteral("Ввод даты розлива"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    b->addWidget(title);
    auto *hint = new QLabel(QStringLiteral("Укажите дату розлива нанесенную на бутылке. Важно указать правильную дату"));
    hint->setWordWrap(true);
    b->addWidget(hint);
    BotlingProductLabel = new TValueLabel;
    BotlingProductLabel->setObjectName(QStringLiteral("BotlingProductLabel"));
    b->addWidget(BotlingProductLabel);
    BotlingDateEdit = new QDateEdit;
    BotlingDateEdit->setObjectName(QStringLiteral("BotlingDateEdit"));
    BotlingDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    BotlingDateEdit->setCalendarPopup(true);
    BotlingDateEdit->setMinimumHeight(TouchButtonHeight);
    b->addWidget(BotlingDateEdit);
    SaveBotlingButton = button(QStringLiteral("Сохранить"), "SaveBotlingButton");
    SaveBotlingButton->setProperty("role", QStringLiteral("ok"));
    b->addWidget(SaveBotlingButton);
    b->addStretch(1);
    connect(SaveBotlingButton, &QPushButton::clicked, this, &TEGAISInventForm::SaveBotlingButtonClick);
}

// ---- rows

void TEGAISInventForm::ShowInventRows(int Filter, int RegisterChoice, int RowIndex)
{
    // The flag stops a rebuild from starting inside another one, when a widget changed below calls
    // back. It must be reset on every way out after this point; there is just one, at the end.
    if (inUpdateRows || !Invent())
        return;
    inUpdateRows = true;
    // The row to select: the one given, else the one selected before.
    int target = RowIndex;
    // The current item has to be read before clear() below destroys it. Its tag is an index in
    // Invent()->Rows, so it still names the same row after the filters change.
    if (target < 0)
        if (QListWidgetItem *current = RowsListView->currentItem(); current && !current->data(workplacelist::HeaderRole).toBool())
            target = current->data(workplacelist::TagRole).toInt();
    // Clearing and filling the list moves the scroll bar, and its valueChanged handler would call
    // fillRows while the counters are half set.
    const QSignalBlocker scrolling(RowsListView->verticalScrollBar());
    RowsListView->setUpdatesEnabled(false);
    RowsListView->clear();
    {
        // The buttons and the combo are set to match the arguments without signals, since their
        // handlers would ask for another rebuild.
        const QSignalBlocker b1(AllRowsRadio), b2(WriteOffRowsRadio), b3(ChargeOnRowsRadio), b4(RegisterCombo);
        (Filter == 1 ? WriteOffRowsRadio : Filter == 2 ? ChargeOnRowsRadio : AllRowsRadio)->setChecked(true);
        RegisterCombo->setCurrentIndex(RegisterChoice);
    }
    workplacelist::AddHeader(RowsListView, QStringLiteral("Считывайте акцизные марки товара или заполните по остаткам ЕГАИС"));
    m_rowsShown.clear();
    // Both counters belong to the m_rowsShown just cleared and have to be zeroed with it, before
    // any fill.
    m_rowsFirst = m_rowsAdded = 0;
    const auto &rows = Invent()->Rows;
    int position = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TEGAISRow &r = *rows[i];
        // Together with the equality test below, filter 1 leaves rows counted short and filter 2
        // rows counted over. With a rest of 10, a count of 7 passes filter 1 only, 12 passes
        // filter 2 only, and 10 is seen only with filter 0.
        if (Filter == 1 && r.Quantity < r.RealQuantity)
            continue;
        if (Filter == 2 && r.RealQuantity < r.Quantity)
            continue;
        if ((Filter == 1 || Filter == 2) && r.Quantity == r.RealQuantity)
            continue;
        // Choices 1 and 2 are compared with the row's register number directly, so these two
        // places in RegisterCombo must keep their order. Choices 3 and 4 split the rows by
        // Weight() instead, and 0 lets all through.
        if ((RegisterChoice == 1 || RegisterChoice == 2) && r.Registr != RegisterChoice)
            continue;
        if (RegisterChoice == 3 && r.Product.Weight())
            continue;
        if (RegisterChoice == 4 && !r.Product.Weight())
            continue;
        // From an index in the inventory to a place among the shown rows: with rows 0, 3 and 8 let
        // through, target 8 gives position 2. A target the filters hold back leaves -1, and
        // nothing is selected.
        if (int(i) == target)
            position = int(m_rowsShown.size());
        m_rowsShown.push_back(int(i));
    }
    // A row further down than the first screen: the items start a little
    // above it, and the rows before it come as the list is scrolled up. A
    // row past as many rows as the screen could hold at their smallest needs
    // no first screen to tell.
    if (position > maxRowsOnScreen()) {
        // Cannot go below zero: maxRowsOnScreen() is at least 1, so position is at least 2 here.
        // Position 40 starts the items at 38, leaving two rows above the selected one.
        m_rowsFirst = size_t(position - 2);
        fillRows();
    } else {
        fillRows();
        // The screen was filled from the top without reaching the target. The items are thrown
        // away and begun again near it: if 5 were added and position is 7, the second fill starts
        // at 5. This keeps the cost to about one screen of items instead of one for every row
        // above.
        if (position >= int(m_rowsAdded)) {
            // takeItem hands the item over to the caller, so it has to be deleted here. Item 0,
            // the header, is kept.
            while (RowsListView->count() > 1)
                delete RowsListView->takeItem(1);
            // The target may be among the first two rows here, when even the first fill did not
            // reach it, so the start is held at 0.
            m_rowsFirst = size_t(std::max(0, position - 2));
            m_rowsAdded = 0;
            fillRows();
        }
    }
    // The header takes item 0, hence the 1. Position 40 with the items starting at 38 is list row
    // 3: 38 is at 1, 39 at 2 and 40 at 3.
    if (position >= 0)
        RowsListView->setCurrentRow(position - int(m_rowsFirst) + 1);
    // An accepted inventory offers no way to add or load rows.
    RowsToolBar->setVisible(!Invent()->Accepted);
    RowsListView->setUpdatesEnabled(true);
    inUpdateRows = false;
}

// The next row to become an item is always m_rowsShown[m_rowsFirst + m_rowsAdded]. Every path that
// adds an item at the end must raise m_rowsAdded with it, or rows would be repeated or skipped.
void TEGAISInventForm::fillRows()
{
    // A search looks through every row, so every row becomes an item then.
    const bool all = !RowsSearchEdit->text().isEmpty();
    // Rows before the start have to be added as well, ten at each call, until the items begin at
    // the first shown row.
    if (all && m_rowsFirst > 0) {
        while (m_rowsFirst > 0)
            fillRowsBefore();
    }
    if (all) {
        while (m_rowsFirst + m_rowsAdded < m_rowsShown.size()) {
            QListWidgetItem *item = addRowItem(m_rowsShown[m_rowsFirst + m_rowsAdded++]);
            // Rows that become items during a search are matched here, since the search field's
            // own handler runs only when its text changes.
            item->setHidden(!item->text().contains(RowsSearchEdit->text(), Qt::CaseInsensitive));
        }
        return;
    }
    // The callback gives one new item per call, already appended by addRowItem, and null when the
    // shown rows have run out.
    workplacelist::FillToEnd(RowsListView, [this]() -> QListWidgetItem * {
        return m_rowsFirst + m_rowsAdded < m_rowsShown.size() ? addRowItem(m_rowsShown[m_rowsFirst + m_rowsAdded++]) : nullptr;
    });
}

// Puts up to ten earlier rows in above the present items. Starting at 38, it takes 37 down to 28;
// m_rowsFirst becomes 28 and m_rowsAdded grows by 10, so their sum, where fillRows goes on, stays
// the same.
void TEGAISInventForm::fillRowsBefore()
{
    QScrollBar *bar = RowsListView->verticalScrollBar();
    // The first row before the insertion, remembered so that the view can be put back to it. With
    // only the header in the list there is nothing to hold on to.
    QListWidgetItem *keep = RowsListView->count() > 1 ? RowsListView->item(1) : nullptr;
    for (int n = 0; n < 10 && m_rowsFirst > 0; ++n) {
        --m_rowsFirst;
        ++m_rowsAdded;
        QListWidgetItem *item = addRowItem(m_rowsShown[m_rowsFirst]);
        // addRowItem appends, so the item is moved from the end to place 1, just below the header.
        // Since the rows are taken in falling order, each one lands above the last and the list
        // order holds.
        RowsListView->takeItem(RowsListView->row(item));
        RowsListView->insertItem(1, item);
    }
    // Still at the top, the view would show the newly added rows at once and jump by ten.
    // Scrolling to the former first row keeps the picture still and leaves room to scroll up
    // again.
    if (keep && bar->value() == bar->minimum())
        RowsListView->scrollToItem(keep, QAbstractItemView::PositionAtTop);
}

// False tells ProcessInventCode to rebuild the list: with a filter on, a new count may move the
// row in or out, and a row further down may have no item yet.
bool TEGAISInventForm::refreshRowItem(int Index)
{
    if (Index < 0 || !AllRowsRadio->isChecked() || size_t(Index) >= Invent()->Rows.size())
        return false;
    for (int i = 1; i < RowsListView->count(); ++i) {
        QListWidgetItem *item = RowsListView->item(i);
        // Found by the tag, because the place in the list depends on the register choice and on
        // m_rowsFirst.
        if (item->data(workplacelist::TagRole).toInt() != Index)
            continue;
        const TEGAISRow &r = *Invent()->Rows[size_t(Index)];
        // The count, the difference with its colour and the image are what a new count changes.
        // They must be worked out as in addRowItem, or a refreshed row would look different from a
        // rebuilt one.
        const double diff = r.RealQuantity - r.Quantity;
        workplacelist::SetDrawable(item, QStringLiteral("RealQuantityText"), QStringLiteral("факт: ") + number4(r.RealQuantity));
        workplacelist::SetDrawable(item, QStringLiteral("DiffText"), TEGAISInventWork::DiffText(diff), TEGAISInventWork::DiffColor(diff));
        item->setData(workplacelist::Role(QStringLiteral("Image")), diff == 0 ? 8 : diff < 0 ? 19 : 18);
        RowsListView->setCurrentItem(item);
        RowsListView->scrollToItem(item);
        return true;
    }
    return false;
}

// An upper bound, taken from the smallest height a row can have. With a font height of 16, a row
// is at least 4 * 16 + 8 = 72; a viewport of 600 gives 610 / 72 = 8, plus 1 for the row cut off,
// so 9. ShowInventRows skips the first fill for a position beyond it.
int TEGAISInventForm::maxRowsOnScreen() const
{
    // Four lines of a row are never blank: the maker's, "Остатки:", the
    // rest and the count.
    const int smallest = 4 * RowsListView->fontMetrics().height() + 8;
    return (RowsListView->viewport()->height() + 10) / smallest + 1;
}

// Makes the item for one row of the inventory and appends it; fillRowsBefore then moves it up.
// Index is a place in Invent()->Rows and must be valid, as there is no check here.
QListWidgetItem *TEGAISInventForm::addRowItem(int Index)
{
    const TEGAISRow &r = *Invent()->Rows[size_t(Index)];
    // Count minus rest: negative is a shortage, positive a surplus. A rest of 10 and a count of 7
    // give -3 and image 19, a count of 12 gives 2 and image 18, equal numbers give image 8.
    const double diff = r.RealQuantity - r.Quantity;
    QListWidgetItem *item = workplacelist::MakeRow(
        {{QStringLiteral("Text"), r.Product.Name() + QStringLiteral(" ") + r.Product.Capacity},
         {QStringLiteral("SupplierText"),
          r.Product.Producer.Name() + QStringLiteral(" ") + r.Product.AlcCod + QStringLiteral(" / ") + r.Product.ProductVCode},
         {QStringLiteral("RegistrText"), r.BRegID},
         {QStringLiteral("OstText"), QStringLiteral("Остатки:")},
         {QStringLiteral("QuantityText"), (r.Registr == 1 ? QStringLiteral("склад: ") : QStringLiteral("магазин: ")) + number4(r.Quantity)},
         {QStringLiteral("RealQuantityText"), QStringLiteral("факт: ") + number4(r.RealQuantity)},
         {QStringLiteral("DiffText"), TEGAISInventWork::DiffText(diff)}},
        TEGAISInventWork::DiffColor(diff), QStringLiteral("DiffText"));
    // Clicks, refreshRowItem and the kept selection all find the row by this index, so the list
    // has to be rebuilt when rows are added to the inventory or removed from it.
    item->setData(workplacelist::TagRole, Index);
    item->setData(workplacelist::Role(QStringLiteral("Image")), diff == 0 ? 8 : diff < 0 ? 19 : 18);
    item->setData(workplacelist::Role(QStringLiteral("ProductTypeImage")), r.Product.isMarked() ? 0 : 1);
    RowsListView->addItem(item);
    return item;
}

// Fills the row page from SelectedRow and overwrites whatever was typed in the count field. Called
// after a product is chosen or scanned, it must find the row already updated.
void TEGAISInventForm::ShowInventRow()
{
    TEGAISRow *r = SelectedRow;
    if (!r)
        return;
    const bool hasProduct = !r->Product.AlcCod.isEmpty();
    ProductLabel->setText(hasProduct ? r->Product.Name() + QStringLiteral(" ") + r->Product.Capacity
                                     : QStringLiteral("Выберите товар или считайте акцизную марку"));
    AlcCodeEdit->setText(r->Product.AlcCod + (r->BRegID.isEmpty() ? QString() : QStringLiteral("/ справка Б: ") + r->BRegID));
    // A row of register 1, labelled as the warehouse in the list, takes no typing in the count
    // field and hides the step and equal buttons.
    const bool readOnly = r->Registr == 1;
    CountEdit->setReadOnly(readOnly);
    MinusButton->setVisible(!readOnly);
    PlusButton->setVisible(!readOnly);
    // A negative count is shown as 0; the row itself is not changed by that.
    CountEdit->setText(number4(r->RealQuantity < 0 ? 0 : r->RealQuantity));
    RestLabel->setText(QStringLiteral("В ЕГАИС: ") + number4(r->Quantity) + QStringLiteral(" ") +
                       (r->Product.Weight() ? QStringLiteral("дал") : QStringLiteral("шт")));
    const bool open = !Invent()->Accepted;
    SaveRowButton->setVisible(open);
    EqualButton->setVisible(open && !readOnly);
    // The delete button is shared with the movement row page, which sets it by rules of its own,
    // so each page has to set it when it is filled.
    DeleteButton->setVisible(open);
    // Offered only while the row has no product: once one is chosen, this button cannot swap it
    // for another.
    SelectProductButton->setVisible(!hasProduct);
}

// Works on the typed text, not on the stored count, so several presses add up before saving. Text
// that is no number falls back to the row's count, and the result stops at 0: 0.5 less 1 shows 0.
void TEGAISInventForm::stepCount(int Delta)
{
    if (!SelectedRow)
        return;
    double v = 0;
    if (!readNumber(CountEdit->text(), v))
        v = SelectedRow->RealQuantity;
    v += Delta;
    CountEdit->setText(number4(v < 0 ? 0 : v));
}

void TEGAISInventForm::askNumber(QLineEdit *Edit)
{
    const auto value = UserInteraction(this).InputText(QStringLiteral("Введите количество:"), QString());
    double v = 0;
    // A cancelled prompt or an entry that is no number leaves the field as it was.
    if (value && readNumber(*value, v))
        Edit->setText(number4(v));
}

// Checks first and changes the row only when all is in order, so a refused save leaves both the
// row and the page in place for another try.
void TEGAISInventForm::SaveRowButtonClick()
{
    if (!SelectedRow)
        return;
    if (SelectedRow->Product.AlcCod.isEmpty())
        return UserInteraction(this).Message(QStringLiteral("Укажите товар"));
    double v = 0;
    if (!readNumber(CountEdit->text(), v)) {
        // The unreadable text is replaced by the count the row still has, and the focus goes back
        // to the field.
        CountEdit->setText(number4(SelectedRow->RealQuantity));
        CountEdit->setFocus();
        return UserInteraction(this).Message(QStringLiteral("Укажите верное количество"));
    }
    SelectedRow->RealQuantity = v;
    TEGAISRow *row = SelectedRow;
    // A new row is the store's from here on, stored or freed.
    if (m_newRow && m_newRow.get() == row)
        m_newRow.release();
    // Cleared before the call, because the row may be freed in it; from then on the page must not
    // reach it through this pointer.
    SelectedRow = nullptr;
    Work.SaveInventRow(row);
    showPage(RowsTabItem);
}

// Serves both a stored row and a new one that is not in the inventory yet. The stored one asks a
// second question, about its marks, and is deleted only when both are answered OK; the new one is
// simply freed.
void TEGAISInventForm::deleteRow()
{
    if (!SelectedRow)
        return showPage(RowsTabItem);
    if (UserInteraction(this).Question(QStringLiteral("Удалить строку из инвентаризации?"), {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // The size stands for "not found". It stays so for a row made by AddProductButtonClick, which
    // lives in m_newRow until it is saved.
    size_t index = Invent()->Rows.size();
    for (size_t i = 0; i < Invent()->Rows.size(); ++i)
        if (Invent()->Rows[i].get() == SelectedRow)
            index = i;
    if (index < Invent()->Rows.size()) {
        // Cancel keeps the row and its marks: marks left without their row
        // would refuse their own rescan.
        if (UserInteraction(this).Question(QStringLiteral("Удалить все считанные марки этого товара?"),
                                       {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
            return;
        Work.DeleteInventRow(index, true);
    }
    // Cleared before m_newRow is freed and before the list page is shown, so that nothing follows
    // a pointer to a deleted row.
    SelectedRow = nullptr;
    m_newRow.reset();
    showPage(RowsTabItem);
}

// Index is the mark before the one to select: -1 selects the first, 0 the second. Past the end,
// nothing is selected.
void TEGAISInventForm::ShowInventRowMarks(int Index)
{
    MarksListView->clear();
    MarkEdit->clear();
    if (!SelectedRow)
        return;
    // The marks are read from the database at each showing, so a mark scanned while the page is
    // open appears when the page is refreshed.
    Work.EGAIS.DBDataModule().LoadInventRowMarks(SelectedRow->Cod, *SelectedRow);
    for (const TEGAISMark *m : SelectedRow->Marks())
        workplacelist::AddRow(MarksListView, {{QStringLiteral("Text"), m->Mark}});
    const int select = Index + 1;
    if (select >= 0 && select < MarksListView->count())
        MarksListView->setCurrentRow(select);
}

// Returns product codes, not products; the callers load what they need by code. An empty list
// means nothing was chosen. The PickProducts hook, when set, replaces the picker window
// altogether.
std::vector<int> TEGAISInventForm::pickProducts(bool Several)
{
    if (PickProducts)
        return PickProducts(Several);
    std::vector<int> out;
    auto *picker = new TEGAISSpravForm(&Work.EGAIS, this);
    if (Several) {
        std::vector<std::unique_ptr<TEGAISProduct>> products;
        if (picker->GetProduct(products, true))
            for (const auto &p : products)
                out.push_back(p->Cod);
    } else {
        TEGAISProduct p;
        if (picker->GetProduct(p, true))
            out.push_back(p.Cod);
    }
    return out;
}

// The new row stays outside Invent()->Rows, owned by m_newRow, so leaving without saving adds
// nothing to the inventory. It starts in register 2 with a count of 0, which lets the count be
// typed on the row page.
void TEGAISInventForm::AddProductButtonClick()
{
    m_newRow = std::make_unique<TEGAISRow>();
    m_newRow->RealQuantity = 0;
    m_newRow->Registr = 2;
    SelectedRow = m_newRow.get();
    showPage(RowTabItem);
    // Opens the product picker at once by way of the button's own handler. SelectedRow has to be
    // set by now, since the handler gives up without it.
    SelectProductButton->click();
}

void TEGAISInventForm::AddSeveralButtonClick()
{
    const std::vector<int> chosen = pickProducts(true);
    Work.AddProducts(chosen);
    ShowInventRows(0, 0, -1);
}

// The three choices become two flags: the first gives true and false, the second true and true,
// the third, which only updates the EGAIS rests, false and false. A negative answer is a cancel.
// The list is then rebuilt with all filters off.
void TEGAISInventForm::LoadRestsButtonClick()
{
    const int choice = UserInteraction(this).Choice(QStringLiteral("Выберите вид загрузки"),
                                                {QStringLiteral("Загрузить остатки и установить фактическое кол-во равным нулю"),
                                                 QStringLiteral("Загрузить остатки и установить фактическое кол-во равным остатку ЕГАИС"),
                                                 QStringLiteral("Обновить остатки ЕГАИС")});
    if (choice < 0)
        return;
    Work.FillRowsFromRests(choice != 2, choice == 1);
    ShowInventRows(0, 0, -1);
}

void TEGAISInventForm::LoadRowsButtonClick()
{
    const int choice = UserInteraction(this).Choice(QStringLiteral("Выберите вариант"),
                                                {QStringLiteral("Марки из файла"), QStringLiteral("Марки из другой инвентаризации")});
    if (choice == 0) {
        const QString file = ChooseCodesFile ? ChooseCodesFile() : pickCodesFile(this);
        if (file.isEmpty())
            return;
        try {
            // The wait belongs to the try block, so it has ended before either the failure or the
            // success message is shown.
            TWaitScope wait(QStringLiteral("Загрузка данных"));
            Work.ProcessFileCodes(file, TInventPage::Rows);
        } catch (const std::exception &e) {
            return ShowFailure(QStringLiteral("Ошибка загрузки: "), e, QStringLiteral("EGAISInventForm"));
        }
        ShowInventRows(0, 0, -1);
        UserInteraction(this).Message(QStringLiteral("Строки документа успешно считаны из файла\r") + file);
    } else if (choice == 1) {
        // The picker is another instance of this same form with a Work of its own, so choosing
        // there does not change the inventory open here.
        auto *picker = new TEGAISInventForm(Work.EGAIS, this);
        picker->setWindowFlag(Qt::Window);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        int chosen = 0;
        // The code is taken while the picker still exists: it deletes itself on closing, so it
        // must not be asked afterwards. The result is read right below, which relies on SelectItem
        // returning only after the choice.
        picker->SelectItem(QStringLiteral("Выберите инвентаризацию"), this, [&chosen, picker](QObject *) { chosen = picker->GetSelectedItemCod(); });
        // Zero is what remains when nothing was chosen. The open inventory itself is refused too,
        // as its codes would be loaded into itself.
        if (chosen <= 0 || chosen == Invent()->Cod)
            return;
        {
            TWaitScope wait(QStringLiteral("Загрузка строк"));
            Work.ProcessInventCodes(chosen, TInventPage::Rows);
        }
        ShowInventRows(0, 0, -1);
    }
}

// ---- scanning

void TEGAISInventForm::ProcessInventCode(const QString &Code)
{
    const QString code = Code;   // may be LastMark itself
    LastMark.clear();
    // The page is noted before the code is processed, since it tells Work how to read the code
    // and, further down, which list to refresh.
    const TInventPage page = currentPage();
    // The list of inventories takes no codes: it says so, whichever was open last.
    if (page == TInventPage::List || !Invent()) {
        if (!code.trimmed().isEmpty())
            ShowInventMarkMessage(code, QStringLiteral("Не найден товар по коду"), true);
        return;
    }
    if (Invent()->Accepted)
        return;
    // Work keeps a selected row of its own; it must be given the one open here before each code.
    Work.SelectedRow = SelectedRow;
    const auto result = Work.ProcessInventCode(code, page);
    switch (result) {
    case TEGAISInventWork::TCodeResult::RowProduct: ShowInventRow(); break;
    case TEGAISInventWork::TCodeResult::NeedsBotlingDate: showPage(BottlingDateTabItem); break;
    case TEGAISInventWork::TCodeResult::Counted:
    case TEGAISInventWork::TCodeResult::Box:
        // Tries the cheap way first, one item brought up to date. When that is not possible, the
        // list is rebuilt with filter 0, so the difference filters cannot hide the row just
        // counted; the register choice is kept.
        if (page == TInventPage::Rows && !refreshRowItem(Work.LastRowIndex))
            ShowInventRows(0, RegisterCombo->currentIndex(), Work.LastRowIndex);
        else if (page == TInventPage::Marks)
            ShowInventRowMarks(-1);
        break;
    default: break;
    }
}

void TEGAISInventForm::SaveBotlingButtonClick()
{
    // Gives the index of the counted row. The list is shown first and then rebuilt with this
    // index, so that the row ends up selected and in view.
    const int index = Work.SaveBotlingRow(BotlingDateEdit->date());
    showPage(RowsTabItem);
    ShowInventRows(0, RegisterCombo->currentIndex(), index);
}

// ---- movements

void TEGAISInventForm::buildMovementPages()
{
    auto *l = new QVBoxLayout(MovementTabItem);
    l->setContentsMargins(6, 6, 6, 6);
    auto *title = new QLabel(QStringLiteral("Перемещения"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(title);
    auto *tools = new QHBoxLayout;
    FillMovementsButton = button(QStringLiteral("Заполнить"), "FillMovementsButton");
    ChargeOnMovementsButton = button(QStringLiteral("Оприходовать по пересорту"), "ChargeOnMovementsButton");
    WriteOffMovementsButton = button(QStringLiteral("Списать по пересорту"), "WriteOffMovementsButton");
    ClearMovementsButton = button(QStringLiteral("Очистить"), "ClearMovementsButton");
    for (QPushButton *b : {FillMovementsButton, ChargeOnMovementsButton, WriteOffMovementsButton, ClearMovementsButton})
        tools->addWidget(b);
    l->addLayout(tools);
    MovementsListView = workplacelist::MakeList(MovementTabItem, QStringLiteral("MovementsListView"));
    l->addWidget(MovementsListView, 1);
    RouteKeysFrom(MovementsListView);
    connect(FillMovementsButton, &QPushButton::clicked, this, &TEGAISInventForm::FillMovementsButtonClick);
    connect(ChargeOnMovementsButton, &QPushButton::clicked, this, &TEGAISInventForm::ChargeOnMovementsButtonClick);
    connect(WriteOffMovementsButton, &QPushButton::clicked, this, &TEGAISInventForm::WriteOffMovementsButtonClick);
    connect(ClearMovementsButton, &QPushButton::clicked, this, &TEGAISInventForm::ClearMovementsButtonClick);
    connect(MovementsListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // MovementRow becomes a plain pointer into the inventory's movement rows. Whatever clears,
        // reloads or erases them must set it to null.
        const int index = item->data(workplacelist::TagRole).toInt();
        if (index < 0 || index >= int(Invent()->MovementRows.size()))
            return;
        MovementRow = Invent()->MovementRows[size_t(index)].get();
        showPage(MovementRowTabItem);
    });

    auto *m = new QVBoxLayout(MovementRowTabItem);
    m->setContentsMargins(10, 10, 10, 10);
    auto *header = new QLabel(QStringLiteral("Строка пересорта"));
    header->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m->addWidget(header);
    // Builds one half of the page. The widgets are taken as references to pointers, so the same
    // code fills the write-off members on one call and the charge-on members on the other.
    auto side = [&](const QString &caption, QLabel *&product, QLabel *&state, QPushButton *&open, QPushButton *&send, const char *openName,
                    const char *sendName) {
        auto *g = new QGroupBox(caption);
        auto *v = new QVBoxLayout(g);
        product = new TValueLabel;
        v->addWidget(product);
        auto *h = new QHBoxLayout;
        state = new QLabel;
        open = button(QStringLiteral("Открыть документ"), openName);
        send = button(QStringLiteral("Отправить документ"), sendName);
        h->addWidget(state, 1);
        h->addWidget(open);
        h->addWidget(send);
        v->addLayout(h);
        m->addWidget(g);
    };
    side(QStringLiteral("Товар для списания"), WriteOffProductLabel, WriteOffStateLabel, OpenWriteOffButton, SendWriteOffButton,
         "OpenWriteOffButton", "SendWriteOffButton");
    side(QStringLiteral("Товар для постановки на баланс"), ChargeOnProductLabel, ChargeOnStateLabel, OpenChargeOnButton, SendChargeOnButton,
         "OpenChargeOnButton", "SendChargeOnButton");
    auto *q = new QGroupBox(QStringLiteral("Количество к пересорту"));
    auto *qh = new QHBoxLayout(q);
    MovementKeypadButton = button(QStringLiteral("..."), "MovementKeypadButton");
    MovementKeypadButton->setMinimumWidth(TouchButtonHeight);
    MovementQuantityEdit = new QLineEdit;
    MovementQuantityEdit->setObjectName(QStringLiteral("MovementQuantityEdit"));
    MovementQuantityEdit->setMinimumHeight(TouchButtonHeight);
    qh->addWidget(MovementKeypadButton);
    qh->addWidget(MovementQuantityEdit, 1);
    m->addWidget(q);
    SaveMovementButton = button(QStringLiteral("Сохранить"), "SaveMovementButton");
    SaveMovementButton->setProperty("role", QStringLiteral("ok"));
    m->addWidget(SaveMovementButton);
    m->addStretch(1);
    connect(OpenWriteOffButton, &QPushButton::clicked, this, [this] {
        // Only a positive code names a document to open. SendMovementButtonClick stores -1 when
        // the outcome of a send is unknown, and 0 means no act yet.
        if (MovementRow && MovementRow->ActWriteOffCod > 0)
            TEGAISDocInfoForm::ShowDocInfo(Work.EGAIS, MovementRow->ActWriteOffCod, this);
    });
    connect(OpenChargeOnButton, &QPushButton::clicked, this, [this] {
        if (MovementRow && MovementRow->ActChargeOnCod > 0)
            TEGAISDocInfoForm::ShowDocInfo(Work.EGAIS, MovementRow->ActChargeOnCod, this);
    });
    connect(SendWriteOffButton, &QPushButton::clicked, this, [this] { SendMovementButtonClick(true); });
    connect(SendChargeOnButton, &QPushButton::clicked, this, [this] { SendMovementButtonClick(false); });
    connect(MovementKeypadButton, &QPushButton::clicked, this, [this] { askNumber(MovementQuantityEdit); });
    connect(SaveMovementButton, &QPushButton::clicked, this, &TEGAISInventForm::SaveMovementButtonClick);
}

// Rebuilds the whole list from memory; it does not read the database, so the rows must be loaded
// or changed before the call.
void TEGAISInventForm::ShowMovements()
{
    MovementsListView->clear();
    if (!Invent())
        return;
    const auto &rows = Invent()->MovementRows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TEGAISInventMovementRow &m = *rows[i];
        QListWidgetItem *item = workplacelist::MakeRow(
            {{QStringLiteral("RowNumText"), QString::number(i + 1)},
             {QStringLiteral("MinusProductText"), QStringLiteral("- ") + productLine(m.Product)},
             {QStringLiteral("PlusProductText"), QStringLiteral("+ ") + productLine(m.ProductToChargeOn)},
             {QStringLiteral("AlcCodeText"), m.ProductToChargeOn.ProductVCode},
             {QStringLiteral("QuantityText"), number4(m.Quantity)},
             {QStringLiteral("WriteOffNumText"), m.ActWriteOffCod >= 1 ? QStringLiteral("отправлен") : QString()},
             {QStringLiteral("ChargeOnNumText"), m.ActChargeOnCod >= 1 ? QStringLiteral("отправлен") : QString()}});
        // The texts are set a second time to give them a colour of their own, grey for the goods
        // leaving and green for those arriving.
        workplacelist::SetDrawable(item, QStringLiteral("MinusProductText"), QStringLiteral("- ") + productLine(m.Product), 0xFF808080u);
        workplacelist::SetDrawable(item, QStringLiteral("PlusProductText"), QStringLiteral("+ ") + productLine(m.ProductToChargeOn), 0xFF228B22u);
        if (m.ActWriteOffCod >= 1)
            workplacelist::SetDrawable(item, QStringLiteral("WriteOffNumText"), QStringLiteral("отправлен"), 0xFFFF0000u);
        if (m.ActChargeOnCod >= 1)
            workplacelist::SetDrawable(item, QStringLiteral("ChargeOnNumText"), QStringLiteral("отправлен"), 0xFF008000u);
        item->setData(workplacelist::TagRole, int(i));
        MovementsListView->addItem(item);
    }
}

// Fills the page of one re-sorting row from MovementRow. It is called again after a send, since
// the act codes decide the states and the buttons shown.
void TEGAISInventForm::ShowMovementRow()
{
    TEGAISInventMovementRow *m = MovementRow;
    if (!m)
        return;
    auto name = [](const TEGAISProduct &p) {
        return p.AlcCod.isEmpty() ? QStringLiteral("Не указан товар") : p.Name() + QStringLiteral(" ") + p.Capacity;
    };
    WriteOffProductLabel->setText(name(m->Product));
    ChargeOnProductLabel->setText(name(m->ProductToChargeOn));
    MovementQuantityEdit->setText(number4(m->Quantity));
    WriteOffStateLabel->setText(m->ActWriteOffCod != 0 ? QStringLiteral("Акт отправлен") : QStringLiteral("Акт не отправлен"));
    ChargeOnStateLabel->setText(m->ActChargeOnCod != 0 ? QStringLiteral("Акт отправлен") : QStringLiteral("Акт не отправлен"));
    OpenWriteOffButton->setVisible(m->ActWriteOffCod != 0);
    OpenChargeOnButton->setVisible(m->ActChargeOnCod != 0);
    // A row can be deleted only before either act has a code, in an inventory not yet accepted. A
    // code of -1 blocks it as well, because that act may have reached EGAIS.
    DeleteButton->setVisible(!Invent()->Accepted && m->ActWriteOffCod == 0 && m->ActChargeOnCod == 0);
}

// Filling works on an empty list only, so rows already edited or sent are not doubled; to fill
// again the user clears first. The result is stored at once, as the bulk send reads the rows from
// the database.
void TEGAISInventForm::FillMovementsButtonClick()
{
    if (!Invent()->MovementRows.empty())
        return UserInteraction(this).Message(QStringLiteral("Заполнение строк уже сделано"));
    Work.FillMovements();
    Work.EGAIS.DBDataModule().SaveInventMovements(*Invent());
    ShowMovements();
}

void TEGAISInventForm::ClearMovementsButtonClick()
{
    if (UserInteraction(this).Question(QStringLiteral("Очистить строки пересорта?"), {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // The database goes first, while the inventory still holds its rows; then they are freed, and
    // MovementRow, which may point at one of them, is dropped.
    Work.EGAIS.DBDataModule().InventDeleteMovements(*Invent());
    Invent()->MovementRows.clear();
    MovementRow = nullptr;
    ShowMovements();
}

void TEGAISInventForm::WriteOffMovementsButtonClick()
{
    runBulkSend(true);
}

void TEGAISInventForm::ChargeOnMovementsButtonClick()
{
    runBulkSend(false);
}

// Sends the acts of one kind for all movement rows. The worker shares no rows with the window:
// they are stored here, loaded and stored by the worker, and loaded again here, with the database
// as the only meeting point.
void TEGAISInventForm::runBulkSend(bool WriteOffs)
{
    if (Work.EGAIS.UTM().Demo || Work.EGAIS.UTM().Ofline)
        return UserInteraction(this).Message(DemoOrOflineInfoText);
    TEGAISInvent *inv = Invent();
    // Must come before the worker starts, or it would send the quantities last stored and not
    // those on the screen.
    Work.EGAIS.DBDataModule().SaveInventMovements(*inv);
    // The connection settings and the pause hook are copied here and captured by value, so the
    // worker does not reach into this form's facade for them.
    const TUTMEndpoint endpoint = TUTMEndpoint::Of(Work.EGAIS.UTM());
    const int inventCod = inv->Cod;
    const auto sleep = SleepMs;
    // Written by the worker through references and read only after worker->wait(), so they need no
    // lock. They have to outlive the thread, which the wait also ensures.
    TMovementSender::TResult result;
    QString failure;
    TWaitScope wait(QStringLiteral("Отправка документов"), true);
    // The sends and their pauses run on a worker with a facade of its own,
    // so the window keeps painting through two-minute waits.
    QThread *worker = QThread::create([&, endpoint, inventCod, sleep] {
        try {
            // Created inside the lambda, so it is built, used and destroyed on the worker thread.
            TEGAIS egais;
            endpoint.ApplyTo(egais.UTM());
            TEGAISInventWork work(egais);
            work.OpenInvent(inventCod);
            // The inventory and its movement rows are loaded separately; the sender needs both in
            // this Work.
            egais.DBDataModule().LoadInventMovements(inventCod, *work.Invent);
            TMovementSender sender(work);
            sender.Sleep = sleep;
            sender.Progress = [](const QString &t) { UserInteraction().UpdateWait(t, 0); };
            // Lets the user break off the run: the sender asks this, and the answer comes from the
            // wait window.
            sender.StopRequested = [] { return UserInteraction().WaitCancelled(); };
            result = WriteOffs ? sender.SendWriteOffs() : sender.SendChargeOns();
            egais.DBDataModule().SaveInventMovements(*work.Invent);
        } catch (const std::exception &e) {
            // An exception leaving the thread's function would end the program, so its text is
            // carried over and shown by the window's thread.
            failure = QString::fromUtf8(e.what());
        }
    });
    // The loop lives in this thread, so quit arrives as a queued event: a worker that finishes
    // before exec() is entered still ends the loop.
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is emitted shortly before the thread has really ended, and deleting a QThread that
    // is still running is a fatal error.
    worker->wait();
    delete worker;
    // Brings in the act codes the worker stored. The earlier rows may be gone after this, so
    // MovementRow is cleared before the list is drawn.
    Work.EGAIS.DBDataModule().LoadInventMovements(inventCod, *inv);
    MovementRow = nullptr;
    ShowMovements();
    // One message at most: an exception comes first, then the sender's own error, then the count
    // of acts still waiting.
    if (!failure.isEmpty())
        return UserInteraction(this).Message(failure);
    if (!result.Error.isEmpty())
        return UserInteraction(this).Message(result.Error);
    // Only charge-ons wait, each for the registration number of its write-off act. With 3 sent and
    // 2 waiting both numbers are told; a run with none waiting ends without a message.
    if (!WriteOffs && result.Waiting > 0)
        UserInteraction(this).Message(QStringLiteral("Отправлено актов постановки на баланс: %1. Ждут регистрационного номера акта списания в ЕГАИС: %2")
                                      .arg(result.Sent)
                                      .arg(result.Waiting));
}

void TEGAISInventForm::SendMovementButtonClick(bool WriteOff)
{
    TEGAISInventMovementRow *m = MovementRow;
    if (!m)
        return;
    // Any code but 0 counts as sent before, the -1 of an unknown outcome included, so a repeat
    // needs the user's OK.
    if ((WriteOff ? m->ActWriteOffCod : m->ActChargeOnCod) != 0 &&
        UserInteraction(this).Question(QStringLiteral("ВНИМАНИЕ! Акт уже был отправлен ранее. Отправить акт повторно?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // Set by the charge-on when its act has to wait for the write-off's number. Such a call still
    // comes back as Sent, so the flag is the only sign that no act went out.
    bool waits = false;
    const auto outcome = RunSend(
        Work.EGAIS, [&] { return WriteOff ? Work.SendMovementWriteOff(*m) : Work.SendMovementChargeOn(*m, &waits); },
        SendFailureText(QString(), QString(), true));
    // The act may or may not have arrived. The -1 keeps the row from passing as unsent: the next
    // try asks first, and the row cannot be deleted.
    if (outcome == TSendOutcome::Unknown)
        (WriteOff ? m->ActWriteOffCod : m->ActChargeOnCod) = -1;
    // Stored whatever the outcome, before any message, so that a new act code or the -1 is not
    // lost if the program ends while the message is open.
    Work.EGAIS.DBDataModule().SaveInventMovements(*Invent());
    if (outcome != TSendOutcome::Sent)
        UserInteraction(this).Message(Work.EGAIS.LastErrorMessage);
    else if (waits)
        UserInteraction(this).Message(
            QStringLiteral("Акт постановки на баланс не отправлен: ждет регистрационного номера акта списания в ЕГАИС"));
    ShowMovementRow();
}

void TEGAISInventForm::SaveMovementButtonClick()
{
    if (!MovementRow)
        return;
    double v = 0;
    if (!readNumber(MovementQuantityEdit->text(), v)) {
        // Only the field is set to 0; the row keeps its former quantity until a readable number is
        // saved.
        MovementQuantityEdit->setText(QStringLiteral("0"));
        MovementQuantityEdit->setFocus();
        return UserInteraction(this).Message(QStringLiteral("Укажите верное количество"));
    }
    MovementRow->Quantity = v;
    Work.EGAIS.DBDataModule().SaveInventMovements(*Invent());
    showPage(MovementTabItem);
}

// Deletes in the order the pointer needs: the database while the row still exists, then the row
// itself, then MovementRow, and only then is the list page shown.
void TEGAISInventForm::deleteMovement()
{
    if (!MovementRow || UserInteraction(this).Question(QStringLiteral("Удалить строку?"), {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    Work.EGAIS.DBDataModule().InventDeleteMovementRow(*MovementRow);
    auto &rows = Invent()->MovementRows;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it->get() == MovementRow) {
            // erase frees the row and makes the iterator invalid, so the loop has to stop here.
            rows.erase(it);
            break;
        }
    MovementRow = nullptr;
    showPage(MovementTabItem);
}
