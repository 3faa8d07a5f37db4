/*
 * Lets the user request the data of an unreadable mark from EGAIS, on four pages of one stacked
 * widget: the request list, the mark type, the mark's details and the result. ShowList opens it as
 * a window on the list, while QueryMark runs it modally from the type page and returns a barcode
 * to its caller. QueryBarcode holds the mark in work for all pages and is replaced by a new object
 * when another mark is begun. The list's rows come from an open database query and are read as
 * they come into view.
 */
#include "sale/ui/querymarksform.h"
#include "sale/saleegaisports.h"

#include "core/db/query.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/ui/valuelabel.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "report/reportrender.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "egais/egaisdocs.h"
#include "sale/querymarkcode.h"
#include "sale/saleports.h"
#include "sale/ui/markpicture.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton *touchButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(56);
    b->setMinimumWidth(200);
    SetTextRole(b, TTextRole::Body);
    return b;
}

QLabel *bodyLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    SetTextRole(l, TTextRole::Body);
    return l;
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TQueryMarksForm *TQueryMarksForm::ShowList(QWidget *owner, TEGAIS &EGAIS)
{
    // The form keeps only a reference to the queries, so the object is handed to it right after
    // construction. Moving the unique_ptr leaves the object at its address, and the reference
    // stays valid.
    auto queries = std::make_unique<TSaleMarkQueries>(EGAIS);
    auto *form = new TQueryMarksForm(owner, *queries);
    form->m_ownQueries = std::move(queries);
    form->show();
    return form;
}

