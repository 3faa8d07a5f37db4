/*
 * Builds the pages for viewing one stored EDI packet as a stack of widgets and moves the user
 * between them. LoadTTN fills fPacket from the database, creates the operator object for that
 * packet and, for waybills, parses the packet into fTTN; the pages then read from these two
 * objects. Rows, row and marks pages work on fRow, the opened row, whose real quantity and mark
 * checks change in memory. Page changes go through MainTabControl, whose signal refreshes the
 * toolbar, while BackButtonClick defines the way back. Keyboard input, pasted text and scans
 * converge on onReceiveData.
 */
#include "edi/ui/editttnform.h"
#include "core/ui/widgetuserinteraction.h"
#include "edi/ui/editttnformtexts.h"

#include "backoffice/restdoc.h"
#include "backoffice/ui/stockwidgets.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/ui/edicolors.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace editttn;


// The database module is kept by reference, so it must outlive the form. fPacket and fTTN start as
// empty objects rather than null, because updateButtons and the Packet and TTN accessors
// dereference them before a packet has been loaded.
TEDITTNForm::TEDITTNForm(TEDIDBDataModule &aDB, QWidget *parent)
    : TBaseForm(parent), m_db(aDB), fPacket(std::make_unique<TEDIPacket>()), fTTN(std::make_unique<TRestDoc>())
{
    setObjectName(QStringLiteral("EDITTNForm"));
    setWindowTitle(QStringLiteral("Накладная"));
    HeaderLabel->setText(QStringLiteral("Накладная"));

    CheckMarksButton = stockui::touchButton(QStringLiteral("Проверка марок"), "CheckMarksButton", this);
    AcceptButton = stockui::touchButton(QStringLiteral("Подтвердить-отклонить"), "AcceptButton", this);
    InfoButton = stockui::touchButton(QStringLiteral("Инфо"), "InfoButton", this);
    DeleteDocButton = stockui::touchButton(QStringLiteral("Удалить"), "DeleteDocButton", this);
    for (QPushButton *b : {CheckMarksButton, AcceptButton, InfoButton, DeleteDocButton})
        AddToolBarButton(b);

    // The stack has to exist before the build methods run, since each of them adds its finished
    // pages to it. The toolbar buttons above are also needed early, as updateButtons touches two
    // of them.
    MainTabControl = new QStackedWidget(ClientArea());
    MainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    ClientLayout()->addWidget(MainTabControl, 1);
    buildMainPage();
    buildRowsPages();
    buildDecisionPage();

    HistoryTabItem = new QWidget;
    auto *historyLayout = new QVBoxLayout(HistoryTabItem);
    HistoryListView = stockui::newList(HistoryTabItem, "HistoryListView");
    {
        // Four text lines per history entry, starting at heights 2, 28, 50 and 72 inside an item
        // 98 high. A further line needs a larger item height as well.
        TListItemAppearance &a = HistoryListView->ItemAppearance();
        a.Clear();
        stockui::addText(a, "Text", 8, 2, 0, false);
        stockui::addText(a, "DetailText1", 8, 28, 0, false);
        stockui::addText(a, "DetailText2", 8, 50, 0, false);
        stockui::addText(a, "DetailText3", 8, 72, 0, false);
        a.SetItemHeight(98);
    }
    historyLayout->addWidget(HistoryListView);
    MainTabControl->addWidget(HistoryTabItem);

    ContentTabItem = new QWidget;
    auto *contentLayout = new QVBoxLayout(ContentTabItem);
    ContentMemo = new QPlainTextEdit(ContentTabItem);
    ContentMemo->setObjectName(QStringLiteral("ContentMemo"));
    ContentMemo->setReadOnly(true);
    contentLayout->addWidget(ContentMemo);
    MainTabControl->addWidget(ContentTabItem);

    connect(CheckMarksButton, &QPushButton::clicked, this, &TEDITTNForm::CheckMarksClick);
    connect(AcceptButton, &QPushButton::clicked, this, &TEDITTNForm::ShowDecision);
    connect(InfoButton, &QPushButton::clicked, this, &TEDITTNForm::ShowContent);
    connect(DeleteDocButton, &QPushButton::clicked, this, &TEDITTNForm::DeleteClick);
    // Connected after the pages are added: a stacked widget already emits currentChanged when it
    // receives its first page. The direct call that follows sets the initial button state instead.
    connect(MainTabControl, &QStackedWidget::currentChanged, this, &TEDITTNForm::updateButtons);
    updateButtons();
    // A mark typed into a field (the real quantity) is a scan, never the
    // field's text; a number typed by hand stays.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); });
}

