// The scrambler of the password store.

#include "app/Crypt.h"
#include "records/IniFile.h"

#include "support/VelmoraTest.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

bool upperHex(const QString &s)
{
    // The anchors make the whole text match; the empty text matches too.
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]*$"));
    return re.match(s).hasMatch();
}

TEST(Crypt, EmptyTextGivesEmptyResult)
{
    EXPECT_EQ(TCrypt::Encripta(QString()), QString());
    EXPECT_EQ(TCrypt::Desencripta(QString()), QString());
    // A single digit is an incomplete pair and is dropped, so the result is empty.
    EXPECT_EQ(TCrypt::Desencripta(QStringLiteral("7")), QString());
}

TEST(Crypt, DefaultPasswordRoundTrips)
{
    const QString plain = QStringLiteral("PONDERAVOLISCO");
    const QString digits = TCrypt::Encripta(plain);
    // Two hex digits per character: 14 characters give 28 digits. Plain upper-case hex of the same
    // bytes must differ, so the text is scrambled, not only written in hex.
    EXPECT_EQ(digits.size(), 2 * plain.size());
    EXPECT_TRUE(upperHex(digits)) << digits.toStdString();
    EXPECT_NE(digits, QString::fromLatin1(plain.toLatin1().toHex().toUpper()));
    EXPECT_EQ(TCrypt::Desencripta(digits), plain);
}

TEST(Crypt, EveryLengthUpTo255RoundTrips)
{
    // A fixed seed gives the same texts on every run; each character is one of 0..255, and ASSERT
    // stops at the first failing length.
    QRandomGenerator rng(20261212);
    for (int n = 1; n <= 255; ++n) {
        QString plain;
        for (int i = 0; i < n; ++i)
            plain += QChar(char16_t(rng.bounded(256)));
        const QString digits = TCrypt::Encripta(plain);
        ASSERT_EQ(digits.size(), 2 * n);
        ASSERT_TRUE(upperHex(digits));
        ASSERT_EQ(TCrypt::Desencripta(digits), plain) << "length " << n;
    }
}

TEST(Crypt, EveryByteValueRoundTripsInEveryPosition)
{
    QString plain;
    // Each byte value appears once, in descending order: position i holds 255−i.
    for (int b = 0; b <= 255; ++b)
        plain += QChar(char16_t(255 - b));
    EXPECT_EQ(TCrypt::Desencripta(TCrypt::Encripta(plain)), plain);
}

TEST(Crypt, TheKeyChainsSoSameCharactersScrambleDifferently)
{
    const QString digits = TCrypt::Encripta(QStringLiteral("AAAAAAAA"));
    QStringList pairs;
    for (int i = 0; i < digits.size(); i += 2)
        pairs << digits.mid(i, 2);
    pairs.removeDuplicates();
    // Eight equal characters would give one pair after removeDuplicates if each pair depended only
    // on its character; more than one shows that the pair also depends on what comes before it.
    EXPECT_GT(pairs.size(), 1);
}

TEST(Crypt, OnlyTheLowEightBitsTakePart)
{
    // U+0141 has low byte 0x41 ("A"); U+20AC has low byte 0xAC.
    EXPECT_EQ(TCrypt::Encripta(QStringLiteral("\u0141x")), TCrypt::Encripta(QStringLiteral("Ax")));
    // The high byte is lost: U+20AC comes back as U+00AC.
    EXPECT_EQ(TCrypt::Desencripta(TCrypt::Encripta(QStringLiteral("\u20AC"))), QStringLiteral("\u00AC"));
}

TEST(Crypt, LowerCaseDigitsGiveTheSameText)
{
    const QString plain = QStringLiteral("PROVA123");
    const QString digits = TCrypt::Encripta(plain);
    EXPECT_EQ(TCrypt::Desencripta(digits.toLower()), plain);
    // Mixed case within one pair too.
    QString mixed = digits;
    for (int i = 0; i < mixed.size(); i += 2)
        mixed[i] = mixed[i].toLower();
    EXPECT_EQ(TCrypt::Desencripta(mixed), plain);
}

TEST(Crypt, LowerCaseFIsTheDigitFifteenInEitherPlaceOfAPair)
{
    const QString plain = QStringLiteral("TAVOLO 12"); // 6E 7F 85 2F 92 D8 3B AD F2
    const QString digits = TCrypt::Encripta(plain);
    // The fixture's point: an F as the first and as the second digit of a pair.
    bool first = false, second = false;
    for (qsizetype i = 0; i < digits.size(); ++i)
        (i % 2 == 0 ? first : second) |= digits.at(i) == QLatin1Char('F');
    ASSERT_TRUE(first && second) << digits.toStdString();
    EXPECT_EQ(TCrypt::Desencripta(digits.toLower()), plain);
}

