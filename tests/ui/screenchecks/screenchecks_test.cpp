#include "core/ui/elidedcombobox.h"
#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/valuelabel.h"
#include "core/ui/wraprowlayout.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/screenchecks/screenchecks.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString joined(const QStringList &lines)
{
    return lines.join('\n');
}

// A deliberately bad screen beside good controls that must pass.
class BadScreen : public QWidget {
public:
    BadScreen()
    {
        setObjectName("BadScreen");
        setStyleSheet(TWinStylesDataModule::StyleBook(true));
        resize(1024, 768);
        auto *layout = new QVBoxLayout(this);
        auto *good = new QPushButton("Оплатить", this);
        good->setObjectName("GoodButton");
        good->setMinimumHeight(48);
        layout->addWidget(good);
        auto *goodLabel = new QLabel("Итого: 459.00", this);
        goodLabel->setObjectName("GoodLabel");
        layout->addWidget(goodLabel);
        auto *shortEdit = new QLineEdit("1", this);
        shortEdit->setObjectName("ShortEdit");
        shortEdit->setStyleSheet("QLineEdit { min-height: 38px; max-height: 38px; }");   // 40 with its border
        layout->addWidget(shortEdit);
        auto *grey = new QLabel("Серый текст на сером", this);
        grey->setObjectName("GreyLabel");
        grey->setAutoFillBackground(true);
        grey->setStyleSheet("color: #8a8a8a; background: #707070;");
        layout->addWidget(grey);
        auto *clipped = new QLabel("Закрытие смены и инкассация", this);
        clipped->setObjectName("ClippedLabel");
        clipped->setFixedWidth(90);
        layout->addWidget(clipped);
        // Rows too low for a finger, one of them in a colour lost on the list.
        auto *list = new TListView(this);
        list->setObjectName("ShortRowsList");
        list->ItemAppearance().SetItemHeight(40);
        list->Items().Add()->SetText("Наличные");
        TListViewItem *faint = list->Items().Add();
        faint->SetText("Карта");
        faint->Find<TListItemText>("Text")->TextColor = QColor("#e8e8e8");
        layout->addWidget(list, 1);
        auto *outside = new QPushButton("Далее", this);
        outside->setObjectName("OutsideButton");
        outside->setGeometry(980, 700, 120, 48);
    }
};

} // namespace

TEST(ScreenChecksTest, EachFaultOfABadScreenIsFound)
{
    BadScreen screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QStringList findings = ScreenChecks::Check("bad", &screen, screen.grab().toImage(), true);
    const struct {
        const char *widget;
        const char *what;
    } expected[] = {
        {"bad: ShortEdit «1»: ", "высота 40 px при 1024x768, нужно не меньше 48"},
        {"bad: GreyLabel «Серый текст на сером»: ", "контраст 1.43:1 (#8a8a8a на #707070), нужно не меньше 4.5:1"},
        {"bad: ClippedLabel «Закрытие смены и инкассация»: ", "текст обрезан"},
        {"bad: OutsideButton «Далее»: ", "вне окна (980,700 120x"},
        {"bad: ShortRowsList: строка списка", "высотой 40 px, нужно не меньше 48"},
        {"bad: ShortRowsList: строка 1 «Карта»", "контраст 1.23:1 (#e8e8e8 на #ffffff)"},
    };
    for (const auto &e : expected) {
        const QStringList hits = findings.filter(QString::fromUtf8(e.widget));
        ASSERT_EQ(hits.size(), 1) << e.widget << "\n" << joined(findings).toStdString();
        EXPECT_TRUE(hits[0].contains(QString::fromUtf8(e.what))) << hits[0].toStdString();
    }
    EXPECT_EQ(findings.size(), 6) << joined(findings).toStdString();

    // Away from the touch size only the 48 px rule is not applied.
    const QStringList large = ScreenChecks::Check("bad", &screen, screen.grab().toImage(), false);
    EXPECT_EQ(large.filter("ShortEdit").size(), 0);
    EXPECT_EQ(large.filter("строка списка").size(), 0);
    EXPECT_EQ(large.size(), 4) << joined(large).toStdString();
}

