// Writes the table of every data field's range into docs/CONTENT.md, between its two marker lines, from
// the readers' own tables: `make data-ranges`.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "content/data/GameData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: apnea_data_ranges docs/CONTENT.md\n");
        return 2;
    }
    const std::string begin = "<!-- data ranges: begin -->\n", end = "<!-- data ranges: end -->";
    std::string text;
    {
        std::ifstream in(argv[1]);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto from = text.find(begin), to = text.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from) {
        std::fprintf(stderr, "apnea_data_ranges: %s has no '%s' and '%s' lines\n", argv[1], begin.c_str(),
                     end.c_str());
        return 1;
    }
    text.replace(from + begin.size(), to - from - begin.size(), content::rangesTable());
    std::ofstream out(argv[1]);
    out << text;
    return out ? 0 : 1;
}
