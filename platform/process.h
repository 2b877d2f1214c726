// The process and others: its standard streams, and running another program
// without a shell.
#pragma once

#include <string>
#include <vector>

// The words of a command line: separated by spaces and tabs; a part in
// double quotes belongs to one word, spaces included, and the quotes are
// dropped. No other character has a meaning: nothing is expanded,
// redirected or chained.
// Opens /dev/null on each standard stream (0, 1, 2) that was closed when the
// program started, so that no file, socket or display connection opened
// later takes its number and receives what the program prints. Called first
// thing in main; a stream that cannot be opened stays closed.
void vnOpenClosedStandardStreams();

std::vector<std::string> vnSplitCommandLine(const char* commandLine);

// Starts the program named by the first word (searched in PATH when it holds
// no '/') with the other words as its arguments, and waits for it to end.
// Returns 0 when it ran, whatever its exit status, else the system's error
// number for why it could not be started.
int vnRunAndWait(const char* commandLine);
