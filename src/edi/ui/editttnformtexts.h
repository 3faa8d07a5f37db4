#pragma once

// What the waybill screen's files share: value forms and small helpers.
#include "core/settings/options.h"
#include "edi/ui/edicolors.h"
#include "backoffice/restdocrow.h"
#include "backoffice/ui/stockwidgets.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <optional>

namespace editttn {


using ediui::Green;
using ediui::Red;
inline const QString Tag = QStringLiteral("EDITTNForm");

// A number with at most `decimals` places and no trailing zeros ("0.##").
inline QString num(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

inline QString rub(Currency v) { return num(v.toDouble(), 2) + QStringLiteral(" руб."); }

inline QString longDate(const QDateTime &d)
{
    return QLocale(QLocale::Russian).toString(d.date(), QStringLiteral("dd-MMMM-yyyy"));
}

inline std::optional<double> parseNumber(QString text)
{
    text = text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

inline QString goodsName(const TRestDocRow &row)
{
    return row.Product.FullName.isEmpty() ? row.Product.ShortName : row.Product.FullName;
}

inline QString colored(const QString &text, QRgb argb)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(ediui::Readable(argb).name(), text.toHtmlEscaped());
}

inline QWidget *group(const QString &title, QVBoxLayout *&inner, QWidget *parent)
{
    auto *g = new QWidget(parent);
    inner = new QVBoxLayout(g);
    inner->setContentsMargins(0, 4, 0, 4);
    inner->addWidget(stockui::label(title, g, TTextRole::Title));
    return g;
}

// Only a PDF goes to the viewer: the file's name and type come from the server.
inline bool isPdf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}


} // namespace editttn
