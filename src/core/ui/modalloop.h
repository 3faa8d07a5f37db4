#pragma once

class QWidget;

// Shows a window application-modal and returns when it is closed, hidden or
// destroyed; the event loop keeps running meanwhile.
void RunModal(QWidget *window);