// QueryBarcode is made here and afterwards only replaced by another object, so the handlers use it
// without a null check.
TQueryMarksForm::TQueryMarksForm(QWidget *owner, ISaleMarkQueries &EGAIS)
    : TBaseForm(owner), QueryBarcode(std::make_unique<TEGAISQueryBarcode>()), fEGAIS(EGAIS)
{
    setObjectName(QStringLiteral("QueryMarksForm"));
    setWindowTitle(QStringLiteral("Запросы нечитаемых марок"));
    // A widget with a parent would be placed inside it; the flag makes it a window of its own.
    if (owner)
        setWindowFlag(Qt::Window);
    MainTabControl = new QStackedWidget(this);
    ClientLayout()->addWidget(MainTabControl);

    ListTabItem = new QWidget(MainTabControl);
    auto *list = new QVBoxLayout(ListTabItem);
    MarksListView = new TListView(ListTabItem);
    MarksListView->setObjectName(QStringLiteral("MarksListView"));
    MarksListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    MarksListView->SetCanSwipeDelete(false);
    MarksListView->SetAlternatingColors(true);
    MarksListView->SetSearchVisible(true);
    TListItemAppearance &a = MarksListView->ItemAppearance();
    a.Clear();
    // Adds one text to the row's template. Trailing texts take a negative offset, which moves them
    // in from the right edge. The names are the keys that AddNextMark passes to SetData, so both
    // places must change together.
    auto text = [&](const char *name, double y, bool trailing) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->Width = 300;
        t->Height = 26;
        t->PlaceOffset = QPointF(trailing ? -8 : 8, y);
        t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
        t->Trimming = TTextTrimming::Character;
        return t;
    };
    text("Text", 4, false);
    text("ParamsText", 4, true);
    // The second line of the row: it starts at 30 and is 26 high, so it ends at 56 within the 60
    // px item.
    text("BarcodeText", 30, false)->TextColor = TextToneColour(TTextTone::Information);
    a.SetItemHeight(60);
    list->addWidget(MarksListView, 1);
    auto *listBar = new QHBoxLayout;
    AddMarkButton = touchButton(QStringLiteral("Добавить"), ListTabItem);
    AddMarkButton->setObjectName(QStringLiteral("AddMarkButton"));
    listBar->addStretch();
    listBar->addWidget(AddMarkButton);
    list->addLayout(listBar);
    MainTabControl->addWidget(ListTabItem);

    SelectMarkTypeTabItem = new QWidget(MainTabControl);
    auto *types = new QVBoxLayout(SelectMarkTypeTabItem);
    auto *typeCaption = bodyLabel(QStringLiteral("Укажите тип марки для запроса"), SelectMarkTypeTabItem);
    SetTextRole(typeCaption, TTextRole::Title, true);
    types->addWidget(typeCaption);
    NewMarkListBoxItem = touchButton(QStringLiteral("Марка НОВОГО образца"), SelectMarkTypeTabItem);
    OldMarkListBoxItem = touchButton(QStringLiteral("Марка СТАРОГО образца"), SelectMarkTypeTabItem);
    types->addWidget(NewMarkListBoxItem);
    types->addWidget(OldMarkListBoxItem);
    types->addStretch();
    MainTabControl->addWidget(SelectMarkTypeTabItem);

    InfoTabItem = new QWidget(MainTabControl);
    auto *info = new QVBoxLayout(InfoTabItem);
    auto *form = new QFormLayout;
    TypeEdit = new QComboBox(InfoTabItem);
    TypeEdit->setObjectName(QStringLiteral("TypeEdit"));
    TypeEdit->setEditable(true);
    // The list offers 101 to 169 and 202 to 235, 103 types in all. The box is editable, so another
    // type can be typed, and fillEdits can show one that is not listed.
    for (int code = 101; code <= 169; ++code)
        TypeEdit->addItem(QString::number(code));
    for (int code = 202; code <= 235; ++code)
        TypeEdit->addItem(QString::number(code));
    RankEdit = new QLineEdit(InfoTabItem);
    RankEdit->setObjectName(QStringLiteral("RankEdit"));
    NumberEdit = new QLineEdit(InfoTabItem);
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    for (QWidget *w : std::initializer_list<QWidget *>{TypeEdit, RankEdit, NumberEdit}) {
        w->setMinimumHeight(48);
        SetTextRole(w, TTextRole::Body);
    }
    form->addRow(bodyLabel(QStringLiteral("Тип марки"), InfoTabItem), TypeEdit);
    form->addRow(bodyLabel(QStringLiteral("Серия"), InfoTabItem), RankEdit);
    form->addRow(bodyLabel(QStringLiteral("Номер марки"), InfoTabItem), NumberEdit);
    info->addLayout(form);
    SaveButton = touchButton(QStringLiteral("Отправить запрос"), InfoTabItem);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setProperty("role", QStringLiteral("ok"));
    info->addWidget(SaveButton, 0, Qt::AlignRight);
    // A sample, not a code: read by a scanner it is refused.
    MarkImage = new TMarkPicture(QStringLiteral("DATAMATRIX"), QStringLiteral("OBRAZEC DATAMATRIX MARKI"), InfoTabItem);
    MarkImage->setObjectName(QStringLiteral("MarkImage"));
    MarkImage->setMinimumHeight(0);
    info->addWidget(MarkImage, 1);
    ScanMarkInfoLabel = bodyLabel(QStringLiteral("Вы можете запросить данные марки по ее номеру. Для этого - считайте "
                                                 "штрихкод Datamatrix с акцизной марки или введите данные вручную"),
                                  InfoTabItem);
    info->addWidget(ScanMarkInfoLabel);
    ErrorLabel = new TValueLabel(InfoTabItem, 4);   // quotes the mark it could not read
    SetTextRole(ErrorLabel, TTextRole::Body);
    ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    SetTextTone(ErrorLabel, TTextTone::Refusal);
    info->addWidget(ErrorLabel);
    info->addStretch();
    MainTabControl->addWidget(InfoTabItem);

    ResultTabItem = new QWidget(MainTabControl);
    auto *result = new QVBoxLayout(ResultTabItem);
    result->addWidget(bodyLabel(QStringLiteral("Получены данные нечитаемой марки из ЕГАИС. Вы можете распечатать или "
                                               "использовать данные для продажи"),
                                ResultTabItem));
    auto *resultBar = new QHBoxLayout;
    PrintButton = touchButton(QStringLiteral("Печатать"), ResultTabItem);
    InCheckButton = touchButton(QStringLiteral("Передать в чек"), ResultTabItem);
    InCheckButton->setProperty("role", QStringLiteral("ok"));
    CloseResultButton = touchButton(QStringLiteral("Отмена"), ResultTabItem);
    resultBar->addWidget(PrintButton);
    resultBar->addWidget(InCheckButton);
    resultBar->addStretch();
    resultBar->addWidget(CloseResultButton);
    result->addLayout(resultBar);
    frxPreview1 = new QLabel(ResultTabItem);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    frxPreview1->setAlignment(Qt::AlignCenter);
    frxPreview1->setStyleSheet(QStringLiteral("background: white;"));
    result->addWidget(frxPreview1, 1);
    MainTabControl->addWidget(ResultTabItem);

    // Each painting of the list asks for more rows, which is how scrolling leads to further
    // reading.
    MarksListView->OnPainting = [this](QObject *) { MarksListViewPainting(); };
    MarksListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        // The barcode line follows the list's width but never gets narrower than 100 px.
        if (auto *t = item->Find<TListItemText>(QStringLiteral("BarcodeText")))
            t->Width = std::max(100.0, MarksListView->LocalRect().width() - 20);
    };
    MarksListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            FillMarkInfo(item->Tag);
    };
    connect(AddMarkButton, &QPushButton::clicked, this, [this] { AddMarkButtonClick(); });
    connect(NewMarkListBoxItem, &QPushButton::clicked, this, [this] { NewMarkClick(); });
    connect(OldMarkListBoxItem, &QPushButton::clicked, this, [this] { OldMarkClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(InCheckButton, &QPushButton::clicked, this, [this] { InCheckButtonClick(); });
    connect(CloseResultButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    RouteKeysFrom(MarksListView);
    MainTabControl->setCurrentWidget(ListTabItem);
    // The list page is already current, having been added first, so no change signal comes and the
    // header has to be set by hand.
    MainTabControlChange();
}

TQueryMarksForm::~TQueryMarksForm()
{
    // The list is a child widget and is destroyed only after this body, by the base class. Its
    // handlers capture this and would otherwise be able to call into a form that is partly gone.
    MarksListView->OnPainting = nullptr;
    MarksListView->OnUpdateObjects = nullptr;
    MarksListView->OnItemClick = nullptr;
    MarksQuery.reset();
}

void TQueryMarksForm::MainTabControlChange()
{
    QWidget *tab = MainTabControl->currentWidget();
    if (tab == ListTabItem)
        HeaderLabel->setText(QStringLiteral("Список запросов нечитаемых марок"));
    else if (tab == ResultTabItem)
        HeaderLabel->setText(QStringLiteral("Результат запроса нечитаемой марки"));
    else
        HeaderLabel->setText(QStringLiteral("Создание нового запроса нечитаемой марки"));
}

void TQueryMarksForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // The list is read when the window is first shown on it. QueryMark switches to the type page
    // beforehand, so a modal run skips the reading. After a failed read MarksQuery is null, and
    // the next show tries again.
    if (MainTabControl->currentWidget() == ListTabItem && !MarksQuery)
        FillList();
}

// Returns true in two cases: with a barcode when a result was reached, and with an empty Barcode
// when a request was only sent and its answer is still to come. Callers must check both the return
// value and the text.
bool TQueryMarksForm::QueryMark(QString &Barcode)
{
    Barcode.clear();
    inQueryMark = true;
    QueryBarcode = std::make_unique<TEGAISQueryBarcode>();
    MainTabControl->setCurrentWidget(SelectMarkTypeTabItem);
    bool ok = false;
    QString found;
    // The outcome goes into locals of this call, so it can still be read if the form is destroyed
    // while RunModal runs. The members pointing at them are reset only when the form is still
    // alive, and must not outlast the call.
    m_modalOk = &ok;
    m_modalBarcode = &found;
    QPointer<TQueryMarksForm> guard(this);
    RunModal(this);
    if (guard) {
        m_modalOk = nullptr;
        m_modalBarcode = nullptr;
    }
    if (ok)
        Barcode = found;
    return ok;
}

void TQueryMarksForm::closeModal(bool ok)
{
    // Outside a modal run m_modalOk is null and this only closes the window. In a modal run a
    // window closed by another way leaves the caller's ok at false.
    if (m_modalOk) {
        *m_modalOk = ok;
        if (ok && m_modalBarcode)
            *m_modalBarcode = QueryBarcode->Barcode;
    }
    close();
}

void TQueryMarksForm::FillList()
{
    // The old query goes before the rows are cleared, so a painting in between finds nothing to
    // read.
    MarksQuery.reset();
    m_queryHasRows = false;
    MarksListView->Items().Clear();
    try {
        MarksQuery = std::make_unique<db::Query>(fEGAIS.GetQueryBarcodesQuery());
        // The query is always kept on the next unread row, and m_queryHasRows tells whether there
        // is one.
        m_queryHasRows = MarksQuery->next();
    } catch (const std::exception &e) {
        MarksQuery.reset();
        Log().Error(errorText(e), QStringLiteral("QueryMarksForm"));
    }
    // Fills the visible part at once instead of waiting for the next painting. After an error it
    // returns at its first check, and the list stays empty.
    MarksListViewPainting();
    MarksListView->update();
}

void TQueryMarksForm::AddNextMark()
{
    // The query must be open and stand on a row; MarksListViewPainting checks both before each
    // call.
    db::Query &q = *MarksQuery;
    TListViewItem *item = MarksListView->Items().Add();
    // The click handler passes this Tag to FillMarkInfo as the key of the stored request.
    item->Tag = q["Cod"].toInt();
    item->SetData(QStringLiteral("ParamsText"), QStringLiteral("Запрос ") + q["DocNum"].toString() + QStringLiteral(" от ")
                                                    + q["DocDate"].toDateTime().toString(QStringLiteral("dd-MM-yy hh:mm")));
    item->SetData(QStringLiteral("Text"), q["MarkType"].toString() + QLatin1Char('-') + q["Rank"].toString()
                                              + QLatin1Char(' ') + q["Number"].toString());
    const QString barcode = q["Barcode"].toString();
    // Until a barcode has come, the row shows the request's result text in its place.
    item->SetData(QStringLiteral("BarcodeText"), barcode.isEmpty() ? q["Result"].toString() : barcode);
    // Steps on to the next row only after the fields of this one have been read.
    m_queryHasRows = q.next();
}

void TQueryMarksForm::MarksListViewPainting()
{
    // Adding rows can cause another painting, which would come back here and read the same query;
    // m_filling stops that.
    if (m_filling || !MarksQuery || !m_queryHasRows)
        return;
    m_filling = true;
    // Rows are read only while the end of the list is in view.
    const double limit = MarksListView->LocalRect().height() + 10;
    auto lastBottom = [this] {
        const int count = MarksListView->ItemCount();
        // An empty list gives -1, below any limit, so the first row is always read.
        return count == 0 ? -1.0 : MarksListView->GetItemRect(count - 1).bottom();
    };
    try {
        MarksListView->BeginUpdate();
        while (MarksQuery && m_queryHasRows && lastBottom() <= limit)
            AddNextMark();
        MarksListView->EndUpdate();
    } catch (const std::exception &e) {
        // BeginUpdate needs its EndUpdate on this path too. The rows read so far stay in the list,
        // but the query is dropped and no more are added.
        MarksListView->EndUpdate();
        MarksQuery.reset();
        m_queryHasRows = false;
        Log().Error(errorText(e), QStringLiteral("QueryMarksForm"));
    }
    m_filling = false;
}

void TQueryMarksForm::fillEdits()
{
    // Everything shown comes from QueryBarcode, so a newly made one also removes what was typed
    // for an earlier mark.
    TypeEdit->setCurrentText(QueryBarcode->MarkType);
    RankEdit->setText(QueryBarcode->Rank);
    NumberEdit->setText(QueryBarcode->Number);
    ErrorLabel->clear();
}

void TQueryMarksForm::FillMarkInfo(int Cod)
{
    QueryBarcode = std::make_unique<TEGAISQueryBarcode>();
    try {
        fEGAIS.LoadQueryBarcode(*QueryBarcode, Cod);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("QueryMarksForm"));
        // The page does not change, so after a failed read the user stays on the list.
        return;
    }
    // A request that has its answer opens the result. One without it opens the details page with
    // its stored type, series and number, from where it can be sent again.
    if (!QueryBarcode->Barcode.isEmpty()) {
        ShowResult();
        return;
    }
    fillEdits();
    MainTabControl->setCurrentWidget(InfoTabItem);
}

