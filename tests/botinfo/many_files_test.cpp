// botinfo over many files in one run: FILE..., and the names of --files-from LIST. Each
// file gives exactly what it gives alone, in the order given. The same tests run against
// botinfo.exe under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "botinfo/botinfo_folder_test.h"
#include "botinfo/run_botinfo.h"

namespace {

using Args = std::vector<std::string>;
using botinfo_test::Outcome;
using botinfo_test::RunBotinfo;

const std::string kBolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";
const std::string kOdd = KOLVANE_SOURCE_DIR "/tests/fixtures/odd_codes.bot";
const std::string kOutside = KOLVANE_SOURCE_DIR "/tests/fixtures/codes_outside_bytes.bot";

class ManyFiles : public botinfo_test::BotinfoInFolder {
protected:
    std::string Missing() const { return Out("missing.bot"); }
    void WriteList(const char* name, const std::string& text) const {
        std::ofstream(Out(name), std::ios::binary) << text;
    }
    // What each file gives alone, one after the other, and whether one of them failed.
    Outcome Alone(const Args& options, const Args& files, const std::string& between = "") {
        Outcome all{0, 0, "", ""};
        for (std::size_t i = 0; i < files.size(); ++i) {
            Args args = options;
            args.push_back(files[i]);
            const Outcome one = RunBotinfo(args);
            all.out += (i ? between : "") + one.out;
            all.err += one.err;
            all.status = std::max(all.status, one.status);
        }
        return all;
    }
    void ExpectSame(const Outcome& run, const Outcome& expected, const std::string& what) {
        EXPECT_EQ(run.status, expected.status) << what;
        EXPECT_EQ(run.out, expected.out) << what;
        EXPECT_EQ(run.err, expected.err) << what;
    }
};

// One JSON object a line, each byte for byte what the file alone gives; a file that cannot
// be opened gives its defaults and makes the status 1, and the others are still read.
TEST_F(ManyFiles, JsonLinesAreEachFileAlone) {
    const Args files = {kBolt, Missing(), kOdd, kOutside, kBolt};
    Args args = {"--json"};
    args.insert(args.end(), files.begin(), files.end());
    const Outcome run = RunBotinfo(args);
    ExpectSame(run, Alone({"--json"}, files), "--json");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5);
}

// The summary's blocks one empty line apart, each as the file alone gives it.
TEST_F(ManyFiles, SummaryBlocksAreEachFileAlone) {
    const Args files = {kBolt, kOdd, Missing()};
    Args args = files;
    ExpectSame(RunBotinfo(args), Alone({}, files, "\n"), "summary");
    ExpectSame(RunBotinfo({kOdd, kBolt}), Alone({}, {kOdd, kBolt}, "\n"), "no file that fails");
}

// A list of names, one a line (a CR LF as Windows writes it, the last one without a line
// end, empty lines passed over) or NUL-separated; FILEs given as well come first.
TEST_F(ManyFiles, FilesFromAList) {
    const Args files = {kBolt, kOdd, Missing(), kOutside};
    WriteList("lines", kBolt + "\n" + kOdd + "\r\n\n" + Missing() + "\n" + kOutside);
    WriteList("names0", kBolt + '\0' + kOdd + '\0' + Missing() + '\0' + kOutside + '\0');
    const Outcome json = Alone({"--json"}, files), check = Alone({"--check"}, files);
    ExpectSame(RunBotinfo({"--json", "--files-from", Out("lines")}), json, "lines");
    ExpectSame(RunBotinfo({"--json", "--files-from", Out("names0"), "-0"}), json, "NUL-separated");
    ExpectSame(RunBotinfo({"--check", "--files-from", Out("names0"), "-0"}), check, "--check");
    WriteList("rest", kOdd + "\n" + Missing() + "\n" + kOutside + "\n");
    ExpectSame(RunBotinfo({"--json", kBolt, "--files-from", Out("rest")}), json, "a FILE and a list");
}

#ifndef _WIN32
// A name with blanks, a tab or a line feed in it goes through a NUL-separated list whole.
// (Windows allows none of the control characters in a name.)
TEST_F(ManyFiles, ANulSeparatedListKeepsEveryByteOfAName) {
    const std::string odd = Out("two  blanks,\ta tab and\na line feed.bot");
    std::ofstream(odd, std::ios::binary) << "wait;shirt=\r\nwait;impulse 4\r\nwait;addbot\r\n";
    WriteList("names0", odd + '\0');
    const Outcome run = RunBotinfo({"--json", "--files-from", Out("names0"), "-0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"Shirt\":4,"), std::string::npos) << run.out;
}
#endif

TEST_F(ManyFiles, AListThatCannotBeReadIsAnError) {
    WriteList("list", kBolt + "\n");
    std::vector<std::string> lists = {Out("no list")};
#ifndef _WIN32
    // A list is opened by its name as given, spaces at its ends included. (Windows itself
    // takes the spaces off the end of a name.)
    lists.push_back(Out("list") + " ");
#endif
    for (const std::string& list : lists) {
        const Outcome run = RunBotinfo({"--json", kBolt, "--files-from", list});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, RunBotinfo({"--json", kBolt}).out);
        EXPECT_EQ(run.err, "botinfo: cannot open the list '" + list + "': there is no such file\n");
    }
}

TEST_F(ManyFiles, WrongUsage) {
    WriteList("list", kBolt + "\n");
    const std::vector<Args> cases = {
        {"--json", "-0", kBolt},                                  // -0 without a list
        {"--files-from", Out("list"), "-", "--files-from", "-"},  // the list given twice
        {"--json", "-", "-"},                                     // standard input twice
        {"--json", "--files-from", "-", "-"},
        {"--render-name", Out("x.png"), "--files-from", Out("list")},
        {"--render-name", Out("x.png"), kBolt, kBolt},            // a picture of one file
        {"--write", Out("x.bot"), "--files-from", Out("list")},
    };
    ExpectUsageErrors(cases);
}

}  // namespace
