/*
 * Checks produced bytes against stored files and with the external tools xmllint and iconv. Both
 * tool checks go through runTool, which feeds the bytes to the tool's standard input and hands
 * back its standard output, with a failure described in a string. Failures of the golden check and
 * of iconv go straight to GoogleTest, while xmllint's complaint is returned for the test to judge.
 */
#include "kit/xmlgolden.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <cstdlib>

namespace kit {

namespace {

QByteArray runTool(const QString &program, const QStringList &args, const QByteArray &input, QString *errors)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        if (errors)
            *errors = program + QStringLiteral(" не запускается");
        return QByteArray();
    }
    process.write(input);
    // Closing the channel gives the tool its end of input; without it a tool that reads to the end
    // would wait on.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (errors && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        *errors = QString::fromUtf8(process.readAllStandardError()) + QStringLiteral(" (код %1)").arg(process.exitCode());
    return process.readAllStandardOutput();
}

}

void ExpectGolden(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = QStringLiteral(MIRVALT_SOURCE_DIR "/") + relativePath;
    const char *update = getenv("MIRVALT_UPDATE_GOLDEN");
    // In update mode the file is written and nothing is compared, so a difference in the bytes
    // does not fail the test.
    if (update && QByteArray(update) == "1") {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(bytes);
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no golden file " << path.toStdString();
    const QByteArray expected = in.readAll();
    EXPECT_EQ(expected.toStdString(), bytes.toStdString()) << "golden file " << relativePath.toStdString();
}

QString XmllintErrors(const QByteArray &bytes)
{
    QString errors;
    runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("-")},
            bytes, &errors);
    return errors;
}

QByteArray IconvToUtf8(const QByteArray &bytes, const QString &from)
{
    QString errors;
    const QByteArray out = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), from, QStringLiteral("-t"), QStringLiteral("UTF-8")},
                                   bytes, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    return out;
}

}
