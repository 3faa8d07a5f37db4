/*
 * Edits the register's scales on one tab and a changing number of label-printing scales on
 * another. LoadOptions fills the first tab on each call but builds the label pages only once;
 * afterwards LabelScalesTabControlChange adds and removes them and stores the new count at once.
 * SaveOptions validates the fields and pages before writing, then saves the register's scales and
 * lets each page save itself. The connection test saves first and then reads a weight through
 * MakeScales. Tab bar, page stack and LabelScalesOptionsFramesList must keep the same order, since
 * one index addresses all three.
 */
#include "fiscal/ui/scalesoptionsframe.h"

#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "fiscal/scales.h"
#include "fiscal/ui/labelscalesoptionsframe.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Replaceable factory that fills the pointer it is given; leaving it empty means there is no
// driver for the chosen type.
std::function<void(std::unique_ptr<TScales> &)> TScalesOptionsFrame::MakeScales = [](std::unique_ptr<TScales> &s) {
    CreateScales(s);
};

TScalesOptionsFrame::TScalesOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("ScalesOptionsFrame"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ScalesTabControl = new QTabWidget(this);
    ScalesTabControl->setObjectName(QStringLiteral("ScalesTabControl"));
    outer->addWidget(ScalesTabControl);

    auto *first = new QWidget;
    TSettingsRows r(first);
    // The row index is stored as ScalesType, and ScalesTypeComboBoxChange tests for index 3, so
    // reordering these entries would change the meaning of saved settings.
    ScalesTypeComboBox = r.Combo("ScalesTypeComboBox", QStringLiteral("Для подключения использовать драйвер"),
                                 {QStringLiteral("Штрих-М"), QStringLiteral("АТОЛ:Драйвер электронных весов (платный)"),
                                  QStringLiteral("CAS AD,AP,DB,EM,ER,EMR"), QStringLiteral("МАССА-К. Серия R"),
                                  QStringLiteral("Aurora"), QStringLiteral("ШТРИХ-ПРИНТ"),
                                  QStringLiteral("МАССА-К. Протокол 100")});
    // Index 0 selects the COM port row and 1 the address row; the index is also the stored
    // connection type.
    ScalesConnectTypeComboBox = r.Combo("ScalesConnectTypeComboBox", QStringLiteral("Интерфейс подключения"),
                                        {QStringLiteral("COM-порт"), QStringLiteral("Ethernet")});
    ScalesComPortComboEdit = r.ComboEdit("ScalesComPortComboEdit", QStringLiteral("Номер COM-порта весов"),
                                         TSettingsRows::Numbers(1, 19));
    ScalesAdresEdit = r.Edit("ScalesAdresEdit", QStringLiteral("Адрес"));
    ScalesDividerEdit = r.Edit("ScalesDividerEdit",
                               QStringLiteral("Делитель веса (если весы передают вес в граммах, установите 1000)"));
    TestDriverButton = r.Button("TestDriverButton", QStringLiteral("Проверка соединения"));
    AdditionalHeader = r.Header(QStringLiteral("Дополнительные возможности"), "AdditionalHeader");
    UseFoodScanerSwitch = r.Switch("UseFoodScanerSwitch", QStringLiteral("Использовать CashAssistant"));
    CashAssistantAdresLabel = r.Link("CashAssistantAdresLabel", QStringLiteral("Сайт CashAssistant"),
                                     QStringLiteral("CashAssistantSite"));
    FoodSacnerAdresEdit = r.Edit("FoodSacnerAdresEdit", QStringLiteral("    Адрес сервера CashAssistant"));
    r.Stretch();
    // Recognition is switched on in the settings by whoever installs the
    // camera: the page offers neither its header, its switch and link, nor
    // the server's address behind them.
    AdditionalHeader->hide();
    SetRowVisible(UseFoodScanerSwitch, false);
    SetRowVisible(CashAssistantAdresLabel, false);
    ScalesTabControl->addTab(first, QStringLiteral("Весы прикассовые"));

    auto *second = new QWidget;
    auto *v = new QVBoxLayout(second);
    // A bare tab bar with a separate page stack, because the add and delete tabs act as buttons
    // and have no page of their own.
    LabelScalesTabControl = new QTabBar(second);
    LabelScalesTabControl->setObjectName(QStringLiteral("LabelScalesTabControl"));
    LabelScalesTabControl->setExpanding(false);
    LabelScalesPages = new QStackedWidget(second);
    v->addWidget(LabelScalesTabControl);
    v->addWidget(LabelScalesPages, 1);
    ScalesTabControl->addTab(second, QStringLiteral("Весы с печатью этикеток"));

    connect(ScalesTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { ScalesTypeComboBoxChange(); });
    connect(ScalesConnectTypeComboBox, &QComboBox::currentIndexChanged, this,
            [this] { ScalesConnectTypeComboBoxChange(); });
    connect(UseFoodScanerSwitch, &QCheckBox::toggled, this, [this] { UseFoodScanerSwitchSwitch(); });
    connect(TestDriverButton, &QPushButton::clicked, this, [this] { TestDriverButtonClick(); });
    connect(LabelScalesTabControl, &QTabBar::currentChanged, this, [this] { LabelScalesTabControlChange(); });
}

