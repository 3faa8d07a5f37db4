/*
 * Shows stored receipts on three stacked pages (list, receipt, payments) and runs either as a
 * browser through ShowArhiv or as a picker through GetCheck. The shift, day, number and status
 * filters are kept in fields, and a change to one ends in FillArhiv, which takes the shift and the
 * status. A shift and a day exclude each other: setting one clears the other. Handlers often write
 * back into the edit fields, so signal blockers and early returns decide whether the list is
 * filled once or twice; keep them when changing a filter.
 */
#include "sale/ui/kassaarhivform.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassaxmldatamodule.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/kassaimages.h"
#include "core/ui/modalloop.h"
#include "core/ui/myinputquery.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Three text lines of 24 start at 4, 28 and 52 in setRowAppearance, so the last one ends at 76,
// inside the row.
constexpr int ItemHeight = 80;

// The lists' pictures by index: 0 done (sent, printed), 1 not printed, 9 a
// deleted row; the other places are empty.
QList<QIcon> ArhivImages()
{
    auto draw = [](const std::function<void(QPainter &)> &paint) { return PaintedIcon(48, paint); };
    QList<QIcon> images(10);
    images[0] = draw([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1A, 0x9F, 0x1A));
        p.drawEllipse(QRectF(2, 2, 44, 44));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(13, 25), QPointF(21, 33), QPointF(35, 16)}));
    });
    // Returns a painter for the given colour. The inner lambda copies the colour, because the
    // parameter is gone by the time the painting runs.
    auto cross = [](QColor colour) {
        return [colour](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QRectF(2, 2, 44, 44));
            p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(15, 15), QPointF(33, 33));
            p.drawLine(QPointF(33, 15), QPointF(15, 33));
        };
    };
    images[1] = draw(cross(QColor(0xD0, 0x20, 0x20)));
    images[9] = draw(cross(QColor(0x80, 0x80, 0x80)));
    return images;
}

// For a trailing image x is negative and counts from the right edge: -252 with a width of 24
// covers the strip from 276 to 252 before that edge.
void addImage(TListItemAppearance &a, const char *name, double x, double y, bool trailing)
{
    TListItemImage *i = a.AddImage(QString::fromLatin1(name));
    i->Width = 24;
    i->Height = 24;
    i->PlaceOffset = QPointF(x, y);
    i->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
}

// A width of 0 sets no minimum, and the button's width is then left to the layout.
QPushButton *touchButton(const QString &text, QWidget *parent, int width = 0)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    if (width)
        b->setMinimumWidth(width);
    return b;
}

// Reads the digits at the start and drops the rest: "12a" gives 12. Text without a leading digit
// gives 0, and so does a number too large for int, because toInt returns 0 on failure.
int leadingNumber(const QString &text)
{
    int n = 0;
    while (n < text.size() && text[n].isDigit())
        ++n;
    return text.left(n).toInt();
}

} // namespace

// Builds the pages first and fills the device list after them. The signals of the page stack and
// of the device box are connected late, so building does not run their handlers; the receipts are
// read when ShowArhiv or GetCheck sets the shift.
TKassaArhivForm::TKassaArhivForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaArhivForm"));
    setWindowTitle(QStringLiteral("Архив чеков"));
    FRComboBox = new QComboBox(this);
    FRComboBox->setObjectName(QStringLiteral("FRComboBox"));
    FRComboBox->setMinimumSize(320, TouchButtonHeight);
    FRComboBox->setToolTip(QStringLiteral("ФР №"));
    FRLabel = new QLabel(QStringLiteral("ФР №"), this);
    ToolBarLayout()->addWidget(FRLabel);
    ToolBarLayout()->addWidget(FRComboBox);
    DeleteCheckButton = new QPushButton(QStringLiteral("Удалить"), this);
    DeleteCheckButton->setObjectName(QStringLiteral("DeleteCheckButton"));
    DeleteCheckButton->setProperty("role", QStringLiteral("danger"));
    AddToolBarGap();
    AddToolBarButton(DeleteCheckButton);
    DeleteCheckButton->hide();
    connect(DeleteCheckButton, &QPushButton::clicked, this, [this] { DeleteCheckButtonClick(); });

    MainTabControl = new QStackedWidget(this);
    ClientLayout()->addWidget(MainTabControl);
    buildList();
    buildDetail();
    BottomPanel = new QWidget(this);
    auto *bottom = new QHBoxLayout(BottomPanel);
    CancelButton = touchButton(QStringLiteral("Отмена"), BottomPanel, 160);
    SelectButton = touchButton(QStringLiteral("Выбрать"), BottomPanel, 160);
    SelectButton->setProperty("role", QStringLiteral("ok"));
    bottom->addStretch();
    bottom->addWidget(CancelButton);
    bottom->addWidget(SelectButton);
    ClientLayout()->addWidget(BottomPanel);
    BottomPanel->hide();
    connect(CancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { choose(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });

    buildOperations();
    MainTabControl->setCurrentWidget(ListTabItem);
    UpdateFRSerialList();
    connect(FRComboBox, &QComboBox::currentIndexChanged, this, [this] { FRComboBoxChange(); });
    // The list page became current when it was added, before currentChanged was connected, so the
    // header and the visible controls are set by a direct call.
    MainTabControlChange();
}

