/*
 * Runs EGAIS stock inventories: the user picks or creates one in a list, edits its parameters and
 * rows, and turns the result into acts, a report or a CSV file. The pages sit in one stacked
 * widget; showPage switches them and pageChanged loads what the new page shows. Work opens and
 * closes the inventory, Invent() gives the current one or null, and going back to the list closes
 * it. The act buttons share one path: a question if the act was sent before, a build by Work that
 * may refuse with a text, then handOver to the editor. Typed or pasted scans end in
 * ProcessInventCode.
 */
#include "egais/workplace/ui/egaisinventform.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "report/reportexpression.h"
#include "core/settings/options.h"
#include "core/ui/kassaimages.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/uiutils.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/dbegaissupport.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/workplacetexts.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/appearancelistviewitems.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString Tag = QStringLiteral("EGAISInventForm");
// The combo offers this text as a ready filter, and it goes into ApCode as it stands, caption and
// codes together.
const QString BeerFilter = QStringLiteral("Пивные напитки = 500,510,520,263,261,262");

QPushButton *button(const QString &text, const char *name, QWidget *parent = nullptr)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return b;
}

// Hands back the pointer it was given, in its own type, so a widget can be created, named and
// sized in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    w->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return w;
}

// A page that scrolls, with its content laid out from the top.
QVBoxLayout *scrollPage(QWidget *page)
{
    // The layout that is returned belongs to the inner content, not to the page, so whatever
    // callers add to it scrolls.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    // Without this the content would stay at its own size and not follow the width of the page.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Has no parent yet; setWidget below makes the scroll area its owner.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    area->setWidget(content);
    outer->addWidget(area);
    return layout;
}

QHBoxLayout *line(QVBoxLayout *into)
{
    auto *h = new QHBoxLayout;
    into->addLayout(h);
    return h;
}

} // namespace

TEGAISInventForm::TEGAISInventForm(TEGAIS &aEGAIS, QWidget *Owner) : TBaseListForm(Owner), Work(aEGAIS)
{
    setObjectName(QStringLiteral("EGAISInventForm"));
    setWindowTitle(QStringLiteral("Инвентаризация"));
    HeaderLabel->setText(QStringLiteral("Инвентаризация остатков ЕГАИС"));
    // Work gets its panel before any inventory can be opened.
    Work.Panel = this;
    NewButton->setText(QStringLiteral("Новая инвентаризация"));
    SaveItemButton->hide();
    HelpButton = button(QStringLiteral("Справка"), "HelpButton");
    HelpButton->setProperty("role", QStringLiteral("info"));
    AddToolBarButton(HelpButton);
    connect(HelpButton, &QPushButton::clicked, this, [this] { OpenBrowserURL(InventAboutUrl(), this); });

    StartTabItem = ListTabItem;
    ListQuery.SetConnection(&Work.EGAIS.DBDataModule().Database);
    // Newest first. Cod settles the order among inventories of one date, so they keep their places
    // from one read to the next.
    ListQuery.SetSQL(QStringLiteral("select * from Invent where FSRARID = :FSRARID order by DocDate desc, Cod desc"));
    ListQuery.SetParam(QStringLiteral("FSRARID"), Work.EGAIS.FSRARID());
    TListItemAppearance &look = ItemsListView->ItemAppearance();
    look.Clear();
    const QFont base = ItemsListView->font();
    auto text = [&](const char *name, double y, int size, bool bold) {
        TListItemText *t = look.AddText(QLatin1String(name));
        t->PlaceOffset = QPointF(10, y);
        t->Width = 0;
        t->Height = 26;
        t->Font = base;
        t->Font.setPointSize(size);
        t->Font.setBold(bold);
        t->Trimming = TTextTrimming::Character;
    };
    // AddListItem fills the two detail lines by these names, so they have to match. Each line is
    // 26 high: the first covers 4 to 30, the second 34 to 60 and the third 60 to 86, so none
    // overlaps another.
    text("Text", 4, 14, true);
    text("Detail1Text", 34, 11, false);
    text("Detail2Text", 60, 11, false);
    // A finished inventory's mark at the right, clear of the scroll bar.
    TListItemImage *accepted = look.AddImage(QStringLiteral("AcceptedImage"));
    accepted->Align = TListItemAlign::Trailing;
    accepted->PlaceOffset = QPointF(-20, 4);
    accepted->Width = 32;
    accepted->Height = 32;
    // The list has this one image, number 0. AddListItem picks it for a finished inventory and
    // gives -1 for the others.
    ItemsListView->SetImages({PaintedIcon(48, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1A, 0x9F, 0x1A));
        p.drawEllipse(QRectF(2, 2, 44, 44));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(13, 25), QPointF(21, 33), QPointF(35, 16)}));
    })});

    // The page pointer is taken by reference, so the call both creates the widget and sets the
    // member that pageChanged and currentPage compare with.
    auto addPage = [this](QWidget *&page, const char *name) {
        page = new QWidget;
        page->setObjectName(QLatin1String(name));
        MainTabControl->addWidget(page);
    };
    addPage(InventTabItem, "InventTabItem");
    addPage(RowsTabItem, "RowsTabItem");
    addPage(RowTabItem, "RowTabItem");
    addPage(MarkTabItem, "MarkTabItem");
    addPage(BottlingDateTabItem, "BottlingDateTabItem");
    addPage(MovementTabItem, "MovementTabItem");
    addPage(MovementRowTabItem, "MovementRowTabItem");
    buildInfoPage();
    buildRowsPages();
    buildMovementPages();
    // Connected only after the pages are built, because pageChanged reaches into their controls.
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { pageChanged(); });
    // One button serves three pages, and the page in view decides what is deleted. pageChanged
    // hides it elsewhere.
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        QWidget *page = MainTabControl->currentWidget();
        if (page == InventTabItem)
            DeleteInventButtonClick();
        else if (page == RowTabItem)
            deleteRow();
        else if (page == MovementRowTabItem)
            deleteMovement();
    });
    // No page change has been signalled yet, so the first page is set up by a direct call.
    pageChanged();
    // A code typed into a field (the list's search, a row's count, the
    // comment) is a scan of the page, never the field's text; a word typed by
    // hand stays.
    TakeTypedScans([this](const QString &code) { ProcessInventCode(code); });
}

