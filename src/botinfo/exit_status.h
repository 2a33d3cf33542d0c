// botinfo's exit statuses, the same in every mode.
#pragma once

namespace botinfo {

enum ExitStatus : int {
    kExitOk = 0,
    // A FILE (or --write's --from FILE) could not be opened or read; with --check also a
    // warning in a file. Nothing is written.
    kExitUnreadable = 1,
    // Wrong usage, a bad setting or JSON, a record no bot file gives, or an OUT that may
    // not be replaced. Nothing is written.
    kExitUsage = 2,
    // OUT or standard output could not be written.
    kExitCannotWrite = 3,
};

}  // namespace botinfo
