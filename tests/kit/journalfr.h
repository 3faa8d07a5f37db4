#pragma once

#include "fiscal/nonfr.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace kit {

// A stand-in fiscal storage: a device-less register whose PrintCheck appends
// "serial;shift;number;sum;sno" to a journal file (fsync before it answers)
// and whose status counts the receipts of its shift from that file, so a
// process killed after the print finds the receipt registered. Its shift is
// kept beside the journal ("<journal>.shift": number, open, closes so far):
// Z closes it and OpenSession opens the next, as a device would, and a
// process killed after the Z finds the shift closed. Links mv_fiscal.
class JournalFR : public TNonFR {
public:
    JournalFR(int FRNum, QString journal)
        : TNonFR(FRNum), m_path(std::move(journal))
    {
        FRParams.FRType = frATOL;   // registers fiscally, as a device would
    }

    int Shift = 1;   // the shift before the first Z or opening
    bool Over24 = false;
    int Drawers = 0;   // cash drawer openings
    // True refuses that receipt (nothing is written).
    std::function<bool(const TCheck &)> Refuse;

    QString Serial() const { return QStringLiteral("JRN-") + QString::number(FRParams.FRNumber); }
    QStringList Entries() const { return ReadJournal(m_path); }
    static QStringList ReadJournal(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    struct ShiftState {
        int number = 1;
        bool open = true;
        int closes = 0;
    };
    ShiftState State() const
    {
        ShiftState st{Shift, true, 0};
        QFile f(m_path + QStringLiteral(".shift"));
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> v = f.readAll().trimmed().split(' ');
            if (v.size() == 3)
                st = {v[0].toInt(), v[1].toInt() != 0, v[2].toInt()};
        }
        return st;
    }
    // How many times the shift was closed on this storage.
    int Closes() const { return State().closes; }
    void Z() override
    {
        ShiftState st = State();
        st.open = false;
        ++st.closes;
        writeState(st);
    }
    bool OpenSession() override
    {
        ShiftState st = State();
        ++st.number;
        st.open = true;
        return writeState(st);
    }

    void UpdateFRStatus(bool fast) override
    {
        TFR::UpdateFRStatus(fast);
        const ShiftState st = State();
        int count = 0;
        const QString prefix = Serial() + QLatin1Char(';') + QString::number(st.number) + QLatin1Char(';');
        for (const QString &line : Entries())
            if (line.startsWith(prefix))
                ++count;
        Status.SessionNumber = st.number;
        Status.SessionOpened = st.open;
        Status.CheckNumber = count + 1;
        Status.is24hoursOver = Over24;
        Status.FRSerial.FRSerialNumber = Serial();
        Status.FRSerial.FNSerialNumber = QStringLiteral("FN-") + QString::number(FRParams.FRNumber);
    }
    bool PrintCheck(TCheck &c) override
    {
        if (Refuse && Refuse(c))
            return false;
        TFR::PrintCheck(c);
        const QByteArray line = (Serial() + QLatin1Char(';') + QString::number(c.Smena) + QLatin1Char(';')
                                 + QString::number(c.DocNumber) + QLatin1Char(';') + c.Summa().toString(2)
                                 + QLatin1Char(';') + QString::number(c.SNO) + QLatin1Char('\n'))
                                    .toUtf8();
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, line.constData(), size_t(line.size())) == line.size() && ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    }

    void OpenDrawer() override { ++Drawers; }

    // ---- the EGAIS slip, non-fiscal printouts and the marking-code check
    int QRs = 0;
    bool QRFails = false;
    int NonFiscal = 0;
    // The fiscal drive's answer on marking codes: (ignore errors, error text).
    std::function<bool(bool, QString &)> CRPT;
    QString LastQRUrl;
    // As the drivers: no slip without the cheque's link.
    bool PrintQR(TCheck &c, bool) override
    {
        if (QRFails || c.url.isEmpty())
            return false;
        ++QRs;
        LastQRUrl = c.url;
        return true;
    }
    bool PrintNonFiscalCheck(TCheck &, TNonFiscalChequeType, const QString &) override
    {
        ++NonFiscal;
        return true;
    }
    bool PrintString(const QString &, bool) override
    {
        ++NonFiscal;
        return true;
    }
    bool SendCRPT(TCheck &, bool ignore, QString &error) override { return !CRPT || CRPT(ignore, error); }

private:
    // Written whole and synced before the call answers.
    bool writeState(const ShiftState &st)
    {
        const QString path = m_path + QStringLiteral(".shift");
        const QByteArray text = QByteArray::number(st.number) + ' ' + QByteArray(st.open ? "1" : "0") + ' '
                                + QByteArray::number(st.closes) + '\n';
        const QByteArray temp = QFile::encodeName(path + QStringLiteral(".tmp"));
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
        ::close(fd);
        return ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
    }

    QString m_path;
};

} // namespace kit
