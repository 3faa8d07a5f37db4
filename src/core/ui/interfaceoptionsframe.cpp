/*
 * Gives the page its object name; loading and saving the options do nothing.
 */
#include "core/ui/interfaceoptionsframe.h"

TInterfaceOptionsFrame::TInterfaceOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("InterfaceOptionsFrame"));
}

void TInterfaceOptionsFrame::LoadOptions() {}

void TInterfaceOptionsFrame::SaveOptions() {}
