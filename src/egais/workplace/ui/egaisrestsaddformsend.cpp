// The act editor's header pages and sends: acts of every kind, the outgoing
// waybill with its automatic transfer to the warehouse, the partner return.
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaispartnerhooks.h"
#include "egais/utm.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/workplacesend.h"
#include "egais/workplace/workplacetexts.h"
#include "core/ui/valuelabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThread>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Wraps controls in a named widget with an optional caption above them and returns that widget, so
// a caller can hide the row as a unit, as with WriteOffTypeItem. The controls arrive without a
// parent and are adopted here. An empty controls list gives a plain heading, which the waybill
// page uses for its transport section.
QWidget *Row(QWidget *parent, QVBoxLayout *into, const QString &name, const QString &caption, const QList<QWidget *> &controls)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    if (!caption.isEmpty())
        l->addWidget(new QLabel(caption, w));
    auto *row = new QHBoxLayout;
    for (QWidget *c : controls) {
        c->setParent(w);
        c->setMinimumHeight(TBaseForm::TouchButtonHeight);
        // Buttons get stretch 0 and other controls 1, so in the consignee row the name label takes
        // the spare width and the button keeps its own.
        row->addWidget(c, qobject_cast<QPushButton *>(c) ? 0 : 1);
    }
    l->addLayout(row);
    into->addWidget(w);
    return w;
}

// Puts a scroll area over the whole page and returns the layout of its inner content. The layout
// is constructed directly on that content widget, which is why callers can get the parent for
// their rows from parentWidget().
QVBoxLayout *ScrolledPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *inner = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return inner;
}

// Returns the pointer with its own type, so a widget can be created, named and stored in its field
// in a single expression.
template <class W> W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Makes a two-line button, twice the touch height, with the action above and its detail below. It
// has no parent yet, so the caller has to set one. PrepareActHeader later replaces the text of the
// act button and keeps the same line break between the parts.
QPushButton *SendItem(const QString &text, const QString &detail, const char *name)
{
    auto *b = Named(new QPushButton(text + QStringLiteral("\n") + detail), name);
    b->setMinimumHeight(2 * TBaseForm::TouchButtonHeight);
    return b;
}

// Trims the text and reports whether it is a whole number; on failure value becomes 0 and must not
// be used. It decides whether a sent document's number may raise the counter: "42" does, "42-A"
// does not.
bool IsInteger(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// What Assign leaves out and a send needs.
void CopyHead(const TEGAISDOC &Source, TEGAISDOC &Dest)
{
    Dest.Cod = Source.Cod;
    Dest.DocNum = Source.DocNum;
    Dest.DocDate = Source.DocDate;
    Dest.TaskID = Source.TaskID;
    Dest.RegID = Source.RegID;
    Dest.FSRARID = Source.FSRARID;
}

QString OrganisationText(const TEGAISContragent &c)
{
    // With no organisation chosen the result is empty. Without this check the label would show the
    // bare separators " /".
    if (c.ClientRegId.isEmpty() && c.Name().isEmpty())
        return QString();
    return c.Name() + QStringLiteral(" ") + c.INN + QStringLiteral("/") + c.KPP;
}

} // namespace

