// The rests screen's party list, mark page and long commands.
#include "egais/workplace/ui/egaisrestsform.h"

#include "core/barcodeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/modalloop.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/marksfile.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ui/workplacelist.h"
#include "egais/workplace/workplacetexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

using namespace workplacelist;

namespace {

// The program's file dialog for a file of codes, any kind of file.
QString pickMarksFile(QWidget *owner)
{
    // SelectFile fills this by reference; a refused or cancelled dialog gives an empty string
    // instead, which LoadMarksButtonClick takes as no choice made.
    QString file;
    return SelectFile(false, file, FileFilter::All, owner, QString(), QStringLiteral("Загрузить марки")) ? file : QString();
}

// Rows read from the party query at one go. It is only a read-ahead size and has nothing to do
// with product borders: a product with 23 parties is read in three fetches and still ends up under
// one header.
constexpr int PartyPageRows = 10;

// Prints a quantity with at most four decimals and without trailing zeros: 2.5 becomes "2.5000"
// and then "2.5", while 3 goes "3.0000", "3.", "3".
QString Qty(double v)
{
    QString s = QString::number(v, 'f', 4);
    // The loop runs only while a point is left in the text, so zeros of the whole part survive:
    // 100 gives "100.0000", is cut to "100" and stops there instead of shrinking to "1".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

// The object name makes the button reachable by findChild and style sheets. The touch height is
// used for both minimum sides, so a short caption still leaves a square large enough for a finger.
QPushButton *Button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumSize(TBaseForm::TouchButtonHeight, TBaseForm::TouchButtonHeight);
    return b;
}

} // namespace

// Builds the party list page, which serves two uses: browsing, where a click opens the marks of a
// party, and choosing, where the bottom panel confirms one party for the caller's row. The
// handlers tell the two apart by inChoice.
QWidget *TEGAISRestsForm::BuildPartyPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("PartyTabItem"));
    auto *l = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Фильтр:"), page));
    PartyFilterComboBox = new QComboBox(page);
    PartyFilterComboBox->setObjectName(QStringLiteral("PartyFilterComboBox"));
    PartyFilterComboBox->setMinimumHeight(TouchButtonHeight);
    // FilterKind() casts the index of this box straight to TPartyFilterKind, so the names must
    // come in the order of the enum values.
    PartyFilterComboBox->addItems(PartyFilterKindNames());
    PartyFilterComboBox->setCurrentIndex(int(DefaultPartyFilterKind));
    top->addWidget(PartyFilterComboBox, 1);
    RequestNakladOnRestsButton = Button(QStringLiteral("Запросить накладные по партиям"), QStringLiteral("RequestNakladOnRestsButton"), page);
    top->addWidget(RequestNakladOnRestsButton);
    l->addLayout(top);
    RestsFilterEdit = new QLineEdit(page);
    RestsFilterEdit->setObjectName(QStringLiteral("RestsFilterEdit"));
    RestsFilterEdit->setClearButtonEnabled(true);
    RestsFilterEdit->setMinimumHeight(TouchButtonHeight);
    l->addWidget(RestsFilterEdit);
    PartyListView = MakeList(page, QStringLiteral("PartyListView"));
    l->addWidget(PartyListView, 1);
    BottomPanel = new QWidget(page);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto *bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    CancelButton = Button(QStringLiteral("Отмена (esc)"), QStringLiteral("CancelButton"), BottomPanel);
    OkButton = Button(QStringLiteral("Выбрать (Enter)"), QStringLiteral("OkButton"), BottomPanel);
    OkButton->setProperty("role", QStringLiteral("ok"));
    bottom->addWidget(CancelButton, 1);
    bottom->addWidget(OkButton, 1);
    l->addWidget(BottomPanel);
    // The panel starts hidden because its OK button does nothing outside of choice mode.
    BottomPanel->hide();

    // The signals are connected only after all widgets exist and the default filter is set.
    // Filling the box changes its index, and an earlier connection would run RefreshPartyList
    // while RestsFilterEdit and PartyListView are still null.
    connect(PartyFilterComboBox, &QComboBox::currentIndexChanged, this, [this] { RefreshPartyList(RestsFilterEdit->text()); });
    connect(RestsFilterEdit, &QLineEdit::textChanged, this, &TEGAISRestsForm::RestsFilterEditChange);
    connect(RequestNakladOnRestsButton, &QPushButton::clicked, this, &TEGAISRestsForm::RequestNakladOnRestsButtonClick);
    connect(PartyListView, &QListWidget::itemClicked, this, &TEGAISRestsForm::PartyListViewItemClick);
    // Scrolling is what pulls further parties out of the open query; FillMore decides by itself
    // whether the end of the list is near enough to read more.
    connect(PartyListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISRestsForm::FillMore);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        QListWidgetItem *item = PartyListView->currentItem();
        // The current item of a Qt list can remain current without being selected, so both are
        // checked before a party is taken.
        if (!inChoice || !item || !item->isSelected())
            return;
        // Product header rows get no FormBRegID in LoadNextPartyGroup, so confirming on a header
        // ends at the next check and the window stays open.
        const QString formB = item->data(Role(QStringLiteral("FormBRegID"))).toString();
        if (formB.isEmpty() || !ChoiceRow)
            return;
        fEGAIS.DBDataModule().FillRowByFormB(formB, *ChoiceRow);
        // Set after the row is filled and before close(), so the flag never reports a choice whose
        // row is still unfilled. The cancel button closes without touching it.
        m_ok = true;
        close();
    });
    return page;
}

