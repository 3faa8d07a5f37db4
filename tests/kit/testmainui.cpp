#include "core/ui/application.h"

#include <gtest/gtest.h>
#include <cstdlib>

// A screen test program runs headless, under the program's own application
// object.
int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
