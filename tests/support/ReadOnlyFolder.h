#pragma once
// A program folder that can be read and not written: a read-only share, a
// write-protected stick, files the user may only read. CI runs as root, whom
// file modes do not stop, so the test runs itself again in a child process of
// the test executable that cannot write the folder; the parent prepares the
// folder before and finds it unchanged after. The child knows itself by its
// environment:
//
//     TEST_P(ReadOnlyTest, Reads)
//     {
//         if (!readonly::inChild()) {
//             ... write the records into `folder` ...
//             readonly::runInChild(folder, GetParam());
//             return;
//         }
//         ... read from readonly::childFolder(), try to save ...
//     }
//     INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyTest, readonly::kWays, readonly::wayName);

#include <QByteArray>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace readonly {

enum class Way {
    Mount,   // a read-only bind mount of the folder: writes fail with EROFS
    Modes,   // the folder and its files read-only by their modes, the child without root's privileges: EACCES
    AsGiven, // the modes the test gave the folder and its files, the child without root's privileges
};
inline const auto kWays = ::testing::Values(Way::Mount, Way::Modes);
std::string wayName(const ::testing::TestParamInfo<Way> &info);
inline void PrintTo(Way way, std::ostream *os)
{
    *os << (way == Way::Mount ? "Mount" : way == Way::Modes ? "Modes" : "AsGiven");
}

// True in the child that runInChild() started.
bool inChild();
// The folder the child reads, as the parent named it.
QString childFolder();

// Every file of the folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> contentOf(const QString &folder);

// Runs the current test again in a child that can read `folder` and its files
// but write neither: under a read-only bind mount where the system allows one
// (Way::Mount; elsewhere as Way::Modes), or with the modes of the folder and
// its files read-only and the child without root's privileges (Way::Modes);
// or, for a file the user may not write in a folder they may, with the modes
// the test gave them and the child without root's privileges (Way::AsGiven).
// Fails the test when the child's test fails, or when the folder is not
// exactly as it was afterwards (no file changed, none added, none left
// behind); skips it, with the reason, where this system can make no folder
// read-only.
void runInChild(const QString &folder, Way way);

} // namespace readonly
