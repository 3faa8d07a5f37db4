/*
 * Builds the logo bar from left to right: a mark painted in code, the two names one above the
 * other, and an area that takes the remaining width. After that only the names change, shown or
 * hidden as the bar is resized.
 */
#include "core/ui/headerframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The logo mark: an orange ring with a dark centre.
QPixmap logoPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline: at size 48 it is 6 wide, 3 on either side, and the margin of
    // 4 keeps the ring's outer edge 1 inside the pixmap.
    p.setPen(QPen(QColor(0xf0, 0x8a, 0x24), size / 8.0));
    p.setBrush(QColor(0x3c, 0x3c, 0x3c));
    const double m = size / 12.0;
    p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
    return pixmap;
}

} // namespace

THeaderFrame::THeaderFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HeaderFrame"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LogoPanel = new QWidget(this);
    LogoPanel->setObjectName(QStringLiteral("LogoPanel"));
    // Lets a style sheet paint the panel's background.
    LogoPanel->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(LogoPanel);
    auto *panel = new QHBoxLayout(LogoPanel);
    panel->setContentsMargins(10, 4, 10, 4);

    LogoImage = new QLabel(LogoPanel);
    LogoImage->setPixmap(logoPixmap(48));
    LogoImage->setFixedSize(48, 48);
    panel->addWidget(LogoImage);

    LogoTextLayout = new QWidget(LogoPanel);
    auto *text = new QVBoxLayout(LogoTextLayout);
    text->setContentsMargins(6, 0, 0, 0);
    text->setSpacing(0);
    Logo1Label = new QLabel(QStringLiteral("Mirvalt"), LogoTextLayout);
    Logo1Label->setObjectName(QStringLiteral("Logo1Label"));
    Logo2Label = new QLabel(QStringLiteral("МИРВАЛТ"), LogoTextLayout);
    Logo2Label->setObjectName(QStringLiteral("Logo2Label"));
    text->addWidget(Logo1Label);
    text->addWidget(Logo2Label);
    panel->addWidget(LogoTextLayout);

    Layout1 = new QWidget(LogoPanel);
    auto *rest = new QHBoxLayout(Layout1);
    rest->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(Layout1);
    // Hidden from the start, so it takes no room until it is shown.
    Label1->hide();
    rest->addWidget(Label1);
    // The stretch of 1 gives spare width to this part, which keeps the logo and names at the left.
    panel->addWidget(Layout1, 1);
}

void THeaderFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At exactly 200 the names are hidden, at 201 they show; the logo stays either way.
    const bool names = width() > 200;
    Logo1Label->setVisible(names);
    Logo2Label->setVisible(names);
}
