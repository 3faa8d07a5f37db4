/*
 * Feeds scanner bytes through a pseudo-terminal and checks that they are cut into codes at CR and
 * handed to the handler on the main thread. PtyScaner replaces only the reading loop, so the
 * cutting and the delivery are those of the base class. The second part starts and stops the one
 * shared scanner thread under different options.
 */
#include "core/settings/options.h"
#include "fiscal/scanerthread.h"
#include "kit/settingsscope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A scanner on a pseudo-terminal: the test writes to the master side as the
// device would; the thread reads the terminal side.
class PtyScaner : public TScanerThread {
public:
    PtyScaner()
    {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios t{};
        tcgetattr(slave, &t);
        // Raw mode passes the bytes on unchanged. Without it the terminal layer could turn the CR
        // that ends a code into LF.
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
    }
    ~PtyScaner() override
    {
        // Comes before the closing, since Execute polls the slave until it sees the flag.
        Terminate();
        close(master);
        close(slave);
    }
    int master = -1, slave = -1;

protected:
    void Execute() override
    {
        char buf[256];
        while (!Terminated()) {
            pollfd p{slave, POLLIN, 0};
            // The 20 ms limit lets the loop look at Terminated() even when no data comes.
            if (poll(&p, 1, 20) > 0) {
                const ssize_t n = read(slave, buf, sizeof buf);
                if (n > 0)
                    ReceiveChars(QByteArray(buf, int(n)));
            }
        }
    }
};

void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(ScanerThread, CodesEndedByCRReachTheHandlerOnTheMainThread)
{
    PtyScaner scaner;
    QStringList codes;
    bool onMain = true;
    scaner.SetOnReceiveData([&](const QString &c) {
        codes << c;
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    scaner.Start();
    // The LF after the first CR must not start the second code, 0x1d stays inside it, and 12 has
    // no CR and is held back. The literal is split so that the hex escape does not take in the
    // digits 21.
    const QByteArray input("4607001234567\r\n0104600439931256\x1d" "21abc\r12");
    ASSERT_EQ(write(scaner.master, input.data(), size_t(input.size())), input.size());
    waitFor([&] { return codes.size() >= 2; });
    // One more round, so that a 12 delivered by mistake would show in the list.
    QCoreApplication::processEvents();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("4607001234567"), QStringLiteral("0104600439931256\x1d" "21abc")}));
    EXPECT_TRUE(onMain);
}

TEST(ScanerThread, StartAndStopKeepOneThread)
{
    kit::SettingsScope settings;
    StopScanerThread();   // none: nothing happens
    EXPECT_EQ(ScanerThread, nullptr);
    StartScanerThread();
    TScanerThread *first = ScanerThread;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Started());   // UseComScaner off: exists, never runs
    bool delivered = false;
    ScanerThread->SetOnReceiveData([&](const QString &) { delivered = true; });
    // Changed before the second start, which takes the port number from the options.
    Options->SetUseComScaner(true);
    Options->SetScanerComPort(5);
    StartScanerThread();
    ASSERT_NE(ScanerThread, nullptr);
    EXPECT_EQ(ScanerThread->PortNum, 5);
    EXPECT_TRUE(ScanerThread->Started());
    QCoreApplication::processEvents();
    StopScanerThread();
    EXPECT_EQ(ScanerThread, nullptr);
    EXPECT_FALSE(delivered);

    std::unique_ptr<TTablo> tablo;
    CreateTablo(tablo);
    EXPECT_EQ(tablo, nullptr);
}

} // namespace
