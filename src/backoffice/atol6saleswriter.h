#pragma once

#include "backoffice/atolsaleswriter.h"

// The sales file in the Frontol 6 format: longer records, the shift-opening
// record "62" before the first document, each payment twice ("40", "43").
// Goods of the marking kinds without a code of their own get an empty goods
// kind field, so the record keeps its 42 fields.
class TAtol6SalesWriter : public TAtolSalesWriter {
public:
    using TAtolSalesWriter::TAtolSalesWriter;

protected:
    void openSession(const TCheck &check) override;
    int shiftTail() const override { return 22; }
    int docTail() const override { return 25; }
    int payTail() const override { return 22; }
    QStringList goods(TCheck &check, TCheckRow &row, const QStringList &head) override;
    void payments(TCheck &check, const QStringList &head) override;
    void beforeDocument(const TCheck &check) override;

private:
    bool Opened = false;
};
