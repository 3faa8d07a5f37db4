/*
 * Finds label templates and feeds them with marking codes. Lookups prefer the user's folder under
 * WorkPath and fall back to the program's under RealPath, while edits go to a copy in the user's
 * folder. PrepareCRPTLabels then loads a chosen file and attaches the codes as a data set.
 */
#include "crpt/crptlabels.h"

#include "report/reportdatamodule.h"
#include "core/fileutils.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "crpt/crptmark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString markFolder(const QString &base)
{
    return QDir(base).filePath(QStringLiteral("Reports/MARK"));
}

} // namespace

QString CRPTLabelsFolder()
{
    const QString user = markFolder(Options->WorkPath());
    // An empty WorkPath would make the path relative to the current directory, hence the first
    // test.
    if (!Options->WorkPath().isEmpty() && QFileInfo::exists(QDir(user).filePath(QStringLiteral("Reports.ini"))))
        return user;
    return markFolder(Options->RealPath());
}

// Decided file by file: a single user copy wins even where the folder has no "Reports.ini". The
// fallback path is returned without checking that it exists.
QString CRPTLabelFile(const QString &reportPath)
{
    const QString name = SafeBaseName(reportPath);   // a catalogue names files of its own folder only
    if (!Options->WorkPath().isEmpty()) {
        const QString user = QDir(markFolder(Options->WorkPath())).filePath(name);
        if (QFileInfo::exists(user))
            return user;
    }
    return QDir(markFolder(Options->RealPath())).filePath(name);
}

QString CRPTLabelUserCopy(const QString &reportPath)
{
    const QString name = SafeBaseName(reportPath);
    const QString folder = markFolder(Options->WorkPath());
    QDir().mkpath(folder);
    // An existing copy is left alone, so the user's changes survive a repeated call.
    const QString user = QDir(folder).filePath(name);
    // Whole or not at all: a copy cut short would stand for the template from then on.
    if (!QFileInfo::exists(user))
        CopyFileIfExists(QDir(markFolder(Options->RealPath())).filePath(name), user);
    return user;
}

TReportDataSet CRPTLabelsDataSet(const TCRPTMarkList &marks)
{
    TReportDataSet set;
    set.columns = {QStringLiteral("itemIndex"), QStringLiteral("productName"), QStringLiteral("cis"),
                   QStringLiteral("gtin")};
    int i = 0;
    // The values must follow the order of the columns above.
    for (const auto &m : marks)
        set.rows.push_back({QVariant(++i), QVariant(m->fproductName), QVariant(m->fcis), QVariant(m->GTIN())});
    return set;
}

bool PrepareCRPTLabels(TReportDataModule &module, const QString &file, const TCRPTMarkList &marks)
{
    // Loading comes first; when it fails, no data set is added.
    if (!module.LoadReport(file))
        return false;
    module.AddDataSet(QStringLiteral("LabelsDataset"), CRPTLabelsDataSet(marks));
    return true;
}
