/*
 * Sends HTTP requests to the partner's server and builds the texts they need: addresses, encoded
 * keys, JSON and time stamps. PostRequest, PutRequest and GetRequest all go through perform, which
 * throws on failure; they turn that into false with the error text in aReply, and each decides for
 * itself which statuses count as success. One HTTP client is reused for all requests, and
 * lastAnswerUnknown and lastGetResponse describe the latest call, so read them before the next
 * one.
 */
#include "services/veskadodatamodule.h"

#include "backoffice/exchangedatamodule.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/net/restdatamodule.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"

#include <QRegularExpression>
#include <QThread>
#include <QUrl>

TVeskadoDataModule::TVeskadoDataModule()
    : NetHTTPClient1(std::make_unique<TRestDataModule>()),
      ExchangeDataModule(std::make_unique<TExchangeDataModule>()),
      DBEGAISDataModule(std::make_unique<TDBEGAISDataModule>())
{
    // Blocks the calling thread for the given number of milliseconds.
    Pause = [](int ms) { QThread::msleep(ulong(ms)); };
    DBEGAISDataModule->ConnectDB(false);
}

TVeskadoDataModule::~TVeskadoDataModule() = default;

// Hides the value of each code parameter for logs and error texts. "?code=abc&id=7&Code=xyz"
// becomes "?code=****&id=7&Code=****". A name such as "barcode" is not touched, because ? or &
// must stand right before "code".
QString TVeskadoDataModule::MaskedURL(const QString &aURL)
{
    static const QRegularExpression code(QStringLiteral("([?&]code=)[^&#]*"), QRegularExpression::CaseInsensitiveOption);
    QString out = aURL;
    QRegularExpressionMatchIterator it = code.globalMatch(aURL);
    QList<QRegularExpressionMatch> matches;
    // Collected last match first: replacing from the end keeps the positions of the earlier
    // matches valid although the length changes.
    while (it.hasNext())
        matches.prepend(it.next());
    for (const QRegularExpressionMatch &m : matches)
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + QStringLiteral("****"));
    return out;
}

QString TVeskadoDataModule::address(const char *aBaseKey, const QString &aPath)
{
    return Options->ReadString(QStringLiteral("PARTNER"), QString::fromLatin1(aBaseKey), QString()).trimmed() + aPath;
}

