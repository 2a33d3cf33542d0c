// The record of one bot's settings, as the bot file reader leaves it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mdlBot {

// Flags are 16-bit: false is 0, true is -1 (all bits set); no other value is stored.
using Flag = std::int16_t;
constexpr Flag kFalse = 0;
constexpr Flag kTrue = -1;

// A clothing colour: 0..13 the game's fixed colours, 14 random, 15 not given.
using ColorIndex = std::int16_t;
constexpr ColorIndex kRandomColor = 14;
constexpr ColorIndex kNoColor = 15;

constexpr int kNameLength = 15;
constexpr int kQWSkinLength = 9;

// Codes are numbered from 1 in the file's sense: code number i lives in element i - 1.
// A code is a character of the game's set (1..255) or 0 for an empty position; the reader
// stores any non-zero 16-bit value a file gives, so codes below 0 or above 255 occur too.
using NameCodeArray = std::array<std::int16_t, kNameLength>;
using QWSkinCodeArray = std::array<std::int16_t, kQWSkinLength>;

struct BotRecord {
    NameCodeArray NameCodes{};
    ColorIndex Shirt = kNoColor;
    ColorIndex Pants = kNoColor;
    ColorIndex TeamShirt = kNoColor;
    ColorIndex TeamPants = kNoColor;
    std::int16_t Skill = 100;
    Flag SkillSet = kFalse;
    std::int16_t Skin = 0;
    Flag SkinSet = kFalse;
    QWSkinCodeArray QWSkinCodes{};
    Flag QWSkinSet = kFalse;
    // The bot file's path as taken from the command line; the reader trims it when it
    // opens the file but never changes it.
    std::string FileName;

    bool operator==(const BotRecord&) const = default;
};

// The program's one bot record. It is never copied: every operation takes it by reference.
extern BotRecord BotInfo;

// Puts every field back to its default, FileName included.
void ClearBot(BotRecord& bot);

// The QW skin name: one byte per non-zero code, in order; a zero code is skipped and does
// not end the name. Codes 1..255 give that byte as it stands (the Windows ANSI calls turn
// it into a character); a code outside 0..255 gives '?', so every code yields a character.
std::string QWSkinText(const BotRecord& bot);

}  // namespace mdlBot
