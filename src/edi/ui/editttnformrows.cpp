// The waybill screen: the rows, row and marks pages, the scans, the history and content.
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

void TEDITTNForm::ShowRows()
{
    fillRows();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// Rebuilds the whole list from fTTN and then restores the selection and scroll position, so it can
// be called after every scan without the user losing their place.
void TEDITTNForm::fillRows()
{
    const int selected = RowsListView->ItemIndex();
    const double scroll = RowsListView->ScrollViewPos();
    RowsListView->BeginUpdate();
    RowsListView->Items().Clear();
    TListViewItem *header = RowsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    // The header takes list position 0, so row i stands at position i + 1. Tag carries the index
    // in fTTN->Rows, and -1 marks the header as no row.
    header->Tag = -1;
    header->SetText(QStringLiteral("Строки документа (считайте акцизную марку или код с коробки для проверки)"));
    for (size_t i = 0; i < fTTN->Rows.size(); ++i) {
        const TRestDocRow &row = *fTTN->Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        item->Tag = int(i);
        item->SetText(goodsName(row));
        item->SetData(QStringLiteral("NameText"), goodsName(row));
        item->SetData(QStringLiteral("Detail1Text"), QStringLiteral("цена: ") + rub(row.PriceZak) +
                                                         QStringLiteral(".  Сумма: ") + rub(row.SummaZak()));
        item->SetData(QStringLiteral("Detail2Text"), QStringLiteral("кол-во поставщика:  ") + num(row.Quantity, 3));
        // A negative RealQuantity means that no actual quantity is set. With 10 supplied, a real
        // quantity of 8 shows "8 из 10" in red, while -1 or 10 shows plain "10".
        const bool differs = row.RealQuantity >= 0 && row.RealQuantity != row.Quantity;
        item->SetData(QStringLiteral("QuantityText"), differs ? num(row.RealQuantity, 3) + QStringLiteral(" из ") +
                                                                    num(row.Quantity, 3)
                                                              : num(row.Quantity, 3));
        // Find gives null when the item has no such text element. An invalid QColor stands for no
        // colour of its own.
        if (auto *t = item->Find<TListItemText>(QStringLiteral("QuantityText")))
            t->TextColor = differs ? ediui::Readable(Red) : QColor();
        if (row.WithMarks()) {
            const bool all = row.CheckedMarks() == int(row.Marks.size());
            item->SetData(QStringLiteral("MarksText"), QStringLiteral("Марок: ") + QString::number(row.CheckedMarks()) +
                                                           QStringLiteral(" из ") + QString::number(row.Marks.size()));
            if (auto *t = item->Find<TListItemText>(QStringLiteral("MarksText")))
                t->TextColor = ediui::Readable(all ? Green : Red);
        }
        // The marking made here shows too: the row was compared on this screen.
        if (row.Checked || row.fChecked)
            item->SetData(QStringLiteral("StatusImage"), 0);
    }
    RowsListView->EndUpdate();
    // The rebuilt list may be shorter than before, so the old position is checked first. The
    // scroll position comes last, in case selecting the item moved the list.
    if (selected >= 0 && selected < RowsListView->ItemCount())
        RowsListView->SetItemIndex(selected);
    RowsListView->SetScrollViewPos(scroll);
}

// aIndex counts in fTTN->Rows, not in the list with its header; the header's Tag of -1 is refused
// here with a message.
void TEDITTNForm::OpenRow(int aIndex)
{
    if (aIndex < 0 || aIndex >= int(fTTN->Rows.size())) {
        UserInteraction(this).Message(QStringLiteral("Ошибка открытия строки. Индекс более допустимого"));
        return;
    }
    // A borrowed pointer: fTTN owns the row, so fRow is valid only as long as that row stays in
    // the waybill. The row and marks pages both work on it.
    fRow = fTTN->Rows[aIndex].get();
    fillRow();
    MainTabControl->setCurrentWidget(RowTabItem);
}

void TEDITTNForm::fillRow()
{
    if (!fRow)
        return;
    TRestDocRow &row = *fRow;
    PriceLabel->setText(rub(row.PriceZak));
    QuantityLabel->setText(num(row.Quantity, 3));
    RowSumLabel->setText(rub(RoundedRowSum(row.Quantity, row.PriceZak)));
    // This writes as well as shows: SetRealQuantity stores the value in the row, so a row with -1
    // gets the supplier's quantity as soon as its page is filled. The code below reads
    // RealQuantity after this change.
    SetRealQuantity(row.RealQuantity > -1 ? row.RealQuantity : row.Quantity);
    RowMarksLine->setVisible(row.WithMarks());
    if (row.WithMarks())
        RowMarksLabel->setText(QStringLiteral("Марок проверено: ") + QString::number(row.CheckedMarks()) +
                               QStringLiteral(" из ") + QString::number(row.Marks.size()));
    // When new marks have to be checked, the scans set the quantity of a marked row, so manual
    // entry is hidden and the number is shown as text, green when it equals the supplier's and red
    // otherwise.
    const bool marksDecide = row.WithMarks() && Options->NeedCheckTTNNewMarks();
    RealQuantityPanel->setVisible(!marksDecide);
    SaveQuantityButton->setVisible(!marksDecide);
    RealQuantityText->setVisible(marksDecide);
    if (marksDecide)
        RealQuantityText->setText(colored(num(row.RealQuantity, 3), row.RealQuantity != row.Quantity ? Red : Green));
    ProductNameLabel->setText(goodsName(row));
}

void TEDITTNForm::SetRealQuantity(double aValue)
{
    if (!fRow)
        return;
    // Keeps the value between 0 and the supplier's quantity: for 10 supplied, 12 becomes 10 and -3
    // becomes 0. The inner max is needed because std::clamp is undefined when its upper bound is
    // below the lower one. The -1 for "not set" therefore cannot be stored through this method.
    const double v = std::clamp(aValue, 0.0, std::max(0.0, fRow->Quantity));
    fRow->RealQuantity = v;
    RealQuantityEdit->setText(num(v, 3));
}

void TEDITTNForm::InputQuantityClick()
{
    if (!fRow)
        return;
    // A cancelled input and text that is not a finite number both leave the quantity alone. Comma
    // and point are both accepted as the decimal sign.
    const auto text = UserInteraction(this).InputText(QStringLiteral("Введите фактически полученное количество этого товара:"), QString());
    if (!text)
        return;
    if (auto v = parseNumber(*text))
        SetRealQuantity(*v);
}

void TEDITTNForm::SaveQuantityClick()
{
    if (!fRow)
        return;
    const auto v = parseNumber(RealQuantityEdit->text());
    if (!v)
        return;
    SetRealQuantity(*v);
    // Full delivery is stored as -1, no difference, and set directly because SetRealQuantity would
    // turn it into 0. The comparison comes after the clamping: entering 12 for 10 supplied gives
    // 10, then -1. Entering 8 stays 8.
    if (fRow->RealQuantity == fRow->Quantity)
        fRow->RealQuantity = -1;
    fRow->SetChecked(true);
    BackButtonClick();
}

void TEDITTNForm::ShowRowMarks()
{
    fillMarks();
    MarksListView->SetScrollViewPos(0);
    MainTabControl->setCurrentWidget(MarksTabItem);
}

// Lists the marks of fRow under a header per box. Only neighbouring marks are grouped: boxes A, A,
// B give two headers, while A, B, A give three. Without a current row the list ends up empty.
void TEDITTNForm::fillMarks()
{
    MarkCopyEdit->clear();
    MarksListView->BeginUpdate();
    MarksListView->Items().Clear();
    if (fRow) {
        QString box;
        bool first = true;
        for (size_t i = 0; i < fRow->Marks.size(); ++i) {
            const BackU::TCRPTMark &m = fRow->Marks[i];
            // The first flag is needed because box starts empty: a first mark without a box id
            // would otherwise equal it and get no header. A footer closes the previous group
            // before each new header, so the last group has none.
            if (first || m.BoxId != box) {
                if (!first)
                    MarksListView->Items().Add()->SetPurpose(TListItemPurpose::Footer);
                TListViewItem *h = MarksListView->Items().Add();
                h->SetPurpose(TListItemPurpose::Header);
                h->SetText(m.BoxId);
                box = m.BoxId;
                first = false;
            }
            TListViewItem *item = MarksListView->Items().Add();
            item->SetText(QString::number(i + 1) + QStringLiteral(". ") + m.Mark);
            // Headers and footers shift the list positions, so the item keeps its own index in
            // fRow->Marks. The visible number is that index plus one.
            item->SetData(QStringLiteral("Index"), int(i));
            if (m.Checked)
                item->SetData(QStringLiteral("Image"), 0);
            item->SetData(QStringLiteral("DeleteImage"), 1);
        }
    }
    MarksListView->EndUpdate();
}

// Redraws the page on screen after a scan has changed the data. Only the three pages that show
// rows or marks are handled; on others it does nothing.
void TEDITTNForm::refreshPage()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowsTabItem)
        fillRows();
    else if (page == RowTabItem)
        fillRow();
    else if (page == MarksTabItem)
        fillMarks();
}

