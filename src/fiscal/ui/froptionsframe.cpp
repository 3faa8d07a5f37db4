/*
 * Builds the settings page for one fiscal register, selected by FRNumber, and moves its values
 * between the controls, frParams and Options. LoadOptions fills frParams and the controls, then
 * runs the rules; after that, a change of type, connection, driver or mode goes through
 * FRTypeComboBoxChange into applyRules, which corrects some values and decides which rows are
 * visible. SaveOptions takes the opposite path through readControls. The test buttons save first
 * and then open a device made by CreateFR. Since SaveOptions starts from frParams, LoadOptions has
 * to run before it, or stored values without a selected control are replaced by whatever frParams
 * held.
 */
#include "fiscal/ui/froptionsframe.h"

#include "catalog/productnames.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "fiscal/createfr.h"
#include "fiscal/fr.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes an int rather than TFRTypes because SelectedType returns -1 when nothing is selected; that
// value, like frUZ, frPrinter, frVirtual and frMirvalt, falls to default and counts as no device.
bool isDeviceType(int t)
{
    switch (t) {
    case frATOL: case frShtrih: case frViki: case frMerqury119f: case frPrim: case frFelix:
    case frMerquryAutonome: case frAtolWeb:
        return true;
    default:
        return false;
    }
}

const QString BuiltInDriver = QStringLiteral("10 (встроенный драйвер)");

} // namespace

// A replaceable function, so the printer list can come from elsewhere than Qt.
// SelectPrinterButtonClick treats an empty function as an empty list.
std::function<QStringList()> TFROptionsFrame::SystemPrinterNames = [] { return QPrinterInfo::availablePrinterNames(); };

// The order here is the order of the rows in FRTypeComboBox: index 2 means frAtolWeb both when
// selecting and when reading back. Options receives the enum value and not the index, so
// reordering moves rows on the screen without changing what stored settings mean.
const std::vector<TFRTypes> &TFROptionsFrame::OfferedTypes()
{
    static const std::vector<TFRTypes> types = {frATOL, frMerquryAutonome, frAtolWeb, frUZ, frPrinter, frVirtual};
    return types;
}