// The click handlers capture this and use members such as fRow. The lists are child widgets,
// destroyed by the QWidget base after this class's own members are gone, so the handlers are
// dropped here while everything they refer to still exists.
TEDITTNForm::~TEDITTNForm()
{
    for (TListView *l : {RowsListView, MarksListView, HistoryListView}) {
        l->OnItemClick = nullptr;
        l->OnItemClickEx = nullptr;
    }
}

namespace {

// A tap released on a group (its texts included) runs its action.
class TGroupTap : public QObject {
public:
    // The filter is a child of the group, so the bare new at the call sites is enough: it is
    // deleted with the widget it watches. It sees taps on plain labels inside the group too,
    // because a QLabel without interactive text ignores mouse events and Qt passes them up to the
    // parent.
    TGroupTap(QWidget *group, std::function<void()> tap) : QObject(group), m_tap(std::move(tap))
    {
        group->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *e = static_cast<QMouseEvent *>(event);
            // A finger that slides off the group before lifting cancels the tap: a release at x =
            // -5 lies outside rect(), so nothing runs. Other mouse buttons do not trigger the
            // action either.
            if (e->button() == Qt::LeftButton && static_cast<QWidget *>(watched)->rect().contains(e->position().toPoint())) {
                m_tap();
                return true;
            }
        }
        // The press is consumed for every mouse button, so it does not travel on to the widgets
        // behind the group, such as the scroll area.
        if (event->type() == QEvent::MouseButtonPress)
            return true;   // the release is the tap
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_tap;
};

} // namespace

