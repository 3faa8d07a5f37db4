#pragma once

#include "core/ui/baseform.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TReportDataModule;

// The template designer: the template text, the variables and functions to
// insert, a live preview and Save to the template's file.
class TReportDesignerForm : public TBaseForm {
    Q_OBJECT
public:
    TReportDesignerForm(TReportDataModule &module, QWidget *parent = nullptr);

    // Applies the text and redraws the preview; false with the error shown
    // under the text when the template is malformed.
    bool UpdatePreview();
    bool SaveButtonClick();

    QPlainTextEdit *TemplateEdit = nullptr;
    QListWidget *NamesList = nullptr;
    QLabel *ErrorLabel = nullptr;
    QLabel *PreviewLabel = nullptr;
    QPushButton *SaveButton = nullptr;

private:
    void fillNames();
    TReportDataModule &m_module;
    QTimer *m_timer = nullptr;
};
