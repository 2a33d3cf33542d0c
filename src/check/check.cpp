#include "check.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "bot/bot_format.h"
#include "bot/bot_reader.h"
#include "bot/keyword_table.h"
#include "check_words.h"
#include "glyphs/glyph_table.h"
#include "text/utf.h"

namespace check {
namespace {

using mdlBot::EndReason;
using mdlBot::EndSeen;
using mdlBot::KeywordKind;
using mdlBot::LineSeen;
using mdlBot::RuleOf;
using mdlBot::Setting;
using mdlBot::ValueForm;
using mdlBot::ValueSeen;
using mdlBot::ValueUse;

// Findings kept per file; beyond that they are only counted, so that memory stays bounded
// however broken a file is.
constexpr std::size_t kMaxFindings = 1000;

KeywordKind KindOf(Setting s) { return RuleOf(s).kind; }

// ---- Lines that look like keywords ----------------------------------------------------

std::string_view WithoutLeadingBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == text.npos; }

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

struct Meant {
    std::vector<Setting> keywords;
    bool otherCase = false;  // the line begins with a keyword, in other letters
};

// The keywords a line that is no keyword line probably means: the one it begins with in
// other letters, or else those its first word is at most two typing errors away from.
Meant MeantKeywords(std::string_view line) {
    std::string lower = Lowered(WithoutLeadingBlanks(line));
    for (const mdlBot::KeywordRule& k : mdlBot::kKeywordTable)
        if (lower.starts_with(k.text)) return {{mdlBot::SettingOf(k)}, true};
    std::string_view head = lower;
    if (std::size_t equals = head.find('='); equals != head.npos) head = head.substr(0, equals + 1);
    else head = head.substr(0, head.find_first_of(" \t"));
    Meant meant;
    std::size_t best = 3;
    for (const mdlBot::KeywordRule& k : mdlBot::kKeywordTable) {
        std::size_t d = EditDistance(head, k.text);
        if (d < best) meant.keywords.clear(), best = d;
        if (d == best) meant.keywords.push_back(mdlBot::SettingOf(k));
    }
    return meant;
}

// ---- How the file is saved -------------------------------------------------------------

// How a file was saved, as its first bytes tell; the viewer reads bytes, one a character.
struct Saved {
    enum class As { Plain, Utf8WithBom, Wide } as = As::Plain;
    int unitBytes = 1;       // Wide: 2 for UTF-16, 4 for UTF-32
    bool bigEndian = false;  // Wide: big endian
    bool bom = false;        // Wide: with its byte-order mark
};

// Units looked at for UTF-16 or UTF-32 without a byte-order mark.
constexpr std::size_t kSniffedUnits = 32;

// Whether most of the first units of head are an ASCII character and NUL bytes: in three
// of four units at least, and two units at least.
bool LooksWide(std::string_view head, std::size_t unitBytes, bool bigEndian) {
    const std::size_t units = std::min(head.size() / unitBytes, kSniffedUnits);
    std::size_t ascii = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const std::string_view unit = head.substr(i * unitBytes, unitBytes);
        const std::size_t at = bigEndian ? unitBytes - 1 : 0;
        const auto c = static_cast<unsigned char>(unit[at]);
        bool zeros = true;
        for (std::size_t j = 0; j < unitBytes; ++j) zeros = zeros && (j == at || unit[j] == '\0');
        if (c != 0 && c < 0x80 && zeros) ++ascii;
    }
    return units >= 2 && ascii * 4 >= units * 3;
}

// What a file's first bytes tell of how it was saved.
Saved SavedAs(std::string_view head) {
    using namespace std::string_view_literals;
    // UTF-32's marks first: the little-endian one begins as UTF-16's does.
    if (head.starts_with("\xFF\xFE\0\0"sv)) return {Saved::As::Wide, 4, false, true};
    if (head.starts_with("\0\0\xFE\xFF"sv)) return {Saved::As::Wide, 4, true, true};
    if (head.starts_with(mdlCommon::kUtf8Bom)) return {Saved::As::Utf8WithBom};
    if (head.starts_with(mdlCommon::kUtf16LittleBom)) return {Saved::As::Wide, 2, false, true};
    if (head.starts_with(mdlCommon::kUtf16BigBom)) return {Saved::As::Wide, 2, true, true};
    // Without a mark, each ASCII character stands beside NUL bytes: after them (big
    // endian) or before them (little endian).
    for (int unitBytes : {4, 2})
        for (bool bigEndian : {false, true})
            if (LooksWide(head, std::size_t(unitBytes), bigEndian)) return {Saved::As::Wide, unitBytes, bigEndian, false};
    return {};
}