// Encodes one value, not a whole address: "a b&c" becomes "a%20b%26c".
QString TVeskadoDataModule::UrlPart(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The result is already encoded. Passing it through UrlPart again would turn each % into %25.
QString TVeskadoDataModule::key(const char *aKeyName)
{
    return UrlPart(Options->ReadString(QStringLiteral("PARTNER"), QString::fromLatin1(aKeyName), QString()).trimmed());
}

bool TVeskadoDataModule::perform(const QByteArray &aMethod, const QString &aURL, const QByteArray &aBody,
                                 const QString &aContentType, int &aStatus, QString &aReply)
{
    // Both results are reset before anything can throw, so a refused address does not leave the
    // values of an earlier request behind.
    lastAnswerUnknown = false;
    aStatus = 0;
    if (!aURL.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        && !aURL.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        // An unset base address names no peer.
        throw TNetError(QStringLiteral("Не задан адрес сервера сети: ") + MaskedURL(aURL));
    }
    // The client is shared, so without this the Content-Type of a POST would still be set for the
    // next PUT or GET.
    NetHTTPClient1->ClearHTTPHeaders();
    if (!aContentType.isEmpty())
        NetHTTPClient1->SetHTTPHeader(QStringLiteral("Content-Type"), aContentType);
    NetHTTPClient1->SetTimeout(m_timeoutMs);
    try {
        NetHTTPClient1->ExecuteHTTP(aMethod, aURL, aBody);
    } catch (const TNetError &e) {
        // Set when a request other than GET fails and the error does not report BeforeSend(): the
        // server may have acted on it although no answer came. A GET leaves the flag false.
        lastAnswerUnknown = aMethod != "GET" && !e.BeforeSend();
        throw;
    }
    aStatus = NetHTTPClient1->StatusCode();
    aReply = QString::fromUtf8(NetHTTPClient1->RawBytes());
    return true;
}

bool TVeskadoDataModule::PostRequest(const QByteArray &aBody, const QString &aURL, const QString &aContentType,
                                     QString &aReply)
{
    try {
        int status = 0;
        perform("POST", aURL, aBody, aContentType, status, aReply);
        // So 204, 400 and 500 give true, while 302, 404 and 503 give false.
        const bool result = status < 300 || status == 400 || status == 500;
        Log().Info(QString::number(status) + QStringLiteral(": ") + aReply);
        // Taken as delivered so one refused report cannot stall the queue,
        // but a refusal must be visible.
        if (status == 400 || status == 500)
            Log().Error(QStringLiteral("Сервер отклонил запрос ") + MaskedURL(aURL) + QStringLiteral(": ")
                            + QString::number(status) + QStringLiteral(": ") + aReply,
                        QStringLiteral("Veskado"));
        return result;
    } catch (const std::exception &e) {
        aReply = QString::fromUtf8(e.what());
        Log().Error(aReply, QStringLiteral("Post"));
        return false;
    }
}

bool TVeskadoDataModule::PutRequest(const QByteArray &aBody, const QString &aURL, QString &aReply)
{
    try {
        Log().Info(QStringLiteral("Отправляем: ") + MaskedURL(aURL) + QStringLiteral(": ") + QString::fromUtf8(aBody));
        int status = 0;
        perform("PUT", aURL, aBody, QString(), status, aReply);
        Log().Info(QString::number(status) + QStringLiteral(": ") + aReply);
        // A 404 counts as done here, while 400 and 500, which PostRequest accepts, give false.
        return status < 300 || status == 404;
    } catch (const std::exception &e) {
        aReply = QString::fromUtf8(e.what());
        return false;
    }
}

bool TVeskadoDataModule::GetRequest(const QString &aURL, QString &aReply)
{
    // Stays 0 when no answer came, which lets a caller tell that from a refusal: after a 403 the
    // method also returns false, but lastGetResponse is 403.
    lastGetResponse = 0;
    try {
        Log().Info(QStringLiteral("Отправляем: ") + MaskedURL(aURL));
        int status = 0;
        perform("GET", aURL, QByteArray(), QString(), status, aReply);
        lastGetResponse = status;
        const bool result = status < 300;
        if (!result)
            Log().Error(QString::number(status) + QStringLiteral(": ") + aReply, MaskedURL(aURL));
        return result;
    } catch (const std::exception &e) {
        aReply = QString::fromUtf8(e.what());
        return false;
    }
}

// Gives compact JSON with the keys in the order they were inserted. Invalid UTF-8 is replaced
// instead of making dump throw.
QByteArray TVeskadoDataModule::EscapedJSON(const nlohmann::ordered_json &aValue)
{
    // ensure_ascii escapes everything above 127 and the library escapes
    // below 32; DEL (127) stays as it is.
    return QByteArray::fromStdString(aValue.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace));
}

// The offset is taken at aMoment, not now, so daylight saving time is counted as it was then. 330
// minutes give 5.5.
double TVeskadoDataModule::TimeZoneHours(const QDateTime &aMoment)
{
    const int minutes = aMoment.toLocalTime().offsetFromUtc() / 60;
    return minutes / 60.0;
}

// Whole hours are returned as an integer so that they are written as 3 and not 3.0; 345 minutes
// give 5.75.
nlohmann::ordered_json TVeskadoDataModule::ZoneJSON(const QDateTime &aMoment)
{
    const int minutes = aMoment.toLocalTime().offsetFromUtc() / 60;
    if (minutes % 60 == 0)
        return minutes / 60;
    return minutes / 60.0;
}

QString TVeskadoDataModule::TimeStamp(const QDateTime &aMoment)
{
    const QDateTime local = aMoment.toLocalTime();
    const int offset = local.offsetFromUtc();
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (offset == 0)
        return text + QLatin1Char('Z');
    // The sign is written separately, so the parts are computed from the absolute value: an offset
    // of -12600 seconds is 210 minutes and gives "-03:30".
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
