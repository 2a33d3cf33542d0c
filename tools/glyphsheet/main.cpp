// glyphsheet: turns the glyph sheet's source text into the bitmap the program carries,
// and into an enlarged PNG to look at.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "glyphs/glyph_sheet.h"
#include "glyphs/name_render.h"
#include "png_file.h"
#include "sheet_source.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: glyphsheet [--bmp OUT.bmp] [--png OUT.png [--scale N]] SOURCE.txt\n"
    "\n"
    "Reads the glyph sheet's source text and writes it as an RLE8 bitmap (--bmp) and as a\n"
    "PNG enlarged N times, 1..32, default 4 (--png). Exit status: 0 written, 1 failed, 2 usage.\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "glyphsheet: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

int Failed(const std::string& problem) {
    std::fprintf(stderr, "glyphsheet: %s\n", problem.c_str());
    return kExitFailed;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string bmpPath, pngPath, sourcePath;
    int scale = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        } else if (a == "--bmp" && hasValue) {
            bmpPath = argv[++i];
        } else if (a == "--png" && hasValue) {
            pngPath = argv[++i];
        } else if (a == "--scale" && hasValue) {
            const std::string n = argv[++i];
            if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != n.npos ||
                std::stoi(n) < 1 || std::stoi(n) > 32)
                return Usage("--scale takes a whole number 1..32");
            scale = std::stoi(n);
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option or missing value '" + a + "'");
        } else if (sourcePath.empty()) {
            sourcePath = a;
        } else {
            return Usage("give one source file");
        }
    }
    if (sourcePath.empty()) return Usage("give the source file");
    if (bmpPath.empty() && pngPath.empty()) return Usage("give --bmp or --png");

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) return Failed("cannot read '" + sourcePath + "'");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<mdlPaint::IndexedImage> sheet = glyphsheet::ParseSheetSource(text.str(), error);
    if (!sheet) return Failed(sourcePath + ": " + error);

    if (!bmpPath.empty() && !WriteBytes(bmpPath, mdlPaint::EncodeBmpRle8(*sheet)))
        return Failed("cannot write '" + bmpPath + "'");
    if (!pngPath.empty()) {
        std::optional<mdlPaint::RgbImage> big = mdlPaint::Enlarge(mdlPaint::ToRgb(*sheet), scale);
        if (!big || !pngfile::WritePng(pngPath, *big, error))
            return Failed("cannot write '" + pngPath + "': " + error);
    }
    return kExitOk;
}
