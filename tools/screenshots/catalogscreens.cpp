#include "catalogscreens.h"

#include "catalog/dbusersdatamodule.h"
#include "catalog/ui/usersframe.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/ui/baseform.h"
#include "core/ui/myinputquery.h"
#include "ui/listview/listview.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace

CatalogScreens::CatalogScreens(const QString &dataDir)
{
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    for (const char *name : {"MIRVALT-KASSA", "MIRVALT-EGAIS"})
        if (!defs.contains(QLatin1String(name)))
            defs.add(QLatin1String(name),
                     db::ConnectionDef::sqlite(QDir(dataDir).filePath(QLatin1String(name) + QStringLiteral(".db"))));
    m_users = std::make_unique<TDBUsersDataModule>();
    m_users->ConnnectDB(true);
    DBUsersDataModule = m_users.get();
    struct Person {
        const char *name;
        const char *password;
        bool admin;
    };
    const Person people[] = {
        {"Администратор", "", true},
        {"Иванова Мария Петровна", "2580", false},
        {"Петров Сергей", "", false},
        {"Сидорова Анна Викторовна (старший кассир)", "7412", true},
    };
    for (const Person &p : people) {
        TUser u;
        u.SetAllRights(p.admin);
        u.XReport = true;
        u.name = QString::fromUtf8(p.name);
        u.SetPassword(QString::fromUtf8(p.password));
        m_users->SaveUser(u);
    }
    TUserList list;
    m_users->LoadUsersList(list);
    m_users->SetUser(*list.front());   // the administrator, for the administrator mode
}

CatalogScreens::~CatalogScreens()
{
    DBUsersDataModule = nullptr;
}

QWidget *CatalogScreens::usersFrame(QSize size, Users kind)
{
    // Stands in for the register menu that hosts the frame.
    auto *form = new TBaseForm;
    form->setObjectName(QStringLiteral("KassaStartForm"));
    form->HeaderLabel->setText(QStringLiteral("Касса"));
    auto *frame = new TUsersFrame(form->ClientArea());
    form->ClientLayout()->addWidget(frame, 1);
    form->show();
    form->resize(size);
    frame->FillUsersList(kind == Users::Admin || kind == Users::Editor);
    settle();
    if (kind == Users::Editor) {
        frame->EditUser(*frame->UsersList[1]);
        frame->UserPassEdit->setText(QStringLiteral("secret"));
    }
    if (kind == Users::Password) {
        auto *dialog = new TMyInputQuery({QStringLiteral("Введите пароль пользователя ") + frame->UsersList[1]->name +
                                          u':'},
                                         {QString()}, form, TProc());
        dialog->Edits[0]->setEchoMode(QLineEdit::Password);
        dialog->Edits[0]->setText(QStringLiteral("2580"));
        dialog->ShowDialog();
    }
    settle();
    return form;
}
