#pragma once

#include "core/ui/dialogtypes.h"
#include "core/ui/overlayform.h"
#include "core/ui/touchfont.h"

#include <QPointer>
#include <QRectF>
#include <QList>

class QPushButton;

class QFrame;
class QKeyEvent;

// The base of every dialog: an overlay (r2) over the covered form with a
// white panel (r1) in the middle. Keys go to FormKeyDown. The dialog frees
// itself when closed. Main thread only.
class TBaseDialogForm : public TOverlayForm {
    Q_OBJECT
public:
    // parent: the form, any control on it (its window is covered), or null
    // for the top modal screen, else the active window.
    explicit TBaseDialogForm(QWidget *parent);
    ~TBaseDialogForm() override;

    // Modeless: returns at once.
    void Show();
    // Returns when the dialog is closed, with its result.
    TModalResult ShowModal();
    // Hides the dialog, reports the result and frees it.
    void Close(TModalResult result);
    bool Closed() const { return m_closed; }

    TModalResult ModalResult = TModalResult::None;

    // The window a dialog covers for a given parent.
    static QWidget *CoveredForm(QWidget *parent);
    // Every dialog shown over the form, newest last.
    static QList<TBaseDialogForm *> DialogsOver(QWidget *form);

signals:
    void Finished(TModalResult result);

protected:
    // Fills a strip with equal, finger-sized buttons that never take the
    // focus; a button with a role ("ok", "cancel") takes that role's look.
    struct TButtonSpec {
        QString text;
        const char *role;
    };
    static QList<QPushButton *> AddButtonStrip(QWidget *strip, const QList<TButtonSpec> &buttons,
                                               int pointSize = TouchFontSize, bool bold = false);

    virtual void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift);

    bool DispatchKey(QKeyEvent *event);
    void RouteKeysFrom(QWidget *control);

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_closed = false;
};
