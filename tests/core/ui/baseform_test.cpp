/*
 * Exercises the base form and the helpers around it with real widgets: closing by key or button,
 * stored geometry, style books, file dialogs, the browser frame, and the layout of the tool bar.
 * Forms read and write the global Options under a section of their own, so a test sets the values
 * first and shows the form afterwards. Calls that open a modal dialog block, so their answer is
 * queued with later() beforehand. settle() comes before the checks on layout and on freed forms.
 */
#include "kit/printers.h"
#include "core/ui/baseform.h"
#include "core/ui/browserform.h"
#include "core/ui/browserframe.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/shownpagesize.h"
#include "core/ui/toolbar.h"
#include "core/ui/winstylesdatamodule.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QTest>

using namespace uitest;

namespace {

class BaseFormTest : public Env {
protected:
    QSize screen() const { return QGuiApplication::primaryScreen()->geometry().size(); }
};

// Q_OBJECT gives the class a name of its own in Qt's meta-object system. Without an object name
// the form is filed under "KassaTestForm", the section the geometry tests fill in by hand.
class KassaTestForm : public TBaseForm {
    Q_OBJECT
public:
    using TBaseForm::TBaseForm;
};

} // namespace

TEST_F(BaseFormTest, EscAndBackCloseAndFreeTheForm)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        // A QPointer turns null when its object is destroyed, so the check below tells a freed
        // form from one that is merely hidden.
        QPointer<TBaseForm> form = new TBaseForm;
        form->show();
        press(form, key);
        settle();
        EXPECT_TRUE(form.isNull()) << key;
    }
    QPointer<TBaseForm> form = new TBaseForm;
    form->show();
    // The same closing, reached by calling the form's Click() directly with a code and no
    // character instead of sending a key event.
    form->Click(137, QChar());
    settle();
    EXPECT_TRUE(form.isNull());
    // Other keys leave it open.
    form = new TBaseForm;
    form->show();
    press(form, Qt::Key_F5);
    typeText(form, "ю");
    settle();
    ASSERT_FALSE(form.isNull());
    // Outside full-screen mode the close button stays hidden; BackButton is the one that closes
    // the form.
    EXPECT_FALSE(form->CloseButton->isVisible());
    QTest::mouseClick(form->BackButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(form.isNull());
}

TEST_F(BaseFormTest, StoredGeometryIsKeptOnTheScreen)
{
    const QSize s = screen();
    // Left is 120 short of the screen's width and the form is at least 300 wide, so it would stick
    // out by 180 or more.
    Options->WriteInteger("KassaTestForm", "MainFormLeft", s.width() - 120);
    Options->WriteInteger("KassaTestForm", "MainFormTop", 10);
    Options->WriteInteger("KassaTestForm", "FormWidth", 300);
    Options->WriteInteger("KassaTestForm", "FormHeight", 200);
    auto *form = new KassaTestForm;
    form->show();
    // The stored 300 x 200 is below the least size, so both sides are raised to 500.
    EXPECT_EQ(form->size(), QSize(500, 500));
    EXPECT_EQ(form->x(), 0);   // left + width passed the screen
    EXPECT_EQ(form->y(), 10);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));

    form->move(20, 30);
    form->resize(640, 520);
    SaveStyle(form);
    // The defaults differ from the expected values, so a key that was not written makes the check
    // fail instead of passing by chance.
    EXPECT_EQ(Options->ReadInteger("KassaTestForm", "MainFormLeft", -1), 20);
    EXPECT_EQ(Options->ReadInteger("KassaTestForm", "FormWidth", -1), 640);
    EXPECT_FALSE(Options->ReadBool("KassaTestForm", "FormMaximized", true));
    delete form;

    Options->WriteBool("KassaTestForm", "FormMaximized", true);
    form = new KassaTestForm;
    form->show();
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    delete form;
}

// In full-screen mode the stored values are ignored: FormMaximized is false here, yet the form
// opens maximized and without a frame. This is also the mode in which the close button shows.
TEST_F(BaseFormTest, FullScreenReadsNoGeometry)
{
    Options->SetFullScreen(true);
    Options->WriteInteger("KassaTestForm", "FormWidth", 300);
    Options->WriteBool("KassaTestForm", "FormMaximized", false);
    auto *form = new KassaTestForm;
    form->resize(700, 550);
    form->show();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(form->CloseButton->isVisible());
    // The section is emptied first, so the keys found afterwards are those SaveStyle() wrote.
    // Position and size must not be among them, or the window mode would later open with the full
    // screen's geometry.
    Options->EraseSection("KassaTestForm");
    SaveStyle(form);
    QStringList keys;
    Options->ReadSection("KassaTestForm", keys);
    EXPECT_EQ(keys, QStringList{"FormMaximized"});
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    settle();
}

