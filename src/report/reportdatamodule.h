#pragma once

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "report/reportengine.h"
#include "report/reportexport.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class TReport;
class TReportDataModule;

// The screens of the report engine (preview with its parameter page, the
// designer); src/report/ui installs them. Without them a request is logged.
class IReportScreens {
public:
    virtual ~IReportScreens() = default;
    // Shows the module's loaded report; with a report that asks for
    // parameters the parameter page comes first.
    virtual void ShowPreview(TReportDataModule &module, QObject *parent, const TReport *askParams) = 0;
    virtual void ShowDesigner(TReportDataModule &module, QObject *parent) = 0;
};
void SetReportScreens(IReportScreens *screens);
IReportScreens *ReportScreens();

// One printing job: a template, its variables and database, preview,
// printing and exports.
class TReportDataModule : public QObject {
    Q_OBJECT
public:
    explicit TReportDataModule(QObject *owner = nullptr);
    ~TReportDataModule() override;

    // An existing file, else the name under REPORTS of the executable's
    // folder (".fr3" read as ".mvr"). False, the report unchanged, when
    // missing; raises with the template's own error when it is malformed.
    bool LoadReport(const QString &FileName);
    // Loads a template text (the designer); raises when malformed.
    void LoadReportText(const QString &text, const QString &fileName);
    bool IsLoaded() const { return m_template != nullptr; }
    QString ReportText() const { return m_text; }
    QString ReportFileName() const { return m_fileName; }
    // Writes the current text to its file (atomically).
    void SaveReport();

    void AddVariable(const QString &Name, const QString &Value, const QString &Category = QStringLiteral("Mirvalt"));
    void ClearVariables() { m_variables.Clear(); }
    void AddCategory(const QString &Category) { m_variables.AddCategory(Category); }
    const TReportVariables &Variables() const { return m_variables; }
    void SetStandardVariables();

    void SetDatabase(const db::Connection &Connection) { SetDatabase(Connection.definition()); }
    void SetDatabase(const db::ConnectionDef &def);
    // The register database (KassaDB) or the EGAIS database.
    void SetDatabase(bool KassaDB);
    void AddDataSet(const QString &Name, const TReportDataSet &Data) { m_dataSets[Name] = Data; }

    // Fills the loaded template; raises with a Russian message on its errors.
    TPreparedReport Prepare();
    // The paper of the loaded template, in millimetres, for this job only
    // (the page set-up of the preview); the template's file is not changed.
    void SetPageSize(double width, double height);
    bool Export(TReportExport::Format format, const QString &fileName, bool askOverwrite = true);

    void DesignReport(bool KassaDB, QObject *Parent = nullptr);
    void PrintReport(const QString &FileName, bool KassaDB, QObject *Parent);
    void PrintReport(const TReport &Report, QObject *Parent);
    void PrintLoadedReport(bool KassaDB, QObject *Parent);
    // A copy of the stored receipt with this code.
    void PrintCheck(int CheckCod, QObject *Parent = nullptr);
    // Loads PrintPDF417 with the text as its only variable; false when the
    // template is missing. The caller shows Prepare().
    bool PrintPDF417(const QString &Text);

    // The five user functions of templates (name in upper case).
    static bool UserFunction(const QString &upperName, const std::vector<QVariant> &args, QVariant &result);
    // Values for names that are not variables.
    static bool GetValue(const QString &name, QVariant &value);
    static QString ReportsFolder();

private:
    std::shared_ptr<const TReportTemplate> m_template;
    QString m_text;
    QString m_fileName;
    TReportVariables m_variables;
    QHash<QString, TReportDataSet> m_dataSets;
    db::ConnectionDef m_def;
    bool m_hasDatabase = false;
    std::unique_ptr<db::Connection> m_connection;
};

extern TReportDataModule *ReportDataModule;
