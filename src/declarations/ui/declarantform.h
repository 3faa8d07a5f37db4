#pragma once

#include "core/ui/baseform.h"
#include "declarations/declarationexportparams.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>

class IEGAISContragentPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class TEGAIS;

// "Декларирование": the quarter's alcohol declaration, form 12, or one of
// the two import files of Декларант Алко, from the waybills EGAIS confirmed.
// The year, quarter and file name live in DECLARANT; the shipper filter and
// the kind of file last as long as the screen.
class TDeclarantForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDeclarantForm(QWidget *parent = nullptr);
    ~TDeclarantForm() override;

    int ShiperCod = 0;
    std::unique_ptr<TEGAIS> EGAIS;
    QDateTime FromDate;
    QDateTime ToDate;

    QTabWidget *MainTabControl = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QScrollArea *ParamsListBox = nullptr;
    QComboBox *YearComboEdit = nullptr;
    QComboBox *PeriodComboBox = nullptr;
    QLabel *ShipperNameLabel = nullptr;
    QPushButton *ContragentChoiseButton = nullptr;
    QPushButton *ClearShipperButton = nullptr;
    // The region the declaration carries: the own EGAIS organisation's (shown
    // only), else DECLARANT/RegionCode as typed here.
    QLineEdit *RegionCodeEdit = nullptr;
    QLabel *RegionSourceLabel = nullptr;
    QRadioButton *SpravRadioButton = nullptr;
    QRadioButton *Form12RadioButton = nullptr;
    QRadioButton *DEclarationRadioButton = nullptr;
    QRadioButton *Form11RadioButton = nullptr;
    QLineEdit *FileNameEdit = nullptr;
    QPushButton *ChoiceFileButton = nullptr;
    QPushButton *SaveToFileButton = nullptr;

    // Seams of the screen, set by tests: the save dialog (SelectFile when
    // unset), the notices (ShowMessageDialog) and today's date. The shipper
    // picker is EGAISContragentPickerMaker's.
    std::function<bool(bool saveMode, QString &fileName, const QString &filter)> onSelectFile;
    std::function<void(const QString &text)> onMessage;
    std::function<QDate()> Today;

    void ExportContragents();
    void ExportDeclaration();
    void ExportDeclarant12();

    void ChoiceFileButtonClick();
    void ContragentChoiseButtonClick();
    void ClearShipperButtonClick();
    void SaveToFileButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    void FormShow();
    void YearComboEditChange();
    void PeriodComboBoxChange();
    void FileNameEditChange();
    void RegionCodeEditChange();
    void ShowRegionCode();
    void message(const QString &text);
    TDeclarationExportParams params() const;

    bool m_showing = false;
};

extern TDeclarantForm *DeclarantForm;
