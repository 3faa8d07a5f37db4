#pragma once

#include "core/ui/dialogtypes.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The message bar inside a form: a text (red for an error), an optional
// progress bar, "Готово" and "Закрыть".
class TMessageFrame : public QWidget {
    Q_OBJECT
public:
    explicit TMessageFrame(QWidget *parent = nullptr);

    // Shows the bar; a progress of 0 leaves the bar's progress as it was.
    void ShowMessageText(const QString &text, bool isError, double progress);

    QProgressBar *UpdateProgressBar = nullptr;
    QPushButton *MessageCloseButton = nullptr;
    QLabel *MessageLabel = nullptr;
    QPushButton *ActionButton = nullptr;

    TNotifyEvent onButtonClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ActionButtonClick();
    void MessageCloseButtonClick();
};
