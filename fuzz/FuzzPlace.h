#pragma once
// A fixed place for the harnesses that read the clock or the program folder:
// the same date on every run (so an input that breaks a promise breaks it
// again when it is replayed) and a program folder of the harness's own.

#include "core/Place.h"

namespace fuzz {

class FixedPlace : public core::Place {
public:
    explicit FixedPlace(QString folder = QString()) : m_folder(std::move(folder)) { core::setPlace(this); }
    ~FixedPlace() override { core::setPlace(nullptr); }
    FixedPlace(const FixedPlace &) = delete;
    FixedPlace &operator=(const FixedPlace &) = delete;

    // 15 June 2024, mid-morning.
    QDateTime now() override { return QDateTime(QDate(2024, 6, 15), QTime(10, 30)); }
    QString programFolder() override { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }

private:
    QString m_folder;
};

} // namespace fuzz
