/*
 * Moves files to and from an FTP server over one reusable libcurl handle. Private helpers throw on
 * failure; the public transfer methods catch, log, keep the text in m_lastError and return false.
 * Each request follows the same path: prepare() resets the handle and sets the common options, the
 * caller adds its own, and run() performs it and resets again. Connect stores the address,
 * credentials and folder that later requests are built from, so it must succeed before the file
 * methods are used.
 */
#include "core/net/ftpdatamodule.h"

#include "core/utils.h"

#include "core/atomicfile.h"
#include "core/settings/deviceparams.h"
#include "core/log.h"
#include "core/net/curlhandle.h"
#include "core/net/neterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

const QString Tag = QStringLiteral("FTP");

// Without a write function libcurl would print received data to standard output.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// A download lands in place only when it is whole.
struct DownloadTarget {
    explicit DownloadTarget(const QString &fileName) : file(fileName) {}
    AtomicFile file;
    QString error;
};

// Returning 0 for a block makes libcurl stop with a write error; download() then reports the text
// kept in the target instead of libcurl's.
size_t writeToFile(char *data, size_t size, size_t count, void *file)
{
    // No exception may cross libcurl: the transfer stops and the error waits.
    auto *target = static_cast<DownloadTarget *>(file);
    try {
        target->file.write(data, qint64(size * count));
        return size * count;
    } catch (const std::exception &e) {
        target->error = QString::fromUtf8(e.what());
        return 0;
    }
}

// 0 bytes at the end of the file tell libcurl that the upload is complete, so a read error must
// not look like 0 and becomes an abort.
size_t readFromFile(char *buffer, size_t size, size_t count, void *file)
{
    const qint64 got = static_cast<QFile *>(file)->read(buffer, qint64(size * count));
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

QString errorMessage(const std::exception &e)
{
    if (const auto *net = dynamic_cast<const TNetError *>(&e))
        return net->message();
    return QString::fromUtf8(e.what());
}

// A command argument runs to the end of its line: a line break in a name
// would smuggle in a command of its own.
bool hasControlChars(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

void checkName(const QString &name)
{
    // simplified() turns line breaks into spaces, so the rejected name cannot split the error text
    // over several lines.
    if (hasControlChars(name))
        throw TNetError(QStringLiteral("Недопустимое имя файла на FTP: ") + name.simplified());
}

// A name from a server listing as a plain file name of the local folder.
QString safeBaseName(const QString &entry)
{
    return SafeBaseName(TFTPDataModule::ExtractFTPFileName(entry));
}

// The extension is replaced: "report.xml" gives "report.tmp". A name without a dot, or with its
// only dot in front, keeps all its text: ".profile" gives ".profile.tmp".
QString temporaryName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString tmp = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".tmp");
    // "x.tmp" itself must not be uploaded over and then deleted as the old copy.
    return tmp == name ? name + QStringLiteral(".tmp") : tmp;
}

// Rounds up to whole seconds and gives at least 1: 1500 ms becomes 2, and 0 becomes 1. The options
// fed from here treat 0 as "off" or "use the default", not as a short time.
long seconds(int ms)
{
    return std::max(1L, long((ms + 999) / 1000));
}

} // namespace

TFTPDataModule::TFTPDataModule() : m_curl(std::make_unique<TCurlHandle>()) {}

TFTPDataModule::~TFTPDataModule() = default;

// "in/a.xml" gives "a.xml"; a name without a slash comes back whole, since lastIndexOf returns -1
// and the cut starts at 0. "in/" gives an empty name.
QString TFTPDataModule::ExtractFTPFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Returns its argument so that a caller can store and log the text in one expression.
QString TFTPDataModule::fail(const QString &message)
{
    m_lastError = message;
    return message;
}

// Checks only the flag set by Connect. A connection lost since then shows up in the next request,
// where libcurl may open a new one.
void TFTPDataModule::requireConnected() const
{
    if (!m_connected)
        throw TNetError(QStringLiteral("Нет подключения к FTP"));
}

