#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "bot/fast_pass.h"
#include "bot/reader_cases.h"

using mdlBot::BotRecord;
using mdlBot::EndReason;
using mdlBot::ValueUse;

namespace {

// Writes every event down as one short line, and checks the order promises as it goes.
struct Recorder : mdlBot::ReadObserver {
    std::vector<std::string> events;
    long long lastLine = 0;
    int ends = 0;

    void Saw(long long line, std::string what) {
        EXPECT_GE(line, lastLine) << what;
        EXPECT_EQ(ends, 0) << "event after the end: " << what;
        lastLine = line;
        events.push_back(std::to_string(line) + " " + what);
    }
    void PassedOver(const mdlBot::LineSeen& l) override { Saw(l.number, "passed over"); }
    void Keyword(const mdlBot::LineSeen& l, mdlBot::Setting s) override {
        Saw(l.number, "keyword " + std::string(mdlBot::KeywordText(s)));
    }
    void Stray(const mdlBot::LineSeen& l, mdlBot::ValueForm) override { Saw(l.number, "stray"); }
    void Value(const mdlBot::ValueSeen& v) override {
        std::string what;
        switch (v.use) {
            case ValueUse::Stored: what = "stored " + std::to_string(v.stored); break;
            case ValueUse::Code:
                what = "code " + std::to_string(v.code) + " = " + std::to_string(v.stored);
                break;
            case ValueUse::EndedSequence: what = "ends the sequence"; break;
            case ValueUse::SequenceFull: what = "consumed after the last code"; break;
        }
        Saw(v.line.number, what);
    }
    void End(const mdlBot::EndSeen& e) override {
        const char* why[] = {"addbot", "end of file", "last line not used", "no value line",
                             "could not open"};
        Saw(e.line.number, std::string("end: ") + why[static_cast<int>(e.reason)]);
        ++ends;
    }
};

BotRecord Read(std::string_view text, mdlBot::ReadObserver* observer) {
    BotRecord bot;
    auto file = mdlBot::BotFileFromText(text);
    mdlBot::ReadBotStream(bot, *file, observer);
    return bot;
}

// The pass without an observer, the small one and the fast one with each line search this
// processor runs, gives the record
// of the observed pass, which goes line by line.
void ExpectSameRecordWithObserver(std::string_view text) {
    Recorder recorder;
    const BotRecord observed = Read(text, &recorder);
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(Read(text, nullptr), observed);
    for (mdlBot::LineSearch search : {mdlBot::LineSearch::Baseline, mdlBot::LineSearch::Avx2}) {
        if (!mdlBot::CanSearchWith(search)) continue;
        BotRecord bot;
        auto file = mdlBot::BotFileFromText(text);
        mdlBot::ReadBotStreamWith(search, bot, *file);
        EXPECT_EQ(bot, observed) << "search " << static_cast<int>(search);
    }
}

TEST(Observer, NeverChangesTheRecordOfAReaderCase) {
    for (const auto& c : reader_cases::kCases) {
        SCOPED_TRACE(c.name);
        ExpectSameRecordWithObserver(c.text);
    }
}

// Random files built from the pieces that steer the reader, and from plain random bytes.
TEST(Observer, NeverChangesTheRecordOfARandomFile) {
    const char* pieces[] = {"wait;name=", "wait;shirt=", "wait;pants=", "wait;teamshirt=",
                            "wait;teampants=", "wait;skin=", "wait;qwskin=", "wait;skill=",
                            "wait;addbot", "wait;impulse ", "wait;impulse_0", "wait;rand",
                            "wait;", "WAIT;", "65", "0", "-3", "40000", "2.5", "x", " ",
                            "\r", "\n", "\r\n", "\r\n", "\r\n", "\r\n", "//"};
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Short files, and files over several blocks of the line search.
        int length = std::uniform_int_distribution(0, round % 2 ? 400 : 60)(random);
        bool bytes = round % 4 == 3;
        for (int i = 0; i < length; ++i) {
            if (bytes) text += static_cast<char>(std::uniform_int_distribution(0, 255)(random));
            else text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        }
        SCOPED_TRACE(testing::PrintToString(text));
        ExpectSameRecordWithObserver(text);
        if (HasFailure()) return;
    }
}

