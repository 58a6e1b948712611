// The settings-file object: reading, lookup, writing and the atomic rewrite.

#include "records/IniFile.h"
#include "records/Error.h"

#include "support/VelmoraTest.h"

#include <QDir>
#include <QStringEncoder>

using records::FileError;
using records::TIniFile;
using Encoding = records::TIniFile::Encoding;

namespace {

// The three-byte mark that the missing, empty, UTF-8 and Windows-1252 cases all expect at the head
// of the rewritten file; only the UTF-16 cases are written back without it, under their own
// two-byte marks.
const QByteArray kBom("\xEF\xBB\xBF", 3);

// Every test works on one settings file, Velmora.ini, in the folder the base provides. ini,
// iniBytes and writeIni all use that same name, so iniBytes after close shows exactly what
// TIniFile wrote to ini().
class IniFileTest : public VelmoraTest {
protected:
    QString ini() const { return path(QStringLiteral("Velmora.ini")); }
    QByteArray iniBytes() const { return readFile(QStringLiteral("Velmora.ini")); }
    void writeIni(const QByteArray &bytes) const { writeFile(QStringLiteral("Velmora.ini"), bytes); }
};

// --- missing file ---------------------------------------------------------

TEST_F(IniFileTest, MissingFileReadsEmptyAndCloseWritesOnlyTheUtf8Mark)
{
    // A missing file is no error when the object is built: encoding reports None, each lookup
    // returns the default it is given, and text is empty. Even with no write, close still creates
    // the file, holding only the mark.
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::None);
    EXPECT_EQ(f.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QString()), QString());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(f.text(), QString());
    f.close();
    EXPECT_EQ(iniBytes(), kBom);
}

TEST_F(IniFileTest, MissingFileWrittenIsUtf8WithMark)
{
    TIniFile f(ini());
    // The expected bytes show the layout of a new file: a header, then the key=value line, then
    // one blank line closing the section. Characters beyond ASCII are written as UTF-8.
    f.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("caffè €"));
    f.close();
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[Accesso]\nValore=caff\xC3\xA8 \xE2\x82\xAC\n\n"));
}

// Writes stay in memory until close. If the object is destroyed without close, nothing reaches the
// disk, and here the file is not even created.
TEST_F(IniFileTest, DroppedWithoutCloseWritesNothing)
{
    {
        TIniFile f(ini());
        f.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    }
    EXPECT_FALSE(QFile::exists(ini()));
}

// --- encodings -------------------------------------------------------------

TEST_F(IniFileTest, Utf8WithMark)
{
    // When the mark is present the file is read as UTF-8. The rewrite keeps the mark and adds the
    // blank line that ends each section, so the single trailing newline becomes two.
    writeIni(kBom + QByteArray("[Sezione]\nChiave=perch\xC3\xA9\n"));
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::Utf8);
    EXPECT_EQ(f.ReadString(QStringLiteral("Sezione"), QStringLiteral("Chiave")), QStringLiteral("perché"));
    f.close();
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[Sezione]\nChiave=perch\xC3\xA9\n\n"));
}

TEST_F(IniFileTest, Utf16LittleEndianIsWrittenBackAsSuch)
{
    // The input has CRLF line ends and blanks around '='. The rewrite changes CRLF to LF, writes
    // "Chiave=" without the blanks and adds the new key at the end of its section. It keeps
    // UTF-16LE and its mark instead of switching to UTF-8.
    const QString content = QStringLiteral("[Sezione]\r\nChiave = perché €\r\n");
    writeIni(QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(content));
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::Utf16LE);
    EXPECT_EQ(f.ReadString(QStringLiteral("Sezione"), QStringLiteral("Chiave")), QStringLiteral("perché €"));
    f.WriteString(QStringLiteral("Sezione"), QStringLiteral("Nuova"), QStringLiteral("ñ"));
    f.close();
    const QString expected = QStringLiteral("[Sezione]\nChiave=perché €\nNuova=ñ\n\n");
    EXPECT_EQ(iniBytes(), QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(expected));
}

TEST_F(IniFileTest, Utf16BigEndianIsWrittenBackAsSuch)
{
    const QString content = QStringLiteral("[Sezione]\nChiave=perché\n");
    writeIni(QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringEncoder::Utf16BE).encode(content));
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::Utf16BE);
    // Lookup ignores case in both the section and the key: "sezione" finds [Sezione] and "CHIAVE"
    // finds Chiave.
    EXPECT_EQ(f.ReadString(QStringLiteral("sezione"), QStringLiteral("CHIAVE")), QStringLiteral("perché"));
    f.close();
    // The content is re-encoded big-endian, unchanged apart from the newline that closes the
    // section, so a read-only use keeps the encoding.
    EXPECT_EQ(iniBytes(), QByteArray("\xFE\xFF", 2)
                              + QStringEncoder(QStringEncoder::Utf16BE).encode(content + QStringLiteral("\n")));
}

