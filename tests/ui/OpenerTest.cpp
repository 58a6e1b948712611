// The opener: every target reaches the desktop as one URL, no shell between.

#include "ui/Misc.h"

#include "support/VelmoraTest.h"

#include <QDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// --- TMisc::Open ----------------------------------------------------------------------

class OpenTest : public VelmoraTest {};

// The blank in the name would split it on a command line; quoted once, the target must come back
// as a local file equal to the path without its quotes.
TEST_F(OpenTest, QuotedPathWithBlanksOpensTheFile)
{
    const QString file = fake.folder + QStringLiteral("Prenotazioni Pranzo.xls");
    TMisc::Open(QLatin1Char('"') + file + QLatin1Char('"'));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(fake.opened[0].isLocalFile());
    EXPECT_EQ(fake.opened[0].toLocalFile(), file);
}

// Every character a shell would act on, a quote inside the name and an accented letter included,
// must reach the local file path unchanged.
TEST_F(OpenTest, PathWithShellCharactersReachesTheDesktopUnchanged)
{
    const QString file = fake.folder + QStringLiteral("a\"b $HOME `id` c\\d; rm -rf x & % # ? è.pdf");
    TMisc::Open(QLatin1Char('"') + file + QLatin1Char('"'));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(fake.opened[0].isLocalFile());
    EXPECT_EQ(fake.opened[0].toLocalFile(), file);
}

// Only the outer pair of quotes is stripped: the quotes around quoted are part of the file name
// and must come back with it.
TEST_F(OpenTest, OnlyOnePairOfQuotesGoes)
{
    const QString file = QStringLiteral("/tmp/\"quoted\"");
    TMisc::Open(QLatin1Char('"') + file + QLatin1Char('"'));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), file);
}

TEST_F(OpenTest, UnquotedPathOpensToo)
{
    TMisc::Open(QStringLiteral("/tmp/Velmora/Guida.pdf"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), QStringLiteral("/tmp/Velmora/Guida.pdf"));
}

// A relative name is resolved against the process's current folder, not fake.folder, so
// Velmora.xls is expected as QDir::current() plus that name.
TEST_F(OpenTest, RelativePathIsTakenFromTheCurrentFolder)
{
    TMisc::Open(QStringLiteral("\"Velmora.xls\""));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("Velmora.xls")));
}

// An https target is not taken for a file: its scheme, host and query x=1 come back exactly as
// given.
TEST_F(OpenTest, BareWebAddress)
{
    TMisc::Open(QStringLiteral("https://www.velmora.it/guida?x=1"));
    ASSERT_EQ(fake.opened.size(), 1u);
    const QUrl &url = fake.opened[0];
    EXPECT_FALSE(url.isLocalFile());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("www.velmora.it"));
    EXPECT_EQ(url.toString(), QStringLiteral("https://www.velmora.it/guida?x=1"));
}

// The blank in the path is expected as %20 in the encoded form, so the URL handed on has no raw
// blank.
TEST_F(OpenTest, HttpWithBlanksIsPercentEncoded)
{
    TMisc::Open(QStringLiteral("http://example.org/a b"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toEncoded(), QByteArray("http://example.org/a%20b"));
}

// Quoted like a path, the mailto target still keeps its scheme; subject and body, with blanks, a
// slash and an accented letter, decode back to the text as typed.
TEST_F(OpenTest, MailtoWithSubjectAndBodyUnencoded)
{
    TMisc::Open(
        QStringLiteral("\"mailto:info@velmora.it?subject=Prenotazione del 12/12&body=Buongiorno, perché no?\""));
    ASSERT_EQ(fake.opened.size(), 1u);
    const QUrl &url = fake.opened[0];
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("info@velmora.it"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Prenotazione del 12/12"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Buongiorno, perché no?"));
    // What reaches the desktop is a well-formed URL: no raw blank in it.
    EXPECT_FALSE(url.toEncoded().contains(' '));
}

TEST_F(OpenTest, BareMailto)
{
    TMisc::Open(QStringLiteral("mailto:mario.rossi@example.it"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toString(), QStringLiteral("mailto:mario.rossi@example.it"));
}

// C: has the shape of a one-letter scheme, yet the target must still be read as a local file.
TEST_F(OpenTest, DriveLetterIsNotAScheme)
{
    TMisc::Open(QStringLiteral("\"C:/Dati/Clienti.pdf\""));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(fake.opened[0].isLocalFile());
}

// Both a null target and a pair of quotes with nothing between them open nothing and put up no
// message.
TEST_F(OpenTest, EmptyTargetOpensNothing)
{
    TMisc::Open(QString());
    TMisc::Open(QStringLiteral("\"\""));
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_TRUE(fake.messages.empty());
}

} // namespace
