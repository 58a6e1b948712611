#pragma once
// Records written and read by field name in tests, for fixtures that list a
// few values of a card ("Ditta" -> "Rossi"): a name the layout lacks fails the test.

#include "records/RecordLayout.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using FieldValues = QMap<QString, QString>; // record field name -> value

// The position of field `name` in the layout, or -1.
inline int fieldIndex(const records::LayoutView &layout, const QString &name)
{
    for (int i = 0; i < layout.count(); ++i) {
        const std::string_view n = layout.name(std::size_t(i));
        if (QLatin1String(n.data(), qsizetype(n.size())) == name)
            return i;
    }
    ADD_FAILURE() << "no record field " << name.toStdString();
    return -1;
}

// A record from values by field name (the others empty).
inline QByteArray recordOf(const records::LayoutView &layout, const FieldValues &values)
{
    QStringList all(layout.count());
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (const int i = fieldIndex(layout, it.key()); i >= 0)
            all[i] = it.value();
    }
    return layout.write(all);
}

// One field of a record, trimmed.
inline QString fieldOf(const records::LayoutView &layout, const QByteArray &record, const QString &name)
{
    const int i = fieldIndex(layout, name);
    return i < 0 ? QString() : layout.value(record, std::size_t(i));
}
