/*
 * Drives a cash register through a driver service reached over TCP. A command is a JSON object
 * sent after its length in four big-endian bytes, and the reply is framed the same way. An
 * operation creates a Session, which connects and obtains a session key, then sends its commands
 * through Command or SendCommand, and disconnects when the scope ends. Failures travel as
 * exceptions; a lost reply also drops the socket and the key, so that the next operation starts
 * clean. PrintCheck keeps the device's receipt counter in the check, so that a repeated attempt
 * can tell whether the earlier one was printed.
 */
#include "fiscal/drivers/mercuryautonomefr.h"

#include "catalog/pay.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/drivers/driverjson.h"
#include "fiscal/drivers/statushandoff.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <cmath>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

using json = nlohmann::ordered_json;
using namespace driverjson;

namespace {

// Passed as the source name with most log lines here.
const QString Tag = QStringLiteral("Mercury");
// Raised alone: an empty, garbled or result-less frame has no detail to give.
const QString EmptyReplyText = QStringLiteral("Драйвер вернул пустой ответ");

// The raw amount has two digits more than kopecks, and the division cuts them off without
// rounding: raw 12399 gives 123, not 124.
long long Kopecks(Currency a) { return a.raw() / 100; }

void appendEscaped(QByteArray &out, const QString &s)
{
    out += '"';
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u == '"')
            out += "\\\"";
        else if (u == '\\')
            out += "\\\\";
        else if (u < 32 || u > 127)
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        else
            out += char(u);
    }
    out += '"';
}

// Walks the value recursively so that keys and strings at every depth go through appendEscaped.
// The ordered JSON type keeps insertion order, so members are sent in the order in which the code
// added them.
void writeEscaped(QByteArray &out, const json &v)
{
    switch (v.type()) {
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendEscaped(out, QString::fromStdString(it.key()));
            out += ':';
            writeEscaped(out, it.value());
        }
        out += '}';
        break;
    }
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const json &e : v) {
            if (!first)
                out += ',';
            first = false;
            writeEscaped(out, e);
        }
        out += ']';
        break;
    }
    case json::value_t::string:
        appendEscaped(out, QString::fromStdString(v.get<std::string>()));
        break;
    default:
        // Numbers, booleans and null hold no text to escape, so the library's own form is used.
        out += QByteArray::fromStdString(v.dump());
    }
}

// The session key never reaches the log.
QString loggable(const json &v)
{
    // Works on a copy, because the caller still needs the real key in its own object.
    json copy = v;
    // A null key is left visible, so the log shows which commands went out without a session.
    if (copy.is_object() && copy.contains("sessionKey") && !copy["sessionKey"].is_null())
        copy["sessionKey"] = "***";
    return QString::fromStdString(copy.dump());
}

// Indexed by the stored speed setting, so the order is part of the settings: index 2 is 9600 and
// index 8 is 115200. Reordering would silently change the speed of configured registers.
constexpr int BaudRates[] = {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 128000};

// Each operation opens a session and closes it at the end, also on failure.
class Session {
public:
    // If Connect throws, the object was never built and its destructor does not run, so no
    // disconnect is tried for a session that was not opened.
    explicit Session(TFR &fr) : m_fr(fr) { m_fr.Connect(); }
    // The destructor may run while an exception from a failed command is unwinding. A second
    // exception leaving it would end the program, so a failed disconnect is only logged.
    ~Session()
    {
        try {
            m_fr.DisConnect();
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), Tag);
        }
    }

private:
    // Borrowed, not owned: the register must outlive the guard.
    TFR &m_fr;
};

} // namespace

TMercuryAutonomeFR::TMercuryAutonomeFR(int FRNum) : TFR(FRNum) {}

TMercuryAutonomeFR::~TMercuryAutonomeFR()
{
    try {
        // Sends CloseSession if a session is still open. Errors are swallowed because a destructor
        // must not throw.
        DisConnect();
    } catch (...) {
    }
    // Needed even after DisConnect, which leaves the socket alone when there is no session or when
    // closing it fails.
    CloseSocket();
}

// Always throws. The text ends with the last error, so a caller that has a detail must store it in
// fLastError before calling.
void TMercuryAutonomeFR::RaiseError(const QString &aText)
{
    throw std::runtime_error(utf8(aText + QStringLiteral(": ") + GetLastError()));
}

