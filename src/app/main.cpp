// Entry point of the game.
#include "app/app.h"

int main(int argc, char** argv) {
    return pv::RunApp(argc, argv);
}
