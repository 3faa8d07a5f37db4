#pragma once

#include "core/ui/mybaseframe.h"

// Stand-in: an empty settings page until its subsystem brings the real one.
class TExchangeOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TExchangeOptionsFrame(QWidget *parent = nullptr);
    int ExchangeNumber = 0;
    void LoadOptions() {}
    void SaveOptions() {}
};
