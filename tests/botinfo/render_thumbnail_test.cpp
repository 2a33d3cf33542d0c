// botinfo --render-thumbnail, run as a person runs it: the PNG it writes is, byte for byte,
// the thumbnail the shell extension hands Explorer, drawn here in the test. The same tests
// run against botinfo.exe under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "botinfo/botinfo_folder_test.h"
#include "botinfo/run_botinfo.h"
#include "glyphs/glyph_table.h"
#include "png_file.h"
#include "preview/thumbnail.h"
#include "support/built_in_sheet.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

using RenderThumbnail = botinfo_test::BotinfoInFolder;

const std::string kBolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";

// The thumbnail of the bot file as the shell extension draws it, as a PNG.
std::string ThumbnailPng(const std::string& path, int size) {
    mdlSwitches::BuildGlyphTable();
    mdlBot::BotRecord bot;
    bot.FileName = path;
    mdlBot::ReadBotFile(bot);
    return *pngfile::EncodePng(
        *preview::RenderThumbnail(bot, test_support::BuiltInSheet(), size));
}

TEST_F(RenderThumbnail, IsTheShellExtensionsPicture) {
    ASSERT_NE(ThumbnailPng(kBolt, 256), ThumbnailPng(Out("no such.bot"), 256))
        << "examples/Bolt.bot was not read";
    const std::pair<Args, int> cases[] = {
        {{}, 256}, {{"--size", "96"}, 96}, {{"--size", "32"}, 32}, {{"--size", "1"}, 1}};
    for (const auto& [options, size] : cases) {
        Args args = options;
        args.insert(args.end(), {"--render-thumbnail", Out("t.png"), kBolt});
        ASSERT_EQ(Run(args), 0) << size << ": " << stderr_;
        EXPECT_TRUE(botinfo_test::Slurp(Out("t.png")) == ThumbnailPng(kBolt, size)) << size;
    }
}

// As for the name strip: nothing is written for a bot file that cannot be read, and never
// over the bot file itself.
TEST_F(RenderThumbnail, NothingForAMissingFileOrOverTheBotFile) {
    EXPECT_EQ(Run({"--render-thumbnail", Out("none.png"), Out("no such.bot")}), 1);
    EXPECT_NE(stderr_.find("cannot open"), std::string::npos) << stderr_;
    EXPECT_FALSE(fs::exists(Out("none.png")));

    fs::copy_file(kBolt, Out("Bolt.bot"));
    const std::string before = botinfo_test::Slurp(Out("Bolt.bot"));
    EXPECT_EQ(Run({"--render-thumbnail", Out("Bolt.bot"), Out("Bolt.bot")}), 2);
    EXPECT_NE(stderr_.find("is the bot file itself"), std::string::npos) << stderr_;
    EXPECT_EQ(botinfo_test::Slurp(Out("Bolt.bot")), before);
}

// The largest size Windows asks for is taken, all four digits of it.
TEST_F(RenderThumbnail, TheLargestSizeIsTaken) {
    ASSERT_EQ(Run({"--size", "2560", "--render-thumbnail", Out("t.png"), kBolt}), 0) << stderr_;
    // The PNG's header: its width and height, big-endian, after the signature and IHDR.
    EXPECT_EQ(botinfo_test::Slurp(Out("t.png")).substr(16, 8), std::string("\0\0\x0a\x00\0\0\x0a\x00", 8));
}

TEST_F(RenderThumbnail, BadArgumentsAreUsageErrors) {
    const std::string out = Out("x.png");
    const Args cases[] = {
        {"--render-thumbnail", out, "--size", "0", kBolt},
        {"--render-thumbnail", out, "--size", "2561", kBolt},
        {"--render-thumbnail", out, "--size", "+256", kBolt},
        {"--render-thumbnail", out, "--size", " 256", kBolt},
        {"--render-thumbnail", out, "--size", "9x", kBolt},
        {"--render-thumbnail", out, kBolt, "--size"},
        {"--size", "96", kBolt},
        {"--render-thumbnail", out, "--scale", "2", kBolt},
        {"--render-thumbnail", out, "--dpi", "144", kBolt},
        {"--render-thumbnail", out, "--render-name", Out("y.png"), kBolt},
        {"--json", "--render-thumbnail", out, kBolt},
        {"--check", "--render-thumbnail", out, kBolt},
    };
    ExpectUsageErrors(cases);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