// Builds the page of one party: its accounting kind, the queries about it and the list of its
// marks. The page holds no data until ShowPartyMarks fills it for a Form B.
QWidget *TEGAISRestsForm::BuildMarkPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("MarkTabItem"));
    auto *l = new QVBoxLayout(page);
    PartyInfoPanel = new QWidget(page);
    PartyInfoPanel->setObjectName(QStringLiteral("PartyInfoPanel"));
    auto *info = new QVBoxLayout(PartyInfoPanel);
    info->setContentsMargins(0, 0, 0, 0);
    PartyFormBEdit = new QLineEdit(PartyInfoPanel);
    PartyFormBEdit->setObjectName(QStringLiteral("PartyFormBEdit"));
    PartyFormBEdit->setReadOnly(true);
    PartyFormBEdit->setMinimumHeight(TouchButtonHeight);
    info->addWidget(PartyFormBEdit);
    auto *kinds = new QHBoxLayout;
    // The group keeps the two kinds exclusive, which lets SaveButtonClick read MarkedRadioButton
    // alone: unchecked there means party accounting.
    auto *group = new QButtonGroup(PartyInfoPanel);
    PartyRadioButton = new QRadioButton(QStringLiteral("Партионный учет"), PartyInfoPanel);
    PartyRadioButton->setObjectName(QStringLiteral("PartyRadioButton"));
    MarkedRadioButton = new QRadioButton(QStringLiteral("Помарочный учет"), PartyInfoPanel);
    MarkedRadioButton->setObjectName(QStringLiteral("MarkedRadioButton"));
    for (QRadioButton *r : {PartyRadioButton, MarkedRadioButton}) {
        r->setMinimumHeight(TouchButtonHeight);
        group->addButton(r);
        kinds->addWidget(r);
    }
    SaveButton = Button(QStringLiteral("Сохранить"), QStringLiteral("SaveButton"), PartyInfoPanel);
    kinds->addWidget(SaveButton);
    info->addLayout(kinds);
    auto *queries = new QHBoxLayout;
    RequestButton = Button(QStringLiteral("Запросить марки"), QStringLiteral("RequestButton"), PartyInfoPanel);
    HistoryButton = Button(QStringLiteral("Запрос истории"), QStringLiteral("HistoryButton"), PartyInfoPanel);
    AllMarksButton = Button(QStringLiteral("Все марки"), QStringLiteral("AllMarksButton"), PartyInfoPanel);
    AllMarksButton->setCheckable(true);
    queries->addWidget(RequestButton);
    queries->addWidget(HistoryButton);
    queries->addWidget(AllMarksButton);
    info->addLayout(queries);
    l->addWidget(PartyInfoPanel);
    MarkListView = MakeList(page, QStringLiteral("MarkListView"));
    // The search box is bound to the list, so the list has to be created first even though the box
    // stands above it in the layout.
    MarkSearchBox = AddSearchBox(MarkListView, page);
    l->addWidget(MarkSearchBox);
    l->addWidget(MarkListView, 1);
    // Read-only, yet its text can still be selected and copied; it receives the mark clicked in
    // the list.
    MarkCopyEdit = new QLineEdit(page);
    MarkCopyEdit->setObjectName(QStringLiteral("MarkCopyEdit"));
    MarkCopyEdit->setReadOnly(true);
    MarkCopyEdit->setMinimumHeight(TouchButtonHeight);
    l->addWidget(MarkCopyEdit);

    connect(SaveButton, &QPushButton::clicked, this, &TEGAISRestsForm::SaveButtonClick);
    connect(RequestButton, &QPushButton::clicked, this, &TEGAISRestsForm::RequestButtonClick);
    connect(HistoryButton, &QPushButton::clicked, this, &TEGAISRestsForm::HistoryButtonClick);
    // Reloads the same party, since ShowPartyMarks reads the state of this button itself. The
    // argument is a reference to the very field the method assigns, and that self-assignment
    // leaves the string as it was.
    connect(AllMarksButton, &QPushButton::toggled, this, [this] { ShowPartyMarks(SelectedPartyFormB); });
    connect(MarkListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item)
            MarkCopyEdit->setText(Text(item, QStringLiteral("Text")));
    });
    return page;
}

