#pragma once
// A record declared once, as the list of its text fields in file order: each
// field's offset and the record's size follow from the capacities, and a
// static_assert beside each declaration holds them to the size stored on disk.
//
//     inline constexpr records::RecordLayout<3> kExample{{{
//         {"Nome", 50}, {"Telefono", 30}, {"Note", 250},
//     }}};
//     static_assert(kExample.size() == 333);
//     records::Field f = kExample.field("Telefono"); // {51, 30}

#include "records/RecordFile.h"
#include "records/Text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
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
            m_offsets[i] = offset;
            offset += declarations[i].capacity + 1; // the length byte, then the text
        }
        m_size = offset;
    }

    static constexpr std::size_t count() { return N; }
    constexpr int size() const { return m_size; }
    constexpr const FieldDeclaration &declaration(std::size_t i) const { return m_declarations[i]; }
    constexpr Field field(std::size_t i) const { return Field{m_offsets[i], m_declarations[i].capacity}; }
    // The field named `name`; a name the layout lacks is a program error
    // (a compile error where the layout is evaluated at compile time).
    constexpr std::size_t indexOf(std::string_view name) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (m_declarations[i].name == name)
                return i;
        }
        throw std::logic_error("record field not in its layout");
    }
    constexpr Field field(std::string_view name) const { return field(indexOf(name)); }
    constexpr int capacity(std::string_view name) const { return m_declarations[indexOf(name)].capacity; }

    // Every field of `record`, in layout order, trimmed.
    QStringList read(const QByteArray &record, int base = 0) const
    {
        QStringList values;
        values.reserve(int(N));
        for (std::size_t i = 0; i < N; ++i)
            values << readTrimmedField(record, shifted(i, base));
        return values;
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
            writeField(record, shifted(i, base), i < std::size_t(values.size()) ? values.at(int(i)) : QString());
    }

private:
    constexpr Field shifted(std::size_t i, int base) const
    {
        return Field{base + m_offsets[i], m_declarations[i].capacity};
    }

    std::array<FieldDeclaration, N> m_declarations;
    std::array<int, N> m_offsets{};
    int m_size = 0;
};

} // namespace records
