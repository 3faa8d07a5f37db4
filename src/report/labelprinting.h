#pragma once

#include "backoffice/restdoc.h"
#include "report/reportdatamodule.h"
#include "report/reportlist.h"

#include <QString>
#include <functional>

class TDBKassaDataModule;

// The logic behind the label printing screen: the rows of goods with their
// copies, scanned codes, loads from the catalogue, the label formats and the
// "LabelsDataset" a format prints from (one record per copy).
class TLabelPrinting {
public:
    explicit TLabelPrinting(TDBKassaDataModule &kassa);

    // Merges into the row of the same product; the row's index.
    int AddRow(std::unique_ptr<TRestDocRow> row);
    // Adds the catalogue product with that code; false when there is none.
    bool AddProduct(int cod, double count);
    // A scanned or typed code: -1 with a message to the user when the
    // product is not found, else the index of its row.
    int ReceiveData(const QString &code);
    enum LoadKind { LoadAll = 0, LoadOnRests = 1, LoadGroup = 2, LoadCreatedBarcodes = 3 };
    void LoadSprav(LoadKind kind, int groupCod = 0);
    void DeleteRow(int index);
    // Copies of a row from the copies editor: integers of 1 and more only.
    bool SetCopies(int index, const QString &text);
    static int Copies(double quantity);

    // "Reports.ini" of Reports/LABELS in the data folder, else the executable's.
    void LoadFormats();
    const TReportList &Formats() const { return m_formats; }
    // The template of a format: the user's copy when there is one.
    QString FormatFile(int format) const;
    bool IsChanged(int format) const;
    // Makes the user's copy (when missing) and returns its name.
    QString UserCopy(int format);

    TReportDataSet DataSet() const;
    // Loads a format with the rows and the firm name into the module.
    bool Prepare(TReportDataModule &module, int format, const QString &firmName) const;

    // The excise mark decoder of the register's EGAIS object.
    std::function<QString(const QString &)> APCodFromAM;
    TRestDoc RestDoc;

private:
    bool findScanned(const QString &code, TProduct &product, double &weight, QString &notFound);
    TDBKassaDataModule &m_kassa;
    TReportList m_formats;
};

// The folder "Reports/LABELS" under a base folder (with a trailing '/').
QString LabelsFolder(const QString &base);
