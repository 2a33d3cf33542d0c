// What botinfo does to the files around it when things go wrong: OUT of every kind, links,
// permissions, a file that appears at OUT, failing system calls, signals, failing reads and
// slow pipes. The faults are made to happen: real devices, pipes and links in the test's
// folder, and failing calls from the fault shim (fault_shim.c) loaded into botinfo.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "botinfo/botinfo_folder_test.h"
#include "botinfo/run_botinfo.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using botinfo_test::Outcome;
using botinfo_test::RunBotinfo;
using botinfo_test::RunOptions;
using botinfo_test::Slurp;

const std::string kBolt = KOLVANE_SOURCE_DIR "/examples/Bolt.bot";
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::string Faults(const std::string& rules) { return "KOLVANE_FAULTS=" + rules; }
const std::string kShim = std::string("LD_PRELOAD=") + FAULT_SHIM_PATH;

class FileSafety : public botinfo_test::BotinfoInFolder {
protected:
    void Write(const char* name, const std::string& text) const {
        std::ofstream(Out(name), std::ios::binary) << text;
    }
    std::string Read(const char* name) const { return Slurp(Out(name)); }
    // The names in the folder, a temporary file left behind among them.
    Args Names() const {
        Args names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    Outcome RunWith(const Args& args, const std::vector<std::string>& environment) {
        Outcome run = RunBotinfo(args, RunOptions{.environment = environment});
        stderr_ = run.err;
        return run;
    }
    mode_t ModeOf(const char* name) const {
        struct stat s {};
        ::stat(Out(name).c_str(), &s);
        return s.st_mode & 07777;
    }
    bool IsLink(const char* name) const { return fs::is_symlink(fs::symlink_status(Out(name))); }
};

// ---- What lies at OUT ------------------------------------------------------------------

// Things that are never replaced, --force or not: each stays what it was.
TEST_F(FileSafety, NoFolderDevicePipeOrSocketIsReplaced) {
    fs::create_directory(Out("folder"));
    ASSERT_EQ(::mkfifo(Out("pipe").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Out("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_directory_symlink(Out("folder"), Out("link-to-folder"));
    fs::create_symlink("/dev/null", Out("link-to-null"));
    struct Case {
        std::string out;
        std::string says;
    };
    const Case cases[] = {
        {"/dev/null", "'/dev/null' is a device, not a file"},
        {Out("folder"), "is a folder, not a file"},
        {Out("pipe"), "is a pipe, not a file"},
        {Out("socket"), "is a socket, not a file"},
        {Out("link-to-folder"), "is a folder, not a file"},
        {Out("link-to-null"), "is a device, not a file"},
    };
    for (const Case& c : cases) {
        for (const Args& args : {Args{"--render-name", c.out, kBolt}, Args{"--render-thumbnail", c.out, "--force", kBolt},
                                 Args{"--write", c.out, "--force", "name=Bolt"}}) {
            EXPECT_EQ(Run(args), 2) << testing::PrintToString(args);
            EXPECT_NE(stderr_.find(c.says), std::string::npos) << stderr_;
        }
    }
    ::close(sock);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_fifo(Out("pipe")));
    EXPECT_TRUE(fs::is_socket(Out("socket")));
    EXPECT_TRUE(IsLink("link-to-folder"));
    EXPECT_TRUE(IsLink("link-to-null"));
    EXPECT_EQ(Names(), (Args{"folder", "link-to-folder", "link-to-null", "pipe", "socket"}));
}

// /proc/self/fd/1 is the stream botinfo writes to: here a device, so it stays one.
TEST_F(FileSafety, ALinkToStandardOutputIsNotReplaced) {
    fs::create_symlink("/proc/self/fd/1", Out("out.bot"));
    Outcome run = RunBotinfo({"--write", Out("out.bot"), "--force", "name=Bolt"}, RunOptions{.stdoutTo = "/dev/null"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("is a device, not a file"), std::string::npos) << run.err;
    EXPECT_TRUE(IsLink("out.bot"));
}

// A render replaces an older picture, and anything else only with --force.
TEST_F(FileSafety, ARenderReplacesOnlyAPictureWithoutForce) {
    Write("old.png", kPngSignature + "older picture");
    Write("Bolt.bot", Slurp(kBolt));
    EXPECT_EQ(Run({"--render-name", Out("old.png"), kBolt}), 0) << stderr_;
    EXPECT_EQ(Read("old.png").substr(0, 8), kPngSignature);
    EXPECT_GT(Read("old.png").size(), 40u);

    for (const char* mode : {"--render-name", "--render-thumbnail"}) {
        EXPECT_EQ(Run({mode, Out("Bolt.bot"), kBolt}), 2);
        const std::string says = Out("Bolt.bot") + "' exists and is not a PNG picture (use --force to replace it)";
        EXPECT_NE(stderr_.find(says), std::string::npos) << stderr_;
        EXPECT_EQ(Read("Bolt.bot"), Slurp(kBolt));
    }
    EXPECT_EQ(Run({"--render-thumbnail", Out("Bolt.bot"), "--force", kBolt}), 0) << stderr_;
    EXPECT_EQ(Read("Bolt.bot").substr(0, 8), kPngSignature);
    EXPECT_EQ(Names(), (Args{"Bolt.bot", "old.png"}));
}

// A link is followed: what it names is replaced by the same rules, and the link stays.
TEST_F(FileSafety, ALinkAtOutIsFollowed) {
    Write("target.png", kPngSignature + "older");
    fs::create_symlink("target.png", Out("link.png"));
    EXPECT_EQ(Run({"--render-name", Out("link.png"), kBolt}), 0) << stderr_;
    EXPECT_TRUE(IsLink("link.png"));
    EXPECT_GT(Read("target.png").size(), 40u);

    Write("target.bot", "old");
    fs::create_symlink(Out("target.bot"), Out("link.bot"));
    EXPECT_EQ(Run({"--write", Out("link.bot"), "name=Bolt"}), 2);
    EXPECT_NE(stderr_.find("exists (use --force to replace it)"), std::string::npos) << stderr_;
    EXPECT_EQ(Read("target.bot"), "old");
    EXPECT_EQ(Run({"--write", Out("link.bot"), "--force", "name=Bolt"}), 0) << stderr_;
    EXPECT_TRUE(IsLink("link.bot"));
    EXPECT_NE(Read("target.bot").find("wait;name="), std::string::npos);
}

// A link that names nothing counts as a file there: kept without --force; with it, the
// file it names is made.
TEST_F(FileSafety, ALinkThatNamesNothingIsAnExistingOut) {
    fs::create_symlink("made.bot", Out("dangling.bot"));
    for (const Args& args : {Args{"--write", Out("dangling.bot"), "name=Bolt"}, Args{"--render-name", Out("dangling.bot"), kBolt}}) {
        EXPECT_EQ(Run(args), 2) << testing::PrintToString(args);
        EXPECT_NE(stderr_.find("exists (use --force to replace it)"), std::string::npos) << stderr_;
        EXPECT_EQ(Names(), Args{"dangling.bot"});
    }
    EXPECT_EQ(Run({"--write", Out("dangling.bot"), "--force", "name=Bolt"}), 0) << stderr_;
    EXPECT_TRUE(IsLink("dangling.bot"));
    EXPECT_NE(Read("made.bot").find("wait;name="), std::string::npos);
}

// The replaced file's permissions go to the new one; a read-only one is replaced only with
// --force.
TEST_F(FileSafety, TheReplacedFilesPermissionsStay) {
    Write("b.bot", Slurp(kBolt));
    ::chmod(Out("b.bot").c_str(), 0600);
    EXPECT_EQ(Run({"--write", Out("b.bot"), "--from", Out("b.bot"), "--force", "skill=5"}), 0) << stderr_;
    EXPECT_EQ(ModeOf("b.bot"), 0600u);

    Write("kept.png", kPngSignature);
    ::chmod(Out("kept.png").c_str(), 0444);
    EXPECT_EQ(Run({"--render-name", Out("kept.png"), kBolt}), 2);
    EXPECT_NE(stderr_.find("is read-only (use --force to replace it)"), std::string::npos) << stderr_;
    EXPECT_EQ(Read("kept.png"), kPngSignature);
    EXPECT_EQ(Run({"--render-name", Out("kept.png"), "--force", kBolt}), 0) << stderr_;
    EXPECT_GT(Read("kept.png").size(), 8u);
    EXPECT_EQ(ModeOf("kept.png"), 0444u);
}

// A new file gets 0666 less the umask, as any new file does.
TEST_F(FileSafety, ANewFileHonoursTheUmask) {
    for (const auto& [mask, mode] : {std::pair{022, 0644}, std::pair{077, 0600}, std::pair{0, 0666}}) {
        fs::remove(Out("new.bot"));
        Outcome run = RunBotinfo({"--write", Out("new.bot"), "name=Bolt"}, RunOptions{.umask = mask});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ModeOf("new.bot"), mode_t(mode)) << std::oct << mask;
    }
}

// The temporary name is short: a name the folder takes is written whatever its length.
TEST_F(FileSafety, TheLongestNameIsWritten) {
    const std::string name(255 - 4, 'n');
    EXPECT_EQ(Run({"--write", Out((name + ".bot").c_str()), "name=Bolt"}), 0) << stderr_;
    EXPECT_EQ(Run({"--render-name", Out((name + ".png").c_str()), kBolt}), 0) << stderr_;
    EXPECT_EQ(Names().size(), 2u);
}

// A folder that is not there is said as the system says it, at once.
TEST_F(FileSafety, AMissingFolderIsNoSuchFile) {
    EXPECT_EQ(Run({"--write", Out("missing/a.bot"), "name=Bolt"}), 3);
    EXPECT_EQ(stderr_, "botinfo: cannot write '" + Out("missing/a.bot") + "': No such file or directory\n");
}

// A link planted at the temporary name does not take the write elsewhere: the temporary
// file is only ever a new one.
TEST_F(FileSafety, ALinkAtTheTemporaryNameIsNotFollowed) {
    Write("victim", "kept");
    const std::string out = Out("out.bot");
    const pid_t child = ::fork();
    if (child == 0) {
        // The child's process id is botinfo's: the name it tries first is known here.
        const std::string planted = dir_ + ".botinfo-" + std::to_string(::getpid()) + "-0.tmp";
        if (::symlink(Out("victim").c_str(), planted.c_str()) != 0) ::_exit(90);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(BOTINFO_PATH, BOTINFO_PATH, "--write", out.c_str(), "name=Bolt", static_cast<char*>(nullptr));
        ::_exit(91);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read("victim"), "kept");
    EXPECT_NE(Read("out.bot").find("wait;name="), std::string::npos);
}

// ---- Failing calls, and the world changing meanwhile -----------------------------------

// Whatever fails, OUT is as it was and no temporary file is left.
TEST_F(FileSafety, AFailedReplaceLeavesTheOldFile) {
    struct Case {
        const char* name;
        std::string faults;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"flush to the disk fails", "fsync=EIO@1", 3, "Input/output error"},
        // A write error that only close reports (a full disk on a network file system).
        {"close fails", "close=EIO@excl", 3, "Input/output error"},
        {"a write fails", "write=ENOSPC@1", 3, ""},
    };
    for (const Case& c : cases) {
        Write("old.bot", "old");
        EXPECT_EQ(RunWith({"--write", Out("old.bot"), "--force", "name=Bolt"}, {kShim, Faults(c.faults)}).status,
                  c.status)
            << c.name;
        EXPECT_NE(stderr_.find(c.says), std::string::npos) << c.name << ": " << stderr_;
        EXPECT_EQ(Read("old.bot"), "old") << c.name;
        EXPECT_EQ(Names(), Args{"old.bot"}) << c.name;
    }
}

// A file that appears at OUT after it was looked at and before the new one is put there
// is kept, both where the system has the rename that refuses a taken name and where a hard
// link stands in for it.
TEST_F(FileSafety, AFileThatAppearsAtOutIsKept) {
    for (const std::string& faults : {std::string("renameat2=appear@1"), std::string("renameat2=EINVAL@1,link=appear@1")}) {
        fs::remove(Out("new.bot"));
        fs::remove(Out("new.png"));
        EXPECT_EQ(RunWith({"--write", Out("new.bot"), "name=Bolt"}, {kShim, Faults(faults)}).status, 2) << faults;
        EXPECT_EQ(stderr_, "botinfo: '" + Out("new.bot") + "' exists (use --force to replace it)\n");
        EXPECT_EQ(Read("new.bot"), "appeared");
        EXPECT_EQ(RunWith({"--render-thumbnail", Out("new.png"), kBolt}, {kShim, Faults(faults)}).status, 2) << faults;
        EXPECT_EQ(Read("new.png"), "appeared");
        EXPECT_EQ(Names(), (Args{"new.bot", "new.png"})) << faults;
    }
    // Without the fault the link's way works too.
    fs::remove(Out("new.bot"));
    EXPECT_EQ(RunWith({"--write", Out("new.bot"), "name=Bolt"}, {kShim, Faults("renameat2=EINVAL@1")}).status, 0);
    EXPECT_EQ(Names(), (Args{"new.bot", "new.png"}));
}

// A signal that ends botinfo while it writes takes the temporary file with it.
TEST_F(FileSafety, ASignalLeavesNoTemporaryFile) {
    for (const auto& [rule, signal] : {std::pair{"fsync=SIGTERM@1", SIGTERM}, std::pair{"fsync=SIGINT@1", SIGINT},
                                       std::pair{"fsync=SIGHUP@1", SIGHUP}}) {
        Write("old.bot", "old");
        Outcome run = RunWith({"--write", Out("old.bot"), "--force", "name=Bolt"}, {kShim, Faults(rule)});
        EXPECT_EQ(run.signal, signal) << rule;
        EXPECT_EQ(Read("old.bot"), "old") << rule;
        EXPECT_EQ(Names(), Args{"old.bot"}) << rule;
    }
}

// ---- Reads that fail -------------------------------------------------------------------

// A bot file longer than one read whose settings come last, so that the second read fails
// before the reader has them.
std::string LongBot() {
    const std::string bolt = Slurp(kBolt);
    std::string text;
    while (text.size() + bolt.size() < 123405) text += "// a comment line, passed over\r\n";
    return text + bolt;
}

TEST_F(FileSafety, AFailedReadIsAnError) {
    Write("long.bot", LongBot());
    const std::string path = Out("long.bot");
    const std::string says = "cannot read '" + path + "': Input/output error";
    const std::vector<std::string> eio = {kShim, Faults("read=EIO@2")};

    EXPECT_EQ(RunWith({"--write", path, "--from", path, "--force", "skill=5"}, eio).status, 1);
    EXPECT_NE(stderr_.find(says), std::string::npos) << stderr_;
    EXPECT_EQ(Read("long.bot"), LongBot());

    Outcome json = RunWith({"--json", path}, eio);
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.err.find(says), std::string::npos) << json.err;
    EXPECT_NE(json.out.find("\"NameCodes\":[0,0,0,"), std::string::npos) << "defaults, not a part of the file: " << json.out;

    EXPECT_EQ(RunWith({path}, eio).status, 1);
    EXPECT_NE(stderr_.find(says), std::string::npos) << stderr_;

    Outcome check = RunWith({"--check", path}, eio);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, path + ": error: cannot read the file: Input/output error\n" + path + ": 1 error\n");

