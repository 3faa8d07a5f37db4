// The requests for unreadable excise marks: the archive, the mark type
// choice, the entry with a refused scan and a found mark as PDF417.
#include "screenregistry.h"

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "egais/egaisdocs.h"
#include "sale/saleports.h"
#include "sale/ui/querymarksform.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>

namespace {

// One value used in three places: stored request 41, the reply of GetNewMarkOnNumber and the
// result screen.
const char *const FoundMark = "22N00001234567890123456789012345678901234567890123456789012345QWERTY1";

// Repeated rounds let events posted by earlier handlers, and widgets queued for deletion, be dealt
// with before the picture is taken.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Stored requests of a UTM in a database of the tool's own.
class ScreenMarkQueries : public ISaleMarkQueries {
public:
    // Drops and recreates the table, so a database file left from an earlier run gives the same
    // three rows and no duplicates.
    explicit ScreenMarkQueries(const QString &dataDir)
        : m_db(db::ConnectionDef::sqlite(QDir(dataDir).filePath(QStringLiteral("QueryMarksScreens.db"))))
    {
        m_db.execScript(QStringLiteral(
            "drop table if exists QueryBarcodes;"
            "create table QueryBarcodes(Cod integer primary key, FSRARID text, DocNum text, DocDate timestamp, "
            "MarkType text, Rank text, Number text, ReplyId text, Result text, Barcode text);"));
        // The rows cover three outcomes: a mark was found, a refusal text came back, and both
        // fields are empty, with no answer yet. The minutes are counted back from 15:00, so the
        // requests fall at 15:00, 14:20 and 13:25.
        struct Row {
            const char *num, *type, *rank, *number, *result, *barcode;
            int minutes;
        } rows[] = {
            {"41", "101", "ABC", "123456789", "", FoundMark, 0},
            {"40", "202", "XYZ", "12345678", "Марка не найдена в ЕГАИС", "", 40},
            {"39", "103", "BBB", "000012345", "", "", 95},
        };
        const QDateTime day(QDate(2024, 5, 6), QTime(15, 0));
        for (const Row &r : rows) {
            // The FSRARID written here is the same value that FSRARID() returns; change the two
            // together.
            db::Query q(m_db, QStringLiteral("insert into QueryBarcodes(FSRARID, DocNum, DocDate, MarkType, Rank, Number, "
                                             "Result, Barcode) values('030000123456', :N, :D, :T, :R, :Num, :Res, :B)"));
            q.bind("N", QString::fromLatin1(r.num)).bind("D", day.addSecs(-60 * r.minutes));
            q.bind("T", QString::fromLatin1(r.type)).bind("R", QString::fromLatin1(r.rank));
            // The result text is Cyrillic and has to be read as UTF-8; the other columns hold
            // plain ASCII, for which Latin-1 is enough.
            q.bind("Num", QString::fromLatin1(r.number)).bind("Res", QString::fromUtf8(r.result));
            q.bind("B", QString::fromLatin1(r.barcode));
            q.exec();
        }
    }
    bool UTMOffline() override { return false; }
    QString FSRARID() override { return QStringLiteral("030000123456"); }
    // Reports failure without sending anything, so a request made from the form adds no row.
    // LoadQueryBarcode likewise leaves its argument untouched.
    bool queryBarcode(const QString &, const QString &, const QString &) override { return false; }
    QString LastErrorMessage() override { return {}; }
    void LoadQueryBarcode(TEGAISQueryBarcode &, int) override {}
    QString GetNewMarkOnNumber(const QString &) override { return QString::fromLatin1(FoundMark); }
    db::Query GetQueryBarcodesQuery() override
    {
        // Newest first, with Cod breaking ties between equal dates, so the rows come out as 41,
        // 40, 39. The query runs on m_db, which therefore has to outlive it.
        return db::Query(m_db, QStringLiteral("select * from QueryBarcodes order by DocDate desc, Cod desc"));
    }

private:
    db::Connection m_db;
};

// Opens the form on the archive, the starting point of all four screens. The form is given the
// port by reference, so the port must outlive it; the lambdas hold it through a shared_ptr.
TQueryMarksForm *queryMarks(ScreenMarkQueries &port, QSize size)
{
    Options->SetRealPath(QStringLiteral(MIRVALT_RESOURCES_DIR "/"));
    auto *form = new TQueryMarksForm(nullptr, port);
    form->resize(size);
    form->show();
    settle();
    return form;
}

} // namespace

MIRVALT_SCREENS(querymarks)
{
    auto port = std::make_shared<ScreenMarkQueries>(ctx.dataDir);
    add(QStringLiteral("querymarks_list"), [port](QSize s) { return queryMarks(*port, s); });
    add(QStringLiteral("querymarks_type"), [port](QSize s) {
        TQueryMarksForm *form = queryMarks(*port, s);
        form->AddMarkButtonClick();
        // The page is selected directly after the add button's handler, so the picture does not
        // depend on which page that handler opens.
        form->MainTabControl->setCurrentWidget(form->SelectMarkTypeTabItem);
        settle();
        return form;
    });
    add(QStringLiteral("querymarks_entry"), [port](QSize s) {
        TQueryMarksForm *form = queryMarks(*port, s);
        form->AddMarkButtonClick();
        // Has the type and letters of stored request 41 but four digits where that one has nine,
        // which gives the entry page a scan to refuse.
        form->onReceiveData(QStringLiteral("101-ABC1234"));
        settle();
        return form;
    });
    add(QStringLiteral("querymarks_result"), [port](QSize s) {
        TQueryMarksForm *form = queryMarks(*port, s);
        // The found mark is put into the form's request by hand, because queryBarcode returns
        // false here and no reply would arrive. Both fields are set before ShowResult so that it
        // draws from them.
        form->QueryBarcode->Barcode = QString::fromLatin1(FoundMark);
        form->inQueryMark = true;
        form->ShowResult();
        settle();
        return form;
    });
    return port;
}