// A list's header is read whole: one held to a line and ended in "…" is a
// finding, the same header wrapped on a row high enough for its lines is not.
TEST(ScreenChecksTest, AListHeaderEndedInAnEllipsisIsFound)
{
    QWidget screen;
    screen.setStyleSheet(TWinStylesDataModule::StyleBook(true));
    screen.resize(1024, 768);
    auto *layout = new QHBoxLayout(&screen);
    const QString hint = QStringLiteral("Остатки: (считайте акцизную марку для фильтра по коду товара)");
    for (const bool wrapped : {false, true}) {
        auto *list = new TListView(&screen);
        list->setObjectName(wrapped ? "WrappedHeader" : "CutHeader");
        list->setFixedWidth(320);
        TListViewItem *header = list->Items().Add();
        header->SetPurpose(TListItemPurpose::Header);
        header->SetText(hint);
        if (wrapped) {
            header->Find<TListItemText>("Text")->WordWrap = true;
            header->SetHeight(120);
        } else {
            header->Find<TListItemText>("Text")->Height = 24;   // held to one line: the list cannot wrap it
        }
        list->Items().Add()->SetText("Вино 1");
        layout->addWidget(list);
    }
    layout->addStretch();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QStringList findings = ScreenChecks::Check("header", &screen, screen.grab().toImage(), true);
    EXPECT_EQ(findings.filter("CutHeader: заголовок 0 «Остатки:").size(), 1) << joined(findings).toStdString();
    EXPECT_EQ(findings.filter("WrappedHeader: заголовок").size(), 0) << joined(findings).toStdString();
}

TEST(ScreenChecksTest, ContrastRules)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor("#1a8a1a"), QColor("#f4f4f4")), 4.07, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor("#777777"), QColor("#777777")), 1.0, 1e-9);

    const struct {
        int points;
        bool bold;
        double need;
    } sizes[] = {{14, false, 4.5}, {17, false, 4.5}, {18, false, 3.0}, {13, true, 4.5}, {14, true, 3.0}};
    for (const auto &s : sizes) {
        QFont font;
        font.setPointSize(s.points);
        font.setBold(s.bold);
        EXPECT_EQ(ScreenChecks::RequiredContrast(font), s.need) << s.points << " " << s.bold;
    }

    // A colour that cannot be read keeps its hue and becomes readable.
    const struct {
        QColor text, background;
    } colours[] = {{QColor("#f0f0f0"), Qt::white}, {QColor("#f08a24"), Qt::white}, {QColor("#1a8a1a"), QColor("#26282b")},
                   {QColor("#303030"), QColor("#3b3f44")}};
    for (const auto &c : colours) {
        const QColor shown = ReadableOn(c.text, c.background);
        EXPECT_GE(ContrastRatio(shown, c.background), 4.5) << c.text.name().toStdString();
        EXPECT_NEAR(shown.hslHueF(), c.text.hslHueF(), 0.01) << c.text.name().toStdString();
    }
    EXPECT_EQ(ReadableOn(Qt::black, Qt::white), QColor(Qt::black));
}

// Fields laid over one another are found; a label over a field, a hidden
// field and fields side by side are not. A caption of two lines is measured
// by its wider line.
TEST(ScreenChecksTest, OverlappingFieldsAreFound)
{
    QWidget screen;
    screen.setObjectName("FormScreen");
    screen.setStyleSheet(TWinStylesDataModule::StyleBook(true));
    screen.resize(1024, 768);
    auto edit = [&](const char *name, QRect at) {
        auto *e = new QLineEdit(QString::fromLatin1(name), &screen);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(at);
        return e;
    };
    edit("NameEdit", {20, 20, 400, 48});
    edit("BarcodeEdit", {20, 54, 400, 48});   // 14 px over the name
    edit("PriceEdit", {440, 20, 200, 48});    // beside, not over
    edit("HiddenEdit", {20, 30, 400, 48})->hide();
    auto *caption = new QLabel("Наименование:", &screen);
    caption->setGeometry(20, 110, 200, 48);
    edit("CountEdit", {100, 110, 200, 48});
    auto *twoLines = new QPushButton("Я не знаю что такое УТМ\nнажмите, чтобы прочесть", &screen);
    twoLines->setObjectName("TwoLinesButton");
    const QFontMetrics fm(twoLines->font());
    twoLines->setGeometry(20, 200, fm.horizontalAdvance("нажмите, чтобы прочесть") + 40, 2 * fm.height() + 12);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QStringList findings = ScreenChecks::Check("form", &screen, screen.grab().toImage(), false);
    const QStringList over = findings.filter("заходит на");
    ASSERT_EQ(over.size(), 1) << joined(findings).toStdString();
    EXPECT_TRUE(over[0].startsWith("form: NameEdit «NameEdit»: заходит на BarcodeEdit «BarcodeEdit» (400x14 px)"))
        << over[0].toStdString();
    EXPECT_TRUE(findings.filter("TwoLinesButton").isEmpty()) << joined(findings).toStdString();
}

