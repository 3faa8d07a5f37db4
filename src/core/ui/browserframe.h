#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class TToolBar;

// The built-in page view: a tool bar (back, "Открыть в браузере", title, busy
// indicator) over the page. Local files and http(s) pages (fetched with
// certificate checks) are shown as rich text.
class TBrowserFrame : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserFrame(QWidget *parent = nullptr);
    ~TBrowserFrame() override;

    void OpenURL(const QString &address);
    QUrl CurrentURL() const { return m_url; }
    bool Loading() const;

    TToolBar *TopToolBar = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *BrowserButton = nullptr;
    QLabel *HeaderLabel = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    QWidget *Panel1 = nullptr;
    QTextBrowser *MainWebBrowser = nullptr;

signals:
    void PageLoaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BackButtonClick();
    void BrowserButtonClick();
    void navigate(const QUrl &url);
    void loadStarted();
    void loadFinished();
    void replyFinished(QNetworkReply *reply);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
};