TPartyFilterKind TEGAISRestsForm::FilterKind() const
{
    // An empty selection has index -1, which the bound turns into 0; 3 is the last index accepted.
    // A kind added after it would be read as kind 3 until this limit is raised too.
    return TPartyFilterKind(qBound(0, PartyFilterComboBox->currentIndex(), 3));
}

void TEGAISRestsForm::PrepareParties()
{
    SetPage(PartyTabItem);
    RefreshPartyList(QString());
}

void TEGAISRestsForm::ShowPartyList()
{
    PrepareParties();
    RunModalForm();
}

// Lets the user pick a party for Row. Only a pointer to Row is kept, so the row must live until
// the modal call returns; it is filled by the OK button and left alone on cancel.
bool TEGAISRestsForm::SelectParty(const QString &Filter, TEGAISRow &Row)
{
    // Choice mode is set before the list is filled and shown, because it stops a click on a party
    // from leaving for the mark page.
    inChoice = true;
    ChoiceRow = &Row;
    SetPage(PartyTabItem);
    // Setting a line edit to the text it already has emits no textChanged, so the list would stay
    // unfilled, for example with an empty filter on a new form. In that case it is refreshed
    // directly; otherwise the change signal does it, and a scanned mark given as the filter is
    // also resolved to its alcohol code.
    if (RestsFilterEdit->text() == Filter)
        RefreshPartyList(Filter);
    else
        RestsFilterEdit->setText(Filter);
    return RunModalForm();
}

// Runs on each change of the filter text, typed or set by code. A full excise mark is replaced by
// its alcohol code, and that setText calls this method again, so the outer call must return
// without a refresh of its own.
void TEGAISRestsForm::RestsFilterEditChange()
{
    QString text = RestsFilterEdit->text();
    QString mark = text.trimmed();
    if (IsAlcoExciseMark(mark)) {
        // The list is looked up by the mark's alcohol code; the change refreshes it.
        RestsFilterEdit->setText(fEGAIS.DBDataModule().GetAlcCodeByMark(mark));
        return;
    }
    RefreshPartyList(text);
}

// Restarts the list from the first row. The filter box works in two places: whether only parties
// on the rests are wanted goes into the query, and the finer choice is made row by row by
// PartyShown in LoadNextPartyGroup.
void TEGAISRestsForm::RefreshPartyList(const QString &Filter)
{
    // The old query and the rows read ahead from it are dropped together; a leftover of either
    // would put parties of the former filter into the new list.
    PartyQuery.reset();
    m_partyPage.clear();
    const QString fsrarId = fEGAIS.FSRARID();
    // The filter is a bound LIKE parameter of the query, never its text.
    PartyQuery.emplace(fEGAIS.DBDataModule().GetPartyQuery(fsrarId, Options->GetRestsDate(fsrarId, 1),
                                                           PartyFilterOnRestsOnly(FilterKind()), Filter.trimmed()));
    PartyListView->clear();
    // Loads only as many products as the visible part needs; the rest follows on scrolling.
    FillMore();
}

