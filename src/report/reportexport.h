#pragma once

#include "report/reportengine.h"

#include <QByteArray>
#include <QString>

// The exports of a prepared report. Text exports read the page as a person
// does: objects in rows by their top edge, columns by their left edge.
class TReportExport {
public:
    enum Format { PDF, CSV, HTML, Text, RTF };

    // Fonts embedded, creator "МИРВАЛТ".
    static QByteArray ToPDF(const TPreparedReport &report);
    // ';' between cells; a cell is quoted only when it must be.
    static QString ToCSV(const TPreparedReport &report);
    // Pictures and barcodes as PNG inside the page.
    static QString ToHTML(const TPreparedReport &report);
    // Columns aligned by blanks; columns empty on every row left out.
    static QString ToText(const TPreparedReport &report);
    static QByteArray ToRTF(const TPreparedReport &report);

    // Asks before replacing an existing file (through the user-interaction
    // port) and writes atomically. False when the user declined; raises with
    // a Russian message when the file cannot be written.
    static bool SaveToFile(const TPreparedReport &report, Format format, const QString &fileName,
                           bool askOverwrite = true);
    static QString Extension(Format format);
};
