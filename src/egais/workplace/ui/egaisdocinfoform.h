#pragma once

#include "core/ui/baseform.h"
#include "egais/egaisdoc.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TEGAIS;
class TEGAISRests;

// One stored EGAIS document of any kind: its header, status, rows, marks and
// XML; a sent write-off act or transfer to the shop can be cancelled, and any
// document copied into the act editor.
class TEGAISDocInfoForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISDocInfoForm(TEGAIS &aEGAIS, QWidget *parent = nullptr);

    // Loads the document and shows the form modally.
    void ShowDocInfo(int DocCod);
    // Loads and fills without showing (the modal call and tests).
    bool LoadDocInfo(int DocCod);
    // The one entry of the other screens: created, shown modally, freed.
    static void ShowDocInfo(TEGAIS &aEGAIS, int DocCod, QWidget *Owner);

    void XMLButtonClick();
    void RowsListViewItemClick(QListWidgetItem *Item);
    void CancelButtonClick();
    void NewDocButtonClick();
    TEGAISDOC *Doc() const { return fDoc.get(); }

    QPushButton *CancelButton = nullptr;
    QPushButton *NewDocButton = nullptr;
    QStackedWidget *MainTabControl = nullptr;
    QWidget *InfoTabItem = nullptr;
    QWidget *XMLTabItem = nullptr;
    QWidget *MarksTabItem = nullptr;
    QLabel *DocTypeListBoxGroupHeader = nullptr;
    QLineEdit *DocNumberEdit = nullptr;
    QPushButton *XMLButton = nullptr;
    QLineEdit *ReplyIdEdit = nullptr;
    QLineEdit *RegIdEdit = nullptr;
    QLineEdit *StatusEdit = nullptr;
    QPlainTextEdit *DocInfoMemo = nullptr;
    QListWidget *RowsListView = nullptr;
    QLineEdit *RowsSearchBox = nullptr;
    QPlainTextEdit *XMLMemo = nullptr;
    QListWidget *MarksListView = nullptr;
    QLineEdit *MarksSearchBox = nullptr;

protected:
    void BackButtonClick() override;

private:
    TEGAISRests *StockDoc() const;
    void FillRows();
    bool RequestAllowed();

    TEGAIS &fEGAIS;
    TEGAISDOCPtr fDoc;
};
