#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TCurlHandle;
struct TExchangeParams;

// The FTP client of the exchange folders (libcurl, passive mode, plain FTP or
// explicit FTPS with a verified certificate). No operation raises: errors are
// logged (tag "FTP") and reported as False. One instance per thread.
class TFTPDataModule {
public:
    TFTPDataModule();
    ~TFTPDataModule();
    TFTPDataModule(const TFTPDataModule &) = delete;
    TFTPDataModule &operator=(const TFTPDataModule &) = delete;

    bool Connect(const QString &host, int port, const QString &folder, const QString &user,
                 const QString &password);

    // The channel's FTPHost, FTPPort, FTPPath, FTPUser, FTPPass; FTPUseTLS
    // chooses explicit FTPS.
    bool Connect(const TExchangeParams &channel);

    void Disconnect();
    bool Connected() const { return m_connected; }

    // Uploads under a temporary ".tmp" name and renames it, so the final name
    // never holds a half-written file. An empty remote name means the local
    // file's own name; only the name part is used.
    bool SendFile(const QString &localFile, const QString &remoteName = QString());
    bool RenameFile(const QString &oldName, const QString &newName);
    // Downloads when the name is in the folder's listing; False when it is not.
    bool LoadFile(const QString &remoteName, const QString &localFile);
    // The last LoadFile failed only because the folder has no such file.
    bool LastFileMissing() const { return m_fileMissing; }
    // Every listed name matching the mask (matched here, not by the server)
    // into the local folder under its safe base name. A mask "Folder/*.*"
    // lists that sub-folder of the login folder.
    bool LoadFilesOnMask(const QString &mask, const QString &localFolder, bool deleteAfterDownload);
    // How many files the last LoadFilesOnMask downloaded.
    int LastLoadedCount() const { return m_loadedCount; }
    bool DeleteFile(const QString &remoteName);
    bool TestConnection(const QString &host, int port, const QString &folder, const QString &user,
                        const QString &password, QString &errorText);

    static QString ExtractFTPFileName(const QString &path);

    // Explicit FTPS (AUTH TLS) for the control and data channels.
    void SetUseTLS(bool on) { m_useTLS = on; }
    bool UseTLS() const { return m_useTLS; }

    QString FTPPath() const { return fFTPPath; }
    QString LastError() const { return m_lastError; }

    static constexpr int ConnectTimeoutMs = 10000;
    // How long a transfer or a command reply may stall; a long transfer that
    // keeps moving is not cut.
    static constexpr int TransferTimeoutMs = 10000;
    static constexpr int KeepAliveIdleMs = 5000;
    static constexpr int KeepAliveIntervalMs = 5000;
    void SetTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

private:
    QByteArray urlFor(const QString &path) const;
    QByteArray serverPath(const QString &name) const;
    void prepare(const QByteArray &url);
    void run(const QString &what);
    void command(const QList<QByteArray> &commands);
    QStringList listNames();
    void download(const QString &name, const QString &localFile);
    void requireConnected() const;
    QString fail(const QString &message);

    std::unique_ptr<TCurlHandle> m_curl;
    bool m_fileMissing = false;
    int m_loadedCount = 0;
    QString m_host;
    int m_port = 21;
    QString m_user;
    QString m_password;
    QString fFTPPath;
    bool m_connected = false;
    bool m_useTLS = false;
    int m_transferTimeoutMs = TransferTimeoutMs;
    QString m_lastError;
};
