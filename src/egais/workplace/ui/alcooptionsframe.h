/*
 * Declares a settings page whose switches, edits and time fields are public pointers, so code
 * outside the class can reach a control directly. Two methods form its cycle: one loads the
 * settings, the other saves them. The private helpers deal in titled groups and captioned rows,
 * and the control-to-row pairs let a whole row, not just its control, be looked up when visibility
 * changes.
 */
#pragma once

#include "core/ui/mybaseframe.h"

#include <functional>
#include <vector>

// Forward declarations are enough for pointer members; a source that calls into these controls has
// to include the Qt headers itself.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;

// The alcohol and EGAIS page of the register settings: every control stands
// for one setting; nothing is written until SaveOptions.
class TAlcoOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TAlcoOptionsFrame(QWidget *parent = nullptr);

    // These are plain public methods, not declared slots, so connect them by member pointer or
    // lambda; string-based SLOT() would not find them.
    void LoadOptions();
    void SaveOptions();
    void UpdateMRCButtonClick();
    void MRCReportButtonClick();
    void WhiteFSRARIDButtonClick();

    // Each control pointer starts null, so none of them may be dereferenced before a widget has
    // been assigned to it.
    QCheckBox *SendEGAISSwitch = nullptr;
    QCheckBox *EGAISChequeNewFormatSwitch = nullptr;
    QCheckBox *SendEGAISMarkInOFDSwitch = nullptr;
    QCheckBox *PrintAlcoSlipSwitch = nullptr;
    QCheckBox *AutoAcceptEGAISTTNSwitch = nullptr;
    QLineEdit *EGAISTTNAcceptDaysEdit = nullptr;
    QPushButton *WhiteFSRARIDButton = nullptr;
    QCheckBox *AutoEGAISTTNCancelSwitch = nullptr;
    QTimeEdit *FromTimeEdit = nullptr;
    QTimeEdit *ToTimeEdit = nullptr;
    QCheckBox *TimeControlAlcCheckBox = nullptr;
    QCheckBox *TimeControlBeerCheckBox = nullptr;
    QCheckBox *CheckTTNStatusSwitch = nullptr;
    QCheckBox *RestrictSalesWhenUnconfirmedTTNSwitch = nullptr;
    QCheckBox *CheckAgeOnSaleSwitch = nullptr;
    QCheckBox *ValidateMarkSwitch = nullptr;
    QCheckBox *CheckAlcoMRCSwitch = nullptr;
    QPushButton *UpdateMRCButton = nullptr;
    QPushButton *MRCReportButton = nullptr;
    QCheckBox *CheckAlcoMRCSParanoicSwitch = nullptr;
    QCheckBox *RestsControlSwitch = nullptr;
    QCheckBox *AcceptedAlcCheckBox = nullptr;
    QCheckBox *AcceptedBeerCheckBox = nullptr;
    QCheckBox *RestrictSalesUnconfirmedMarksSwitch = nullptr;
    QCheckBox *RestrictSalesMarksOnShopSwitch = nullptr;
    QCheckBox *CheckMarkOnSaleSwitch = nullptr;
    QCheckBox *AutoTransferToShopSwitch = nullptr;
    QCheckBox *AutoActChargeOnShopSwitch = nullptr;
    QCheckBox *SendBeerSwitch = nullptr;
    QCheckBox *AutoOpenBottleWeightSwitch = nullptr;
    QCheckBox *UseOpenBottleSwitch = nullptr;
    QCheckBox *OpenBottleWithAMSwitch = nullptr;
    QCheckBox *OpenBottleNeedAMForPieceAlcSwitch = nullptr;
    QCheckBox *AutoSendBeerSwitch = nullptr;
    QCheckBox *UseEGAISBackgroundExchangeSwitch = nullptr;
    QCheckBox *EGAISPassiveModeSwitch = nullptr;
    QLineEdit *UTMAdresEdit = nullptr;
    QLineEdit *UTMPortEdit = nullptr;
    QCheckBox *UseUTM2Switch = nullptr;
    QLineEdit *UTM2FSRARIDEdit = nullptr;
    QLineEdit *UTM2HostEdit = nullptr;
    QLineEdit *UTM2PortEdit = nullptr;

    // The row of a control (caption, detail and the controls), for its visibility.
    QWidget *RowOf(QWidget *Control) const;

private:
    // Takes a list so that one caption can serve several controls.
    QWidget *addRow(const QString &Caption, const QString &Detail, std::initializer_list<QWidget *> Controls);
    void addGroup(const QString &Title);
    void applyVisibility();

    QVBoxLayout *m_list = nullptr;
    // Holds bare pointers and owns neither widget; a control or row deleted on its own would leave
    // a dangling pair here.
    std::vector<std::pair<QWidget *, QWidget *>> m_rows;   // control, its row
};
