// The comparison for the benchmark: the same kind of scene (a hundred stars
// flying out of the centre, a logo-sized sprite drifting, a banner) redrawn
// in full every 50 ms through an SDL renderer, the way a straightforward port
// would do it. Runs for the number of seconds given (default 10).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/first_present.h"

namespace {

// x and y are offsets from the screen's centre before perspective, z the depth that divides them.
struct Star {
    int x, y, z;
};

// A linear congruential step, wrapping at 32 bits, of which 15 of the upper bits are returned, 0
// to 32767. Seed 1 becomes 2745024 and gives 41.
uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFF;
}

// Bit 4 of x ^ y makes a checkerboard of 16-pixel squares. Halving the packed tint works per
// channel as long as no channel's low bit is set to spill into the next: 0x3060C0 becomes
// 0x183060.
SDL_Texture* Sprite(SDL_Renderer* renderer, int w, int h, uint32_t tint) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = ((x ^ y) & 16) ? tint : tint / 2;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "naive_renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode;
    SDL_GetDesktopDisplayMode(0, &mode);
    SDL_Window* window = SDL_CreateWindow("naive", 0, 0, mode.w, mode.h,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!window || !renderer) {
        std::fprintf(stderr, "naive_renderer: %s\n", SDL_GetError());
        return 1;
    }
    const int w = mode.w, h = mode.h;
    SDL_Texture* logo = Sprite(renderer, 240, 180, 0x3060C0);
    SDL_Texture* banner = Sprite(renderer, 600, 60, 0xC0C0C0);
    uint32_t seed = 1;
    std::vector<Star> stars(100);
    // The remainder is unsigned, so it is cast to int before half the screen is taken off;
    // otherwise negative offsets would wrap.
    for (Star& s : stars)
        s = {static_cast<int>(NextRandom(seed) % w) - w / 2,
             static_cast<int>(NextRandom(seed) % h) - h / 2, 1000};
    int logoX = 100, logoY = 100, dx = 3, dy = 2, bannerY = h;
    bool first = true;
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds) * 1000;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        for (Star& s : stars) {
            s.z -= 20;
            // Restarting at 20 keeps the divisor below between 40 and 1000, never zero. A star
            // with x = 400 is drawn 40 pixels right of the centre at depth 980 and 1000 at depth
            // 40.
            if (s.z <= 20)
                s = {static_cast<int>(NextRandom(seed) % w) - w / 2,
                     static_cast<int>(NextRandom(seed) % h) - h / 2, 1000};
            const SDL_Rect r{w / 2 + s.x * 100 / s.z, h / 2 + s.y * 100 / s.z, 2, 2};
            SDL_RenderFillRect(renderer, &r);
        }
        logoX += dx;
        logoY += dy;
        // The turn comes after the edge is passed, so one frame is drawn beyond it: with w = 1920
        // the logo reaches 1681, past 1680, and is at 1678 in the next frame.
        if (logoX < 0 || logoX > w - 240) dx = -dx;
        if (logoY < 0 || logoY > h - 180) dy = -dy;
        const SDL_Rect logoRect{logoX, logoY, 240, 180};
        SDL_RenderCopy(renderer, logo, nullptr, &logoRect);
        // Climbs 2 pixels a frame to h - 202, then starts again at the bottom edge.
        bannerY = bannerY < h - 200 ? h : bannerY - 2;
        const SDL_Rect bannerRect{(w - 600) / 2, bannerY, 600, 60};
        SDL_RenderCopy(renderer, banner, nullptr, &bannerRect);
        SDL_RenderPresent(renderer);
        if (first) {
            first = false;
            ReportFirstPresent(start);
        }
        // The pause follows the drawing, so a frame's period is at least 50 ms plus the time its
        // drawing took.
        SDL_Delay(50);
    }
    SDL_Quit();
    return 0;
}