// Builds one header page for the act kinds. The rows that only some kinds need are kept in fields,
// and PrepareActHeader shows or hides them by document type each time the page is opened.
QWidget *TEGAISRestsAddForm::BuildActPage()
{
    auto *page = Named(new QWidget(MainTabControl), "ActTabItem");
    QVBoxLayout *l = ScrolledPage(page);
    QWidget *c = l->parentWidget();
    ActNumEdit = Named(new QLineEdit, "ActNumEdit");
    ActNumEdit->setPlaceholderText(QStringLiteral("Номер акта"));
    ActDateEdit = Named(new QDateEdit, "ActDateEdit");
    ActDateEdit->setCalendarPopup(true);
    ActDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ActTimeEdit = Named(new QTimeEdit, "ActTimeEdit");
    Row(c, l, QStringLiteral("ActDataListBoxItem"), QStringLiteral("Данные акта"), {ActNumEdit});
    Row(c, l, QStringLiteral("ActDateListBoxItem"), QStringLiteral("Дата акта"), {ActDateEdit, ActTimeEdit});
    WriteOffTypeComboBox = Named(new QComboBox, "WriteOffTypeComboBox");
    WriteOffTypeComboBox->addItems(WriteOffTypes);
    WriteOffTypeItem = Row(c, l, QStringLiteral("WriteOffTypeItem"), QStringLiteral("Вид списания"), {WriteOffTypeComboBox});
    ChargeOnTypeComboBox = Named(new QComboBox, "ChargeOnTypeComboBox");
    ChargeOnTypeComboBox->addItems(ChargeOnTypes);
    // Index 1 is preselected before the change handler is connected, so the handler does not run
    // yet. The first visibility update comes from PrepareActHeader.
    ChargeOnTypeComboBox->setCurrentIndex(1);
    ChargeOnTypeItem = Row(c, l, QStringLiteral("ChargeOnTypeItem"), QStringLiteral("Причина постановки на баланс"), {ChargeOnTypeComboBox});
    ActWriteOffComboEdit = Named(new QLineEdit, "ActWriteOffComboEdit");
    ActWriteOffItem = Row(c, l, QStringLiteral("ActWriteOffItem"), QStringLiteral("Идентификатор акта списания пересорта"),
                          {ActWriteOffComboEdit});
    CommentEdit = Named(new QLineEdit, "CommentEdit");
    Row(c, l, QStringLiteral("CommentItem"), QStringLiteral("Комментарий"), {CommentEdit});
    SendActListBoxItem = SendItem(QStringLiteral("Отправить акт списания в ЕГАИС"), QStringLiteral("Товар будет списан с ваших остатков"),
                                  "SendActListBoxItem");
    // SendItem returns the button without a parent, so it is adopted by the scrolled content
    // before it enters that widget's layout.
    SendActListBoxItem->setParent(c);
    l->addWidget(SendActListBoxItem);
    l->addStretch(1);
    connect(ChargeOnTypeComboBox, &QComboBox::currentIndexChanged, this, &TEGAISRestsAddForm::ChargeOnTypeComboBoxChange);
    connect(SendActListBoxItem, &QPushButton::clicked, this, &TEGAISRestsAddForm::SendActListBoxItemClick);
    return page;
}

