// Windows on a kiosk with no window manager: the program itself gives the
// keyboard to a window that opens and back to its opener when it closes, and
// a message without an owner covers the window the user sees on top. And
// the program's one file dialog: every filter it is given lists its files.

#include "kit/printers.h"
#include "kit/tempdir.h"
#include "kit/waitfor.h"
#include "core/ui/baseform.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/widgetuserinteraction.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace uitest;

namespace {

class KioskWindowsTest : public Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        previous = SetUserInteraction(&port);   // the program's own port
    }
    void TearDown() override
    {
        SetUserInteraction(previous);
        settle();
        Env::TearDown();
    }
    TWidgetUserInteraction port;
    IUserInteraction *previous = nullptr;
    // As after a file dialog closed with no window manager: no window is active.
    static void nothingActive()
    {
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static void show(QWidget &w)
    {
        w.resize(800, 600);
        w.show();
        settle();
    }
};

} // namespace

// The register menu, then the EGAIS window over it; a file dialog closed and
// nothing active: a message without an owner covers the EGAIS window the
// user sees, not the menu beneath it, and takes the keyboard.
TEST_F(KioskWindowsTest, AMessageWithoutOwnerCoversTheWindowOnTop)
{
    TBaseForm menu, egais;
    menu.setWindowTitle("menu");
    egais.setWindowTitle("egais");
    show(menu);
    show(egais);
    // The user came back to the menu and then to the EGAIS window.
    menu.activateWindow();
    settle();
    egais.activateWindow();
    settle();
    for (const bool ownerless : {true, false}) {
        nothingActive();
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        EXPECT_EQ(TopShownWindow(), &egais);
        QWidget *coveredAt = nullptr;
        bool hadKeyboard = false;
        later([&] {
            auto *dialog = topDialog<TMessageDialogForm>(&egais);
            ASSERT_TRUE(dialog) << "the message is not over the EGAIS window";
            coveredAt = dialog->parentWidget();
            hadKeyboard = QTest::qWaitForWindowActive(&egais, 5000);
            press(dialog, Qt::Key_Return);
        });
        if (ownerless)
            UserInteraction().Message(QStringLiteral("Файл пуст или не найден"));
        else
            UserInteraction(&egais).Message(QStringLiteral("Файл пуст или не найден"));
        EXPECT_EQ(coveredAt, &egais) << ownerless;
        EXPECT_TRUE(hadKeyboard) << ownerless;
        EXPECT_TRUE(TBaseDialogForm::DialogsOver(&menu).isEmpty());
    }
}

// A screen's message covers that screen even while another window is active.
TEST_F(KioskWindowsTest, AScreensMessageCoversThatScreen)
{
    TBaseForm screen, other;
    show(screen);
    show(other);
    other.activateWindow();
    settle();
    QWidget *coveredAt = nullptr;
    later([&] {
        auto *dialog = topDialog<TMessageDialogForm>(&screen);
        ASSERT_TRUE(dialog);
        coveredAt = dialog->parentWidget();
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(UserInteraction(&screen).Question(QStringLiteral("Удалить?"), {"Да", "Нет"}), -1);
    EXPECT_EQ(coveredAt, &screen);
}

// A message of a screen not shown (yet, or any more), or of a frame in it,
// covers the window the user sees: over the hidden window nobody could
// answer it.
TEST_F(KioskWindowsTest, AMessageOfAScreenNotShownCoversTheWindowOnTop)
{
    TBaseForm shown, hidden;
    auto *frame = new QWidget(&hidden);
    show(shown);
    for (QWidget *owner : {static_cast<QWidget *>(&hidden), frame}) {
        QWidget *coveredAt = nullptr;
        later([&] {
            auto *dialog = topDialog<TMessageDialogForm>(&shown);
            if (!dialog)
                dialog = topDialog<TMessageDialogForm>(&hidden);
            ASSERT_TRUE(dialog);
            coveredAt = dialog->parentWidget();
            press(dialog, Qt::Key_Return);
        });
        UserInteraction(owner).Message(QStringLiteral("Файл пуст или не найден"));
        EXPECT_EQ(coveredAt, &shown);
    }
}

// A window that opens takes the keyboard; when it closes, the keyboard goes
// back to the window that opened it (its owner, else the one on top when it
// opened), wherever the pointer is; a window closing behind another leaves it.
TEST_F(KioskWindowsTest, AClosingWindowGivesTheKeyboardBackToItsOpener)
{
    TBaseForm menu;
    show(menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "opened from the window on top");
        auto *options = owned ? new TBaseForm(&menu) : new TBaseForm;
        show(*options);
        EXPECT_TRUE(QTest::qWaitForWindowActive(options));
        nothingActive();   // no window manager: the closing leaves no active window
        options->close();
        settle();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
    }
    // Closing a window behind the active one keeps the keyboard where it is.
    auto *behind = new TBaseForm;
    show(*behind);
    TBaseForm front;
    show(front);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    behind->close();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &front);
}

