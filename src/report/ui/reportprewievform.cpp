/*
 * Collects a report's parameters, shows the prepared pages and prints or exports them. Two pages
 * share one stack: OKButtonClick passes the parameters to the data module, switches to the preview
 * and calls ShowReport, which fills m_prepared. Preview, printing and export all read m_prepared,
 * so they show the same result, and they do nothing while it has no template. After each switch of
 * the stack MainTabControlChange must be called to bring the buttons and the header into line.
 */
#include "report/ui/reportprewievform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "report/reportlist.h"
#include "report/reportparams.h"
#include "report/reportrender.h"
#include "core/settings/options.h"
#include "catalog/ui/goodspicker.h"
#include "core/ui/touchfont.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QRegularExpression>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

QPushButton *toolButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Returns its argument with its own type, so it can wrap a new expression in place.
template <class W> W *touch(W *w)
{
    w->setMinimumHeight(TBaseForm::TouchButtonHeight);
    SetTextRole(w, TTextRole::Body);
    return w;
}

} // namespace

TReportPrewievForm::TReportPrewievForm(TReportDataModule &module, QWidget *parent) : TBaseForm(parent), m_module(module)
{
    setObjectName(QStringLiteral("ReportPrewievForm"));
    setWindowTitle(QStringLiteral("Отчет"));
    ReportParamsButton = toolButton(QStringLiteral("Параметры"), "ReportParamsButton");
    PrintButton = toolButton(QStringLiteral("Печать (F9)"), "PrintButton");
    PrintButton->setProperty("role", QStringLiteral("ok"));
    SavePDFButton = toolButton(QStringLiteral("PDF (F2)"), "SavePDFButton");
    SaveCSVButton = toolButton(QStringLiteral("CSV (F3)"), "SaveCSVButton");
    SaveHTMLButton = toolButton(QStringLiteral("HTML (F4)"), "SaveHTMLButton");
    PrintPreviewButton = toolButton(QStringLiteral("Страница"), "PrintPreviewButton");
    for (QPushButton *b : {ReportParamsButton, PrintPreviewButton, SavePDFButton, SaveCSVButton, SaveHTMLButton, PrintButton})
        AddToolBarButton(b);
    connect(PrintPreviewButton, &QPushButton::clicked, this, &TReportPrewievForm::PrintPreviewButtonClick);
    connect(ReportParamsButton, &QPushButton::clicked, this, [this] {
        // The stack is not connected to MainTabControlChange, so the code that switches pages
        // calls it itself.
        MainTabControl->setCurrentWidget(SetParamsTabItem);
        MainTabControlChange();
    });
    connect(PrintButton, &QPushButton::clicked, this, &TReportPrewievForm::PrintButtonClick);
    connect(SavePDFButton, &QPushButton::clicked, this, [this] { Save(TReportExport::PDF); });
    connect(SaveCSVButton, &QPushButton::clicked, this, [this] { Save(TReportExport::CSV); });
    connect(SaveHTMLButton, &QPushButton::clicked, this, [this] { Save(TReportExport::HTML); });

    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl, 1);

    // The parameter page.
    auto *paramsScroll = new QScrollArea;
    paramsScroll->setWidgetResizable(true);
    QScroller::grabGesture(paramsScroll->viewport(), QScroller::LeftMouseButtonGesture);
    SetParamsTabItem = paramsScroll;
    auto *params = new QWidget;
    auto *pl = new QVBoxLayout(params);
    ReportNameLabel = new QLabel;
    SetTextRole(ReportNameLabel, TTextRole::Title, true);
    ReportNameLabel->setWordWrap(true);
    pl->addWidget(ReportNameLabel);
    auto *group = new QLabel(QStringLiteral("Параметры отчета"));
    SetTextRole(group, TTextRole::Body, true);
    pl->addWidget(group);
    // The order of the calls matters: each row is added to m_paramRows, and ShowReportParams
    // matches them by position to its list of flags. The six rows are register, period, shift,
    // FSRARID, group and product. A new row needs a flag at the same position, or the loop there
    // reads past the array.
    auto addRow = [&](const QString &caption, QWidget *editor) {
        auto *row = new QWidget;
        auto *rl = new QVBoxLayout(row);
        rl->setContentsMargins(0, 4, 0, 4);
        auto *l = new QLabel(caption);
        SetTextRole(l, TTextRole::Body);
        rl->addWidget(l);
        rl->addWidget(editor);
        pl->addWidget(row);
        m_paramRows.push_back(row);
        return row;
    };
    FRComboBox = touch(new QComboBox);
    FRComboBox->setObjectName(QStringLiteral("FRComboBox"));
    addRow(QStringLiteral("Фискальный регистратор"), FRComboBox);
    auto *period = new QWidget;
    auto *perl = new QHBoxLayout(period);
    perl->setContentsMargins(0, 0, 0, 0);
    FromDateEdit = touch(new QDateEdit(QDate::currentDate()));
    ToDateEdit = touch(new QDateEdit(QDate::currentDate()));
    for (QDateEdit *d : {FromDateEdit, ToDateEdit}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    perl->addWidget(FromDateEdit, 1);
    perl->addWidget(touch(new QLabel(QStringLiteral(" - "))));
    perl->addWidget(ToDateEdit, 1);
    addRow(QStringLiteral("Период"), period);
    SmenaSpinBox = touch(new QSpinBox);
    // The range also clamps values set from code, such as a shift number read from the database or
    // stepped by the arrow keys.
    SmenaSpinBox->setRange(0, 99999);
    addRow(QStringLiteral("Номер смены"), SmenaSpinBox);
    FSRARIDEdit = touch(new QComboBox);
    // Editable, so an id missing from the stored list can be typed.
    FSRARIDEdit->setEditable(true);
    addRow(QStringLiteral("ФСРАРИД"), FSRARIDEdit);
    GroupListBoxItem = touch(new QPushButton(QStringLiteral("Все группы")));
    addRow(QStringLiteral("Выберите группу для отбора по группе"), GroupListBoxItem);
    ProductListBoxItem = touch(new QPushButton(QStringLiteral("Все товары")));
    addRow(QStringLiteral("Выберите товар для отбора по товару"), ProductListBoxItem);
    OKButton = touch(new QPushButton(QStringLiteral("Сформировать отчет (Enter)")));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setProperty("role", QStringLiteral("ok"));
    pl->addWidget(OKButton);
    pl->addStretch(1);
    paramsScroll->setWidget(params);
    MainTabControl->addWidget(SetParamsTabItem);
    connect(OKButton, &QPushButton::clicked, this, &TReportPrewievForm::OKButtonClick);
    connect(ProductListBoxItem, &QPushButton::clicked, this, [this] {
        TProduct p;
        // When the picker returns false, the earlier choice and its caption stay as they were.
        if (TGoodsPicker::GetProduct(QStringLiteral("Выберите товар"), p)) {
            m_productCod = p.Cod;
            ProductListBoxItem->setText(p.Name());
        }
    });
    connect(GroupListBoxItem, &QPushButton::clicked, this, [this] {
        TProduct g;
        if (TGoodsPicker::GetGroupProduct(QStringLiteral("Выберите группу"), g)) {
            // Just the code of the group is remembered here; it is expanded to the group's tree
            // when the report is built.
            m_groupCod = g.Cod;
            GroupListBoxItem->setText(g.Name());
        }
    });

    // The preview page: the pages one under another, scrolled by a finger.
    PreviewTabItem = new QScrollArea;
    PreviewTabItem->setObjectName(QStringLiteral("PreviewTabItem"));
    PreviewTabItem->setWidgetResizable(true);
    PreviewTabItem->setAlignment(Qt::AlignHCenter);
    QScroller::grabGesture(PreviewTabItem->viewport(), QScroller::LeftMouseButtonGesture);
    m_pages = new QWidget;
    m_pagesLayout = new QVBoxLayout(m_pages);
    m_pagesLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PreviewTabItem->setWidget(m_pages);
    MainTabControl->addWidget(PreviewTabItem);

    // The form opens on the preview, for reports without parameters. ShowReportParams brings this
    // button back and turns to the parameter page.
    ReportParamsButton->hide();
    MainTabControl->setCurrentWidget(PreviewTabItem);
    MainTabControlChange();
}

