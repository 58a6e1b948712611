#pragma once
// A record layout as the window shapes use it: the card workspace and the list
// dialog read and write records by field name, whatever the register.
//
//     const ui::RecordCodec &codec = ui::codecOf(customers::kCustomerCard);
//     QString name = codec.value(record, u"Ditta");   // trimmed

#include "records/RecordLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ui {

class RecordCodec {
public:
    RecordCodec() = default;

    int size() const { return m_size; }
    int count() const { return int(m_names.size()); }
    const QString &name(int i) const { return m_names.at(i); }
    // The field named `name`, or -1.
    int index(QStringView name) const;

    // One field of `record`, trimmed (a damaged record reads safely).
    QString value(const QByteArray &record, int i) const;
    QString value(const QByteArray &record, QStringView name) const { return value(record, checked(name)); }
    // Every field, in record order, trimmed.
    QStringList read(const QByteArray &record) const;
    // The whole record from `values` in record order: each value trimmed, cut
    // to its capacity, the rest zero; missing values are empty.
    QByteArray write(const QStringList &values) const;

    template <std::size_t N>
    friend RecordCodec codecOf(const records::RecordLayout<N> &layout);

private:
    // The index of a field the layout must have; a wrong name is a program error.
    int checked(QStringView name) const;

    int m_size = 0;
    QList<QString> m_names;
    QList<records::Field> m_fields;
};

template <std::size_t N>
RecordCodec codecOf(const records::RecordLayout<N> &layout)
{
    RecordCodec codec;
    codec.m_size = layout.size();
    for (std::size_t i = 0; i < N; ++i) {
        const records::FieldDeclaration &declared = layout.declaration(i);
        codec.m_names << QString::fromLatin1(declared.name.data(), qsizetype(declared.name.size()));
        codec.m_fields << layout.field(i);
    }
    return codec;
}

} // namespace ui