// Builds the waybill header page. Its edits are read only when a send begins, so typing here
// changes nothing in TTN(); the consignee is the exception and is stored at the moment it is
// chosen.
QWidget *TEGAISRestsAddForm::BuildTTNPage()
{
    auto *page = Named(new QWidget(MainTabControl), "TTNTabItem");
    QVBoxLayout *l = ScrolledPage(page);
    QWidget *c = l->parentWidget();
    TTNNumberEdit = Named(new QLineEdit, "TTNNumberEdit");
    TTNNumberEdit->setPlaceholderText(QStringLiteral("Номер накладной"));
    TTNDateEdit = Named(new QDateEdit, "TTNDateEdit");
    TTNDateEdit->setCalendarPopup(true);
    TTNDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TTNTimeEdit = Named(new QTimeEdit, "TTNTimeEdit");
    TTNTypeComboBox = Named(new QComboBox, "TTNTypeComboBox");
    TTNTypeComboBox->addItems({QStringLiteral("Реализация"), QStringLiteral("Возврат")});
    // Index 1 preselects the return. SendOutgoingWaybill passes the visible text, not the index,
    // to TTNTypeCode, so changing a caption here also affects the type code that is sent.
    TTNTypeComboBox->setCurrentIndex(1);
    Row(c, l, QStringLiteral("TTNDataListBoxItem"), QStringLiteral("Данные накладной"), {TTNNumberEdit});
    Row(c, l, QStringLiteral("TTNDateListBoxItem"), QStringLiteral("Дата накладной"), {TTNDateEdit, TTNTimeEdit});
    Row(c, l, QStringLiteral("TTNTypeListBoxItem"), QStringLiteral("Вид накладной"), {TTNTypeComboBox});
    TransportTypeComboBox = Named(new QComboBox, "TransportTypeComboBox");
    TransportTypeComboBox->addItems(TransportTypes);
    TransportNumberEdit = Named(new QLineEdit, "TransportNumberEdit");
    TransportNumberEdit->setPlaceholderText(QStringLiteral("Рег. номер транспорта"));
    TTNNotesEdit = Named(new QLineEdit, "TTNNotesEdit");
    TTNNotesEdit->setPlaceholderText(QStringLiteral("Комментарий"));
    Row(c, l, QStringLiteral("TransportListBoxItem"), QStringLiteral("Транспорт перевозщика:"), {});
    Row(c, l, QStringLiteral("TransportTypeListBoxItem"), QStringLiteral("Вид транспорта"), {TransportTypeComboBox});
    Row(c, l, QStringLiteral("TransportNumberListBoxItem"), QString(), {TransportNumberEdit});
    Row(c, l, QStringLiteral("TTNNotesListBoxItem"), QString(), {TTNNotesEdit});
    ConsigneeNameLabel = Named(new TValueLabel(nullptr, 2), "ConsigneeNameLabel");
    ConsigneeNameLabel->setWordWrap(true);
    ContragentChoiseButton = Named(new QPushButton(QStringLiteral("Выбрать получателя")), "ContragentChoiseButton");
    Row(c, l, QStringLiteral("ConsigneeListBoxItem"), QStringLiteral("Получатель"), {ConsigneeNameLabel, ContragentChoiseButton});
    SendTransferFromShopSwitch = Named(new QCheckBox(QStringLiteral("Автоматически сделать перемещение товара на склад")),
                                       "SendTransferFromShopSwitch");
    SendTransferFromShopSwitch->setToolTip(QStringLiteral("Программа сама переместит нужное количество с остатков магазина"));
    // On by default, so a waybill first moves goods that PrepareRestDocForTTN finds necessary.
    // When it is unticked, SendOutgoingWaybill goes straight to the waybill.
    SendTransferFromShopSwitch->setChecked(true);
    Row(c, l, QStringLiteral("SendTransferFromShopListBoxItem"), QString(), {SendTransferFromShopSwitch});
    SendTTNFinishListBoxItem = SendItem(QStringLiteral("Отправить накладную в ЕГАИС"), QStringLiteral("Товар будет списан с ваших остатков"),
                                        "SendTTNFinishListBoxItem");
    SendVeskadoListBoxItem = SendItem(QStringLiteral("Отправить накладную в Тарвеон для автовозврата"),
                                      QStringLiteral("Отправка марок для оформления автовозвратов"), "SendVeskadoListBoxItem");
    for (QPushButton *b : {SendTTNFinishListBoxItem, SendVeskadoListBoxItem}) {
        b->setParent(c);
        l->addWidget(b);
    }
    l->addStretch(1);
    connect(ContragentChoiseButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::ContragentChoiseButtonClick);
    connect(SendTTNFinishListBoxItem, &QPushButton::clicked, this, &TEGAISRestsAddForm::SendTTNFinishListBoxItemClick);
    connect(SendVeskadoListBoxItem, &QPushButton::clicked, this, &TEGAISRestsAddForm::SendVeskadoListBoxItemClick);
    return page;
}

// The number of the write-off act is asked only for types 13 and 18 with the first reason
// selected. Since index 1 is preselected, the row normally starts hidden. PrepareActHeader calls
// this directly as well, because a change of document type emits no combo box signal.
void TEGAISRestsAddForm::ChargeOnTypeComboBoxChange()
{
    const int kind = Rests().DocType;
    ActWriteOffItem->setVisible((kind == 13 || kind == 18) && ChargeOnTypeComboBox->currentIndex() == 0);
}

// The step from the rows to the header. Type 14 goes to the waybill page and the other types to
// the act page. The header is prepared before its page is shown, and an empty document gets no
// further than the message.
void TEGAISRestsAddForm::SendEgaisButtonClick()
{
    if (Rests().Rows.empty()) {
        UserInteraction(this).Message(QStringLiteral("Укажите строки документа"));
        return;
    }
    if (Rests().DocType == 14) {
        PrepareTTNHeader();
        SetPage(TTNTabItem);
    } else {
        PrepareActHeader();
        SetPage(ActTabItem);
    }
}

// Fills the act page from the document and the settings. It runs on each entry to the page, so a
// number, date or comment typed earlier but not sent is replaced.
void TEGAISRestsAddForm::PrepareActHeader()
{
    const int kind = Rests().DocType;
    const QDateTime now = fEGAIS.Now();
    // Only proposes the next number: with 41 stored, the field shows 42. The counter itself moves
    // after a successful send, so leaving the page uses up no number.
    ActNumEdit->setText(QString::number(Options->LastActNumber() + 1));
    ActDateEdit->setDate(now.date());
    ActTimeEdit->setTime(now.time());
    WriteOffTypeItem->setVisible(kind == 11 || kind == 19);
    ChargeOnTypeItem->setVisible(kind == 13 || kind == 18);
    ChargeOnTypeComboBoxChange();
    CommentEdit->setText(Rests().Notes);
    // An operation type that is not in the list leaves the present choice as it is.
    if (!Rests().OperationType.isEmpty() && WriteOffTypes.contains(Rests().OperationType))
        WriteOffTypeComboBox->setCurrentText(Rests().OperationType);
    const TActKind *k = FindActKind(kind);
    // SendText is a C string, and the second condition tests its first character. A kind with an
    // empty text keeps the button caption it already has.
    if (k && *k->SendText)
        SendActListBoxItem->setText(QString::fromUtf8(k->SendText) + QStringLiteral("\n") + QString::fromUtf8(k->SendDetail));
}