TEGAISInventForm::~TEGAISInventForm() = default;

void TEGAISInventForm::Show(TEGAIS &aEGAIS, QWidget *Owner)
{
    auto *form = new TEGAISInventForm(aEGAIS, Owner);
    form->setWindowFlag(Qt::Window);
    // The form deletes itself when closed, so the pointer must not be used after RunModal returns.
    form->setAttribute(Qt::WA_DeleteOnClose);
    RunModal(form);
}

void TEGAISInventForm::showEvent(QShowEvent *event)
{
    // The constructor ran pageChanged before its caller could set inChoice, so the visibility of
    // the button is worked out once more on show.
    TBaseListForm::showEvent(event);
    // A picker makes no inventories.
    NewButton->setVisible(OnListTab() && !inChoice);
}

// ---- the list

void TEGAISInventForm::UpdateInventsList()
{
    // Read afresh for each fill, so the list follows the facade if its FSRARID has changed since
    // the form was built.
    ListQuery.SetParam(QStringLiteral("FSRARID"), Work.EGAIS.FSRARID());
    FillList();
}

// Adds one item for the current record and moves the query on; false means that no record was
// left. Next has to stay behind the field reads, which all belong to the current record.
bool TEGAISInventForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    TListViewItem *item = ItemsListView->Items().Add();
    const QDateTime date = egaisdb::readDate(ListQuery.FieldByName("DocDate").value());
    item->SetText(TEGAISInventWork::InventCaption(ListQuery.FieldByName("DocNum").toString(), date));
    // The two write-off flags are joined, so the text counts a write-off as sent once either the
    // shop or the warehouse act has gone.
    item->SetData(QStringLiteral("Detail1Text"),
                  TEGAISInventWork::InventActsText(ListQuery.FieldByName("ActChargeOnSended").toBool(),
                                                   ListQuery.FieldByName("ActWriteOffSended").toBool() ||
                                                       ListQuery.FieldByName("ActWriteOffReg1Sended").toBool()));
    const QString apCode = ListQuery.FieldByName("APCode").toString(), notes = ListQuery.FieldByName("Notes").toString();
    // Code 500 with the note abc gives "Код вида АП: 500. abc"; without a code the note stands
    // alone.
    item->SetData(QStringLiteral("Detail2Text"),
                  apCode.isEmpty() ? notes : QStringLiteral("Код вида АП: ") + apCode + QStringLiteral(". ") + notes);
    const bool accepted = ListQuery.FieldByName("Accepted").toBool();
    item->SetData(QStringLiteral("Accepted"), accepted);
    item->SetData(QStringLiteral("AcceptedImage"), accepted ? 0 : -1);
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    ListQuery.Next();
    return true;
}

void TEGAISInventForm::EditItem(int itemCod)
{
    if (itemCod > 0)
        OpenInvent(itemCod);
}

void TEGAISInventForm::NewItem()
{
    NewInventButtonClick();
}

void TEGAISInventForm::NewInventButtonClick()
{
    // An open cursor keeps an old view of the database, on which this
    // connection could not write once another one has.
    ListQuery.Close();
    Work.NewInvent(Work.EGAIS.Now());
    // The refill uses the list query again; showPage then closes it through pageChanged, so no
    // cursor stays open while the inventory is edited.
    UpdateInventsList();
    showPage(InventTabItem);
}

