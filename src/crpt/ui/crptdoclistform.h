#pragma once

#include "core/ui/baselistform.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class TCRPTDoc;

// "Документы маркировки": the owner's stored marking documents, their
// download from the operator, and new documents of seven types built from
// scanned, pasted, file or sold codes, signed and sent.
class TCRPTDocListForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TCRPTDocListForm(QWidget *parent = nullptr);
    ~TCRPTDocListForm() override;

    // A new document with a copy of aDoc's codes (none without one).
    void CreateDoc(const TCRPTDoc *aDoc);
    void onReceiveData(const QString &aData);

    void UpdateButtonClick();
    void SendDocButtonClick();
    void LoadSalesButtonClick();
    void LoadFromFileButtonClick();
    void ChoiceContragentButtonClick();
    void ChooseDocType(int type);
    // A stored document (Cod above 0) with its body from the operator; a new one otherwise.
    void EditItem(int itemCod) override;

    TCRPTDoc &Doc() { return *m_doc; }
    QString LastMark;

    QPushButton *UpdateButton = nullptr;
    QPlainTextEdit *DocMemo = nullptr;
    QWidget *DocTypeTabItem = nullptr;
    QListWidget *DocTypeListView = nullptr;
    QWidget *DocFormTabItem = nullptr;
    QLabel *DocTypeLabel = nullptr;
    QPushButton *RowsButton = nullptr;
    QPushButton *SendDocButton = nullptr;
    QWidget *RowsTabItem = nullptr;
    QListWidget *RowsListBox = nullptr;
    QPushButton *LoadSalesButton = nullptr;
    QPushButton *LoadFromFileButton = nullptr;

    QLineEdit *DocNumberEdit = nullptr;
    QDateEdit *DocDateEdit = nullptr;
    QTimeEdit *DocTimeEdit = nullptr;
    QLineEdit *CommentEdit = nullptr;
    QComboBox *ReturnTypeComboBox = nullptr;
    QCheckBox *NotParticipantSwitch = nullptr;
    QCheckBox *WithdrawalSwitch = nullptr;
    QComboBox *CancellationComboBox = nullptr;
    QComboBox *TnvedComboBox = nullptr;
    QComboBox *ReleaseMethodComboBox = nullptr;
    QComboBox *ConsumerAgeComboBox = nullptr;
    QComboBox *GenderComboBox = nullptr;
    QLineEdit *BrandEdit = nullptr;
    QLineEdit *ReceiverINNEdit = nullptr;
    QPushButton *ChoiceContragentButton = nullptr;
    QComboBox *WithdrawalTypeComboBox = nullptr;
    QComboBox *PrimaryDocTypeComboBox = nullptr;
    QLineEdit *PrimaryDocNumberEdit = nullptr;
    QDateEdit *PrimaryDocDateEdit = nullptr;

    // Tests replace the file and period choices.
    std::function<bool(QString &fileName)> onSelectFile;
    std::function<bool(QDate &from, QDate &to)> onSelectPeriod;

protected:
    bool AddListItem() override;
    void FillList() override;
    bool SaveItem(int itemCod) override;
    bool DeleteItem(int itemCod) override;
    void NewItem() override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *addRow(QWidget *page, class QVBoxLayout *layout, const QString &caption, QWidget *control);
    void ApplyRules();
    void FillRows();
    void ShowRows();
    void TakeForm();
    void DeleteSelectedRow();
    // Stores the document the operator accepted; on failure says so, with
    // the reason, and keeps it for another save (never another send).
    bool StoreSentDoc();

    std::unique_ptr<TCRPTDoc> m_doc;
    bool m_sentUnsaved = false;
    QWidget *m_numberRow = nullptr, *m_returnRow = nullptr, *m_notParticipantRow = nullptr, *m_withdrawalRow = nullptr,
            *m_cancellationRow = nullptr, *m_tnvedRow = nullptr, *m_releaseRow = nullptr, *m_ageRow = nullptr,
            *m_genderRow = nullptr, *m_brandRow = nullptr, *m_receiverRow = nullptr, *m_withdrawalTypeRow = nullptr,
            *m_primaryGroup = nullptr;
};

// The documents screen while the start page shows it, or null.
extern TCRPTDocListForm *CRPTDocListForm;