bool GivesNoValue(ValueForm form) { return form == ValueForm::NoValue || form == ValueForm::TooLong; }

// ---- The checker ----------------------------------------------------------------------

// Value lines that reach the place of a keyword, one after the other, and why they do.
struct StrayRun {
    enum class Cause { None, Swallowed, Unrecognised, Overflow, HiddenByBom } cause = Cause::None;
    long long causeLine = 0;  // the swallowed or unrecognised line; the dropped code's line
    Setting setting{};        // the swallowed keyword; the sequence that overflowed
    long long keywordLine = 0;  // Overflow: where that sequence began
    std::int16_t dropped = 0;   // Overflow: the code that did not fit
    long long first = 0, last = 0, lines = 0;  // the value lines passed over
};

// Every line a finding names is the line an editor shows, where a line feed alone ends a
// line too (LineSeen::editorLine); the reader's own count is only used to tell whether the
// whole file is one line.
class Checker : public mdlBot::ReadObserver {
public:
    explicit Checker(Saved saved) : saved_(saved) {}

    void PassedOver(const LineSeen& l) override {
        Saw(l);
        std::string_view text = l.text;
        if (l.number == 1 && saved_.as == Saved::As::Utf8WithBom) {
            text.remove_prefix(mdlCommon::kUtf8Bom.size());
            if (text.starts_with(mdlBot::kWaitText)) return HiddenByBom(l, text);
        }
        std::string_view trimmed = WithoutLeadingBlanks(text);
        std::string_view wait = trimmed.substr(0, mdlBot::kWaitText.size());
        if (Lowered(wait) != mdlBot::kWaitText) return;
        FlushRun();
        bool blanks = trimmed.size() != text.size();
        std::string message = blanks ? "this line begins with blanks"
                                     : "this line begins with " + Quoted(wait);
        message += ", so it is passed over: only lines that begin with " +
                   Quoted(mdlBot::kWaitText) + " in small letters are read";
        Meant meant = MeantKeywords(trimmed);
        if (!meant.otherCase && !meant.keywords.empty())
            message += "; did you mean " + OneOf(meant.keywords) + "?";
        else
            message += "; write " + Quoted(Lowered(trimmed), l.cut);
        Add(l.editorLine, Severity::Warning, message);
        if (!meant.keywords.empty()) pending_ = {StrayRun::Cause::Unrecognised, l.editorLine};
    }

    void Keyword(const LineSeen& l, Setting s) override {
        Saw(l);
        FlushRun();
        keywordLine_ = l.editorLine;
        codes_ = 0;
        if (KindOf(s) == KeywordKind::End) {
            addBotLine_ = l.editorLine;
        } else {
            ++settings_;
        }
        std::string_view rest = l.text.substr(mdlBot::KeywordText(s).size());
        if (Blank(rest)) return;
        if (KindOf(s) == KeywordKind::End) {
            Add(l.editorLine, Severity::Note, "the text " + Quoted(rest, l.cut) + " after " +
                                              KeywordQuoted(s) + " is ignored");
            return;
        }
        bool sequence = KindOf(s) == KeywordKind::Sequence;
        std::string message = "the text " + Quoted(rest, l.cut) + " after " + KeywordQuoted(s) +
                              " is ignored: " +
                              (sequence ? "the characters come from the value lines after it, "
                                          "one " + ImpulseQuoted() + " line per character"
                                        : "the value comes from the next wait line");
        if (!sequence && rest.find_first_not_of("+-0123456789") == rest.npos)
            message += "; write it on a line of its own: \"" + std::string(mdlBot::kImpulseText) +
                       std::string(rest) + "\"";
        Add(l.editorLine, Severity::Warning, message);
    }

