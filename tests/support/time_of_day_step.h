// Sets the time of day under a program the test starts: the environment
// that preloads time_of_day_step.c into it.
#pragma once

#include <string>
#include <vector>

#include "run_program.h"

namespace vorn_test {

// Environment entries ("NAME=value") for the program: its system clock
// moves by `seconds` (back when negative) once the file `trigger` exists.
inline std::vector<std::string> timeOfDayStep(long seconds, const std::string& trigger) {
  return {"LD_PRELOAD=" + testsPath("libtime_of_day_step.so"),
          "VORN_TEST_STEP_SECONDS=" + std::to_string(seconds), "VORN_TEST_STEP_FILE=" + trigger};
}

}  // namespace vorn_test
