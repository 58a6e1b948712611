// A program folder the user may only read (a read-only share, a
// write-protected stick): every archive and the settings file are read as
// they are, a missing archive has no records, and every write fails and
// leaves the folder exactly as it was.

#include "support/ReadOnlyFolder.h"
#include "records/Archive.h"
#include "records/IniFile.h"
#include "records/RecordLayout.h"
#include "records/WholeFile.h"
#include "support/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using readonly::Way;
using records::Archive;
using records::FileError;

namespace {

inline constexpr records::RecordLayout<2> kCard{{{{"Nome", 5}, {"Tel", 3}}}};

QByteArray card(const QString &name) { return kCard.write({name, QStringLiteral("111")}); }

class ReadOnlyFolderTest : public ::testing::TestWithParam<Way> {
protected:
    // The folder this process uses: its own in the parent, the prepared one in the child.
    QString file(const QString &name) const
    {
        return (readonly::inChild() ? readonly::childFolder() : dir.path()) + QLatin1Char('/') + name;
    }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_P(ReadOnlyFolderTest, ArchivesAndSettingsAreReadAndEveryWriteFails)
{
    if (!readonly::inChild()) {
        put(QStringLiteral("Clienti.pro"), card("Rossi") + card("Verdi") + card("Bruni"));
        put(QStringLiteral("Velmora.ini"), "[Numerazione Preventivi]\nInizio=12\n");
        ASSERT_EQ(::symlink("Clienti.pro", QFile::encodeName(file(QStringLiteral("Dipendenti.pro"))).constData()), 0);
        readonly::runInChild(dir.path(), GetParam());
        return;
    }
    Archive customers(file(QStringLiteral("Clienti.pro")), kCard.size());
    EXPECT_EQ(customers.count(), 3);
    EXPECT_EQ(customers.read(2), card("Verdi"));
    QStringList seen;
    customers.scan([&](qint64, const QByteArray &r) {
        seen << kCard.read(r).first();
        return true;
    });
    EXPECT_EQ(seen, (QStringList{"Rossi", "Verdi", "Bruni"}));
    {
        records::RecordFile f(customers.path(), kCard.size());
        f.openForReading();
        EXPECT_TRUE(f.lock(records::LockMode::Shared)) << "a shared lock needs no right to write";
        f.close();
    }
    // Read through a link as well.
    EXPECT_EQ(Archive(file(QStringLiteral("Dipendenti.pro")), kCard.size()).read(3), card("Bruni"));

    // No archive of the year yet, and none can be made: no quotes, nothing created.
    Archive quotes(file(QStringLiteral("2026.mnu")), kCard.size());
    EXPECT_EQ(quotes.count(), 0);
    EXPECT_EQ(quotes.scan([](qint64, const QByteArray &) { return true; }), 0);
    EXPECT_THROW(quotes.read(1), FileError);

    EXPECT_THROW(customers.append(card("Neri")), FileError);
    EXPECT_THROW(customers.overwrite(1, card("Neri")), FileError);
    EXPECT_THROW(quotes.append(card("Neri")), FileError);

    records::TIniFile reading(file(QStringLiteral("Velmora.ini")));
    EXPECT_EQ(reading.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")),
              QStringLiteral("12"));
    EXPECT_NO_THROW(reading.closeAfterReading());
    records::TIniFile writing(file(QStringLiteral("Velmora.ini")));
    writing.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("1"));
    EXPECT_THROW(writing.close(), FileError);
    EXPECT_THROW(records::writeWholeFile(file(QStringLiteral("Clienti.xls")), "<table/>"), FileError);
    // The parent finds every file as it was and nothing added.
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyFolderTest, readonly::kWays, readonly::wayName);

// A settings file the user may not write, in a folder where they may: the
// rename of the new file would replace it all the same, so the rewrite
// refuses it first. The parent finds it as it was and nothing left beside it.
TEST(ReadOnlyFileTest, ASettingsFileTheUserMayNotWriteIsNotReplaced)
{
    if (!readonly::inChild()) {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Velmora.ini"));
        put(ini, "[Numerazione Preventivi]\nInizio=12\n");
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0444), 0);
        readonly::runInChild(dir.path(), Way::AsGiven);
        return;
    }
    const QString ini = readonly::childFolder() + QStringLiteral("/Velmora.ini");
    try {
        records::writeWholeFile(ini, "[Numerazione Preventivi]\nInizio=1\n");
        ADD_FAILURE() << "replaced a file the user may not write";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(ini) && e.message().contains(QString::fromLocal8Bit(std::strerror(EACCES))))
            << e.message().toStdString();
    }
}

} // namespace
