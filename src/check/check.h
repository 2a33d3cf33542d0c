// botinfo --check: where a bot file does not say what its author probably meant.
//
// The findings come from watching the viewer's own reader at work (its observer), so they
// describe exactly what the viewer does with each line. Every keyword, count and limit they
// name is the reader's (bot/keyword_table.h, bot/bot_format.h); their words are in
// check_words.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_reader.h"

namespace check {

enum class Severity { Note, Warning, Error };

struct Finding {
    // 1 for the file's first line, counted as editors count (CR LF, CR and LF each end a
    // line); 0 for the file as a whole
    long long line;
    Severity severity;
    std::string message;
    // The finding that counts those not shown, beyond the first ones kept: how many of
    // each severity it stands for (0 and 0 for every other finding).
    long long notShownWarnings = 0;
    long long notShownNotes = 0;

    bool operator==(const Finding&) const = default;
};

// The findings for the bot file being read from file, from where it stands, in the order of
// its lines, those for the file as a whole last.
std::vector<Finding> CheckBotStream(mdlBot::BotFile& file);

// The same for a bot file held in memory.
std::vector<Finding> CheckBotText(std::string_view text);

// What botinfo --check prints for one file: "FILE:LINE: warning: message" per finding
// ("FILE: ..." for the file as a whole), then one summary line, "FILE: " and the Summary.
std::string Report(const std::string& path, const std::vector<Finding>& findings);

// A severity as a report names it: "note", "warning" or "error".
std::string_view SeverityName(Severity severity);

// How many findings of each severity, as a report ends: "2 warnings, 1 note", counting the
// findings not shown too; "no findings" for none.
std::string Summary(const std::vector<Finding>& findings);

// True when there is a warning or an error, for which botinfo --check exits with 1.
bool AnyWarning(const std::vector<Finding>& findings);

}  // namespace check
