// Rasterises the game's SVG icon to a square PNG of a given size, for the desktop's icon theme.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

// Loads an SVG at the requested pixel size, checks the result and saves it as a PNG. The exit
// status is 2 for bad arguments, 1 when reading, rendering or writing fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT.png SIZE\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that does not start with a number, so the range check below also
    // rejects a word.
    int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "render_icon: bad size '%s'\n", argv[3]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    // A drawing that is not square can come back with one side shorter than asked, so the size is
    // checked as well as the pointer.
    if (!icon || icon->w != size || icon->h != size) {
        std::fprintf(stderr, "render_icon: %s did not render at %dx%d: %s\n", argv[1], size, size,
                     SDL_GetError());
        return 1;
    }
    int status = IMG_SavePNG(icon, argv[2]) == 0 ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[2], SDL_GetError());
    SDL_FreeSurface(icon);
    return status;
}
