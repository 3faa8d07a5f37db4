/*
 * Shows one waybill as a stack of pages (main data, rows, one row, its marks, the answer to EGAIS,
 * the history) and lets the user check it against the goods received. ShowTTNInfo loads the
 * document into fTTN; fRow and the scan checker m_check then point into it, so they are cleared
 * before it is replaced. Scans go through onReceiveData to m_check, whose result showScanResult
 * turns into a panel, a refresh of the open page and a dialog. Row edits change the row in memory
 * and reach the database through saveRow. FrameKeyDown leads back page by page towards the main
 * one.
 */
#include "egais/workplace/ui/egaisttnframe.h"

#include "core/ui/modalloop.h"
#include "core/ui/scanburst.h"
#include "core/ui/widgetuserinteraction.h"
#include "egais/workplace/ui/egaischeckmarkinfoform.h"
#include "egais/workplace/ui/egaisdocinfoform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/uihooks.h"
#include "core/ui/waitframe.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/workplacelist.h"
#include "egais/workplace/workplacetexts.h"
#include "core/ui/valuelabel.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// "0.###"-style: at most that many decimals, trailing zeros dropped.
QString fmt(double v, int decimals)
{
    // QString::number writes a point whatever the system locale is, so the search for '.' below
    // holds on a Russian system too.
    QString s = QString::number(v, 'f', decimals);
    // Trailing zeros and a bare point go (the rows list formats dozens per scan).
    if (s.contains(QLatin1Char('.'))) {
        // With three decimals 12.5 comes as "12.500" and is cut to "12.5"; 10 comes as "10.000",
        // loses its zeros and then the point, and gives "10". The test for a point above keeps the
        // zeros of a whole number: without it "100" formatted with no decimals would shrink to
        // "1".
        qsizetype end = s.size();
        while (end > 0 && s.at(end - 1) == u'0')
            --end;
        if (end > 0 && s.at(end - 1) == u'.')
            --end;
        s.truncate(end);
    }
    return s;
}
QString money(const Currency &c)
{
    // Trailing zeros go here as well: 150.00 reads "150 руб." and 99.50 reads "99.5 руб.".
    return fmt(c.toDouble(), 2) + QStringLiteral(" руб.");
}

QPushButton *button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A touch-friendly minimum that a caller may raise afterwards, as buildMainPage does for
    // ContentListBoxItem.
    b->setMinimumHeight(48);
    return b;
}
// The page's texts are the waybill's values (names, addresses, codes): they break anywhere.
QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new TValueLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}
QLabel *header(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold; padding-top: 6px;"));
    return l;
}
QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setMinimumHeight(48);
    return e;
}
// Builds a scrolling page and hands its inner widget back through content, where the caller puts
// its layout. The area has no parent yet: it gets its owner when the caller adds it to
// TTNTabControl.
QScrollArea *scrollPage(QWidget *&content, const char *name)
{
    auto *area = new QScrollArea;
    area->setObjectName(QString::fromLatin1(name));
    // The inner widget follows the width of the area, so long values wrap instead of stretching
    // the page sideways.
    area->setWidgetResizable(true);
    content = new QWidget;
    area->setWidget(content);
    return area;
}

QString unitOf(const TEGAISRow &row)
{
    return row.Product.MeasureUnit();
}

// Looks a product up in the till's register by its alcohol code. The answer is in found, not in
// the returned text: a registered product with an empty name would otherwise look like a missing
// one.
QString kassaProductName(const QString &alcCode, bool &found)
{
    found = false;
    // With no register open, or with a row that has no code, the product counts as not found and
    // no query is made.
    if (!DBKassaDataModule || alcCode.isEmpty())
        return QString();
    TProduct product;
    found = DBKassaDataModule->FindByAPCode(alcCode, product);
    return found ? product.Name() : QString();
}

} // namespace

// Returns a reference to one function shared by the whole program, so assigning through it
// replaces what later calls open. By default it opens the mark information form as a modal window.
std::function<void(QWidget *)> &TEGAISTTNFrame::CheckMarkInfoOpener()
{
    static std::function<void(QWidget *)> opener = [](QWidget *Owner) {
        auto *form = new TEGAISCheckMarkInfoForm(Owner);
        // The form frees itself when closed. The window flag is needed because a widget created
        // with an owner would otherwise be drawn inside that owner.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowFlag(Qt::Window);
        RunModal(form);
    };
    return opener;
}

// Turns a field name into the item data role under which the lists keep that field. The role is
// Qt::UserRole + 1 plus the position of the name, so "Tag" gives UserRole + 1 and "Index", at
// position 15, gives UserRole + 16. The rows, history and marks lists share this table. An unknown
// name gives -1, which is no usable role, so a new field has to be added here first.
int TEGAISTTNFrame::ItemRole(const QString &Name)
{
    static const QStringList names{"Tag", "NameText", "Detail1Text", "Detail2Text", "QuantityText", "QuantityColor",
                                   "MarksText", "MarksColor", "StatusImage", "KassaProductText", "KassaProductColor",
                                   "Text", "DetailText1", "DetailText2", "DetailText3", "Index", "Image", "DeleteImage",
                                   "Header"};
    const int i = names.indexOf(Name);
    return i < 0 ? -1 : Qt::UserRole + 1 + i;
}

