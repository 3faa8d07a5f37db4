/*
 * Gives stored EGAIS documents their type, format version, file name and XML text. The UTM address
 * is the main source: it decides the type, mostly the version, and part of the file name. The XML
 * may live in memory or in a file in the XML folder; that file is found again by rebuilding its
 * name from DocDate and Adres, so neither may change between SaveXML and StoredXML.
 */
#include "egais/egaisdoc.h"

#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "core/utils.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

// The position is the document type code, so an entry put in the middle would rename the types
// after it. Entry 10 is the name for an address that GetEGAISDocType does not recognise.
const std::array<const char *, EGAISDocTypeCount> TEGAISDocTypeNames = {
    "Накладная входящая",
    "Акт подтверждения",
    "Квитанция к накладной",
    "Ответ запроса партнеров",
    "Ответ запроса товаров",
    "Ответ запроса остатков на складе",
    "Квитанция ЕГАИС",
    "Справка А",
    "Справка Б",
    "Квитанция о регистрации по акту инвентаризации",
    "Не определен тип",
    "Акт списания со склада",
    "Запрос накладной",
    "Акт постановки на баланс на склад",
    "Накладная исходящая",
    "Акт подтверждения от получателя",
    "Ответ запроса неподтвержденных накладных",
    "Ответ запроса остатков в магазине",
    "Акт постановки на баланс в магазин",
    "Акт списания в магазине",
    "Перемещение в магазин",
    "Перемещение на склад",
    "Запрос отмены проведения накладной",
    "Запрос нечитаемой марки",
    "Ответ запроса нечитаемой марки",
    "Квитанция к акту расхождения",
    "Запрос отмены списания со склада",
    "Подтверждение запроса отмены акта",
    "Запрос остатков марок на 3 регистре",
    "Ответ запроса остатков марок на 3 регистре",
    "Инвентаризация ЕГАИС",
    "Запрос о движении по справке Б",
    "Ответ запроса о движении по справке Б",
    "Акт фиксации марок на 3 регистре",
    "Акт отмены фиксации марок на 3 регистре",
    "История движения накладной",
    "Справка А",
    "Ответ запроса остатков на складе (мини)",
    "Ответ запроса остатков в магазине (мини)",
    "Заявка на перенос остатков",
    "Запрос проверки марок на остатках",
    "Ответ запроса проверки марок на остатках",
};

namespace {

// A piece of a lower-case address and the type it stands for. The first hit wins:
// "/opt/in/WayBillAct_v4" also contains "in/waybill", and would become 14 instead of 1 if that
// were tested earlier. New entries must be written in lower case and placed before any shorter
// text they contain.
struct TypeTest {
    const char *substring;
    int code;
};

// The order carries meaning: acts before waybills, the waybill ticket before
// the plain ticket, shop and mini rests before the plain ones.
constexpr TypeTest TypeTests[] = {
    {"in/waybillact", 1}, {"out/waybillact", 15}, {"waybillticket", 2}, {"out/waybill", 0},
    {"in/waybill", 14}, {"replypartner", 3}, {"replyclient", 3}, {"replyrestsshop_mini", 38},
    {"replyrests_mini", 37}, {"replyrestsshop", 17}, {"replyrests", 5}, {"replyap", 4},
    {"ticket", 6}, {"formareginfo", 7}, {"formbreginfo", 8}, {"form2reginfo", 8},
    {"inventoryreginfo", 9}, {"queryresenddoc", 12}, {"actwriteoffshop", 19}, {"actwriteoff", 11},
    {"actchargeonshop", 18}, {"actchargeon", 13}, {"replynattn", 16}, {"transfertoshop", 20},
    {"transferfromshop", 21}, {"querybarcode", 23}, {"replybarcode", 24}, {"queryrestbcode", 28},
    {"replyrestbcode", 29}, {"queryformbhistory", 31}, {"replyhistform2", 32}, {"actfixbarcode", 33},
    {"actunfixbarcode", 34}, {"ttnhistoryf2reg", 35}, {"replyform1", 36}, {"requestbalancetransfer", 39},
};

// ASCII letters only, as the UTM's addresses are.
QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

constexpr qsizetype MaxAddressNameLength = 150;

// The address part of a file name: only letters, digits, "_", "-", ".", no "..".
QString addressFilePart(const QString &adres)
{
    QString text = adres;
    // Must come before the slashes are replaced, or the text would no longer be found.
    text.remove(QStringLiteral("opt/out/"));
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
                          || u == u'-' || u == u'.';
        // Looks at the output, not the input, so two dots with a dropped character between them do
        // not end up side by side either.
        if (keep && !(u == u'.' && out.endsWith(QLatin1Char('.'))))
            out.append(c);
    }
    return out.left(MaxAddressNameLength);
}

} // namespace

// Works on the address alone. Types without an entry in the table, such as 26, 40 and 41, have to
// be set by the sender.
int GetEGAISDocType(const QString &Adres)
{
    const QString lower = asciiLower(Adres);
    for (const TypeTest &test : TypeTests)
        if (lower.contains(QLatin1String(test.substring)))
            return test.code;
    return 10;
}