void TQueryMarksForm::AddMarkButtonClick()
{
    // A new object, so that the mark opened last does not show up in the fields.
    QueryBarcode = std::make_unique<TEGAISQueryBarcode>();
    fillEdits();
    MainTabControl->setCurrentWidget(InfoTabItem);
}

void TQueryMarksForm::OldMarkClick()
{
    // QueryMark made a new QueryBarcode before it opened the type page, so nothing of an earlier
    // mark appears here.
    fillEdits();
    MainTabControl->setCurrentWidget(InfoTabItem);
}

void TQueryMarksForm::NewMarkClick()
{
    const std::optional<QString> number =
        UserInteraction(this).InputText(QStringLiteral("Введите полный или частичный номер марки:"), QString());
    // No value means that the input was cancelled, which needs no message.
    if (!number)
        return;
    QString mark;
    try {
        mark = fEGAIS.GetNewMarkOnNumber(number->trimmed());
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("QueryMarksForm"));
    }
    // A failed lookup was logged above and left mark empty, so it ends in the same message as a
    // number that is not found. An empty entry is refused whatever the lookup returned.
    if (number->trimmed().isEmpty() || mark.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Не найдена марка по номеру"));
        return;
    }
    QueryBarcode->Barcode = mark;
    ShowResult();
}

