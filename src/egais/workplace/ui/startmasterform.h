#pragma once

#include "core/ui/baseform.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QPlainTextEdit;
class QThread;
class TUTMConnectFrame;

// The UTM setup wizard: where the UTM runs, its address, a connection test in
// the background, and the working address handed back to the UTM frame.
class TStartMasterForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TStartMasterForm(QWidget *parent = nullptr);
    ~TStartMasterForm() override;   // waits for a running test, events moving

    void ListBoxItem4Click();   // "Дальше" of the first page
    void ListBoxItem5Click();   // "Дальше" of the address page
    void BackButtonClick() override;
    void SuccessConnectButtonClick();
    bool InConnect() const { return inConnect; }
    void setVisible(bool visible) override;   // "Пропустить" is always offered

    QTabWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *AdresTabItem = nullptr;
    QWidget *ConnectTabItem = nullptr;
    QPushButton *DontKnowListBoxItem = nullptr;
    QRadioButton *LocalRadioButton = nullptr;
    QRadioButton *RemoteRadioButton = nullptr;
    QPushButton *ListBoxItem4 = nullptr;
    QPushButton *WhatAdresListBoxItem = nullptr;
    QComboBox *HostEdit = nullptr;
    QPushButton *FindUTMButton = nullptr;
    QLineEdit *PortEdit = nullptr;
    QPushButton *ListBoxItem5 = nullptr;
    QPlainTextEdit *LogsMemo = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    QPushButton *SuccessConnectButton = nullptr;

    QPointer<TUTMConnectFrame> UTMConnectFrame;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    void NextPage();
    void MainTabControlChange();
    void StartTest();
    void OnMain(const std::function<void()> &fn);
    void AddLog(const QString &line);
    void FailureLines(const QString &text);

    bool inConnect = false;
    bool m_closing = false;
    QThread *m_test = nullptr;
};
