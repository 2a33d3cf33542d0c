// botinfo --render-name, run as a person runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "bot/bot_reader.h"
#include "png_file.h"
#include "preview/thumbnail.h"
#include "support/built_in_sheet.h"

namespace {

namespace fs = std::filesystem;

class RenderName : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("botinfo-render-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // botinfo's exit status for the arguments, its error output kept in stderr_.
    int Run(const std::string& args) {
        const std::string command =
            "'" BOTINFO_EXE "' " + args + " 2>'" + (dir_ / "stderr").string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        std::ifstream err(dir_ / "stderr");
        stderr_.assign(std::istreambuf_iterator<char>(err), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Out(const char* name) const { return (dir_ / name).string(); }

    std::optional<mdlPaint::RgbImage> ReadBack(const char* name) const {
        std::string error;
        std::optional<mdlPaint::RgbImage> image = pngfile::ReadPng(Out(name), error);
        EXPECT_TRUE(image) << error;
        return image;
    }

    fs::path dir_;
    std::string stderr_;
};

const std::string kBolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";

mdlPaint::RgbImage BoltStrip() {
    mdlSwitches::BuildGlyphTable();
    const std::int16_t name[15] = {66, 111, 108, 116};
    return *mdlPaint::RenderName(name, 1, test_support::BuiltInSheet(), 240, 16);
}

TEST_F(RenderName, WritesTheStripAtItsSize) {
    ASSERT_EQ(Run("--render-name '" + Out("bolt.png") + "' '" + kBolt + "'"), 0) << stderr_;
    std::optional<mdlPaint::RgbImage> png = ReadBack("bolt.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, BoltStrip());
}

TEST_F(RenderName, ScaleEnlargesEveryPixel) {
    ASSERT_EQ(Run("--scale 3 --render-name '" + Out("bolt3.png") + "' '" + kBolt + "'"), 0)
        << stderr_;
    std::optional<mdlPaint::RgbImage> png = ReadBack("bolt3.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 720);
    EXPECT_EQ(png->height, 48);
    EXPECT_EQ(*png, *mdlPaint::Enlarge(BoltStrip(), 3));
}

TEST_F(RenderName, MissingBotFileWritesTheEmptyStripAndFails) {
    EXPECT_EQ(Run("--render-name '" + Out("none.png") + "' '" + Out("no such.bot") + "'"), 1);
    EXPECT_NE(stderr_.find("cannot open"), std::string::npos) << stderr_;
    std::optional<mdlPaint::RgbImage> png = ReadBack("none.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, *mdlPaint::BlackImage(240, 16));
}

TEST_F(RenderName, UnwritableOutputFails) {
    EXPECT_EQ(Run("--render-name '" + Out("no/such/dir/x.png") + "' '" + kBolt + "'"), 3);
    EXPECT_NE(stderr_.find("cannot write"), std::string::npos) << stderr_;
}

TEST_F(RenderName, BadArgumentsAreUsageErrors) {
    const std::string out = "--render-name '" + Out("x.png") + "' ";
    const std::string cases[] = {
        out + "--scale 0 '" + kBolt + "'",
        out + "--scale 33 '" + kBolt + "'",
        out + "--scale -1 '" + kBolt + "'",
        out + "--scale 2x '" + kBolt + "'",
        out + "--scale '' '" + kBolt + "'",
        out + "'" + kBolt + "' --scale",
        "--scale 2 '" + kBolt + "'",
        "--json " + out + "'" + kBolt + "'",
        out,
        "'" + kBolt + "' --render-name",
    };
    for (const std::string& args : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_NE(stderr_.find("usage:"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists(Out("x.png")));
}

// The thumbnail of the bot file as the shell extension draws it for Explorer.
mdlPaint::RgbImage ThumbnailOf(const std::string& path, int size) {
    mdlSwitches::BuildGlyphTable();
    mdlBot::BotRecord bot;
    bot.FileName = path;
    mdlBot::ReadBotFile(bot);
    return *mdlThumbnail::RenderThumbnail(bot, test_support::BuiltInSheet(), size);
}

TEST_F(RenderName, ThumbnailIsTheShellExtensionsPicture) {
    const std::pair<const char*, int> cases[] = {{"", 256}, {"--size 96 ", 96},
                                                 {"--size 32 ", 32}, {"--size 1 ", 1}};
    for (auto [option, size] : cases) {
        ASSERT_EQ(Run(std::string(option) + "--render-thumbnail '" + Out("t.png") + "' '" + kBolt +
                      "'"),
                  0)
            << stderr_;
        std::optional<mdlPaint::RgbImage> png = ReadBack("t.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(*png, ThumbnailOf(kBolt, size)) << size;
    }
}

TEST_F(RenderName, ThumbnailOfAMissingFileIsTheEmptyOne) {
    EXPECT_EQ(Run("--render-thumbnail '" + Out("none.png") + "' '" + Out("no such.bot") + "'"), 1);
    std::optional<mdlPaint::RgbImage> png = ReadBack("none.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, ThumbnailOf(Out("no such.bot"), 256));
}

TEST_F(RenderName, BadThumbnailArgumentsAreUsageErrors) {
    const std::string out = "--render-thumbnail '" + Out("x.png") + "' ";
    const std::string cases[] = {
        out + "--size 0 '" + kBolt + "'",
        out + "--size 2561 '" + kBolt + "'",
        out + "--size 00256 '" + kBolt + "'",
        out + "--size 9x '" + kBolt + "'",
        out + "'" + kBolt + "' --size",
        "--size 96 '" + kBolt + "'",
        out + "--scale 2 '" + kBolt + "'",
        out + "--render-name '" + Out("y.png") + "' '" + kBolt + "'",
        "--json " + out + "'" + kBolt + "'",
        "--check " + out + "'" + kBolt + "'",
    };
    for (const std::string& args : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_NE(stderr_.find("usage:"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists(Out("x.png")));
}

}  // namespace
