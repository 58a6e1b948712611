// Installing and starting the program without losing anything: the install
// step into a program folder of the restaurant's own, the packages, the run
// command under sudo, what the run command builds, the test command's list of
// skips, a write past the file-size limit, and the layers' include check.

#include "app/Crypt.h"
#include "customers/TfrmFornitori.h"
#include "records/IniFile.h"
#include "support/CardTest.h"
#include "support/Files.h"
#include "support/Processes.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

const QString kSource = QStringLiteral(VELMORA_SOURCE_DIR);

using Outcome = ProcessOutcome;

Outcome run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
            const QString &workingDirectory = QString())
{
    return runProcess(program, arguments, env, workingDirectory);
}

// An executable script in `folder`.
void script(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    put(folder.filePath(name), "#!/bin/sh\n" + text);
    QFile::setPermissions(folder.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// --- the install step -------------------------------------------------------

// A build folder of its own (two files standing for the program and the
// guide, the real make_store) and a program folder to install into.
class InstallScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString makeStore = qEnvironmentVariable("VELMORA_BIN_DIR") + QStringLiteral("/make_store");
        if (!QFileInfo(makeStore).isExecutable())
            GTEST_SKIP() << "make_store not found (set VELMORA_BIN_DIR to the build folder)";
        ASSERT_TRUE(QFile::link(makeStore, build.filePath(QStringLiteral("make_store"))));
        newBuild("program, first build", "guide, first build");
    }
    void newBuild(const QByteArray &program, const QByteArray &guide)
    {
        put(build.filePath(QStringLiteral("Velmora/Velmora")), program);
        put(build.filePath(QStringLiteral("Velmora/Guida.pdf")), guide);
    }
    // `tools`, when given, comes first on the PATH.
    Outcome install(const QString &into, const QString &tools = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tools.isEmpty())
            env.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());
        env.insert(QStringLiteral("VELMORA_PROGRAM_FOLDER"), into);
        return run(QStringLiteral("bash"), {kSource + QStringLiteral("/scripts/install.sh")}, env);
    }
    QString installed(const QString &name) const { return home.filePath(QStringLiteral("Velmora/") + name); }
    QStringList installedFiles() const
    {
        return QDir(home.filePath(QStringLiteral("Velmora"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString storedPassword() const
    {
        records::TIniFile store(installed(QStringLiteral("unins000.dll")));
        return TCrypt::Desencripta(store.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore")));
    }

    QTemporaryDir build;
    QTemporaryDir home;
};

TEST_F(InstallScriptTest, InstallingAgainReplacesTheProgramAndKeepsThePasswordAndTheRestaurantsFiles)
{
    const QString folder = home.filePath(QStringLiteral("Velmora"));
    Outcome first = install(folder);
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.toStdString(), "Velmora 2.0 installato in " + folder.toStdString()
                                           + " (primo accesso con la password ponderavolisco).\n");
    EXPECT_EQ(contentOf(installed(QStringLiteral("Velmora"))), "program, first build");
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("Velmora"))).isExecutable());
    EXPECT_EQ(contentOf(installed(QStringLiteral("Guida.pdf"))), "guide, first build");
    EXPECT_EQ(storedPassword(), QStringLiteral("PONDERAVOLISCO")) << "a new installation opens with the default";

    // The restaurant at work: a password of its own, its records, settings and files.
    {
        records::TIniFile store(installed(QStringLiteral("unins000.dll")));
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                          TCrypt::Encripta(QStringLiteral("SEGRETA99")));
        store.close();
    }
    const QStringList ours = {QStringLiteral("Velmora.ini"),    QStringLiteral("Clienti.pro"),
                              QStringLiteral("Dipendenti.pro"), QStringLiteral("2026.pra"),
                              QStringLiteral("2026.cen"),       QStringLiteral("2026.mnu"),
                              QStringLiteral("Logo.bmp"),       QStringLiteral("Clienti.xls"),
                              QStringLiteral("Clienti.pdf"),    QStringLiteral("unins000.dll")};
    QMap<QString, QByteArray> before;
    for (const QString &name : ours) {
        if (name != QStringLiteral("unins000.dll"))
            put(installed(name), name.toUtf8() + " of the restaurant");
        before[name] = contentOf(installed(name));
    }
    // A workstation running the program from the folder keeps reading whole files.
    QFile running(installed(QStringLiteral("Velmora")));
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));

    newBuild("program, second build", "guide, second build");
    Outcome second = install(folder);
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.toStdString(),
              "Velmora 2.0 installato in " + folder.toStdString() + " (la password resta quella già in uso).\n")
        << "an update does not announce the first password";
    EXPECT_EQ(contentOf(installed(QStringLiteral("Velmora"))), "program, second build");
    EXPECT_EQ(contentOf(installed(QStringLiteral("Guida.pdf"))), "guide, second build");
    EXPECT_EQ(running.readAll(), "program, first build") << "the old program was replaced, not rewritten in place";
    for (const QString &name : ours)
        EXPECT_EQ(contentOf(installed(name)), before[name]) << name.toStdString();
    EXPECT_EQ(storedPassword(), QStringLiteral("SEGRETA99"));
    QStringList expected = ours;
    expected << QStringLiteral("Velmora") << QStringLiteral("Guida.pdf");
    expected.sort();
    EXPECT_EQ(installedFiles(), expected) << "nothing left beside them";
}