TEST_F(IniFileTest, PlainAsciiWithCrLfCommentsAndBlanksAroundEquals)
{
    // A file without a mark that decodes as UTF-8, as plain ASCII does, reports Utf8. On rewrite,
    // lines before the first section and lines starting with ';' are dropped. A line starting with
    // '#' is an ordinary key.
    writeIni("; written elsewhere\r\n"
             "stray=before any section\r\n"
             "\r\n"
             "[Descrizione Tavolo 1]\r\n"
             "  Nome   =   Tavolo vista mare  \r\n"
             "; a comment inside\r\n"
             "# not a comment=x\r\n"
             "\tCapienza\t=\t4\r\n"
             "\r\n"
             "[Numerazione Preventivi]\r\n"
             "Inizio=1\r\n");
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::Utf8);
    EXPECT_EQ(f.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome")),
              QStringLiteral("Tavolo vista mare"));
    EXPECT_EQ(f.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Capienza")), QStringLiteral("4"));
    EXPECT_EQ(f.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("# not a comment")),
              QStringLiteral("x"));
    EXPECT_EQ(f.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")), QStringLiteral("1"));
    // The stray key sits before any section, and even an empty section name does not reach it. The
    // expected bytes below leave it out.
    EXPECT_EQ(f.ReadString(QString(), QStringLiteral("stray")), QString());
    f.close();
    // Blanks and tabs around names and values are trimmed, so "  Nome   =   Tavolo vista mare  "
    // becomes "Nome=Tavolo vista mare". Whatever blank lines the input had, each section ends with
    // exactly one.
    EXPECT_EQ(iniBytes(), kBom
                              + QByteArray("[Descrizione Tavolo 1]\n"
                                           "Nome=Tavolo vista mare\n"
                                           "# not a comment=x\n"
                                           "Capienza=4\n"
                                           "\n"
                                           "[Numerazione Preventivi]\n"
                                           "Inizio=1\n"
                                           "\n"));
}

TEST_F(IniFileTest, LonelyCarriageReturnsAndLineFeedsSplitLines)
{
    // A lone CR, a lone LF and a CRLF each end one line. "\r\n\r\r" gives two empty lines, which
    // vanish. The last line, k3=3, has no break after it and is still read. text() shows the
    // result with LF ends and the closing blank line.
    writeIni("[A]\rk1=1\nk2=2\r\n\r\rk3=3");
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k1")), QStringLiteral("1"));
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k2")), QStringLiteral("2"));
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k3")), QStringLiteral("3"));
    EXPECT_EQ(f.text(), QStringLiteral("[A]\nk1=1\nk2=2\nk3=3\n\n"));
}