namespace {

// A word-wrapped label given less width than its longest word (a mark or a
// path with no space) is cut at its edges; a value label that breaks the
// word anywhere is not.
TEST(ScreenChecksTest, AWordWiderThanItsLabelIsFound)
{
    const QString mark = QStringLiteral("236303714937391018001") + QString(129, QLatin1Char('Z'));
    QWidget screen;
    screen.setStyleSheet(TWinStylesDataModule::StyleBook(true));
    screen.resize(600, 400);
    auto *cut = new QLabel(mark, &screen);
    cut->setObjectName("CutMarkLabel");
    cut->setWordWrap(true);
    cut->setGeometry(20, 20, 400, 60);
    auto *broken = new TValueLabel(mark, &screen);
    broken->setObjectName("BrokenMarkLabel");
    broken->setGeometry(20, 100, 400, broken->heightForWidth(400));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QStringList findings = ScreenChecks::Check("mark", &screen, screen.grab().toImage(), false);
    EXPECT_EQ(findings.filter("CutMarkLabel").filter("текст обрезан").size(), 1) << joined(findings).toStdString();
    EXPECT_TRUE(findings.filter("BrokenMarkLabel").isEmpty()) << joined(findings).toStdString();
}

} // namespace

// A text is judged in the colour it is painted in: a rich text's own colour
// the palette does not know, and the texts of a window grabbed unshown (as
// the sale screen is), a style sheet's colour among them. Toned and plain
// texts beside them pass.
TEST(ScreenChecksTest, TextsAreJudgedInTheirPaintedColour)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "grabbed unshown");
        QWidget screen;
        screen.setObjectName("DarkScreen");
        screen.setAttribute(Qt::WA_StyledBackground);
        screen.setStyleSheet(TWinStylesDataModule::StyleBook(false) + "#DarkScreen { background: #26282b; }");
        screen.resize(1024, 768);
        auto *layout = new QVBoxLayout(&screen);
        auto *blue = new QPushButton("МАРКА НЕ ЧИТАЕТСЯ (F3)", &screen);
        blue->setObjectName("BlueButton");
        blue->setStyleSheet("color: #0000ff;");
        auto *span = new QLabel("Итого: <span style=\"color:#0000ff\">459.00</span>", &screen);
        span->setObjectName("SpanLabel");
        auto *toned = new QPushButton("Марка принята", &screen);
        toned->setObjectName("TonedButton");
        SetTextTone(toned, TTextTone::Information);
        auto *plain = new QLabel("Считайте марку", &screen);
        plain->setObjectName("PlainLabel");
        for (QWidget *w : {static_cast<QWidget *>(blue), static_cast<QWidget *>(span), static_cast<QWidget *>(toned),
                           static_cast<QWidget *>(plain)}) {
            QFont f = w->font();
            f.setPointSize(14);
            w->setFont(f);
            layout->addWidget(w);
        }
        if (shown) {
            screen.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        } else {
            layout->activate();
        }
        const QStringList findings = ScreenChecks::Check("dark", &screen, screen.grab().toImage(), false);
        const QStringList blueHits = findings.filter("BlueButton");
        ASSERT_EQ(blueHits.size(), 1) << joined(findings).toStdString();
        EXPECT_TRUE(blueHits[0].contains("контраст 1.23:1 (#0000ff на #3b3f44)")) << blueHits[0].toStdString();
        const QStringList spanHits = findings.filter("SpanLabel");
        ASSERT_EQ(spanHits.size(), 1) << joined(findings).toStdString();
        EXPECT_TRUE(spanHits[0].contains("(#0000ff на #26282b)")) << spanHits[0].toStdString();
        EXPECT_EQ(findings.size(), 2) << joined(findings).toStdString();
    }
}