TEGAISDOC::TEGAISDOC() : DocDate(DateTimeUtils::zeroDateTime()) {}

// Copies the content, not the identity: DocDate, DocNum, RegID, FSRARID and Cod keep the target's
// values.
void TEGAISDOC::Assign(const TEGAISDOC &Source)
{
    XML = Source.XML;
    DocType = Source.DocType;
    replyId = Source.replyId;
    Adres = Source.Adres;
    TTNCod = Source.TTNCod;
    Notes = Source.Notes;
    Comment = Source.Comment;
}

// Codes outside the table give an empty name instead of a read past its end.
QString TEGAISDOC::Name() const
{
    if (DocType < 0 || DocType >= EGAISDocTypeCount)
        return QString();
    return QString::fromUtf8(TEGAISDocTypeNames[size_t(DocType)]);
}

// Finds the version in steps, where a later one overrides an earlier one: 2 by default, then the
// XML for some types, then the address, then the rule for type 8. An address without a version
// mark means 1, so "/opt/in/WayBillAct" gives 1 and "TTN_v4" gives 4.
int TEGAISDOC::FormatVersion() const
{
    int version = 2;
    switch (DocType) {
    case 0: case 14: case 20: case 21: case 23: case 26: case 33:
        version = XML.contains(QLatin1String("TTNSingle_v4")) ? 4 : 3;
        break;
    default:
        break;
    }
    const QString lower = asciiLower(Adres);
    // An empty address says nothing about the version, so the guess from the type and XML stands.
    if (!Adres.isEmpty()) {
        if (lower.contains(QLatin1String("v4")))
            version = 4;
        else if (lower.contains(QLatin1String("v3")))
            version = 3;
        else if (lower.contains(QLatin1String("v2")))
            version = 2;
        else
            version = 1;
    }
    // For type 8 the address name decides, not its suffix; an empty address gives 1.
    if (DocType == 8)
        version = lower.contains(QLatin1String("form2reginfo")) ? 2 : 1;
    return version;
}

// The time goes down to the second, so two documents with the same second and the same address
// share one name.
QString TEGAISDOC::XMLBaseFileName() const
{
    const QString name = DocDate.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QLatin1Char(' ')
                         + addressFilePart(Adres) + QStringLiteral(".xml");
    return SafeBaseName(name);
}

// Creates the folder if needed, even when the caller only wants to read. An empty result means
// there is no usable path, and callers must test for it.
QString TEGAISDOC::GetXMLFileName() const
{
    const QString folder = QDir(Options->WorkPath()).filePath(QStringLiteral("XML"));
    if (!QDir().mkpath(folder))
        return QString();
    const QString base = XMLBaseFileName();
    if (base.isEmpty())
        return QString();
    return QDir(folder).filePath(base);
}

QString TEGAISDOC::GetDocTypeName() const
{
    QString name = Adres;
    // The forms with a leading slash come first. If "opt/out/" were removed first,
    // "/opt/out/WayBill_v4/12" would keep its slash at the front, and the cut below would return
    // an empty name instead of "WayBill_v4".
    for (const char *prefix : {"/opt/in/", "/opt/out/", "opt/in/", "opt/out/"}) {
        const qsizetype at = name.indexOf(QLatin1String(prefix));
        if (at >= 0)
            name.remove(at, qsizetype(qstrlen(prefix)));
    }
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    return slash >= 0 ? name.left(slash) : name;
}

// An empty XML writes nothing and leaves a file that already exists as it is. Without a given name
// the document's own path is used, and failure to get one throws.
void TEGAISDOC::SaveXML(const QString &FileName) const
{
    if (XML.isEmpty())
        return;
    const QString name = FileName.isEmpty() ? GetXMLFileName() : FileName;
    if (name.isEmpty())
        throw std::runtime_error(QStringLiteral("Не удалось создать папку XML в %1").arg(Options->WorkPath()).toStdString());
    AtomicFile::save(name, XML.toUtf8());
}

namespace {

// The text of a stored document file, its byte-order mark dropped and its
// line ends made "\n"; empty when there is no such file.
QString readXMLFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.exists())
        return QString();
    // A file that exists but cannot be opened throws, so it is not mistaken for a missing one.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не удалось открыть файл %1: %2").arg(FileName, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // Pairs are replaced before single returns; the other way round each "\r\n" would become two
    // line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The text read back can therefore be one line end longer than the text saved.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));
    return text;
}

} // namespace

// The check keeps the XML in memory when the file is missing; readXMLFile alone would replace it
// with an empty text.
void TEGAISDOC::LoadXML(const QString &FileName)
{
    if (QFile::exists(FileName))
        XML = readXMLFile(FileName);
}

// The text in memory wins over the file. Text read from the file is returned but not kept in XML,
// so each call reads it again.
QString TEGAISDOC::StoredXML() const
{
    if (!XML.isEmpty())
        return XML;
    const QString file = GetXMLFileName();
    return file.isEmpty() ? QString() : readXMLFile(file);
}