    void Stray(const LineSeen& l, ValueForm form) override {
        Saw(l);
        if (form != ValueForm::Other) {
            if (run_.cause == StrayRun::Cause::None && run_.lines == 0) run_ = pending_;
            if (run_.lines++ == 0) run_.first = l.editorLine;
            run_.last = l.editorLine;
            return;
        }
        FlushRun();
        Meant meant = MeantKeywords(l.text);
        if (meant.keywords.empty()) return;  // some other console command
        std::string message = Quoted(l.text, l.cut) + " is no keyword (";
        if (meant.otherCase)
            message += "keywords are in small letters: write " + KeywordQuoted(meant.keywords[0]);
        else
            message += "did you mean " + OneOf(meant.keywords) + "?";
        bool end = meant.keywords.size() == 1 && KindOf(meant.keywords[0]) == KeywordKind::End;
        message += end ? "), so it does not end the bot"
                       : "), so it is passed over, and so is the value line after it";
        Add(l.editorLine, Severity::Warning, message);
        pending_ = {StrayRun::Cause::Unrecognised, l.editorLine};
    }

    void Value(const ValueSeen& v) override {
        Saw(v.line);
        FlushRun();
        if (v.lineKeyword) return KeywordAsValue(v.line, v.setting, *v.lineKeyword, v.stored);
        switch (v.use) {
            case ValueUse::Stored: return Single(v);
            case ValueUse::Code: return Code(v);
            case ValueUse::EndedSequence: return SequenceEnd(v);
            case ValueUse::SequenceFull: return Overflow(v);
        }
    }

    void End(const EndSeen& e) override {
        if (e.line.number > 0) Saw(e.line);
        FlushRun();
        end_ = e.reason;
        if (e.reason == EndReason::LastLineNotUsed && e.lineKeyword) {
            KeywordAsValue(e.line, *e.setting, *e.lineKeyword, std::nullopt);
        } else if (e.reason == EndReason::LastLineNotUsed) {
            LastLineNotUsed(e.line, *e.setting);
        } else if (e.reason == EndReason::NoValueLine && codes_ == 0) {
            Add(keywordLine_, Severity::Warning,
                KeywordQuoted(*e.setting) + " has no value line after it before the file ends: " +
                    NothingReadText(*e.setting));
        }
    }

    // Wait lines after "wait;addbot", which the viewer does not read.
    void LinesAfterAddBot(long long first, long long last, long long count) {
        if (count == 0) return;
        std::string lines = count == 1 ? "this wait line comes"
                                       : "these " + std::to_string(count) + " wait lines, up to line " +
                                             std::to_string(last) + ", come";
        std::string addBot = KeywordQuoted(Setting::AddBot);
        Add(first, Severity::Warning,
            lines + " after " + addBot + " " + OnLine(addBotLine_) + " and " +
                (count == 1 ? "is" : "are") + " not read: the viewer shows the bot up to its first " +
                addBot);
    }

    bool EndedAtAddBot() const { return end_ == EndReason::AddBot; }

