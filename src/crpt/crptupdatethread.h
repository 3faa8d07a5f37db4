#pragma once

#include <QString>
#include <QThread>

#include <functional>

// Downloads the document list of MarkService's product group into CRPTDocs,
// on its own database connection. Progress and end are called on the main
// thread, the worker waiting for them; the caller keeps MarkService to this
// thread until the end is reported. One run per object.
class TCRPTUpdateThread : public QThread {
public:
    using TWorkHandler = std::function<void(const QString &text)>;

    TWorkHandler onWorkProgress;
    TWorkHandler onWorkEnd;   // "" after success, else the failure

    QString ErrorMessage() const { return fErrorMessage; }

protected:
    void run() override;

private:
    void report(const TWorkHandler &handler, const QString &text);
    QString fErrorMessage;
};
