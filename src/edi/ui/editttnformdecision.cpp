// The waybill screen: the decision, the status refresh, the print form and deletion.
#include "edi/ui/editttnform.h"
#include "core/ui/widgetuserinteraction.h"
#include "edi/ui/editttnformtexts.h"

#include "backoffice/restdoc.h"
#include "backoffice/ui/stockwidgets.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/ui/edicolors.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace editttn;

// Puts the decision page back to its starting state: no choice, no comment, no send button.
// choiceChanged brings the comment and the button back once a choice is made.
void TEDITTNForm::ShowDecision()
{
    AcceptRadio->setText(QStringLiteral("Я подтверждаю поступление"));
    // An exclusive QButtonGroup refuses to uncheck its current button, so exclusivity is lifted
    // for the loop and restored after it. Without this the last choice would still be checked when
    // the page opens again.
    m_choices->setExclusive(false);
    for (QAbstractButton *b : m_choices->buttons())
        b->setChecked(false);
    m_choices->setExclusive(true);
    // Cleared after the buttons, so that text written while they were being unchecked goes too.
    CommentMemo->clear();
    SendButton->hide();
    MainTabControl->setCurrentWidget(DecisionTabItem);
}

void TEDITTNForm::choiceChanged()
{
    // The last branch takes whatever is neither acceptance nor correction. Each change of choice
    // replaces the whole memo, including what the user typed there.
    if (AcceptRadio->isChecked())
        CommentMemo->setPlainText(QStringLiteral("Принимаем продукцию"));
    else if (CorrectionRadio->isChecked())
        CommentMemo->setPlainText(QStringLiteral("Необходима корректировка документа"));
    else
        CommentMemo->setPlainText(QStringLiteral("Отказываемся от принятия продукции"));
    SendButton->setVisible(m_choices->checkedButton() != nullptr);
}

// Asks the operator for this one document by its id. False means the operator reported a failure,
// whose text is in EDI->LastErrorMessage; exceptions pass through to the caller, which must close
// its own wait dialog.
bool TEDITTNForm::refreshPacket()
{
    TEDIPacketList list;
    TEDIRequestDocsFilter filter;
    filter.DocumentID = fPacket->id;
    const bool ok = EDI->GetDocs(fPacket->PacketType, filter, list);
    if (!ok)
        return false;
    // An empty answer still counts as success and leaves *fPacket as it was. Otherwise the answer
    // goes to the database first and the packet is read back from there by fTTNCod, so the order
    // of the two calls matters.
    if (!list.empty()) {
        m_db.SavePacketList(list);
        m_db.LoadPacket(fTTNCod, *fPacket);
    }
    return true;
}

