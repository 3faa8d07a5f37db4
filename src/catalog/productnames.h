#pragma once

#include <QString>
#include <QStringList>

// Display names of the tax systems (SNO -1..5) and of the marked types.
QString SNODisplayName(int SNO);
// List index = SNO + 1.
void FillSNOList(QStringList &List);
// List index = TMarkedTypes ordinal.
void FillMarkedTypeList(QStringList &List);