// The result holds no byte above 127, so it needs no further encoding, and its size is the length
// that goes on the wire.
QByteArray TMercuryAutonomeFR::EscapedJSON(const json &aValue)
{
    QByteArray out;
    writeEscaped(out, aValue);
    return out;
}

// Decodes the big-endian prefix: bytes 0, 0, 1, 2 give 258. Zero is accepted here and dealt with
// by ReadReply.
bool TMercuryAutonomeFR::ReplyLength(const unsigned char aPrefix[4], qint64 &aLength)
{
    // The bytes are widened to unsigned before shifting, so a high first byte does not overflow a
    // signed int. Four bytes of 255 become -1 and are refused.
    const int32_t n = int32_t((uint32_t(aPrefix[0]) << 24) | (uint32_t(aPrefix[1]) << 16) | (uint32_t(aPrefix[2]) << 8)
                              | uint32_t(aPrefix[3]));
    // Set before the check, so that a refused length can still be shown in the error.
    aLength = n;
    return n >= 0 && n <= MaxReplyLength;
}

// Parses without exceptions: bad text comes back as a discarded value. A valid array or number is
// refused too, and aReply is left untouched on failure.
bool TMercuryAutonomeFR::ParseReply(const QByteArray &aText, json &aReply)
{
    json parsed = json::parse(aText.constData(), aText.constData() + aText.size(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return false;
    aReply = std::move(parsed);
    return true;
}

// Replaces ё with е and Ё with Е, one character for one, so the text keeps its length.
QString TMercuryAutonomeFR::ReplaceYo(const QString &aText)
{
    QString s = aText;
    s.replace(QChar(0x0451), QChar(0x0435));
    s.replace(QChar(0x0401), QChar(0x0415));
    return s;
}

// Cuts text to the ribbon width by character count, without regard to words. Each piece ends with
// a line feed, and empty lines are kept. With width 3, the lines "abcdefg", "" and "hi" give
// "abc", "def", "g", an empty line and "hi".
QString TMercuryAutonomeFR::SplitText(const QString &aText, int aWidth)
{
    QString out;
    const int width = aWidth > 0 ? aWidth : 32;
    // The pair \r\n comes first in the pattern; otherwise one such break would match twice and add
    // an empty line.
    const QStringList lines = aText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines) {
        if (line.isEmpty()) {
            out += QLatin1Char('\n');
            continue;
        }
        for (qsizetype i = 0; i < line.size(); i += width)
            out += line.mid(i, width) + QLatin1Char('\n');
    }
    return out;
}

// ---- the connection

bool TMercuryAutonomeFR::OpenSocket()
{
    // An open socket is reused, so calling this again costs nothing.
    if (fSocket >= 0)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray host = FRParams.ServerAdres.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(ServicePort);
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found)
        return false;
    // The limit applies to each address tried, so a host with two unreachable addresses can take
    // twice as long.
    const int timeout = FRParams.TimeOut > 0 ? FRParams.TimeOut : 30000;
    for (addrinfo *a = found; a && fSocket < 0; a = a->ai_next) {
        // Non-blocking mode lets the wait for a connection be limited by poll. The socket stays in
        // that mode, which is why the read and write loops must accept EAGAIN.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            // A socket also becomes writable when connecting has failed, so SO_ERROR has to be
            // read to learn how it ended.
            r = ::poll(&p, 1, timeout) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 ? 0 : -1;
        }
        if (r == 0)
            fSocket = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    return fSocket >= 0;
}

void TMercuryAutonomeFR::CloseSocket()
{
    if (fSocket >= 0)
        ::close(fSocket);
    // The value -1 marks the socket as closed. It makes repeated calls harmless and keeps a reused
    // descriptor number from being closed by mistake.
    fSocket = -1;
}

