/*
 * Checks the clipboard, style and text-measuring helpers against real Qt widgets and fonts. The
 * style tests watch ApplyStyleLookupTree from two sides, the order of its visits and the colour a
 * label ends up with. The font tests first pin down the search in FitFontSize with a fake linear
 * measure, then check it on a real caption through MeasureText.
 */
#include "core/ui/uiutils.h"
#include "kit/printers.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(UiUtils, ClipboardRoundTrip)
{
    SetClipboardText(QString::fromUtf8("Чек 42"));
    EXPECT_EQ(GetClipboardText(), QString::fromUtf8("Чек 42"));
    SetClipboardText("");
    EXPECT_EQ(GetClipboardText(), "");
}

// Notes the name of each widget it polishes, then lets the base style do its work. The using line
// keeps the palette and application overloads of polish visible, which the override would
// otherwise hide.
class PolishRecorder : public QProxyStyle {
public:
    using QProxyStyle::polish;
    void polish(QWidget *widget) override
    {
        order << widget->objectName();
        QProxyStyle::polish(widget);
    }
    QStringList order;
};

TEST(UiUtils, ApplyStyleLookupTreeVisitsChildrenInOrder)
{
    PolishRecorder style;
    QWidget root;
    root.setObjectName("root");
    auto *first = new QFrame(&root);
    first->setObjectName("first");
    auto *inner = new QLabel(first);
    inner->setObjectName("inner");
    new QObject(&root);   // not a widget: skipped
    auto *second = new QLabel(&root);
    second->setObjectName("second");
    // A style set on a widget does not pass to its children, so each one gets the recorder itself.
    // setStyle takes no ownership either: style is declared before root in order to outlive them
    // all.
    for (QWidget *w : {&root, static_cast<QWidget *>(first), static_cast<QWidget *>(inner),
                       static_cast<QWidget *>(second)})
        w->setStyle(&style);
    style.order.clear();

    ApplyStyleLookupTree(&root);
    EXPECT_EQ(style.order, QStringList({"root", "first", "inner", "second"}));
    ApplyStyleLookupTree(nullptr);
}

TEST(UiUtils, ApplyStyleLookupTreeShowsChangedProperties)
{
    QWidget root;
    root.setStyleSheet("QLabel[warn=\"true\"] { color: rgb(255, 0, 0); }");
    auto *frame = new QFrame(&root);
    auto *label = new QLabel("x", frame);
    root.ensurePolished();
    label->ensurePolished();
    EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Setting a property does not make Qt match the selectors again; the label, two levels below
    // root, needs the walk to polish it anew before it turns red.
    label->setProperty("warn", true);
    ApplyStyleLookupTree(&root);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(UiUtils, MeasureText)
{
    QFont font;
    font.setPointSize(12);
    const QSizeF one = MeasureText("W", font, 12);
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(MeasureText("WWWW", font, 12).width(), one.width() * 2);
    EXPECT_GT(MeasureText("W", font, 24).height(), one.height() * 1.5);
    EXPECT_EQ(MeasureText("W", font, 0), one);   // 0 keeps the font's size
    EXPECT_EQ(MeasureText("", font, 12).width(), 0);

    // Word wrap inside the 10000-wide box.
    const QSizeF wrapped = MeasureText(QString("word ").repeated(4000), font, 12);
    EXPECT_LE(wrapped.width(), 10000);
    EXPECT_GT(wrapped.height(), one.height() * 2);
}

TEST(UiUtils, FitFontSizeSearch)
{
    // In the first case size 15 gives a text 150 wide, which fits 155, and size 16 gives 160,
    // which does not, hence 15. maxCalls is an upper limit on the measurements, not an exact
    // count.
    struct Case {
        qreal width;
        qreal height;
        qreal maxSize;
        int result;
        int maxCalls;
    };
    // The fake text is 10 x size wide and 2 x size high.
    const Case cases[] = {
        {155, 1000, 200, 15, 20},   // converges; runs the full 20 rounds
        {150, 30, 200, 15, 6},      // fits exactly: stops early
        {5000, 5000, 40.9, 39, 20}, // everything fits: stays below the maximum
        {155, 1000, 0, 0, 20},
        {1, 1, 200, 0, 20},         // nothing fits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " max " + std::to_string(c.maxSize));
        int calls = 0;
        const int size = FitFontSize(
            [&](int s) {
                ++calls;
                return QSizeF(10.0 * s, 2.0 * s);
            },
            c.width, c.height, c.maxSize);
        EXPECT_EQ(size, c.result);
        EXPECT_LE(calls, c.maxCalls);
        EXPECT_LE(size, c.maxSize);
    }
}

TEST(UiUtils, FitFontSizeFitsRealText)
{
    QFont font;
    const QString caption = QString::fromUtf8("Закрыть чек");
    const int size = FitFontSize(caption, font, 180, 60, 200);
    ASSERT_GT(size, 1);
    EXPECT_LT(size, 200);
    const QSizeF at = MeasureText(caption, font, size);
    EXPECT_LE(at.width(), 180);
    EXPECT_LE(at.height(), 60);
    // One size up must overflow in width or height, which shows that the result is the largest
    // size that fits and not just one that does.
    const QSizeF above = MeasureText(caption, font, size + 1);
    EXPECT_TRUE(above.width() > 180 || above.height() > 60);
}

} // namespace
