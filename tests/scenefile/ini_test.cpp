/*
 * Tests vnIniLoad, which reads an INI file into an iniparser dictionary. The tests cover how
 * sections and keys are stored: lower-cased, as "section:key", with values stripped of comments,
 * quotes and blanks. They also cover when a syntax error makes the whole load fail, the
 * line-length limit, file lookup in any letter case, and skipping of a byte-order mark. Each load
 * writes the text to a fresh temporary file and captures stderr around the call. It then flattens
 * the dictionary into a sorted map, so a whole result compares in one expectation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "temp_dir.h"
#include "vnini.h"

namespace {

using vorn_test::TempDir;
using Entries = std::map<std::string, std::optional<std::string>>;

struct Loaded {
  std::optional<Entries> entries;  // none when the load failed
  std::string messages;
};

// Walks every slot of the dictionary and skips null keys. A section entry has a null value and
// maps to nullopt, so it stays distinct from a key whose value is the empty string.
Entries entriesOf(const dictionary *dict) {
  Entries entries;
  for (ssize_t i = 0; i < dict->size; ++i) {
    if (!dict->key[i]) continue;
    entries[dict->key[i]] = dict->val[i] ? std::optional<std::string>(dict->val[i]) : std::nullopt;
  }
  return entries;
}

Loaded load(const std::string &text, const std::string &fileName = "t.ini") {
  TempDir dir;
  const std::string path = dir.write(fileName, text);
  // Stderr is captured only around the load, so messages holds only what the loader printed.
  testing::internal::CaptureStderr();
  dictionary *dict = vnIniLoad(path.c_str());
  Loaded result;
  result.messages = testing::internal::GetCapturedStderr();
  if (dict) {
    result.entries = entriesOf(dict);
    // The dictionary is freed as soon as its entries are copied, so Loaded owns no library memory.
    iniparser_freedict(dict);
  }
  return result;
}

const std::nullopt_t none = std::nullopt;

struct Case {
  const char *what;
  std::string text;
  Entries want;
};

// A key before any section is stored under an empty section name, as ":key".
TEST(IniLoad, StoresSectionsAndKeysAsTheGrammarSays) {
  const Case cases[] = {
      {"section and key", "[Part.1]\nTime = 16000\n", {{"part.1", none}, {"part.1:time", "16000"}}},
      {"inner blank kept", "camerarange=0.1 500\n", {{":camerarange", "0.1 500"}}},
      {"trailing comments",
       "a = x ; c\nb = y # c\nc=z;\n",
       {{":a", "x"}, {":b", "y"}, {":c", "z"}}},
      {"quotes protect comment characters",
       "a = \"x;y # z\" ; c\nb = ' q ' \nc = \"open;\n",
       {{":a", "x;y # z"}, {":b", "q"}, {":c", "open;"}}},
      {"empty values",
       "a =\nb = \"\"\nc = ''\nd = ; c\ne=#\nf = \"\" tail\n",
       {{":a", ""}, {":b", ""}, {":c", ""}, {":d", ""}, {":e", ""}, {":f", "\"\" tail"}}},
      {"comments and blank lines",
       "# note\n\n   \t\n[S]\n  # indented\nk=v\n",
       {{"s", none}, {"s:k", "v"}}},
      {"continuation joins without a separator",
       "[S]\nk = ab\\\ncd\nl = x \\  \n  y\n",
       {{"s", none}, {"s:k", "abcd"}, {"s:l", "x   y"}}},
      {"carriage returns", "[S]\r\nk = v\r\n\r\n", {{"s", none}, {"s:k", "v"}}},
      {"last line without newline", "[S]\nk = v", {{"s", none}, {"s:k", "v"}}},
      {"section names stripped and lowered",
       "[ Big Name ]\nKey Name = Value Case\n",
       {{"big name", none}, {"big name:key name", "Value Case"}}},
      {"empty brackets keep the section",
       "[A]\n[]\nk=v\n[ ]\nm=w\n",
       {{"a", none}, {"a:k", "v"}, {"", none}, {":m", "w"}}},
      {"keys differing in case", "[S]\nKey=1\nKEY=2\n", {{"s", none}, {"s:key", "2"}}},
      {"section stored again", "[S]\na=1\n[s]\n", {{"s", none}, {"s:a", "1"}}},
      {"semicolon line is no comment", "; x = y\n[S]\n", {{":; x", "y"}, {"s", none}}},
      {"first bracket ends the name", "[a]b]\nk=v\n", {{"a", none}, {"a:k", "v"}}},
  };
  // Every well-formed case must also load without a single message on stderr.
  for (const Case &c : cases) {
    const Loaded got = load(c.text);
    ASSERT_TRUE(got.entries) << c.what << ": " << got.messages;
    EXPECT_EQ(*got.entries, c.want) << c.what;
    EXPECT_EQ(got.messages, "") << c.what;
  }
}

TEST(IniLoad, SyntaxErrorFailsOnlyWhenNothingIsStoredAfterIt) {
  // The error is on the last line, so nothing is stored after it and the load returns null.
  Loaded got = load("[S]\nk=v\nno equals here\n", "late.ini");
  EXPECT_FALSE(got.entries);
  EXPECT_NE(got.messages.find("late.ini (3):\n-> no equals here\n"), std::string::npos)
      << got.messages;
  EXPECT_EQ(got.messages.rfind("iniparser: syntax error in ", 0), 0u);

  got = load("bad line  \n=value\nk=v\n");
  ASSERT_TRUE(got.entries);
  EXPECT_EQ(*got.entries, (Entries{{":k", "v"}}));
  EXPECT_NE(got.messages.find("(1):\n-> bad line\n"), std::string::npos) << got.messages;
  EXPECT_NE(got.messages.find("(2):\n-> =value\n"), std::string::npos) << got.messages;

  // A comment after the error does not store anything.
  EXPECT_FALSE(load("k=v\n[unclosed\n# c\n").entries);
}

TEST(IniLoad, MessagesCountPhysicalLines) {
  const Loaded got = load("a = 1\\\n2\nbad\\\nline\nk=v\n");
  ASSERT_TRUE(got.entries);
  EXPECT_NE(got.messages.find("(4):\n-> badline\n"), std::string::npos) << got.messages;
}

TEST(IniLoad, LinesMustFitTheBuffer) {
  const std::string fits(1022, 'x');
  // "k=" plus 1020 characters plus the newline is 1023 bytes and still loads.
  EXPECT_TRUE(load("k=" + fits.substr(2) + "\n").entries);
  EXPECT_TRUE(load("k=" + std::string(1021, 'x')).entries);  // 1023 characters, last line

  const Loaded tooLong = load("[S]\nk=" + std::string(1021, 'x') + "\nm=v\n", "long.ini");
  EXPECT_FALSE(tooLong.entries);
  EXPECT_NE(tooLong.messages.find("iniparser: input line too long in "), std::string::npos);
  EXPECT_NE(tooLong.messages.find("long.ini (2)\n"), std::string::npos) << tooLong.messages;

  // Continued lines share the buffer.
  const Loaded joined = load("k=" + std::string(1000, 'x') + "\\\n" + std::string(100, 'y') + "\n");
  EXPECT_FALSE(joined.entries);
  EXPECT_NE(joined.messages.find("(2)\n"), std::string::npos) << joined.messages;
}

TEST(IniLoad, LongSectionAndKeyAreStoredWhole) {
  const std::string section(1000, 's'), key(1000, 'k');
  // The source lines are about 1000 characters each, within the limit, but the stored key
  // "section:key" is 2001 characters and must come back whole.
  const Loaded got = load("[" + section + "]\n" + key + "=v\n");
  ASSERT_TRUE(got.entries);
  EXPECT_EQ(got.entries->at(section + ":" + key), "v");
}

TEST(IniLoad, WhatIsNotARegularFileCannotBeOpened) {
  TempDir dir;
  std::filesystem::create_directories(dir.path("folder.ini"));
  // A missing path and a directory both fail with the same "cannot open" message.
  for (const std::string &name : {std::string("/nonexistent/x.ini"), dir.path("folder.ini")}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(vnIniLoad(name.c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "iniparser: cannot open " + name + "\n");
  }
}

TEST(IniLoad, FileFoundInAnyCaseAndByteOrderMarkSkipped) {
  TempDir dir;
  const std::string text = "[Part.1]\r\nfilename=red.vorn\r\n";
  dir.write("Plain.Demo.ini", text);
  dir.write("bom.demo.ini", "\xEF\xBB\xBF" + text);
  const Entries want = {{"part.1", none}, {"part.1:filename", "red.vorn"}};
  // The names asked for differ in case from the files written, and the lookup still finds them.
  // The CRLF endings and the leading mark must leave the entries unchanged.
  for (const char *name : {"plain.demo.INI", "BOM.demo.ini"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    dictionary *dict = vnIniLoad(dir.path(name).c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(entriesOf(dict), want);
    iniparser_freedict(dict);
  }
  // Only at the start of the file is the mark skipped.
  EXPECT_FALSE(load("[a]\n\xEF\xBB\xBF[b]\n").entries->count("b"));
}

// The dictionary works with the library's own getters: two sections, a quoted value returned
// without its quotes, and a mixed-case key that still finds its entry.
TEST(IniLoad, GettersOfTheLibraryReadTheDictionary) {
  TempDir dir;
  dictionary *dict =
      vnIniLoad(dir.write("g.ini", "[Demo]\nParts = 3\nName = \"My Demo\"\n[Part.1]\n").c_str());
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(iniparser_getnsec(dict), 2);
  EXPECT_STREQ(iniparser_getsecname(dict, 1), "part.1");
  EXPECT_EQ(iniparser_getint(dict, "demo:parts", 0), 3);
  EXPECT_STREQ(iniparser_getstring(dict, "Demo:Name", nullptr), "My Demo");
  iniparser_freedict(dict);
}

}  // namespace
