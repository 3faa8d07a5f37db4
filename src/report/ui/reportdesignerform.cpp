/*
 * Edits a template as text beside a picture of its first page. Each change restarts a short timer,
 * and when it runs out the text is loaded into the data module, prepared and drawn. The form and
 * the module share the loaded report: saving writes what the module holds, so the text is loaded
 * again before each save.
 */
#include "report/ui/reportdesignerform.h"

#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "report/reportrender.h"
#include "core/ui/touchfont.h"
#include "core/userinteraction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The text object is 190 mm wide: the default page of 210 mm less the two default margins of 10
// mm.
const char *const kNewTemplate = "[Report]\nName=Новый отчет\n\n[Band Title]\nHeight=10\nText=0 0 190 8 | bold center | [KassaName]\n";

// Inserted between square brackets as they stand here; the 0 and the empty brackets are
// placeholders for the user to fill in.
const char *const kFunctions[] = {"GETPAYTYPENAME(0)", "GETSNONAME(0)", "GETNALOGNAME(0)", "GETCHECKTYPENAME(0)",
                                  "SHOWVK()", "SUM()", "COUNT()", "Page", "TotalPages", "Date", "Time", "Line"};

} // namespace

// The module is kept by reference and must outlive the form.
TReportDesignerForm::TReportDesignerForm(TReportDataModule &module, QWidget *parent) : TBaseForm(parent), m_module(module)
{
    setObjectName(QStringLiteral("ReportDesignerForm"));
    HeaderLabel->setText(QStringLiteral("Дизайнер отчетов"));
    SaveButton = new QPushButton(QStringLiteral("Сохранить"));
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setProperty("role", QStringLiteral("ok"));
    AddToolBarButton(SaveButton);
    connect(SaveButton, &QPushButton::clicked, this, &TReportDesignerForm::SaveButtonClick);

    auto *split = new QSplitter(Qt::Horizontal, ClientArea());
    ClientLayout()->addWidget(split, 1);
    auto *left = new QWidget;
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    TemplateEdit = new QPlainTextEdit;
    TemplateEdit->setObjectName(QStringLiteral("TemplateEdit"));
    // Without wrapping, one row on the screen is one line of the template, so the line number in a
    // parse error can be counted off.
    TemplateEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(TextPointSize(TTextRole::Caption));
    TemplateEdit->setFont(mono);
    ll->addWidget(TemplateEdit, 3);
    ErrorLabel = new QLabel;
    ErrorLabel->setWordWrap(true);
    SetTextRole(ErrorLabel, TTextRole::Body);
    ll->addWidget(ErrorLabel);
    NamesList = new QListWidget;
    NamesList->setObjectName(QStringLiteral("NamesList"));
    SetTextRole(NamesList, TTextRole::Body);
    QScroller::grabGesture(NamesList->viewport(), QScroller::LeftMouseButtonGesture);
    ll->addWidget(NamesList, 1);
    split->addWidget(left);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignHCenter);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    PreviewLabel = new QLabel;
    PreviewLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(PreviewLabel);
    split->addWidget(scroll);
    split->setSizes({1, 1});

    // Set before textChanged is connected, so filling the editor does not start the timer; the
    // constructor draws the first preview itself.
    TemplateEdit->setPlainText(m_module.IsLoaded() ? m_module.ReportText() : QString::fromUtf8(kNewTemplate));
    fillNames();
    connect(NamesList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Goes in at the cursor and replaces a selection. The name comes from UserRole because the
        // visible text is indented. The insertion changes the text, so the preview follows.
        TemplateEdit->insertPlainText('[' + item->data(Qt::UserRole).toString() + ']');
    });
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, &TReportDesignerForm::UpdatePreview);
    // Every change starts the 400 ms again, so the report is prepared once after a pause in typing
    // and not at each key.
    connect(TemplateEdit, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    UpdatePreview();
}

void TReportDesignerForm::fillNames()
{
    NamesList->clear();
    for (const auto &v : m_module.Variables().Items()) {
        auto *item = new QListWidgetItem(v.category.isEmpty() ? v.name : QStringLiteral("    ") + v.name, NamesList);
        item->setData(Qt::UserRole, v.name);
        item->setSizeHint(QSize(0, TouchButtonHeight));
        // A variable without a category is shown as a heading: not indented, and without flags, so
        // it cannot be selected.
        if (v.category.isEmpty())
            item->setFlags(Qt::NoItemFlags);
    }
    auto *head = new QListWidgetItem(QStringLiteral(" Функции"), NamesList);
    head->setFlags(Qt::NoItemFlags);
    head->setSizeHint(QSize(0, TouchButtonHeight));
    for (const char *f : kFunctions) {
        auto *item = new QListWidgetItem(QStringLiteral("    ") + QString::fromLatin1(f), NamesList);
        item->setData(Qt::UserRole, QString::fromLatin1(f));
        item->setSizeHint(QSize(0, TouchButtonHeight));
    }
}

// Parse errors and errors from preparing the data both end in the label. The last good picture
// stays in place while the text is broken.
bool TReportDesignerForm::UpdatePreview()
{
    try {
        // Passes the current file name back in, so that loading edited text keeps the report tied
        // to its file.
        m_module.LoadReportText(TemplateEdit->toPlainText(), m_module.ReportFileName());
        const TPreparedReport r = m_module.Prepare();
        const double width = std::max(200, PreviewLabel->parentWidget()->width() - 20);
        // Fits the page to the width: 800 pixels for a 210 mm page (8.27 in) is about 97 dpi. The
        // cap of 150 dpi is reached at about 1240 pixels, and a narrow window still gets a page
        // 200 pixels wide.
        const double dpi = std::min(150.0, width / (r.pageWidth() / 25.4));
        PreviewLabel->setPixmap(QPixmap::fromImage(TReportRender::PageImage(r, 0, dpi)));
        ErrorLabel->setText(QString());
        return true;
    } catch (const std::exception &e) {
        ErrorLabel->setText(QString::fromUtf8(e.what()));
        return false;
    }
}

// Returns true only after SaveReport has finished without an exception. A cancelled or blank file
// name returns false with no message.
bool TReportDesignerForm::SaveButtonClick()
{
    if (m_module.ReportFileName().isEmpty()) {
        const auto name = UserInteraction(this).InputText(QStringLiteral("Имя файла отчета"),
                                                      TReportDataModule::ReportsFolder() + QStringLiteral("Новый.mvr"));
        if (!name || name->trimmed().isEmpty())
            return false;
        try {
            // Parses the text under the new name before anything is written, so a malformed
            // template is reported and not saved.
            m_module.LoadReportText(TemplateEdit->toPlainText(), name->trimmed());
        } catch (const std::exception &e) {
            UserInteraction(this).Message(QString::fromUtf8(e.what()));
            return false;
        }
    } else if (!UpdatePreview()) {
        // UpdatePreview has just loaded the editor's text without waiting for the timer, so the
        // save takes the latest typing. On failure it leaves the reason in ErrorLabel, which is
        // repeated here.
        UserInteraction(this).Message(ErrorLabel->text());
        return false;
    }
    try {
        m_module.SaveReport();
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
