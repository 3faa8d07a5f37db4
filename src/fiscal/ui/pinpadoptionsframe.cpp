/*
 * Edits the stored parameters of one card terminal, chosen by PinPadNumber, which the owner sets
 * before LoadOptions. The constructor builds one fixed set of rows, and PinPadTypeComboBoxChange
 * then shows, hides and renames them to suit the selected terminal type. LoadOptions fills the
 * fields and runs that handler once at the end. SaveOptions reads the fields back, hidden ones
 * included, over a freshly loaded copy of the parameters, so what was typed for one type outlives
 * a switch to another.
 */
#include "fiscal/ui/pinpadoptionsframe.h"

#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Ends with a space because the handler appends the library name, as in "(pilot_nt.dll)".
const QString DriverPathHeader = QStringLiteral("Путь к компонентам драйвера ");
}

// Both browse buttons go through this replaceable function. The path travels in and out through
// fileName, and false leaves the caller's field as it was.
std::function<bool(QString &, QWidget *)> TPinPadOptionsFrame::ChooseFile = [](QString &fileName, QWidget *parent) {
    return SelectFile(false, fileName, FileFilter::All, parent);
};

TPinPadOptionsFrame::TPinPadOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("PinPadOptionsFrame"));
    TSettingsRows r(this);
    // Starts empty: LoadOptions fills the list from the terminal types.
    PinPadTypeComboBox = r.Combo("PinPadTypeComboBox", QStringLiteral("Для подключения использовать драйвер"), {});
    PinPadNameEdit = r.Edit("PinPadNameEdit", QStringLiteral("Наименование для кассира"));
    PinPadPayTypeComboEdit = r.ComboEdit("PinPadPayTypeComboEdit", QStringLiteral("Номер типа оплаты"),
                                         TSettingsRows::Numbers(1, 3));
    // The row index itself is stored as PinPadFRNumber, so the order is fixed: 0 takes payments
    // for all, 1 is the main one, 2 the second.
    PinPadFRNumberComboBox = r.Combo("PinPadFRNumberComboBox", QStringLiteral("Номер ФР к которому привязан терминал"),
                                     {QStringLiteral("Принимать оплату за все ФР"), QStringLiteral("Основной ФР"),
                                      QStringLiteral("Второй ФР")});
    UseDepartmentSwitch = r.Switch("UseDepartmentSwitch", QStringLiteral("Передавать номер отдела в пинпад"));
    DepartmentComboEdit = r.ComboEdit("DepartmentComboEdit", QStringLiteral("    Номер отдела на пинпаде"),
                                      TSettingsRows::Numbers(0, 3));
    CutSymbolEdit = r.ComboEdit("CutSymbolEdit", QStringLiteral("Код символа разделения слип-чеков"),
                                {QStringLiteral("126"), QStringLiteral("1")});
    // The list starts at 0 so that the row index can be saved directly as the number of copies.
    PinPadSlipCountComboBox = r.Combo("PinPadSlipCountComboBox", QStringLiteral("Число копий слип чека"),
                                      TSettingsRows::Numbers(0, 2));
    SummaInCopSwitch = r.Switch("SummaInCopSwitch", QStringLiteral("Сумму передавать в копейках"));
    DriverAdresHeader = r.Header(DriverPathHeader, "DriverAdresHeader");
    PinPadDriverAdresEdit = r.EditWithButton("PinPadDriverAdresEdit", QString(), "ChoisePinPadDriverAdresButton",
                                             &ChoisePinPadDriverAdresButton);
    SlipFileHeader = r.Header(QStringLiteral("Путь к файлу слип-чека"), "SlipFileHeader");
    PinPadSlipFileEdit = r.EditWithButton("PinPadSlipFileEdit", QString(), "PinPadSlipFileChoiceButton",
                                          &PinPadSlipFileChoiceButton);
    UserHeader = r.Header(QStringLiteral("Имя пользователя"), "UserHeader");
    PinPadUserEdit = r.Edit("PinPadUserEdit", QString());
    PasswordHeader = r.Header(QStringLiteral("Пароль пользователя"), "PasswordHeader");
    PinPadPasswordEdit = r.Edit("PinPadPasswordEdit", QString(), true);
    PinPadDevIDEdit = r.Edit("PinPadDevIDEdit", QStringLiteral("Имя устройства"));
    r.Note(QStringLiteral("Параметры подключения к терминалу настраиваются в конфигурационных файлах драйвера"));
    r.Stretch();
    // Connected last, when the rows that the handler touches have been created.
    connect(PinPadTypeComboBox, &QComboBox::currentIndexChanged, this, [this] { PinPadTypeComboBoxChange(); });
    connect(ChoisePinPadDriverAdresButton, &QPushButton::clicked, this, [this] { ChoisePinPadDriverAdresButtonClick(); });
    connect(PinPadSlipFileChoiceButton, &QPushButton::clicked, this, [this] { PinPadSlipFileChoiceButtonClick(); });
}

