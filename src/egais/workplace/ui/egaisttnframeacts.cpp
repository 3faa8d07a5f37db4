// The waybill frame's answers to EGAIS, repeal, transfers and the links of
// its products to register goods.
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/user.h"
#include "catalog/userrights.h"
#include "catalog/ui/kassaspravform.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/waitframe.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisservice.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/ui/workplacesend.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/workplacetexts.h"
#include "fiscal/scanerthread.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

bool allowed(bool TUser::*right)
{
    return !Options->UseUsers() || UserHasRight(right);
}

} // namespace

void TEGAISTTNFrame::ShowWaitDialog(const QString &text)
{
    ::ShowWaitDialog(text, true, window());
}

void TEGAISTTNFrame::CloseWaitDialog()
{
    ::CloseWaitDialog();
}

bool TEGAISTTNFrame::AskOkCancel(const QString &text)
{
    return UserInteraction(this).Question(text, {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0;
}

bool TEGAISTTNFrame::demoOrOffline()
{
    const TUTM &utm = m_egais->UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return true;
    }
    return false;
}

void TEGAISTTNFrame::storeTTN()
{
    m_egais->SaveDoc(*fTTN, true);
}

void TEGAISTTNFrame::closeFrame()
{
    if (fonCloseFrame)
        fonCloseFrame();
}

void TEGAISTTNFrame::SendEgaisButtonClick()
{
    if (!fTTN)
        return;
    int days = 0;
    if (fTTN->Consignee.ClientRegId == Options->FSRARID() &&
        !m_egais->DBDataModule().isShipperInWhiteList(fTTN->Shipper.ClientRegId, fTTN->Shipper.INN, days)) {
        UserInteraction(this).Message(QStringLiteral("Данный поставщик не разрешен администратором для получения от него накладных. "
                                                 "Отправка подтверждения не возможна"));
        return;
    }
    if (fTTN->RegID.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("id накладной не определен. Отправка подтверждения не возможна"));
        return;
    }
    if (m_egais->UTM().Ofline) {
        UserInteraction(this).Message(QStringLiteral("Нет подключения к УТМ. Переподключитесь"));
        return;
    }
    OkRadioButton->setText(fTTN->HasChanges() ? QStringLiteral("Я подтверждаю поступление с расхождениями")
                                              : QStringLiteral("Я подтверждаю поступление"));
    SendButton->hide();
    for (QRadioButton *b : {OkRadioButton, CancelRadioButton}) {
        b->setAutoExclusive(false);
        b->blockSignals(true);
        b->setChecked(false);
        b->blockSignals(false);
        b->setAutoExclusive(true);
    }
    MessageMemo->clear();
    TTNTabControl->setCurrentWidget(EGAISTabItem);
}

void TEGAISTTNFrame::OkRadioButtonChange()
{
    if (!fTTN)
        return;
    if (OkRadioButton->isChecked())
        MessageMemo->setPlainText(QStringLiteral("Принимаем продукцию") +
                                  (fTTN->HasChanges() ? QStringLiteral(". Имеются расхождения") : QString()));
    else
        MessageMemo->setPlainText(QStringLiteral("Отказываемся от принятия продукции"));
    SendButton->setVisible(OkRadioButton->isChecked() || CancelRadioButton->isChecked());
}

void TEGAISTTNFrame::SendButtonClick()
{
    if (!fTTN)
        return;
    if (!OkRadioButton->isChecked()) {
        if (!allowed(&TUser::DeAcceptEGAISTTN)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено отклонять накладые ЕГАИС"));
            return;
        }
        if (AskOkCancel(QStringLiteral("Вы уверены что хотите полностью отказаться от всей продукции по накладной?")))
            SendAct(false);
        return;
    }
    if ((Options->NeedCheckTTN() || Options->NeedCheckTTNNewMarks()) && !fTTN->Checked()) {
        CheckMarkInfoOpener()(window());
        return;
    }
    if (fTTN->HasChanges()) {
        if (!fTTN->HasPositiveChanges()) {
            UserInteraction(this).Message(QStringLiteral("В накладной не принята ни одна позиция. Укажите фактическое количество или "
                                                     "отклоните накладную"));
            return;
        }
        if (!allowed(&TUser::AcceptDifferencesEGAISTTN)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено принимать накладые ЕГАИС с расхождениями"));
            return;
        }
        if (fTTN->FormatVersion() < 3 || fTTN->CheckRows()) {
            if (AskOkCancel(QStringLiteral("Внимание!\r\nВы зафиксировали расхождения в накладной.\r\nВ ЕГАИС будет отправлен акт "
                                           "частичной приемки продукции по накладной.\n\rВы уверены?")))
                SendAct(true);
        } else {
            CheckMarkInfoOpener()(this);
        }
        return;
    }
    if (!allowed(&TUser::AcceptEGAISTTN)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено подтверждать накладые ЕГАИС"));
        return;
    }
    SendAct(true);
}

