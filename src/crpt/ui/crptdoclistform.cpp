/*
 * Builds the screen for stored marking documents and carries a new document from choosing its type
 * to sending and saving it. The pages of MainTabControl share one m_doc: the type page sets its
 * type, the form page edits its fields, and the rows page fills its Marks. Widgets and document
 * are synchronised only at set moments, with ChooseDocType copying the document into the form and
 * TakeForm copying it back just before sending. Once the operator accepts a document it must be
 * stored locally before m_doc may be replaced, and m_sentUnsaved holds that duty across failed
 * saves. Scanned, typed and pasted codes meet in onReceiveData, which takes them only while the
 * rows page is open.
 */
#include "crpt/ui/crptdoclistform.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/contragentslistform.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/ui/widgetuserinteraction.h"
#include "crpt/ui/crpttouch.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/scanburst.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "core/userinteraction.h"
#include "crpt/certservice.h"
#include "crpt/crptdoc.h"
#include "crpt/crptupdatethread.h"
#include "crpt/markservice.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <utility>

TCRPTDocListForm *CRPTDocListForm = nullptr;

namespace {

// The types that can be created, in the order the type list shows them.
const TCRPTDocType CreatableTypes[] = {OST_DESCRIPTION,   LP_INTRODUCE_OST, LP_RETURN,    LK_KM_CANCELLATION,
                                       LK_APPLIED_KM_CANCELLATION, LK_RECEIPT, LP_SHIP_GOODS};

// The combo box is created without a parent; addRow gives it one. With an empty list and -1
// nothing is selected, which is how the two lists filled in showEvent start out.
QComboBox *choice(const QStringList &items, int current)
{
    auto *c = new QComboBox;
    c->addItems(items);
    c->setCurrentIndex(current);
    c->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return c;
}

// A status outside the listed cases gives Plain, and AddListItem then leaves the text colour of
// the row as the appearance defines it.
TTextTone statusTone(int status)
{
    switch (status) {
    case dsIN_PROGRESS: return TTextTone::Muted;
    case dsCHECKED_OK:
    case dsACCEPTED: return TTextTone::Success;
    case dsCHECKED_NOT_OK:
    case dsPROCESSING_ERROR:
    case dsCANCELLED: return TTextTone::Refusal;
    default: return TTextTone::Plain;
    }
}

} // namespace