// Builds the bar and the pages once; they stay empty until ShowTTNInfo. aEGAIS must not be null,
// since the constructor itself asks it for the UTM state through TTNTabControlChange. The checker
// receives two callbacks: one saves a row it has changed, the other finds the alcohol code that
// belongs to a mark.
TEGAISTTNFrame::TEGAISTTNFrame(TEGAIS *aEGAIS, QWidget *AOwner)
    : QWidget(AOwner), m_egais(aEGAIS),
      m_check([this](TEGAISRow &r) { saveRow(r); }, [this](const QString &m) { return m_egais->GetAPCodFromAM(m); })
{
    setObjectName(QStringLiteral("TTNInfoFrame"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("TTNPanel"));
    auto *bar = new QHBoxLayout(top);
    auto *numbers = new QVBoxLayout;
    NumLabel = label(QString(), top, "NumLabel");
    NumLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    DateLabel = label(QString(), top, "DateLabel");
    numbers->addWidget(NumLabel);
    numbers->addWidget(DateLabel);
    bar->addLayout(numbers, 1);
    CheckMarksButton = button(QStringLiteral("Проверка марок"), top, "CheckMarksButton");
    bar->addWidget(CheckMarksButton);
    // A separate container for the three document buttons, so that TTNTabControlChange can show or
    // hide them in one call.
    TTNButtonsLayout = new QWidget(top);
    auto *sendBar = new QHBoxLayout(TTNButtonsLayout);
    sendBar->setContentsMargins(0, 0, 0, 0);
    SendEgaisButton = button(QStringLiteral("Подтвердить-отклонить в ЕГАИС"), TTNButtonsLayout, "SendEgaisButton");
    RefreshMarksButton = button(QStringLiteral("⟳"), TTNButtonsLayout, "RefreshMarksButton");
    RefreshMarksButton->setToolTip(QStringLiteral("Восстановить марки из документа"));
    RefreshMarksButton->setMinimumWidth(48);
    DeleteButton = button(QStringLiteral("✕"), TTNButtonsLayout, "DeleteButton");
    DeleteButton->setToolTip(QStringLiteral("Удалить документ"));
    DeleteButton->setMinimumWidth(48);
    sendBar->addWidget(SendEgaisButton);
    sendBar->addWidget(RefreshMarksButton);
    sendBar->addWidget(DeleteButton);
    bar->addWidget(TTNButtonsLayout);
    DocInfoButton = button(QStringLiteral("Инфо"), top, "DocInfoButton");
    VKButton = button(QStringLiteral("ВК"), top, "VKButton");
    bar->addWidget(DocInfoButton);
    bar->addWidget(VKButton);
    layout->addWidget(top);

    TTNTabControl = new QStackedWidget(this);
    TTNTabControl->setObjectName(QStringLiteral("TTNTabControl"));
    layout->addWidget(TTNTabControl, 1);
    // The main page is added first and so becomes the current one. Elsewhere pages are told apart
    // by pointer, not by index, so the order of the others carries no meaning.
    buildMainPage();
    buildRowsPage();
    buildRowPage();
    buildAnswerPage();
    buildHistoryPage();
    buildMarksPage();
    // Has to follow buildRowPage, which creates this button.
    AddKassaProductButton->setVisible(Options->CanAddNewProduct());

    connect(TTNTabControl, &QStackedWidget::currentChanged, this, [this] { TTNTabControlChange(); });
    connect(CheckMarksButton, &QPushButton::clicked, this, &TEGAISTTNFrame::CheckMarksButtonClick);
    connect(SendEgaisButton, &QPushButton::clicked, this, &TEGAISTTNFrame::SendEgaisButtonClick);
    connect(RefreshMarksButton, &QPushButton::clicked, this, &TEGAISTTNFrame::RefreshMarksButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TEGAISTTNFrame::DeleteButtonClick);
    connect(DocInfoButton, &QPushButton::clicked, this, &TEGAISTTNFrame::DocInfoButtonClick);
    // The program's on-screen keyboard, for no form in particular.
    connect(VKButton, &QPushButton::clicked, this, [] { ShowVirtualKeyboard(nullptr); });
    // The stack chose its first page while the pages were being added, before currentChanged was
    // connected, so the visibility of the buttons is set once by hand.
    TTNTabControlChange();
    // A scan reaches the check wherever the keyboard is on the waybill; a
    // word typed by hand into "Поиск" stays a search.
    new TScanBurst(this, [this](const QString &code) { onReceiveData(code); });
}

TEGAISTTNFrame::~TEGAISTTNFrame() = default;

// Builds the page of the waybill as a whole: number, supplier, totals, status, actions and
// addresses. ShowMainInfo fills the values.
void TEGAISTTNFrame::buildMainPage()
{
    QWidget *c = nullptr;
    MainTabItem = scrollPage(c, "MainTabItem");
    MainTabItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *v = new QVBoxLayout(c);
    v->addWidget(header(QStringLiteral("Данные накладной:"), c));
    // A flat button dressed as a label, because a tap on it copies the waybill's number.
    TTNIdLabel = button(QString(), c, "TTNIdLabel");
    TTNIdLabel->setFlat(true);
    TTNIdLabel->setCursor(Qt::PointingHandCursor);
    TTNIdLabel->setStyleSheet(QStringLiteral("text-align: left;"));
    v->addWidget(TTNIdLabel);
    v->addWidget(header(QStringLiteral("Поставщик:"), c));
    ShipperLabel = label(QString(), c, "ShipperLabel");
    ContragentDataEdit = readOnly(c, "ContragentDataEdit");
    v->addWidget(ShipperLabel);
    v->addWidget(ContragentDataEdit);
    v->addWidget(header(QStringLiteral("Товар (нажмите, чтобы перейти к строкам)"), c));
    auto *content = new QWidget(c);
    auto *grid = new QGridLayout(content);
    ContentListBoxItem = button(QString(), content, "ContentListBoxItem");
    ContentListBoxItem->setFlat(true);
    // The whole block is the tap target; the labels lie over it.
    ContentListBoxItem->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    ContentListBoxItem->setMinimumHeight(96);
    RowsCountLabel = label(QString(), content, "RowsCountLabel");
    SummaLabel = label(QString(), content, "SummaLabel");
    HasChangesLabel = label(QString(), content, "HasChangesLabel");
    // The button covers the three rows and three columns of the grid, and the labels are put into
    // the same cells. It was created before them, so it lies underneath and they stay readable.
    grid->addWidget(ContentListBoxItem, 0, 0, 3, 3);
    grid->addWidget(label(QStringLiteral("Строк:"), content), 0, 0);
    grid->addWidget(RowsCountLabel, 0, 1);
    grid->addWidget(label(QStringLiteral("Сумма:"), content), 1, 0);
    grid->addWidget(SummaLabel, 1, 1);
    grid->addWidget(label(QStringLiteral("Расхождения:"), content), 2, 0);
    grid->addWidget(HasChangesLabel, 2, 1);
    // The labels lie above the button and would take the taps meant for it; with this attribute
    // the mouse events pass through to it. The loop must run after the last label has been added
    // to the block.
    for (QLabel *l : content->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created after the button it overlaps, so it lies on top in the third column. Both lead to
    // the same slot.
    ToRowsCornerButton = button(QStringLiteral("Перейти к строкам"), content, "ToRowsCornerButton");
    grid->addWidget(ToRowsCornerButton, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    v->addWidget(content);
    v->addWidget(header(QStringLiteral("Статус документа (нажмите, чтобы просмотреть историю статуса)"), c));
    StatusLabel = label(QString(), c, "StatusLabel");
    v->addWidget(StatusLabel);
    auto *buttons = new QGridLayout;
    TTNHistoryButton = button(QStringLiteral("История актов подтверждения"), c, "TTNHistoryButton");
    FinishButton = button(QStringLiteral("Накладная уже подтверждена"), c, "FinishButton");
    SendRepealButton = button(QStringLiteral("Отмена акта подтверждения"), c, "SendRepealButton");
    TransferToShopButton = button(QStringLiteral("Переместить в магазин"), c, "TransferToShopButton");
    TransferToSkladButton = button(QStringLiteral("Вернуть на склад"), c, "TransferToSkladButton");
    CreateDocButton = button(QStringLiteral("Переслать накладную"), c, "CreateDocButton");
    // Six in a row do not fit 1024 px with their words, nor three a window
    // of a fresh installation's width: three rows of two, each word shown.
    const QList<QPushButton *> row{TTNHistoryButton, FinishButton, SendRepealButton, TransferToShopButton,
                                   TransferToSkladButton, CreateDocButton};
    for (int i = 0; i < row.size(); ++i) {
        row[i]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row[i]->setStyleSheet(QStringLiteral("padding: 0 4px;"));
        // Two buttons to a line: index 2 goes to row 1, column 0, and index 3 to row 1, column 1.
        buttons->addWidget(row[i], i / 2, i % 2);
    }
    v->addLayout(buttons);
    v->addWidget(header(QStringLiteral("Адреса доставки"), c));
    LoadPointLabel = label(QString(), c, "LoadPointLabel");
    UnLoadPointLabel = label(QString(), c, "UnLoadPointLabel");
    TransportLabel = label(QString(), c, "TransportLabel");
    v->addWidget(LoadPointLabel);
    v->addWidget(UnLoadPointLabel);
    v->addWidget(TransportLabel);
    v->addStretch(1);
    TTNTabControl->addWidget(MainTabItem);

    connect(TTNIdLabel, &QPushButton::clicked, this, &TEGAISTTNFrame::TTNIdLabelClick);
    connect(ContentListBoxItem, &QPushButton::clicked, this, &TEGAISTTNFrame::ContentListBoxItemClick);
    connect(ToRowsCornerButton, &QPushButton::clicked, this, &TEGAISTTNFrame::ContentListBoxItemClick);
    connect(TTNHistoryButton, &QPushButton::clicked, this, &TEGAISTTNFrame::TTNHistoryButtonClick);
    connect(FinishButton, &QPushButton::clicked, this, &TEGAISTTNFrame::FinishButtonClick);
    connect(SendRepealButton, &QPushButton::clicked, this, &TEGAISTTNFrame::SendRepealButtonClick);
    connect(TransferToShopButton, &QPushButton::clicked, this, &TEGAISTTNFrame::TransferToShopButtonClick);
    connect(TransferToSkladButton, &QPushButton::clicked, this, &TEGAISTTNFrame::TransferToSkladButtonClick);
    connect(CreateDocButton, &QPushButton::clicked, this, &TEGAISTTNFrame::CreateDocButtonClick);
}

// Builds the list of the waybill's rows with its search field. ShowRows fills the list, and a tap
// on an item opens the page of that row.
void TEGAISTTNFrame::buildRowsPage()
{
    RowsTabItem = new QWidget;
    RowsTabItem->setObjectName(QStringLiteral("RowsTabItem"));
    auto *v = new QVBoxLayout(RowsTabItem);
    auto *search = new QLineEdit(RowsTabItem);
    search->setObjectName(QStringLiteral("RowsSearchEdit"));
    search->setPlaceholderText(QStringLiteral("Поиск"));
    search->setMinimumHeight(48);
    // Rows differ in their lines (marks, a product not in the register, a
    // name that wraps): each takes its own height, so none is cut; the
    // list's delegate keeps the heights of the lines it laid out.
    TTNRowsListView = workplacelist::MakeList(RowsTabItem, QStringLiteral("TTNRowsListView"));
    TTNRowsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    TTNRowsListView->setResizeMode(QListView::Adjust);
    v->addWidget(search);
    v->addWidget(TTNRowsListView, 1);
    TTNTabControl->addWidget(RowsTabItem);
    connect(TTNRowsListView, &QListWidget::itemClicked, this, &TEGAISTTNFrame::TTNRowsListViewItemClick);
    // Item 0 is the heading and stays visible, so the loop starts at 1. The match runs over the
    // whole text of an item, so a row can be found by name, code, price or by its product at the
    // till. An empty search is contained in any text and shows the rows again.
    connect(search, &QLineEdit::textChanged, this, [this](const QString &text) {
        for (int i = 1; i < TTNRowsListView->count(); ++i)
            TTNRowsListView->item(i)->setHidden(!TTNRowsListView->item(i)->text().contains(text, Qt::CaseInsensitive));
    });
}

// Builds the page of one row: quantity, marks, product, producer and certificates. Both ways of
// giving the actual quantity, the typed field and the label counted from marks, are created here;
// ShowRowInfo decides which of them is visible.
void TEGAISTTNFrame::buildRowPage()
{
    QWidget *c = nullptr;
    RowInfoTabItem = scrollPage(c, "RowInfoTabItem");
    auto *v = new QVBoxLayout(c);
    RowInfoListBoxGroupHeader = header(QStringLiteral("Информация о строке (считайте штрихкод для создания товара на кассе)"), c);
    v->addWidget(RowInfoListBoxGroupHeader);
    auto *q = new QGridLayout;
    QuantityLabel = label(QString(), c, "QuantityLabel");
    q->addWidget(label(QStringLiteral("Количество:"), c), 0, 0);
    q->addWidget(QuantityLabel, 0, 1, 1, 4);
    q->addWidget(label(QStringLiteral("Количество фактическое:"), c), 1, 0);
    Button1 = button(QStringLiteral("−"), c, "Button1");
    RealQuantityEdit = new QLineEdit(c);
    RealQuantityEdit->setObjectName(QStringLiteral("RealQuantityEdit"));
    RealQuantityEdit->setAlignment(Qt::AlignCenter);
    RealQuantityEdit->setMinimumHeight(48);
    // Only a hint to the on-screen keyboard. It does not keep letters out, so the text is still
    // checked when it is read.
    RealQuantityEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    Button2 = button(QStringLiteral("+"), c, "Button2");
    SetRealQuantityButton = button(QStringLiteral("ВК"), c, "SetRealQuantityButton");
    RealQuantityLabel = label(QString(), c, "RealQuantityLabel");
    auto *edit = new QHBoxLayout;
    edit->addWidget(Button1);
    edit->addWidget(RealQuantityEdit, 1);
    edit->addWidget(Button2);
    edit->addWidget(SetRealQuantityButton);
    edit->addWidget(RealQuantityLabel, 1);
    q->addLayout(edit, 1, 1, 1, 4);
    SaveQuantityButton = button(QStringLiteral("Сохранить и подтвердить количество"), c, "SaveQuantityButton");
    q->addWidget(SaveQuantityButton, 2, 1, 1, 4);
    RowPriceLabel = label(QString(), c, "RowPriceLabel");
    RowSummaLabel = label(QString(), c, "RowSummaLabel");
    q->addWidget(label(QStringLiteral("Цена:"), c), 3, 0);
    q->addWidget(RowPriceLabel, 3, 1, 1, 4);
    q->addWidget(label(QStringLiteral("Сумма:"), c), 4, 0);
    q->addWidget(RowSummaLabel, 4, 1, 1, 4);
    q->setColumnStretch(1, 1);
    v->addLayout(q);
    // Kept as a widget rather than a bare layout, so that ShowRowInfo can hide the whole marks
    // line for goods without marks.
    MarksListBoxItem = new QWidget(c);
    auto *marks = new QHBoxLayout(MarksListBoxItem);
    marks->setContentsMargins(0, 0, 0, 0);
    MarksLabel = button(QString(), MarksListBoxItem, "MarksLabel");
    MarksLabel->setFlat(true);
    auto *showMarks = button(QStringLiteral("Марки"), MarksListBoxItem, "ShowMarksButton");
    marks->addWidget(MarksLabel, 1);
    marks->addWidget(showMarks);
    v->addWidget(MarksListBoxItem);
    v->addWidget(header(QStringLiteral("Информация о товаре"), c));
    GoodsNameLabel = label(QString(), c, "GoodsNameLabel");
    v->addWidget(GoodsNameLabel);
    auto *goods = new QGridLayout;
    GoodsTaraLabel = label(QString(), c, "GoodsTaraLabel");
    GoodsAlcLabel = label(QString(), c, "GoodsAlcLabel");
    GoodsApEdit = readOnly(c, "GoodsApEdit");
    goods->addWidget(label(QStringLiteral("Объем тары:"), c), 0, 0);
    goods->addWidget(GoodsTaraLabel, 0, 1);
    goods->addWidget(label(QStringLiteral("Крепость:"), c), 1, 0);
    goods->addWidget(GoodsAlcLabel, 1, 1);
    goods->addWidget(label(QStringLiteral("Код АП:"), c), 2, 0);
    goods->addWidget(GoodsApEdit, 2, 1);
    auto *callout = new QWidget(c);
    callout->setObjectName(QStringLiteral("KassaProductCalloutPanel"));
    auto *cv = new QVBoxLayout(callout);
    KassaProductNameLabel = label(QString(), callout, "KassaProductNameLabel");
    AddKassaProductButton = button(QStringLiteral("В справочник кассы"), callout, "AddKassaProductButton");
    cv->addWidget(KassaProductNameLabel);
    cv->addWidget(AddKassaProductButton);
    goods->addWidget(callout, 0, 2, 3, 1);
    goods->setColumnStretch(1, 1);
    goods->setColumnStretch(2, 1);
    v->addLayout(goods);
    v->addWidget(header(QStringLiteral("Производитель"), c));
    ProducerNameLabel = label(QString(), c, "ProducerNameLabel");
    ProducerRegIDLabel = label(QString(), c, "ProducerRegIDLabel");
    v->addWidget(ProducerNameLabel);
    v->addWidget(ProducerRegIDLabel);
    v->addWidget(header(QStringLiteral("Данные справок"), c));
    auto *forms = new QGridLayout;
    FormAEdit = readOnly(c, "FormAEdit");
    RequestFormAButton = button(QStringLiteral("Запросить справку 1"), c, "RequestFormAButton");
    FormBEdit = readOnly(c, "FormBEdit");
    forms->addWidget(label(QStringLiteral("№ справки А:"), c), 0, 0);
    forms->addWidget(FormAEdit, 0, 1);
    forms->addWidget(RequestFormAButton, 0, 2);
    forms->addWidget(label(QStringLiteral("№ справки Б:"), c), 1, 0);
    forms->addWidget(FormBEdit, 1, 1);
    forms->setColumnStretch(1, 1);
    v->addLayout(forms);
    // The stretch takes up the spare height and pushes the button that follows to the bottom of
    // the page.
    v->addStretch(1);
    ActWriteOffButton = button(QStringLiteral("Списать, вернуть, продать товар по строке"), c, "ActWriteOffButton");
    v->addWidget(ActWriteOffButton);
    TTNTabControl->addWidget(RowInfoTabItem);

    connect(Button1, &QPushButton::clicked, this, &TEGAISTTNFrame::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TEGAISTTNFrame::Button2Click);
    // Judged when typing ends, so that "-" or "1" on the way to "12" is not clamped.
    connect(RealQuantityEdit, &QLineEdit::editingFinished, this, &TEGAISTTNFrame::RealQuantityEditChange);
    connect(SetRealQuantityButton, &QPushButton::clicked, this, &TEGAISTTNFrame::SetRealQuantityButtonClick);
    connect(SaveQuantityButton, &QPushButton::clicked, this, &TEGAISTTNFrame::SaveQuantityButtonClick);
    connect(MarksLabel, &QPushButton::clicked, this, &TEGAISTTNFrame::ShowMarksButtonClick);
    connect(showMarks, &QPushButton::clicked, this, &TEGAISTTNFrame::ShowMarksButtonClick);
    connect(AddKassaProductButton, &QPushButton::clicked, this, &TEGAISTTNFrame::AddKassaProductButtonClick);
    connect(RequestFormAButton, &QPushButton::clicked, this, &TEGAISTTNFrame::RequestFormAButtonClick);
    connect(ActWriteOffButton, &QPushButton::clicked, this, &TEGAISTTNFrame::ActWriteOffButtonClick);
}

// Builds the page where the user accepts or refuses the waybill and adds a comment.
void TEGAISTTNFrame::buildAnswerPage()
{
    EGAISTabItem = new QWidget;
    EGAISTabItem->setObjectName(QStringLiteral("EGAISTabItem"));
    auto *v = new QVBoxLayout(EGAISTabItem);
    v->addWidget(header(QStringLiteral("Подтвердить или отклонить?"), EGAISTabItem));
    OkRadioButton = new QRadioButton(QStringLiteral("Я подтверждаю поступление"), EGAISTabItem);
    OkRadioButton->setObjectName(QStringLiteral("OkRadioButton"));
    SetTextTone(OkRadioButton, TTextTone::Success);
    OkRadioButton->setMinimumHeight(48);
    CancelRadioButton = new QRadioButton(QStringLiteral("Я отказываюсь от поступления в полном объеме"), EGAISTabItem);
    CancelRadioButton->setObjectName(QStringLiteral("CancelRadioButton"));
    SetTextTone(CancelRadioButton, TTextTone::Refusal);
    CancelRadioButton->setMinimumHeight(48);
    v->addWidget(OkRadioButton);
    v->addWidget(CancelRadioButton);
    v->addWidget(header(QStringLiteral("Ваш комментарий"), EGAISTabItem));
    MessageMemo = new QPlainTextEdit(EGAISTabItem);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    v->addWidget(MessageMemo, 1);
    SendButton = button(QStringLiteral("Отправить"), EGAISTabItem, "SendButton");
    SendButton->setMinimumWidth(240);
    v->addWidget(SendButton, 0, Qt::AlignHCenter);
    TTNTabControl->addWidget(EGAISTabItem);
    // Radio buttons under one parent exclude each other, so moving the choice from one to the
    // other emits toggled from both, and the shared slot runs twice.
    connect(OkRadioButton, &QRadioButton::toggled, this, &TEGAISTTNFrame::OkRadioButtonChange);
    connect(CancelRadioButton, &QRadioButton::toggled, this, &TEGAISTTNFrame::OkRadioButtonChange);
    connect(SendButton, &QPushButton::clicked, this, &TEGAISTTNFrame::SendButtonClick);
}

void TEGAISTTNFrame::buildHistoryPage()
{
    EGAISINfoTabItem = new QWidget;
    EGAISINfoTabItem->setObjectName(QStringLiteral("EGAISINfoTabItem"));
    auto *v = new QVBoxLayout(EGAISINfoTabItem);
    EGAISInfoListView = new QListWidget(EGAISINfoTabItem);
    EGAISInfoListView->setObjectName(QStringLiteral("EGAISInfoListView"));
    EGAISInfoListView->setWordWrap(true);
    v->addWidget(EGAISInfoListView);
    TTNTabControl->addWidget(EGAISINfoTabItem);
    connect(EGAISInfoListView, &QListWidget::itemClicked, this, &TEGAISTTNFrame::EGAISInfoListViewItemClick);
}

// Builds the page with the marks of the current row. A tap on a mark copies it into MarkCopyEdit,
// and a tap on its delete image removes it.
void TEGAISTTNFrame::buildMarksPage()
{
    MarksTabItem = new QWidget;
    MarksTabItem->setObjectName(QStringLiteral("MarksTabItem"));
    auto *v = new QVBoxLayout(MarksTabItem);
    MarksInfoLabel = label(QStringLiteral("Считывайте марки с продукции с помощью сканера"), MarksTabItem, "MarksInfoLabel");
    MarkListView = new QListWidget(MarksTabItem);
    MarkListView->setObjectName(QStringLiteral("MarkListView"));
    MarkListView->setWordWrap(true);
    // The delete image sits at the right end of a mark's item.
    workplacelist::OnItemTap(MarkListView, [this](QListWidgetItem *item, bool onDeleteImage) {
        MarkListViewItemClick(item, onDeleteImage);
    });
    MarkCopyEdit = readOnly(MarksTabItem, "MarkCopyEdit");
    // The search box is tied to the list and so is made after it; the layout below still puts it
    // above the list.
    MarkSearchBox = workplacelist::AddSearchBox(MarkListView, MarksTabItem);
    MarkSearchBox->setObjectName(QStringLiteral("MarkSearchBox"));
    v->addWidget(MarksInfoLabel);
    v->addWidget(MarkSearchBox);
    v->addWidget(MarkListView, 1);
    v->addWidget(MarkCopyEdit);
    TTNTabControl->addWidget(MarksTabItem);
}

// Keys that FrameKeyDown does not take go on to QWidget, which leaves them to the parent. This is
// how Escape on the main page reaches the window and closes the waybill view.
void TEGAISTTNFrame::keyPressEvent(QKeyEvent *event)
{
    if (FrameKeyDown(KeyCodeFromQt(event->key()))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Translates the visible page into the value the scan checker works with, since the same code can
// mean different things on different pages. A page that matches none of the comparisons counts as
// the main one.
TTTNPage TEGAISTTNFrame::activePage() const
{
    QWidget *page = TTNTabControl->currentWidget();
    if (page == RowsTabItem)
        return TTTNPage::Rows;
    if (page == RowInfoTabItem)
        return TTTNPage::Row;
    if (page == MarksTabItem)
        return TTTNPage::Marks;
    if (page == EGAISTabItem)
        return TTTNPage::Answer;
    if (page == EGAISINfoTabItem)
        return TTTNPage::History;
    return TTTNPage::Main;
}

// ---- loading and showing

void TEGAISTTNFrame::ShowTTNInfo(int TTNCod, std::function<void()> OnCloseFrame)
{
    // The order matters: m_check and fRow point into the current waybill, so both are cleared
    // before fTTN frees it. If loading then fails, the frame is left without a waybill, a state
    // the handlers test for.
    fonCloseFrame = std::move(OnCloseFrame);
    m_check.SetTTN(nullptr);
    fRow = nullptr;
    fTTN.reset();
    TEGAISDOCPtr doc;
    // A document that loads but is not a waybill is refused in the same way as one that cannot be
    // loaded.
    if (!m_egais->DBDataModule().LoadTTNDoc(TTNCod, doc) || !dynamic_cast<TEGAISTTN *>(doc.get())) {
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки накладной № ") + QString::number(TTNCod));
        return;
    }
    // The dynamic_cast above has proved the type, so a static cast is enough. Ownership passes
    // from the general document pointer to fTTN.
    fTTN.reset(static_cast<TEGAISTTN *>(doc.release()));
    // The document is parsed first and the actual quantities are filled in next, so the checker
    // receives rows that are ready for counting.
    fTTN->Parse();
    fTTN->FillRowsRealQuantity();
    m_check.SetTTN(fTTN.get());
    if (CheckMarkFrame)
        CheckMarkFrame->TTN = fTTN.get();
    ShowMainInfo();
    // Called directly because setCurrentWidget emits no signal when the main page is already the
    // current one, while the online state may have changed since the last waybill.
    TTNTabControlChange();
}

// Switches to the main page and writes the waybill's values into it. FrameKeyDown also calls it on
// the way back from the rows, so that the totals and the note on discrepancies reflect the checks
// just made.
void TEGAISTTNFrame::ShowMainInfo()
{
    TTNTabControl->setCurrentWidget(MainTabItem);
    if (!fTTN)
        return;
    SendEgaisButton->setEnabled(!m_egais->UTM().Ofline);
    NumLabel->setText(QStringLiteral("№ ") + fTTN->DocNum);
    DateLabel->setText(QLocale(QLocale::Russian).toString(fTTN->DocDate.date(), QStringLiteral("dd-MMMM-yyyy")));
    TTNIdLabel->setText(QStringLiteral("id = ") + fTTN->RegID + QStringLiteral("    (") + fTTN->Adres + QStringLiteral(")"));
    // Quantities keep up to four decimals: 12.5 pieces reads "12.5 шт.", without padding zeros.
    RowsCountLabel->setText(QString::number(fTTN->Rows.size()) + QStringLiteral(". Кол-во: ") + fmt(fTTN->GetQuantity(), 4) +
                            QStringLiteral(" шт. / ") + fmt(fTTN->GetDalQuantity(), 4) + QStringLiteral(" ДАЛ"));
    SummaLabel->setText(money(fTTN->DocSumma));
    if (fTTN->HasChanges()) {
        HasChangesLabel->setText(QStringLiteral("ЕСТЬ"));
        SetTextTone(HasChangesLabel, TTextTone::Refusal);
    } else {
        HasChangesLabel->setText(QStringLiteral("нет"));
        SetTextTone(HasChangesLabel, TTextTone::Plain);
    }
    StatusLabel->setText(TTNStatusText(int(fTTN->TTNActStatus), int(fTTN->EGAISStatus)));
    LoadPointLabel->setText(QStringLiteral("Адрес погрузки: ") + fTTN->LoadPoint);
    UnLoadPointLabel->setText(QStringLiteral("Адрес разгрузки: ") + fTTN->UnLoadPoint);
    TransportLabel->setText(QStringLiteral("Транспорт: ") + fTTN->TRANSPORT_TYPE + QStringLiteral(": ") + fTTN->TRANSPORT_REGNUMBER);
    ShipperLabel->setText(fTTN->Shipper.Name());
    QString data = QStringLiteral("ИНН/КПП: ") + fTTN->Shipper.INN;
    // KPP may be empty; then the slash is left out as well, although the caption still names both
    // numbers.
    if (!fTTN->Shipper.KPP.isEmpty())
        data += QStringLiteral(" / ") + fTTN->Shipper.KPP;
    data += QStringLiteral(" FSRARID: ") + fTTN->Shipper.ClientRegId;
    ContragentDataEdit->setText(data);
}

void TEGAISTTNFrame::ShowRows()
{
    // Read before the list can be cleared, since clearing drops the current row.
    const int selected = TTNRowsListView->currentRow();
    // One item more than there are rows, because the heading takes item 0: ten rows need eleven
    // items. Without a waybill the heading alone remains.
    const int wanted = fTTN ? int(fTTN->Rows.size()) + 1 : 1;
    // A scan refreshes the list after every mark: items are refilled in
    // place, so only the row whose texts changed is laid out again.
    if (TTNRowsListView->count() != wanted) {
        TTNRowsListView->clear();
        auto *head = new QListWidgetItem(
            QStringLiteral("Строки документа (считайте акцизную марку или код с коробки для проверки)"), TTNRowsListView);
        // The negative tag tells the click handler that this item stands for no row.
        head->setData(ItemRole(QStringLiteral("Tag")), -1);
        head->setData(ItemRole(QStringLiteral("Header")), true);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        // Empty items are enough here; the loop below fills new and reused ones alike.
        for (int i = 1; i < wanted; ++i)
            new QListWidgetItem(TTNRowsListView);
    }
    if (!fTTN)
        return;
    for (size_t i = 0; i < fTTN->Rows.size(); ++i) {
        const TEGAISRow &row = *fTTN->Rows[i];
        QListWidgetItem *item = TTNRowsListView->item(int(i) + 1);
        const QString unit = unitOf(row);
        const auto set = [item](const char *name, const QVariant &v) { item->setData(ItemRole(QString::fromLatin1(name)), v); };
        set("Tag", int(i));
        // Order counts from zero, and the user sees it from one.
        const QString name = QString::number(row.Order + 1) + QStringLiteral(" - ") + row.Product.Name() + QStringLiteral(" (") +
                             row.Product.Capacity + QStringLiteral(" л.) ") + row.Product.AlcCod;
        const QString d1 = QStringLiteral("цена: ") + money(row.Price) + QStringLiteral(".  Сумма: ") + money(row.Summa());
        const QString d2 = QStringLiteral("кол-во поставщика:  ") + fmt(row.Quantity, 3) + QLatin1Char(' ') + unit +
                           QStringLiteral(" / ") + fmt(row.QuantityInDal(), 3) + QStringLiteral(" ДАЛ. (") + row.BRegID +
                           QStringLiteral(")");
        QString qty;
        // Zero stands for "no colour". As items are reused, the foreground is set for each row
        // below, and a zero clears the red left from an earlier state.
        quint32 qtyColor = 0;
        // A negative RealQuantity means that no differing quantity has been stated. With 12
        // supplied, an actual 10 gives "10 из 12" in red, while 12 or -1 gives a plain "12".
        if (row.RealQuantity >= 0 && row.RealQuantity != row.Quantity) {
            qty = fmt(row.RealQuantity, 3) + QStringLiteral(" из ") + fmt(row.Quantity, 3) + QLatin1Char(' ') + unit;
            qtyColor = WorkplaceRed;
        } else {
            qty = fmt(row.Quantity, 3) + QLatin1Char(' ') + unit;
        }
        QStringList lines{name, d1, d2, qty};
        set("NameText", name);
        set("Detail1Text", d1);
        set("Detail2Text", d2);
        set("QuantityText", qty);
        set("QuantityColor", qtyColor);
        // A row without marks gets its mark roles blanked in the other branch, because a reused
        // item could still carry the values of its previous filling.
        if (!row.Marks().empty()) {
            const int checked = row.CheckedMarks();
            const int total = int(row.Marks().size());
            const QString marks = QStringLiteral("Марок: ") + QString::number(checked) + QStringLiteral(" из ") + QString::number(total);
            set("MarksText", marks);
            set("MarksColor", checked == total ? 0xFF008000u : WorkplaceRed);
            lines << marks;
        } else {
            set("MarksText", QVariant());
            set("MarksColor", QVariant());
        }
        set("StatusImage", row.Checked() ? 0 : -1);
        bool found = false;
        // The lookup runs again on each refresh, so a product added to the till's register in the
        // meantime shows up without reopening the waybill.
        const QString product = kassaProductName(row.Product.AlcCod, found);
        const QString kassa = found ? QStringLiteral("Товар в кассе: ") + product : QStringLiteral("Товар не найден в справочнике кассы");
        set("KassaProductText", kassa);
        set("KassaProductColor", found ? 0u : WorkplaceRed);
        lines << kassa;
        // The lines are kept twice: as separate roles, and joined into the item's text, which the
        // search field on this page matches against.
        item->setText((row.Checked() ? QStringLiteral("✔ ") : QString()) + lines.join(QLatin1Char('\n')));
        // The stated colour: the list paints it in its tone.
        item->setData(Qt::ForegroundRole, qtyColor ? QVariant(QBrush(QColor::fromRgba(qtyColor))) : QVariant());
    }
    // The number of items may have changed, so the remembered row is put back only if it still
    // exists.
    if (selected >= 0 && selected < TTNRowsListView->count()) {
        TTNRowsListView->setCurrentRow(selected);
        TTNRowsListView->scrollToItem(TTNRowsListView->item(selected));
    }
}

void TEGAISTTNFrame::ContentListBoxItemClick()
{
    // Filled before the page is switched, so the page does not appear with old rows.
    ShowRows();
    TTNTabControl->setCurrentWidget(RowsTabItem);
}

void TEGAISTTNFrame::TTNRowsListViewItemClick(QListWidgetItem *Item)
{
    if (!Item || !fTTN)
        return;
    const int tag = Item->data(ItemRole(QStringLiteral("Tag"))).toInt();
    // The header's tag is negative: it opens nothing.
    if (tag < 0)
        return;
    // The tag is an index taken when the list was filled. It is checked against the present rows
    // before it is used to address them.
    if (tag >= int(fTTN->Rows.size())) {
        UserInteraction(this).Message(QStringLiteral("Ошибка открытия строки. Индекс более допустимого"));
        return;
    }
    // A plain pointer into fTTN's rows. It stays usable while this waybill is loaded, which is why
    // ShowTTNInfo resets it.
    fRow = fTTN->Rows[size_t(tag)].get();
    ShowRowInfo();
    RowInfoTabItem->ensureVisible(0, 0);
    TTNTabControl->setCurrentWidget(RowInfoTabItem);
}

// Writes the current row into its page. It is called when the page is opened, after a scan on it
// and on the way back from the marks, so it has to set every visible state again, not just the
// changed texts.
void TEGAISTTNFrame::ShowRowInfo()
{
    if (!fRow)
        return;
    TEGAISRow &row = *fRow;
    const QString unit = unitOf(row);
    RowInfoListBoxGroupHeader->setText(QStringLiteral("Строка № ") + row.Identity);
    RowPriceLabel->setText(money(row.Price));
    // A row with no stated quantity (-1) opens with the supplier's, so 12 supplied shows 12.
    // SetRealQuantity also writes the value into the row in memory; nothing is saved here.
    SetRealQuantity(row.RealQuantity > -1 ? row.RealQuantity : row.Quantity);
    QuantityLabel->setText(fmt(row.Quantity, 3) + QLatin1Char(' ') + unit);
    if (row.WithMarks || row.Product.isMarked()) {
        MarksListBoxItem->show();
        MarksLabel->setText(QStringLiteral("Марок проверено: ") + QString::number(row.CheckedMarks()) + QStringLiteral(" из ") +
                            QString::number(row.Marks().size()));
    } else {
        MarksListBoxItem->hide();
    }
    // The sum is counted from the supplier's quantity and does not follow the actual one: 12 at
    // 100.50 stays 1206 even if 10 were received.
    RowSummaLabel->setText(money(Currency::fromDouble(row.Quantity * row.Price.toDouble())));
    // Where the marks decide the quantity, typing it is not offered: the field and its buttons
    // give way to a label that turns green when the count equals the supplier's and red otherwise.
    const bool byMarks = TTTNMarkCheck::MarksDecideQuantity(row);
    RealQuantityLabel->setVisible(byMarks);
    RealQuantityEdit->setVisible(!byMarks);
    SetRealQuantityButton->setVisible(!byMarks);
    Button1->setVisible(!byMarks);
    Button2->setVisible(!byMarks);
    if (byMarks) {
        RealQuantityLabel->setText(fmt(row.RealQuantity, 3) + QLatin1Char(' ') + unit);
        SetTextTone(RealQuantityLabel, row.RealQuantity == row.Quantity ? TTextTone::Success : TTextTone::Refusal);
    }
    bool found = false;
    const QString product = kassaProductName(row.Product.AlcCod, found);
    KassaProductNameLabel->setText(found ? QStringLiteral("Товар в кассе: ") + product
                                         : QStringLiteral("Этот товар не найден в справочнике кассы"));
    SetTextTone(KassaProductNameLabel, found ? TTextTone::Muted : TTextTone::Refusal);
    FormAEdit->setText(row.ARegID);
    FormBEdit->setText(row.BRegID);
    GoodsTaraLabel->setText(row.Product.Capacity);
    GoodsApEdit->setText(row.Product.AlcCod);
    // Not every product carries a full name; the short one stands in for it.
    GoodsNameLabel->setText(row.Product.FullName.isEmpty() ? row.Product.ShortName : row.Product.FullName);
    GoodsAlcLabel->setText(row.Product.AlcVolume);
    ProducerNameLabel->setText(row.Product.Producer.Name());
    ProducerRegIDLabel->setText(row.Product.Producer.ClientRegId);
}

double TEGAISTTNFrame::GetRealQuantity() const
{
    return fRow ? fRow->RealQuantity : 0;
}

// The single way by which the field, the plus and minus buttons and the keyboard dialog change the
// quantity. The value is brought into the permitted range first, and the field then shows what was
// really taken. Setting the text from code does not emit editingFinished, so this does not call
// itself again.
void TEGAISTTNFrame::SetRealQuantity(double Value)
{
    if (!fRow)
        return;
    fRow->RealQuantity = TTTNMarkCheck::ClampRealQuantity(*fRow, Value);
    RealQuantityEdit->setText(QString::number(fRow->RealQuantity));
}

void TEGAISTTNFrame::RealQuantityEditChange()
{
    bool ok = false;
    const double v = RealQuantityEdit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Text that is no number puts the row's last quantity back into the field.
    SetRealQuantity(ok ? v : GetRealQuantity());
}

void TEGAISTTNFrame::Button1Click()
{
    // No limit is tested here or in the plus button: SetRealQuantity clamps the result.
    SetRealQuantity(GetRealQuantity() - 1);
}

void TEGAISTTNFrame::Button2Click()
{
    SetRealQuantity(GetRealQuantity() + 1);
}

void TEGAISTTNFrame::SetRealQuantityButtonClick()
{
    const auto text = UserInteraction(this).InputText(QStringLiteral("Введите фактически полученное количество этого товара:"), QString());
    // An empty result means the dialog was cancelled, and the quantity stays as it was.
    if (!text)
        return;
    bool ok = false;
    // Works on a copy because replace changes the string in place and text is const.
    const double v = QString(*text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
        SetRealQuantity(v);
}

void TEGAISTTNFrame::SaveQuantityButtonClick()
{
    if (!fRow || !fTTN)
        return;
    bool ok = false;
    // Read from the field rather than from the row, so the saved value is the one the user sees.
    // Text that is no number ends the call with nothing saved.
    double v = RealQuantityEdit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return;
    v = TTTNMarkCheck::ClampRealQuantity(*fRow, v);
    RealQuantityEdit->setText(QString::number(v));
    // A quantity equal to the supplier's is stored as -1, meaning no discrepancy: with 12
    // supplied, 12 is saved as -1 and 10 as 10. The row is marked as checked in both cases.
    fRow->RealQuantity = v != fRow->Quantity ? v : -1;
    fRow->SetChecked(true);
    saveRow(*fRow);
    // Goes back the way the Escape key does. The row is saved before this, and the list is then
    // refilled with its new state.
    FrameKeyDown(vk::Escape);
}

void TEGAISTTNFrame::TTNTabControlChange()
{
    QWidget *page = TTNTabControl->currentWidget();
    // The document buttons need a connection, so offline they are hidden on all pages. Online they
    // show on the main, rows and history pages, and stay away where the user is busy with an
    // answer, one row or its marks.
    TTNButtonsLayout->setVisible(!m_egais->UTM().Ofline && page != EGAISTabItem && page != RowInfoTabItem && page != MarksTabItem);
    CheckMarksButton->setVisible(page == RowsTabItem || page == RowInfoTabItem);
}

// Takes one step back: marks to row, row to rows, rows to main, and answer or history to main.
// Returns true when the key has been used; on the main page it returns false, so that the key goes
// on to the window.
bool TEGAISTTNFrame::FrameKeyDown(int Key)
{
    if (Key != vk::Escape && Key != vk::HardwareBack)
        return false;
    // The panel with the scan result lies over the page, so the key closes it first and leaves the
    // page where it is.
    if (CheckMarkFrame && CheckMarkFrame->isVisible()) {
        CheckMarkFrame->hide();
        return true;
    }
    QWidget *page = TTNTabControl->currentWidget();
    if (page == RowsTabItem) {
        // With the list emptied, the next ShowRows finds a different count, builds the items anew
        // and starts without a selection.
        TTNRowsListView->clear();
        ShowMainInfo();
    } else if (page == RowInfoTabItem) {
        // Refilled because the quantity or the marks of the row may have changed; the selection is
        // kept, so the user returns to the same row.
        ShowRows();
        TTNTabControl->setCurrentWidget(RowsTabItem);
    } else if (page == MarksTabItem) {
        // Marks may have been deleted or checked on the page being left, so the counters are
        // written again before the row is shown.
        ShowRowInfo();
        TTNTabControl->setCurrentWidget(RowInfoTabItem);
    } else if (page == MainTabItem) {
        return false;   // the window's: back to the list
    } else {
        TTNTabControl->setCurrentWidget(MainTabItem);
    }
    return true;
}

void TEGAISTTNFrame::saveRow(TEGAISRow &aRow)
{
    // Needs a loaded waybill, since the row is stored under its TTNCod. The save button tests for
    // that itself, and the checker is given rows through the waybill set in ShowTTNInfo.
    m_egais->DBDataModule().SaveTTNRow(fTTN->TTNCod, aRow, true);
}

// ---- history and document information

void TEGAISTTNFrame::TTNHistoryButtonClick()
{
    // Lists the documents exchanged about this waybill, grouped under the reply id they belong to.
    // Without a registration id nothing is looked up, and the list shows the line saying that
    // there are no receipts yet.
    EGAISInfoListView->clear();
    if (!fTTN)
        return;
    TEGAISDOCList docs;
    if (!fTTN->RegID.isEmpty())
        m_egais->DBDataModule().LoadTTNDocsList(fTTN->FSRARID, docs, fTTN->RegID);
    // A starting value chosen to differ from the ids, so that the first document gets a heading
    // even if its own reply id is empty.
    QString lastReply = QStringLiteral("-1");
    const QString when = QStringLiteral("dd-MM-yyyy HH:mm");
    for (const auto &doc : docs) {
        // A heading appears where the id changes from one document to the next: A, A, B gives two
        // headings. Grouping therefore relies on the order in which the documents arrive.
        if (doc->replyId != lastReply) {
            lastReply = doc->replyId;
            auto *h = new QListWidgetItem(lastReply, EGAISInfoListView);
            h->setData(ItemRole(QStringLiteral("Tag")), -1);
            h->setData(ItemRole(QStringLiteral("Header")), true);
        }
        auto *item = new QListWidgetItem(EGAISInfoListView);
        // The item keeps only the document's code. The loaded documents are freed when this method
        // ends, and a tap opens the document again by that code.
        item->setData(ItemRole(QStringLiteral("Tag")), doc->Cod);
        QString text, d1, d2, d3;
        // Both the class and the document type must fit before the ticket's fields are used. Parse
        // comes first because the type and the result of the ticket are read right after it.
        if (auto *ticket = dynamic_cast<TEGAISTicket *>(doc.get()); ticket && doc->DocType == 6) {
            ticket->Parse();
            text = doc->GetDocTypeName() + QStringLiteral(". ") + doc->Comment +
                   (ticket->TicketType == QLatin1String("WAYBILL") ? QStringLiteral(" к накладной") : QStringLiteral(" к акту"));
            d1 = doc->DocDate.toString(when);
            d2 = ticket->TicketResult ? QStringLiteral("Подтверждение") : QStringLiteral("Отказ");
            d3 = doc->Comment;
        } else {
            text = doc->GetDocTypeName() + QStringLiteral(". ") + doc->Comment;
            d1 = doc->Adres;
            d2 = doc->replyId;
            d3 = doc->DocDate.toString(when);
        }
        item->setData(ItemRole(QStringLiteral("Text")), text);
        item->setData(ItemRole(QStringLiteral("DetailText1")), d1);
        item->setData(ItemRole(QStringLiteral("DetailText2")), d2);
        item->setData(ItemRole(QStringLiteral("DetailText3")), d3);
        item->setText(QStringList{text, d1, d2, d3}.join(QLatin1Char('\n')));
    }
    if (docs.empty()) {
        auto *none = new QListWidgetItem(QStringLiteral("Нет еще квитанций от ЕГАИС"), EGAISInfoListView);
        none->setData(ItemRole(QStringLiteral("Tag")), -1);
    }
    TTNTabControl->setCurrentWidget(EGAISINfoTabItem);
}

void TEGAISTTNFrame::EGAISInfoListViewItemClick(QListWidgetItem *Item)
{
    const int tag = Item ? Item->data(ItemRole(QStringLiteral("Tag"))).toInt() : -1;
    // Headings and the "no receipts" line carry -1 and open nothing.
    if (tag > 0)
        TEGAISDocInfoForm::ShowDocInfo(*m_egais, tag, this);
}

void TEGAISTTNFrame::DocInfoButtonClick()
{
    if (fTTN)
        TEGAISDocInfoForm::ShowDocInfo(*m_egais, fTTN->Cod, this);
}

void TEGAISTTNFrame::TTNIdLabelClick()
{
    if (!fTTN)
        return;
    // Copies the bare registration id, without the caption and the address that the button also
    // shows.
    QApplication::clipboard()->setText(fTTN->RegID);
    UserInteraction(this).Message(QStringLiteral("Номер скопирован в буфер обмена"));
}

// ---- scanning

void TEGAISTTNFrame::onReceiveData(const QString &Data)
{
    // The checker decides what the scan means from the code, the open page and the current row,
    // and the frame just displays the outcome. fRow may be null when no row has been opened.
    showScanResult(m_check.onReceiveData(Data, activePage(), fRow));
}

void TEGAISTTNFrame::showScanResult(const TTTNScanResult &Result)
{
    // The dialog comes last, so that the panel and the page already show the new state when it
    // appears.
    if (Result.Panel)
        ShowMarkInfoFrame(Result.Code, Result.Text, Result.IsError);
    if (Result.Refresh) {
        refreshActivePage();
        // SelectRow counts the waybill's rows, while the list has its heading at item 0, so row 0
        // is item 1. It is selected after the refresh, because ShowRows puts the earlier selection
        // back. A negative value selects nothing.
        if (Result.SelectRow >= 0 && activePage() == TTTNPage::Rows && Result.SelectRow + 1 < TTNRowsListView->count())
            TTNRowsListView->setCurrentRow(Result.SelectRow + 1);
    }
    if (!Result.Dialog.isEmpty())
        UserInteraction(this).Message(Result.Dialog);
}

void TEGAISTTNFrame::refreshActivePage()
{
    // The main, answer and history pages are left as they are; the main page is written again when
    // the user returns to it from the rows.
    switch (activePage()) {
    case TTTNPage::Rows: ShowRows(); break;
    case TTTNPage::Row: ShowRowInfo(); break;
    case TTTNPage::Marks: ShowMarks(); break;
    default: break;
    }
}

void TEGAISTTNFrame::ShowMarkInfoFrame(const QString &Code, const QString &Text, bool IsError)
{
    // Created at the first need and then reused; being a child of this frame, it is freed together
    // with it.
    if (!CheckMarkFrame)
        CheckMarkFrame = new TCheckMarkFrame(this);
    // Set at each showing, as the frame outlives a single waybill and the panel must refer to the
    // one now loaded.
    CheckMarkFrame->TTN = fTTN.get();
    Log().Info(Text + QStringLiteral(":") + Code, QStringLiteral("ShowMarkInfoFrame"));
    if (IsError)
        CheckMarkFrame->ShowError(Code, Text);
    else
        CheckMarkFrame->ShowMark(Code, Text);
}

void TEGAISTTNFrame::CheckMarksButtonClick()
{
    if (!CheckMarkFrame)
        CheckMarkFrame = new TCheckMarkFrame(this);
    CheckMarkFrame->TTN = fTTN.get();
    // An empty code opens the panel with the instruction alone, before anything has been scanned.
    CheckMarkFrame->ShowMark(QString(),
                             QStringLiteral("Для проверки корректности марок в накладной, считывайте сканером код марки или код упаковки"));
}

void TEGAISTTNFrame::ShowMarksButtonClick()
{
    ShowMarks();
    TTNTabControl->setCurrentWidget(MarksTabItem);
}

// Rebuilds the marks list of the current row, with a heading for each run of marks from one box
// and a blank line between the groups.
void TEGAISTTNFrame::ShowMarks()
{
    MarkListView->clear();
    MarkCopyEdit->clear();
    if (!fRow)
        return;
    // Starts empty, so marks without a box at the top get no heading. For boxes "", "", A, A, B
    // the list reads: marks 1 and 2, a blank, heading A, marks 3 and 4, a blank, heading B, mark
    // 5. The numbering runs on across boxes.
    QString lastBox;
    int n = 0;
    for (const TEGAISMark *m : fRow->Marks()) {
        if (m->BoxId != lastBox) {
            if (n > 0)
                new QListWidgetItem(QString(), MarkListView);
            auto *h = new QListWidgetItem(m->BoxId, MarkListView);
            h->setData(ItemRole(QStringLiteral("Header")), true);
            QFont bold = h->font();
            bold.setBold(true);
            h->setFont(bold);
            lastBox = m->BoxId;
        }
        auto *item = new QListWidgetItem(MarkListView);
        // Only mark items get an index, which is the mark's position in Marks(). Headings and
        // blank lines lack it, and the click handler knows them by that.
        item->setData(ItemRole(QStringLiteral("Index")), n);
        item->setData(ItemRole(QStringLiteral("Image")), m->Checked ? 8 : -1);
        item->setData(ItemRole(QStringLiteral("DeleteImage")), 2);
        item->setText((m->Checked ? QStringLiteral("✔ ") : QStringLiteral("    ")) + QString::number(n + 1) + QStringLiteral(". ") +
                      m->Mark + QStringLiteral("   ✖"));
        ++n;
    }
    // A search typed before keeps its hold on the refilled list.
    for (int i = 0; i < MarkListView->count(); ++i)
        workplacelist::ApplySearch(MarkListView->item(i));
    if (MarkListView->count() > 0)
        MarkListView->scrollToItem(MarkListView->item(0));
}

void TEGAISTTNFrame::MarkListViewItemClick(QListWidgetItem *Item, bool OnDeleteImage)
{
    if (!Item || !fRow || !Item->data(ItemRole(QStringLiteral("Index"))).isValid())
        return;
    const int index = Item->data(ItemRole(QStringLiteral("Index"))).toInt();
    // The index was stored when the list was filled, so it is checked against the present marks
    // before use.
    if (index < 0 || size_t(index) >= fRow->Marks().size())
        return;
    if (OnDeleteImage) {
        m_check.DeleteMark(*fRow, index);
        // Rebuilt at once, since the indexes kept in the items no longer match the row's marks
        // after a deletion.
        ShowMarks();
        return;
    }
    MarkCopyEdit->setText(fRow->Marks()[size_t(index)]->Mark);
}

// Restores the marks from the document itself. The waybill's XML is parsed afresh into a temporary
// object, and RepairMarks compares the working waybill with it; a true result leads to saving and
// to a refill of the rows list.
void TEGAISTTNFrame::RefreshMarksButtonClick()
{
    if (!fTTN)
        return;
    TEGAISTTN stored;
    // The temporary waybill gets its source fields before Parse, which reads them; the loaded one
    // is not parsed again.
    stored.XML = fTTN->XML;
    stored.Adres = fTTN->Adres;
    stored.DocType = 0;
    stored.Parse();
    if (TTTNMarkCheck::RepairMarks(*fTTN, stored)) {
        m_egais->SaveDoc(*fTTN, true);
        ShowRows();
    }
}
