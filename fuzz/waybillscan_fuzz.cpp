// Scanned text on the pages of a waybill under check: whatever arrives, a row
// never holds more checked marks than it lists or its quantity allows, a
// refusal stores nothing, and with marks deciding the real quantity is the
// number of checked marks.
#include "core/datetimeutils.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/workplace/ttnmarkcheck.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

// Builds a 68-character mark: 7 fixed, the 12 of key12, 8 fixed, the serial padded to 10 digits,
// then 31 of 'B'. Marks with one key differ only in the serial, so 1 gives "0000000001".
QString mark(const QString &key12, int serial)
{
    return QStringLiteral("12AAAAA") + key12 + QStringLiteral("AAAA1123") + QString::number(serial).rightJustified(10, '0') +
           QString(31, 'B');
}

struct State {
    int argc = 1;
    char name[20] = "fuzz_waybillscan";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;

    State()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("fuzz key"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        Options->SetNeedCheckTTNNewMarks(true);
    }
};

} // namespace

// The waybill is built anew for each input, while the settings in State last for the process;
// within one input the scans act on the same two rows one after another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static State s;
    TEGAISTTN ttn;
    const QString key = QStringLiteral("000000000AAA");
    for (int r = 0; r < 2; ++r) {
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = QString::number(r + 1);
        // Both rows get the same alcohol code, so the code alone cannot tell which row a scanned
        // mark belongs to.
        row->Product.AlcCod = AlcCodeFromMark(mark(key, 0), nullptr);
        row->Product.ProductVCode = QStringLiteral("200");
        row->Quantity = 2;
        // Row 0 lists its two marks beforehand; row 1 starts without marks and has room for two.
        if (r == 0) {
            row->AddMark(mark(key, 1), false, DateTimeUtils::zeroDateTime(), QStringLiteral("BOX"));
            row->AddMark(mark(key, 2), false, DateTimeUtils::zeroDateTime(), QStringLiteral("BOX"));
            row->WithMarks = true;
        }
        ttn.Rows.push_back(std::move(row));
    }
    int saves = 0;
    // An exception from AlcCodeFromMark becomes an empty code, so text that is no mark does not
    // break off the scan.
    TTTNMarkCheck check([&](TEGAISRow &) { ++saves; }, [](const QString &m) {
        try {
            return AlcCodeFromMark(m, nullptr);
        } catch (const std::exception &) {
            return QString();
        }
    });
    check.SetTTN(&ttn);
    const TTTNPage pages[] = {TTTNPage::Rows, TTTNPage::Row, TTTNPage::Marks, TTTNPage::Main};
    // Each line is one scan; its first byte picks the page and the open row.
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        // Bit 0 picks the row, bits 1 and 2 the page, bit 3 a deletion after the scan. 'J' (0x4A)
        // opens row 0 on the Row page, then deletes mark 74 % 2 = 0. The unsigned cast keeps that
        // index from going negative for bytes above 0x7F.
        const unsigned char head = static_cast<unsigned char>(line[0]);
        TEGAISRow *open = ttn.Rows[head & 1].get();
        const int before = saves;
        const TTTNScanResult r = check.onReceiveData(QString::fromUtf8(line.mid(1)), pages[(head >> 1) % 4], open);
        if (r.IsError)
            FUZZ_CHECK(saves == before, "a refusal stores nothing");
        // Both rows are checked after every scan, since a scan may change a row other than the
        // open one.
        for (const auto &row : ttn.Rows) {
            FUZZ_CHECK(row->CheckedMarks() <= int(row->Marks().size()), "checked marks within the row's marks");
            if (!row->WithMarks)
                FUZZ_CHECK(row->Marks().size() <= size_t(row->Quantity), "no more scanned marks than bottles");
            else
                FUZZ_CHECK(row->Marks().size() == 2, "a listed row keeps its marks");
            // A RealQuantity of -1 is left out of the comparison.
            if (TTTNMarkCheck::MarksDecideQuantity(*row) && row->RealQuantity > -1)
                FUZZ_CHECK(row->RealQuantity == row->CheckedMarks(), "marks decide the real quantity");
        }
        // The test for marks also prevents a remainder by zero. The deletion comes after the
        // checks, so the next scan's checks judge its effect.
        if ((head & 8) && !open->Marks().empty())
            check.DeleteMark(*open, head % int(open->Marks().size()));
    }
    return 0;
}
