/*
 * Builds a settings page that sets nothing up beyond its object name.
 */
#include "sale/ui/exchangeoptionsframe.h"

TExchangeOptionsFrame::TExchangeOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("ExchangeOptionsFrame"));
}
