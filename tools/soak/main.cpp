// burrow_soak: the game played at random for hours of game time; exit code 1 on any fault.
#include <iostream>

#include "Soak.hpp"

int main(int argc, char** argv) {
    soak::Options o;
    try {
        o = soak::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const soak::UsageError& e) {
        std::cerr << "burrow_soak: " << e.what() << '\n' << soak::usage();
        return 2;
    }
    if (o.help) {
        std::cout << soak::usage();
        return 0;
    }
    const soak::Report r = soak::run(o, std::cout);
    soak::printSummary(r, std::cout);
    return r.ok() ? 0 : 1;
}
