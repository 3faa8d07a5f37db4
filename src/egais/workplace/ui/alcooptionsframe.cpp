/*
 * Builds the settings page for alcohol sales and the UTM exchange and moves its values between the
 * controls and Options. The constructor creates the controls, lays them out through addGroup and
 * addRow and connects the signals; addRow also notes which row holds each control, and RowOf and
 * applyVisibility rely on those notes. LoadOptions fills the controls and SaveOptions writes them
 * back, so a new setting needs a control, a row and a line in both. Hiding a row leaves its value
 * alone: hidden controls are loaded and saved like visible ones.
 */
#include "egais/workplace/ui/alcooptionsframe.h"

#include "core/datetimeutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "core/settings/options.h"
#include "core/userinteraction.h"
#include "egais/workplace/ui/whitefsraridlistform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The control gets no parent here; addRow gives it one. The object name lets findChild and style
// sheets reach it, so renaming it can break such lookups without a compile error.
QCheckBox *toggle(const char *name, const QString &text = QString())
{
    auto *c = new QCheckBox(text);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(48);
    return c;
}
// No validator is set, so the field takes any text. The one edit that has to hold a number is
// checked in SaveOptions.
QLineEdit *edit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(48);
    return e;
}
QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(48);
    return b;
}
// HH is the 24-hour clock with a leading zero, so nine in the evening reads 21:00 whatever the
// system's locale.
QTimeEdit *timeEdit(const char *name)
{
    auto *t = new QTimeEdit;
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    t->setMinimumHeight(48);
    return t;
}

// Packs two check boxes into two flags: position 0 for alcohol with a mark, position 1 for alcohol
// without. Marked on and unmarked off gives "10", both off gives "00". showProductTypes reads the
// same positions, so the two functions must change together.
QString productTypes(const QCheckBox *marked, const QCheckBox *unmarked)
{
    QString types = QStringLiteral("00");
    if (marked->isChecked())
        types[0] = u'1';
    if (unmarked->isChecked())
        types[1] = u'1';
    return types;
}
void showProductTypes(const QString &types, QCheckBox *marked, QCheckBox *unmarked)
{
    // The size is tested before each index, since a QString must not be read past its end. A
    // string that is too short leaves the missing flag off: "1" turns the first box on and the
    // second off.
    marked->setChecked(types.size() > 0 && types[0] == u'1');
    unmarked->setChecked(types.size() > 1 && types[1] == u'1');
}

} // namespace

