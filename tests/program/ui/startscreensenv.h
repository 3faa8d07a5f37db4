#pragma once

// The fixture of the start and service screens' tests, shared with the
// back-office menu's: what a test opened is closed, a user logs in.

#include "catalog/dbusersdatamodule.h"
#include "egais/egais.h"
#include "kit/scriptedinteraction.h"
#include "uitestenv.h"

#include <QApplication>
#include <QPointer>

class StartScreens : public uitest::Env {
protected:
    void TearDown() override
    {
        delete LocalEGAIS;
        LocalEGAIS = nullptr;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            open << w;
        for (const QPointer<QWidget> &w : open)   // owners take their windows along
            if (w && !w->parentWidget())
                delete w.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Env::TearDown();
    }

    // A logged-in user with all rights but those switched off.
    void login(bool admin, bool reports = true, bool egais = true)
    {
        options->SetUseUsers(true);
        if (!DBUsersDataModule)
            DBUsersDataModule = new TDBUsersDataModule;
        DBUsersDataModule->User.admin = admin;
        DBUsersDataModule->User.Reports = reports;
        DBUsersDataModule->User.UseEGAIS = egais;
    }

    template <class T> QList<T *> windows()
    {
        QList<T *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && !t->testAttribute(Qt::WA_WState_Hidden) && t->isVisible())
                out << t;
        return out;
    }
};
