// The four lists of the EGAIS workplace: loading, filters and lazy rows.
#include "egais/workplace/ui/egaismainform.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisproduct.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaisinventform.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/workplaceperiods.h"
#include "egais/workplace/workplacetexts.h"
#include "core/ui/kassaimages.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/texttone.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The caption doubles as a key: SetRestsFilter lets a row through when its text equals this
// string, which is how the header stays in view under a filter. UpdateRestsList writes the header
// from the same constant, so a header given other text would vanish as soon as something is typed.
const QString RestsHeader = QStringLiteral("Остатки: (считайте акцизную марку для фильтра по коду товара)");

// Without Options the answer is false, so the dark look is the fallback. MakeList asks for it once
// when a list is built, while Shade asks for it again for each row, so both must get the same
// answer for text and ground to match.
bool LightLook()
{
    return Options && Options->KassaClassicStyle();
}

// The stated colours in the shade of their tone on the list's light or dark
// ground; the item keeps the stated one under "TextColor".
QColor Shade(quint32 argb)
{
    // The default colour becomes an invalid QColor, which stands for "no colour of its own". It
    // has to be caught before the tone lookup, which would otherwise turn it into a real colour.
    if (argb == WorkplaceDefaultColor)
        return QColor();
    return TextToneColour(ToneOfColour(argb), LightLook() ? TToneSurface::Light : TToneSurface::Dark);
}

// Works on a copy, so the list's own font stays as it is. Setting a pixel size replaces any point
// size the base font carried, which keeps the text within the fixed line heights given to
// MakeList.
QFont Px(const QFont &base, int px, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// One text line of a row: its drawable, its top, height and font.
struct TLine {
    // Holds the pointer without copying, so it must outlive the MakeList call; the tables here
    // pass string literals. The name is read as Latin-1 and is the key under which AddRow and
    // StretchRow later find the drawable, so a rename has to be made in those places too.
    const char *name;
    double top, height;
    int px;
    bool bold;
};

// Builds a list whose rows consist of the given lines and nothing else. Widths are left out here
// because they follow the list's width and are set per row by StretchRow. The row height must
// cover the lowest line: in the TTN list the last line starts at 74 and is 22 high, so it ends at
// 96 inside a row of 100.
TListView *MakeList(QWidget *parent, const QString &name, std::initializer_list<TLine> lines, int rowHeight)
{
    auto *list = new TListView(parent);
    list->setObjectName(name);
    list->ApplyStyle(TWinStylesDataModule::ListStyle(LightLook()));
    // The lists show what is stored; nothing is deleted from them.
    list->SetCanSwipeDelete(false);
    TListItemAppearance &a = list->ItemAppearance();
    // Drops whatever drawables the list came with, so the names added below are the full set that
    // the rows are filled by.
    a.Clear();
    for (const TLine &l : lines) {
        TListItemText *t = a.AddText(QString::fromLatin1(l.name));
        t->PlaceOffset = QPointF(0, l.top);
        t->Height = l.height;
        t->Font = Px(list->font(), l.px, l.bold);
        t->Trimming = TTextTrimming::Character;
    }
    a.SetItemHeight(rowHeight);
    return list;
}

// Buttons keep their whole caption; the edits and lists give way.
QPushButton *Button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(48);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

// Four decimals are printed first and then the trailing zeros go, together with the point if
// nothing is left after it: 2.5 becomes "2.5000" and then "2.5", 100 becomes "100.0000" and then
// "100". The zeros of 100 survive because the pattern is anchored to the end and the fixed format
// guarantees a point before the decimals.
QString Qty(double v)
{
    return QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// One row: each drawable under its own name; the stated colour of "Text" is
// kept as data "TextColor" (0: the list's own). With WholeRowSearch the
// item's text, which the list's filter reads, is the whole row while the
// drawable "Text" shows its own line.
TListViewItem *AddRow(TListView *list, const QList<std::pair<QString, QString>> &drawables, quint32 textColor = 0,
                      bool WholeRowSearch = false)
{
    // The row joins the list before it has any text, so callers that add many rows do it between
    // BeginUpdate and EndUpdate. The returned pointer is for setting the Tag, whose meaning
    // differs by list: an index into DOCList in the list of all documents, a Cod in the others.
    TListViewItem *item = list->Items().Add();
    QStringList lines;
    for (const auto &[name, text] : drawables) {
        item->SetData(name, text);
        if (!text.isEmpty())
            lines << text;
    }
    auto *text = item->Find<TListItemText>(QStringLiteral("Text"));
    if (WholeRowSearch) {
        // The row's own line has to be read before SetText replaces the item's text, and is then
        // put back into the drawable. For a rests row the joined text also holds the code, the
        // producer and both quantities, so a typed "12" finds a product by any of these.
        const QString own = item->Data(QStringLiteral("Text")).toString();
        item->SetText(lines.join('\n'));
        if (text)
            text->Text = own;
    }
    item->SetData(QStringLiteral("TextColor"), textColor);
    if (text)
        text->TextColor = Shade(textColor);
    return item;
}

} // namespace

// Builds the page and wires it up without loading anything; rows come later through FillDocList
// and FillMore. The handlers are connected after the combo box is filled, because adding the first
// items to an empty QComboBox already changes its current index and would start a load.
QWidget *TEGAISMainForm::BuildTTNPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    TTNFilterComboBox = new QComboBox(page);
    TTNFilterComboBox->setMinimumHeight(48);
    TTNFilterComboBox->setToolTip(QStringLiteral("Фильтр по статусу документа"));
    TTNFilterComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TTNFilterComboBox->setMinimumContentsLength(4);
    // The position in this list is the filter value: FillDocList and ApplyTTNPeriod hand
    // currentIndex() straight to GetTTNDocsQuery. Reordering or inserting captions therefore
    // changes which documents are selected.
    TTNFilterComboBox->addItems({QStringLiteral("Новые"), QStringLiteral("Отправленные"), QStringLiteral("Подтвержденные"),
                                 QStringLiteral("Все")});
    bar->addWidget(TTNFilterComboBox, 1);
    TTNPeriodButton = Button(QStringLiteral("Период"), page);
    bar->addWidget(TTNPeriodButton);
    SortTTNButton = Button(QStringLiteral("Обратная сортировка"), page);
    SortTTNButton->setCheckable(true);
    bar->addWidget(SortTTNButton);
    // A magnifier: beside the period, the sorting and the drawer's button the bar stays in 1024 px.
    SearchTTNButton = Button(QString(), page);
    // Grey in the button's text tone: dark on the light look's buttons, light on the dark look's.
    const QColor magnifier = LightLook() ? QColor(0x60, 0x60, 0x60) : QColor(0xC8, 0xC8, 0xC8);
    // Drawn on a 48 unit square and shown at 28. The ring has its centre at 20,20 and a radius of
    // 12, so its rim crosses the diagonal at about 28.5, and the handle starting at 29,29 meets it
    // without a gap.
    SearchTTNButton->setIcon(PaintedIcon(48, [magnifier](QPainter &p) {
        p.setPen(QPen(magnifier, 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 8, 24, 24));
        p.drawLine(QPointF(29, 29), QPointF(40, 40));
    }));
    SearchTTNButton->setIconSize(QSize(28, 28));
    SearchTTNButton->setMinimumWidth(48);
    SearchTTNButton->setToolTip(QStringLiteral("Поиск"));
    SearchTTNButton->setAccessibleName(QStringLiteral("Поиск"));
    SearchTTNButton->setCheckable(true);
    bar->addWidget(SearchTTNButton);
    AddTTNButton = Button(QStringLiteral("Операции"), page);
    AddTTNButton->setToolTip(QStringLiteral("Создать новый документ"));
    bar->addWidget(AddTTNButton);
    layout->addLayout(bar);
    UpdateTTNButton = Button(QStringLiteral("Нет пока данных. Нажмите, чтобы обновить"), page);
    UpdateTTNButton->hide();
    layout->addWidget(UpdateTTNButton);
    TTNListView = MakeList(page, QStringLiteral("TTNListView"),
                           {{"Text", 4, 26, 18, false}, {"Text2", 30, 22, 15, false}, {"Text3", 52, 22, 15, false},
                            {"Text4", 74, 22, 15, false}},
                           100);
    TTNListView->SetPullToRefresh(true);
    layout->addWidget(TTNListView, 1);

    connect(TTNFilterComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!inStartForm)
            FillDocList();
    });
    connect(SortTTNButton, &QPushButton::toggled, this, [this](bool on) {
        // The option is stored before the reload because FillDocList reads the sort direction back
        // from Options, not from the button. As toggled also fires on setChecked, setting the
        // button from code reloads the list as well.
        Options->SetTTNSortDescending(on);
        FillDocList();
    });
    connect(AddTTNButton, &QPushButton::clicked, this, [this] { TTNMultiView->setVisible(!TTNMultiView->isVisible()); });
    connect(TTNPeriodButton, &QPushButton::clicked, this, &TEGAISMainForm::TTNPeriodButtonClick);
    connect(SearchTTNButton, &QPushButton::toggled, TTNListView, &TListView::SetSearchVisible);
    connect(UpdateTTNButton, &QPushButton::clicked, this, &TEGAISMainForm::RequestFromUTM);
    // The Tag holds the document's Cod, set in AddTTNRow. The item can be null, and the tab is
    // checked so that a click arriving while another page is current opens nothing; the side panel
    // is hidden in either case.
    TTNListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        LeftMultiView->hide();
        if (item && DocTypesTabControl->currentWidget() == TTNTabItem)
            ShowTTN(item->Tag);
    };
    TTNListView->OnPullRefresh = [this](QObject *) { RequestFromUTM(); };
    return page;
}