TEST_F(IniFileTest, InvalidUtf8WithoutMarkIsReadAsCp1252WithoutLoss)
{
    // "perché €" and a curly quote as Windows-1252 bytes: not valid UTF-8.
    writeIni("[Intestazione Ristorante]\r\nDenominazione=Trattoria \x93"
             "Da Ges\xF9\x94 \x80\r\n");
    // One byte sequence that is not valid UTF-8 is enough to read the whole file as Cp1252. The
    // quote and euro bytes then come back as the expected characters, not as replacement marks.
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::Cp1252);
    const QString expected = QStringLiteral("Trattoria \u201CDa Gesù\u201D €");
    EXPECT_EQ(f.ReadString(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")), expected);
    f.close();
    // Written back as UTF-8 with its mark; every character is still there.
    EXPECT_EQ(iniBytes(),
              kBom + QByteArray("[Intestazione Ristorante]\nDenominazione=") + expected.toUtf8() + QByteArray("\n\n"));
    // Reopening shows the conversion lasts: the file now reports Utf8 and gives the same value, so
    // a Cp1252 file is converted once, at its first close.
    TIniFile again(ini());
    EXPECT_EQ(again.encoding(), Encoding::Utf8);
    EXPECT_EQ(again.ReadString(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")), expected);
}

TEST_F(IniFileTest, Utf8TruncatedAtTheEndIsNotValidUtf8)
{
    // The last character is cut in the middle of its sequence.
    writeIni("[A]\nk=caff\xC3");
    // A multi-byte sequence cut off at the end of the file counts as invalid, so the whole file
    // falls back to Cp1252. The lone lead byte becomes a character of its own after "caff" instead
    // of being dropped.
    TIniFile f(ini());
    EXPECT_EQ(f.encoding(), Encoding::Cp1252);
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("caffÃ"));
}

TEST_F(IniFileTest, EmptyExistingFile)
{
    // A file that exists but is empty behaves like a missing one: defaults on lookup, and a close
    // that writes only the mark.
    writeIni(QByteArray());
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k")), QString());
    f.close();
    EXPECT_EQ(iniBytes(), kBom);
}

TEST_F(IniFileTest, NulIsAnOrdinaryControlCharacter)
{
    // The bytes are built with append because a QByteArray made from a C string stops at its first
    // NUL; the literal alone would lose everything after "a".
    QByteArray bytes = kBom + QByteArray("[A]\nk1=a");
    bytes.append('\0');
    bytes.append("b");
    bytes.append('\0');
    bytes.append("\nk2=after\n");
    writeIni(bytes);
    TIniFile f(ini());
    // Nothing after the NUL is lost; the NUL at the end of the line is trimmed.
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k1")),
              QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k2")), QStringLiteral("after"));
    f.close();
    // The file never holds a NUL: it is written as a blank.
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[A]\nk1=a b\nk2=after\n\n"));
}

// --- names -----------------------------------------------------------------

TEST_F(IniFileTest, SectionNamesMatchWithoutRegardToCaseAndKeepTheirLetters)
{
    writeIni(kBom + QByteArray("[DESCRIZIONE tavolo 1]\nNOME=Sala\n"));
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome")), QStringLiteral("Sala"));
    // A write to a key that already exists replaces that line where it is; no second line is
    // added.
    f.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Veranda"));
    f.close();
    // The section keeps its own letters, the key takes the writer's.
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[DESCRIZIONE tavolo 1]\nNome=Veranda\n\n"));
}

TEST_F(IniFileTest, NamesAreUpperCasedWithUnicodeRules)
{
    TIniFile f(ini());
    // The later lookup shows that upper-casing goes beyond ASCII: "PERCHÉ" matches "Perché" and
    // "cittÀ" matches "Città". The second write hits the same line, so one key remains. It is
    // spelled CITTÀ, under the section spelled as first written.
    f.WriteString(QStringLiteral("Perché"), QStringLiteral("Città"), QStringLiteral("1"));
    EXPECT_EQ(f.ReadString(QStringLiteral("PERCHÉ"), QStringLiteral("cittÀ")), QStringLiteral("1"));
    f.WriteString(QStringLiteral("perchÉ"), QStringLiteral("CITTÀ"), QStringLiteral("2"));
    EXPECT_EQ(f.text(), QStringLiteral("[Perché]\nCITTÀ=2\n\n"));
}

TEST_F(IniFileTest, SectionNameIsTrimmedInsideItsBrackets)
{
    // Blanks outside the brackets and inside them are trimmed, both for matching and on rewrite,
    // so "  [  Accesso \t]  " becomes "[Accesso]".
    writeIni("  [  Accesso \t]  \nValore=AB\n");
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore")), QStringLiteral("AB"));
    EXPECT_EQ(f.text(), QStringLiteral("[Accesso]\nValore=AB\n\n"));
}

TEST_F(IniFileTest, DuplicateSectionsFirstWinsSecondIsWrittenBackUnchanged)
{
    // [A] and [a] are the same name, and all lookups and writes go to the first one. That is why
    // "only" is not found although the second section has it, and why the new "only" is added to
    // the first section. The second section is written back word for word, in its place.
    writeIni("[A]\nk=first\n[B]\nx=1\n[a]\nk=second\nonly=here\n");
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("first"));
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("only")), QString());
    f.WriteString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("changed"));
    f.WriteString(QStringLiteral("A"), QStringLiteral("only"), QStringLiteral("new"));
    f.close();
    EXPECT_EQ(iniBytes(), kBom
                              + QByteArray("[A]\nk=changed\nonly=new\n\n"
                                           "[B]\nx=1\n\n"
                                           "[a]\nk=second\nonly=here\n\n"));
}

TEST_F(IniFileTest, DuplicateKeysFirstWins)
{
    // With two keys that differ only in case, the write replaces the first line, with the writer's
    // letters, and leaves "K=2" alone. The file then holds two lines for the same name.
    writeIni("[A]\nk=1\nK=2\n");
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    f.WriteString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("3"));
    EXPECT_EQ(f.text(), QStringLiteral("[A]\nK=3\nK=2\n\n"));
}