    std::vector<Finding> Finish() {
        std::vector<Finding> findings = Sorted();
        if (moreWarnings_ + moreNotes_ > 0)
            findings.push_back({0, moreWarnings_ > 0 ? Severity::Warning : Severity::Note,
                                Plural(moreWarnings_ + moreNotes_, "more finding", "more findings") +
                                    " (" + Plural(moreWarnings_, "warning", "warnings") +
                                    ") after the first " + std::to_string(kMaxFindings) +
                                    " are not shown",
                                moreWarnings_, moreNotes_});
        return findings;
    }

private:
    // The findings in the order of the file's lines, those for the whole file last.
    std::vector<Finding> Sorted() {
        // A line feed without a carriage return that joins the whole file into one line says
        // all there is to say of the file.
        bool wholeFile = !lfLines_.empty() && lfLines_.front() == 1 && lastLine_ == 1;
        // What the file's encoding hides is its consequence, told as a note.
        bool hidden = saved_.as == Saved::As::Wide || hiddenKeyword_;
        if (!wholeFile && settings_ == 0) {
            Add(0, hidden ? Severity::Note : Severity::Warning,
                "the file sets nothing: no line in it begins with a keyword such as " +
                    KeywordQuoted(Setting::Name));
        } else if (!wholeFile && end_ != EndReason::AddBot) {
            std::string message = "the bot is not ended by a line " + KeywordQuoted(Setting::AddBot) +
                                  " where a keyword is expected; a bot description ends with one";
            if (swallowedAddBot_)
                message += " (the one " + OnLine(swallowedAddBot_) + " was read as a value)";
            Add(0, Severity::Warning, message);
        }
        std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
            return (a.line == 0 ? LLONG_MAX : a.line) < (b.line == 0 ? LLONG_MAX : b.line);
        });
        if (saved_.as == Saved::As::Wide)
            findings_.insert(findings_.begin(),
                             {1, Severity::Warning, WideText(saved_.unitBytes, saved_.bigEndian, saved_.bom)});
        for (long long line : lfLines_) {
            std::string message =
                wholeFile ? "the lines of this file end in a line feed (LF) alone, so the viewer "
                            "reads the whole file as one single line and none of its settings; "
                            "save it with Windows line ends (CR LF)"
                          : "this line holds line feeds (LF) without a carriage return, so the "
                            "viewer reads what looks like several lines as this one line; end "
                            "each line with CR LF";
            findings_.insert(findings_.begin() + FirstAtOrAfter(line),
                             {line, Severity::Warning, message});
        }
        return findings_;
    }

    void Saw(const LineSeen& l) {
        lastLine_ = std::max(lastLine_, l.number);
        // A UTF-16 or UTF-32 file's line feeds are told once, as its encoding.
        if (saved_.as == Saved::As::Wide) return;
        bool known = !lfLines_.empty() && lfLines_.back() == l.editorLine;
        if (known || l.text.find('\n') == l.text.npos) return;
        if (lfLines_.size() < kMaxFindings) lfLines_.push_back(l.editorLine);
        else ++moreWarnings_;
    }

    // What a line feed without a carriage return joins is one line to the viewer; what else
    // that line seems to do follows from it and is left unsaid, unless evenOnLfLine.
    void Add(long long line, Severity severity, std::string message, bool evenOnLfLine = false) {
        if (!evenOnLfLine && line > 0 && std::binary_search(lfLines_.begin(), lfLines_.end(), line))
            return;
        if (findings_.size() < kMaxFindings) findings_.push_back({line, severity, std::move(message)});
        else ++(severity == Severity::Note ? moreNotes_ : moreWarnings_);
    }

    std::size_t FirstAtOrAfter(long long line) const {
        std::size_t i = 0;
        while (i < findings_.size() && findings_[i].line != 0 && findings_[i].line < line) ++i;
        return i;
    }

    // A keyword line where a value line belongs: read as the value 0, or, as the file's last
    // line (stored is then empty), not used at all.
    void KeywordAsValue(const LineSeen& line, Setting owner, Setting k,
                        std::optional<std::int16_t> stored) {
        const bool last = !stored;
        const std::string from = What(owner) + " from line " + std::to_string(keywordLine_);
        const std::string notUsed = "; it is the file's last line, so it is not used";
        std::string message = KeywordQuoted(k);
        std::string fix;
        bool sequence = KindOf(owner) == KeywordKind::Sequence;
        if (sequence && codes_ == 0) {
            message += " stands where the first character of " + from + " belongs";
            message += last ? notUsed + ": " + NothingReadText(owner)
                            : ", so it is read as 0, which ends " + What(owner) + " at once";
            fix = "put the characters of " + What(owner) + " first";
        } else if (sequence) {
            message += last ? " stands where the next character of " + from +
                                  " belongs, as it has no zero line" + notUsed
                            : " ends " + from + ", which has no zero line";
            fix = "end " + What(owner) + " with a line " + Quoted(mdlBot::kImpulseZeroText);
        } else {
            message += " stands where the value line of " + KeywordQuoted(owner) + " " +
                       OnLine(keywordLine_) + " belongs, so it is read as that value";
            message += last ? notUsed + ": " + What(owner) + " is not set"
                            : " (0): " + What(owner) + " becomes " + std::to_string(*stored);
            fix = "give " + KeywordQuoted(owner) + " its value line first";
        }
        if (KindOf(k) == KeywordKind::End) {
            message += ", and " + KeywordQuoted(k) + " does not end the bot here";
            if (!last) message += ": the reading goes on";
            swallowedAddBot_ = line.editorLine;
        } else {
            message += ", and " + What(k) + " is not read";
            if (!last) pending_ = {StrayRun::Cause::Swallowed, line.editorLine, k};
        }
        Add(line.editorLine, Severity::Warning, message + "; " + fix, last);
    }

    // A value line that is the file's last line: the reading ends without using it. A line
    // feed alone at its end, which an editor shows as a line end, is named.
    void LastLineNotUsed(const LineSeen& line, Setting s) {
        bool lineFeed = line.text.find('\n') != line.text.npos;
        std::string lost = KindOf(s) == KeywordKind::Sequence
                               ? "its character is not part of " + What(s)
                               : What(s) + " is not set";
        Add(line.editorLine, Severity::Warning,
            "this value line of " + KeywordQuoted(s) + " " + OnLine(keywordLine_) +
                " is the file's last line" +
                (lineFeed ? " to the viewer, as a line feed (LF) alone does not end a line" : "") +
                ", so it is not used: " + lost + "; " + (lineFeed ? "end it with CR LF and " : "") +
                "put a line after it, such as " + KeywordQuoted(Setting::AddBot),
            true);
    }

    // The first line of a file that begins with a UTF-8 byte-order mark: text is the line
    // after the mark, a wait line that the mark keeps the viewer from reading.
    void HiddenByBom(const LineSeen& l, std::string_view text) {
        FlushRun();
        Add(l.editorLine, Severity::Warning, ByteOrderMarkText(Quoted(text, l.cut)));
        hiddenKeyword_ = mdlBot::KeywordOf(text).has_value();
        pending_ = {StrayRun::Cause::HiddenByBom, l.editorLine};
    }

    // Why a value line does not carry what it seems to, or "" when it carries a number.
    static std::string Cause(const ValueSeen& v) {
        const std::string noValue = ", so the line gives no value and the previous value line's value, " +
                                    std::to_string(v.working) + ", is used instead";
        switch (v.form) {
            case ValueForm::NotNumeric:
                return NotNumericText(v.line.text, v.line.cut) + ", so it counts as " +
                       std::to_string(mdlBot::kNotNumericValue);
            case ValueForm::NoValue:
                return "the number in this line is too large (it must lie in " + NumberRangeText() +
                       ")" + noValue;
            case ValueForm::TooLong:
                return "the number in this line is too long (its text has more than " +
                       std::to_string(mdlBot::kMaxNumberText) + " characters)" + noValue;
            case ValueForm::Other:
                return Quoted(v.line.text, v.line.cut) + " is no value line (those are " +
                       ValueLinesText() + "), so it counts as 0";
            default:
                return {};
        }
    }

    void Single(const ValueSeen& v) {
        std::string cause = Cause(v);
        std::string effect;
        Setting s = v.setting;
        if (v.stored != v.working)
            effect = LimitedText(s, v.working, v.stored);
        else if (IsColour(s) && (v.stored < 0 || v.stored > mdlBot::kRandomColor))
            effect = NoColourText(v.stored);
        if (v.form == ValueForm::Random && !IsColour(s))
            Add(v.line.editorLine, Severity::Note,
                Quoted(mdlBot::kRandText) + " is the number " + std::to_string(mdlBot::kRandValue) +
                    " here: only colours have a random value, so " + What(s) + " becomes " +
                    std::to_string(v.stored));
        if (cause.empty() && effect.empty()) return;
        std::string message = cause;
        if (!effect.empty()) message += (message.empty() ? "" : "; ") + effect;
        else message += ": " + What(s) + " becomes " + std::to_string(v.stored);
        Add(v.line.editorLine, Severity::Warning, message);
    }

    void Code(const ValueSeen& v) {
        ++codes_;
        std::string character = Ordinal(v.code) + " character of " + What(v.setting);
        if (v.form == ValueForm::NotNumeric)
            Add(v.line.editorLine, Severity::Warning, Cause(v) + ": the " + character + " is a space");
        else if (GivesNoValue(v.form))
            Add(v.line.editorLine, Severity::Warning, Cause(v) + " as the " + character);
        if (v.setting != Setting::Name || mdlSwitches::GlyphFor(v.stored) != mdlSwitches::kNoGlyph)
            return;
        if (v.stored < 0 || v.stored >= mdlSwitches::kGlyphCount)
            Add(v.line.editorLine, Severity::Warning,
                "code " + std::to_string(v.stored) + " is no character (those are " +
                    CodeRangeText() + "): the " + character + " is drawn blank");
        else
            Add(v.line.editorLine, Severity::Note,
                "code " + std::to_string(v.stored) +
                    (v.form == ValueForm::Random ? " (what " + Quoted(mdlBot::kRandText) + " gives)"
                                                 : "") +
                    " has no glyph in the viewer's character set: the " + character +
                    " is drawn blank");
    }

    void SequenceEnd(const ValueSeen& v) {
        std::string ends = What(v.setting) + " from line " + std::to_string(keywordLine_);
        if (v.form == ValueForm::Other)
            Add(v.line.editorLine, Severity::Warning,
                Cause(v) + " and ends " + ends + "; end it with a line " +
                    Quoted(mdlBot::kImpulseZeroText));
        else if (GivesNoValue(v.form))
            Add(v.line.editorLine, Severity::Warning, Cause(v) + ", which ends " + ends + " here");
    }

    void Overflow(const ValueSeen& v) {
        run_ = {StrayRun::Cause::Overflow, v.line.editorLine, v.setting, keywordLine_, v.working};
    }

    void FlushRun() {
        StrayRun run = run_;
        run_ = {};
        pending_ = {};
        std::string lines = run.lines == 1 ? "this value line"
                                           : "these " + std::to_string(run.lines) +
                                                 " value lines, up to line " + std::to_string(run.last) + ",";
        const std::string tooBelong = run.lines == 1 ? " is passed over too: it belongs"
                                                     : " are passed over too: they belong";
        switch (run.cause) {
            case StrayRun::Cause::None:
                if (run.lines == 0) return;
                Add(run.first, Severity::Warning,
                    lines + (run.lines == 1 ? " stands" : " stand") +
                        " where a keyword was expected, so " +
                        (run.lines == 1 ? "it belongs" : "they belong") +
                        " to no setting and " + (run.lines == 1 ? "is" : "are") +
                        " passed over; is a keyword line missing before " +
                        (run.lines == 1 ? "it?" : "them?"));
                return;
            case StrayRun::Cause::Swallowed:
                if (run.lines == 0) return;
                Add(run.first, Severity::Note,
                    lines + " meant for " + KeywordQuoted(run.setting) + " " + OnLine(run.causeLine) +
                        (run.lines == 1 ? " is" : " are") + " passed over, as that line was read as a value");
                return;
            case StrayRun::Cause::Unrecognised:
                if (run.lines == 0) return;
                Add(run.first, Severity::Note,
                    lines + tooBelong + " to line " + std::to_string(run.causeLine) +
                        ", which is no keyword line");
                return;
            case StrayRun::Cause::HiddenByBom:
                if (run.lines == 0) return;
                Add(run.first, Severity::Note,
                    lines + tooBelong + " to line " + std::to_string(run.causeLine) +
                        ", which the byte-order mark keeps from being read");
                return;
            case StrayRun::Cause::Overflow: {
                int max = RuleOf(run.setting).maxCodes;
                std::string message =
                    What(run.setting) + " from line " + std::to_string(run.keywordLine) + " is longer than " +
                    std::to_string(max) + " characters: this " + Ordinal(max + 1) + " one (" +
                    CodeText(run.setting, run.dropped) + ") is dropped";
                if (run.lines > 0)
                    message += ", and the " + Plural(run.lines, "value line", "value lines") +
                               " after it, up to line " + std::to_string(run.last) +
                               (run.lines == 1 ? ", is" : ", are") + " passed over";
                message += "; " + What(run.setting) + " has at most " + std::to_string(max) +
                           " characters";
                Add(run.causeLine, Severity::Warning, message);
                return;
            }
        }
    }

    Saved saved_;
    bool hiddenKeyword_ = false;  // the byte-order mark hides a keyword line
    std::vector<Finding> findings_;
    long long keywordLine_ = 0;
    int codes_ = 0;                  // codes stored by the current name or QW skin
    int settings_ = 0;               // keyword lines other than "wait;addbot"
    long long addBotLine_ = 0;
    long long swallowedAddBot_ = 0;  // a "wait;addbot" read as a value
    EndReason end_ = EndReason::EndOfFile;
    StrayRun run_;
    StrayRun pending_;  // what the next value lines in a keyword's place would be part of
    std::vector<long long> lfLines_;  // the lines that hold a line feed, in order
    long long lastLine_ = 0;          // in the reader's count
    long long moreWarnings_ = 0, moreNotes_ = 0;  // findings beyond kMaxFindings
};

