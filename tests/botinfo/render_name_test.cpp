// botinfo --render-name, run as a person runs it: the PNG it writes is, byte for byte, the
// strip drawn here in the test. (The PNG writer's own test reads such files back with
// libpng.) The same tests run against botinfo.exe under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "botinfo/run_botinfo.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "png_file.h"
#include "support/built_in_sheet.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class RenderName : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::TempDir() + "botinfo-render-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // botinfo's exit status for the arguments, its error output kept in stderr_.
    int Run(const Args& args) {
        botinfo_test::Outcome run = botinfo_test::RunBotinfo(args);
        stderr_ = run.err;
        return run.status;
    }

    std::string Out(const char* name) const { return dir_ + name; }

    std::string dir_;
    std::string stderr_;
};

const std::string kBolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";

mdlPaint::RgbImage BoltStrip() {
    mdlSwitches::BuildGlyphTable();
    const std::int16_t name[15] = {66, 111, 108, 116};
    return *mdlPaint::RenderName(name, 1, test_support::BuiltInSheet(), 240, 16);
}

std::string PngOf(const mdlPaint::RgbImage& image) { return *pngfile::EncodePng(image); }

TEST_F(RenderName, WritesTheStripAtItsSize) {
    ASSERT_EQ(Run({"--render-name", Out("bolt.png"), kBolt}), 0) << stderr_;
    EXPECT_EQ(botinfo_test::Slurp(Out("bolt.png")), PngOf(BoltStrip()));
}

TEST_F(RenderName, ScaleEnlargesEveryPixel) {
    ASSERT_EQ(Run({"--scale", "3", "--render-name", Out("bolt3.png"), kBolt}), 0) << stderr_;
    EXPECT_EQ(botinfo_test::Slurp(Out("bolt3.png")), PngOf(*mdlPaint::Enlarge(BoltStrip(), 3)));
}

TEST_F(RenderName, MissingBotFileWritesTheEmptyStripAndFails) {
    EXPECT_EQ(Run({"--render-name", Out("none.png"), Out("no such.bot")}), 1);
    EXPECT_NE(stderr_.find("cannot open"), std::string::npos) << stderr_;
    EXPECT_EQ(botinfo_test::Slurp(Out("none.png")), PngOf(*mdlPaint::BlackImage(240, 16)));
}

TEST_F(RenderName, UnwritableOutputFails) {
    EXPECT_EQ(Run({"--render-name", Out("no/such/dir/x.png"), kBolt}), 3);
    EXPECT_NE(stderr_.find("cannot write"), std::string::npos) << stderr_;
}

TEST_F(RenderName, BadArgumentsAreUsageErrors) {
    const std::string out = Out("x.png");
    const Args cases[] = {
        {"--render-name", out, "--scale", "0", kBolt},
        {"--render-name", out, "--scale", "33", kBolt},
        {"--render-name", out, "--scale", "-1", kBolt},
        {"--render-name", out, "--scale", "2x", kBolt},
        {"--render-name", out, "--scale", "", kBolt},
        {"--render-name", out, kBolt, "--scale"},
        {"--scale", "2", kBolt},
        {"--json", "--render-name", out, kBolt},
        {"--render-name", out},
        {kBolt, "--render-name"},
    };
    for (const Args& args : cases) {
        const std::string shown = testing::PrintToString(args);
        EXPECT_EQ(Run(args), 2) << shown;
        EXPECT_NE(stderr_.find("usage:"), std::string::npos) << shown;
    }
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
