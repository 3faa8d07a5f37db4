#include "kit/scriptedinteraction.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// A logic test program: no widgets, no display. Each test makes its own
// temporary home where it needs one (kit/tempdir.h). Logic that asks the
// user finds a script with no steps: a test that expects a question scripts it.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    kit::ScriptedInteraction noQuestions;
    return RUN_ALL_TESTS();
}