// Fills the waybill page in the same way, but from the separate waybill counter. The consignee and
// the transport number come from TTN(), where loading another document may already have put them.
void TEGAISRestsAddForm::PrepareTTNHeader()
{
    const QDateTime now = fEGAIS.Now();
    TTNNumberEdit->setText(QString::number(Options->LastTTNNumber() + 1));
    TTNDateEdit->setDate(now.date());
    TTNTimeEdit->setTime(now.time());
    ConsigneeNameLabel->setText(OrganisationText(TTN().Consignee));
    TransportNumberEdit->setText(TTN().TRANSPORT_REGNUMBER);
    SendVeskadoListBoxItem->setVisible(Options->PartnerCod() == QStringLiteral("Вескадо"));
}

void TEGAISRestsAddForm::ContragentChoiseButtonClick()
{
    auto *sprav = new TEGAISSpravForm(&fEGAIS, this);
    TEGAISContragent chosen;
    // Only an organisation with a ClientRegId is taken, because OwnOrganisationReady would refuse
    // the send without one. The value lands in the field that also serves as the supplier filter
    // when rests are loaded.
    if (sprav->GetContragent(chosen) && !chosen.ClientRegId.isEmpty()) {
        TTN().Consignee = chosen;
        ConsigneeNameLabel->setText(OrganisationText(chosen));
    }
}

// Stops sends in demo and offline mode and tells the user so itself; callers just return on false.
bool TEGAISRestsAddForm::RequestAllowed()
{
    const TUTM &utm = fEGAIS.UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return false;
    }
    return true;
}

// Runs one exchange on a worker thread and waits for it in a local event loop. There are three
// outcomes but a bool result: true means sent, and false covers both a refusal and a lost answer.
// The caller tells these apart by AnswerLost or, if it passed none, by m_unknown. Send runs on the
// worker, so it must capture copies and not touch widgets or the form's documents.
bool TEGAISRestsAddForm::RunSend(const QString &WaitText, const std::function<bool(TEGAIS &)> &Send, QString &LastError,
                                 bool *AnswerLost)
{
    // The endpoint is copied on this thread, and the worker applies it to a TEGAIS object of its
    // own, so fEGAIS is not used from two threads.
    const TUTMEndpoint endpoint = TUTMEndpoint::Of(fEGAIS.UTM());
    auto outcome = std::make_shared<TSendOutcome>(TSendOutcome::Refused);
    auto error = std::make_shared<QString>();
    QThread *thread = QThread::create([endpoint, Send, outcome, error] {
        try {
            TEGAIS egais;
            endpoint.ApplyTo(egais.UTM());
            *outcome = ::RunSend(egais, [&] { return Send(egais); });
            *error = *outcome == TSendOutcome::Unknown ? SendFailureText(QString(), QString(), true) : egais.LastErrorMessage;
        } catch (const std::exception &e) {
            *outcome = TSendOutcome::Refused;
            *error = QString::fromUtf8(e.what());
        }
    });
    UserInteraction().BeginWait(WaitText);
    QEventLoop loop;
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // finished comes slightly before the real end of the thread, and the outcome is read below.
    // Waiting first makes both that read and the delete valid.
    thread->wait();
    delete thread;
    UserInteraction().EndWait();
    const bool lost = *outcome == TSendOutcome::Unknown;
    // With an AnswerLost pointer the caller deals with the lost answer itself. Without one the
    // editor remembers it in m_unknown, and the act and waybill buttons then refuse to send again,
    // because the document may already have arrived.
    if (AnswerLost)
        *AnswerLost = lost;
    else if (lost)
        m_unknown = true;
    LastError = *error;
    return *outcome == TSendOutcome::Sent;
}

