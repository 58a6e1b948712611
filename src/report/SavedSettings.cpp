/*
 * Builds the printer list from the print system's saved-settings text, in the layout of CUPS
 * option files: each "Dest" or "Default" line names a queue, optionally "/instance", then its
 * options. savedQueues merges the system text, then the user's, into queues known by name:
 * instances are inserted after their queue, and later values of an option replace earlier ones. It
 * then marks one default from a ranked list of candidates and moves it to the front.
 * savedSettingsFile and savedSettingsRoot supply the text, reading at most about 1 MiB and only
 * from regular files.
 */
#include "report/SavedSettings.h"

#include "report/PrintExchange.h" // CupsOptions

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace report::detail {

namespace {

PrintQueue *findQueue(std::vector<PrintQueue> &queues, const QByteArray &name, const QByteArray &instance)
{
    // Names and instances match case-insensitively; an empty instance stands for the queue itself.
    const auto found = std::find_if(queues.begin(), queues.end(), [&](const PrintQueue &q) {
        return q.name.compare(name, Qt::CaseInsensitive) == 0 && q.instance.compare(instance, Qt::CaseInsensitive) == 0;
    });
    return found == queues.end() ? nullptr : &*found;
}

// `text` up to the first `separator`, and what follows it when there is one.
std::pair<QByteArray, std::optional<QByteArray>> splitAt(const QByteArray &text, char separator)
{
    // Only the first separator splits: "a/b/c" gives "a" and "b/c".
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {text, std::nullopt};
    return {text.left(at), text.mid(at + 1)};
}

void setOption(std::vector<JobOption> &options, const char *name, const char *value)
{
    // An option already present takes the new value, so the user's file, merged second, overrides
    // the system's.
    const auto same = std::find_if(options.begin(), options.end(), [&](const JobOption &o) { return o.name == name; });
    if (same != options.end())
        same->value = value;
    else
        options.push_back({name, value});
}

} // namespace

void mergeSavedSettings(Saved &saved, const QByteArray &text)
{
    for (const QByteArray &raw : text.split('\n')) {
        const auto [word, rest] = splitAt(raw.trimmed(), ' ');
        const QByteArray keyword = word.toLower();
        // The keyword matches in any case and needs text after it; blank lines, comments and other
        // keywords are skipped.
        if (!rest || (keyword != "dest" && keyword != "default"))
            continue;
        const auto [target, options] = splitAt(rest->trimmed(), ' ');
        const auto [name, instance] = splitAt(target, '/');
        PrintQueue *base = findQueue(saved.queues, name, {});
        // Only queues in the given names count, and "name/" with an empty instance is ignored.
        if (!base || (instance && instance->isEmpty()))
            continue;
        PrintQueue *queue = findQueue(saved.queues, name, instance.value_or(QByteArray()));
        // The queue is found here whenever no instance is given, since the base matches; so
        // `instance` is set below.
        if (!queue) {
            PrintQueue added = *base;
            // A new instance starts from a copy of its queue's options, then this line's options
            // are laid over them.
            added.instance = *instance;
            // After the queue and its other instances.
            auto after = std::find_if(saved.queues.rbegin(), saved.queues.rend(),
                                      [&](const PrintQueue &q) { return q.name == base->name; });
            queue = &*saved.queues.insert(after.base(), std::move(added));
        }
        CupsOptions parsed;
        parsed.count = cupsParseOptions(options.value_or(QByteArray()).constData(), 0, &parsed.list);
        for (int i = 0; i < parsed.count; ++i)
            setOption(queue->options, parsed.list[i].name, parsed.list[i].value);
        if (keyword == "default")
            saved.defaultName = queue->instance.isEmpty() ? queue->name : queue->name + '/' + queue->instance;
    }
}

void markDefault(std::vector<PrintQueue> &queues, const std::vector<QByteArray> &candidates)
{
    // The candidates are tried in order and the first naming a known queue becomes the only
    // default; candidates naming no queue are passed over.
    for (const QByteArray &candidate : candidates) {
        const auto [name, instance] = splitAt(candidate, '/');
        if (PrintQueue *queue = findQueue(queues, name, instance.value_or(QByteArray()))) {
            queue->isDefault = true;
            return;
        }
    }
}

std::vector<PrintQueue> savedQueues(const std::vector<QByteArray> &names, const QByteArray &systemText,
                                    const QByteArray &userText, const DefaultSources &sources)
{
    Saved saved;
    for (const QByteArray &name : names) {
        PrintQueue queue;
        queue.name = name;
        saved.queues.push_back(std::move(queue));
    }
    mergeSavedSettings(saved, systemText);
    // The system's default is set aside so the user's own Default line can rank above it.
    const QByteArray systemDefault = std::exchange(saved.defaultName, {});
    mergeSavedSettings(saved, userText);
    // Order: LPDEST, then PRINTER unless it is "lp", the user's default, the system's, then the
    // server's.
    markDefault(saved.queues, {sources.lpdest, sources.printer == "lp" ? QByteArray() : sources.printer,
                               saved.defaultName, systemDefault, sources.serverDefault});
    // Stable, so every queue but the default keeps its place.
    std::stable_partition(saved.queues.begin(), saved.queues.end(), [](const PrintQueue &q) { return q.isDefault; });
    return std::move(saved.queues);
}

QByteArray savedSettingsFile(const QByteArray &path)
{
    // O_NONBLOCK keeps a FIFO at this path from blocking the open; a missing file gives empty
    // text.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    struct stat info {};
    // Only a regular file is read; anything else gives empty text.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char chunk[4096];
        ssize_t got;
        // Reading stops once 1 MiB is reached, so the text can exceed it by less than one chunk.
        while (text.size() < (1 << 20) && (got = ::read(fd, chunk, sizeof chunk)) > 0)
            text.append(chunk, qsizetype(got));
    }
    ::close(fd);
    return text;
}

QByteArray savedSettingsRoot()
{
    const QByteArray root = qgetenv("CUPS_SERVERROOT");
    // An empty or unset CUPS_SERVERROOT falls back to /etc/cups.
    return root.isEmpty() ? QByteArrayLiteral("/etc/cups") : root;
}

} // namespace report::detail
