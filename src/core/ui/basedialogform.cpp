#include "core/ui/basedialogform.h"

#include "core/log.h"
#include "core/ui/application.h"
#include "core/ui/baseform.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/touchfont.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>

QWidget *TBaseDialogForm::CoveredForm(QWidget *parent)
{
    if (QWidget *form = GetParentForm(parent))
        return form;
    // Without an owner: the top modal screen, the only one that takes input
    // while it is open; else the active window, else the one the user sees on
    // top (with no window manager nothing may be active after a file dialog
    // closed), never one beneath it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *top = TopShownWindow())
        return top;
    QWidget *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
            && !qobject_cast<TOverlayForm *>(w))
            shown = w;
    return shown;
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

TBaseDialogForm::TBaseDialogForm(QWidget *parent) : TOverlayForm(CoveredForm(parent))
{
    setObjectName(QStringLiteral("r2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    SetTextRole(this, TTextRole::Body);
    hide();
    if (aParentForm)
        aParentForm->installEventFilter(this);
}

bool TBaseDialogForm::eventFilter(QObject *watched, QEvent *event)
{
    // A screen that closes takes its open messages with it: none is left
    // waiting for an answer over a window that is gone.
    if (watched == aParentForm && event->type() == QEvent::Hide && !event->spontaneous() && !isHidden() && !m_closed)
        Close(TModalResult::Cancel);
    return TOverlayForm::eventFilter(watched, event);
}

TBaseDialogForm::~TBaseDialogForm() = default;

void TBaseDialogForm::Show()
{
    // On the program's end nobody is there to answer: the dialog is over
    // unanswered at once, and its text is in the log already.
    if (ProgramClosing()) {
        Log().Info(QStringLiteral("Диалог закрыт без ответа: программа завершается"), QStringLiteral("TBaseDialogForm"));
        Close(TModalResult::Cancel);
        return;
    }
    CoverForm(aParentForm);
    FitOwnerToPanel();
    if (isWindow())   // no screen to cover: above every other, or nothing could answer it
        setWindowModality(Qt::ApplicationModal);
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
    if (!m_closed)
        loop.exec();
    return m_closed && result == TModalResult::None ? ModalResult : result;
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
    TOverlayForm::keyPressEvent(event);
}

QList<QPushButton *> TBaseDialogForm::AddButtonStrip(QWidget *strip, const QList<TButtonSpec> &buttons,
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
