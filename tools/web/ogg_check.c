// Decodes every sound under sounds/ with the browser build's SDL_mixer, both ways the game
// plays them: whole (Mix_LoadWAV, effects) and streamed (Mix_LoadMUS, music). Prints one line
// per file and "ogg check: N failed" last; the exit status is the number of failures.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dirent.h>
#include <stdio.h>

static int check(const char* path, int bytesPerSecond) {
  Mix_Chunk* chunk = Mix_LoadWAV(path);
  const char* chunkError = chunk ? "ok" : Mix_GetError();
  printf("%s: decoded whole %s (%.2f s)", path, chunkError,
         chunk ? (double)chunk->alen / bytesPerSecond : 0.0);
  Mix_Music* music = Mix_LoadMUS(path);
  printf(", streamed %s (%.2f s)\n", music ? "ok" : Mix_GetError(),
         music ? Mix_MusicDuration(music) : 0.0);
  int failed = !chunk || !music;
  if (chunk) Mix_FreeChunk(chunk);
  if (music) Mix_FreeMusic(music);
  return failed;
}

int main(void) {
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    printf("ogg check: no audio: %s\n", SDL_GetError());
    return 1;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    printf("ogg check: no Ogg Vorbis decoder: %s\n", Mix_GetError());
    return 1;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    printf("ogg check: cannot open audio: %s\n", Mix_GetError());
    return 1;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  int bytesPerSecond = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  int failed = 0;
  DIR* dir = opendir("sounds");
  for (struct dirent* entry; dir && (entry = readdir(dir));) {
    if (entry->d_name[0] == '.') continue;
    char path[300];
    snprintf(path, sizeof path, "sounds/%s", entry->d_name);
    failed += check(path, bytesPerSecond);
  }
  if (dir) closedir(dir);
  printf("ogg check: %d failed\n", failed);
  return failed;
}
