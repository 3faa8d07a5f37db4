// The commands of the EGAIS workplace: requests to EGAIS, files, the drawers.
#include "egais/workplace/ui/egaismainform.h"
#include "program/maindatamodule.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisadddocform.h"
#include "egais/workplace/ui/egaisoptionsform.h"
#include "egais/workplace/ui/workplacesend.h"
#include "egais/workplace/waybillfile.h"
#include "egais/workplace/workplaceperiods.h"
#include "egais/workplace/workplacetexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QUuid>

namespace {
// What the facade's own send showed while the UTM was asked.
const QString SendingText = QStringLiteral("Отправка данных в ЕГАИС");
} // namespace

// Shows the refusal message itself, so callers only return on false. RunRequest does not repeat
// this check, so a command that sends must call it first.
bool TEGAISMainForm::RequestAllowed()
{
    const TUTM &utm = EGAIS().UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return false;
    }
    return true;
}

// Control passes from the GUI thread to a worker and back. Whatever the send needs is copied here,
// the worker builds its own TEGAIS, and only the posted lambda at the end touches the window
// again. Send therefore runs off the GUI thread and must use just the facade it is handed, never
// widgets or EGAIS().
void TEGAISMainForm::RunRequest(const QString &WaitText, std::function<bool(TEGAIS &)> Send, const QString &Success,
                                const QString &Failure)
{
    // A second tap while the first request runs posts nothing.
    if (m_requestThread || m_closed)
        return;
    // Read while still on the GUI thread, so the worker never reaches into the window's facade,
    // which ReplaceEGAIS may swap during the send.
    const TUTMEndpoint endpoint = TUTMEndpoint::Of(EGAIS().UTM());
    QPointer<TEGAISMainForm> self(this);
    auto *task = QThread::create([self, endpoint, Send = std::move(Send), Success, Failure] {
        TEGAIS egais;
        endpoint.ApplyTo(egais.UTM());
        // RunSend turns the bool of Send into one of three outcomes, and the reason is then read
        // from the worker's own facade, so a message of the window's facade cannot get mixed in.
        const TSendOutcome outcome = RunSend(egais, [&] { return Send(egais); });
        QString text;
        switch (outcome) {
        case TSendOutcome::Sent: text = Success; break;
        // The reason is appended straight to Failure, so the separator has to be part of the
        // caller's text: "Ошибка отправки запроса.\r\n" puts the reason on a line of its own.
        case TSendOutcome::Refused: text = Failure + egais.LastErrorMessage; break;
        // Neither Success nor Failure is true here: the request may have been taken although no
        // clear answer came. The text asks the user to look at the answers first, because a blind
        // repeat could send the same request twice.
        case TSendOutcome::Unknown:
            text = QStringLiteral("Неизвестно, принят ли запрос: ") + egais.LastErrorMessage +
                   QStringLiteral(".\r\nПроверьте ответы ЕГАИС, прежде чем отправлять его снова");
            break;
        }
        // Posted to qApp and not to the window, because the window may be gone by now while the
        // application object remains. The lambda runs on the GUI thread, the one place where self
        // may be tested and used.
        QMetaObject::invokeMethod(qApp, [self, text] {
            if (!self || self->m_closed)
                return;
            // Cleared by hand, since the QThread object can still exist at this moment and the
            // QPointer would not be null yet. It comes before the message, so that
            // RequestRunning() is already false and the overlay is gone while the user reads the
            // result.
            self->m_requestThread = nullptr;
            self->CloseWaitDialog();
            UserInteraction(self.data()).Message(text);
        }, Qt::QueuedConnection);
    });
    // From here on a second RunRequest returns early. The pointer does not own the thread: the
    // connection below deletes it once it has finished.
    m_requestThread = task;
    connect(task, &QThread::finished, task, &QObject::deleteLater);
    CountThread(task);
    ShowWaitDialog(WaitText);
    // Started last, so the overlay is already up and the thread counted before any result can be
    // posted; otherwise CloseWaitDialog could come ahead of ShowWaitDialog.
    task->start();
}