TCRPTDocListForm::TCRPTDocListForm(QWidget *parent) : TBaseListForm(parent), m_doc(std::make_unique<TCRPTDoc>())
{
    setObjectName(QStringLiteral("CRPTDocListForm"));
    setWindowTitle(QStringLiteral("Документы маркировки"));
    HeaderLabel->setText(QStringLiteral("Документы маркировки"));
    SaveItemButton->hide();
    DeleteButton->hide();

    TListItemAppearance &a = ItemsListView->ItemAppearance();
    a.Clear();
    a.SetItemHeight(80);
    const QFont base = ItemsListView->font();
    // The name given here is the key under which AddListItem later supplies the text, so both
    // places must use the same spelling. The three lines start at 0, 26 and 50 and are 24 high, so
    // the last ends at 74, inside the item height of 80.
    auto text = [&](const char *name, double top, int px, bool bold) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->PlaceOffset = QPointF(0, top);
        t->Height = 24;
        QFont f = base;
        f.setPixelSize(px);
        f.setBold(bold);
        t->Font = f;
        t->Trimming = TTextTrimming::Character;
        return t;
    };
    text("DocNameText", 0, 18, true);
    text("DocStatusText", 26, 15, false);
    text("ResultText", 50, 14, false)->TextColor = ItemsListView->Style().DetailText;

    UpdateButton = new QPushButton(QStringLiteral("Обновить"));
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    UpdateButton->setMinimumHeight(TouchButtonHeight);
    ListPanel->layout()->addWidget(UpdateButton);
    connect(UpdateButton, &QPushButton::clicked, this, &TCRPTDocListForm::UpdateButtonClick);

    DocMemo = new QPlainTextEdit;
    DocMemo->setObjectName(QStringLiteral("DocMemo"));
    DocMemo->setReadOnly(true);
    ItemListBoxLayout()->insertWidget(0, DocMemo, 1);

    // Type list.
    DocTypeTabItem = new QWidget;
    auto *typeLayout = new QVBoxLayout(DocTypeTabItem);
    DocTypeListView = new QListWidget(DocTypeTabItem);
    DocTypeListView->setObjectName(QStringLiteral("DocTypeListView"));
    typeLayout->addWidget(DocTypeListView);
    MainTabControl->addWidget(DocTypeTabItem);
    // The heading row of this list carries 0 as its data, so a tap on it ends at the check below
    // and no type is chosen.
    connect(DocTypeListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int type = item->data(Qt::UserRole).toInt();
        if (type > 0)
            ChooseDocType(type);
    });

    // Document form.
    DocFormTabItem = new QWidget;
    auto *formOuter = new QVBoxLayout(DocFormTabItem);
    auto *header = new QHBoxLayout;
    DocTypeLabel = new QLabel;
    DocTypeLabel->setObjectName(QStringLiteral("DocTypeLabel"));
    RowsButton = new QPushButton(QStringLiteral("Строки документа"));
    RowsButton->setObjectName(QStringLiteral("RowsButton"));
    RowsButton->setMinimumHeight(TouchButtonHeight);
    header->addWidget(DocTypeLabel, 1);
    header->addWidget(RowsButton);
    formOuter->addLayout(header);
    // Only the fields scroll. The header with the rows button and the send button belong to the
    // outer layout, so they stay in view however many rows ApplyRules shows.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *formPage = new QWidget;
    auto *form = new QVBoxLayout(formPage);
    auto *groupLabel = new QLabel(QStringLiteral("Реквизиты документа"));
    form->addWidget(groupLabel);

    auto *numberPanel = new QWidget;
    auto *numberLayout = new QHBoxLayout(numberPanel);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    DocNumberEdit = new QLineEdit;
    DocNumberEdit->setObjectName(QStringLiteral("DocNumberEdit"));
    DocDateEdit = new QDateEdit(QDate::currentDate());
    DocDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DocDateEdit->setCalendarPopup(true);
    DocTimeEdit = new QTimeEdit(QTime::currentTime());
    for (QWidget *w : {static_cast<QWidget *>(DocNumberEdit), static_cast<QWidget *>(DocDateEdit),
                       static_cast<QWidget *>(DocTimeEdit)}) {
        w->setMinimumHeight(TouchButtonHeight);
        numberLayout->addWidget(w);
    }
    // addRow returns the widget that holds caption and control together, and ApplyRules hides that
    // widget, so a caption never stays behind without its field.
    m_numberRow = addRow(formPage, form, QStringLiteral("Номер и дата документа"), numberPanel);
    CommentEdit = new QLineEdit;
    CommentEdit->setMinimumHeight(TouchButtonHeight);
    addRow(formPage, form, QStringLiteral("Комментарий"), CommentEdit);
    // The position of an entry is its meaning: TakeForm casts the current index straight to the
    // enum. Reordering or inserting texts here without the same change in the enum would send a
    // different value than the one shown. The same holds for the cancellation list below, and for
    // release method, age and gender, which SendDocButtonClick casts.
    ReturnTypeComboBox = choice({QStringLiteral("Возврат при розничной реализации"),
                                 QStringLiteral("Возврат при дистранционной торговле")}, 0);
    m_returnRow = addRow(formPage, form, QStringLiteral("Тип возврата"), ReturnTypeComboBox);
    NotParticipantSwitch = new QCheckBox;
    NotParticipantSwitch->setMinimumHeight(TouchButtonHeight);
    m_notParticipantRow = addRow(formPage, form, QStringLiteral("Отгрузка неучастнику оборота"), NotParticipantSwitch);
    WithdrawalSwitch = new QCheckBox;
    WithdrawalSwitch->setObjectName(QStringLiteral("WithdrawalSwitch"));
    WithdrawalSwitch->setMinimumHeight(TouchButtonHeight);
    m_withdrawalRow = addRow(formPage, form, QStringLiteral("Вывод из оборота"), WithdrawalSwitch);
    CancellationComboBox = choice({QStringLiteral("Испорчен"), QStringLiteral("Утерян"), QStringLiteral("Уничтожен")}, 0);
    m_cancellationRow = addRow(formPage, form, QStringLiteral("Причина списания"), CancellationComboBox);
    TnvedComboBox = choice({QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("63"), QStringLiteral("64")}, 0);
    // Being editable, the field also takes a code that is not in the list, so the sender reads its
    // text and not its index.
    TnvedComboBox->setEditable(true);
    m_tnvedRow = addRow(formPage, form, QStringLiteral("Код товарной номенклатуры "), TnvedComboBox);
    ReleaseMethodComboBox = choice({QStringLiteral("Произведен в РФ"), QStringLiteral("Ввезен в РФ"),
                                    QStringLiteral("Трансграничная торговля")}, 0);
    m_releaseRow = addRow(formPage, form, QStringLiteral("Cпособ ввода товара в оборот"), ReleaseMethodComboBox);
    ConsumerAgeComboBox = choice({QStringLiteral("Детское"), QStringLiteral("Взрослое"), QStringLiteral("Без возраста")}, 0);
    m_ageRow = addRow(formPage, form, QStringLiteral("Возрастная категория"), ConsumerAgeComboBox);
    // Index 3 preselects the fourth entry, "Взрослое".
    GenderComboBox = choice({QStringLiteral("Мужской"), QStringLiteral("Женский"), QStringLiteral("Детское"),
                             QStringLiteral("Взрослое"), QStringLiteral("Унисекс")}, 3);
    m_genderRow = addRow(formPage, form, QStringLiteral("Пол товара"), GenderComboBox);
    BrandEdit = new QLineEdit;
    BrandEdit->setMinimumHeight(TouchButtonHeight);
    m_brandRow = addRow(formPage, form, QStringLiteral("Торговая марка"), BrandEdit);
    auto *receiverPanel = new QWidget;
    auto *receiverLayout = new QHBoxLayout(receiverPanel);
    receiverLayout->setContentsMargins(0, 0, 0, 0);
    ReceiverINNEdit = new QLineEdit;
    ReceiverINNEdit->setObjectName(QStringLiteral("ReceiverINNEdit"));
    ReceiverINNEdit->setMinimumHeight(TouchButtonHeight);
    ChoiceContragentButton = new QPushButton(QStringLiteral("Выбрать"));
    ChoiceContragentButton->setMinimumHeight(TouchButtonHeight);
    receiverLayout->addWidget(ReceiverINNEdit, 1);
    receiverLayout->addWidget(ChoiceContragentButton);
    m_receiverRow = addRow(formPage, form, QStringLiteral("ИНН получателя"), receiverPanel);
    // Stays empty until the first showEvent, which fills it together with the list of primary
    // document types.
    WithdrawalTypeComboBox = choice({}, -1);
    m_withdrawalTypeRow = addRow(formPage, form, QStringLiteral("Вид списания"), WithdrawalTypeComboBox);

    // The primary document's fields sit in one container, so ApplyRules can show or hide the
    // heading and all of them with a single call.
    m_primaryGroup = new QWidget;
    auto *primary = new QVBoxLayout(m_primaryGroup);
    primary->setContentsMargins(0, 0, 0, 0);
    primary->addWidget(new QLabel(QStringLiteral("Первичный документ")));
    PrimaryDocTypeComboBox = choice({}, -1);
    addRow(m_primaryGroup, primary, QStringLiteral("Вид первичного документа"), PrimaryDocTypeComboBox);
    auto *primaryPanel = new QWidget;
    auto *primaryLayout = new QHBoxLayout(primaryPanel);
    primaryLayout->setContentsMargins(0, 0, 0, 0);
    PrimaryDocNumberEdit = new QLineEdit;
    PrimaryDocNumberEdit->setMinimumHeight(TouchButtonHeight);
    PrimaryDocDateEdit = new QDateEdit(QDate::currentDate());
    PrimaryDocDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    PrimaryDocDateEdit->setCalendarPopup(true);
    PrimaryDocDateEdit->setMinimumHeight(TouchButtonHeight);
    primaryLayout->addWidget(PrimaryDocNumberEdit, 1);
    primaryLayout->addWidget(PrimaryDocDateEdit);
    addRow(m_primaryGroup, primary, QStringLiteral("Номер и дата первичного документа"), primaryPanel);
    form->addWidget(m_primaryGroup);
    form->addStretch(1);
    scroll->setWidget(formPage);
    formOuter->addWidget(scroll, 1);
    SendDocButton = new QPushButton(QStringLiteral("Отправить документ"));
    SendDocButton->setObjectName(QStringLiteral("SendDocButton"));
    SendDocButton->setMinimumHeight(TouchButtonHeight);
    formOuter->addWidget(SendDocButton);
    MainTabControl->addWidget(DocFormTabItem);

    // Rows.
    RowsTabItem = new QWidget;
    auto *rows = new QVBoxLayout(RowsTabItem);
    RowsListBox = new QListWidget(RowsTabItem);
    RowsListBox->setObjectName(QStringLiteral("RowsListBox"));
    rows->addWidget(RowsListBox, 1);
    auto *rowButtons = new QHBoxLayout;
    LoadSalesButton = new QPushButton(QStringLiteral("Загрузить из чеков"));
    LoadFromFileButton = new QPushButton(QStringLiteral("Загрузить из файла"));
    for (QPushButton *b : {LoadSalesButton, LoadFromFileButton}) {
        b->setMinimumHeight(TouchButtonHeight);
        rowButtons->addWidget(b);
    }
    rows->addLayout(rowButtons);
    MainTabControl->addWidget(RowsTabItem);

    // Documents are neither edited nor deleted here: the base's buttons stay hidden on every tab.
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] {
        SaveItemButton->hide();
        DeleteButton->hide();
    });
    connect(RowsButton, &QPushButton::clicked, this, &TCRPTDocListForm::ShowRows);
    connect(SendDocButton, &QPushButton::clicked, this, &TCRPTDocListForm::SendDocButtonClick);
    // The tick decides whether the withdrawal type row is needed, so the rules are applied again
    // at each change.
    connect(WithdrawalSwitch, &QCheckBox::toggled, this, &TCRPTDocListForm::ApplyRules);
    connect(ChoiceContragentButton, &QPushButton::clicked, this, &TCRPTDocListForm::ChoiceContragentButtonClick);
    connect(LoadSalesButton, &QPushButton::clicked, this, &TCRPTDocListForm::LoadSalesButtonClick);
    connect(LoadFromFileButton, &QPushButton::clicked, this, &TCRPTDocListForm::LoadFromFileButtonClick);
    // This and the key routing below come after the pages are built, because findChildren sees
    // only widgets that already exist. A control added to the form later would not have its keys
    // routed.
    MakeTouchable(this);
    // The fields take what is typed into them; the form's keys come from the
    // lists and buttons, and a scanner's code from wherever the keyboard is.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && !TakesTyping(w))
            RouteKeysFrom(w);
    // Characters of the same scan may already have been gathered in LastMark by FormKeyDown. They
    // are dropped first, so that a following Return does not submit them as a second code.
    new TScanBurst(this, [this](const QString &code) {
        LastMark.clear();
        onReceiveData(code);
    });

    // Without the service the query has no connection, and FillList returns early under the same
    // condition. The selected columns are the ones AddListItem reads by name, and :INN is bound
    // anew at each refill.
    if (MarkService) {
        ListQuery.SetConnection(&MarkService->CRPTDBDataModule.Database);
        ListQuery.SetSQL(QStringLiteral("select Cod, DocType, DocDate, DocStatus, downloadDesc from CRPTDocs "
                                        "where INN = :INN order by DocDate desc"));
    }
}