// group() receives g by reference and points it at the layout of the new group, so each group must
// be filled before the next call. Widgets added after a later call would land in that later group.
void TEDITTNForm::buildMainPage()
{
    MainTabItem = new QWidget;
    auto *outer = new QVBoxLayout(MainTabItem);
    auto *scroll = new QScrollArea(MainTabItem);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    QVBoxLayout *g = nullptr;
    auto lbl = [page](const char *name) {
        QLabel *l = stockui::label(QString(), page);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    v->addWidget(group(QStringLiteral("Данные документа:"), g, page));
    NumberLabel = lbl("NumberLabel");
    IDLabel = lbl("IDLabel");
    IDLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(NumberLabel);
    g->addWidget(IDLabel);

    v->addWidget(group(QStringLiteral("Отправитель:"), g, page));
    SenderNameLabel = lbl("SenderNameLabel");
    SenderInfoLabel = lbl("SenderInfoLabel");
    g->addWidget(SenderNameLabel);
    g->addWidget(SenderInfoLabel);

    RecipientGroup = group(QStringLiteral("Получатель"), g, page);
    v->addWidget(RecipientGroup);
    RecipientNameLabel = lbl("RecipientNameLabel");
    RecipientInfoLabel = lbl("RecipientInfoLabel");
    g->addWidget(RecipientNameLabel);
    g->addWidget(RecipientInfoLabel);

    GoodsGroup = group(QStringLiteral("Товар (нажмите, чтобы перейти к строкам)"), g, page);
    v->addWidget(GoodsGroup);
    RowsCountLabel = lbl("RowsCountLabel");
    SummaLabel = lbl("SummaLabel");
    DiffLabel = lbl("DiffLabel");
    // Each value beside its caption, in a row of the group (a tap anywhere
    // on the group opens the rows).
    for (auto [caption, value] : {std::pair{QStringLiteral("Строк:"), RowsCountLabel}, std::pair{QStringLiteral("Сумма:"), SummaLabel}}) {
        auto *line = new QWidget(page);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(stockui::label(caption, line));
        // The value labels were created on the page itself; here they move into their caption's
        // line. The member pointers stay valid, so showWaybill can keep writing to them.
        value->setParent(line);
        h->addWidget(value, 1);
        g->addWidget(line);
    }
    g->addWidget(DiffLabel);
    GotoRowsButton = stockui::touchButton(QStringLiteral("Перейти к строкам"), "GotoRowsButton", page);
    g->addWidget(GotoRowsButton);

    StatusGroup = group(QStringLiteral("Статус документа (нажмите, чтобы просмотреть историю статуса)"), g, page);
    v->addWidget(StatusGroup);
    // The button has no text of its own and carries StatusLabel in a layout inside it. The label
    // is transparent for mouse events so that a tap on the status text reaches the button
    // underneath.
    StatusButton = stockui::touchButton(QString(), "StatusButton", page);
    StatusButton->setFlat(true);
    StatusLabel = lbl("StatusLabel");
    StatusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *statusLayout = new QHBoxLayout(StatusButton);
    statusLayout->setContentsMargins(8, 0, 8, 0);
    statusLayout->addWidget(StatusLabel);
    g->addWidget(StatusButton);
    auto *actions = new QHBoxLayout;
    UpdateStatusButton = stockui::touchButton(QStringLiteral("Обновить статус"), "UpdateStatusButton", page);
    HistoryButton = stockui::touchButton(QStringLiteral("История изменений документа"), "HistoryButton", page);
    PrintFormButton = stockui::touchButton(QStringLiteral("Получить печатную форму"), "PrintFormButton", page);
    for (QPushButton *b : {UpdateStatusButton, HistoryButton, PrintFormButton})
        actions->addWidget(b);
    g->addLayout(actions);

    LoadPointLabel = lbl("LoadPointLabel");
    UnLoadPointLabel = lbl("UnLoadPointLabel");
    v->addWidget(LoadPointLabel);
    v->addWidget(UnLoadPointLabel);
    v->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    MainTabControl->addWidget(MainTabItem);

    connect(GotoRowsButton, &QPushButton::clicked, this, &TEDITTNForm::ShowRows);
    // Child buttons accept their own mouse events, so they do not reach the group filter:
    // GotoRowsButton opens the rows once, and a tap on UpdateStatusButton does not also open the
    // history.
    new TGroupTap(GoodsGroup, [this] { ShowRows(); });
    new TGroupTap(StatusGroup, [this] { ShowHistory(); });
    connect(StatusButton, &QPushButton::clicked, this, &TEDITTNForm::ShowHistory);
    connect(HistoryButton, &QPushButton::clicked, this, &TEDITTNForm::ShowHistory);
    connect(UpdateStatusButton, &QPushButton::clicked, this, &TEDITTNForm::UpdateStatusClick);
    connect(PrintFormButton, &QPushButton::clicked, this, &TEDITTNForm::PrintFormClick);
}

// Creates three pages that form one path: the list of rows, one row, and the marks of that row.
// The handlers installed here read fRow when they run, not when they are created, so they follow
// whichever row is open and must cope with none being open.
void TEDITTNForm::buildRowsPages()
{
    RowsTabItem = new QWidget;
    auto *rowsLayout = new QVBoxLayout(RowsTabItem);
    RowsListView = stockui::newList(RowsTabItem, "RowsListView");
    {
        TListItemAppearance &a = RowsListView->ItemAppearance();
        a.Clear();
        a.Clear(TListItemPurpose::Header);
        a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
        a.SetHeaderHeight(stockui::TouchHeight);
        stockui::addText(a, "NameText", 44, 2, 0, false);
        stockui::addText(a, "Detail1Text", 44, 28, 0, false);
        stockui::addText(a, "Detail2Text", 44, 50, 0, false);
        stockui::addText(a, "QuantityText", 44, 72, 0, false);
        stockui::addText(a, "MarksText", 300, 72, 200, false);
        stockui::addImage(a, "StatusImage", 4, 30);
        a.SetItemHeight(100);
    }
    rowsLayout->addWidget(RowsListView);
    MainTabControl->addWidget(RowsTabItem);
    // Header items are skipped, as they stand for no document row. The row is found through the
    // item's Tag rather than its place in the list, because headers shift the positions.
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item && item->Purpose() == TListItemPurpose::None)
            OpenRow(item->Tag);
    };

    RowTabItem = new QWidget;
    auto *v = new QVBoxLayout(RowTabItem);
    v->addWidget(stockui::label(QStringLiteral("Информация о строке (считайте штрихкод для создания товара на кассе)"),
                                RowTabItem, TTextRole::Title));
    auto line = [this, v](const QString &caption, QWidget *value) {
        auto *h = new QHBoxLayout;
        h->addWidget(stockui::label(caption, RowTabItem));
        h->addWidget(value, 1);
        v->addLayout(h);
    };
    QuantityLabel = stockui::label(QString(), RowTabItem);
    QuantityLabel->setObjectName(QStringLiteral("QuantityLabel"));
    line(QStringLiteral("Количество:"), QuantityLabel);

    auto *realPanel = new QWidget(RowTabItem);
    auto *real = new QHBoxLayout(realPanel);
    real->setContentsMargins(0, 0, 0, 0);
    RealQuantityPanel = new QWidget(realPanel);
    auto *edit = new QHBoxLayout(RealQuantityPanel);
    edit->setContentsMargins(0, 0, 0, 0);
    MinusButton = stockui::touchButton(QStringLiteral("−"), "MinusButton", RealQuantityPanel);
    RealQuantityEdit = new QLineEdit(RealQuantityPanel);
    RealQuantityEdit->setObjectName(QStringLiteral("RealQuantityEdit"));
    RealQuantityEdit->setMinimumHeight(stockui::TouchHeight);
    PlusButton = stockui::touchButton(QStringLiteral("+"), "PlusButton", RealQuantityPanel);
    InputQuantityButton = stockui::touchButton(QStringLiteral("Ввести"), "InputQuantityButton", RealQuantityPanel);
    for (QPushButton *b : {MinusButton, PlusButton})
        b->setMinimumWidth(stockui::TouchHeight);
    edit->addWidget(MinusButton);
    edit->addWidget(RealQuantityEdit, 1);
    edit->addWidget(PlusButton);
    edit->addWidget(InputQuantityButton);
    RealQuantityText = stockui::label(QString(), realPanel);
    RealQuantityText->setObjectName(QStringLiteral("RealQuantityText"));
    real->addWidget(RealQuantityPanel, 1);
    real->addWidget(RealQuantityText, 1);
    line(QStringLiteral("Количество фактическое:"), realPanel);
    SaveQuantityButton = stockui::touchButton(QStringLiteral("Сохранить и подтвердить количество"), "SaveQuantityButton", RowTabItem);
    v->addWidget(SaveQuantityButton);
    PriceLabel = stockui::label(QString(), RowTabItem);
    PriceLabel->setObjectName(QStringLiteral("PriceLabel"));
    line(QStringLiteral("Цена:"), PriceLabel);
    RowSumLabel = stockui::label(QString(), RowTabItem);
    RowSumLabel->setObjectName(QStringLiteral("RowSumLabel"));
    line(QStringLiteral("Сумма:"), RowSumLabel);
    // The marks line is a widget of its own rather than a bare layout, because TGroupTap needs a
    // widget to watch. A tap beside the button therefore opens the marks as well.
    RowMarksLine = new QWidget(RowTabItem);
    auto *marksLine = new QHBoxLayout(RowMarksLine);
    marksLine->setContentsMargins(0, 0, 0, 0);
    RowMarksLabel = stockui::label(QString(), RowMarksLine);
    RowMarksLabel->setObjectName(QStringLiteral("RowMarksLabel"));
    MarksButton = stockui::touchButton(QStringLiteral("Марки"), "MarksButton", RowMarksLine);
    marksLine->addWidget(RowMarksLabel, 1);
    marksLine->addWidget(MarksButton);
    v->addWidget(RowMarksLine);
    v->addWidget(stockui::label(QStringLiteral("Информация о товаре"), RowTabItem, TTextRole::Title));
    ProductNameLabel = stockui::label(QString(), RowTabItem);
    ProductNameLabel->setObjectName(QStringLiteral("ProductNameLabel"));
    v->addWidget(ProductNameLabel);
    v->addStretch(1);
    MainTabControl->addWidget(RowTabItem);

    // Both step buttons start from the quantity stored in the row, not from the text in the field,
    // and go through SetRealQuantity. With 5 stored, minus passes 4 and plus passes 6.
    connect(MinusButton, &QPushButton::clicked, this, [this] {
        if (fRow)
            SetRealQuantity(fRow->RealQuantity - 1);
    });
    connect(PlusButton, &QPushButton::clicked, this, [this] {
        if (fRow)
            SetRealQuantity(fRow->RealQuantity + 1);
    });
    connect(InputQuantityButton, &QPushButton::clicked, this, &TEDITTNForm::InputQuantityClick);
    connect(SaveQuantityButton, &QPushButton::clicked, this, &TEDITTNForm::SaveQuantityClick);
    connect(MarksButton, &QPushButton::clicked, this, &TEDITTNForm::ShowRowMarks);
    new TGroupTap(RowMarksLine, [this] { ShowRowMarks(); });
    // editingFinished comes on Return and on loss of focus, possibly with unchanged text or with
    // no row open. Text that parses as a number goes to SetRealQuantity; anything else is replaced
    // by the row's stored quantity, so the field does not keep showing a value the row doesn't
    // have.
    connect(RealQuantityEdit, &QLineEdit::editingFinished, this, [this] {
        if (!fRow)
            return;
        if (auto v = parseNumber(RealQuantityEdit->text()))
            SetRealQuantity(*v);
        else
            RealQuantityEdit->setText(num(fRow->RealQuantity, 3));
    });

    MarksTabItem = new QWidget;
    auto *m = new QVBoxLayout(MarksTabItem);
    m->addWidget(stockui::label(QStringLiteral("Считывайте марки с продукции с помощью сканера"), MarksTabItem));
    MarksListView = stockui::newList(MarksTabItem, "MarksListView");
    {
        TListItemAppearance &a = MarksListView->ItemAppearance();
        a.Clear();
        a.Clear(TListItemPurpose::Header);
        a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
        a.SetHeaderHeight(stockui::TouchHeight);
        a.SetFooterHeight(8);
        stockui::addText(a, "Text", 44, 8, 0, false);
        stockui::addImage(a, "Image", 4, 8);
        stockui::addImage(a, "DeleteImage", 0, 8);
        a.SetItemHeight(stockui::TouchHeight);
    }
    // Fits a mark's item to the current list width. At width 400 the delete image goes to x = 356
    // and the text gets 304, so starting from 44 it ends at 348, leaving a gap of 8. The max calls
    // keep the position from going negative and the text at least 40 wide in a very narrow list,
    // for example before layout.
    MarksListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        if (!item)
            return;
        const double w = MarksListView->LocalRect().width();
        if (auto *d = item->FindDrawable(QStringLiteral("DeleteImage")))
            d->PlaceOffset = QPointF(std::max(0.0, w - 44), 8);
        if (auto *d = item->FindDrawable(QStringLiteral("Text")))
            d->Width = std::max(40.0, w - 96);
    };
    MarksListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        if (!fRow || index < 0 || index >= MarksListView->ItemCount())
            return;
        TListViewItem *item = MarksListView->Items().Item(index);
        // The clicked position is a list position, headers included, so it cannot index Marks. The
        // mark's own number travels in the item's "Index" data; items without it are ignored, and
        // the number is still checked against the open row's marks.
        if (!item || !item->HasData(QStringLiteral("Index")))
            return;
        const int mark = item->Data(QStringLiteral("Index")).toInt();
        if (mark < 0 || mark >= int(fRow->Marks.size()))
            return;
        if (object && object->Name == QStringLiteral("DeleteImage")) {
            // Deleting only takes the check off; the mark itself remains part of the row, so the
            // indexes of the others do not move. When the NeedCheckTTN option is on, the real
            // quantity follows the checks: with 6 checked marks, removing one leaves 5. fillMarks
            // runs last so that the list shows the new state.
            fRow->Marks[mark].Checked = false;
            if (Options->NeedCheckTTN())
                fRow->RealQuantity = fRow->CheckedMarks();
            fillMarks();
        } else {
            // A tap anywhere else on the item puts the full mark into the read-only field, from
            // which it can be selected and copied.
            MarkCopyEdit->setText(fRow->Marks[mark].Mark);
        }
    };
    m->addWidget(MarksListView, 1);
    MarkCopyEdit = new QLineEdit(MarksTabItem);
    MarkCopyEdit->setObjectName(QStringLiteral("MarkCopyEdit"));
    MarkCopyEdit->setReadOnly(true);
    MarkCopyEdit->setMinimumHeight(stockui::TouchHeight);
    m->addWidget(MarkCopyEdit);
    MainTabControl->addWidget(MarksTabItem);

    for (TListView *l : {RowsListView}) {
        // Splits the width between the texts on each repositioning. At list width 400 the name and
        // detail texts get 346 and end at 390; the quantity gets 146 and ends at 190, while the
        // marks text starts at 200 and is 190 wide, so the two share the bottom line without
        // overlapping. The string_view comparison compares the characters; comparing two char
        // pointers would compare addresses.
        l->OnUpdateObjects = [l](QObject *, TListViewItem *item) {
            if (!item)
                return;
            const double w = l->LocalRect().width();
            for (const char *n : {"NameText", "Detail1Text", "Detail2Text", "QuantityText"})
                if (auto *d = item->FindDrawable(QString::fromLatin1(n)))
                    d->Width = std::max(40.0, (n == std::string_view("QuantityText") ? w / 2 : w) - 54);
            if (auto *d = item->FindDrawable(QStringLiteral("MarksText"))) {
                d->PlaceOffset = QPointF(w / 2, 72);
                d->Width = std::max(40.0, w / 2 - 10);
            }
        };
    }
}