// Reads the next rows into m_partyPage and tells whether there is anything to take. Both calls
// come with an empty page, so false means the query has run out.
bool TEGAISRestsForm::FetchPartyPage()
{
    if (!PartyQuery)
        return false;
    for (int i = 0; i < PartyPageRows; ++i) {
        if (!PartyQuery->next()) {
            // An empty PartyQuery is the mark of the end of data. With exactly 10 rows the first
            // fetch leaves the query open, and the second finds no row, resets it and returns
            // false.
            PartyQuery.reset();
            break;
        }
        db::Query &q = *PartyQuery;
        TPartyRow r;
        r.ProductCod = q["ProductCod"].toInt();
        r.FormA = q["FormARegID"].toString();
        r.FormB = q["FormBRegID"].toString();
        r.FullName = q["FullName"].toString();
        r.Capacity = q["Capacity"].toString();
        r.AlcCod = q["AlcCod"].toString();
        r.TTNNum = q["TTNNum"].toString();
        r.EGAISFixDate = q["EGAISFixDate"].toString();
        r.NotMarked = q["NotMarked"].toBool();
        r.BottlingDate = q["BottlingDate"].toDateTime();
        r.UpdateDate = q["UpdateDate"].toDateTime();
        r.TTNDate = q["TTNDate"].toDateTime();
        r.Quantity = q["Quantity"].toDouble();
        r.TTNQuantity = q["TTNQuantity"].toDouble();
        m_partyPage.push_back(std::move(r));
    }
    return !m_partyPage.empty();
}

// Adds whole products until the list reaches beyond its visible end or the data is used up. Both
// the query and the page are checked, since rows may still wait in the page after the query is
// closed.
void TEGAISRestsForm::FillMore()
{
    if (!PartyListView)
        return;
    while ((PartyQuery || !m_partyPage.empty()) && NearEnd(PartyListView)) {
        const int before = PartyListView->count();
        // This call may add no rows when the filter hides every party of a product, and the loop
        // then goes on to the next one. It still ends, because each pass either takes at least one
        // row off the page or closes the query.
        LoadNextPartyGroup();
        if (!PartyQuery && m_partyPage.empty())
            break;
        if (PartyListView->count() == before)
            continue;
    }
}

// Moves all neighbouring rows of one product from the page to the list, fetching more pages on the
// way. Products are told apart only by a change of ProductCod between neighbours, so the query
// must deliver the parties of a product together; a product met again later would get a second
// header.
void TEGAISRestsForm::LoadNextPartyGroup()
{
    if (m_partyPage.empty() && !FetchPartyPage())
        return;
    const int product = m_partyPage.front().ProductCod;
    bool productShown = false;
    const TPartyFilterKind kind = FilterKind();
    while (true) {
        if (m_partyPage.empty() && !FetchPartyPage())
            break;
        // The first row of the next product stays in the page and opens the next group.
        if (m_partyPage.front().ProductCod != product)
            break;
        const TPartyRow r = std::move(m_partyPage.front());
        m_partyPage.pop_front();
        TPartyState state;
        state.NotMarked = r.NotMarked;
        state.UpdateDate = r.UpdateDate;
        state.Quantity = r.Quantity;
        // The count costs a database call per row, so it is skipped for parties without mark
        // accounting, whose marks are not displayed either.
        state.MarksCount = r.NotMarked ? 0 : fEGAIS.DBDataModule().GetMarksCount(r.FormB, false);
        // A hidden row has already been taken off the page, so skipping it moves the loop on.
        if (!PartyShown(kind, state))
            continue;
        // The header waits for the first party that passes the filter, so a product whose parties
        // are all hidden leaves no bare header behind.
        if (!productShown) {
            auto *head = AddRow(PartyListView, {{QStringLiteral("Text"), r.FullName + QStringLiteral(" ") + r.Capacity +
                                                                             QStringLiteral(" ") + r.AlcCod}},
                                WorkplaceBlue);
            QFont f = head->font();
            f.setPointSize(20);
            head->setFont(f);
            head->setSizeHint(QSize(0, 30));
            head->setData(Role(QStringLiteral("ProductCod")), r.ProductCod);
            productShown = true;
        }
        QString param, marks;
        quint32 paramColor = 0, marksColor = 0;
        if (r.NotMarked) {
            param = QStringLiteral("Партионный");
        } else {
            marks = QStringLiteral("Марок: ") + QString::number(state.MarksCount);
            // The quantity is a double and the count a whole number, hence the tolerance. A rest
            // of 12 with 12 marks keeps the default colour, a rest of 12 with 11 marks turns red.
            if (std::abs(r.Quantity - state.MarksCount) > 1e-9)
                marksColor = WorkplaceRed;
            if (PartyUpdated(r.UpdateDate)) {
                param = QStringLiteral("Помарочный: марки обновлены: ") + r.UpdateDate.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            } else {
                param = QStringLiteral("Помарочный: марки еще не обновлены");
                paramColor = WorkplaceRed;
            }
        }
        // A party with no invoice number gets a fixed text in place of number, date and supplied
        // quantity. Here the quantity is that of the invoice; the current rest is drawn apart as
        // Rest1Text.
        QString ttn = r.TTNNum.isEmpty()
                          ? QStringLiteral(" Нет ТТН в базе данных")
                          : QStringLiteral("ТТН № ") + r.TTNNum + QStringLiteral(" от ") + r.TTNDate.toString(QStringLiteral("dd.MM.yyyy")) +
                                QStringLiteral(" (") + Qty(r.TTNQuantity) + QStringLiteral(" шт)");
        ttn += PartyUpdated(r.BottlingDate) ? QStringLiteral(" / Дата розлива: ") + r.BottlingDate.toString(QStringLiteral("dd/MM/yyyy"))
                                            : QStringLiteral(" / Дата розлива не зафиксирована");
        ttn += QStringLiteral(" / ") + r.EGAISFixDate;
        auto *item = new QListWidgetItem(PartyListView);
        SetDrawable(item, QStringLiteral("Text"), QStringLiteral("    ") + r.FormB + QStringLiteral(" / ") + r.FormA);
        SetDrawable(item, QStringLiteral("ParamText"), param, paramColor);
        SetDrawable(item, QStringLiteral("MarksText"), marks, marksColor);
        SetDrawable(item, QStringLiteral("TTNText"), ttn);
        SetDrawable(item, QStringLiteral("Rest1NameText"), QStringLiteral("Ост:"));
        SetDrawable(item, QStringLiteral("Rest1Text"), Qty(r.Quantity));
        item->setData(Role(QStringLiteral("ProductCod")), r.ProductCod);
        // This key is what a click and the OK button read to identify the party.
        item->setData(Role(QStringLiteral("FormBRegID")), r.FormB);
    }
}

