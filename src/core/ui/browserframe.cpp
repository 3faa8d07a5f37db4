#include "core/ui/browserframe.h"

#include "core/keymap.h"
#include "core/utils.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QScroller>
#include <QTextBrowser>
#include <QVBoxLayout>

TBrowserFrame::TBrowserFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BrowserFrame"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TopToolBar = new TToolBar(this);
    using Side = TToolBar::TSide;
    BackButton = TopToolBar->AddButton(QStringLiteral("< Назад"), Side::Left);
    HeaderLabel = TopToolBar->HeaderLabel;
    SetTextRole(HeaderLabel, TTextRole::Title, true);
    HeaderLabel->setText(QStringLiteral("web-страница"));
    AniIndicator1 = new QProgressBar;
    AniIndicator1->setRange(0, 0);   // busy
    AniIndicator1->setTextVisible(false);
    AniIndicator1->setFixedWidth(80);
    TopToolBar->Add(AniIndicator1, Side::Right);
    AniIndicator1->hide();
    BrowserButton = TopToolBar->AddButton(QStringLiteral("Открыть в браузере"), Side::Right);
    layout->addWidget(TopToolBar);

    Panel1 = new QWidget(this);
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1, 1);

    MainWebBrowser = new QTextBrowser(this);
    MainWebBrowser->setOpenLinks(false);
    MainWebBrowser->hide();
    QScroller::grabGesture(MainWebBrowser->viewport(), QScroller::LeftMouseButtonGesture);
    connect(MainWebBrowser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { navigate(m_url.resolved(link)); });

    m_network = new QNetworkAccessManager(this);
    connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(BrowserButton, &QPushButton::clicked, this, [this] { BrowserButtonClick(); });
}

TBrowserFrame::~TBrowserFrame()
{
    if (m_reply)
        m_reply->abort();
}

bool TBrowserFrame::Loading() const
{
    return AniIndicator1->isVisible();
}

void TBrowserFrame::OpenURL(const QString &address)
{
    if (MainWebBrowser->parentWidget() != Panel1) {
        MainWebBrowser->setParent(Panel1);
        Panel1->layout()->addWidget(MainWebBrowser);
    }
    MainWebBrowser->show();
    navigate(QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile));
}

void TBrowserFrame::navigate(const QUrl &url)
{
    if (m_reply)
        m_reply->abort();
    m_url = url;
    loadStarted();
    if (url.isLocalFile()) {
        if (QFileInfo(url.toLocalFile()).isFile())
            MainWebBrowser->setSource(url);
        else
            MainWebBrowser->setHtml(QStringLiteral("<p>Файл не найден: %1</p>").arg(url.toLocalFile().toHtmlEscaped()));
        loadFinished();
        return;
    }
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        MainWebBrowser->setHtml(QStringLiteral("<p>Адрес не поддерживается: %1</p>").arg(url.toDisplayString().toHtmlEscaped()));
        loadFinished();
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    m_reply = m_network->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
}

void TBrowserFrame::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;   // a later page replaced it
    m_reply = nullptr;
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return;
    if (reply->error() != QNetworkReply::NoError)
        MainWebBrowser->setHtml(QStringLiteral("<p>Не удалось открыть страницу: %1</p>").arg(reply->errorString().toHtmlEscaped()));
    else
        MainWebBrowser->setHtml(QString::fromUtf8(reply->readAll()));
    loadFinished();
}

void TBrowserFrame::loadStarted()
{
    AniIndicator1->show();
}

void TBrowserFrame::loadFinished()
{
    AniIndicator1->hide();
    emit PageLoaded();
}

void TBrowserFrame::BrowserButtonClick()
{
    ::OpenURL(m_url.toString());   // the system browser
    BackButtonClick();
}

void TBrowserFrame::BackButtonClick()
{
    QWidget *form = window();
    if (form != this && form->objectName() == QLatin1String("BrowserForm"))
        form->close();
    else
        deleteLater();
}

void TBrowserFrame::keyPressEvent(QKeyEvent *event)
{
    if (KeyCodeFromQt(event->key()) == vk::HardwareBack) {
        event->accept();
        BackButtonClick();
        return;
    }
    QWidget::keyPressEvent(event);
}