// The rows an item view paints are judged in the colour they are painted in:
// a stated colour painted as it is on the dark list is found, the same
// meaning in its tone's shade is not.
TEST(ScreenChecksTest, ItemViewRowsAreJudgedInTheirPaintedColour)
{
    QWidget screen;
    screen.setObjectName("DarkScreen");
    screen.setAttribute(Qt::WA_StyledBackground);
    screen.setStyleSheet(TWinStylesDataModule::StyleBook(false) + "#DarkScreen { background: #26282b; }");
    screen.resize(1024, 768);
    auto *layout = new QVBoxLayout(&screen);
    auto *list = new QListWidget(&screen);
    list->setObjectName("PartyList");
    layout->addWidget(list);
    const struct {
        const char *text;
        QColor colour;   // invalid: the list's own
        int points;
    } rows[] = {
        {"Вино столовое 0.75", QColor(0x00, 0x00, 0xFF), 20},
        {"Водка 0.5", TextToneColourOn(TTextTone::Information, QColor("#2b2b2b")), 20},
        {"Марок: 0", QColor(0xFF, 0x00, 0x00), 14},
        {"Марок: 3", TextToneColourOn(TTextTone::Refusal, QColor("#333333")), 14},
        {"Партионный", QColor(), 14},
    };
    for (const auto &r : rows) {
        auto *item = new QListWidgetItem(QString::fromUtf8(r.text), list);
        if (r.colour.isValid())
            item->setForeground(r.colour);
        QFont f = list->font();
        f.setPointSize(r.points);
        item->setFont(f);
    }
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QStringList findings = ScreenChecks::Check("dark", &screen, screen.grab().toImage(), false);
    ASSERT_EQ(findings.size(), 2) << joined(findings).toStdString();
    EXPECT_TRUE(findings[0].contains("PartyList: строка 0 «Вино столовое 0.75»: контраст 1.65:1 (#0000ff на #2b2b2b), "
                                     "нужно не меньше 3.0:1"))
        << findings[0].toStdString();
    EXPECT_TRUE(findings[1].contains("строка 2 «Марок: 0»")) << findings[1].toStdString();
    EXPECT_TRUE(findings[1].contains("(#ff0000 на #2b2b2b), нужно не меньше 4.5:1")) << findings[1].toStdString();
}

namespace {

// A screen with one of each layout fault beside the same control done right.
class LayoutFaultsScreen : public QWidget {
public:
    explicit LayoutFaultsScreen(bool faulty)
    {
        setObjectName("LayoutScreen");
        setStyleSheet(TWinStylesDataModule::StyleBook(true));
        resize(1024, 700);   // lower than the screen: it could have opened taller
        // A wrapped row of three 400 px buttons: two lines at 1000 px.
        auto *row = new QWidget(this);
        row->setObjectName("WrappedRow");
        auto *wrap = new TWrapRowLayout(row, 6, 6);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            auto *b = new QPushButton(QStringLiteral("Кнопка %1").arg(i), row);
            b->setFixedSize(400, 56);
            wrap->addWidget(b);
        }
        row->setGeometry(0, 0, 1000, faulty ? 56 : 118);
        // The work of the screen: a list asking for five rows of 60 px.
        auto *list = new TListView(this);
        list->setObjectName("WorkList");
        list->ItemAppearance().SetItemHeight(60);
        list->SetOpenRows(5);
        list->setGeometry(0, 130, 500, faulty ? 200 : 320);
        // A scroll area whose content is wider than itself.
        auto *area = new QScrollArea(this);
        area->setObjectName("WideScroll");
        area->setWidgetResizable(true);
        auto *content = new QWidget;
        content->setMinimumSize(faulty ? 700 : 300, 100);
        area->setWidget(content);
        area->setGeometry(520, 130, 480, 200);
        // A time box, its arrows left to the style book or squeezed by a border of its own.
        auto *time = new QTimeEdit(this);
        time->setObjectName("TimeBox");
        time->setGeometry(0, 460, 200, 48);
        if (faulty)
            time->setStyleSheet("QTimeEdit::up-button, QTimeEdit::down-button { width: 4px; }");
        // A radio half outside its panel.
        auto *panel = new QWidget(this);
        panel->setObjectName("RadioPanel");
        panel->setGeometry(220, 460, 300, 48);
        auto *radio = new QRadioButton("Все товары", panel);
        radio->setObjectName("AllRadio");
        radio->setGeometry(faulty ? -8 : 4, 0, 200, 48);
        // A list of three rows of 64 px in 96 px, with room below it; the same row twice.
        auto *utms = new QListWidget(this);
        utms->setObjectName("UtmList");
        for (const char *name : {"УТМ магазина", faulty ? "УТМ магазина" : "УТМ склада", "Эмуляция УТМ"})
            (new QListWidgetItem(QString::fromUtf8(name), utms))->setSizeHint(QSize(0, 64));
        utms->setGeometry(540, 460, 300, faulty ? 96 : 200);
        // A date in the C locale's words or in figures.
        auto *date = new QDateEdit(QDate(2026, 12, 29), this);
        date->setObjectName("DateBox");
        date->setLocale(QLocale::c());
        date->setDisplayFormat(faulty ? "d MMM yyyy" : "dd.MM.yyyy");
        date->setGeometry(0, 520, 200, 48);
        // A button that is only its picture: a pale one lost on the light button.
        QPixmap square(28, 28);
        square.fill(QColor(faulty ? "#e0e0e0" : "#606060"));
        auto *picture = new QPushButton(this);
        picture->setObjectName("PictureButton");
        picture->setIcon(QIcon(square));
        picture->setIconSize(QSize(28, 28));
        picture->setGeometry(220, 520, 64, 48);
        // Pages under a tab bar, the page in view of a tab the bar hides.
        auto *tabs = new QTabWidget(this);
        tabs->setObjectName("Pages");
        tabs->addTab(new QWidget, "Одна");
        tabs->addTab(new QWidget, "Другая");
        tabs->setTabVisible(1, !faulty);
        tabs->setCurrentIndex(1);   // as a page opened by its code, not by its tab
        tabs->setGeometry(850, 460, 170, 150);
        // A drop-down's chosen sentence cut at its arrow; one that ends it in "…" instead.
        auto *kind = new QComboBox(this);
        kind->setObjectName("KindBox");
        kind->addItem("Корректировка проведена самостоятельно");
        kind->setGeometry(0, 600, faulty ? 120 : 500, 48);
        auto *sentence = new TElidedComboBox(this);
        sentence->setObjectName("SentenceBox");
        sentence->addItem("Корректировка проведена самостоятельно");
        sentence->setGeometry(0, 650, 120, 48);
        // A page shown on its white ground, its text left in a pale colour.
        auto *page = new QTextBrowser(this);
        page->setObjectName("HelpPage");
        page->setPlainText("Считайте марку");
        if (faulty)
            page->setStyleSheet("QTextBrowser { color: #e8e8e8; background: #ffffff; }");
        page->setGeometry(850, 620, 170, 70);
    }
};

} // namespace

