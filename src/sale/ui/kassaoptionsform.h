#pragma once

#include "core/ui/baseform.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAlcoOptionsFrame;
class TEGAISContragent;
class TExchangeOptionsFrame;
class THardwareOptionsFrame;
class TInterfaceOptionsFrame;
class TPayOptionsFrame;
class TSyncDataModule;

// "Настройки кассы": nearly every till setting on tabs, the hosted pages of
// other subsystems, saved with a change log when the form closes.
class TKassaOptionsForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TKassaOptionsForm(QWidget *parent = nullptr);
    ~TKassaOptionsForm() override;

    // Loads every control from the settings (also after an ini file is loaded).
    void FormShow();
    // Validates, writes and stores everything; false (form stays open) on a
    // bad value or a store that cannot be written, with nothing changed.
    bool SaveOptions();

    // Writes what the screen shows to an ini file (the settings in memory and
    // in the store stay as they are until the form closes) and says where.
    void SaveButtonClick();
    void LoadButtonClick();
    void OptionsTabControlChange();
    void UsersChangeButtonClick();
    void ChoiceShipperButtonClick();
    void ChoiseServiceFlagFileButtonClick();
    void ClearLastSyncDateButtonClick();
    void CheckAccountButtonClick();
    void CreateAccountButtonClick();
    void ClearCloudButtonClick();
    void CardsButtonClick();
    void RestrictDatesButtonClick();

    // Collaborators wired by the program (tests set their own).
    std::function<bool(const QString &fsrarid, TEGAISContragent &org)> LoadEGAISContragent;
    std::function<void(const QString &fsrarid)> SaveUTM;
    std::function<void(bool adminMode)> FillUsersList;
    std::function<bool(bool save, const QString &title, QString &fileName)> ChooseFile;
    std::function<bool(const QString &title, QString &folder)> ChooseFolder;
    std::function<void()> StartCloudClear;
    TSyncDataModule *Sync = nullptr;

    // Tabs by caption, outer and inner.
    QWidget *Tab(const QString &caption) const;
    void ShowTab(const QString &caption);

    TExchangeOptionsFrame *ExchangeOptionsFrame1 = nullptr;
    TExchangeOptionsFrame *ExchangeOptionsFrame2 = nullptr;
    TAlcoOptionsFrame *AlcoOptionsFrame = nullptr;
    THardwareOptionsFrame *HardwareOptionsFrame = nullptr;
    TInterfaceOptionsFrame *InterfaceOptionsFrame = nullptr;
    TPayOptionsFrame *PayOptionsFrame = nullptr;

    QTabWidget *OptionsTabControl, *SettingsTabControl, *ExchangeTabControl;
    QPushButton *SaveButton, *LoadButton;

    // Реквизиты
    QLineEdit *FirmNameEdit, *FSRARIDEdit, *KassaNameEdit, *KassaINNEdit, *KassaKPPEdit, *KassaAdresEdit;
    QLabel *KassaAdresNote;   // why the EGAIS cheque would refuse the address; hidden when it takes it
    // Основные
    QComboBox *KassaModeComboBox, *TablesCountComboEdit, *ServicePrinterComboBox;
    QCheckBox *UseEGAISSwitch, *UseMarkirSwitch, *UseRestsSwitch, *UseAgentSwitch, *CanAddSummaSwitch,
        *AlwaisEnterPriceSwitch, *ShowOldPriceSwitch, *DontSavePriceSwitch, *FindProductByExtCodSwitch,
        *FindProductByPriceSwitch, *CanAddFromSpravSwitch, *UseCloudSpravSwitch, *UpdateProductsFromCloudSwitch,
        *AutoUpdateSwitch, *BettaTestingSwitch;
    QPushButton *ChoiceShipperButton;
    QLabel *AgentNameLabel;
    // Права и ограничения
    QCheckBox *UseUsersSwitch, *AcceptedAlcCheckBox, *AcceptedBeerCheckBox, *AcceptedNotAlcCheckBox,
        *CanAddNewProductSwitch, *CanCreateAlcCheckBox, *CanCreateBeerCheckBox, *CanCreateProductCheckBox,
        *ExchangeCanEditImportedProductSwitch, *CanEditPriceSwitch, *CheckWeightQuantitySwitch, *CanCloseSwitch;
    QPushButton *UsersChangeButton, *RestrictDatesButton;
    QLabel *CanCreateTypesHeader;   // shown with the kinds it heads
    QLineEdit *KassaMaxSummEdit, *MaxRowsCountInCheckEdit, *LayOffChecksMaxDaysEdit, *TobacoEMCEdit;
    // Товары
    QComboBox *ProductTypeComboBox, *DefaultMarkedTypeComboBox, *NalogComboBox, *DepartmentComboEdit,
        *ProductBarcodePrefixComboEdit, *ProductWeightBarcodePrefixComboEdit;
    QLineEdit *SummaTowarNameEdit, *SummaTowarCodEdit, *WeigthBarcodeShabonEdit;
    QCheckBox *ProductWeightBarcodeClearLeadZerosSwitch;
    // Остатки и склад
    QComboBox *RestsControlTypeComboBox, *RestDocPriceRoundToComboBox;
    QCheckBox *RestsControlAlcCheckBox, *RestsControlBeerCheckBox, *RestsControlNotAlcCheckBox,
        *RestsControlImportedCheckBox;
    QLabel *RestsControlTypesHeader;
    // Маркировка и ЭДО
    QCheckBox *CanSkipMarkOnSaleSwitch, *TobacoUseProductPriceSwitch, *ValidateMarkUniqueSwitch,
        *FFD12ShowCheckMarkErrorSwitch;
    QComboBox *EDITypeComboBox, *CryptoKeyTypeComboBox;
    QLineEdit *EDITokenEdit, *EDILoginEdit, *EDIPasswordEdit, *EDIINNEdit, *EDIKPPEdit, *EDIXMLDirEdit;
    QPushButton *ChoiseServiceFlagFileButton;
    // Скидки и округление
    QComboBox *RoundToComboBox;
    QCheckBox *RoundToOnlyWeightSwitch, *UseManualDiscountSwitch, *UseCardsSwitch, *DiscountMarkCheckBox,
        *DiscountNoMarkCheckBox, *DiscountNotAlcCheckBox, *UseDopPricesSwitch;
    QPushButton *CardsButton;
    // Прием платежей
    QCheckBox *UseMvPaySwitch;
    QLineEdit *MvPayLoginEdit, *MvPayPassEdit, *MvPayPointEdit;
    // Обмен
    QCheckBox *UseExchangeSwitch, *UseExchange2Switch, *UseSyncSwitch, *ControlCheckStatusSwitch, *AutoSyncSwitch,
        *LoadProductFromCloudSwitch, *LoadPriceFromCloudSwitch, *SaveProductToCloudSwitch;
    QLabel *LastSyncDateLabel, *CheckCloudConnectionLabel;
    QPushButton *ClearLastSyncDateButton, *CheckAccountButton, *CreateAccountButton, *ClearCloudButton;
    QLineEdit *LoginEdit, *PassEdit, *EmailEdit;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void showEvent(QShowEvent *event) override;
    bool FormClose() override;

private:
    void buildRequisites();
    void buildMain();
    void buildRights();
    void buildGoods();
    void buildRests();
    void buildMarking();
    void buildDiscounts();
    void buildPayments();
    void buildExchange();
    void loadControls();
    void applySwitches();
    void showLastSyncDates();
    void validate();
    // The values that cannot be stored, shown on their tab; false when one is.
    bool checkValues();
    void writeControls();
    void savePages();
    void freePages();
    QStringList changeLines() const;
    void showBadValue(QWidget *control, const QString &text);
    QWidget *newTab(QTabWidget *tabs, const QString &caption, const char *name);

    bool m_loaded = false;
    bool m_closing = false;
};