// A window with an owner and no stored geometry opens exactly over the owner. The object name,
// when there is one, decides the settings section; otherwise the class name does.
TEST_F(BaseFormTest, OwnedWindowTakesOverItsOwner)
{
    QWidget owner;
    owner.setObjectName("OwnerForm");
    owner.move(40, 50);
    owner.resize(720, 560);
    auto *child = new QWidget(&owner, Qt::Window);
    child->setObjectName("ChildForm");
    SetStyle(child);
    EXPECT_EQ(child->pos(), QPoint(40, 50));
    EXPECT_EQ(child->size(), QSize(720, 560));
    EXPECT_EQ(FormSectionName(child), "ChildForm");
    KassaTestForm named;
    EXPECT_EQ(FormSectionName(&named), "KassaTestForm");
}

// The dark book applies by default and the white one once the classic style is set. The setting is
// read when SetStyle() is called, so each widget is styled after the option has its value.
TEST_F(BaseFormTest, StyleBookFollowsKassaClassicStyle)
{
    TWinStylesDataModule styles;
    EXPECT_FALSE(styles.DarkStyleBook().isEmpty());
    EXPECT_FALSE(styles.WhiteStyleBook().isEmpty());
    EXPECT_NE(styles.DarkStyleBook(), styles.WhiteStyleBook());
    QWidget dark;
    SetStyle(&dark);
    EXPECT_EQ(dark.styleSheet(), styles.DarkStyleBook());
    Options->SetKassaClassicStyle(true);
    QWidget light;
    SetStyle(&light);
    EXPECT_EQ(light.styleSheet(), styles.WhiteStyleBook());
    // A child widget keeps its window's style.
    QWidget child(&light);
    // A child's style sheet stays empty on purpose: Qt applies the sheet of the window to its
    // children.
    SetStyle(&child);
    EXPECT_TRUE(child.styleSheet().isEmpty());
}