// The global pointer is cleared only if it still refers to this form; another form registered
// there meanwhile keeps its place.
TCRPTDocListForm::~TCRPTDocListForm()
{
    if (CRPTDocListForm == this)
        CRPTDocListForm = nullptr;
}

// Stacks the caption above the control in a row of its own. The row becomes the control's parent
// and so owns it, and it is returned for callers that need to hide it.
QWidget *TCRPTDocListForm::addRow(QWidget *page, QVBoxLayout *layout, const QString &caption, QWidget *control)
{
    auto *row = new QWidget(page);
    auto *l = new QVBoxLayout(row);
    l->setContentsMargins(0, 2, 0, 2);
    l->addWidget(new QLabel(caption, row));
    control->setParent(row);
    l->addWidget(control);
    layout->addWidget(row);
    return row;
}

void TCRPTDocListForm::showEvent(QShowEvent *event)
{
    // The empty list marks the first showing. Later showings skip the filling, which would
    // otherwise append every entry again and break the match between index and enum value.
    if (WithdrawalTypeComboBox->count() == 0) {
        QStringList withdrawal, primary;
        FillWithdrawalTypeList(withdrawal);
        FillPrimaryDocumentTypeList(primary);
        WithdrawalTypeComboBox->addItems(withdrawal);
        PrimaryDocTypeComboBox->addItems(primary);
    }
    TBaseListForm::showEvent(event);
}

