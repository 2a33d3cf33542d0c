// botinfo --render-name, run as a person runs it: the PNG it writes is, byte for byte, the
// strip drawn here in the test. (The PNG writer's own test reads such files back with
// libpng.) The same tests run against botinfo.exe under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "botinfo/botinfo_folder_test.h"
#include "botinfo/run_botinfo.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "png_file.h"
#include "support/built_in_sheet.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const std::string kBolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";

class RenderName : public botinfo_test::BotinfoInFolder {
protected:
    // A copy of the worked example in the test's folder, and its bytes.
    std::string CopyOfBolt(const char* name) const {
        fs::copy_file(kBolt, Out(name));
        return botinfo_test::Slurp(Out(name));
    }

    // The names in the test's folder: a temporary file left behind shows here.
    Args Names() const {
        Args names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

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

// A bot file that cannot be read gives no picture: an existing OUT stays as it was.
TEST_F(RenderName, MissingBotFileWritesNothing) {
    EXPECT_EQ(Run({"--render-name", Out("none.png"), Out("no such.bot")}), 1);
    EXPECT_NE(stderr_.find("cannot open"), std::string::npos) << stderr_;
    EXPECT_FALSE(fs::exists(Out("none.png")));
    const std::string bolt = CopyOfBolt("Bolt.bot");
    // The operands swapped: OUT is the bot file, FILE the picture that is not there yet.
    // OUT is no picture, so it is not replaced.
    EXPECT_EQ(Run({"--render-name", Out("Bolt.bot"), Out("out.png")}), 2);
    EXPECT_NE(stderr_.find("exists and is not a PNG picture (use --force to replace it)"), std::string::npos)
        << stderr_;
    EXPECT_EQ(botinfo_test::Slurp(Out("Bolt.bot")), bolt);
    EXPECT_EQ(Names(), Args{"Bolt.bot"});
}

// OUT never names the bot file being read, by whatever spelling or link.
TEST_F(RenderName, OutNamingTheBotFileIsRefused) {
    const std::string bolt = CopyOfBolt("same.bot");
    const std::string same = Out("same.bot");
    std::vector<std::pair<std::string, std::string>> cases = {
        {same, same},
        {dir_ + "./../" + fs::path(dir_).parent_path().filename().string() + "/same.bot", same},
        {same, "  " + same + " "},  // the spaces the viewer ignores
    };
    Args names{"same.bot"};
#ifndef _WIN32
    fs::create_symlink(same, Out("link.bot"));
    fs::create_hard_link(same, Out("hard.bot"));
    cases.insert(cases.end(), {{same, Out("link.bot")}, {Out("link.bot"), same}, {Out("hard.bot"), same}});
    names = {"hard.bot", "link.bot", "same.bot"};
#endif
    for (const auto& [out, file] : cases) {
        EXPECT_EQ(Run({"--render-name", out, file}), 2) << out << " " << file;
        EXPECT_NE(stderr_.find("is the bot file itself"), std::string::npos) << stderr_;
        EXPECT_EQ(botinfo_test::Slurp(same), bolt);
    }
    EXPECT_EQ(Names(), names);
}

#ifndef _WIN32
// The picture takes the place of OUT only when it is complete: a write that fails (here the
// file size limit of a shell, as a full disk would) leaves the old picture.
TEST_F(RenderName, AFailedWriteLeavesTheOldPicture) {
    ASSERT_EQ(Run({"--render-name", Out("bolt.png"), kBolt}), 0) << stderr_;
    const std::string old = botinfo_test::Slurp(Out("bolt.png"));
    const std::string command = "(trap '' XFSZ; ulimit -f 2; exec '" BOTINFO_PATH
                                "' --scale 32 --render-name '" + Out("bolt.png") + "' '" + kBolt +
                                "') 2>/dev/null >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_EQ(botinfo_test::Slurp(Out("bolt.png")), old);
    EXPECT_EQ(Names(), Args{"bolt.png"});
}
#endif

TEST_F(RenderName, UnwritableOutputFails) {
    EXPECT_EQ(Run({"--render-name", Out("no/such/dir/x.png"), kBolt}), 3);
    EXPECT_NE(stderr_.find("cannot write"), std::string::npos) << stderr_;
}

// A folder at OUT is never replaced, whichever mode writes there.
TEST_F(RenderName, AFolderAtOutIsRefused) {
    fs::create_directory(Out("folder"));
    for (const Args& args : {Args{"--render-name", Out("folder"), kBolt}, Args{"--render-thumbnail", Out("folder"), kBolt},
                             Args{"--write", Out("folder"), "--force", "name=Bolt"}}) {
        EXPECT_EQ(Run(args), 2) << testing::PrintToString(args);
        EXPECT_EQ(stderr_, "botinfo: '" + Out("folder") + "' is a folder, not a file\n");
    }
    EXPECT_EQ(Names(), Args{"folder"});
}

// A read-only picture is replaced only with --force, and stays read-only (on Windows its
// attribute, elsewhere its permissions).
TEST_F(RenderName, AReadOnlyPictureStaysReadOnly) {
    ASSERT_EQ(Run({"--render-name", Out("kept.png"), kBolt}), 0) << stderr_;
    const std::string picture = botinfo_test::Slurp(Out("kept.png"));
    fs::permissions(Out("kept.png"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(Run({"--render-name", Out("kept.png"), "--scale", "2", kBolt}), 2);
    EXPECT_EQ(stderr_, "botinfo: '" + Out("kept.png") + "' is read-only (use --force to replace it)\n");
    EXPECT_EQ(botinfo_test::Slurp(Out("kept.png")), picture);
    EXPECT_EQ(Run({"--render-name", Out("kept.png"), "--scale", "2", "--force", kBolt}), 0) << stderr_;
    EXPECT_NE(botinfo_test::Slurp(Out("kept.png")), picture);
    EXPECT_EQ(fs::status(Out("kept.png")).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(Names(), Args{"kept.png"});
    fs::permissions(Out("kept.png"), fs::perms::owner_write, fs::perm_options::add);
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
    ExpectUsageErrors(cases);
    EXPECT_FALSE(fs::exists(out));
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
        Args args;
        int width, height;
        Point (*from)(int x, int y);
    };
    const Case cases[] = {
        {{"--dpi", "96"}, 240, 16, [](int x, int y) { return Point{x, y}; }},
        // Cells of 16 pixels, as at 96 DPI, two rows down in a strip 20 high.
        {{"--dpi", "120"}, 300, 20, [](int x, int y) { return Point{x, y - 2}; }},
        // Cells of 24: every sheet pixel as 3 × 3 where 96 DPI has 2 × 2.
        {{"--dpi", "144"}, 360, 24, [](int x, int y) { return Point{x * 2 / 3, y * 2 / 3}; }},
        {{"--dpi", "192"}, 480, 32, [](int x, int y) { return Point{x / 2, y / 2}; }},
        {{"--dpi", "192", "--scale", "2"}, 960, 64, [](int x, int y) { return Point{x / 4, y / 4}; }},
    };
    const mdlPaint::RgbImage at96 = BoltStrip();
    for (const Case& c : cases) {
        Args args = c.args;
        args.insert(args.end(), {"--render-name", Out("s.png"), kBolt});
        const std::string shown = testing::PrintToString(c.args);
        ASSERT_EQ(Run(args), 0) << shown << ": " << stderr_;
        EXPECT_TRUE(botinfo_test::Slurp(Out("s.png")) ==
                    PngOf(FromStrip96(at96, c.width, c.height, c.from)))
            << shown;
    }
}

TEST_F(RenderName, BadDpisAreUsageErrors) {
    const std::string out = Out("x.png");
    const Args cases[] = {
        {"--render-name", out, "--dpi", "47", kBolt},
        {"--render-name", out, "--dpi", "961", kBolt},
        {"--render-name", out, "--dpi", "0", kBolt},
        {"--render-name", out, "--dpi", "14x", kBolt},
        {"--render-name", out, "--dpi", "", kBolt},
        {"--render-name", out, kBolt, "--dpi"},
        {"--render-name", out, "--dpi", "960", "--scale", "7", kBolt},  // 16800 pixels across
        {"--dpi", "144", kBolt},
        {"--check", "--dpi", "144", kBolt},
    };
    ExpectUsageErrors(cases);
    EXPECT_FALSE(fs::exists(out));
    // The largest picture that fits is written.
    EXPECT_EQ(Run({"--render-name", out, "--dpi", "960", "--scale", "6", kBolt}), 0) << stderr_;
}

}  // namespace
