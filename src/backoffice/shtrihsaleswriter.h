#pragma once

#include "backoffice/salesfilewriter.h"
#include "core/currency.h"

// The sales file in the Shtrih-M cashier format. Goods records of
// correction checks are written like those of the checks they correct
// ("11" sale, "13" sale return, "31" purchase, "33" purchase return) with
// all their fields, so the accounting program reads every line alike.
class TShtrihSalesWriter : public TSalesFileWriter {
public:
    using TSalesFileWriter::TSalesFileWriter;

protected:
    bool keepsLines(bool RewriteFile, bool) const override { return !RewriteFile; }
    bool addsHeader(bool Operative, bool) const override { return !Operative; }
    void closeSession(const QDateTime &when) override;
    void document(TCheck &check) override;

private:
    QStringList head(const TCheck &check, const char *code) const;
    int64_t docNumber(const TCheck &check) const;

    int Unprinted = 0;   // closing records written for unprinted checks
    Currency Total, CashTotal;
};