// Leaves the controls at Qt's defaults and the dependent rows unsorted. LoadOptions has to run
// before the page shows real values and the right set of rows.
TAlcoOptionsFrame::TAlcoOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("AlcoOptionsFrame"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("EGAISOptionsListBox"));
    // The scroll area then resizes the content to its own width, which lets the word-wrapped
    // captions reflow when the window changes.
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    area->setWidget(content);
    m_list = new QVBoxLayout(content);
    outer->addWidget(area);

    // All controls are created before the first addRow, because a row takes the finished pointers
    // and stores them for RowOf.
    SendEGAISSwitch = toggle("SendEGAISSwitch");
    EGAISChequeNewFormatSwitch = toggle("EGAISChequeNewFormatSwitch");
    SendEGAISMarkInOFDSwitch = toggle("SendEGAISMarkInOFDSwitch");
    PrintAlcoSlipSwitch = toggle("PrintAlcoSlipSwitch");
    AutoAcceptEGAISTTNSwitch = toggle("AutoAcceptEGAISTTNSwitch");
    EGAISTTNAcceptDaysEdit = edit("EGAISTTNAcceptDaysEdit");
    WhiteFSRARIDButton = button("WhiteFSRARIDButton", QStringLiteral("Список"));
    AutoEGAISTTNCancelSwitch = toggle("AutoEGAISTTNCancelSwitch");
    FromTimeEdit = timeEdit("FromTimeEdit");
    ToTimeEdit = timeEdit("ToTimeEdit");
    TimeControlAlcCheckBox = toggle("TimeControlAlcCheckBox", QStringLiteral("Алкоголь с маркой"));
    TimeControlBeerCheckBox = toggle("TimeControlBeerCheckBox", QStringLiteral("Алкоголь без марки"));
    CheckTTNStatusSwitch = toggle("CheckTTNStatusSwitch");
    RestrictSalesWhenUnconfirmedTTNSwitch = toggle("RestrictSalesWhenUnconfirmedTTNSwitch");
    CheckAgeOnSaleSwitch = toggle("CheckAgeOnSaleSwitch");
    ValidateMarkSwitch = toggle("ValidateMarkSwitch");
    CheckAlcoMRCSwitch = toggle("CheckAlcoMRCSwitch");
    UpdateMRCButton = button("UpdateMRCButton", QStringLiteral("Обновить"));
    MRCReportButton = button("MRCReportButton", QStringLiteral("Список"));
    CheckAlcoMRCSParanoicSwitch = toggle("CheckAlcoMRCSParanoicSwitch");
    RestsControlSwitch = toggle("RestsControlSwitch");
    AcceptedAlcCheckBox = toggle("AcceptedAlcCheckBox", QStringLiteral("Алкоголь с маркой"));
    AcceptedBeerCheckBox = toggle("AcceptedBeerCheckBox", QStringLiteral("Алкоголь без марки"));
    RestrictSalesUnconfirmedMarksSwitch = toggle("RestrictSalesUnconfirmedMarksSwitch");
    RestrictSalesMarksOnShopSwitch = toggle("RestrictSalesMarksOnShopSwitch");
    CheckMarkOnSaleSwitch = toggle("CheckMarkOnSaleSwitch");
    AutoTransferToShopSwitch = toggle("AutoTransferToShopSwitch");
    AutoActChargeOnShopSwitch = toggle("AutoActChargeOnShopSwitch");
    SendBeerSwitch = toggle("SendBeerSwitch");
    AutoOpenBottleWeightSwitch = toggle("AutoOpenBottleWeightSwitch");
    UseOpenBottleSwitch = toggle("UseOpenBottleSwitch");
    OpenBottleWithAMSwitch = toggle("OpenBottleWithAMSwitch");
    OpenBottleNeedAMForPieceAlcSwitch = toggle("OpenBottleNeedAMForPieceAlcSwitch");
    AutoSendBeerSwitch = toggle("AutoSendBeerSwitch");
    UseEGAISBackgroundExchangeSwitch = toggle("UseEGAISBackgroundExchangeSwitch");
    EGAISPassiveModeSwitch = toggle("EGAISPassiveModeSwitch");
    UTMAdresEdit = edit("UTMAdresEdit");
    UTMPortEdit = edit("UTMPortEdit");
    UseUTM2Switch = toggle("UseUTM2Switch");
    UTM2FSRARIDEdit = edit("UTM2FSRARIDEdit");
    UTM2HostEdit = edit("UTM2HostEdit");
    UTM2PortEdit = edit("UTM2PortEdit");

    // addGroup and addRow append to m_list, so the order of these calls is the order on screen.
    // Four leading spaces indent a setting that belongs under the one above it. The indent is only
    // text; whether such a row hides together with its parent switch is decided in
    // applyVisibility.
    addGroup(QStringLiteral("Настройки отправки чека в ЕГАИС"));
    addRow(QStringLiteral("Отправлять продажи алкоголя в ЕГАИС"), QStringLiteral("При закрытии кассового чека отправлять чек в ЕГАИС"),
           {SendEGAISSwitch});
    addRow(QStringLiteral("    Новый формат чеков ЕГАИС"), QStringLiteral("    3 формат чеков ЕГАИС (для УТМ 4)"), {EGAISChequeNewFormatSwitch});
    addRow(QStringLiteral("Записывать код марки в чек (тэг 1162)"),
           QStringLiteral("Марка будет записываться в строку чека и передаваться в ОФД и ЦРПТ"), {SendEGAISMarkInOFDSwitch});
    addRow(QStringLiteral("Печатать квитанцию ЕГАИС"), QStringLiteral("Выводить на ФР квитанцию ЕГАИС вместе с чеком"), {PrintAlcoSlipSwitch});
    addGroup(QStringLiteral("Ограничения"));
    // The switch and its day count share this row, which is why applyVisibility hides the edit
    // itself and not the row.
    addRow(QStringLiteral("Автоматически подтверждать накладную ЕГАИС через (дней)"),
           QStringLiteral("Если 0, то подтверждать сразу при получении"), {AutoAcceptEGAISTTNSwitch, EGAISTTNAcceptDaysEdit});
    addRow(QStringLiteral("Белый список поставщиков ЕГАИС"), QStringLiteral("Укажите от кого разрешено принимать накладные по ЕГАИС"),
           {WhiteFSRARIDButton});
    addRow(QStringLiteral("    Автоматически отклонять накладные от поставщиков не в белом списке"),
           QStringLiteral("    При получении накладной она будет отклонена "), {AutoEGAISTTNCancelSwitch});
    addRow(QStringLiteral("Ограничение времени продажи"), QStringLiteral("Реализация разрешена только в период времени"),
           {FromTimeEdit, ToTimeEdit});
    addRow(QStringLiteral("    Типы товара для контроля времени продажи"), QString(), {TimeControlAlcCheckBox, TimeControlBeerCheckBox});
    addRow(QStringLiteral("Предупреждать кассира о наличии новых накладных ЕГАИС"),
           QStringLiteral("Будет выводиться сообщение при входе в кассу"), {CheckTTNStatusSwitch});
    addRow(QStringLiteral("    Запрещать продажи если накладные не подтверждены 7 дней"),
           QStringLiteral("    Вход в режим Касса будет запрещен если есть неподтверджденные 7 дней накладные"),
           {RestrictSalesWhenUnconfirmedTTNSwitch});
    addRow(QStringLiteral("Предупреждать кассира о возрасте покупателя при продаже алкоголя"),
           QStringLiteral("Будет выводиться сообщение о возрасте при закрытии чека"), {CheckAgeOnSaleSwitch});
    addRow(QStringLiteral("Проверять марки на дубли"), QStringLiteral("Не разрешать продажу, если марка уже была ранее отправлена в ЕГАИС"),
           {ValidateMarkSwitch});
    addRow(QStringLiteral("Контроль минимальных цен на алкоголь"), QStringLiteral("Запрещать продажу ниже МРЦ"),
           {CheckAlcoMRCSwitch, UpdateMRCButton, MRCReportButton});
    addRow(QStringLiteral("    Строгий контроль МРЦ"), QStringLiteral("    Не разрешать продажу если не возможно проверить МРЦ"),
           {CheckAlcoMRCSParanoicSwitch});
    addRow(QStringLiteral("Контроль остатков ЕГАИС при продаже"), QStringLiteral("Не давать продавать товар, если его нет на остатках ЕГАИС"),
           {RestsControlSwitch});
    addRow(QStringLiteral("    Типы товара для контроля остатка"), QString(), {AcceptedAlcCheckBox, AcceptedBeerCheckBox});
    addRow(QStringLiteral("Запрещать продажу новых марок, если накладная еще не подтверждена"),
           QStringLiteral("Будет запрещено добавлять товар в чек из накладных в статусе Новая"), {RestrictSalesUnconfirmedMarksSwitch});
    addRow(QStringLiteral("Запрещать продажу марок на партионном учете (на 2 регистре)"),
           QStringLiteral("Будет запрещено добавлять в чек марки на партионном учете ЕГАИС"), {RestrictSalesMarksOnShopSwitch});
    addRow(QStringLiteral("Разрешить продажу только принятых марок"), QStringLiteral("Только проверенные при подтверждении марки можно продавать"),
           {CheckMarkOnSaleSwitch});
    addGroup(QStringLiteral("Остатки ЕГАИС"));
    addRow(QStringLiteral("Автоматически перемещать товар в магазин"), QStringLiteral("Делать перемещение партионных остатков склада в магазин"),
           {AutoTransferToShopSwitch});
    // This row is built and then hidden, and applyVisibility does not touch it, so it stays out of
    // sight. It must still be created: LoadOptions and SaveOptions use its switch, which carries
    // the stored value through unchanged.
    addRow(QStringLiteral("Автоматически оприходовать отрицательные остатки"),
           QStringLiteral("Ставить на баланс отрицательный остаток в магазине"), {AutoActChargeOnShopSwitch})
        ->hide();
    addGroup(QStringLiteral("Списание немаркированного алкоголя и вскрытие"));
    addRow(QStringLiteral("Списывать немаркированную продукцию по результатам продаж"),
           QStringLiteral("При закрытии смены отправлять акт списания в ЕГАИС"), {SendBeerSwitch});
    addRow(QStringLiteral("    Разливной алкоголь списывать по факту продаж"),
           QStringLiteral("    Если отключить, то необходимо будет фиксировать вскрытие или списание разливного алкоголя вручную"),
           {AutoOpenBottleWeightSwitch});
    addRow(QStringLiteral("Использовать вскрытие тары"), QStringLiteral("Фиксировать вскрытие для последующего списания вскрытого алкоголя в ЕГАИС"),
           {UseOpenBottleSwitch});
    addRow(QStringLiteral("    Вскрывать бутылку при считывании марки"),
           QStringLiteral("    Программа автоматически зафиксирует вскрытие при считывании марки с бутылки "), {OpenBottleWithAMSwitch});
    addRow(QStringLiteral("    Требовать марку при продаже штучного маркированного алкоголя"),
           QStringLiteral("    Требовать марку и автоматически делать вскрытие для штучного алкоголя при продаже"),
           {OpenBottleNeedAMForPieceAlcSwitch});
    addRow(QStringLiteral("Автоматически отправлять акт списания при закрытии смены"),
           QStringLiteral("Если отключить, то акт списания нужно создавать из Архива операций"), {AutoSendBeerSwitch});
    addGroup(QStringLiteral("Подключение к УТМ"));
    addRow(QStringLiteral("Выполнять фоновый обмен с ЕГАИС"),
           QStringLiteral("Получать новые документы и остатки из УТМ автоматически. Обмен делается 1 раз в 10 мин"),
           {UseEGAISBackgroundExchangeSwitch});
    addRow(QStringLiteral("Пассивный режим обмена с УТМ"),
           QStringLiteral("Не отправлять никаких автоматических запросов в УТМ, только получение данных"), {EGAISPassiveModeSwitch});
    addRow(QStringLiteral("Адрес УТМ"), QString(), {UTMAdresEdit});
    addRow(QStringLiteral("Порт УТМ"), QString(), {UTMPortEdit});
    addGroup(QStringLiteral("Подключение к УТМ 2"));
    // The switch stays visible at all times, while the three rows below it appear only when it is
    // on.
    addRow(QStringLiteral("Отправлять списание немаркированной продукции на УТМ 2"),
           QStringLiteral("Включите, если надо отправлять пиво и другую немаркированую продукцию на другой УТМ"), {UseUTM2Switch});
    addRow(QStringLiteral("ФСРАРИД УТМ 2"), QString(), {UTM2FSRARIDEdit});
    addRow(QStringLiteral("Адрес УТМ 2"), QString(), {UTM2HostEdit});
    addRow(QStringLiteral("Порт УТМ 2"), QString(), {UTM2PortEdit});
    // The stretch comes last and takes up the spare height, so the rows stay together at the top
    // when others are hidden.
    m_list->addStretch(1);

    // One slot serves all these switches, because applyVisibility works out the whole state anew
    // and does not need to know the sender. A switch that is to govern another row has to be in
    // this list, or the page would follow it only after the next load.
    for (QCheckBox *s : {SendBeerSwitch, UseOpenBottleSwitch, UseUTM2Switch, RestsControlSwitch, CheckAlcoMRCSwitch,
                         CheckTTNStatusSwitch, AutoAcceptEGAISTTNSwitch, CheckAgeOnSaleSwitch, CheckAlcoMRCSParanoicSwitch})
        connect(s, &QCheckBox::toggled, this, &TAlcoOptionsFrame::applyVisibility);
    connect(UpdateMRCButton, &QPushButton::clicked, this, &TAlcoOptionsFrame::UpdateMRCButtonClick);
    connect(MRCReportButton, &QPushButton::clicked, this, &TAlcoOptionsFrame::MRCReportButtonClick);
    connect(WhiteFSRARIDButton, &QPushButton::clicked, this, &TAlcoOptionsFrame::WhiteFSRARIDButtonClick);
}