void TCRPTDocListForm::FillList()
{
    if (!MarkService)
        return;
    // The parameter is set at each refill, so a changed certificate takes effect with the next
    // one. With no certificate service the query runs with an empty INN.
    ListQuery.SetParam(QStringLiteral("INN"), CertService ? CertService->CertInfo().INN : QString());
    TBaseListForm::FillList();
}

// Turns the current record of ListQuery into one row and steps to the next record. At the end of
// the result it adds nothing and returns false, so repeated calls fill the list and then stop.
bool TCRPTDocListForm::AddListItem()
{
    if (ListQuery.Eof())
        return false;
    const int type = ListQuery.FieldByName("DocType").toInt();
    const int status = ListQuery.FieldByName("DocStatus").toInt();
    const QString name = CRPTDocTypeNameOf(type) + QStringLiteral(" от ") +
                         ListQuery.FieldByName("DocDate").toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    const QString statusText = QStringLiteral("Статус: ") + CRPTDocStatusNameOf(status);
    TListViewItem *item = ItemsListView->Items().Add();
    item->SetText(name + u' ' + statusText);
    item->SetData(QStringLiteral("DocNameText"), name);
    item->SetData(QStringLiteral("DocStatusText"), statusText);
    const TTextTone tone = statusTone(status);
    if (tone != TTextTone::Plain)
        if (auto *t = item->Find<TListItemText>(QStringLiteral("DocStatusText"))) {
            // The status's tone in the shade of the list's rows.
            const QColor fill = ItemsListView->Style().ItemFill.isValid() ? ItemsListView->Style().ItemFill
                                                                          : ItemsListView->Style().Background;
            t->TextColor = fill.isValid() ? TextToneColourOn(tone, fill) : TextToneColour(tone);
        }
    item->SetData(QStringLiteral("ResultText"), ListQuery.FieldByName("downloadDesc").toString());
    // The document's key travels with the row as its Tag; the texts alone do not identify a
    // document.
    item->Tag = ListQuery.FieldByName("Cod").toInt();
    ListQuery.Next();
    return true;
}

bool TCRPTDocListForm::SaveItem(int)
{
    return false;   // a sent document is not edited
}

bool TCRPTDocListForm::DeleteItem(int)
{
    return false;   // nor deleted: it lives at the operator
}