TEST_F(BaseFormTest, SelectFileOffersTheMaskAndStartsAtTheFile)
{
    // Only the folder is created. The file named here does not exist, and the dialog must still
    // start in its folder.
    const QString start = dir.filePath("ARHIV/backup.zip");
    QDir().mkpath(dir.filePath("ARHIV"));
    QString name = start;
    QStringList filters;
    QString directory;
    // SelectFile() does not return until the dialog closes, so the answer has to be queued before
    // the call. An ASSERT in here leaves only the lambda, not the test.
    later([&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_FALSE(SelectFile(true, name, "*.zip"));
    // Cancelling leaves the caller's name as it was.
    EXPECT_EQ(name, start);
    EXPECT_EQ(filters, QStringList{"*.zip"});
    EXPECT_EQ(directory, dir.filePath("ARHIV"));

    later([&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->selectFile(dir.filePath("ARHIV/new.zip"));
        // accept() is protected in QFileDialog but public in QDialog. The call goes through the
        // base class and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_TRUE(SelectFile(true, name, "*.zip"));
    EXPECT_EQ(name, dir.filePath("ARHIV/new.zip"));
}

// A bare name starts at home, not in the working folder; then in the folder
// last chosen.
TEST_F(BaseFormTest, SelectFileStartsAtHomeThenInTheFolderLastUsed)
{
    const QString work = dir.filePath("work");
    const QString home = dir.filePath("home");
    const QString chosen = dir.filePath("backups");
    for (const QString &d : {work, home, chosen})
        QDir().mkpath(d);
    // The working folder and HOME belong to the whole process, so both are saved here and put back
    // before the test ends.
    const QString oldWork = QDir::currentPath();
    const QByteArray oldHome = qgetenv("HOME");
    QDir::setCurrent(work);
    qputenv("HOME", home.toLocal8Bit());
    QStringList folders;
    auto answer = [&](const QString &pick) {
        // The pick is copied because the callers pass a temporary that is gone when the queued
        // code runs; the list of folders is shared by reference.
        later([&, pick] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            folders << dialog->directory().absolutePath();
            if (pick.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(pick);
                static_cast<QDialog *>(dialog)->accept();
            }
        });
    };
    QString name = "backup.zip";
    answer(QString());
    EXPECT_FALSE(SelectFile(true, name, "*.zip"));
    answer(QDir(chosen).filePath("shop.zip"));
    EXPECT_TRUE(SelectFile(true, name, "*.zip"));
    EXPECT_EQ(name, QDir(chosen).filePath("shop.zip"));
    QString next = "report.pdf";
    answer(QString());
    EXPECT_FALSE(SelectFile(true, next, "*.pdf"));
    QString none;
    answer(QString());
    EXPECT_FALSE(SelectFile(false, none, "*.zip"));
    QDir::setCurrent(oldWork);
    qputenv("HOME", oldHome);
    // One entry for each dialog: the first two start at home, since nothing was chosen yet. The
    // second one picks a file in "backups", so the last two start there, with a bare name and with
    // no name.
    EXPECT_EQ(folders, QStringList({home, home, chosen, chosen}));
    EXPECT_EQ(FileDialogFolder(dir.filePath("ARHIV/backup.zip")), dir.filePath("ARHIV"));   // a path is kept
}

// A screen opens at least at the size its layout asks for, not merely its
// owner's (a fresh menu's 676x500), within the screen; a large stored size
// is kept.
TEST_F(BaseFormTest, OwnedWindowOpensAtTheSizeItsLayoutAsksFor)
{
    // Stands in for a wide layout: 760 is more than the owner's 676, so copying the owner's size
    // would not be enough.
    struct Hinted : QWidget {
        QSize sizeHint() const override { return {760, 480}; }
    };
    const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
    QWidget owner;
    owner.resize(676, 500);
    // The first round has nothing stored and must reach the layout's size. The second stores 790 x
    // 590, larger than the hint, and must not be shrunk back to it.
    for (const bool stored : {false, true}) {
        if (stored) {
            Options->WriteInteger("WideForm", "FormWidth", 790);
            Options->WriteInteger("WideForm", "FormHeight", 590);
        }
        auto *child = new KassaTestForm(&owner);
        child->setObjectName("WideForm");
        child->ClientLayout()->addWidget(new Hinted);
        child->show();
        // The wish is cut to the free part of the screen. The next check therefore needs a screen
        // at least 760 wide to hold.
        const QSize need = child->sizeHint().boundedTo(free);
        EXPECT_GE(need.width(), 760);
        EXPECT_GE(child->width(), stored ? 790 : need.width()) << stored;
        EXPECT_GE(child->height(), stored ? 590 : need.height()) << stored;
        EXPECT_LE(child->width(), std::max(free.width(), 790));
        delete child;
    }
}

// A window the form opened and still shows (its settings, whose page scrolls)
// needs its own room, not the form's: the form's style applied again while it
// is open leaves the form at its own size.
TEST_F(BaseFormTest, AWindowItOpenedDoesNotGrowTheForm)
{
    KassaTestForm form;
    form.setObjectName("MenuForm");
    form.show();
    // Measured before the second window exists, as the value to compare with.
    const QSize alone = NeededFormSize(&form);
    // Qt::Window makes this a window of its own although the form is its parent. It is still found
    // among the form's children, so measuring must leave it out.
    auto *opened = new QWidget(&form, Qt::Window);
    auto *layout = new QVBoxLayout(opened);
    auto *area = new QScrollArea(opened);
    area->setWidgetResizable(true);
    auto *page = new QWidget;
    // Far higher than the form, so counting this page in would show at once in the needed size.
    page->setMinimumSize(640, 2000);
    area->setWidget(page);
    layout->addWidget(area);
    opened->show();
    EXPECT_EQ(NeededFormSize(&form), alone);
    const QSize before = form.size();
    SetStyle(&form);
    EXPECT_EQ(form.size(), before);
}

// A stack asks for the least width of the page it shows: a wide page out of
// view (a waybill's frame behind the lists) leaves room for a drawer beside
// the lists, and asks again once it shows.
TEST_F(BaseFormTest, AStackAsksForThePageItShows)
{
    QStackedWidget stack;
    // Pages as wide as their content, as laid out pages are.
    auto page = [](int width) {
        // Builds a page whose least width comes from its content through a layout, not from a
        // fixed size on the page itself.
        auto *p = new QWidget;
        auto *content = new QWidget(p);
        content->setMinimumWidth(width);
        (new QVBoxLayout(p))->addWidget(content);
        // Without this the layout's margins would be added, and 300 and 760 would no longer be the
        // exact widths.
        p->layout()->setContentsMargins(0, 0, 0, 0);
        return p;
    };
    QWidget *lists = page(300), *wide = page(760);
    stack.addWidget(lists);
    stack.addWidget(wide);
    // Called once, after both pages are in; the page added first is the one shown. Later changes
    // of page must be followed without another call.
    SizeByShownPage(&stack);
    EXPECT_EQ(stack.minimumSizeHint().width(), 300);
    stack.setCurrentWidget(wide);
    EXPECT_EQ(stack.minimumSizeHint().width(), 760);
    stack.setCurrentWidget(lists);
    EXPECT_EQ(stack.minimumSizeHint().width(), 300);
    // A hidden page is kept out of the width by an Ignored policy, and gets Preferred back when it
    // is shown.
    EXPECT_EQ(wide->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    stack.setCurrentWidget(wide);
    EXPECT_EQ(wide->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
}

TEST_F(BaseFormTest, BrowserFrameOnAParentAndInItsOwnWindow)
{
    const QString page = dir.filePath("help.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>Справка</h1></body></html>");
    f.close();

    auto host = makeForm();
    // With a host the page opens in a frame inside it and the call returns at once. The frame
    // covers the host's whole area, and its back button frees it.
    OpenBrowserURL(page, host.get());
    QPointer<TBrowserFrame> frame = host->findChild<TBrowserFrame *>();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->geometry(), host->rect());
    EXPECT_EQ(frame->HeaderLabel->text(), "web-страница");
    EXPECT_TRUE(frame->MainWebBrowser->toPlainText().contains("Справка"));
    EXPECT_FALSE(frame->Loading());
    QTest::mouseClick(frame->BackButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(frame.isNull());

    bool shown = false;
    // Without a host the page opens in a modal form, so the checks run from the queue while the
    // call below waits. Escape ends that wait. The flag starts false and is set only in here, so
    // it also proves that the form appeared.
    later([&] {
        auto *form = qobject_cast<TBrowserForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        shown = form->Frame()->MainWebBrowser->toPlainText().contains("Справка");
        press(form, Qt::Key_Escape);
    });
    OpenBrowserURL(page);
    EXPECT_TRUE(shown);
    settle();
}

#include "baseform_test.moc"

// A title that does not fit between the buttons takes a line of its own under
// them, whole, and asks the window for no width; one that fits stays beside.
TEST_F(BaseFormTest, TitleTakesALineOfItsOwnWhenTheButtonsLeaveNoRoom)
{
    const QStringList report = {"Параметры", "PDF (F2)", "CSV (F3)", "HTML (F4)", "Печать (F9)"};
    // The cases differ in buttons, title length and width. With five buttons the short title fits
    // at 1024 but not at 676, and the longer one does not fit even at 900; with one button the
    // longer title fits at 676.
    const struct {
        QStringList buttons;
        QString title;
        int width;
        bool beside;
    } cases[] = {
        {report, "Отчет", 1024, true},
        {report, "Отчет", 676, false},
        {report, "Параметры отчета", 900, false},
        {{"Сохранить"}, "Параметры отчета", 676, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.title + QStringLiteral(" at %1").arg(c.width)).toStdString());
        TBaseForm form;
        form.setStyleSheet(TWinStylesDataModule::StyleBook(false));
        for (const QString &text : c.buttons)
            form.AddToolBarButton(new QPushButton(text));
        form.show();
        settle();
        // Taken before the title is set, so that the same measure afterwards shows whether the
        // title added any width.
        const int least = form.minimumSizeHint().width();
        form.HeaderLabel->setText(c.title);
        form.resize(std::max(c.width, least), 600);   // no narrower than its buttons
        settle();
        QLabel *title = form.HeaderLabel;
        EXPECT_EQ(form.minimumSizeHint().width(), least);   // the title sets no width
        EXPECT_LE(form.sizeHint().width(), TToolBar::TouchScreenWidth);
        EXPECT_EQ(form.TopToolBar->TitleBesideButtons(form.TopToolBar->width()), c.beside);
        // Whole: as wide as its text on one line, as high as its lines.
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(c.title));
        EXPECT_GE(title->height(), title->fontMetrics().height());
        EXPECT_TRUE(form.TopToolBar->rect().contains(title->geometry()));
        // The button's geometry is relative to its parent. Adding the parent's position brings it
        // into the bar's coordinates, where it can be compared with the title.
        const QRect back = form.BackButton->geometry().translated(form.BackButton->parentWidget()->pos());
        if (c.beside)
            EXPECT_LT(title->geometry().top(), back.bottom());
        else
            EXPECT_GE(title->geometry().top(), back.bottom());   // under the buttons
    }
}

// The title stands in the middle of the bar whatever buttons stand beside it,
// and moves aside only when it would not fit there; buttons keep a finger's height.
TEST_F(BaseFormTest, HeaderTitleIsCentredOnTheBar)
{
    // For the case marked false the title's middle is not checked; it still has to be whole and
    // clear of the buttons.
    const struct {
        QStringList buttons;
        QString title;
        bool centred;
    } cases[] = {
        {{}, "Продажа", true},
        {{"Печать"}, "Продажа", true},
        {{"Новый", "Удалить", "Сохранить"}, "Товары", true},
        {{"Новый", "Удалить", "Сохранить", "Печать"}, "Справочник товаров", false},
    };
    for (const auto &c : cases) {
        TBaseForm form;
        form.setStyleSheet(TWinStylesDataModule::StyleBook(true));
        for (const QString &text : c.buttons)
            form.AddToolBarButton(new QPushButton(text));
        form.HeaderLabel->setText(c.title);
        form.resize(1024, 768);
        form.show();
        settle();
        QLabel *title = form.HeaderLabel;
        const QString what = c.buttons.join(',');
        // One pixel is allowed for whole-number rounding: in a bar 1024 wide the middle is 512,
        // while a title 100 wide placed at 462 has its centre at 511.
        if (c.centred)
            EXPECT_NEAR(title->geometry().center().x(), form.TopToolBar->width() / 2, 1) << what.toStdString();
        EXPECT_GE(title->width(), title->sizeHint().width()) << what.toStdString();
        const QRect back = form.BackButton->geometry().translated(form.BackButton->parentWidget()->pos());
        EXPECT_LE(back.right(), title->geometry().left()) << what.toStdString();
        // Hidden buttons, such as the close button outside full-screen mode, take no part in the
        // layout and are passed over.
        for (QPushButton *b : form.TopToolBar->findChildren<QPushButton *>())
            if (b->isVisible()) {
                EXPECT_GE(b->height(), 48) << b->text().toStdString();
                const QRect r(b->mapTo(form.TopToolBar, QPoint()), b->size());
                EXPECT_TRUE(form.TopToolBar->rect().contains(r)) << b->text().toStdString();
                // The back button stands to the left of the title, as checked above; the other
                // visible ones must begin to its right.
                if (b != form.BackButton)
                    EXPECT_GE(r.left(), title->geometry().right()) << b->text().toStdString();
            }
    }
}

// The items of a drop-down list are a finger high in both style books, in a
// window and on the white dialog panel.
TEST_F(BaseFormTest, DropDownItemsAreAFingerHigh)
{
    // Four rounds, each style book with and without the panel, because a style rule for the panel
    // could change the list as well.
    for (bool light : {true, false})
        for (bool onPanel : {false, true}) {
            SCOPED_TRACE(std::string(light ? "light" : "dark") + (onPanel ? " on the panel" : ""));
            QWidget window;
            window.setStyleSheet(TWinStylesDataModule::StyleBook(light));
            window.resize(800, 600);
            auto *layout = new QVBoxLayout(&window);
            QWidget *holder = &window;
            if (onPanel) {
                holder = new QFrame(&window);
                holder->setObjectName("r1");
                layout->addWidget(holder);
                new QVBoxLayout(holder);
            }
            auto *combo = new QComboBox(holder);
            combo->addItems({"Виртуальный ФР", "АТОЛ (драйвер ККТ)", "АТОЛ веб-сервер", "Принтер чеков"});
            holder->layout() ? holder->layout()->addWidget(combo) : layout->addWidget(combo);
            window.show();
            // The popup is placed relative to its window, so the window has to be on the screen
            // before the list is opened.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            combo->showPopup();
            settle();
            QAbstractItemView *view = combo->view();
            ASSERT_TRUE(view->isVisible());
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_GE(view->visualRect(view->model()->index(i, 0)).height(), 48) << i;
            // The list is a window of its own; it is closed before the widgets of this round are
            // destroyed.
            combo->hidePopup();
            settle();
        }
}
