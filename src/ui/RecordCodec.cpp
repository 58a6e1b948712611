/*
 * Maps field names to positions in a fixed record layout, reading and writing record bytes through
 * the records field helpers.
 */
#include "ui/RecordCodec.h"

#include "records/RecordFile.h"

#include <stdexcept>

namespace ui {

int RecordCodec::index(QStringView name) const
{
    // A linear search by name; the first match wins, and -1 means the name is absent.
    for (int i = 0; i < count(); ++i) {
        if (m_names.at(i) == name)
            return i;
    }
    return -1;
}

int RecordCodec::checked(QStringView name) const
{
    const int i = index(name);
    if (i < 0)
        throw std::logic_error("record field not in its layout: " + name.toString().toStdString());
    return i;
}

QString RecordCodec::value(const QByteArray &record, int i) const
{
    return records::readTrimmedField(record, m_fields.at(i));
}

QStringList RecordCodec::read(const QByteArray &record) const
{
    QStringList values;
    values.reserve(count());
    for (int i = 0; i < count(); ++i)
        values << value(record, i);
    return values;
}

QByteArray RecordCodec::write(const QStringList &values) const
{
    // The record starts as m_size zero bytes, so anything a field does not write stays zero.
    QByteArray record(m_size, '\0');
    for (int i = 0; i < count(); ++i)
        records::writeField(record, m_fields.at(i), i < values.size() ? values.at(i) : QString());
    return record;
}

} // namespace ui