void TCRPTDocListForm::EditItem(int itemCod)
{
    // m_doc is about to be loaded over or reused, so an accepted but unsaved document is stored
    // first. If that fails, the request is dropped and m_doc stays as it is. If it succeeds,
    // StoreSentDoc has also switched to the list page and refilled it before the work goes on
    // here.
    if (m_sentUnsaved && !StoreSentDoc())
        return;
    if (itemCod > 0) {
        TBaseListForm::EditItem(itemCod);
        if (MarkService && MarkService->CRPTDBDataModule.LoadDoc(itemCod, *m_doc)) {
            QString text;
            try {
                // The item page opens whether or not the body arrives: the memo shows the body,
                // the service's error message or the exception text. Only a failed LoadDoc leaves
                // the page unopened.
                if (MarkService->GetDoc(m_doc->ID, text))
                    DocMemo->setPlainText(text);
                else
                    DocMemo->setPlainText(MarkService->LastErrorMessage);
            } catch (const std::exception &e) {
                DocMemo->setPlainText(QString::fromUtf8(e.what()));
            }
            ShowItemTab();
        }
        return;
    }
    fSelectedItemCod = itemCod;
    // The number is only a proposal; the stored counter moves when a document is accepted. With 41
    // as the last number the form offers 42, and if that document is abandoned the next one is
    // offered 42 again.
    m_doc->DocNumber = QString::number(Options->MarkDocLastNumber() + 1);
    DocTypeListView->clear();
    auto *head = new QListWidgetItem(QStringLiteral("Выберите вид документа"), DocTypeListView);
    // Enabled without being selectable, so the heading looks normal but cannot become the selected
    // row.
    head->setFlags(Qt::ItemIsEnabled);
    head->setData(Qt::UserRole, 0);
    for (TCRPTDocType t : CreatableTypes) {
        auto *item = new QListWidgetItem(CRPTDocTypeNameOf(t), DocTypeListView);
        item->setData(Qt::UserRole, int(t));
        item->setSizeHint(QSize(0, TouchButtonHeight));
    }
    MainTabControl->setCurrentWidget(DocTypeTabItem);
}

void TCRPTDocListForm::NewItem()
{
    // A sent document that is not stored yet is not dropped for a new one.
    if (m_sentUnsaved && !StoreSentDoc())
        return;
    // A new document starts without the codes of the last one: they would
    // be sent again.
    m_doc = std::make_unique<TCRPTDoc>();
    // The unsaved document has to be dealt with above, before m_doc is replaced. EditItem makes
    // the same check, but by now it would store the blank document in place of the sent one.
    EditItem(-1);
}

// Starts a new document from outside the form. aDoc must not be this form's own Doc(), because
// m_doc is replaced before the copy is made. The copied document number does not survive: EditItem
// puts the next free number in its place.
void TCRPTDocListForm::CreateDoc(const TCRPTDoc *aDoc)
{
    if (m_sentUnsaved && !StoreSentDoc())
        return;
    m_doc = std::make_unique<TCRPTDoc>();
    if (aDoc)
        m_doc->Assign(*aDoc);
    EditItem(-1);
    // Modality is set before show(), since Qt does not apply a change of it to a window that is
    // already visible.
    setWindowModality(Qt::ApplicationModal);
    show();
}

// Loads the document into the form, the counterpart of TakeForm. DocType is set first because
// ApplyRules reads it from m_doc to decide which rows appear.
void TCRPTDocListForm::ChooseDocType(int type)
{
    m_doc->DocType = TCRPTDocType(type);
    DocTypeLabel->setText(CRPTDocTypeNameOf(type));
    DocNumberEdit->setText(m_doc->DocNumber);
    DocDateEdit->setDate(m_doc->DocDate.date());
    DocTimeEdit->setTime(m_doc->DocDate.time());
    PrimaryDocDateEdit->setDate(m_doc->PrimaryDocumentDate.date());
    PrimaryDocNumberEdit->setText(m_doc->PrimaryDocumentNumber);
    PrimaryDocTypeComboBox->setCurrentIndex(int(m_doc->PrimaryDocumentType));
    WithdrawalTypeComboBox->setCurrentIndex(int(m_doc->WithdrawalType));
    CommentEdit->setText(m_doc->Comment);
    CancellationComboBox->setCurrentIndex(int(m_doc->cancellation_reason));
    ApplyRules();
    MainTabControl->setCurrentWidget(DocFormTabItem);
}

// Derives the visible rows from m_doc->DocType and the withdrawal tick. For LP_SHIP_GOODS the
// withdrawal type row appears when the tick is set and goes when it is cleared. Hiding a row does
// not clear its field, and TakeForm reads the fields whether they are visible or not.
void TCRPTDocListForm::ApplyRules()
{
    const TCRPTDocType t = m_doc->DocType;
    // LP_SHIP_RECEIPT is not offered in the type list, but TakeForm switches a shipment to it when
    // withdrawal is ticked. After a failed send the form is still open with that type, and it must
    // keep the shipment rows.
    const bool ship = t == LP_SHIP_GOODS || t == LP_SHIP_RECEIPT;
    const bool description = t == OST_DESCRIPTION;
    m_returnRow->setVisible(t == LP_RETURN);
    m_notParticipantRow->setVisible(ship);
    m_withdrawalRow->setVisible(ship);
    m_cancellationRow->setVisible(t == LK_KM_CANCELLATION || t == LK_APPLIED_KM_CANCELLATION);
    for (QWidget *w : {m_tnvedRow, m_releaseRow, m_ageRow, m_genderRow, m_brandRow})
        w->setVisible(description);
    m_receiverRow->setVisible(ship);
    m_withdrawalTypeRow->setVisible(t == LK_RECEIPT || (ship && WithdrawalSwitch->isChecked()));
    m_primaryGroup->setVisible(ship || t == LK_RECEIPT || t == LP_RETURN);
}