void TEDITTNForm::buildDecisionPage()
{
    DecisionTabItem = new QWidget;
    auto *v = new QVBoxLayout(DecisionTabItem);
    v->addWidget(stockui::label(QStringLiteral("Подтвердить или отклонить?"), DecisionTabItem, TTextRole::Title));
    // The group makes the three answers mutually exclusive. It is not a widget and so is owned by
    // the form rather than placed in the page's layout.
    m_choices = new QButtonGroup(this);
    auto radio = [this, v](const QString &text, const char *name) {
        auto *r = new QRadioButton(text, DecisionTabItem);
        r->setObjectName(QString::fromLatin1(name));
        r->setMinimumHeight(stockui::TouchHeight);
        m_choices->addButton(r);
        v->addWidget(r);
        return r;
    };
    AcceptRadio = radio(QStringLiteral("Я подтверждаю поступление"), "AcceptRadio");
    RefuseRadio = radio(QStringLiteral("Я отказываюсь от поступления в полном объеме"), "RefuseRadio");
    CorrectionRadio = radio(QStringLiteral("Запросить уточнение с комментарием"), "CorrectionRadio");
    v->addWidget(stockui::label(QStringLiteral("Ваш комментарий"), DecisionTabItem));
    CommentMemo = new QPlainTextEdit(DecisionTabItem);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    v->addWidget(CommentMemo, 1);
    SendButton = stockui::touchButton(QStringLiteral("Отправить"), "SendButton", DecisionTabItem);
    v->addWidget(SendButton);
    MainTabControl->addWidget(DecisionTabItem);
    // Switching answers emits buttonToggled twice, once for the button going off and once for the
    // one going on. Reacting to the second kind alone runs choiceChanged once per choice.
    connect(m_choices, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            choiceChanged();
    });
    connect(SendButton, &QPushButton::clicked, this, &TEDITTNForm::SendDecision);
}

