#pragma once

#include <QThread>

// The background thread of the cloud catalogue (a stand-in until the cloud
// sync comes: it ends at once). Started, it frees itself when it finishes.
class TSyncThread : public QThread {
    Q_OBJECT
public:
    TSyncThread(bool createSuspended, bool deleteOperation);
    void Start();
    bool DeleteOperation() const { return m_deleteOperation; }

protected:
    void run() override {}

private:
    bool m_deleteOperation;
};
