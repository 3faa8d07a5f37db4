// Marks imported from a CSV file: any bytes as the file. Each stored mark is
// the first field of one of its lines, no mark is stored twice, and a mark
// stored before stays as it was.
#include "core/db/connectiondef.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/dbegaistables.h"
#include "fuzzkit.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

// Writes the input to a file, loads it into a Marks table that persists between runs, and checks
// the rows against the lines of the input. The table is reset to one known row before each load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    // The module is built on the first run and kept open for the whole process; only the Marks
    // table is created in it.
    static TDBEGAISDataModule *egais = [] {
        auto *m = new TDBEGAISDataModule;
        m->Database.open(db::ConnectionDef::sqlite(QDir(dir.path()).filePath("EgaisDB.db")));
        for (const db::TableDef *t : EGAISTables())
            if (QLatin1String(t->name()) == QLatin1String("Marks"))
                t->create(m->Database, false);
        return m;
    }();
    egais->Database.exec(QStringLiteral("delete from Marks"));
    // If the input has a line KEPT;NEW, a load that overwrote this row would show as a changed
    // AlcCod.
    egais->Database.exec(QStringLiteral("insert into Marks(Mark, AlcCod, Status) values('KEPT', 'OLD', 1)"));
    const QString file = QDir(dir.path()).filePath("marks.csv");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closing flushes the buffered bytes, so the loader sees the whole file.
    out.close();
    egais->LoadMarksFromCSV(file);

    QSet<QString> firstFields;
    // Trimming comes before the split: "A1;55\r" yields A1, and a blank line yields an empty
    // field.
    for (const QString &line : QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n'))
        firstFields.insert(line.trimmed().split(u';').value(0));
    QSet<QString> seen;
    db::Query q(egais->Database, QStringLiteral("select Mark, AlcCod, Status from Marks"));
    while (q.next()) {
        const QString mark = q[0].toString();
        FUZZ_CHECK(!seen.contains(mark), "a mark stored twice");
        seen.insert(mark);
        if (mark == QLatin1String("KEPT"))
            FUZZ_CHECK(q[1].toString() == QLatin1String("OLD") && q[2].toInt() == 1, "a stored mark changed");
        else
            FUZZ_CHECK(firstFields.contains(mark), "a stored mark no line began with");
    }
    FUZZ_CHECK(seen.contains(QStringLiteral("KEPT")), "a stored mark went away");
    return 0;
}
