/*
 * Fetches marking codes from the marking service or a text file, lists them, and prints or exports
 * labels for them. The codes live in m_doc->Marks; the handlers change that list and then call
 * ShowMarks, which rebuilds the rows, so a row number is also an index into the marks. A request
 * runs from FilterButtonClick or NextButtonClick through RequestMarks with the shared filter.
 * Labels go from ShowPreviewButtonClick, which loads the formats, to LabelsListViewItemClick,
 * which fills m_report; printing and export then use that loaded report. Scanner, clipboard and
 * typed codes end in onReceiveData.
 */
#include "crpt/ui/printmarksform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/ui/widgetuserinteraction.h"
#include "crpt/ui/crpttouch.h"
#include "core/log.h"
#include "report/reportdatamodule.h"
#include "report/reportlist.h"
#include "report/reportrender.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/scanburst.h"
#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "core/userinteraction.h"
#include "crpt/crptdoc.h"
#include "crpt/crptlabels.h"
#include "crpt/markservice.h"
#include "crpt/ui/crptdoclistform.h"
#include "egais/egaisalccode.h"
#include "fiscal/scanerthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Holds the one function that opens a new document for a set of codes; the static is built at
// first use and returned by reference so that SetNewDocOpener can replace it. The default gives
// the document form the passed window as its owner.
std::function<void(QWidget *, const TCRPTDoc &)> &newDocOpener()
{
    static std::function<void(QWidget *, const TCRPTDoc &)> opener = [](QWidget *owner, const TCRPTDoc &doc) {
        auto *docs = new TCRPTDocListForm(owner);
        docs->CreateDoc(&doc);
    };
    return opener;
}

// Indexed by the row of StatusComboBox, so the order must follow its items: row 2, "введен в
// оборот", sends INTRODUCED.
const char *const StatusValues[] = {"", "APPLIED", "INTRODUCED", "RETIRED"};
// The same pairing with EmissionTypeComboBox: row 3 gives REMAINS. A new item needs an entry here
// at the same place and a higher bound in FilterButtonClick.
const char *const EmissionValues[] = {"", "LOCAL", "FOREIGN", "REMAINS", "CROSSBORDER"};

QPushButton *touchButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    return b;
}

QString stamp(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

} // namespace

void TPrintMarksForm::SetNewDocOpener(std::function<void(QWidget *, const TCRPTDoc &)> opener)
{
    newDocOpener() = std::move(opener);
}

