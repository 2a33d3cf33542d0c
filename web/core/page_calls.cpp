#include "page_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "bot/keyword_table.h"
#include "check/check.h"
#include "format.h"
#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "pictures.h"
#include "preview/color_table.h"
#include "preview/layout.h"
#include "preview/bot_view.h"
#include "preview/thumbnail.h"
#include "settings.h"
#include "write.h"

// The page's byte source, one file of the page's at a time.
extern "C" __attribute__((import_module("env"), import_name("kv_source_read"))) int
kv_source_read(int source, char* buffer, std::size_t size);

namespace web {

struct Output {
    std::string bytes;
};

namespace {

using mdlBot::BotRecord;
using mdlBot::KeywordKind;
using mdlBot::KeywordRule;

struct PageSource : mdlBot::ByteSource {
    explicit PageSource(int s) : source(s) {}
    std::size_t Read(char* buf, std::size_t size) override {
        if (!why.empty()) return 0;
        const int n = kv_source_read(source, buf, size);
        if (n >= 0) return std::min(std::size_t(n), size);
        why.assign(buf, std::min(std::size_t(-std::int64_t(n)), size));
        return 0;
    }
    // The browser gives its reason, not a number: any number says that a read failed.
    int Error() const override { return why.empty() ? 0 : EIO; }
    int source;
    std::string why;  // the page's words for the read that failed
};

// A bot file over the page's source, which stays at hand for its reason.
struct PageFile {
    explicit PageFile(int source) {
        auto owned = std::make_unique<PageSource>(source);
        page = owned.get();
        file = mdlBot::BotFileOver(std::move(owned));
    }
    // What a part of the file gives says nothing of the file: a file that cannot be read to
    // its end has this one finding instead.
    std::optional<check::Finding> Unreadable() const {
        if (mdlBot::ReadError(*file) == 0) return std::nullopt;
        return check::Finding{0, check::Severity::Error, "cannot read the file: " + page->why};
    }
    const PageSource* page;
    mdlBot::BotFilePtr file;
};

// ---- Records across the boundary --------------------------------------------------------

// The record's numbers and codes, in mdlBot::kRecordFields's order; bot is a copy, as the
// codes are reached through a record that may change.
void ToFields(BotRecord bot, std::int16_t* f) {
    for (const mdlBot::RecordField& field : mdlBot::kRecordFields) {
        if (field.number) *f++ = bot.*field.number;
        else if (field.codes) f = std::copy_n(field.codes(bot), field.count, f);
    }
}

BotRecord FromFields(const std::int16_t* f) {
    BotRecord bot;
    for (const mdlBot::RecordField& field : mdlBot::kRecordFields) {
        if (field.number) bot.*field.number = *f++;
        else if (field.codes) {
            std::copy_n(f, field.count, field.codes(bot));
            f += field.count;
        }
    }
    return bot;
}

// ---- Netstrings -------------------------------------------------------------------------

void Put(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
    out += ',';
}

void Put(std::string& out, long long number) { Put(out, std::to_string(number)); }

// Per finding its line, severity and message, then the summary, as kv_check gives them.
void PutFindings(Output* out, const std::vector<check::Finding>& findings) {
    out->bytes.clear();
    for (const check::Finding& f : findings) {
        Put(out->bytes, f.line);
        Put(out->bytes, check::SeverityName(f.severity));
        Put(out->bytes, f.message);
    }
    Put(out->bytes, check::Summary(findings));
}

// ---- The window's captions and what stands beside them ----------------------------------

bool SameLetters(std::string_view caption, std::string_view key) {
    return caption.size() == key.size() &&
           std::equal(caption.begin(), caption.end(), key.begin(), [](char c, char k) {
               return (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == k;
           });
}

// The caption label's text of a setting of the window.
std::string_view CaptionOf(const preview::Setting& s) { return frmMain::LayoutOf(s.caption)->caption; }

// The keyword whose setting a caption names.
const KeywordRule& RuleOf(const preview::Setting& s) {
    for (const KeywordRule& k : mdlBot::kKeywordTable)
        if (k.kind != KeywordKind::End && SameLetters(CaptionOf(s), botinfo::KeyOf(k))) return k;
    std::abort();  // every caption names a setting, as the web tests check
}

std::string Hex(mdlPaint::Rgb c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

// "#RRGGBB", "system N", or "" for the surface's own.
std::string ColourText(const preview::Color& c) {
    switch (c.kind) {
        case preview::ColorKind::Rgb: return Hex(c.rgb);
        case preview::ColorKind::System: return "system " + std::to_string(c.system);
        case preview::ColorKind::Surface: break;
    }
    return "";
}

// ---- Pictures ---------------------------------------------------------------------------

// The built-in glyph sheet, the glyph table built beside it. The sheet is the program's
// own, which its tests decode: one that does not decode is a broken build, and stops the
// core.
const mdlPaint::IndexedImage& Sheet() {
    static const mdlPaint::IndexedImage* const sheet = [] {
        mdlSwitches::BuildGlyphTable();
        return mdlPaint::BuiltInGlyphSheet();
    }();
    if (!sheet) std::abort();
    return *sheet;
}

int PutRgba(Output* out, const std::optional<mdlPaint::RgbImage>& image) {
    out->bytes.clear();
    if (!image) return 0;
    out->bytes.reserve(image->rgb.size() / 3 * 4);
    for (std::size_t i = 0; i < image->rgb.size(); i += 3) {
        out->bytes.append(reinterpret_cast<const char*>(&image->rgb[i]), 3);
        out->bytes += '\xFF';
    }
    return image->width;
}

// ---- The download's name ----------------------------------------------------------------

std::string DownloadName(const BotRecord& bot) {
    constexpr std::string_view kRefused = "\\/:*?\"<>|";
    // Each code as a terminal shows it, the red-brown ones as their plain twins; a code
    // without a character of its own is left out.
    std::string name;
    for (std::int16_t code : bot.NameCodes) {
        if (code == 0) break;
        const std::string c = mdlSwitches::ConsoleCharacter(code);
        if (c == mdlSwitches::kPlaceholder) continue;
        name += kRefused.find(c) == std::string_view::npos ? c : "_";
    }
    // Windows drops blanks and dots at the end of a name, and a name of dots alone is none.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.empty()) name = "bot";
    return name + ".bot";
}

}  // namespace
}  // namespace web

using web::Output;
using web::Put;

extern "C" {

Output* kv_output_new() { return new Output; }
const char* kv_output_data(const Output* out) { return out->bytes.data(); }
std::size_t kv_output_size(const Output* out) { return out->bytes.size(); }

void* kv_alloc(std::size_t size) { return std::malloc(size ? size : 1); }
void kv_free(void* p) { std::free(p); }

int kv_record_fields() { return web::kRecordFields; }

void kv_clear(std::int16_t* record) { web::ToFields(mdlBot::BotRecord{}, record); }

int kv_read(Output* out, std::int16_t* record, int source) {
    mdlBot::BotRecord bot;
    const web::PageFile page(source);
    mdlBot::ReadBotStreamFast(bot, *page.file);
    out->bytes.clear();
    if (const std::optional<check::Finding> unreadable = page.Unreadable()) {
        web::PutFindings(out, {*unreadable});
        web::ToFields(mdlBot::BotRecord{}, record);
        return 1;
    }
    web::ToFields(bot, record);
    return 0;
}

int kv_check(Output* out, int source, const char* name, std::size_t nameSize) {
    const web::PageFile page(source);
    std::vector<check::Finding> findings = check::CheckBotStream(*page.file);
    if (const std::optional<check::Finding> unreadable = page.Unreadable()) findings = {*unreadable};
    if (name) out->bytes = check::Report(std::string(name, nameSize), findings);
    else web::PutFindings(out, findings);
    return check::AnyWarning(findings);
}

void kv_json(Output* out, const std::int16_t* record, const char* name, std::size_t nameSize) {
    mdlBot::BotRecord bot = web::FromFields(record);
    bot.FileName.assign(name, nameSize);
    out->bytes = botinfo::Json(bot);
}

int kv_apply_setting(Output* out, std::int16_t* record, const char* setting, std::size_t size) {
    mdlBot::BotRecord bot = web::FromFields(record);
    out->bytes.clear();
    if (std::optional<std::string> why = botinfo::ApplySetting(bot, std::string_view(setting, size))) {
        out->bytes = *why;
        return 1;
    }
    web::ToFields(bot, record);
    return 0;
}

int kv_unset(std::int16_t* record, const char* key, std::size_t size) {
    const std::string_view wanted(key, size);
    mdlBot::BotRecord bot = web::FromFields(record);
    mdlBot::BotRecord cleared;
    for (const web::KeywordRule& k : mdlBot::kKeywordTable) {
        if (k.kind == web::KeywordKind::End || botinfo::KeyOf(k) != wanted) continue;
        if (k.field) bot.*k.field = cleared.*k.field;
        if (k.codes) std::copy_n(k.codes(cleared), k.maxCodes, k.codes(bot));
        if (k.flag) bot.*k.flag = cleared.*k.flag;
        web::ToFields(bot, record);
        return 0;
    }
    return 1;
}

int kv_write(Output* out, const std::int16_t* record) {
    const mdlBot::BotRecord bot = web::FromFields(record);
    if (std::optional<std::string> why = mdlBot::WhyNoFileGives(bot)) {
        out->bytes = *why;
        return 1;
    }
    out->bytes = mdlBot::BotFileText(bot, botinfo::kWriteMadeBy);
    return 0;
}

void kv_download_name(Output* out, const std::int16_t* record) {
    out->bytes = web::DownloadName(web::FromFields(record));
}

void kv_shown(Output* out, const std::int16_t* record) {
    const mdlBot::BotRecord bot = web::FromFields(record);
    const preview::BotView view = preview::ViewOf(bot);
    out->bytes.clear();
    for (const preview::Setting& s : preview::kSettings) {
        const preview::ControlView& shown = *view.Find(s.shownBy);
        Put(out->bytes, web::CaptionOf(s));
        Put(out->bytes, botinfo::KeyOf(web::RuleOf(s)));
        Put(out->bytes, preview::ReadableText(shown, bot));
        Put(out->bytes, web::ColourText(shown.back));
        Put(out->bytes, web::ColourText(shown.fore));
        Put(out->bytes, static_cast<int>(shown.weight));
    }
}

void kv_look(Output* out) {
    out->bytes.clear();
    Put(out->bytes, frmMain::kFontFace);
    Put(out->bytes, frmMain::FontPixels(frmMain::kDefaultDpi));
    for (const preview::Setting& s : preview::kSettings) {
        Put(out->bytes, botinfo::KeyOf(web::RuleOf(s)));
        Put(out->bytes, frmMain::RectAt(frmMain::LayoutOf(s.shownBy)->twips, frmMain::kDefaultDpi).width);
    }
}

void kv_form(Output* out, const std::int16_t* record) {
    mdlBot::BotRecord bot = web::FromFields(record);
    out->bytes.clear();
    for (const preview::Setting& s : preview::kSettings) {
        const web::KeywordRule& k = web::RuleOf(s);
        const bool set = !k.flag || bot.*k.flag != mdlBot::kFalse;
        std::string kind, lowest, highest, value;
        bool exact = true;
        if (k.kind == web::KeywordKind::Sequence) {
            kind = "text";
            highest = std::to_string(k.maxCodes);
            const std::optional<std::string> text =
                botinfo::TextOfCodes(std::span<const std::int16_t>(k.codes(bot), k.maxCodes));
            exact = text.has_value();
            value = text.value_or("");
        } else if (mdlBot::TakesRandom(k)) {
            kind = "colour";
            value = std::to_string(bot.*k.field);
        } else {
            kind = "number";
            lowest = std::to_string(*k.lower);
            highest = std::to_string(*k.upper);
            if (set) value = std::to_string(bot.*k.field);
        }
        Put(out->bytes, botinfo::KeyOf(k));
        Put(out->bytes, kind);
        Put(out->bytes, lowest);
        Put(out->bytes, highest);
        Put(out->bytes, value);
        Put(out->bytes, set ? "set" : "unset");
        Put(out->bytes, exact ? "exact" : "inexact");
    }
}

void kv_colours(Output* out) {
    out->bytes.clear();
    for (const preview::ColorRow& row : preview::kColorTable) {
        Put(out->bytes, row.caption);
        Put(out->bytes, web::ColourText(row.color));
    }
}

int kv_render_name(Output* out, const std::int16_t* record, int scale) {
    if (scale < 1 || scale > botinfo::kMaxScale) return web::PutRgba(out, std::nullopt);
    const mdlBot::BotRecord bot = web::FromFields(record);
    return web::PutRgba(out, botinfo::NameStrip(bot, web::Sheet(), frmMain::kDefaultDpi, scale));
}

int kv_render_thumbnail(Output* out, const std::int16_t* record, int size) {
    const mdlBot::BotRecord bot = web::FromFields(record);
    return web::PutRgba(out, preview::RenderThumbnail(bot, web::Sheet(), size));
}

int kv_glyph_sheet(Output* out) { return web::PutRgba(out, mdlPaint::ToRgb(web::Sheet())); }

}  // extern "C"