QWidget *TEGAISMainForm::BuildOtherDocsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    OtherDocsComboBox = new QComboBox(page);
    OtherDocsComboBox->setMinimumHeight(48);
    OtherDocsComboBox->setToolTip(QStringLiteral("Фильтр по статусу документа"));
    // Each entry carries its document type as item data, with -1 for no restriction. FillDocList
    // reads the data and not the index, so entries may be reordered freely. The types from
    // OutgoingDocTypes index the name table directly and must stay below EGAISDocTypeCount.
    OtherDocsComboBox->addItem(QStringLiteral("Все"), -1);
    for (int type : OutgoingDocTypes())
        OtherDocsComboBox->addItem(QString::fromUtf8(TEGAISDocTypeNames[type]), type);
    OtherDocsComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    OtherDocsComboBox->setMinimumContentsLength(8);
    bar->addWidget(OtherDocsComboBox, 1);
    OtherDocsFilterButton = Button(QStringLiteral("Поиск"), page);
    OtherDocsFilterButton->setCheckable(true);
    bar->addWidget(OtherDocsFilterButton);
    AddDocButton = Button(QStringLiteral("Новый документ"), page);
    AddDocButton->setToolTip(QStringLiteral("Создать новый документ"));
    bar->addWidget(AddDocButton);
    layout->addLayout(bar);
    OtherDocsListView = MakeList(page, QStringLiteral("OtherDocsListView"),
                                 {{"Text", 4, 28, 20, true}, {"Detail1Text", 34, 22, 15, false},
                                  {"Detail2Text", 56, 22, 15, false}},
                                 82);
    layout->addWidget(OtherDocsListView, 1);
    connect(OtherDocsComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!inStartForm)
            FillDocList();
    });
    connect(AddDocButton, &QPushButton::clicked, this, [this] {
        // The right is asked for only when the program works with users at all; without users
        // anyone may create a document. The check sits in the handler, so a right withdrawn while
        // the window is open takes effect at the next click.
        if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
            return;
        }
        TEGAISRestsAddForm::CreateDocument(EGAIS(), nullptr, true, this);
        TakeScanner();
    });
    OtherDocsListView->OnItemClick = [this](QObject *, TListViewItem *item) { OtherDocsItemClick(item); };
    connect(OtherDocsFilterButton, &QPushButton::toggled, OtherDocsListView, &TListView::SetSearchVisible);
    return page;
}

