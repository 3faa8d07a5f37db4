/*
 * Builds a settings page that has nothing of its own but an object name.
 */
#include "sale/ui/alcooptionsframe.h"

TAlcoOptionsFrame::TAlcoOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("AlcoOptionsFrame"));
}