TEST_F(InstallScriptTest, AFolderThatCannotBeMadeIsSaidInItalianAndNothingIsWritten)
{
    put(home.filePath(QStringLiteral("file")), "a file, not a folder");
    const Outcome o = install(home.filePath(QStringLiteral("file/Velmora")));
    EXPECT_EQ(o.status, QProcess::NormalExit);
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.startsWith(QStringLiteral("Impossibile installare in "))) << o.err.toStdString();
    EXPECT_EQ(contentOf(home.filePath(QStringLiteral("file"))), "a file, not a folder");
}

// A disk that fills up while the program is copied in, as cp says it in its
// own words: only the Italian line shows, and the folder holds what it held.
TEST_F(InstallScriptTest, AFullDiskShowsOnlyTheItalianLineAndLeavesTheFolderAsItWas)
{
    const QString folder = home.filePath(QStringLiteral("Velmora"));
    ASSERT_EQ(install(folder).code, 0);
    QTemporaryDir tools;
    script(tools, QStringLiteral("cp"),
           "echo \"cp: error writing '$3': No space left on device\" >&2\nhead -c 10 \"$2\" >\"$3\"\nexit 1\n");
    newBuild("program, second build", "guide, second build");
    const Outcome o = install(folder, tools.path());
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out.toStdString(), "");
    EXPECT_EQ(o.err.toStdString(), "Impossibile installare Velmora in " + folder.toStdString()
                                       + ": la cartella non è scrivibile o il disco è pieno; i file del ristorante non "
                                         "sono stati toccati.\n");
    EXPECT_EQ(contentOf(installed(QStringLiteral("Velmora"))), "program, first build");
    EXPECT_EQ(installedFiles(),
              (QStringList{QStringLiteral("Guida.pdf"), QStringLiteral("Velmora"), QStringLiteral("unins000.dll")}))
        << "no half copy left beside them";
}

// --- the packages -------------------------------------------------------------

