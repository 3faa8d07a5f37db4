#pragma once

#include "backoffice/salesfilewriter.h"
#include "core/currency.h"

// The sales file in the Frontol transaction format. Checks other than
// sales and returns keep an empty operation field in every record, so the
// later fields stay in place. A row or check that cannot be written ends
// the export with its error and the file untouched.
class TAtolSalesWriter : public TSalesFileWriter {
public:
    using TSalesFileWriter::TSalesFileWriter;

protected:
    bool keepsLines(bool RewriteFile, bool Operative) const override { return !RewriteFile && !Operative; }
    bool addsHeader(bool Operative, bool keptLines) const override { return !Operative && !keptLines; }
    void closeSession(const QDateTime &when) override;
    void document(TCheck &check) override;

    // Fields after 14 of the shift, document and payment records.
    virtual int shiftTail() const { return 0; }
    virtual int docTail() const { return 6; }
    virtual int payTail() const { return 6; }
    virtual QStringList goods(TCheck &check, TCheckRow &row, const QStringList &head);
    virtual void payments(TCheck &check, const QStringList &head);
    virtual void beforeDocument(const TCheck &) {}

    QStringList head(const TCheck &check, const char *code) const;
    static QString operation(const TCheck &check);
    // Quantities and sums of a return check are written negative.
    static bool negative(const TCheck &check);
    QStringList payment(const TCheck &check, const QStringList &head, const char *code, int method, Currency sum) const;

    Currency Net, Returns;
};