void TCRPTDocListForm::FillRows()
{
    RowsListBox->clear();
    // Counts displayed rows, not marks. With marks A, an empty one and B, the row of B gets 1
    // although B is at index 2, so this number must not be used to index Marks.
    int i = 0;
    for (const auto &m : m_doc->Marks) {
        if (m->fcis.isEmpty())
            continue;
        auto *item = new QListWidgetItem(m->fcis, RowsListBox);
        item->setData(Qt::UserRole, i++);
    }
}

// The list is rebuilt at each opening, because Marks can already hold codes that were never
// listed, such as those copied by CreateDoc.
void TCRPTDocListForm::ShowRows()
{
    FillRows();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// Takes one complete code. Line breaks and spaces are removed, then the code is dropped without a
// message if the rows page is not open, nothing is left of it, or its type is neither tobacco nor
// mark. LastMark is cleared even for a dropped code, so its characters cannot run into the next
// one.
void TCRPTDocListForm::onReceiveData(const QString &aData)
{
    QString code = aData;
    code.remove(u'\r').remove(u'\n').remove(u' ');
    LastMark.clear();
    if (MainTabControl->currentWidget() != RowsTabItem || code.isEmpty())
        return;
    const TBarcodeType type = GetBarcodeType(code);
    if (type != btTobaco && type != btMark)
        return;
    auto mark = std::make_unique<TCRPTMark>();
    mark->fcis = code;
    m_doc->Marks.AddMark(mark);
    FillRows();
    // FillRows rebuilt the list and with it lost the current row. Selecting the last one brings
    // the end of the list into view.
    RowsListBox->setCurrentRow(RowsListBox->count() - 1);
}

void TCRPTDocListForm::DeleteSelectedRow()
{
    QListWidgetItem *item = RowsListBox->currentItem();
    if (!item)
        return;
    const QString cis = item->text();
    // The mark is found by its text, since row numbers and mark indexes can differ. The loop stops
    // at the first match: deleting shifts the later indexes, and if a code occurs twice only one
    // mark goes, matching the one row removed.
    for (int i = 0; i < m_doc->Marks.Count(); ++i)
        if (m_doc->Marks[i]->fcis == cis) {
            m_doc->Marks.Delete(i);
            break;
        }
    // Deleting a QListWidgetItem also takes it out of its list, so no refill is needed.
    delete item;
}

// Reads one code per line as UTF-8 and adds the codes to those already in the document. A file
// with "A", "B" and a final line break splits into "A", "B" and an empty piece, which is skipped.
void TCRPTDocListForm::LoadFromFileButtonClick()
{
    QString file;
    const bool chosen = onSelectFile ? onSelectFile(file) : SelectFile(false, file, FileFilter::All, this);
    if (!chosen || file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        UserInteraction(this).Message(QStringLiteral("Не удалось открыть файл ") + file);
        return;
    }
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        auto mark = std::make_unique<TCRPTMark>();
        mark->fcis = line;
        m_doc->Marks.AddMark(mark);
    }
    FillRows();
}

void TCRPTDocListForm::LoadSalesButtonClick()
{
    // Shared by the replaceable period choice and the dialog. The period includes both end days in
    // full, from 00:00 of the first to 23:59:59.999 of the last, so equal dates cover one whole
    // day. Marks are added only after the query has succeeded, so a failed one leaves the document
    // unchanged.
    auto load = [this](const QDate &from, const QDate &to) {
        if (!DBKassaDataModule)
            return;
        std::vector<std::unique_ptr<TCheckRow>> rows;
        try {
            DBKassaDataModule->GetMarkedProductsSales(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59, 999)),
                                                      TProductTypes(0), rows);
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка загрузки продаж: "), e, QStringLiteral("TCRPTDocListForm"));
            return;
        }
        for (const auto &r : rows) {
            // Rows with a zero or negative quantity and rows without a mark code add nothing to
            // the document.
            if (r->Quantity() <= 0 || r->AM.isEmpty())
                continue;
            auto mark = std::make_unique<TCRPTMark>();
            mark->fcis = r->AM;
            m_doc->Marks.AddMark(mark);
        }
        FillRows();
    };
    if (onSelectPeriod) {
        QDate from, to;
        if (onSelectPeriod(from, to))
            load(from, to);
        return;
    }
    auto *query = new TMyPeriodQuery(QStringLiteral("Введите период"), false, QDate::currentDate(), QDate::currentDate(),
                                     this, TProc());
    // Set after construction because the handler needs the pointer to the dialog. It holds its own
    // copy of load, as the local one is gone once this method returns.
    query->OKProc = [query, load] { load(query->FromDateEdit->date(), query->ToDateEdit->date()); };
    query->ShowMe();
}

