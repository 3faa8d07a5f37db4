#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>

class QKeyEvent;
class QWidget;

// Tells a keyboard scanner's code from typing, wherever the keyboard is
// inside a screen. A scanner in keyboard mode types its code far faster than
// a hand and ends it with Enter:
// - in a field that takes typing (a search box) the keys go in as usual; a
//   fast run of at least MinLength characters ended by Enter is taken back
//   out (the field has its text from before the run again) and handed over,
//   while a word typed by hand stays, and its Enter is the field's; a pause
//   after a hand's keys starts a new run, one inside a scanner's run (a
//   busy machine's) does not;
// - anywhere else (a list, whose type-ahead would eat a code, a button) the
//   printable keys are the code's alone and Enter hands them over however
//   fast they came.
// A dialog over the screen takes its keys itself. The times are the key
// events' own (the window system's), so a burst that a busy program takes
// late from its queue is still fast.
class TScanBurst : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &code)>;
    // The keys that reach root or a control inside it while root is shown.
    TScanBurst(QWidget *root, Handler onCode);

    static constexpr int MinLength = 6;          // EAN-8 and every mark are longer
    static constexpr qint64 MeanGapMs = 50;      // no hand types 20 keys a second
    static constexpr qint64 MaxGapMs = 250;      // a longer pause starts a new run (after a hand's keys)
    static constexpr qint64 HeldKeyGapMs = 10;   // a held key repeats slower

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QWidget *target, QKeyEvent *event);
    // At least MinLength keys, their gaps (pauses left out) MeanGapMs or less on average.
    bool scannerRun() const;
    // The gaps so far (one at least) are a scanner's.
    bool fastSoFar() const;
    void restoreField() const;
    void reset();

    QPointer<QWidget> m_root;
    Handler m_onCode;
    // A key is looked at where it arrives first, not again on its way up to
    // the parents that the control leaves it to.
    const void *m_event = nullptr;
    QPointer<QWidget> m_eventAt;

    QString m_text;
    bool m_inField = false;
    QPointer<QWidget> m_field;
    QString m_fieldBefore;
    int m_cursorBefore = 0;
    qint64 m_last = 0;
    qint64 m_fastSum = 0, m_fastGaps = 0;   // the gaps within the run that were no pause
};
