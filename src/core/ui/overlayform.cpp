#include "core/ui/overlayform.h"

#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/parentcover.h"
#include "core/ui/winstylesdatamodule.h"

#include <QFrame>
#include <QLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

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

void TOverlayForm::FitOwnerToPanel(const QRect &freeArea)
{
    QWidget *window = aParentForm ? aParentForm->window() : nullptr;
    if (!window || !r1->layout() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = freeArea.isEmpty() ? FormFreeArea(window, window) : freeArea;
    const QSize least = r1->minimumSizeHint().expandedTo(r1->minimumSize());
    // The panel is mostly a share of the covered area: the window grows by
    // the share the panel lacks, a few rounds for the fixed parts.
    for (int round = 0; round < 3; ++round) {
        const QRectF panel = PanelRect();
        const QSizeF client = size();
        // Wrapped texts ask for more height the narrower the panel is, and
        // less the wider it is than their least width: their height at the
        // panel's width is what it needs.
        QSize need = least;
        if (r1->layout()->hasHeightForWidth())
            need.setHeight(r1->layout()->totalHeightForWidth(int(panel.width())));
        auto lack = [](double have, double needed, double whole, double top) {
            double grow = 0;
            if (have + 0.5 < needed)
                grow = std::ceil(whole * needed / std::max(1.0, have)) - whole;
            // A panel larger than the area it is centred in is cut at both sides.
            if (top < 0 || have > whole)
                grow = std::max(grow, std::ceil(have - whole));
            return int(std::max(0.0, grow));
        };
        const QSize grow(lack(panel.width(), need.width(), client.width(), panel.left()),
                         lack(panel.height(), need.height(), client.height(), panel.top()));
        if (grow.isNull())
            return;
        const QSize target = (window->size() + grow).boundedTo(area.size()).expandedTo(window->size());
        if (target == window->size())
            return;
        QPoint pos = window->pos();
        if (pos.x() + target.width() > area.right() + 1)
            pos.setX(std::max(area.left(), area.right() + 1 - target.width()));
        if (pos.y() + target.height() > area.bottom() + 1)
            pos.setY(std::max(area.top(), area.bottom() + 1 - target.height()));
        window->move(pos);
        window->resize(target);
        if (size() == client.toSize())
            return;   // the covered form did not follow yet: nothing more to learn now
    }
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
