/*
 * Takes the values entered on the settings form and puts them into the shared Options object, from
 * where they go either to the stored settings or to a file the user picks. Both paths run
 * checkValues first, then writeControls for the form's own controls and savePages for the frames
 * it holds. SaveOptions keeps the new values in memory once UpdateFile has succeeded and puts the
 * old ones back on failure. SaveButtonClick writes a file and then takes the screen's values out
 * of memory again. Because the settings in memory are shared, the helpers copy, compare and
 * restore them between Lock and Unlock.
 */
#include "sale/ui/kassaoptionsform.h"

#include "core/log.h"
#include "core/settings/meminifile.h"
#include "core/settings/options.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/sqliteinifile.h"
#include "core/ui/widgetuserinteraction.h"
#include "program/ui/interfaceoptionsframe.h"
#include "core/ui/mainuiservices.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "fiscal/ui/hardwareoptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "egais/workplace/ui/alcooptionsframe.h"
#include "backoffice/ui/exchangeoptionsframe.h"
#include "sale/shoprequisites.h"
#include "sale/ui/payoptionsframe.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

namespace {

// Box number i decides character i, so the order of the boxes is the stored format. The length
// comes from zeros: with "0000" and three boxes, the first and third checked, the result is "1010"
// and the fourth character stays as given. A box beyond the length is ignored.
QString flagsOf(const QString &zeros, std::initializer_list<QCheckBox *> boxes)
{
    QString out = zeros;
    int i = 0;
    for (QCheckBox *b : boxes) {
        if (b->isChecked() && i < out.size())
            out[i] = u'1';
        ++i;
    }
    return out;
}

// Keys whose values are secrets: the named ones and the catalogue's flagged ones.
bool secretKey(const QString &section, const QString &key)
{
    // Built once, on the first call. The line feed between section and key keeps pairs apart that
    // would read the same when joined, such as "ab" + "c" and "a" + "bc".
    static const QSet<QString> flagged = [] {
        QSet<QString> s;
        for (const TOptionInfo &info : OptionsCatalogue())
            if (info.secret)
                s.insert(QString::fromUtf8(info.section).toLower() + u'\n' + QString::fromUtf8(info.key).toLower());
        return s;
    }();
    return IsSecretOptionKey(key) || flagged.contains(section.toLower() + u'\n' + key.toLower());
}

// Sections that changeLines leaves out of the log of changes: unnamed ones, those whose name
// starts with a digit, and PARTNER in any letter case.
bool skippedSection(const QString &section)
{
    // The empty test has to come first, since section[0] needs at least one character.
    return section.isEmpty() || section[0].isDigit() ||
           section.compare(QLatin1String("PARTNER"), Qt::CaseInsensitive) == 0;
}

// Restores the in-memory settings unless dismissed.
class MemoryRollback {
public:
    // The copy is made in the initializer, while the lock is held; the body then releases it.
    MemoryRollback() : m_copy(*Options->Lock()) { Options->Unlock(); }
    ~MemoryRollback()
    {
        // Runs on every way out of the scope, an early return or an exception included, unless
        // Dismiss was called before.
        if (m_armed) {
            *Options->Lock() = m_copy;
            Options->Unlock();
        }
    }
    // To be called once the values are stored; after that, putting the old copy back would make
    // memory differ from the store.
    void Dismiss() { m_armed = false; }

private:
    TMemIniFile m_copy;
    bool m_armed = true;
};

// Puts the screen's values into the settings in memory for its life; then
// the keys they changed get their earlier values back, while a key written
// meanwhile by anyone else keeps what was written.
class ScreenValuesInMemory {
public:
    // Copies the settings under the lock, before the first control is written, so m_before holds
    // none of the screen's values.
    ScreenValuesInMemory() : m_before(*Options->Lock()) { Options->Unlock(); }
    ~ScreenValuesInMemory()
    {
        if (!m_taken)
            Taken();   // cut short: what was written so far
        TMemIniFile *memory = Options->Lock();
        QStringList sections, keys;
        m_after.ReadSections(sections);
        // Example for one key: it was "5" and the screen made it "7". If memory still holds "7",
        // it goes back to "5"; if it holds "9" by now, somebody else wrote that and it stays.
        for (const QString &section : sections) {
            m_after.ReadSection(section, keys);
            for (const QString &key : keys) {
                const QString now = m_after.ReadString(section, key, QString());
                if (m_before.ValueExists(section, key)) {
                    const QString before = m_before.ReadString(section, key, QString());
                    // Two conditions: the screen changed the key, and nobody has changed it since.
                    if (before != now && memory->ReadString(section, key, QString()) == now)
                        memory->WriteString(section, key, before);
                } else if (memory->ValueExists(section, key) && memory->ReadString(section, key, QString()) == now) {
                    // The key did not exist before the screen's values came in, so it is removed
                    // rather than set to an empty text.
                    memory->DeleteKey(section, key);
                }
            }
        }
        Options->Unlock();
    }
    // What the screen's values made of the settings in memory.
    void Taken()
    {
        // The snapshot marks which values are the screen's own. Writes made after it are
        // recognised as foreign by the destructor, so it has to follow the last write of the
        // screen.
        m_after = *Options->Lock();
        Options->Unlock();
        m_taken = true;
    }

private:
    TMemIniFile m_before, m_after;
    bool m_taken = false;
};

} // namespace

