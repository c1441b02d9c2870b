// Writes every game's seeded puzzles into FOLDER/<game>.txt, the texts the same-seed test
// compares with:  seed_texts tests/seeds/expected
#include <fstream>
#include <iostream>
#include <string>

#include "SeedTexts.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: seed_texts FOLDER\n";
        return 2;
    }
    for (const std::string_view game : tesmira::SeededGames()) {
        const std::string path = std::string(argv[1]) + "/" + std::string(game) + ".txt";
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << tesmira::SeedTexts(game);
        if (!file.flush()) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
