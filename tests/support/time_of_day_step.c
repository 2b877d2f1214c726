// Preloaded into a program under test to set its time of day while it runs.
//
// Once the file named by VORN_TEST_STEP_FILE exists, the real-time clock
// (gettimeofday, time, clock_gettime of CLOCK_REALTIME and its coarse form)
// reads VORN_TEST_STEP_SECONDS later than it is, or earlier when negative,
// as after `date -s` or an NTP step. The monotonic clocks are left as they
// are. The test creates the file at the moment it chooses.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

typedef int (*ClockGetTime)(clockid_t, struct timespec*);

static ClockGetTime realClockGetTime(void) {
  static _Atomic(ClockGetTime) real = NULL;
  ClockGetTime found = atomic_load(&real);
  if (!found) {
    found = (ClockGetTime)dlsym(RTLD_NEXT, "clock_gettime");
    atomic_store(&real, found);
  }
  return found;
}

// The seconds the time of day is moved by: 0 until the file exists.
static time_t stepSeconds(void) {
  static atomic_int stepped = 0;
  if (!atomic_load(&stepped)) {
    const char* file = getenv("VORN_TEST_STEP_FILE");
    if (!file || access(file, F_OK) != 0) return 0;
    atomic_store(&stepped, 1);
  }
  const char* seconds = getenv("VORN_TEST_STEP_SECONDS");
  return seconds ? (time_t)strtol(seconds, NULL, 10) : 0;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
  const int result = realClockGetTime()(id, ts);
  if (result == 0 && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE))
    ts->tv_sec += stepSeconds();
  return result;
}

int gettimeofday(struct timeval* restrict tv, void* restrict tz) {
  (void)tz;
  struct timespec ts;
  const int result = clock_gettime(CLOCK_REALTIME, &ts);
  if (result == 0) {
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
  }
  return result;
}

time_t time(time_t* out) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  if (out) *out = ts.tv_sec;
  return ts.tv_sec;
}
