#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a child widget covering its parent's whole client area while the
// parent resizes, and on top of its siblings.
class TParentCover : public QObject {
    Q_OBJECT
public:
    explicit TParentCover(QWidget *child);

    // Places the child over its (new) parent.
    void Cover();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_watched;
};
