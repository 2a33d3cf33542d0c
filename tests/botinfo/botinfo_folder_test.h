// A test that runs botinfo on files in a folder of its own, made empty before the test and
// removed after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "botinfo/run_botinfo.h"

namespace botinfo_test {

class BotinfoInFolder : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = testing::TempDir() + "botinfo-" + test->test_suite_name() + "-" + test->name() +
               "/";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // botinfo's exit status for the arguments, its error output kept in stderr_.
    int Run(const std::vector<std::string>& args) {
        Outcome run = RunBotinfo(args);
        stderr_ = run.err;
        return run.status;
    }

    // The file name in the test's folder.
    std::string Out(const char* name) const { return dir_ + name; }

    // Each of the argument lists is a usage error: exit status 2 and the usage on stderr.
    void ExpectUsageErrors(std::span<const std::vector<std::string>> cases) {
        for (const std::vector<std::string>& args : cases) {
            const std::string shown = testing::PrintToString(args);
            EXPECT_EQ(Run(args), 2) << shown;
            EXPECT_NE(stderr_.find("usage:"), std::string::npos) << shown;
        }
    }

    std::string dir_;
    std::string stderr_;
};

}  // namespace botinfo_test
