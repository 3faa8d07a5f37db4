#pragma once

#include "report/reportexpression.h"
#include "report/reporttemplate.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The variables of a report, by category, in order. A category entry is a
// variable whose name starts with a blank and whose value is empty.
class TReportVariables {
public:
    struct Variable {
        QString category;
        QString name;
        QString value;   // an expression
    };
    // Replaces the value of an existing name (any category); otherwise adds
    // the name to the category.
    void Set(const QString &name, const QString &value, const QString &category = QStringLiteral("Mirvalt"));
    void AddCategory(const QString &category);
    const Variable *Find(const QString &name) const;
    void Clear() { m_items.clear(); }
    const std::vector<Variable> &Items() const { return m_items; }

private:
    std::vector<Variable> m_items;
};

// Rows a program hands to a template ("LabelsDataset").
struct TReportDataSet {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    int columnIndex(const QString &name) const;
};

struct TPreparedItem {
    const TReportObject *object = nullptr;
    QRectF rect;   // mm on the page
    QString text;  // Text, Barcode
    QImage picture;
    // A stretched text: its lines as laid out, each lineHeight mm high.
    QStringList lines;
    double lineHeight = 0;
};

struct TPreparedPage {
    std::vector<TPreparedItem> items;
};

struct TPreparedReport {
    std::shared_ptr<const TReportTemplate> reportTemplate;
    std::vector<TPreparedPage> pages;
    double pageWidth() const { return reportTemplate->pageWidth; }
    double pageHeight() const { return reportTemplate->pageHeight; }
};

// Fills a template: runs its queries, lays the bands out on pages (two passes
// for "page N of M") and evaluates every object.
class TReportEngine {
public:
    using ValueHook = std::function<bool(const QString &name, QVariant &value)>;
    using FunctionHook = std::function<bool(const QString &upperName, const std::vector<QVariant> &args, QVariant &result)>;

    TReportEngine(std::shared_ptr<const TReportTemplate> reportTemplate, const TReportVariables &variables);
    ~TReportEngine();

    // Queries read through this connection; values reach them only as bound
    // parameters named after variables (":FromDate").
    void SetConnection(db::Connection *connection) { m_connection = connection; }
    void AddDataSet(const QString &name, const TReportDataSet &data) { m_given[name.toLower()] = data; }
    void SetValueHook(ValueHook hook) { m_valueHook = std::move(hook); }
    void SetFunctionHook(FunctionHook hook) { m_functionHook = std::move(hook); }
    // Folder that picture file names are relative to.
    void SetBaseFolder(const QString &folder) { m_baseFolder = folder; }

    // Raises with a Russian message on a broken query, a missing field or an
    // unknown name.
    TPreparedReport Prepare();

    // Only a single reading statement is accepted as template SQL.
    static bool IsReadingStatement(const QString &sql);
    // The ":Name" parameters of a statement, outside literals and comments.
    static QStringList ParameterNames(const QString &sql);

private:
    class Run;
    std::shared_ptr<const TReportTemplate> m_template;
    const TReportVariables &m_variables;
    db::Connection *m_connection = nullptr;
    QHash<QString, TReportDataSet> m_given;
    ValueHook m_valueHook;
    FunctionHook m_functionHook;
    QString m_baseFolder;
};