TEST(Observer, TellsWhatEachLineOfTheWorkedExampleDid) {
    BotRecord bot;
    bot.FileName = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";
    Recorder recorder;
    mdlBot::ReadBotFile(bot, &recorder);
    std::vector<std::string> expected = {
        "1 passed over",
        "2 keyword wait;name=",
        "3 code 1 = 66", "4 code 2 = 111", "5 code 3 = 108", "6 code 4 = 116",
        "7 ends the sequence",
        "8 keyword wait;shirt=", "9 stored 4",
        "10 keyword wait;pants=", "11 stored 14",
        "12 keyword wait;teamshirt=", "13 stored 14",
        "14 passed over",
        "15 keyword wait;skill=", "16 stored 150",
        "17 keyword wait;skin=", "18 stored 0",
        "19 keyword wait;qwskin=",
        "20 code 1 = 98", "21 code 2 = 97", "22 code 3 = 115", "23 code 4 = 101",
        "24 ends the sequence",
        "25 keyword wait;addbot", "25 end: addbot",
    };
    EXPECT_EQ(recorder.events, expected);
}

struct TraceCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> events;
};

class ObserverTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(ObserverTrace, TellsTheseEvents) {
    Recorder recorder;
    Read(GetParam().text, &recorder);
    EXPECT_EQ(recorder.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Files, ObserverTrace, testing::ValuesIn(std::vector<TraceCase>{
    {"empty_file", "", {"0 end: end of file"}},
    {"only_a_comment", "// x", {"1 passed over", "1 end: end of file"}},
    {"value_on_last_line", "wait;skin=\r\nwait;impulse 9\r\n",
     {"1 keyword wait;skin=", "2 end: last line not used"}},
    {"keyword_on_last_line", "wait;skin=\r\n// x",
     {"1 keyword wait;skin=", "2 passed over", "2 end: no value line"}},
    {"keyword_alone", "wait;qwskin=", {"1 keyword wait;qwskin=", "1 end: no value line"}},
    {"stray_value_line", "wait;impulse 3\r\n\r\n",
     {"1 stray", "2 passed over", "2 end: end of file"}},
    {"qwskin_full",
     "wait;qwskin=\r\nwait;impulse 1\r\nwait;impulse 2\r\nwait;impulse 3\r\nwait;impulse 4\r\n"
     "wait;impulse 5\r\nwait;impulse 6\r\nwait;impulse 7\r\nwait;impulse 8\r\nwait;impulse 9\r\n"
     "wait;impulse 10\r\nwait;impulse_0\r\nwait;addbot",
     {"1 keyword wait;qwskin=", "2 code 1 = 1", "3 code 2 = 2", "4 code 3 = 3", "5 code 4 = 4",
      "6 code 5 = 5", "7 code 6 = 6", "8 code 7 = 7", "9 code 8 = 8", "10 code 9 = 9",
      "11 consumed after the last code", "12 stray", "13 keyword wait;addbot", "13 end: addbot"}},
}), [](const auto& info) { return std::string(info.param.name); });

TEST(Observer, IsToldWhenTheFileCannotBeOpened) {
    BotRecord bot;
    bot.FileName = testing::TempDir() + "no such file.bot";
    Recorder recorder;
    mdlBot::ReadBotFile(bot, &recorder);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"0 end: could not open"});
}

// What a value event carries beyond its use: the form, the decoded and the stored value.
TEST(Observer, ValueEventCarriesTheDecodingAndTheLimit) {
    struct Values : mdlBot::ReadObserver {
        std::vector<mdlBot::ValueSeen> seen;
        void Value(const mdlBot::ValueSeen& v) override { seen.push_back(v); }
    } values;
    Read("wait;shirt=\r\nwait;impulse 20\r\nwait;pants=\r\nwait;impulse 40000\r\n"
         "wait;skin=\r\nwait;teamshirt=\r\n\r\n",
         &values);
    ASSERT_EQ(values.seen.size(), 3u);
    const auto& shirt = values.seen[0];
    EXPECT_EQ(shirt.form, mdlBot::ValueForm::Number);
    EXPECT_EQ(shirt.decoded, 20);
    EXPECT_EQ(shirt.working, 20);
    EXPECT_EQ(shirt.stored, 14);
    const auto& pants = values.seen[1];
    EXPECT_EQ(pants.setting, mdlBot::Setting::Pants);
    EXPECT_EQ(pants.form, mdlBot::ValueForm::NoValue);
    EXPECT_EQ(pants.decoded, std::nullopt);
    EXPECT_EQ(pants.working, 14);  // the value left from the shirt
    EXPECT_EQ(pants.line.text, "wait;impulse 40000");
    const auto& skin = values.seen[2];
    EXPECT_EQ(skin.lineKeyword, mdlBot::Setting::TeamShirt);
    EXPECT_EQ(skin.form, mdlBot::ValueForm::Other);
    EXPECT_EQ(skin.stored, 0);
}

}  // namespace
