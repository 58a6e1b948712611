#pragma once
// A record declared once, as the list of its text fields in file order: each
// field's offset and the record's size follow from the capacities, and a
// static_assert beside each declaration holds them to the size stored on disk.
// Fields are named only when the program is built: a name the layout lacks is
// a compile error, never a field silently skipped.
//
//     inline constexpr records::RecordLayout<3> kExample{{{
//         {"Nome", 50}, {"Telefono", 30}, {"Note", 250},
//     }}};
//     static_assert(kExample.size() == 333);
//     records::Values<kExample> card = records::Values<kExample>::read(bytes);
//     card["Telefono"] = "0331 123456";        // "Telefon" would not build
//     QByteArray stored = card.write();

#include "records/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace records {

struct FieldDeclaration {
    std::string_view name;
    int capacity;
};

template <std::size_t N>
class RecordLayout {
public:
    constexpr RecordLayout(const std::array<FieldDeclaration, N> &declarations) : m_declarations(declarations)
    {
        int offset = 0;
        for (std::size_t i = 0; i < N; ++i) {
            m_fields[i] = Field{offset, declarations[i].capacity};
            offset += declarations[i].capacity + 1; // the length byte, then the text
        }
        m_size = offset;
    }

    static constexpr std::size_t count() { return N; }
    constexpr int size() const { return m_size; }
    constexpr const FieldDeclaration &declaration(std::size_t i) const { return m_declarations[i]; }
    constexpr Field field(std::size_t i) const { return m_fields[i]; }
    constexpr std::span<const Field> fields() const { return m_fields; }
    constexpr std::span<const FieldDeclaration> declarations() const { return m_declarations; }

    // The index of the field named `name`, found when the program is built.
    consteval std::size_t at(std::string_view name) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (m_declarations[i].name == name)
                return i;
        }
        throw std::logic_error("record field not in its layout");
    }
    consteval Field field(std::string_view name) const { return field(at(name)); }

    // Every field of `record`, in layout order, trimmed (a damaged record reads safely).
    QStringList read(const QByteArray &record, int base = 0) const
    {
        QStringList values;
        values.reserve(qsizetype(N));
        for (std::size_t i = 0; i < N; ++i)
            values << readTrimmedField(record, shifted(i, base));
        return values;
    }
    // One field of `record`, trimmed.
    QString value(const QByteArray &record, std::size_t i, int base = 0) const
    {
        return readTrimmedField(record, shifted(i, base));
    }
    // A whole record of size() bytes from `values` in layout order (missing
    // values are empty); each value trimmed, cut to its capacity, rest zero.
    QByteArray write(const QStringList &values) const
    {
        QByteArray record(m_size, '\0');
        writeInto(record, values, 0);
        return record;
    }
    // Writes the fields into `record` starting at byte `base` (a group inside a bigger record).
    void writeInto(QByteArray &record, const QStringList &values, int base) const
    {
        for (std::size_t i = 0; i < N; ++i)
            writeField(record, shifted(i, base), i < std::size_t(values.size()) ? values.at(qsizetype(i)) : QString());
    }

private:
    constexpr Field shifted(std::size_t i, int base) const
    {
        return Field{base + m_fields[i].offset, m_fields[i].capacity};
    }

    std::array<FieldDeclaration, N> m_declarations;
    std::array<Field, N> m_fields{};
    int m_size = 0;
};

// Field `name` of layout L, as an argument: the conversion from the name runs
// when the program is built, so only a name the layout has gets through.
template <const auto &L>
struct FieldOf {
    consteval FieldOf(const char *name) : index(L.at(name)) {}
    std::size_t index;
};

// The values of one record of layout L, in layout order, named as its fields:
// the one way the program reads and fills records.
template <const auto &L>
class Values {
public:
    Values() : m_values(qsizetype(L.count())) {}
    // The record's values, trimmed.
    static Values read(const QByteArray &record, int base = 0)
    {
        Values v;
        v.m_values = L.read(record, base);
        return v;
    }
    // Values in layout order (missing ones are empty, extra ones dropped).
    static Values of(const QStringList &values)
    {
        Values v;
        for (qsizetype i = 0; i < v.m_values.size() && i < values.size(); ++i)
            v.m_values[i] = values.at(i);
        return v;
    }
    // The whole record: each value trimmed, cut to its capacity, the rest zero.
    QByteArray write() const { return L.write(m_values); }
    void writeInto(QByteArray &record, int base) const { L.writeInto(record, m_values, base); }

    QString &operator[](FieldOf<L> f) { return m_values[qsizetype(f.index)]; }
    const QString &operator[](FieldOf<L> f) const { return m_values[qsizetype(f.index)]; }
    // By position, for walks over every field.
    QString &at(std::size_t i) { return m_values[qsizetype(i)]; }
    const QString &at(std::size_t i) const { return m_values[qsizetype(i)]; }
    static constexpr std::size_t count() { return L.count(); }
    const QStringList &list() const { return m_values; }

    bool operator==(const Values &) const = default;

private:
    QStringList m_values;
};

// Any layout seen at run time, for the shapes that serve several registers
// (the card workspace, the list dialog): they reach fields by position only.
class LayoutView {
public:
    LayoutView() = default;
    template <std::size_t N>
    constexpr LayoutView(const RecordLayout<N> &layout)
        : m_fields(layout.fields()), m_declarations(layout.declarations()), m_size(layout.size())
    {}

    int size() const { return m_size; }
    int count() const { return int(m_fields.size()); }
    Field field(std::size_t i) const { return m_fields[i]; }
    int capacity(std::size_t i) const { return m_fields[i].capacity; }
    std::string_view name(std::size_t i) const { return m_declarations[i].name; }

    QString value(const QByteArray &record, std::size_t i) const { return readTrimmedField(record, m_fields[i]); }
    QStringList read(const QByteArray &record) const
    {
        QStringList values;
        values.reserve(count());
        for (const Field &f : m_fields)
            values << readTrimmedField(record, f);
        return values;
    }
    QByteArray write(const QStringList &values) const
    {
        QByteArray record(m_size, '\0');
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            writeField(record, m_fields[i], qsizetype(i) < values.size() ? values.at(qsizetype(i)) : QString());
        return record;
    }

private:
    std::span<const Field> m_fields;
    std::span<const FieldDeclaration> m_declarations;
    int m_size = 0;
};

} // namespace records
