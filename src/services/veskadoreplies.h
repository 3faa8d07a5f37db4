#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

// The readers of the chain back office's replies: text in, plain values out.
// A reply of the wrong JSON kind or with a value that does not read raises
// std::runtime_error with the Russian text; nothing is written by a reader.
class TVeskadoReplies {
public:
    using json = nlohmann::ordered_json;

    static json Parse(const QString &aReply, bool aWantArray);
    // A string as it is, null as empty, anything else as its JSON text.
    static QString Text(const json &aValue);

    // A sale-hours time ("10:00", "9:30:00").
    static QTime ReadTime(const QString &aText);

    struct TBan {
        QString pattern;
        QDateTime from, to;
    };
    // The bans of the ban file that match the shop; none when an exception
    // pattern matches it (aExcepted).
    static std::vector<TBan> ReadBans(const json &aFile, const QString &aINN, const QString &aKPP, bool &aExcepted);

    struct TPrintTask {
        QString id;
        QString name;
        double quantity = 0;
        Currency price;
    };
    static TPrintTask ReadPrintTask(const json &aTask);

    struct TFormBMarks {
        bool answered = false;   // an object came: "Marks" null or a list
        bool marksNull = false;
        QString alcCode;
        QStringList marks;       // not blank, each once, in order
    };
    static TFormBMarks ReadFormBMarks(const QString &aReply);

    // An INN-KPP pattern ("77*-*") against the shop's INN and KPP.
    static bool MatchInnKpp(const QString &aPattern, const QString &aINN, const QString &aKPP);
};
