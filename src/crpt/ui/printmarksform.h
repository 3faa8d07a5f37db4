#pragma once

#include "core/ui/baseform.h"
#include "crpt/crptmark.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TCRPTDoc;
class TReportDataModule;
class TReportList;

// "Печать марок": codes of the product group from the marking system page
// by page, or from a CSV file, shown with their status, printed on labels of
// "Reports/MARK" or handed to a new marking document.
class TPrintMarksForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TPrintMarksForm(QWidget *parent = nullptr);
    ~TPrintMarksForm() override;

    void onReceiveData(const QString &aData);
    void FilterButtonClick();
    void NextButtonClick();
    void LoadFromCSVButtonClick();
    void ShowPreviewButtonClick();
    void LabelsListViewItemClick(int format);
    void DesignReportButtonClick();
    void NewDocButtonClick();
    void DeleteButtonClick();
    void SavePDF(const QString &fileName);
    void SaveHTML(const QString &fileName);
    // The codes of CRPTDoc into the list, with the paging panel.
    void ShowMarks();

    int LoadedMarksCount = 0;
    TRequestMarkFilter filter;
    QString LastMark;
    TCRPTDoc &CRPTDoc() { return *m_doc; }
    TReportDataModule &ReportDataModule() { return *m_report; }

    QStackedWidget *MainTabControl = nullptr;
    QWidget *RowsTabItem = nullptr, *PrintTabItem = nullptr, *FilterTabItem = nullptr, *CSVTabItem = nullptr;
    QListWidget *RowsListView = nullptr;
    QLabel *InfoLabel = nullptr;
    QWidget *PagingPanel = nullptr;
    QPushButton *NextButton = nullptr;
    QPushButton *LoadSpravButton = nullptr, *LoadCSVButton = nullptr, *ShowPreviewButton = nullptr,
                *NewDocButton = nullptr, *DeleteButton = nullptr;
    QComboBox *StatusComboBox = nullptr, *EmissionTypeComboBox = nullptr;
    QLineEdit *GtinEdit = nullptr, *ProducerInnEdit = nullptr, *UitEdit = nullptr, *LimitEdit = nullptr;
    QCheckBox *EmissionDateSwitch = nullptr;
    QDateEdit *EmissionDateFromEdit = nullptr, *EmissionDateToEdit = nullptr;
    QPushButton *FilterButton = nullptr;
    QLineEdit *CSVPathEdit = nullptr, *CSVNameEdit = nullptr;
    QCheckBox *FullCodeSwitch = nullptr;
    QPushButton *ChoiseCSVButton = nullptr, *LoadFromCSVButton = nullptr;
    QListWidget *LabelsListView = nullptr;
    QLabel *PreviewLabel = nullptr;
    QPushButton *DesignReportButton = nullptr, *PrintButton = nullptr, *SavePDFButton = nullptr,
                *SaveHTMLButton = nullptr;

    // Opens the documents screen for a new document; the program's own by
    // default, tests record the call.
    static void SetNewDocOpener(std::function<void(QWidget *owner, const TCRPTDoc &doc)> opener);

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void RequestMarks();

    std::unique_ptr<TCRPTDoc> m_doc;
    std::unique_ptr<TReportDataModule> m_report;
    std::unique_ptr<TReportList> m_formats;
    int m_format = -1;
};