TEST(Crypt, OddLastDigitIsIgnored)
{
    const QString plain = QStringLiteral("SEGRETO");
    const QString digits = TCrypt::Encripta(plain);
    EXPECT_EQ(TCrypt::Desencripta(digits + QStringLiteral("F")), plain);
    // A trailing single character is dropped before it is read, so even a non-hex "z" raises
    // nothing.
    EXPECT_EQ(TCrypt::Desencripta(digits + QStringLiteral("z")), plain);
}

struct BadCase {
    // Exactly two characters, so each case is a whole pair and is read, not dropped as a lone last
    // digit.
    const char *digits;
};

class CryptBadPairTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CryptBadPairTest, Throws)
{
    const QString good = TCrypt::Encripta(QStringLiteral("AB"));
    // The bad pair comes both after and before a valid encoding, so it is rejected wherever it
    // stands.
    EXPECT_THROW(TCrypt::Desencripta(good + QString::fromLatin1(GetParam().digits)), std::invalid_argument);
    EXPECT_THROW(TCrypt::Desencripta(QString::fromLatin1(GetParam().digits) + good), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Cases, CryptBadPairTest,
                         ::testing::Values(BadCase{"G0"}, BadCase{"0G"}, BadCase{" A"}, BadCase{"A "}, BadCase{"-1"},
                                           BadCase{"0x"}, BadCase{"zz"}));

TEST(Crypt, NonAsciiDigitsAreNotHex)
{
    // Full-width digits and Arabic-Indic digits are digits, but not hexadecimal ones.
    EXPECT_THROW(TCrypt::Desencripta(QStringLiteral("\uFF11\uFF12")), std::invalid_argument);
    EXPECT_THROW(TCrypt::Desencripta(QStringLiteral("\u0661\u0662")), std::invalid_argument);
}

class CryptStoreTest : public VelmoraTest {};

TEST_F(CryptStoreTest, StoreRoundTripsThroughTheSettingsFile)
{
    const QString store = path(QStringLiteral("unins000.dll"));
    {
        // The file is written and closed in its own scope before a second TIniFile reads it back
        // from disk.
        records::TIniFile f(store);
        f.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                      TCrypt::Encripta(QStringLiteral("PONDERAVOLISCO")));
        f.close();
    }
    records::TIniFile f(store);
    EXPECT_EQ(TCrypt::Desencripta(f.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore"))),
              QStringLiteral("PONDERAVOLISCO"));
}

// The store that a build or an install writes into a program folder
// (tools/make_store): the default password where there is no store, and
// never a store that is there already, which holds the user's own password.
class MakeStoreTest : public CryptStoreTest {
protected:
    void SetUp() override
    {
        const QByteArray bin = qgetenv("VELMORA_BIN_DIR");
        tool = QString::fromLocal8Bit(bin) + QStringLiteral("/make_store");
        // Without the environment variable or an executable tool each test of this fixture is
        // skipped, so a run without the build folder still passes.
        if (bin.isEmpty() || !QFileInfo(tool).isExecutable())
            GTEST_SKIP() << "make_store not found (set VELMORA_BIN_DIR to the build folder)";
    }
    void makeStore()
    {
        QProcess run;
        // The tool gets the store's path as its only argument and may take up to 30 seconds; a
        // failing ASSERT here returns only from makeStore.
        run.start(tool, {path(QStringLiteral("unins000.dll"))});
        ASSERT_TRUE(run.waitForFinished(30000));
        ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    QString tool;
};

TEST_F(MakeStoreTest, ANewFolderGetsTheDefaultPassword)
{
    makeStore();
    const QByteArray bytes = readFile(QStringLiteral("unins000.dll"));
    // The file must start with the UTF-8 byte order mark, then the section and key.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Accesso]\nValore="));
    records::TIniFile f(path(QStringLiteral("unins000.dll")));
    const QString value = f.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore"));
    // 28 digits: two for each of the 14 characters of the default password.
    EXPECT_EQ(value.size(), 28);
    EXPECT_EQ(TCrypt::Desencripta(value), QStringLiteral("PONDERAVOLISCO"));
}

TEST_F(MakeStoreTest, AStoreThatIsThereIsKeptByteForByte)
{
    const QByteArray changed = "\xEF\xBB\xBF[Accesso]\nValore="
                               + TCrypt::Encripta(QStringLiteral("SEGRETA99")).toLatin1() + "\n\n[Altro]\nk=v\n\n";
    // The user's password, a store that reads as no password, one that does not unscramble.
    for (const QByteArray &store : {changed, QByteArray(), QByteArray("[Accesso]\nValore=zz\n")}) {
        writeFile(QStringLiteral("unins000.dll"), store);
        makeStore();
        EXPECT_EQ(readFile(QStringLiteral("unins000.dll")), store);
    }
    // Hidden files are listed too, so a temporary or backup file left beside the store would show
    // up.
    EXPECT_EQ(QDir(fake.folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("unins000.dll")})
        << "nothing written beside it";
}

} // namespace
