/*
 * Drives the export screen: it gathers the period, shipper filter, region code and file name, then
 * runs the writer chosen by the radio buttons. FormShow loads the stored settings into the fields,
 * and the change handlers store edits back; m_showing keeps the first from triggering the second.
 * SaveToFileButtonClick turns year and quarter into FromDate and ToDate before params copies them
 * for the writer. Exceptions from the writers and the picker end as a log entry and a message. The
 * hooks onMessage, onSelectFile and Today replace the dialogs and the clock when set.
 */
#include "declarations/ui/declarantform.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "declarations/declarantcontragentswriter.h"
#include "declarations/declarant12writer.h"
#include "declarations/declaration12writer.h"
#include "declarations/declarationperiod.h"
#include "declarations/ui/egaiscontragentpicker.h"
#include "egais/egais.h"
#include "egais/egaiscontragent.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

TDeclarantForm *DeclarantForm = nullptr;

namespace {

const QString AllShippers = QStringLiteral("Все поставщики");

QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    return box;
}

// The minimum size applies both ways, so that even the "..." button stays big enough to touch.
QPushButton *touchButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    b->setMinimumWidth(TBaseForm::TouchButtonHeight);
    return b;
}

} // namespace

// Builds the page in code, top to bottom, and connects the signals last. Filling the combo boxes
// already selects their first items, so with earlier connections the handlers could store "2020"
// and index 0 over the saved settings.
TDeclarantForm::TDeclarantForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DeclarantForm"));
    setWindowTitle(QStringLiteral("Декларирование"));
    HeaderLabel->setText(QStringLiteral("Декларирование алкоголя"));

    MainTabControl = new QTabWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl);
    StringGrid1 = new QTableWidget(MainTabControl);
    MainTabControl->addTab(StringGrid1, QStringLiteral("Таблица 1"));
    MainTabControl->addTab(new QWidget(MainTabControl), QStringLiteral("Таблица 2"));

    ParamsListBox = new QScrollArea(MainTabControl);
    ParamsListBox->setObjectName(QStringLiteral("ParamsListBox"));
    ParamsListBox->setWidgetResizable(true);
    auto *page = new QWidget(ParamsListBox);
    auto *column = new QVBoxLayout(page);
    ParamsListBox->setWidget(page);
    MainTabControl->addTab(ParamsListBox, QStringLiteral("Выгрузка"));
    // The two table tabs are created but hidden; the export page is the one the user sees.
    MainTabControl->setTabVisible(0, false);
    MainTabControl->setTabVisible(1, false);
    MainTabControl->setCurrentWidget(ParamsListBox);

    auto *period = group(QStringLiteral("Период декларации"), page);
    auto *periodGrid = new QGridLayout(period);
    YearComboEdit = new QComboBox(period);
    // Editable, so years outside the list can be typed; TDeclarationPeriod checks the text on
    // export.
    YearComboEdit->setEditable(true);
    YearComboEdit->addItems({QStringLiteral("2020"), QStringLiteral("2021"), QStringLiteral("2022")});
    YearComboEdit->setMinimumHeight(TouchButtonHeight);
    PeriodComboBox = new QComboBox(period);
    PeriodComboBox->addItems({QStringLiteral("1 квартал"), QStringLiteral("2 квартал"), QStringLiteral("3 квартал"),
                              QStringLiteral("4 квартал")});
    PeriodComboBox->setMinimumHeight(TouchButtonHeight);
    periodGrid->addWidget(new QLabel(QStringLiteral("Год"), period), 0, 0);
    periodGrid->addWidget(YearComboEdit, 0, 1);
    periodGrid->addWidget(new QLabel(QStringLiteral("Период"), period), 0, 2);
    periodGrid->addWidget(PeriodComboBox, 0, 3);
    periodGrid->setColumnStretch(1, 1);
    periodGrid->setColumnStretch(3, 1);
    column->addWidget(period);

    auto *shipper = group(QStringLiteral("Фильтр по поставщику"), page);
    auto *shipperRow = new QHBoxLayout(shipper);
    ShipperNameLabel = new QLabel(shipper);
    ShipperNameLabel->setObjectName(QStringLiteral("ShipperNameLabel"));
    ShipperNameLabel->setWordWrap(true);
    ContragentChoiseButton = touchButton(QStringLiteral("Выбрать"), shipper);
    ClearShipperButton = touchButton(QStringLiteral("Очистить"), shipper);
    shipperRow->addWidget(ShipperNameLabel, 1);
    shipperRow->addWidget(ContragentChoiseButton);
    shipperRow->addWidget(ClearShipperButton);
    column->addWidget(shipper);

    auto *region = group(QStringLiteral("Код региона организации"), page);
    auto *regionRow = new QHBoxLayout(region);
    RegionCodeEdit = new QLineEdit(region);
    RegionCodeEdit->setObjectName(QStringLiteral("RegionCodeEdit"));
    RegionCodeEdit->setMinimumHeight(TouchButtonHeight);
    RegionCodeEdit->setMaximumWidth(120);
    RegionCodeEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    // The input hint merely suggests a digit keyboard; the validator is what limits the text to at
    // most two digits.
    RegionCodeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), RegionCodeEdit));
    RegionSourceLabel = new QLabel(region);
    RegionSourceLabel->setObjectName(QStringLiteral("RegionSourceLabel"));
    RegionSourceLabel->setWordWrap(true);
    regionRow->addWidget(RegionCodeEdit);
    regionRow->addWidget(RegionSourceLabel, 1);
    column->addWidget(region);

    auto *kind = group(QStringLiteral("Тип выгрузки"), page);
    auto *kindGrid = new QGridLayout(kind);
    SpravRadioButton = new QRadioButton(QStringLiteral("Справочники для Декларант Алко"), kind);
    Form12RadioButton = new QRadioButton(QStringLiteral("Форма 12 для Декларант Алко"), kind);
    DEclarationRadioButton = new QRadioButton(QStringLiteral("Декларация. Форма 12"), kind);
    Form11RadioButton = new QRadioButton(QStringLiteral("Форма 11 для Декларант Алко"), kind);
    int cell = 0;
    for (QRadioButton *r : {SpravRadioButton, Form12RadioButton, DEclarationRadioButton, Form11RadioButton}) {
        r->setMinimumHeight(TouchButtonHeight);
        // Fills two columns row by row: cell 3 lands in row 1, column 1.
        kindGrid->addWidget(r, cell / 2, cell % 2);
        ++cell;
    }
    SpravRadioButton->setChecked(true);
    column->addWidget(kind);

    auto *file = group(QStringLiteral("Имя файла выгрузки"), page);
    auto *fileRow = new QHBoxLayout(file);
    FileNameEdit = new QLineEdit(file);
    FileNameEdit->setMinimumHeight(TouchButtonHeight);
    ChoiceFileButton = touchButton(QStringLiteral("..."), file);
    fileRow->addWidget(FileNameEdit, 1);
    fileRow->addWidget(ChoiceFileButton);
    column->addWidget(file);

    SaveToFileButton = touchButton(QStringLiteral("Выгрузить в файл xml"), page);
    column->addWidget(SaveToFileButton);
    column->addStretch(1);

    // VKButton has no action here.
    ShiperCod = 0;
    ShipperNameLabel->setText(AllShippers);
    // Its database connection opens with the first query, never a UTM exchange.
    EGAIS = std::make_unique<TEGAIS>();

    connect(YearComboEdit, &QComboBox::editTextChanged, this, [this] { YearComboEditChange(); });
    connect(PeriodComboBox, &QComboBox::currentIndexChanged, this, [this] { PeriodComboBoxChange(); });
    connect(FileNameEdit, &QLineEdit::textChanged, this, [this] { FileNameEditChange(); });
    connect(RegionCodeEdit, &QLineEdit::textChanged, this, [this] { RegionCodeEditChange(); });
    connect(ChoiceFileButton, &QPushButton::clicked, this, [this] { ChoiceFileButtonClick(); });
    connect(ContragentChoiseButton, &QPushButton::clicked, this, [this] { ContragentChoiseButtonClick(); });
    connect(ClearShipperButton, &QPushButton::clicked, this, [this] { ClearShipperButtonClick(); });
    connect(SaveToFileButton, &QPushButton::clicked, this, [this] { SaveToFileButtonClick(); });
}

