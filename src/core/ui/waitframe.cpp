/*
 * Shows one wait panel over a form, with a message, a turning circle, an optional progress bar and
 * an optional cancel button. The free functions share the single frame through g_waitFrame; those
 * that show, change or close it queue themselves to the GUI thread when called from another, so
 * such a caller returns without waiting for the result. ShowWaitDialog makes the frame or moves
 * the existing one and resets its state, so a cancel handler must be set after it. CloseWaitDialog
 * lets the frame go.
 */
#include "core/ui/waitframe.h"

#include "core/log.h"
#include "core/uigeometry.h"
#include "core/ui/touchfont.h"
#include "core/ui/uihooks.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

class TWaitCircle : public QWidget {
public:
    explicit TWaitCircle(TWaitFrame *frame, QWidget *parent) : QWidget(parent), m_frame(frame)
    {
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x55, 0x55, 0x55));
        p.drawEllipse(box);
        p.setBrush(QColor(0x2a, 0x2a, 0x2a));
        p.drawEllipse(box.adjusted(12, 12, -12, -12));
        p.setPen(QPen(QColor(0xf0, 0x8a, 0x24), 6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counter-clockwise; the minus makes the
        // 100-degree arc turn clockwise as the angle grows.
        p.drawArc(box, -m_frame->m_angle * 16, 100 * 16);
    }

private:
    TWaitFrame *m_frame;
};

namespace {

// Turns null by itself if the frame is destroyed without CloseWaitDialog, so the next
// ShowWaitDialog makes a new one.
QPointer<TWaitFrame> g_waitFrame;

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A named form counts by its window, so a frame or control inside it may be passed too. With
// neither a form nor a visible main window the choice is the active window, which can be null.
QWidget *coveredForm(QWidget *parentForm)
{
    if (parentForm)
        return parentForm->window();
    QWidget *mainWindow = UIHooks().MainWindow;
    if (mainWindow && mainWindow->isVisible())
        return mainWindow;   // the main window: the first form of the program
    return QApplication::activeWindow();
}

} // namespace

TWaitFrame::TWaitFrame(QWidget *form) : TOverlayForm(form)
{
    setObjectName(QStringLiteral("WaitFrame"));
    r2 = this;
    auto *layout = new QVBoxLayout(r1);
    layout->setContentsMargins(20, PanelTopPadding, 20, 10);
    layout->setSpacing(0);
    ProgressCircle = new TWaitCircle(this, r1);
    layout->addWidget(ProgressCircle, 0, Qt::AlignHCenter);
    MessageLabel = new QLabel(r1);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    SetTextRole(MessageLabel, TTextRole::Body);
    MessageLabel->setContentsMargins(0, 6, 0, LabelBottomMargin);
    layout->addWidget(MessageLabel);
    ProcProgressBar = new QProgressBar(r1);
    ProcProgressBar->setRange(0, 100);
    ProcProgressBar->hide();
    layout->addWidget(ProcProgressBar);
    m_cancelRow = new QWidget(r1);
    auto *cancelRow = new QVBoxLayout(m_cancelRow);
    cancelRow->setContentsMargins(0, 10, 0, 0);
    CancelButton = new QPushButton(QStringLiteral("Отмена (ESC)"), m_cancelRow);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setProperty("role", QStringLiteral("cancel"));
    // Without a focus of its own a tap on it leaves the focus with Edit1, so Escape still reaches
    // keyPressEvent.
    CancelButton->setFocusPolicy(Qt::NoFocus);
    CancelButton->setMinimumHeight(48);
    cancelRow->addWidget(CancelButton, 0, Qt::AlignHCenter);
    m_cancelRow->hide();
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    layout->addWidget(m_cancelRow);
    layout->addStretch(1);

    // Takes the focus so that typed keys never reach the covered form.
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(0, 0, 1, 1);
    Edit1->setProperty("touchTarget", false);
    Edit1->setStyleSheet(QStringLiteral("background: transparent; border: none; color: transparent;"));

    m_spin = new QTimer(this);
    m_spin->setInterval(30);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // 8 degrees every 30 ms make a full turn in 45 steps, about 1.35 s.
        m_angle = (m_angle + 8) % 360;
        ProgressCircle->update();
    });
    Cover(form);
}