// Each layout fault is found on the faulty screen and none on the one done right.
TEST(ScreenChecksTest, LayoutFaultsAreFound)
{
    for (const bool faulty : {true, false}) {
        LayoutFaultsScreen screen(faulty);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        ScreenChecks::Target target{QSize(1024, 768), false, false, true, QRect()};
        const QStringList findings = ScreenChecks::Check("layout", &screen, screen.grab().toImage(), target);
        const struct {
            const char *widget;
            const char *what;
        } expected[] = {
            {"layout: WrappedRow: ", "ряд с переносом обрезан снизу (нужно "},
            {"layout: WorkList: ", "при открытии видно 3 строк списка (200 px), нужно не меньше 5 (300 px)"},
            {"layout: WideScroll: ", "прокручивается вбок"},
            {"layout: TimeBox: ", "стрелки поля"},
            {"layout: AllRadio «Все товары»: ", "отметка"},
            {"layout: UtmList: ", "последняя строка срезана"},
            {"layout: UtmList: ", "строка «УТМ магазина» дважды"},
            {"layout: DateBox: ", "дата или время не по-русски «29 Dec 2026»"},
            {"layout: PictureButton: ", "значок: контраст 1.32:1 (#e0e0e0 на "},
            {"layout: Pages: ", "открыта скрытая вкладка «Другая»"},
            {"layout: KindBox: ", "выбранное значение обрезано"},
            {"layout: HelpPage: ", "контраст 1.23:1 (#e8e8e8 на #ffffff)"},
        };
        for (const auto &e : expected) {
            const QStringList hits = findings.filter(QString::fromUtf8(e.widget)).filter(QString::fromUtf8(e.what));
            EXPECT_EQ(hits.size(), faulty ? 1 : 0) << e.what << "\n" << joined(findings).toStdString();
        }
        EXPECT_TRUE(findings.filter("SentenceBox").isEmpty()) << joined(findings).toStdString();
        if (!faulty) {
            EXPECT_TRUE(findings.isEmpty()) << joined(findings).toStdString();
        }
        // Not opened: the rows on opening are not asked for.
        target.opened = false;
        const QStringList drawn = ScreenChecks::Check("layout", &screen, screen.grab().toImage(), target);
        EXPECT_TRUE(drawn.filter("при открытии").isEmpty()) << joined(drawn).toStdString();
    }
}

