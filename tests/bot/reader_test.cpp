#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/reader_cases.h"
#include "support/bolt_record.h"

using mdlBot::BotRecord;

namespace {

BotRecord ReadText(std::string_view text) {
    BotRecord bot;
    mdlBot::ClearBot(bot);
    auto file = mdlBot::BotFileFromText(text);
    mdlBot::ReadBotStream(bot, *file);
    return bot;
}

class ReaderCaseTest : public testing::TestWithParam<reader_cases::ReaderCase> {};

TEST_P(ReaderCaseTest, GivesTheExpectedRecord) {
    BotRecord expected;
    GetParam().expect(expected);
    EXPECT_EQ(ReadText(GetParam().text), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderCaseTest, testing::ValuesIn(reader_cases::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBotFile, WorkedExample) {
    BotRecord bot;
    bot.FileName = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";
    mdlBot::ReadBotFile(bot);

    BotRecord expected = test_support::BoltRecord();
    expected.FileName = bot.FileName;
    EXPECT_EQ(bot, expected);
    EXPECT_EQ(mdlBot::QWSkinText(bot), "base");
}

// A file that cannot be read leaves the record exactly as it was, whatever it held. A NUL
// inside the path must not cut it short and open the file named by its beginning.
TEST(ReadBotFile, UnreadablePathsLeaveTheRecordAlone) {
    const std::string dir = testing::TempDir();
    const std::string bolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";
    std::vector<std::string> paths = {"", "   ", dir + "no such file.bot", dir,
                                      bolt + std::string(1, '\0') + "x"};
#ifdef _WIN32
    paths.insert(paths.end(), {"CON", "NUL"});  // devices: one waits for typing for good
#else
    paths.insert(paths.end(), {"/dev/zero", "/dev/null"});  // endless, and not a file
    const std::string fifo = dir + "reader_test.fifo";
    std::remove(fifo.c_str());
    if (mkfifo(fifo.c_str(), 0600) == 0) paths.push_back(fifo);  // no writer: would wait
#endif
    for (const std::string& path : paths) {
        BotRecord bot;
        bot.Shirt = 3;
        bot.NameCodes[0] = 65;
        bot.FileName = path;
        BotRecord before = bot;
        mdlBot::ReadBotFile(bot);
        EXPECT_EQ(bot, before) << "path '" << path << "'";
    }
}

TEST(ReadBotFile, TrimsSpacesButNotTabs) {
    auto path = std::filesystem::path(testing::TempDir()) / "trim.bot";
    std::ofstream(path, std::ios::binary) << "wait;shirt=\r\nwait;impulse 5\r\n\r\n";

    BotRecord spaced;
    spaced.FileName = "  " + path.string() + " ";
    mdlBot::ReadBotFile(spaced);
    EXPECT_EQ(spaced.Shirt, 5);
    EXPECT_EQ(spaced.FileName, "  " + path.string() + " ");  // the reader never changes it

    BotRecord tabbed;
    tabbed.FileName = "\t" + path.string();
    mdlBot::ReadBotFile(tabbed);
    EXPECT_EQ(tabbed.Shirt, mdlBot::kNoColor);
}

// A line far longer than what the reader keeps still decides by its beginning, and the
// lines after it are read as usual.
TEST(ReadBotStream, OverlongLinesArePassedOverByTheirBeginning) {
    std::string text = "wait;shirt=\r\nwait;impulse 4 " + std::string(100000, 'x') + "\r\n" +
                       std::string(100000, 'y') + "\r\nwait;pants=\r\nwait;impulse 6\r\n\r\n";
    BotRecord bot = ReadText(text);
    EXPECT_EQ(bot.Shirt, 4);
    EXPECT_EQ(bot.Pants, 6);
}

// Gives its text a few hundred bytes at a time, so that a long line is gathered across reads.
struct SmallReads : mdlBot::ByteSource {
    explicit SmallReads(std::string_view t) : text(t) {}
    std::size_t Read(char* buf, std::size_t size) override {
        std::size_t n = std::min({size, text.size(), std::size_t{700}});
        std::copy_n(text.data(), n, buf);
        text.remove_prefix(n);
        return n;
    }
    std::string_view text;
};

// A line of exactly the kept length is kept whole; one character more and it is cut. Both
// where the line is lent out of the read chunk and where it is gathered across reads.
TEST(ReadLine, ALineIsCutOnlyBeyondTheKeptLength) {
    for (bool smallReads : {false, true}) {
        for (std::size_t length : {mdlBot::kMaxKeptLine, mdlBot::kMaxKeptLine + 1}) {
            SCOPED_TRACE(std::to_string(length) + (smallReads ? " in small reads" : " in one chunk"));
            const std::string line = "wait;impulse " + std::string(length - mdlBot::kImpulseText.size(), '0');
            const std::string text = line + "\r\nwait;addbot\r\n";
            auto file = smallReads ? mdlBot::BotFileOver(std::make_unique<SmallReads>(text))
                                   : mdlBot::BotFileFromText(text);
            ASSERT_TRUE(mdlBot::ReadLine(*file));
            EXPECT_EQ(file->lineCut, length > mdlBot::kMaxKeptLine);
            EXPECT_EQ(mdlBot::CurrentLine(*file), line.substr(0, mdlBot::kMaxKeptLine));
            ASSERT_TRUE(mdlBot::ReadLine(*file));
            EXPECT_EQ(mdlBot::CurrentLine(*file), "wait;addbot");
        }
    }
}

// For tools, the file also numbers its lines as an editor does, where a line feed alone ends
// a line too: past the kept length, across reads, and with the reading itself unchanged.
TEST(ReadLine, CountsEditorLinesWhenAsked) {
    const std::string longLine = std::string(mdlBot::kMaxKeptLine, 'x') + "\n\n";  // cut before its LFs
    const std::string text = "a\nb\r\n\n\r" + longLine + "\r\nc\r\nd\n";
    struct Line {
        std::string_view text;
        long long editorLine;
    };
    const std::vector<Line> expected = {
        {"a\nb", 1}, {"\n", 3}, {std::string_view(longLine).substr(0, mdlBot::kMaxKeptLine), 5},
        {"c", 8}, {"d\n", 9}};
    for (bool smallReads : {false, true}) {
        SCOPED_TRACE(smallReads ? "in small reads" : "in one chunk");
        for (bool count : {false, true}) {
            auto file = smallReads ? mdlBot::BotFileOver(std::make_unique<SmallReads>(text))
                                   : mdlBot::BotFileFromText(text);
            file->countLineFeeds = count;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_TRUE(mdlBot::ReadLine(*file));
                EXPECT_EQ(mdlBot::CurrentLine(*file), expected[i].text);
                EXPECT_EQ(file->lineNumber, static_cast<long long>(i + 1));
                EXPECT_EQ(file->editorLine, count ? expected[i].editorLine : file->lineNumber) << i;
            }
            EXPECT_FALSE(mdlBot::ReadLine(*file));
        }
    }
}

// Each line of a file as a walk through it shows it: the kept text and how the file
// numbers and ends it.
struct WalkedLine {
    std::string text;
    bool cut;
    long long number;
    long long editorLine;
    bool atEnd;
    bool operator==(const WalkedLine&) const = default;
};

std::vector<WalkedLine> Walk(mdlBot::BotFile& file) {
    std::vector<WalkedLine> lines;
    while (mdlBot::ReadLine(file))
        lines.push_back({std::string(mdlBot::CurrentLine(file)), file.lineCut, file.lineNumber,
                         file.editorLine, mdlBot::AtEnd(file)});
    return lines;
}

// A file started over on new bytes reads them as a new file does, however the last file
// was left: with bytes of its chunk unread, with a cut line gathered across reads, or read
// to its end while counting line feeds. Any field kept from before would show in the walk.
TEST(RestartBotFile, ReadsLikeANewFile) {
    const std::string longLine(mdlBot::kMaxKeptLine + 5, 'x');
    struct Before {
        const char* name;
        std::string text;
        bool countLineFeeds;
        int linesRead;  // -1: to the end
    };
    const Before befores[] = {
        {"unread_bytes_in_the_chunk", "wait;a\r\nleft\r\nover", false, 1},
        {"cut_line_gathered", longLine + "\r\nafter\r\n", false, 1},
        {"read_to_its_end_counting_line_feeds", "a\nb\r\nc\n\n", true, -1},
    };
    for (const Before& before : befores) {
        for (std::string_view text : {"one\ntwo\r\nthree", ""}) {
            SCOPED_TRACE(std::string(before.name) + (text.empty() ? ", then empty" : ""));
            mdlBot::BotFile file(std::make_unique<SmallReads>(before.text));
            file.countLineFeeds = before.countLineFeeds;
            for (int i = 0; before.linesRead < 0 || i < before.linesRead; ++i)
                if (!mdlBot::ReadLine(file)) break;
            const char* chunk = file.chunk.get();

            mdlBot::RestartBotFile(file, std::make_unique<SmallReads>(text));
            EXPECT_EQ(file.chunk.get(), chunk);  // the buffers are kept
            EXPECT_EQ(mdlBot::Ahead(file), "");
            EXPECT_EQ(mdlBot::CurrentLine(file), "");
            EXPECT_FALSE(file.lineCut);
            EXPECT_FALSE(file.countLineFeeds);
            mdlBot::BotFile fresh(std::make_unique<SmallReads>(text));
            EXPECT_EQ(mdlBot::AtEnd(file), mdlBot::AtEnd(fresh));
            EXPECT_EQ(Walk(file), Walk(fresh));
        }
    }
}

TEST(ReadBotStream, NumberTextJustOverTheLimitHasNoValue) {
    // 32,767 digits fit; 32,768 do not, and then the working value (14 from the shirt) stays.
    std::string fits = "wait;impulse " + std::string(32766, '0') + "7";
    std::string over = "wait;impulse " + std::string(32767, '0') + "7";
    EXPECT_EQ(ReadText("wait;pants=\r\n" + fits + "\r\n\r\n").Pants, 7);
    EXPECT_EQ(ReadText("wait;shirt=\r\nwait;rand\r\nwait;pants=\r\n" + over + "\r\n\r\n").Pants, 14);
}

TEST(ReadBotStream, LineBreakSplitAcrossReadChunks) {
    // CR as the last byte of one chunk and LF as the first of the next is still one line end.
    std::string text = "wait;shirt=\r\nwait;impulse 2\r\n";
    std::string pad(mdlBot::kReadChunk - text.size() - 1, 'p');
    text += pad + "\r\nwait;pants=\r\nwait;impulse 3\r\n\r\n";
    ASSERT_EQ(text[mdlBot::kReadChunk - 1], '\r');
    BotRecord bot = ReadText(text);
    EXPECT_EQ(bot.Shirt, 2);
    EXPECT_EQ(bot.Pants, 3);
}

TEST(NextWaitLine, ReturnsTheLastLineWhenNoWaitLineFollows) {
    auto file = mdlBot::BotFileFromText("wait;a\r\nb\r\nc");
    EXPECT_EQ(mdlBot::NextWaitLine(*file), "wait;a");
    EXPECT_FALSE(mdlBot::AtEnd(*file));
    EXPECT_EQ(mdlBot::NextWaitLine(*file), "c");
    EXPECT_TRUE(mdlBot::AtEnd(*file));
    EXPECT_EQ(mdlBot::NextWaitLine(*file), "");
}

}  // namespace

// Every character of a keyword counts: the keyword with anything after it is that
// keyword; with one character changed, or its last one missing, it is no keyword.
TEST(KeywordOf, EveryCharacterOfTheKeywordCounts) {
    for (const mdlBot::KeywordRule& k : mdlBot::kKeywordTable) {
        const std::string text(k.text);
        const mdlBot::Setting setting = mdlBot::SettingOf(k);
        EXPECT_EQ(mdlBot::KeywordOf(text), setting) << text;
        EXPECT_EQ(mdlBot::KeywordOf(text + " 7 anything"), setting) << text;
        EXPECT_EQ(mdlBot::KeywordOf(text.substr(0, text.size() - 1)), std::nullopt) << text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::string changed = text + "=";
            changed[i] ^= 0x20;  // another letter's case, or another sign
            EXPECT_EQ(mdlBot::KeywordOf(changed), std::nullopt) << changed;
        }
    }
}