// A title is a plain label in the same list as the rows and does not contain them. It is not
// recorded in m_rows, so RowOf cannot find it, and it would stay visible even if all the rows
// below it were hidden.
void TAlcoOptionsFrame::addGroup(const QString &Title)
{
    auto *l = new QLabel(Title);
    l->setStyleSheet(QStringLiteral("font-weight: bold; padding-top: 8px;"));
    m_list->addWidget(l);
}

// Puts the texts on the left and the controls on the right in the order given. The row is returned
// so that a caller can act on it as a whole, as the constructor does to hide one.
QWidget *TAlcoOptionsFrame::addRow(const QString &Caption, const QString &Detail, std::initializer_list<QWidget *> Controls)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    auto *texts = new QVBoxLayout;
    auto *caption = new QLabel(Caption, row);
    caption->setWordWrap(true);
    texts->addWidget(caption);
    // Without a detail text no label is made, so a row with just a caption has no blank second
    // line.
    if (!Detail.isEmpty()) {
        auto *detail = new QLabel(Detail, row);
        detail->setWordWrap(true);
        // The size is taken from the label's own font and not fixed, so the detail text follows
        // the application font: 10 points become 9.
        QFont small = detail->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        detail->setFont(small);
        texts->addWidget(detail);
    }
    // Stretch 1 gives the spare width to the texts, which leaves the controls at the right edge of
    // the row.
    h->addLayout(texts, 1);
    for (QWidget *c : Controls) {
        // The row becomes the parent, so the control is hidden with its row and deleted with the
        // page.
        c->setParent(row);
        h->addWidget(c);
        // There is one entry for each control and not for each row. FromTimeEdit and ToTimeEdit
        // lead to the same row, so either of them can be used to find it.
        m_rows.push_back({c, row});
    }
    m_list->addWidget(row);
    return row;
}

