#include "core/ui/overlayform.h"

#include "core/settings/options.h"
#include "core/ui/parentcover.h"
#include "core/ui/winstylesdatamodule.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TOverlayForm::TOverlayForm(QWidget *form) : QWidget(nullptr)
{
    r1 = new QFrame(this);
    r1->setObjectName(QStringLiteral("r1"));
    r1->setAttribute(Qt::WA_StyledBackground);
    CoverForm(form);
}

void TOverlayForm::CoverForm(QWidget *form)
{
    aParentForm = form;
    if (form) {
        // A child of the form: it takes the form's style book.
        if (parentWidget() != form)
            setParent(form);
        if (!m_cover)
            m_cover = new TParentCover(this);
        m_cover->Cover();
    } else if (!isWindow() || !windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // No window to cover: a borderless window of its own.
        setParent(nullptr);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        const QScreen *screen = QGuiApplication::primaryScreen();
        setGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
        setStyleSheet(TWinStylesDataModule::StyleBook(Options && Options->KassaClassicStyle()));
    }
    LayoutPanel();
}

QRectF TOverlayForm::PanelRect() const
{
    const QSizeF client = size();
    return QRectF(client.width() * 0.15, client.height() * 0.15, client.width() * 0.7, client.height() * 0.7);
}

void TOverlayForm::LayoutPanel()
{
    r1->setGeometry(PanelRect().toRect());
}

void TOverlayForm::keyPressEvent(QKeyEvent *event)
{
    // Keys never fall through to the covered form.
    event->accept();
}

void TOverlayForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 128));
}

void TOverlayForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPanel();
}

void TOverlayForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TOverlayForm::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
