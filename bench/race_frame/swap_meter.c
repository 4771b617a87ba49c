// A preloaded meter for any program that shows its frames through SDL_GL_SwapWindow,
// glXSwapBuffers or eglSwapBuffers: counts the swaps of its main loop and, once per window of time, writes one line with the frames, the
// frame rate and the processor time per frame of the whole process (all threads) and of the
// thread that swaps, with the resident memory and the draw calls a frame. It measures two games
// the same way without touching either.
//
//   SWAP_METER_OUT     file the lines are appended to (required; without it nothing is written)
//   SWAP_METER_SKIP    seconds after the first swap before the first window (default 5)
//   SWAP_METER_WINDOW  seconds a window lasts (default 5)
//   SWAP_METER_FRAMES  when set, a window lasts that many frames instead
//   SWAP_METER_STARTED when set, a file made when the first window starts
//   SWAP_METER_FIRST   when set, a file given the seconds from the program's start (when the
//                      meter is loaded) to its first swap: its launch to the first frame
//
// Line: "frames F seconds S fps R cpu_ms_per_frame C main_ms_per_frame M rss_mib K
// draws_per_frame D frame_ms_median T frame_ms_p95 P", T and P the median and the 95th
// percentile of the window's frame times (swap to swap), so that a capped run and an uncapped
// one compare: a cap lifts the median to its period but leaves the slow frames as they are. Draws are counted where the program calls GL's draw entry points through
// the dynamic linker (a program that looks them up by address counts none).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*SwapFn)(void*);

static double Seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double ResidentMiB(void) {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmRSS:", 6) == 0) {
      kib = atof(line + 6);
      break;
    }
  }
  fclose(f);
  return kib / 1024.0;
}

static double EnvSeconds(const char* name, double fallback) {
  const char* v = getenv(name);
  return v && *v ? atof(v) : fallback;
}

// The frame times of a window, swap to swap; a window longer than this keeps its first ones.
#define MAX_FRAMES 8192

struct Window {
  int started;
  double first;
  double wall, cpu, main;
  double last;  // the previous swap
  long frames;
  long draws;
  double times[MAX_FRAMES];
};
static struct Window w;
static long draws;  // every draw call since the start
static double loaded;  // when the meter was loaded, before the program's own start-up

__attribute__((constructor)) static void Loaded(void) {
  loaded = Seconds(CLOCK_MONOTONIC);
}

// The draw entry points of OpenGL ES 3.0: each call counts one draw, then goes on to GL.
#define COUNTED_DRAW(name, params, args)               \
  void name params {                                  \
    typedef void(*Fn) params;                         \
    static Fn real;                                   \
    if (!real) real = (Fn)dlsym(RTLD_NEXT, #name);    \
    ++draws;                                          \
    if (real) real args;                              \
  }
COUNTED_DRAW(glDrawArrays, (unsigned mode, int first, int count), (mode, first, count))
COUNTED_DRAW(glDrawElements, (unsigned mode, int count, unsigned type, const void* indices),
             (mode, count, type, indices))
COUNTED_DRAW(glDrawArraysInstanced, (unsigned mode, int first, int count, int instances),
             (mode, first, count, instances))
COUNTED_DRAW(glDrawElementsInstanced,
             (unsigned mode, int count, unsigned type, const void* indices, int instances),
             (mode, count, type, indices, instances))
COUNTED_DRAW(glDrawRangeElements,
             (unsigned mode, unsigned start, unsigned end, int count, unsigned type,
              const void* indices),
             (mode, start, end, count, type, indices))

static int Ascending(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

// The value below which FRACTION of the first N sorted times lie (nearest rank).
static double Percentile(const double* sorted, long n, double fraction) {
  if (n <= 0) return 0;
  long rank = (long)(fraction * (double)n + 0.999999);
  if (rank < 1) rank = 1;
  if (rank > n) rank = n;
  return sorted[rank - 1];
}

static void Count(void);
static __thread int inside;  // a swap that calls another of the three counts once

void SDL_GL_SwapWindow(void* window) {
  static SwapFn real;
  if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  ++inside;
  if (real) real(window);
  if (--inside == 0) Count();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  typedef void (*Fn)(void*, unsigned long);
  static Fn real;
  if (!real) real = (Fn)dlsym(RTLD_NEXT, "glXSwapBuffers");
  ++inside;
  if (real) real(display, drawable);
  if (--inside == 0) Count();
}

unsigned eglSwapBuffers(void* display, void* surface) {
  typedef unsigned (*Fn)(void*, void*);
  static Fn real;
  if (!real) real = (Fn)dlsym(RTLD_NEXT, "eglSwapBuffers");
  ++inside;
  unsigned ok = real ? real(display, surface) : 0;
  if (--inside == 0) Count();
  return ok;
}

static void Count(void) {
  const char* out = getenv("SWAP_METER_OUT");
  if (!out) return;
  double now = Seconds(CLOCK_MONOTONIC);
  if (w.first == 0) {
    w.first = now;
    const char* first = getenv("SWAP_METER_FIRST");
    FILE* f = first && *first ? fopen(first, "w") : NULL;
    if (f) {
      fprintf(f, "%.3f\n", now - loaded);
      fclose(f);
    }
  }
  if (!w.started) {
    if (now - w.first < EnvSeconds("SWAP_METER_SKIP", 5)) return;
    w.started = 1;
    w.wall = now;
    w.cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    w.main = Seconds(CLOCK_THREAD_CPUTIME_ID);
    w.last = now;
    w.frames = 0;
    w.draws = draws;
    const char* started = getenv("SWAP_METER_STARTED");
    if (started && *started) {
      FILE* f = fopen(started, "w");
      if (f) fclose(f);
    }
    return;
  }
  if (w.frames < MAX_FRAMES) w.times[w.frames] = now - w.last;
  w.last = now;
  ++w.frames;
  double span = now - w.wall;
  const char* frames = getenv("SWAP_METER_FRAMES");
  if (frames && *frames ? w.frames < atol(frames) : span < EnvSeconds("SWAP_METER_WINDOW", 5))
    return;
  double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID), main = Seconds(CLOCK_THREAD_CPUTIME_ID);
  long kept = w.frames < MAX_FRAMES ? w.frames : MAX_FRAMES;
  qsort(w.times, (size_t)kept, sizeof w.times[0], Ascending);
  FILE* f = fopen(out, "a");
  if (f) {
    fprintf(f, "frames %ld seconds %.3f fps %.1f cpu_ms_per_frame %.1f main_ms_per_frame %.1f "
               "rss_mib %.0f draws_per_frame %.1f frame_ms_median %.1f frame_ms_p95 %.1f\n",
            w.frames, span, (double)w.frames / span, (cpu - w.cpu) * 1000.0 / (double)w.frames,
            (main - w.main) * 1000.0 / (double)w.frames, ResidentMiB(),
            (double)(draws - w.draws) / (double)w.frames, Percentile(w.times, kept, 0.5) * 1000.0,
            Percentile(w.times, kept, 0.95) * 1000.0);
    fclose(f);
  }
  w.wall = now;
  w.cpu = cpu;
  w.main = main;
  w.frames = 0;
  w.draws = draws;
}
