// The fast way through a bot file's lines: the carriage returns found a block at a time, and
// the pass to the next line that begins with a given text. Both must give exactly what the
// slow, obvious way gives, at block and chunk edges too.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bot/bot_file.h"
#include "bot/reader_cases.h"

namespace {

std::vector<std::size_t> FoundCarriageReturns(const std::string& text) {
    std::vector<std::size_t> found;
    mdlBot::CarriageReturns crs(text.data(), text.data() + text.size());
    for (const char* cr = crs.Next(); cr != text.data() + text.size(); cr = crs.Next())
        found.push_back(static_cast<std::size_t>(cr - text.data()));
    return found;
}

std::vector<std::size_t> EveryCarriageReturn(const std::string& text) {
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r') all.push_back(i);
    return all;
}

// x's with carriage returns at the given places.
std::string WithCarriageReturns(std::size_t size, std::vector<std::size_t> at) {
    std::string text(size, 'x');
    for (std::size_t i : at) text[i] = '\r';
    return text;
}

TEST(CarriageReturns, FindsEveryOneInOrder) {
    const std::string texts[] = {
        "",
        "x",
        "\r",
        WithCarriageReturns(63, {62}),                    // only a short last block
        WithCarriageReturns(64, {0, 63}),                 // both ends of one block
        WithCarriageReturns(65, {64}),                    // the first byte of the last block
        WithCarriageReturns(200, {3, 63, 64, 127, 128}),  // at the block edges
        WithCarriageReturns(1000, {10, 900}),             // whole blocks without one between
        WithCarriageReturns(1000, {}),                    // one long line
        WithCarriageReturns(300, {299}),                  // after a long line, the last byte
        std::string(130, '\r'),                           // nothing else
    };
    for (const std::string& text : texts)
        EXPECT_EQ(FoundCarriageReturns(text), EveryCarriageReturn(text)) << text.size() << " bytes";
}

// ReadLineBeginningWith with each block test this processor runs.
using Search = bool (*)(mdlBot::BotFile&, std::string_view);

std::vector<std::pair<std::string, Search>> Searches() {
    std::vector<std::pair<std::string, Search>> searches = {
        {"baseline", &mdlBot::ReadLineBeginningWith<mdlBot::BaselineSearch>}};
#if KOLVANE_AVX2_SEARCH
    if (mdlBot::Avx2SearchRuns()) searches.emplace_back("AVX2", &mdlBot::ReadLineBeginningWith<mdlBot::Avx2Search>);
#endif
    return searches;
}

// Compares ReadLineBeginningWith with ReadLine one line at a time, call by call: the line,
// its numbers, whether it was cut and whether the file is at its end.
void ExpectSameAsLineByLine(std::string_view text, std::string_view head, bool countLineFeeds,
                            Search search) {
    auto fast = mdlBot::BotFileFromText(text);
    auto slow = mdlBot::BotFileFromText(text);
    fast->countLineFeeds = slow->countLineFeeds = countLineFeeds;
    for (int call = 0;; ++call) {
        bool slowRead = false;
        while (mdlBot::ReadLine(*slow)) {
            slowRead = true;
            if (mdlBot::CurrentLine(*slow).starts_with(head) || mdlBot::AtEnd(*slow)) break;
        }
        ASSERT_EQ(search(*fast, head), slowRead) << "call " << call;
        if (!slowRead) return;
        ASSERT_EQ(mdlBot::CurrentLine(*fast), mdlBot::CurrentLine(*slow)) << "call " << call;
        ASSERT_EQ(fast->lineNumber, slow->lineNumber) << "call " << call;
        ASSERT_EQ(fast->editorLine, slow->editorLine) << "call " << call;
        ASSERT_EQ(fast->lineCut, slow->lineCut) << "call " << call;
        ASSERT_EQ(mdlBot::AtEnd(*fast), mdlBot::AtEnd(*slow)) << "call " << call;
    }
}

// The same with and without the line feeds counted for an editor, with every search.
void ExpectSameAsLineByLine(std::string_view text, std::string_view head) {
    for (const auto& [name, search] : Searches()) {
        SCOPED_TRACE(name);
        for (bool countLineFeeds : {false, true})
            ExpectSameAsLineByLine(text, head, countLineFeeds, search);
    }
}

TEST(ReadLineBeginningWith, GoesLikeReadLineThroughTheReaderCases) {
    for (const reader_cases::ReaderCase& c : reader_cases::kCases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsLineByLine(c.text, "wait;");
    }
}

TEST(ReadLineBeginningWith, GoesLikeReadLineAcrossChunks) {
    const std::size_t chunk = mdlBot::kReadChunk;
    std::string many;  // short lines over several chunks, every third one a wait line
    while (many.size() < 3 * chunk) many += "// a comment\r\n// more\r\nwait;impulse 7\r\n";
    // A text in which rest begins at byte offset, after a line of p's.
    auto at = [](std::size_t offset, const std::string& rest) {
        return std::string(offset - 2, 'p') + "\r\n" + rest;
    };
    const std::string texts[] = {
        many,
        many + "wait;last",                           // the last line has no line break
        many + "\r",                                  // the file ends in a line break
        at(chunk - 1, "\r\nwait;a\r\nb"),             // CR the chunk's last byte, LF the next's first
        at(chunk - 8, "wait;x\r\nwait;y\r\n"),        // a wait line that ends with its chunk
        at(chunk - 4, "wait;split\r\nb"),             // a wait line split between two chunks
        at(chunk - 2, "wait;x\r\n"),                  // even its "wait;" split
        std::string(100000, 'l') + "\r\nwait;after a long line\r\n",
        std::string(chunk + 10, 'l') + "\nwait;LF alone\n",  // all one line
        "\r\r\n\r\nwait;\r\r\n",                       // empty lines, CR CR LF
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        ExpectSameAsLineByLine(text, "wait;");
    }
}

// A tail of exactly one block less a byte after the search's start, ended by a CR LF: the
// last bytes go line by line from the right line.
TEST(ReadLineBeginningWith, ATailOfABlockLessAByte) {
    const std::string text = "x\r\n" + std::string(63, 'y') + "\r\n";
    for (std::string_view head : {"wait;", "y", "yy", "x", ""}) {
        SCOPED_TRACE(head);
        ExpectSameAsLineByLine(text, head);
        ExpectSameAsLineByLine(text + "y", head);
    }
}

// Only the lines whose first byte is head's are looked at, found by the bytes before them:
// a line at each place in a block and past it, after true line breaks and after bytes that
// only look like one (a CR and another byte, a line feed alone), and lines that begin with
// "w" and are no wait lines. The first line is read by ReadLine (nothing is in the chunk
// yet); the search begins at the second, and comes to the line past a run of short lines,
// one long line or empty lines; and goes on to lines past short lines or a long one, or the
// line is among the last bytes, which go line by line.
TEST(ReadLineBeginningWith, FindsTheLineAtEveryPlaceInABlock) {
    const std::string befores[] = {"\r\n", "\r", "\r\r\n", "\n", "\rx", "\r\n\n"};
    const std::string lines[] = {"wait;impulse 7", "wait;", "wait", "w", "wai\r\nt;", "xwait;"};
    std::string shortLines;
    while (shortLines.size() < 140) shortLines += "p\r\n";
    const std::string ends[] = {"", "wait;next\r\n" + shortLines.substr(0, 60) + "wait;\r\n",
                                "wait;next\r\n" + std::string(70, 'q') + "\r\nwait;\r\n"};
    for (std::size_t offset = 0; offset < 140; ++offset) {
        const std::string fillers[] = {shortLines.substr(0, offset), std::string(offset, 'p'),
                                       std::string(offset, '\r')};  // short, long, empty lines
        for (const std::string& filler : fillers) {
            for (const std::string& before : befores) {
                for (const std::string& line : lines) {
                    for (const std::string& end : ends) {
                        const std::string text = "first\r\n" + filler + before + line + "\r\n" + end + "z";
                        SCOPED_TRACE(testing::PrintToString(text));
                        ExpectSameAsLineByLine(text, "wait;");
                        if (HasFailure()) return;
                    }
                }
            }
        }
    }
}

}  // namespace
