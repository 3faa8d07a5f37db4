// The cloud screens: the notification centre with a few messages (the list
// and one message) and the sync screen's two pages.
#include "screenregistry.h"

#include "catalog/cloudrecords.h"
#include "catalog/dbkassadatamodule.h"
#include "core/ui/mainuiservices.h"
#include "services/ui/cloudmessagesform.h"
#include "services/ui/syncform.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {

template <class F>
QWidget *sized(F *f, QSize size)
{
    SetStyle(f);
    f->resize(size);
    return f;
}

// Into the register database the screen reads at its turn: the report
// screens drawn before it open a database of their own.
void storeMessages()
{
    static const TDBKassaDataModule *storedIn = nullptr;
    if (storedIn == DBKassaDataModule)
        return;
    storedIn = DBKassaDataModule;
    std::vector<std::unique_ptr<TCloudMessage>> list;
    const QString texts[] = {
        QStringLiteral("С 1 января меняются минимальные цены на крепкий алкоголь. Проверьте цены в справочнике."),
        QStringLiteral("Новая версия программы доступна для загрузки."),
        QStringLiteral("Плановые работы на сервере в субботу с 02:00 до 04:00."),
    };
    for (int i = 0; i < 3; ++i) {
        auto m = std::make_unique<TCloudMessage>();
        m->fobjectId = QStringLiteral("screen%1").arg(i);
        m->fmessage = texts[i];
        m->fmessageDate = QDateTime(QDate(2024, 12, 25), QTime(14, 5 + i));
        list.push_back(std::move(m));
    }
    DBKassaDataModule->SaveCloudMessagesList(list);
}

} // namespace

MIRVALT_SCREENS(cloud)
{
    add(QStringLiteral("cloud_messages"), [](QSize s) {
        storeMessages();
        auto *f = new TCloudMessagesForm;
        f->Timer1->setInterval(24 * 3600 * 1000);   // the list, not the opened message
        return sized(f, s);
    });
    add(QStringLiteral("cloud_message"), [](QSize s) {
        auto *f = new TCloudMessagesForm;
        f->MainTabControl->setCurrentWidget(f->InfoTabItem);
        f->MessageMemo->setPlainText(QStringLiteral("Новая версия программы доступна для загрузки."));
        return sized(f, s);
    });
    add(QStringLiteral("sync"), [](QSize s) { return sized(new TSyncForm, s); });
    add(QStringLiteral("sync_new_user"), [](QSize s) {
        auto *f = new TSyncForm;
        f->TabControl1->setCurrentWidget(f->NewUserTabItem);
        return sized(f, s);
    });
    return nullptr;
}
