/*
 * Follows an exception from a button's slot through the application's handler into the log, then
 * clicks again to show that the window still answers.
 */
#include "core/log.h"
#include "core/ui/application.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Application, ExceptionInSlotIsLoggedOnceAndWindowStaysUsable)
{
    auto *app = qobject_cast<TApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    struct Line { TLogType level; QString message, tag; };
    QList<Line> lines;
    SetLogObserver([&](TLogType l, const QString &m, const QString &t) { lines.append({l, m, t}); });
    app->SetExceptionHandler([](const QString &message) { Log().Error(message, QStringLiteral("ERROR")); });

    QPushButton button("Оплата");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // Only the first click throws; the second must simply be counted.
        if (++clicks == 1)
            throw std::runtime_error("Нет связи с ККТ");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The observer refers to the local list, so it has to be detached before the function returns.
    SetLogObserver(nullptr);
    app->SetExceptionHandler(nullptr);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].level, TLogType::Error);
    EXPECT_EQ(lines[0].message, "Нет связи с ККТ");
    EXPECT_EQ(lines[0].tag, "ERROR");
}
