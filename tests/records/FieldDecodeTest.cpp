// A field read trimmed is the stored text trimmed, whatever the bytes: the
// trimming happens on the bytes, so every byte at either end is tried.

#include "records/RecordFile.h"
#include "records/Text.h"

#include <gtest/gtest.h>

namespace {

// Compares trimming on the bytes with trimming the stored text, null-ness included, so an empty
// field reads null on both paths or on neither.
void expectTrimmedAsStored(const QByteArray &record, const records::Field &field, const std::string &what)
{
    const QString stored = records::trimText(records::readField(record, field));
    const QString trimmed = records::readTrimmedField(record, field);
    EXPECT_EQ(trimmed, stored) << what;
    EXPECT_EQ(trimmed.isNull(), stored.isNull()) << what;
}

TEST(TrimmedField, EveryByteAtTheEndsAndInsideIsTreatedAsTheStoredTextIs)
{
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        QByteArray record("\x07");
        // Ten bytes: length 7, then c c a c b c c, then two NULs as padding past the length; with
        // capacity 9 the field covers them all, so c sits at both ends and inside.
        record += QByteArray(1, c) + c + 'a' + c + 'b' + c + c + QByteArray(2, '\0');
        expectTrimmedAsStored(record, {0, 9}, "byte " + std::to_string(b));
    }
    // Spot checks of the rule itself: only codes up to the blank go.
    EXPECT_EQ(records::readTrimmedField(QByteArray("\x05\x00 a\x09\x20", 6), {0, 5}), QStringLiteral("a"));
    // Bytes above 0x7F are kept even at the ends: 0xA0 stays as U+00A0 and 0x80 decodes to the
    // euro sign.
    EXPECT_EQ(records::readTrimmedField(QByteArray("\x04\xA0"
                                                   "a\x81\x80"),
                                        {0, 5}),
              QStringLiteral("\u00A0a\u0081\u20AC"));
}

TEST(TrimmedField, DamagedAndEmptyFieldsReadAsTheStoredTextDoes)
{
    const struct {
        QByteArray record;
        records::Field field;
        const char *what;
    } cases[] = {
        {QByteArray("\xFF  abcdefgh"), {0, 5}, "length beyond the capacity"},
        {QByteArray("\x09 ab"), {0, 10}, "length beyond the record"},
        {QByteArray("\x03"
                    "abc"),
         {4, 10},
         "field past the record"},
        {QByteArray("\x03"
                    "abc"),
         {-1, 10},
         "negative offset"},
        {QByteArray(), {0, 10}, "empty record"},
        {QByteArray("\x00xyz", 4), {0, 3}, "empty field"},
        {QByteArray("\x03   "), {0, 3}, "blanks only"},
        {QByteArray("\x03"
                    "abc"),
         {3, 0},
         "no room for the text"},
    };
    // No expected text is given for damaged fields; each must only read exactly as the stored text
    // does, whatever that is.
    for (const auto &c : cases)
        expectTrimmedAsStored(c.record, c.field, c.what);
}

} // namespace
