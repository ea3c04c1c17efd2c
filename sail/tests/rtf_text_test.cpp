// The SAIL editor's rich text files: what the reader keeps of an RTF text, what it refuses, and
// that what the writer writes reads back the same.
#include "sail/ide/rtf_text.h"

#include <gtest/gtest.h>
#include <ostream>

namespace kelm {

// GoogleTest finds this overload by argument-dependent lookup when a comparison of runs fails, so
// it has to stay in kelm and outside the unnamed namespace below.
void PrintTo(const TRtfRun& r, std::ostream* os) {
    *os << "'" << r.text << "'" << (r.bold ? " bold" : "") << (r.italic ? " italic" : "")
        << (r.underline ? " underline" : "") << " colour " << r.colour << " size " << r.half_points;
}

void PrintTo(const TRtfParagraph& p, std::ostream* os) {
    *os << "align " << int(p.align) << ":";
    for (const TRtfRun& r : p.runs) {
        *os << " [";
        PrintTo(r, os);
        *os << "]";
    }
}

namespace {

// Underline and size keep the defaults of TRtfRun; a test that needs them sets them on the result.
// Colour -1 is a run without a colour of its own.
TRtfRun run(std::string text, bool bold = false, bool italic = false, int32_t colour = -1) {
    TRtfRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.italic = italic;
    r.colour = colour;
    return r;
}

TEST(RtfText, TheReaderKeepsTextFormatAndParagraphs) {
    struct TCase {
        const char* what;
        const char* rtf;
        std::string plain;
    };
    const TCase cases[] = {
        {"plain words", "{\\rtf1\\ansi Hello world}", "Hello world"},
        {"paragraphs; the last break gives no empty paragraph", "{\\rtf1 one\\par two\\par }",
         "one\ntwo"},
        {"an empty paragraph between", "{\\rtf1 one\\par\\par two}", "one\n\ntwo"},
        {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"code page and unicode characters", "{\\rtf1 caf\\'e9 \\'80 \\u8364?\\u-3? x}",
         "caf\xc3\xa9 \xe2\x82\xac \xe2\x82\xac\xef\xbf\xbd x"},
        {"the fallback count", "{\\rtf1\\uc2 \\u233 ab!}", "\xc3\xa9!"},
        {"tabs and line breaks", "{\\rtf1 a\\tab b\\line c}", "a\tb\nc"},
        {"tables of fonts and styles, and starred groups, are passed over",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\stylesheet{\\s0 Normal;}}"
         "{\\*\\generator Writer 5;}{\\info{\\title T}}Body}",
         "Body"},
        {"binary data is passed over", "{\\rtf1 a{\\pict\\bin3 }}}}b}", "ab"},
        {"line ends in the file are not text", "{\\rtf1 a\r\nb}", "ab"},
        {"a line end after a backslash is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
        {"text after the document is ignored", "{\\rtf1 a}junk", "a"},
        {"the quotes and dashes", "{\\rtf1 \\lquote x\\rquote \\emdash}",
         "\xe2\x80\x98x\xe2\x80\x99\xe2\x80\x94"},
    };
    for (const TCase& c : cases) {
        TRtfDocument doc;
        std::string error;
        ASSERT_TRUE(parse_rtf(c.rtf, doc, error)) << c.what << ": " << error;
        EXPECT_EQ(doc.plain_text(), c.plain) << c.what;
    }

    TRtfDocument doc;
    std::string error;
    // The lone semicolon makes entry 0 of the colour table empty, so \cf2 is green 128, 0x008000.
    // One space after a control word only ends it; the second one is text. Closing the inner group
    // ends both bold and italic, and the second \pard ends the centring.
    ASSERT_TRUE(parse_rtf("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                          "\\pard\\qc Plain {\\b bold \\i both}\\cf2  green\\cf0\\par"
                          "\\pard\\fs28\\ul under\\ulnone  not\\plain  reset}",
                          doc, error))
        << error;
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].align, TRtfAlign::Centre);
    EXPECT_EQ(doc.paragraphs[1].align, TRtfAlign::Left);
    const std::vector<TRtfRun> first = {run("Plain "), run("bold ", true), run("both", true, true),
                                        run(" green", false, false, 0x008000)};
    EXPECT_EQ(doc.paragraphs[0].runs, first);
    const auto& second = doc.paragraphs[1].runs;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_TRUE(second[0].underline);
    EXPECT_EQ(second[0].half_points, 28);
    EXPECT_EQ(second[1].text, " not");
    EXPECT_FALSE(second[1].underline);
    // \plain also drops the 28 half points set by \fs28; 0 is a run without a size.
    EXPECT_EQ(second[2].half_points, 0);
}

TEST(RtfText, BrokenTextIsRefusedWithAMessage) {
    // None of the 300 groups is closed, so the reader has to come back from deep nesting with an
    // error.
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 300; ++i)
        deep += "{";
    const std::string cases[] = {"plain text", "", "{\\rtf1 open", deep, "\\rtf1 a"};
    for (const std::string& c : cases) {
        TRtfDocument doc;
        std::string error;
        EXPECT_FALSE(parse_rtf(c, doc, error)) << c;
        EXPECT_FALSE(error.empty()) << c;
        // A refusal leaves no partial result, even where text was already read, as in the unclosed
        // group.
        EXPECT_TRUE(doc.paragraphs.empty()) << c;
    }
    // Only the start counts here: an unclosed text passes, though parse_rtf would refuse it.
    EXPECT_FALSE(looks_like_rtf("{\\rt"));
    EXPECT_TRUE(looks_like_rtf("{\\rtf1"));
}

TEST(RtfText, WrittenTextReadsBackTheSame) {
    TRtfDocument doc;
    // Braces and the backslash must be escaped by the writer, or they would open groups and start
    // control words on reading.
    doc.paragraphs.push_back(
        {{run("Notes: "), run("bold {x}", true), run("\\ red", false, true, 0xFF0000)},
         TRtfAlign::Right});
    doc.paragraphs.push_back({});
    doc.paragraphs.push_back({{run("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82\ttab\nline"),
                               run("big", false, false, 0x0000FF)},
                              TRtfAlign::Left});
    doc.paragraphs.back().runs.back().half_points = 40;
    // The font goes to the writer alone; the comparison below covers just the paragraphs.
    const std::string rtf = write_rtf(doc, "Courier New");
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    TRtfDocument back;
    std::string error;
    ASSERT_TRUE(parse_rtf(rtf, back, error)) << error << "\n" << rtf;
    EXPECT_EQ(back.paragraphs, doc.paragraphs) << rtf;
}

} // namespace
} // namespace kelm