TDeclarantForm::~TDeclarantForm()
{
    // The global may point to another instance, so it is cleared just when it points to this one.
    if (DeclarantForm == this)
        DeclarantForm = nullptr;
}

void TDeclarantForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // Stored settings are loaded just when the program itself shows the form. A spontaneous event
    // comes from the window system, as when a minimised window is restored.
    if (!event->spontaneous())
        FormShow();
}

// The flag must be up before the first setText, or the fields would write themselves back to the
// settings while being filled. The shipper filter is not reloaded here, so it stays as chosen
// while the form lives.
void TDeclarantForm::FormShow()
{
    m_showing = true;
    FileNameEdit->setText(Options->DeclarantFileName());
    YearComboEdit->setEditText(Options->DeclarantYear());
    // A stored index outside the list would leave the quarter unset.
    PeriodComboBox->setCurrentIndex(TDeclarationPeriod::Clamp(Options->DeclarantPeriod()));
    ShowRegionCode();
    m_showing = false;
}

// The code from the reference wins and locks the field; otherwise the stored code is shown for
// editing. This mirrors the order in TDeclaration12Writer::LoadDeclarant, so both must change
// together.
void TDeclarantForm::ShowRegionCode()
{
    QString own;
    try {
        own = TDeclaration12Writer::OwnRegionCode(EGAIS->DBDataModule());
    } catch (const std::exception &e) {
        // The reference cannot be read: the typed code is what the export gets.
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("ERROR"));
    }
    // Set before the text changes: RegionCodeEditChange ignores a read-only field, so a code from
    // the reference does not overwrite the stored one.
    RegionCodeEdit->setReadOnly(!own.isEmpty());
    if (!own.isEmpty()) {
        RegionCodeEdit->setText(own);
        RegionSourceLabel->setText(QStringLiteral("Из справочника ЕГАИС (своя организация)"));
    } else {
        RegionCodeEdit->setText(Options->DeclarantRegionCode());
        RegionSourceLabel->setText(
            QStringLiteral("В справочнике ЕГАИС нет кода региона своей организации: введите его (две цифры)"));
    }
}

