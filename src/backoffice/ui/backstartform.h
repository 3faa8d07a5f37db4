#pragma once

#include "core/ui/baseform.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;
class TButtonsMenuFrame;
class TReportsFrame;

// "Остатки и склад": the tile menu of the small back office, driven by the
// digit keys as well as by touch, and its report list.
class TBackStartForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBackStartForm(QWidget *parent = nullptr);
    ~TBackStartForm() override;

    // Screens of libraries below this one, installed by the program block:
    // each makes its window with the given owner and shows it.
    using TOpener = std::function<void(QWidget *owner)>;
    static void SetGoodsOpener(TOpener opener);
    static void SetPartnersOpener(TOpener opener);
    static void SetDeclarantOpener(TOpener opener);

    // Set when this form is the application's main form: closing it then
    // closes the program, under the administrator rule.
    bool IsMainForm = false;

    QTabWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *UpdateToolBar = nullptr;
    QProgressBar *UpdateProgressBar = nullptr;
    QPushButton *UpdatesCloseButton = nullptr;
    QWidget *MessagesLayout = nullptr;
    QLabel *UpdateLabel = nullptr;
    QPushButton *UpdateButton = nullptr;
    QWidget *ReportsTabItem = nullptr;
    TButtonsMenuFrame *ButtonsMenuFrame = nullptr;
    QThread *DownloadThread = nullptr;
    TReportsFrame *ReportsFrame = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // The main form asks, and closes only for an administrator; its windows
    // close first then, each keeping what was typed in it.
    bool FormCloseQuery() override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    void CreateButtons();
    void OpenScreen(QWidget *form);
    void OpenReports();
    bool DeclarationAllowed() const;
};
