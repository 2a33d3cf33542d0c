#include "sheet_source.h"

#include <array>
#include <charconv>
#include <vector>

namespace glyphsheet {
namespace {

constexpr int kNoEntry = -1;

struct Lines {
    std::string_view text;
    int number = 0;

    std::optional<std::string_view> Next() {
        if (text.empty()) return std::nullopt;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        return line;
    }
};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<int> Number(std::string_view word, int lo, int hi) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

template <class... Parts>
std::string Join(const Parts&... parts) {
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

class Parser {
public:
    explicit Parser(std::string_view text) : lines_{text} {
        entryOf_.fill(kNoEntry);
        for (int c = 0; c < 256; ++c) swap_[c] = char(c);
    }

    std::optional<mdlPaint::IndexedImage> Run(std::string& error) {
        image_.width = image_.height = kSheetEdge;
        image_.pixels.assign(std::size_t(kSheetEdge) * kSheetEdge, 0);
        while (auto line = lines_.Next()) {
            std::vector<std::string_view> words = Words(*line);
            if (words.empty() || words[0][0] == '#') continue;
            bool ok = false;
            if (words[0] == "palette")
                ok = Palette(words);
            else if (words[0] == "alternate")
                ok = Alternate(words);
            else if (words[0] == "cell")
                ok = Cell(words);
            else
                ok = Fail("unknown line '", words[0], "'");
            if (!ok) {
                error = Join("line ", std::to_string(lines_.number), ": ", why_);
                return std::nullopt;
            }
        }
        if (!Finish()) {
            error = why_;
            return std::nullopt;
        }
        return image_;
    }

private:
    template <class... Parts>
    bool Fail(const Parts&... parts) {
        why_ = Join(parts...);
        return false;
    }

    bool Palette(const std::vector<std::string_view>& w) {
        if (w.size() != 6) return Fail("palette INDEX CHAR R G B");
        auto index = Number(w[1], 0, 255);
        auto r = Number(w[3], 0, 255), g = Number(w[4], 0, 255), b = Number(w[5], 0, 255);
        if (!index || !r || !g || !b) return Fail("palette numbers are 0..255");
        if (w[2].size() != 1) return Fail("a palette character is one character");
        const unsigned char c = w[2][0];
        if (entryOf_[c] != kNoEntry) return Fail("character '", w[2], "' used twice");
        if (listed_[*index]) return Fail("palette entry ", std::to_string(*index), " given twice");
        if (*index == 0 && (*r || *g || *b)) return Fail("palette entry 0 must be black");
        entryOf_[c] = *index;
        listed_[*index] = true;
        image_.palette[*index] =
            mdlPaint::Rgb{std::uint8_t(*r), std::uint8_t(*g), std::uint8_t(*b)};
        return true;
    }

    bool Alternate(const std::vector<std::string_view>& w) {
        if (alternateSeen_) return Fail("a second alternate line");
        alternateSeen_ = true;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (w[i].size() != 3 || w[i][1] != '=') return Fail("alternate F=T ...");
            const unsigned char from = w[i][0], to = w[i][2];
            if (entryOf_[from] == kNoEntry || entryOf_[to] == kNoEntry)
                return Fail("alternate: give the palette first");
            if ((entryOf_[from] == 0) != (entryOf_[to] == 0))
                return Fail("alternate: background stays background, ink stays ink");
            swap_[from] = char(to);
        }
        return true;
    }

    bool Cell(const std::vector<std::string_view>& w) {
        if (w.size() < 2) return Fail("cell N");
        auto n = Number(w[1], 0, kDrawnCells - 1);
        if (!n) return Fail("cells are numbered 0..", std::to_string(kDrawnCells - 1));
        if (drawn_[*n]) return Fail("cell ", std::to_string(*n), " drawn twice");
        if (!alternateSeen_) return Fail("the alternate line comes before the cells");
        drawn_[*n] = true;
        for (int y = 0; y < kCellEdge; ++y) {
            auto row = lines_.Next();
            if (!row) return Fail("cell ", std::to_string(*n), " ends early");
            if (row->size() != kCellEdge)
                return Fail("a cell row is ", std::to_string(kCellEdge), " characters");
            for (int x = 0; x < kCellEdge; ++x) {
                const unsigned char c = (*row)[x];
                const int own = entryOf_[c], other = entryOf_[(unsigned char)swap_[c]];
                if (own == kNoEntry)
                    return Fail("'", std::string(1, char(c)), "' is not in the palette");
                Put(*n, x, y, own);
                Put(*n + kDrawnCells, x, y, other);
            }
        }
        return true;
    }

    void Put(int cell, int x, int y, int entry) {
        const int px = cell % kCellsPerRow * kCellEdge + x;
        const int py = cell / kCellsPerRow * kCellEdge + y;
        image_.pixels[std::size_t(py) * kSheetEdge + px] = std::uint8_t(entry);
    }

    bool Finish() {
        if (!listed_[0]) return Fail("palette entry 0 (the background) is missing");
        for (int n = 0; n < kDrawnCells; ++n)
            if (!drawn_[n]) return Fail("cell ", std::to_string(n), " is missing");
        return true;
    }

    Lines lines_;
    mdlPaint::IndexedImage image_;
    std::array<int, 256> entryOf_{};  // palette entry by character
    std::array<bool, 256> listed_{};  // palette entries given
    std::array<char, 256> swap_{};    // the alternate set's character for each character
    std::array<bool, kDrawnCells> drawn_{};
    bool alternateSeen_ = false;
    std::string why_;
};

}  // namespace

std::optional<mdlPaint::IndexedImage> ParseSheetSource(std::string_view text, std::string& error) {
    return Parser(text).Run(error);
}

}  // namespace glyphsheet
