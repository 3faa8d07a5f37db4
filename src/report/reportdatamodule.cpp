/*
 * Carries a printing job from template to screen or file. Loading a template merges its variables
 * with those already set, SetDatabase only remembers a definition, and Prepare opens the
 * connection when queries need it and hands everything to a fresh engine. The print methods choose
 * the database, load the template and pass this module to the installed screens.
 */
#include "report/reportdatamodule.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/productnames.h"
#include "core/atomicfile.h"
#include "core/db/connectiondefs.h"
#include "core/log.h"
#include "report/reportlist.h"
#include "core/settings/options.h"

#include <QFile>
#include <QFileInfo>

// The module constructed last; its destructor clears the pointer only if no newer module has taken
// it over.
TReportDataModule *ReportDataModule = nullptr;

namespace {

IReportScreens *g_screens = nullptr;

// Variable values are parsed as expressions, so plain text has to be stored as a quoted literal.
// Without the quotes a firm called Shop would be looked up as a name.
QString q(const QString &text)
{
    return TReportExpression::quoted(text);
}

void noScreens()
{
    Log().Error(QStringLiteral("Нет экранов просмотра отчетов"), QStringLiteral("REPORT"));
}

} // namespace

void SetReportScreens(IReportScreens *screens)
{
    g_screens = screens;
}

IReportScreens *ReportScreens()
{
    return g_screens;
}

TReportDataModule::TReportDataModule(QObject *owner) : QObject(owner)
{
    ReportDataModule = this;
    SetStandardVariables();
}

TReportDataModule::~TReportDataModule()
{
    if (ReportDataModule == this)
        ReportDataModule = nullptr;
}

QString TReportDataModule::ReportsFolder()
{
    return (Options ? Options->RealPath() : QString()) + QStringLiteral("REPORTS/");
}

