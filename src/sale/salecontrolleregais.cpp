// Retail cheques of the sale screen sent to EGAIS through the UTM, and the
// opening records of sold bottles in bar mode.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "egais/egaisservice.h"
#include "egais/utm.h"
#include "sale/saleports.h"
#include "sale/saleui.h"
#include "sale/shoprequisites.h"

#include <stdexcept>

namespace {

// Throws the text as UTF-8 in a std::runtime_error, so a handler must read what() back with
// QString::fromUtf8. Being noreturn, it lets the checks below stand as plain guards with no return
// after them.
[[noreturn]] void refuse(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

// Settings and the state of the receipt are tested first, then the rows: a single live piece
// bottle with a mark is enough. A receipt holding just weighed alcohol, unmarked goods or deleted
// rows gives false.
bool TSaleController::GoesToEGAIS(const TCheck &Check, bool Deferred) const
{
    // SendedEGAIS keeps a receipt from going out twice. Returns pass along with sales; purchases,
    // corrections and opening receipts stop here.
    if (!Options->UseEGAIS() || !Options->SendEGAIS() || Check.SendedEGAIS || Deferred || Options->UseOpenBottle()
        || Options->CrashMode() || (Check.CheckType != ctSale && Check.CheckType != ctReturn))
        return false;
    // A live bottle with its excise mark (sold by the piece).
    for (const auto &r : Check.Rows)
        if (!r->Deleted && r->Product.ProductType() == ptAlcohol && !r->Product.Weight && !r->AM.isEmpty())
            return true;
    return false;
}

// Returns silently when the requisites will do and throws on the first one that will not. Empty
// fields are tested before lengths, so the length messages concern values that were really filled
// in.
void TSaleController::CheckShopRequisites() const
{
    const QString head = QStringLiteral("Ошибка отправки данных в ЕГАИС.\r\n");
    const QString tail = QStringLiteral("\rЗаполните реквизиты кассы в разделе настроек \"Реквизиты\"!");
    const QString inn = Options->KassaINN();
    const QString kpp = Options->KassaKPP();
    const QString adres = Options->KassaAdres();
    if (inn.isEmpty() || adres.isEmpty() || Options->KassaName().isEmpty())
        refuse(head + QStringLiteral("Не заполнены реквизиты организации!") + tail);
    // Just the length is checked: 10 or 12 characters pass, 11 is refused. The KPP below may stay
    // empty, but once given it must have 9 characters.
    if (inn.size() != 10 && inn.size() != 12)
        refuse(head + QStringLiteral("Некорректно указан ИНН организации!") + tail);
    if (!kpp.isEmpty() && kpp.size() != 9)
        refuse(head + QStringLiteral("Некорректно указан КПП организации!") + tail);
    // An empty answer from ShopAdresRefusal means the address is accepted; other text is the
    // reason shown to the cashier.
    if (const QString refusal = ShopAdresRefusal(adres); !refusal.isEmpty())
        refuse(head + refusal + tail);
}

void TSaleController::CheckFirmRequisites(const TCheck &Check)
{
    CheckShopRequisites();
    // Refuses only when both numbers are zero: receipt 0 of shift 5 still passes.
    if (Check.DocNumber == 0 && Check.Smena == 0)
        refuse(QStringLiteral("Ошибка отправки данных в ЕГАИС!\r\nВ чеке не указан номер смены и номер чека. "
                              "Отправка прервана"));
}

// Has three outcomes: true once the UTM accepted the receipt and its marks were moved, false when
// the cashier declines another attempt, and an exception when requisites, numbers or the UTM are
// missing or when saving or sending throws.
bool TSaleController::SendCheckEGAIS(TCheck &Check, bool AsReturn)
{
    CheckFirmRequisites(Check);
    if (!m_egais)
        refuse(QStringLiteral("Ошибка отправки данных в ЕГАИС.\r\nНе задан УТМ кассы"));
    TUTM &utm = m_egais->UTM();
    // Set ahead of the loop, so that both saves inside it already store the receipt with this
    // FSRARID.
    Check.FSRARID = utm.fFSRARID;
    // Each pass tests the connection anew, so a UTM started while the question is on screen is
    // picked up by answering yes.
    for (;;) {
        QString question;
        if (utm.isUTMConnected()) {
            m_ui.BeginWait(QStringLiteral("Отправка данных в ЕГАИС"));
            bool ok = false;
            try {
                // Stored before and after, so the reply (and the sent flag) survive.
                m_kassa.SaveCheck(Check, false);
                ok = SendCheckToEGAIS(*m_egais, Check, AsReturn, QDateTime());
                m_kassa.SaveCheck(Check, true);
            } catch (...) {
                // The wait window must close before the exception leaves, as the call after the
                // try block is not reached then.
                m_ui.EndWait();
                throw;
            }
            m_ui.EndWait();
            if (ok)
                break;
            QString error;
            // A lost answer keeps what came of it, which need not be XML.
            bool stated = false;
            if (Check.EGAISState != TCheck::egaisAnswerLost) {
                // Reading the error out of the reply may itself throw. That is swallowed on
                // purpose: stated stays false and the service's last error message is shown
                // instead.
                try {
                    stated = Check.GetResponseError(error);
                } catch (const std::exception &) {
                }
            }
            if (!stated)
                error = m_egais->LastErrorMessage;
            question = QStringLiteral("Ошибка отправки данных в ЕГАИС. Ошибка УТМ:\r\n") + error
                       + QStringLiteral("\r\nПовторить попытку отправки?");
        } else {
            question = QStringLiteral("Ошибка подключения к УТМ ЕГАИС. Нет доступа к УТМ по адресу: ") + utm.Adres()
                       + QStringLiteral("\r\nПовторить попытку отправки?");
        }
        // The log keeps what the cashier was told, for whoever reconciles the shift.
        Log().Error(question, QStringLiteral("EGAIS"));
        if (!m_ui.AskYesNo(question))
            return false;
    }
    // Only an accepted cheque moves its marks.
    if (m_markArhiv)
        m_markArhiv->MoveCheckMarks(Check, AsReturn);
    // Applies to marks of exactly 150 characters on live rows: a sale sets status 1, a return sets
    // it back to 0.
    if (m_egaisData)
        for (const auto &r : Check.Rows)
            if (!r->Deleted && r->AM.size() == 150)
                m_egaisData->SetMarkStatus(r->AM, AsReturn ? 0 : 1);
    return true;
}

// Collects the marked alcohol of a sold receipt into a separate ctOpenBottle receipt and leaves
// the sold one unchanged. Rows whose mark is not an excise mark, or is turned down by the mark
// archive, are passed over.
void TSaleController::RegisterSoldMarksAsOpened(const TCheck &Check)
{
    TCheck opening;
    for (const auto &r : Check.Rows) {
        if (r->Deleted || r->Product.ProductType() != ptAlcohol)
            continue;
        QString mark = r->AM;
        QString soldIn;
        if (!IsAlcoExciseMark(mark) || (m_markArhiv && !m_markArhiv->ValidateAM(mark, soldIn)))
            continue;
        auto copy = std::make_unique<TCheckRow>();
        copy->Assign(*r);
        copy->AM = mark;
        // The copy is a new row, so it must not carry the Cod of the sold one. One mark stands for
        // one bottle, hence quantity 1 even if the row was sold as 0.5.
        copy->Cod = 0;
        copy->SetQuantity(1);
        opening.AddRow(copy.release());
    }
    // Leaves before a number is taken, so a sale without suitable marks uses up no opening number.
    if (opening.RowsCount() == 0)
        return;
    opening.CheckType = ctOpenBottle;
    opening.Status = csDone;
    opening.DocDate = DateTimeUtils::Now();
    opening.DocNumber = Options->NextLastOpenBottleNumber();
    opening.Smena = Check.Smena;
    opening.FRSerial = Check.FRSerial;
    opening.FRSerialNumber = Check.FRSerialNumber;
    opening.FNSerialNumber = Check.FNSerialNumber;
    // Saved before the archive is told, so a save that throws leaves no marks entered for an
    // opening that was not stored.
    m_kassa.SaveCheck(opening, false);
    if (m_markArhiv)
        m_markArhiv->AddCheckMarksToArhiv(opening, true);
}

// Closes an opening receipt typed in as a sale. Each register's non-empty receipt gets its own
// number, and false means that the cashier declined and nothing was changed.
bool TSaleController::closeOpeningSale()
{
    if (!m_ui.AskYesNo(QStringLiteral("Зафиксировать вскрытие тары?")))
        return false;
    for (const auto &fr : *FRList) {
        TCheck &c = *fr->Check;
        if (c.RowsCount() == 0)
            continue;
        c.DocDate = DateTimeUtils::Now();
        c.DocNumber = Options->NextLastOpenBottleNumber();
        c.Status = csDone;
        // A failed save throws before the marks reach the archive, and FinishCheck and NewCheck
        // are then not reached either.
        if (!fr->SaveCheck(false, &c))
            refuse(QStringLiteral("Чек не сохранён"));
        if (m_markArhiv)
            m_markArhiv->AddCheckMarksToArhiv(c, true);
    }
    ShowInfoMessage(QStringLiteral("Вскрытие зафиксировано"), false, true);
    FinishCheck();
    NewCheck(false, 0);
    return true;
}
