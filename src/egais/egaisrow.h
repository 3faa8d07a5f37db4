#pragma once

#include "core/currency.h"
#include "egais/egaisproduct.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

// One excise mark of a document row.
class TEGAISMark {
public:
    QString Mark;
    QString BoxId;
    bool Checked = false;
    QDateTime BotlingDate;   // zero date when unknown
    TEGAISMark();
};

// The row's marks in the order added; the row owns them.
using TEGAISMarkList = std::vector<TEGAISMark *>;

// One row of an EGAIS document; owns its product and marks. The marks are
// changed only through the row, which keeps an index of their codes so that
// adding one to a long list does not walk it.
class TEGAISRow {
public:
    TEGAISRow();
    virtual ~TEGAISRow() = default;
    TEGAISRow(const TEGAISRow &) = delete;
    TEGAISRow &operator=(const TEGAISRow &) = delete;

    void Assign(const TEGAISRow &Source);

    bool isMarkPresent(const QString &Code) const;
    bool isMarkChecked(const QString &Code) const;
    bool DeleteMark(const QString &Code);
    void AddMark(const QString &Code, bool IsChecked, const QDateTime &BotlingDate, const QString &BoxNumber);
    void ClearMarks();
    // Room for this many marks in all, so a long list is indexed without regrowing.
    void ReserveMarks(size_t Count);
    // A mark as the document lists it: equal and empty codes kept.
    void AppendMark(const QString &Code) { appendMark(Code); }
    const TEGAISMarkList &Marks() const { return m_marks; }
    // Checked state and box of a mark may change; its code may not.
    TEGAISMark *MarkAt(size_t Index) { return m_marks[Index]; }

    void SetChecked(bool Value) { fChecked = Value; }
    Currency Summa() const;
    double QuantityInDal() const;
    double ConfirmedQuantity() const { return RealQuantity > -1 ? RealQuantity : Quantity; }
    bool Checked() const;
    int CheckedMarks() const;

    bool fChecked = false;
    int Cod = 0;
    QString Identity;
    int Order = 0;
    TEGAISProduct Product;
    QString ShortName;
    QString FullName;
    Currency Price;
    int Registr = 2;
    double Quantity = 0;
    double RealQuantity = -1;   // -1 not entered
    QString ARegID;
    QString BRegID;
    QString TTNNumber;
    QDateTime TTNDate;
    QString EGAISFixNumber;
    QDateTime EGAISFixDate;
    QString OriginalTTNNumber;
    QDateTime OriginalTTNDate;
    bool Parsed = false;
    QDateTime BottlingDate;
    bool WithMarks = false;

private:
    TEGAISMark *appendMark(const QString &Code);

    // Marks live in blocks, not one allocation each; a deleted one stays in
    // its block until the marks are cleared.
    // Blocks that double from 16 to 1024 marks: a long list costs a few
    // allocations, a short one little room.
    class TMarkBlocks {
    public:
        TEGAISMark &emplace_back()
        {
            if (m_blocks.empty() || m_used == m_size) {
                m_size = m_blocks.empty() ? 16 : std::min<size_t>(m_size * 2, 1024);
                m_blocks.push_back(std::make_unique<TEGAISMark[]>(m_size));
                m_used = 0;
            }
            return m_blocks.back()[m_used++];
        }
        void clear()
        {
            m_blocks.clear();
            m_used = m_size = 0;
        }

    private:
        std::vector<std::unique_ptr<TEGAISMark[]>> m_blocks;
        size_t m_used = 0, m_size = 0;
    };
    TMarkBlocks m_storage;
    TEGAISMarkList m_marks;
    // The first mark of each code; a copy may bring a code twice, and only
    // then do look-ups walk the list.
    QHash<QString, TEGAISMark *> m_index;
    bool m_duplicates = false;
};

using TEGAISRowList = std::vector<std::unique_ptr<TEGAISRow>>;

// A re-sorting movement of an EGAIS inventory.
class TEGAISInventMovementRow : public TEGAISRow {
public:
    TEGAISProduct ProductToChargeOn;
    int ActWriteOffCod = 0;
    int ActChargeOnCod = 0;
};

// One movement of a Form B history reply.
class TEGAISFormBHistoryRow : public TEGAISRow {
public:
    TEGAISFormBHistoryRow();
    QString DocType;
    QString DocId;
    QString Operation;
    QDateTime OperDate;
};

// Blanks and control characters off both ends.
QString EGAISTrim(const QString &Text);