// Builds the page of stock quantities. The radio buttons, the date and the filter edit do not
// touch the rows themselves: the first two go through UpdateRestsList, which opens a new result
// set, and the edit goes through SetRestsFilter, which hides rows of the current one.
QWidget *TEGAISMainForm::BuildRestsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    AllRestsRadioButton = new QRadioButton(QStringLiteral("Все остатки"), page);
    Regists1RestsRadioButton = new QRadioButton(QStringLiteral("На складе"), page);
    Regists2RestsRadioButton = new QRadioButton(QStringLiteral("В магазине"), page);
    MinusRadioButton = new QRadioButton(QStringLiteral("Отрицательные"), page);
    auto *group = new QButtonGroup(page);
    for (QRadioButton *r : {AllRestsRadioButton, Regists1RestsRadioButton, Regists2RestsRadioButton, MinusRadioButton}) {
        r->setMinimumHeight(48);
        r->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        group->addButton(r);
        bar->addWidget(r);
    }
    bar->addStretch(1);
    // Checked before the toggled handlers are connected further down, so this initial choice does
    // not start a load.
    AllRestsRadioButton->setChecked(true);
    layout->addLayout(bar);
    auto *dates = new QHBoxLayout;
    RestsDateEdit = new QDateEdit(page);
    RestsDateEdit->setMinimumHeight(48);
    RestsDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dates->addWidget(RestsDateEdit);
    Register1Label = new QLabel(QStringLiteral("скл: "), page);
    Register2Label = new QLabel(QStringLiteral("маг: "), page);
    for (QLabel *l : {Register1Label, Register2Label}) {
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        dates->addWidget(l);
    }
    dates->addStretch(1);
    layout->addLayout(dates);
    auto *bar2 = new QHBoxLayout;
    SerachRestsButton = Button(QStringLiteral("Поиск"), page);
    SerachRestsButton->setObjectName(QStringLiteral("SerachRestsButton"));
    SerachRestsButton->setCheckable(true);
    bar2->addWidget(SerachRestsButton);
    UpdateRestsButton = Button(QStringLiteral("Запросить новые остатки"), page);
    UpdateRestsButton->setToolTip(QStringLiteral("Запросить остатки"));
    bar2->addWidget(UpdateRestsButton);
    PartyButton = Button(QStringLiteral("Партии"), page);
    bar2->addWidget(PartyButton);
    AddRestsButton = Button(QStringLiteral("Операции"), page);
    AddRestsButton->setToolTip(QStringLiteral("Новый документ"));
    bar2->addWidget(AddRestsButton);
    bar2->addStretch(1);
    layout->addLayout(bar2);
    // The filter: hidden until "Поиск" or a filter (a scan, a typed text) shows it.
    RestsTypeFilterPanel = new QWidget(page);
    RestsTypeFilterPanel->setObjectName(QStringLiteral("RestsTypeFilterPanel"));
    auto *filter = new QHBoxLayout(RestsTypeFilterPanel);
    filter->setContentsMargins(0, 0, 0, 0);
    RestsFilterEdit = new QLineEdit(RestsTypeFilterPanel);
    RestsFilterEdit->setMinimumHeight(48);
    RestsFilterEdit->setPlaceholderText(QStringLiteral("Поиск"));
    filter->addWidget(RestsFilterEdit, 1);
    ClearRestsFilterEditButton = Button(QStringLiteral("✕"), RestsTypeFilterPanel);
    ClearRestsFilterEditButton->setObjectName(QStringLiteral("ClearRestsFilterEditButton"));
    ClearRestsFilterEditButton->setToolTip(QStringLiteral("Очистить"));
    ClearRestsFilterEditButton->setMinimumWidth(48);
    filter->addWidget(ClearRestsFilterEditButton);
    RestsTypeFilterPanel->hide();
    layout->addWidget(RestsTypeFilterPanel);
    // A row of its own: beside the operations drawer the rows above have no room left.
    auto *bar3 = new QHBoxLayout;
    InventButton = Button(QStringLiteral("Инвентаризация"), page);
    bar3->addWidget(InventButton);
    bar3->addStretch(1);
    layout->addLayout(bar3);
    RestsListView = MakeList(page, QStringLiteral("RestsListView"),
                             {{"Text", 4, 26, 18, false}, {"CodText", 32, 22, 15, false}, {"ParamText", 54, 22, 15, false}},
                             82);
    {
        // The two quantities at the right, beside the code and the parameters.
        TListItemAppearance &a = RestsListView->ItemAppearance();
        // Places a part by its distance from the right edge. A name with right 120 and width 50
        // covers 120 to 170 from the edge, and a quantity with right 20 and width 100 covers 20 to
        // 120, so they touch without overlapping. StretchRow ends the code and parameter lines at
        // the same 170; change both together.
        auto rest = [&](const char *name, double right, double width, double top) {
            TListItemText *t = a.AddText(QString::fromLatin1(name));
            t->Align = TListItemAlign::Trailing;
            t->TextAlign = TListItemAlign::Trailing;
            t->PlaceOffset = QPointF(-right, top);
            t->Width = width;
            t->Height = 22;
            t->Font = Px(RestsListView->font(), 15);
        };
        // Clear of the scroll bar, which lies over the right edge.
        rest("Rest1NameText", 120, 50, 32);
        rest("Rest1Text", 20, 100, 32);
        rest("Rest2NameText", 120, 50, 54);
        rest("Rest2Text", 20, 100, 54);
        // Marked or not: the goods lists' bottle, right of the name.
        TListItemImage *type = a.AddImage(QStringLiteral("ProductTypeImage"));
        type->Align = TListItemAlign::Trailing;
        type->PlaceOffset = QPointF(-20, 3);
        type->Width = 26;
        type->Height = 26;
    }
    RestsListView->SetImages(KassaImageList(LightLook()));
    layout->addWidget(RestsListView, 1);

    // A change of choice fires toggled twice, once for the button that goes off and once for the
    // one that goes on, and the test of "on" turns that into one load. The test of inDocsUpdate
    // keeps UpdateRestsList from being called again when it checks the matching button itself.
    auto radio = [this](QRadioButton *r, int registr, bool negative) {
        connect(r, &QRadioButton::toggled, this, [this, registr, negative](bool on) {
            if (on && !inDocsUpdate)
                UpdateRestsList(registr, negative, RestsDateEdit->date());
        });
    };
    radio(AllRestsRadioButton, 0, false);
    radio(Regists1RestsRadioButton, 1, false);
    radio(Regists2RestsRadioButton, 2, false);
    radio(MinusRadioButton, 0, true);
    // A newly picked date goes back to the unrestricted view, register 0 and not just the
    // negatives; UpdateRestsList then moves the radio buttons to match. It blocks this signal
    // while it sets the date itself.
    connect(RestsDateEdit, &QDateEdit::dateChanged, this, [this](const QDate &d) { UpdateRestsList(0, false, d); });
    // Runs at each change of the text, so a code typed by hand is tried as a barcode after every
    // keystroke. As soon as the text is recognised it takes the path of received scanner data
    // instead of becoming a filter; anything else, including an empty text, goes to
    // SetRestsFilter.
    connect(RestsFilterEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        QString code = text;
        if (GetBarcodeType(code) != btUnknown)
            onReceiveData(code);
        else
            SetRestsFilter(text);
    });
    connect(UpdateRestsButton, &QPushButton::clicked, this, &TEGAISMainForm::UpdateRestsButtonClick);
    connect(PartyButton, &QPushButton::clicked, this, [this] {
        TEGAISRestsForm::ShowPartyList(EGAIS(), this);
        TakeScanner();
    });
    connect(ClearRestsFilterEditButton, &QPushButton::clicked, RestsFilterEdit, &QLineEdit::clear);
    connect(SerachRestsButton, &QPushButton::clicked, this, [this] {
        // isHidden tells whether the panel itself was hidden, whereas isVisible would also be
        // false while the page around it is not shown. The click has already flipped the checkable
        // button, so its state is set again from the panel's, which a filter may have opened in
        // the meantime.
        const bool show = RestsTypeFilterPanel->isHidden();
        RestsTypeFilterPanel->setVisible(show);
        SerachRestsButton->setChecked(show);
        if (show)
            RestsFilterEdit->setFocus();
        else
            RestsFilterEdit->clear();
    });
    // The same command as the drawer's, under the drawer's right.
    connect(InventButton, &QPushButton::clicked, this, [this] {
        if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
            return;
        }
        TEGAISInventForm::Show(EGAIS(), this);
        TakeScanner();
    });
    connect(AddRestsButton, &QPushButton::clicked, this, [this] { RestsMultiView->setVisible(!RestsMultiView->isVisible()); });
    RestsListView->OnItemClick = [this](QObject *, TListViewItem *item) { RestsItemClick(item); };
    return page;
}