void TEGAISRestsForm::PartyListViewItemClick(QListWidgetItem *Item)
{
    // In choice mode a click only selects the row; the choice is confirmed by the OK button.
    if (!Item || inChoice)
        return;
    const QString formB = Item->data(Role(QStringLiteral("FormBRegID"))).toString();
    if (formB.isEmpty())
        return;
    SetPage(MarkTabItem);
    ShowPartyMarks(formB);
}

// Fills the mark page for one party and makes it the selected one. Saving the status and both
// queries work on SelectedPartyFormB, so it has to change together with what the page displays.
void TEGAISRestsForm::ShowPartyMarks(const QString &FormB)
{
    SelectedPartyFormB = FormB;
    PartyFormBEdit->setText(FormB);
    const bool marked = fEGAIS.DBDataModule().isFormBMarked(FormB, true);
    (marked ? MarkedRadioButton : PartyRadioButton)->setChecked(true);
    // The marks are loaded into fMarksRow, a row owned by the form and kept for this page; the
    // loop below only borrows its mark pointers.
    fEGAIS.DBDataModule().LoadProductMarksOnRests(FormB, *fMarksRow, AllMarksButton->isChecked());
    MarkListView->clear();
    for (const TEGAISMark *mark : fMarksRow->Marks())
        AddRow(MarkListView, {{QStringLiteral("Text"), mark->Mark}});
}

void TEGAISRestsForm::SaveButtonClick()
{
    // How sales treat the party's marks changes with it.
    if (SelectedPartyFormB.isEmpty() || !ChangeAllowed())
        return;
    try {
        // True stands for accounting by mark, false for accounting by party.
        fEGAIS.DBDataModule().SavePartyStatus(SelectedPartyFormB, MarkedRadioButton->isChecked());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("EGAIS"));
    }
}

// Only queues the query, as the message says, so there is no send outcome to report, unlike in
// HistoryButtonClick.
void TEGAISRestsForm::RequestButtonClick()
{
    if (SelectedPartyFormB.isEmpty())
        return;
    bool queued = false;
    try {
        queued = fEGAIS.SendRestBCodeQuery(SelectedPartyFormB);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка отправки: "), e, QStringLiteral("EGAIS"));
        return;
    }
    if (queued)
        UserInteraction(this).Message(QStringLiteral("Запрос поставлен в очередь отправки"));
}

