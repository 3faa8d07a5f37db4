#pragma once

#include "catalog/dbusersdatamodule.h"
#include "catalog/user.h"
#include "egais/exchange/registerfixture.h"
#include "egais/workplace/ui/workplacelist.h"
#include "kit/scriptedinteraction.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace workplacetest {

using SI = kit::ScriptedInteraction;

// A 68-character excise mark whose digits 9 to 19 carry the alcohol code;
// the tail tells marks of one code apart.
inline QString exciseMark(const char *digits11, QChar tail = u'X')
{
    return QStringLiteral("22N00000") + QString::fromLatin1(digits11) + QStringLiteral("0000") + QStringLiteral("10101234567890") +
           QString(31, tail);
}

// The secondary screens of the workplace over a real EGAIS and register
// database, a facade on the stand-in UTM and no user rights switched on.
class ScreenTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseUsers(false);
        facade.UTM().SetRequestTimeoutMs(3000);
        facade.UTM().SetPostTimeoutMs(3000);
    }
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        RegisterEGAISTest::TearDown();
    }
    // A logged-in user with every right but the one taken away.
    void login(bool TUser::*denied)
    {
        Options->SetUseUsers(true);
        DBUsersDataModule = new TDBUsersDataModule;
        DBUsersDataModule->User.admin = false;
        DBUsersDataModule->User.*denied = false;
        DBUsersDataModule->User.Cod = 1;
    }
    QList<QByteArray> posted()
    {
        QList<QByteArray> out;
        for (const auto &i : stand.issued())
            out << i.path;
        return out;
    }
    QString lastPostedXML() { return stand.issued().isEmpty() ? QString() : QString::fromUtf8(stand.issued().last().xml); }
    int productCod(const QString &alc) { return edb().query("select Cod from EGAISProducts where AlcCod = '" + alc + "'").scalar().toInt(); }

    static QStringList texts(QListWidget *list, const QString &drawable = QStringLiteral("Text"))
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden())
                out << workplacelist::Text(list->item(i), drawable);
        return out;
    }
    static QListWidgetItem *itemWith(QListWidget *list, const QString &drawable, const QString &part)
    {
        for (int i = 0; i < list->count(); ++i)
            if (workplacelist::Text(list->item(i), drawable).contains(part))
                return list->item(i);
        return nullptr;
    }
    static void tap(QListWidget *list, QListWidgetItem *item)
    {
        ASSERT_TRUE(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static void doubleTap(QListWidget *list, QListWidgetItem *item)
    {
        ASSERT_TRUE(item);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w, &e);
    }
    // Characters as a keyboard scanner types them, then Enter.
    static void scan(QWidget *w, const QString &code)
    {
        for (QChar c : code) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &e);
        }
        key(w, Qt::Key_Return);
    }
    // Like whenShown, but the polling stops with the returned timer, so a
    // screen that never comes leaves nothing behind for the next test.
    template <class Form, class Step>
    static std::unique_ptr<QTimer> onceShown(Step step)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(20);
        QTimer *t = timer.get();
        QObject::connect(t, &QTimer::timeout, [t, step] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<Form *>(w); f && f->isVisible()) {
                    t->stop();
                    step(f);
                    return;
                }
        });
        timer->start();
        return timer;
    }
    // Runs the step once the modal screen of the type is up.
    template <class Form, class Step>
    static void whenShown(Step step)
    {
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<Form *>(w); f && f->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    step(f);
                    return;
                }
        });
        timer->start();
    }
};

} // namespace workplacetest
