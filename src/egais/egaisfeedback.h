#pragma once

#include <QString>

class TEGAIS;
class TEGAISRests;

// What the EGAIS exchange asks of the screen it runs for: the wait overlay and
// an OK/Cancel question. Screens implement it; tests script it.
class IEGAISFeedback {
public:
    virtual ~IEGAISFeedback() = default;
    virtual void ShowWaitDialog(const QString &text) = 0;
    virtual void CloseWaitDialog() = 0;
    // True for OK.
    virtual bool AskOkCancel(const QString &text) = 0;
    // The stock-document editor over a prepared document (no choice of type,
    // rows shown), modal; True when the user sent or saved it there. A screen
    // without the editor refuses.
    virtual bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests &aDoc)
    {
        (void)aEGAIS;
        (void)aDoc;
        return false;
    }
};
