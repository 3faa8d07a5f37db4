#pragma once

#include "core/ui/dialogtypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TToolBar;

// The form of the window that covers the control: its top-level window.
QWidget *GetParentForm(QWidget *control);

// The window the user sees on top: the shown one last activated or shown.
// Kiosks run with no window manager, so this order is kept here; and with it
// every window (not popups) that opens takes the keyboard, and one that
// closes while it holds it gives it back to its owner, else to the window
// that was on top when it opened.
QWidget *TopShownWindow();
// The shown windows in that order, the one on top first.
QList<QWidget *> ShownWindows();
// Gives the keyboard to the window (raised and activated), as no window
// manager does it on a kiosk.
void GiveKeyboardTo(QWidget *window);

// The base of nearly every window: a tool bar with back, title, keyboard and
// close buttons over the client area. Esc (27) and the hardware back key
// (137) close it; it frees itself when closed. Like every window, it takes
// the keyboard when it opens and gives it back to its opener when it closes. Subclasses place their
// controls in ClientArea() and handle keys in FormKeyDown.
//
// However it is closed (its own back key, its owner closing, the program's
// end on SIGTERM), the closing is the same: FormCloseQuery, then the windows
// it opened close, the most nested first, each doing its own closing work
// into this one still whole, then FormClose. Any of them refusing keeps it
// open. Closing work lives there, never in a destructor.
class TBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *parent = nullptr);
    ~TBaseForm() override;

    // Delivers a key as if typed (on-screen keypads).
    void Click(int Key, QChar KeyChar);

    QWidget *ClientArea() const { return m_client; }
    QVBoxLayout *ClientLayout() const { return m_clientLayout; }

    TToolBar *TopToolBar = nullptr;
    QPushButton *BackButton = nullptr;
    QLabel *HeaderLabel = nullptr;
    QPushButton *VKButton = nullptr;
    QPushButton *CloseButton = nullptr;

    // Buttons of subclasses go here, before the keyboard and close buttons.
    QHBoxLayout *ToolBarLayout() const;
    void AddToolBarButton(QPushButton *button);
    // A gap that sets the next buttons apart from the ones before.
    void AddToolBarGap();

    void setVisible(bool visible) override;

    static constexpr int TouchButtonHeight = 48;   // as TToolBar::ButtonHeight

protected:
    // Key codes and characters as in core/keymap.h; set both to 0 to swallow.
    virtual void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift);
    virtual void BackButtonClick();
    void CloseButtonClick();
    void VKButtonClick();

    // Whether the window may close at all (the user's answer, the rights to
    // close), asked before anything closes.
    virtual bool FormCloseQuery() { return true; }
    // Its own closing work, once the windows it opened are gone: what was
    // typed kept (or asked about) as its own back key would keep it, calls
    // into its owner. False keeps it open (a save that failed, said so).
    virtual bool FormClose() { return true; }

    // Runs FormKeyDown for a Qt key event; true when the key was swallowed.
    bool DispatchKey(QKeyEvent *event);
    // Keys pressed in the control reach FormKeyDown first.
    void RouteKeysFrom(QWidget *control);
    // The screen takes scans: a code typed as a keyboard scanner types it
    // (fast keys ended by Enter) anywhere inside root (the whole window when
    // none) goes to onCode, and a text field it was typed into has its text
    // from before again; a word typed by hand stays (TScanBurst).
    void TakeTypedScans(std::function<void(const QString &code)> onCode, QWidget *root = nullptr);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) final;

private:
    void FormCreate();

    QWidget *m_client = nullptr;
    QVBoxLayout *m_clientLayout = nullptr;
    int m_toolBarInsertAt = 0;
    bool m_styled = false;
};