// Rows are created first, the type list is filled next and signals are connected last, so filling
// the combos does not run the rules over controls that do not exist yet.
TFROptionsFrame::TFROptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("FROptionsFrame"));
    TSettingsRows r(this);
    FRTypeComboBox = r.Combo("FRTypeComboBox", QStringLiteral("Тип фискального регистратора"), {});
    DriverVersionComboBox = r.Combo("DriverVersionComboBox", QStringLiteral("Версия драйвера ККТ"), {BuiltInDriver});
    FRParamsFromDriverSwitch = r.Switch("FRParamsFromDriverSwitch",
                                        QStringLiteral("Использовать настройки подключения из драйвера ККМ"));
    DriverWarningLabel = r.Note(QStringLiteral("Внимание! Для настройки подключения запускайте \"Тест драйвера\" от "
                                               "имени Администратора"),
                                "DriverWarningLabel");
    FRDriverDeviceNumberComboEdit = r.ComboEdit("FRDriverDeviceNumberComboEdit",
                                                QStringLiteral("Номер логического устройства в драйвере ККМ"),
                                                TSettingsRows::Numbers(1, 19));
    FRSettingsButton = r.Button("FRSettingsButton", QStringLiteral("Настройка ФР"));
    // The row index is cast straight to TFRConnectType when saving, so these items have to stay in
    // the order of that enum.
    FRConnectTypeComboBox = r.Combo("FRConnectTypeComboBox", QStringLiteral("Интерфейс подключения к ФР"),
                                    {QStringLiteral("COM-порт"), QStringLiteral("Ethernet"), QStringLiteral("USB"),
                                     QStringLiteral("Bluetooth")});
    FRComPortComboEdit = r.ComboEdit("FRComPortComboEdit", QStringLiteral("Номер COM-порта ФР"),
                                     TSettingsRows::Numbers(1, 19));
    QStringList speeds;
    // The list position is later used as a TBaudRate value in both directions. That works only
    // while br2400 is 0 and the enumerators up to br256000 are consecutive; a gap would shift the
    // speeds after it.
    for (int b = br2400; b <= br256000; ++b)
        speeds << QString::number(BaudRateToNumber(static_cast<TBaudRate>(b)));
    FRComSpeedComboBox = r.Combo("FRComSpeedComboBox", QStringLiteral("Скорость COM-порта ФР"), speeds);
    UseRemoteServerSwitch = r.Switch("UseRemoteServerSwitch", QStringLiteral("Использовать сервер удалённого доступа"));
    RemoteServerLabel = r.Link("RemoteServerLabel", QStringLiteral("подробнее"), QStringLiteral("FRRemoteServerUrl"));
    HTTPEdit = r.Edit("HTTPEdit", QStringLiteral("Адрес"));
    TimeOutEdit = r.Edit("TimeOutEdit", QStringLiteral("Время ожидания ответа, timeout (msec)"));
    NonFiscalSwitch = r.Switch("NonFiscalSwitch", QStringLiteral("Нефискальный режим работы ФР"));
    // The index itself is stored as FFDFormat, and applyRules tests for index 1, the "1.05-1.1"
    // row, before it offers the new marking method. A row inserted earlier would change both.
    FFDComboBox = r.Combo("FFDComboBox", QStringLiteral("Формат фискальных данных"),
                          {QStringLiteral("1.0"), QStringLiteral("1.05-1.1"), QStringLiteral("1.2")});
    NewMarkingMethodSwitch = r.Switch("NewMarkingMethodSwitch", QStringLiteral("Новый метод передачи кода маркировки"));
    RibbonWidthComboEdit = r.ComboEdit("RibbonWidthComboEdit", QStringLiteral("Ширина ленты в ФР (символов на строку)"),
                                       {QStringLiteral("32"), QStringLiteral("42"), QStringLiteral("58")});
    PrintDiscountInfoSwitch = r.Switch("PrintDiscountInfoSwitch",
                                       QStringLiteral("Печатать расширенную информацию о скидках"));
    QStringList sno;
    FillSNOList(sno);
    // Both tax system combos use the same list, and their rows are one higher than the stored
    // number: row 0 stands for -1.
    SNOComboBox = r.Combo("SNOComboBox", QStringLiteral("СНО по умолчанию для ФР"), sno);
    SNOForMarkedComboBox = r.Combo("SNOForMarkedComboBox", QStringLiteral("СНО для маркированного товара"), sno);
    SendOFDSwitch = r.Switch("SendOFDSwitch", QStringLiteral("Передача данных в ОФД средствами драйвера"));
    ZReportsHeader = r.Header(QStringLiteral("При снятии Z отчета формировать также отчеты"), "ZReportsHeader");
    NalogReportCheckBox = r.Switch("NalogReportCheckBox", QStringLiteral("Отчет по налогам"));
    OtdelReportCheckBox = r.Switch("OtdelReportCheckBox", QStringLiteral("Отчет по отделам"));
    KassirReportCheckBox = r.Switch("KassirReportCheckBox", QStringLiteral("Отчет по кассирам"));
    NonFiscalZReportCheckBox = r.Switch("NonFiscalZReportCheckBox", QStringLiteral("Отчет по нефискальным чекам"));
    FRAdminPassEdit = r.Edit("FRAdminPassEdit", QStringLiteral("Пароль администратора в ФР"), true);
    FRKassir1PassEdit = r.Edit("FRKassir1PassEdit", QStringLiteral("Пароль кассира 1 в ФР"), true);
    KassirNameEdit = r.Edit("KassirNameEdit", QStringLiteral("ФИО кассира"));
    INNEdit = r.Edit("INNEdit", QStringLiteral("ИНН кассира"));
    for (QLineEdit *e : {KassirNameEdit, INNEdit})
        e->setPlaceholderText(QStringLiteral("Оставьте пустым, чтобы бралось из пользователя"));
    CheckHeaderHeader = r.Header(QStringLiteral("Нефискальный чек"), "CheckHeaderHeader");
    VirtualCheckTypeComboBox = r.Combo("VirtualCheckTypeComboBox", QStringLiteral("Тип нефискального чека"),
                                       {QStringLiteral("Печатать все строки"), QStringLiteral("Только строки этого ФР"),
                                        QStringLiteral("Не печатать")});
    CheckHeaderMemo = r.Memo("CheckHeaderMemo", QStringLiteral("Шапка чека"));
    CheckFooterMemo = r.Memo("CheckFooterMemo", QStringLiteral("Подвал чека"));
    NalogHeader = r.Header(QStringLiteral("Номера налоговых групп в ФР"), "NalogHeader");
    // The order 0%, 10%, 20%, no VAT is shared with FRNalog and with the default group tables in
    // applyRules, so the three have to change together.
    const char *ndsNames[] = {"NDS1Edit", "NDS2Edit", "NDS3Edit", "NDS4Edit"};
    const char *ndsLabels[] = {"НДС 0%", "НДС 10%", "НДС 20%", "Без НДС"};
    for (int i = 0; i < 4; ++i)
        NDSEdit[i] = r.Edit(ndsNames[i], QString::fromUtf8(ndsLabels[i]));
    PayMethodsHeader = r.Header(QStringLiteral("Номера типов оплаты в ФР"), "PayMethodsHeader");
    const char *payNames[] = {"PayMethod1Edit", "PayMethod2Edit", "PayMethod3Edit",
                              "PayMethod4Edit", "PayMethod5Edit", "PayMethod6Edit"};
    // The object names count from 1 but the labels and the PayMethod index count from 0:
    // PayMethod1Edit is labelled 0 and holds PayMethod(0).
    for (int i = 0; i < 6; ++i)
        PayMethodEdit[i] = r.Edit(payNames[i], QString::number(i));
    CreditEdit = r.Edit("CreditEdit", QStringLiteral("Кредит"));
    PrepayEdit = r.Edit("PrepayEdit", QStringLiteral("Аванс"));
    PrinterNameEdit = r.EditWithButton("PrinterNameEdit", QStringLiteral("Наименование принтера"),
                                       "SelectPrinterButton", &SelectPrinterButton);
    FontSizeEdit = r.Edit("FontSizeEdit", QStringLiteral("Размер шрифта"));
    QRSizeEdit = r.Edit("QRSizeEdit", QStringLiteral("Размер QR кода в пикселях"));
    FontNameEdit = r.Edit("FontNameEdit", QStringLiteral("Наименование шрифта"));
    ConnectFRButton = r.Button("ConnectFRButton", QStringLiteral("Проверить настройки подключения"));
    ShowDriverParamsButton = r.Button("ShowDriverParamsButton", QStringLiteral("Параметры драйвера"));
    r.Stretch();

    // If a name throws, the rows added before it still match OfferedTypes by index, and the page
    // opens with a shorter list.
    try {
        for (TFRTypes t : OfferedTypes())
            FRTypeComboBox->addItem(FrTypeNames(t));
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка заполнения Combo"), QStringLiteral("TFRSetupFrame.Create"));
    }
    SetRowVisible(FRSettingsButton, false);

    // One handler serves all these controls because the rules work out the whole page again from
    // the current state and do not need to know which control changed.
    auto rules = [this] { FRTypeComboBoxChange(); };
    connect(FRTypeComboBox, &QComboBox::currentIndexChanged, this, rules);
    connect(FRConnectTypeComboBox, &QComboBox::currentIndexChanged, this, rules);
    connect(FFDComboBox, &QComboBox::currentIndexChanged, this, rules);
    connect(UseRemoteServerSwitch, &QCheckBox::toggled, this, rules);
    connect(NonFiscalSwitch, &QCheckBox::toggled, this, rules);
    connect(NewMarkingMethodSwitch, &QCheckBox::toggled, this, rules);
    connect(FRParamsFromDriverSwitch, &QCheckBox::toggled, this, rules);
    // QLineEdit emits textEdited for typing but not for setText, so defaults and loaded values
    // written by the code do not count as entered by hand.
    for (QLineEdit *e : NDSEdit)
        connect(e, &QLineEdit::textEdited, this, [this] { m_groupsByHand = true; });
    connect(DriverVersionComboBox, &QComboBox::currentIndexChanged, this, [this] { DriverVersionComboBoxChange(); });
    connect(ConnectFRButton, &QPushButton::clicked, this, [this] { ConnectFRButtonClick(); });
    connect(ShowDriverParamsButton, &QPushButton::clicked, this, [this] { ShowDriverParamsButtonClick(); });
    connect(FRSettingsButton, &QPushButton::clicked, this, [this] { FRSettingsButtonClick(); });
    connect(SelectPrinterButton, &QPushButton::clicked, this, [this] { SelectPrinterButtonClick(); });
}

