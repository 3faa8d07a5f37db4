/*
 * Gathers goods into rows, sets the copies of each and renders them in a chosen label format for
 * preview, printer, PDF or HTML. Labels holds the rows and formats; the lists on screen are
 * rebuilt from it, and an item's Tag leads back to its index there. Rows come from the picker, a
 * bulk load, a passed document or scans, which meet in onReceiveData whether they come from the
 * scanner thread or as typed keys. On the print page a click on a format fills m_prepared, and
 * printing and export do nothing before that.
 */
#include "catalog/ui/printlabelsform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/userrights.h"
#include "core/keymap.h"
#include "core/ui/widgetuserinteraction.h"
#include "egais/egais.h"
#include "report/reportrender.h"
#include "core/settings/options.h"
#include "catalog/ui/goodspicker.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "fiscal/scanerthread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <cmath>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>


namespace {

// "0.##": two decimals at most, halves away from zero, no trailing zeros.
QString quantityText(double value)
{
    // Rounds first, then trims the fixed two decimals: 2.5 becomes "2.50" and then "2.5", while
    // 100 becomes "100.00", "100." and "100". The loop stops at the point, so zeros of the whole
    // part are kept.
    QString t = QString::number(std::round(value * 100) / 100, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}


// Two lines per entry: the text above, the detail below in the caption size.
void addDetailLine(TListView *view, int itemHeight)
{
    // The two lines overlap slightly. With a height of 70 the text takes 38.5 from the top, and
    // the detail starts at 35 and takes 31.5, ending 3.5 above the lower edge.
    if (auto *text = view->ItemAppearance().FindT<TListItemText>(QStringLiteral("Text")))
        text->Height = itemHeight * 0.55;
    TListItemText *detail = view->ItemAppearance().AddText(QStringLiteral("Detail"));
    detail->PlaceOffset = QPointF(0, itemHeight * 0.5);
    detail->Height = itemHeight * 0.45;
    detail->Font.setPointSize(TextPointSize(TTextRole::Caption));
}

// Buttons refuse focus, so a tap on one leaves the keyboard with the list or field that has it,
// and scanned keys keep arriving there.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body);
    return b;
}

TListView *listView(QWidget *parent, const char *name, int height)
{
    auto *l = new TListView(parent);
    l->setObjectName(QString::fromLatin1(name));
    // The same height goes to the item and to the detail line, whose proportions are computed from
    // it.
    l->ItemAppearance().SetItemHeight(height);
    l->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    addDetailLine(l, height);
    return l;
}

} // namespace