// Has to be built last: at its end it attaches the shared handlers to the lists of the other three
// pages and uses their pointers without a null check. The list on this page gets no FillMore
// handler, since FillDocList makes its rows in one go.
QWidget *TEGAISMainForm::BuildAllDocsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Фильтр"), page));
    AllDocsFilterComboBox = new QComboBox(page);
    AllDocsFilterComboBox->setMinimumHeight(48);
    AllDocsFilterComboBox->addItem(QStringLiteral("Все"), -1);
    for (int type = 0; type < EGAISDocTypeCount; ++type)
        AllDocsFilterComboBox->addItem(QString::fromUtf8(TEGAISDocTypeNames[type]), type);
    // The long type names are cut in the box, so the period and the search fit beside it.
    AllDocsFilterComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AllDocsFilterComboBox->setMinimumContentsLength(8);
    bar->addWidget(AllDocsFilterComboBox, 1);
    PeriodButton = Button(QStringLiteral("Период"), page);
    bar->addWidget(PeriodButton);
    SearchDocsButton = Button(QStringLiteral("Поиск"), page);
    SearchDocsButton->setCheckable(true);
    bar->addWidget(SearchDocsButton);
    layout->addLayout(bar);
    // A row of their own: beside the filter of long type names they would
    // widen the window past the screen.
    auto *files = new QHBoxLayout;
    SaveDocsButton = Button(QStringLiteral("Сохранить в XML"), page);
    files->addWidget(SaveDocsButton);
    LoadXMLButton = Button(QStringLiteral("Загрузить XML"), page);
    files->addWidget(LoadXMLButton);
    files->addStretch(1);
    layout->addLayout(files);
    UpdateAllButton = Button(QStringLiteral("Нет данных. Нажмите чтобы обновить"), page);
    UpdateAllButton->hide();
    layout->addWidget(UpdateAllButton);
    AllDocsListView = MakeList(page, QStringLiteral("AllDocsListView"),
                               {{"Text", 4, 24, 16, false}, {"Detail1Text", 28, 20, 14, false},
                                {"Detail2Text", 48, 20, 14, false}, {"Detail3Text", 68, 20, 14, false}},
                               92);
    layout->addWidget(AllDocsListView, 1);
    connect(AllDocsFilterComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!inStartForm && !inDocsUpdate)
            FillDocList();
    });
    connect(UpdateAllButton, &QPushButton::clicked, this, &TEGAISMainForm::RequestFromUTM);
    connect(SaveDocsButton, &QPushButton::clicked, this, &TEGAISMainForm::SaveDocsButtonClick);
    connect(LoadXMLButton, &QPushButton::clicked, this, &TEGAISMainForm::LoadXMLButtonClick);
    connect(SearchDocsButton, &QPushButton::toggled, AllDocsListView, &TListView::SetSearchVisible);
    connect(PeriodButton, &QPushButton::clicked, this, [this] {
        auto *dialog = new TMyPeriodQuery(QStringLiteral("Введите период фильтра"), false, QDate::currentDate(),
                                          QDate::currentDate(), this, TProc());
        // The callback is stored in the dialog it refers to, so it holds a QPointer, which turns
        // null when the dialog is destroyed. That is also why OKProc is assigned after
        // construction, with an empty TProc passed to the constructor: the pointer does not exist
        // earlier.
        QPointer<TMyPeriodQuery> guard(dialog);
        dialog->OKProc = [this, guard] {
            if (guard)
                ApplyDocsPeriod(guard->FromDateEdit->date(), guard->ToDateEdit->date());
        };
        dialog->ShowMe();
    });
    AllDocsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        // The Tag is a position in DOCList here, not a Cod. It is checked against the current size
        // before use, and a click on no row gives -1 and opens nothing.
        const int i = item ? item->Tag : -1;
        if (i >= 0 && i < int(DOCList->size()))
            TEGAISDocInfoForm::ShowDocInfo(EGAIS(), (*DOCList)[i]->Cod, this);
        TakeScanner();
    };
    // The three long lists make their rows as they come into view.
    for (TListView *list : {TTNListView, OtherDocsListView, RestsListView}) {
        // Painting and scrolling both ask for more rows, so FillMore is called very often and must
        // return quickly when no query is open or the screen is full. Rows added inside it may
        // cause further calls, which m_filling turns away.
        list->OnPainting = [this](QObject *) { FillMore(); };
        list->OnScrollViewChange = [this](QObject *) { FillMore(); };
    }
    for (TListView *list : {TTNListView, OtherDocsListView, RestsListView, AllDocsListView})
        list->OnUpdateObjects = [this, list](QObject *, TListViewItem *item) { StretchRow(list, item); };
    return page;
}

// The day of the last stored reply for register 2, the shop. A date that is invalid or not later
// than the year 1900 counts as none, and today is used. UpdateRestsList and RestsItemClick compare
// against this value to tell the current stock from a past day's.
QDate TEGAISMainForm::StoredShopRestsDay() const
{
    const QDateTime d = Options->GetRestsDate(m_egais->UTM().fsrarID(), 2);
    return d.isValid() && d.date().year() > 1900 ? d.date() : QDate::currentDate();
}

// Clears the lists of all four pages, not just the current one, so rows exist only for the tab
// being shown. The selection is dropped before the rows it refers to are removed. The four pages
// must have been built, as the pointers are not checked.
void TEGAISMainForm::ClearLists()
{
    for (TListView *l : {TTNListView, OtherDocsListView, RestsListView, AllDocsListView}) {
        l->SetItemIndex(-1);
        l->Items().Clear();
        l->SetScrollViewPos(0);
    }
}

// The handlers capture the form, so after this call a list that still paints, scrolls or is
// clicked no longer reaches into it. Unlike ClearLists it accepts lists that were not built.
void TEGAISMainForm::DetachLists()
{
    for (TListView *l : {TTNListView, OtherDocsListView, RestsListView, AllDocsListView}) {
        if (!l)
            continue;
        l->OnPainting = nullptr;
        l->OnScrollViewChange = nullptr;
        l->OnUpdateObjects = nullptr;
        l->OnItemClick = nullptr;
        l->OnPullRefresh = nullptr;
    }
}