// Returns the TFRTypes value as an int, or -1 for no selection. The upper check keeps a row index
// beyond OfferedTypes from reading past the vector.
int TFROptionsFrame::SelectedType() const
{
    const int i = FRTypeComboBox->currentIndex();
    const auto &types = OfferedTypes();
    return i >= 0 && i < int(types.size()) ? int(types[size_t(i)]) : -1;
}

// The flag is false while the rules run and while LoadOptions fills the controls, so a version
// change made by the code in those phases does not start the rules.
void TFROptionsFrame::DriverVersionComboBoxChange()
{
    if (m_versionHandlerAttached)
        FRTypeComboBoxChange();
}

// Replaces the driver list with signals blocked, because clear and addItems move the current index
// and would report each move as a choice. With keepIndex, row 1 stays row 1 if the new list has at
// least two entries; an old index of -1, or one past the end, becomes 0.
void TFROptionsFrame::fillDriverVersions(const QStringList &items, bool keepIndex)
{
    const int old = DriverVersionComboBox->currentIndex();
    QSignalBlocker block(DriverVersionComboBox);
    DriverVersionComboBox->clear();
    DriverVersionComboBox->addItems(items);
    DriverVersionComboBox->setCurrentIndex(keepIndex && old >= 0 && old < items.size() ? old : 0);
}