void TEGAISRestsForm::HistoryButtonClick()
{
    if (SelectedPartyFormB.isEmpty() || !RequestAllowed())
        return;
    // An outcome other than Sent is reported with the facade's last error; Unknown is passed on
    // separately so that the text can differ from that of a plain failure.
    const TSendOutcome outcome = RunSend(fEGAIS, [&] { return fEGAIS.SendFormBHistoryQuery(SelectedPartyFormB); });
    UserInteraction(this).Message(outcome == TSendOutcome::Sent
                                      ? QStringLiteral("Запрос отправлен")
                                      : SendFailureText(QStringLiteral("Ошибка отправки: "), fEGAIS.LastErrorMessage,
                                                        outcome == TSendOutcome::Unknown));
}

// The result has three states: no value when another operation is running and Work was not
// started, an empty string on success, and a text on failure. Callers must test for no value
// first; the user has already been told in that case.
std::optional<QString> TEGAISRestsForm::RunWorker(const QString &WaitText, std::function<void(TEGAIS &)> Work)
{
    // The local event loop below keeps the window handling events, so a second command can arrive
    // before the first has ended. This flag turns it away.
    if (m_workerRunning) {
        UserInteraction(this).Message(QStringLiteral("Дождитесь окончания начатой операции"));
        return std::nullopt;
    }
    m_workerRunning = true;
    // Shared by this frame and the thread's function. The worker writes it, and it is read here
    // only after wait(), so no lock is needed.
    auto error = std::make_shared<QString>();
    // The worker's facade talks to the same UTM with the caller's time-outs;
    // the UTM client itself is never shared between threads.
    const TUTM &own = fEGAIS.UTM();
    // The settings are copied on the calling thread and captured by value, so the worker never
    // reads fEGAIS.
    struct {
        QString name, host, fsrarId;
        int port, requestMs, postMs;
        bool demo, ofline;
    } utm{own.Name, own.host, own.fsrarID(), own.port, own.RequestTimeoutMs(), own.PostTimeoutMs(), own.Demo, own.Ofline};
    const int pause = QueryPauseMs;
    QThread *thread = QThread::create([utm, error, Work, pause] {
        // The facade is created and destroyed inside the thread. An exception that left the
        // thread's function would end the program, so its text is handed over through the shared
        // string.
        try {
            TEGAIS egais;
            TUTM &u = egais.UTM();
            u.Name = utm.name;
            u.host = utm.host;
            u.port = utm.port;
            u.setFsrarID(utm.fsrarId);
            u.Demo = utm.demo;
            u.Ofline = utm.ofline;
            u.SetRequestTimeoutMs(utm.requestMs);
            u.SetPostTimeoutMs(utm.postMs);
            egais.SetQueryPauseMs(pause);
            Work(egais);
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
        }
    });
    UserInteraction().BeginWait(WaitText);
    QEventLoop loop;
    // Connected before the start: a short task could otherwise finish before anyone listens, and
    // the loop would never quit.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    // The form may be destroyed while the loop handles events. The pointer is then null and the
    // flag is not written; the error is still logged and returned.
    QPointer<TEGAISRestsForm> guard(this);
    thread->start();
    loop.exec();
    // The finished signal comes shortly before the thread has really ended, and deleting a QThread
    // that still runs is fatal, so it is waited for first.
    thread->wait();
    delete thread;
    UserInteraction().EndWait();
    if (guard)
        m_workerRunning = false;
    if (!error->isEmpty())
        Log().Error(*error, QStringLiteral("EGAIS"));
    return *error;
}