namespace {

// The files a file dialog lists, once its folder has been read.
QStringList listed(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    if (!view || !view->model())
        return {};
    QStringList names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

} // namespace

// Every filter the program's file dialogs take, open and save: each entry is
// shown as a name with its patterns, the dialog starts at home, and a file
// of the filter there is listed (one of another kind is not, unless the
// filter takes all files). The old "PDF|*.pdf" writing matched nothing.
TEST_F(KioskWindowsTest, EveryFileDialogFilterListsItsFilesFromHome)
{
    kit::TempDir home;
    kit::EnvGuard homeEnv("HOME", home.path().toLocal8Bit());
    const QRegularExpression entry(QStringLiteral(R"(^[^()*|]+ \(\*(\.[a-z]+)?( \*\.[a-z]+)*\)$)"));
    QWidget owner;
    show(owner);
    for (const QString &filter : FileFilter::Every()) {
        const QStringList entries = FileDialogNameFilters(filter);
        const QString first = entries.first();
        const QString pattern = first.section('(', 1).section(')', 0, 0).section(' ', 0, 0);
        const bool all = pattern == "*";
        const QString probe = all ? QStringLiteral("codes.txt") : "probe" + pattern.mid(1);
        for (const QString &name : {probe, QStringLiteral("stranger.zzz")}) {
            QFile f(QDir(home.path()).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (const bool save : {false, true}) {
            SCOPED_TRACE((filter + (save ? " save" : " open")).toStdString());
            for (const QString &e : entries)
                EXPECT_TRUE(entry.match(e).hasMatch()) << e.toStdString();
            QStringList shown, files;
            QString folder;
            later([&] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->parentWidget(), &owner);
                shown = dialog->nameFilters();
                folder = dialog->directory().absolutePath();
                (void)kit::waitUntil([&] { return listed(dialog).contains(probe); });
                files = listed(dialog);
                dialog->reject();
            });
            QString name;
            EXPECT_FALSE(SelectFile(save, name, filter, &owner));
            EXPECT_EQ(shown, entries);
            EXPECT_EQ(folder, QDir(home.path()).absolutePath());
            EXPECT_TRUE(files.contains(probe)) << files.join(", ").toStdString();
            EXPECT_EQ(files.contains("stranger.zzz"), all) << files.join(", ").toStdString();
        }
        for (const QString &name : QDir(home.path()).entryList(QDir::Files))
            QFile::remove(QDir(home.path()).filePath(name));
    }
}

// A name typed into a save dialog ends in the chosen filter's extension, so
// the open dialog with that filter lists the file: a bare name or one with
// another extension gets the first of the filter's, one of its own is kept,
// and "all files" adds nothing.
TEST_F(KioskWindowsTest, ASaveDialogGivesANameItsFiltersExtension)
{
    kit::TempDir home;
    kit::EnvGuard homeEnv("HOME", home.path().toLocal8Bit());
    QWidget owner;
    show(owner);
    struct Case {
        QString filter, typed, saved;
        int entry = 0;   // the filter entry chosen
    } const cases[] = {
        {FileFilter::Ini, "shop", "shop.ini"},
        {FileFilter::Ini, "shop.v2", "shop.v2.ini"},
        {FileFilter::Ini, "shop.", "shop.ini"},
        {FileFilter::Ini, "SHOP.INI", "SHOP.INI"},
        {FileFilter::Xml, "waybill", "waybill.xml"},
        {FileFilter::Csv, "invent", "invent.csv"},
        {FileFilter::Json, "goods", "goods.json"},
        {FileFilter::Pdf, "labels", "labels.pdf"},
        {FileFilter::Html, "labels", "labels.html"},
        {FileFilter::Html, "labels.htm", "labels.htm"},
        {FileFilter::CsvOrAll, "marks", "marks.csv"},
        {FileFilter::CsvOrAll, "marks", "marks", 1},
        {FileFilter::All, "backup", "backup"},
        {"*.zip", "copy", "copy.zip"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.filter + " " + c.typed).toStdString());
        bool typed = false;
        later([&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *box = dialog->findChild<QDialogButtonBox *>();
            if (!name || !box || !box->button(QDialogButtonBox::Save)) {
                ADD_FAILURE() << "no name field or no button";
                dialog->reject();
                return;
            }
            dialog->selectNameFilter(dialog->nameFilters().value(c.entry));
            QTest::keyClicks(name, c.typed);
            typed = true;
            QTest::mouseClick(box->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        QString chosen;
        EXPECT_TRUE(SelectFile(true, chosen, c.filter, &owner));
        EXPECT_TRUE(typed);
        EXPECT_EQ(chosen, QDir(home.path()).filePath(c.saved));
    }
}

// Every file dialog of the program is this one and takes a filter written
// the one way: no screen builds its own QFileDialog or passes a bare or
// "Name|*.ext" mask.
TEST_F(KioskWindowsTest, EveryScreenUsesTheOneFileDialogAndItsFilters)
{
    const QRegularExpression mask(QStringLiteral(R"((SelectFile|SaveFileDialog|PickFile)\(.*"[^"]*(\*\.|\|))"));
    QDirIterator it(QStringLiteral(MIRVALT_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        if (path.endsWith(QLatin1String("core/ui/mainuiservices.cpp")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(text.contains(QLatin1String("QFileDialog"))) << path.toStdString();
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_FALSE(mask.match(lines[i]).hasMatch()) << path.toStdString() << ":" << i + 1 << " " << lines[i].toStdString();
    }
    EXPECT_GT(files, 100);
}