// The text lines reach across the list, less a margin for the parts at the right.
void TEGAISMainForm::StretchRow(TListView *List, TListViewItem *Item)
{
    if (!Item)
        return;
    // Width is the list's width less the margin, with a floor of 40 so that a narrow list cannot
    // produce a negative one. At 600 the rests list gets a code line of 430 and a name of 540; at
    // 150 the code line would be -20 and becomes 40. The margin of 60 for the name leaves room for
    // the bottle, which covers 20 to 46 from the right edge.
    const double w = List->LocalRect().width();
    auto stretch = [&](const char *name, double margin) {
        if (auto *d = Item->FindDrawable(QString::fromLatin1(name)))
            d->Width = std::max(40.0, w - margin);
    };
    if (List == TTNListView) {
        stretch("Text", 10);
        for (const char *name : {"Text2", "Text3", "Text4"})
            stretch(name, 20);
    } else if (List == OtherDocsListView) {
        stretch("Text", 10);
        stretch("Detail1Text", 30);
        stretch("Detail2Text", 30);
    } else if (List == RestsListView) {
        stretch("Text", 60);
        stretch("CodText", 170);
        stretch("ParamText", 170);
    } else {
        for (const char *name : {"Text", "Detail1Text", "Detail2Text", "Detail3Text"})
            stretch(name, 20);
    }
}

// Starts the chosen tab afresh: typed input, rows and open queries of the former tab are dropped
// first, so FillMore cannot go on feeding a list that is no longer shown. The rests tab then takes
// its own route through UpdateRestsList and leaves early, the others load through FillDocList.
void TEGAISMainForm::DocTypesTabControlChange()
{
    if (inStartForm)
        return;
    inputText.clear();
    ClearLists();
    DocsQuery.reset();
    OtherDocsQuery.reset();
    RestsQuery.reset();
    QWidget *tab = DocTypesTabControl->currentWidget();
    if (tab == RestsTabItem) {
        UpdateRestsList(0, false, StoredShopRestsDay());
        return;
    }
    if (tab != TTNTabItem) {
        // Signals are blocked because the index change would call FillDocList, and the call below
        // would then load the same documents a second time.
        AllDocsFilterComboBox->blockSignals(true);
        AllDocsFilterComboBox->setCurrentIndex(0);
        AllDocsFilterComboBox->blockSignals(false);
    }
    FillDocList();
    // The keys move in the list shown; a scan typed there still reaches the window.
    (tab == TTNTabItem ? TTNListView : tab == OtherDocTabItem ? OtherDocsListView : AllDocsListView)->setFocus();
}

// Reloads the current document tab from the start. The list of all documents is filled completely
// here, while the other two only get their query opened and first record shown, and FillMore
// carries on from there. A TTN period set by ApplyTTNPeriod ends with this call, so it does not
// outlast a change of status filter, sorting or tab.
void TEGAISMainForm::FillDocList()
{
    if (inDocsUpdate || !m_egais)
        return;
    // While this is set, FillMore returns at once, so a paint during the load cannot read from a
    // half prepared query, and a nested FillDocList does nothing. It has to be cleared on each way
    // out, including the error path, or the lists would stop filling.
    inDocsUpdate = true;
    DocsQuery.reset();
    RestsQuery.reset();
    OtherDocsQuery.reset();
    m_ttnPeriod.reset();
    DOCList->clear();
    MainTabControl->setCurrentWidget(DocListTabItem);
    const QString id = EGAIS().UTM().fsrarID();
    QWidget *tab = DocTypesTabControl->currentWidget();
    ClearLists();
    try {
        if (tab == AllDocsTabItem) {
            // LoadDocs receives DOCList itself, on which ApplyDocsPeriod has set FromDate and
            // ToDate beforehand. This relies on the clear() above removing the documents but
            // leaving those two dates alone.
            EGAIS().LoadDocs(*DOCList, AllDocsFilterComboBox->currentData().toInt(), -1);
            AllDocsListView->BeginUpdate();
            for (int i = 0; i < int(DOCList->size()); ++i) {
                const TEGAISDOC &doc = *(*DOCList)[i];
                QString text = doc.Name() + ' ' + doc.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")) + ' ' + doc.RegID;
                QString detail3;
                if (doc.DocType == 0) {
                    text += ' ' + doc.DocNum + ' ' + doc.DocDate.toString(QStringLiteral("dd-MM-yyyy"));
                    detail3 = doc.RegID;
                } else if (doc.DocType == 6) {
                    detail3 = doc.Comment;
                }
                AddRow(AllDocsListView, {{"Text", text}, {"Detail1Text", doc.Adres + doc.replyId},
                                         {"Detail2Text", doc.Comment}, {"Detail3Text", detail3}})
                    ->Tag = i;
            }
            AllDocsListView->EndUpdate();
        } else if (tab == TTNTabItem) {
            DocsQuery.emplace(EGAIS().DBDataModule().GetTTNDocsQuery(id, 0, TTNFilterComboBox->currentIndex(), QDateTime(),
                                                                     QDateTime(), {}, Options->TTNSortDescending()));
            // The first read decides between the rows and the button offering an update. When it
            // succeeds, the query already stands on record one, so that record must be added here:
            // FillMore calls next() before each row and would skip it.
            UpdateTTNButton->setVisible(!DocsQuery->next());
            if (UpdateTTNButton->isHidden())
                AddTTNRow();
            else
                DocsQuery.reset();
        } else if (tab == OtherDocTabItem) {
            const int type = OtherDocsComboBox->currentData().toInt();
            // The value -1 of the first entry is widened to the whole set of outgoing types; any
            // other value becomes a set of one, so the query has a single form for both cases.
            OtherDocsQuery.emplace(EGAIS().DBDataModule().GetOtherDocsQuery(
                id, type < 0 ? OutgoingDocTypes() : std::vector<int>{type}));
            if (OtherDocsQuery->next())
                AddOtherDocRow();
            else
                OtherDocsQuery.reset();
        }
    } catch (const std::exception &e) {
        // Released before the message is shown, so the lists can be used again once it is up. The
        // return skips FillMore, and documents read before the failure may remain in DOCList.
        inDocsUpdate = false;
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки документов: ") + QString::fromUtf8(e.what()));
        return;
    }
    UpdateAllButton->setVisible(tab == AllDocsTabItem && DOCList->empty());
    inDocsUpdate = false;
    FillMore();
}

