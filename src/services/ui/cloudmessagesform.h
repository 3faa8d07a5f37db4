#pragma once

#include "core/ui/baseform.h"

// The messages of the cloud back office; a titled window until the cloud
// sync brings its list.
class TCloudMessagesForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCloudMessagesForm(QWidget *parent = nullptr);
};
