#pragma once
// Timing for the benchmarks: the median of several runs, with the bytes the
// record layer and the process read during the last one.

#include "records/RecordFile.h"

#include <QElapsedTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A counter of /proc/self/io ("rchar:" is the bytes read through system calls).
inline qint64 ioCounter(const char *key)
{
    std::ifstream io("/proc/self/io");
    std::string name;
    qint64 value = 0;
    while (io >> name >> value)
        if (name == key)
            return value;
    return -1;
}

struct Sample {
    double ms = 0;
    qint64 layerBytes = 0;
    qint64 rchar = 0;
};

inline Sample measure(int repetitions, const std::function<void()> &run)
{
    std::vector<double> times;
    Sample s;
    for (int i = 0; i < repetitions; ++i) {
        const qint64 layer0 = records::RecordFile::totalBytesRead();
        const qint64 rchar0 = ioCounter("rchar:");
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        s.layerBytes = records::RecordFile::totalBytesRead() - layer0;
        s.rchar = ioCounter("rchar:") - rchar0;
    }
    std::sort(times.begin(), times.end());
    s.ms = times[times.size() / 2];
    return s;
}