// The list views are child widgets and are deleted by the QWidget base, after this class's members
// are gone. Their callbacks capture this, so they are cleared first. An exception leaving a
// destructor would end the program; it is logged instead.
TKassaArhivForm::~TKassaArhivForm()
{
    try {
        ArhivListView->OnPainting = nullptr;
        ArhivListView->OnItemClick = nullptr;
        RowsListView->OnItemClick = nullptr;
        PayListView->OnItemClick = nullptr;
        ChecksQuery.reset();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KassaArhivForm.Destroy"));
    }
}

// Builds the list page: the shift bar, the action buttons, the filter panel that starts hidden,
// and the receipt list, then connects them to the filter methods.
void TKassaArhivForm::buildList()
{
    ListTabItem = new QWidget;
    auto *v = new QVBoxLayout(ListTabItem);
    v->setContentsMargins(0, 0, 0, 0);
    SmenaLayout = new QWidget(ListTabItem);
    auto *bar = new QHBoxLayout(SmenaLayout);
    bar->setContentsMargins(8, 4, 8, 4);
    auto *smenaLabel = new QLabel(QStringLiteral("Смена:"), SmenaLayout);
    SmenaPrevButton = touchButton(QStringLiteral("<"), SmenaLayout, 64);
    SmenaEdit = new QLineEdit(SmenaLayout);
    SmenaEdit->setObjectName(QStringLiteral("SmenaEdit"));
    SmenaEdit->setMinimumSize(100, TouchButtonHeight);
    SmenaNextButton = touchButton(QStringLiteral(">"), SmenaLayout, 64);
    SmenaVKButton = touchButton(QStringLiteral("Смена (F5)"), SmenaLayout, 140);
    FilterButton = touchButton(QStringLiteral("Фильтр"), SmenaLayout, 120);
    bar->addWidget(smenaLabel);
    bar->addWidget(SmenaPrevButton);
    bar->addWidget(SmenaEdit);
    bar->addWidget(SmenaNextButton);
    bar->addWidget(SmenaVKButton);
    bar->addStretch();
    bar->addWidget(FilterButton);
    v->addWidget(SmenaLayout);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 4);
    InfoButton = touchButton(QStringLiteral("Отчет о смене (F1)"), ListTabItem, 220);
    OperationsButton = touchButton(QStringLiteral("Операции (F2)"), ListTabItem, 200);
    actions->addWidget(InfoButton);
    actions->addStretch();
    actions->addWidget(OperationsButton);
    v->addLayout(actions);
    connect(InfoButton, &QPushButton::clicked, this, [this] { InfoButtonClick(); });
    connect(OperationsButton, &QPushButton::clicked, this, [this] { OperationsButtonClick(); });

    CheckFilerPanel = new QWidget(ListTabItem);
    auto *filters = new QHBoxLayout(CheckFilerPanel);
    filters->setContentsMargins(8, 0, 8, 0);
    NumberFilterEdit = new QLineEdit(CheckFilerPanel);
    NumberFilterEdit->setObjectName(QStringLiteral("NumberFilterEdit"));
    NumberFilterEdit->setClearButtonEnabled(true);
    NumberFilterEdit->setMinimumHeight(TouchButtonHeight);
    StatusFilterLabel = new QLabel(QStringLiteral("Статус чека:"), CheckFilerPanel);
    StatusComboBox = new QComboBox(CheckFilerPanel);
    StatusComboBox->setMinimumHeight(TouchButtonHeight);
    // The order must match the statuses array in the change handler below, which is read by the
    // same index: place 3, "Закрыт", becomes csDone there.
    for (const char *s : {"Все", "Новый", "Отменен", "Закрыт", "Отложен", "Обслуживание"})
        StatusComboBox->addItem(QString::fromUtf8(s));
    FilterEdit = new QLineEdit(CheckFilerPanel);
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setMinimumHeight(TouchButtonHeight);
    filters->addWidget(new QLabel(QStringLiteral("Чек №:"), CheckFilerPanel));
    filters->addWidget(NumberFilterEdit);
    // The button and the date field share one place in the panel: SetDateFilter shows the field
    // instead of the button, and clearDateFilter swaps them back.
    DateFilterButton = touchButton(QStringLiteral("Дата (F6)"), CheckFilerPanel, 140);
    DateFilterEdit = new QDateEdit(CheckFilerPanel);
    DateFilterEdit->setMinimumHeight(TouchButtonHeight);
    DateFilterEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateFilterEdit->hide();
    filters->addWidget(DateFilterButton);
    filters->addWidget(DateFilterEdit);
    filters->addWidget(StatusFilterLabel);
    filters->addWidget(StatusComboBox);
    filters->addWidget(FilterEdit, 1);
    v->addWidget(CheckFilerPanel);
    CheckFilerPanel->hide();

    ArhivListView = new TListView(ListTabItem);
    ArhivListView->setObjectName(QStringLiteral("ArhivListView"));
    ArhivListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    ArhivListView->SetCanSwipeDelete(false);
    ArhivListView->SetImages(ArhivImages());
    setRowAppearance();
    ArhivListView->SetOpenRows(5);   // the screen's work: it opens with room for them
    v->addWidget(ArhivListView, 1);
    MainTabControl->addWidget(ListTabItem);

    ArhivListView->OnPainting = [this](QObject *) { ArhivListViewPainting(); };
    ArhivListView->OnItemClick = [this](QObject *, TListViewItem *item) { ArhivListViewItemClick(item); };
    connect(SmenaEdit, &QLineEdit::textChanged, this, [this] { SmenaSpinBoxChange(); });
    // From shift 1 this passes 0, which SetSmenaNumber writes as an empty field;
    // SmenaSpinBoxChange then turns that into -1, all shifts. At -1 the button does nothing.
    connect(SmenaPrevButton, &QPushButton::clicked, this, [this] {
        if (fSmenaNumber > 0)
            SetSmenaNumber(fSmenaNumber - 1);
    });
    connect(SmenaNextButton, &QPushButton::clicked, this, [this] { nextSmena(); });
    connect(SmenaVKButton, &QPushButton::clicked, this, [this] { SmenaVKButtonClick(); });
    connect(FilterButton, &QPushButton::clicked, this, [this] {
        CheckFilerPanel->setVisible(CheckFilerPanel->isHidden());
        // A day or a number out of sight is no longer a filter: the list shows what it says.
        if (CheckFilerPanel->isHidden() && (fDateFilter.isValid() || !NumberFilterEdit->text().isEmpty())) {
            clearDateFilter();
            // Without the block, clear() would run NumberFilterChange and the list would be filled
            // twice.
            const QSignalBlocker block(NumberFilterEdit);
            NumberFilterEdit->clear();
            FillArhiv(fSmenaNumber, fCheckStatus);
        }
    });
    connect(NumberFilterEdit, &QLineEdit::textChanged, this, [this] { NumberFilterChange(); });
    connect(DateFilterButton, &QPushButton::clicked, this, [this] { DateFilterButtonClick(); });
    // A date counts when the field is on screen or a day is already set. SetDateFilter writes the
    // date back under a signal blocker, so this handler is not entered again.
    connect(DateFilterEdit, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (DateFilterEdit->isVisible() || fDateFilter.isValid())
            SetDateFilter(date);
    });
    connect(StatusComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        static const TCheckStatus statuses[] = {csAll, csNew, csCanceled, csDone, csLayOff, csInOrder};
        // The bound keeps the index inside the array: a box without a selection reports -1, which
        // becomes 0, csAll.
        fCheckStatus = statuses[qBound(0, index, 5)];
        FillArhiv(fSmenaNumber, fCheckStatus);
    });
    // Narrows the rows already in the list by their caption, with no new FillArhiv. The lambda
    // holds its own copy of the text, since the list keeps using the filter after this handler has
    // returned.
    connect(FilterEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString needle = text.trimmed().toLower();
        // The selection is dropped first, because the new filter may hide the row it stands on.
        ArhivListView->SetItemIndex(-1);
        if (needle.isEmpty())
            ArhivListView->Items().SetFilter(nullptr);
        else
            ArhivListView->Items().SetFilter(
                [needle](const QString &caption) { return caption.contains(needle, Qt::CaseInsensitive); });
    });
    RouteKeysFrom(ArhivListView);
}

