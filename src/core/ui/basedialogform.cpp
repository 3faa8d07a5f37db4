#include "core/ui/basedialogform.h"

#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/parentcover.h"
#include "core/ui/winstylesdatamodule.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

QWidget *TBaseDialogForm::CoveredForm(QWidget *parent)
{
    if (QWidget *form = GetParentForm(parent))
        return form;
    return QApplication::activeWindow();
}

QList<TBaseDialogForm *> TBaseDialogForm::DialogsOver(QWidget *form)
{
    QList<TBaseDialogForm *> dialogs;
    if (!form)
        return dialogs;
    for (QObject *child : form->children())
        if (auto *dialog = qobject_cast<TBaseDialogForm *>(child); dialog && !dialog->Closed())
            dialogs.append(dialog);
    return dialogs;
}

TBaseDialogForm::TBaseDialogForm(QWidget *parent) : QWidget(nullptr)
{
    aParentForm = CoveredForm(parent);
    setObjectName(QStringLiteral("r2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    if (aParentForm) {
        // A child of the form: it takes the form's style book.
        setParent(aParentForm);
        m_cover = new TParentCover(this);
    } else {
        // No window to cover: a borderless window of its own.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        const QScreen *screen = QGuiApplication::primaryScreen();
        setGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
        setStyleSheet(TWinStylesDataModule::StyleBook(Options && Options->KassaClassicStyle()));
    }
    r1 = new QFrame(this);
    r1->setObjectName(QStringLiteral("r1"));
    r1->setAttribute(Qt::WA_StyledBackground);
    hide();
}

TBaseDialogForm::~TBaseDialogForm() = default;

void TBaseDialogForm::Show()
{
    if (m_cover)
        m_cover->Cover();
    LayoutPanel();
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

TModalResult TBaseDialogForm::ShowModal()
{
    TModalResult result = TModalResult::None;
    if (m_closed)
        return ModalResult;
    QEventLoop loop;
    connect(this, &TBaseDialogForm::Finished, &loop, [&](TModalResult r) {
        result = r;
        loop.quit();
    });
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    Show();
    loop.exec();
    return result;
}

void TBaseDialogForm::Close(TModalResult result)
{
    if (m_closed)
        return;
    m_closed = true;
    ModalResult = result;
    hide();
    emit Finished(result);
    deleteLater();
}

QRectF TBaseDialogForm::PanelRect() const
{
    const QSizeF client = size();
    return QRectF(client.width() * 0.15, client.height() * 0.15, client.width() * 0.7, client.height() * 0.7);
}

void TBaseDialogForm::LayoutPanel()
{
    r1->setGeometry(PanelRect().toRect());
}

void TBaseDialogForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) {}

bool TBaseDialogForm::DispatchKey(QKeyEvent *event)
{
    return TKeyForwarder::Dispatch(event, [this](int &key, QChar &keyChar, Qt::KeyboardModifiers shift) {
        FormKeyDown(key, keyChar, shift);
    });
}

void TBaseDialogForm::RouteKeysFrom(QWidget *control)
{
    new TKeyForwarder(control, [this](QKeyEvent *e) { return DispatchKey(e); });
}

void TBaseDialogForm::keyPressEvent(QKeyEvent *event)
{
    DispatchKey(event);
    // Keys never fall through to the covered form.
    event->accept();
}

void TBaseDialogForm::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 128));
}

void TBaseDialogForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPanel();
}

void TBaseDialogForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TBaseDialogForm::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

QList<QPushButton *> TBaseDialogForm::AddButtonStrip(QWidget *strip, std::initializer_list<TButtonSpec> buttons,
                                                    int pointSize, bool bold)
{
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);   // two buttons of half the strip less 7.5
    QList<QPushButton *> made;
    for (const TButtonSpec &spec : buttons) {
        auto *b = new QPushButton(spec.text, strip);
        if (spec.role)
            b->setProperty("role", QString::fromLatin1(spec.role));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(48);
        SetPointSize(b, pointSize, bold);
        row->addWidget(b, 1);
        made.append(b);
    }
    return made;
}
