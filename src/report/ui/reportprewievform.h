#pragma once

#include "catalog/frserial.h"
#include "report/reportengine.h"
#include "report/reportexport.h"
#include "core/ui/baseform.h"

#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class TReport;
class TReportDataModule;

// The report window: the parameter page a report asks for, then the preview
// with print and save buttons.
class TReportPrewievForm : public TBaseForm {
    Q_OBJECT
public:
    TReportPrewievForm(TReportDataModule &module, QWidget *parent = nullptr);

    void ShowReportParams(const TReport &report);
    // Prepares the loaded report and shows its pages; a template error is
    // shown in the message dialog.
    void ShowReport();
    void OKButtonClick();
    void PrintButtonClick();
    // The page set-up: the paper and its orientation the report is laid out on.
    void PrintPreviewButtonClick();
    bool Save(TReportExport::Format format);
    // Where a typed name is saved: a bare name in folder, a relative folder
    // below it, the file name made safe and given the format's suffix.
    static QString SavePath(const QString &typed, const QString &folder, const QString &suffix);
    // The folder the save proposes; the user's home when empty.
    QString SaveFolder;
    const TPreparedReport &Prepared() const { return m_prepared; }
    bool OnParamsPage() const;

    QPushButton *PrintButton = nullptr;
    QPushButton *PrintPreviewButton = nullptr;
    QPushButton *SavePDFButton = nullptr;
    QPushButton *SaveCSVButton = nullptr;
    QPushButton *SaveHTMLButton = nullptr;
    QPushButton *ReportParamsButton = nullptr;
    QStackedWidget *MainTabControl = nullptr;
    QWidget *SetParamsTabItem = nullptr;
    QScrollArea *PreviewTabItem = nullptr;
    QLabel *ReportNameLabel = nullptr;
    QComboBox *FRComboBox = nullptr;
    QDateEdit *FromDateEdit = nullptr;
    QDateEdit *ToDateEdit = nullptr;
    QSpinBox *SmenaSpinBox = nullptr;
    QComboBox *FSRARIDEdit = nullptr;
    QPushButton *GroupListBoxItem = nullptr;
    QPushButton *ProductListBoxItem = nullptr;
    QPushButton *OKButton = nullptr;
    std::vector<TFRSerial> FRSerialList;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void MainTabControlChange();
    void FRComboBoxChange();
    void showPages();

    TReportDataModule &m_module;
    const TReport *fReport = nullptr;
    TPreparedReport m_prepared;
    QWidget *m_pages = nullptr;
    QVBoxLayout *m_pagesLayout = nullptr;
    std::vector<QWidget *> m_paramRows;
    int m_productCod = 0;
    int m_groupCod = 0;
};
