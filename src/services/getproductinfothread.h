#pragma once

#include "catalog/cloudproductinfo.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>

// Names unknown goods by barcode: the reference catalogue Goods.db when it
// lies beside the program, else the cloud directory. The least the goods
// screens need until the background services bring the cloud client: the
// directory is a look-up function set by whoever provides it (none: no
// answer). The result reaches the receiver on its thread as Finished; the
// thread frees itself, and a receiver destroyed meanwhile gets nothing.
class TGetProductInfoThread : public QThread {
    Q_OBJECT
public:
    using TCloudLookup = std::function<bool(const QString &barcode, TCloudProductInfo &info)>;

    // Starts the look-up; onResult runs on the receiver's thread.
    static void Start(const QString &barcode, QObject *receiver,
                      std::function<void(bool found, const TCloudProductInfo &info)> onResult);
    static void SetCloudLookup(TCloudLookup lookup);
    // The cloud directory alone, on the calling thread: false when none is
    // set, it knows nothing or it fails (logged).
    static bool LookupCloud(const QString &barcode, TCloudProductInfo &info);

signals:
    void Finished(bool found, const TCloudProductInfo &info);

protected:
    void run() override;

private:
    explicit TGetProductInfoThread(const QString &barcode) : m_barcode(barcode) {}
    QString m_barcode;
};
