/*
 * Lists the receipts of a shift from a query read row by row, and shows one receipt on pages of
 * its own. FillArhiv starts the query and stands on its first row; AddNextCheck turns the current
 * row into a list item and steps on; ArhivListViewPainting repeats that until the items pass the
 * bottom of the view. ChecksQuery, m_queryHasRows and prevSmenaCod keep the place between these
 * calls, so a later painting can go on from there. FillCheckInfo loads the clicked receipt into
 * aCheck, and the payments page is built from that same object, so a receipt must be loaded first.
 */
#include "sale/ui/kassaarhivform.h"

// The receipts of a shift in the list and one receipt's pages.

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassaxmldatamodule.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/myinputquery.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/texttone.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Values reach these only as bound parameters; indexed by the filters in use
// (1 payment method, 2 receipt number, 4 day).
const db::SqlCondition Filters[8] = {
    db::SqlCondition(),
    "(CheckData.PayMethod = :PayMethod)",
    "(CheckData.DocNumber = :DocNumber)",
    "((CheckData.PayMethod = :PayMethod) and (CheckData.DocNumber = :DocNumber))",
    "((CheckData.DocDate >= :DateFrom) and (CheckData.DocDate <= :DateTo))",
    "((CheckData.PayMethod = :PayMethod) and (CheckData.DocDate >= :DateFrom) and (CheckData.DocDate <= :DateTo))",
    "((CheckData.DocNumber = :DocNumber) and (CheckData.DocDate >= :DateFrom) and (CheckData.DocDate <= :DateTo))",
    "((CheckData.PayMethod = :PayMethod) and (CheckData.DocNumber = :DocNumber) and (CheckData.DocDate >= :DateFrom) "
    "and (CheckData.DocDate <= :DateTo))",
};

// The status colours: the tones' shades of the list's style (a deferred
// receipt is a kind apart).
struct TArhivColours {
    QColor red, grey, green, aqua, blue;
};

TArhivColours Colours()
{
    // The values go to the fields by position, and all five have one type: a changed order here or
    // in the struct still compiles but swaps the colours.
    return {TextToneColour(TTextTone::Refusal), TextToneColour(TTextTone::Muted), TextToneColour(TTextTone::Success),
            TextToneColour(TTextTone::Attention), TextToneColour(TTextTone::Information)};
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// The receipt types offered when the form is open to choose a receipt; shift openings and closings
// and opened bottles are left out.
bool pickable(int type)
{
    return type == ctSale || type == ctReturn || type == ctBuy || type == ctReturnBuy;
}

} // namespace

void TKassaArhivForm::FillArhiv(int Smena, TCheckStatus Status)
{
    // The old query goes before the items: with ChecksQuery empty, a painting that comes during
    // the clearing returns at once and adds no old rows.
    ChecksQuery.reset();
    ArhivListView->Items().Clear();
    prevSmenaCod = 0;
    m_queryHasRows = false;
    const QString number = NumberFilterEdit->text();
    const bool byNumber = !number.isEmpty();
    // The payment method narrows the list only while a receipt is being chosen, and a negative
    // fPayMethod means any method.
    const bool byPay = inChoise && fPayMethod >= 0;
    const bool byDate = fDateFilter.isValid();
    // The flags add up to the index: a number and a day without a payment method give 2 + 4 = 6,
    // the condition that names DocNumber, DateFrom and DateTo. The order of Filters must keep to
    // these bits.
    const db::SqlCondition &filter = Filters[(byPay ? 1 : 0) | (byNumber ? 2 : 0) | (byDate ? 4 : 0)];
    try {
        ChecksQuery = std::make_unique<db::Query>(
            DBKassaDataModule->GetCheckListQuery(SelectedFRSerial(), Smena, Status, true, filter));
        // Each value is bound under the same flag that chose the condition, so the query has
        // exactly the parameters its text names.
        if (byNumber)
            ChecksQuery->bind("DocNumber", number.toInt());
        if (byPay)
            ChecksQuery->bind("PayMethod", fPayMethod);
        if (byDate) {
            ChecksQuery->bind("DateFrom", QDateTime(fDateFilter, QTime(0, 0)));
            // The condition includes its upper bound, so the day ends at its last millisecond;
            // midnight here would leave only receipts stamped 00:00:00.
            ChecksQuery->bind("DateTo", QDateTime(fDateFilter, QTime(23, 59, 59, 999)));
        }
        // From here on m_queryHasRows means that the query stands on a row not yet put in the
        // list.
        m_queryHasRows = ChecksQuery->next();
    } catch (const std::exception &e) {
        // m_queryHasRows is still false at this point, so after a failure the list stays empty and
        // the error goes to the log only.
        ChecksQuery.reset();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaArhivForm.FillArhiv"));
    }
    ArhivListViewPainting();
    ArhivListView->update();
}

