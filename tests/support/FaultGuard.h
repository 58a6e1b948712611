#pragma once
// Makes file operations fail for the life of one guard, as a full disk, a
// removed stick or a share without locks would; the injector is reset on every
// way out of the test, so no failure leaks into the next one.

#include "records/RecordFile.h"

#include <QString>
#include <cerrno>

class FaultGuard {
public:
    // Fails `op` with `error` on every file whose name is `fileName` (on
    // every file when it is empty).
    explicit FaultGuard(records::FileOp op, const QString &fileName = QString(), int error = EIO)
    {
        records::setFaultInjector([op, fileName, error](records::FileOp o, const QString &path) {
            const bool hit =
                o == op && (fileName.isEmpty() || path.endsWith(QLatin1Char('/') + fileName) || path == fileName);
            return hit ? records::Fault::withError(error) : records::Fault();
        });
    }
    explicit FaultGuard(records::FaultInjector injector) { records::setFaultInjector(std::move(injector)); }
    ~FaultGuard() { records::setFaultInjector({}); }
    FaultGuard(const FaultGuard &) = delete;
    FaultGuard &operator=(const FaultGuard &) = delete;
};