// Searches the pairs noted by addRow and gives null for a control that was never put in a row.
// applyVisibility uses the result without a test, so a control named there must have gone through
// addRow first.
QWidget *TAlcoOptionsFrame::RowOf(QWidget *Control) const
{
    for (const auto &[c, row] : m_rows)
        if (c == Control)
            return row;
    return nullptr;
}

// Sets the visibility from the current state of the switches alone, so repeated calls give the
// same result. It does not uncheck anything: a dependent setting keeps its value while hidden,
// shows it again when its switch is turned back on, and is saved in the meantime.
void TAlcoOptionsFrame::applyVisibility()
{
    RowOf(AutoOpenBottleWeightSwitch)->setVisible(SendBeerSwitch->isChecked());
    // Either switch is enough. With SendBeerSwitch off and UseOpenBottleSwitch on the row is still
    // shown; it goes only when both are off.
    RowOf(AutoSendBeerSwitch)->setVisible(SendBeerSwitch->isChecked() || UseOpenBottleSwitch->isChecked());
    // Each of the three edits has a row of its own, so hiding the row takes the caption away
    // together with the field.
    for (QWidget *w : {static_cast<QWidget *>(UTM2FSRARIDEdit), static_cast<QWidget *>(UTM2HostEdit), static_cast<QWidget *>(UTM2PortEdit)})
        RowOf(w)->setVisible(UseUTM2Switch->isChecked());
    RowOf(OpenBottleWithAMSwitch)->setVisible(UseOpenBottleSwitch->isChecked());
    RowOf(OpenBottleNeedAMForPieceAlcSwitch)->setVisible(UseOpenBottleSwitch->isChecked());
    // AcceptedBeerCheckBox stands in the same row, so looking up one of the two boxes covers both.
    RowOf(AcceptedAlcCheckBox)->setVisible(RestsControlSwitch->isChecked());
    RowOf(CheckAlcoMRCSParanoicSwitch)->setVisible(CheckAlcoMRCSwitch->isChecked());
    RowOf(RestrictSalesWhenUnconfirmedTTNSwitch)->setVisible(CheckTTNStatusSwitch->isChecked());
    // Only the edit is hidden, because its row also holds the switch that brings it back.
    EGAISTTNAcceptDaysEdit->setVisible(AutoAcceptEGAISTTNSwitch->isChecked());
}