// The common end of a successful send. m_sent is set before close() so that a tap still waiting in
// the event queue is ignored. The result pointers belong to whoever opened the editor and may be
// null.
void TEGAISRestsAddForm::FinishSent(int Cod)
{
    m_sent = true;
    m_sentCod = Cod;
    if (m_resultSent)
        *m_resultSent = true;
    if (m_resultCod)
        *m_resultCod = Cod;
    close();
}

// Sends the act on the page. The cheap refusals come first and leave the document untouched; the
// header fields are written into it only after the check and the mode test have passed. A refusal
// keeps the editor open for another try, while a lost answer blocks further tries through
// m_unknown.
void TEGAISRestsAddForm::SendActListBoxItemClick()
{
    // A sent document goes once: the closing editor takes no second tap.
    if (m_busy || m_sent)
        return;
    if (m_unknown) {
        UserInteraction(this).Message(SendFailureText(QString(), QString(), true));
        return;
    }
    const TDocumentCheck check = m_doc->CheckDocument(WriteOffTypeComboBox->currentText(), ChargeOnTypeComboBox->currentText(),
                                                      ActWriteOffComboEdit->text());
    if (!check.ok()) {
        if (check.FocusActWriteOff)
            ActWriteOffComboEdit->setFocus();
        UserInteraction(this).Message(check.Message);
        return;
    }
    if (!RequestAllowed())
        return;
    // Set before RunSend because its event loop still delivers taps. Without the flag a second tap
    // could start another send of the same act.
    m_busy = true;
    SendActListBoxItem->setEnabled(false);
    TEGAISRests &doc = Rests();
    const int kind = doc.DocType;
    doc.DocNum = ActNumEdit->text().trimmed();
    doc.DocDate = QDateTime(ActDateEdit->date(), ActTimeEdit->time());
    doc.Notes = CommentEdit->text();
    doc.Comment = CommentEdit->text();
    if (kind == 11 || kind == 19)
        doc.OperationType = WriteOffTypeComboBox->currentText();
    if (kind == 13 || kind == 18) {
        doc.OperationType = ChargeOnTypeComboBox->currentText();
        doc.ActWiteOffNumber = ActWriteOffComboEdit->text();
    }
    // The worker sends a copy; the stored key comes back.
    auto copy = std::make_shared<TEGAISRests>();
    // The copy is held by a shared pointer that the lambda shares, so the worker's data stays
    // valid even if the form is destroyed during the send. CopyHead must follow Assign to complete
    // the header.
    copy->Assign(doc);
    CopyHead(doc, *copy);
    QString error;
    QPointer<TEGAISRestsAddForm> self(this);
    const bool ok = RunSend(QStringLiteral("Отправка документа"), [copy](TEGAIS &e) { return SendActOfKind(e, *copy); }, error);
    if (!self)
        return;
    m_busy = false;
    SendActListBoxItem->setEnabled(true);
    if (!ok) {
        // After a lost answer the error is already a complete text and is shown without the
        // prefix, which would wrongly claim that the send failed.
        UserInteraction(this).Message(m_unknown ? error : QStringLiteral("Ошибка отправки акта.\r") + error);
        return;
    }
    // SendActOfKind worked on the copy, so its key, reply id and XML are carried back into the
    // editor's document, and FinishSent can then report the key to the opener.
    doc.Cod = copy->Cod;
    doc.replyId = copy->replyId;
    doc.XML = copy->XML;
    int number = 0;
    // The number is user text. Only a whole number moves the counter, so an act sent as "42" makes
    // the next proposal 43 if the counter was lower.
    if (IsInteger(doc.DocNum, number))
        Options->RaiseLastActNumber(number);
    UserInteraction(this).Message(QStringLiteral("Акт отправлен.\rНе забудьте обновить остатки"));
    FinishSent(doc.Cod);
}

// More than a test: on the way it stores the organisation found under the current FSRARID as the
// shipper of the waybill, which the send relies on. An empty INN after loading is taken as no data
// about the own organisation. A consignee with a ClientRegId is required as well.
bool TEGAISRestsAddForm::OwnOrganisationReady()
{
    TEGAISContragent own;
    fEGAIS.DBDataModule().LoadContragent(fEGAIS.FSRARID(), own);
    if (own.INN.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Нет данных о вашей организации.\rЗапросите данные по ИНН в справочниках"));
        return false;
    }
    TTN().Shipper = own;
    if (TTN().Consignee.ClientRegId.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Выберите получателя"));
        return false;
    }
    return true;
}