void TEGAISInventForm::OpenInvent(int Cod)
{
    // Opened before the page is shown, because pageChanged fills the page from Invent().
    Work.OpenInvent(Cod);
    showPage(InventTabItem);
}

// ---- pages and navigation

void TEGAISInventForm::showPage(QWidget *Page)
{
    // The stacked widget signals only a real change, so a page that is already in view is
    // refreshed by a direct call. handOver relies on this to update the information page after an
    // act.
    if (MainTabControl->currentWidget() == Page)
        pageChanged();
    else
        MainTabControl->setCurrentWidget(Page);
}

// List is also the answer for any widget that is not one of the pages named here.
TInventPage TEGAISInventForm::currentPage() const
{
    QWidget *p = MainTabControl->currentWidget();
    if (p == InventTabItem)
        return TInventPage::Info;
    if (p == RowsTabItem)
        return TInventPage::Rows;
    if (p == RowTabItem)
        return TInventPage::Row;
    if (p == MarkTabItem)
        return TInventPage::Marks;
    if (p == BottlingDateTabItem)
        return TInventPage::Botling;
    if (p == MovementTabItem)
        return TInventPage::Movements;
    if (p == MovementRowTabItem)
        return TInventPage::Movement;
    return TInventPage::List;
}

// The entry step of every page: it sets the toolbar buttons, drops a half-read code and loads the
// data of the page now in view.
void TEGAISInventForm::pageChanged()
{
    QWidget *p = MainTabControl->currentWidget();
    NewButton->setVisible(p == ListTabItem && !inChoice);
    SaveItemButton->hide();
    // A finished inventory can't be deleted from. Invent() is tested before Accepted because no
    // inventory may be open.
    DeleteButton->setVisible((p == InventTabItem || p == RowTabItem || p == MovementRowTabItem) && Invent() && !Invent()->Accepted);
    // Characters gathered on the previous page must not run into a code scanned on this one.
    LastMark.clear();
    // An open list cursor would hold an old view of the database while the inventory is being
    // written, as told in NewInventButtonClick.
    if (p != ListTabItem)
        ListQuery.Close();
    if (p == ListTabItem) {
        Work.CloseInvent();
        // These pointers refer to rows of the inventory that has just been closed, so they are
        // cleared along with it.
        SelectedRow = nullptr;
        MovementRow = nullptr;
        m_newRow.reset();
        UpdateInventsList();
    } else if (p == InventTabItem) {
        ShowInventInfo();
    } else if (p == RowsTabItem) {
        ShowInventRows(0, 0, -1);
    } else if (p == MarkTabItem) {
        ShowInventRowMarks(-1);
    } else if (p == RowTabItem) {
        ShowInventRow();
        DeleteButton->setVisible(!Invent()->Accepted);
    } else if (p == MovementTabItem) {
        Work.EGAIS.DBDataModule().LoadInventMovements(Invent()->Cod, *Invent());
        // The movements have just been loaded again, so an earlier selection may no longer point
        // at one of them.
        MovementRow = nullptr;
        ShowMovements();
    } else if (p == BottlingDateTabItem) {
        // The caption names the row that waits for a date, or stays empty when there is none. The
        // date starts at the facade's current day and takes the focus, ready for typing.
        BotlingProductLabel->setText(Work.BotlingRow ? Work.BotlingRow->Product.Name() : QString());
        BotlingDateEdit->setDate(Work.EGAIS.Now().date());
        BotlingDateEdit->setFocus();
    } else if (p == MovementRowTabItem) {
        ShowMovementRow();
    }
}

// A visible scan message is closed first and uses up the press. Otherwise the press goes one level
// up: from marks to the row, the rows, the information page and the list, or from a movement to
// the movements and then the information page.
void TEGAISInventForm::BackButtonClick()
{
    if (CheckMarkFrame && CheckMarkFrame->isVisible()) {
        CheckMarkFrame->hide();
        return;
    }
    QWidget *p = MainTabControl->currentWidget();
    if (p == ListTabItem) {
        close();
    } else if (p == RowTabItem) {
        showPage(RowsTabItem);
    } else if (p == RowsTabItem || p == MovementTabItem) {
        showPage(InventTabItem);
    } else if (p == MovementRowTabItem) {
        showPage(MovementTabItem);
    } else if (p == MarkTabItem) {
        showPage(RowTabItem);
    } else if (p == InventTabItem) {
        // Stored before the page changes: on the list page pageChanged closes the inventory, and
        // storeHeader would find none.
        storeHeader();
        showPage(ListTabItem);
    } else {
        Work.BotlingRow.reset();
        showPage(ListTabItem);
    }
}

// False keeps the window open, so after a failed save the message is shown and the entries are
// still there for another try.
bool TEGAISInventForm::FormClose()
{
    if (MainTabControl->currentWidget() != InventTabItem)
        return true;
    try {
        storeHeader();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("EGAISInventForm"));
        return false;
    }
    return true;
}

