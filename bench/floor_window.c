/* The floor: an empty SDL2 program that opens the game's window and presents one frame. */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* w = SDL_CreateWindow("Seadig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 405,
                                     720, SDL_WINDOW_RESIZABLE);
    if (!w) return 2;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    if (!r) return 2;
    SDL_SetRenderDrawColor(r, 11, 61, 102, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