// The document, report and format list are created with the form and live as long as it, so the
// handlers use them without null checks. The pages are created without a parent and handed to the
// stacked widget, which then owns them.
TPrintMarksForm::TPrintMarksForm(QWidget *parent)
    : TBaseForm(parent), m_doc(std::make_unique<TCRPTDoc>()), m_report(std::make_unique<TReportDataModule>()),
      m_formats(std::make_unique<TReportList>())
{
    setObjectName(QStringLiteral("PrintMarksForm"));
    setWindowTitle(QStringLiteral("Печать марок"));
    HeaderLabel->setText(QStringLiteral("Печать марок"));
    LoadSpravButton = touchButton(QStringLiteral("Загрузить"), "LoadSpravButton");
    LoadCSVButton = touchButton(QStringLiteral("Загрузить из CSV"), "LoadCSVButton");
    ShowPreviewButton = touchButton(QStringLiteral("Перейти к печати "), "ShowPreviewButton");
    for (QPushButton *b : {LoadSpravButton, LoadCSVButton, ShowPreviewButton})
        AddToolBarButton(b);

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl);

    RowsTabItem = new QWidget;
    auto *rows = new QVBoxLayout(RowsTabItem);
    RowsListView = new QListWidget(RowsTabItem);
    RowsListView->setObjectName(QStringLiteral("RowsListView"));
    RowsListView->setWordWrap(true);
    rows->addWidget(RowsListView, 1);
    // The paging goes with a request's codes; the delete and the document
    // stay with codes of a file too.
    auto *bottom = new QHBoxLayout;
    PagingPanel = new QWidget(RowsTabItem);
    auto *paging = new QHBoxLayout(PagingPanel);
    paging->setContentsMargins(0, 0, 0, 0);
    InfoLabel = new QLabel(PagingPanel);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    NextButton = touchButton(QStringLiteral("Cледующие 50 записей"), "NextButton");
    DeleteButton = touchButton(QStringLiteral("Удалить"), "DeleteButton");
    NewDocButton = touchButton(QStringLiteral("Отправить документ"), "NewDocButton");
    paging->addWidget(InfoLabel, 1);
    paging->addWidget(NextButton);
    bottom->addWidget(PagingPanel, 1);
    bottom->addWidget(DeleteButton);
    bottom->addWidget(NewDocButton);
    rows->addLayout(bottom);
    MainTabControl->addWidget(RowsTabItem);

    FilterTabItem = new QWidget;
    auto *f = new QVBoxLayout(FilterTabItem);
    f->addWidget(new QLabel(QStringLiteral("Установка фильтра для запроса кодов маркировки")));
    f->addWidget(new QLabel(QStringLiteral("Параметры запроса")));
    auto row = [&](const QString &caption, QWidget *control) {
        f->addWidget(new QLabel(caption));
        control->setMinimumHeight(TouchButtonHeight);
        f->addWidget(control);
    };
    StatusComboBox = new QComboBox;
    StatusComboBox->addItems({QStringLiteral("Все"), QStringLiteral("эмитирован.Выдан (APPLIED)"),
                              QStringLiteral("введен в оборот (INTRODUCED)"), QStringLiteral("выбыл (RETIRED)")});
    // Row 1 is APPLIED in StatusValues, so a request left as it is asks for codes in that status.
    StatusComboBox->setCurrentIndex(1);
    row(QStringLiteral("Статус кода маркировки"), StatusComboBox);
    GtinEdit = new QLineEdit;
    row(QStringLiteral("Штрихкод товара"), GtinEdit);
    ProducerInnEdit = new QLineEdit;
    row(QStringLiteral("ИНН производителя"), ProducerInnEdit);
    EmissionTypeComboBox = new QComboBox;
    EmissionTypeComboBox->addItems({QStringLiteral("Все"), QStringLiteral("производство РФ (LOCAL)"),
                                    QStringLiteral("ввезен в РФ (FOREIGN)"), QStringLiteral("маркировка остатков (REMAINS)"),
                                    QStringLiteral("ввезен из стран ЕАЭС (CROSSBORDER)")});
    row(QStringLiteral("Тип эмиссии"), EmissionTypeComboBox);
    EmissionDateSwitch = new QCheckBox(QStringLiteral("Фильтр по дате эмиссии"));
    f->addWidget(EmissionDateSwitch);
    EmissionDateFromEdit = new QDateEdit(QDate::currentDate());
    EmissionDateToEdit = new QDateEdit(QDate::currentDate());
    for (QDateEdit *e : {EmissionDateFromEdit, EmissionDateToEdit})
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto *dates = new QWidget;
    auto *dl = new QHBoxLayout(dates);
    dl->addWidget(new QLabel(QStringLiteral("Дата эмиссии с")));
    dl->addWidget(EmissionDateFromEdit);
    dl->addWidget(new QLabel(QStringLiteral("Дата эмиссии по")));
    dl->addWidget(EmissionDateToEdit);
    // Matches the unchecked switch: toggled is emitted only on a change, so the first state has to
    // be set by hand.
    dates->setVisible(false);
    f->addWidget(dates);
    connect(EmissionDateSwitch, &QCheckBox::toggled, dates, &QWidget::setVisible);
    UitEdit = new QLineEdit;
    row(QStringLiteral("Загружать начиная с марки"), UitEdit);
    LimitEdit = new QLineEdit(QStringLiteral("50"));
    LimitEdit->setObjectName(QStringLiteral("LimitEdit"));
    row(QStringLiteral("Кол-во запрашиваемых марок"), LimitEdit);
    FilterButton = touchButton(QStringLiteral("Получить список марок"), "FilterButton");
    f->addWidget(FilterButton);
    f->addStretch(1);
    MainTabControl->addWidget(FilterTabItem);

    CSVTabItem = new QWidget;
    auto *c = new QVBoxLayout(CSVTabItem);
    c->addWidget(new QLabel(QStringLiteral("Загрузка марок из CSV")));
    c->addWidget(new QLabel(QStringLiteral("Путь к файлу")));
    auto *pathRow = new QHBoxLayout;
    CSVPathEdit = new QLineEdit;
    CSVPathEdit->setObjectName(QStringLiteral("CSVPathEdit"));
    CSVPathEdit->setMinimumHeight(TouchButtonHeight);
    ChoiseCSVButton = touchButton(QStringLiteral("..."), "ChoiseCSVButton");
    pathRow->addWidget(CSVPathEdit, 1);
    pathRow->addWidget(ChoiseCSVButton);
    c->addLayout(pathRow);
    c->addWidget(new QLabel(QStringLiteral("Наименование товара")));
    CSVNameEdit = new QLineEdit;
    CSVNameEdit->setObjectName(QStringLiteral("CSVNameEdit"));
    CSVNameEdit->setMinimumHeight(TouchButtonHeight);
    c->addWidget(CSVNameEdit);
    FullCodeSwitch = new QCheckBox(QStringLiteral("Загружать полный код маркировки"));
    FullCodeSwitch->setObjectName(QStringLiteral("FullCodeSwitch"));
    FullCodeSwitch->setChecked(true);
    FullCodeSwitch->setMinimumHeight(TouchButtonHeight);
    c->addWidget(FullCodeSwitch);
    LoadFromCSVButton = touchButton(QStringLiteral("Получить список марок"), "LoadFromCSVButton");
    c->addWidget(LoadFromCSVButton);
    c->addStretch(1);
    MainTabControl->addWidget(CSVTabItem);

    PrintTabItem = new QWidget;
    auto *p = new QHBoxLayout(PrintTabItem);
    auto *left = new QVBoxLayout;
    LabelsListView = new QListWidget;
    LabelsListView->setObjectName(QStringLiteral("LabelsListView"));
    LabelsListView->setWordWrap(true);
    LabelsListView->setTextElideMode(Qt::ElideNone);
    LabelsListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(LabelsListView, 1);
    DesignReportButton = touchButton(QStringLiteral("Дизайнер этикеток"), "DesignReportButton");
    PrintButton = touchButton(QStringLiteral("Печать"), "PrintButton");
    SavePDFButton = touchButton(QStringLiteral("В PDF"), "SavePDFButton");
    SaveHTMLButton = touchButton(QStringLiteral("В HTML"), "SaveHTMLButton");
    for (QPushButton *b : {DesignReportButton, PrintButton, SavePDFButton, SaveHTMLButton})
        left->addWidget(b);
    p->addLayout(left, 1);
    PreviewLabel = new QLabel;
    PreviewLabel->setObjectName(QStringLiteral("PreviewLabel"));
    PreviewLabel->setAlignment(Qt::AlignCenter);
    p->addWidget(PreviewLabel, 2);
    MainTabControl->addWidget(PrintTabItem);
    MainTabControl->setCurrentWidget(RowsTabItem);

    DesignReportButton->setVisible(UserIsAdmin());
    // Nothing is listed yet: ShowMarks brings up the paging and, when there are codes, the
    // document button; a click on a row brings up the delete button.
    PagingPanel->hide();
    DeleteButton->hide();
    NewDocButton->hide();

    connect(LoadSpravButton, &QPushButton::clicked, this, [this] { MainTabControl->setCurrentWidget(FilterTabItem); });
    connect(LoadCSVButton, &QPushButton::clicked, this, [this] { MainTabControl->setCurrentWidget(CSVTabItem); });
    connect(ShowPreviewButton, &QPushButton::clicked, this, &TPrintMarksForm::ShowPreviewButtonClick);
    connect(FilterButton, &QPushButton::clicked, this, &TPrintMarksForm::FilterButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TPrintMarksForm::NextButtonClick);
    connect(LoadFromCSVButton, &QPushButton::clicked, this, &TPrintMarksForm::LoadFromCSVButtonClick);
    connect(NewDocButton, &QPushButton::clicked, this, &TPrintMarksForm::NewDocButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TPrintMarksForm::DeleteButtonClick);
    connect(DesignReportButton, &QPushButton::clicked, this, &TPrintMarksForm::DesignReportButtonClick);
    connect(RowsListView, &QListWidget::itemClicked, DeleteButton, &QWidget::show);
    connect(ChoiseCSVButton, &QPushButton::clicked, this, [this] {
        QString file = QStringLiteral("*.csv");
        if (SelectFile(false, file, FileFilter::CsvOrAll, this))
            CSVPathEdit->setText(file);
    });
    connect(LabelsListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int format = item->data(Qt::UserRole).toInt();
        if (format >= 0)
            LabelsListViewItemClick(format);
    });
    connect(SavePDFButton, &QPushButton::clicked, this, [this] {
        QString file = QStringLiteral("labels.pdf");
        if (SelectFile(true, file, FileFilter::Pdf, this))
            SavePDF(file);
    });
    connect(SaveHTMLButton, &QPushButton::clicked, this, [this] {
        QString file = QStringLiteral("labels.html");
        if (SelectFile(true, file, FileFilter::Html, this))
            SaveHTML(file);
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        if (m_report->IsLoaded())
            m_report->PrintLoadedReport(true, this);
    });
    MakeTouchable(this);
    // The fields and dates take their own keys; a scanner's code reaches the
    // screen wherever the keyboard is.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && !TakesTyping(w))
            RouteKeysFrom(w);
    // A whole scanned code arrives here. LastMark is emptied first, because the same characters
    // may already have been gathered there by FormKeyDown, and the next Enter would hand them over
    // a second time.
    new TScanBurst(this, [this](const QString &code) {
        LastMark.clear();
        onReceiveData(code);
    });
}