// Builds both pages, connects them and finishes with RefreshList, so an empty form already shows
// its header and hides the copies panel.
TPrintLabelsForm::TPrintLabelsForm(TDBKassaDataModule &kassa, QWidget *parent)
    : TBaseForm(parent), Labels(kassa), m_module(this)
{
    setObjectName(QStringLiteral("PrintLabelsForm"));
    HeaderLabel->setText(QStringLiteral("Печать этикеток и ценников"));
    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);

    // The rows page.
    m_rowsPage = new QWidget;
    auto *rl = new QVBoxLayout(m_rowsPage);
    auto *bar = new QHBoxLayout;
    ChoiceProductButton = button(QStringLiteral("Добавить"), "ChoiceProductButton");
    DeleteButton = button(QStringLiteral("Удалить"), "DeleteButton");
    DeleteButton->setProperty("role", QStringLiteral("danger"));
    LoadSpravButton = button(QStringLiteral("Загрузить"), "LoadSpravButton");
    ShowPreviewButton = button(QStringLiteral("Перейти к печати "), "ShowPreviewButton");
    ShowPreviewButton->setProperty("role", QStringLiteral("ok"));
    SetQuantityPanel = new QWidget;
    auto *ql = new QHBoxLayout(SetQuantityPanel);
    ql->setContentsMargins(0, 0, 0, 0);
    DownButton = button(QStringLiteral("-"), "DownButton");
    UpButton = button(QStringLiteral("+"), "UpButton");
    SetQuantityEdit = new QLineEdit;
    SetQuantityEdit->setAlignment(Qt::AlignCenter);
    SetQuantityEdit->setMinimumHeight(TouchButtonHeight);
    SetQuantityEdit->setMaximumWidth(120);
    SetTextRole(SetQuantityEdit, TTextRole::Body);
    ql->addWidget(DownButton);
    ql->addWidget(SetQuantityEdit);
    ql->addWidget(UpButton);
    bar->addWidget(ChoiceProductButton);
    bar->addWidget(LoadSpravButton);
    bar->addWidget(DeleteButton);
    bar->addWidget(SetQuantityPanel);
    bar->addStretch(1);
    bar->addWidget(ShowPreviewButton);
    rl->addLayout(bar);
    RowsListView = listView(m_rowsPage, "RowsListView", 70);
    rl->addWidget(RowsListView, 1);
    MainTabControl->addWidget(m_rowsPage);

    // The print page.
    m_printPage = new QWidget;
    auto *pl = new QHBoxLayout(m_printPage);
    auto *left = new QVBoxLayout;
    LabelsListView = listView(m_printPage, "LabelsListView", 70);
    left->addWidget(LabelsListView, 1);
    auto *firm = new QLabel(QStringLiteral("Организация"));
    SetTextRole(firm, TTextRole::Body);
    left->addWidget(firm);
    FirmNameEdit = new QLineEdit;
    FirmNameEdit->setMinimumHeight(TouchButtonHeight);
    SetTextRole(FirmNameEdit, TTextRole::Body);
    left->addWidget(FirmNameEdit);
    auto *buttons = new QHBoxLayout;
    DesignReportButton = button(QStringLiteral("Дизайнер этикеток"), "DesignReportButton");
    HTMLExportButton = button(QStringLiteral("В HTML"), "HTMLExportButton");
    PDFExportButton = button(QStringLiteral("В PDF"), "PDFExportButton");
    PrintButton = button(QStringLiteral("Печать"), "PrintButton");
    PrintButton->setProperty("role", QStringLiteral("ok"));
    for (QPushButton *b : {DesignReportButton, HTMLExportButton, PDFExportButton, PrintButton})
        buttons->addWidget(b);
    left->addLayout(buttons);
    pl->addLayout(left, 1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignHCenter);
    // Lets the preview be dragged with a finger or the left button, as on a touch screen.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    PreviewLabel = new QLabel;
    PreviewLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(PreviewLabel);
    pl->addWidget(scroll, 1);
    MainTabControl->addWidget(m_printPage);

    SetQuantityPanel->hide();
    DesignReportButton->setVisible(UserIsAdmin());
    // Without an EGAIS object a mark gives an empty code, so scanning still works where EGAIS is
    // not in use.
    Labels.APCodFromAM = [](const QString &mark) { return KASSAEGAIS ? KASSAEGAIS->GetAPCodFromAM(mark) : QString(); };
    connect(ChoiceProductButton, &QPushButton::clicked, this, [this] {
        TProduct p;
        if (TGoodsPicker::GetProduct(QStringLiteral("Выберите товар"), p)) {
            Labels.AddProduct(p.Cod, 1);
            RefreshList();
        }
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        Labels.DeleteRow(SelectedRow());
        RefreshList();
    });
    connect(LoadSpravButton, &QPushButton::clicked, this, [this] {
        // The position of the chosen line is cast to LoadKind below, so the order of these texts
        // must match the order of that enumeration. A negative answer means that nothing was
        // chosen.
        const int kind = UserInteraction(this).Choice(QStringLiteral("Выберите вид загрузки"),
                                                  {QStringLiteral("Загрузить весь справочник"),
                                                   QStringLiteral("Загрузить товар на остатках склада"),
                                                   QStringLiteral("Загрузить товар в группе"),
                                                   QStringLiteral("Загрузить товары с внутренним штрихкодом")});
        if (kind < 0)
            return;
        // The group stays 0 for the other kinds of loading. Cancelling the group picker cancels
        // the load as a whole.
        int group = 0;
        if (kind == TLabelPrinting::LoadGroup) {
            TProduct g;
            if (!TGoodsPicker::GetGroupProduct(QStringLiteral("Выберите группу товара"), g))
                return;
            group = g.Cod;
        }
        Labels.LoadSprav(TLabelPrinting::LoadKind(kind), group);
        RefreshList();
    });
    connect(ShowPreviewButton, &QPushButton::clicked, this, &TPrintLabelsForm::ShowPreviewButtonClick);
    connect(UpButton, &QPushButton::clicked, this, [this] { stepCopies(1); });
    connect(DownButton, &QPushButton::clicked, this, [this] { stepCopies(-1); });
    // textEdited reports typing and not setText, so writing the number back from code does not
    // call this handler again. Text that SetCopies refuses is replaced by the row's present
    // quantity.
    connect(SetQuantityEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int row = SelectedRow();
        if (row < 0)
            return;
        if (Labels.SetCopies(row, text))
            RefreshList(row);
        else
            SetQuantityEdit->setText(QString::number(Labels.RestDoc.Rows[size_t(row)]->Quantity));
    });
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *) { showQuantityPanel(); };
    LabelsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item && item->Purpose() != TListItemPurpose::Header)
            LabelsListViewItemClick(item->Tag);
    };
    connect(DesignReportButton, &QPushButton::clicked, this, &TPrintLabelsForm::DesignReportButtonClick);
    connect(PDFExportButton, &QPushButton::clicked, this, [this] { exportLabels(TReportExport::PDF); });
    connect(HTMLExportButton, &QPushButton::clicked, this, [this] { exportLabels(TReportExport::HTML); });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        // An empty template means that no format has been prepared since the page was opened.
        if (!m_prepared.reportTemplate)
            return;
        if (QPrinterInfo::defaultPrinter().isNull()) {
            UserInteraction(this).Message(QStringLiteral("Принтер по умолчанию не найден"));
            return;
        }
        QPrinter printer;
        // The report's coordinates then start at the corner of the paper and not at the printer's
        // margins.
        printer.setFullPage(true);
        TReportRender::Render(m_prepared, printer);
    });
    RouteKeysFrom(RowsListView);
    // The list's keys are gathered into LastMark; a code typed into one of the
    // two fields (copies, organisation) is a scan too, never their text.
    for (QWidget *field : {static_cast<QWidget *>(SetQuantityEdit), static_cast<QWidget *>(FirmNameEdit)})
        TakeTypedScans([this](const QString &code) { onReceiveData(code); }, field);
    RefreshList();
}