// --- values ----------------------------------------------------------------

TEST_F(IniFileTest, ValueHoldingEqualsReadsBackWhole)
{
    // The key ends at the first '='; later '=' signs belong to the value. Blanks around that first
    // '=' and at the end of the line are trimmed, which gives "a=b = c". The URL holding '=' and
    // '&' survives close and reopen the same way.
    writeIni("[A]\nformula = a=b = c \n");
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("formula")), QStringLiteral("a=b = c"));
    f.WriteString(QStringLiteral("A"), QStringLiteral("url"), QStringLiteral("http://x/?a=1&b=2"));
    f.close();
    TIniFile again(ini());
    EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("formula")), QStringLiteral("a=b = c"));
    EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("url")), QStringLiteral("http://x/?a=1&b=2"));
}

TEST_F(IniFileTest, BlanksAroundAValueSurviveOnlyInTheSameObject)
{
    {
        // In the object the value is kept as written, blanks included. The file is trimmed when
        // read, so after close and reopen only "v" remains.
        TIniFile f(ini());
        f.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("  v  "));
        EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("  v  "));
        f.close();
    }
    TIniFile again(ini());
    EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("v"));
}

TEST_F(IniFileTest, LooseLinesAreKeptAndMatchNoKey)
{
    // A line with no '=' is kept in text and on rewrite but matches no key, not even its own full
    // text. A write to that name adds a new key line at the end of the section.
    writeIni("[A]\njust text\nk=v\n");
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("A"), QStringLiteral("just text")), QString());
    f.WriteString(QStringLiteral("A"), QStringLiteral("just text"), QStringLiteral("x"));
    EXPECT_EQ(f.text(), QStringLiteral("[A]\njust text\nk=v\njust text=x\n\n"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotInjectALineOrSection)
{
    {
        // The object returns the value as written. On rewrite, each CR and each LF becomes a blank
        // (so "\r\n" becomes two blanks), and the value stays on one line. On reopen there is no
        // Valore key and no second section.
        TIniFile f(ini());
        f.WriteString(QStringLiteral("Accesso"), QStringLiteral("Nota"),
                      QStringLiteral("a\r\n[Accesso]\nValore=00\rz"));
        EXPECT_EQ(f.ReadString(QStringLiteral("Accesso"), QStringLiteral("Nota")),
                  QStringLiteral("a\r\n[Accesso]\nValore=00\rz"));
        f.close();
    }
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[Accesso]\nNota=a  [Accesso] Valore=00 z\n\n"));
    TIniFile again(ini());
    EXPECT_EQ(again.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore")), QString());
    EXPECT_EQ(again.ReadString(QStringLiteral("Accesso"), QStringLiteral("Nota")),
              QStringLiteral("a  [Accesso] Valore=00 z"));
}

// --- layout ----------------------------------------------------------------

TEST_F(IniFileTest, RewriteLayoutIsByteExact)
{
    // One case for each kind of write: a new key goes to the end of its section, a new section to
    // the end of the file, and an existing key is rewritten in place with the writer's letters.
    // CRLF becomes LF.
    writeIni(kBom
             + QByteArray("[Descrizione Tavolo 1]\r\nNome=Uno\r\n[Intestazione Ristorante]\r\nRigo 2=Via Roma 1\r\n"));
    TIniFile f(ini());
    f.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Capienza"), QStringLiteral("6"));
    f.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("10"));
    f.WriteString(QStringLiteral("Intestazione Ristorante"), QStringLiteral("RIGO 2"), QStringLiteral("Via Po 2"));
    const QByteArray expected = kBom
                                + QByteArray("[Descrizione Tavolo 1]\n"
                                             "Nome=Uno\n"
                                             "Capienza=6\n"
                                             "\n"
                                             "[Intestazione Ristorante]\n"
                                             "RIGO 2=Via Po 2\n"
                                             "\n"
                                             "[Numerazione Preventivi]\n"
                                             "Inizio=10\n"
                                             "\n");
    // text() has the same layout as the file without the mark, so the UTF-8 of text plus the mark
    // must equal the bytes close writes.
    EXPECT_EQ(QByteArray("\xEF\xBB\xBF", 3) + f.text().toUtf8(), expected);
    f.close();
    EXPECT_EQ(iniBytes(), expected);
    // A read-only use rewrites it identically.
    TIniFile again(ini());
    // A close with no write still rewrites the file. The input is already in this layout, so the
    // bytes come out the same.
    again.close();
    EXPECT_EQ(iniBytes(), expected);
}

TEST_F(IniFileTest, EmptySectionIsWrittenWithItsEmptyLine)
{
    // The section that holds only a comment loses the comment but keeps its header and the blank
    // line that ends each section.
    writeIni("[Vuota]\n; nothing\n[Piena]\nk=v\n");
    TIniFile f(ini());
    f.close();
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[Vuota]\n\n[Piena]\nk=v\n\n"));
}

// --- failures --------------------------------------------------------------

TEST_F(IniFileTest, ADirectoryIsRefusedNamingIt)
{
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Velmora.ini")));
    try {
        // Building the object on a directory throws NotAFile, so FAIL is reached only if the
        // constructor returns. The message must equal one built for the same path, and it must
        // contain that path.
        TIniFile f(ini());
        FAIL() << "no error";
    } catch (const records::NotAFile &e) {
        EXPECT_EQ(e.message(), records::NotAFile(ini()).message());
        EXPECT_TRUE(e.message().contains(ini()));
    }
}

TEST_F(IniFileTest, CloseFailureLeavesTheOldFileWholeAndThrows)
{
    const QByteArray old = kBom + QByteArray("[A]\nk=old\n\n");
    writeIni(old);
    TIniFile f(ini());
    // This write is only in memory. The file is swapped for a directory after this point, so only
    // close meets it.
    f.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
    // The file's place turns into a directory holding the old file's copy: the
    // rename over it must fail and leave everything as it was.
    ASSERT_TRUE(QFile::rename(ini(), path(QStringLiteral("old.ini"))));
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Velmora.ini")));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("old.ini")), ini() + QStringLiteral("/inside")));
    // A folder is no file to rewrite: refused, naming it.
    EXPECT_THROW(f.close(), records::NotAFile);
    // After the failed close the directory is still there, and the copy inside it still holds the
    // old bytes.
    EXPECT_TRUE(QFileInfo(ini()).isDir());
    QFile inside(ini() + QStringLiteral("/inside"));
    ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
    EXPECT_EQ(inside.readAll(), old);
    // No temporary file is left behind in the folder.
    EXPECT_EQ(QDir(fake.folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.ini")});
}

TEST_F(IniFileTest, CloseFailureInAFolderThatIsAFileThrows)
{
    writeFile(QStringLiteral("plain"), QByteArray("not a folder"));
    const QString inside = path(QStringLiteral("plain/Velmora.ini"));
    // The parent path is a regular file, so nothing can be created under it. Opening still treats
    // the missing file as empty; only close fails, with a FileError naming the path, and "plain"
    // keeps its bytes.
    TIniFile f(inside); // does not exist: empty
    f.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    try {
        f.close();
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot create file \"") + inside + QStringLiteral("\". ")))
            << e.what();
    }
    EXPECT_EQ(readFile(QStringLiteral("plain")), QByteArray("not a folder"));
}

