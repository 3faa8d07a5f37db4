#pragma once

#include "catalog/cloudproductinfo.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>

// Names unknown goods by barcode from three sources in turn: the reference
// catalogue Goods.db beside the program (a hit answers once, no request),
// the shared cloud catalogue "Products" through a cloud client of its own,
// then the GS1 directory ([CLOUD] GS1URL of the deployment). A barcode no
// source knows gets two answers (false): after the cloud and after the web;
// a failed request ends the look-up with one logged (false) answer. Every
// answer is a synchronous hand-over to the receiver's thread, the look-up
// waiting for it; a receiver destroyed meanwhile gets nothing and nothing
// waits. The thread frees itself.
class TGetProductInfoThread : public QThread {
    Q_OBJECT
public:
    using TCloudLookup = std::function<bool(const QString &barcode, TCloudProductInfo &info)>;

    // The thread, for watching its end only: it frees itself.
    static TGetProductInfoThread *Start(const QString &barcode, QObject *receiver,
                                        std::function<void(bool found, const TCloudProductInfo &info)> onResult);
    // Replaces the cloud catalogue (screen tests); none: the cloud client.
    static void SetCloudLookup(TCloudLookup lookup);
    // The cloud catalogue alone, on the calling thread, with a client of its
    // own: false when it knows nothing; raises when the request failed.
    static bool LookupCloud(const QString &barcode, TCloudProductInfo &info);
    // The GS1 directory alone: true on a reply whose "success" is "true".
    // Raises when the request failed or the reply is JSON but no object.
    static bool GetGTINProductInfo(const QString &barcode, TCloudProductInfo &info, int timeoutMs = 0);

signals:
    void Finished(bool found, const TCloudProductInfo &info);

protected:
    void run() override;

private:
    explicit TGetProductInfoThread(const QString &barcode) : m_barcode(barcode) {}
    void answer(bool found, const TCloudProductInfo &info);
    QString m_barcode;
};