bool TPrintLabelsForm::OnPrintPage() const
{
    return MainTabControl->currentWidget() == m_printPage;
}

// Gives the index into RestDoc.Rows, or -1 when nothing or the header is selected. Callers test
// for a negative value before indexing.
int TPrintLabelsForm::SelectedRow() const
{
    const TListViewItem *item = RowsListView->Selected();
    return item && item->Purpose() != TListItemPurpose::Header ? item->Tag : -1;
}

// Adds the document's rows to those already listed. Each row is copied, so later changes of copies
// do not touch the caller's document. Without useDocQuantity each row starts with one label.
void TPrintLabelsForm::PrintDoc(const TRestDoc &doc, bool useDocQuantity)
{
    for (const auto &r : doc.Rows) {
        auto row = std::make_unique<TRestDocRow>();
        row->Product.Assign(r->Product);
        row->Product.Cod = r->Product.Cod;
        row->PriceZak = r->PriceZak;
        row->PriceRoz = r->PriceRoz;
        row->Quantity = useDocQuantity ? r->Quantity : 1;
        Labels.AddRow(std::move(row));
    }
    RefreshList();
}

void TPrintLabelsForm::PrintProduct(int cod, int count)
{
    Labels.AddProduct(cod, count);
    RefreshList();
}

// Rebuilds the list from Labels and selects selectRow, or keeps the former position when it is
// negative.
void TPrintLabelsForm::RefreshList(int selectRow)
{
    // Must be read before the items are cleared, since the selection is lost with them.
    const int before = RowsListView->ItemIndex();
    RowsListView->BeginUpdate();
    RowsListView->ItemsClearTrue();
    TListViewItem *head = RowsListView->Items().Add();
    head->SetPurpose(TListItemPurpose::Header);
    head->SetText(QStringLiteral("Считывайте штрихкод или марку товара"));
    for (size_t i = 0; i < Labels.RestDoc.Rows.size(); ++i) {
        const TRestDocRow &r = *Labels.RestDoc.Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        item->Tag = int(i);
        item->SetText(r.Product.Name());
        item->SetDetail(QStringLiteral("%1 шт    %2    %3")
                            .arg(quantityText(r.Quantity),
                                 QString::number(r.Product.Price.toDouble(), 'f', 2),
                                 r.Product.GetBarcodes()));
    }
    RowsListView->EndUpdate();
    // The header takes position 0, so row 2 of the document is item 3. After deleting the last of
    // three rows the old position 3 no longer fits the three remaining items, so no item is
    // selected here. Position 0 is skipped to keep the header unselected.
    const int want = selectRow >= 0 ? selectRow + 1 : before;
    if (want > 0 && want < RowsListView->ItemCount())
        RowsListView->SetItemIndex(want);
    // The copies shown are always those of the row now selected (a scan
    // selects its row): the arrows would otherwise step another row's count.
    showQuantityPanel();
}

