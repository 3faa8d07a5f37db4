#pragma once

#include "core/ui/mybaseframe.h"

#include <QChar>

class TCheckRow;
class TKassaForm;

// The base of every frame the sale screen hosts: the screen drives a frame
// only through these operations, and a frame reaches the sale only through
// the screen.
class TKassaFormBaseFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    TKassaFormBaseFrame(TKassaForm &form, QWidget *parent);

    // A key for the frame; the frame may change Key and KeyChar for the caller.
    virtual void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift);
    virtual void ShowInformMessage(const QString &Text);
    virtual void Show();
    // A button behaves exactly like its hot key.
    void Click(int Key, QChar KeyChar);

protected:
    TKassaForm &KassaForm;
};

// The base of the two check views.
class TKassaFormFaceBaseFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    using TKassaFormBaseFrame::TKassaFormBaseFrame;

    virtual void SetButtons() {}
    virtual void ShowCheckInfo() {}
    virtual void ReloadCheckRows(TCheckRow *) {}
    virtual void ReloadCheckRow(TCheckRow *) {}
    virtual void AddRow(TCheckRow *) {}
};
