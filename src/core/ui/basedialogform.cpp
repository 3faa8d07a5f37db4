#include "core/ui/basedialogform.h"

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

TBaseDialogForm::TBaseDialogForm(QWidget *parent) : TOverlayForm(CoveredForm(parent))
{
    setObjectName(QStringLiteral("r2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    SetTextRole(this, TTextRole::Body);
    hide();
}

TBaseDialogForm::~TBaseDialogForm() = default;

void TBaseDialogForm::Show()
{
    CoverForm(aParentForm);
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
