#include "open_reason.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

TEST(ReasonText, NamesWhatTheSystemSaid) {
    struct Row {
        std::error_code error;
        std::string says;
    };
    const Row rows[] = {
        {std::make_error_code(std::errc::no_such_file_or_directory), "there is no such file"},
        {std::make_error_code(std::errc::not_a_directory), "there is no such file"},
        {std::make_error_code(std::errc::permission_denied), "permission denied"},
        {std::make_error_code(std::errc::operation_not_permitted), "permission denied"},
        {std::make_error_code(std::errc::filename_too_long), "the name is too long"},
        {std::error_code(ELOOP, std::system_category()), std::error_code(ELOOP, std::system_category()).message()},
        {std::error_code(), "it cannot be read"},
    };
    for (const Row& row : rows) EXPECT_EQ(botinfo::ReasonText(row.error), row.says) << row.error;
}

class WhyNotOpen : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) /
               ("why_not_open-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(WhyNotOpen, TellsTheCasesApart) {
    std::ofstream(At("file.bot")) << "wait;addbot\r\n";
    std::ofstream(At("ends in a space.bot ")) << "wait;addbot\r\n";
    ASSERT_EQ(mkfifo(At("pipe.bot").c_str(), 0600), 0);
    struct Row {
        std::string fileName;
        std::string says;
    };
    const Row rows[] = {
        {"", "the path is empty"},
        {"   ", "the path is empty"},
        {At("missing.bot"), "there is no such file"},
        {At("missing/x.bot"), "there is no such file"},
        {At("file.bot/x.bot"), "there is no such file"},
        {At(std::string(300, 'n') + ".bot"), "the name is too long"},
        {dir_.string(), "it is a folder"},
        {"/dev/null", "it is a device or a pipe, not a file"},
        {At("pipe.bot"), "it is a device or a pipe, not a file"},
        // Spaces at both ends of the whole name are ignored, as the viewer ignores them.
        {At("ends in a space.bot "),
         "there is no such file without the spaces at the ends of its name, which are ignored, "
         "as the viewer ignores them"},
        {std::string(" ").append(At("missing.bot")).append(" "), "there is no such file"},
        {std::string("  ").append(dir_.string()), "it is a folder"},
    };
    for (const Row& row : rows) EXPECT_EQ(botinfo::WhyNotOpen(row.fileName), row.says) << row.fileName;
}

// What WhyNotOpen says for path, asked by a user without the right to read it: this user,
// or, when the tests run as root (whom no permission stops), a child process that has
// given up root for the user nobody. Empty when that cannot be done.
std::string AsUserWithoutRights(const std::string& path) {
    if (::geteuid() != 0) return botinfo::WhyNotOpen(path);
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const std::string why = botinfo::WhyNotOpen(path);
        const bool written = ::write(out[1], why.data(), why.size()) == ssize_t(why.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string why;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) why.append(buf, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? why : std::string();
}

// A folder that cannot be searched keeps its files from being found: that is permission
// denied, not "no such file"; and so is a file that may not be read.
TEST_F(WhyNotOpen, PermissionDenied) {
    fs::create_directory(At("locked"));
    std::ofstream(At("locked/inside.bot")) << "wait;addbot\r\n";
    std::ofstream(At("unreadable.bot")) << "wait;addbot\r\n";
    fs::permissions(At("locked"), fs::perms::none);
    fs::permissions(At("unreadable.bot"), fs::perms::none);
    const std::string inside = AsUserWithoutRights(At("locked/inside.bot"));
    if (inside.empty()) GTEST_SKIP() << "no user without the rights to these files could be taken on";
    EXPECT_EQ(inside, "permission denied");
    EXPECT_EQ(AsUserWithoutRights(At("locked/missing.bot")), "permission denied");
    EXPECT_EQ(AsUserWithoutRights(At("unreadable.bot")), "permission denied");
}

}  // namespace
