#pragma once

#include "catalog/frserial.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class AtomicFile;
class TCheck;
class TCheckRow;
class TExchangeDataModule;
class Currency;

// The skeleton shared by the three sales file writers: reads the done
// checks of one shift, keeps or drops the file's lines, adds the header and
// the product description lines, and saves the file whole at the end (a
// writer that fails leaves the file as it was). A format writes only its
// records. No progress is reported: one shift is written in one call.
// A range of shifts streams shift by shift into one file (Append).
class TSalesFileWriter {
public:
    explicit TSalesFileWriter(TExchangeDataModule &aExchange);
    virtual ~TSalesFileWriter() = default;

    // Raises on any database, conversion or file error; the file is then
    // not touched.
    void Run(const TFRSerial &FRSerial, int Num, bool RewriteFile, bool Operative, const QString &FileName);
    // One shift of a range streamed into the file being written, as Run
    // would leave it: the first rewrites (mark, header), the others append.
    void Append(AtomicFile &Out, const TFRSerial &FRSerial, int Num, bool First);

    // "0.00", "0.000", "DD.MM.YYYY", "HH:MM:SS".
    static QString Money(const Currency &value);
    static QString Qty(double value);
    static QString Date(const QDateTime &value);
    static QString Time(const QDateTime &value);

protected:
    virtual bool keepsLines(bool RewriteFile, bool Operative) const = 0;
    // The header block, given whether lines of the file were kept.
    virtual bool addsHeader(bool Operative, bool keptLines) const = 0;
    virtual void openSession(const TCheck &) {}
    // The close-shift record for the moment given.
    virtual void closeSession(const QDateTime &when) = 0;
    virtual void document(TCheck &check) = 0;

    // The product description line before a row's record, when the channel
    // asks for one.
    void describe(TCheckRow &row);
    // One record line; counts it.
    void record(const QStringList &fields);
    // The shift's lines after the file's kept lines, if any.
    void writeShift(const TFRSerial &FRSerial, int Num, bool Operative, bool keptLines);
    // Lines as the file holds them: UTF-8, each ended by a line feed.
    QByteArray linesBytes() const;
    // n empty fields.
    static QStringList empties(int n) { return QStringList(n, QString()); }

    TExchangeDataModule &Ex;
    int Num = 0;
    int Counter = 0;
    bool CloseWritten = false;
    QStringList Lines;
};
