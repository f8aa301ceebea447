#include "kytdb/core/FolderHandle.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// A name shown to the user keeps the text it holds, and each byte that does not decode is written out, so that two
// names differing only in such bytes read apart. A backslash is written out too, in every name: "\x5C" cannot be
// read as the start of a byte written out, so no two names are shown alike.
TEST(FolderHandleTest, ANameIsShownWithEachByteThatDoesNotDecodeAndEachBackslashWrittenOut) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Jos\xC3\xA9.60D", "Jos\xC3\xA9.60D"},
        {"Jos\xE9.60D", "Jos\\xE9.60D"},
        {"Jos\xE8.60D", "Jos\\xE8.60D"},
        {"Jos\xC3\xA9\xE9", "Jos\xC3\xA9\\xE9"},
        {"a\\b\xFF", "a\\x5Cb\\xFF"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"lone \xA9 continuation", "lone \\xA9 continuation"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond \xF4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"kept \xEF\xBF\xBD \xF0\x9F\x98\x80 \xFE", "kept \xEF\xBF\xBD \xF0\x9F\x98\x80 \\xFE"},
        // Text that spells such a byte out has its backslash written out too, so it never reads as that byte.
        {"Jos\\xE9.60D", "Jos\\x5CxE9.60D"},
        {"a\\b", "a\\x5Cb"},
    };
    QStringList shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(kytdb::FolderHandle::ShownName(c.name), QString::fromUtf8(c.shown));
        shown << kytdb::FolderHandle::ShownName(c.name);
        // A name that is text is shown alike from its bytes and from its text.
        if (const QString text = kytdb::FolderHandle::TextOfName(c.name); !text.isEmpty())
            EXPECT_EQ(kytdb::FolderHandle::ShownName(text), shown.back());
    }
    shown.removeDuplicates();
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(std::size(cases)));
}

// A name is its text where the bytes are UTF-8 that the text encodes back to, else no text; a name of ASCII alone,
// as nearly all are, is its own text.
TEST(FolderHandleTest, ANameIsTextWhereItsBytesAreTheUtf8OfTheText) {
    const struct {
        const char* name;
        const char16_t* text;  // nullptr: no text
    } cases[] = {
        {"", u""},
        {"Ann.60D", u"Ann.60D"},
        {" !~\x01\x7F", u" !~\x01\x7F"},
        {"Jos\xC3\xA9.60D", u"Jos\u00E9.60D"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xEF\xBF\xBD", u"\uFFFD"},
        {"Jos\xE9.60D", nullptr},
        {"\x80", nullptr},
        {"cut \xE2\x82", nullptr},
        {"overlong \xC0\xAF", nullptr},
        {"surrogate \xED\xA0\x80", nullptr},
        {"beyond \xF4\x90\x80\x80", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = kytdb::FolderHandle::TextOfName(c.name);
        if (c.text) {
            EXPECT_EQ(text, QString::fromUtf16(c.text));
        } else {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        }
    }
}

}  // namespace