void TEGAISMainForm::GetMarksListBoxItemClick()
{
    // The drawer closes before the check, so it does not stay open when the request is refused.
    RestsMultiView->hide();
    if (!RequestAllowed())
        return;
    RunRequest(QStringLiteral("Заполнение запросов марок"), [](TEGAIS &egais) { return egais.QueryMarksOnRests(); },
               QStringLiteral("Запрос успешно отправлен.\r\nПри получении ответа программа автоматически обновит марки"),
               QStringLiteral("Ошибка отправки документа в ЕГАИС!\r\n"));
}

void TEGAISMainForm::QueryFilterListBoxItemClick()
{
    RestsMultiView->hide();
    if (!RequestAllowed())
        return;
    RunRequest(QStringLiteral("Отправка марок на проверку"), [](TEGAIS &egais) { return egais.SendAllMarksQueryFilter(); },
               QStringLiteral("Запрос успешно отправлен.\r\nПри получении ответа программа автоматически обновит марки"),
               QStringLiteral("Ошибка отправки документа в ЕГАИС!\r\n"));
}

void TEGAISMainForm::NATTNButtonClick()
{
    TTNMultiView->hide();
    if (!RequestAllowed())
        return;
    RunRequest(SendingText, [](TEGAIS &egais) { return egais.QueryNATTN(); },
               QStringLiteral("Запрос успешно отправлен.\r\nПри получении ответа программа автоматически запросит накладные"),
               QStringLiteral("Ошибка отправки документа в ЕГАИС!\r\n"));
}

void TEGAISMainForm::UpdateRestsButtonClick()
{
    if (!RequestAllowed())
        return;
    RunRequest(SendingText, [](TEGAIS &egais) { return egais.QueryRests(); },
               QStringLiteral("Запрос отправлен. Ждите ответа от ЕГАИС"), QStringLiteral("Ошибка отправки запроса.\r\n"));
}

void TEGAISMainForm::TransferToShopButtonClick()
{
    RestsMultiView->hide();
    if (!RequestAllowed())
        return;
    // Tested before the question, so the user is not asked to confirm a transfer based on outdated
    // rests. The date is the one stored for this UTM's organisation id.
    if (RestsOutdated(Options->GetRestsDate(EGAIS().UTM().fsrarID(), 1), EGAIS().Now())) {
        UserInteraction(this).Message(QStringLiteral("Данные об остатках устарели. Обновите остатки и дождитесь обновления!"));
        return;
    }
    if (!AskOkCancel(QStringLiteral("Будет отправлен акт перемещения в магазин всех партионных остатков на складе. Согласны?")))
        return;
    RunRequest(SendingText, [](TEGAIS &egais) { return egais.SendTransferAllToShop(true); },
               QStringLiteral("Акт отправлен. Обновите остатки"), QStringLiteral("Ошибка отправки акта.\r"));
}

// Returns a reference to one function shared by all windows, so the program sets it by assignment:
// AboutOpener() = handler. It is empty until then.
std::function<void(QWidget *)> &TEGAISMainForm::AboutOpener()
{
    static std::function<void(QWidget *)> opener;
    return opener;
}

void TEGAISMainForm::AboutListBoxItemClick()
{
    // Calling an empty std::function throws, so a missing opener is logged instead.
    if (AboutOpener())
        AboutOpener()(this);
    else
        Log().Error(QStringLiteral("Окно \"О программе\" не подключено"), QStringLiteral("EGAIS"));
}

void TEGAISMainForm::OpenUTMListBoxItemClick()
{
    if (!RequestAllowed())
        return;
    // The UTM's page is a web application of its own: the system browser shows it whole.
    const QString address = EGAIS().UTM().Adres();
    if (!OpenURL(address))
        UserInteraction(this).Message(QStringLiteral("Не удалось открыть страницу УТМ в браузере: ") + address);
}