// Copies the controls of the information page into the inventory and saves it. InvertFilter is not
// among them because its switch writes to the inventory on every toggle.
void TEGAISInventForm::storeHeader()
{
    if (!Invent())
        return;
    Invent()->Notes = NotesEdit->text();
    Invent()->ApCode = ApCodeCombo->currentText();
    Invent()->QueryBotlingDate = QueryBotlingDateSwitch->isChecked();
    // 0 stands for all packings, 1 for piece goods and 2 for draught. ShowInventInfo turns the
    // number back into a button and GoToRowsButtonClick sets the same numbers, so the three places
    // have to agree.
    Invent()->WeightFilter = AllRadio->isChecked() ? 0 : PieceRadio->isChecked() ? 1 : DraughtRadio->isChecked() ? 2 : 0;
    Work.EGAIS.DBDataModule().SaveInvent(Work.EGAIS.FSRARID(), *Invent(), false);
}

// Takes a code that arrives as key presses: printable keys gather in LastMark and Return passes
// them on. The keys A, 1, Return give the code A1.
void TEGAISInventForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // Key and KeyChar are references, so clearing them tells the caller that the press has been
    // used.
    auto swallow = [&] {
        Key = 0;
        KeyChar = QChar();
    };
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        swallow();
        BackButtonClick();
        return;
    }
    // The clipboard is treated as one whole scan. This comes before the test for an edit below, so
    // the focus makes no difference here.
    if (Key == vk::Insert && (Shift & Qt::ShiftModifier)) {
        swallow();
        ProcessInventCode(GetClipboardText());
        return;
    }
    if (Key == vk::Return) {
        if (!LastMark.isEmpty()) {
            swallow();
            // The exchange empties LastMark before the code is processed, so whatever the
            // processing opens or shows starts with an empty buffer.
            ProcessInventCode(std::exchange(LastMark, QString()));
            return;
        }
        // Reached only when no code was gathered; otherwise the Return that ends a scan would also
        // confirm the choice.
        if (inChoice && OnListTab()) {
            swallow();
            OkButton->click();
            return;
        }
    }
    // What is typed into an edit (the search, the comment, a number) is no scan.
    QWidget *focus = QApplication::focusWidget();
    // A combo counts only when it is editable, as ApCodeCombo is; keys pressed over a fixed list
    // still belong to a scan. With no focused widget the casts give null, and the keys are
    // gathered too.
    const bool editing = qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus) ||
                         (qobject_cast<QComboBox *>(focus) && static_cast<QComboBox *>(focus)->isEditable());
    if (!editing && !KeyChar.isNull() && KeyChar.isPrint()) {
        LastMark += KeyChar;
        swallow();
        return;
    }
    TBaseListForm::FormKeyDown(Key, KeyChar, Shift);
}

// Logs the message and shows it over the form, as an error or as a plain mark. The frame is
// created at first use and kept, since BackButtonClick only hides it.
void TEGAISInventForm::ShowInventMarkMessage(const QString &Caption, const QString &Text, bool IsError)
{
    if (!CheckMarkFrame) {
        CheckMarkFrame = new TCheckMarkFrame(this);
        CheckMarkFrame->TopLabel->setText(QStringLiteral("Инвентаризация"));
        CheckMarkFrame->HelpButton->hide();
    }
    CheckMarkFrame->TTN = nullptr;
    Log().Info(Caption + QStringLiteral(": ") + Text, Tag);
    if (IsError)
        CheckMarkFrame->ShowError(Caption, Text);
    else
        CheckMarkFrame->ShowMark(Caption, Text);
}

// Uses the same frame as ShowInventMarkMessage, with the product's name and capacity under the
// mark, but writes nothing to the log.
void TEGAISInventForm::ShowInventMarkProduct(const QString &Mark, const TEGAISProduct &Product)
{
    if (!CheckMarkFrame) {
        CheckMarkFrame = new TCheckMarkFrame(this);
        CheckMarkFrame->TopLabel->setText(QStringLiteral("Инвентаризация"));
        CheckMarkFrame->HelpButton->hide();
    }
    CheckMarkFrame->TTN = nullptr;
    CheckMarkFrame->ShowMark(Mark, Product.Name() + QStringLiteral(" ") + Product.Capacity);
}

// ---- information page

