// Puts the players' manual together at build time: the common beginning, one section per game in
// launcher order taken from that game's own fragment, and the common end. The table of contents
// gets one entry per game. Each game's author thus edits only the fragment of that game.
//
// Beside it, in <pages folder>, every game gets a small page of its own, <game>.htm, that sends
// the browser on to the game's section. "Ayuda" opens that page: many openers drop the "#section"
// of a file's address, but none drops the file, and the page carries the section itself.
//
//   assemble_help <head.htm> <tail.htm> <assets folder> <output> <pages folder>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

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

// The page that sends the browser to the game's section of the manual one folder up. The script
// leaves no step behind in the browser's history; the refresh serves where scripts are off, and
// the link where neither works.
std::string SectionPage(const tesmira::GameFrame& game) {
    std::string page = R"(<!DOCTYPE html>
<html lang="es">
<head>
<meta charset="utf-8">
<title>@NAME@ - Instrucciones</title>
<meta http-equiv="refresh" content="0; url=@TARGET@">
<script>location.replace("@TARGET@");</script>
</head>
<body>
<p><a href="@TARGET@">Instrucciones de @NAME@</a></p>
</body>
</html>
)";
    const std::pair<std::string, std::string> fills[] = {
        {"@NAME@", std::string(game.name)},
        {"@TARGET@", "../Instrucciones.htm#" + std::string(game.folder)}};
    for (const auto& [placeholder, value] : fills)
        for (std::size_t at = page.find(placeholder); at != std::string::npos;
             at = page.find(placeholder, at + value.size()))
            page.replace(at, placeholder.size(), value);
    return page;
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::cerr << "usage: assemble_help <head.htm> <tail.htm> <assets folder> <output> "
                     "<pages folder>\n";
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
        const std::string page = std::string(argv[5]) + "/" + folder + ".htm";
        if (!WriteWhole(page, SectionPage(game))) {
            std::cerr << "assemble_help: cannot write " << page << "\n";
            return 1;
        }
    }
    head.replace(at, marker.size(), contents);
    return WriteWhole(argv[4], head + sections + tail) ? 0 : 1;
}