// An empty aOnClose leaves a callback from an earlier call in place. Loading happens before the
// modal run, so the form opens already filled and any load error is reported first.
void TEDITTNForm::ShowTTNInfo(int aTTNCod, std::function<void()> aOnClose)
{
    if (aOnClose)
        fonCloseFrame = std::move(aOnClose);
    LoadTTN(aTTNCod);
    RunModal(this);
}

// Can be called again on a living form, so it first drops everything belonging to the previous
// document. fRow and CheckMarkFrame->TTN are raw pointers that would dangle once the old fTTN is
// destroyed; whoever replaces fTTN has to reset them in the same step.
void TEDITTNForm::LoadTTN(int aTTNCod)
{
    fTTNCod = aTTNCod;
    fPacket = std::make_unique<TEDIPacket>();
    fTTN = std::make_unique<TRestDoc>();
    fRow = nullptr;
    if (CheckMarkFrame)
        CheckMarkFrame->TTN = fTTN.get();
    bool loaded = false;
    // A false result and an exception lead to the same message for the user; the exception's text
    // goes to the log. The method then continues with the packet as it stands, so the form still
    // opens and can be left normally.
    try {
        loaded = m_db.LoadPacket(fTTNCod, *fPacket);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), Tag);
    }
    if (!loaded)
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки документа № ") + QString::number(fTTNCod));
    // The operator object depends on the loaded packet, so it is recreated on each load, after
    // LoadPacket and before ParseTTN needs it.
    EDI = CreateEDIOperator(fPacket->EDIOperator);

    bool waybill = EDIDocTypeIsWaybill(fPacket->DocType);
    if (waybill) {
        try {
            EDI->ParseTTN(*fPacket, *fTTN);
            // Nothing is compared yet: no row has a recorded difference.
            for (auto &row : fTTN->Rows)
                row->RealQuantity = -1;
        } catch (const std::exception &e) {
            // A waybill that cannot be parsed is shown as a plain document instead. Parsing may
            // have stopped halfway, so the partly filled fTTN is replaced by an empty one, and the
            // mark frame is pointed at the replacement.
            waybill = false;
            fTTN = std::make_unique<TRestDoc>();
            if (CheckMarkFrame)
                CheckMarkFrame->TTN = fTTN.get();
            UserInteraction(this).Message(QString::fromUtf8(e.what()));
        }
    }
    if (waybill)
        showWaybill();
    else
        showDocument();
    HeaderLabel->setText(TEDIDocTypeName(fPacket->DocType));
    MainTabControl->setCurrentWidget(MainTabItem);
    // Needed although page changes already trigger it: when the main page is current before a
    // reload, setCurrentWidget emits nothing, yet the new packet may allow different actions.
    updateButtons();
}

