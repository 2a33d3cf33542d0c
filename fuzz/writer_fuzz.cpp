// The bot file writer against the reader. For arbitrary bytes F: the record F gives is one
// the writer takes, and reading what it writes gives that record again. And the same bytes
// taken as a record's fields: the writer refuses the record exactly when its text would not
// read back to it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "fuzz_check.h"

using mdlBot::BotRecord;

namespace {

BotRecord Read(std::string_view text) {
    BotRecord bot;
    mdlBot::ReadBotStream(bot, *mdlBot::BotFileFromText(text));
    return bot;
}

void CheckFileRecord(std::string_view bytes) {
    const BotRecord bot = Read(bytes);
    FUZZ_CHECK(!mdlBot::WhyNoFileGives(bot));
    const std::string text = mdlBot::BotFileText(bot, "writer_fuzz");
    FUZZ_CHECK(Read(text) == bot);
    // Canonical: the record's text, read and written again, is the same text.
    FUZZ_CHECK(mdlBot::BotFileText(Read(text), "writer_fuzz") == text);
}

// The bytes as the record's 16-bit fields in order, the rest left at their defaults. Each
// field takes two bytes; a first byte below 0x10 makes the field a flag's value or a
// default, so that records near the ones a file gives come often.
BotRecord RecordOf(std::string_view bytes) {
    BotRecord b;
    std::int16_t* fields[] = {&b.Shirt, &b.Pants, &b.TeamShirt, &b.TeamPants, &b.Skill,
                              &b.SkillSet, &b.Skin, &b.SkinSet, &b.QWSkinSet};
    std::size_t next = 0;
    auto take = [&](std::int16_t& field) {
        if (next + 2 > bytes.size()) return;
        const unsigned char a = bytes[next], c = bytes[next + 1];
        next += 2;
        if (a < 0x10) field = a < 0x08 ? (c & 1 ? mdlBot::kTrue : mdlBot::kFalse) : field;
        else field = static_cast<std::int16_t>((a << 8) | c);
    };
    for (std::int16_t* f : fields) take(*f);
    for (std::int16_t& c : b.NameCodes) take(c);
    for (std::int16_t& c : b.QWSkinCodes) take(c);
    return b;
}

void CheckRecord(std::string_view bytes) {
    const BotRecord bot = RecordOf(bytes);
    const bool taken = !mdlBot::WhyNoFileGives(bot);
    FUZZ_CHECK(taken == (Read(mdlBot::BotFileText(bot, "writer_fuzz")) == bot));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckFileRecord(bytes);
    const std::string expanded = Expand(bytes);
    if (expanded != bytes) CheckFileRecord(expanded);
    CheckRecord(bytes);
    return 0;
}
