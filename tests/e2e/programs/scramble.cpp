// Prints the stored form of a password given in UTF-8, made by the saver's
// own scrambler from its cp1252 text: what control.ini must hold for it.
#include <cstdio>
#include <string>

#include "platform/text/cp1252.h"
#include "settings/scrambler.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scramble PASSWORD\n");
        return 2;
    }
    std::string text = platform::AnsiFromUtf8(argv[1]);
    ScramblePassword(text.data());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
