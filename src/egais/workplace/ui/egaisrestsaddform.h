#pragma once

#include "core/ui/baseform.h"
#include "egais/egaisfeedback.h"

#include <QHash>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimeEdit;
class Currency;
class TActEditorDoc;
struct TAddRowResult;
class TCheckMarkFrame;
class TEGAIS;
class TEGAISProduct;
class TEGAISRests;
class TEGAISRow;
class TEGAISTTN;
class TMarkArhivDataModule;

// The editor of one outgoing EGAIS stock document: write-off and charge-on
// acts of both registers, transfers between warehouse and shop, fixing and
// unfixing marks on register 3 and the outgoing waybill. Rows come by hand,
// by scanner, from the rests, another document, files or an inventory; the
// document is checked, numbered and sent. The rules on the rows live in
// TActEditorDoc; this screen shows and asks.
class TEGAISRestsAddForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISRestsAddForm(QWidget *Owner, TEGAIS &aEGAIS);
    ~TEGAISRestsAddForm() override;

    // Modal over the document (a copy is edited) or a new one; True after a
    // send, the document then taking the stored key.
    static bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests *aDoc, bool StartPage, QWidget *Owner);
    // The same without the modal run (tests drive the shown form).
    void Prepare(TEGAISRests *aDoc, bool StartPage);
    bool Sent() const { return m_sent; }
    int SentCod() const { return m_sentCod; }

    TEGAISRests &Rests();
    TEGAISTTN &TTN();
    TActEditorDoc &Doc() { return *m_doc; }

    // Shows a page with its header and tool bar.
    void SetPage(QWidget *Page);
    void SelectKind(int DocType);
    void FillRowsList();
    void UpdateRowsSummary();
    void ShowRowInfo();
    void ShowMarks();
    void onReceiveData(const QString &Code);

    void AddProductButtonClick();
    void ChoiseProductButtonClick();
    void SelectFormBButtonClick();
    void RequestFormAButtonClick();
    void SetQuantityButtonClick();
    void PriceButtonClick();
    void SaveRowListBoxItemClick();
    void DeleteButtonClick();
    void LoadMarksButtonClick();
    void CheckMarksButtonClick();
    void SendEgaisButtonClick();
    void ChargeOnTypeComboBoxChange();
    void ContragentChoiseButtonClick();
    void SendActListBoxItemClick();
    void SendTTNFinishListBoxItemClick();
    void SendVeskadoListBoxItemClick();
    void ShowAddRestsPage();
    void FilterContragentButtonClick();
    void ConfirmLoadRestsButtonClick();
    void LoadButtonClick();
    void LoadFromEGAISDocument();
    void LoadFromXMLFile(const QString &FileName);
    void LoadMarksFileAsRows(const QString &FileName);
    void LoadFormBFile(const QString &FileName);
    void LoadInventoryMarks();
    void LoadOldMarksFile(const QString &FileName);
    void RequestFormAForRows();
    void FillFromShopRestsAndFile(const QString &FileName);
    void RowsFilterEditChange();

    // The file of a load action; the open dialog when unset (tests set it).
    std::function<QString(const QString &Filter)> ChooseFile;
    // Pause after the automatic transfer before the waybill goes.
    int TransferPauseMs = 500;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *DocTypeTabItem = nullptr;
    QWidget *RowsTabItem = nullptr;
    QWidget *RowInfoTabItem = nullptr;
    QWidget *MarkTabItem = nullptr;
    QWidget *ActTabItem = nullptr;
    QWidget *TTNTabItem = nullptr;
    QWidget *AddRestsTabItem = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *SendEgaisButton = nullptr;
    QListWidget *DocTypeListBox = nullptr;
    // Rows page
    QLineEdit *RowsFilterEdit = nullptr;
    QListWidget *RowsListView = nullptr;
    QLabel *RowsSummaLabel = nullptr;
    QPushButton *AddProductButton = nullptr;
    QPushButton *LoadButton = nullptr;
    QPushButton *AddRestsButton = nullptr;
    QPushButton *CheckMarksButton = nullptr;
    QPushButton *CornerButton1 = nullptr;
    // Row editor
    QLabel *ProductInfoLabel = nullptr;
    QPushButton *ChoiseProductButton = nullptr;
    QLineEdit *ProductAPEdit = nullptr;
    QWidget *FormAListBoxGroupHeader = nullptr;
    QWidget *ListBoxItem10 = nullptr;
    QPushButton *SelectFormBButton = nullptr;
    QWidget *FormAListBoxItem = nullptr;
    QLineEdit *FormAEdit = nullptr;
    QPushButton *RequestFormAButton = nullptr;
    QWidget *FormBListBoxItem = nullptr;
    QComboBox *FormBEdit = nullptr;
    QWidget *ChargeOnDataItems = nullptr;
    QLineEdit *RowTTNNumberEdit = nullptr;
    QDateEdit *RowTTNDateEdit = nullptr;
    QDateEdit *FixDateDateEdit = nullptr;
    QLineEdit *FixNumberEdit = nullptr;
    QDateEdit *BottlingDateEdit = nullptr;
    QWidget *PriceListBoxItem = nullptr;
    QLineEdit *PriceEdit = nullptr;
    QPushButton *PriceButton = nullptr;
    QLineEdit *QuantityEdit = nullptr;
    QPushButton *SetQuantityButton = nullptr;
    QPushButton *ActMarksListBoxItem = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *SaveRowListBoxItem = nullptr;
    // Marks page
    QPushButton *LoadMarksButton = nullptr;
    QListWidget *MarkListView = nullptr;
    QLineEdit *MarkCopyEdit = nullptr;
    // Act header
    QLineEdit *ActNumEdit = nullptr;
    QDateEdit *ActDateEdit = nullptr;
    QTimeEdit *ActTimeEdit = nullptr;
    QWidget *WriteOffTypeItem = nullptr;
    QComboBox *WriteOffTypeComboBox = nullptr;
    QWidget *ChargeOnTypeItem = nullptr;
    QComboBox *ChargeOnTypeComboBox = nullptr;
    QWidget *ActWriteOffItem = nullptr;
    QLineEdit *ActWriteOffComboEdit = nullptr;
    QLineEdit *CommentEdit = nullptr;
    QPushButton *SendActListBoxItem = nullptr;
    // Waybill header
    QLineEdit *TTNNumberEdit = nullptr;
    QDateEdit *TTNDateEdit = nullptr;
    QTimeEdit *TTNTimeEdit = nullptr;
    QComboBox *TTNTypeComboBox = nullptr;
    QComboBox *TransportTypeComboBox = nullptr;
    QLineEdit *TransportNumberEdit = nullptr;
    QLineEdit *TTNNotesEdit = nullptr;
    QLabel *ConsigneeNameLabel = nullptr;
    QPushButton *ContragentChoiseButton = nullptr;
    QCheckBox *SendTransferFromShopSwitch = nullptr;
    QPushButton *SendTTNFinishListBoxItem = nullptr;
    QPushButton *SendVeskadoListBoxItem = nullptr;
    // Rests loader
    QRadioButton *Registr1RadioButton = nullptr;
    QRadioButton *Registr2RadioButton = nullptr;
    QRadioButton *PartyonPartyRadioButton = nullptr;
    QRadioButton *MarkedPatryRadioButton = nullptr;
    QRadioButton *AllPartyRadioButton = nullptr;
    QRadioButton *MarkedProductsRadioButton = nullptr;
    QRadioButton *NotMarkedProductsRadioButton = nullptr;
    QRadioButton *AllProductsRadioButton = nullptr;
    QRadioButton *NotWeightRadioButton = nullptr;
    QRadioButton *WeightRadioButton = nullptr;
    QRadioButton *AllWeightRadioButton = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *DiapazonRadioButton = nullptr;
    QWidget *DiapazonListBoxItem = nullptr;
    QLineEdit *FromEdit = nullptr;
    QLineEdit *ToEdit = nullptr;
    QCheckBox *LoadSpravABCheckBox = nullptr;
    QCheckBox *LoadMarksCheckBox = nullptr;
    QCheckBox *LoadFromTransferToShopCheckBox = nullptr;
    QLabel *FilterContragentLabel = nullptr;
    QPushButton *FilterContragentButton = nullptr;
    QPushButton *ConfirmLoadRestsButton = nullptr;

    TCheckMarkFrame *CheckMarkFrame = nullptr;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildKindPage();
    QWidget *BuildRowsPage();
    QWidget *BuildRowInfoPage();
    QWidget *BuildMarksPage();
    QWidget *BuildActPage();
    QWidget *BuildTTNPage();
    QWidget *BuildAddRestsPage();
    void PrepareActHeader();
    void PrepareTTNHeader();
    void ShowMarkInfoFrame(const QString &Code, const QString &Text, bool IsError);
    void ReportAddRow(const TAddRowResult &Result);
    void AddScannedCode(const QString &Code, const QString &AlcCod, bool IsMark, const Currency &RegisterPrice);
    bool RequestAllowed();
    bool OwnOrganisationReady();
    void MarkRowDeleteClicked(QListWidgetItem *Item);
    QString PickFile(const QString &Filter);
    // Loads a file's bytes; a message naming the file when it cannot be read.
    bool ReadFile(const QString &FileName, QByteArray &Data);
    void SendOutgoingWaybill();
    // A send on a thread of its own with the facade's UTM and time-outs, the
    // wait overlay shown and the window painting. False with LastError set
    // when refused or unknown.
    // A document's send whose answer was lost locks the editor against a
    // second post; a query (AnswerLost given) only reports it.
    bool RunSend(const QString &WaitText, const std::function<bool(TEGAIS &)> &Send, QString &LastError,
                 bool *AnswerLost = nullptr);
    bool SoldMark(const QString &Mark);
    // Work on the document's rows on a thread of its own (its own database
    // connection and archive), the window painting under the wait overlay;
    // the rows come back when it is done. The error text, empty when none.
    QString RunDocWork(const QString &WaitText, const std::function<void(TActEditorDoc &)> &Work);

    TEGAIS &fEGAIS;
    std::unique_ptr<TActEditorDoc> m_doc;
    std::unique_ptr<TMarkArhivDataModule> m_arhiv;
    bool m_arhivTried = false;
    bool ShowDocTypeChoise = true;
    bool itsEditDoc = false;
    bool m_sent = false;
    int m_sentCod = -1;
    bool m_busy = false;
    // A file replayed as scans: the list is refilled once at the end.
    bool m_bulk = false;
    // Products by alcohol code while a file is replayed.
    QHash<QString, std::shared_ptr<TEGAISProduct>> m_productCache;
    // A send whose answer was lost: EGAIS may hold the document, so it is not posted again.
    bool m_unknown = false;
    bool *m_resultSent = nullptr;
    int *m_resultCod = nullptr;
    QString LastMark;
    void FinishSent(int Cod);
};

// The exchange's questions on the screen in front, its prepared documents in
// the act editor (the review of a shift's write-off acts).
class TActEditorFeedback : public IEGAISFeedback {
public:
    void ShowWaitDialog(const QString &text) override;
    void CloseWaitDialog() override;
    bool AskOkCancel(const QString &text) override;
    bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests &aDoc) override;
};
