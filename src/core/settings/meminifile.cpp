/*
 * Keeps sections and keys in vectors, in the order of first write, and finds them through hashes
 * from lowered names to positions in those vectors. An addition appends to a vector and extends
 * the hashes; a removal shifts positions, so the hashes are built again from the vectors. Both
 * take a new layout stamp, which tells holders of Value pointers to look again. Overwriting a text
 * moves nothing, so it keeps the stamp and drops only the parsed form.
 */
#include "core/settings/meminifile.h"

#include <atomic>

// One counter serves all objects and threads, so two copies never carry the same stamp. The first
// stamp handed out is 1.
quint64 TMemIniFile::LayoutStamp::next()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// The composite is built from the lowered members, so these must stay declared before it in Key:
// members are initialised in the order of declaration.
TMemIniFile::Key::Key(const QString &s, const QString &i)
    : section(s), ident(i), lowerSection(s.toLower()), lowerIdent(i.toLower()),
      composite(TMemIniFile::composite(lowerSection, lowerIdent))
{
}

// The seed is fixed at 0 because operator== compares stored hashes first; equal texts must have
// equal hashes wherever they were made.
TMemIniFile::FlatName::FlatName(const QString &t) : text(t), hash(::qHash(t, 0))
{
}

// The separator keeps pairs apart that would join to the same text: ("ab", "c") and ("a", "bc")
// give "ab\nc" and "a\nbc".
TMemIniFile::FlatName TMemIniFile::composite(const QString &lowerSection, const QString &lowerIdent)
{
    return FlatName(lowerSection + QLatin1Char('\n') + lowerIdent);
}

// Needed after an erase, since each position behind the gap drops by one: with keys A, B, C,
// removing B moves C from 2 to 1.
void TMemIniFile::rebuildIndexes()
{
    m_layout.value = LayoutStamp::next();
    m_index.clear();
    m_flat.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        Section &s = m_sections[i];
        const QString lower = s.name.toLower();
        m_index.insert(lower, static_cast<int>(i));
        s.index.clear();
        for (size_t k = 0; k < s.keys.size(); ++k) {
            const QString lowerIdent = s.keys[k].name.toLower();
            s.index.insert(lowerIdent, static_cast<int>(k));
            m_flat.insert(composite(lower, lowerIdent), {static_cast<int>(i), static_cast<int>(k)});
        }
    }
}

TMemIniFile::Section *TMemIniFile::section(const QString &lowerName)
{
    const auto it = m_index.constFind(lowerName);
    return it == m_index.constEnd() ? nullptr : &m_sections[static_cast<size_t>(*it)];
}

const TMemIniFile::Section *TMemIniFile::section(const QString &lowerName) const
{
    const auto it = m_index.constFind(lowerName);
    return it == m_index.constEnd() ? nullptr : &m_sections[static_cast<size_t>(*it)];
}

int TMemIniFile::sectionIndexForWrite(const QString &name, const QString &lowerName)
{
    const auto it = m_index.constFind(lowerName);
    if (it != m_index.constEnd())
        return *it;
    m_layout.value = LayoutStamp::next();
    // Inserted before the push_back, while the size is still the position the new section will
    // get.
    m_index.insert(lowerName, static_cast<int>(m_sections.size()));
    m_sections.push_back(Section{name, {}, {}});
    return static_cast<int>(m_sections.size()) - 1;
}

TMemIniFile::Section &TMemIniFile::sectionForWrite(const QString &name, const QString &lowerName)
{
    return m_sections[static_cast<size_t>(sectionIndexForWrite(name, lowerName))];
}

void TMemIniFile::writeIn(int sectionIndex, const QString &ident, const QString &lowerIdent, const QString &value)
{
    Section &s = m_sections[static_cast<size_t>(sectionIndex)];
    const auto it = s.index.constFind(lowerIdent);
    // The first spelling of the name stays; only the text changes. Without the reset of parsed,
    // typed readers would go on returning the old value.
    if (it != s.index.constEnd()) {
        Value &v = s.keys[static_cast<size_t>(*it)];
        v.text = value;
        v.parsed = std::monostate();
        return;
    }
    m_layout.value = LayoutStamp::next();
    const int keyIndex = static_cast<int>(s.keys.size());
    s.index.insert(lowerIdent, keyIndex);
    s.keys.push_back(Value{ident, value, {}});
    m_flat.insert(composite(s.name.toLower(), lowerIdent), {sectionIndex, keyIndex});
}

