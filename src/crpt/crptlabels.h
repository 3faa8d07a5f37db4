#pragma once

#include "report/reportengine.h"

#include <QString>

class TCRPTMarkList;
class TReportDataModule;

// Label templates of the marking client: "Reports/MARK" of the data folder
// when it holds "Reports.ini" (the user changed them), else of the program
// folder. A template file is looked up the same way.
QString CRPTLabelsFolder();
QString CRPTLabelFile(const QString &reportPath);
// The user's copy of a template (made from the program's when missing, whole
// or not at all), for the designer; its path. A copy that cannot be made
// throws, naming the file.
QString CRPTLabelUserCopy(const QString &reportPath);

// "LabelsDataset": one record per code with "itemIndex" (from 1),
// "productName", "cis" and "gtin" (the one the code carries, see TCRPTMark::GTIN).
TReportDataSet CRPTLabelsDataSet(const TCRPTMarkList &marks);
// Loads the template with the codes' data set; false when it cannot be read.
bool PrepareCRPTLabels(TReportDataModule &module, const QString &file, const TCRPTMarkList &marks);