// Shows the copies panel for a selected row and hides it otherwise.
void TPrintLabelsForm::showQuantityPanel()
{
    const int row = SelectedRow();
    SetQuantityPanel->setVisible(row >= 0);
    if (row < 0)
        return;
    const QString copies = QString::number(Labels.RestDoc.Rows[size_t(row)]->Quantity);
    // The field is written only when the text differs, because setText moves the cursor to the end
    // and would disturb the user while typing.
    if (SetQuantityEdit->text() != copies)
        SetQuantityEdit->setText(copies);
}

void TPrintLabelsForm::onReceiveData(const QString &scanned)
{
    const QString code = scanned;   // may be LastMark itself
    // Cleared before the page check, so a code scanned on the print page is dropped and does not
    // run into the next one.
    LastMark.clear();
    if (OnPrintPage())
        return;
    // A negative result names no row to show, and the list is left as it is.
    const int row = Labels.ReceiveData(code);
    if (row >= 0)
        RefreshList(row);
}

// Opens the print page with the formats read anew. With no rows it shows a message and stays on
// the first page.
void TPrintLabelsForm::ShowPreviewButtonClick()
{
    if (Labels.RestDoc.Rows.empty()) {
        UserInteraction(this).Message(QStringLiteral("Заполните строки списком товаров для печати"));
        return;
    }
    // The till's name stands in when no organisation name is stored. FormClose later stores what
    // the field holds.
    FirmNameEdit->setText(Options->FirmName().isEmpty() ? Options->KassaName() : Options->FirmName());
    Labels.LoadFormats();
    LabelsListView->BeginUpdate();
    LabelsListView->ItemsClearTrue();
    TListViewItem *head = LabelsListView->Items().Add();
    head->SetPurpose(TListItemPurpose::Header);
    head->SetText(QStringLiteral("Выберите формат"));
    for (int i = 0; i < Labels.Formats().Count(); ++i) {
        TListViewItem *item = LabelsListView->Items().Add();
        item->Tag = i;
        item->SetText(Labels.Formats()[i]->ReportName);
        item->SetDetail(Labels.Formats()[i]->ReportInfo + (Labels.IsChanged(i) ? QStringLiteral("    изменён") : QString()));
        item->SetData(QStringLiteral("ReportCod"), i);
    }
    LabelsListView->EndUpdate();
    // The rows may have changed since the last visit, so the old report is dropped. Printing and
    // export wait until a format is clicked again.
    m_prepared = TPreparedReport();
    PreviewLabel->clear();
    MainTabControl->setCurrentWidget(m_printPage);
}

