#pragma once

#include "report/labelprinting.h"
#include "core/ui/baseform.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QWidget;
class TDBKassaDataModule;
class TListView;

// Shelf labels and price tags: the rows of goods with their copies, then the
// formats with a preview, print and save.
class TPrintLabelsForm : public TBaseForm {
    Q_OBJECT
public:
    TPrintLabelsForm(TDBKassaDataModule &kassa, QWidget *parent = nullptr);

    // Rows from a stock document (its quantities, or one copy each) or one
    // catalogue product; the caller shows the form.
    void PrintDoc(const TRestDoc &doc, bool useDocQuantity);
    void PrintProduct(int cod, int count);
    void RefreshList(int selectRow = -1);
    void onReceiveData(const QString &code);
    void ShowPreviewButtonClick();
    void LabelsListViewItemClick(int format);
    void DesignReportButtonClick();
    bool OnPrintPage() const;
    int SelectedRow() const;

    TLabelPrinting Labels;
    QStackedWidget *MainTabControl = nullptr;
    TListView *RowsListView = nullptr;
    QPushButton *ChoiceProductButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *ShowPreviewButton = nullptr;
    QPushButton *LoadSpravButton = nullptr;
    QWidget *SetQuantityPanel = nullptr;
    QLineEdit *SetQuantityEdit = nullptr;
    QPushButton *DownButton = nullptr;
    QPushButton *UpButton = nullptr;
    TListView *LabelsListView = nullptr;
    QLabel *PreviewLabel = nullptr;
    QPushButton *DesignReportButton = nullptr;
    QPushButton *PrintButton = nullptr;
    QPushButton *HTMLExportButton = nullptr;
    QPushButton *PDFExportButton = nullptr;
    QLineEdit *FirmNameEdit = nullptr;
    QString LastMark;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    bool FormClose() override;
    // The serial scanner's codes and errors come here while the form is shown.
    void showEvent(QShowEvent *event) override;

private:
    void stepCopies(int delta);
    // The copies panel shown for the selected row with its count, hidden without one.
    void showQuantityPanel();
    void exportLabels(TReportExport::Format format);
    TReportDataModule m_module;
    TPreparedReport m_prepared;
    int m_format = -1;
    QWidget *m_rowsPage = nullptr;
    QWidget *m_printPage = nullptr;
};
