#pragma once

#include <QWidget>

// The base of the frames the screens embed; Init is called once the frame is
// placed.
class TMyBaseFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Init() {}
};
