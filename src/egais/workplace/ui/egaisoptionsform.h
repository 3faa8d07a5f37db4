#pragma once

#include "core/ui/baseform.h"

#include <QTabWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class TEGAIS;

// The settings and service screen of the EGAIS workplace: the switches are
// read when it opens and written all together when it closes.
class TEGAISOptionsForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISOptionsForm(TEGAIS &aEGAIS, QWidget *parent = nullptr);
    ~TEGAISOptionsForm() override;

    // After the settings are written on closing (the main window shows its
    // tabs anew); never from the destructor.
    std::function<void()> onClosed;

    void ListBoxItem6Click();   // clear the send queue
    // Re-export of the documents of the whole days From..To to the office.
    void Reexport(const QDate &From, const QDate &To);
    void SendDocsListBoxItemClick();
    // Asks the UTM manager to install a downloaded UTM update, or says over
    // the owner's window that there is none yet.
    static void InstallUTMUpdate(QWidget *owner);
    // Whether a downloaded UTM update waits for the UTM's version; the options
    // form asks it off the GUI thread (tests set it).
    static std::function<bool(const QString &UTMVersion)> &UTMUpdateReady();

    QTabWidget *MainTabControl = nullptr;
    QWidget *OptionsTabItem = nullptr;
    QWidget *EGAISTabItem = nullptr;
    QCheckBox *TouchSwitch = nullptr;
    QCheckBox *ExpertSwitch = nullptr;
    QCheckBox *ClearUTMSwitch = nullptr;
    QCheckBox *CheckUTMOnStartSwitch = nullptr;
    QCheckBox *AutoDownloadUTMUpdatesSwitch = nullptr;
    QCheckBox *AutoTransferToShopSwitch = nullptr;
    QCheckBox *NeedCheckTTNNewMarksSwitch = nullptr;
    QCheckBox *NeedCheckTTNSwitch = nullptr;
    QDateEdit *OldTTNDateEdit = nullptr;
    QLabel *QueueListBoxItem = nullptr;
    QPushButton *ListBoxItem6 = nullptr;
    QPushButton *SendDocsListBoxItem = nullptr;
    QPushButton *UpdateUTMButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // False when the settings could not be stored (the user has been told).
    bool FormClose() override;
    TEGAIS &m_egais;
    bool m_written = false;
    bool m_shown = false;
    QWidget *m_egaisPage = nullptr;

public:
    // Shows the EGAIS page (its scroll area).
    void ShowEGAISPage() { MainTabControl->setCurrentWidget(m_egaisPage); }

private:
    // Hidden switches are written back as loaded.
    bool m_startKassa, m_classicStyle, m_autoChargeOn;
};