// Defaulted here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TPrintMarksForm::~TPrintMarksForm() = default;

void TPrintMarksForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // Runs at each show, so this form takes the handlers back if another screen had set its own
    // meanwhile. With no reader running, codes still come through the keyboard.
    if (!ScanerThread)
        return;
    // The serial scanner's codes and failures come here while the screen
    // lives; a closed screen takes nothing.
    QPointer<TPrintMarksForm> self(this);
    ScanerThread->SetOnReceiveData([self](const QString &code) {
        if (self)
            self->onReceiveData(code);
    });
    ScanerThread->SetOnError([self](const QString &message) {
        if (self)
            UserInteraction(self).Message(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\nСообщение: ") + message);
    });
}

void TPrintMarksForm::ShowMarks()
{
    // clear() loses the current row, so it is kept here and put back at the end. After row 2 is
    // deleted, the mark that moved up to 2 becomes current; after the last row is deleted, no row
    // is restored.
    const int selected = RowsListView->currentRow();
    RowsListView->clear();
    PagingPanel->show();
    const int count = m_doc->Marks.Count();
    // LoadedMarksCount counts the codes of the earlier portions. With 50 before and 30 now the
    // text runs from 51 to 80.
    if (count == 0)
        InfoLabel->setText(QStringLiteral("Получено 0 марок"));
    else
        InfoLabel->setText(QStringLiteral("Загружено:") + QString::number(count) + QStringLiteral("\r\n с ") +
                           QString::number(LoadedMarksCount + 1) + QStringLiteral(" по ") +
                           QString::number(LoadedMarksCount + count));
    NewDocButton->setVisible(count > 0);
    // A limit of 0 or less, as from an unreadable field, is shown as 50.
    NextButton->setText(QStringLiteral("Cледующие ") + QString::number(filter.limit > 0 ? filter.limit : 50) +
                        QStringLiteral(" записей"));
    int n = 0;
    for (const auto &m : m_doc->Marks) {
        QString status = m->StatusName();
        if (m->Status == msINTRODUCED)
            status += QStringLiteral(" с: ") + stamp(m->fintroducedDate);
        if (m->femissionDate.isValid())
            status += QStringLiteral(" (эмиссия: ") + stamp(m->femissionDate) + u')';
        auto *item = new QListWidgetItem(QString::number(++n) + QStringLiteral(". ") + m->fproductName +
                                             QStringLiteral(" / ") + m->fownerName + u'\n' + m->fcis + u'\n' + status,
                                         RowsListView);
        // n was raised while the text was built, so n - 1 is the zero-based index of the mark: the
        // row numbered 1 stores 0.
        item->setData(Qt::UserRole, n - 1);
        const TTextTone tone = m->Status == msINTRODUCED ? TTextTone::Success
                               : m->Status == msRETIRED  ? TTextTone::Refusal
                                                         : TTextTone::Muted;
        item->setForeground(TextToneColourOn(tone, RowsListView->palette().color(QPalette::Base)));
    }
    if (selected >= 0 && selected < RowsListView->count())
        RowsListView->setCurrentRow(selected);
}

