// What the browser page calls in the core, compiled to WebAssembly: plain C functions over
// numbers and pointers into the module's memory, so that the page needs no generated glue.
//
// A record crosses as kRecordFields 16-bit numbers (a Record): the bot record's fields in
// botinfo --json's order (mdlBot::kRecordFields), FileName aside. The page never looks
// inside one; it keeps it and hands it back. Every text and picture comes back in an
// Output, which the page makes once and reads after each call (kv_output_data,
// kv_output_size); a call replaces what the Output held. Texts the page passes in are a pointer and a length, UTF-8 or, for
// settings, as botinfo takes them on its command line.
//
// Several values in one Output are netstrings, "LENGTH:BYTES," one after another, so that
// any byte may stand in a text. A number is its decimal text.
//
// Files are read from a byte source of the page's: the module imports
//   env.kv_source_read(source, buffer, size) -> count
// which fills buffer with up to size bytes of the file the page numbered source, and
// returns 0 at its end. When the file cannot be read on, it puts why in buffer instead,
// UTF-8, at least one byte, and returns minus that text's length; the core then asks no
// more. The page reads the file in pieces there, never all of it at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bot/record_fields.h"

namespace web {

// The numbers of a Record: one per number or flag, one per code of a sequence.
constexpr int RecordNumbers() {
    int n = 0;
    for (const mdlBot::RecordField& f : mdlBot::kRecordFields) n += f.codes ? f.count : f.number ? 1 : 0;
    return n;
}

constexpr int kRecordFields = RecordNumbers();
using Record = std::int16_t[kRecordFields];

struct Output;

}  // namespace web

// Kept and exported by the linker, though nothing in the module calls them.
#define KV_CALL __attribute__((used))

extern "C" {

KV_CALL web::Output* kv_output_new();
KV_CALL const char* kv_output_data(const web::Output* out);
KV_CALL std::size_t kv_output_size(const web::Output* out);

// Memory for what the page passes in.
KV_CALL void* kv_alloc(std::size_t size);
KV_CALL void kv_free(void* p);

KV_CALL int kv_record_fields();

// The cleared record, as the form starts.
KV_CALL void kv_clear(std::int16_t* record);

// Reads the bot file of source into a cleared record, as botinfo and the viewer read it.
// A file that cannot be read to its end leaves the record cleared, as a part of a file is
// not the file: then 1, and out holds what kv_check gives for it (its one error); else 0.
KV_CALL int kv_read(web::Output* out, std::int16_t* record, int source);

// botinfo --check on the bot file of source. Output: per finding the netstrings line (0 for
// the file as a whole), severity ("note", "warning" or "error") and message; then the
// summary as botinfo's report ends it ("2 warnings, 1 note", "no findings"). Returns 1 when
// a finding is a warning or an error, 0 otherwise. With a name, out holds botinfo's whole
// report for a file of that name instead. A file that cannot be read to its end has one
// finding, the error that says why.
KV_CALL int kv_check(web::Output* out, int source, const char* name, std::size_t nameSize);

// botinfo --json's line for the record, FileName the given name.
KV_CALL void kv_json(web::Output* out, const std::int16_t* record, const char* name, std::size_t nameSize);

// Changes the record by one of botinfo --write's SETTING=VALUE. 0 when it did; 1, with
// botinfo's reason in out and the record as it was, when not.
KV_CALL int kv_apply_setting(web::Output* out, std::int16_t* record, const char* setting, std::size_t size);

// Puts a setting's field back as the cleared record has it, flag included ("qwskin": no QW
// skin at all, which no SETTING=VALUE says). 1 for a key that is no setting.
KV_CALL int kv_unset(std::int16_t* record, const char* key, std::size_t size);

// The bot file botinfo --write writes for the record, byte for byte; 1 and the reason when
// no bot file gives the record.
KV_CALL int kv_write(web::Output* out, const std::int16_t* record);

// The file name to save the record's bot file as: its name in plain characters (the
// red-brown ones as their plain twins), with what file systems refuse as "_", and ".bot".
KV_CALL void kv_download_name(web::Output* out, const std::int16_t* record);

// What the window shows, caption by caption in the window's order. Per caption the
// netstrings caption, setting (its botinfo key: "name", "shirt", ...), text, background,
// text colour and weight. Every text is UTF-8: the name's characters as botinfo prints
// them, the QW skin's as the window's box shows them (preview::ReadableText). A colour is
// "#RRGGBB", "system N" for the system colour with GetSysColor index N, or "" for the
// surface's own.
KV_CALL void kv_shown(web::Output* out, const std::int16_t* record);

// The window's look where the page draws it alike: the netstrings font face and the font's
// character height in pixels at 96 DPI; then per setting, in the window's order, its key
// and the width in pixels at 96 DPI of the control that shows it.
KV_CALL void kv_look(web::Output* out);

// The form's fields, in the window's order: per setting the netstrings key, kind ("text",
// "colour" or "number"), lowest and highest value (numbers) or most characters (texts),
// and its value in the record: a text as name= takes it, a colour's index, a number, ""
// for one not set. Then a netstring "set" or "unset" (whether the field's flag is set;
// "set" for a field without one) and "exact" or "inexact" (whether a name's text gives the
// record's codes; only namecodes= writes codes outside 1..255).
KV_CALL void kv_form(web::Output* out, const std::int16_t* record);

// The colour table, index 0..15: per row the netstrings caption and background as in
// kv_shown.
KV_CALL void kv_colours(web::Output* out);

// The name strip as botinfo --render-name draws it at 96 DPI, every pixel a scale × scale
// block: width × height RGBA pixels (alpha 255), top row first. Returns the width (the
// height is a 15th of it); 0 for a scale out of 1..32.
KV_CALL int kv_render_name(web::Output* out, const std::int16_t* record, int scale);

// The thumbnail as botinfo --render-thumbnail draws it: size × size RGBA pixels. Returns
// the size; 0 for one out of range.
KV_CALL int kv_render_thumbnail(web::Output* out, const std::int16_t* record, int size);

// The glyph sheet, 128 × 128 RGBA pixels, glyph g in cell (g mod 16, g div 16) of 8 × 8.
// Returns the width.
KV_CALL int kv_glyph_sheet(web::Output* out);

}  // extern "C"
