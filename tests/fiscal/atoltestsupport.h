#pragma once

#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/atoldllfr.h"
#include "kit/atolstub.h"
#include "kit/printers.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>
#include <memory>

namespace atoltest {

// Fails unless every entry of `expected` occurs in `journal` in this order.
inline void ExpectInOrder(const QStringList &journal, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &e : expected) {
        const qsizetype found = journal.indexOf(e, at);
        if (found < 0) {
            ADD_FAILURE() << "missing in order: " << e.toStdString() << "\njournal:\n"
                          << journal.join('\n').toStdString();
            return;
        }
        at = found + 1;
    }
}

// A register 1 of type ATOL over the stub library of its program folder.
class AtolTest : public testing::Test {
protected:
    kit::SettingsScope settings;
    kit::AtolStub stub{variant()};
    kit::RecordingCheckStore store;

    virtual kit::AtolStub::Variant variant() const { return kit::AtolStub::Full; }

    void SetUp() override { Options->SetUseFR(true); }

    // Made by CreateFR through the normal load; connected unless told.
    std::unique_ptr<TAtolDLLFR> make(bool connect = true)
    {
        std::unique_ptr<TFR> fr = CreateFR(1);
        auto *atol = dynamic_cast<TAtolDLLFR *>(fr.get());
        EXPECT_NE(atol, nullptr);
        fr.release();
        std::unique_ptr<TAtolDLLFR> result(atol);
        result->FRSharedMode = false;
        result->FRParams.FRParamsFromDriver = true;
        if (connect)
            result->Connect();
        stub.clearJournal();
        return result;
    }
};

inline QString raised(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<nothing raised>");
}

} // namespace atoltest
