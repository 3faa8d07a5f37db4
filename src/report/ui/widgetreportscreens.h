#pragma once

#include "report/reportdatamodule.h"

// The report screens over widgets: the preview window and the designer,
// modal over the caller's window.
class TWidgetReportScreens : public IReportScreens {
public:
    void ShowPreview(TReportDataModule &module, QObject *parent, const TReport *askParams) override;
    void ShowDesigner(TReportDataModule &module, QObject *parent) override;
};