void TEGAISTTNFrame::SendAct(bool Accept)
{
    const QString note = MessageMemo->toPlainText();
    const bool differences = Accept && fTTN->HasChanges();
    const TSendOutcome outcome = RunSend(*m_egais, [&] { return m_egais->SendTTNAct(Accept, *fTTN, note, this); });
    if (outcome != TSendOutcome::Sent) {
        UserInteraction(this).Message(SendFailureText(QStringLiteral("Ошибка отправки акта.\r\n"), m_egais->LastErrorMessage,
                                                  outcome == TSendOutcome::Unknown));
        return;
    }
    fTTN->TTNActStatus = TEGAISActStatus(differences ? 3 : Accept ? 1 : 2);
    fTTN->EGAISStatus = TEGAISStatus::Nothing;
    fTTN->Notes = note;
    storeTTN();
    Log().Info(QStringLiteral("Подтверждение накладной ЕГАИС ") + fTTN->DocNum, QStringLiteral("AcceptTTN"));
    UserInteraction(this).Message(differences ? QStringLiteral("Акт подтверждения с расхождениями отправлен.\r\nВНИМАНИЕ! Товар будет "
                                                           "доступен в ЕГАИС и для продажи ТОЛЬКО после подтверждения "
                                                           "поставщиком зафиксированных расхождений!")
                              : Accept  ? QStringLiteral("Акт подтверждения отправлен")
                                        : QStringLiteral("Акт отказа отправлен"));
    ShowMainInfo();
    closeFrame();
}

void TEGAISTTNFrame::SendRepealButtonClick()
{
    if (!fTTN)
        return;
    // Cancelling a sent act is part of confirming waybills.
    if (!allowed(&TUser::AcceptEGAISTTN)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено подтверждать накладые ЕГАИС"));
        return;
    }
    if (!AskOkCancel(QStringLiteral("Отправить запрос на отмену акта подтверждения?\r\nУбедитесь, что весь товар по накладной "
                                    "числится на остатках склада!")))
        return;
    if (!m_egais->UTM().Demo) {
        const TSendOutcome outcome = RunSend(*m_egais, [&] { return m_egais->SendTTNActRepealRequest(fTTN->RegID, this); });
        if (outcome != TSendOutcome::Sent) {
            UserInteraction(this).Message(SendFailureText(QStringLiteral("Ошибка отправки запроса на отмену: \r\n"),
                                                      m_egais->LastErrorMessage, outcome == TSendOutcome::Unknown));
            return;
        }
    }
    UserInteraction(this).Message(QStringLiteral("Запрос отмены акта успешно отправлен.\r\nДождитесь подтверждения поставщика отмены акта "
                                             "и повторно отправьте акт подтверждения/отклонения"));
    fTTN->TTNActStatus = TEGAISActStatus::RepealSended;
    fTTN->EGAISStatus = TEGAISStatus::Nothing;
    storeTTN();
    ShowMainInfo();
    closeFrame();
}

void TEGAISTTNFrame::FinishButtonClick()
{
    if (!fTTN)
        return;
    if (!allowed(&TUser::AcceptEGAISTTN)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено подтверждать накладые ЕГАИС"));
        return;
    }
    if (!AskOkCancel(QStringLiteral("Отметить документ как принятый в ЕГАИС?\r\nВНИМАНИЕ! Никакие данные в ЕГАИС не отсылаются!")))
        return;
    fTTN->TTNActStatus = TEGAISActStatus::Unknown;
    fTTN->EGAISStatus = TEGAISStatus::Done;
    fTTN->Accepted = true;
    storeTTN();
    ShowMainInfo();
    closeFrame();
}

void TEGAISTTNFrame::DeleteButtonClick()
{
    if (!fTTN)
        return;
    if (!allowed(&TUser::DeAcceptEGAISTTN)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено отклонять накладые ЕГАИС"));
        return;
    }
    if (!AskOkCancel(QStringLiteral("Вы действительно хотите удалить документ?")))
        return;
    m_egais->DeleteDoc(*fTTN);
    closeFrame();
}