// Uses up one row of the query. It may add a shift header, a receipt, both or neither, as
// unsuitable types are passed over while choosing. A database error is left to the caller to
// catch.
void TKassaArhivForm::AddNextCheck()
{
    if (!ChecksQuery || !m_queryHasRows)
        return;
    db::Query &q = *ChecksQuery;
    const int smena = q["Smena"].toInt();
    const int type = q["CheckTypeCod"].toInt();
    // A header comes at each change of shift between neighbouring rows: shifts 12, 12, 11 give
    // headers before the first and the third row. It relies on the rows coming grouped by shift.
    if (smena != prevSmenaCod) {
        TListViewItem *header = ArhivListView->Items().Add();
        header->SetPurpose(TListItemPurpose::Header);
        header->SetText(QStringLiteral("Смена: ") + QString::number(smena));
        prevSmenaCod = smena;
    }
    if (!inChoise || pickable(type)) {
        TListViewItem *item = ArhivListView->Items().Add();
        // The receipt's code in the database; a click hands it to FillCheckInfo.
        item->Tag = q["Cod"].toInt();
        item->SetData(QStringLiteral("DateText"), q["DocDate"].toDateTime().toString(QStringLiteral("dd.MM.yy HH:mm:ss")));
        item->SetData(QStringLiteral("KassirText"), q["Kassir"].toString());
        item->SetData(QStringLiteral("TypeText"), CheckTypeDisplayName(TCheckType(type)));
        auto colour = [item](const char *name, const QColor &c) {
            if (auto *t = item->Find<TListItemText>(QString::fromLatin1(name)))
                t->TextColor = c;
        };
        // The reference keeps the returned temporary alive to the end of this block, so the
        // colours may be used in all the branches below.
        const TArhivColours &c = Colours();
        if (type == ctReturn)
            colour("TypeText", c.red);
        else if (type == ctOpenBottle)
            colour("TypeText", c.grey);
        if (type != ctOpenSession && type != ctCloseSession) {
            item->SetData(QStringLiteral("NumberText"), q["DocNumber"].toString());
            const int status = q["StatusCod"].toInt();
            struct S { const char *text; QColor colour; };
            const S statuses[] = {{"Новый", c.grey}, {"Отменен", c.red}, {"Закрыт", c.green},
                                  {"Отложен", c.aqua}, {"", QColor()}, {"Обслуживание", c.blue}};
            // The status code is the index into the table, so the range check must come before the
            // access. Code 4 has no text, and its column is left unset like that of an unknown
            // code.
            if (status >= 0 && status <= 5 && status != 4) {
                item->SetData(QStringLiteral("StatusText"), QString::fromUtf8(statuses[status].text));
                colour("StatusText", statuses[status].colour);
            }
            if (status == csInOrder)
                item->SetData(QStringLiteral("PayTypeText"), QStringLiteral("Стол № ") + q["OrderNumber"].toString());
            // With two or more payments a single method's name would tell only part, so a common
            // word stands for them.
            if (status == csDone && type != ctOpenBottle) {
                item->SetData(QStringLiteral("PayTypeText"), q["PayCount"].toInt() >= 2
                                                                 ? QStringLiteral("СМЕШАННАЯ")
                                                                 : Options->GetPayMethodName(q["PayMethod"].toInt()));
                const QString rrn = q["RRN"].toString();
                if (!rrn.isEmpty())
                    item->SetData(QStringLiteral("RRNText"), QStringLiteral("RRN=") + rrn);
            }
            if (q["Sended"].toBool()) {
                item->SetData(QStringLiteral("EGAISStatusText"), QStringLiteral("Отправлен в ЕГАИС"));
                item->SetData(QStringLiteral("EGAISStatusImage"), 0);
            }
            if (type != ctOpenBottle) {
                item->SetData(QStringLiteral("SummaText"), money(q["Summa"].toDouble()) + QStringLiteral(" / cтрок: ") +
                                                               q["RowsCount"].toString());
                const bool printed = q["FRPrinted"].toBool();
                item->SetData(QStringLiteral("FRStatusText"),
                              printed ? QStringLiteral("Пробит на ФР") : QStringLiteral("НЕ пробит на ФР"));
                item->SetData(QStringLiteral("FRStatusImage"), printed ? 0 : 1);
            }
        }
    }
    // The step comes last, since the columns above are read from the current row. It is also made
    // for rows passed over, or the loop in ArhivListViewPainting would never end.
    m_queryHasRows = q.next();
}