void TEDITTNForm::ShowHistory()
{
    HistoryListView->BeginUpdate();
    HistoryListView->Items().Clear();
    for (const auto &doc : fPacket->Documents) {
        TListViewItem *item = HistoryListView->Items().Add();
        // Tag holds the document's Cod, so an item can be traced back to its document without
        // relying on its position.
        item->Tag = doc->Cod;
        const QString text = TEDIDocTypeName(doc->DocType) + QStringLiteral(" № ") + doc->DocNumber +
                             QStringLiteral(" от ") + doc->DocDate.toString(QStringLiteral("dd-MM-yyyy"));
        item->SetText(text);
        item->SetData(QStringLiteral("Text"), text);
        item->SetData(QStringLiteral("DetailText1"), TEDIDocIncommingStatusName(doc->DocStatus));
        item->SetData(QStringLiteral("DetailText2"), doc->id);
        item->SetData(QStringLiteral("DetailText3"), QStringLiteral("Дата обработки: ") +
                                                         doc->processed_at.toString(QStringLiteral("dd-MM-yyyy hh:mm")));
    }
    HistoryListView->EndUpdate();
    MainTabControl->setCurrentWidget(HistoryTabItem);
}

void TEDITTNForm::ShowContent()
{
    ContentMemo->setPlainText(fPacket->Content);
    MainTabControl->setCurrentWidget(ContentTabItem);
}

