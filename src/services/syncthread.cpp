#include "services/syncthread.h"

TSyncThread::TSyncThread(bool createSuspended, bool deleteOperation) : m_deleteOperation(deleteOperation)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended)
        Start();
}

void TSyncThread::Start()
{
    start();
}
