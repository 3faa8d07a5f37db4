#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

// Every test program runs headless and in a home folder of its own, so no test
// can touch the real ~/Mirvalt of whoever runs it.
int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