void TWaitFrame::Cover(QWidget *form)
{
    CoverForm(form);
    show();
    raise();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TWaitFrame::SetText(const QString &text)
{
    MessageLabel->setText(text);
    LayoutPanel();
}

QString TWaitFrame::Text() const
{
    return MessageLabel->text();
}

void TWaitFrame::SetAnimate(bool animate)
{
    if (animate)
        m_spin->start();
    else
        m_spin->stop();
}

bool TWaitFrame::Animating() const
{
    return m_spin->isActive();
}

// In percent; zero or less hides the bar. 0.4 rounds to 0 yet shows it, and QProgressBar ignores a
// value above 100, keeping the last one.
void TWaitFrame::SetProgress(double progress)
{
    if (progress > 0) {
        ProcProgressBar->setValue(qRound(progress));
        ProcProgressBar->show();
    } else {
        ProcProgressBar->hide();
    }
    LayoutPanel();
}

// An empty function hides the button and leaves Escape to the base class. The handler runs on the
// GUI thread, whichever thread set it.
void TWaitFrame::SetCancel(std::function<void()> onCancel)
{
    m_onCancel = std::move(onCancel);
    m_cancelRow->setVisible(bool(m_onCancel));
    LayoutPanel();
}

// m_cancelRow is made after the label and the bar, so once it is set both exist. The width is 60
// percent of the frame, held within 300 to 600: 480 for 800, 600 for 1024, 300 for 400. The label
// is measured at 40 less, the layout's side margins.
QRectF TWaitFrame::PanelRect() const
{
    if (!m_cancelRow)
        return TOverlayForm::PanelRect();   // still being built
    const double width = std::max(300.0, std::min(600.0, this->width() * 0.6));
    const int labelHeight = MessageLabel->heightForWidth(int(width) - 40);
    double height = UiGeometry::WaitPanelHeight(std::max(labelHeight, 0), PanelTopPadding, LabelBottomMargin);
    // isVisibleTo asks whether the bar would show along with the panel, so the height is right
    // even while the frame itself is hidden.
    if (ProcProgressBar->isVisibleTo(r1))
        height += ProcProgressBar->sizeHint().height();
    if (m_cancelRow->isVisibleTo(r1))
        height += m_cancelRow->sizeHint().height();
    return UiGeometry::Centred(size(), {width, height});
}

void TWaitFrame::keyPressEvent(QKeyEvent *event)
{
    if (m_onCancel && event->key() == Qt::Key_Escape)
        m_onCancel();
    TOverlayForm::keyPressEvent(event);
}

// Null until the first ShowWaitDialog and after CloseWaitDialog. Unlike the functions below it
// does not move to the GUI thread.
TWaitFrame *WaitDialog()
{
    return g_waitFrame.data();
}

void ShowWaitDialog(const QString &text, bool animate, QWidget *parentForm)
{
    if (!onGuiThread()) {
        // If the form is destroyed before the queued call runs, this is null and coveredForm picks
        // another window.
        QPointer<QWidget> form(parentForm);
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [text, animate, form] { ShowWaitDialog(text, animate, form.data()); },
                                  Qt::QueuedConnection);
        return;
    }
    try {
        Log().Info(QStringLiteral("ShowWaitDialog: ") + text, QStringLiteral("ShowWaitDialog"));
        QWidget *form = coveredForm(parentForm);
        if (!g_waitFrame)
            g_waitFrame = new TWaitFrame(form);
        else
            g_waitFrame->Cover(form);
        g_waitFrame->SetText(text);
        g_waitFrame->SetAnimate(animate);
        // A reused frame may still carry the bar and the cancel handler of the wait before.
        g_waitFrame->SetProgress(0);
        g_waitFrame->SetCancel({});
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()) + QStringLiteral(" ShowWaitDialog: ") + text,
                    QStringLiteral("ShowWaitDialog"));
    }
}

void UpdateWaitMessage(const QString &text, float progress)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text, progress] { UpdateWaitMessage(text, progress); },
                                  Qt::QueuedConnection);
        return;
    }
    try {
        if (!g_waitFrame)
            return;
        Log().Info(QStringLiteral("ShowWaitDialog: ") + text, QStringLiteral("UpdateWaitMessage"));
        g_waitFrame->SetText(text);
        g_waitFrame->SetProgress(progress);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("UpdateWaitMessage"));
    }
}

void CloseWaitDialog()
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { CloseWaitDialog(); }, Qt::QueuedConnection);
        return;
    }
    try {
        if (!g_waitFrame)
            return;
        Log().Info(QStringLiteral("CloseWaitDialog: ") + g_waitFrame->Text(), QStringLiteral("CloseWaitDialog"));
        TWaitFrame *frame = g_waitFrame;
        // Cleared first, so a ShowWaitDialog from here on makes a fresh frame rather than reuse
        // one about to go.
        g_waitFrame = nullptr;
        frame->hide();
        // Not deleted at once: the call may come from the frame's own cancel button or key
        // handler, which still uses the frame afterwards.
        frame->deleteLater();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("CloseWaitDialog"));
    }
}

// Does nothing when no dialog is open, and each ShowWaitDialog clears the handler again.
void SetWaitCancel(std::function<void()> onCancel)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [onCancel] { SetWaitCancel(onCancel); },
                                  Qt::QueuedConnection);
        return;
    }
    if (g_waitFrame)
        g_waitFrame->SetCancel(std::move(onCancel));
}
