#pragma once

#include "sale/saleports.h"

#include <memory>

class TDBEGAISDataModule;
class TEGAIS;
class TMarkArhivDataModule;

// The sale's ports over the EGAIS database and the sold-marks archive, each
// module on a connection of its own (one pair per sale screen). Made by the
// program; the constructor raises when a database cannot be opened.
class TSaleEGAISPorts : public ISaleEGAISData, public ISaleMarkArhiv {
public:
    TSaleEGAISPorts();
    ~TSaleEGAISPorts() override;
    TSaleEGAISPorts(const TSaleEGAISPorts &) = delete;
    TSaleEGAISPorts &operator=(const TSaleEGAISPorts &) = delete;

    int GetMarksByBoxCount(const QString &BoxCode) override;
    QStringList LoadMarksByBox(const QString &BoxCode) override;
    bool isMarkChecked(const QString &AM) override;
    bool isMarkInMarkedParty(const QString &FSRARID, const QString &AM, const QDateTime &RestsDate) override;
    bool isMarkInNewTTN(const QString &FSRARID, const QString &AM) override;
    double GetProductRestInLitres(const QString &FSRARID, const QString &AlcCode, int Register) override;
    bool LoadProduct(const QString &AlcCode, TEGAISProduct &Product) override;
    void SetMarkStatus(const QString &AM, int Status) override;

    QList<QPair<QString, QString>> ProductsOnRests(const QString &FSRARID) override;

    bool ValidateAM(const QString &AM, QString &CheckData) override;
    void AddCheckMarksToArhiv(const TCheck &Check, bool WriteOff) override;
    void MoveCheckMarks(const TCheck &Check, bool Remove) override;

private:
    std::unique_ptr<TDBEGAISDataModule> m_egais;
    std::unique_ptr<TMarkArhivDataModule> m_arhiv;
};

// Stands for the sold-marks archive when it cannot be opened: every excise
// mark is refused, so none can be sold twice while the archive is away.
class TUnavailableMarkArhiv : public ISaleMarkArhiv {
public:
    bool ValidateAM(const QString &, QString &CheckData) override
    {
        CheckData = QStringLiteral("архив проданных марок недоступен");
        return false;
    }
    void AddCheckMarksToArhiv(const TCheck &, bool) override {}
    void MoveCheckMarks(const TCheck &, bool) override {}
};

// The requests for unreadable marks over one EGAIS facade (its UTM and its
// database); not owned.
class TSaleMarkQueries : public ISaleMarkQueries {
public:
    explicit TSaleMarkQueries(TEGAIS &EGAIS) : m_egais(EGAIS) {}

    bool UTMOffline() override;
    QString FSRARID() override;
    bool queryBarcode(const QString &MarkType, const QString &Rank, const QString &Number) override;
    QString LastErrorMessage() override;
    void LoadQueryBarcode(TEGAISQueryBarcode &Query, int Cod) override;
    QString GetNewMarkOnNumber(const QString &Number) override;
    db::Query GetQueryBarcodesQuery() override;

private:
    TEGAIS &m_egais;
};
