// Entry point of the game.
#include <csignal>

#include "app/app.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write past the file-size limit must fail as a write (the profile keeps the change and tells the
    // player), not end the game with a signal.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return pv::RunApp(argc, argv);
}