bool TReportPrewievForm::OnParamsPage() const
{
    return MainTabControl->currentWidget() == SetParamsTabItem;
}

void TReportPrewievForm::MainTabControlChange()
{
    // ReportParamsButton is left out of the loop, since its visibility depends on whether the
    // report has parameters and not on the current page.
    const bool preview = !OnParamsPage();
    for (QPushButton *b : {PrintButton, PrintPreviewButton, SavePDFButton, SaveCSVButton, SaveHTMLButton})
        b->setVisible(preview);
    HeaderLabel->setText(preview ? QStringLiteral("Отчет") : QStringLiteral("Параметры отчета"));
}

// Prepares the parameter page for one report: shows the rows it asks for, sets the dates to today
// and loads the lists. It builds nothing; that waits for OKButtonClick.
void TReportPrewievForm::ShowReportParams(const TReport &report)
{
    ReportParamsButton->show();
    MainTabControl->setCurrentWidget(SetParamsTabItem);
    // A pointer is kept, not a copy, so the report must live as long as the form may use it.
    fReport = &report;
    ReportNameLabel->setText(report.ReportName);
    // In the order of the addRow calls in the constructor. ChoiceProduct stands twice because it
    // governs both the group row and the product row.
    const bool shown[] = {report.ChoiceFR, report.ChoicePeriod, report.ChoiceSmena, report.ChoiceFSRARID,
                          report.ChoiceProduct, report.ChoiceProduct};
    for (size_t i = 0; i < m_paramRows.size(); ++i)
        m_paramRows[i]->setVisible(shown[i]);
    FromDateEdit->setDate(QDate::currentDate());
    ToDateEdit->setDate(QDate::currentDate());
    if (report.ChoiceFR) {
        FRSerialList.clear();
        if (DBKassaDataModule)
            DBKassaDataModule->GetArhivFRSerialList(FRSerialList);
        int pre = 0;
        FRComboBox->clear();
        // FRListEntries also sets pre, the entry to select at first. Entry 0 is "Все", so a
        // register in FRSerialList at index k is entry k + 1.
        FRComboBox->addItems(TReportParams::FRListEntries(FRSerialList, pre));
        FRComboBox->setCurrentIndex(pre);
        // Connected after the first fill, so that filling does not run the handler.
        // UniqueConnection keeps a second call of ShowReportParams from connecting it twice.
        connect(FRComboBox, &QComboBox::currentIndexChanged, this, &TReportPrewievForm::FRComboBoxChange,
                Qt::UniqueConnection);
    }
    if (report.ChoiceSmena)
        FRComboBoxChange();
    if (report.ChoiceFSRARID) {
        FSRARIDEdit->clear();
        try {
            // The stored UTMs; no tables are made for a look at the list.
            TDBEGAISDataModule egais;
            egais.ConnectDB(false);
            TUTMListEntries utms;
            egais.UpdateUTMList(utms);
            for (const TUTMListEntry &u : utms)
                if (!u.Demo && !u.Name.isEmpty())
                    FSRARIDEdit->addItem(u.Name);
        } catch (const std::exception &e) {
            // Without the list the id is still typed by hand.
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("ReportParams"));
        }
        // Comes after the fill, because the first item added to an empty box becomes current and
        // would put its own text into the edit field.
        FSRARIDEdit->setEditText(Options->FSRARID());
    }
    MainTabControlChange();
}

