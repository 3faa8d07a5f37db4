#pragma once

#include <QThread>

// One walk over the live catalogue that names cards without a short name
// (and cards marked NoAM) from the shared cloud catalogue by their valid,
// not in-store barcodes; cards the cloud knows as beer get NoAM, lose
// NotAlc and take its alcohol codes. Cards of an accounting program are left
// alone; LastEditDate stays, so the sync does not see the change. Its own
// register database connection and cloud client; a failed request ends the
// walk (logged), what was written stays. Started, it frees itself.
class TUpdateProductsThread : public QThread {
    Q_OBJECT
public:
    explicit TUpdateProductsThread(bool createSuspended);
    void Start();

protected:
    void run() override;
};
