#pragma once

#include <QSize>

class QWidget;

// The report and label screens for the render tool, over a register
// database of their own with a few goods and receipts.
namespace reportscreens {
QWidget *reportsFrame(QSize size);
QWidget *reportParams(QSize size);
QWidget *reportPreview(QSize size);
QWidget *reportDesigner(QSize size);
QWidget *labelRows(QSize size);
QWidget *labelPrint(QSize size);
void cleanup();
} // namespace reportscreens
