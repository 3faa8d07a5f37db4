#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class TParentCover;

// The wait overlay: dims the covered form, shows a message under a spinning
// mark and an optional progress bar, and keeps the keys from the form. One
// global instance at most, driven by ShowWaitDialog, UpdateWaitMessage and
// CloseWaitDialog (main thread; other threads are forwarded to it).
class TWaitFrame : public QWidget {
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

    QWidget *r2 = nullptr;
    QFrame *r1 = nullptr;
    QLabel *MessageLabel = nullptr;
    QWidget *ProgressCircle = nullptr;
    QProgressBar *ProcProgressBar = nullptr;
    QLineEdit *Edit1 = nullptr;
    QWidget *aParentForm = nullptr;

    static constexpr int PanelTopPadding = 20;
    static constexpr int LabelBottomMargin = 10;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutPanel();

    TParentCover *m_cover = nullptr;
    QTimer *m_spin = nullptr;
    int m_angle = 0;

    friend class TWaitCircle;
};

// The form the overlay covers: the given form, else the main window, else
// the active window.
void ShowWaitDialog(const QString &text, bool animate = true, QWidget *parentForm = nullptr);
void UpdateWaitMessage(const QString &text, float progress);
void CloseWaitDialog();
// The overlay now shown, or null.
TWaitFrame *WaitDialog();
