#pragma once

#include "backoffice/restdoc.h"
#include "backoffice/ui/stockform.h"
#include "egais/egaisdoc.h"

#include <QDateTime>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QWidget;
class TListView;
class TListViewItem;
class TRestDocRowEditor;

// The shop's stock documents: incoming and outgoing waybills and warehouse
// orders. The list, a document's header, its rows and the row editor;
// fixing writes the rows into the rests (an incoming waybill also its prices
// into the goods cards). In choice mode the list picks a document for
// another screen.
class TNakladForm : public TStockForm {
    Q_OBJECT
public:
    explicit TNakladForm(QWidget *parent = nullptr);
    ~TNakladForm() override;

    // 0 all documents, n > 0 those of DocType n - 1.
    void UpdateDocsList(int aDocTypeFilter);
    // Modal choice of a document; AOKProc runs on "Выбрать (Enter)" while the
    // form still exists and reads GetSelectedItemCod.
    void SelectItem(const QString &APrompt, QObject *AOwner, std::function<void()> AOKProc);
    // The selected document's key, 0 with none.
    virtual int GetSelectedItemCod();

    // Pickers, dialogs and printing; the program's own by default, tests put theirs.
    static ProductPicker GetProduct;
    // The partners list as a picker: the chosen key, 0 for none.
    // The goods card editor of "Изменить товар"; true when the card was changed.
    static std::function<bool(TProduct &product, QWidget *owner)> EditProduct;
    static std::function<int(QWidget *owner)> PickContragent;
    // A stored EGAIS waybill chosen by the user; null when cancelled.
    static std::function<TEGAISDOCPtr(QWidget *owner)> PickEGAISWaybill;
    static std::function<void(const QString &templateName, const QVariantMap &variables, QWidget *owner)> PreviewReport;
    static std::function<void(const TRestDoc &doc, bool useDocQuantity, QWidget *owner)> PrintDocLabels;
    static std::function<void(int productCod, QWidget *owner)> PrintProductLabel;

    void NewDocButtonClick();
    void LoadEGAISTTNButtonClick();
    // A parsed EGAIS waybill made into a new incoming waybill and opened.
    void TakeOverEGAISTTN(TEGAISDOC &Doc);
    void OpenDoc(int Cod);
    void ShowDocInfo();
    void ShowDocRows(int SelectIndex);
    void ShowRowInfo() override;
    void SaveRestsButtonClick() override;
    void ChoiceContragentButtonClick();
    void GotoRowsListBoxItemClick();
    void PrintTTNListBoxItemClick();
    void PrintLabelsListBoxItemClick();
    void PrintRestsButtonClick() override;
    void AddProductButtonClick();
    void ChoiseProductButtonClick();
    void NewProductButtonClick();
    void SaveRowButtonClick();
    void OkButtonClick();

    QWidget *DocInfoTabItem = nullptr;
    QComboBox *DocTypeFilterComboBox = nullptr;
    TListView *DocsListView = nullptr;
    QPushButton *NewDocButton = nullptr, *LoadEGAISTTNButton = nullptr;
    QWidget *BottomPanel = nullptr;
    QPushButton *CancelButton = nullptr, *OkButton = nullptr;
    QComboBox *DocTypeComboBox = nullptr;
    QLabel *DocNumLabel = nullptr, *ShipperLabel = nullptr;
    QDateEdit *DocDateEdit = nullptr, *TTNDateEdit = nullptr;
    QTimeEdit *DocTimeEdit = nullptr;
    QPushButton *ChoiceContragentButton = nullptr;
    QLineEdit *ShipperEdit = nullptr, *TTNNumberEdit = nullptr, *NotesEdit = nullptr;
    QPushButton *GotoRowsListBoxItem = nullptr, *PrintLabelsListBoxItem = nullptr, *PrintTTNListBoxItem = nullptr;
    TListView *RowsListView = nullptr;
    QWidget *DocToolBar = nullptr;
    QLabel *RowsSummaLabel = nullptr;
    QPushButton *PrintLabelButton = nullptr;
    QLabel *OldPriceLabel = nullptr;
    QLineEdit *QuantityEdit = nullptr, *PriceZakEdit = nullptr, *SummaEdit = nullptr, *PriceRozEdit = nullptr,
              *MarginEdit = nullptr;
    QWidget *PricesListBoxGroupHeader = nullptr, *PriceZakListBoxItem = nullptr, *PriceRozListBoxGroupHeader = nullptr,
            *PriceRozListBoxItem = nullptr;
    std::vector<QPushButton *> StepButtons;   // 0.01, 0.1, 1, 10
    QPushButton *SaveRowButton = nullptr;

    std::unique_ptr<TRestDoc> RestDoc;
    TRestDocRow *Row = nullptr;
    bool inChoice = false;
    std::function<void()> fOKProc;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildListPage();
    void buildInfoPage();
    void buildRowsPage();
    void buildRowPage();
    void DocsListViewPainting();
    bool AddDocsListItem();
    // In choice mode Enter on the list hands the selected document over.
    void enterKey(QWidget *page) override;
    QWidget *infoPage() const override { return DocInfoTabItem; }
    void MainTabControlChange() override;
    void DocTypeComboBoxChange();
    // A fixed document's header is not stored again.
    bool leaveInfoPage() override;
    bool SaveDoc(bool WithRows);
    bool storeNewDoc(TRestDoc &Doc, bool WithRows);
    void writeCardPrices();
    int SaveDocRow(TRestDocRow *aRow);
    void SetRowProduct(const TProduct &aProduct);
    // Scans: the rows page and the row page of a document not fixed.
    bool scanAllowed(QWidget *page) override;
    const ProductPicker &productPicker() const override { return GetProduct; }
    void takeScan(QWidget *page, const TStockScan &scan, TProduct &product) override;
    void editorChanged(int edit, const QString &text);
    void showEditorTexts();
    int rowIndex(const TRestDocRow *aRow) const;
    // Not fixed.
    bool editable() const override;
    QString deleteQuestion(bool row) const override;
    void deleteRow() override;
    void deleteDoc() override;
    void newRow();

    struct TListRow {
        int Cod = 0;
        int DocType = 0;
        QDateTime DocDate, TTNDate, AcceptDate;
        QString TTNNumber, Shipper, Notes;
        bool Accepted = false;
        double SumZak = 0, SumRetail = 0;
    };
    std::vector<TListRow> DocsListRows;
    bool m_showingTexts = false;
    QString m_prompt;   // the list's header in choice mode
    std::unique_ptr<TRestDocRow> m_newRow;   // the row page's row until it is saved
    std::unique_ptr<TRestDocRowEditor> m_editor;
};