void TPinPadOptionsFrame::LoadOptions()
{
    {
        // Clearing and filling the list changes the current index; without the blocker the row
        // handler would run on a half-filled list. Clearing first keeps a repeated load from
        // doubling the entries.
        const QSignalBlocker b(PinPadTypeComboBox);
        PinPadTypeComboBox->clear();
        // Row index and enum value must match, because SaveOptions casts the index back to
        // TPinPadTypes and the handler switches on it. This holds while the enumeration starts at
        // 0 with pinSberBank, has no gaps and ends with pinUCS.
        for (int t = pinSberBank; t <= pinUCS; ++t)
            PinPadTypeComboBox->addItem(PinPadNames(static_cast<TPinPadTypes>(t)));
    }
    TPinPadParams p;
    Options->LoadPinPadParams(PinPadNumber, p);
    {
        // Blocked again so that the rows are arranged once, by the explicit call at the end.
        const QSignalBlocker b(PinPadTypeComboBox);
        SelectIndex(PinPadTypeComboBox, int(p.PinPadType));
    }
    PinPadNameEdit->setText(p.Name);
    PinPadPayTypeComboEdit->setCurrentText(QString::number(p.PinPadPayMethod));
    SelectIndex(PinPadFRNumberComboBox, p.PinPadFRNumber);
    UseDepartmentSwitch->setChecked(p.PinPadUseDepartment);
    DepartmentComboEdit->setCurrentText(QString::number(p.PinPadDepartment));
    CutSymbolEdit->setCurrentText(p.PinPadCutSymbol);
    SelectIndex(PinPadSlipCountComboBox, p.PinPadSlipCount);
    SummaInCopSwitch->setChecked(p.PinPadSummaInKop);
    PinPadDriverAdresEdit->setText(p.PinPadDllAdres);
    PinPadSlipFileEdit->setText(p.PinPadSlipFile);
    PinPadUserEdit->setText(p.PinPadUser);
    PinPadPasswordEdit->setText(p.PinPadPassword);
    PinPadDevIDEdit->setText(p.PinPadDevId);
    // Needed because the signals were blocked above; it also covers a reload in which the type has
    // not changed.
    PinPadTypeComboBoxChange();
}

