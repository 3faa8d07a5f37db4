#include "core/ui/scanburst.h"
#include "kit/typedkeys.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Code = QStringLiteral("4600000000015");
const QString Mark = QStringLiteral("00000046209443x;?(ABC") + QString(10, u'Z');

// A screen's page: a search box, a comment box and a list, the scans
// watched on the whole page; a field beside it, outside the page.
struct Page {
    Page()
    {
        auto *v = new QVBoxLayout(&window);
        page = new QWidget(&window);
        auto *p = new QVBoxLayout(page);
        search = new QLineEdit(page);
        comment = new QPlainTextEdit(page);
        list = new QListWidget(page);
        list->addItems({QStringLiteral("Молоко"), QStringLiteral("4 Вино"), QStringLiteral("Хлеб")});
        list->setCurrentRow(0);
        p->addWidget(search);
        p->addWidget(comment);
        p->addWidget(list);
        outside = new QLineEdit(&window);
        v->addWidget(page);
        v->addWidget(outside);
        new TScanBurst(page, [this](const QString &code) { codes << code; });
        window.show();
    }
    QWidget window;
    QWidget *page = nullptr;
    QLineEdit *search = nullptr, *outside = nullptr;
    QPlainTextEdit *comment = nullptr;
    QListWidget *list = nullptr;
    QStringList codes;
};

} // namespace

// Where the keyboard is on the page and how the keys come: a scanner's fast
// run ended by Enter is a code and leaves a field as it was; a hand's typing
// stays typing.
TEST(ScanBurst, AScannersRunIsACodeWhereverTheKeyboardIsAndTypingStaysTyping)
{
    struct Case {
        const char *name;
        QString before;                       // in the search box first
        std::function<void(Page &)> keys;
        QStringList codes;
        QString search;                       // the search box afterwards
        int enters = 0;                       // Enters the search box had
    } cases[] = {
        {"scanned into the search box", {}, [](Page &p) { kit::scanTyped(p.search, Code); }, {Code}, {}},
        {"scanned after a word typed", "Вод", [](Page &p) { kit::scanTyped(p.search, Mark); }, {Mark}, "Вод"},
        {"a word typed and Enter", {}, [](Page &p) { kit::typedByHand(p.search, "Вино красное", true); }, {}, "Вино красное", 1},
        {"a short run is typing", {}, [](Page &p) { kit::scanTyped(p.search, "12345"); }, {}, "12345", 1},
        {"a word, a pause, a scan", {}, [](Page &p) {
             kit::typedByHand(p.search, "ab", false);
             kit::scanTyped(p.search, Code);
         }, {Code}, "ab"},
        {"a scan held up halfway", {}, [](Page &p) {
             kit::keyClock() += 1000;
             kit::typeText(p.search, Mark.left(20), 3);
             kit::typeText(p.search, Mark.mid(20, 1), 400);
             kit::typeText(p.search, Mark.mid(21), 3);
             kit::typeEnter(p.search, 3);
         }, {Mark}, {}},
        {"a held key repeats", {}, [](Page &p) {
             kit::typeKey(p.search, Qt::Key_1, "1", 500);
             for (int i = 0; i < 10; ++i)
                 kit::typeKey(p.search, Qt::Key_1, "1", 40, Qt::NoModifier, true);
             kit::typeEnter(p.search, 40);
         }, {}, QString(11, u'1'), 1},
        {"doubled characters that look repeated", {}, [](Page &p) {
             kit::keyClock() += 1000;
             kit::typeText(p.search, "4600", 1);
             for (int i = 0; i < 6; ++i)
                 kit::typeKey(p.search, Qt::Key_0, "0", 1, Qt::NoModifier, true);
             kit::typeText(p.search, "15", 1);
             kit::typeEnter(p.search, 1);
         }, {"4600" + QString(6, u'0') + "15"}, {}},
        {"a doubled character held up", {}, [](Page &p) {
             kit::keyClock() += 1000;
             kit::typeText(p.search, "4600", 1);
             kit::typeKey(p.search, Qt::Key_0, "0", 30, Qt::NoModifier, true);
             kit::typeText(p.search, "0000015", 1);
             kit::typeEnter(p.search, 1);
         }, {"4600" + QString(6, u'0') + "15"}, {}},
        {"capitals with Shift held", {}, [](Page &p) {
             kit::keyClock() += 1000;
             kit::typeKey(p.search, Qt::Key_Shift, {}, 3, Qt::ShiftModifier);
             kit::typeText(p.search, "ABCDEF", 3);
             kit::typeText(p.search, "12", 3);
             kit::typeEnter(p.search, 3);
         }, {"ABCDEF12"}, {}},
        {"scanned onto the list", {}, [](Page &p) { kit::scanTyped(p.list, Code); }, {Code}, {}},
        {"a control character in the stream", {}, [](Page &p) {
             kit::keyClock() += 1000;
             kit::typeText(p.list, Code, 3);
             kit::typeKey(p.list, 0, "\r", 3);
             kit::typeEnter(p.list, 3);
         }, {Code}, {}},
        {"typed slowly onto the list", {}, [](Page &p) { kit::typedByHand(p.list, "460", true); }, {"460"}, {}},
        {"Escape forgets a run", {}, [](Page &p) {
             kit::typeText(p.list, "123", 3);
             kit::typeKey(p.list, Qt::Key_Escape, {}, 3);
             kit::typeEnter(p.list, 3);
         }, {}, {}},
        {"Enter alone is the control's", {}, [](Page &p) { kit::typeEnter(p.list, 3); }, {}, {}},
        {"outside the page", {}, [](Page &p) { kit::scanTyped(p.outside, Code); }, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.search->setText(c.before);
        QSignalSpy entered(p.search, &QLineEdit::returnPressed);
        c.keys(p);
        EXPECT_EQ(p.codes, c.codes);
        EXPECT_EQ(p.search->text(), c.search);
        // The list's type-ahead never ran: its row is the one it had.
        EXPECT_EQ(p.list->currentRow(), 0);
        // Enter ending a code is no Enter of the field's.
        EXPECT_EQ(entered.count(), c.enters);
    }
}

// A run scanned into a comment box is taken back out of it, a line typed by
// hand stays; a page not shown takes nothing.
TEST(ScanBurst, ACommentBoxGivesBackAScanAndAHiddenPageTakesNothing)
{
    Page p;
    p.comment->setPlainText("Привезли");
    QTextCursor end = p.comment->textCursor();
    end.movePosition(QTextCursor::End);
    p.comment->setTextCursor(end);
    kit::scanTyped(p.comment, Code);
    EXPECT_EQ(p.codes, QStringList{Code});
    EXPECT_EQ(p.comment->toPlainText(), "Привезли");
    kit::typedByHand(p.comment, " утром", true);
    EXPECT_EQ(p.codes, QStringList{Code});
    EXPECT_EQ(p.comment->toPlainText(), "Привезли утром\n");

    p.page->hide();
    kit::scanTyped(p.list, Code);
    EXPECT_EQ(p.codes, QStringList{Code});
}
