/*
 * Keeps the schema base address behind a read-write lock and builds namespace addresses from it. A
 * counter moves only when the stored text really changes.
 */
#include "core/xml/egaisnamespace.h"

#include <QReadWriteLock>
#include <atomic>

namespace {
QReadWriteLock baseLock;
QString &baseValue()
{
    static QString value = QStringLiteral("http://fsrar.ru");
    return value;
}
std::atomic<unsigned> generation{1};
}

QString EgaisNamespaceBase()
{
    QReadLocker lock(&baseLock);
    return baseValue();
}

void SetEgaisNamespaceBase(const QString &base)
{
    QWriteLocker lock(&baseLock);
    QString value = base;
    // EgaisNamespace adds its own slash. Trimming before the comparison also means that a base
    // differing only in trailing slashes leaves the counter alone.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    if (value != baseValue()) {
        baseValue() = value;
        ++generation;
    }
}

QString EgaisNamespace(const QString &schema)
{
    return EgaisNamespaceBase() + QStringLiteral("/WEGAIS/") + schema;
}

unsigned EgaisNamespaceGeneration()
{
    return generation.load();
}