// Question returns the index of the pressed button, so anything but 0, the OK button, cancels.
// Success gives no message; an error does.
void TEGAISRestsForm::RefreshPartyButtonClick()
{
    if (UserInteraction(this).Question(QStringLiteral("Будут перезаполнены марки в партиях по данным сохраненных в программе накладных.\r"
                                                  "Рекомендуем делать только при ошибках в статусах партий\rВыполнить?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    const QString fsrarId = fEGAIS.FSRARID();
    const auto error = RunWorker(QStringLiteral("Обновление статусов партий"),
                                 [fsrarId](TEGAIS &egais) { egais.DBDataModule().RefreshTTNPartyList(fsrarId); });
    if (error && !error->isEmpty())
        UserInteraction(this).Message(QStringLiteral("Ошибка обновления статусов партий: ") + *error);
}

void TEGAISRestsForm::LoadMarksButtonClick()
{
    // Loaded marks count as on the rests and pass the sale checks.
    if (!ChangeAllowed())
        return;
    UserInteraction(this).Message(QStringLiteral("Загрузка марок делается из текстового файла CSV. Каждая строка: МАРКА;АЛКОКОД;СПРАВКА Б"));
    // A set ChooseMarksFile replaces the dialog, so the command can run without a user.
    const QString file = ChooseMarksFile ? ChooseMarksFile()
                                         : pickMarksFile(this);
    // A cancelled choice ends the load as a finished one does.
    if (file.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Загрузка окончена"));
        return;
    }
    LoadMarksFromFile(file);
}

// Parses the file here, then has the worker load the cleaned lines through a temporary CSV file.
// The number of skipped lines comes from the parsing, the number of loaded marks from the
// database.
void TEGAISRestsForm::LoadMarksFromFile(const QString &FileName)
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly)) {
        UserInteraction(this).Message(QStringLiteral("Не удалось открыть файл ") + FileName + QStringLiteral(": ") + in.errorString());
        return;
    }
    const TMarksFile marks = ReadMarksFile(in.readAll());
    in.close();
    auto loaded = std::make_shared<int>(0);
    const QByteArray csv = marks.ToCSV();
    const auto error = RunWorker(QStringLiteral("Загрузка марок из файла CSV: ") + QFileInfo(FileName).fileName(),
                                 [csv, loaded](TEGAIS &egais) {
                                     // With nothing to load the worker touches neither disk nor
                                     // database, and the final message reports 0 loaded marks
                                     // along with the skipped lines.
                                     if (csv.isEmpty())
                                         return;
                                     // The folder and the file in it are deleted when this
                                     // function ends, so the load has to be complete before that.
                                     QTemporaryDir dir;
                                     if (!dir.isValid())
                                         throw std::runtime_error("Не удалось создать временную папку");
                                     const QString path = dir.filePath(QStringLiteral("marks.csv"));
                                     QFile out(path);
                                     // A short write, as on a full disk, counts as a failure too,
                                     // so a cut list is not loaded.
                                     if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size())
                                         throw std::runtime_error(out.errorString().toStdString());
                                     // Closing flushes the buffer; the loader opens the file by
                                     // its path and could otherwise miss the end of it.
                                     out.close();
                                     TDBEGAISDataModule &db = egais.DBDataModule();
                                     // Loaded marks are counted as the growth of the table: 1200
                                     // rows before and 1250 after give 50, however many lines the
                                     // file had.
                                     const int before = db.CreateQuery(QStringLiteral("select count(*) from Marks")).scalar().toInt();
                                     db.LoadMarksFromCSV(path);
                                     *loaded = db.CreateQuery(QStringLiteral("select count(*) from Marks")).scalar().toInt() - before;
                                 });
    if (!error)
        return;
    if (!error->isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки марок: ") + *error);
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Загрузка окончена\r\nЗагружено марок: ") + QString::number(*loaded) +
                                  QStringLiteral(", пропущено строк: ") + QString::number(marks.Skipped));
}

void TEGAISRestsForm::RequestNakladOnRestsButtonClick()
{
    if (!RequestAllowed())
        return;
    if (UserInteraction(this).Question(
            QStringLiteral("Будут выполнены запросы истории по справке Б и по этим данным запрошены накладные. Это позволит получить "
                           "информацию о марках в накладных.\rРекомендуем делать такие запросы только при первичной установке\rВыполнить?"),
            {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    // Both results live outside the worker's facade, which is gone when the thread ends, so its
    // error text has to be copied out while it exists.
    auto ok = std::make_shared<bool>(false);
    auto lastError = std::make_shared<QString>();
    const auto error = RunWorker(QStringLiteral("Запрос накладных по партиям"), [ok, lastError](TEGAIS &egais) {
        *ok = egais.QueryTTNOnRests();
        *lastError = egais.LastErrorMessage;
    });
    if (!error)
        return;
    // There are two ways to fail: an exception, which fills error, and a false result, which
    // leaves its reason in lastError. After an exception ok is still false and lastError empty, so
    // the exception's text is preferred.
    if (!error->isEmpty() || !*ok)
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки запроса.\r\n") + (error->isEmpty() ? *lastError : *error));
    else
        UserInteraction(this).Message(QStringLiteral("Запрос отправлен. Ждите ответа от ЕГАИС"));
}
