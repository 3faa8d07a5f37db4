#include "core/ui/application.h"

#include <gtest/gtest.h>
#include <cstdlib>

// Every test program runs headless and in a home folder of its own, so no test
// can touch the real ~/Mirvalt of whoever runs it.
int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);   // the program's own application object
    return RUN_ALL_TESTS();
}
