#pragma once
// The address space of this process limited to what it uses now and a little
// more, for the life of the guard: memory that runs short, for real.

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

class TightAddressSpace {
public:
    explicit TightAddressSpace(rlim_t headroom)
    {
        ::getrlimit(RLIMIT_AS, &m_before);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
        const rlimit tight{used + headroom, m_before.rlim_max};
        m_set = ::setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~TightAddressSpace() { ::setrlimit(RLIMIT_AS, &m_before); }
    TightAddressSpace(const TightAddressSpace &) = delete;
    TightAddressSpace &operator=(const TightAddressSpace &) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};
