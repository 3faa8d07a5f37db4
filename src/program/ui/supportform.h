#pragma once

#include "core/ui/baseform.h"

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

// "Поддержка и сервис": support contacts and program data, and for an
// administrator the service tab (backup, initialisation, repair, clearing).
class TSupportForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSupportForm(QWidget *parent = nullptr);

    // Each service entry checks the administrator right itself.
    void ListBoxItem9Click();    // backup copy
    void ListBoxItem10Click();   // initialisation
    void RepairDBListBoxItemClick();
    void ClearCheckArhivListBoxItemClick();

    // Tests: the save-file choice (default: the save dialog); true and the
    // path when confirmed.
    using TFileChooser = std::function<bool(QString &fileName)>;
    static void SetFileChooser(TFileChooser chooser);

    // Where the remote-help program is looked for after the program's own
    // folder: the system's two program folders (default /usr/bin and
    // /usr/local/bin, where its Linux package puts "anydesk").
    static QStringList AnyDeskPaths();
    static void SetSystemProgramFolders(const QStringList &folders);   // tests

    QTabWidget *MainTabControl = nullptr;
    QWidget *SupportTabItem = nullptr;
    QWidget *ServiceTabItem = nullptr;
    QPushButton *PartnerNameListBoxItem = nullptr, *PartnerEmailListBoxItem = nullptr;
    QPushButton *PartnerInfoListBoxItem = nullptr, *PortalListBoxItem = nullptr;
    QLabel *SiteLabel = nullptr, *MailLabel = nullptr, *PhonesLabel = nullptr, *Label1 = nullptr;
    QLabel *VersionLabel = nullptr, *ParamsLabel = nullptr, *SUBDLabel = nullptr;
    QPushButton *MessagesListBoxItem = nullptr, *ListBoxItem6 = nullptr, *ListBoxItem3 = nullptr;
    QPushButton *ListBoxItem9 = nullptr, *ListBoxItem10 = nullptr, *RepairDBListBoxItem = nullptr;
    QPushButton *TaskMgrListBoxItem = nullptr, *ClearCheckArhivListBoxItem = nullptr;
    QPushButton *OpenDBFolderListBoxItem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    void FormShow();
};