// Also called by BackButtonClick on leaving the rows, which is how the difference count catches up
// with quantities changed there. It reads fTTN for the goods and parties, and fPacket for the id
// and status.
void TEDITTNForm::showWaybill()
{
    const TRestDoc &d = *fTTN;
    NumberLabel->setText((d.TTNNumber.isEmpty() ? QString() : QStringLiteral("№ ") + d.TTNNumber) + QStringLiteral(" от ") +
                         longDate(d.TTNDate));
    IDLabel->setText(QStringLiteral("id = ") + fPacket->id);
    RowsCountLabel->setText(QString::number(d.Rows.size()) + QStringLiteral(". Кол-во: ") + num(d.Quantity(), 4) +
                            QStringLiteral(" шт."));
    SummaLabel->setText(rub(d.Summa()));
    // Counts rows, not units, and skips those still at the -1 set by LoadTTN. Three rows of
    // quantity 10 with real quantities -1, 10 and 8 give 1 difference; a real quantity of 0 counts
    // as one too.
    int diff = 0;
    for (const auto &row : d.Rows)
        if (row->RealQuantity >= 0 && row->RealQuantity != row->Quantity)
            ++diff;
    DiffLabel->setText(QStringLiteral("Расхождения: ") + QString::number(diff));
    LoadPointLabel->setText(QStringLiteral("Грузотправитель: ") + d.LoadPoint);
    UnLoadPointLabel->setText(QStringLiteral("Грузополучатель: ") + d.UnLoadPoint);
    // The status name stored in the packet takes precedence; the name derived from the status code
    // is the fallback when it is empty.
    StatusLabel->setText(fPacket->DocStatusName.isEmpty() ? TEDIDocIncommingStatusName(fPacket->DocStatus)
                                                          : fPacket->DocStatusName);
    SenderNameLabel->setText(d.supplier.Name());
    SenderInfoLabel->setText(QStringLiteral("ИНН: ") + d.supplier.INN + QStringLiteral(" id: ") + d.supplier.EDI_ID);
    RecipientNameLabel->setText(d.recipient.Name());
    RecipientInfoLabel->setText(QStringLiteral("ИНН: ") + d.recipient.INN + QStringLiteral(" id: ") + d.recipient.EDI_ID);
    // showDocument hides these three, so they must be shown again when a waybill is loaded into
    // the same form after another kind of document.
    GoodsGroup->show();
    LoadPointLabel->show();
    UnLoadPointLabel->show();
}

