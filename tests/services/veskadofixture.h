#pragma once

#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "kit/dbfixture.h"
#include "kit/httpstandinveskado.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"
#include "services/veskadodatamodule.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <mutex>

namespace veskadotest {

using json = nlohmann::ordered_json;
using Base = kit::VeskadoStandIn::Base;

// The zone of one test; local time stamps follow it.
class Zone {
public:
    // m_env is initialised before the body runs, so tzset() already reads the new TZ.
    explicit Zone(const char *tz) : m_env("TZ", tz) { tzset(); }
    ~Zone() { tzset(); }

private:
    kit::EnvGuard m_env;
};

struct LogLine {
    TLogType level;
    QString message;
    QString tag;
};

// The chain's stand-in, the shop's settings, fresh register and EGAIS
// databases on each engine, and every log line the client writes.
class VeskadoTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        // Made before the database fixture starts and reset last in TearDown(), so the settings
        // outlive both the client and the database teardown.
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            TDBEGAISDataModule egais;
            egais.ConnectDB(true);
        }
        TOptions &o = settings->options();
        o.SetPartnerCod(QStringLiteral("Вескадо"));
        o.SetFSRARID(QStringLiteral("030000123456"));
        o.SetKassaINN(QStringLiteral("7701234567"));
        o.SetKassaKPP(QStringLiteral("770101001"));
        o.SetKassaName(QStringLiteral("Магазин 5"));
        o.SetKassaAdres(QStringLiteral("Москва, Тверская, 1"));
        o.SetFRSerialNumber(QStringLiteral("FR1"));
        o.SetFNSerialNumber(QStringLiteral("FN1"));
        o.SetVeskadoRemoteAccessFile(settings->filePath(QStringLiteral("ammyy_id.log")));
        chain.point(o);
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            // The readers take the same mutex, so a line logged from another thread can't change
            // the vector during a read.
            std::lock_guard lock(logMutex);
            lines.push_back({level, message, tag});
        });
        DateTimeUtils::SetTestNow(now);
    }
    void TearDown() override
    {
        // The client goes first, while the clock, the observer and the databases are still in
        // place.
        client.reset();
        DateTimeUtils::SetTestNow(QDateTime());
        SetLogObserver(nullptr);
        kit::DBFixture::TearDown();
        settings.reset();
    }

    TVeskadoDataModule &veskado()
    {
        // Built on demand, so a test can still change the options before its first call.
        if (!client)
            client = std::make_unique<TVeskadoDataModule>();
        return *client;
    }

    static kit::HttpReply jsonReply(int status, const json &body)
    {
        return kit::HttpReply(status, QByteArray::fromStdString(body.dump()), "application/json");
    }
    static json parsed(const QByteArray &body) { return json::parse(body.toStdString()); }
    static QStringList keys(const json &object)
    {
        QStringList out;
        // ordered_json iterates in insertion order, so comparing this list also checks the order
        // of the keys.
        for (auto it = object.begin(); it != object.end(); ++it)
            out << QString::fromStdString(it.key());
        return out;
    }

    // Every log line of one level, "tag|message".
    QStringList logged(TLogType level)
    {
        std::lock_guard lock(logMutex);
        QStringList out;
        for (const LogLine &l : lines)
            if (l.level == level)
                out << l.tag + QLatin1Char('|') + l.message;
        return out;
    }
    QString allLogText()
    {
        std::lock_guard lock(logMutex);
        QString out;
        for (const LogLine &l : lines)
            out += l.tag + QLatin1Char('|') + l.message + QLatin1Char('\n');
        return out;
    }

    QDateTime now{QDate(2024, 3, 5), QTime(17, 30)};
    std::unique_ptr<kit::SettingsScope> settings;
    kit::VeskadoStandIn chain;
    std::unique_ptr<TVeskadoDataModule> client;
    std::mutex logMutex;
    std::vector<LogLine> lines;
};

} // namespace veskadotest