void TEGAISInventForm::buildInfoPage()
{
    QVBoxLayout *l = scrollPage(InventTabItem);
    auto *params = new QGroupBox(QStringLiteral("Параметры инвентаризации"));
    auto *p = new QVBoxLayout(params);
    QHBoxLayout *h = line(p);
    InventNumLabel = new QLabel;
    InventNumLabel->setObjectName(QStringLiteral("InventNumLabel"));
    AcceptButton = button(QStringLiteral("Завершить инвентаризацию"), "AcceptButton");
    h->addWidget(InventNumLabel, 1);
    h->addWidget(AcceptButton);
    p->addWidget(new QLabel(QStringLiteral("Фильтр по коду вида АП")));
    h = line(p);
    ApCodeCombo = named(new QComboBox, "ApCodeCombo");
    ApCodeCombo->setEditable(true);
    ApCodeCombo->addItem(BeerFilter);
    // The first item added to an empty combo becomes the current one, so the selection is taken
    // back. Otherwise the form would start with that filter filled in.
    ApCodeCombo->setCurrentIndex(-1);
    InvertFilterSwitch = named(new QCheckBox(QStringLiteral("Исключить")), "InvertFilterSwitch");
    h->addWidget(ApCodeCombo, 1);
    h->addWidget(InvertFilterSwitch);
    p->addWidget(new QLabel(QStringLiteral("Фильтр по фасовке")));
    h = line(p);
    PieceRadio = named(new QRadioButton(QStringLiteral("Штучный")), "PieceRadio");
    DraughtRadio = named(new QRadioButton(QStringLiteral("Разливной")), "DraughtRadio");
    AllRadio = named(new QRadioButton(QStringLiteral("Все")), "AllRadio");
    AllRadio->setChecked(true);
    for (QRadioButton *r : {PieceRadio, DraughtRadio, AllRadio})
        h->addWidget(r);
    QueryBotlingDateSwitch =
        named(new QCheckBox(QStringLiteral("Запрашивать ввод даты розлива для старых марок")), "QueryBotlingDateSwitch");
    p->addWidget(QueryBotlingDateSwitch);
    p->addWidget(new QLabel(QStringLiteral("Комментарий")));
    NotesEdit = named(new QLineEdit, "NotesEdit");
    p->addWidget(NotesEdit);
    GoToRowsButton = button(QStringLiteral("Перейти к строкам инвентаризации"), "GoToRowsButton");
    GoToRowsButton->setProperty("role", QStringLiteral("ok"));
    p->addWidget(GoToRowsButton);
    l->addWidget(params);

    auto *result = new QGroupBox(QStringLiteral("Результат инвентаризации"));
    auto *r = new QVBoxLayout(result);
    // The pointers are taken by reference: one call creates the box and both buttons of an act and
    // sets the three members.
    auto actLine = [&](QCheckBox *&check, const QString &checkText, const char *checkName, QPushButton *&act, const QString &actText,
                       const char *actName, QPushButton *&info, const char *infoName) {
        QHBoxLayout *row = line(r);
        check = named(new QCheckBox(checkText), checkName);
        // The box only reports whether the act was sent. ShowInventInfo sets it from the inventory
        // and the user can't.
        check->setEnabled(false);
        act = button(actText, actName);
        info = button(QStringLiteral("i"), infoName);
        info->setMinimumWidth(TouchButtonHeight);
        row->addWidget(check, 1);
        row->addWidget(act);
        row->addWidget(info);
    };
    actLine(WriteOffCheck, QStringLiteral("Акт списания с магазина отправлен"), "WriteOffCheck", WriteOffButton,
            QStringLiteral("Списать недостачу со 2 регистра"), "WriteOffButton", WriteOffInfoButton, "WriteOffInfoButton");
    actLine(WriteOffReg1Check, QStringLiteral("Акт списания со склада отправлен"), "WriteOffReg1Check", WriteOffReg1Button,
            QStringLiteral("Списать недостачу с 1 регистра"), "WriteOffReg1Button", WriteOffReg1InfoButton, "WriteOffReg1InfoButton");
    actLine(ChargeOnCheck, QStringLiteral("Акт постановки излишков на склад отправлен"), "ChargeOnCheck", ChargeOnButton,
            QStringLiteral("Оприходовать излишки 1 регистра"), "ChargeOnButton", ChargeOnInfoButton, "ChargeOnInfoButton");
    h = line(r);
    h->addWidget(new QLabel(QStringLiteral("Создать документ с товарами в инвентаризации")), 1);
    // Radio buttons exclude each other among children of one parent. This pair sits in the result
    // group and the three packing buttons in the parameters group, so a choice in one leaves the
    // other alone.
    Reg1Radio = named(new QRadioButton(QStringLiteral("1 регистр")), "Reg1Radio");
    Reg2Radio = named(new QRadioButton(QStringLiteral("2 регистр")), "Reg2Radio");
    Reg1Radio->setChecked(true);
    CreateDocButton = button(QStringLiteral("Создать"), "CreateDocButton");
    h->addWidget(Reg1Radio);
    h->addWidget(Reg2Radio);
    h->addWidget(CreateDocButton);
    MovementsButton = button(QStringLiteral("Сформировать пересортицу минусовых остатков"), "MovementsButton");
    PrintButton = button(QStringLiteral("Печать результатов инвентаризации"), "PrintButton");
    SendOfficeButton = button(QStringLiteral("Отправить данные в офис"), "SendOfficeButton");
    CSVButton = button(QStringLiteral("Выгрузить данные инвeнтаризации в CSV"), "CSVButton");
    for (QPushButton *b : {MovementsButton, PrintButton, SendOfficeButton, CSVButton})
        r->addWidget(b);
    l->addWidget(result);
    l->addStretch(1);

    connect(AcceptButton, &QPushButton::clicked, this, &TEGAISInventForm::AcceptButtonClick);
    connect(GoToRowsButton, &QPushButton::clicked, this, &TEGAISInventForm::GoToRowsButtonClick);
    // The two switches and the filter text write to the open inventory at each change, so it is up
    // to date even before storeHeader runs. The test covers changes made while none is open.
    connect(InvertFilterSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (Invent())
            Invent()->InvertFilter = on;
    });
    connect(QueryBotlingDateSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (Invent())
            Invent()->QueryBotlingDate = on;
    });
    connect(ApCodeCombo, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (Invent())
            Invent()->ApCode = t;
    });
    connect(WriteOffButton, &QPushButton::clicked, this, &TEGAISInventForm::ShopWriteOffButtonClick);
    connect(WriteOffReg1Button, &QPushButton::clicked, this, &TEGAISInventForm::WarehouseWriteOffButtonClick);
    connect(ChargeOnButton, &QPushButton::clicked, this, &TEGAISInventForm::ChargeOnButtonClick);
    connect(CreateDocButton, &QPushButton::clicked, this, &TEGAISInventForm::CreateDocButtonClick);
    connect(MovementsButton, &QPushButton::clicked, this, [this] { showPage(MovementTabItem); });
    connect(PrintButton, &QPushButton::clicked, this, &TEGAISInventForm::PrintButtonClick);
    connect(SendOfficeButton, &QPushButton::clicked, this, &TEGAISInventForm::SendOfficeButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &TEGAISInventForm::CSVButtonClick);
    // Takes the member and not its value, so each button reads the act's code at the click, from
    // the inventory open then. A code of zero or less opens nothing.
    auto info = [this](int TEGAISInvent::*key) {
        return [this, key] {
            if (Invent() && Invent()->*key > 0)
                TEGAISDocInfoForm::ShowDocInfo(Work.EGAIS, Invent()->*key, this);
        };
    };
    connect(WriteOffInfoButton, &QPushButton::clicked, this, info(&TEGAISInvent::ActWriteOffCod));
    connect(WriteOffReg1InfoButton, &QPushButton::clicked, this, info(&TEGAISInvent::ActWriteOffReg1Cod));
    connect(ChargeOnInfoButton, &QPushButton::clicked, this, info(&TEGAISInvent::ActChargeOnCod));
}

