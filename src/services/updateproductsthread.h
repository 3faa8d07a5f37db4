#pragma once

#include <QThread>

// Names goods that have none from the cloud directory, by their barcodes,
// in the background with a register database connection of its own. The
// directory is the one TGetProductInfoThread asks (none set: nothing is
// named). Started, it frees itself when it finishes.
class TUpdateProductsThread : public QThread {
    Q_OBJECT
public:
    explicit TUpdateProductsThread(bool createSuspended);
    void Start();

protected:
    void run() override;
};