bool TMemIniFile::SectionExists(const QString &name) const
{
    return section(name.toLower()) != nullptr;
}

bool TMemIniFile::ValueExists(const QString &sectionName, const QString &ident) const
{
    return Find(Key(sectionName, ident)) != nullptr;
}

// The pointer is good only until Layout() changes, as a later addition or removal may move the
// values.
const TMemIniFile::Value *TMemIniFile::FindValue(const Key &key) const
{
    const auto it = m_flat.constFind(key.composite);
    if (it == m_flat.constEnd())
        return nullptr;
    return &m_sections[static_cast<size_t>(it->first)].keys[static_cast<size_t>(it->second)];
}

const QString *TMemIniFile::Find(const Key &key) const
{
    const Value *v = FindValue(key);
    return v ? &v->text : nullptr;
}

// A key stored with an empty text returns that empty text; def is only for a missing key.
QString TMemIniFile::ReadString(const QString &sectionName, const QString &ident, const QString &def) const
{
    const QString *v = Find(Key(sectionName, ident));
    return v ? *v : def;
}

void TMemIniFile::WriteString(const QString &sectionName, const QString &ident, const QString &value)
{
    Write(Key(sectionName, ident), value);
}

void TMemIniFile::Write(const Key &key, const QString &value)
{
    writeIn(sectionIndexForWrite(key.section, key.lowerSection), key.ident, key.lowerIdent, value);
}

void TMemIniFile::ReadSection(const QString &sectionName, QStringList &idents) const
{
    idents.clear();
    if (const Section *s = section(sectionName.toLower()))
        for (const auto &kv : s->keys)
            idents.append(kv.name);
}

void TMemIniFile::ReadSections(QStringList &sections) const
{
    sections.clear();
    for (const Section &s : m_sections)
        sections.append(s.name);
}

void TMemIniFile::ReadSectionValues(const QString &sectionName, QStringList &lines) const
{
    lines.clear();
    if (const Section *s = section(sectionName.toLower()))
        for (const auto &kv : s->keys)
            lines.append(kv.name + '=' + kv.text);
}

void TMemIniFile::EraseSection(const QString &sectionName)
{
    const QString lower = sectionName.toLower();
    const auto it = m_index.constFind(lower);
    if (it == m_index.constEnd())
        return;
    m_sections.erase(m_sections.begin() + *it);
    rebuildIndexes();
}

void TMemIniFile::DeleteKey(const QString &sectionName, const QString &ident)
{
    Section *s = section(sectionName.toLower());
    if (!s)
        return;
    const auto it = s->index.constFind(ident.toLower());
    if (it == s->index.constEnd())
        return;
    s->keys.erase(s->keys.begin() + *it);
    rebuildIndexes();
}

void TMemIniFile::Clear()
{
    m_layout.value = LayoutStamp::next();
    m_index.clear();
    m_flat.clear();
    m_sections.clear();
}

void TMemIniFile::SetText(const QString &text)
{
    Clear();
    // Null until the first header, which is how key lines before it are recognised and skipped.
    QString current;
    const QStringList lines = text.split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2);
            // Registers the section even when no key follows. A repeated header continues the
            // earlier section.
            sectionForWrite(current, current.toLower());
            continue;
        }
        // Splits at the first '=', so "Path = a=b" gives the key "Path" and the value " a=b",
        // leading blank kept. Lines without '=' or without a name are skipped.
        const int eq = line.indexOf('=');
        if (eq <= 0 || current.isNull())
            continue;
        WriteString(current, line.left(eq).trimmed(), line.mid(eq + 1));
    }
}

// With an empty ident only the section is looked up and storedIdent stays untouched. When the
// section exists but the key does not, the result is false although storedSection is already set.
bool TMemIniFile::StoredNames(const QString &sectionName, const QString &ident, QString &storedSection,
                              QString &storedIdent) const
{
    const Section *s = section(sectionName.toLower());
    if (!s)
        return false;
    storedSection = s->name;
    if (ident.isEmpty())
        return true;
    const auto it = s->index.constFind(ident.toLower());
    if (it == s->index.constEnd())
        return false;
    storedIdent = s->keys[static_cast<size_t>(*it)].name;
    return true;
}
