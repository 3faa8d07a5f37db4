/*
 * Runs a test's writing loop on a thread of its own, while the test waits for a number of writes
 * or ends the loop. Both sides share the loop's atomic flag and counter, and an exception of the
 * body is kept as text for the test's thread to report.
 */
#include "kit/concurrentwriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>

namespace kit {

ConcurrentWriter::ConcurrentWriter(std::function<void(Loop &)> body)
{
    // An exception leaving a std::thread function would terminate the whole process, so both
    // handlers turn it into text.
    m_thread = std::thread([this, body = std::move(body)] {
        try {
            body(m_loop);
        } catch (const std::exception &e) {
            m_error = QString::fromUtf8(e.what());
        } catch (...) {
            m_error = QStringLiteral("unknown exception");
        }
        // Set last: m_error is a plain string, and this atomic store is what lets waitForWrites
        // read it without a race.
        m_finished = true;
    });
}

ConcurrentWriter::~ConcurrentWriter()
{
    stop();
}

bool ConcurrentWriter::waitForWrites(int count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (written() < count) {
        if (m_finished) {
            ADD_FAILURE() << "the writer ended after " << written() << " writes: " << m_error.toStdString();
            // Keeps stop() from reporting the same exception a second time.
            m_reported = true;
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the writer made " << written() << " of " << count << " writes in time";
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

int ConcurrentWriter::stop()
{
    // The flag goes up before the join, or a body looping on running() would never return. A
    // second call, such as the destructor's after an explicit stop(), finds nothing to join and
    // just returns the count.
    m_loop.m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
        if (!m_error.isEmpty() && !m_reported)
            ADD_FAILURE() << "the writer failed: " << m_error.toStdString();
    }
    return written();
}

} // namespace kit
