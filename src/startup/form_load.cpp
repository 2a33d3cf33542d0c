#include "startup/form_load.h"

#include <string_view>

#include "bot/bot_info.h"
#include "bot/bot_reader.h"
#include "glyphs/glyph_table.h"
#include "window/paint_name.h"
#include "text/command_line.h"
#include "text/strip_quotes.h"
#include "text/utf.h"
#include "window/frm_main.h"

namespace frmMain {

void Form_Load(HWND form) { Form_Load(form, mdlAssociate::RegistryApi{}); }

void Form_Load(HWND form, const mdlAssociate::RegistryApi& registry) {
    using mdlBot::BotInfo;
    // The ".bot" file-type registration comes first, at every start, with or without a file;
    // whatever becomes of it, the start goes on.
    mdlAssociate::RegisterBotFileType(registry);
    mdlSwitches::BuildGlyphTable();
    std::wstring_view argument = mdlCommon::ArgumentText(GetCommandLineW());
    mdlBot::ClearBot(BotInfo);
    if (argument.empty()) {
        Unload(form);
        return;
    }
    // UTF-8 keeps any path the command line can carry; the reader opens it as such.
    BotInfo.FileName = mdlCommon::StripQuotes(mdlCommon::Utf8FromWide(argument));
    mdlBot::ReadBotFile(BotInfo);
    mdlBot::PaintBotName(BotInfo, form);
    FillPreview(form);
    Show(form);
}

}  // namespace frmMain