// Proposes a shift number for the register chosen. The three cases are a certain register, no list
// at all and the entry "Все"; without a database module the number stays as it is.
void TReportPrewievForm::FRComboBoxChange()
{
    const int i = FRComboBox->currentIndex();
    // Entry 0 is not a register, hence the shift by one: with two registers, entry 2 reads
    // FRSerialList[1].
    if (DBKassaDataModule && i > 0 && i <= int(FRSerialList.size()))
        SmenaSpinBox->setValue(DBKassaDataModule->GetLastSmenaNum(FRSerialList[size_t(i - 1)]));
    else if (DBKassaDataModule && FRComboBox->count() == 0)
        SmenaSpinBox->setValue(DBKassaDataModule->GetLastSmenaNum(TFRSerial{Options->FRSerialNumber(), Options->FNSerialNumber()}));
    else if (DBKassaDataModule && i == 0 && SmenaSpinBox->value() == 0)
        // "Все" keeps a shift already chosen; with none yet (shift 0 has no
        // receipts) it takes the last shift over every register.
        SmenaSpinBox->setValue(DBKassaDataModule->GetLastSmenaNum(TFRSerial{}));
}

// Reads all the editors, those of hidden rows too, so the parameters always hold some value for
// each of them.
void TReportPrewievForm::OKButtonClick()
{
    TReportParams p;
    p.Smena = SmenaSpinBox->value();
    p.FromDate = FromDateEdit->date();
    p.ToDate = ToDateEdit->date();
    p.FSRARID = FSRARIDEdit->currentText();
    p.ProductCod = m_productCod;
    // A code of zero means no group was picked, and GroupTree then stays as TReportParams creates
    // it.
    if (m_groupCod > 0 && DBKassaDataModule)
        p.GroupTree = DBKassaDataModule->GetGroupTree(m_groupCod);
    // Entry 0 or an empty box leaves FRSerial at its default.
    const int i = FRComboBox->currentIndex();
    if (i > 0 && i <= int(FRSerialList.size()))
        p.FRSerial = FRSerialList[size_t(i - 1)];
    // Must come before ShowReport, since Prepare works on what the module holds. The preview page
    // is made current first as well, because the zoom is taken from its viewport.
    p.Apply(m_module);
    MainTabControl->setCurrentWidget(PreviewTabItem);
    MainTabControlChange();
    ShowReport();
}

