#include "support/ReadOnlyFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace readonly {

namespace {

constexpr char kChildVariable[] = "VELMORA_READONLY_CHILD";
// The child's answer when it could still write the folder.
constexpr int kNoReadOnlyFolder = 77;

// The write permissions of the folder and its files taken away for the life
// of the object, then given back (so the folder can be removed afterwards).
class ReadOnlyModes {
public:
    explicit ReadOnlyModes(const QString &folder)
    {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            take(QFile::encodeName(dir.filePath(name)));
        take(QFile::encodeName(dir.absolutePath())); // no file can be added either
    }
    ~ReadOnlyModes()
    {
        for (auto it = m_modes.rbegin(); it != m_modes.rend(); ++it)
            ::chmod(it->first.constData(), it->second);
    }
    ReadOnlyModes(const ReadOnlyModes &) = delete;
    ReadOnlyModes &operator=(const ReadOnlyModes &) = delete;

private:
    void take(const QByteArray &path)
    {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || S_ISLNK(info.st_mode))
            return;
        m_modes.emplace_back(path, info.st_mode & 07777);
        EXPECT_EQ(::chmod(path.constData(), info.st_mode & 07555), 0) << path.constData();
    }

    std::vector<std::pair<QByteArray, mode_t>> m_modes;
};

// Root without its privileges obeys the file modes as any user does: no
// capability now, none regained at the exec. Each step may fail where there
// is nothing to drop (not root); the probe afterwards says whether it worked.
void dropRootPrivileges()
{
    ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED, 0, 0, 0);
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap)
        ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    ::syscall(SYS_capset, &header, none);
}

// Whether the process may still write what the modes forbid.
bool overridesModes()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    return ::syscall(SYS_capget, &header, caps) != 0 || (caps[0].effective & (1u << CAP_DAC_OVERRIDE)) != 0;
}

// A read-only bind mount of the folder in a mount namespace of the child's own.
bool mountReadOnly(const char *folder)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

QString differences(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList lines;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("removed: ") + it.key();
        else if (after.value(it.key()) != it.value())
            lines << QStringLiteral("changed: ") + it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            lines << QStringLiteral("added: ") + it.key();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::string wayName(const ::testing::TestParamInfo<Way> &info) { return ::testing::PrintToString(info.param); }

bool inChild() { return qEnvironmentVariableIsSet(kChildVariable); }

QString childFolder() { return qEnvironmentVariable(kChildVariable); }

QMap<QString, QByteArray> contentOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void runInChild(const QString &folder, Way way)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const QMap<QString, QByteArray> before = contentOf(folder);

    QByteArray output;
    int exitCode = -1;
    {
        std::optional<ReadOnlyModes> modes;
        if (way != Way::AsGiven)
            modes.emplace(folder);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs this one test, whatever sharding, repeating or
        // report file the run was given.
        for (const QString &name : env.keys()) {
            if (name.startsWith(QLatin1String("GTEST_")))
                env.remove(name);
        }
        env.insert(QString::fromLatin1(kChildVariable), folder);
        child.setProcessEnvironment(env);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({filter});
        child.setProcessChannelMode(QProcess::MergedChannels);
        const QByteArray native = QFile::encodeName(QDir(folder).absolutePath());
        const QByteArray probe = native + "/.velmora-probe";
        // Runs in the child between fork and exec: system calls only.
        child.setChildProcessModifier([native, probe, way] {
            if (way != Way::Mount || !mountReadOnly(native.constData()))
                dropRootPrivileges();
            if (way == Way::AsGiven) {
                if (overridesModes())
                    ::_exit(kNoReadOnlyFolder);
                return;
            }
            const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(probe.constData());
                ::_exit(kNoReadOnlyFolder);
            }
        });
        child.start();
        if (!child.waitForFinished(240000)) {
            child.kill();
            child.waitForFinished();
        }
        output = child.readAll();
        if (child.exitStatus() == QProcess::NormalExit)
            exitCode = child.exitCode();
    }
    if (exitCode == kNoReadOnlyFolder)
        GTEST_SKIP() << "this system cannot make a folder read-only for a test run as root: no mount namespace "
                        "and no dropping of root's privileges";
    EXPECT_TRUE(exitCode == 0 && output.contains("[  PASSED  ] 1 test."))
        << "the test run where the folder is read-only:\n"
        << output.toStdString();
    const QMap<QString, QByteArray> after = contentOf(folder);
    EXPECT_TRUE(after == before) << "the read-only folder changed:\n" << differences(before, after).toStdString();
}

} // namespace readonly
