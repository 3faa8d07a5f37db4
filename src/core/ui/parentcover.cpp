/*
 * Fits a child widget to its parent and raises it, then follows the parent's resizes through an
 * event filter. Cover must be called again after the child changes parent.
 */
#include "core/ui/parentcover.h"

#include <QEvent>
#include <QWidget>

TParentCover::TParentCover(QWidget *child) : QObject(child), m_child(child)
{
    Cover();
}

void TParentCover::Cover()
{
    if (!m_child)
        return;
    QWidget *parent = m_child->parentWidget();
    if (m_watched != parent) {
        // Without this the former parent's events would still arrive here.
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = parent;
        if (parent)
            parent->installEventFilter(this);
    }
    if (parent) {
        m_child->setGeometry(parent->rect());
        m_child->raise();
    }
}

bool TParentCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && m_child && event->type() == QEvent::Resize)
        m_child->setGeometry(m_watched->rect());
    return QObject::eventFilter(watched, event);
}
