#pragma once

#include "report/reportdatamodule.h"
#include "report/reportexport.h"
#include "core/settings/options.h"
#include "kit/files.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace reporttest {

inline QString resources()
{
    return QStringLiteral(MIRVALT_SOURCE_DIR "/resources/");
}

// Runs a tool of poppler, zbar or zxing and gives its standard output.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The text of one column of the pages (millimetres from the page's left
// edge), as pdftotext reads it: what is drawn outside the column, or outside
// the page, is not in it.
inline QString pdfTextIn(const QString &pdf, double leftMm, double widthMm, double pageHeightMm = 297)
{
    auto pt = [](double mm) { return QString::number(qRound(mm * 72 / 25.4)); };
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-x"), pt(leftMm), QStringLiteral("-y"),
                                             QStringLiteral("0"), QStringLiteral("-W"), pt(widthMm), QStringLiteral("-H"),
                                             pt(pageHeightMm), pdf, QStringLiteral("-")});
}

// The text with every blank and line break taken out: a wrapped value reads
// as one.
inline QString squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// The codes zbar reads on every page, one "TYPE:text" a line.
inline QStringList zbarCodes(const QString &pdf, const QString &folder)
{
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                     folder + QStringLiteral("/page")});
    QStringList pages;
    for (const QString &f : QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages << folder + '/' + f;
    QStringList args{QStringLiteral("--quiet")};
    args += pages;
    return run(QStringLiteral("zbarimg"), args).split('\n', Qt::SkipEmptyParts);
}

// PDF417 and DataMatrix, which zbar does not read.
inline QString zxingText(const QString &png)
{
    const QString out = run(QStringLiteral("ZXingReader"), {png});
    for (const QString &line : out.split('\n'))
        if (line.startsWith(QLatin1String("Text:")))
            return line.mid(5).trimmed().remove(QRegularExpression(QStringLiteral("^\"|\"$")));
    return {};
}

inline QString savePdf(TReportDataModule &m, const QString &file)
{
    EXPECT_TRUE(m.Export(TReportExport::PDF, file, false));
    return file;
}

} // namespace reporttest