// Builds the receipt page and the payments page. Both stay in the stack from the start, and the
// row clicks here only show or hide what belongs to the clicked row: its mark, or its payment
// slip.
void TKassaArhivForm::buildDetail()
{
    CheckInfoTabItem = new QWidget;
    auto *v = new QVBoxLayout(CheckInfoTabItem);
    CheckNumberLabel = new QLabel(CheckInfoTabItem);
    SummaLabel = new QLabel(CheckInfoTabItem);
    StatusLabel = new QLabel(CheckInfoTabItem);
    PinPadDataLabel = new QLabel(CheckInfoTabItem);
    SetTextRole(CheckNumberLabel, TTextRole::Title);
    for (QLabel *l : {CheckNumberLabel, SummaLabel, StatusLabel, PinPadDataLabel})
        v->addWidget(l);
    auto *flags = new QHBoxLayout;
    // Makes one indicator box. Setting it from code still works, since just the user's input is
    // cut off.
    auto flag = [&](const char *text) {
        auto *box = new QCheckBox(QString::fromUtf8(text), CheckInfoTabItem);
        box->setMinimumHeight(TouchButtonHeight);
        // Shown, not edited.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without focus the keyboard cannot toggle the box either.
        box->setFocusPolicy(Qt::NoFocus);
        flags->addWidget(box);
        return box;
    };
    QRCheckBox = flag("Напечатан QR-код");
    SendedCheckBox = flag("Отправлен в ЕГАИС");
    SendedCRPTCheckBox = flag("Отправлен в ЦРПТ");
    FRCheckBox = flag("Пробит на ФР");
    flags->addStretch();
    v->addLayout(flags);
    auto *buttons = new QHBoxLayout;
    PayListButton = touchButton(QStringLiteral("Оплаты"), CheckInfoTabItem, 160);
    PrintQRButton = touchButton(QStringLiteral("Печать QR ЕГАИС"), CheckInfoTabItem, 200);
    CheckLinkLabel = touchButton(QStringLiteral("Ссылка на чек"), CheckInfoTabItem, 180);
    CheckLinkLabel->setFlat(true);
    CheckLinkLabel->hide();
    buttons->addWidget(PayListButton);
    buttons->addWidget(PrintQRButton);
    buttons->addWidget(CheckLinkLabel);
    buttons->addStretch();
    v->addLayout(buttons);
    QRCheckBox->setVisible(Options->UseEGAIS());
    SendedCheckBox->setVisible(Options->UseEGAIS());
    PrintQRButton->setVisible(Options->UseEGAIS());
    connect(PrintQRButton, &QPushButton::clicked, this, [this] { PrintQRButtonClick(); });
    connect(CheckLinkLabel, &QPushButton::clicked, this, [this] { CheckLinkLabelClick(); });
    auto *mark = new QHBoxLayout;
    RowMarkEdit = new QLineEdit(CheckInfoTabItem);
    RowMarkEdit->setObjectName(QStringLiteral("RowMarkEdit"));
    RowMarkEdit->setReadOnly(true);
    RowMarkEdit->setMinimumHeight(TouchButtonHeight);
    RowMarkEdit->hide();
    EditButton1 = touchButton(QStringLiteral("Копировать марку"), CheckInfoTabItem, 200);
    EditButton1->hide();
    mark->addWidget(RowMarkEdit, 1);
    mark->addWidget(EditButton1);
    v->addLayout(mark);
    connect(EditButton1, &QPushButton::clicked, this, [this] { EditButton1Click(); });
    RowsListView = new TListView(CheckInfoTabItem);
    RowsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    RowsListView->SetCanSwipeDelete(false);
    {
        TListItemAppearance &a = RowsListView->ItemAppearance();
        a.Clear();
        auto text = [&](const char *name, double w, double x, double y, bool trailing) {
            TListItemText *t = a.AddText(QString::fromLatin1(name));
            t->Width = w;
            t->Height = 24;
            t->PlaceOffset = QPointF(x, y);
            t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
            // The quantity and the sum keep to the right edge, clear of a long name.
            t->TextAlign = t->Align;
            t->Trimming = TTextTrimming::Character;
        };
        text("Text2", 40, 8, 6, false);
        text("NameText", 560, 48, 6, false);
        text("Text4", 440, 48, 36, false);
        text("DepartmentText", 260, 500, 36, false);
        // Trailing offsets count from the right edge: PriceText covers 8 to 128 before it, and
        // Text6 ends at 130, so the two columns do not overlap.
        text("Text6", 260, -130, 6, true);
        text("PriceText", 120, -8, 6, true);
        addImage(a, "DeletedImage", 10, 38, false);
        a.SetItemHeight(70);
        a.SetHeaderHeight(48);
    }
    RowsListView->SetImages(ArhivImages());
    v->addWidget(RowsListView, 1);
    MainTabControl->addWidget(CheckInfoTabItem);
    // A click on no item, or on a row without a mark, gives an empty text, which hides the field
    // and the copy button again.
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        const QString mark = item ? item->Data(QStringLiteral("MarkText")).toString() : QString();
        RowMarkEdit->setText(mark);
        RowMarkEdit->setVisible(!mark.isEmpty());
        EditButton1->setVisible(!mark.isEmpty());
    };

    PayInfoTabItem = new QWidget;
    auto *p = new QVBoxLayout(PayInfoTabItem);
    PayListView = new TListView(PayInfoTabItem);
    PayListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    PayListView->SetCanSwipeDelete(false);
    {
        // The method at the left, its amount at the right edge.
        TListItemAppearance &a = PayListView->ItemAppearance();
        a.Clear();
        auto text = [&](const char *name, double w, double x, bool trailing) {
            TListItemText *t = a.AddText(QString::fromLatin1(name));
            t->Width = w;
            t->Height = 30;
            t->PlaceOffset = QPointF(x, 15);
            t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
            t->TextAlign = t->Align;
            t->Trimming = TTextTrimming::Character;
        };
        text("NameText", 520, 8, false);
        text("SummaText", 200, -8, true);
        a.SetItemHeight(60);
        a.SetHeaderHeight(48);
    }
    SlipMemo = new QPlainTextEdit(PayInfoTabItem);
    SlipMemo->setReadOnly(true);
    SlipMemo->hide();
    p->addWidget(PayListView, 1);
    p->addWidget(SlipMemo, 1);
    MainTabControl->addWidget(PayInfoTabItem);
    PayListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        // The row's Tag is its position in aCheck.PayList. The range test lets a click on no item,
        // or a Tag outside the list, show no slip.
        const int i = item ? item->Tag : -1;
        const QString slip = i >= 0 && i < aCheck.PayList.Count() ? aCheck.PayList[i]->SlipCheque : QString();
        SlipMemo->setPlainText(slip);
        SlipMemo->setVisible(!slip.isEmpty());
    };
    connect(PayListButton, &QPushButton::clicked, this, [this] { PayListButtonClick(); });
}