void TFROptionsFrame::FRTypeComboBoxChange()
{
    // Each block is guarded by itself, so one failure does not leave the rest undone.
    static bool inRules = false;
    // The flag is static, so it is shared by all instances of the frame. A control changed by the
    // rules cannot start a second pass inside the first.
    if (inRules)
        return;
    inRules = true;
    m_versionHandlerAttached = false;
    try {
        applyRules();
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка смены типа ФР"), QStringLiteral("FRTypeComboBoxChange"));
    }
    // Placed after the catch so that both flags are restored when applyRules throws a
    // std::exception; otherwise later changes would be ignored.
    m_versionHandlerAttached = true;
    inRules = false;
}

// Works in an order that matters: blocks 1 to 3 correct values, then the controls are read once,
// block 4 sets the visibility of rows by type, and block 5 narrows the connection rows using what
// block 4 showed.
void TFROptionsFrame::applyRules()
{
    const int T = SelectedType();
    // Logs a std::exception with the block number and goes on. What the block changed before the
    // throw stays changed, and the later blocks still run.
    auto block = [](int n, auto &&fn) {
        try {
            fn();
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка смены типа ФР. Блок параметров ") + QString::number(n) +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("FRTypeComboBoxChange"));
        }
    };
    // Blocks 1 and 3 set these two switches themselves, which must not be signalled as a user's
    // change.
    const QSignalBlocker b1(FRParamsFromDriverSwitch), b2(NonFiscalSwitch);
    // Repeated on each pass, so these values cannot be overridden on the page. For frATOL the list
    // has one entry and the driver switch is on, hence V is 0 and D is true below, and the port
    // and connection type rows are hidden. The frMerquryAutonome list keeps its index, so the
    // selected model survives the next pass.
    block(1, [&] {
        if (T == frATOL) {
            fillDriverVersions({BuiltInDriver}, false);
            FRParamsFromDriverSwitch->setChecked(true);
        } else if (T == frMerqury119f || T == frMerquryAutonome) {
            FRParamsFromDriverSwitch->setChecked(false);
            fillDriverVersions({QStringLiteral("115Ф, 130Ф, 180Ф, 185Ф"), QStringLiteral("119Ф")}, true);
        } else if (T == frViki) {
            FRParamsFromDriverSwitch->setChecked(false);
        }
    });
    // Only an empty field gets the default address of the type; a stored or typed address is left
    // alone, also when the type changes.
    block(2, [&] {
        if (T >= 0 && HTTPEdit->text().isEmpty())
            HTTPEdit->setText(FrTypeServerAdres(static_cast<TFRTypes>(T)));
    });
    // The row of this switch is hidden for types that are not devices. Left on from an earlier
    // type, it would still show the receipt header and footer rows through N and would be saved.
    block(3, [&] {
        if (!isDeviceType(T))
            NonFiscalSwitch->setChecked(false);
    });
    // Read after the blocks above, since they may have changed the driver list and both switches.
    // Reading earlier would lay out the page for the old values.
    const int V = DriverVersionComboBox->currentIndex();
    const int C = FRConnectTypeComboBox->currentIndex();
    const bool D = FRParamsFromDriverSwitch->isChecked();
    const bool N = NonFiscalSwitch->isChecked();
    const bool device = isDeviceType(T);
    const bool fiscal = device && !N;
    const bool atolV12 = T == frATOL && (V == 1 || V == 2);
    const bool virtualType = T == frVirtual;

    bool driverItem = false;
    block(4, [&] {
        driverItem = virtualType ? device : (T == frShtrih || T == frAtolWeb || atolV12);
        // The logical device number is needed when the connection comes from the driver. For
        // frAtolWeb with the driver switch on, the number and the settings button appear; with it
        // off, both disappear.
        const bool deviceNumber = driverItem && D && !atolV12;
        SetRowVisible(UseRemoteServerSwitch, atolV12 && !D && C != ctEthernet && C != ctBluetooth);
        SetRowVisible(RemoteServerLabel, RowShown(UseRemoteServerSwitch));
        SetRowVisible(NewMarkingMethodSwitch, (T == frATOL || T == frShtrih) && FFDComboBox->currentIndex() == 1);
        SetRowVisible(FRDriverDeviceNumberComboEdit, deviceNumber);
        SetRowVisible(FRSettingsButton, deviceNumber);
        SetRowVisible(DriverWarningLabel, D && T == frShtrih);
        SetRowVisible(FRConnectTypeComboBox, !D && (T == frATOL || T == frShtrih || T == frMerquryAutonome));
        SetRowVisible(DriverVersionComboBox, T == frATOL || T == frMerquryAutonome);
        SetRowVisible(SendOFDSwitch, T == frATOL && V == 1 && fiscal);
        for (QWidget *w : std::initializer_list<QWidget *>{NonFiscalSwitch, FRAdminPassEdit, FRKassir1PassEdit})
            SetRowVisible(w, device);
        SetRowVisible(FRParamsFromDriverSwitch, driverItem);
        for (QWidget *w : std::initializer_list<QWidget *>{FFDComboBox, KassirNameEdit, INNEdit, NalogHeader,
                                                           PayMethodsHeader, CreditEdit, PrepayEdit})
            SetRowVisible(w, fiscal);
        for (QLineEdit *e : NDSEdit)
            SetRowVisible(e, fiscal);
        for (QLineEdit *e : PayMethodEdit)
            SetRowVisible(e, fiscal);
        SetRowVisible(RibbonWidthComboEdit, device || T == frPrinter);
        SetRowVisible(PrintDiscountInfoSwitch, device || T == frPrinter);
        for (QWidget *w : std::initializer_list<QWidget *>{PrinterNameEdit, FontSizeEdit, QRSizeEdit, FontNameEdit})
            SetRowVisible(w, T == frPrinter);
        SetRowVisible(SNOComboBox, T == frMirvalt || fiscal);
        SetRowVisible(SNOForMarkedComboBox, T == frMirvalt || fiscal);
        const bool zReports = fiscal && (T == frATOL || T == frShtrih);
        for (QWidget *w : std::initializer_list<QWidget *>{ZReportsHeader, NalogReportCheckBox, OtdelReportCheckBox,
                                                           KassirReportCheckBox, NonFiscalZReportCheckBox})
            SetRowVisible(w, zReports);
        // N can be true here only for a device type, because block 3 cleared it for the others. So
        // the receipt text rows appear for the virtual type, for a printer, and for a device in
        // non-fiscal mode.
        const bool receiptText = virtualType || T == frPrinter || N;
        for (QWidget *w : std::initializer_list<QWidget *>{CheckHeaderHeader, CheckHeaderMemo, CheckFooterMemo,
                                                           VirtualCheckTypeComboBox})
            SetRowVisible(w, receiptText);
        // The port follows the device kind here; the next block narrows it.
        SetRowVisible(FRComPortComboEdit, device);
        SetRowVisible(FRComSpeedComboBox, device);
    });
    block(5, [&] {
        if (virtualType) {
            // No connection of any kind: nothing left over from the type before.
            SetRowVisible(HTTPEdit, false);
            SetRowVisible(TimeOutEdit, false);
            // Leaves only this block, before m_groupsType is updated. Going from frATOL to
            // frVirtual and back therefore does not rewrite the tax groups.
            return;
        }
        // Depends on the visibility block 4 has just set, so the blocks cannot be swapped. For
        // frMerquryAutonome D is false, so choosing COM shows port and speed and choosing Ethernet
        // hides them; the address row stays visible in both cases.
        const bool com = device && C == ctCOM && !RowShown(FRDriverDeviceNumberComboEdit) && !D;
        SetRowVisible(FRComPortComboEdit, com);
        SetRowVisible(FRComSpeedComboBox, com);
        const bool address =
            T == frMirvalt || T == frMerquryAutonome || T == frUZ || T == frAtolWeb ||
            (!D && ((atolV12 && (C == ctEthernet || C == ctBluetooth || UseRemoteServerSwitch->isChecked())) ||
                    (T == frShtrih && C == ctEthernet)));
        SetRowVisible(HTTPEdit, address);
        // frShtrih with its own connection settings has a timeout on any interface, but an address
        // only on Ethernet.
        SetRowVisible(TimeOutEdit, address || (T == frShtrih && !D));
        const int *groups = nullptr;
        // Each table follows the order of NDSEdit: for frMerquryAutonome {5, 2, 1, 6} puts 5 in
        // the 0% field, 2 in 10%, 1 in 20% and 6 in the field without VAT. Types without a table
        // leave the fields as they are.
        static const int atol[] = {1, 2, 3, 4}, shtrih[] = {3, 2, 1, 4}, viki[] = {2, 1, 0, 3},
                         merq[] = {5, 2, 1, 6};
        if (T == frATOL)
            groups = atol;
        else if (T == frShtrih)
            groups = shtrih;
        else if (T == frViki)
            groups = viki;
        else if (T == frMerquryAutonome)
            groups = merq;
        // Other switches re-run these rules too; they must not undo the
        // stored or typed groups.
        if (groups && T != m_groupsType && !m_groupsByHand)
            for (int i = 0; i < 4; ++i)
                NDSEdit[i]->setText(QString::number(groups[i]));
        // Remembered for types without a table too, so going from frATOL to frUZ and back writes
        // the frATOL defaults again, unless the groups were edited by hand.
        m_groupsType = T;
    });
}

