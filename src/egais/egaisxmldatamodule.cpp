/*
 * Holds the shared part of writing EGAIS XML: the envelope text for each builder, the steps that
 * open and close a build, and the date texts. A build finds its template by the builder's name,
 * loads it into the member document, has its body filled in, and is then read out as text. Builds
 * of one object share that document, so a second must not begin before the first has ended. The
 * date helpers are static and touch no object state.
 */
#include "egais/egaisxmldatamodule.h"

#include "core/utils.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/wb_doc_single_01.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

// The order of prefixes is the order of the declarations in the text, except that a leading xsi is
// moved before ns.
struct TemplateDef {
    const char *builder;
    const char *version;       // nullptr: no Version attribute
    const char *prefixes;      // "prefix=Schema" after ns, blank separated; xsi and xs standard
    bool declaration;
};

// Each builder's own template: the same prefix stands for different schemas
// in different documents, so a builder never borrows another's.
constexpr TemplateDef Templates[] = {
    {"CreateTTNAct", nullptr, "oref=ClientRef pref=ProductRef wa=ActTTNSingle xs xsi", false},
    {"CreateTTNAct2", nullptr, "oref=ClientRef pref=ProductRef wa=ActTTNSingle_v2 xs xsi", false},
    {"CreateTTNAct3", "1.0", "xsi wa=ActTTNSingle_v3 ce=CommonV3", false},
    {"CreateTTNAct4", "1.0", "xsi wa=ActTTNSingle_v4 ce=CommonV3", false},
    {"CreateTTNConfirmTicket", "1.0", "xsi wt=ConfirmTicket", false},
    {"CreateTTNActRepealRequest", "1.0", "xsi qp=RequestRepealWB", false},
    {"CreateConfirmRepealWB", "1.0", "xsi wt=ConfirmRepealWB", false},
    {"CreateResendDoc", "1.0", "xsi qp=QueryParameters", false},
    {"CreateNATTNQuery", "1.0", "xsi qp=QueryParameters", false},
    {"CreateTTN", "1.0", "xsi c=Common oref=ClientRef pref=ProductRef wb=TTNSingle", false},
    {"CreateTTN2", "1.0", "xsi oref=ClientRef_v2 pref=ProductRef_v2 wb=TTNSingle_v2", false},
    {"CreateTTN3", "1.0", "xsi oref=ClientRef_v2 pref=ProductRef_v2 wb=TTNSingle_v3 ce=CommonV3", false},
    {"CreateTTN4", "1.0", "xsi oref=ClientRef_v2 pref=ProductRef_v2 wb=TTNSingle_v4 ce=CommonV3", false},
    {"CreateContragentRequest", "1.0", "xsi oref=ClientRef_v2 qp=QueryParameters", false},
    {"CreateProductRequest", "1.0", "xsi qp=QueryParameters", false},
    {"CreateQueryBarcode", "1.0", "xsi bk=QueryBarcode ce=CommonEnum", false},
    {"CreateInfoVersionTTN", "1.0", "xsi qp=InfoVersionTTN", false},
    {"CreateQueryFormF1", "1.0", "xsi qf=QueryFormF1F2", true},
    {"CreateRestBCodeQuery", "1.0", "xsi qp=QueryParameters", false},
    {"CreateFormBHistoryQuery", "1.0", "xsi qp=QueryParameters", false},
    {"CreateRequestBalanceTransfer", "1.0", "oref=ClientRef_v2 rpp=RequestBalanceTransfer xsi ce=CommonV3", true},
    {"CreateActWriteOff", "1.0", "xsi pref=ProductRef_v2 awr=ActWriteOff_v3 ce=CommonV3", false},
    {"CreateRequestRepealAWO", "1.0", "xsi qp=RequestRepealAWO", false},
    {"CreateActWriteOffShop", "1.0", "xsi pref=ProductRef_v2 oref=ClientRef_v2 awr=ActWriteOffShop_v2 ce=CommonEnum", false},
    {"CreateActChargeOn", "1.0",
     "xsi oref=ClientRef_v2 pref=ProductRef_v2 iab=ActInventoryF1F2Info ainp=ActChargeOn_v2 ce=CommonEnum", true},
    {"CreateActChargeOnShop", "2.0", "xsi oref=ClientRef_v2 pref=ProductRef_v2 ainp=ActChargeOnShop_v2 ce=CommonEnum", false},
    {"CreateTransferToShop", "1.0", "xs c=Common pref=ProductRef_v2 tts=TransferToShop", false},
    {"CreateTransferFromShop", "1.0", "xs c=Common pref=ProductRef_v2 tfs=TransferFromShop", false},
    {"CreateActFixBarCode", "1.0", "xsi pref=ProductRef_v2 awr=ActFixBarCode ce=CommonV3", false},
    {"CreateActUnFixBarCode", "1.0", "xsi pref=ProductRef_v2 awr=ActUnFixBarCode ce=CommonV3", false},
};

