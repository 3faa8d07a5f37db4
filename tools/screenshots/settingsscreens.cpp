// The register settings form: each of its tabs, each register type of the
// register page, each terminal family, the scales and scanner tabs.
#include "screenregistry.h"

#include "backoffice/ui/exchangeoptionsframe.h"
#include "core/settings/options.h"
#include "fiscal/ui/froptionsframe.h"
#include "fiscal/ui/hardwareoptionsframe.h"
#include "fiscal/ui/pinpadoptionsframe.h"
#include "fiscal/ui/scalesoptionsframe.h"
#include "sale/ui/kassaoptionsform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Deferred deletions are flushed by hand because processEvents() alone does not deliver them at
// the same loop level. It takes three passes since an event handled in one pass can post others
// that only the next one reaches.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The form has no parent and is already visible on return, so whoever receives the pointer has to
// delete it. The tab argument is the caption shown on the tab, not an index, so renaming a tab
// means changing the callers too.
TKassaOptionsForm *openForm(QSize size, const QString &tab)
{
    auto *form = new TKassaOptionsForm;
    form->resize(size);
    form->show();
    settle();
    form->UseMarkirSwitch->setChecked(true);   // the marking tab follows its switch
    form->UseSyncSwitch->setChecked(true);
    form->UseExchangeSwitch->setChecked(true);   // and the channels' tabs their switch
    // The switches above are set first, so the tabs that depend on them exist by the time one is
    // asked for.
    form->ShowTab(tab);
    settle();
    return form;
}

// Here tab is a position in HardwareTabControl, so the callers' numbers must follow the order of
// the tabs there.
TKassaOptionsForm *hardware(QSize size, int tab)
{
    TKassaOptionsForm *form = openForm(size, QStringLiteral("Оборудование"));
    // Each device's tab is there once its switch is on, as the shop turns it on.
    THardwareOptionsFrame *hw = form->HardwareOptionsFrame;
    for (QCheckBox *on : {hw->UseFRSwitch, hw->UseFR2Switch, hw->UseComSwitch, hw->UsePinPadSwitch, hw->UseScalesSwitch,
                          hw->UseLabelScalesSwitch, hw->UseTabloSwitch})
        on->setChecked(true);
    // Whatever the switches posted is worked off before an index is chosen, so the choice is made
    // on the final set of tabs.
    settle();
    hw->HardwareTabControl->setCurrentIndex(tab);
    settle();
    return form;
}

// The settings page of exchange channel 1, at its top or scrolled to its end
// with the FTP rows shown.
TKassaOptionsForm *exchangeChannel(QSize size, bool ftpEnd)
{
    TKassaOptionsForm *form = openForm(size, QStringLiteral("Обмен с УС №1"));
    // Without a channel frame the form is returned as opened, even when ftpEnd is set.
    if (ftpEnd && form->ExchangeOptionsFrame1) {
        form->ExchangeOptionsFrame1->SendFTPSwitch->setChecked(true);
        // The result text is written straight into the label; this function starts no connection
        // test.
        form->ExchangeOptionsFrame1->TestFTPLabel->setText(QStringLiteral("Соединение прошло без ошибок"));
        // The scroll range follows the laid-out content. The FTP rows must be laid out before
        // maximum() is read, or the page would stop short of its end.
        settle();
        if (auto *scroll = form->ExchangeOptionsFrame1->findChild<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
    }
    return form;
}

} // namespace

MIRVALT_SCREENS(settings)
{
    // The options are written before the first add(), and the device counts of 2 give the pages
    // more than one device to show.
    Options->SetUseFR(true);
    Options->SetUseFR2(true);
    Options->SetUseComScaner(true);
    Options->SetUsePinpad(true);
    Options->SetUseScales(true);
    Options->SetUseLabelScales(true);
    Options->SetUseTablo(true);
    Options->SetLabelScalesCount(2);
    Options->SetPinPadCount(2);
    Options->SetUseExchange(true);
    // A fixed list replaces the lookup of printers, so the picture does not depend on the machine
    // it is made on.
    TFROptionsFrame::SystemPrinterNames = [] { return QStringList{QStringLiteral("Kitchen"), QStringLiteral("PDF")}; };

    // The first string of a pair ends the screen's name and the second is the caption given to
    // ShowTab(): "main" is registered as kassaoptions_main and opens "Основные".
    const char *tabs[][2] = {{"requisites", "Реквизиты"},        {"main", "Основные"},
                             {"rights", "Права и ограничения"},  {"goods", "Товары"},
                             {"rests", "Остатки и склад"},       {"marking", "Маркировка и ЭДО"},
                             {"discounts", "Скидки и округление"}, {"payments", "Оплаты"},
                             {"exchange", "Настройки обмена"},   {"cloud", "МИРВАЛТ:Облако"},
                             {"interface", "Интерфейс"},         {"alco", "Алкоголь"}};
    for (const auto &t : tabs) {
        // The lambda keeps its own QString, because t refers into a local array that is gone once
        // this body returns.
        const QString caption = QString::fromUtf8(t[1]);
        add(QStringLiteral("kassaoptions_") + QLatin1String(t[0]), [caption](QSize s) { return openForm(s, caption); });
    }
    add(QStringLiteral("exchange_channel1"), [](QSize s) { return exchangeChannel(s, false); });
    add(QStringLiteral("exchange_channel1_ftp"), [](QSize s) { return exchangeChannel(s, true); });
    // The order matters, as the index is also the tab position: "scaner" is entry 3, so
    // hardware_scaner selects tab 3. A new name also needs the loop's limit of 7 raised.
    const char *hwTabs[] = {"common", "fr1", "fr2", "scaner", "scales", "pinpad", "tablo"};
    for (int i = 0; i < 7; ++i)
        add(QStringLiteral("hardware_") + QLatin1String(hwTabs[i]), [i](QSize s) { return hardware(s, i); });
    add(QStringLiteral("hardware_labelscales"), [](QSize s) {
        TKassaOptionsForm *form = hardware(s, THardwareOptionsFrame::tabScales);
        // Label scales have no entry in hwTabs; they are reached through the second inner tab of
        // the scales page.
        form->HardwareOptionsFrame->ScalesOptionsFrame->ScalesTabControl->setCurrentIndex(1);
        settle();
        return form;
    });
    const auto &types = TFROptionsFrame::OfferedTypes();
    // The name carries the type's numeric value while the combo box is set by position. A type of
    // value 12 at position 3 would give frtype_12 and select row 3, so the box must list the types
    // in OfferedTypes() order.
    for (size_t i = 0; i < types.size(); ++i)
        add(QStringLiteral("frtype_%1").arg(int(types[i])), [i](QSize s) {
            TKassaOptionsForm *form = hardware(s, THardwareOptionsFrame::tabFR1);
            form->HardwareOptionsFrame->FRSetupFrame1->FRTypeComboBox->setCurrentIndex(int(i));
            settle();
            return form;
        });
    // Unlike the register types, the family's value serves both as the name and as the combo box
    // row, so the rows must follow the enum's values.
    for (int family = pinSberBank; family <= pinUCS; ++family)
        add(QStringLiteral("pinpad_%1").arg(family), [family](QSize s) {
            TKassaOptionsForm *form = hardware(s, THardwareOptionsFrame::tabPinPad);
            // front() needs at least one frame in the list; the pin pad count is set to 2 during
            // registration.
            form->HardwareOptionsFrame->PinPadOptionsFramesList->front()->PinPadTypeComboBox->setCurrentIndex(family);
            settle();
            return form;
        });
    // There is no state to hand back, since the lambdas capture nothing but values of their own.
    return nullptr;
}
