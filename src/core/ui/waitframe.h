#pragma once

#include "core/ui/overlayform.h"

#include <QPointer>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The wait overlay: dims the covered form, shows a message under a spinning
// mark and an optional progress bar, and keeps the keys from the form. One
// global instance at most, driven by ShowWaitDialog, UpdateWaitMessage and
// CloseWaitDialog (main thread; other threads are forwarded to it).
class TWaitFrame : public TOverlayForm {
    Q_OBJECT
public:
    explicit TWaitFrame(QWidget *form);

    // Covers the form (another one when re-targeted).
    void Cover(QWidget *form);
    void SetText(const QString &text);
    QString Text() const;
    void SetAnimate(bool animate);
    bool Animating() const;
    // Above 0 shows the bar at the value, otherwise hides it.
    void SetProgress(double progress);
    // A cancel button (and Esc) that runs onCancel; none when empty.
    void SetCancel(std::function<void()> onCancel);

    QWidget *r2 = nullptr;
    QLabel *MessageLabel = nullptr;
    QWidget *ProgressCircle = nullptr;
    QProgressBar *ProcProgressBar = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *CancelButton = nullptr;

    static constexpr int PanelTopPadding = 20;
    static constexpr int LabelBottomMargin = 10;

protected:
    QRectF PanelRect() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTimer *m_spin = nullptr;
    int m_angle = 0;
    std::function<void()> m_onCancel;
    QWidget *m_cancelRow = nullptr;

    friend class TWaitCircle;
};

// The form the overlay covers: the given form, else the main window, else
// the active window.
void ShowWaitDialog(const QString &text, bool animate = true, QWidget *parentForm = nullptr);
void UpdateWaitMessage(const QString &text, float progress);
void CloseWaitDialog();
// Gives the overlay now shown (or about to be, from another thread) a cancel
// button; onCancel runs on the main thread.
void SetWaitCancel(std::function<void()> onCancel);
// The overlay now shown, or null.
TWaitFrame *WaitDialog();