// Fills the page in dependent stages: type and plain values first, then the rules, then the driver
// version, and the tax groups last. Each stage is guarded separately, so one bad value is logged
// and the rest still load; an exception from LoadFrParams itself reaches the caller.
void TFROptionsFrame::LoadOptions()
{
    Options->LoadFrParams(FRNumber, frParams);
    const TFRParams &p = frParams;
    auto step = [](const QString &prefix, const QString &tag, auto &&fn) {
        try {
            fn();
        } catch (const std::exception &e) {
            Log().Error(prefix + QString::fromUtf8(e.what()), tag);
        }
    };
    const QString frTag = QStringLiteral("FRSetupFrame.LoadOptions"), loadTag = QStringLiteral("LoadOptions");
    // Held until the end of the method, unlike the blockers inside the steps, so the type combo
    // does not start the rules while the other controls still show old values.
    const QSignalBlocker blockType(FRTypeComboBox);
    m_versionHandlerAttached = false;
    step(QStringLiteral("Ошибка установки типа Фр: "), loadTag, [&] {
        const auto &types = OfferedTypes();
        // A stored type that is not offered leaves the combo without a selection. readControls
        // then keeps that stored type instead of replacing it with the first row.
        const auto it = std::find(types.begin(), types.end(), p.FRType);
        FRTypeComboBox->setCurrentIndex(it == types.end() ? -1 : int(it - types.begin()));
    });
    step(QStringLiteral("Ошибка в блоке параметров 1:"), frTag, [&] {
        const QSignalBlocker b1(FRParamsFromDriverSwitch), b2(UseRemoteServerSwitch);
        FRParamsFromDriverSwitch->setChecked(p.FRParamsFromDriver);
        FRDriverDeviceNumberComboEdit->setCurrentText(QString::number(p.FRDriverDeviceNumber));
        FRComPortComboEdit->setCurrentText(QString::number(p.FRComPort));
        SelectIndex(FRComSpeedComboBox, int(p.FRComSpeed));
        UseRemoteServerSwitch->setChecked(p.UseRemoteServer);
        HTTPEdit->setText(p.ServerAdres);
        TimeOutEdit->setText(QString::number(p.TimeOut));
    });
    step(QStringLiteral("Ошибка установки типа подключения к Фр: "), loadTag, [&] {
        const QSignalBlocker b(FRConnectTypeComboBox);
        SelectIndex(FRConnectTypeComboBox, int(p.FRConnectType));
    });
    step(QStringLiteral("Ошибка установки ФФД Фр: "), loadTag, [&] {
        const QSignalBlocker b(FFDComboBox);
        SelectIndex(FFDComboBox, p.FFDFormat);
    });
    step(QStringLiteral("Ошибка в блоке параметров 2:"), frTag, [&] {
        const QSignalBlocker b1(NonFiscalSwitch), b2(NewMarkingMethodSwitch);
        NonFiscalSwitch->setChecked(p.NonFiscal);
        NewMarkingMethodSwitch->setChecked(p.FRNewMarkingMethod);
        RibbonWidthComboEdit->setCurrentText(QString::number(p.RibbonWidth));
        PrintDiscountInfoSwitch->setChecked(p.PrintDiscountInfo);
        SendOFDSwitch->setChecked(p.SendOFD);
        NalogReportCheckBox->setChecked(p.NalogReport);
        OtdelReportCheckBox->setChecked(p.OtdelReport);
        KassirReportCheckBox->setChecked(p.KassirReport);
        NonFiscalZReportCheckBox->setChecked(p.NonFiscalZReport);
        FRAdminPassEdit->setText(p.FRAdminPass);
        FRKassir1PassEdit->setText(p.FRKassir1Pass);
        KassirNameEdit->setText(p.KassirName);
        INNEdit->setText(p.KassirINN);
        PrinterNameEdit->setText(p.PrinterName);
        FontSizeEdit->setText(QString::number(p.FontSize));
        QRSizeEdit->setText(QString::number(p.QRSize));
        FontNameEdit->setText(p.FontName);
        CheckHeaderMemo->setPlainText(p.CheckHeaderText);
        CheckFooterMemo->setPlainText(p.CheckFooterText);
    });
    step(QStringLiteral("Ошибка установки СНО Фр: "), loadTag, [&] {
        // Shifts the stored number to its row: -1 selects row 0 and 2 selects row 3. readControls
        // subtracts the same 1.
        SelectIndex(SNOComboBox, p.SNO + 1);
        SelectIndex(SNOForMarkedComboBox, p.SNOForMarked + 1);
    });
    step(QStringLiteral("Ошибка в VirtualCheckTypeComboBox:"), frTag,
         [&] { SelectIndex(VirtualCheckTypeComboBox, p.VirtualCheckType); });
    m_versionHandlerAttached = true;
    // The first pass builds the driver list for the loaded type, without which the stored version
    // has no row to select. It may also replace loaded values, such as the driver switch for
    // frATOL.
    FRTypeComboBoxChange();
    step(QStringLiteral("Ошибка установки версии драйвера Фр: "), loadTag, [&] {
        if (p.FRDriverVersion >= 0 && p.FRDriverVersion < DriverVersionComboBox->count())
            DriverVersionComboBox->setCurrentIndex(p.FRDriverVersion);
        // Run again because visibility depends on the version, and explicitly because selecting
        // the row that is already current emits no signal. With frMerquryAutonome and stored
        // version 1, the first pass offers two rows, row 1 is selected, and this pass keeps it.
        FRTypeComboBoxChange();
    });
    step(QStringLiteral("Ошибка в блоке параметров 3:"), frTag, [&] {
        // Has to come after both passes, since they may have written default groups over these
        // fields.
        for (int i = 0; i < 4; ++i)
            NDSEdit[i]->setText(QString::number(p.FRNalog[size_t(i)]));
        // Marks the stored groups as belonging to the loaded type, so that toggling a switch does
        // not replace them with defaults, while choosing another type with a table still does.
        m_groupsType = SelectedType();
        m_groupsByHand = false;
        for (int m = 0; m < 6; ++m)
            PayMethodEdit[m]->setText(QString::number(p.PayMethod(m)));
        // Negative indexes are the special payment kinds: -1 is credit and -2 is prepayment.
        CreditEdit->setText(QString::number(p.PayMethod(-1)));
        PrepayEdit->setText(QString::number(p.PayMethod(-2)));
    });
}