// Takes everything from fPacket, because fTTN is empty for documents that are not waybills or
// could not be parsed. The recipient labels are cleared so that they don't keep the values of a
// waybill shown earlier; the goods labels may keep theirs, as their whole group is hidden.
void TEDITTNForm::showDocument()
{
    NumberLabel->setText((fPacket->DocNumber.isEmpty() ? QString() : QStringLiteral("№ ") + fPacket->DocNumber) +
                         QStringLiteral(" от ") + longDate(fPacket->DocDate));
    IDLabel->setText(QStringLiteral("id = ") + fPacket->id);
    StatusLabel->setText(TEDIDocIncommingStatusName(fPacket->DocStatus));
    SenderNameLabel->setText(fPacket->Contragent.Name() + QStringLiteral(" ИНН: ") + fPacket->Contragent.INN);
    SenderInfoLabel->setText(fPacket->Contragent.EDI_ID);
    RecipientNameLabel->clear();
    RecipientInfoLabel->clear();
    GoodsGroup->hide();
    LoadPointLabel->hide();
    UnLoadPointLabel->hide();
}

// Runs on each page change and after each load, since visibility depends on both the page and the
// packet. The decision button is hidden on the decision page itself and while a single row or its
// marks are being worked on. Mark checking is offered for incoming packets on the rows and row
// pages. The info and delete buttons are not touched here.
void TEDITTNForm::updateButtons()
{
    QWidget *page = MainTabControl->currentWidget();
    AcceptButton->setVisible(fPacket->CanAccept() && page != DecisionTabItem && page != RowTabItem && page != MarksTabItem);
    CheckMarksButton->setVisible(fPacket->PacketType == edtIncomming && (page == RowsTabItem || page == RowTabItem));
}