// Returns an attribute with a leading blank, so results can be joined as they are. For
// "wt=ConfirmTicket" the prefix is wt and the namespace is looked up under ConfirmTicket; an item
// other than xsi and xs needs its equals sign.
QString declaration(const QString &item)
{
    if (item == QLatin1String("xsi"))
        return QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    if (item == QLatin1String("xs"))
        return QStringLiteral(" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"");
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return QStringLiteral(" xmlns:%1=\"%2\"").arg(item.left(eq), EgaisNamespace(item.mid(eq + 1)));
}

// The two templates that carry a body; the builders fill it in place.
QString skeleton(const QString &builder)
{
    if (builder == QLatin1String("CreateTTNAct"))
        return QStringLiteral("<ns:Owner><ns:FSRAR_ID>00000</ns:FSRAR_ID></ns:Owner><ns:Document><ns:WayBillAct><wa:Header>"
                              "<wa:IsAccept>Accepted</wa:IsAccept><wa:ACTNUMBER>000</wa:ACTNUMBER><wa:ActDate>0000-00-00</wa:ActDate>"
                              "<wa:WBRegId>0000</wa:WBRegId><wa:Note></wa:Note></wa:Header><wa:Content></wa:Content></ns:WayBillAct>"
                              "</ns:Document>");
    if (builder == QLatin1String("CreateResendDoc"))
        return QStringLiteral("<ns:Owner><ns:FSRAR_ID></ns:FSRAR_ID></ns:Owner><ns:Document><ns:QueryResendDoc></ns:QueryResendDoc>"
                              "</ns:Document>");
    // For the other builders the envelope starts without children, and the nodes are added during
    // the build.
    return QString();
}

} // namespace

TEGAISXMLDataModule::TEGAISXMLDataModule() = default;

// For example, "host/opt/out/Ticket/5" gives "opt/out/Ticket/5". The search is case-sensitive.
QString TEGAISXMLDataModule::StripOptOutPrefix(const QString &URL)
{
    const qsizetype at = URL.indexOf(QLatin1String("opt/out/"));
    return at < 0 ? URL : URL.mid(at);
}

// The name must match a Templates entry exactly; an unknown one is an error in the calling code
// and raises logic_error.
QString TEGAISXMLDataModule::TemplateText(const QString &Builder)
{
    for (const TemplateDef &t : Templates) {
        if (Builder != QLatin1String(t.builder))
            continue;
        // The envelope's own namespace first, as the peer's samples have it.
        QString decls = declaration(QStringLiteral("ns=WB_DOC_SINGLE_01"));
        const QStringList items = QString::fromLatin1(t.prefixes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // xsi leads where the template names it first.
        QString rest;
        for (const QString &item : items)
            rest += declaration(item);
        // rest already begins with the xsi declaration, so that length is cut off; a repeated
        // attribute would not be well-formed XML. "xsi qp=QueryParameters" gives xsi, ns, qp,
        // while "xs c=Common" gives ns, xs, c.
        if (!items.isEmpty() && items.front() == QLatin1String("xsi"))
            decls = declaration(QStringLiteral("xsi")) + decls + rest.mid(declaration(QStringLiteral("xsi")).size());
        else
            decls += rest;
        const QString version = t.version ? QStringLiteral(" Version=\"%1\"").arg(QLatin1String(t.version)) : QString();
        const QString head = t.declaration ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") : QString();
        // The three-argument arg() fills the places in one pass, so a percent sign inside an
        // inserted text is not taken for a place.
        return head + QStringLiteral("<ns:Documents%1%2>%3</ns:Documents>").arg(version, decls, skeleton(Builder));
    }
    throw std::logic_error("no template for " + Builder.toStdString());
}

// A source set with SetGUIDSource is used as it is, so it must supply the braces itself.
QString TEGAISXMLDataModule::NewGUID() const
{
    return m_guid ? m_guid() : QLatin1Char('{') + NewGUIDString() + QLatin1Char('}');
}

// The first Close drops what a build that raised halfway may have left. The returned pointer
// refers to the member document: use it until EndBuild and not after.
TXMLDocuments *TEGAISXMLDataModule::BeginBuild(const QString &Builder, const QString &FSRARID)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(TemplateText(Builder), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    docs->Get_Owner()->Set_FSRAR_ID(FSRARID);
    return docs;
}

// The text has to be taken before Close, since it is read from the document being closed.
QString TEGAISXMLDataModule::EndBuild()
{
    const QString text = GetXMLText();
    XMLDocument1.Close();
    return text;
}

// Accepts one-digit months, days and hours, and a run of non-digits between date and time:
// "2024-3-5T7:08" reads as 5 March 2024, 07:08:00. A zone suffix after the time makes the match
// fail. The result is in local time.
bool TEGAISXMLDataModule::TryReadDateTime(const QString &Text, QDateTime &Target)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?:[^\\d]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(Text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Catches dates that fit the pattern but do not exist, such as 2024-02-30.
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        // Absent seconds and milliseconds come back as empty text, which toInt() turns into 0.
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
        if (!time.isValid())
            return false;
    }
    Target = QDateTime(date, time);
    return true;
}

QString TEGAISXMLDataModule::DateText(const QDateTime &Value)
{
    return Value.toString(QStringLiteral("yyyy-MM-dd"));
}

// The quotes keep T a literal letter in the format. Milliseconds and zone are not written, and the
// value is not converted to another zone.
QString TEGAISXMLDataModule::DateTimeText(const QDateTime &Value)
{
    return Value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}