TScalesOptionsFrame::~TScalesOptionsFrame() = default;

void TScalesOptionsFrame::addLabelScalesTab(TLabelScalesOptionsFrame *frame, int at)
{
    // Page and tab go in at the same index. The tab data holds the scales number, 0 or more, which
    // tells it from the negative values of the add and delete tabs; number 0 is shown to the user
    // as 1. Callers block the tab bar's signals, since an insertion can change the current tab.
    LabelScalesPages->insertWidget(at, frame);
    LabelScalesTabControl->insertTab(at, QStringLiteral("Весы № ") + QString::number(frame->ScalesNumber + 1));
    LabelScalesTabControl->setTabData(at, frame->ScalesNumber);
}

void TScalesOptionsFrame::LoadOptions()
{
    UseFoodScanerSwitch->setChecked(Options->UseFoodScaner());
    FoodSacnerAdresEdit->setText(Options->FoodScanerAdres());
    // Called directly because setChecked emits toggled only when the state changes.
    UseFoodScanerSwitchSwitch();
    TScalesParams p;
    Options->LoadScalesParams(p);
    SelectIndex(ScalesTypeComboBox, p.ScalesType);
    ScalesComPortComboEdit->setCurrentText(QString::number(p.ScalesComPort));
    SelectIndex(ScalesConnectTypeComboBox, p.ScalesConnectionType);
    ScalesAdresEdit->setText(p.ScalesAdres);
    // QString::number writes a '.' whatever the locale, which is the form dividerValue reads back:
    // 1000 becomes "1000" and 0.5 becomes "0.5".
    ScalesDividerEdit->setText(QString::number(p.ScalesDivider, 'g', 10));
    // Arranges the rows even if no index changed. For a type other than 3 it also puts the
    // connection back to 0, whatever was stored.
    ScalesTypeComboBoxChange();
    // An existing list marks the tabs as built, so a second load neither duplicates the pages nor
    // replaces what was typed in them.
    if (!LabelScalesOptionsFramesList) {
        // The first tab added becomes current and would otherwise start the handler while the tabs
        // are half built.
        const QSignalBlocker block(LabelScalesTabControl);
        LabelScalesOptionsFramesList = std::make_unique<std::vector<TLabelScalesOptionsFrame *>>();
        const int count = Options->LabelScalesCount();
        for (int i = 0; i < count; ++i) {
            // Created without a parent; the page stack takes ownership on insertion, and the list
            // only refers to the pages.
            auto *f = new TLabelScalesOptionsFrame;
            f->ScalesNumber = i;
            LabelScalesOptionsFramesList->push_back(f);
            f->LoadOptions();
            addLabelScalesTab(f, i);
        }
        LabelScalesTabControl->addTab(QStringLiteral("Добавить"));
        // Negative data marks the two action tabs: -1 adds a scales, -2 deletes the last one.
        LabelScalesTabControl->setTabData(LabelScalesTabControl->count() - 1, -1);
        LabelScalesTabControl->addTab(QStringLiteral("Удалить"));
        LabelScalesTabControl->setTabData(LabelScalesTabControl->count() - 1, -2);
        LabelScalesTabControl->setCurrentIndex(0);
        LabelScalesPages->setCurrentIndex(0);
    }
}

void TScalesOptionsFrame::ScalesTypeComboBoxChange()
{
    const bool massaR = ScalesTypeComboBox->currentIndex() == 3;
    SetRowVisible(ScalesConnectTypeComboBox, massaR);
    // Other types have no choice of interface, so they are forced to the COM port; otherwise an
    // Ethernet choice left from type 3 would show the address row.
    if (!massaR)
        ScalesConnectTypeComboBox->setCurrentIndex(0);
    // Repeated explicitly, as setCurrentIndex emits nothing when the index was already 0.
    ScalesConnectTypeComboBoxChange();
}

void TScalesOptionsFrame::ScalesConnectTypeComboBoxChange()
{
    const int c = ScalesConnectTypeComboBox->currentIndex();
    // With no selection the index is -1 and both rows are hidden.
    SetRowVisible(ScalesComPortComboEdit, c == 0);
    SetRowVisible(ScalesAdresEdit, c == 1);
}

void TScalesOptionsFrame::UseFoodScanerSwitchSwitch()
{
    // A ticked box is not enough: while the switch's own row is hidden, as the constructor leaves
    // it, the address stays hidden too.
    SetRowVisible(FoodSacnerAdresEdit, UseFoodScanerSwitch->isChecked() && RowShown(UseFoodScanerSwitch));
}