void TEGAISInventForm::ShowInventInfo()
{
    TEGAISInvent *inv = Invent();
    if (!inv)
        return;
    InventNumLabel->setText(QStringLiteral("Инвентаризация ") + TEGAISInventWork::InventCaption(inv->DocNum, inv->DocDate));
    WriteOffCheck->setChecked(inv->ActWriteOffSended);
    WriteOffReg1Check->setChecked(inv->ActWriteOffReg1Sended);
    ChargeOnCheck->setChecked(inv->ActChargeOnSended);
    WriteOffInfoButton->setVisible(inv->ActWriteOffSended);
    WriteOffReg1InfoButton->setVisible(inv->ActWriteOffReg1Sended);
    ChargeOnInfoButton->setVisible(inv->ActChargeOnSended);
    NotesEdit->setText(inv->Notes);
    {
        // Filling these controls would otherwise run their handlers and write back into the
        // inventory while it is being shown. The inner block ends the blocking, so later changes
        // by the user are taken. NotesEdit has no such handler and needs none.
        const QSignalBlocker b1(ApCodeCombo), b2(InvertFilterSwitch), b3(QueryBotlingDateSwitch);
        ApCodeCombo->setEditText(inv->ApCode);
        InvertFilterSwitch->setChecked(inv->InvertFilter);
        QueryBotlingDateSwitch->setChecked(inv->QueryBotlingDate);
    }
    ApCodeCombo->setEnabled(!inv->Accepted);
    // A finished inventory sends no more write-off or charge-on acts, while the check boxes and
    // the info buttons of acts already sent remain.
    for (QPushButton *b : {WriteOffButton, WriteOffReg1Button, ChargeOnButton})
        b->setVisible(!inv->Accepted);
    DeleteButton->setVisible(!inv->Accepted);
    (inv->WeightFilter == 1 ? PieceRadio : inv->WeightFilter == 2 ? DraughtRadio : AllRadio)->setChecked(true);
    // One button finishes the inventory and reopens it; AcceptButtonClick goes by the same flag.
    AcceptButton->setText(inv->Accepted ? QStringLiteral("Возобновить инвентаризацию") : QStringLiteral("Завершить инвентаризацию"));
}