// Counts the wait lines of what follows "wait;addbot", by reading it as one more bot file.
struct WaitLineCounter : mdlBot::ReadObserver {
    long long first = 0, last = 0, count = 0;
    void Count(const LineSeen& l) {
        if (count++ == 0) first = l.editorLine;
        last = l.editorLine;
    }
    void Keyword(const LineSeen& l, Setting) override { Count(l); }
    void Stray(const LineSeen& l, ValueForm) override { Count(l); }
    void Value(const ValueSeen& v) override { Count(v.line); }
    void End(const EndSeen& e) override {
        if (e.reason == EndReason::LastLineNotUsed) Count(e.line);
    }
};

}  // namespace

std::vector<Finding> CheckBotStream(mdlBot::BotFile& file) {
    mdlSwitches::BuildGlyphTable();
    mdlBot::CountLineFeeds(file);
    mdlBot::AtEndOfFile(file);  // reads ahead, so that the file's first bytes are at hand
    Checker checker(SavedAs(mdlBot::Ahead(file)));
    mdlBot::BotRecord bot;
    mdlBot::ReadBotStream(bot, file, &checker);
    // The reader stops at the first "wait;addbot"; the same reader tells what it left.
    if (checker.EndedAtAddBot()) {
        WaitLineCounter rest;
        while (!mdlBot::AtEndOfFile(file)) {
            mdlBot::BotRecord ignored;
            mdlBot::ReadBotStream(ignored, file, &rest);
        }
        checker.LinesAfterAddBot(rest.first, rest.last, rest.count);
    }
    return checker.Finish();
}

