/* svgcheck: loads SVG pictures the way the engine does (SDL2_image, which
 * rasterizes with nanosvg) and reports every picture that fails to load or
 * comes out fully transparent. With --dump DIR it also writes each result as
 * a PNG under DIR (same relative path, .png), so check_assets.py can compare
 * nanosvg's picture with a reference renderer and catch shapes that nanosvg
 * silently drops.
 *
 * Depends on SDL2 and SDL2_image (Debian: libsdl2-dev, libsdl2-image-dev).
 * Build: gcc $(sdl2-config --cflags) svgcheck.c -lSDL2_image $(sdl2-config --libs) -o svgcheck
 * Usage: svgcheck [--dump DIR] FILE.svg...
 * Output: one line per file, "ok FILE WIDTHxHEIGHT COVERAGE%" or
 *         "FAIL FILE: reason"; exit status 1 when any file failed. */

#include <SDL.h>
#include <SDL_image.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

/* mkdir -p for the directory part of `path`. */
static int make_parent_dirs(const char *path)
{
    char buf[4096];
    if (strlen(path) >= sizeof buf) return -1;
    strcpy(buf, path);
    for (char *p = buf + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        if (mkdir(buf, 0777) != 0 && errno != EEXIST) return -1;
        *p = '/';
    }
    return 0;
}

/* Returns 0 when the picture is fine, 1 when it failed. */
static int check_one(const char *file, const char *dump_dir)
{
    SDL_Surface *loaded = IMG_Load(file);
    if (!loaded) {
        printf("FAIL %s: cannot load: %s\n", file, IMG_GetError());
        return 1;
    }
    SDL_Surface *rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        printf("FAIL %s: cannot convert to RGBA: %s\n", file, SDL_GetError());
        return 1;
    }
    long covered = 0;
    const long total = (long)rgba->w * rgba->h;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8 *row = (const Uint8 *)rgba->pixels + (size_t)y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 0) ++covered;
    }
    SDL_UnlockSurface(rgba);

    int failed = 0;
    if (total == 0) {
        printf("FAIL %s: picture has no pixels (width or height is 0)\n", file);
        failed = 1;
    } else if (covered == 0) {
        printf("FAIL %s: fully transparent (%dx%d)\n", file, rgba->w, rgba->h);
        failed = 1;
    } else {
        printf("ok %s %dx%d %.1f%%\n", file, rgba->w, rgba->h, 100.0 * covered / total);
    }

    if (dump_dir && !failed) {
        char out[4096];
        int n = snprintf(out, sizeof out, "%s/%s", dump_dir, file);
        if (n < 5 || (size_t)n >= sizeof out) {
            printf("FAIL %s: dump path too long\n", file);
            failed = 1;
        } else {
            char *dot = strrchr(out, '.');
            if (dot && strchr(dot, '/') == NULL) strcpy(dot, ".png");
            else strcat(out, ".png");
            if (make_parent_dirs(out) != 0 || IMG_SavePNG(rgba, out) != 0) {
                printf("FAIL %s: cannot write %s: %s\n", file, out, IMG_GetError());
                failed = 1;
            }
        }
    }
    SDL_FreeSurface(rgba);
    return failed;
}

int main(int argc, char **argv)
{
    const char *dump_dir = NULL;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "--dump") == 0) {
        dump_dir = argv[2];
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: %s [--dump DIR] FILE.svg...\n", argv[0]);
        return 2;
    }
    /* Video is not needed: IMG_Load only decodes into a surface. */
    if (IMG_Init(0) < 0) {
        fprintf(stderr, "svgcheck: IMG_Init failed: %s\n", IMG_GetError());
        return 2;
    }
    int failures = 0;
    for (int i = first; i < argc; ++i) failures += check_one(argv[i], dump_dir);
    printf("%d checked, %d failed\n", argc - first, failures);
    IMG_Quit();
    return failures ? 1 : 0;
}