void TEGAISInventForm::AcceptButtonClick()
{
    TEGAISInvent *inv = Invent();
    if (!inv)
        return;
    if (inv->Accepted) {
        Log().Info(QStringLiteral("Снятие фиксации с инвентаризации"), Tag);
        // Only the flag changes here. Saving is left to BackButtonClick, which stores the header
        // when it leaves the information page.
        inv->Accepted = false;
        BackButtonClick();
        return;
    }
    if (UserInteraction(this).Question(QStringLiteral("Инвентаризация пометится как завершенная. Изменения будут запрещены.\rПродолжить?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    Log().Info(QStringLiteral("Фиксация инвентаризации"), Tag);
    inv->Accepted = true;
    // With exchange on, the data goes to the office at once. A failed send only shows its message,
    // and the inventory stays finished.
    if (Options->UseExchange())
        SendOfficeButtonClick();
    BackButtonClick();
}

void TEGAISInventForm::GoToRowsButtonClick()
{
    if (!Invent())
        return;
    Invent()->ApCode = ApCodeCombo->currentText();
    // The packing filter checks scans from now on, not only once stored.
    Invent()->WeightFilter = PieceRadio->isChecked() ? 1 : DraughtRadio->isChecked() ? 2 : 0;
    // Called after ApCode has been taken from the combo and before showPage, because pageChanged
    // lists the rows at once.
    Work.BuildApCodesFilter();
    showPage(RowsTabItem);
}

void TEGAISInventForm::DeleteInventButtonClick()
{
    if (!Invent() || UserInteraction(this).Question(QStringLiteral("Удалить всю инвентаризацию безвозвратно?"),
                                                {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // The code is read while the inventory is still open. Unlike BackButtonClick this path skips
    // storeHeader, which would hand the deleted inventory to SaveInvent again.
    Work.EGAIS.DBDataModule().InventDelete(Invent()->Cod);
    showPage(ListTabItem);
}

// ---- acts

bool TEGAISInventForm::confirmResend(TEGAISInventWork::TActKind Kind)
{
    // A plain document, or an act not sent so far, passes without a question. For a repeated act
    // only the first answer, index 0, goes on.
    if (Kind == TEGAISInventWork::TActKind::Document || !Work.ActSended(Kind))
        return true;
    const QString text = Kind == TEGAISInventWork::TActKind::ChargeOn
                             ? QStringLiteral("Акт оприходования уже отправлялся по этой инвентаризации! Продолжить?")
                             : QStringLiteral("Акт списания уже отправлялся по этой инвентаризации! Продолжить?");
    return UserInteraction(this).Question(text, {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0;
}

// Opens the editor on the built document and records the act in the inventory once the editor
// reports success. An empty Success means that no message is shown here.
void TEGAISInventForm::handOver(TEGAISInventWork::TActKind Kind, TEGAISRests &Doc, bool StartPage, const QString &Success)
{
    const bool document = Kind == TEGAISInventWork::TActKind::Document;
    // Cleared first, so that a text shown after a failure does not come from an earlier operation.
    Work.EGAIS.LastErrorMessage.clear();
    if (!TEGAISRestsAddForm::CreateDocument(Work.EGAIS, &Doc, StartPage, this)) {
        UserInteraction(this).Message((document ? QStringLiteral("Ошибка отправки документа:\r") : QStringLiteral("Ошибка отправки акта.\r")) +
                                  Work.EGAIS.LastErrorMessage);
        return;
    }
    // RecordAct has to stay first in the condition: with the test of Success before it, acts that
    // bring no message would not be recorded.
    if (Work.RecordAct(Kind, Doc.Cod) && !Success.isEmpty())
        UserInteraction(this).Message(Success);
    // Refreshes the check boxes and info buttons, so the act just recorded is seen at once.
    showPage(InventTabItem);
}

void TEGAISInventForm::ShopWriteOffButtonClick()
{
    if (!Invent() || !confirmResend(TEGAISInventWork::TActKind::ShopWriteOff))
        return;
    // An exception must not leave a handler that Qt has called, so a failure in building or
    // handing over ends as a message.
    try {
        TEGAISRests doc;
        // A text that is not empty gives the reason why there is no act to send; an empty one
        // means that doc is ready for the editor.
        const QString refusal = Work.BuildShopWriteOff(doc);
        if (!refusal.isEmpty())
            return UserInteraction(this).Message(refusal);
        // The editor tells of the sent act itself.
        handOver(TEGAISInventWork::TActKind::ShopWriteOff, doc, false, QString());
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки акта.\r") + QString::fromUtf8(e.what()));
    }
}

void TEGAISInventForm::WarehouseWriteOffButtonClick()
{
    if (!Invent() || !confirmResend(TEGAISInventWork::TActKind::WarehouseWriteOff))
        return;
    try {
        // Checked before the choice, so a refusal comes before the user has to pick a kind of
        // goods.
        const QString precheck = Work.WriteOffPreCheck(1);
        if (!precheck.isEmpty())
            return UserInteraction(this).Message(precheck);
        // The index of the chosen line is passed to BuildWarehouseWriteOff as it is, from 0 for
        // all goods to 3 for unmarked alcohol, so the order of these lines must not change on its
        // own. A negative index means that nothing was chosen.
        const int choice = UserInteraction(this).Choice(QStringLiteral("Выберите вариант списания"),
                                                    {QStringLiteral("Списать все типы товаров"),
                                                     QStringLiteral("Списать маркированный алкоголь с помарочным учетом"),
                                                     QStringLiteral("Списать маркированный алкоголь с партионным учетом"),
                                                     QStringLiteral("Списать НЕ маркированный алкоголь")});
        if (choice < 0)
            return;
        TEGAISRests doc;
        const QString refusal = Work.BuildWarehouseWriteOff(choice, doc);
        if (!refusal.isEmpty())
            return UserInteraction(this).Message(refusal);
        handOver(TEGAISInventWork::TActKind::WarehouseWriteOff, doc, false, QString());
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки акта.\r") + QString::fromUtf8(e.what()));
    }
}

void TEGAISInventForm::ChargeOnButtonClick()
{
    if (!Invent() || !confirmResend(TEGAISInventWork::TActKind::ChargeOn))
        return;
    try {
        // Here too the index goes on unchanged: 0 for all batches, and 1 or 2 equal to the number
        // of the register.
        const int choice = UserInteraction(this).Choice(QStringLiteral("Выберите товар ЕГАИС"),
                                                    {QStringLiteral("Все виды партий"), QStringLiteral("1 регистр"), QStringLiteral("2 регистр")});
        if (choice < 0)
            return;
        TEGAISRests doc;
        const QString refusal = Work.BuildChargeOn(choice, doc);
        if (!refusal.isEmpty())
            return UserInteraction(this).Message(refusal);
        handOver(TEGAISInventWork::TActKind::ChargeOn, doc, false, QString());   // as the write-off
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки акта.\r") + QString::fromUtf8(e.what()));
    }
}

void TEGAISInventForm::CreateDocButtonClick()
{
    if (!Invent())
        return;
    try {
        TEGAISRests doc;
        // The pair of radio buttons gives the register, 1 or 2; anything but the first counts as
        // 2.
        const QString refusal = Work.BuildDocument(Reg1Radio->isChecked() ? 1 : 2, doc);
        if (!refusal.isEmpty())
            return UserInteraction(this).Message(refusal);
        // Unlike the three acts, the document opens with StartPage true and brings a success text
        // of its own.
        handOver(TEGAISInventWork::TActKind::Document, doc, true, QStringLiteral("Документ отправлен.\rНе забудьте обновить остатки"));
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки акта.\r") + QString::fromUtf8(e.what()));
    }
}

// ---- export, printing, office

void TEGAISInventForm::PrintButtonClick()
{
    if (!Invent())
        return;
    QVariantMap variables{{QStringLiteral("DocNumber"), Invent()->Cod}, {QStringLiteral("FSRARID"), Work.EGAIS.FSRARID()}};
    const QString name = QStringLiteral("PREDEF/EGAISInventResult.fr3");
    // When set, the handler gets the report's name and variables in place of the printing below,
    // and no report is prepared here.
    if (onPreviewReport)
        return onPreviewReport(name, variables);
    TReportDataModule report;
    Work.PrepareInventReport(report);
    // The inventories are kept in the EGAIS database.
    report.PrintLoadedReport(false, this);
}

void TEGAISInventForm::SendOfficeButtonClick()
{
    if (!Invent())
        return;
    QString error;
    if (Work.SendInventToOffice(error))
        UserInteraction(this).Message(QStringLiteral("Данные успешно отправлены"));
    else
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки данных в офис: ") + error);
}

void TEGAISInventForm::CSVButtonClick()
{
    if (!Invent())
        return;
    const QString proposed = Work.ProposedCSVName();
    // Starts as the proposed name, so it has to be cleared when the dialog is cancelled; otherwise
    // the proposal would be written without consent. ChooseCSVFile, when set, takes the place of
    // the dialog and may return an empty name to cancel.
    QString file = proposed;
    if (ChooseCSVFile)
        file = ChooseCSVFile(proposed);
    else if (!SelectFile(true, file, FileFilter::Csv, this, QStringLiteral("csv")))
        file.clear();
    if (file.isEmpty())
        return;
    // Success is told only after ExportCSV has returned; an exception from it skips that message
    // and is shown as a failure.
    try {
        Work.ExportCSV(file);
        UserInteraction(this).Message(QStringLiteral("Данные успешно сохранены"));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, Tag);
    }
}