// The results are dropped on purpose: the calls matter because StrictInt throws on bad text. Both
// fields are checked even when their rows are hidden.
void TFROptionsFrame::ValidateOptions() const
{
    StrictInt(FRComPortComboEdit);
    StrictInt(FRDriverDeviceNumberComboEdit);
}

// Reads hidden rows as well, so their values survive a save. Type, connection type and speed keep
// the value already in p when nothing is selected, so p has to arrive filled; the other combos
// fall back to their first row.
void TFROptionsFrame::readControls(TFRParams &p) const
{
    const int t = SelectedType();
    if (t >= 0)
        p.FRType = static_cast<TFRTypes>(t);   // no type selected: the stored one stays
    p.FRDriverVersion = std::max(0, DriverVersionComboBox->currentIndex());
    p.FRParamsFromDriver = FRParamsFromDriverSwitch->isChecked();
    p.FRDriverDeviceNumber = StrictInt(FRDriverDeviceNumberComboEdit);
    if (FRConnectTypeComboBox->currentIndex() >= 0)
        p.FRConnectType = static_cast<TFRConnectType>(FRConnectTypeComboBox->currentIndex());
    p.FRComPort = StrictInt(FRComPortComboEdit);
    if (FRComSpeedComboBox->currentIndex() >= 0)
        p.FRComSpeed = static_cast<TBaudRate>(FRComSpeedComboBox->currentIndex());
    p.UseRemoteServer = UseRemoteServerSwitch->isChecked();
    p.ServerAdres = HTTPEdit->text();
    p.TimeOut = LeadingInt(TimeOutEdit->text());
    p.NonFiscal = NonFiscalSwitch->isChecked();
    p.FFDFormat = std::max(0, FFDComboBox->currentIndex());
    p.FRNewMarkingMethod = NewMarkingMethodSwitch->isChecked();
    p.RibbonWidth = LeadingInt(RibbonWidthComboEdit->currentText());
    p.PrintDiscountInfo = PrintDiscountInfoSwitch->isChecked();
    // Row 3 gives 2. No selection gives max(0, -1) - 1 = -1, the same as the first row.
    p.SNO = static_cast<int8_t>(std::max(0, SNOComboBox->currentIndex()) - 1);
    p.SNOForMarked = static_cast<int8_t>(std::max(0, SNOForMarkedComboBox->currentIndex()) - 1);
    p.SendOFD = SendOFDSwitch->isChecked();
    p.NalogReport = NalogReportCheckBox->isChecked();
    p.OtdelReport = OtdelReportCheckBox->isChecked();
    p.KassirReport = KassirReportCheckBox->isChecked();
    p.NonFiscalZReport = NonFiscalZReportCheckBox->isChecked();
    p.FRAdminPass = FRAdminPassEdit->text();
    p.FRKassir1Pass = FRKassir1PassEdit->text();
    p.KassirName = KassirNameEdit->text();
    p.KassirINN = INNEdit->text();
    p.VirtualCheckType = std::max(0, VirtualCheckTypeComboBox->currentIndex());
    for (int i = 0; i < 4; ++i)
        p.FRNalog[size_t(i)] = LeadingInt(NDSEdit[i]->text());
    for (int m = 0; m < 6; ++m)
        p.PayMethod(m) = LeadingInt(PayMethodEdit[m]->text());
    p.PayMethod(-1) = LeadingInt(CreditEdit->text());
    p.PayMethod(-2) = LeadingInt(PrepayEdit->text());
    p.PrinterName = PrinterNameEdit->text();
    p.FontSize = LeadingInt(FontSizeEdit->text());
    p.QRSize = LeadingInt(QRSizeEdit->text());
    p.FontName = FontNameEdit->text();
    p.CheckHeaderText = CheckHeaderMemo->toPlainText();
    p.CheckFooterText = CheckFooterMemo->toPlainText();
}

