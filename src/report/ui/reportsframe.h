#pragma once

#include "report/reportlist.h"
#include "core/ui/mybaseframe.h"

#include <functional>

class QLabel;
class QPushButton;
class TListView;
class TToolBar;

// The numbered list of the report catalogue: a tap, Enter or the report's
// number opens it.
class TReportsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TReportsFrame(QWidget *parent = nullptr);

    void FillReportList();
    void OpenReport(int itemIndex);
    // Keys as the reports list answers them; true when used.
    bool FrameKeyDown(int Key, QChar KeyChar);

    TListView *ReportsListView = nullptr;
    TToolBar *ReportsToolBar = nullptr;
    QPushButton *ReportsBackButton = nullptr;
    QPushButton *DesignButton = nullptr;
    std::function<void()> fOnClose;
    TReportList ReportsList;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