// Sets the columns of a receipt row and works out the list's minimum width from them, so a column
// added through text() is counted without further changes.
void TKassaArhivForm::setRowAppearance()
{
    TListItemAppearance &a = ArhivListView->ItemAppearance();
    a.Clear();
    // The leading columns stand at fixed places and the trailing ones at the
    // right edge: the list is never narrower than both need side by side, so
    // a status and a sum never run into each other ("Закры120.00").
    QMap<int, double> leadingEnd, trailingWidth;
    // Notes for a line, keyed by its y, how far the columns reach in from either side. A trailing
    // x is negative, so w - x is the full reach: SummaText gives 340 + 8 = 348.
    auto place = [&](double w, double x, double y, bool trailing) {
        if (trailing)
            trailingWidth[int(y)] = std::max(trailingWidth.value(int(y)), w - x);
        else
            leadingEnd[int(y)] = std::max(leadingEnd.value(int(y)), x + w);
    };
    auto text = [&](const char *name, double w, double x, double y, bool trailing) {
        place(w, x, y, trailing);
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->Width = w;
        t->Height = 24;
        t->PlaceOffset = QPointF(x, y);
        t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
        t->Trimming = TTextTrimming::Character;
    };
    text("DateText", 180, 8, 4, false);
    text("NumberText", 80, 196, 4, false);
    text("TypeText", 200, 280, 4, false);
    text("StatusText", 140, 490, 4, false);
    text("KassirText", 260, 8, 28, false);
    text("PayTypeText", 200, 280, 28, false);
    text("RRNText", 200, 490, 28, false);
    text("SummaText", 340, -8, 4, true);
    text("FRStatusText", 240, -8, 28, true);
    text("EGAISStatusText", 240, -8, 52, true);
    addImage(a, "FRStatusImage", -252, 28, true);
    addImage(a, "EGAISStatusImage", -252, 52, true);
    // addImage does not go through place, so the picture's reach is noted by hand: 24 + 252 = 276,
    // more than the 248 of the text beside it. The line at 52 has no leading column and needs no
    // entry.
    place(24, -252, 28, true);
    a.SetItemHeight(ItemHeight);
    a.SetHeaderHeight(48);
    // The widest line decides, with a gap of 8 between the sides. At y 4 that is 630 + 8 + 348 =
    // 986, at y 28 it is 690 + 8 + 276 = 974, so 986 is used and the scroll bar's width is added.
    double need = 0;
    for (auto it = leadingEnd.cbegin(); it != leadingEnd.cend(); ++it)
        need = std::max(need, it.value() + 8 + trailingWidth.value(it.key()));
    ArhivListView->setMinimumWidth(int(std::ceil(need)) + ArhivListView->verticalScrollBar()->sizeHint().width());
}

