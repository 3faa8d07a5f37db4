#pragma once

#include "catalog/check.h"
#include "catalog/frserial.h"
#include "catalog/product.h"
#include "core/ui/baseform.h"
#include "egais/egaisservice.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TFR;
class TListView;
class TListViewItem;
namespace db {
class Query;
}

// The archive of receipts and shift documents per register and shift, read
// lazily from the register database (the global DBKassaDataModule), with a
// receipt's rows and payments. Also the picker of a stored receipt.
class TKassaArhivForm : public TBaseForm {

public:
    explicit TKassaArhivForm(QWidget *parent = nullptr);
    ~TKassaArhivForm() override;

    // Lists that shift and shows the form modally.
    void ShowArhiv(int Smena);
    // Picker: True with the chosen receipt loaded into Check. PayMethod 0 or
    // more lists only receipts of that payment method.
    bool GetCheck(TCheck &Check, TCheckStatus Status, int PayMethod);

    int SmenaNumber() const { return fSmenaNumber; }
    void SetSmenaNumber(int value);

    void UpdateFRSerialList();
    void FillArhiv(int Smena, TCheckStatus Status);
    void AddNextCheck();
    void FillCheckInfo(int Cod);
    void PayListButtonClick();
    void DateFilterButtonClick();
    void SmenaVKButtonClick();
    // Lists that day over all shifts.
    void SetDateFilter(const QDate &date);
    TFRSerial SelectedFRSerial() const;

    // Controls, by their names.
    QStackedWidget *MainTabControl = nullptr;
    QWidget *ListTabItem = nullptr, *CheckInfoTabItem = nullptr, *PayInfoTabItem = nullptr;
    QComboBox *FRComboBox = nullptr;
    QLabel *FRLabel = nullptr;
    QWidget *SmenaLayout = nullptr;
    QLineEdit *SmenaEdit = nullptr;
    QPushButton *SmenaPrevButton = nullptr, *SmenaNextButton = nullptr, *SmenaVKButton = nullptr,
                *FilterButton = nullptr;
    QWidget *CheckFilerPanel = nullptr;
    QLineEdit *NumberFilterEdit = nullptr, *FilterEdit = nullptr;
    QLabel *StatusFilterLabel = nullptr;
    QPushButton *DateFilterButton = nullptr;
    QDateEdit *DateFilterEdit = nullptr;
    QComboBox *StatusComboBox = nullptr;
    TListView *ArhivListView = nullptr;
    QWidget *BottomPanel = nullptr;
    QPushButton *CancelButton = nullptr, *SelectButton = nullptr, *PayListButton = nullptr;
    QLabel *CheckNumberLabel = nullptr, *SummaLabel = nullptr, *StatusLabel = nullptr, *PinPadDataLabel = nullptr;
    QCheckBox *QRCheckBox = nullptr, *SendedCheckBox = nullptr, *SendedCRPTCheckBox = nullptr, *FRCheckBox = nullptr;
    TListView *RowsListView = nullptr;
    TListView *PayListView = nullptr;
    QPlainTextEdit *SlipMemo = nullptr;
    QLineEdit *RowMarkEdit = nullptr;

    std::vector<TFRSerial> FRSerialList;
    TCheck aCheck;

    // ---- actions of the receipt page and the operations drawer (kassaarhivformactions.cpp)
    void PrintQRButtonClick();
    void DeleteCheckButtonClick();
    void CheckLinkLabelClick();
    void EditButton1Click();
    void InfoButtonClick();
    void OperationsButtonClick();
    void PrintZReportonPaper();
    void PrintZReportonFR();
    void PrintProductReportOnFR();
    void SendSmenaEGAISButtonClick();
    void ExportAlcSalesButtonClick();
    void SaveAlcoMarksToFileButtonClick();
    void ExportButtonClick();
    void ExportPeriodButtonClick();
    void ExportSmenaPeriod(int First, int Last);
    void ReSendOfficeButtonClick();
    void SaveButtonClick();
    void CancelLayOffCheckButtonClick();
    void ExportMarksButtonClick();
    void ExportMarkedSalesToFile(TProductTypes ProductType, const QDate &StartDate, const QDate &EndDate);

    QPushButton *InfoButton = nullptr, *OperationsButton = nullptr, *PrintQRButton = nullptr,
                *DeleteCheckButton = nullptr, *CheckLinkLabel = nullptr, *EditButton1 = nullptr;
    QWidget *OperationsMultiView = nullptr;
    QPushButton *SendSmenaEGAISButton = nullptr, *ExportAlcSalesButton = nullptr, *SaveAlcoMarksToFileButton = nullptr,
                *ExportButton = nullptr, *ExportPeriodButton = nullptr, *ReSendOfficeButton = nullptr,
                *SaveButton = nullptr, *CancelLayOffCheckButton = nullptr, *ExportMarksButton = nullptr;
    QCheckBox *SmenaSendedEGAISCheckBox = nullptr;

    // What the program wires in, each with a working default; tests set their own.
    // The save dialog: True with the chosen path.
    static std::function<bool(QString &FileName, const QString &Filter, QWidget *Parent)> SaveFileDialog;
    static std::function<std::unique_ptr<TFR>(int FRNumber)> FRFactory;
    static std::function<bool(TSendBeerInEGAISType, const TFRSerial &, int, bool, const QString &)> SendSmena;
    // The period dialog of the mark lists: True with the two days.
    static std::function<bool(QDate &From, QDate &To, QWidget *Parent)> PeriodDialog;
    // Where the link of an EGAIS receipt goes.
    static std::function<void(const QString &Url)> OpenLink;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildList();
    void buildDetail();
    void setRowAppearance();
    void SmenaSpinBoxChange();
    void nextSmena();
    void clearDateFilter();
    void FRComboBoxChange();
    void NumberFilterChange();
    void ArhivListViewPainting();
    void ArhivListViewItemClick(TListViewItem *item);
    void MainTabControlChange();
    void selectStep(int step);
    void choose();
    void buildOperations();
    void placeOperations();
    void updateSmenaMarks();
    void refill();
    bool needSerial();

    int fSmenaNumber = -1;
    bool inChoise = false;
    TCheckStatus fCheckStatus = csAll;
    int fPayMethod = -1;
    QDate fDateFilter;
    int prevSmenaCod = 0;
    std::unique_ptr<db::Query> ChecksQuery;
    bool m_queryHasRows = false;
    int *m_chosen = nullptr;
    bool m_filling = false;
};