void TFROptionsFrame::SaveOptions()
{
    // Works on a copy of frParams, so fields that have no control on the page keep their loaded
    // values.
    TFRParams p = frParams;
    readControls(p);   // throws before anything is stored
    frParams = p;
    Options->SaveFrParams(FRNumber, frParams);
}

// Checks the input before turning anything on, so a bad port number leaves the usage flags
// unchanged. For register 2 both flags are set. The settings are saved because CreateFR receives
// only the register number, and they stay saved if the test then fails.
void TFROptionsFrame::prepareTest()
{
    ValidateOptions();
    Options->SetUseFR(true);
    if (FRNumber == 2)
        Options->SetUseFR2(true);
    SaveOptions();
}

// The success message appears only after connecting, beeping and disconnecting have all returned.
// An exception at any step skips the rest, destroys the device object and shows the failure.
void TFROptionsFrame::ConnectFRButtonClick()
{
    try {
        prepareTest();
        std::unique_ptr<TFR> fr = CreateFR(FRNumber);
        fr->Connect();
        fr->Beep();
        fr->DisConnect();
        UserInteraction(this).Message(QStringLiteral("Успешная проверка соединения"));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка подключения к ФР: "), e, QStringLiteral("ConnectFR"));
    }
}

// Opens the driver's own window without calling Connect first, so it can be used while the
// connection settings are still wrong.
void TFROptionsFrame::ShowDriverParamsButtonClick()
{
    try {
        prepareTest();
        std::unique_ptr<TFR> fr = CreateFR(FRNumber);
        fr->ShowProperties();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка открытия параметров драйвера: "), e, QStringLiteral("ShowDriverParams"));
    }
}