// Refills the device box. Place 0 is "Все", so a device stands one place after its index in
// FRSerialList; SelectedFRSerial undoes that shift.
void TKassaArhivForm::UpdateFRSerialList()
{
    // Clearing and refilling change the current index, and FRComboBoxChange would otherwise run in
    // the middle of it, with the box and FRSerialList out of step.
    const QSignalBlocker block(FRComboBox);
    FRSerialList.clear();
    DBKassaDataModule->GetArhivFRSerialList(FRSerialList);
    // The list is cut before the box is filled, so both hold the same devices; those after the
    // first 102 are not offered.
    if (FRSerialList.size() > 102)
        FRSerialList.resize(102);
    FRComboBox->clear();
    FRComboBox->addItem(QStringLiteral("Все"));
    int selected = 0;
    for (size_t i = 0; i < FRSerialList.size(); ++i) {
        const TFRSerial &s = FRSerialList[i];
        QString text = s.FRSerialNumber;
        if (!s.FNSerialNumber.isEmpty())
            text += QStringLiteral(" / ") + s.FNSerialNumber;
        // Both the device's and the FN's number must match. A device with another FN is therefore
        // an entry without a label, and if no entry matches, the selection stays on "Все".
        if (s.FRSerialNumber == Options->FRSerialNumber() && s.FNSerialNumber == Options->FNSerialNumber()) {
            text = QStringLiteral("*Основной: ") + text;
            selected = int(i) + 1;
        } else if (s.FRSerialNumber == Options->FRSerialNumber2() && s.FNSerialNumber == Options->FNSerialNumber2()) {
            text = QStringLiteral("*Второй: ") + text;
        }
        FRComboBox->addItem(text);
    }
    FRComboBox->setCurrentIndex(selected);
}

