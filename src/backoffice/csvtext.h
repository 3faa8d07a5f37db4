#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of an exchange CSV file: ";" between fields, LF after every line,
// UTF-8 behind a byte-order mark. A value holding ";", '"' or a line break is
// quoted with its quotes doubled, so no value can shift the columns; other
// values are written as they are.
class TCsvText {
public:
    void AddLine(const QStringList &fields);
    void AddEmptyLine() { m_lines << QString(); }
    QByteArray Bytes() const;
    // Replaces the file in one step.
    void Save(const QString &fileName) const;

    static QString Field(const QString &value);
    // "0.###" and "0.##": up to that many decimals, no trailing zeros.
    static QString UpToDecimals(double value, int decimals);

private:
    QStringList m_lines;
};