void TQueryMarksForm::onReceiveData(const QString &Text)
{
    // A scan counts only on the details page; on the others it is ignored.
    if (MainTabControl->currentWidget() != InfoTabItem)
        return;
    const auto fields = ParseUnreadableMarkCode(Text);
    // A code that cannot be parsed leaves the fields as they were and is quoted in the error line.
    if (!fields) {
        ErrorLabel->setText(QStringLiteral("Ошибка: Считан не верный код: ") + Text);
        return;
    }
    TypeEdit->setCurrentText(fields->MarkType);
    RankEdit->setText(fields->Rank);
    NumberEdit->setText(fields->Number);
    // A scan that was read needs no button press: the request goes out at once, by the same path
    // as typed data.
    SaveButtonClick();
}

void TQueryMarksForm::onScanerError(const QString &Text)
{
    UserInteraction(this).Message(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\rСообщение: ") + Text);
}

void TQueryMarksForm::SaveButtonClick()
{
    if (fEGAIS.UTMOffline()) {
        UserInteraction(this).Message(QStringLiteral("Не доступно в демо или офлайн режиме"));
        return;
    }
    // The fields are the source here, whether they were scanned, typed or loaded from a stored
    // request and then edited.
    QueryBarcode->MarkType = TypeEdit->currentText().trimmed();
    QueryBarcode->Rank = RankEdit->text().trimmed();
    QueryBarcode->Number = NumberEdit->text().trimmed();
    bool sent = false;
    try {
        // No new query for an answer already stored.
        auto stored = std::make_unique<TEGAISQueryBarcode>();
        stored->MarkType = QueryBarcode->MarkType;
        stored->Rank = QueryBarcode->Rank;
        stored->Number = QueryBarcode->Number;
        fEGAIS.LoadQueryBarcode(*stored, 0);
        if (!stored->Barcode.isEmpty()) {
            QueryBarcode = std::move(stored);
            ShowResult();
            return;
        }
        // Sending can fail in two ways: by an exception, reported below with its own text, or by
        // false, for which LastErrorMessage gives the reason.
        sent = fEGAIS.queryBarcode(QueryBarcode->MarkType, QueryBarcode->Rank, QueryBarcode->Number);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("QueryMarksForm"));
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки запроса:\r") + errorText(e));
        return;
    }
    if (!sent) {
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки запроса:\r") + fEGAIS.LastErrorMessage());
        return;
    }
    // In a modal run the request is all that can be done for now. The barcode is cleared so that
    // the caller gets true with an empty text and can tell a sent request from a ready mark.
    if (inQueryMark) {
        QueryBarcode->Barcode.clear();
        closeModal(true);
        return;
    }
    // In list mode the list is read anew, so that it can show the request just sent.
    FillList();
    MainTabControl->setCurrentWidget(ListTabItem);
}

