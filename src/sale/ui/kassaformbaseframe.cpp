/*
 * Supplies empty default handlers and sends Click through the virtual FrameKeyDown without
 * modifiers.
 */
#include "sale/ui/kassaformbaseframe.h"

TKassaFormBaseFrame::TKassaFormBaseFrame(TKassaForm &form, QWidget *parent) : TMyBaseFrame(parent), KassaForm(form) {}

void TKassaFormBaseFrame::FrameKeyDown(int &, QChar &, Qt::KeyboardModifiers) {}
void TKassaFormBaseFrame::ShowInformMessage(const QString &) {}
void TKassaFormBaseFrame::Show() {}

// Key and KeyChar are copies, so the frame's changes to them end here.
void TKassaFormBaseFrame::Click(int Key, QChar KeyChar)
{
    FrameKeyDown(Key, KeyChar, Qt::NoModifier);
}