// Overwrites whatever was changed on the page and not saved. setChecked emits toggled when the
// state changes, so applyVisibility can run in the middle of the load with some switches still
// old; it only reads them, and the call at the end settles the result.
void TAlcoOptionsFrame::LoadOptions()
{
    SendEGAISSwitch->setChecked(Options->SendEGAIS());
    EGAISChequeNewFormatSwitch->setChecked(Options->EGAISChequeNewFormat());
    SendEGAISMarkInOFDSwitch->setChecked(Options->SendEGAISMarkInOFD());
    PrintAlcoSlipSwitch->setChecked(Options->PrintAlcoSlip());
    AutoAcceptEGAISTTNSwitch->setChecked(Options->AutoEGAISTTNAccept());
    EGAISTTNAcceptDaysEdit->setText(QString::number(Options->AutoEGAISTTNAcceptDays()));
    AutoEGAISTTNCancelSwitch->setChecked(Options->AutoEGAISTTNCancel());
    FromTimeEdit->setTime(Options->AlcSaleFrom());
    ToTimeEdit->setTime(Options->AlcSaleTo());
    // The box for marked alcohol comes first, as in SaveOptions. Both are QCheckBox pointers, so
    // the compiler would not notice if they were swapped.
    showProductTypes(Options->AlcSaleTimeControlProductTypes(), TimeControlAlcCheckBox, TimeControlBeerCheckBox);
    CheckTTNStatusSwitch->setChecked(Options->CheckEGAISTTNStatus());
    RestrictSalesWhenUnconfirmedTTNSwitch->setChecked(Options->RestrictSalesWhenUnconfirmedTTN());
    CheckAgeOnSaleSwitch->setChecked(Options->CheckAgeOnSale());
    ValidateMarkSwitch->setChecked(Options->ValidateAlcoMark());
    CheckAlcoMRCSwitch->setChecked(Options->CheckAlcoMRC());
    CheckAlcoMRCSParanoicSwitch->setChecked(Options->CheckAlcoMRCParanoic());
    RestsControlSwitch->setChecked(Options->AlcoRestsControl());
    showProductTypes(Options->AlcoRestsControlProductTypes(), AcceptedAlcCheckBox, AcceptedBeerCheckBox);
    RestrictSalesUnconfirmedMarksSwitch->setChecked(Options->RestrictSalesUnconfirmedMarks());
    RestrictSalesMarksOnShopSwitch->setChecked(Options->RestrictSalesMarksOnShop());
    CheckMarkOnSaleSwitch->setChecked(Options->CheckMarkOnSale());
    AutoTransferToShopSwitch->setChecked(Options->AutoTransferToShop());
    AutoActChargeOnShopSwitch->setChecked(Options->AutoChargeOnToShop());
    SendBeerSwitch->setChecked(Options->SendBeerInEGAIS());
    AutoOpenBottleWeightSwitch->setChecked(Options->AutoOpenBottleWeight());
    UseOpenBottleSwitch->setChecked(Options->UseOpenBottle());
    OpenBottleWithAMSwitch->setChecked(Options->OpenBottleWithAM());
    OpenBottleNeedAMForPieceAlcSwitch->setChecked(Options->OpenBottleNeedAMForPieceAlc());
    AutoSendBeerSwitch->setChecked(Options->AutoSendBeerInEGAIS());
    UseEGAISBackgroundExchangeSwitch->setChecked(Options->UseEGAISBackgroundExchange());
    EGAISPassiveModeSwitch->setChecked(Options->UseEGAISPassiveMode());
    UTMAdresEdit->setText(Options->UtmHost());
    UTMPortEdit->setText(Options->UtmPort());
    UseUTM2Switch->setChecked(Options->SendBeerToUTM2());
    UTM2FSRARIDEdit->setText(Options->UTM2FSRARID());
    UTM2HostEdit->setText(Options->UTM2Adres());
    UTM2PortEdit->setText(Options->UTM2port());
    // Needed in spite of the connected signals: a switch that already has the loaded state emits
    // nothing. On a first load with all of them off, no other call would hide the dependent rows.
    applyVisibility();
}