// Checks and guards around SendOutgoingWaybill. That method returns nothing: success shows as
// m_sent and a lost answer as m_unknown, so clearing m_busy afterwards does not open the way to a
// repeat in either case.
void TEGAISRestsAddForm::SendTTNFinishListBoxItemClick()
{
    // A sent document goes once: the closing editor takes no second tap.
    if (m_busy || m_sent)
        return;
    if (m_unknown) {
        UserInteraction(this).Message(SendFailureText(QString(), QString(), true));
        return;
    }
    // The three arguments belong to the act page, so they stay empty for a waybill.
    const TDocumentCheck check = m_doc->CheckDocument(QString(), QString(), QString());
    if (!check.ok()) {
        UserInteraction(this).Message(check.Message);
        return;
    }
    if (!RequestAllowed())
        return;
    if (TransportNumberEdit->text().trimmed().isEmpty()) {
        TransportNumberEdit->setFocus();
        UserInteraction(this).Message(QStringLiteral("Укажите номер транспортного средства"));
        return;
    }
    if (!OwnOrganisationReady())
        return;
    m_busy = true;
    SendTTNFinishListBoxItem->setEnabled(false);
    // SendOutgoingWaybill runs event loops and may close the form, so the flag and the button are
    // touched only if the form still exists.
    QPointer<TEGAISRestsAddForm> self(this);
    SendOutgoingWaybill();
    if (!self)
        return;
    m_busy = false;
    SendTTNFinishListBoxItem->setEnabled(true);
}

// Fills the waybill from the page, sends a transfer from the shop first if one is needed, then
// sends the waybill. The caller must have set the shipper and m_busy. The transfer is a separate
// document: if the waybill fails afterwards, the transfer has still been sent.
void TEGAISRestsAddForm::SendOutgoingWaybill()
{
    TEGAISTTN &ttn = TTN();
    ttn.DocNum = TTNNumberEdit->text().trimmed();
    ttn.Type_ = TTNTypeCode(TTNTypeComboBox->currentText());
    ttn.UnitType = QStringLiteral("Packed");
    ttn.DocDate = QDateTime(TTNDateEdit->date(), TTNTimeEdit->time());
    ttn.TRANSPORT_TYPE = TransportTypeCode(TransportTypeComboBox->currentIndex());
    ttn.TRANSPORT_REGNUMBER = TransportNumberEdit->text().trimmed();
    ttn.Notes = TTNNotesEdit->text();
    ttn.DocType = 14;
    // The waybill's rows are built here from the edited document. This must come before
    // PrepareRestDocForTTN, which works from these rows, and before the copy for sending.
    m_doc->BuildTTNRows();
    QPointer<TEGAISRestsAddForm> self(this);
    if (SendTransferFromShopSwitch->isChecked()) {
        auto transfer = std::make_shared<TEGAISRests>();
        fEGAIS.PrepareRestDocForTTN(ttn, *transfer);
        // No rows in the prepared transfer means nothing has to be moved, and the waybill goes out
        // at once.
        if (!transfer->Rows.empty()) {
            Log().Info(QStringLiteral("Необходимо перемещение алкоголя на склад"), QStringLiteral("SENDTTN"));
            transfer->DocType = 21;
            transfer->DocDate = fEGAIS.Now();
            // The transfer is numbered from the act counter, not the waybill's. With 41 as the
            // last act it goes out as 42, and the counter is raised to 42 only once it has been
            // sent.
            const int number = Options->LastActNumber() + 1;
            transfer->DocNum = QString::number(number);
            transfer->Notes = QStringLiteral("Автоматическое перемещение для отправки накладной");
            transfer->Comment = transfer->Notes;
            QString error;
            const bool ok = RunSend(QStringLiteral("Отправка перемещения на склад"),
                                    [transfer](TEGAIS &e) { return e.SendTransferFromShop(*transfer); }, error);
            if (!self)
                return;
            if (!ok) {
                // Without the transfer EGAIS refuses the waybill for lack of stock.
                UserInteraction(this).Message(m_unknown ? error : QStringLiteral("Ошибка отправки перемещения на склад.\r") + error);
                return;
            }
            Log().Info(QStringLiteral("Успешно отправили перемещение алкоголя на склад"), QStringLiteral("SENDTTN"));
            Options->RaiseLastActNumber(number);
            // Waits TransferPauseMs between the two documents in an event loop, so the window
            // keeps responding. m_busy is still set and holds off further taps, and the form is
            // checked again afterwards because it may be gone by then.
            QEventLoop pause;
            QTimer::singleShot(TransferPauseMs, &pause, &QEventLoop::quit);
            pause.exec();
            if (!self)
                return;
        }
    }
    auto copy = std::make_shared<TEGAISTTN>();
    copy->Assign(ttn);
    CopyHead(ttn, *copy);
    copy->DocType = 14;
    copy->Type_ = ttn.Type_;
    copy->UnitType = ttn.UnitType;
    // The waybill's own copy leaves the marks out; its rows come whole.
    copy->Rows.clear();
    // Each row is copied into a new object, so the worker owns its rows and shares none with the
    // editor.
    for (const auto &row : ttn.Rows) {
        copy->Rows.push_back(std::make_unique<TEGAISRow>());
        copy->Rows.back()->Assign(*row);
    }
    QString error;
    const bool ok = RunSend(QStringLiteral("Отправка накладной"), [copy](TEGAIS &e) { return e.SendTTN(*copy); }, error);
    if (!self)
        return;
    if (!ok) {
        UserInteraction(this).Message(m_unknown ? error : QStringLiteral("Ошибка отправки накладной.\r") + error);
        return;
    }
    // The key was given to the copy and is brought back here, since FinishSent reports it from the
    // editor's own waybill.
    ttn.Cod = copy->Cod;
    int number = 0;
    if (IsInteger(ttn.DocNum, number))
        Options->RaiseLastTTNNumber(number);
    UserInteraction(this).Message(QStringLiteral("Накладная отправлена.\rПроверить статус документа можно в разделе \"Документы\""));
    FinishSent(ttn.Cod);
}