bool TMercuryAutonomeFR::WriteAll(const QByteArray &aBytes)
{
    // A single send may take only part of the data, so the loop counts what has been accepted and
    // continues from there.
    qsizetype sent = 0;
    while (sent < aBytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection closed by the other side would raise
        // SIGPIPE, which ends the process by default.
        const ssize_t k = ::send(fSocket, aBytes.constData() + sent, size_t(aBytes.size() - sent), MSG_NOSIGNAL);
        if (k < 0 && (errno == EAGAIN || errno == EINTR)) {
            // Waits for room instead of spinning. The result of poll is not needed, because the
            // next send reports the state itself.
            pollfd p{fSocket, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        if (k <= 0)
            return false;
        sent += k;
    }
    return true;
}

// Fills the buffer completely or returns false. A time-out, an error and a closed connection look
// the same to the caller.
bool TMercuryAutonomeFR::ReadExactly(int aSocket, char *aOut, qint64 aCount, int aTimeoutMs)
{
    QElapsedTimer watch;
    watch.start();
    qint64 got = 0;
    while (got < aCount) {
        // The time left is worked out again on each turn, so data arriving in small pieces cannot
        // stretch the limit.
        const qint64 left = aTimeoutMs - watch.elapsed();
        if (left <= 0)
            return false;
        pollfd p{aSocket, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        const ssize_t k = ::recv(aSocket, aOut + got, size_t(aCount - got), 0);
        if (k < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (k <= 0)
            return false;
        got += k;
    }
    return true;
}

// Reads one frame and, on failure, gives a reason in aWhy and sometimes a detail in aDetail. The
// first byte, the prefix and the body each get the full timeout, so with 30000 ms a slow reply can
// take up to 90 seconds.
bool TMercuryAutonomeFR::ReadReply(int aSocket, int aTimeoutMs, json &aReply, QString &aWhy, QString &aDetail)
{
    aDetail.clear();
    pollfd p{aSocket, POLLIN, 0};
    // Waiting for the first byte separately lets silence be reported as a time-out, and a break
    // later on as a lost connection.
    if (::poll(&p, 1, aTimeoutMs) <= 0) {
        aWhy = QStringLiteral("Превышено время ожидания ответа. Попробуйте увеличить таймаут ожидания");
        return false;
    }
    unsigned char prefix[4];
    if (!ReadExactly(aSocket, reinterpret_cast<char *>(prefix), 4, aTimeoutMs)) {
        aWhy = QStringLiteral("Соединение с драйвером прервано до ответа");
        return false;
    }
    qint64 length = 0;
    if (!ReplyLength(prefix, length)) {
        aDetail = QStringLiteral("длина ответа %1").arg(length);
        aWhy = QStringLiteral("Драйвер вернул неверный ответ");
        return false;
    }
    // Allocated only after the length has passed its check, so a garbled prefix cannot ask for a
    // huge buffer.
    QByteArray reply(qsizetype(length), '\0');
    if (length > 0 && !ReadExactly(aSocket, reply.data(), length, aTimeoutMs)) {
        aWhy = QStringLiteral("Соединение с драйвером прервано до ответа");
        return false;
    }
    // An empty or garbled frame says nothing about the command: it may have
    // been carried out, so it is a lost reply, never a refusal.
    if (length == 0 || !ParseReply(reply, aReply) || !member(aReply, "result")) {
        aWhy = EmptyReplyText;
        return false;
    }
    return true;
}

// Sends one command and waits for its reply. It either returns true, with the reply in aReply, or
// throws. The command is taken by value because the session key is written into it.
bool TMercuryAutonomeFR::SendCommand(json aCommand, json &aReply, bool aRetry)
{
    // Cleared first, so that a detail from an earlier command is not attached to a new error.
    fLastError.clear();
    // Connect sends OpenSession through this same method, but only once the socket is open, so the
    // calls do not go round in circles.
    if (fSocket < 0)
        Connect();
    // Removing the key before setting it puts it last, also when a repeated command already
    // carries an old one.
    aCommand.erase("sessionKey");
    // Null until a session exists, which is the case for OpenSession itself.
    aCommand["sessionKey"] = SessionKey.isEmpty() ? json(nullptr) : json(utf8(SessionKey));
    const QByteArray body = EscapedJSON(aCommand);
    const uint32_t be = htonl(uint32_t(body.size()));
    Log().Debug(QStringLiteral("Отправляем: ") + loggable(aCommand), Tag);

    // After a broken or late reply the stream is out of step: start anew.
    fReplyLost = false;
    // Ends in an exception on both paths. Dropping the socket keeps a late reply from being taken
    // for the answer to the next command, and clearing fConnected stops the Session guard from
    // sending CloseSession on a new connection.
    auto lost = [this](const QString &why) {
        fReplyLost = true;
        CloseSocket();
        SessionKey.clear();
        fConnected = false;
        if (why == EmptyReplyText)
            throw std::runtime_error(utf8(why));   // nothing to add to it
        RaiseError(why);
    };
    // A failed send counts as a lost reply too, since part or all of the command may already have
    // left.
    if (!WriteAll(QByteArray(reinterpret_cast<const char *>(&be), 4) + body))
        lost(QStringLiteral("Ошибка отправки команды драйверу"));
    const int timeout = FRParams.TimeOut > 0 ? FRParams.TimeOut : 30000;
    json parsed;
    QString why, detail;
    if (!ReadReply(fSocket, timeout, parsed, why, detail)) {
        fLastError = detail;
        lost(why);
    }
    Log().Debug(QStringLiteral("Получили: ") + loggable(parsed), Tag);
    aReply = parsed;
    // Read as text, so a result of 0 matches whether it was sent as a number or as a string.
    const QString result = memberText(parsed, "result");
    if (result == QLatin1String("0"))
        return true;
    // On this result the session is opened anew and the command is sent once more with the new
    // key. The repeat passes false, so the same result a second time is raised as an error.
    if (result == QLatin1String("618") && aRetry) {
        Connect();
        return SendCommand(std::move(aCommand), aReply, false);
    }
    throw std::runtime_error(utf8(QStringLiteral("Ошибка ") + result + QStringLiteral(": ")
                                  + memberText(parsed, "description")));
}

void TMercuryAutonomeFR::Connect()
{
    TFR::Connect();
    // An existing session is closed before a new one is opened, so that one object does not hold
    // two.
    if (fConnected) {
        try {
            DisConnect();
        } catch (const std::exception &e) {
            // The old session may be gone already; a new one is what counts.
            Log().Error(QString::fromUtf8(e.what()), Tag);
            CloseSocket();
            SessionKey.clear();
            fConnected = false;
        }
    }
    if (!OpenSocket())
        throw std::runtime_error("Ошибка подключения в драйверу");
    json open;
    open["command"] = "OpenSession";
    if (FRParams.FRConnectType == ctCOM)
        open["portName"] = utf8(QStringLiteral("\\\\.\\COM") + QString::number(FRParams.FRComPort));
    else if (FRParams.FRConnectType == ctUSB)
        open["portName"] = "USB";
    if (FRParams.FRConnectType == ctCOM) {
        // The setting is checked against the table before use, and an index outside it falls back
        // to 9600.
        const int i = int(FRParams.FRComSpeed);
        open["baudRate"] = i >= 0 && i < int(std::size(BaudRates)) ? BaudRates[i] : 9600;
    }
    open["model"] = FRParams.FRDriverVersion != 0 ? "119F" : "185F";
    open["debug"] = true;
    open["logPath"] = utf8(QDir::toNativeSeparators(QDir(Options->WorkPath()).filePath(QStringLiteral("Logs"))));
    // An old key must not go out with OpenSession.
    SessionKey.clear();
    json reply;
    if (!SendCommand(open, reply))
        throw std::runtime_error("ошибка подключения к драйверу");
    SessionKey = memberText(reply, "sessionKey");
    // Set only once the key is stored. If OpenSession is refused, the flag stays unset, and the
    // next Connect reuses the socket that is still open.
    fConnected = true;
}

void TMercuryAutonomeFR::DisConnect()
{
    TFR::DisConnect();
    // Does nothing more when no session is open, for instance after a lost reply has already
    // cleared the state.
    if (fConnected && !SessionKey.isEmpty()) {
        json reply;
        // The repeat is switched off because it would call Connect, which calls this method again
        // while the old session is still marked as open.
        if (!SendCommand(json{{"command", "CloseSession"}}, reply, false))
            throw std::runtime_error("ошибка отключения от драйвера");
        SessionKey.clear();
        CloseSocket();
        fConnected = false;
    }
}

// Name and tax number are chosen independently: the register settings come first and the current
// check fills the gaps. Check must therefore be set whenever either setting is empty.
json TMercuryAutonomeFR::CashierInfo() const
{
    json c;
    c["cashierName"] = utf8(FRParams.KassirName.isEmpty() ? Check->Kassir : FRParams.KassirName);
    const QString inn = FRParams.KassirINN.isEmpty() ? Check->KassirINN : FRParams.KassirINN;
    // An empty number is left out altogether, while the name is sent even when empty.
    if (!inn.isEmpty())
        c["cashierINN"] = utf8(inn);
    return c;
}

// Sends a command whose reply content is not needed. The name goes in first and the members follow
// in their own order; a value that is not an object adds nothing.
void TMercuryAutonomeFR::Command(const char *aName, const QString &aFailure, json aMembers)
{
    json cmd;
    cmd["command"] = aName;
    if (aMembers.is_object())
        for (auto it = aMembers.begin(); it != aMembers.end(); ++it)
            cmd[it.key()] = it.value();
    json reply;
    if (!SendCommand(cmd, reply))
        RaiseError(aFailure);
}

// Resets a receipt left open on the device. Both the status update and the start of a new receipt
// rely on it.
void TMercuryAutonomeFR::CancelDeviceCheck()
{
    Command("ResetCheck", QStringLiteral("Ошибка отправки отмены чека"));
}

// Reads the receipt counter and whether a receipt is open. A reply without a counter is an error,
// because PrintCheck could not detect a repeat without it.
void TMercuryAutonomeFR::ReadCheckInfo(qint64 &aNum, bool &aOpen)
{
    json reply;
    if (!SendCommand(json{{"command", "GetStatus"}}, reply))
        RaiseError(QStringLiteral("Ошибка запроса статуса ФР"));
    const json *info = member(reply, "checkInfo");
    if (!info || !memberInt(*info, "num", aNum)) {
        fLastError = QStringLiteral("нет номера чека в ответе");
        RaiseError(QStringLiteral("Ошибка запроса статуса ФР"));
    }
    // The text form is compared, so a JSON true and the string "true" both count as open.
    aOpen = memberText(*info, "isOpen") == QLatin1String("true");
}

// ---- operations

void TMercuryAutonomeFR::UpdateFRStatus(bool aFastUpdate)
{
    TFR::UpdateFRStatus(aFastUpdate);
    // Starts from the current status, so fields that the device does not report keep their values.
    TFRStatus s = Status;
    struct Assign {
        TFR &fr;
        TFRStatus &s;
        // Running in a destructor, this hands over what was read even when a later query throws.
        ~Assign() { HandStatusToMainThread(fr, s); }
    };
    Session session(*this);
    // Declared after the session and so destroyed before it: the status is handed over before the
    // disconnect begins.
    Assign assign{*this, s};
    s.isFiscal = true;
    s.KKMDateTime = DateTimeUtils::Now();
    json reply;
    // A fast update skips serial numbers and registration and asks only for the current state.
    if (!aFastUpdate) {
        if (SendCommand(json{{"command", "GetCommonInfo"}}, reply)) {
            s.FRSerial.FRSerialNumber = memberText(reply, "kktNum").trimmed();
            s.FRSerial.FNSerialNumber = memberText(reply, "fnNum").trimmed();
        }
        if (SendCommand(json{{"command", "GetRegistrationInfo"}}, reply)) {
            s.isFiscal = memberText(reply, "isRegistered") == QLatin1String("true");
            if (s.isFiscal) {
                const json *info = member(reply, "registrationInfo");
                const json *systems = info ? member(*info, "taxSystem") : nullptr;
                bool read = systems && systems->is_array();
                if (read) {
                    for (const json &e : *systems) {
                        bool ok = false;
                        const int i = text(e).toInt(&ok);
                        if (ok)
                            s.SetSNO(i, true);
                        else
                            read = false;
                    }
                }
                // One unreadable entry is enough to distrust the list. All six systems, 0 to 5,
                // are then allowed, so that a bad reply does not block a valid one.
                if (!read) {
                    Log().Error(QStringLiteral("Не удалось прочитать системы налогообложения"),
                                QStringLiteral("GetRegistrationInfo"));
                    for (int i = 0; i <= 5; ++i)
                        s.SetSNO(i, true);
                }
            }
        }
    }
    if (!SendCommand(json{{"command", "GetStatus"}}, reply))
        RaiseError(QStringLiteral("Ошибка запроса статуса ФР"));
    bool open = false;
    qint64 n = 0;
    // A missing member counts as no paper, since only an explicit true clears the flag.
    s.OutOfPaper = memberText(reply, "paperPresence") != QLatin1String("true");
    if (const json *shift = member(reply, "shiftInfo")) {
        s.SessionOpened = memberText(*shift, "isOpen") == QLatin1String("true");
        if (member(*shift, "is24Expired"))
            s.is24hoursOver = memberText(*shift, "is24Expired") == QLatin1String("true");
        if (memberInt(*shift, "num", n))
            s.SessionNumber = int(n);
    }
    if (const json *check = member(reply, "checkInfo")) {
        if (memberInt(*check, "num", n))
            s.CheckNumber = int(n);
        open = memberText(*check, "isOpen") == QLatin1String("true");
        if (s.CheckNumber == 0)
            s.CheckNumber = 1;
    }
    if (const json *fn = member(reply, "fnInfo")) {
        // Replaces the value from the registration query whenever this block is present, so it
        // also decides during a fast update.
        s.isFiscal = memberText(*fn, "status") == QLatin1String("1");
        if (const json *docs = member(*fn, "unsignedDocs"); docs && memberInt(*docs, "qty", n))
            s.OFDNonSendedDocs = int(n);
    }
    // Done last, when the status has been read, so a failed reset does not lose it.
    if (open)
        CancelDeviceCheck();
}

// Prints a receipt in three stages: all data is built and checked first, then the device counter
// is compared with the one stored in the check, and only then are OpenCheck, AddGoods for each row
// and CloseCheck sent. The check is saved before opening and after the outcome is known.
bool TMercuryAutonomeFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    int checkType = -1;
    switch (aCheck.CheckType) {
    case ctSale: checkType = 0; break;
    case ctReturn: checkType = 1; break;
    case ctBuy: checkType = 2; break;
    case ctReturnBuy: checkType = 3; break;
    case ctCorrectSale: checkType = 4; break;
    case ctCorrectBuy: checkType = 5; break;
    default: RaiseError(QStringLiteral("Тип чека не поддерживается"));
    }
    if (aCheck.SNO < 0)
        RaiseError(QStringLiteral("Ошибка укажите в настройках подключения ФР СНО по умолчанию. Печать чека прервана"));

    // Everything is built before the device hears of the receipt, so a
    // payment it cannot take stops here.
    const bool byProduct = !Options->CheckSNOForNDS() || isNDSCheck(aCheck);
    std::vector<json> goods;
    for (const auto &r : aCheck.Rows) {
        if (r->Deleted)
            continue;
        // When rates are not taken per product, every row uses index 3. The index selects from the
        // register's own table of tax codes, hence the range check that follows.
        const int nalog = byProduct ? r->Product.Nalog : 3;
        if (nalog < 0 || nalog > 3)
            throw std::out_of_range("Ставка НДС вне списка: " + std::to_string(nalog));
        json g;
        g["command"] = "AddGoods";
        g["productName"] = utf8(ReplaceYo(r->Name()));
        g["section"] = r->Product.Department;
        // Rounds to thousandths and then scales to ten-thousandths: 1.5 becomes 15000 and 0.3333
        // becomes 3330.
        g["qty"] = static_cast<long long>(std::nearbyint(r->Quantity() * 1000.0)) * 10;
        g["price"] = Kopecks(r->DiscountPrice());
        g["sum"] = Kopecks(r->Summa());
        g["taxCode"] = FRParams.FRNalog[size_t(nalog)];
        g["paymentFormCode"] = r->PaymentMode;
        g["productTypeCode"] = r->Product.ItemType();
        g["countryOfOrigin"] = utf8(r->Product.CountryOfOrigin);
        g["customsDeclaration"] = utf8(r->Product.CustomsDeclaration);
        if (r->Product.MarkedType() != mtNotMarked && !r->AM.isEmpty())
            g["nomenclatureCode"] = utf8(ShortMarkCode(r->AM));
        goods.push_back(std::move(g));
    }
    // Created as an object, so that a check without payments sends {} and not null.
    json payment = json::object();
    static const char *const kinds[] = {"cash", "ecash", "prepayment", "credit"};
    for (const auto &p : aCheck.PayList) {
        // Skipped before the kind is worked out, so an unsupported method with a zero amount does
        // not stop the receipt.
        if (p->Summa == Currency())
            continue;
        // The kind is an index into kinds. Prepaid and credit have fixed places, cash and card use
        // their own constants, and methods 2 to 5 go through the register settings. Whatever ends
        // outside 0 to 3 is refused here.
        int kind = -1;
        if (p->PayMethod == PayMethodPrepaid)
            kind = 2;
        else if (p->PayMethod == PayMethodCredit)
            kind = 3;
        else if (p->PayMethod == PayMethodCash || p->PayMethod == PayMethodCard)
            kind = p->PayMethod;
        else if (p->PayMethod >= 2 && p->PayMethod <= 5)
            kind = FRParams.PayMethod(p->PayMethod);
        if (kind < 0 || kind > 3)
            throw std::runtime_error(utf8(QStringLiteral("Способ оплаты не поддерживается ФР: ")
                                          + (p->Name.isEmpty() ? QString::number(p->PayMethod) : p->Name)));
        const char *name = kinds[kind];
        // Payments of one kind are added up, as the object holds one member for each: card
        // payments of 10000 and 5000 kopecks are sent as ecash 15000.
        const long long before = payment.contains(name) ? payment[name].get<long long>() : 0;
        payment[name] = before + Kopecks(p->Summa);
    }

    // Must come before the session below, because OpenSession creates a guard of its own, which
    // would close the connection this method goes on to use.
    if (!Status.SessionOpened)
        OpenSession();
    Session session(*this);

    // The counter, read before the receipt and kept in the check, tells
    // after a lost reply whether the receipt was closed on the device.
    qint64 num = 0;
    bool open = false;
    ReadCheckInfo(num, open);
    bool hadNum = false;
    // An empty or non-numeric ID means that no earlier attempt is pending, so the comparison is
    // skipped.
    const qint64 storedNum = aCheck.ID.toLongLong(&hadNum);
    // With 41 stored, a device counter of 42 and no open receipt, the earlier attempt did close,
    // and the check is marked as printed without sending it again. If the counter is still 41, the
    // receipt is sent.
    if (hadNum && num > storedNum && !open) {
        Log().Info(QStringLiteral("Чек уже напечатан (счётчик %1 -> %2)").arg(storedNum).arg(num), Tag);
        aCheck.FRPrinted = true;
        aCheck.DocDate = DateTimeUtils::Now();
        SaveCheck(true, &aCheck);
        return true;
    }
    if (open)
        CancelDeviceCheck();
    // Stored before OpenCheck goes out, so the number is already in the check if the reply to
    // closing gets lost.
    aCheck.ID = QString::number(num);
    SaveCheck(true, &aCheck);

    json members;
    members["checkType"] = checkType;
    members["printDoc"] = true;
    members["cashierInfo"] = CashierInfo();
    // One of the two fields is enough to send the buyer block, which then carries both members,
    // one possibly empty.
    if (FRParams.FFDFormat > 0 && (!aCheck.ContragentName.isEmpty() || !aCheck.ContragentINN.isEmpty()))
        members["buyerInfo"] = {{"buyerName", utf8(aCheck.ContragentName)}, {"buyerINN", utf8(aCheck.ContragentINN)}};
    members["taxSystem"] = int(aCheck.SNO);
    json reply;
    bool closing = false;
    try {
        Command("OpenCheck", QStringLiteral("Ошибка открытия чека"), members);
        for (json &g : goods)
            if (!SendCommand(std::move(g), reply))
                RaiseError(QStringLiteral("Ошибка добавления товара"));
        json close;
        close["command"] = "CloseCheck";
        close["sendCheckTo"] = utf8(aCheck.ClientContact);
        close["payment"] = payment;
        // Raised just before sending, so the handler can tell a loss while closing from a loss
        // while adding goods.
        closing = true;
        if (!SendCommand(close, reply))
            RaiseError(QStringLiteral("Ошибка закрытия чека"));
    } catch (...) {
        // Only a lost reply to closing may have printed it; anything else
        // left the receipt open on the device, which the next attempt resets.
        if (!(closing && fReplyLost)) {
            // Clearing the number keeps the next attempt from taking a counter moved by another
            // receipt as proof that this one was printed. After a loss while closing it is kept,
            // and the comparison above decides.
            aCheck.ID.clear();
            SaveCheck(true, &aCheck);
        }
        throw;
    }
    qint64 n = 0;
    if (memberInt(reply, "shiftNum", n))
        aCheck.Smena = int(n);
    if (member(reply, "fiscalDocNum"))
        aCheck.FDNumber = memberText(reply, "fiscalDocNum");
    // The receipt number is preferred. Without it the fiscal document number is used, provided it
    // reads as an integer; otherwise the old value stays.
    if (memberInt(reply, "checkNum", n)) {
        aCheck.DocNumber = n;
    } else {
        bool ok = false;
        const qint64 fd = aCheck.FDNumber.toLongLong(&ok);
        if (ok)
            aCheck.DocNumber = fd;
    }
    aCheck.FRPrinted = true;
    aCheck.DocDate = DateTimeUtils::Now();
    SaveCheck(true, &aCheck);
    return true;
}

// Prints the slip for a check that has been sent and has a link; otherwise it returns false
// without sending a print command. It relies on the shift and receipt numbers that PrintCheck
// stored.
bool TMercuryAutonomeFR::PrintQR(TCheck &aCheck, bool)
{
    Session session(*this);
    ReportToPrint.clear();
    if (!aCheck.SendedEGAIS || aCheck.url.isEmpty())
        return false;
    Command("PrintEgaisSlip", QStringLiteral("Ошибка печати слипа ЕГАИС"),
            json{{"shiftNum", aCheck.Smena},
                 {"checkNum", aCheck.DocNumber},
                 {"kpp", utf8(Options->KassaKPP())},
                 {"inn", utf8(Options->KassaINN())},
                 {"url", utf8(aCheck.url)},
                 {"sign", utf8(aCheck.sign)}});
    // Marked only after the command has succeeded, since a failure leaves through an exception.
    aCheck.QRPrinted = true;
    SaveCheck(true);
    return true;
}

// The text is cut to the ribbon width before sending, and with no width set, SplitText uses 32.
bool TMercuryAutonomeFR::PrintString(const QString &aString, bool)
{
    Session session(*this);
    ReportToPrint.clear();
    Command("PrintText", QStringLiteral("Ошибка печати текстовой информации"),
            json{{"text", utf8(SplitText(aString, FRParams.RibbonWidth))}, {"forcePrint", true}});
    return true;
}

void TMercuryAutonomeFR::X()
{
    Session session(*this);
    // A braced list of pairs that start with a string becomes a JSON object, even when there is
    // just one pair as here.
    Command("PrintReport", QStringLiteral("Ошибка отправки запроса отчета"), json{{"reportCode", 1}});
}

// Closes the shift on the device, with the cashier's details, which may come from the current
// check.
void TMercuryAutonomeFR::Z()
{
    Session session(*this);
    Command("CloseShift", QStringLiteral("Ошибка отправки запроса закрытия смены"),
            json{{"printDoc", true}, {"cashierInfo", CashierInfo()}});
}

// The amount is sent in kopecks, so 100.50 goes out as 10050.
void TMercuryAutonomeFR::CashInCome(Currency aSumma)
{
    Session session(*this);
    ReportToPrint.clear();
    Command("BringMoney", QStringLiteral("Ошибка отправки чека"),
            json{{"cash", Kopecks(aSumma)}, {"cashierInfo", CashierInfo()}});
}

// Mirrors CashInCome with another command. The amount stays positive, as the command itself gives
// the direction.
void TMercuryAutonomeFR::CashOutCome(Currency aSumma)
{
    Session session(*this);
    ReportToPrint.clear();
    Command("WithdrawMoney", QStringLiteral("Ошибка отправки чека"),
            json{{"cash", Kopecks(aSumma)}, {"cashierInfo", CashierInfo()}});
}

// Opens a shift on the register, not the driver session, which the guard handles. It returns true
// or throws, so PrintCheck does not test the result.
bool TMercuryAutonomeFR::OpenSession()
{
    Session session(*this);
    Command("OpenShift", QStringLiteral("Ошибка отправки запроса открытия смены"),
            json{{"printDoc", true}, {"cashierInfo", CashierInfo()}});
    return true;
}

// Needs no cashier and no members, only an open session.
void TMercuryAutonomeFR::OpenDrawer()
{
    Session session(*this);
    Command("OpenBox", QStringLiteral("Ошибка открытия денежного ящика"));
}