bool TReportDataModule::LoadReport(const QString &FileName)
{
    QString name = FileName;
    // A request for "CheckCopy.fr3" therefore looks for "CheckCopy.mvr".
    if (name.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        name = name.chopped(4) + QStringLiteral(".mvr");
    QString path = name;
    // The name as given wins; the reports folder is tried only when no such file exists.
    if (!QFileInfo(path).isFile())
        path = ReportsFolder() + name;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    LoadReportText(QString::fromUtf8(f.readAll()), path);
    return true;
}

void TReportDataModule::LoadReportText(const QString &text, const QString &fileName)
{
    // Parsing comes before any member changes, so an exception on malformed text leaves the
    // previous report in place.
    auto t = std::make_shared<TReportTemplate>(TReportTemplate::parse(text));
    m_template = std::move(t);
    m_text = text;
    m_fileName = fileName;
    for (const TReportVariableDef &v : m_template->variables) {
        // A category is an entry whose name starts with a space, which keeps it apart from a
        // variable of the same name.
        if (!m_variables.Find(' ' + v.category))
            m_variables.AddCategory(' ' + v.category);
        // A value the job set already stays (the designer reloads the text).
        if (!m_variables.Find(v.name))
            m_variables.Set(v.name, v.value, v.category);
    }
    // Done last, so the current register values replace any the template declares under the same
    // names.
    SetStandardVariables();
}

void TReportDataModule::SaveReport()
{
    if (m_fileName.isEmpty())
        throw std::runtime_error("Отчет не связан с файлом");
    // Writes the text as loaded; a paper size set through SetPageSize lives only in the parsed
    // template and does not reach the file.
    AtomicFile::save(m_fileName, m_text.toUtf8());
}

void TReportDataModule::AddVariable(const QString &Name, const QString &Value, const QString &Category)
{
    m_variables.Set(Name, Value, Category);
}

void TReportDataModule::SetStandardVariables()
{
    const QString cat = QStringLiteral("Mirvalt");
    m_variables.AddCategory(QStringLiteral(" Mirvalt"));
    if (!Options)
        return;
    m_variables.Set(QStringLiteral("KassaName"), q(Options->KassaName()), cat);
    m_variables.Set(QStringLiteral("INN"), q(Options->KassaINN()), cat);
    m_variables.Set(QStringLiteral("KPP"), q(Options->KassaKPP()), cat);
    m_variables.Set(QStringLiteral("KassaAdres"), q(Options->KassaAdres()), cat);
    m_variables.Set(QStringLiteral("KassaNumber"), q(Options->FRSerialNumber()), cat);
    // Numbers are valid expressions as they stand and need no quotes.
    m_variables.Set(QStringLiteral("LastCheckNumber"), QString::number(Options->LastCheckNumber()), cat);
    m_variables.Set(QStringLiteral("LastSmenaNumber"), QString::number(Options->LastSmenaNumber()), cat);
    m_variables.Set(QStringLiteral("FRSerialNumber"), QStringLiteral("''"), cat);
    m_variables.Set(QStringLiteral("UserName"),
                    Options->UseUsers() && DBUsersDataModule ? q(DBUsersDataModule->User.name) : QStringLiteral("''"),
                    cat);
}

void TReportDataModule::SetDatabase(const db::ConnectionDef &def)
{
    m_def = def;
    // Whatever the definition said, reports connect read-only and create no functions in the
    // database.
    m_def.readOnly = true;
    m_def.createFunctions = false;
    m_hasDatabase = true;
    // Dropping the connection makes the next Prepare open one with the new definition.
    m_connection.reset();
}

void TReportDataModule::SetDatabase(bool KassaDB)
{
    // An open register database supplies its own definition; otherwise the named definition is
    // used. If that name is not defined, the earlier database setting stays.
    if (KassaDB && DBKassaDataModule && DBKassaDataModule->KassaDatabase.isOpen()) {
        SetDatabase(DBKassaDataModule->KassaDatabase.definition());
        return;
    }
    const QString name = KassaDB ? QStringLiteral("MIRVALT-KASSA") : QStringLiteral("MIRVALT-EGAIS");
    if (db::ConnectionDefs::instance().contains(name))
        SetDatabase(db::ConnectionDefs::instance().get(name));
}

TPreparedReport TReportDataModule::Prepare()
{
    if (!m_template)
        throw std::runtime_error("Отчет не загружен");
    // A template fed only by added data sets needs no database. An opened connection is kept for
    // later calls.
    if (m_hasDatabase && !m_template->queries.empty() && !m_connection) {
        auto c = std::make_unique<db::Connection>();
        c->open(m_def);
        // Stored only after open succeeds, so a failed attempt is repeated by the next call.
        m_connection = std::move(c);
    }
    TReportEngine engine(m_template, m_variables);
    engine.SetConnection(m_connection.get());
    for (auto it = m_dataSets.begin(); it != m_dataSets.end(); ++it)
        engine.AddDataSet(it.key(), it.value());
    engine.SetFunctionHook(&TReportDataModule::UserFunction);
    engine.SetValueHook(&TReportDataModule::GetValue);
    engine.SetBaseFolder(QFileInfo(m_fileName).absolutePath());
    return engine.Prepare();
}

void TReportDataModule::SetPageSize(double width, double height)
{
    if (!m_template || width <= 0 || height <= 0)
        return;
    // The template is shared with reports already prepared, whose items point into it. Changing a
    // copy leaves their paper and objects alone.
    auto changed = std::make_shared<TReportTemplate>(*m_template);
    changed->pageWidth = width;
    changed->pageHeight = height;
    m_template = std::move(changed);
}

bool TReportDataModule::Export(TReportExport::Format format, const QString &fileName, bool askOverwrite)
{
    return TReportExport::SaveToFile(Prepare(), format, fileName, askOverwrite);
}

// False tells the engine that the name is not one of these functions. A missing argument counts as
// 0.
bool TReportDataModule::UserFunction(const QString &name, const std::vector<QVariant> &args, QVariant &result)
{
    const int a = args.empty() ? 0 : args[0].toInt();
    if (name == QLatin1String("SHOWVK")) {
        result = QString();   // no on-screen keyboard on this platform
    } else if (name == QLatin1String("GETPAYTYPENAME")) {
        result = Options ? Options->GetPayMethodName(a) : QString();
    } else if (name == QLatin1String("GETSNONAME")) {
        result = SNODisplayName(a);
    } else if (name == QLatin1String("GETNALOGNAME")) {
        result = Options ? Options->GetNalogName(a) : QString();
    } else if (name == QLatin1String("GETCHECKTYPENAME")) {
        // The range is checked before the cast, so a number outside the receipt types gives an
        // empty text.
        result = a >= ctSale && a <= ctCorrectBuyReturn ? CheckTypeDisplayName(TCheckType(a)) : QString();
    } else {
        return false;
    }
    return true;
}

// The engine asks here after its variables and the current band's fields, so a variable set by the
// job takes precedence. Names are case-sensitive, unlike those of variables.
bool TReportDataModule::GetValue(const QString &name, QVariant &value)
{
    if (!Options)
        return false;
    if (name == QLatin1String("KassaName"))
        value = Options->FirmName().isEmpty() ? Options->KassaName() : Options->FirmName();
    else if (name == QLatin1String("INN"))
        value = Options->KassaINN();
    else if (name == QLatin1String("KPP"))
        value = Options->KassaKPP();
    else if (name == QLatin1String("KassaAdres"))
        value = Options->KassaAdres();
    else if (name == QLatin1String("KassaNumber"))
        value = Options->FRSerialNumber();
    else
        return false;
    return true;
}

void TReportDataModule::DesignReport(bool KassaDB, QObject *Parent)
{
    // Refreshed here because the designer can open without a template having been loaded, and
    // loading is what otherwise renews these values.
    SetStandardVariables();
    SetDatabase(KassaDB);
    if (!g_screens)
        return noScreens();
    g_screens->ShowDesigner(*this, Parent);
}

void TReportDataModule::PrintReport(const QString &FileName, bool KassaDB, QObject *Parent)
{
    SetDatabase(KassaDB);
    if (!LoadReport(FileName))
        return;
    if (!g_screens)
        return noScreens();
    g_screens->ShowPreview(*this, Parent, nullptr);
}

void TReportDataModule::PrintReport(const TReport &Report, QObject *Parent)
{
    SetDatabase(true);
    if (!LoadReport(Report.ReportPath))
        return;
    if (!g_screens)
        return noScreens();
    // The report is passed on only when it has something to choose; null takes the preview past
    // the parameter page.
    g_screens->ShowPreview(*this, Parent, Report.HasChoice() ? &Report : nullptr);
}

void TReportDataModule::PrintLoadedReport(bool KassaDB, QObject *Parent)
{
    if (!m_template)
        return;
    SetDatabase(KassaDB);
    if (!g_screens)
        return noScreens();
    g_screens->ShowPreview(*this, Parent, nullptr);
}

void TReportDataModule::PrintCheck(int CheckCod, QObject *Parent)
{
    SetDatabase(true);
    if (!LoadReport(QStringLiteral("CheckCopy.fr3")))
        return;
    // Set after loading, so this code replaces a default from the template or the value of an
    // earlier job. It is stored as a bare number, which is already a valid expression.
    AddVariable(QStringLiteral("Cod"), QString::number(CheckCod), QStringLiteral("Check"));
    if (!g_screens)
        return noScreens();
    g_screens->ShowPreview(*this, Parent, nullptr);
}

bool TReportDataModule::PrintPDF417(const QString &Text)
{
    if (!LoadReport(QStringLiteral("PrintPDF417.fr3")))
        return false;
    // Clearing has to follow the load, because loading adds the template's and the standard
    // variables again.
    m_variables.Clear();
    m_variables.AddCategory(QStringLiteral(" Barcode"));
    m_variables.Set(QStringLiteral("PDF417"), q(Text), QStringLiteral("Barcode"));
    return true;
}
