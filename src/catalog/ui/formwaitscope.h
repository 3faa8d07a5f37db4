#pragma once

#include "core/ui/waitframe.h"

#include <QString>

class QWidget;

// The wait overlay over a form for one block; removed whatever happens on the way.
struct TFormWaitScope {
    TFormWaitScope(const QString &text, QWidget *form) { ShowWaitDialog(text, true, form); }
    ~TFormWaitScope() { CloseWaitDialog(); }
    TFormWaitScope(const TFormWaitScope &) = delete;
    TFormWaitScope &operator=(const TFormWaitScope &) = delete;
};
