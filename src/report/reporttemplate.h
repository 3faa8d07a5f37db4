#pragma once

#include "report/reportexpression.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

// A report template of the ".mvr" format (described in resources/REPORTS/README.md):
// page set-up, variables, named queries and bands of objects, in millimetres.
struct TReportObject {
    enum Kind { Text, Line, Barcode, Picture } kind = Text;
    QRectF rect;                  // Line: from topLeft to bottomRight
    TReportTextTemplate content;  // Text, Barcode; Picture: the file name
    QString pictureFile;
    // Text
    QString fontFamily;
    double fontSize = 0;          // 0: the report's
    bool bold = false, italic = false, underline = false, wrap = false, frame = false;
    // Wraps, and the band grows to take every line (a long name never cut).
    bool stretch = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    int decimals = -1;
    QColor color = Qt::black;
    // Line, frame
    double lineWidth = 0.2;
    // Barcode: "EAN13", "CODE128", "PDF417", "DATAMATRIX", "QR"
    QString barcodeType;
    bool barcodeText = true;      // digits under a linear code
};

struct TReportBand {
    enum Type { Title, PageHeader, GroupHeader, Data, GroupFooter, Summary, PageFooter } type = Data;
    QString dataSet;              // Data, GroupHeader, GroupFooter
    double height = 0;
    int columns = 1;              // Data: labels side by side
    double columnGap = 0;
    bool newPageAfter = false;    // Data: one record per page (labels)
    TReportExpression condition;  // GroupHeader
    std::vector<TReportObject> objects;
};

struct TReportQuery {
    QString name;
    QString sql;
};

struct TReportVariableDef {
    QString category;
    QString name;
    QString value;                // an expression
};

class TReportTemplate {
public:
    // Raises with a Russian message and the line number on a malformed text.
    static TReportTemplate parse(const QString &text);

    QString name;
    double pageWidth = 210, pageHeight = 297;   // mm
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    std::vector<TReportVariableDef> variables;
    std::vector<TReportQuery> queries;
    std::vector<TReportBand> bands;

    const TReportBand *band(TReportBand::Type type) const;
    static QString bandTypeName(TReportBand::Type type);
};
