#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class THeaderFrame;
class TStartSequence;
class TUTMConnectFrame;

// The first window of every run: shows the progress of the start thread,
// then gives way to the register menu, or shows the UTM connection frame.
class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget *parent = nullptr);
    ~TStartForm() override;   // stops the start thread and waits for it

    // Ends the start thread after its current step, waiting with the event
    // loop running.
    void StopStartThread();
    TStartSequence *Sequence() const { return m_sequence; }
    // The progress of a step: MessageLabel and StatusProgressBar.
    void ShowProgress(const QString &text, int value);
    // Step 18: the UTM connection frame in place of the progress.
    void ShowUTMFrame();
    // Told of each UTM frame the start form shows (the program gives it the
    // way on after a connection).
    std::function<void(TUTMConnectFrame &Frame)> UTMFrameCreated;

    // The start thread starts when the window is first shown (off only for
    // the render tool, which shows the window at a given step).
    bool AutoStart = true;

    QLabel *MessageLabel = nullptr;
    QProgressBar *StatusProgressBar = nullptr;
    QWidget *TopLayout = nullptr;
    QPushButton *CloseButton = nullptr;
    QPushButton *AboutButton = nullptr;
    QProgressBar *StartAniIndicator = nullptr;
    QLabel *LogoLabel = nullptr;
    TUTMConnectFrame *UTMConnectFrame = nullptr;
    THeaderFrame *HeaderFrame1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormShow();
    void CloseButtonClick();
    void AboutButtonClick();

    TStartSequence *m_sequence = nullptr;
    bool m_started = false;
};

extern TStartForm *StartForm;