// Prepares the report again from the module's present state and redraws the pages. On an error
// m_prepared is emptied, so pages from an earlier run are not left to be printed or saved as if
// they were current.
void TReportPrewievForm::ShowReport()
{
    try {
        m_prepared = m_module.Prepare();
    } catch (const std::exception &e) {
        m_prepared = TPreparedReport();
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
    showPages();
}

void TReportPrewievForm::showPages()
{
    // takeAt hands over the layout item but does not delete the widget in it, so both are deleted
    // here.
    while (QLayoutItem *item = m_pagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Tested after the old pages are removed, so a failed report leaves an empty preview.
    if (!m_prepared.reportTemplate)
        return;
    // Zoom to the page width.
    const double width = std::max(200, PreviewTabItem->viewport()->width() - 40);
    // A viewport of 840 pixels leaves 800 for the page: about 97 dpi for a 210 mm page and 68 dpi
    // for one of 297 mm. The cap of 200 dpi limits the size of the page images, and the floor of
    // 200 pixels keeps the resolution above zero in a tiny window.
    const double dpi = std::min(200.0, width / (m_prepared.pageWidth() / 25.4));
    for (int i = 0; i < int(m_prepared.pages.size()); ++i) {
        auto *page = new QLabel;
        page->setPixmap(QPixmap::fromImage(TReportRender::PageImage(m_prepared, i, dpi)));
        page->setStyleSheet(QStringLiteral("background: white; border: 1px solid #a0a0a0;"));
        m_pagesLayout->addWidget(page);
    }
}

// Redraws the prepared pages at the new zoom without reading the data again. On the parameter page
// nothing is drawn; ShowReport does it after the switch back.
void TReportPrewievForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    if (m_prepared.reportTemplate && !OnParamsPage())
        showPages();
}

// Prints m_prepared as it was last laid out, including a paper size chosen in this window. A
// missing default printer and a failed print each give a message.
void TReportPrewievForm::PrintButtonClick()
{
    if (!m_prepared.reportTemplate)
        return;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        UserInteraction(this).Message(QStringLiteral("Принтер по умолчанию не найден"));
        return;
    }
    QPrinter printer;   // "По умолчанию": the system default printer
    // The origin becomes the corner of the paper and not of the printer's printable area, because
    // the template carries its own margins.
    printer.setFullPage(true);
    printer.setDocName(m_prepared.reportTemplate->name);
    if (!TReportRender::Render(m_prepared, printer))
        UserInteraction(this).Message(QStringLiteral("Не удалось напечатать отчет на принтере %1").arg(printer.printerName()));
}