// Saves to a file without changing the stored settings or closing the pages, so the user can go on
// editing.
void TKassaOptionsForm::SaveButtonClick()
{
    // A value that cannot be stored cannot be saved to a file either: said first.
    if (!checkValues())
        return;
    QString file;
    // Without a chooser, or when the user cancels it, nothing has been touched yet and the method
    // just ends.
    if (!ChooseFile || !ChooseFile(true, QStringLiteral("Выберите файл для сохранения настроек"), file))
        return;
    try {
        // Lives inside the try block, so memory has its earlier values back before a handler below
        // or the closing message runs.
        ScreenValuesInMemory screen;
        writeControls();
        savePages();
        // Taken before the file is written, so a setting changed by others during the writing is
        // not mistaken for the screen's.
        screen.Taken();
        Options->SaveToFile(file);
    } catch (const TBadSettingValue &e) {
        showBadValue(e.Control, QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения настроек в файл: "), e, QStringLiteral("KassaOptionsForm.SaveToFile"));
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Настройки сохранены в файл ") + QDir::toNativeSeparators(file));
}

// Returns false after the user has been told the reason, so callers simply stop.
bool TKassaOptionsForm::checkValues()
{
    // An empty refusal means the address is accepted.
    if (const QString refusal = ShopAdresRefusal(KassaAdresEdit->text()); !refusal.isEmpty()) {
        showBadValue(KassaAdresEdit, refusal);
        return false;
    }
    try {
        validate();
    } catch (const TBadSettingValue &e) {
        showBadValue(e.Control, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Brings the control with the refused value into view, then shows the text. A null control skips
// both loops and the focus, and leaves just the message.
void TKassaOptionsForm::showBadValue(QWidget *control, const QString &text)
{
    // Open the tab that holds the control, outer and inner.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        // QTabWidget keeps its pages in an inner stacked widget, so a page's tab widget is its
        // grandparent. The walk goes on to the top because tabs can be nested.
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int i = tabs->indexOf(w);
            if (i >= 0)
                tabs->setCurrentIndex(i);
        }
    }
    // Reaches the same tabs from the other side: for each tab widget above the control, the page
    // that contains it is made current.
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(control))
                    tabs->setCurrentIndex(i);
        }
    if (control)
        control->setFocus();
    UserInteraction(this).Message(text);
}

// Runs the checks without writing anything. The numbers returned by StrictInt are dropped; the
// calls matter for the TBadSettingValue that checkValues catches.
void TKassaOptionsForm::validate()
{
    StrictInt(TablesCountComboEdit);
    StrictInt(ProductBarcodePrefixComboEdit);
    StrictInt(MvPayPointEdit);
    if (HardwareOptionsFrame)
        HardwareOptionsFrame->ValidateOptions();
    if (PayOptionsFrame)
        PayOptionsFrame->ValidateOptions();
}

// Copies the form's own controls into Options. Fields read with StrictInt can throw halfway,
// leaving some values already written, so callers hold MemoryRollback or ScreenValuesInMemory
// around this call.
void TKassaOptionsForm::writeControls()
{
    TOptions &o = *Options;
    o.SetFirmName(FirmNameEdit->text());
    o.SetFSRARID(FSRARIDEdit->text());
    o.SetKassaName(KassaNameEdit->text());
    o.SetKassaINN(KassaINNEdit->text());
    o.SetKassaKPP(KassaKPPEdit->text());
    o.SetKassaAdres(KassaAdresEdit->text());

    // The index is the enum value, so the list's order must follow TKassaModes. With nothing
    // selected the index is -1 and the setting keeps its value.
    if (KassaModeComboBox->currentIndex() >= 0)
        o.SetKassaMode(static_cast<TKassaModes>(KassaModeComboBox->currentIndex()));
    o.SetTablesCount(StrictInt(TablesCountComboEdit));
    // No selection, index -1, is stored as 0 here, unlike the lists that leave the setting alone.
    o.SetServiceDocPrinter(std::max(0, ServicePrinterComboBox->currentIndex()));
    o.SetUseEGAIS(UseEGAISSwitch->isChecked());
    o.SetUseMarkir(UseMarkirSwitch->isChecked());
    o.SetUseRests(UseRestsSwitch->isChecked());
    o.SetUseAgent(UseAgentSwitch->isChecked());
    o.SetCanAddSumma(CanAddSummaSwitch->isChecked());
    o.SetAlwaisEnterPrice(AlwaisEnterPriceSwitch->isChecked());
    o.SetShowOldPrice(ShowOldPriceSwitch->isChecked());
    o.SetDontSavePrice(DontSavePriceSwitch->isChecked());
    o.SetFindProductByExtCod(FindProductByExtCodSwitch->isChecked());
    o.SetFindProductByPrice(FindProductByPriceSwitch->isChecked());
    o.SetCanAddFromSprav(CanAddFromSpravSwitch->isChecked());
    o.SetUseCloudSprav(UseCloudSpravSwitch->isChecked());
    o.SetUpdateProductsFromCloudSprav(UpdateProductsFromCloudSwitch->isChecked());
    o.SetAutoUpdate(AutoUpdateSwitch->isChecked());
    o.SetBettaTesting(BettaTestingSwitch->isChecked());

    o.SetUseUsers(UseUsersSwitch->isChecked());
    // Character order is alcohol, beer, not alcohol: with beer alone checked the value is "010".
    o.SetAcceptedProductTypes(flagsOf(QStringLiteral("000"), {AcceptedAlcCheckBox, AcceptedBeerCheckBox, AcceptedNotAlcCheckBox}));
    o.SetCanAddNewProduct(CanAddNewProductSwitch->isChecked());
    o.SetCanCreateProductTypes(flagsOf(QStringLiteral("0000"), {CanCreateAlcCheckBox, CanCreateBeerCheckBox,
                                                                CanCreateProductCheckBox}));
    o.SetExchangeCanEditImportedProduct(ExchangeCanEditImportedProductSwitch->isChecked());
    o.SetCanEditPrice(CanEditPriceSwitch->isChecked());
    Currency money;
    // Text that does not parse as money leaves the setting as it was, without a message.
    if (TryStrToCurrAnySep(KassaMaxSummEdit->text().trimmed(), money))
        o.SetKassaMaxSumm(money);
    if (TryStrToCurrAnySep(TobacoEMCEdit->text().trimmed(), money))
        o.SetTobacoEMC(money);
    bool ok = false;
    // An empty or non-numeric text sets ok to false and the old limit stays. The same ok and n
    // serve the later numeric fields, and toInt sets ok anew at each use.
    int n = MaxRowsCountInCheckEdit->text().trimmed().toInt(&ok);
    if (ok)
        o.SetMaxRowsCountInCheck(n);
    n = LayOffChecksMaxDaysEdit->text().trimmed().toInt(&ok);
    if (ok)
        o.SetLayOffChecksMaxDays(n);
    o.SetCheckWeightQuantity(CheckWeightQuantitySwitch->isChecked());
    o.SetCanClose(CanCloseSwitch->isChecked());

    o.SetDefaultProductType(std::max(0, ProductTypeComboBox->currentIndex()));
    if (DefaultMarkedTypeComboBox->currentIndex() >= 0)
        o.SetDefaultMarkedType(static_cast<TMarkedTypes>(DefaultMarkedTypeComboBox->currentIndex()));
    if (NalogComboBox->currentIndex() >= 0)
        o.SetDefaultNalog(NalogComboBox->currentIndex());
    n = DepartmentComboEdit->currentText().trimmed().toInt(&ok);
    if (ok)
        o.SetDefaultDepartment(n);
    o.SetSummaTowarName(SummaTowarNameEdit->text());
    o.SetSummaTowarCod(SummaTowarCodEdit->text());
    o.SetProductBarcodePrefix(StrictInt(ProductBarcodePrefixComboEdit));
    o.SetProductWeightBarcodePrefix(ProductWeightBarcodePrefixComboEdit->currentText());
    o.SetProductWeightBarcodeShablon(WeigthBarcodeShabonEdit->text());
    o.SetProductWeightBarcodeClearLeadZeros(ProductWeightBarcodeClearLeadZerosSwitch->isChecked());

    // With the rests switch off the control type is 0 whatever the list shows: index 2 is stored
    // as 2 with the switch on and as 0 with it off.
    o.SetRestsControlType(UseRestsSwitch->isChecked() ? std::max(0, RestsControlTypeComboBox->currentIndex()) : 0);
    o.SetRestsControlProductTypes(flagsOf(QStringLiteral("0000"), {RestsControlAlcCheckBox, RestsControlBeerCheckBox,
                                                                   RestsControlNotAlcCheckBox,
                                                                   RestsControlImportedCheckBox}));
    // A stored step that is none of the list's keeps its value.
    if (RestDocPriceRoundToComboBox->currentIndex() >= 0)
        o.SetRestDocPriceRoundTo(Currency::fromString(RestDocPriceRoundToComboBox->currentText()));

    o.SetCanSkipMarkOnSale(CanSkipMarkOnSaleSwitch->isChecked());
    o.SetTobacoUseProductPrice(TobacoUseProductPriceSwitch->isChecked());
    o.SetValidateMarkUnique(ValidateMarkUniqueSwitch->isChecked());
    o.SetFFD12ShowCheckMarkError(FFD12ShowCheckMarkErrorSwitch->isChecked());
    if (EDITypeComboBox->currentIndex() >= 0)
        o.SetEDIOperator(static_cast<TEDIOperator>(EDITypeComboBox->currentIndex()));
    o.SetCryptoKeyType(std::max(0, CryptoKeyTypeComboBox->currentIndex()));
    o.SetEDIToken(EDITokenEdit->text());
    o.SetEDILogin(EDILoginEdit->text());
    o.SetEDIPassword(EDIPasswordEdit->text());
    o.SetLastCertificateINN(EDIINNEdit->text());
    o.SetLastCertificateKPP(EDIKPPEdit->text());
    o.SetEDIXMLDir(EDIXMLDirEdit->text());

    // The value is the text of the chosen entry and not its index, so the entries must stay
    // readable as amounts.
    if (RoundToComboBox->currentIndex() >= 0)
        o.SetRoundTo(Currency::fromString(RoundToComboBox->currentText()));
    o.SetRoundToOnlyWeight(RoundToOnlyWeightSwitch->isChecked());
    o.SetUseManualDiscount(UseManualDiscountSwitch->isChecked());
    o.SetUseCards(UseCardsSwitch->isChecked());
    o.SetDiscountProductType(flagsOf(QStringLiteral("000"), {DiscountMarkCheckBox, DiscountNoMarkCheckBox,
                                                             DiscountNotAlcCheckBox}));
    o.SetUseDopPrices(UseDopPricesSwitch->isChecked());

    o.SetUseMvPay(UseMvPaySwitch->isChecked());
    o.SetMvPayUser(MvPayLoginEdit->text());
    o.SetMvPayPassword(MvPayPassEdit->text());
    o.SetMvPayPoint(StrictInt(MvPayPointEdit));

    o.SetUseExchange(UseExchangeSwitch->isChecked());
    o.SetUseExchange2(UseExchange2Switch->isChecked());
    o.SetUseSync(UseSyncSwitch->isChecked());
    o.SetExchangeControlCheckStatus(ControlCheckStatusSwitch->isChecked());
    o.SetAutoSync(AutoSyncSwitch->isChecked());
    o.SetLoadProductFromCloud(LoadProductFromCloudSwitch->isChecked());
    o.SetLoadProductPriceFromCloud(LoadPriceFromCloudSwitch->isChecked());
    o.SetSaveProductToCloud(SaveProductToCloudSwitch->isChecked());
    o.SetSyncUser(LoginEdit->text());
    o.SetSyncPass(PassEdit->text());
}

// Lets the frames write their own settings, after writeControls has written the form's. A null
// frame is skipped.
void TKassaOptionsForm::savePages()
{
    // An exchange page whose switch is off is not saved, so edits made on it are dropped and its
    // earlier settings remain.
    if (ExchangeOptionsFrame1 && UseExchangeSwitch->isChecked())
        ExchangeOptionsFrame1->SaveOptions();
    if (ExchangeOptionsFrame2 && UseExchange2Switch->isChecked())
        ExchangeOptionsFrame2->SaveOptions();
    if (AlcoOptionsFrame)
        AlcoOptionsFrame->SaveOptions();
    if (HardwareOptionsFrame)
        HardwareOptionsFrame->SaveOptions();
    if (InterfaceOptionsFrame)
        InterfaceOptionsFrame->SaveOptions();
    if (PayOptionsFrame)
        PayOptionsFrame->SaveOptions();
}

// Called after a successful save. On failure the pages stay, so the user can correct the value.
void TKassaOptionsForm::freePages()
{
    // The interface page sits in a scroll area of its own: free that with it.
    if (InterfaceOptionsFrame && InterfaceOptionsFrame->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(InterfaceOptionsFrame->parentWidget()->parentWidget())) {
            // Deletes the frame too, as a child of the scroll area's viewport. The pointer is
            // cleared at once, so the loop below finds null there and does not delete it twice.
            delete scroll;
            InterfaceOptionsFrame = nullptr;
        }
    for (QWidget **page : {reinterpret_cast<QWidget **>(&ExchangeOptionsFrame1),
                           reinterpret_cast<QWidget **>(&ExchangeOptionsFrame2),
                           reinterpret_cast<QWidget **>(&AlcoOptionsFrame),
                           reinterpret_cast<QWidget **>(&HardwareOptionsFrame),
                           reinterpret_cast<QWidget **>(&InterfaceOptionsFrame),
                           reinterpret_cast<QWidget **>(&PayOptionsFrame)}) {
        // Deleting null does nothing. Clearing the pointer lets the null checks in validate and
        // savePages skip a freed page.
        delete *page;
        *page = nullptr;
    }
}

// Builds one log line for each setting whose value in memory differs from the stored one. It must
// run after the screen's values are written and before UpdateFile, when the two still differ.
QStringList TKassaOptionsForm::changeLines() const
{
    // The stored state is read under the settings lock, before the file is
    // written, so the comparison sees exactly what the write replaces.
    QStringList lines;
    TMemIniFile stored;
    TMemIniFile *memory = Options->Lock();
    // The lock is released by hand, so an exception has to pass through the catch below; otherwise
    // the settings would stay locked.
    try {
        Options->IniFileDB()->Export(stored, QString(), false);
        QStringList sections, keys;
        memory->ReadSections(sections);
        for (const QString &section : sections) {
            if (skippedSection(section))
                continue;
            memory->ReadSection(section, keys);
            for (const QString &key : keys) {
                const QString now = memory->ReadString(section, key, QString());
                // A key missing from the store reads as empty, so a new key is reported if its
                // value is not empty.
                const QString before = stored.ReadString(section, key, QString());
                if (now == before)
                    continue;
                // For a secret the line names the key and leaves out both values. For other keys a
                // change from 1 to 10 ends in "Было:1. Стало:10".
                if (secretKey(section, key))
                    lines << QStringLiteral("  Изменена настройка: ") + key;
                else
                    lines << QStringLiteral("  Изменена настройка: ") + key + QStringLiteral(". Было:") + before +
                                 QStringLiteral(". Стало:") + now;
            }
        }
    } catch (...) {
        Options->Unlock();
        throw;
    }
    Options->Unlock();
    return lines;
}

// Returns true once the settings are stored. On false the message has been shown, the pages are
// still there and the settings in memory are as before.
bool TKassaOptionsForm::SaveOptions()
{
    if (!checkValues())
        return false;
    // Declared outside the try block, so it restores memory when a handler below returns, after
    // the message.
    MemoryRollback rollback;
    try {
        writeControls();
        savePages();
        const QStringList lines = changeLines();
        Options->UpdateFile();
        // Must follow UpdateFile: had that thrown, the old values would have to come back.
        rollback.Dismiss();
        // Logged once stored, so the log never names a change that was lost.
        for (const QString &line : lines)
            Log().Info(line, QStringLiteral("SaveOptions"));
    } catch (const TBadSettingValue &e) {
        showBadValue(e.Control, QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KassaOptionsForm.SaveOptions"));
        UserInteraction(this).Message(QStringLiteral("Настройки не сохранены: ") + QString::fromUtf8(e.what()));
        return false;
    }
    freePages();
    // A failure here does not change the result, because the settings themselves are already
    // stored.
    if (SaveUTM) {
        // The settings are stored by now; the user learns that the UTM's
        // identifier was not.
        try {
            SaveUTM(FSRARIDEdit->text());
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка сохранения настроек УТМ: "), e, QStringLiteral("KassaOptionsForm.SaveUTM"));
        }
    }
    if (QWidget *owner = parentWidget())
        SetStyle(owner->window());   // a changed style shows on the window that opened the form
    return true;
}
