/*
 * Runs a command line through vnRunAndWait: a nonzero result shows an error box and returns -1,
 * otherwise 0.
 */
#include "helpers.h"
#include "process.h"

irr::s32 vnRunProcess(const char* commandLine) {
  const int error = vnRunAndWait(commandLine);
  if (error != 0) {
    vnErrorBox("CreateProcess failed (%d)\n", error);
    return -1;
  }
  return 0;
}