// Turns what the user typed into an absolute path with the right extension. With folder
// /home/u/out and suffix "pdf", "my:report" gives /home/u/out/my_report.pdf and "sub/a" gives
// /home/u/out/sub/a.pdf. It does not look at the disk to see whether the folder exists; Save does
// that.
QString TReportPrewievForm::SavePath(const QString &typed, const QString &folder, const QString &suffix)
{
    QString text = typed.trimmed();
    // mid(1) drops the tilde and keeps the slash, so "~/a" becomes the home folder followed by
    // "/a".
    if (text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);
    // A bare name goes into the folder proposed; a folder typed with it is
    // read from there too, never from the program's working folder.
    const QFileInfo typedPath(QDir(folder).absoluteFilePath(text));
    // Without a slash the folder is taken as proposed, whatever the name: for ".." the folder
    // stays, the dots are stripped below and the file gets the default name.
    const QString dir = text.contains(QLatin1Char('/')) ? typedPath.absolutePath() : QDir(folder).absolutePath();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // Only the last part of the path is cleaned; folder names are kept as typed.
    QString name = typedPath.fileName();
    name.replace(unsafe, QStringLiteral("_"));
    // No hidden file and no name of dots alone.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    // Runs before the extension is added, so "a." becomes "a.pdf" and not "a..pdf".
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Отчет");
    // An extension already there is kept in any letter case, so "a.PDF" is unchanged. Another one
    // is not replaced: "sales 1.2" has the suffix "2" and becomes "sales 1.2.pdf".
    if (QFileInfo(name).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        name += QLatin1Char('.') + suffix;
    // Also resolves ".." inside the typed folder and the double slash that appears when the folder
    // is the root.
    return QDir::cleanPath(dir + QLatin1Char('/') + name);
}

void TReportPrewievForm::PrintPreviewButtonClick()
{
    if (!m_prepared.reportTemplate)
        return;
    struct Paper {
        const char *caption;
        double width, height;
    };
    // Sizes are in millimetres, width first, so a landscape entry is the portrait one with the
    // numbers swapped. The menu is built in this order, and the index chosen is used directly.
    static const Paper papers[] = {{"A4, книжная", 210, 297}, {"A4, альбомная", 297, 210},
                                   {"A5, книжная", 148, 210}, {"A5, альбомная", 210, 148},
                                   {"A3, книжная", 297, 420}, {"A3, альбомная", 420, 297}};
    QStringList items;
    for (const Paper &p : papers)
        items << QString::fromUtf8(p.caption);
    const int chosen = UserInteraction(this).Choice(QStringLiteral("Параметры страницы"), items);
    // An index outside the list means nothing was chosen, and the page stays as it is.
    if (chosen < 0 || chosen >= int(std::size(papers)))
        return;
    // Laid out again on the paper chosen: the preview, the print and the
    // exports of this window follow it.
    m_module.SetPageSize(papers[chosen].width, papers[chosen].height);
    ShowReport();
}

// Proposes a path, lets the user edit it and exports m_prepared there. Returns true only when the
// export succeeded; a cancelled or blank entry returns false with no message.
bool TReportPrewievForm::Save(TReportExport::Format format)
{
    if (!m_prepared.reportTemplate)
        return false;
    const QString folder = SaveFolder.isEmpty() ? QDir::homePath() : SaveFolder;
    const QString suffix = TReportExport::Extension(format);
    // The template's name is a name, not a path.
    QString base = m_prepared.reportTemplate->name;
    // A slash in the template's name would otherwise make SavePath take its first part for a
    // folder.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString name = SavePath(base, folder, suffix);
    const auto file = UserInteraction(this).InputWords(QStringLiteral("Сохранить отчет в файл"), name);
    if (!file || file->trimmed().isEmpty())
        return false;
    try {
        // The answer goes through SavePath again because the user may have changed it. A proposal
        // left as it was comes back the same, being absolute and already carrying its extension.
        const QString path = SavePath(*file, folder, suffix);
        // The folder is not created; a wrong one is reported by name before the export starts.
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
            UserInteraction(this).Message(QStringLiteral("Папка %1 не найдена").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
            return false;
        }
        if (!TReportExport::SaveToFile(m_prepared, format, path))
            return false;
        UserInteraction(this).Message(QStringLiteral("Отчет сохранен в файл %1").arg(QDir::toNativeSeparators(path)));
        return true;
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
        return false;
    }
}

// Handles the keys of the page in view. Setting Key to 0 and clearing KeyChar marks a key as used;
// keys not handled here go on to the base form with their values intact.
void TReportPrewievForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (OnParamsPage()) {
        if (Key == vk::Return) {
            Key = 0, KeyChar = QChar();
            OKButtonClick();
            return;
        }
        if (Key == vk::Left || Key == vk::Right) {
            // Left and Right step the shift by one, and the spin box stops them at 0 and 99999.
            SmenaSpinBox->setValue(SmenaSpinBox->value() + (Key == vk::Right ? 1 : -1));
            Key = 0, KeyChar = QChar();
            return;
        }
    } else {
        const int f = Key;
        // These keys work on the preview page alone, where their buttons are visible.
        if (f == 120 || f == 113 || f == 114 || f == 115) {   // F9, F2, F3, F4
            Key = 0, KeyChar = QChar();
            if (f == 120) PrintButtonClick();
            else Save(f == 113 ? TReportExport::PDF : f == 114 ? TReportExport::CSV : TReportExport::HTML);
            return;
        }
    }
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
}