// The lazy rows: while the last row's bottom is no more than 10 points below
// the list's visible height, the next record becomes a row. Runs as a list
// paints or scrolls, and once after each load for the first screen.
void TEGAISMainForm::FillMore()
{
    // m_filling stops the recursion that would arise when a new row makes the list paint or scroll
    // and so call back here. inDocsUpdate does the same for loads that have not finished preparing
    // their query.
    if (inDocsUpdate || m_filling)
        return;
    m_filling = true;
    auto near = [](TListView *list) {
        const int count = list->ItemCount();
        // An empty list counts as near its end, which gets the first row made. With a visible
        // height of 400, a last row ending at 405 asks for another, one ending at 500 does not.
        return count == 0 || list->GetItemRect(count - 1).bottom() <= list->LocalRect().height() + 10;
    };
    // Rows made in one update bracket; at its end a set filter hides the
    // rows it does not keep, so the screen may want more.
    auto fill = [&near](TListView *list, std::optional<db::Query> &query, const std::function<void()> &step) {
        // The loop ends because each step either moves the query on or resets it. A step need not
        // add a row: TTN records outside the period and rests that do not pass are read and
        // dropped, so a narrow choice can read far into the result set before the screen is full.
        while (query && near(list)) {
            list->BeginUpdate();
            try {
                while (query && near(list))
                    step();
            } catch (...) {
                // BeginUpdate must be paired even when a read fails, otherwise the list would stay
                // in its update state; the exception then goes on to the handler below.
                list->EndUpdate();
                throw;
            }
            list->EndUpdate();
        }
    };
    try {
        fill(TTNListView, DocsQuery, [this] {
            if (DocsQuery->next())
                AddTTNRow();
            else
                DocsQuery.reset();
        });
        fill(OtherDocsListView, OtherDocsQuery, [this] {
            if (OtherDocsQuery->next())
                AddOtherDocRow();
            else
                OtherDocsQuery.reset();
        });
        // This step has no next() of its own, because AddRestsRow reads ahead and finds the end of
        // its query itself. Adding one as in the two steps above would lose records.
        fill(RestsListView, RestsQuery, [this] { AddRestsRow(); });
    } catch (const std::exception &e) {
        // Painting goes on; what was read stays, the rest is not read.
        DocsQuery.reset();
        OtherDocsQuery.reset();
        RestsQuery.reset();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("EGAISLists"));
        // The message waits for the event loop, since this code can run inside a paint handler,
        // where opening a window would be out of place. With the form as context the call is
        // dropped if the form is destroyed first. Resetting the queries above keeps the next paint
        // from hitting the same error again.
        QTimer::singleShot(0, this, [this, text] {
            UserInteraction(this).Message(QStringLiteral("Ошибка загрузки документов: ") + text);
        });
    }
    m_filling = false;
}

// Turns the record the query stands on into a row; the caller has done the next(). A record
// outside the chosen period gives no row, and the caller's loop simply goes on to the next one.
void TEGAISMainForm::AddTTNRow()
{
    db::Query &q = *DocsQuery;
    if (m_ttnPeriod && !InPeriod(q["TTNDate"].toDateTime(), {m_ttnPeriod->first, m_ttnPeriod->second}))
        return;
    const int status = q["StatusCod"].toInt();
    const int egais = q["EGAISStatusCod"].toInt();
    TListViewItem *item = AddRow(TTNListView,
                        {{"Text", q["TTNNum"].toString() + QStringLiteral(" от ") +
                                      q["TTNDate"].toDateTime().toString(QStringLiteral("dd-MM-yyyy"))},
                         {"Text2", q["ShipperName"].toString() + ' ' + q["INN"].toString() + QStringLiteral(" / ") +
                                       q["KPP"].toString()},
                         {"Text3", QStringLiteral("Сумма: ") + QString::asprintf("%8.2f", q["Summa"].toDouble()) +
                                       QStringLiteral(".   Строк: ") + q["RowCount"].toString() +
                                       QStringLiteral(".   id = ") + q["RegID"].toString()},
                         {"Text4", TTNStatusText(status, egais)}},
                        TTNStatusColor(status, egais));
    item->Tag = q["Cod"].toInt();
}

// One record can give several rows: the document and, below it, a row for each answer found for
// it. The answers are looked up when the document's row is made, so that cost is paid only for
// documents that come into reach of the screen.
void TEGAISMainForm::AddOtherDocRow()
{
    db::Query &q = *OtherDocsQuery;
    const int type = q["DocType"].toInt();
    // A type outside the name table leaves the name empty instead of reading past the array; the
    // row is still shown with its comment, number and codes.
    QString text = type >= 0 && type < EGAISDocTypeCount ? QString::fromUtf8(TEGAISDocTypeNames[type]) : QString();
    const QString comment = q["Comment"].toString();
    if (!comment.isEmpty())
        text += QStringLiteral(". ") + comment;
    QString detail2 = QStringLiteral("  ") + q["RegID"].toString() + QStringLiteral(" / ") + q["replyId"].toString();
    if (!q["TaskID"].toString().isEmpty())
        detail2 += QStringLiteral(" / TaskID: ") + q["TaskID"].toString();
    const int cod = q["Cod"].toInt();
    TListViewItem *item = AddRow(OtherDocsListView,
                        {{"Text", text},
                         {"Detail1Text", q["DocNumber"].toString() + QStringLiteral(" от ") +
                                             q["DocDate"].toDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")) +
                                             QStringLiteral("   ") + q["Adres"].toString()},
                         {"Detail2Text", detail2}});
    item->Tag = cod;

    TEGAISDOCList answers;
    EGAIS().DBDataModule().LoadTicketList(EGAIS().UTM().fsrarID(), cod, answers, q["replyId"].toString(),
                                          q["RegID"].toString());
    for (const auto &answer : answers) {
        const QString date = answer->DocDate.toString(QStringLiteral("dd.MM.yy hh:mm"));
        const QString task = answer->TaskID.isEmpty() ? QString() : QStringLiteral(" / TaskID: ") + answer->TaskID;
        QString line = QStringLiteral("    -  ") + answer->Name();
        quint32 color = WorkplaceBlue;
        QString d1 = QStringLiteral("       ") + date + ' ' + answer->RegID;
        QString d2;
        if (answer->DocType == 6) {
            // The result is read after Parse(), which has to come first. If the object is not a
            // TEGAISTicket the flag stays false, so the row is shown as a refusal in red, not as a
            // confirmation.
            bool positive = false;
            if (auto *ticket = dynamic_cast<TEGAISTicket *>(answer.get())) {
                ticket->Parse();
                positive = ticket->TicketResult;
            }
            line += positive ? QStringLiteral(". Подтверждение") : QStringLiteral(". Отказ");
            // Line breaks are taken out for the single line heading; the third line below repeats
            // the comment as it was stored.
            line += QStringLiteral(". ") + QString(answer->Comment).remove('\n');
            color = positive ? WorkplaceBlue : WorkplaceRed;
            d1 += QStringLiteral("   ") + answer->Adres;
            d2 = QStringLiteral("       ") + answer->Comment + task;
        } else if (answer->DocType == 8) {
            line += QStringLiteral(". ") + answer->Comment;
            color = WorkplaceDefaultColor;
            d1 += task;
        } else if (answer->DocType == 15) {
            line += QStringLiteral(". ") + answer->Comment;
            // Same pattern as for the ticket: without a TEGAISWayBillAct to parse, the row counts
            // as not accepted and appears red with an empty status and note.
            bool accepts = false;
            QString status, note;
            if (auto *act = dynamic_cast<TEGAISWayBillAct *>(answer.get())) {
                act->Parse();
                accepts = act->IsAccept();
                status = act->StatusText();
                note = act->Note;
            }
            color = accepts ? WorkplaceGreen : WorkplaceRed;
            d2 = QStringLiteral("       ") + status + QStringLiteral(" - ") + note + task;
        } else {
            line += QStringLiteral(". ") + answer->Comment;
        }
        TListViewItem *row = AddRow(OtherDocsListView, {{"Text", line}, {"Detail1Text", d1}, {"Detail2Text", d2}}, color);
        // The answer's own Cod, so a click opens the answer and not the document above it. The
        // smaller plain font set next replaces the bold 20 pixel one that the list's appearance
        // gives to "Text".
        row->Tag = answer->Cod;
        // Answers read as lines under their document, not as documents.
        if (auto *t = row->Find<TListItemText>(QStringLiteral("Text")))
            t->Font = Px(OtherDocsListView->font(), 16);
    }
}