// Labels first loads the format and its data into m_module, which then produces the finished
// report. The preview shows the first page alone, while m_prepared is what gets printed and
// exported. The format is remembered before this, so the designer can open it even if the
// preparation fails.
void TPrintLabelsForm::LabelsListViewItemClick(int format)
{
    m_format = format;
    try {
        if (!Labels.Prepare(m_module, format, FirmNameEdit->text()))
            return;
        m_prepared = m_module.Prepare();
        PreviewLabel->setPixmap(QPixmap::fromImage(TReportRender::PageImage(m_prepared, 0, 200)));
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
}

void TPrintLabelsForm::DesignReportButtonClick()
{
    if (m_format < 0)
        return;
    try {
        // The designer works on the user's copy of the format and opens only if that copy could be
        // loaded.
        const QString copy = Labels.UserCopy(m_format);
        if (m_module.LoadReport(copy))
            m_module.DesignReport(true, this);
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
}

void TPrintLabelsForm::exportLabels(TReportExport::Format format)
{
    if (!m_prepared.reportTemplate)
        return;
    // Suggests a file in the home folder with the extension of the chosen format. Cancelling or
    // leaving the name blank ends the export without a message.
    const auto file = UserInteraction(this).InputText(QStringLiteral("Сохранить этикетки в файл"),
                                                  QDir::homePath() + QStringLiteral("/Этикетки.") + TReportExport::Extension(format));
    if (!file || file->trimmed().isEmpty())
        return;
    try {
        TReportExport::SaveToFile(m_prepared, format, file->trimmed());
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
}

// Steps from the number in the field and never goes below 1: 5 and +1 give 6, while 1 and -1 stay
// at 1. Empty or non-integer text changes nothing.
void TPrintLabelsForm::stepCopies(int delta)
{
    const int row = SelectedRow();
    bool ok = false;
    const int n = SetQuantityEdit->text().toInt(&ok);
    if (row < 0 || !ok)
        return;
    const int value = std::max(1, n + delta);
    SetQuantityEdit->setText(QString::number(value));
    Labels.SetCopies(row, QString::number(value));
    RefreshList(row);
}

// From the print page the button leads back to the rows, which are kept; from the rows page the
// base form handles it.
void TPrintLabelsForm::BackButtonClick()
{
    if (OnPrintPage())
        MainTabControl->setCurrentWidget(m_rowsPage);
    else
        TBaseForm::BackButtonClick();
}

// Collects a scanner that types like a keyboard: characters gather in LastMark and Enter ends the
// code. Setting Key and KeyChar to empty values marks a key as used up.
void TPrintLabelsForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        Key = 0, KeyChar = QChar();
        BackButtonClick();
        return;
    }
    if (Key == vk::Return) {
        // LastMark is emptied as the code is taken, so the next scan starts clean. Enter is
        // swallowed even when nothing was collected.
        if (!LastMark.isEmpty())
            onReceiveData(std::exchange(LastMark, QString()));
        Key = 0, KeyChar = QChar();
        return;
    }
    // Characters typed into the two fields are left to those fields, whose scans are picked up by
    // TakeTypedScans.
    if (!KeyChar.isNull() && Key == 0 && !SetQuantityEdit->hasFocus() && !FirmNameEdit->hasFocus()) {
        LastMark += KeyChar;
        KeyChar = QChar();
        return;
    }
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
}

void TPrintLabelsForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (!ScanerThread)
        return;
    // The handlers stay with the scanner thread and may be called after this form is gone, so they
    // go through a guarded pointer. They are set at each showing, which gives the scans to the
    // form shown last.
    QPointer<TPrintLabelsForm> self(this);
    ScanerThread->SetOnReceiveData([self](const QString &code) {
        if (self)
            self->onReceiveData(code);
    });
    ScanerThread->SetOnError([self](const QString &message) {
        if (self)
            UserInteraction(self).Message(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\nСообщение: ") + message);
    });
}

bool TPrintLabelsForm::FormClose()
{
    // An empty field is not stored. The field is filled on the way to the print page, so closing
    // without going there must not wipe the saved name.
    if (Options && !FirmNameEdit->text().isEmpty())
        Options->SetFirmName(FirmNameEdit->text());
    return true;
}
