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
        out + "--dpi 144 '" + kBolt + "'",
    };
    for (const std::string& args : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_NE(stderr_.find("usage:"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists(Out("x.png")));
}

// A strip width × height whose pixel (x, y) is the 96-DPI strip's pixel at from(x, y), black
// where that lies outside it.
struct Point {
    int x, y;
};

mdlPaint::RgbImage FromStrip96(const mdlPaint::RgbImage& at96, int width, int height,
                               Point (*from)(int x, int y)) {
    mdlPaint::RgbImage image = *mdlPaint::BlackImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Point p = from(x, y);
            if (p.x < 0 || p.y < 0 || p.x >= at96.width || p.y >= at96.height) continue;
            const mdlPaint::Rgb c = at96.At(p.x, p.y);
            std::uint8_t* to = &image.rgb[(std::size_t(y) * width + x) * 3];
            to[0] = c.r, to[1] = c.g, to[2] = c.b;
        }
    return image;
}

// --dpi draws the strip as the window does at that DPI: the box of picName at D DPI, the
// cells enlarged by the largest whole factor that fits its height.
TEST_F(RenderName, DpiDrawsTheStripAsTheWindowDoesThere) {
    struct Case {
        const char* args;
        int width, height;
        Point (*from)(int x, int y);
    };
    const Case cases[] = {
        {"--dpi 96", 240, 16, [](int x, int y) { return Point{x, y}; }},
        // Cells of 16 pixels, as at 96 DPI, two rows down in a strip 20 high.
        {"--dpi 120", 300, 20, [](int x, int y) { return Point{x, y - 2}; }},
        // Cells of 24: every sheet pixel as 3 × 3 where 96 DPI has 2 × 2.
        {"--dpi 144", 360, 24, [](int x, int y) { return Point{x * 2 / 3, y * 2 / 3}; }},
        {"--dpi 192", 480, 32, [](int x, int y) { return Point{x / 2, y / 2}; }},
        {"--dpi 192 --scale 2", 960, 64, [](int x, int y) { return Point{x / 4, y / 4}; }},
    };
    const mdlPaint::RgbImage at96 = BoltStrip();
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string(c.args) + " --render-name '" + Out("s.png") + "' '" + kBolt + "'"),
                  0)
            << c.args << ": " << stderr_;
        std::optional<mdlPaint::RgbImage> png = ReadBack("s.png");
        ASSERT_TRUE(png) << c.args;
        EXPECT_EQ(png->width, c.width) << c.args;
        EXPECT_EQ(png->height, c.height) << c.args;
        EXPECT_TRUE(*png == FromStrip96(at96, c.width, c.height, c.from)) << c.args;
    }
}

TEST_F(RenderName, BadDpisAreUsageErrors) {
    const std::string out = "--render-name '" + Out("x.png") + "' ";
    const std::string cases[] = {
        out + "--dpi 47 '" + kBolt + "'",
        out + "--dpi 961 '" + kBolt + "'",
        out + "--dpi 0 '" + kBolt + "'",
        out + "--dpi 14x '" + kBolt + "'",
        out + "--dpi '' '" + kBolt + "'",
        out + "'" + kBolt + "' --dpi",
        out + "--dpi 960 --scale 7 '" + kBolt + "'",  // 16800 pixels across
        "--dpi 144 '" + kBolt + "'",
        "--check --dpi 144 '" + kBolt + "'",
    };
    for (const std::string& args : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_NE(stderr_.find("usage:"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists(Out("x.png")));
    // The largest picture that fits is written.
    EXPECT_EQ(Run(out + "--dpi 960 --scale 6 '" + kBolt + "'"), 0) << stderr_;
}

}  // namespace
