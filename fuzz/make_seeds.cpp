// Writes the fuzz targets' seed inputs: the reader's test cases and example bot files for
// the reader and the writer, their lines for DecodeValue, and command-line forms for
// StripQuotes.
//   make_seeds EXAMPLES_DIR OUT_DIR   writes OUT_DIR/reader, OUT_DIR/writer,
//                                     OUT_DIR/decode_value and OUT_DIR/strip_quotes
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "bot/bot_format.h"
#include "bot/reader_cases.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Splits at CR and LF alike: each piece is a line as some reading could see it.
void AddLines(std::set<std::string>& lines, const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty()) lines.insert(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.insert(line);
}

// n times c in the targets' short form (fuzz_check.h): whole runs of 256 as 0xFF, a count
// and c, the rest as it stands.
std::string Run(char c, std::size_t n) {
    std::string out;
    while (n >= 256) {
        std::size_t count = std::min<std::size_t>(n / 256, 255);
        out += '\xFF';
        out += static_cast<char>(count);
        out += c;
        n -= count * 256;
    }
    return out.append(n, c);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds EXAMPLES_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path examples = argv[1], out = argv[2];
    for (const char* target : {"reader", "writer", "decode_value", "strip_quotes"})
        fs::create_directories(out / target);

    std::set<std::string> lines;
    for (const reader_cases::ReaderCase& c : reader_cases::kCases) {
        Write(out / "reader" / (std::string(c.name) + ".bot"), std::string(c.text));
        Write(out / "writer" / (std::string(c.name) + ".bot"), std::string(c.text));
        AddLines(lines, std::string(c.text));
    }
    for (const fs::directory_entry& e : fs::directory_iterator(examples)) {
        if (e.path().extension() != ".bot") continue;
        std::string text = Slurp(e.path());
        Write(out / "reader" / e.path().filename(), text);
        Write(out / "writer" / e.path().filename(), text);
        AddLines(lines, text);
        // The same bot behind a line of 65,280 characters, longer than the reader keeps and
        // than a read chunk, in the reader target's short form.
        std::string padded = "// \xFF\xFFp\r\n" + text;
        Write(out / "reader" / ("long_line_" + e.path().filename().string()), padded);
    }

    // A value line of exactly the length the reader keeps, and one a character longer: the
    // first is kept whole, the second is cut.
    for (std::size_t extra : {0, 1}) {
        std::string line = std::string(mdlBot::kImpulseText) +
                           Run('0', mdlBot::kMaxKeptLine - mdlBot::kImpulseText.size() + extra);
        Write(out / "reader" / (extra ? "kept_line_and_one.bot" : "kept_line.bot"),
              "wait;skin=\r\n" + line + "\r\nwait;addbot\r\n");
    }

    int n = 0;
    for (const std::string& line : lines) Write(out / "decode_value" / ("line" + std::to_string(++n)), line);
    // Number texts around the 32,767-character limit, in the target's 0xFF repeat form.
    Write(out / "decode_value" / "long_zeros", "wait;impulse \xFF\x7F" "0" "7");
    Write(out / "decode_value" / "longer_zeros", "wait;impulse \xFF\x80" "0" "7");
    Write(out / "decode_value" / "long_digits_space", "wait;impulse \xFF\x7F" "1" " x");

    const char* arguments[] = {
        "\" C:\\My Bots\\Bolt.bot\"", "C:\\My Bots\\Bolt.bot", "\"\"", "a\"b", "\"a\"b\"c",
        "words \"a.bot\" more", "  spaced.bot  ", "\"\t tab.bot \"",
    };
    n = 0;
    for (const char* a : arguments) Write(out / "strip_quotes" / ("argument" + std::to_string(++n)), a);
    return 0;
}