// Place 1 gives FRSerialList[0]. "Все" and a box without a selection give a default TFRSerial,
// which stands for no particular device.
TFRSerial TKassaArhivForm::SelectedFRSerial() const
{
    const int i = FRComboBox->currentIndex();
    return i >= 1 && size_t(i) <= FRSerialList.size() ? FRSerialList[size_t(i) - 1] : TFRSerial();
}

// Sets the shift and makes sure SmenaSpinBoxChange runs once. Qt sends textChanged only when the
// text differs, so with an unchanged text, such as -1 on a field that is already empty, the
// handler is called directly. Values below 1 are shown as an empty field.
void TKassaArhivForm::SetSmenaNumber(int value)
{
    fSmenaNumber = value;
    const QString text = value < 1 ? QString() : QString::number(value);
    if (SmenaEdit->text() == text)
        SmenaSpinBoxChange();
    else
        SmenaEdit->setText(text);
}

// The one place where the field's text becomes the shift number, whether it was typed or set by
// SetSmenaNumber. An empty or blank field means all shifts and is stored as -1.
void TKassaArhivForm::SmenaSpinBoxChange()
{
    const QString text = SmenaEdit->text().trimmed();
    if (text.isEmpty()) {
        fSmenaNumber = -1;
    } else {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok) {
            // Writing "1" over text such as "12a" enters this method again through textChanged.
            // That inner call fills the list, so this one returns.
            SmenaEdit->setText(QStringLiteral("1"));
            return;
        }
        fSmenaNumber = n;
    }
    // A shift chosen is listed whole: the day of an earlier filter goes.
    clearDateFilter();
    updateSmenaMarks();
    FillArhiv(fSmenaNumber, fCheckStatus);
}

// No upper limit is applied here: a number past the last shift is set like the others.
void TKassaArhivForm::nextSmena()
{
    // From "all shifts" (an empty field) forward is the first shift.
    SetSmenaNumber(std::max(fSmenaNumber, 0) + 1);
}

// An invalid QDate stands for no day filter. The list is not refilled here; the callers do that
// afterwards.
void TKassaArhivForm::clearDateFilter()
{
    fDateFilter = QDate();
    DateFilterEdit->hide();
    DateFilterButton->show();
}

// Picking one device jumps to its last shift, and SetSmenaNumber already refills the list, hence
// the return. For "Все" the shift in the field is kept and the list is filled again for it.
void TKassaArhivForm::FRComboBoxChange()
{
    if (FRComboBox->currentIndex() >= 1) {
        SetSmenaNumber(DBKassaDataModule->GetLastSmenaNum(SelectedFRSerial()));
        return;
    }
    SmenaSpinBoxChange();
}

void TKassaArhivForm::NumberFilterChange()
{
    const QString text = NumberFilterEdit->text();
    bool ok = false;
    text.toInt(&ok);
    if (!text.isEmpty() && !ok) {
        const int n = leadingNumber(text);
        // Typing "15x" puts "15" back. setText enters this method again with text that parses, and
        // that call does the filling, so this one returns.
        NumberFilterEdit->setText(QString::number(n));
        return;
    }
    // Digits typed on the list go into this field: it is shown while it filters.
    if (!text.isEmpty())
        CheckFilerPanel->show();
    FillArhiv(fSmenaNumber, fCheckStatus);
}

