#pragma once

#include "core/ui/baseform.h"

#include <QImage>
#include <QString>
#include <memory>

class ISaleMarkQueries;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TEGAIS;
class TEGAISQueryBarcode;
class TListView;
class TListViewItem;
class TMarkPicture;
class TReportDataModule;
namespace db {
class Query;
}

// Requests for unreadable excise marks of one UTM: an old-style mark is asked
// of EGAIS by type, series and number (the answer comes later with the
// exchange), a new-style one is found among the stored marks by its number.
// A found code is shown as PDF417 for printing or handed to the sale.
class TQueryMarksForm : public TBaseForm {
    Q_OBJECT
public:
    TQueryMarksForm(QWidget *owner, ISaleMarkQueries &EGAIS);
    // The list of requests of that EGAIS (its UTM), shown; the form frees
    // itself and the requests' port with it when it closes.
    static TQueryMarksForm *ShowList(QWidget *owner, TEGAIS &EGAIS);
    ~TQueryMarksForm() override;

    // Modal request for the sale: True when closed with OK; Barcode then holds
    // the found code, or stays empty when a query was only sent.
    bool QueryMark(QString &Barcode);
    // Scanner input; read only while the entry tab is shown.
    void onReceiveData(const QString &Text);
    void onScanerError(const QString &Text);

    void FillList();
    void FillMarkInfo(int Cod);
    void AddMarkButtonClick();
    void NewMarkClick();
    void OldMarkClick();
    void SaveButtonClick();
    void ShowResult();
    void PrintButtonClick();
    void InCheckButtonClick();

    QStackedWidget *MainTabControl = nullptr;
    QWidget *ListTabItem = nullptr, *SelectMarkTypeTabItem = nullptr, *InfoTabItem = nullptr,
            *ResultTabItem = nullptr;
    TListView *MarksListView = nullptr;
    QPushButton *AddMarkButton = nullptr;
    QPushButton *NewMarkListBoxItem = nullptr, *OldMarkListBoxItem = nullptr;
    QComboBox *TypeEdit = nullptr;
    QLineEdit *RankEdit = nullptr, *NumberEdit = nullptr;
    QPushButton *SaveButton = nullptr;
    // The DataMatrix of the mark, where the scanner reads the printed data.
    TMarkPicture *MarkImage = nullptr;
    QLabel *ScanMarkInfoLabel = nullptr, *ErrorLabel = nullptr;
    QPushButton *PrintButton = nullptr, *InCheckButton = nullptr, *CloseResultButton = nullptr;
    // The rendered PDF417 of the result.
    QLabel *frxPreview1 = nullptr;
    QImage PreviewImage;

    std::unique_ptr<TEGAISQueryBarcode> QueryBarcode;
    std::unique_ptr<db::Query> MarksQuery;
    QString fBarcode;
    bool inQueryMark = false;
    std::unique_ptr<TReportDataModule> report;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void MainTabControlChange();
    void MarksListViewPainting();
    void AddNextMark();
    void fillEdits();
    void closeModal(bool ok);

    ISaleMarkQueries &fEGAIS;
    bool m_queryHasRows = false;
    bool m_filling = false;
    bool *m_modalOk = nullptr;
    QString *m_modalBarcode = nullptr;
    std::unique_ptr<ISaleMarkQueries> m_ownQueries;
};