void TEGAISTTNFrame::transfer(bool ToShop)
{
    if (!fTTN)
        return;
    if (!allowed(&TUser::RestsChangeEGAIS)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
        return;
    }
    if (demoOrOffline())
        return;
    const QString question =
        ToShop ? QStringLiteral("Переместить весь товар в накадной на остатки магазина?")
               : QStringLiteral("Переместить весь товар в накадной на остатки склада?\r\nВнимание! Акт будет отклонен ЕГАИС, если "
                                "остатка товара недостаточно для перемещения");
    if (!AskOkCancel(question))
        return;
    std::unique_ptr<TEGAISRests> doc = BuildTTNTransferDoc(*fTTN);
    if (!doc) {
        UserInteraction(this).Message(ToShop ? QStringLiteral("В накладной нет товара подлежащего перемещению на остатки магазина")
                                         : QStringLiteral("В накладной нет товара подлежащего перемещению на остатки склада"));
        return;
    }
    doc->DocNum = QString::number(Options->LastActNumber() + 1);
    doc->DocDate = m_egais->Now();
    const TSendOutcome outcome = RunSend(
        *m_egais, [&] { return ToShop ? m_egais->SendTransferToShop(*doc, this) : m_egais->SendTransferFromShop(*doc, this); });
    if (outcome != TSendOutcome::Sent) {
        // EGAIS may hold a transfer whose answer was lost: its number is spent.
        if (outcome == TSendOutcome::Unknown)
            Options->NextLastActNumber();
        UserInteraction(this).Message(SendFailureText(QStringLiteral("Ошибка отправки запроса.\r\n"), m_egais->LastErrorMessage,
                                                  outcome == TSendOutcome::Unknown));
        return;
    }
    // One step under the settings lock: the exchange cycle numbers acts meanwhile.
    Options->NextLastActNumber();
    if (ToShop)
        Options->WriteDateTime(m_egais->FSRARID(), QStringLiteral("LastTransferToShop"), m_egais->Now());
    UserInteraction(this).Message(QStringLiteral("Перемещение отправлено. Проверяйте статус на закладке \"Документы\""));
}

void TEGAISTTNFrame::TransferToShopButtonClick()
{
    transfer(true);
}

void TEGAISTTNFrame::TransferToSkladButtonClick()
{
    transfer(false);
}

void TEGAISTTNFrame::ActWriteOffButtonClick()
{
    if (fRow)
        TEGAISRestsForm::ShowRests(*m_egais, fRow->Product.Cod, this, fRow->ARegID, fRow->BRegID, fRow->Quantity);
}

void TEGAISTTNFrame::RequestFormAButtonClick()
{
    if (!fRow)
        return;
    const TSendOutcome outcome = RunSend(*m_egais, [&] { return m_egais->QueryFormF1F2(fRow->ARegID, this); });
    UserInteraction(this).Message(outcome == TSendOutcome::Sent
                                  ? QStringLiteral("Запрос отправлен")
                                  : SendFailureText(QStringLiteral("Ошибка отпраки запроса: "), m_egais->LastErrorMessage,
                                                    outcome == TSendOutcome::Unknown));
}

void TEGAISTTNFrame::CreateDocButtonClick()
{
    if (fTTN)
        TEGAISRestsAddForm::CreateDocument(*m_egais, fTTN.get(), true, this);
}

void TEGAISTTNFrame::AddKassaProductButtonClick()
{
    if (!fRow || !DBKassaDataModule)
        return;
    const int choice = UserInteraction(this).Choice(QStringLiteral("Выберите действие"),
                                                {QStringLiteral("Создать новый товар в кассе"),
                                                 QStringLiteral("Присоединить товар ЕГАИС к товару в кассе"),
                                                 QStringLiteral("Редактировать товар кассы")});
    if (choice < 0 || choice > 2) {
        ShowRowInfo();
        return;
    }
    TProduct product;
    QPointer<TKassaSpravForm> sprav = new TKassaSpravForm(window());
    // The catalogue reads the scanner while it is open; the frame gets it back after.
    const TonReceiveData previousReceiver = ScanerThread ? ScanerThread->OnReceiveData() : TonReceiveData();
    if (ScanerThread)
        ScanerThread->SetOnReceiveData([sprav](const QString &data) {
            if (sprav)
                sprav->onReceiveData(data);
        });
    const auto restoreScanner = qScopeGuard([&] {
        if (ScanerThread)
            ScanerThread->SetOnReceiveData(previousReceiver);
    });
    if (choice == 0) {
        DBKassaDataModule->LoadProductAlcCodes(product, true);
        FillProductFromEGAIS(product, fRow->Product, false, true);
        DBKassaDataModule->SaveProduct(product, false);
        DBKassaDataModule->SaveProductAlcCodes(product);
        sprav->EditProduct(product);
    } else if (choice == 1) {
        if (sprav->GetProduct(QStringLiteral("Выберите товар"), product, false, QString())) {
            DBKassaDataModule->LoadProductAlcCodes(product, true);
            product.AddAlcCode(fRow->Product.AlcCod);
            DBKassaDataModule->SaveProductAlcCodes(product);
        }
    } else if (DBKassaDataModule->FindByAPCode(fRow->Product.AlcCod, product)) {
        sprav->EditProduct(product);
    } else {
        UserInteraction(this).Message(QStringLiteral("Не найден товар кассы по коду АП"));
    }
    if (sprav)
        sprav->deleteLater();
    ShowRowInfo();
}