// Writes the controls back to Options one by one, including those in hidden rows. The day count is
// the only value that can be left out; the others are stored as they stand on the page.
void TAlcoOptionsFrame::SaveOptions()
{
    Options->SetSendEGAIS(SendEGAISSwitch->isChecked());
    Options->SetEGAISChequeNewFormat(EGAISChequeNewFormatSwitch->isChecked());
    Options->SetSendEGAISMarkInOFD(SendEGAISMarkInOFDSwitch->isChecked());
    Options->SetPrintAlcoSlip(PrintAlcoSlipSwitch->isChecked());
    Options->SetAutoEGAISTTNAccept(AutoAcceptEGAISTTNSwitch->isChecked());
    // Stores the count only when the text reads as a whole number: " 5 " gives 5, while "5 дней"
    // or a blank field leaves the stored count as it was. The test matters because toInt returns 0
    // on failure, and 0 days means that waybills are accepted at once.
    bool ok = false;
    const int days = EGAISTTNAcceptDaysEdit->text().trimmed().toInt(&ok);
    if (ok)
        Options->SetAutoEGAISTTNAcceptDays(days);
    Options->SetAutoEGAISTTNCancel(AutoEGAISTTNCancelSwitch->isChecked());
    Options->SetAlcSaleFrom(FromTimeEdit->time());
    Options->SetAlcSaleTo(ToTimeEdit->time());
    Options->SetAlcSaleTimeControlProductTypes(productTypes(TimeControlAlcCheckBox, TimeControlBeerCheckBox));
    Options->SetCheckEGAISTTNStatus(CheckTTNStatusSwitch->isChecked());
    Options->SetRestrictSalesWhenUnconfirmedTTN(RestrictSalesWhenUnconfirmedTTNSwitch->isChecked());
    Options->SetCheckAgeOnSale(CheckAgeOnSaleSwitch->isChecked());
    Options->SetValidateAlcoMark(ValidateMarkSwitch->isChecked());
    Options->SetCheckAlcoMRC(CheckAlcoMRCSwitch->isChecked());
    Options->SetCheckAlcoMRCParanoic(CheckAlcoMRCSParanoicSwitch->isChecked());
    Options->SetAlcoRestsControl(RestsControlSwitch->isChecked());
    Options->SetAlcoRestsControlProductTypes(productTypes(AcceptedAlcCheckBox, AcceptedBeerCheckBox));
    Options->SetRestrictSalesUnconfirmedMarks(RestrictSalesUnconfirmedMarksSwitch->isChecked());
    Options->SetRestrictSalesMarksOnShop(RestrictSalesMarksOnShopSwitch->isChecked());
    Options->SetCheckMarkOnSale(CheckMarkOnSaleSwitch->isChecked());
    Options->SetAutoTransferToShop(AutoTransferToShopSwitch->isChecked());
    Options->SetAutoChargeOnToShop(AutoActChargeOnShopSwitch->isChecked());
    Options->SetSendBeerInEGAIS(SendBeerSwitch->isChecked());
    Options->SetAutoOpenBottleWeight(AutoOpenBottleWeightSwitch->isChecked());
    Options->SetUseOpenBottle(UseOpenBottleSwitch->isChecked());
    Options->SetOpenBottleWithAM(OpenBottleWithAMSwitch->isChecked());
    Options->SetOpenBottleNeedAMForPieceAlc(OpenBottleNeedAMForPieceAlcSwitch->isChecked());
    Options->SetAutoSendBeerInEGAIS(AutoSendBeerSwitch->isChecked());
    Options->SetUseEGAISBackgroundExchange(UseEGAISBackgroundExchangeSwitch->isChecked());
    Options->SetUseEGAISPassiveMode(EGAISPassiveModeSwitch->isChecked());
    Options->SetUtmHost(UTMAdresEdit->text());
    Options->SetUtmPort(UTMPortEdit->text());
    Options->SetSendBeerToUTM2(UseUTM2Switch->isChecked());
    Options->SetUTM2FSRARID(UTM2FSRARIDEdit->text());
    Options->SetUTM2Adres(UTM2HostEdit->text());
    Options->SetUTM2port(UTM2PortEdit->text());
}