// Starts from a common state and then adds what the selected type needs, so the result does not
// depend on which type was selected before.
void TPinPadOptionsFrame::PinPadTypeComboBoxChange()
{
    // Rows belonging to particular types are hidden first; a new type-specific row must join this
    // list or it stays visible after a switch.
    for (QWidget *w : std::initializer_list<QWidget *>{UserHeader, PinPadUserEdit, PasswordHeader, PinPadPasswordEdit,
                                                       PinPadDevIDEdit, SlipFileHeader, PinPadSlipFileEdit,
                                                       SummaInCopSwitch, CutSymbolEdit, DepartmentComboEdit,
                                                       UseDepartmentSwitch})
        SetRowVisible(w, false);
    SetRowVisible(DriverAdresHeader, true);
    SetRowVisible(PinPadDriverAdresEdit, true);
    // Both captions are rewritten by some cases below. Without this reset, going from pinUCS to
    // pinPayMe would leave the user row labelled as a terminal ID.
    DriverAdresHeader->setText(DriverPathHeader);
    UserHeader->setText(QStringLiteral("Имя пользователя"));
    // With nothing selected the index is -1, which ends in the default branch: only the common
    // rows and the driver path remain.
    switch (PinPadTypeComboBox->currentIndex()) {
    case pinSberBank:
        for (QWidget *w : std::initializer_list<QWidget *>{CutSymbolEdit, DepartmentComboEdit, UseDepartmentSwitch})
            SetRowVisible(w, true);
        DriverAdresHeader->setText(DriverPathHeader + QStringLiteral("(pilot_nt.dll)"));
        break;
    case pinARCUS2:
        SetRowVisible(SlipFileHeader, true);
        SetRowVisible(PinPadSlipFileEdit, true);
        DriverAdresHeader->setText(DriverPathHeader + QStringLiteral("(ArcCom.dll)"));
        break;
    case pinPayMe:
        for (QWidget *w : std::initializer_list<QWidget *>{UserHeader, PinPadUserEdit, PasswordHeader,
                                                           PinPadPasswordEdit, PinPadDevIDEdit})
            SetRowVisible(w, true);
        SetRowVisible(DriverAdresHeader, false);
        SetRowVisible(PinPadDriverAdresEdit, false);
        break;
    // The user name field serves as the terminal ID here, so the ID is stored in PinPadUser. No
    // driver path is asked for.
    case pinDualConnector:
        UserHeader->setText(QStringLiteral("ID терминала"));
        for (QWidget *w : std::initializer_list<QWidget *>{UserHeader, PinPadUserEdit, SummaInCopSwitch})
            SetRowVisible(w, true);
        SetRowVisible(DriverAdresHeader, false);
        SetRowVisible(PinPadDriverAdresEdit, false);
        break;
    // Also keeps the terminal ID in PinPadUser, but unlike pinDualConnector it leaves the driver
    // path visible.
    case pinUCS:
        UserHeader->setText(QStringLiteral("ID терминала"));
        SetRowVisible(UserHeader, true);
        SetRowVisible(PinPadUserEdit, true);
        DriverAdresHeader->setText(DriverPathHeader + QStringLiteral("(ucs_ms.dll)"));
        break;
    default:
        break;
    }
}

void TPinPadOptionsFrame::ChoisePinPadDriverAdresButtonClick()
{
    // The user picks a file but only its folder is kept: C:/drv/pilot_nt.dll becomes C:/drv. A
    // cancelled dialog leaves the old path.
    QString file;
    if (ChooseFile && ChooseFile(file, this))
        PinPadDriverAdresEdit->setText(QFileInfo(file).absolutePath());
}

void TPinPadOptionsFrame::PinPadSlipFileChoiceButtonClick()
{
    // Passes the current path in, and keeps the full file name, not just the folder as for the
    // driver.
    QString file = PinPadSlipFileEdit->text();
    if (ChooseFile && ChooseFile(file, this))
        PinPadSlipFileEdit->setText(file);
}

void TPinPadOptionsFrame::SaveOptions()
{
    TPinPadParams p;
    Options->LoadPinPadParams(PinPadNumber, p);   // what the frame does not show stays
    p.Number = PinPadNumber;
    // An empty selection is -1, which is no valid type; the loaded one is then kept.
    if (PinPadTypeComboBox->currentIndex() >= 0)
        p.PinPadType = static_cast<TPinPadTypes>(PinPadTypeComboBox->currentIndex());
    p.Name = PinPadNameEdit->text();
    bool ok = false;
    // The field can be typed into, so the text is parsed: " 2 " gives 2, while an empty or
    // non-numeric entry leaves the stored method unchanged instead of turning it into 0.
    const int pay = PinPadPayTypeComboEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        p.PinPadPayMethod = pay;
    // No selection (-1) is saved as 0, the entry that accepts payments for all.
    p.PinPadFRNumber = std::max(0, PinPadFRNumberComboBox->currentIndex());
    p.PinPadUseDepartment = UseDepartmentSwitch->isChecked();
    // toInt sets ok afresh, so the result of the payment type above does not carry over.
    const int dep = DepartmentComboEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        p.PinPadDepartment = dep;
    p.PinPadCutSymbol = CutSymbolEdit->currentText();
    p.PinPadSlipCount = std::max(0, PinPadSlipCountComboBox->currentIndex());
    p.PinPadSummaInKop = SummaInCopSwitch->isChecked();
    p.PinPadDllAdres = PinPadDriverAdresEdit->text();
    p.PinPadSlipFile = PinPadSlipFileEdit->text();
    p.PinPadUser = PinPadUserEdit->text();
    p.PinPadPassword = PinPadPasswordEdit->text();
    p.PinPadDevId = PinPadDevIDEdit->text();
    Options->SavePinPadParams(PinPadNumber, p);
}