// The package step of a user who is not root: a PATH with what the check
// needs, an id of mario's, apt-get that only notes what it was asked and,
// where a case gives one, a sudo that notes it too and answers as the case has it.
class PackagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"dpkg-query", "grep"}) {
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            ASSERT_FALSE(path.isEmpty()) << tool;
            ASSERT_TRUE(QFile::link(path, bin.filePath(QString::fromLatin1(tool))));
        }
        script(bin, QStringLiteral("id"), "[ \"$1\" = -un ] && echo mario || echo 1000\n");
        script(bin, QStringLiteral("apt-get"), "echo \"apt-get $*\" >>\"$NOTES\"\n");
    }
    Outcome installMissing(const QByteArray &sudo = QByteArray())
    {
        if (!sudo.isEmpty())
            script(bin, QStringLiteral("sudo"), "echo \"sudo $*\" >>\"$NOTES\"\n" + sudo);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path());
        env.insert(QStringLiteral("NOTES"), bin.filePath(QStringLiteral("notes")));
        return run(QStringLiteral("/bin/bash"),
                   {QStringLiteral("-c"), QStringLiteral(". \"$1\"; install_missing velmora-no-such-package"),
                    QStringLiteral("_"), kSource + QStringLiteral("/scripts/packages.sh")},
                   env);
    }
    QStringList notes() const
    {
        QFile f(bin.filePath(QStringLiteral("notes")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QTemporaryDir bin;
};

TEST_F(PackagesTest, WithoutRootAndWithoutSudoOnlyTheItalianRefusalIsSaid)
{
    const Outcome o = installMissing();
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out.toStdString(), "");
    EXPECT_EQ(o.err.toStdString(), "Mancano dei pacchetti (velmora-no-such-package): eseguire questo comando come root "
                                   "o installare sudo.\n");
}

// sudo asked without a prompt first: a user with no rights is told what to do
// in Italian without typing a password, one whose rights want a password is
// asked for it, one who needs none is not.
TEST_F(PackagesTest, SudoIsAskedForAPasswordOnlyWhereItHelps)
{
    const QByteArray passwordRequired = "echo 'sudo: a password is required' >&2; exit 1;;\n";
    const QByteArray runs = "*) exec \"$@\";;\nesac\n";
    const QString prompt =
        QStringLiteral("sudo -v -p Password di mario per installare i pacchetti mancanti con sudo: ");
    const QString installs = QStringLiteral("apt-get install -y -qq --no-install-recommends velmora-no-such-package");
    const struct {
        const char *what;
        QByteArray sudo;
        int code;
        const char *lastLine; // the last line on the error output, when the command ends there
        bool asked, installed;
    } cases[] = {
        {"no rights",
         "case \"$*\" in\n'-n true') " + passwordRequired
             + "'-n -v') echo 'Sorry, user mario may not run sudo on vm.' >&2; exit 1;;\n"
               "*) echo 'mario is not in the sudoers file.' >&2; exit 1;;\nesac\n",
         1,
         "Mancano dei pacchetti (velmora-no-such-package) e l'utente mario non può usare sudo: chiedere a un "
         "amministratore di installarli (apt-get install velmora-no-such-package) o di dare all'utente i permessi di "
         "sudo, oppure eseguire questo comando come root.",
         false, false},
        {"rights with a password, typed wrong",
         "case \"$*\" in\n'-n true'|'-n -v') " + passwordRequired
             + "-v\\ -p*) echo 'sudo: 3 incorrect password attempts' >&2; exit 1;;\n" + runs,
         1,
         "Mancano dei pacchetti (velmora-no-such-package) e sudo non ha accettato la password: eseguire di nuovo il "
         "comando, oppure chiedere a un amministratore di installarli (apt-get install velmora-no-such-package).",
         true, false},
        {"rights with a password",
         "case \"$*\" in\n'-n true'|'-n -v') " + passwordRequired + "-v\\ -p*) exit 0;;\n" + runs, 0, nullptr, true,
         true},
        {"rights without a password", "case \"$*\" in\n'-n true') exit 0;;\n" + runs, 0, nullptr, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(bin.filePath(QStringLiteral("notes")));
        const Outcome o = installMissing(c.sudo);
        EXPECT_EQ(o.code, c.code) << o.err.toStdString();
        if (c.lastLine) {
            const QString line = QString::fromUtf8(c.lastLine) + QLatin1Char('\n');
            // Where no password was asked for, sudo's own words stay out of the way.
            if (c.asked)
                EXPECT_TRUE(o.err.endsWith(line)) << o.err.toStdString();
            else
                EXPECT_EQ(o.err.toStdString(), line.toStdString());
            EXPECT_EQ(o.out.toStdString(), "");
        }
        EXPECT_EQ(notes().contains(prompt), c.asked) << notes().join('\n').toStdString();
        EXPECT_EQ(notes().contains(installs), c.installed) << notes().join('\n').toStdString();
    }
}

// --- the run command under sudo --------------------------------------------

// Under sudo the run command would install into root's home, a second
// installation beside the user's, and leave files of root's in the build.
TEST(RunCommandUnderSudo, NothingIsBuiltOrInstalledAndTheUserIsToldToRunItWithoutSudo)
{
    // root as the id says it; an empty build folder and program folder of the test's own.
    QTemporaryDir bin, build, home;
    put(bin.filePath(QStringLiteral("id")), "#!/bin/sh\necho 0\n");
    QFile::setPermissions(bin.filePath(QStringLiteral("id")), QFile::ReadOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("VELMORA_PROGRAM_FOLDER"));
    // No screen either: should the refusal fail, the run command stops there.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));

    env.insert(QStringLiteral("SUDO_USER"), QStringLiteral("mario"));
    const Outcome underSudo = run(QStringLiteral("/bin/bash"), {kSource + QStringLiteral("/scripts/run.sh")}, env);
    EXPECT_EQ(underSudo.code, 1);
    EXPECT_EQ(underSudo.out.toStdString(), "");
    EXPECT_EQ(underSudo.err.toStdString(), "Eseguire ./scripts/run.sh senza sudo: quando mancano dei pacchetti li "
                                           "installa chiedendo da sé la password di sudo.\n");
    EXPECT_TRUE(QDir(build.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // Root's own session, not through sudo, goes on to look at the screen.
    for (const QString &sudoUser : {QString(), QStringLiteral("root")}) {
        if (sudoUser.isEmpty())
            env.remove(QStringLiteral("SUDO_USER"));
        else
            env.insert(QStringLiteral("SUDO_USER"), sudoUser);
        const Outcome asRoot = run(QStringLiteral("/bin/bash"), {kSource + QStringLiteral("/scripts/run.sh")}, env);
        EXPECT_EQ(asRoot.err.toStdString(), std::string(ui::kNoDesktop) + "\n") << sudoUser.toStdString();
    }
}

// --- what the run command and the test command build and say -------------------

// A tree of the project's own files, reached through links, whose scripts/
// holds a copy of `name` and a package step that only notes what it would install.
void scriptTree(const QTemporaryDir &tree, const QString &name, const QString &packagesNoted)
{
    for (const QString &entry : QDir(kSource).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry != QStringLiteral("scripts")) {
            ASSERT_TRUE(QFile::link(kSource + QLatin1Char('/') + entry, tree.filePath(entry)));
        }
    }
    QDir().mkpath(tree.filePath(QStringLiteral("scripts")));
    ASSERT_TRUE(
        QFile::copy(kSource + QStringLiteral("/scripts/") + name, tree.filePath(QStringLiteral("scripts/") + name)));
    put(tree.filePath(QStringLiteral("scripts/packages.sh")),
        "install_missing() { printf '%s\\n' \"$@\" >>'" + QFile::encodeName(packagesNoted) + "'; }\n");
}

// The one target's description in the build system's own model (CMake's
// file API) by name, and the targets each depends on.
class BuildModel {
public:
    explicit BuildModel(const QString &build)
    {
        const QString reply = build + QStringLiteral("/.cmake/api/v1/reply/");
        const QStringList index = QDir(reply).entryList({QStringLiteral("index-*.json")}, QDir::Files, QDir::Name);
        if (index.isEmpty())
            return;
        const QJsonObject codemodel = read(
            reply
            + read(reply
                   + index.last())[QStringLiteral("reply")][QStringLiteral("codemodel-v2")][QStringLiteral("jsonFile")]
                  .toString());
        const QJsonArray targets = codemodel[QStringLiteral("configurations")][0][QStringLiteral("targets")].toArray();
        for (const QJsonValue &target : targets) {
            m_names[target[QStringLiteral("id")].toString()] = target[QStringLiteral("name")].toString();
            m_targets[target[QStringLiteral("name")].toString()] =
                read(reply + target[QStringLiteral("jsonFile")].toString());
        }
    }
    QStringList names() const { return m_targets.keys(); }
    // The targets a build of `wanted` builds, `wanted` among them.
    QStringList closure(QStringList wanted) const
    {
        QStringList seen;
        while (!wanted.isEmpty()) {
            const QString name = wanted.takeLast();
            if (seen.contains(name))
                continue;
            seen << name;
            for (const QJsonValue &dependency : m_targets[name][QStringLiteral("dependencies")].toArray())
                wanted << m_names[dependency[QStringLiteral("id")].toString()];
        }
        return seen;
    }
    // What its link step is given: libraries, options.
    QString linked(const QString &name) const
    {
        QStringList fragments;
        for (const QJsonValue &fragment :
             m_targets[name][QStringLiteral("link")][QStringLiteral("commandFragments")].toArray())
            fragments << fragment[QStringLiteral("fragment")].toString();
        return fragments.join(' ');
    }

private:
    static QJsonObject read(const QString &path) { return QJsonDocument::fromJson(contentOf(path)).object(); }
    QMap<QString, QString> m_names;
    QMap<QString, QJsonObject> m_targets;
};

// The run command's build step, on a machine where GoogleTest cannot be found:
// a cmake before the real one notes each call, adds that to the configure and
// builds nothing; the build system's model then tells what the build would
// make.
TEST(RunCommandBuild, NeedsNoGoogleTestAndLeavesTheTestsAndTheHeadersTakenAloneToTheTestCommand)
{
    QTemporaryDir tree, build, bin, notes;
    const QString packages = notes.filePath(QStringLiteral("packages")),
                  calls = notes.filePath(QStringLiteral("cmake"));
    scriptTree(tree, QStringLiteral("setup.sh"), packages);
    script(bin, QStringLiteral("cmake"),
           "printf '%s\\n' \"$*\" >>'" + QFile::encodeName(calls)
               + "'\n"
                 "[ \"$1\" != --build ] || exit 0\n"
                 "exec '" VELMORA_CMAKE_COMMAND "' \"$@\" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON\n");
    put(build.filePath(QStringLiteral(".cmake/api/v1/query/codemodel-v2")), "");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());
    env.remove(QStringLiteral("CI"));

    const Outcome o = run(QStringLiteral("bash"), {tree.filePath(QStringLiteral("scripts/setup.sh"))}, env);
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QStringList installed = QString::fromUtf8(contentOf(packages)).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(installed.contains(QStringLiteral("qt6-base-dev"))) << installed.join(' ').toStdString();
    EXPECT_FALSE(installed.contains(QStringLiteral("libgtest-dev"))
                 || installed.contains(QStringLiteral("googletest")));
    const QStringList called = QString::fromUtf8(contentOf(calls)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(called.size(), 2) << called.join('\n').toStdString();
    EXPECT_TRUE(called[0].contains(QStringLiteral(" -DVELMORA_TESTS=OFF"))) << called[0].toStdString();
    EXPECT_TRUE(called[1].startsWith(QStringLiteral("--build ") + build.path() + QLatin1Char(' '))
                && called[1].endsWith(QStringLiteral(" --target program_folder make_store")))
        << called[1].toStdString();

    const BuildModel model(build.path());
    const QStringList built = model.closure({QStringLiteral("program_folder"), QStringLiteral("make_store")});
    EXPECT_TRUE(built.contains(QStringLiteral("Velmora")) && built.contains(QStringLiteral("velmora_records")))
        << built.join(' ').toStdString();
    for (const QString &target : model.names()) {
        EXPECT_FALSE(target.endsWith(QStringLiteral("_header_check")) || target.startsWith(QStringLiteral("test_")))
            << target.toStdString();
    }
    for (const QString &target : built)
        EXPECT_FALSE(model.linked(target).contains(QStringLiteral("gtest"))) << target.toStdString();
}

// The build step on a disk with little room: a df before the real one says
// the megabytes free that a case gives, a cmake before the real one notes
// each call, and its build ends as the case says, with the room left then.
TEST(RunCommandBuild, LittleRoomIsSaidBeforeTheBuildAndAFailedBuildSaysWhyInItalian)
{
    const struct {
        const char *what;
        bool builtBefore;
        int freeBefore, freeAfter, buildCode;
        const char *lastLine; // %1 the build folder; nullptr when the build goes through
        bool configured;
    } cases[] = {
        {"a fresh build folder with too little room", false, 400, 400, 0,
         "Spazio su disco insufficiente per compilare Velmora in %1: 400 MB liberi, ne servono circa 500. Liberare "
         "spazio e ripetere il comando.",
         false},
        {"a build folder already built, the disk nearly full", true, 60, 60, 0,
         "Spazio su disco insufficiente per compilare Velmora in %1: 60 MB liberi, ne servono circa 100. Liberare "
         "spazio e ripetere il comando.",
         false},
        {"a disk that fills up during the build", true, 2000, 3, 2,
         "La compilazione di Velmora in %1 non è riuscita: il disco è pieno (3 MB liberi). Liberare spazio e "
         "ripetere il comando.",
         true},
        {"a build that fails with room left", false, 2000, 1900, 2,
         "La compilazione di Velmora in %1 non è riuscita: il motivo è nei messaggi qui sopra.", true},
        {"a build that goes through", true, 2000, 1990, 0, nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tree, build, bin, notes;
        const QString packages = notes.filePath(QStringLiteral("packages")),
                      calls = notes.filePath(QStringLiteral("cmake")), free = notes.filePath(QStringLiteral("free"));
        scriptTree(tree, QStringLiteral("setup.sh"), packages);
        put(free, QByteArray::number(c.freeBefore));
        if (c.builtBefore)
            put(build.filePath(QStringLiteral("CMakeCache.txt")), "");
        script(bin, QStringLiteral("df"),
               QStringLiteral("echo 'Filesystem 1048576-blocks Used Available Capacity Mounted on'\n"
                              "echo \"/dev/velmora 5000 1000 $(cat '%1') 20% /\"\n")
                   .arg(free)
                   .toUtf8());
        script(bin, QStringLiteral("cmake"),
               QStringLiteral("echo \"$*\" >>'%1'\n[ \"$1\" = --build ] || exit 0\necho %2 >'%3'\nexit %4\n")
                   .arg(calls, QString::number(c.freeAfter), free, QString::number(c.buildCode))
                   .toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());

        const Outcome o = run(QStringLiteral("bash"), {tree.filePath(QStringLiteral("scripts/setup.sh"))}, env);
        if (c.lastLine) {
            EXPECT_EQ(o.code, 1);
            EXPECT_TRUE(o.err.endsWith(QString::fromUtf8(c.lastLine).arg(build.path()) + QLatin1Char('\n')))
                << o.err.toStdString();
        } else {
            EXPECT_EQ(o.code, 0) << o.err.toStdString();
            EXPECT_EQ(o.err.toStdString(), "");
        }
        EXPECT_EQ(QFileInfo::exists(calls), c.configured) << "nothing is built on a disk with too little room";
        EXPECT_EQ(QFileInfo::exists(packages), c.configured) << "nor are packages installed";
    }
}

// The test command's copy in a tree of its own, its build step done, and a
// ctest before the real one that writes this run's skips as the areas do.
TEST(TestCommandSkips, OnlyThisRunsSkipsAreListedAlsoWhenATestFailedAndAFailureIsSaid)
{
    const struct {
        QByteArray skipped; // what this run's areas write
        int code;           // ctest's outcome
        const char *listed;
    } cases[] = {
        {"test_app: Nuovo.Saltato: di questo giro", 0, "  %1/test_app: Nuovo.Saltato: di questo giro\n"},
        {"", 0, "  nessuno\n"},
        // A failure is the run's last line, in Italian, below the skips.
        {"test_ui: Altro.Saltato: di questo giro", 8,
         "  %1/test_ui: Altro.Saltato: di questo giro\n"
         "Alcuni test di %1 non sono passati: sono elencati qui sopra, dopo «The following tests FAILED».\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listed);
        QTemporaryDir tree, build, bin, notes;
        scriptTree(tree, QStringLiteral("test.sh"), notes.filePath(QStringLiteral("packages")));
        script(tree, QStringLiteral("scripts/setup.sh"), "exit 0\n");
        script(bin, QStringLiteral("ctest"),
               "[ -z \"$VELMORA_SKIPPED\" ] || printf '%s\\n' \"$VELMORA_SKIPPED\" >>skipped-tests.txt\n"
               "exit \"$VELMORA_CTEST_CODE\"\n");
        put(build.filePath(QStringLiteral("skipped-tests.txt")), "test_app: Vecchio.Saltato: di un giro prima\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());
        env.insert(QStringLiteral("VELMORA_SKIPPED"), QString::fromUtf8(c.skipped));
        env.insert(QStringLiteral("VELMORA_CTEST_CODE"), QString::number(c.code));
        env.remove(QStringLiteral("CI"));

        const Outcome o = run(QStringLiteral("bash"), {tree.filePath(QStringLiteral("scripts/test.sh"))}, env);
        EXPECT_EQ(o.code, c.code) << o.err.toStdString();
        const QString list = o.out.section(QStringLiteral("== Test saltati\n"), 1);
        EXPECT_EQ(
            list.toStdString(),
            QString::fromUtf8(c.listed).replace(QStringLiteral("%1"), QFileInfo(build.path()).fileName()).toStdString())
            << o.out.toStdString();
    }
}

// --- the file-size limit -------------------------------------------------------

class FileSizeLimitTest : public CardTest<TfrmFornitori> {
protected:
    // Runs in a process of its own, started as the tests start (through the
    // program's application object): two cards stored, then a third saved
    // with the file-size limit inside it, as a disk that fills up.
    [[noreturn]] void saveACardPastTheLimit()
    {
        storeNumbered(2, QStringLiteral("Ditta"));
        const QByteArray before = archiveBytes();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(before.size() + codec().size() / 3);
        ::setrlimit(RLIMIT_FSIZE, &limit);

        edit("txtDitta")->setText(QStringLiteral("Neri"));
        click("cmdSalva");

        QStringList wrong;
        if (fake.messages.size() != 1 || fake.messages[0].text != ui::kArchiveError)
            wrong << QStringLiteral("the failure was not reported with the archive text");
        if (archiveBytes() != before)
            wrong << QStringLiteral("the archive was not cut back to its two cards");
        if (!shownPosition().isEmpty())
            wrong << QStringLiteral("the card shows a position that was never written");
        std::fprintf(stderr, "%s\n", wrong.isEmpty() ? "cut back and reported" : qPrintable(wrong.join("; ")));
        std::fflush(stderr);
        window.reset();
        fake.dir.remove();
        std::_Exit(wrong.isEmpty() ? 0 : 1);
    }
};

TEST_F(FileSizeLimitTest, ASavePastTheLimitIsCutBackAndReportedNotKilled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(saveACardPastTheLimit(), ::testing::ExitedWithCode(0), "cut back and reported");
}

// --- the layers' include check -------------------------------------------------

// A source tree of its own (src/records, src/app, the layer's folder), the
// layer's include root of links, and the build's compile step around the real
// compiler, which then judges the headers the compiler opened. The compiler
// only preprocesses: the headers it opens, and so its dependency file, are
// those of a full compile.
struct IncludeCase {
    const char *layer; // core (Qt Core), quotes (Qt Widgets) or report (Print Support, libcups)
    const char *include;
    const char *named;         // the header the refusal names; nullptr when the include is fine
    bool buildOutside = false; // the build folder beside the source tree instead of inside it
};

void PrintTo(const IncludeCase &c, std::ostream *os)
{
    *os << c.include << " in " << c.layer << (c.buildOutside ? ", built outside the source tree" : "");
}

class IncludeCheckTest : public ::testing::TestWithParam<IncludeCase> {
protected:
    Outcome compile(const QString &layer, QByteArray include, bool buildOutside = false)
    {
        const QString qt = QStringLiteral(VELMORA_QT_HEADERS);
        const QString source = buildOutside ? dir.filePath(QStringLiteral("source")) : dir.path();
        const auto src = [&](const QString &path) { return source + QStringLiteral("/src/") + path; };
        const QString root = dir.filePath(QStringLiteral("build/layers/") + layer);
        QDir().mkpath(root);
        for (const QString &folder : {layer, QStringLiteral("records")}) {
            put(src(folder + QStringLiteral("/.keep")), "");
            QFile::link(src(folder), root + QLatin1Char('/') + folder);
        }
        // A link of the root that leads into Qt's folder by another way.
        QFile::link(qt, root + QStringLiteral("/qt"));
        // Not alike: gcc takes two alike files under "#pragma once" for one.
        put(src(QStringLiteral("records/Text.h")), "#pragma once\n// records\n");
        put(src(QStringLiteral("app/Globals.h")), "#pragma once\n// app\n");
        // A header of the source tree outside src/, as the tools' and the tests' are.
        put(source + QStringLiteral("/tools/Tool.h"), "#pragma once\n// a tool\n");
        // In the build folder: what moc writes for the layer, and headers
        // written there by hand, loose and in the layer's own root.
        put(dir.filePath(QStringLiteral("build/velmora_%1_autogen/include/Mocced.h").arg(layer)),
            "#pragma once\n// moc\n");
        put(dir.filePath(QStringLiteral("build/Planted.h")), "#pragma once\n// by hand\n");
        put(root + QStringLiteral("/Rooted.h"), "#pragma once\n// by hand, in the root\n");
        include.replace("@multiarch@", qt.mid(QStringLiteral("/usr/include/").size()).toUtf8());
        include.replace("@build@", dir.filePath(QStringLiteral("build")).toUtf8());
        include.replace("@source@", source.toUtf8());
        // Beside the case, what every layer may write.
        put(src(layer + QStringLiteral("/Case.cpp")),
            "#include \"records/Text.h\"\n#include <QString>\n#include <vector>\n#include <sys/stat.h>\n" + include
                + "\n");

        const bool report = layer == QStringLiteral("report");
        QString modules = QStringLiteral("QtCore");
        if (layer != QStringLiteral("core"))
            modules += QStringLiteral(";QtGui;QtWidgets");
        if (report)
            modules += QStringLiteral(";QtPrintSupport");
        const QString settings = dir.filePath(QStringLiteral("build/layers/%1.includes.cmake").arg(layer));
        put(settings, QStringLiteral("set(LAYER %1)\nset(SOURCE_DIR \"%2\")\nset(BINARY_DIR \"%3\")\n"
                                     "set(GENERATED \"%3/velmora_%1_autogen;%3/layers/%1.headers\")\n"
                                     "set(FOLDERS %1;records)\nset(QT_HEADERS \"%4\")\nset(QT_MODULES %5)\n"
                                     "set(CUPS_HEADERS \"" VELMORA_CUPS_HEADERS "\")\nset(CUPS %6)\n")
                          .arg(layer, source, dir.filePath(QStringLiteral("build")), qt, modules,
                               report ? QStringLiteral("ON") : QStringLiteral("OFF"))
                          .toUtf8());
        Outcome o = run(QStringLiteral("sh"),
                        {kSource + QStringLiteral("/cmake/CompileChecked.sh"),
                         QStringLiteral(VELMORA_CMAKE_COMMAND),
                         kSource + QStringLiteral("/cmake/CheckIncludes.cmake"),
                         settings,
                         QStringLiteral(VELMORA_CXX_COMPILER),
                         QStringLiteral("-std=c++20"),
                         QStringLiteral("-I") + root,
                         QStringLiteral("-isystem"),
                         qt + QStringLiteral("/QtCore"),
                         QStringLiteral("-isystem"),
                         qt,
                         QStringLiteral("-E"),
                         QStringLiteral("-MD"),
                         QStringLiteral("-MT"),
                         QStringLiteral("Case.o"),
                         QStringLiteral("-MF"),
                         QStringLiteral("Case.o.d"),
                         QStringLiteral("-o"),
                         QStringLiteral("Case.o"),
                         src(layer + QStringLiteral("/Case.cpp"))},
                        QProcessEnvironment::systemEnvironment(), dir.filePath(QStringLiteral("build")));
        o.err += o.out;
        return o;
    }
    bool objectLeft() const { return QFileInfo::exists(dir.filePath(QStringLiteral("build/Case.o"))); }

    QTemporaryDir dir;
};

TEST_P(IncludeCheckTest, ALayerOpensOnlyTheFoldersItSeesAndTheModulesItLinks)
{
    if (QByteArray(GetParam().include).contains("@multiarch@")
        && !QStringLiteral(VELMORA_QT_HEADERS).startsWith(QStringLiteral("/usr/include/")))
        GTEST_SKIP() << "Qt's headers are not in a folder below /usr/include";
    const Outcome o = compile(QString::fromLatin1(GetParam().layer), GetParam().include, GetParam().buildOutside);
    if (GetParam().named) {
        EXPECT_NE(o.code, 0);
        EXPECT_FALSE(objectLeft()) << "a refused object would be linked by the next build";
        EXPECT_TRUE(
            o.err.contains(QStringLiteral("src/%1/Case.cpp includes ").arg(QString::fromLatin1(GetParam().layer)))
            && o.err.contains(QString::fromLatin1(GetParam().named)))
            << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("Text.h")) || o.err.contains(QStringLiteral("QtCore/")))
            << o.err.toStdString();
    } else {
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_TRUE(objectLeft());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeCheckTest,
    ::testing::Values(
        IncludeCase{"core", "#include <@multiarch@/QtGui/QColor>", "QtGui/QColor"},
        IncludeCase{"core", "#include /* x */ <QtGui/QColor>", "QtGui/QColor"},
        IncludeCase{"core", "#define VELMORA_COLOR <QtGui/QColor>\n#include VELMORA_COLOR", "QtGui/QColor"},
        IncludeCase{"core", "#include \"qt/QtGui/QColor\"", "QtGui/QColor"},
        IncludeCase{"core", "#include <QtWidgets/QWidget>", "QtWidgets/QWidget"},
        IncludeCase{"core", "#include \"core/../app/Globals.h\"", "app/Globals.h"},
        IncludeCase{"core", "#include \"../app/Globals.h\"", "app/Globals.h"},
        IncludeCase{"quotes", "#include /**/ <cups/cups.h>", "cups/cups.h"},
        IncludeCase{"quotes", "#include <QtPrintSupport/QPrinter>", "QtPrintSupport/QPrinter"},
        IncludeCase{"core", "#include \"@source@/tools/Tool.h\"", "tools/Tool.h"},
        IncludeCase{"core", "#include \"@build@/Planted.h\"", "Planted.h"},
        IncludeCase{"quotes", "#include \"Rooted.h\"", "Rooted.h"},
        IncludeCase{"core", "#include \"@build@/velmora_core_autogen/include/Mocced.h\"", nullptr},
        IncludeCase{"core", "#include \"@source@/tools/Tool.h\"", "tools/Tool.h", true},
        IncludeCase{"core", "#include \"@build@/Planted.h\"", "Planted.h", true},
        IncludeCase{"quotes", "#include \"Rooted.h\"", "Rooted.h", true},
        IncludeCase{"core", "#include \"@build@/velmora_core_autogen/include/Mocced.h\"", nullptr, true},
        IncludeCase{"core", "#include <QtCore/QDate>", nullptr},
        IncludeCase{"quotes", "#include <QtWidgets/QWidget>", nullptr},
        IncludeCase{"report", "#include /**/ <cups/cups.h>\n#include <QtPrintSupport/QPrinter>", nullptr}));

TEST_F(IncludeCheckTest, AFailedCompileEndsWithTheCompilersOwnWords)
{
    const Outcome o = compile(QStringLiteral("core"), "#include \"records/Missing.h\"");
    EXPECT_NE(o.code, 0);
    EXPECT_TRUE(o.err.contains(QStringLiteral("records/Missing.h"))) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(QStringLiteral("CMake"))) << o.err.toStdString();
}

} // namespace
