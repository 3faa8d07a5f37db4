#pragma once

#include "core/db/query.h"
#include "core/ui/baseform.h"
#include "core/settings/deviceparams.h"
#include "edi/edidocs.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDBKassaDataModule;
class TEDIDBDataModule;
class TEDITTNForm;
class TEDIUpdateThread;
class TListView;

// "Электронный документооборот": the incoming and outgoing packets of the
// selected certificate's organisation by status, the exchange pass with its
// progress, the subscriber's identifier and tariff, loading a UPD file and
// sending a stock document as UPD.
class TEDIMainForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TEDIMainForm(QWidget *parent = nullptr);
    ~TEDIMainForm() override;

    // The organisation: the INN of the selected certificate.
    QString INN() const;
    // Registration prompts, then the identifier, a pass and the incoming list.
    void StartForm();
    // One pass at a time; a second request while one runs is dropped.
    void StartUpdateThread();
    void FillIncomingDocs();
    void FillOutgoingDocs();
    void ShowIndicator(const QString &aText);
    void HideIndicator();
    void OpenPacket(int aCod);
    // A UPD file stored as an incoming, delivered packet of the folder operator.
    void LoadTTNFromFile(const QString &aFileName);

    void LoadTTNFromFileClick();
    void NewDocButtonClick();
    void ChangeOrgClick();
    void RegisterClick();
    void CabinetClick();
    void OptionsClick();
    void IDLabelClick();

    // A pass of any main screen has not ended yet.
    static bool PassRunning();

    // The file and stock-document choices; the program's own dialogs unless
    // a test puts its own. A stock document's key, 0 for none.
    static std::function<bool(QString &aFileName, QWidget *owner)> SelectUPDFile;
    static std::function<int(QWidget *owner)> SelectStockDoc;

    TEDIDBDataModule &DB() { return *m_db; }
    TEDIUserInfo UserInfo;
    QPointer<TEDITTNForm> TTNForm;

    QPushButton *MenuButton = nullptr;
    QPushButton *IDLabel = nullptr;
    QLabel *CertLabel = nullptr;
    QLabel *TarifLabel = nullptr;
    QTabWidget *DocsTabControl = nullptr;
    QWidget *IncomingTabItem = nullptr;
    QWidget *OutgoingTabItem = nullptr;
    QComboBox *IncomingFilterComboBox = nullptr;
    QComboBox *OutgoingFilterComboBox = nullptr;
    QPushButton *IncomingSearchButton = nullptr;
    QPushButton *OutgoingSearchButton = nullptr;
    QPushButton *OperationsButton = nullptr;
    QPushButton *NewDocButton = nullptr;
    QWidget *OperationsDrawer = nullptr;
    QPushButton *LoadTTNButton = nullptr;
    TListView *IncomingListView = nullptr;
    TListView *OutgoingListView = nullptr;
    QWidget *InfoBar = nullptr;
    QLabel *InfoLabel = nullptr;
    QPushButton *CloseInfoButton = nullptr;
    QWidget *SideMenu = nullptr;
    QPushButton *ChangeOrgButton = nullptr, *UpdateButton = nullptr, *RegisterButton = nullptr,
                *CabinetButton = nullptr, *OptionsButton = nullptr, *MenuCloseButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    QWidget *buildPage(TEDIPacketType direction);
    TListView *list(TEDIPacketType direction) const;
    QComboBox *filter(TEDIPacketType direction) const;
    void fillDocs(TEDIPacketType direction);
    void fillMore(TEDIPacketType direction);
    bool addRow(TEDIPacketType direction);
    void fillActive();
    void onWorkEnd(const QString &aText);
    void showUserInfo();
    TDBKassaDataModule &kassa();

    std::unique_ptr<TEDIDBDataModule> m_db;
    std::unique_ptr<TDBKassaDataModule> m_kassa;
    std::optional<db::Query> m_queries[2];
    bool m_filling = false;
    bool m_startPending = false;
    bool m_started = false;
};