// Hands the marks to the partner module for automatic returns. Unlike the other two sends it does
// not go through RunSend: the call runs on this thread and returns when it is done. The rows are
// built first, because SendDocToReturn is given TTN().
void TEGAISRestsAddForm::SendVeskadoListBoxItemClick()
{
    // A sent document goes once: the closing editor takes no second tap.
    if (m_busy || m_sent)
        return;
    if (TransportNumberEdit->text().trimmed().isEmpty()) {
        TransportNumberEdit->setFocus();
        UserInteraction(this).Message(QStringLiteral("Укажите номер транспортного средства"));
        return;
    }
    TTN().Notes = TTNNotesEdit->text();
    TTN().TRANSPORT_REGNUMBER = TransportNumberEdit->text().trimmed();
    m_doc->BuildTTNRows();
    std::unique_ptr<IVeskadoDataModule> module = CreateVeskadoDataModule();
    bool ok = false;
    try {
        // ok stays false in three cases: no module was created, the module reported failure, or it
        // threw. The last is logged, and the three share the message branch below.
        ok = module && module->SendDocToReturn(TTN());
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
    }
    if (!ok) {
        // Marks that may already be on their way back are not sent twice.
        UserInteraction(this).Message(module && module->LastAnswerUnknown()
                                      ? QStringLiteral("Ответ сервера не получен: марки могли уйти на автовозврат. Не "
                                                       "отправляйте их снова, пока не проверите в офисе")
                                      : QStringLiteral("Ошибка отправки"));
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Отправка выполнена. Автовозвраты будут выполнены автоматиче") + QLatin1Char('c') +
                              QStringLiteral("ки"));
    FinishSent(TTN().Cod);
}

// Lets code without a widget of its own show the wait. Each call needs a matching CloseWaitDialog.
void TActEditorFeedback::ShowWaitDialog(const QString &text)
{
    UserInteraction().BeginWait(text);
}

void TActEditorFeedback::CloseWaitDialog()
{
    UserInteraction().EndWait();
}

// True only for the first button. Another answer gives an index other than 0 and counts as a
// cancel.
bool TActEditorFeedback::AskOkCancel(const QString &text)
{
    return UserInteraction().Question(text, {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0;
}

// Opens the editor on the caller's document and returns its result. The caller has no window to
// pass, so the active one becomes the parent.
bool TActEditorFeedback::CreateDocument(TEGAIS &aEGAIS, TEGAISRests &aDoc)
{
    return TEGAISRestsAddForm::CreateDocument(aEGAIS, &aDoc, false, QApplication::activeWindow());
}
