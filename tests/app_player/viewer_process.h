// The player program started with an argument list in a folder, as its own
// process, for tests that watch its window while it runs.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace vorn_test {

class ViewerProcess : public ChildProcess {
 public:
  // Entries of the environment ("NAME=value") are set for the program.
  ViewerProcess(const std::string& folder, const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv = {binPath("vorn")};
    argv.insert(argv.end(), args.begin(), args.end());
    launch({folder, argv, environment, folder + "/viewer.err", true});
  }
};

}  // namespace vorn_test
