#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

// An ini file held in memory: section and key names match without regard to
// letter case, sections and keys keep the order of their first write.
class TMemIniFile {
public:
    // "section\nkey" lowered, with its hash worked out once.
    struct FlatName {
        explicit FlatName(const QString &text);
        QString text;
        size_t hash;
        bool operator==(const FlatName &o) const { return hash == o.hash && text == o.text; }
    };
    // A name pair lowered once, for the hot read path of the settings object.
    struct Key {
        Key(const QString &section, const QString &ident);
        QString section, ident, lowerSection, lowerIdent;
        FlatName composite;
    };

    // The typed form of a value, parsed once and kept beside its text until the
    // text changes (nullopt: the text does not read as that type). Filled by
    // typed readers under the owner's lock; every write drops it.
    using Parsed = std::variant<std::monostate, std::optional<qint64>, std::optional<double>,
                                std::optional<Currency>, std::optional<QTime>, std::optional<QDateTime>>;
    struct Value {
        QString name;
        QString text;
        mutable Parsed parsed;
    };

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    QString ReadString(const QString &section, const QString &ident, const QString &def) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    const QString *Find(const Key &key) const;
    const Value *FindValue(const Key &key) const;
    void Write(const Key &key, const QString &value);

    void ReadSection(const QString &section, QStringList &idents) const;
    void ReadSections(QStringList &sections) const;
    void ReadSectionValues(const QString &section, QStringList &lines) const;   // "key=value"
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);
    void Clear();
    // The stored spelling of a section (and key, when ident is not empty).
    bool StoredNames(const QString &section, const QString &ident, QString &storedSection, QString &storedIdent) const;

    // Loads "[Section]" / "key=value" text (as a plain ini file holds it).
    void SetText(const QString &text);

    // Changes whenever a value may have moved (a key or section added or
    // removed, the copy cleared, copied or assigned), never to an earlier
    // stamp: a Value pointer remembered with the stamp is good while it lasts.
    quint64 Layout() const { return m_layout.value; }

private:
    struct Section {
        QString name;
        QHash<QString, int> index;
        std::vector<Value> keys;
    };
    Section *section(const QString &lowerName);
    const Section *section(const QString &lowerName) const;
    Section &sectionForWrite(const QString &name, const QString &lowerName);
    void writeIn(int sectionIndex, const QString &ident, const QString &lowerIdent, const QString &value);
    int sectionIndexForWrite(const QString &name, const QString &lowerName);
    void rebuildIndexes();
    static FlatName composite(const QString &lowerSection, const QString &lowerIdent);

    struct LayoutStamp {
        LayoutStamp() = default;
        LayoutStamp(const LayoutStamp &) {}
        LayoutStamp &operator=(const LayoutStamp &)
        {
            value = next();
            return *this;
        }
        static quint64 next();
        quint64 value = next();
    };

    QHash<QString, int> m_index;
    // "section\nkey" (lowered) -> (section, key) positions: one lookup per read.
    QHash<FlatName, std::pair<int, int>> m_flat;
    std::vector<Section> m_sections;
    LayoutStamp m_layout;
};

inline size_t qHash(const TMemIniFile::FlatName &name, size_t seed = 0) noexcept
{
    return name.hash ^ seed;
}
