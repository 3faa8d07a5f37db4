/*
 * Creates a uniquely named database over a short-lived maintenance connection and drops it the
 * same way on destruction. def() reuses the server definition with the new database name and turns
 * createFunctions on, which maintenance() leaves off.
 */
#include "kit/pgtestdatabase.h"

#include "core/db/connection.h"
#include "core/db/sqltext.h"
#include "kit/pgserver.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <exception>

namespace kit {

namespace {
QAtomicInt counter;
}

PgTestDatabase::PgTestDatabase() : m_server(PgServer::maintenance())
{
    // The process id separates concurrent runs and the counter separates objects within one; the
    // random part is masked to 24 bits to fit six hex digits, as in mvtest_4120_0_00a3f1.
    m_name = QStringLiteral("mvtest_%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1))
                 .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
    db::Connection server(m_server);
    server.execScript(QStringLiteral("create database %1 template template0 encoding 'UTF8'")
                          .arg(db::quoteIdentifier(m_name, db::Dialect::PostgreSQL)));
}

PgTestDatabase::~PgTestDatabase()
{
    // An exception must not leave a destructor, so a failed drop is only reported on stderr.
    try {
        db::Connection server(m_server);
        server.execScript(QStringLiteral("drop database if exists %1 with (force)")
                              .arg(db::quoteIdentifier(m_name, db::Dialect::PostgreSQL)));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Не удалось удалить тестовую базу %s: %s\n", m_name.toUtf8().constData(), e.what());
    }
}

db::ConnectionDef PgTestDatabase::def() const
{
    db::ConnectionDef def = m_server.withDatabase(m_name);
    def.createFunctions = true;
    return def;
}

} // namespace kit