// Each part of the path is percent-encoded on its own, so a "?" or "#" in a name stays part of the
// name. "/in/a b.xml" becomes "/%2Fin/a%20b.xml" after the host. Repeated slashes collapse, but
// one at the end is kept: it makes libcurl list the folder instead of fetching a file.
QByteArray TFTPDataModule::urlFor(const QString &path) const
{
    QUrl base;
    base.setScheme(QStringLiteral("ftp"));
    base.setHost(m_host, QUrl::StrictMode);
    // A port outside 1 to 65535 is left out, which means the FTP default.
    if (m_port > 0 && m_port <= 65535)
        base.setPort(m_port);
    if (!base.isValid() || m_host.contains(QLatin1Char('@')))
        throw TNetError(QStringLiteral("Неверный адрес FTP-сервера: ") + m_host);
    QByteArray url = base.toEncoded() + '/';
    // "%2F" makes the path absolute; otherwise it is relative to the login folder.
    if (path.startsWith(QLatin1Char('/')))
        url += "%2F";
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            url += '/';
        url += QUrl::toPercentEncoding(parts[i]);
    }
    if (path.endsWith(QLatin1Char('/')) && !parts.isEmpty())
        url += '/';
    return url;
}

// Joins the name to the current folder for use in a raw command, so both are checked for control
// characters. Folder "in//" and "a.xml" give "in/a.xml", "/" gives "/a.xml", and an empty folder
// gives the bare name. The loop stops at one character so that the root keeps its slash.
QByteArray TFTPDataModule::serverPath(const QString &name) const
{
    checkName(name);
    QString folder = fFTPPath;
    checkName(folder);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        return name.toUtf8();
    if (folder == QLatin1String("/"))
        return ('/' + name).toUtf8();
    return (folder + QLatin1Char('/') + name).toUtf8();
}

// The reset at the start removes options of the previous request, such as upload mode or quoted
// commands. It also frees lists, so makeList must be called after prepare(), not before. libcurl
// copies string options, so the temporaries here may end with their statement.
void TFTPDataModule::prepare(const QByteArray &url)
{
    m_curl->reset();
    CURL *curl = m_curl->get();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Credentials through their own options: never part of a URL or an error text.
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds(m_transferTimeoutMs));
    // With the next option this ends a transfer that moves less than 1 byte per second for the
    // whole time-out. No total limit is set, so a large file may take as long as it needs while
    // data flows.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds(m_transferTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPIDLE, seconds(KeepAliveIdleMs));
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPINTVL, seconds(KeepAliveIntervalMs));
    // Passive data connections go to the control connection's host.
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // The server's working folder never changes: every command names its path.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // TLS is required for both the control and the data connection; a server that refuses it fails
    // the request instead of getting plain text.
    if (m_useTLS)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
}

// The error text is read before the reset, which clears its buffer. Both paths reset, because the
// options may point to locals of the caller that are about to end; the connection stays open for
// the next request.
void TFTPDataModule::run(const QString &what)
{
    const CURLcode code = m_curl->perform();
    if (code != CURLE_OK) {
        const QString text = m_curl->errorText(code);
        m_curl->reset();
        throw TNetError(what.isEmpty() ? text : what + QStringLiteral(": ") + text);
    }
    m_curl->reset();
}

// Runs raw commands after login, with no transfer following. A command that starts with "*" may
// fail; a failure of any other one skips the rest and makes run() throw.
void TFTPDataModule::command(const QList<QByteArray> &commands)
{
    prepare(urlFor(QString()));
    curl_easy_setopt(m_curl->get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl->get(), CURLOPT_QUOTE, m_curl->makeList(commands));
    run(QString());
}