void TScalesOptionsFrame::LabelScalesTabControlChange()
{
    // The branches below move the current tab themselves and would otherwise re-enter this
    // handler.
    const QSignalBlocker block(LabelScalesTabControl);
    // The list must exist here. It does, because the bar has no tabs until LoadOptions creates it.
    auto &list = *LabelScalesOptionsFramesList;
    const int index = LabelScalesTabControl->currentIndex();
    const int tag = LabelScalesTabControl->tabData(index).toInt();
    // With two pages stored, the count becomes 3, the new page gets number 2 and goes in at index
    // 2, pushing the add tab to 3 and the delete tab to 4. The count is stored immediately, not on
    // SaveOptions.
    if (tag == -1) {
        const int count = Options->LabelScalesCount() + 1;
        Options->SetLabelScalesCount(count);
        auto *f = new TLabelScalesOptionsFrame;
        // The number must be set before LoadOptions, which loads the settings of that scales.
        f->ScalesNumber = count - 1;
        f->LoadOptions();
        const int at = int(list.size());
        addLabelScalesTab(f, at);
        list.push_back(f);
        LabelScalesTabControl->setCurrentIndex(at);
        LabelScalesPages->setCurrentIndex(at);
    } else if (tag == -2) {
        // At least one page is kept. With three, the count drops to 2, the last page leaves the
        // list, the tab at index 2 is removed and index 1 becomes current.
        if (list.size() >= 2) {
            Options->SetLabelScalesCount(Options->LabelScalesCount() - 1);
            TLabelScalesOptionsFrame *last = list.back();
            list.pop_back();
            const int at = int(list.size());
            LabelScalesTabControl->removeTab(at);
            // QStackedWidget only lets go of a removed page without deleting it, hence the
            // explicit delete.
            LabelScalesPages->removeWidget(last);
            delete last;
            LabelScalesTabControl->setCurrentIndex(at - 1);
            LabelScalesPages->setCurrentIndex(at - 1);
        } else {
            // Nothing to delete: returns to the first tab so that the delete tab does not stay
            // selected and can be clicked again.
            LabelScalesTabControl->setCurrentIndex(0);
            LabelScalesPages->setCurrentIndex(0);
        }
    } else {
        LabelScalesPages->setCurrentIndex(index);
    }
}

double TScalesOptionsFrame::dividerValue() const
{
    bool ok = false;
    const double d = ScalesDividerEdit->text().trimmed().toDouble(&ok);   // '.' only, as stored
    if (!ok)
        throw TBadSettingValue(RowLabel(ScalesDividerEdit), ScalesDividerEdit);
    return d;
}

void TScalesOptionsFrame::ValidateOptions() const
{
    StrictInt(ScalesComPortComboEdit);
    // Called only for its exception; SaveOptions reads the value again.
    dividerValue();
    // The list is empty until LoadOptions has run, and then there are no pages to check.
    if (LabelScalesOptionsFramesList)
        for (const TLabelScalesOptionsFrame *f : *LabelScalesOptionsFramesList)
            f->ValidateOptions();
}

void TScalesOptionsFrame::SaveOptions()
{
    ValidateOptions();   // nothing of the frame is written when a field is bad
    TScalesParams p;
    // Loaded first so that parameters without a field here keep their stored values.
    Options->LoadScalesParams(p);
    // An empty selection, -1, is saved as the first type.
    p.ScalesType = std::max(0, ScalesTypeComboBox->currentIndex());
    p.ScalesComPort = StrictInt(ScalesComPortComboEdit);
    p.ScalesConnectionType = std::max(0, ScalesConnectTypeComboBox->currentIndex());
    p.ScalesAdres = ScalesAdresEdit->text();
    p.ScalesDivider = dividerValue();
    Options->SetUseFoodScaner(UseFoodScanerSwitch->isChecked());
    Options->SetFoodScanerAdres(FoodSacnerAdresEdit->text());
    Options->SaveScalesParams(p);
    if (LabelScalesOptionsFramesList)
        for (TLabelScalesOptionsFrame *f : *LabelScalesOptionsFramesList)
            f->SaveOptions();
}

void TScalesOptionsFrame::TestDriverButtonClick()
{
    std::unique_ptr<TScales> scales;
    try {
        // The factory receives no settings, only the pointer to fill, so the fields are saved
        // before it runs. They therefore stay saved even when the connection then fails.
        SaveOptions();
        if (MakeScales)
            MakeScales(scales);
        // A missing driver is thrown so that it reaches the user through the same failure message
        // as a connection error.
        if (!scales)
            throw std::runtime_error("Нет драйвера для выбранного типа весов");
        scales->Connect();
        scales->ReadWeight();
        // Disconnects before the message, so the device is not held while the user reads it; the
        // weight shown is the one just read.
        scales->Disconnect();
        UserInteraction(this).Message(QStringLiteral("Успешно. Вес: ") + FormatWeight(scales->Weight()));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка: "), e, QStringLiteral("TestScales"));
    }
}
