// Puts the players' manual together at build time: the common beginning, one section per game in
// launcher order taken from that game's own fragment, and the common end. The table of contents
// gets one entry per game. Each game's author thus edits only the fragment of that game.
//
//   assemble_help <head.htm> <tail.htm> <assets folder> <output>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "GameTable.h"

namespace {

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::cerr << "usage: assemble_help <head.htm> <tail.htm> <assets folder> <output>\n";
        return 2;
    }
    std::string head;
    std::string tail;
    if (!ReadWhole(argv[1], head) || !ReadWhole(argv[2], tail)) {
        std::cerr << "assemble_help: cannot read the common parts\n";
        return 1;
    }
    const std::string marker = "<!-- one entry per game -->\n";
    const std::size_t at = head.find(marker);
    if (at == std::string::npos) {
        std::cerr << "assemble_help: " << argv[1] << " has no '" << marker.substr(0, 26) << "'\n";
        return 1;
    }

    std::string contents;
    std::string sections;
    for (const tesmira::GameFrame& game : tesmira::kGames) {
        const std::string folder(game.folder);
        std::string fragment;
        const std::string path = std::string(argv[3]) + "/" + folder + "/help.htm";
        if (!ReadWhole(path, fragment)) {
            std::cerr << "assemble_help: cannot read " << path << "\n";
            return 1;
        }
        contents += "  <li><a href=\"#" + folder + "\">" + std::string(game.name) + "</a></li>\n";
        sections += fragment + "\n";
    }
    head.replace(at, marker.size(), contents);

    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out << head << sections << tail;
    return out ? 0 : 1;
}
