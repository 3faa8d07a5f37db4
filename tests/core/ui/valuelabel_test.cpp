#include "core/ui/valuelabel.h"
#include "kit/printers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// An excise mark of today's form: one word of 150 characters.
const QString Mark150 = QStringLiteral("236303714937391018001") + QString(129, QLatin1Char('Z'));

// A value with no space (a mark, a path) sets neither the label's nor its
// window's width: it breaks anywhere, prose breaks between words, and every
// character of the value is on a line.
TEST(ValueLabel, ALongWordBreaksAnywhereAndSetsNoWidth)
{
    const struct {
        QString value;
        int maxLines;
    } cases[] = {
        {Mark150, 0},
        {QStringLiteral("/home/kassa/.local/share/mirvalt/Обмен/Выгрузка/") + QString(120, QLatin1Char('x')) + ".csv", 0},
        {QStringLiteral("Считана некорректная марка: ") + Mark150, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new TValueLabel(c.value, &window, c.maxLines);
        layout->addWidget(label);
        window.resize(300, 400);
        window.show();
        settle();
        const QFontMetrics metrics(label->font());
        EXPECT_LT(label->minimumSizeHint().width(), 300);
        EXPECT_LT(window.minimumSizeHint().width(), 300);
        EXPECT_LE(label->width(), 300);
        const QStringList lines = label->ShownLines();
        EXPECT_GT(lines.size(), 1);
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        EXPECT_EQ(lines.join(QString()).remove(u' '), QString(c.value).remove(u' '));
        EXPECT_FALSE(label->Elided());
        EXPECT_EQ(label->heightForWidth(label->width()), int(lines.size()) * metrics.lineSpacing()
                                                           + label->height() - label->contentsRect().height());
        EXPECT_EQ(label->text(), c.value);   // the value itself, as code reads it back
    }
    // Prose keeps its words whole.
    const QString text = QStringLiteral("Считайте специальную марку с алкогольной продукции");
    const QStringList words = text.split(u' ');
    const QStringList prose = TValueLabel::BreakLines(text, QFont(), 150, 0);
    EXPECT_GT(prose.size(), 1);
    for (const QString &line : prose)
        for (const QString &word : line.split(u' '))
            EXPECT_TRUE(words.contains(word)) << word.toStdString();
}

// A value longer than its lines is cut at the last line with "…", the label
// asks for no more height than its lines, and a tap shows the whole value.
TEST(ValueLabel, MoreThanItsLinesElidesAndATapShowsTheWhole)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const QString value = Mark150 + Mark150 + Mark150;
    auto *label = new TValueLabel(value, &window, 2);
    auto *below = new QLabel(QStringLiteral("Ниже"), &window);
    layout->addWidget(label);
    layout->addWidget(below);
    layout->addStretch(1);
    window.resize(260, 600);
    window.show();
    settle();
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->ShownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(label->Elided());
    const int extra = label->height() - label->contentsRect().height();
    EXPECT_EQ(label->heightForWidth(260), 2 * metrics.lineSpacing() + extra);
    EXPECT_LE(label->height(), 2 * metrics.lineSpacing() + extra);
    EXPECT_LT(below->y(), 3 * metrics.lineSpacing() + 20);

    QStringList shown;
    const auto previous = TValueLabel::ShowWhole;
    TValueLabel::ShowWhole = [&shown](QWidget *, const QString &whole) { shown << whole; };
    QTest::mouseClick(label, Qt::LeftButton);
    TValueLabel::ShowWhole = previous;
    EXPECT_EQ(shown, QStringList{value});

    // A value that shows whole asks for nothing on a tap.
    label->setText(QStringLiteral("Алкоголь"));
    settle();
    EXPECT_FALSE(label->Elided());
    EXPECT_EQ(label->ShownLines(), QStringList{QStringLiteral("Алкоголь")});
}

} // namespace