// Rows are counted as they are drawn: a list whose rows are taller than its
// plain item height (a goods row with its detail lines, a header above
// them) asks for them in its size hint, and the check counts them so.
TEST(ScreenChecksTest, OpeningRowsAreCountedAsDrawn)
{
    struct Case {
        const char *name;
        int rowHeight;   // each row's own height, 0: the plain item height
        bool header;
        int listHeight;
        int rowsSeen;   // -1: no finding
    };
    const Case cases[] = {
        {"plain rows, room for five", 0, false, 5 * 44, -1},
        {"plain rows, room for four", 0, false, 4 * 44 + 20, 4},
        {"tall rows, room for five plain ones", 95, false, 5 * 44, 2},
        {"tall rows, room for five", 95, false, 5 * 95, -1},
        {"a header above five tall rows", 95, true, 5 * 95, 4},
        {"a header and five tall rows", 95, true, 48 + 5 * 95, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        screen.setObjectName("RowsScreen");
        screen.resize(600, 700);
        auto *list = new TListView(&screen);
        list->setObjectName("WorkList");
        list->setFrameShape(QFrame::NoFrame);
        list->ItemAppearance().SetItemHeight(44);
        list->ItemAppearance().SetHeaderHeight(48);
        list->SetOpenRows(5);
        if (c.header) {
            TListViewItem *h = list->Items().Add();
            h->SetPurpose(TListItemPurpose::Header);
            h->SetText("Смена: 12");
        }
        for (int i = 0; i < 6; ++i) {
            TListViewItem *item = list->Items().Add();
            item->SetText(QString("Товар %1").arg(i + 1));
            if (c.rowHeight > 0)
                item->SetHeight(c.rowHeight);
        }
        const int drawn = (c.header ? 48 : 0) + 5 * (c.rowHeight > 0 ? c.rowHeight : 44);
        EXPECT_EQ(list->RowsHeight(5), drawn);
        EXPECT_GE(list->sizeHint().height(), drawn);
        list->setGeometry(0, 0, 600, c.listHeight);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        const QStringList findings = ScreenChecks::Check("rows", &screen, screen.grab().toImage(),
                                                         ScreenChecks::Target{QSize(1024, 768), false, false, true, QRect()})
                                         .filter("при открытии");
        if (c.rowsSeen < 0) {
            EXPECT_TRUE(findings.isEmpty()) << joined(findings).toStdString();
        } else {
            ASSERT_EQ(findings.size(), 1) << joined(findings).toStdString();
            EXPECT_TRUE(findings[0].contains(QString("видно %1 строк списка").arg(c.rowsSeen))) << findings[0].toStdString();
        }
    }
}

// The sale screen is grabbed without being shown: none of its widgets is
// visible, yet it is drawn as when shown, and each fault in it is found as on
// a shown window. What would not show (a hidden widget, a stack's page
// behind the current one) is not checked in either.
TEST(ScreenChecksTest, AWindowGrabbedUnshownIsCheckedAsShown)
{
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "shown" : "grabbed unshown");
        QWidget screen;
        screen.setObjectName("SaleScreen");
        screen.setStyleSheet(TWinStylesDataModule::StyleBook(true));
        screen.resize(640, 480);
        auto *shortEdit = new QLineEdit("1", &screen);
        shortEdit->setObjectName("ShortEdit");
        shortEdit->setStyleSheet("QLineEdit { min-height: 38px; max-height: 38px; }");   // 40 with its border
        shortEdit->setGeometry(20, 20, 200, 40);
        auto *clipped = new QLabel("Закрытие смены и инкассация", &screen);
        clipped->setObjectName("ClippedLabel");
        clipped->setGeometry(20, 80, 90, 40);
        auto *panel = new QWidget(&screen);
        panel->setObjectName("TotalPanel");
        panel->setGeometry(300, 20, 200, 100);
        auto *cut = new QPushButton("Отмена", panel);
        cut->setObjectName("CutButton");
        cut->setGeometry(120, 20, 120, 48);
        auto *outside = new QPushButton("Далее", &screen);
        outside->setObjectName("OutsideButton");
        outside->setGeometry(560, 420, 120, 48);
        auto *stack = new QStackedWidget(&screen);
        stack->setGeometry(20, 200, 300, 120);
        auto *current = new QPushButton("Оплатить", stack);
        current->setObjectName("CurrentPageButton");
        stack->addWidget(current);
        auto *behind = new QWidget(stack);
        auto *behindShort = new QLineEdit("2", behind);
        behindShort->setObjectName("BehindPageEdit");
        behindShort->setStyleSheet("QLineEdit { min-height: 18px; max-height: 18px; }");
        behindShort->setGeometry(0, 0, 200, 20);
        stack->addWidget(behind);
        auto *hidden = new QLabel("Скидка по карте покупателя", &screen);
        hidden->setObjectName("HiddenLabel");
        hidden->setGeometry(20, 350, 40, 20);
        hidden->hide();
        if (show) {
            screen.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        }
        const QStringList findings = ScreenChecks::Check("sale", &screen, screen.grab().toImage(), true);
        const struct {
            const char *widget;
            const char *what;
        } expected[] = {
            {"sale: ShortEdit «1»: ", "высота 40 px при 1024x768, нужно не меньше 48"},
            {"sale: ClippedLabel «Закрытие смены и инкассация»: ", "текст обрезан"},
            {"sale: CutButton «Отмена»: ", "выходит за свою панель TotalPanel"},
            {"sale: OutsideButton «Далее»: ", "вне окна (560,420 120x"},
        };
        for (const auto &e : expected) {
            const QStringList hits = findings.filter(QString::fromUtf8(e.widget));
            ASSERT_EQ(hits.size(), 1) << e.widget << "\n" << joined(findings).toStdString();
            EXPECT_TRUE(hits[0].contains(QString::fromUtf8(e.what))) << hits[0].toStdString();
        }
        EXPECT_EQ(findings.size(), 4) << joined(findings).toStdString();
    }
}

