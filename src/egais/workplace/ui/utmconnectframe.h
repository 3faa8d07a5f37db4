#pragma once

#include "core/ui/mybaseframe.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TUTM;

// The UTM connection frame of the EGAIS workplace, in its least form until
// that workplace comes: the saved UTM address, port and automatic connection,
// a connect that tests the UTM and names its FSRAR id, and the setup wizard.
class TUTMConnectFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TUTMConnectFrame(QWidget *parent = nullptr);
    ~TUTMConnectFrame() override;

    // After a successful connection, with ConnectedUTM filled (the EGAIS
    // workplace takes it over for its new facade).
    std::function<void()> onConnected;
    const TUTM &ConnectedUTM() const { return *m_connected; }

    // Saves the address and tests the UTM given in HostEdit and PortEdit.
    void ConnectButtonClick();
    // Opens the setup wizard, which hands a working address back here.
    void ConnectMasterButtonClick();

    QTabWidget *ConnectTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *ConnectTabItem = nullptr;
    QComboBox *HostEdit = nullptr;
    QLineEdit *PortEdit = nullptr;
    QCheckBox *AutoConnectCheckBox = nullptr;
    QPushButton *ConnectButton = nullptr;
    QPushButton *ConnectMasterButton = nullptr;
    QLabel *ConnectLabel = nullptr;
    QPushButton *ConnectBackButton = nullptr;

private:
    std::unique_ptr<TUTM> m_connected;
};