// Unlike the RunRequest commands, this one works synchronously on the GUI thread with the window's
// own facade, and passes the window as the feedback object. RequestRunning() stays false
// meanwhile.
void TEGAISMainForm::SendEGAISReturnCheckListBoxItemClick()
{
    RestsMultiView->hide();
    // Return cheques go to EGAIS like any request: never from a demo or offline UTM.
    if (!RequestAllowed())
        return;
    // Advice only: after this message the method goes on to the question below, and the user may
    // still confirm.
    if (SentWithinADay(Options->LastSendNegativeChecks(), EGAIS().Now()))
        UserInteraction(this).Message(QStringLiteral("ВНИМАНИЕ! Предыдущая отправка чеков была менее суток назад. Мы рекомендуем делать отправку не чаще 1 раза в сутки!"));
    if (!AskOkCancel(QStringLiteral("Внимание! Сейчас будут отправлены чеки возврата в ЕГАИС по минусовым остаткам.\n\rКАССОВЫЙ ЧЕК НЕ ПРОБИВАЕТСЯ!\n\rДанные для возврата берутся из Архива чеков. Вы уверены?")))
        return;
    ShowWaitDialog(QStringLiteral("Отправка возвратных чеков в ЕГАИС"));
    int sent = 0;
    try {
        // An empty hook counts as nothing sent. With 0, or after an exception, the stored date of
        // the last send stays as it was.
        sent = SendReturnChecks ? SendReturnChecks(EGAIS(), this) : 0;
    } catch (const std::exception &e) {
        CloseWaitDialog();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("SendReturnChecks"));
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
        return;
    }
    // Only a send that went counts against the once-a-day advice.
    if (sent > 0)
        Options->SetLastSendNegativeChecks(EGAIS().Now());
    CloseWaitDialog();
}

void TEGAISMainForm::ListBoxItem2Click()
{
    RestsMultiView->hide();
    // Every rest of the organisation moves: only a real UTM, only those who
    // may change rests, only to another well-formed id, and only when confirmed.
    if (!RequestAllowed())
        return;
    if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
        return;
    }
    // Cancelling gives no value and ends the command quietly. A confirmed empty text is a value
    // and goes on to the check of the id.
    const auto id = UserInteraction(this).InputText(QStringLiteral("Укажите ФСРАРИД получателя для переноса остатков ЕГАИС:"), QString());
    if (!id)
        return;
    const QString recipient = id->trimmed();
    // An empty result means the transfer may go on; otherwise it is the text to show. The
    // organisation's own id is passed in so that it can be compared with the recipient.
    const QString refusal = BalanceTransferRefusal(recipient, EGAIS().UTM().fsrarID());
    if (!refusal.isEmpty()) {
        UserInteraction(this).Message(refusal);
        return;
    }
    if (!AskOkCancel(QStringLiteral("Все остатки ЕГАИС будут перенесены на ФСРАРИД ") + recipient + QStringLiteral(". Продолжить?")))
        return;
    // The recipient is captured by value, because the worker runs on after this method has
    // returned.
    RunRequest(SendingText, [recipient](TEGAIS &egais) { return egais.RequestBalanceTransfer(recipient); },
               QStringLiteral("Запрос отправлен. Ждите ответа от ЕГАИС"), QStringLiteral("Ошибка отправки запроса.\r\n"));
}