// In the dark style a window the style book never reached is found; a
// dialog takes its owner's book, and the light style asks for none.
TEST(ScreenChecksTest, AWindowWithoutTheDarkStyleIsFound)
{
    const struct {
        bool styled, dialog, dark;
        int findings;
    } cases[] = {
        {false, false, true, 1},
        {true, false, true, 0},
        {true, true, true, 0},
        {false, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("styled %1 dialog %2 dark %3").arg(c.styled).arg(c.dialog).arg(c.dark).toStdString());
        QWidget owner;
        owner.setObjectName("Owner");
        if (c.styled)
            owner.setStyleSheet(TWinStylesDataModule::StyleBook(!c.dark));
        QWidget *window = &owner;
        if (c.dialog) {
            window = new QWidget(&owner, Qt::Dialog);
            window->setObjectName("Dialog");
        }
        window->resize(400, 300);
        ScreenChecks::Target target{QSize(1024, 768), false, c.dark, false, QRect()};
        const QStringList findings =
            ScreenChecks::Check("look", window, window->grab().toImage(), target).filter("окно без оформления");
        EXPECT_EQ(findings.size(), c.findings) << joined(findings).toStdString();
    }
}

namespace {

// A delegate of a screen's own that wraps its text within the row.
class WrappingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->drawText(option.rect, Qt::TextWordWrap, index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(200, 120); }
};

} // namespace

// The standard delegate ends a line wider than its row in "…"; a delegate of
// the screen's own that wraps it shows it whole.
TEST(ScreenChecksTest, AWideRowIsCutOnlyWhereTheDelegateElidesIt)
{
    for (const bool wraps : {false, true}) {
        SCOPED_TRACE(wraps ? "wrapping delegate" : "standard delegate");
        QWidget screen;
        screen.setStyleSheet(TWinStylesDataModule::StyleBook(true));
        screen.resize(400, 300);
        auto *list = new QListWidget(&screen);
        list->setObjectName("MessagesList");
        (new QListWidgetItem("С 1 января меняются минимальные цены на крепкий алкоголь", list))->setSizeHint(QSize(200, 120));
        if (wraps)
            list->setItemDelegate(new WrappingDelegate(list));
        list->setGeometry(10, 10, 220, 260);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        const QStringList findings =
            ScreenChecks::Check("messages", &screen, screen.grab().toImage(), false).filter("обрезан по ширине");
        EXPECT_EQ(findings.size(), wraps ? 0 : 1) << joined(findings).toStdString();
    }
}