void TDeclarantForm::RegionCodeEditChange()
{
    if (!m_showing && !RegionCodeEdit->isReadOnly())
        Options->SetDeclarantRegionCode(RegionCodeEdit->text().trimmed());
}

// Stores the text as it is being typed, so half-typed years are saved too; the check waits until
// export.
void TDeclarantForm::YearComboEditChange()
{
    if (!m_showing)
        Options->SetDeclarantYear(YearComboEdit->currentText());
}

void TDeclarantForm::PeriodComboBoxChange()
{
    if (!m_showing)
        Options->SetDeclarantPeriod(PeriodComboBox->currentIndex());
}

void TDeclarantForm::FileNameEditChange()
{
    if (!m_showing)
        Options->SetDeclarantFileName(FileNameEdit->text());
}

// Escape and the hardware back button close the form. Both key arguments are references and are
// cleared, so the caller no longer sees the key; other keys go to the base form.
void TDeclarantForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        close();
        return;
    }
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
}

void TDeclarantForm::message(const QString &text)
{
    if (onMessage)
        onMessage(text);
    else
        ShowMessageDialog(text, this);
}

void TDeclarantForm::ChoiceFileButtonClick()
{
    // name goes in as the current file and comes back as the chosen one; putting it in the field
    // also stores it through FileNameEditChange.
    QString name = FileNameEdit->text();
    const QString &filter = FileFilter::Xml;
    const bool chosen = onSelectFile ? onSelectFile(true, name, filter) : SelectFile(true, name, filter, this);
    if (chosen)
        FileNameEdit->setText(name);
}