// Sends the chosen decision once. m_sending bars a second entry while the first is under way, and
// m_outcomeUnknown remembers between calls that an earlier attempt ended without an answer.
void TEDITTNForm::SendDecision()
{
    if (m_sending || !m_choices->checkedButton() || !EDI)
        return;
    const bool accept = AcceptRadio->isChecked();
    const bool correction = CorrectionRadio->isChecked();
    const QString comment = CommentMemo->toPlainText();
    // Refusal and correction need a confirmation, acceptance does not. Answer 0 is the first
    // button, OK; any other result leaves before any state has changed.
    if (!accept) {
        const QString question = correction ? QStringLiteral("Отправить поставщику запрос на корректировку накладной?")
                                            : QStringLiteral("Вы уверены что хотите полностью отказаться от всей продукции по накладной?");
        if (UserInteraction(this).Question(question, {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
            return;
    }
    // The form may be destroyed while a message is on screen. The guarded pointer turns null then,
    // and members are touched after a message only once it has been checked.
    QPointer<TEDITTNForm> self(this);
    m_sending = true;
    SendButton->setEnabled(false);
    ShowWaitDialog(QStringLiteral("Отправка документа"), true, this);
    bool ok = false;
    QString error;
    try {
        // After a decision that got no answer, the operator tells first
        // whether it arrived: a signed act is never sent twice.
        if (m_outcomeUnknown) {
            // A failed refresh fills error, which blocks the sending below, and keeps
            // m_outcomeUnknown set, so the next press asks again. If the packet can still be
            // accepted, error stays empty and the decision goes out.
            if (!refreshPacket()) {
                error = QStringLiteral("Ошибка: ") + EDI->LastErrorMessage;
            } else if (!fPacket->CanAccept()) {
                error = QStringLiteral("Решение по документу уже получено оператором ЭДО. Статус документа: ") +
                        TEDIDocIncommingStatusName(fPacket->DocStatus);
                m_outcomeUnknown = false;
            }
        }
        if (error.isEmpty()) {
            if (correction)
                ok = EDI->SendRequestCorrectionDoc(*fPacket, comment);
            else
                ok = EDI->AcceptDoc(accept, *fPacket);
            // Reached only when the call returned, with success or refusal: either way the
            // operator answered, so the outcome is known.
            m_outcomeUnknown = false;
            if (!ok)
                error = QStringLiteral("Ошибка: ") + EDI->LastErrorMessage;
        }
    } catch (const TNetError &e) {
        // No answer came, so the decision may or may not have arrived. The flag makes the next
        // attempt go through refreshPacket first. The handler below leaves the flag as it was.
        m_outcomeUnknown = true;
        Log().Error(QString::fromUtf8(e.what()), Tag);
        error = QStringLiteral("Нет ответа оператора ЭДО: неизвестно, получено ли решение по документу. "
                               "Обновите статус документа перед повторной отправкой");
    } catch (const std::exception &e) {
        error = QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    if (ok) {
        // The status follows the decision: a correction gives edsSpecified, an acceptance
        // edsSigned, a refusal edsRejected.
        fPacket->DocStatus = correction ? edsSpecified : accept ? edsSigned : edsRejected;
        try {
            // The operator already has the decision at this point, so a failed save is only logged
            // and the user still sees success.
            m_db.SavePacket(*fPacket);
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), Tag);
        }
        UserInteraction(this).Message(QStringLiteral("Документ успешно отправлен"));
        if (!self)
            return;
        finish();
        return;
    }
    UserInteraction(this).Message(error);
    if (!self)
        return;
    // Only a failed attempt frees the form for another try; after a success it closes with
    // m_sending still set.
    m_sending = false;
    SendButton->setEnabled(true);
    // The refresh may have shown that the document is already decided. The decision page has no
    // use then, so the main page is redrawn from the new status.
    if (!fPacket->CanAccept()) {
        showWaybill();
        MainTabControl->setCurrentWidget(MainTabItem);
        updateButtons();
    }
}

void TEDITTNForm::finish()
{
    // The callback is copied to the stack before close(), so calling it afterwards needs nothing
    // from the form, which may be gone by then.
    std::function<void()> onClose = fonCloseFrame;
    close();
    if (onClose)
        onClose();
}

void TEDITTNForm::UpdateStatusClick()
{
    if (!EDI)
        return;
    QString error;
    bool ok = false;
    ShowWaitDialog(QStringLiteral("Получение документа от Оператора ЭДО"), true, this);
    try {
        ok = refreshPacket();
        if (!ok)
            error = QStringLiteral("Ошибка обновления статуса: ") + EDI->LastErrorMessage;
    } catch (const TNetError &e) {
        error = QStringLiteral("Нет ответа оператора ЭДО: ") + QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        error = QStringLiteral("Ошибка обновления статуса: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    if (ok) {
        // The status has just been read, so SendDecision need not ask for it again before sending.
        m_outcomeUnknown = false;
        LoadTTN(fTTNCod);
    } else {
        UserInteraction(this).Message(error);
    }
}

void TEDITTNForm::PrintFormClick()
{
    if (!EDI)
        return;
    // One fixed name in the temporary folder serves every print form. The code after the call
    // allows for file holding another name by then.
    QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("ediTempFile.pdf"));
    QString answer;
    ShowWaitDialog(QStringLiteral("Получение документа от Оператора ЭДО"), true, this);
    try {
        if (EDI->GetDocPrintForm(*fPacket, file)) {
            if (isPdf(file)) {
                // The viewer goes by the name: a PDF is opened as one.
                if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
                    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("ediTempFile.pdf"));
                    // QFile::rename does not overwrite, so a PDF left from an earlier print has to
                    // go first. A failed rename throws to the handler below, which turns it into
                    // the answer shown.
                    QFile::remove(pdf);
                    if (!QFile::rename(file, pdf))
                        throw std::runtime_error("не удалось сохранить файл");
                    file = pdf;
                }
                if (RunProgram(file))
                    answer = QStringLiteral("Документ открыт во внешней программе просмотра файлов");
                else
                    answer = QStringLiteral("Не удалось открыть документ во внешней программе просмотра файлов. Файл сохранён: ") +
                             QDir::toNativeSeparators(file);
            } else {
                // What is not a PDF is removed and never reaches RunProgram.
                QFile::remove(file);
                answer = QStringLiteral("Ошибка получения печатной формы документа: получен файл не в формате PDF");
            }
        } else {
            answer = QStringLiteral("Ошибка получения печатной формы документа: ") + EDI->LastErrorMessage;
        }
    } catch (const std::exception &e) {
        answer = QStringLiteral("Ошибка получения печатной формы документа: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    UserInteraction(this).Message(answer);
}

void TEDITTNForm::DeleteClick()
{
    if (UserInteraction(this).Question(QStringLiteral("Вы действительно хотите удалить документ?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    try {
        // The form closes only after the deletion succeeded; on an error it stays open with the
        // document still shown.
        m_db.DeleteDoc(fPacket->id);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления: "), e, Tag);
        return;
    }
    finish();
}
