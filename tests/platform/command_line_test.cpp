// Splitting a command line into the words of a program started without a
// shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

TEST(CommandLine, SplitsAtBlanksAndKeepsQuotedPartsTogether) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // A blank line gives no words. Quotes join the blanks inside them into one word and are
  // themselves dropped, even mid-word. An empty quoted pair gives an empty word. Shell signs such
  // as > and ; stay plain words.
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"tool -p n out.cab", {"tool", "-p", "n", "out.cab"}},
      {"  tool\t\targ  ", {"tool", "arg"}},
      {"\"/opt/my tools/cab\" \"a b\" c", {"/opt/my tools/cab", "a b", "c"}},
      {"x\"y z\"w", {"xy zw"}},
      {"a \"\" b", {"a", "", "b"}},
      {"echo hi > out; rm -rf x", {"echo", "hi", ">", "out;", "rm", "-rf", "x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vnSplitCommandLine(c.line), c.words) << c.line;
  }
}
