#pragma once

#include "core/db/query.h"
#include "core/ui/baseform.h"
#include "egais/egaisdoc.h"

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TEGAIS;

// The picker of one stored EGAIS document of the facade's organisation,
// newest first, handed to the caller as a typed document.
class TEGAISSelectDocForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISSelectDocForm(TEGAIS &aEGAIS, QWidget *parent = nullptr);

    // The kinds of the filter, in its order; type 10 stands for all of them.
    static const std::vector<int> &DocKinds();
    static constexpr int AllKinds = 10;

    // Modal; on OK with a chosen document, the document (the caller owns it) and True.
    bool GetDoc(TEGAISDOCPtr &Doc, int DocType);
    void FillDocList(int DocType);
    void OtherDocsComboBoxChange();
    void OtherDocsFilterChoiseButtonClick();
    void FillMore();

    QWidget *FilterPanel = nullptr;
    QComboBox *OtherDocsComboBox = nullptr;
    QPushButton *OtherDocsFilterChoiseButton = nullptr;
    QListWidget *OtherDocsListView = nullptr;
    QLineEdit *OtherDocsSearchBox = nullptr;
    QWidget *BottomPanel = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OkButton = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddNextDoc();

    TEGAIS &fEGAIS;
    std::optional<db::Query> OtherDocsQuery;
    bool m_ok = false;
};
