// The tests' stand-in UTM on 127.0.0.1, run by hand; see README.md.
#include "kit/httpstandinutm.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// Atomic because it is written in a signal handler and read by the loop in main(). The handler
// does nothing else, as little more is allowed there.
std::atomic<bool> stop{false};
void onSignal(int) { stop = true; }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in UTM on 127.0.0.1");
    parser.addHelpOption();
    parser.addOption({"port", "Port to listen on (0: any).", "port", "8080"});
    parser.addOption({"fsrarid", "FSRAR id on /diagnosis.", "id", "030000123456"});
    parser.addOption({"docs", "Folder whose <Name>[.anything].xml files wait in /opt/out.", "folder"});
    parser.addOption({"faults", "Rate of random faults, 0..1.", "rate", "0"});
    parser.addOption({"seed", "Seed of the faults (printed when not given).", "seed"});
    // Prints the help or an error and exits the process by itself, so the code below runs only
    // with options that parsed.
    parser.process(app);

    try {
        // Text that is not a number converts to 0, which asks for any port.
        kit::UTMStandIn utm(parser.value("fsrarid"), parser.value("port").toInt());
        if (parser.isSet("docs")) {
            const QDir folder(parser.value("docs"));
            // Sorting by name makes the documents go in, and get their ids, in the same order on
            // each run. A file that cannot be opened is passed over without a message.
            for (const QString &file : folder.entryList({"*.xml"}, QDir::Files, QDir::Name)) {
                QFile f(folder.filePath(file));
                // The document name is the part before the first dot: both Ticket.xml and
                // Ticket.second.xml are added as "Ticket", so a folder can hold several of one
                // kind.
                if (f.open(QIODevice::ReadOnly))
                    std::printf("outbox: %s -> id %s\n", qPrintable(file),
                                qPrintable(utm.addDocument(file.section('.', 0, 0), f.readAll())));
            }
        }
        const double rate = parser.value("faults").toDouble();
        if (rate > 0) {
            // The seed is printed below even when it was drawn at random, so a run's faults can be
            // requested again with --seed.
            const unsigned seed = parser.isSet("seed") ? parser.value("seed").toUInt() : QRandomGenerator::global()->generate();
            utm.setRandomFaults(rate, seed);
            std::printf("faults: rate %g, seed %u\n", rate, seed);
        }
        // The port comes from the running server, not from the option, so that 0 shows the one
        // really taken.
        std::printf("UTM stand-in on http://127.0.0.1:%d, FSRAR id %s\n", utm.port(), qPrintable(parser.value("fsrarid")));
        // Output to a pipe or file is buffered in full; without the flush a reader would wait for
        // the address.
        std::fflush(stdout);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        // Counts the records already printed. With 3 shown and 5 in the list, the next round
        // prints indexes 3 and 4; this relies on the list only growing at its end.
        int shown = 0;
        while (!stop) {
            // The flag is looked at once per round, so stopping can take about 200 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const QList<kit::HttpRecord> records = utm.http().requests();
            for (; shown < records.size(); ++shown) {
                const kit::HttpRecord &r = records[shown];
                // Only the first query pair is printed, and for a multipart request the size is
                // that of its first part. The temporary strings behind constData() live until the
                // whole printf call ends.
                std::printf("%s %s%s (%lld bytes)\n", r.method.constData(), r.path.constData(),
                            r.query.isEmpty() ? "" : ("?" + r.query[0].first + "=" + r.query[0].second).constData(),
                            qlonglong(r.parts.isEmpty() ? r.body.size() : r.parts[0].content.size()));
            }
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        // An exception ends the program with code 1, while a stop by signal leaves the loop and
        // returns 0.
        std::fprintf(stderr, "utm-standin: %s\n", e.what());
        return 1;
    }
    return 0;
}
