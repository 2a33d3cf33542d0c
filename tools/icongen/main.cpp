// icongen: writes the window icon (.ico) from its text form.
//   icongen assets/kolvane-icon.txt assets/kolvane.ico
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "icon_text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen ICON.txt ICON.ico\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto icon = icongen::IconFromText(text, &error);
    if (!icon) {
        std::fprintf(stderr, "icongen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(icon->data()),
              static_cast<std::streamsize>(icon->size()));
    out.close();  // what is left in the buffer is written here, and may fail (a full disk)
    if (!out) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
