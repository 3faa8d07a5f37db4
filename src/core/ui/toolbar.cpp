#include "core/ui/toolbar.h"

#include "core/ui/touchfont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TToolBar::TToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopToolBar"));
    setAttribute(Qt::WA_StyledBackground);
    // As high as its lines at its width, no more: the client area takes the rest.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_leftBox = new QWidget(this);
    m_rightBox = new QWidget(this);
    m_left = new QHBoxLayout(m_leftBox);
    m_right = new QHBoxLayout(m_rightBox);
    for (QHBoxLayout *side : {m_left, m_right}) {
        side->setContentsMargins(0, 0, 0, 0);
        side->setSpacing(Spacing);
    }
    for (QWidget *box : {m_leftBox, m_rightBox})
        box->installEventFilter(this);
    HeaderLabel = new QLabel(this);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));
    HeaderLabel->setAlignment(Qt::AlignCenter);
    // On its own line a long title breaks rather than run past the bar.
    HeaderLabel->setWordWrap(true);
}

int TToolBar::titleWidth() const
{
    if (HeaderLabel->text().isEmpty() || HeaderLabel->isHidden())
        return 0;
    const QMargins m = HeaderLabel->contentsMargins();
    return HeaderLabel->fontMetrics().horizontalAdvance(HeaderLabel->text()) + m.left() + m.right() +
           2 * HeaderLabel->margin() + 2;
}

QPushButton *TToolBar::AddButton(const QString &text, TSide side, const QString &name)
{
    auto *button = new QPushButton(text, this);
    if (!name.isEmpty())
        button->setObjectName(name);
    Add(button, side);
    return button;
}

void TToolBar::Add(QWidget *control, TSide side, int index)
{
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(ButtonHeight);
        SetPointSize(button);
    }
    SideLayout(side)->insertWidget(index, control);
    arrange();
}

int TToolBar::sideWidth(const QWidget *box) const
{
    const QLayout *layout = box->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (const QWidget *w = layout->itemAt(i)->widget(); w && !w->isHidden())
            return box->sizeHint().width();
    return 0;
}

int TToolBar::rowHeight() const
{
    return std::max({m_leftBox->sizeHint().height(), m_rightBox->sizeHint().height(),
                     HeaderLabel->fontMetrics().height()});
}

QSize TToolBar::sizeHint() const
{
    // Room for the title centred between the buttons, as far as the touch
    // screen's width goes: a larger screen gives no wider window for it, and
    // where it does not fit it takes the line under them.
    const int left = sideWidth(m_leftBox), right = sideWidth(m_rightBox);
    const int title = titleWidth();
    const int centred = 2 * (Margin + std::max(left, right) + Spacing) + title;
    const int buttons = 2 * Margin + left + right + (left && right ? Spacing : 0);
    return {std::max(buttons, std::min(centred, TouchScreenWidth)), rowHeight() + 2 * Margin};
}

QSize TToolBar::minimumSizeHint() const
{
    return {2 * Margin + sideWidth(m_leftBox) + sideWidth(m_rightBox), sizeHint().height()};
}

bool TToolBar::TitleBesideButtons(int width) const
{
    const int left = sideWidth(m_leftBox), right = sideWidth(m_rightBox);
    const int room = width - 2 * Margin - left - right - (left ? Spacing : 0) - (right ? Spacing : 0);
    return room >= titleWidth();
}

int TToolBar::heightForWidth(int width) const
{
    const int row = rowHeight() + 2 * Margin;
    if (TitleBesideButtons(width))
        return row;
    return row + HeaderLabel->heightForWidth(std::max(1, width - 2 * Margin)) + Spacing;
}

void TToolBar::arrange()
{
    const int left = sideWidth(m_leftBox);
    const int right = sideWidth(m_rightBox);
    const int inner = rowHeight();
    m_leftBox->setGeometry(Margin, Margin, left, inner);
    m_rightBox->setGeometry(width() - Margin - right, Margin, right, inner);
    if (!TitleBesideButtons(width())) {
        // Its own line under the buttons, across the bar.
        const int top = Margin + inner + Spacing;
        HeaderLabel->setGeometry(Margin, top, width() - 2 * Margin, std::max(0, height() - top - Margin));
        return;
    }
    // Centred on the bar: as far from both edges as the wider side needs.
    const int side = std::max(left, right);
    QRect title(Margin + side + Spacing, Margin, width() - 2 * (Margin + side + Spacing), inner);
    if (title.width() < titleWidth()) {
        const int from = Margin + (left ? left + Spacing : 0);
        const int to = width() - Margin - (right ? right + Spacing : 0);
        title = QRect(from, Margin, std::max(0, to - from), inner);
    }
    HeaderLabel->setGeometry(title);
}

bool TToolBar::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
        updateGeometry();   // a new title may need the line under the buttons
        arrange();
        break;
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        arrange();
        break;
    default:
        break;
    }
    return done;
}

bool TToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}