// Entry point for scanner input. The raw data is logged before anything is removed from it; then
// line ends and spaces go, since they would spoil the comparison with stored marks.
void TEDITTNForm::onReceiveData(const QString &aData)
{
    Log().Info(QStringLiteral("Считана марка:") + aData, QStringLiteral("EDITTNForm.onReceiveData"));
    QString code = aData;
    code.remove(u'\r').remove(u'\n').remove(u' ');
    GetBarcodeType(code);
    QWidget *page = MainTabControl->currentWidget();
    // Scans count only on the rows, row and marks pages. On any other page they are dropped
    // without a message.
    if (code.isEmpty() || (page != RowsTabItem && page != RowTabItem && page != MarksTabItem))
        return;
    checkMark(code);
}

void TEDITTNForm::checkMark(const QString &aCode)
{
    // The whole waybill is asked first, so a foreign mark gets the same message on every page.
    // After that the page decides where to look.
    if (!fTTN->isMarkPresent(aCode)) {
        showMark(aCode, QStringLiteral("Данной марки нет в накладной"), true);
        return;
    }
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowTabItem || page == MarksTabItem) {
        // With a row open, only that row may take the scan: a mark belonging to another row of the
        // same waybill is refused here.
        if (!fRow || !fRow->isMarkPresent(aCode)) {
            showMark(aCode, QStringLiteral("Данной марки нет в этой строке"), true);
            return;
        }
        processRow(*fRow, aCode);
        refreshPage();
        return;
    }
    for (size_t i = 0; i < fTTN->Rows.size(); ++i) {
        TRestDocRow &row = *fTTN->Rows[i];
        if (row.WithMarks() && row.isMarkPresent(aCode)) {
            processRow(row, aCode);
            // The list is rebuilt before the selection is set, because fillRows restores the old
            // selection and would undo the new one.
            fillRows();
            RowsListView->SetItemIndex(int(i) + 1);   // after the header item
            return;
        }
    }
    // Reached when the waybill knows the code but none of its rows with marks does.
    showMark(aCode, QStringLiteral("В накладной не найден товар по считанной марке"), true);
}

void TEDITTNForm::processRow(TRestDocRow &aRow, const QString &aCode)
{
    // A scan may carry a tail after the stored code: it is checked when every
    // stored code inside it is.
    bool found = false, allChecked = true;
    // Empty stored marks are skipped because every string contains the empty one. Stored "ABC"
    // matches the scan "ABC123"; if "ABC" is already checked, so is the scan.
    for (const BackU::TCRPTMark &m : aRow.Marks)
        if (!m.Mark.isEmpty() && aCode.contains(m.Mark)) {
            found = true;
            allChecked = allChecked && m.Checked;
        }
    // allChecked starts true, so found must be tested with it: a scan that matched no stored code
    // would otherwise pass for an already checked one. A repeated scan changes nothing in the row.
    if (aRow.isMarkChecked(aCode) || (found && allChecked)) {
        showMark(aCode, QStringLiteral("Марка уже прошла проверку: ") + goodsName(aRow), true);
        return;
    }
    // Comes before the counting below, which relies on CheckedMarks taking this scan into account.
    aRow.AddMark(aCode, true);
    // Where checking is required, the actual quantity is the number of checked marks: after 3
    // scans of 10 it is 3, and the list shows "3 из 10" until the rest are scanned.
    if (Options->NeedCheckTTN() || (aRow.WithMarks() && Options->NeedCheckTTNNewMarks()))
        aRow.RealQuantity = aRow.CheckedMarks();
    // The row counts as compared once the checked marks reach the supplier's quantity exactly.
    if (aRow.Quantity == aRow.CheckedMarks())
        aRow.SetChecked(true);
    showMark(aCode, goodsName(aRow) + QStringLiteral(" ") + aRow.Product.Capacity, false);
}

void TEDITTNForm::showMark(const QString &aCode, const QString &aText, bool aError)
{
    // The frame is created on first use and then reused; the form is its parent and deletes it.
    if (!CheckMarkFrame)
        CheckMarkFrame = new TCheckMarkFrame(this);
    // Set before every showing, since the frame gets a bare pointer and fTTN may hold another
    // document than last time.
    CheckMarkFrame->TTN = fTTN.get();
    if (aError)
        CheckMarkFrame->ShowError(aCode, aText);
    else
        CheckMarkFrame->ShowMark(aCode, aText);
}

void TEDITTNForm::CheckMarksClick()
{
    showMark(QString(), QStringLiteral("Для проверки корректности марок в накладной, считывайте сканером код марки или код упаковки"),
             false);
}