// Works in two passes: the codes of the matching waybills are collected first, then each document
// is loaded and written under its own file name.
void TEGAISMainForm::SaveTTNToFolder(const QString &Folder)
{
    ShowWaitDialog(QStringLiteral("Сохранение документов"));
    const QString id = EGAIS().UTM().fsrarID();
    try {
        // The empty dates leave the period out of the query; it is applied row by row in the loop
        // below.
        db::Query q = EGAIS().DBDataModule().GetTTNDocsQuery(id, 0, TTNFilterComboBox->currentIndex(), QDateTime(),
                                                              QDateTime(), {}, Options->TTNSortDescending());
        // The waybills the list shows: its filter and, when one is chosen, its period.
        std::vector<int> cods;
        // With rows 4, 7 and 9 and a chosen period that excludes the date of 7, cods becomes 4, 9.
        // Without a period all three are taken.
        while (q.next())
            if (!m_ttnPeriod || InPeriod(q["TTNDate"].toDateTime(), {m_ttnPeriod->first, m_ttnPeriod->second}))
                cods.push_back(q["Cod"].toInt());
        // The cursor is closed before the documents are loaded, so no result set stays open while
        // LoadTTNDoc works with the database.
        q.close();
        for (int cod : cods) {
            TEGAISDOCPtr doc;
            // A waybill that does not load, or has no base file name, is passed over and the loop
            // continues. An exception ends the whole run, and files written before it stay in the
            // folder.
            if (EGAIS().DBDataModule().LoadTTNDoc(cod, doc) && doc) {
                const QString name = doc->XMLBaseFileName();
                if (!name.isEmpty())
                    doc->SaveXML(QDir(Folder).filePath(name));
            }
        }
    } catch (const std::exception &e) {
        CloseWaitDialog();
        UserInteraction(this).Message(QStringLiteral("Ошибка сохранения документов: ") + QString::fromUtf8(e.what()));
        return;
    }
    CloseWaitDialog();
    FillDocList();
}

void TEGAISMainForm::SaveTTNButtonClick()
{
    QString file = QStringLiteral("TTN.xml");
    if (!SelectFile(true, file, FileFilter::Xml, this))
        return;
    // Only the folder of the chosen name counts: picking out/TTN.xml saves into out, and no file
    // called TTN.xml is made for that choice.
    SaveTTNToFolder(QFileInfo(file).absolutePath());
}

void TEGAISMainForm::AddTTNFromFile(const QString &FileName)
{
    // A loaded waybill's marks pass the sale checks: only those who may
    // accept waybills load one, and only a file that is a waybill is stored.
    if (Options->UseUsers() && !UserHasRight(&TUser::AcceptEGAISTTN)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено принимать накладные ЕГАИС"));
        return;
    }
    Log().Info(QStringLiteral("Загрузка накладной из файла ") + FileName, QStringLiteral("EGAIS"));
    TEGAISTTN ttn;
    ttn.LoadXML(FileName);
    // First of two gates: the text must be present and look like a waybill. The second, after
    // Parse, demands at least one row, and nothing is stored until both have passed.
    if (ttn.XML.isEmpty() || !IsEGAISWaybillFile(ttn.XML)) {
        UserInteraction(this).Message(QStringLiteral("Файл не является накладной ЕГАИС"));
        return;
    }
    // For a file waybill.xml this gives waybill.xml_v4. The type is set directly on the next line,
    // not derived from the name as LoadXMLFile does.
    ttn.Adres = QFileInfo(FileName).fileName() + QStringLiteral("_v4");
    ttn.DocType = 0;
    // A file brings no registration id from the exchange, so a fresh one is generated. Loading the
    // same file twice therefore gives two different ids.
    ttn.RegID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    try {
        ttn.Parse();
        if (ttn.Rows.empty()) {
            UserInteraction(this).Message(QStringLiteral("Файл не является накладной ЕГАИС"));
            return;
        }
        EGAIS().DBDataModule().SaveDoc(EGAIS().UTM().fsrarID(), ttn, true);
    } catch (const std::exception &e) {
        // The user sees one text whichever step threw, Parse or SaveDoc; the exception's own text
        // goes to the log, which is the place to look for the cause.
        UserInteraction(this).Message(QStringLiteral("Файл не является накладной ЕГАИС"));
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
        return;
    }
    FillDocList();
}

void TEGAISMainForm::AddTTNFromFileListBoxItemClick()
{
    QString file;
    if (!SelectFile(false, file, FileFilter::Xml, this, QStringLiteral("xml")))
        return;
    AddTTNFromFile(file);
}