// Label and ShiperCod change together, after a successful choice. A cancelled dialog or a
// contractor without ClientRegId leaves the former filter in place.
void TDeclarantForm::ContragentChoiseButtonClick()
{
    try {
        std::unique_ptr<IEGAISContragentPicker> picker;
        // The maker may be unset or may return null; both end in the same message.
        if (EGAISContragentPickerMaker())
            picker = EGAISContragentPickerMaker()(this, *EGAIS);
        if (!picker) {
            message(QStringLiteral("Справочник организаций ЕГАИС недоступен"));
            return;
        }
        TEGAISContragent contragent;
        if (!picker->GetContragent(contragent) || contragent.ClientRegId.isEmpty())
            return;
        ShipperNameLabel->setText(contragent.Name() + u' ' + contragent.INN + u'/' + contragent.KPP);
        ShiperCod = contragent.Cod;
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("ERROR"));
        message(QStringLiteral("Ошибка выбора поставщика: ") + text);
    }
}

void TDeclarantForm::ClearShipperButtonClick()
{
    // 0 is the value that TDeclarationQueries::Turnover reads as no filter.
    ShiperCod = 0;
    ShipperNameLabel->setText(AllShippers);
}

// FromDate and ToDate are not worked out here: they hold what SaveToFileButtonClick last set, so
// it has to set them before an export method calls params.
TDeclarationExportParams TDeclarantForm::params() const
{
    TDeclarationExportParams p;
    p.FromDate = FromDate;
    p.ToDate = ToDate;
    p.ShiperCod = ShiperCod;
    p.YearText = YearComboEdit->currentText();
    p.Period = PeriodComboBox->currentIndex();
    p.FileName = FileNameEdit->text();
    p.Today = Today ? Today() : QDate::currentDate();
    return p;
}

// The writer keeps its own copy of the params, so the temporary passed in may end with this
// statement.
void TDeclarantForm::ExportContragents()
{
    TDeclarantContragentsWriter(EGAIS->DBDataModule(), params()).Execute();
}

void TDeclarantForm::ExportDeclaration()
{
    TDeclaration12Writer(EGAIS->DBDataModule(), params()).Execute();
}

void TDeclarantForm::ExportDeclarant12()
{
    TDeclarant12Writer(EGAIS->DBDataModule(), params()).Execute();
}

// Year "2021" with quarter index 1 gives 1 April up to 1 July 2021, and the writer for the checked
// button then runs with those dates. Success is reported only when that writer returned without an
// exception.
void TDeclarantForm::SaveToFileButtonClick()
{
    try {
        // Stands before the writers, so a bad year is reported before one of them touches the
        // database or the file.
        const TDeclarationPeriod period(YearComboEdit->currentText(), PeriodComboBox->currentIndex());
        FromDate = period.FromDate;
        ToDate = period.ToDate;
        if (SpravRadioButton->isChecked()) {
            ExportContragents();
        } else if (DEclarationRadioButton->isChecked()) {
            ExportDeclaration();
        } else if (Form11RadioButton->isChecked()) {
            message(QStringLiteral("Выгрузка по форме 11 еще не реализована"));
            // Leaves at once, since nothing was written and the success message must not appear.
            return;
        } else if (Form12RadioButton->isChecked()) {
            ExportDeclarant12();
        }
    } catch (const std::exception &e) {
        // The user must know the filing was not written.
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("ERROR"));
        message(QStringLiteral("Ошибка выгрузки: ") + text);
        return;
    }
    message(QStringLiteral("Выгрузка выполнена в файл ") + FileNameEdit->text());
}
