// The scrambler of the password store.

#include "app/Crypt.h"
#include "records/IniFile.h"

#include "support/VelmoraTest.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

bool upperHex(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]*$"));
    return re.match(s).hasMatch();
}

TEST(Crypt, EmptyTextGivesEmptyResult)
{
    EXPECT_EQ(TCrypt::Encripta(QString()), QString());
    EXPECT_EQ(TCrypt::Desencripta(QString()), QString());
    EXPECT_EQ(TCrypt::Desencripta(QStringLiteral("7")), QString());
}

TEST(Crypt, DefaultPasswordRoundTrips)
{
    const QString plain = QStringLiteral("PONDERAVOLISCO");
    const QString digits = TCrypt::Encripta(plain);
    EXPECT_EQ(digits.size(), 2 * plain.size());
    EXPECT_TRUE(upperHex(digits)) << digits.toStdString();
    EXPECT_NE(digits, QString::fromLatin1(plain.toLatin1().toHex().toUpper()));
    EXPECT_EQ(TCrypt::Desencripta(digits), plain);
}

TEST(Crypt, EveryLengthUpTo255RoundTrips)
{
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
    EXPECT_GT(pairs.size(), 1);
}

TEST(Crypt, OnlyTheLowEightBitsTakePart)
{
    // U+0141 has low byte 0x41 ("A"); U+20AC has low byte 0xAC.
    EXPECT_EQ(TCrypt::Encripta(QStringLiteral("\u0141x")), TCrypt::Encripta(QStringLiteral("Ax")));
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

TEST(Crypt, OddLastDigitIsIgnored)
{
    const QString plain = QStringLiteral("SEGRETO");
    const QString digits = TCrypt::Encripta(plain);
    EXPECT_EQ(TCrypt::Desencripta(digits + QStringLiteral("F")), plain);
    EXPECT_EQ(TCrypt::Desencripta(digits + QStringLiteral("z")), plain);
}

struct BadCase {
    const char *digits;
};

class CryptBadPairTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CryptBadPairTest, Throws)
{
    const QString good = TCrypt::Encripta(QStringLiteral("AB"));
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
        records::TIniFile f(store);
        f.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                      TCrypt::Encripta(QStringLiteral("PONDERAVOLISCO")));
        f.close();
    }
    records::TIniFile f(store);
    EXPECT_EQ(TCrypt::Desencripta(f.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore"))),
              QStringLiteral("PONDERAVOLISCO"));
}

// The store that the build writes into the program folder (tools/make_store)
// reads back as the default password.
TEST_F(CryptStoreTest, MakeStoreWritesTheDefaultPassword)
{
    const QByteArray bin = qgetenv("VELMORA_BIN_DIR");
    const QString tool = QString::fromLocal8Bit(bin) + QStringLiteral("/make_store");
    if (bin.isEmpty() || !QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "make_store not found (set VELMORA_BIN_DIR to the build folder)";
    const QString store = path(QStringLiteral("unins000.dll"));
    writeFile(QStringLiteral("unins000.dll"), QByteArray("[Accesso]\nValore=00\n[Altro]\nk=v\n"));
    QProcess run;
    run.start(tool, {store});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // A new store: nothing of the old file is left.
    const QByteArray bytes = readFile(QStringLiteral("unins000.dll"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Accesso]\nValore="));
    EXPECT_FALSE(bytes.contains("Altro"));
    records::TIniFile f(store);
    const QString value = f.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore"));
    EXPECT_EQ(value.size(), 28);
    EXPECT_EQ(TCrypt::Desencripta(value), QStringLiteral("PONDERAVOLISCO"));
}

} // namespace
