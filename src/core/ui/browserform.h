#pragma once

#include <QWidget>

class QKeyEvent;
class TBrowserFrame;

// The window that hosts the browser frame when no parent is given. Closed by
// Esc or back, freed on close.
class TBrowserForm : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserForm(QWidget *parent = nullptr);

    TBrowserFrame *Frame() const { return m_frame; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TBrowserFrame *m_frame;
};
