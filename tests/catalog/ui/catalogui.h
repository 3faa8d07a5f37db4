#pragma once

#include "catalog/dbusersdatamodule.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/basedialogform.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/waitfor.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace catalogui {

// Settings, a log folder and the users module over a fresh register database
// of the dialect, with the module as the global DBUsersDataModule.
class ScreenDBTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InitLog(folder() + "/Logs");
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(true);
        DBUsersDataModule = users.get();
    }
    void TearDown() override
    {
        settle();
        DBUsersDataModule = nullptr;
        users.reset();
        ShutdownLog();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    // Today's real log file, once the writer has written it.
    QString dayLog()
    {
        ShutdownLog();
        QFile f(folder() + "/Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        InitLog(folder() + "/Logs");
        return text;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
    static void typeText(QWidget *w, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &e);
        }
    }
    static void press(QWidget *w, Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Runs the step once the modal loop of the code under test runs.
    static void later(std::function<void()> step) { QTimer::singleShot(0, qApp, std::move(step)); }
    // Runs the step on the dialog once it is shown over the form (a modal
    // loop of the code under test may open it later).
    template <class T>
    static void whenShown(QWidget *form, std::function<void(T *)> step, int timeoutMs = WaitTimeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        lookForDialog<T>(form, std::move(step), clock, timeoutMs);
    }
    // Runs the step once the condition holds (kit::whenTrue).
    static void whenTrue(std::function<bool()> condition, std::function<void()> step, int timeoutMs = WaitTimeoutMs)
    {
        kit::whenTrue(std::move(condition), std::move(step), timeoutMs);
    }
    static constexpr int WaitTimeoutMs = kit::WaitTimeoutMs;
    template <class T>
    static void lookForDialog(QWidget *form, std::function<void(T *)> step, QElapsedTimer clock, int timeoutMs)
    {
        QTimer::singleShot(10, qApp, [form, step, clock, timeoutMs] {
            if (T *d = topDialog<T>(form))
                step(d);
            else if (!clock.hasExpired(timeoutMs))
                lookForDialog<T>(form, step, clock, timeoutMs);
            else
                ADD_FAILURE() << "no dialog shown";
        });
    }
    template <class T>
    static T *topDialog(QWidget *form)
    {
        const QList<TBaseDialogForm *> dialogs = TBaseDialogForm::DialogsOver(form);
        return dialogs.isEmpty() ? nullptr : qobject_cast<T *>(dialogs.last());
    }

    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TDBUsersDataModule> users;
};

} // namespace catalogui
