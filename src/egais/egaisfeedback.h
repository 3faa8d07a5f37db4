#pragma once

#include <QString>

// What the EGAIS exchange asks of the screen it runs for: the wait overlay and
// an OK/Cancel question. Screens implement it; tests script it.
class IEGAISFeedback {
public:
    virtual ~IEGAISFeedback() = default;
    virtual void ShowWaitDialog(const QString &text) = 0;
    virtual void CloseWaitDialog() = 0;
    // True for OK.
    virtual bool AskOkCancel(const QString &text) = 0;
};