std::vector<Finding> CheckBotText(std::string_view text) {
    return CheckBotStream(*mdlBot::BotFileFromText(text));
}

std::string_view SeverityName(Severity severity) {
    static constexpr std::string_view kNames[] = {"note", "warning", "error"};
    return kNames[static_cast<int>(severity)];
}

std::string Summary(const std::vector<Finding>& findings) {
    long long counts[3] = {};
    for (const Finding& f : findings) {
        if (f.notShownWarnings + f.notShownNotes > 0) {
            counts[static_cast<int>(Severity::Warning)] += f.notShownWarnings;
            counts[static_cast<int>(Severity::Note)] += f.notShownNotes;
        } else {
            ++counts[static_cast<int>(f.severity)];
        }
    }
    std::string summary;
    auto add = [&](long long n, const char* one, const char* many) {
        if (n == 0) return;
        if (!summary.empty()) summary += ", ";
        summary += Plural(n, one, many);
    };
    add(counts[2], "error", "errors");
    add(counts[1], "warning", "warnings");
    add(counts[0], "note", "notes");
    return summary.empty() ? "no findings" : summary;
}

std::string Report(const std::string& path, const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) {
        out += path;
        if (f.line > 0) out += ":" + std::to_string(f.line);
        out += ": ";
        out += SeverityName(f.severity);
        out += ": " + f.message + "\n";
    }
    return out + path + ": " + Summary(findings) + "\n";
}

bool AnyWarning(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity != Severity::Note; });
}

}  // namespace check