// Saves directly instead of through prepareTest, so it does not turn on the use of the register in
// Options.
void TFROptionsFrame::FRSettingsButtonClick()
{
    try {
        ValidateOptions();
        SaveOptions();
        std::unique_ptr<TFR> fr = CreateFR(FRNumber);
        fr->Connect();
        fr->UpdateFRStatus(false);
        fr->Beep();
        // The status is refreshed above so that the serial number is current. Only register 1
        // stores it, and an empty number never overwrites a known one.
        if (FRNumber == 1 && !fr->Status.FRSerial.FRSerialNumber.isEmpty() &&
            fr->Status.FRSerial.FRSerialNumber != Options->FRSerialNumber())
            Options->SetFRSerialNumber(fr->Status.FRSerial.FRSerialNumber);
        fr->ShowProperties();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка настройки ФР: "), e, QStringLiteral("FRSettings"));
    }
}

void TFROptionsFrame::SelectPrinterButtonClick()
{
    const QStringList names = SystemPrinterNames ? SystemPrinterNames() : QStringList();
    const int i = UserInteraction(this).Choice(QStringLiteral("Выберите принтер"), names);
    // An index outside the list leaves the printer name unchanged. A chosen name goes only into
    // the field and is stored by the next save.
    if (i >= 0 && i < names.size())
        PrinterNameEdit->setText(names[i]);
}
