/*
 * Builds EGAIS namespace URIs from one shared base guarded by a read-write lock.
 */
#include "egais/bindings/egaisnamespace.h"

#include <QReadWriteLock>

namespace {

QReadWriteLock baseLock;

QString &baseValue()
{
    static QString value = QStringLiteral("http://fsrar.ru");
    return value;
}

QString schemaNamespace(const char *schema)
{
    return EgaisNamespace(QString::fromUtf8(schema));
}

}

constinit TXMLNamespaceFamily XMLFamilyEgais("EGAIS", &schemaNamespace);

QString EgaisNamespaceBase()
{
    QReadLocker lock(&baseLock);
    return baseValue();
}

void SetEgaisNamespaceBase(const QString &base)
{
    QString value = base;
    // Strips every trailing slash, so "base//" becomes "base" and the URI gets a single slash
    // before WEGAIS.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    {
        QWriteLocker lock(&baseLock);
        if (value == baseValue())
            return;
        baseValue() = value;
    }
    // Called after the write lock is released: the lock is not recursive, so reading the base
    // under it would deadlock.
    XMLFamilyEgais.Changed();
}

QString EgaisNamespace(const QString &schema)
{
    return EgaisNamespaceBase() + QStringLiteral("/WEGAIS/") + schema;
}
