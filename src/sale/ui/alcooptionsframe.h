#pragma once

#include "core/ui/mybaseframe.h"

// Stand-in: an empty settings page until its subsystem brings the real one.
class TAlcoOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TAlcoOptionsFrame(QWidget *parent = nullptr);
    void LoadOptions() {}
    void SaveOptions() {}
};
