/*
 * Shows one stored EGAIS document on a stack of three pages: information with rows, raw XML, and
 * the marks of a clicked row. LoadDocInfo reads the document into fDoc and the other methods work
 * on that object, so the commands do nothing until a load has succeeded. Whether fDoc is a
 * TEGAISRests, as StockDoc tells, decides if rows are parsed and listed and if a repair is offered
 * before copying. The cancel command sends a request through the facade, the new document command
 * opens the act editor, and both ask RequestAllowed first.
 */
#include "egais/workplace/ui/egaisdocinfoform.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ui/workplacelist.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/workplacetexts.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace workplacelist;

namespace {

QLineEdit *ReadOnlyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return e;
}

// Prints four decimals, then strips trailing zeros and at last the point: 2.5000 gives 2.5 and
// 3.0000 gives 3. The test for a point ends the loop once the point is gone, so 100.0000 stops at
// 100 and keeps its own zeros.
QString Qty(double v)
{
    QString s = QString::number(v, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

} // namespace

// The facade is kept by reference, so it has to outlive the form. No document is loaded here.
TEGAISDocInfoForm::TEGAISDocInfoForm(TEGAIS &aEGAIS, QWidget *parent) : TBaseForm(parent), fEGAIS(aEGAIS)
{
    setObjectName(QStringLiteral("EGAISDocInfoForm"));
    setWindowTitle(QStringLiteral("Инфо о документе ЕГАИС"));
    HeaderLabel->setText(QStringLiteral("Документ ЕГАИС"));
    CancelButton = new QPushButton(QStringLiteral("Отмена документа"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    NewDocButton = new QPushButton(QStringLiteral("Новый документ"), this);
    NewDocButton->setObjectName(QStringLiteral("NewDocButton"));
    AddToolBarButton(CancelButton);
    AddToolBarButton(NewDocButton);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);

    InfoTabItem = new QWidget(MainTabControl);
    auto *info = new QVBoxLayout(InfoTabItem);
    DocTypeListBoxGroupHeader = new QLabel(InfoTabItem);
    DocTypeListBoxGroupHeader->setObjectName(QStringLiteral("DocTypeListBoxGroupHeader"));
    QFont bold = DocTypeListBoxGroupHeader->font();
    bold.setBold(true);
    DocTypeListBoxGroupHeader->setFont(bold);
    info->addWidget(DocTypeListBoxGroupHeader);
    auto *form = new QFormLayout;
    auto *numberRow = new QHBoxLayout;
    DocNumberEdit = ReadOnlyEdit(InfoTabItem, QStringLiteral("DocNumberEdit"));
    XMLButton = new QPushButton(QStringLiteral("XML"), InfoTabItem);
    XMLButton->setObjectName(QStringLiteral("XMLButton"));
    XMLButton->setMinimumSize(TouchButtonHeight, TouchButtonHeight);
    numberRow->addWidget(DocNumberEdit, 1);
    numberRow->addWidget(XMLButton);
    form->addRow(QStringLiteral("Док №"), numberRow);
    ReplyIdEdit = ReadOnlyEdit(InfoTabItem, QStringLiteral("ReplyIdEdit"));
    form->addRow(QStringLiteral("ReplyId"), ReplyIdEdit);
    RegIdEdit = ReadOnlyEdit(InfoTabItem, QStringLiteral("RegIdEdit"));
    form->addRow(QStringLiteral("RegId"), RegIdEdit);
    StatusEdit = ReadOnlyEdit(InfoTabItem, QStringLiteral("StatusEdit"));
    form->addRow(QStringLiteral("Статус / Операция"), StatusEdit);
    info->addLayout(form);
    DocInfoMemo = new QPlainTextEdit(InfoTabItem);
    DocInfoMemo->setObjectName(QStringLiteral("DocInfoMemo"));
    DocInfoMemo->setReadOnly(true);
    DocInfoMemo->setMaximumHeight(120);
    info->addWidget(DocInfoMemo);
    RowsListView = MakeList(InfoTabItem, QStringLiteral("RowsListView"));
    RowsSearchBox = AddSearchBox(RowsListView, InfoTabItem);
    info->addWidget(RowsSearchBox);
    info->addWidget(RowsListView, 1);
    MainTabControl->addWidget(InfoTabItem);

    XMLTabItem = new QWidget(MainTabControl);
    auto *xml = new QVBoxLayout(XMLTabItem);
    XMLMemo = new QPlainTextEdit(XMLTabItem);
    XMLMemo->setObjectName(QStringLiteral("XMLMemo"));
    XMLMemo->setReadOnly(true);
    xml->addWidget(XMLMemo);
    MainTabControl->addWidget(XMLTabItem);

    MarksTabItem = new QWidget(MainTabControl);
    auto *marks = new QVBoxLayout(MarksTabItem);
    auto *marksTitle = new QLabel(QStringLiteral("Марки"), MarksTabItem);
    marks->addWidget(marksTitle);
    MarksListView = MakeList(MarksTabItem, QStringLiteral("MarksListView"));
    MarksSearchBox = AddSearchBox(MarksListView, MarksTabItem);
    marks->addWidget(MarksSearchBox);
    marks->addWidget(MarksListView, 1);
    MainTabControl->addWidget(MarksTabItem);
    MainTabControl->setCurrentWidget(InfoTabItem);

    // Both buttons depend on a loaded document: LoadDocInfo shows the XML button for any document
    // and the cancel button for types 11 and 20.
    CancelButton->hide();
    XMLButton->hide();
    connect(XMLButton, &QPushButton::clicked, this, &TEGAISDocInfoForm::XMLButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TEGAISDocInfoForm::CancelButtonClick);
    connect(NewDocButton, &QPushButton::clicked, this, &TEGAISDocInfoForm::NewDocButtonClick);
    connect(RowsListView, &QListWidget::itemClicked, this, &TEGAISDocInfoForm::RowsListViewItemClick);
    resize(800, 700);
}

void TEGAISDocInfoForm::ShowDocInfo(TEGAIS &aEGAIS, int DocCod, QWidget *Owner)
{
    auto *form = new TEGAISDocInfoForm(aEGAIS, Owner);
    // A widget with a parent is normally drawn inside it; the flag makes this one a window of its
    // own while Owner stays its parent.
    form->setWindowFlag(Qt::Window);
    form->ShowDocInfo(DocCod);
}

void TEGAISDocInfoForm::ShowDocInfo(int DocCod)
{
    // A read error has already been shown by LoadDocInfo, while a document that came back null
    // ends here without a message. In both cases the modal loop is not entered.
    if (!LoadDocInfo(DocCod)) {
        close();
        return;
    }
    RunModal(this);
}

// Null both when no document is loaded and when the loaded one is of another kind, so callers need
// a single test. The object belongs to fDoc, so the pointer must not be kept across another load.
TEGAISRests *TEGAISDocInfoForm::StockDoc() const
{
    return dynamic_cast<TEGAISRests *>(fDoc.get());
}

// Returns false when reading throws or yields no document. A failed parse of a stock document is
// only logged, so its header and XML can still be looked at.
bool TEGAISDocInfoForm::LoadDocInfo(int DocCod)
{
    try {
        fEGAIS.DBDataModule().LoadDoc(DocCod, fDoc);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка чтения документа: "), e, QStringLiteral("EGAIS"));
        return false;
    }
    if (!fDoc)
        return false;
    // A document may come from the database without its XML. The file it names is then read, if it
    // exists, so that the parse and the XML page have a text to work on.
    if (fDoc->XML.isEmpty()) {
        const QString file = fDoc->GetXMLFileName();
        if (!file.isEmpty() && QFile::exists(file))
            fDoc->LoadXML(file);
    }
    MainTabControl->setCurrentWidget(InfoTabItem);
    DocTypeListBoxGroupHeader->setText(fDoc->Name());
    // Number 15 of 3 February 2024 with the comment abc reads "15 от 03-02-2024 abc".
    DocNumberEdit->setText(fDoc->DocNum + QStringLiteral(" от ") + fDoc->DocDate.toString(QStringLiteral("dd-MM-yyyy")) +
                           QStringLiteral(" ") + fDoc->Comment);
    ReplyIdEdit->setText(fDoc->replyId);
    RegIdEdit->setText(fDoc->RegID);
    // Open for typing only while the document has no RegID: CancelButtonClick takes the typed
    // value for its request.
    RegIdEdit->setReadOnly(!fDoc->RegID.isEmpty());
    // Only some kinds of document fill these two fields below, so without clearing, a second load
    // could leave the previous document's status on screen.
    StatusEdit->clear();
    DocInfoMemo->clear();
    if (TEGAISRests *stock = StockDoc()) {
        try {
            // Both steps share one try: when Parse throws, UpdateDocRowsInfo is skipped, and the
            // status and FillRows go on with whatever the document holds.
            stock->Parse();
            fEGAIS.DBDataModule().UpdateDocRowsInfo(*stock);
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка разбора документа ЕГАИС: ") + QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
        }
        StatusEdit->setText(stock->OperationType);
    } else if (auto *ticket = dynamic_cast<TEGAISTicket *>(fDoc.get()); ticket && fDoc->DocType == 6) {
        // Reached by a ticket object of type 6. Any other document that is not stock leaves the
        // status and the memo empty, and an empty memo is hidden below.
        ticket->Parse();
        DocInfoMemo->setPlainText(ticket->Comment);
        StatusEdit->setText(ticket->TicketResult ? QStringLiteral("Подтверждение") : QStringLiteral("Отказ"));
    }
    // CancelButtonClick tests the same two types, so the two conditions have to be changed
    // together.
    CancelButton->setVisible(fDoc->DocType == 11 || fDoc->DocType == 20);
    RowsListView->setVisible(StockDoc() != nullptr);
    RowsSearchBox->setVisible(StockDoc() != nullptr);
    // The search word was typed for the previous list, so it is dropped before the new rows come
    // in.
    RowsSearchBox->clear();
    DocInfoMemo->setVisible(!DocInfoMemo->toPlainText().isEmpty());
    XMLButton->setVisible(true);
    FillRows();
    return true;
}

// Rebuilds the list from the rows the document holds now. NewDocButtonClick calls it again after a
// repair, because rows may have been removed and the stored indexes would no longer fit.
void TEGAISDocInfoForm::FillRows()
{
    RowsListView->clear();
    TEGAISRests *stock = StockDoc();
    if (!stock)
        return;
    int index = 0;
    for (const auto &row : stock->Rows) {
        const TEGAISProduct &p = row->Product;
        QString forms;
        if (!row->ARegID.isEmpty())
            forms = QStringLiteral("Справка А: ") + row->ARegID;
        if (!row->BRegID.isEmpty())
            forms += QStringLiteral(" \\ Справка Б: ") + row->BRegID;
        const QString marks = row->Marks().empty() ? QString() : QStringLiteral("Марок: ") + QString::number(row->Marks().size());
        // Weight() picks the unit of the quantity: 2.5 is shown as "2.5 дал" when it is true and
        // as "2.5 шт" otherwise. Empty texts stand for missing certificates or marks.
        auto *item = AddRow(RowsListView,
                            {{QStringLiteral("ProductNameText"), p.Name()},
                             {QStringLiteral("ProductInfoText"), QStringLiteral("Код АП:") + p.AlcCod + QStringLiteral(". Объем: ") + p.Capacity},
                             {QStringLiteral("FormsText"), forms},
                             {QStringLiteral("QuantityText"),
                              Qty(row->Quantity) + (p.Weight() ? QStringLiteral(" дал") : QStringLiteral(" шт"))},
                             {QStringLiteral("MarksText"), marks}});
        // The tag ties the list item to its place in stock->Rows; RowsListViewItemClick reads it
        // back.
        item->setData(TagRole, index++);
    }
}

void TEGAISDocInfoForm::XMLButtonClick()
{
    if (!fDoc)
        return;
    // Taken from the document at the click, so it includes a text that LoadDocInfo had to read
    // from the file.
    XMLMemo->setPlainText(fDoc->XML);
    MainTabControl->setCurrentWidget(XMLTabItem);
}

// Opens the marks page for a row that has marks; a click on a row without them leaves the page as
// it is.
void TEGAISDocInfoForm::RowsListViewItemClick(QListWidgetItem *Item)
{
    TEGAISRests *stock = StockDoc();
    if (!stock || !Item)
        return;
    const int index = Item->data(TagRole).toInt();
    // The tag is a plain index and not a pointer, so it is checked against the rows as they are
    // now: with three rows, 0 to 2 pass.
    if (index < 0 || size_t(index) >= stock->Rows.size())
        return;
    const TEGAISRow &row = *stock->Rows[size_t(index)];
    if (row.Marks().empty())
        return;
    MarksListView->clear();
    MarksSearchBox->clear();
    int i = 0;
    for (const TEGAISMark *mark : row.Marks())
        AddRow(MarksListView, {{QStringLiteral("Text"), mark->Mark}})->setData(TagRole, i++);
    MainTabControl->setCurrentWidget(MarksTabItem);
}

// From the XML or marks page the press leads back to the information page; only there does the
// base class handle it.
void TEGAISDocInfoForm::BackButtonClick()
{
    if (MainTabControl->currentWidget() != InfoTabItem)
        MainTabControl->setCurrentWidget(InfoTabItem);
    else
        TBaseForm::BackButtonClick();
}

// With user accounts off everyone may go on; with them on, the user needs the right. The refusal
// is shown here, so callers simply return.
bool TEGAISDocInfoForm::RequestAllowed()
{
    // Both commands change the organisation's rests in EGAIS.
    if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
        UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
        return false;
    }
    return true;
}

// Type 20 is undone by sending a transfer back, type 11 by a repeal request that names the RegID.
// Type, demo or offline mode, right, confirmation and RegID are all checked before the send, so
// stopping at any of them leaves nothing sent.
void TEGAISDocInfoForm::CancelButtonClick()
{
    if (!fDoc || (fDoc->DocType != 11 && fDoc->DocType != 20))
        return;
    const TUTM &utm = fEGAIS.UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return;
    }
    if (!RequestAllowed())
        return;
    if (UserInteraction(this).Question(QStringLiteral("Вы действительно хотите запросить отмену документа?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // A typed number is used only when the document has none, so a stored RegID is not overridden.
    // It is set on the object in memory; this method does not store it.
    if (fDoc->RegID.isEmpty() && !RegIdEdit->text().trimmed().isEmpty())
        fDoc->RegID = RegIdEdit->text().trimmed();
    // Type 20 may go on without a RegID, because its request is made from the whole document and
    // not from that number.
    if (fDoc->DocType != 20 && fDoc->RegID.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки запроса.\r")
                                      + QStringLiteral("У документа не определен RegID. Необходимо прописать его из квитанции"));
        return;
    }
    const TSendOutcome outcome = RunSend(fEGAIS, [&] {
        return fDoc->DocType == 20 ? fEGAIS.SendTransferBackFromShop(*fDoc) : fEGAIS.SendRequestRepealAWO(fDoc->RegID);
    });
    // Only Sent counts as success. Unknown is handed on as a flag, so that its text can differ
    // from that of a plain failure.
    UserInteraction(this).Message(outcome == TSendOutcome::Sent
                                      ? QStringLiteral("Документ отмены отправлен. Ждите ответа от ЕГАИС")
                                      : SendFailureText(QStringLiteral("Ошибка отправки запроса.\r"), fEGAIS.LastErrorMessage,
                                                        outcome == TSendOutcome::Unknown));
}

// Opens the act editor on this document. A stock document is passed itself, not as a copy, so
// repairs made here go with it; for any other kind the editor gets an empty act that carries only
// the DocType.
void TEGAISDocInfoForm::NewDocButtonClick()
{
    if (!fDoc || !RequestAllowed())
        return;
    TEGAISRests *stock = StockDoc();
    TEGAISRests empty;
    if (stock) {
        // Declining skips only the repair; the editor opens either way.
        if (UserInteraction(this).Question(
                QStringLiteral("Выполнить автоматичеcкое исправление строк документа по данным ошибок в обработке этого документа?\r "
                               "(программа удалит ошибочные строки или марки)"),
                {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0) {
            try {
                fEGAIS.CheckAndRepairDoc(*stock);
            } catch (const std::exception &e) {
                ShowFailure(QStringLiteral("Ошибка исправления документа: "), e, QStringLiteral("EGAIS"));
            }
            // Runs after a failed repair too, since rows may have changed before the exception
            // came.
            FillRows();
        }
    } else {
        empty.DocType = fDoc->DocType;
    }
    QPointer<TEGAISDocInfoForm> guard(this);
    TEGAISRestsAddForm::CreateDocument(fEGAIS, stock ? stock : &empty, true, this);
}