void TEGAISMainForm::SaveDocsToFolder(const QString &Folder)
{
    TEGAISDOCSaveResult saved;
    try {
        // Saves what DOCList holds at this moment, with no new query. Single documents that could
        // not be written come back in Failed, while an exception means there is no result to
        // report.
        saved = DOCList->SaveXML(Folder);
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка сохранения документов: ") + QString::fromUtf8(e.what()));
        return;
    }
    // The total is the sum of both parts: 8 written and 2 failed read as "8 из 10".
    QString text = QStringLiteral("Сохранено документов: %1 из %2 в папку %3")
                       .arg(saved.Written)
                       .arg(saved.Written + saved.Failed.size())
                       .arg(QDir::toNativeSeparators(Folder));
    if (!saved.Failed.isEmpty()) {
        Log().Error(QStringLiteral("Не сохранены документы: ") + saved.Failed.join(QStringLiteral("; ")), QStringLiteral("EGAIS"));
        text += QStringLiteral("\nНе сохранены:\n") + saved.Failed.join(QLatin1Char('\n'));
    }
    UserInteraction(this).Message(text);
}

void TEGAISMainForm::SaveDocsButtonClick()
{
    QString file = QStringLiteral("Docs.xml");
    if (!SelectFile(true, file, FileFilter::Xml, this))
        return;
    SaveDocsToFolder(QFileInfo(file).absolutePath());
}

void TEGAISMainForm::LoadXMLFile(const QString &FileName)
{
    Log().Info(QStringLiteral("Загрузка документа из файла ") + FileName, QStringLiteral("EGAIS"));
    TEGAISDOC doc;
    try {
        doc.LoadXML(FileName);
        if (doc.XML.isEmpty()) {
            UserInteraction(this).Message(QStringLiteral("Файл пуст или не найден: ") + FileName);
            return;
        }
        doc.Adres = QFileInfo(FileName).fileName();
        // Depends on Adres set just above: the type comes from the bare file name, so renaming a
        // file can change the type it is stored under.
        doc.DocType = GetEGAISDocType(doc.Adres);
        EGAIS().DBDataModule().SaveDoc(EGAIS().UTM().fsrarID(), doc, true);
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки документа: ") + QString::fromUtf8(e.what()));
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
    }
}

void TEGAISMainForm::LoadXMLButtonClick()
{
    QString file;
    if (!SelectFile(false, file, FileFilter::Xml, this, QStringLiteral("xml")))
        return;
    LoadXMLFile(file);
}

void TEGAISMainForm::UpdateUTMButtonClick()
{
    TEGAISOptionsForm::InstallUTMUpdate(this);
}

void TEGAISMainForm::RestartUTMButtonClick()
{
    // The inner call finishes first and its result is turned into text, so the message appears
    // only after the manager call has returned.
    UserInteraction(this).Message(TMainDataModule::RestartUTMMasterResult(TMainDataModule::RestartUTMMaster()));
}

void TEGAISMainForm::AddTTNListBoxItemClick()
{
    // The same right as in AddTTNFromFile, tested before the form is created. When users are
    // switched off, rights are not consulted.
    if (Options->UseUsers() && !UserHasRight(&TUser::AcceptEGAISTTN)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено принимать накладные ЕГАИС"));
        return;
    }
    auto *form = new TEGAISAddDocForm(EGAIS(), this);
    RunModal(form);
}

void TEGAISMainForm::OptionsListBoxItemClick()
{
    if (Options->UseUsers() && !UserIsAdmin()) {
        UserInteraction(this).Message(QStringLiteral("Настройки доступны только администратору"));
        return;
    }
    auto *form = new TEGAISOptionsForm(EGAIS(), this);
    QPointer<TEGAISMainForm> self(this);
    // The form is shown without waiting, so this method returns while it is still open. The button
    // state is refreshed from the callback on closing, and self guards against the workplace
    // window having gone first.
    form->onClosed = [self] {
        if (self)
            self->SetButtons();
    };
    form->show();
}