// The dialog is built with an empty callback and gets OKProc afterwards, because the callback
// needs the pointer to the dialog. If the dialog is gone or the text is no number, ok stays false
// and the shift is left as it was.
void TKassaArhivForm::SmenaVKButtonClick()
{
    auto *query = new TMyInputQuery({QStringLiteral("Введите номер:")}, {QString()}, this, TProc());
    QPointer<TMyInputQuery> dialog(query);
    query->OKProc = [this, dialog] {
        bool ok = false;
        const int n = dialog ? dialog->GetValue(0).trimmed().toInt(&ok) : 0;
        if (ok)
            SetSmenaNumber(n);
    };
    query->ShowDialog(false, true);
}

// Both ends of the period start at today, and just the first date field is read for the filter.
void TKassaArhivForm::DateFilterButtonClick()
{
    auto *query = new TMyPeriodQuery(QStringLiteral("Введите дату фильтра"), true, QDate::currentDate(),
                                     QDate::currentDate(), this, TProc());
    QPointer<TMyPeriodQuery> dialog(query);
    query->OKProc = [this, dialog] {
        if (dialog)
            SetDateFilter(dialog->FromDateEdit->date());
    };
    query->ShowMe();
}

// Makes the day the filter and releases the shift. The visible fields are brought in line under
// signal blockers, so the single FillArhiv at the end does the refill.
void TKassaArhivForm::SetDateFilter(const QDate &date)
{
    fDateFilter = date;
    // F6 sets the day with the panel closed: the panel shows what the list holds.
    CheckFilerPanel->show();
    DateFilterButton->hide();
    DateFilterEdit->show();
    {
        // setDate would otherwise send dateChanged, whose handler calls this method again.
        const QSignalBlocker block(DateFilterEdit);
        DateFilterEdit->setDate(date);
    }
    // A day is looked for in every shift.
    fSmenaNumber = -1;
    {
        // Unblocked, clearing the field would run SmenaSpinBoxChange, and its clearDateFilter
        // would drop the day that has just been set.
        const QSignalBlocker block(SmenaEdit);
        SmenaEdit->clear();
    }
    FillArhiv(-1, fCheckStatus);
}

// Fits the header and the tool bar to the current page. The shift bar and the device box belong to
// the list, and the operations panel is closed when the list is left.
void TKassaArhivForm::MainTabControlChange()
{
    const bool list = MainTabControl->currentWidget() == ListTabItem;
    HeaderLabel->setText(list ? QStringLiteral("Архив операций") : QStringLiteral("Информация о чеке"));
    SmenaLayout->setVisible(list);
    FRComboBox->setVisible(list);
    FRLabel->setVisible(list);
    // This only hides the button; showing it is not done here, so entering the receipt page leaves
    // it as it was.
    if (MainTabControl->currentWidget() != CheckInfoTabItem)
        DeleteCheckButton->hide();
    if (!list && OperationsMultiView)
        OperationsMultiView->hide();
}

// Goes one page back: payments to receipt, receipt to list, and from the list the form closes.
void TKassaArhivForm::BackButtonClick()
{
    if (MainTabControl->currentWidget() == PayInfoTabItem)
        MainTabControl->setCurrentWidget(CheckInfoTabItem);
    else if (MainTabControl->currentWidget() == CheckInfoTabItem)
        MainTabControl->setCurrentWidget(ListTabItem);
    else
        close();
}

// Takes the selected receipt in picking mode. With nothing selected, or with a shift header
// selected, the form stays open.
void TKassaArhivForm::choose()
{
    TListViewItem *item = ArhivListView->Selected();
    if (!item || item->Purpose() == TListItemPurpose::Header)
        return;
    // m_chosen points into GetCheck while that waits. The Tag is the receipt's code that GetCheck
    // passes to LoadCheck, and it must be stored before the form closes.
    if (m_chosen)
        *m_chosen = item->Tag;
    close();
}

// Moves the selection by one row. With nothing selected, a step down starts at row 0 and a step up
// does nothing. If rows 0 and 4 are headers, a step down from 3 lands on 5, and a step up from 1
// finds header 0 with nothing above it, so the selection stays on 1.
void TKassaArhivForm::selectStep(int step)
{
    const int count = ArhivListView->ItemCount();
    if (count == 0)
        return;
    auto header = [this](int i) { return ArhivListView->Items().Item(i)->Purpose() == TListItemPurpose::Header; };
    int i = ArhivListView->ItemIndex();
    if (step > 0 && i < 0)
        i = 0;
    else if (step > 0 && i < count - 1)
        ++i;
    else if (step < 0 && i > 0)
        --i;
    else
        return;
    // Shift headers are not receipts: step over one unless it is at the end.
    if (header(i)) {
        if (step > 0 && i < count - 1)
            ++i;
        else if (step < 0 && i > 0)
            --i;
        else
            return;
    }
    ArhivListView->SetItemIndex(i);
    ArhivListView->ScrollTo(i);
}

