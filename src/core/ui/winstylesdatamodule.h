#pragma once

#include <QObject>

// Styles of the windows (light and dark). Filled by the GUI foundation.
class TWinStylesDataModule : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

extern TWinStylesDataModule *WinStylesDataModule;