void TCRPTDocListForm::ChoiceContragentButtonClick()
{
    auto *picker = new TContragentsListForm(this);
    picker->SelectItem(QStringLiteral("Выберите контрагента"), this, [this, picker](QObject *) {
        // The key is read when the picker reports back. A value below 1 or a failed load leaves
        // the receiver's INN as it was typed.
        const int cod = picker->GetSelectedItemCod();
        TContragent c;
        if (cod >= 1 && DBKassaDataModule && DBKassaDataModule->LoadContragent(cod, c))
            ReceiverINNEdit->setText(c.INN);
    });
}

void TCRPTDocListForm::UpdateButtonClick()
{
    if (!MarkService)
        return;
    ShowWaitDialog(QStringLiteral("Загрузка документов с ЦРПТ"), true, this);
    auto *thread = new TCRPTUpdateThread;
    thread->onWorkProgress = [](const QString &text) { UpdateWaitMessage(text, 0); };
    // The form can be destroyed while the thread works, so the end handler holds a guarded
    // pointer. The wait dialog is closed before that pointer is tested, otherwise it would stay
    // open after the form is gone. The list is refilled after an error too.
    QPointer<TCRPTDocListForm> self(this);
    thread->onWorkEnd = [self](const QString &error) {
        CloseWaitDialog();
        if (!self)
            return;
        if (!error.isEmpty())
            UserInteraction(self).Message(error);
        self->FillList();
    };
    // Connected before start(), so that even a thread that finishes at once is deleted.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Copies the form into m_doc just before sending; until then edits live only in the widgets. The
// description fields are not handled here, as SendDocButtonClick puts them into a mark of their
// own.
void TCRPTDocListForm::TakeForm()
{
    TCRPTDoc &d = *m_doc;
    d.DocNumber = DocNumberEdit->text();
    d.DocDate = QDateTime(DocDateEdit->date(), DocTimeEdit->time());
    d.Comment = CommentEdit->text();
    // Both lists are empty until the form is first shown, which gives index -1. The document then
    // keeps its value instead of taking -1 as an enum value.
    if (WithdrawalTypeComboBox->currentIndex() >= 0)
        d.WithdrawalType = TWithdrawalType(WithdrawalTypeComboBox->currentIndex());
    if (PrimaryDocTypeComboBox->currentIndex() >= 0)
        d.PrimaryDocumentType = TPrimaryDocumentType(PrimaryDocTypeComboBox->currentIndex());
    d.PrimaryDocumentNumber = PrimaryDocNumberEdit->text();
    d.PrimaryDocumentDate = QDateTime(PrimaryDocDateEdit->date(), QTime(0, 0));
    // For the send this holds the receiver's INN. After acceptance SendDocButtonClick replaces it
    // with the owner's, by which the list query selects.
    d.INN = ReceiverINNEdit->text();
    d.to_not_participant = NotParticipantSwitch->isChecked();
    d.withdrawal_from_turnover = WithdrawalSwitch->isChecked();
    // qMax turns "nothing selected" (-1) into the first enum value.
    d.ReturnType = TReturnType(qMax(0, ReturnTypeComboBox->currentIndex()));
    d.cancellation_reason = Tcancellation_reason(qMax(0, CancellationComboBox->currentIndex()));
    // The tick picks between the two shipment types, in both directions: after a failed send as
    // LP_SHIP_RECEIPT, clearing the tick turns the next attempt back into LP_SHIP_GOODS. Other
    // types are left alone.
    if (d.DocType == LP_SHIP_GOODS && d.withdrawal_from_turnover)
        d.DocType = LP_SHIP_RECEIPT;
    else if (d.DocType == LP_SHIP_RECEIPT && !d.withdrawal_from_turnover)
        d.DocType = LP_SHIP_GOODS;
}

// Callers must have a document the operator has accepted in m_doc, and MarkService must be set.
// m_sentUnsaved becomes true only here, so wherever it is set, m_doc is such a document. Success
// clears it and leaves for the refreshed list; failure leaves the page and m_doc in place for
// another try.
bool TCRPTDocListForm::StoreSentDoc()
{
    try {
        MarkService->CRPTDBDataModule.SaveDoc(*m_doc);
    } catch (const std::exception &e) {
        m_sentUnsaved = true;
        const QString reason = QString::fromUtf8(e.what());
        Log().Error(QStringLiteral("Документ ") + m_doc->ID + QStringLiteral(" принят ЦРПТ, но не сохранён: ") + reason,
                    QStringLiteral("TCRPTDocListForm"));
        UserInteraction(this).Message(QStringLiteral("Документ отправлен в ЦРПТ (ID ") + m_doc->ID +
                                  QStringLiteral("), но не сохранён: ") + reason +
                                  QStringLiteral("\r\nПовторно он не отправляется: нажмите «Отправить документ», чтобы "
                                                 "сохранить его снова"));
        return false;
    }
    m_sentUnsaved = false;
    ShowListTab();
    FillList();
    return true;
}

// Sends the document once and then saves it. The document number counter, the status and the
// owner's INN change only after acceptance, so a refused document can be corrected in the form and
// sent again under the same number.
void TCRPTDocListForm::SendDocButtonClick()
{
    if (!MarkService)
        return;
    // The operator holds this document already: only the local save is due.
    if (m_sentUnsaved) {
        StoreSentDoc();
        return;
    }
    ShowWaitDialog(QStringLiteral("отправка документа"), false, this);
    bool sent = false;
    bool description = false;
    try {
        TakeForm();
        if (m_doc->DocType == OST_DESCRIPTION) {
            // One description entry per send: a retry must not send two.
            auto entry = std::make_unique<TCRPTMark>();
            entry->ReleaseMethod = TReleaseMethod(qMax(0, ReleaseMethodComboBox->currentIndex()));
            entry->product_gender = Tproduct_gender(qMax(0, GenderComboBox->currentIndex()));
            entry->consumer_age = Tconsumer_age(qMax(0, ConsumerAgeComboBox->currentIndex()));
            entry->tnved_code = TnvedComboBox->currentText();
            entry->brand = BrandEdit->text();
            m_doc->Marks.Add(std::move(entry));
            // Tells the handler below whether the temporary entry is still in Marks. It is lowered
            // right after the entry is removed, so an exception from a later step does not delete
            // a real code.
            description = true;
        }
        sent = MarkService->SendCRPTDoc(*m_doc);
        if (description) {
            // The entry was added last, so the last index removes it. With two codes it sits at
            // index 2, and the deletion restores the original two. This happens before
            // StoreSentDoc, so the entry is not part of what is saved.
            m_doc->Marks.Delete(m_doc->Marks.Count() - 1);
            description = false;
        }
        CloseWaitDialog();
        if (sent) {
            // The list shows documents by the owner's INN; saved with the receiver's, this one
            // would not appear there.
            m_doc->INN = CertService ? CertService->CertInfo().INN : QString();
            m_doc->DocStatus = dsIN_PROGRESS;
            Options->NextMarkDocLastNumber();
            // The operator took it: a failed save is no failed send.
            StoreSentDoc();
        } else {
            QString text = QStringLiteral("Ошибка отправки: ") + MarkService->LastErrorMessage;
            // No stated answer: the operator may hold the document already.
            if (MarkService->LastSendUnknown)
                text += QStringLiteral("\r\nОтвет ЦРПТ не получен, документ мог быть принят: обновите список "
                                       "документов перед повторной отправкой");
            UserInteraction(this).Message(text);
        }
    } catch (const std::exception &e) {
        // True only if the exception came between adding the entry and removing it; without this
        // the next attempt would carry two entries.
        if (description)
            m_doc->Marks.Delete(m_doc->Marks.Count() - 1);
        CloseWaitDialog();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TCRPTDocListForm"));
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки: ") + QString::fromUtf8(e.what()) +
                                  QStringLiteral(" / ") + MarkService->LastErrorMessage);
    }
}