// Fetches no prices itself. It sets the time of the last update back to the zero date and asks for
// a restart. The date is written at once, without waiting for SaveOptions, so leaving the page
// unsaved does not take it back.
void TAlcoOptionsFrame::UpdateMRCButtonClick()
{
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastAlcoMRCUpdate"), DateTimeUtils::zeroDateTime());
    UserInteraction(this).Message(QStringLiteral("Перезапустите программу для обновления МРЦ"));
}

void TAlcoOptionsFrame::MRCReportButtonClick()
{
    const QString name = QStringLiteral("PREDEF/AlcoMRC.fr3");
    TReportDataModule report;
    // PrintLoadedReport works on what LoadReport left in the same object, so a missing template
    // must end the method here, with its name in the message.
    if (!report.LoadReport(name)) {
        UserInteraction(this).Message(QStringLiteral("Не найден шаблон отчета ") + name);
        return;
    }
    report.PrintLoadedReport(true, this);
}

// show() returns at once, so the method ends while the list is still open; application modality
// keeps the other windows blocked meanwhile. The form is on the heap for that reason and deletes
// itself when closed, so the pointer must not be kept. Its parent is the top-level window and not
// this frame.
void TAlcoOptionsFrame::WhiteFSRARIDButtonClick()
{
    auto *form = new TWhiteFSRARIDListForm(window());
    form->setWindowModality(Qt::ApplicationModal);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
