/*
 * Edits the stored parameters of one label-printing scales, chosen by ScalesNumber. LoadOptions
 * fills the controls from Options, the two list handlers decide which connection rows are shown,
 * and SaveOptions writes the values back as one parameter set. ScalesNumber has to be set before
 * either of them runs.
 */
#include "fiscal/ui/labelscalesoptionsframe.h"

#include "core/settings/options.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

TLabelScalesOptionsFrame::TLabelScalesOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("LabelScalesOptionsFrame"));
    TSettingsRows r(this);
    NameEdit = r.Edit("NameEdit", QStringLiteral("Наименование"));
    // The positions in this list and the next are stored as numbers, so reordering the items would
    // change the meaning of saved settings.
    LabelScalesTypeComboBox = r.Combo("LabelScalesTypeComboBox", QStringLiteral("Для подключения использовать драйвер"),
                                      {QStringLiteral("ШТРИХ-ПРИНТ"), QStringLiteral("МАССА-К. Серия R"),
                                       QStringLiteral("АТОЛ. Весы с печатью этикеток")});
    LabelScalesConnectTypeComboBox = r.Combo("LabelScalesConnectTypeComboBox", QStringLiteral("Интерфейс подключения"),
                                             {QStringLiteral("COM-порт"), QStringLiteral("Ethernet")});
    LabelScalesComPortComboEdit = r.ComboEdit("LabelScalesComPortComboEdit", QStringLiteral("Номер COM-порта весов"),
                                              TSettingsRows::Numbers(1, 19));
    LabelScalesAdresEdit = r.Edit("LabelScalesAdresEdit", QStringLiteral("Адрес"));
    LabelScalesPasswordEdit = r.Edit("LabelScalesPasswordEdit", QStringLiteral("Пароль весов"), true);
    LabelScalesPriceInKopSwitch = r.Switch("LabelScalesPriceInKopSwitch", QStringLiteral("Цену передавать в копейках"));
    r.Stretch();
    connect(LabelScalesTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { LabelScalesTypeComboBoxChange(); });
    connect(LabelScalesConnectTypeComboBox, &QComboBox::currentIndexChanged, this,
            [this] { LabelScalesConnectTypeComboBoxChange(); });
}

void TLabelScalesOptionsFrame::LoadOptions()
{
    TScalesParams p;
    Options->LoadLabelScalesParams(ScalesNumber, p);
    NameEdit->setText(p.Name);
    LabelScalesComPortComboEdit->setCurrentText(QString::number(p.ScalesComPort));
    LabelScalesAdresEdit->setText(p.ScalesAdres);
    LabelScalesPasswordEdit->setText(p.ScalesPassword);
    LabelScalesPriceInKopSwitch->setChecked(p.ScalesPriceInKop);
    SelectIndex(LabelScalesTypeComboBox, p.ScalesType);
    // Selecting the item that is already current sends no signal, so both handlers are called by
    // hand. Both set the COM port row; the connection handler comes last, so after loading the
    // interface decides.
    LabelScalesTypeComboBoxChange();
    SelectIndex(LabelScalesConnectTypeComboBox, p.ScalesConnectionType);
    LabelScalesConnectTypeComboBoxChange();
}

void TLabelScalesOptionsFrame::LabelScalesTypeComboBoxChange()
{
    SetRowVisible(LabelScalesComPortComboEdit, LabelScalesTypeComboBox->currentIndex() == 1);
}

// Position 0 is the COM port and shows the port row; position 1 is Ethernet and shows the address
// row.
void TLabelScalesOptionsFrame::LabelScalesConnectTypeComboBoxChange()
{
    const int c = LabelScalesConnectTypeComboBox->currentIndex();
    SetRowVisible(LabelScalesComPortComboEdit, c == 0);
    SetRowVisible(LabelScalesAdresEdit, c == 1);
}

// Runs the same conversion as SaveOptions and drops the number, since only whether it succeeds
// matters here.
void TLabelScalesOptionsFrame::ValidateOptions() const
{
    StrictInt(LabelScalesComPortComboEdit);
}

void TLabelScalesOptionsFrame::SaveOptions()
{
    TScalesParams p;
    // Starts from the stored set, so a field that this frame does not assign is written back as it
    // was.
    Options->LoadLabelScalesParams(ScalesNumber, p);
    p.Number = ScalesNumber;
    // Converted before the only write at the end, so a failed conversion leaves the stored
    // parameters untouched.
    p.ScalesComPort = StrictInt(LabelScalesComPortComboEdit);
    p.Name = NameEdit->text();
    p.ScalesType = std::max(0, LabelScalesTypeComboBox->currentIndex());
    p.ScalesConnectionType = std::max(0, LabelScalesConnectTypeComboBox->currentIndex());
    p.ScalesAdres = LabelScalesAdresEdit->text();
    p.ScalesPassword = LabelScalesPasswordEdit->text();
    p.ScalesPriceInKop = LabelScalesPriceInKopSwitch->isChecked();
    Options->SaveLabelScalesParams(ScalesNumber, p);
}