// Handles the form's keys. On the receipt and payments pages just the back keys act; the rest work
// on the list, where typed characters go to the number filter.
void TKassaArhivForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const bool list = MainTabControl->currentWidget() == ListTabItem;
    // An open operations panel is closed first, and the next press goes back a page.
    if ((Key == 27 || Key == 137) && OperationsMultiView->isVisible()) {
        OperationsMultiView->hide();
    } else if (Key == 27 || Key == 137) {
        BackButtonClick();
    } else if (list) {
        const int count = ArhivListView->ItemCount();
        switch (Key) {
        case 13:
            if (TListViewItem *item = ArhivListView->Selected()) {
                // While picking, the key takes the receipt and closes the form; otherwise it does
                // the same as a click on the row.
                if (inChoise)
                    choose();
                else
                    ArhivListViewItemClick(item);
            }
            break;
        case 38: if (ArhivListView->ItemIndex() > 0) selectStep(-1); break;
        case 40: selectStep(1); break;
        case 36: if (count >= 2) ArhivListView->SetItemIndex(0); break;
        case 35: if (count >= 2) ArhivListView->SetItemIndex(count - 1); break;
        // The report and the operations are shut off while picking, just as GetCheck hides their
        // buttons.
        case 112: if (!inChoise) InfoButtonClick(); break;
        case 113: if (!inChoise) OperationsButtonClick(); break;
        case 117: DateFilterButtonClick(); break;
        case 116: if (SmenaLayout->isVisible()) SmenaVKButtonClick(); break;
        case 37: if (fSmenaNumber > 0) SetSmenaNumber(fSmenaNumber - 1); break;
        case 39: nextSmena(); break;
        // chopped must not be asked for more characters than there are, so an empty field is cut
        // by 0.
        case 8: NumberFilterEdit->setText(NumberFilterEdit->text().chopped(qMin<qsizetype>(1, NumberFilterEdit->text().size()))); break;
        default:
            // Printable characters are not sorted here: NumberFilterChange cleans the field, so
            // "x" typed after "12" leaves "12".
            if (!KeyChar.isNull() && KeyChar.isPrint())
                NumberFilterEdit->setText(NumberFilterEdit->text() + KeyChar);
        }
    }
    // Reached on every path, so a key without a use here is cleared as well and the caller finds
    // none left to handle.
    Key = 0;
    KeyChar = QChar();
}

// The shift is set before the modal loop, so the list is filled when the form appears; the call
// comes back after the form has closed.
void TKassaArhivForm::ShowArhiv(int Smena)
{
    SetSmenaNumber(Smena);
    RunModal(this);
}

// Lets the cashier pick one receipt and loads it into Check. Returns false when the form was
// closed without a choice, and Check is not touched then; otherwise the result is LoadCheck's.
bool TKassaArhivForm::GetCheck(TCheck &Check, TCheckStatus Status, int PayMethod)
{
    MainTabControl->setCurrentWidget(ListTabItem);
    inChoise = true;
    BottomPanel->show();
    InfoButton->hide();
    OperationsButton->hide();
    // Status and payment method are stored before SetSmenaNumber below, because that call fills
    // the list and passes fCheckStatus on.
    fCheckStatus = Status;
    fPayMethod = PayMethod;
    // Deferred receipts are looked for on all devices, and the status cannot be changed. The
    // blocker keeps the switch to "Все" from filling the list early, since SetSmenaNumber(-1) does
    // it right after.
    if (Status == csLayOff) {
        const QSignalBlocker block(FRComboBox);
        FRComboBox->setCurrentIndex(0);
        StatusComboBox->hide();
        StatusFilterLabel->hide();
    }
    SetSmenaNumber(-1);
    int chosen = -1;
    m_chosen = &chosen;
    // The form may be deleted while the modal loop runs. After the loop its members are touched
    // only if the guard still holds; chosen is a local and can be read in both cases.
    QPointer<TKassaArhivForm> guard(this);
    RunModal(this);
    if (guard) {
        // The pointer leads to a local of this call and must not outlive it.
        m_chosen = nullptr;
        ChecksQuery.reset();
    }
    // Still -1 when the form was closed by "Отмена" or a back key, since choose is what writes the
    // code.
    if (chosen < 0)
        return false;
    return DBKassaDataModule->LoadCheck(chosen, Check, QStringLiteral("111"), false);
}