void TKassaArhivForm::ArhivListViewPainting()
{
    // m_filling turns away a call that arrives while the loop below is adding items, so rows are
    // not read from within their own reading.
    if (m_filling || !ChecksQuery || !m_queryHasRows)
        return;
    m_filling = true;
    // Rows are read only while the end of the list is in view.
    const double limit = ArhivListView->LocalRect().height() + 10;
    auto lastBottom = [this] {
        const int count = ArhivListView->ItemCount();
        // An empty list gives -1, which is under any limit, so the first row is read. With a view
        // 600 high the limit is 610: a last item ending at 610 lets one more in, one ending at 611
        // stops the loop.
        return count == 0 ? -1.0 : ArhivListView->GetItemRect(count - 1).bottom();
    };
    try {
        ArhivListView->BeginUpdate();
        // A row that adds no item leaves the bottom where it was, so while choosing the loop runs
        // on to the next suitable receipt.
        while (ChecksQuery && m_queryHasRows && lastBottom() <= limit)
            AddNextCheck();
        ArhivListView->EndUpdate();
    } catch (const std::exception &e) {
        // The update begun above must be ended on this path too. Items already added stay, and
        // dropping the query keeps later paintings from repeating the failed read.
        ArhivListView->EndUpdate();
        ChecksQuery.reset();
        m_queryHasRows = false;
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaArhivForm.FillArhiv"));
    }
    m_filling = false;
}

void TKassaArhivForm::ArhivListViewItemClick(TListViewItem *item)
{
    // Headers carry no receipt code, and while a receipt is being chosen a click does not open its
    // page.
    if (!item || item->Purpose() == TListItemPurpose::Header || inChoise)
        return;
    FillCheckInfo(item->Tag);
}