void TPrintMarksForm::RequestMarks()
{
    ShowWaitDialog(QStringLiteral("Получение марок с сервера ЦРПТ"), false, this);
    try {
        // Thrown rather than reported on the spot, so a missing service takes the same way out as
        // a failed request: the wait window is closed, the list refreshed, the error logged and
        // shown.
        if (!MarkService)
            throw std::runtime_error("Обмен с ЦРПТ не запущен");
        MarkService->GetMarkList(filter, m_doc->Marks);
        ShowMarks();
        CloseWaitDialog();
    } catch (const std::exception &e) {
        CloseWaitDialog();
        ShowMarks();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TPrintMarksForm"));
        UserInteraction(this).Message(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
}

void TPrintMarksForm::FilterButtonClick()
{
    LoadedMarksCount = 0;
    // Starting from a fresh filter drops the uit and orderedColumnValue that NextButtonClick left
    // from earlier paging; otherwise a new request would begin in the middle.
    filter = TRequestMarkFilter();
    filter.gtin = GtinEdit->text().trimmed();
    filter.producerInn = ProducerInnEdit->text().trimmed();
    filter.limit = LimitEdit->text().trimmed().toInt();
    filter.uit = UitEdit->text().trimmed();
    if (EmissionDateSwitch->isChecked()) {
        filter.emissionDateFrom = QDateTime(EmissionDateFromEdit->date(), QTime(0, 0));
        filter.emissionDateTo = QDateTime(EmissionDateToEdit->date(), QTime(0, 0));
    }
    // qBound keeps the index inside the array: a combo box with nothing chosen reports -1, which
    // becomes 0.
    filter.cisStatus = QString::fromLatin1(StatusValues[qBound(0, StatusComboBox->currentIndex(), 3)]);
    filter.emissionType = QString::fromLatin1(EmissionValues[qBound(0, EmissionTypeComboBox->currentIndex(), 4)]);
    filter.pg = MarkService ? MarkService->Group : QString();
    m_doc->Marks.Clear();
    RequestMarks();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

void TPrintMarksForm::NextButtonClick()
{
    // The last code of this portion and its emission date become the starting point of the next
    // one. They are read before Clear, while last still points to a mark in the list; an empty
    // list leaves the filter as it was.
    if (TCRPTMark *last = m_doc->Marks.Last()) {
        filter.uit = last->fcis;
        filter.orderedColumnValue = last->femissionDate;
    }
    // Must add the portion before it is cleared: after a first portion of 50 the count goes from 0
    // to 50, and ShowMarks numbers the next from 51.
    LoadedMarksCount += m_doc->Marks.Count();
    m_doc->Marks.Clear();
    RequestMarks();
}

void TPrintMarksForm::LoadFromCSVButtonClick()
{
    const QString path = CSVPathEdit->text().trimmed();
    if (path.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Укажите путь к файлу"));
        CSVPathEdit->setFocus();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        UserInteraction(this).Message(QStringLiteral("Не удалось открыть файл ") + path + QStringLiteral(": ") +
                                  file.errorString());
        return;
    }
    // Cleared only now, so an empty path or a file that cannot be opened leaves the present list
    // untouched.
    m_doc->Marks.Clear();
    LoadedMarksCount = 0;
    const bool full = FullCodeSwitch->isChecked();
    // Labels print the name: a field left empty gives the field's own caption.
    QString name = CSVNameEdit->text().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Наименование товара");
    // Each line is one code; the file is split at line feeds and one trailing carriage return is
    // dropped, so files with either line ending work. Commas and quotes stay part of the code.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QString code = QString::fromUtf8(line);
        if (!full) {
            // Character 29 is the ASCII group separator. With ABC, separator, 91XY the short form
            // is ABC; a line without a separator stays whole.
            const int gs = code.indexOf(QChar(29));
            if (gs >= 0)
                code = code.left(gs);
        }
        // Tested after the cut, so it skips the empty piece behind a final line feed, blank lines,
        // and lines that begin with the separator in short mode.
        if (code.isEmpty())
            continue;
        auto mark = std::make_unique<TCRPTMark>();
        mark->fcis = code;
        mark->fproductName = name;
        m_doc->Marks.Add(std::move(mark));
    }
    ShowMarks();
    // ShowMarks has just shown the panel, so it is hidden after that call: a file has no next
    // portion to request.
    PagingPanel->hide();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

// Looks a scanned, pasted or typed code up in the register's catalogue and speaks only when
// nothing is found. The tests go from the narrow form to the wide: EAN, then excise mark, then any
// other code.
void TPrintMarksForm::onReceiveData(const QString &aData)
{
    QString code = aData;
    code.remove(u'\r').remove(u'\n').remove(u' ');
    LastMark.clear();
    // Codes are taken on the rows page only; on the others the text is dropped without a message,
    // as it is when the catalogue module is absent.
    if (MainTabControl->currentWidget() != RowsTabItem || code.isEmpty() || !DBKassaDataModule)
        return;
    TProduct product;
    if (IsValidEAN(code)) {
        if (!DBKassaDataModule->FindByBarcode(code, product))
            UserInteraction(this).Message(QStringLiteral("Не найден товар по штрихкоду ") + code +
                                      QStringLiteral(" в справочнике кассы"));
        return;
    }
    QString mark = code;
    if (IsAlcoExciseMark(mark)) {
        const QString alcCode = AlcCodeFromMark(mark, nullptr);
        // A mark from which no alcohol code can be taken gives no message; a product code of 0 or
        // less counts as not found.
        if (!alcCode.isEmpty() && DBKassaDataModule->GetProductCodByAlcCod(alcCode) <= 0)
            UserInteraction(this).Message(QStringLiteral("Не найден товар по марке ") + code +
                                      QStringLiteral(" в справочнике кассы"));
        return;
    }
    // The external code is tried only if the barcode search fails, and the message needs both to
    // fail.
    if (!DBKassaDataModule->FindByBarcode(code, product) && !DBKassaDataModule->FindByExtCode(code, product))
        UserInteraction(this).Message(QStringLiteral("Не найден товар по коду ") + code + QStringLiteral(" в справочнике кассы"));
}

void TPrintMarksForm::DeleteButtonClick()
{
    const int row = RowsListView->currentRow();
    // Rows follow the order of the marks, so the row is the index; -1 means no current row.
    if (row < 0 || row >= m_doc->Marks.Count())
        return;
    m_doc->Marks.Delete(row);
    ShowMarks();
    DeleteButton->hide();
}

void TPrintMarksForm::NewDocButtonClick()
{
    if (newDocOpener())
        newDocOpener()(this, *m_doc);
}

void TPrintMarksForm::ShowPreviewButtonClick()
{
    if (m_doc->Marks.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Заполните строки списком марок для печати"));
        return;
    }
    m_formats->Clear();
    m_formats->LoadFromFile(QDir(CRPTLabelsFolder()).filePath(QStringLiteral("Reports.ini")));
    LabelsListView->clear();
    auto *head = new QListWidgetItem(QStringLiteral("Выберите формат"), LabelsListView);
    head->setFlags(Qt::ItemIsEnabled);
    head->setData(Qt::UserRole, -1);
    for (int i = 0; i < m_formats->Count(); ++i) {
        auto *item = new QListWidgetItem((*m_formats)[i]->ReportName + u'\n' + (*m_formats)[i]->ReportInfo, LabelsListView);
        item->setData(Qt::UserRole, i);
    }
    PreviewLabel->clear();
    // An index into the former list means nothing after the reload, so no format is chosen until a
    // row is clicked.
    m_format = -1;
    MainTabControl->setCurrentWidget(PrintTabItem);
}

void TPrintMarksForm::LabelsListViewItemClick(int format)
{
    if (format < 0 || format >= m_formats->Count())
        return;
    // Stored before the template is loaded, so the designer can be opened for this format even if
    // the preview fails.
    m_format = format;
    // Cleared first, so after a missing template or an error no picture of the former format
    // remains.
    PreviewLabel->clear();
    try {
        if (!PrepareCRPTLabels(*m_report, CRPTLabelFile((*m_formats)[format]->ReportPath), m_doc->Marks)) {
            UserInteraction(this).Message(QStringLiteral("Не найден шаблон этикетки ") + (*m_formats)[format]->ReportPath);
            return;
        }
        const TPreparedReport prepared = m_report->Prepare();
        const QImage page = TReportRender::PageImage(prepared, 0, 150);
        // The target is the label's size but at least 200 by 140, so a very small label still gets
        // a readable picture: 120 by 300 becomes 200 by 300. The page is then fitted inside
        // without distortion.
        PreviewLabel->setPixmap(QPixmap::fromImage(page).scaled(PreviewLabel->size().expandedTo(QSize(200, 140)),
                                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
}

namespace {

// The file written, or why not, is told: a label file goes wherever the user
// pointed the dialog and is looked for there.
void exportLabels(TReportDataModule &report, TReportExport::Format format, const QString &fileName,
                  QWidget *owner)
{
    if (!report.IsLoaded()) {
        UserInteraction(owner).Message(QStringLiteral("Выберите формат этикетки"));
        return;
    }
    try {
        // Export reports in two ways: false ends quietly without the success message, and an
        // exception is passed to ShowFailure.
        if (report.Export(format, fileName, false))
            UserInteraction(owner).Message(QStringLiteral("Этикетки сохранены в файл ") + QDir::toNativeSeparators(fileName));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения этикеток: "), e, QStringLiteral("TPrintMarksForm"));
    }
}

} // namespace

void TPrintMarksForm::SavePDF(const QString &fileName)
{
    exportLabels(*m_report, TReportExport::PDF, fileName, this);
}

void TPrintMarksForm::SaveHTML(const QString &fileName)
{
    exportLabels(*m_report, TReportExport::HTML, fileName, this);
}

void TPrintMarksForm::DesignReportButtonClick()
{
    // With a chosen format the designer gets the template at the path from CRPTLabelUserCopy,
    // loaded with the current marks. With none, it opens on m_report as it stands.
    if (m_format >= 0 && m_format < m_formats->Count()) {
        QString copy;
        try {
            copy = CRPTLabelUserCopy((*m_formats)[m_format]->ReportPath);
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("PrintMarksForm.DesignReport"));
            return;
        }
        PrepareCRPTLabels(*m_report, copy, m_doc->Marks);
    }
    m_report->DesignReport(true, this);
}

// Gathers typed characters into LastMark until Enter: 4, 6, 0 and Enter call onReceiveData with
// 460. Shift+Insert takes the clipboard text in one go.
void TPrintMarksForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    const bool paste = key == vk::Insert && (Shift & Qt::ShiftModifier);
    const bool character = !ch.isNull() && ch.isPrint();
    // The other keys (the arrows of a choice or of the codes list) stay with
    // the control that has the keyboard.
    if (key != vk::Escape && key != vk::HardwareBack && !paste && key != vk::Return && !character)
        return;
    // From here on the key counts as used up, so both values are zeroed for the caller; key and ch
    // keep the originals for the tests below.
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
        return;
    }
    if (paste) {
        onReceiveData(GetClipboardText());
        return;
    }
    if (key == vk::Return) {
        // exchange empties LastMark before the call and passes a separate string, so onReceiveData
        // can clear the member without touching its own argument.
        if (!LastMark.isEmpty())
            onReceiveData(std::exchange(LastMark, QString()));
        return;
    }
    LastMark += ch;
}

void TPrintMarksForm::BackButtonClick()
{
    // Back from any other page leads to the rows; from the rows it closes the form.
    if (MainTabControl->currentWidget() == RowsTabItem)
        close();
    else
        MainTabControl->setCurrentWidget(RowsTabItem);
}