// Key and KeyChar are passed by reference, and setting them to zero marks the key as used up. The
// values are copied first because the branches still need them after that. Outside the list page,
// keys that no branch takes are left unchanged and do not reach the base.
void TCRPTDocListForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    if (key == vk::Escape || key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
        return;
    }
    if (key == vk::Insert && (Shift & Qt::ShiftModifier)) {
        Key = 0;
        KeyChar = QChar();
        // The clipboard is handled as a single code: onReceiveData removes line breaks, so several
        // lines would be joined into one.
        onReceiveData(GetClipboardText());
        return;
    }
    if (key == vk::Delete && MainTabControl->currentWidget() == RowsTabItem) {
        Key = 0;
        KeyChar = QChar();
        DeleteSelectedRow();
        return;
    }
    // Ends a code typed key by key: "0", "1", "0" and Return submit "010". The exchange empties
    // LastMark and passes its former text on as a separate string, so clearing LastMark in
    // onReceiveData does not touch the argument. On pages other than the rows page the gathered
    // text is thereby discarded.
    if (key == vk::Return) {
        Key = 0;
        KeyChar = QChar();
        if (!LastMark.isEmpty())
            onReceiveData(std::exchange(LastMark, QString()));
        return;
    }
    if (!ch.isNull() && ch.isPrint()) {
        // The list tab's typing is its search; no code is taken there.
        if (OnListTab()) {
            TBaseListForm::FormKeyDown(Key, KeyChar, Shift);
            return;
        }
        Key = 0;
        KeyChar = QChar();
        LastMark += ch;
        return;
    }
    if (OnListTab())
        TBaseListForm::FormKeyDown(Key, KeyChar, Shift);
}

// Goes back one level: from the rows to the form, from any other inner page to the list, and from
// the list out of the screen. Returning from the rows leaves the fields and codes as they are.
// From the form the way leads to the list, not to the type choice.
void TCRPTDocListForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowsTabItem)
        MainTabControl->setCurrentWidget(DocFormTabItem);
    else if (page == ListTabItem)
        close();
    else
        ShowListTab();
}