// Loads the receipt into aCheck and fills the info page from it. If the loading fails, the page on
// screen stays as it is.
void TKassaArhivForm::FillCheckInfo(int Cod)
{
    aCheck.Clear();
    if (!DBKassaDataModule->LoadCheck(Cod, aCheck, QStringLiteral("111"), false))
        return;
    if (!aCheck.Response.isEmpty())
        TKassaXMLDataModule::GetCheckResult(aCheck.Response, aCheck.url, aCheck.sign);
    RowMarkEdit->clear();
    RowMarkEdit->hide();
    EditButton1->hide();
    // Shift openings and closings have no page of details: the method ends without switching the
    // tab, though aCheck already holds the record.
    if (aCheck.CheckType == ctOpenSession || aCheck.CheckType == ctCloseSession)
        return;
    // Only rows not deleted are counted: of five rows with two deleted the label says 3, while the
    // list below still shows all five.
    int live = 0;
    for (const auto &row : aCheck.Rows)
        live += row->Deleted ? 0 : 1;
    CheckNumberLabel->setText(QStringLiteral("Смена: ") + QString::number(aCheck.Smena) + QStringLiteral(". Чек: ") +
                              QString::number(aCheck.DocNumber) + u' ' +
                              aCheck.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")));
    SummaLabel->setText(QStringLiteral("Сумма: ") + aCheck.Summa().toString(2) + QStringLiteral(" Строк: ") +
                        QString::number(live));
    PinPadDataLabel->setText(aCheck.AuthCode.isEmpty()
                                 ? QString()
                                 : QStringLiteral("Данные электронной оплаты (RRN): ") + aCheck.RRN);
    // Indexed by the same status codes as the table in AddNextCheck, but with its own wording for
    // code 1; a new status needs a place in both. The bounding below keeps the index inside the
    // array.
    static const char *const statuses[] = {"Новый", "Сторнирован", "Закрыт", "Отложен", "", "Обслуживание"};
    const QString kind = aCheck.CheckType == ctReturn ? QStringLiteral("Возврат.  Статус: ")
                                                      : QStringLiteral("Продажа. Статус: ");
    StatusLabel->setText(kind + QString::fromUtf8(statuses[qBound(0, int(aCheck.Status), 5)])
                         + (aCheck.EGAISAnswerLost() ? QStringLiteral(". ЕГАИС: ") + TCheck::EGAISAnswerLostText()
                                                     : QString()));
    QRCheckBox->setChecked(aCheck.QRPrinted);
    SendedCheckBox->setChecked(aCheck.SendedEGAIS);
    SendedCRPTCheckBox->setChecked(aCheck.SendedCRPT);
    FRCheckBox->setChecked(aCheck.FRPrinted);
    CheckLinkLabel->setVisible(!aCheck.Response.isEmpty());
    bool paid = false;
    for (const auto &pay : aCheck.PayList)
        paid = paid || pay->Paid;
    // A receipt can be deleted here only if it was sent to neither system, none of its payments
    // went through, and it is an opened bottle or a deferred receipt. One paid part of a deferred
    // receipt is enough to hide the button.
    DeleteCheckButton->setVisible(!aCheck.SendedEGAIS && !aCheck.SendedCRPT && !paid &&
                                  (aCheck.CheckType == ctOpenBottle || aCheck.Status == csLayOff));

    RowsListView->Items().Clear();
    TListViewItem *header = RowsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetText(QStringLiteral("Строки"));
    for (size_t i = 0; i < aCheck.Rows.size(); ++i) {
        const TCheckRow &row = *aCheck.Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        // Here the tag is the index in aCheck.Rows, not a database code, so it holds only until
        // aCheck is loaded again. The header shifts the list: row 0 is the second item.
        item->Tag = int(i);
        item->SetData(QStringLiteral("NameText"), row.ProductName.isEmpty() ? row.Product.ShortName : row.ProductName);
        item->SetData(QStringLiteral("MarkText"), row.AM);
        item->SetData(QStringLiteral("Text4"), row.AM.isEmpty() ? row.Barcode : row.Barcode + QStringLiteral(" // ") + row.AM);
        item->SetData(QStringLiteral("Text2"), QString::number(row.Order));
        item->SetData(QStringLiteral("DepartmentText"), QStringLiteral("Отдел: ") + QString::number(row.Department) +
                                                            QStringLiteral(" / ") + Options->GetNalogName(row.Nalog));
        item->SetData(QStringLiteral("PriceText"), row.Summa().toString(2));
        // Up to twelve significant digits without trailing zeros: 2 shows as "2" and 0.350 as
        // "0.35". With a discount the line reads "0.35 * 200.00 - 5.00 =", and the result stands
        // in PriceText.
        QString detail = QString::number(row.Quantity(), 'g', 12) + QStringLiteral(" * ") + row.Price().toString(2);
        if (row.DiscountSumma() > Currency())
            detail += QStringLiteral(" - ") + row.DiscountSumma().toString(2);
        item->SetData(QStringLiteral("Text6"), detail + QStringLiteral(" ="));
        if (row.Deleted) {
            item->SetData(QStringLiteral("Deleted"), true);
            item->SetData(QStringLiteral("DeletedImage"), 9);
            if (auto *t = item->Find<TListItemText>(QStringLiteral("NameText")))
                t->TextColor = Colours().grey;
        }
    }
    // The tab is switched last, when the page is already filled with the new receipt.
    MainTabControl->setCurrentWidget(CheckInfoTabItem);
}

// Lists the payments of the receipt in aCheck without going to the database again; each item's tag
// is the payment's index in PayList.
void TKassaArhivForm::PayListButtonClick()
{
    PayListView->Items().Clear();
    TListViewItem *header = PayListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetText(QStringLiteral("Способы оплаты чека"));
    for (int i = 0; i < aCheck.PayList.Count(); ++i) {
        const TPay &pay = *aCheck.PayList[i];
        TListViewItem *item = PayListView->Items().Add();
        item->Tag = i;
        const QString name = QString::number(pay.PayMethod) + QStringLiteral(": ") + Options->GetPayMethodName(pay.PayMethod);
        item->SetText(name);
        item->SetData(QStringLiteral("NameText"), name);
        item->SetData(QStringLiteral("SummaText"), pay.Summa.toString(2));
    }
    // The memo is put away so that one opened earlier does not stay beside the new list.
    SlipMemo->hide();
    MainTabControl->setCurrentWidget(PayInfoTabItem);
}

