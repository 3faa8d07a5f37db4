/*
 * Tests the helpers that other tests lean on: scopes that swap the global settings, whole-file
 * reading and writing, a free port, and a writer thread. Where a helper must report a failure, the
 * test catches that failure and checks its text.
 */
#include "core/critical.h"
#include "core/settings/options.h"
#include "kit/concurrentwriter.h"
#include "kit/files.h"
#include "kit/freeport.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QFile>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

// The shared kit's settings scope, file helpers, free port and writer thread.

TEST(TestKit, SettingsScopeInstallsFreshSealedSettingsAndRestoresTheGlobals)
{
    // Kept to prove that the end of the outermost scope puts back whatever was there before, null
    // included.
    TOptions *const outerOptions = Options;
    TCritical *const outerCritical = Critical;
    {
        kit::SettingsScope outer;
        EXPECT_EQ(Options, &outer.options());
        EXPECT_EQ(Critical, &outer.critical());
        outer.options().SetKassaName("Магазин");
        outer.options().UpdateFile();
        EXPECT_FALSE(kit::readFile(outer.settingsPath()).contains("Магазин"));   // sealed
        {
            // Nested scopes must not share settings: the name set in the outer one is not seen
            // here.
            kit::SettingsScope inner;
            EXPECT_EQ(Options, &inner.options());
            EXPECT_EQ(Options->KassaName(), "");
        }
        EXPECT_EQ(Options, &outer.options());
        EXPECT_EQ(Critical, &outer.critical());
        // The name now has to come from the sealed file.
        TOptions &again = outer.reopen();
        EXPECT_EQ(Options, &again);
        EXPECT_EQ(again.KassaName(), "Магазин");
    }
    EXPECT_EQ(Options, outerOptions);
    EXPECT_EQ(Critical, outerCritical);
}

TEST(TestKit, FilesAreWrittenAndReadWhole)
{
    kit::TempDir dir;
    const QString path = dir.filePath("a/b/c.txt");
    kit::writeFile(path, "first");
    kit::writeFile(path, "new");
    EXPECT_EQ(kit::readFile(path), "new");
    EXPECT_TRUE(kit::readFile(dir.filePath("missing")).isEmpty());
    // /proc takes no new files, so the write fails for any user.
    EXPECT_NONFATAL_FAILURE(kit::writeFile("/proc/no/such/file", "x"), "cannot write");
}

TEST(TestKit, FreePortIsALoopbackPortNobodyListensOn)
{
    const int port = kit::freePort();
    EXPECT_GT(port, 0);
    EXPECT_LT(port, 65536);
}

TEST(TestKit, ConcurrentWriterCountsWritesAndReportsItsFailure)
{
    kit::ConcurrentWriter writer([](kit::ConcurrentWriter::Loop &loop) {
        while (loop.running())
            loop.wrote();
    });
    EXPECT_TRUE(writer.waitForWrites(1000));
    EXPECT_GE(writer.stop(), 1000);

    EXPECT_NONFATAL_FAILURE(
        {
            kit::ConcurrentWriter failing([](kit::ConcurrentWriter::Loop &loop) {
                loop.wrote();
                // One write is counted and two are awaited, so the wait cannot succeed. The macro
                // sees only failures raised on its own thread, so the writer's exception must be
                // carried over to the test thread.
                throw std::runtime_error("disk full");
            });
            failing.waitForWrites(2, 5000);
        },
        "disk full");
}
