/*
 * Lists the operators' names by ordinal, emptying the list first.
 */
#include "edi/edidocs.h"

void FillEDIOperatorList(QStringList &aList)
{
    aList.clear();
    for (int i = 0; i < EDIOperatorCount; ++i)
        aList << TEDIOperatorName(TEDIOperator(i));
}
