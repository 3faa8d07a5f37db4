#pragma once

#include "core/ui/mybaseframe.h"

// The interface settings page (an empty page until the page itself comes).
class TInterfaceOptionsFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TInterfaceOptionsFrame(QWidget *parent = nullptr);
    void LoadOptions();
    void SaveOptions();
};
