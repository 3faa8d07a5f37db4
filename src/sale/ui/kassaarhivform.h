#pragma once

#include "catalog/check.h"
#include "catalog/frserial.h"
#include "core/ui/baseform.h"

#include <QDate>
#include <QString>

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

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;

private:
    void buildList();
    void buildDetail();
    void setRowAppearance();
    void SmenaSpinBoxChange();
    void FRComboBoxChange();
    void NumberFilterChange();
    void ArhivListViewPainting();
    void ArhivListViewItemClick(TListViewItem *item);
    void MainTabControlChange();
    void selectStep(int step);
    void choose();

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
