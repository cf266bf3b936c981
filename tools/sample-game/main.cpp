// make_sample_game <folder>: writes the sample game into the folder.
#include <cstdio>

#include "sample_game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_game <folder>\n");
        return 2;
    }
    if (!sample_game::WriteSampleGame(argv[1])) {
        std::fprintf(stderr, "make_sample_game: cannot write the sample game into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
