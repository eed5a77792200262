/* The battery floor: a plain SDL2 program that opens the game's window and clears and presents
 * it at 60 Hz, sleeping between frames as the game does, until it is closed or killed. */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    /* The same window as the game's: portrait, as tall as most of the desktop allows. */
    int ww = 405, wh = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        int fitH = usable.h * 9 / 10, fitW = fitH * 9 / 16;
        if (fitW > usable.w * 9 / 10) {
            fitW = usable.w * 9 / 10;
            fitH = fitW * 16 / 9;
        }
        if (fitH > 0 && fitW > 0) {
            ww = fitW;
            wh = fitH;
        }
    }
    SDL_Window* w = SDL_CreateWindow("Seadig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww,
                                     wh, SDL_WINDOW_RESIZABLE);
    if (!w) return 2;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    if (!r) return 2;
    const double freq = (double)SDL_GetPerformanceFrequency(), target = 1.0 / 60.0;
    int running = 1;
    while (running) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = 0;
        SDL_SetRenderDrawColor(r, 11, 61, 102, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        double spent = (double)(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < target - 0.001) SDL_Delay((Uint32)((target - spent) * 1000.0));
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