// Goes one level up. The mark frame lies over the pages, so it is closed first without changing
// the page beneath. From the marks the path is row, rows, main page, then closing the form: four
// steps. History, content and decision return straight to the main page.
void TEDITTNForm::BackButtonClick()
{
    if (CheckMarkFrame && CheckMarkFrame->isVisible()) {
        CheckMarkFrame->hide();
        return;
    }
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowsTabItem) {
        RowsListView->Items().Clear();
        showWaybill();
        MainTabControl->setCurrentWidget(MainTabItem);
    } else if (page == RowTabItem) {
        ShowRows();
    } else if (page == MarksTabItem) {
        // The row page is refilled before it is shown, because unchecking marks may have changed
        // the row's real quantity.
        fillRow();
        MainTabControl->setCurrentWidget(RowTabItem);
    } else if (page == MainTabItem) {
        close();
    } else {
        MainTabControl->setCurrentWidget(MainTabItem);
    }
}

void TEDITTNForm::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QString text = event->text().toLower();
    // With a Russian layout the V key yields the letter м, and with Ctrl held the event text may
    // be a control character instead of a letter. The shortcut is therefore recognised by key code
    // or by text, whichever matches.
    const bool ctrlV = ctrl && (event->key() == Qt::Key_V || event->key() == 0x41C || event->key() == 0x43C ||
                                text == QStringLiteral("v") || text == QStringLiteral("м"));
    const bool shiftInsert = event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier);
    if (ctrlV || shiftInsert) {
        event->accept();
        // Pasted text is handled as one complete scan, bypassing InputText, so characters already
        // collected there are not mixed into it.
        onReceiveData(GetClipboardText());
        return;
    }
    TBaseForm::keyPressEvent(event);
    event->accept();   // every key is the screen's
}

// Collects keyboard characters into InputText until Return delivers them as one code: 4, 6, 0 and
// Return call onReceiveData with "460". This serves scanners that type their data. Keys without a
// character, such as Shift alone, add nothing.
void TEDITTNForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    // The parameters are references, so they are copied and then zeroed to tell the caller that
    // the key is used up. This applies to every key, including those that match no branch below.
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
    } else if (key == vk::Insert && (Shift & Qt::ShiftModifier)) {
        onReceiveData(GetClipboardText());
    } else if (key == vk::Return) {
        // Return with nothing collected is ignored. The buffer is emptied before the call, so that
        // keys arriving while the code is being processed, for instance under a message box, start
        // a new code instead of extending the old one.
        if (!InputText.isEmpty()) {
            const QString data = InputText;
            InputText.clear();
            onReceiveData(data);
        }
    } else if (!ch.isNull()) {
        InputText += ch;
    }
}