// Opens the stock of one day and shows it. Register and sign do not enter the query: they are kept
// in m_restsRegistr and m_restsNegative, and AddRestsRow applies them to each product. The method
// also brings the date, labels and radio buttons in line with its arguments, so callers need not
// set them first.
void TEGAISMainForm::UpdateRestsList(int Registr, bool NegativeOnly, const QDate &Date)
{
    if (!m_egais)
        return;
    // The former value is put back at the end instead of false, so a call made during another load
    // does not release that load's guard. In between, checking a radio button below cannot start a
    // second load.
    const bool was = inDocsUpdate;
    inDocsUpdate = true;
    RestsDateEdit->blockSignals(true);
    RestsDateEdit->setDate(Date);
    RestsDateEdit->blockSignals(false);
    const QString id = EGAIS().UTM().fsrarID();
    QString l1 = QStringLiteral("скл: "), l2 = QStringLiteral("маг: ");
    // For a past day both labels show the day chosen. For the stored day each register shows the
    // time of its own last reply, or a prompt to update when it has none.
    if (Date != StoredShopRestsDay()) {
        l1 += Date.toString(QStringLiteral("dd-MM-yy"));
        l2 += Date.toString(QStringLiteral("dd-MM-yy"));
    } else {
        auto stamp = [&](int n) {
            const QDateTime d = Options->GetRestsDate(id, n);
            return d.isValid() && d.date().year() > 1900 ? d.toString(QStringLiteral("dd-MM-yy HH:mm"))
                                                           : QStringLiteral("Обновите остатки");
        };
        l1 += stamp(1);
        l2 += stamp(2);
    }
    Register1Label->setText(l1);
    Register2Label->setText(l2);
    (NegativeOnly ? MinusRadioButton
                  : Registr == 1 ? Regists1RestsRadioButton
                                 : Registr == 2 ? Regists2RestsRadioButton : AllRestsRadioButton)
        ->setChecked(true);
    m_restsRegistr = Registr;
    m_restsNegative = NegativeOnly;
    m_restsPending = false;
    RestsQuery.reset();
    const QDateTime day = Date.startOfDay();
    // On the stored day each register shows its own last reply: the two
    // replies seldom come on one day. A day picked by hand shows that day.
    const bool stored = Date == StoredShopRestsDay();
    TDBEGAISDataModule &db = EGAIS().DBDataModule();
    // Opens the query and steps onto its first record. The result goes into m_restsPending, which
    // means "the query stands on a record not yet shown"; AddRestsRow depends on that, so the two
    // must not be changed separately.
    auto open = [&] {
        RestsQuery.emplace(stored ? db.GetLastRestsQuery(id, day, true, false) : db.GetRestsQuery(id, day, 0, true, false));
        return RestsQuery->next();
    };
    try {
        m_restsPending = open();
        // An empty result in the unrestricted view makes the rests be loaded for the day and the
        // query opened once more, a single retry. On the stored day each register's own day is
        // loaded too, without repeats: with the shop's reply on the 5th and the warehouse's on the
        // 3rd, days holds the 5th and the 3rd.
        if (!m_restsPending && Registr == 0 && !NegativeOnly) {
            RestsQuery.reset();
            QList<QDate> days{Date};
            if (stored)
                for (int registr : {1, 2})
                    if (const QDateTime d = Options->GetRestsDate(id, registr);
                        d.isValid() && d.date().year() > 1900 && !days.contains(d.date()))
                        days << d.date();
            for (const QDate &d : days)
                db.LoadRestsOnDate(id, d.startOfDay());
            m_restsPending = open();
        }
        if (!m_restsPending)
            RestsQuery.reset();
    } catch (const std::exception &e) {
        RestsQuery.reset();
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки остатков: ") + QString::fromUtf8(e.what()));
    }
    RestsListView->SetItemIndex(-1);
    RestsListView->Items().Clear();
    RestsListView->SetScrollViewPos(0);
    TListViewItem *header = RestsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetData(QStringLiteral("Text"), RestsHeader);
    // The header carries no product: its Tag is -1 and it has no "ProductCod", which
    // RestsItemClick reads as 0 and ignores.
    header->Tag = -1;
    inDocsUpdate = was;
    // The guard must be restored before this call, or FillMore would return at once. The typed
    // filter is applied again afterwards, so it survives a change of day or register and pulls in
    // further rows if it hides those just made.
    FillMore();
    SetRestsFilter(RestsFilterEdit->text());
}

