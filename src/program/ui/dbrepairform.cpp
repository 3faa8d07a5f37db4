#include "program/ui/dbrepairform.h"

#include "catalog/dbkassadatamodule.h"
#include "core/db/connection.h"
#include "core/fileutils.h"
#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/egais.h"
#include "program/maindbdatamodule.h"
#include "services/servicethread.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

TDBRepairForm *DBRepairForm = nullptr;

TDBRepairForm::TDBRepairForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DBRepairForm"));
    setWindowTitle(QStringLiteral("Обслуживание и восстановление базы данных"));
    HeaderLabel->setText(windowTitle());
    InfoLabel = new QLabel(
        QStringLiteral("При нажатии кнопки \"Выполнить\" программа сделает резервную копию БД и попытается выполнить "
                       "процедуры восстановления и обслуживания БД. По окончании программа будет закрыта."),
        ClientArea());
    InfoLabel->setWordWrap(true);
    ClientLayout()->addWidget(InfoLabel);
    FreeSpaceLabel = new QLabel(ClientArea());
    FreeSpaceLabel->setWordWrap(true);
    ClientLayout()->addWidget(FreeSpaceLabel);
    ArhivButton = new QPushButton(QStringLiteral("Открыть папку с резервными копиями"), ClientArea());
    ArhivButton->setMinimumHeight(48);
    ClientLayout()->addWidget(ArhivButton);
    ClientLayout()->addStretch(1);
    StartButton = new QPushButton(QStringLiteral("Выполнить"), ClientArea());
    StartButton->setMinimumHeight(48);
    StartButton->setProperty("role", QStringLiteral("ok"));
    ClientLayout()->addWidget(StartButton);
    connect(StartButton, &QPushButton::clicked, this, &TDBRepairForm::StartButtonClick);
    connect(ArhivButton, &QPushButton::clicked, this,
            [] { RunProgram(Options->WorkPath() + QStringLiteral("ARHIV")); });
}

void TDBRepairForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // The space that counts is where the databases lie.
    FreeSpaceLabel->setText(
        QStringLiteral("Убедитесь что на диске достаточно меcта для резервных копий. Свободное место на диске С: ") +
        QString::number(DiskFreeMB(Options->BaseDir)) + QStringLiteral(" Mb"));
}

bool TDBRepairForm::RepairDBFile(const QString &name)
{
    // The file where the databases are, wherever the bootstrap file moved them.
    const QString path = Options->BaseDir + name;
    RunAndWait(Options->RealPath() + QStringLiteral("SQLITE/Repair.bat"));
    if (QFileInfo(path).size() > 0)
        return true;
    // One rename over the empty file: never a moment without the database file.
    std::rename(QFile::encodeName(path + '_').constData(), QFile::encodeName(path).constData());
    return false;
}

void TDBRepairForm::StartButtonClick()
{
    try {
        {
            TWaitScope wait(QStringLiteral("Остановка фоновых процессов"));
            // The background work ends first; then the register database and
            // the EGAIS object go.
            if (TServiceThread *service = TServiceThread::Current())
                service->Stop();
            delete DBKassaDataModule;
            DBKassaDataModule = nullptr;
            delete KASSAEGAIS;
            KASSAEGAIS = nullptr;
            wait.Update(QStringLiteral("Создание резервной копии"), 0);
            MainDBDataModule->MakeSheduledDBReserv(QStringLiteral("_BeforeRepair"));
            const struct {
                const char *text;
                const char *definition;
                const char *file;
            } bases[] = {{"Исправление БД EGAIS", "MIRVALT-EGAIS", EgaisDB},
                         {"Исправление БД KASSA", "MIRVALT-KASSA", KassaDB},
                         {"Исправление БД MARK", "MIRVALT-ARHIV", ArhivDB}};
            for (const auto &b : bases) {
                wait.Update(QString::fromUtf8(b.text), 0);
                bool vacuumed = false;
                try {
                    db::Connection conn(QString::fromLatin1(b.definition));
                    conn.exec(QStringLiteral("VACUUM;"));
                    vacuumed = true;
                } catch (const std::exception &) {
                }
                if (!vacuumed && !RepairDBFile(QString::fromUtf8(b.file)))
                    UserInteraction(this).Message(QStringLiteral("Ошибка обрабоки файла БД: ") + QString::fromUtf8(b.file));
            }
        }
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
    UserInteraction(this).Message(QStringLiteral("Сейчас программа будет закрыта. Запустите программу для начала работы"));
    QCoreApplication::exit(0);
}
