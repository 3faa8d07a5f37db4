// Fixing the rests, the CSV export and sending an inventory to the office.
#include "backoffice/dbbackdatamodule.h"
#include "backoffice/inventcsvwriter.h"
#include "backoffice/ui/inventform.h"
#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/net/ftpdatamodule.h"
#include "core/settings/deviceparams.h"
#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <stdexcept>

// Fixes the rests of the open inventory, writes it as CSV and delivers that file through up to two
// exchange channels. Fixing stores the rests and the accepted inventory in one transaction, and
// sending starts only after the commit, so a failed delivery leaves the inventory fixed. Sending
// builds one CSV in the temporary folder, and SendInventFile passes it to each enabled channel.
// SendInventFile reports trouble by throwing; SendInventToOffice collects the texts and shows them
// in one message.
void TInventForm::SaveRestsButtonClick()
{
    if (!Invent || Invent->Accepted)
        return;
    if (!Options->UseRests() || Options->RestsControlType() == 0)
        UserInteraction(this).Message(
            QStringLiteral("В настройках программы выключен учет остатков. Включите для фиксации остатков"));
    const QDateTime now = DateTimeUtils::Now();
    try {
        // The fix and the accepted mark go together: a failed save undoes both.
        DBBackDataModule->StartTransaction();
        DBBackDataModule->SaveRests(now, *Invent);
        Invent->Accepted = true;
        Invent->AcceptDate = now;
        DBBackDataModule->SaveInvent(*Invent, true);
        DBBackDataModule->Commit();
    } catch (const std::exception &e) {
        // The exception may come from StartTransaction itself, when there is nothing to roll back.
        if (DBBackDataModule->InTransaction())
            DBBackDataModule->Rollback();
        // Rollback restores the database but not the object in memory, so both fields are reset by
        // hand. The check at the top guarantees that Accepted was false before.
        Invent->Accepted = false;
        Invent->AcceptDate = QDateTime();
        ShowFailure(QStringLiteral("Ошибка фиксации остатков: "), e, QStringLiteral("InventForm"));
        return;
    }
    ShowInventInfo();
    DeleteButton->hide();
    if (Options->UseExchange())
        SendInventToOffice();
}

// The document number keeps two inventories of one day apart: serial 0001 and document 7 give
// 0001_INVENT_yyyy-MM-dd_7.csv, with the document's date in the middle. Without an inventory the
// name is empty.
QString TInventForm::InventFileName() const
{
    if (!Invent)
        return QString();
    return Options->FRSerialNumber() + QStringLiteral("_INVENT_") +
           Invent->DocDate.toString(QStringLiteral("yyyy-MM-dd")) + u'_' + QString::number(Invent->Cod) +
           QStringLiteral(".csv");
}

void TInventForm::SaveCSVListBoxItemClick()
{
    if (!Invent)
        return;
    QString fileName = InventFileName();
    if (!SaveFileDialog || !SaveFileDialog(fileName))
        return;
    try {
        AtomicFile::save(fileName, TInventCSVWriter::Build(*Invent));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("InventForm"));
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Данные успешно сохранены"));
}

void TInventForm::SendInventFile(const TExchangeParams &Params, const QString &FileName)
{
    const QString folder = Params.ZFileDir();
    if (folder.isEmpty())
        throw std::runtime_error("не указан путь к файлу выгрузки смены");
    QFile source(FileName);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(("не удалось прочитать файл " + FileName).toStdString());
    // Only the last part of the path is kept, so /tmp/a.csv becomes a.csv inside the channel's
    // folder.
    const QString copy = QDir(folder).filePath(QFileInfo(FileName).fileName());
    AtomicFile::save(copy, source.readAll());
    if (!Params.SendFTP)
        return;
    TFTPDataModule ftp;
    if (!ftp.Connect(Params) || !ftp.SendFile(copy, QFileInfo(copy).fileName())) {
        // The error text is taken before Disconnect, while it still belongs to the step that
        // failed.
        const QString error = ftp.LastError();
        ftp.Disconnect();
        throw std::runtime_error(error.toStdString());
    }
    ftp.Disconnect();
    // Reached only after a successful upload. Without FTP the copy is the delivery itself and
    // stays in the folder.
    QFile::remove(copy);
}

void TInventForm::SendInventToOffice()
{
    if (!Invent)
        return;
    QStringList failed;
    {
        // The inner block ends the wait object's life before the result message is shown.
        TWaitScope wait(QStringLiteral("Отправка данных в офис"));
        const QString file = QDir(Options->TEMPPath()).filePath(InventFileName());
        // Stays false when the CSV could not be written; then no channel is tried and that one
        // error is reported.
        bool written = false;
        try {
            QDir().mkpath(Options->TEMPPath());
            AtomicFile::save(file, TInventCSVWriter::Build(*Invent));
            written = true;
        } catch (const std::exception &e) {
            failed << QString::fromUtf8(e.what());
        }
        for (int channel : {1, 2}) {
            if (!written)
                break;
            if (!(channel == 1 ? Options->UseExchange() : Options->UseExchange2()))
                continue;
            TExchangeParams params;
            Options->LoadExchangeParams(channel, params);
            // Caught per channel, so a failure on channel 1 does not keep channel 2 from being
            // tried.
            try {
                SendInventFile(params, file);
            } catch (const std::exception &e) {
                failed << QStringLiteral("канал обмена №%1: ").arg(channel) + QString::fromUtf8(e.what());
            }
        }
    }
    // Success is told only when every channel got its copy.
    if (failed.isEmpty())
        UserInteraction(this).Message(QStringLiteral("Данные успешно отправлены"));
    else
        UserInteraction(this).Message(QStringLiteral("Данные не отправлены: ") + failed.join(QStringLiteral("; ")));
}
