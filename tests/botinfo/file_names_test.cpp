// Any file name reaches botinfo whole: on Windows through the wide command line, however
// little of it the system's ANSI code page could show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "botinfo/run_botinfo.h"

namespace {

namespace fs = std::filesystem;

fs::path Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// Bolt's name and shirt, without a finding for --check.
const char* const kCleanBolt =
    "wait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\nwait;impulse 108\r\n"
    "wait;impulse 116\r\nwait;impulse_0\r\nwait;shirt=\r\nwait;impulse 4\r\nwait;addbot\r\n";

// Greek, a snowman and a musical symbol beyond the 16-bit range, in a folder and a file.
const std::string kName = "\xCE\xA9mega \xE2\x98\x83 \xF0\x9D\x84\x9E";

// s as it stands in a JSON string: a Windows path's backslashes doubled.
std::string JsonText(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

class FileNames : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::TempDir() + "botinfo names " + kName + " " +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(Path(dir_));
        fs::create_directories(Path(dir_));
        bot_ = dir_ + kName + ".bot";
        std::ofstream(Path(bot_), std::ios::binary) << kCleanBolt;
    }
    void TearDown() override { fs::remove_all(Path(dir_)); }

    std::string dir_, bot_;
};

TEST_F(FileNames, SummaryAndJsonOpenTheFileAndPrintItsName) {
    botinfo_test::Outcome summary = botinfo_test::RunBotinfo({bot_});
    EXPECT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(summary.out.substr(0, summary.out.find("Shirt:")),
              "File:      " + bot_ + "\nName:      Bolt\n");

    botinfo_test::Outcome json = botinfo_test::RunBotinfo({"--json", bot_});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, json.out.find(",\"Shirt\"")),
              "{\"FileName\":\"" + JsonText(bot_) + "\",\"NameCodes\":[66,111,108,116,0,0,0,0,0,0,0,0,0,0,0]");
}

TEST_F(FileNames, CheckOpensTheFile) {
    botinfo_test::Outcome check = botinfo_test::RunBotinfo({"--check", bot_});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, bot_ + ": no findings\n");
}

TEST_F(FileNames, CheckTellsAFolderFromAMissingFile) {
    const std::string folder = dir_.substr(0, dir_.size() - 1);
    const std::string missing = dir_ + "\xC3\xA9t\xC3\xA9.bot";
    botinfo_test::Outcome check = botinfo_test::RunBotinfo({"--check", folder, missing});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, folder + ": error: cannot open the file: it is a folder\n" + folder +
                             ": 1 error\n" + missing +
                             ": error: cannot open the file: there is no such file\n" + missing +
                             ": 1 error\n");
}

TEST_F(FileNames, RenderNameWritesToTheNameGiven) {
    const std::string png = dir_ + kName + ".png";
    botinfo_test::Outcome render = botinfo_test::RunBotinfo({"--render-name", png, bot_});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(botinfo_test::Slurp(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(FileNames, AMissingFileIsNamedInTheMessage) {
    const std::string missing = dir_ + "\xC3\xA9t\xC3\xA9.bot";
    botinfo_test::Outcome run = botinfo_test::RunBotinfo({missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "botinfo: cannot open '" + missing + "': there is no such file\n");
}

#ifdef _WIN32
// A name Windows does not take is told in the system's own words, not as a permission.
TEST_F(FileNames, ANameWindowsRefusesIsToldInItsWords) {
    const std::string png = dir_ + "a<b.png";
    botinfo_test::Outcome render = botinfo_test::RunBotinfo({"--render-name", png, bot_});
    EXPECT_EQ(render.status, 2);
    const std::string says = "botinfo: '" + png + "' cannot be looked at: ";
    EXPECT_EQ(render.err.substr(0, says.size()), says) << render.err;
    EXPECT_EQ(render.err.find("ermission"), std::string::npos) << render.err;
}
#endif

}  // namespace