// Asks for names only. The slash added to the folder makes it a listing. Servers may end lines
// with CR LF or LF, so the split is at LF and trimmed() removes the CR: "a.xml\r\nb.xml\r\n" gives
// two names, and the empty rest is dropped. Entries may still carry a path, which callers cut off.
QStringList TFTPDataModule::listNames()
{
    QByteArray listing;
    prepare(urlFor(fFTPPath.isEmpty() ? QString() : fFTPPath + QLatin1Char('/')));
    curl_easy_setopt(m_curl->get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_curl->get(), CURLOPT_WRITEFUNCTION, &TCurlHandle::appendToByteArray);
    curl_easy_setopt(m_curl->get(), CURLOPT_WRITEDATA, &listing);
    run(QStringLiteral("Ошибка получения списка файлов"));
    QStringList names;
    for (QByteArray line : listing.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && line != "." && line != "..")
            names << QString::fromUtf8(line);
    }
    return names;
}

void TFTPDataModule::download(const QString &name, const QString &localFile)
{
    // Built before the target, so a bad name fails before the local file is touched.
    const QByteArray url = urlFor(QString::fromUtf8(serverPath(name)));
    DownloadTarget target(localFile);
    try {
        prepare(url);
        curl_easy_setopt(m_curl->get(), CURLOPT_WRITEFUNCTION, &writeToFile);
        curl_easy_setopt(m_curl->get(), CURLOPT_WRITEDATA, &target);
        run(QStringLiteral("Ошибка получения файла ") + name);
    } catch (const TNetError &) {
        if (!target.error.isEmpty())
            throw TNetError(target.error);   // the local file failed, not the server
        throw;
    }
    // Reached only after a complete transfer; an error has left through the throw above.
    target.file.commit();
}

// Logs in, creates the folder where needed and proves that it can be listed; m_connected is set
// only after all of that. An empty folder means the login folder, which is neither created nor
// listed here. On failure the text is stored and the handle replaced, so nothing of the attempt's
// connection stays.
bool TFTPDataModule::Connect(const QString &host, int port, const QString &folder, const QString &user,
                             const QString &password)
{
    if (m_connected)
        Disconnect();
    m_host = host.trimmed();
    m_port = port;
    m_user = user;
    m_password = password;
    fFTPPath = folder;
    m_lastError.clear();
    try {
        Log().Info(QStringLiteral("Подключение FTP: ") + m_host, Tag);
        if (m_host.isEmpty())
            throw TNetError(QStringLiteral("Не указан адрес FTP-сервера"));
        prepare(urlFor(QString()));
        // No body: the request logs in and checks the credentials without transferring data.
        curl_easy_setopt(m_curl->get(), CURLOPT_NOBODY, 1L);
        run(QString());
        if (!folder.isEmpty()) {
            Log().Info(QStringLiteral("Смена папки FTP: ") + folder, Tag);
            // Each level, so a nested folder can be made; "*" ignores a level
            // that is already there.
            QList<QByteArray> make;
            // "/in/out" gives the levels "/in" and "/in/out"; "in/out" gives "in" and "in/out",
            // relative to the login folder.
            QString level = folder.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
            for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                level += (level.isEmpty() || level == QLatin1String("/") ? QString() : QStringLiteral("/")) + part;
                checkName(level);
                make << "*MKD " + level.toUtf8();
            }
            if (!make.isEmpty())
                command(make);
            // The folder must exist and be readable: list it.
            prepare(urlFor(folder + QLatin1Char('/')));
            // The listing itself goes to discard(), which prepare() has set; only success counts.
            run(QStringLiteral("Ошибка смены папки ") + folder);
        }
        m_connected = true;
        Log().Info(QStringLiteral("Успешное подключение FTP: "), Tag);
        return true;
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка подключения к FTP: ") + fail(errorMessage(e)), Tag);
        Disconnect();
        return false;
    }
}

bool TFTPDataModule::Connect(const TExchangeParams &channel)
{
    // Has to come first: prepare() reads the TLS choice during the login inside Connect.
    SetUseTLS(channel.FTPUseTLS);
    return Connect(channel.FTPHost, channel.FTPPort, channel.FTPPath, channel.FTPUser, channel.FTPPass);
}

// May be called without a connection. The new handle is built before the old one is freed, so
// m_curl is not left empty and later calls can use it at once. Address and credentials stay
// stored.
void TFTPDataModule::Disconnect()
{
    // Freeing the handle closes its connection (QUIT).
    m_curl = std::make_unique<TCurlHandle>();
    m_connected = false;
}

