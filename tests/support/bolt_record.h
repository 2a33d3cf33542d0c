// The record examples/Bolt.bot gives: the tests' example of a bot with every setting set.
#pragma once

#include "bot/bot_info.h"

namespace test_support {

inline mdlBot::BotRecord BoltRecord() {
    mdlBot::BotRecord b;
    b.NameCodes = {66, 111, 108, 116};
    b.Shirt = 4;
    b.Pants = 14;
    b.TeamShirt = 14;
    b.Skill = 150;
    b.SkillSet = mdlBot::kTrue;
    b.Skin = 0;
    b.SkinSet = mdlBot::kTrue;
    b.QWSkinCodes = {98, 97, 115, 101};
    b.QWSkinSet = mdlBot::kTrue;
    return b;
}

}  // namespace test_support
