#include <QCoreApplication>
#include <gtest/gtest.h>

// A logic test program: no widgets, no display. Each test makes its own
// temporary home where it needs one (kit/tempdir.h).
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