    EXPECT_EQ(RunWith({"--render-thumbnail", Out("t.png"), path}, eio).status, 1);
    EXPECT_NE(stderr_.find(says), std::string::npos) << stderr_;
    EXPECT_EQ(Names(), Args{"long.bot"});
}

// A list whose read fails halfway through a name gives no part of that name to open.
TEST_F(FileSafety, AFailedListReadGivesNoHalfName) {
    Write("Bolt.bot", Slurp(kBolt));
    Write("Bolt.bo", Slurp(kBolt));
    const std::string name = Out("Bolt.bot");
    // Empty lines up to the name, which the end of the first read cuts after "Bolt.bo".
    Write("list", std::string(64 * 1024 - (name.size() - 1), '\n') + name + "\n");
    Outcome run = RunWith({"--json", "--files-from", Out("list")}, {kShim, Faults("read=EIO@2")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "botinfo: cannot read the list '" + Out("list") + "': Input/output error\n");
    EXPECT_EQ(run.out, "");
}

// A read that a signal interrupts, or that finds nothing ready yet, is made again.
TEST_F(FileSafety, AnInterruptedReadIsMadeAgain) {
    Write("long.bot", LongBot());
    const std::string expected = RunBotinfo({"--json", Out("long.bot")}).out;
    ASSERT_NE(expected.find("\"NameCodes\":[66,"), std::string::npos);
    for (const char* rule : {"read=EINTR@1", "read=EINTR@2", "read=EAGAIN@2"}) {
        Outcome run = RunWith({"--json", Out("long.bot")}, {kShim, Faults(rule)});
        EXPECT_EQ(run.status, 0) << rule << ": " << run.err;
        EXPECT_EQ(run.out, expected) << rule;
    }
}

// ---- Pipes that are not ready ----------------------------------------------------------

// botinfo with standard input and output on pipes made non-blocking, as a program before
// or after it in a pipeline may leave them: input fed in pieces with pauses, output read
// slowly. What it printed, and its exit status.
Outcome RunOnSlowPipes(const Args& args, const std::string& input) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
        ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
        std::vector<char*> argv{const_cast<char*>(BOTINFO_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(BOTINFO_PATH, argv.data());
        ::_exit(91);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_IGN);
    Outcome outcome;
    std::size_t fed = 0;
    bool inOpen = true;
    for (;;) {
        pollfd p[2] = {{out[0], POLLIN, 0}, {inOpen ? in[1] : -1, POLLOUT, 0}};
        ::poll(p, 2, 1000);
        if (inOpen && (p[1].revents & (POLLOUT | POLLERR))) {
            // Small pieces, a pause between them.
            const std::size_t n = std::min<std::size_t>(100, input.size() - fed);
            if (n > 0 && ::write(in[1], input.data() + fed, n) > 0) fed += n;
            if (fed == input.size() || (p[1].revents & POLLERR)) ::close(in[1]), inOpen = false;
            ::usleep(200);
        }
        if (p[0].revents & (POLLIN | POLLHUP)) {
            ::usleep(500);  // the reader is slow
            char buf[4096];
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            outcome.out.append(buf, std::size_t(n));
        }
    }
    if (inOpen) ::close(in[1]);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}

TEST_F(FileSafety, ANonBlockingInputIsWaitedFor) {
    const std::string bot = Slurp(kBolt);
    const std::string expected = RunBotinfo({"--write", "-", "--from", kBolt}).out;
    Outcome written = RunOnSlowPipes({"--write", "-", "--from", "-"}, bot);
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, expected);
    Outcome json = RunOnSlowPipes({"--json", "-"}, bot);
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"NameCodes\":[66,111,108,116,"), std::string::npos) << json.out;
}

// Output to a pipe that takes it slowly reaches it whole.
TEST_F(FileSafety, ANonBlockingOutputIsWaitedFor) {
    std::string list;
    for (int i = 0; i < 3000; ++i) list += kBolt + "\n";
    Write("list", list);
    const Args args = {"--check", "--files-from", Out("list")};
    const Outcome toFile = RunBotinfo(args);
    ASSERT_GT(toFile.out.size(), 100000u);
    const Outcome slow = RunOnSlowPipes(args, "");
    EXPECT_EQ(slow.status, toFile.status);
    EXPECT_EQ(slow.out.size(), toFile.out.size());
    EXPECT_TRUE(slow.out == toFile.out);
}

}  // namespace