void TQueryMarksForm::ShowResult()
{
    MainTabControl->setCurrentWidget(ResultTabItem);
    // The preview and the report of the previous mark are dropped first, so neither can be shown
    // or printed for this one if building the new report fails.
    frxPreview1->clear();
    PreviewImage = QImage();
    report.reset();
    // Only a modal run has a caller waiting for the barcode, so the button is hidden in list mode.
    InCheckButton->setVisible(inQueryMark);
    // The report stays in a member after the preview is drawn, because PrintButtonClick prints
    // this same one.
    report = std::make_unique<TReportDataModule>();
    try {
        if (report->PrintPDF417(QueryBarcode->Barcode)) {
            PreviewImage = TReportRender::PageImage(report->Prepare(), 0, 200);
            // A label that has not been laid out yet may be tiny, so the box is at least 200 on
            // each side: 100 x 30 becomes 200 x 200, while 640 x 480 stays as it is.
            frxPreview1->setPixmap(QPixmap::fromImage(PreviewImage.scaled(
                frxPreview1->size().expandedTo(QSize(200, 200)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("QueryMarksForm"));
        // Without a picture the user at least sees the barcode as text.
        frxPreview1->setText(QueryBarcode->Barcode);
    }
}

void TQueryMarksForm::PrintButtonClick()
{
    // Without a loaded report the button does nothing.
    if (report && report->IsLoaded())
        report->PrintLoadedReport(false, this);
}

void TQueryMarksForm::InCheckButtonClick()
{
    closeModal(true);
}

void TQueryMarksForm::BackButtonClick()
{
    QWidget *tab = MainTabControl->currentWidget();
    // On the list page there is nothing to go back to, so the window closes.
    if (tab == ListTabItem)
        closeModal(false);
    else if (inQueryMark)
        closeModal(tab == ResultTabItem);
    else
        MainTabControl->setCurrentWidget(ListTabItem);
}

void TQueryMarksForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // Handled before the page is looked at, so Esc and the device's back key work on all four
    // pages. Clearing Key and KeyChar marks the press as used.
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
        return;
    }
    // Only the details page collects a typed code; elsewhere the base form gets the keys.
    if (MainTabControl->currentWidget() != InfoTabItem) {
        TBaseForm::FormKeyDown(Key, KeyChar, Shift);
        return;
    }
    // A keyboard-mode scanner types its code and ends it with Enter.
    if (Key == vk::Return) {
        // The buffer is emptied before the code is handled, so a refused code does not run into
        // the next one. Enter with nothing collected is not marked as used.
        const QString code = fBarcode;
        fBarcode.clear();
        if (!code.isEmpty()) {
            onReceiveData(code);
            Key = 0;
        }
        return;
    }
    // Keys without a printable character, such as Shift or the arrows, add nothing to the code.
    if (!KeyChar.isNull() && KeyChar.isPrint())
        fBarcode += KeyChar;
}
