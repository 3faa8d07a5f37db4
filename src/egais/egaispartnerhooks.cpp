/*
 * Keeps one process-wide maker behind a mutex and calls a copy of it outside the lock, so a maker
 * may itself install another.
 */
#include "egais/egaispartnerhooks.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex makerMutex;
TVeskadoDataModuleMaker maker;
} // namespace

void SetVeskadoDataModuleMaker(TVeskadoDataModuleMaker aMaker)
{
    QMutexLocker lock(&makerMutex);
    maker = std::move(aMaker);
}

std::unique_ptr<IVeskadoDataModule> CreateVeskadoDataModule()
{
    TVeskadoDataModuleMaker copy;
    {
        QMutexLocker lock(&makerMutex);
        copy = maker;
    }
    return copy ? copy() : nullptr;
}