// Uploads under a temporary name and then renames, so a reader of the final name does not meet a
// half-written file. For "a.xml" the server gets: delete "a.tmp", store "a.tmp", delete "a.xml",
// rename "a.tmp" to "a.xml". The second delete is a post-transfer command and runs only after a
// good upload, so a failed one leaves the old file in place.
bool TFTPDataModule::SendFile(const QString &localFile, const QString &remoteName)
{
    m_lastError.clear();
    try {
        // A folder in remoteName is cut off; the file goes to the folder given to Connect.
        const QString name = ExtractFTPFileName(remoteName.isEmpty() ? QFileInfo(localFile).fileName() : remoteName);
        Log().Info(QStringLiteral("Отправляем файл на FTP: ") + name, Tag);
        requireConnected();
        if (name.isEmpty())
            throw TNetError(QStringLiteral("Не указано имя файла"));
        const QString tmp = temporaryName(name);

        // Opened before any request, so an unreadable local file leaves the server untouched. It
        // must live until run() returns, because libcurl reads from it through a pointer.
        QFile file(localFile);
        if (!file.open(QIODevice::ReadOnly))
            throw TNetError(QStringLiteral("Не удалось открыть файл ") + localFile + QStringLiteral(": ") + file.errorString());
        prepare(urlFor(QString::fromUtf8(serverPath(tmp))));
        CURL *curl = m_curl->get();
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFromFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, &file);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        // An old temporary copy goes before the upload, an old final copy after
        // it; either may be missing.
        curl_easy_setopt(curl, CURLOPT_QUOTE, m_curl->makeList({"*DELE " + serverPath(tmp)}));
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, m_curl->makeList({"*DELE " + serverPath(name)}));
        run(QString());

        // RenameFile has already logged the failure and replaced m_lastError, so only a prefix is
        // added here.
        if (!RenameFile(tmp, name)) {
            m_lastError = QStringLiteral("Ошибка переименования файла на FTP: ") + m_lastError;
            return false;
        }
        Log().Info(QStringLiteral("Успешно отправлен файл на FTP: ") + name, Tag);
        return true;
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка отправки на FTP: ") + fail(errorMessage(e)), QStringLiteral("FTP.SendFile"));
        return false;
    }
}

bool TFTPDataModule::RenameFile(const QString &oldName, const QString &newName)
{
    m_lastError.clear();
    try {
        requireConnected();
        // Both commands go in one request because the server expects RNTO directly after RNFR.
        // Neither has a "*", so a missing source or a refused target is an error.
        command({"RNFR " + serverPath(oldName), "RNTO " + serverPath(newName)});
        return true;
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка переименования файла на FTP: ") + fail(errorMessage(e)), Tag);
        return false;
    }
}

// Lists the folder first, so that a missing file can be told from other failures: only that case
// sets m_fileMissing. An exact match ends the search, otherwise the first match that ignores case
// is used: for "a.xml", the listing "A.XML", "a.xml" gives "a.xml". remoteName must be a bare
// name, as it is compared with names without a path.
bool TFTPDataModule::LoadFile(const QString &remoteName, const QString &localFile)
{
    m_lastError.clear();
    m_fileMissing = false;
    try {
        requireConnected();
        const QStringList names = listNames();
        QString found;
        for (const QString &entry : names) {
            const QString name = ExtractFTPFileName(entry);
            if (name == remoteName) {
                found = name;
                break;
            }
            // Servers of another system may differ in letter case.
            if (found.isEmpty() && !name.isEmpty() && name.compare(remoteName, Qt::CaseInsensitive) == 0)
                found = name;
        }
        if (found.isEmpty()) {
            m_lastError = QStringLiteral("Файл не найден на FTP: ") + remoteName;
            m_fileMissing = true;
            return false;
        }
        Log().Info(QStringLiteral("Получаем файл с FTP: ") + found, Tag);
        download(found, localFile);
        return true;
    } catch (const std::exception &e) {
        Log().Error(fail(errorMessage(e)), Tag);
        return false;
    }
}