TEST_F(IniFileTest, SuccessfulCloseLeavesNoTemporaryFile)
{
    writeIni("[A]\nk=1\n");
    TIniFile f(ini());
    f.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"));
    f.close();
    // Hidden files are listed too, so a leftover temporary with a dot name would also show up
    // here.
    EXPECT_EQ(QDir(fake.folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Velmora.ini")});
    EXPECT_EQ(iniBytes(), kBom + QByteArray("[A]\nk=2\n\n"));
}

} // namespace

// Two workstations over one program folder: each closing applies its own
// writes to the file as it is then, so neither erases the other's.
TEST_F(IniFileTest, ConcurrentUsesKeepEachOthersWrites)
{
    const QString file = path("Velmora.ini");
    records::TIniFile first(file);
    // All three objects are opened before anyone writes. The one that closes last has only read.
    // Its close must not bring back the empty state it saw when it opened, so both writers' values
    // are still found afterwards.
    records::TIniFile second(file);
    records::TIniFile reader(file);
    first.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Finestra"));
    second.WriteString(QStringLiteral("Descrizione Tavolo 2"), QStringLiteral("Nome"), QStringLiteral("Camino"));
    second.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Note"), QStringLiteral("Traballa"));
    first.close();
    second.close();
    reader.close(); // a use that only read, opened before both writes

    records::TIniFile after(file);
    EXPECT_EQ(after.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome")),
              QStringLiteral("Finestra"));
    EXPECT_EQ(after.ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Note")),
              QStringLiteral("Traballa"));
    EXPECT_EQ(after.ReadString(QStringLiteral("Descrizione Tavolo 2"), QStringLiteral("Nome")),
              QStringLiteral("Camino"));
}
