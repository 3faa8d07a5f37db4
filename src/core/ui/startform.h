#pragma once

#include <QWidget>

// The first window of the program. For now it only creates the process-wide
// locks and shows itself; the start sequence grows here.
class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget *parent = nullptr);
    ~TStartForm() override;
};

extern TStartForm *StartForm;