// Joins the records of one product into a single row. It relies on the query delivering equal Cod
// values next to each other, at most one per register. For Cod 7 with 12 in register 1, followed
// by Cod 7 with -3 in register 2, the row shows warehouse 12 and shop -3; a register without a
// record stays 0.
void TEGAISMainForm::AddRestsRow()
{
    if (!m_restsPending) {
        RestsQuery.reset();
        return;
    }
    db::Query &q = *RestsQuery;
    TEGAISProduct product;
    // The product, its Cod and the first quantity are taken before next(), because after it the
    // same query object returns the fields of the following record.
    EGAIS().DBDataModule().LoadQueryProduct(q, product);
    const int cod = q["Cod"].toInt();
    double warehouse = 0, shop = 0;
    (q["Registr"].toInt() == 1 ? warehouse : shop) = q["Quantity"].toDouble();
    // Reading ahead is the way to see whether the second register follows. If the record belongs
    // to another product it is left where it is, and the next call starts from it.
    m_restsPending = q.next();
    if (m_restsPending && q["Cod"].toInt() == cod) {
        (q["Registr"].toInt() == 1 ? warehouse : shop) = q["Quantity"].toDouble();
        m_restsPending = q.next();
    }
    // The choice is made after joining, on the totals of the product. Warehouse 12 and shop -3
    // pass for the warehouse, the shop and the negatives; the negative view looks at the shop
    // quantity alone. The unrestricted view also keeps products with zero in both.
    const bool passes = m_restsNegative ? shop < 0
                        : m_restsRegistr == 1 ? warehouse != 0
                        : m_restsRegistr == 2 ? shop != 0 : true;
    if (passes) {
        TListViewItem *item = AddRow(RestsListView,
                            {{"Text", product.Name() + ' ' + product.Capacity},
                             {"CodText", QStringLiteral("Код: ") + product.AlcCod + QStringLiteral("  ") +
                                             product.Producer.Name()},
                             {"ParamText", QStringLiteral("Крепость: ") + product.AlcVolume +
                                               QStringLiteral(" Код вида АП: ") + product.ProductVCode},
                             {"Rest1NameText", QStringLiteral("скл:")}, {"Rest1Text", Qty(warehouse)},
                             {"Rest2NameText", QStringLiteral("маг:")}, {"Rest2Text", Qty(shop)}},
                            WorkplaceDefaultColor, true);
        item->Tag = cod;
        item->SetData(QStringLiteral("ProductCod"), cod);
        const quint32 rest2 = shop < 0 ? WorkplaceRed : WorkplaceDefaultColor;
        // The stated colour is stored as data beside the drawable's shade, in the way AddRow keeps
        // "TextColor" for the first line.
        item->SetData(QStringLiteral("Rest2Color"), rest2);
        if (auto *t = item->Find<TListItemText>(QStringLiteral("Rest2Text")))
            t->TextColor = Shade(rest2);
        item->SetData(QStringLiteral("ProductTypeImage"), product.isMarked() ? 0 : 1);
    }
    if (!m_restsPending)
        RestsQuery.reset();
}

void TEGAISMainForm::SetRestsFilter(const QString &Text)
{
    const QString filter = Text.trimmed().toLower();
    // Nothing typed and no filter set means nothing to do, so the selection and the scroll
    // position are left alone. An empty text with a filter still set goes on and removes it.
    if (filter.isEmpty() && !RestsListView->Items().Filter())
        return;
    RestsListView->SetItemIndex(-1);
    if (filter.isEmpty()) {
        RestsListView->Items().SetFilter(nullptr);
    } else {
        RestsTypeFilterPanel->show();
        SerachRestsButton->setChecked(true);
        // Both sides are compared in lower case, the typed text having been trimmed and lowered
        // once above. The lambda takes its own copy of the text because the list keeps calling it
        // for rows made later by FillMore.
        RestsListView->Items().SetFilter(
            [filter](const QString &text) { return text == RestsHeader || text.toLower().contains(filter); });
    }
    RestsListView->SetScrollViewPos(0);
    // The rows it keeps may lie further on in the result set.
    FillMore();
}

void TEGAISMainForm::TTNPeriodButtonClick()
{
    auto *dialog = new TMyPeriodQuery(QStringLiteral("Введите период фильтра"), false, QDate::currentDate(),
                                      QDate::currentDate(), this, TProc());
    QPointer<TMyPeriodQuery> guard(dialog);
    dialog->OKProc = [this, guard] {
        if (guard)
            ApplyTTNPeriod(guard->FromDateEdit->date(), guard->ToDateEdit->date());
    };
    dialog->ShowMe();
}

// Sets the period on DOCList and reloads at once; FillDocList then passes the same list to
// LoadDocs. The two days are widened by WholeDaysPeriod, so the time of day does not have to be
// given.
void TEGAISMainForm::ApplyDocsPeriod(const QDate &From, const QDate &To)
{
    const TWorkplacePeriod p = WholeDaysPeriod(From, To);
    DOCList->FromDate = p.From;
    DOCList->ToDate = p.To;
    FillDocList();
}

void TEGAISMainForm::ApplyTTNPeriod(const QDate &From, const QDate &To)
{
    // The period filters the loaded rows by their date; it is no SQL text.
    const TWorkplacePeriod p = WholeDaysPeriod(From, To);
    const QString id = EGAIS().UTM().fsrarID();
    TTNListView->SetItemIndex(-1);
    TTNListView->Items().Clear();
    TTNListView->SetScrollViewPos(0);
    // Opened again from the start, because records already read by the former query cannot be
    // reached again. No next() follows here: FillMore makes the first one. The period has to be
    // set before that call, since AddTTNRow checks it for each record.
    DocsQuery.emplace(EGAIS().DBDataModule().GetTTNDocsQuery(id, 0, TTNFilterComboBox->currentIndex(), QDateTime(),
                                                             QDateTime(), {}, Options->TTNSortDescending()));
    m_ttnPeriod = std::make_pair(p.From, p.To);
    FillMore();
}

// Opens the operations for one product, provided that the user may change stock and the list shows
// the stored day. A missing right ends the click silently, while a wrong day is answered with the
// date to switch to.
void TEGAISMainForm::RestsItemClick(TListViewItem *Item)
{
    const int cod = Item ? Item->Data(QStringLiteral("ProductCod")).toInt() : 0;
    if (cod <= 0)
        return;
    if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS))
        return;
    const QDate stored = StoredShopRestsDay();
    if (RestsDateEdit->date() != stored) {
        UserInteraction(this).Message(QStringLiteral("Смените дату остатков на ") + stored.toString(QStringLiteral("dd-MM-yyyy")) +
                                  QStringLiteral(" для операций с остатками"));
        return;
    }
    TEGAISRestsForm::ShowRests(EGAIS(), cod, this);
    TakeScanner();
}

void TEGAISMainForm::OtherDocsItemClick(TListViewItem *Item)
{
    // Document and answer rows both carry a positive Cod, so either opens its details; a click on
    // no row gives 0 and opens nothing.
    const int cod = Item ? Item->Tag : 0;
    if (cod > 0)
        TEGAISDocInfoForm::ShowDocInfo(EGAIS(), cod, this);
    TakeScanner();
}