// Stops at the first failure and returns false; files loaded before it stay on disk, and
// m_loadedCount tells how many there were. No match at all is a success with a count of 0. A mask
// with a folder is handled by one nested call on that folder, with the mask cut to its last part.
bool TFTPDataModule::LoadFilesOnMask(const QString &mask, const QString &localFolder, bool deleteAfterDownload)
{
    m_lastError.clear();
    m_loadedCount = 0;
    const qsizetype slash = mask.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // "Folder/*.*": the names of that sub-folder of the login folder.
        const QString sub = mask.left(slash);
        const QStringList parts = sub.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))) {
            Log().Error(fail(QStringLiteral("Недопустимая маска файлов FTP: ") + mask), Tag);
            return false;
        }
        const QString saved = fFTPPath;
        try {
            fFTPPath = QString::fromUtf8(serverPath(sub));
        } catch (const TNetError &e) {
            Log().Error(fail(e.message()), Tag);
            return false;
        }
        const bool ok = LoadFilesOnMask(mask.mid(slash + 1), localFolder, deleteAfterDownload);
        // The nested call turns its transfer errors into false, so the old folder is restored
        // after a failure as well.
        fFTPPath = saved;
        return ok;
    }
    try {
        requireConnected();
        // The pattern has to match the whole name: "*.xml" takes "A.XML" but not "a.xml.bak", and
        // "*.*" skips names without a dot. An empty mask takes everything.
        const QRegularExpression pattern(
            QRegularExpression::wildcardToRegularExpression(mask.isEmpty() ? QStringLiteral("*") : mask),
            QRegularExpression::CaseInsensitiveOption);
        const QDir folder(localFolder);
        for (const QString &entry : listNames()) {
            // The server's name for the commands, a safe one for the local file.
            const QString name = ExtractFTPFileName(entry);
            const QString localName = safeBaseName(entry);
            if (localName.isEmpty()) {
                Log().Warn(QStringLiteral("Пропущено недопустимое имя файла на FTP: ") + entry.simplified(), Tag);
                continue;
            }
            if (!pattern.match(localName).hasMatch())
                continue;
            Log().Info(QStringLiteral("Получаем файл с FTP: ") + name, Tag);
            download(name, folder.filePath(localName));
            ++m_loadedCount;
            // Deletes only after download() has committed the local file. If the delete fails, the
            // loop ends with an error although the file is already counted.
            if (deleteAfterDownload) {
                Log().Info(QStringLiteral("Удаление файла с FTP: ") + name, Tag);
                command({"DELE " + serverPath(name)});
            }
        }
        return true;
    } catch (const std::exception &e) {
        Log().Error(fail(errorMessage(e)), Tag);
        return false;
    }
}

// The command has no "*", so deleting a file that is not there returns false.
bool TFTPDataModule::DeleteFile(const QString &remoteName)
{
    m_lastError.clear();
    try {
        Log().Info(QStringLiteral("Удаление файла с FTP: ") + remoteName, Tag);
        requireConnected();
        command({"DELE " + serverPath(remoteName)});
        return true;
    } catch (const std::exception &e) {
        Log().Error(fail(errorMessage(e)), Tag);
        return false;
    }
}

// Uses this object's own connection: an open one is closed first, the tested address and
// credentials replace the stored ones, and the object ends up disconnected either way. errorText
// is empty on success.
bool TFTPDataModule::TestConnection(const QString &host, int port, const QString &folder, const QString &user,
                                    const QString &password, QString &errorText)
{
    errorText.clear();
    bool ok = false;
    if (Connect(host, port, folder, user, password)) {
        try {
            // Connect lists the folder only when one is given; this proves that the login folder
            // can be read too.
            listNames();
            ok = true;
        } catch (const std::exception &e) {
            errorText = fail(errorMessage(e));
        }
    } else {
        errorText = m_lastError;
    }
    Disconnect();
    return ok;
}
