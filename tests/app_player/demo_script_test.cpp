// Demo scripts read into vnDemo: parts in order of first appearance, extras,
// post-effect entries and faders with their gaps and limits, base-detected
// integers, camera ranges, palette channels, and malformed scripts.
#include "demo_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "temp_dir.h"

namespace {

using vorn_test::TempDir;

// Parses the script text; the record lives on the heap as in the player.
struct Parsed {
  // Moving this pointer out of parse hands the whole record to the caller without copying the
  // struct.
  std::unique_ptr<vnDemo> demo = std::make_unique<vnDemo>();
  int32_t result = 0;
};

// dir goes out of scope when parse returns, so every assertion below reads the record after the
// script's folder is gone.
Parsed parse(const std::string& script) {
  TempDir dir;
  Parsed parsed;
  // A result of 0 is success; the failure cases further down expect -1.
  parsed.result = vnDemoParseIni(parsed.demo.get(), dir.write("a.demo.ini", script).c_str());
  return parsed;
}

// Traced, the three parts are Part.2 (time 100), apart (300) and part.1 (200), in the order their
// sections first appear. The later [part.2] fills the first slot, so section names match whatever
// their case. [setup2] makes no part: its time=5 appears in none.
TEST(DemoScript, PartsComeInOrderOfFirstAppearanceAndOnlyPartSectionsCount) {
  const Parsed p = parse(
      "[setup]\nmusicdirectory=mus\npalettedirectory=pal\nshadersdirectory=fx\n"
      "[Part.2]\ntime=100\n[setup2]\ntime=5\n[apart]\ntime=300\n[part.1]\ntime=200\n"
      "[part.2]\nfilename=late.vorn\n");
  ASSERT_EQ(p.result, 0);
  EXPECT_STREQ(p.demo->musicDirectory, "mus");
  EXPECT_STREQ(p.demo->paletteDirectory, "pal");
  EXPECT_STREQ(p.demo->shadersDirectory, "fx");
  ASSERT_EQ(p.demo->partCount, 3);
  EXPECT_EQ(p.demo->parts[0].time, 100);
  EXPECT_STREQ(p.demo->parts[0].filename, "late.vorn");  // [part.2] again adds to Part.2
  EXPECT_EQ(p.demo->parts[1].time, 300);
  EXPECT_EQ(p.demo->parts[2].time, 200);
}

TEST(DemoScript, PartKeysAndTheirDefaults) {
  // Numbers are read with their base detected: time=0x10 is hex and gives 16, while
  // flushobjects=010 is octal and gives 8.
  const Parsed p = parse(
      "[part.a]\ntime=0x10\ntimereset=1\nmusic=m.ogg\npalette=p.pal\ndirectory=scenes\\one\n"
      "filename=one.vorn\ncamerarange=0.5 900\nreuseobjects=1\nflushobjects=010\n"
      "[part.b]\ntime=750\n"
      "[part.c]\ncamerarange=1\n");
  ASSERT_EQ(p.result, 0);
  const vnDemoPart& a = p.demo->parts[0];
  EXPECT_EQ(a.time, 16);
  EXPECT_EQ(a.timeReset, 1);
  // a has timereset=1 and expects start 0 although its time is 16. b has no timereset, and its
  // start equals its time, 750.
  EXPECT_EQ(a.start, 0);
  EXPECT_STREQ(a.music, "m.ogg");
  EXPECT_STREQ(a.palette, "p.pal");
  // The backslash in the directory is kept as written.
  EXPECT_STREQ(a.directory, "scenes\\one");
  EXPECT_STREQ(a.filename, "one.vorn");
  EXPECT_FLOAT_EQ(a.cameraNear, 0.5f);
  EXPECT_FLOAT_EQ(a.cameraFar, 900.0f);
  EXPECT_EQ(a.reuseObjects, 1);
  EXPECT_EQ(a.flushObjects, 8);  // octal

  const vnDemoPart& b = p.demo->parts[1];
  EXPECT_EQ(b.start, 750);
  EXPECT_EQ(b.timeReset, 0);
  EXPECT_STREQ(b.filename, "");
  // Without a camerarange line the defaults are 0.01 and 3000. c gives a single number, which sets
  // near to 1 and leaves far at 0 rather than 3000.
  EXPECT_FLOAT_EQ(b.cameraNear, 0.01f);
  EXPECT_FLOAT_EQ(b.cameraFar, 3000.0f);
  EXPECT_EQ(b.paletteChannel, -1);
  EXPECT_EQ(b.paletteValue, -1);
  EXPECT_EQ(b.extraCount + b.shaderCount + b.faderCount, 0);

  const vnDemoPart& c = p.demo->parts[2];
  EXPECT_EQ(c.time, -1);
  EXPECT_EQ(c.start, -1);
  EXPECT_FLOAT_EQ(c.cameraNear, 1.0f);
  EXPECT_FLOAT_EQ(c.cameraFar, 0.0f);
}

// Channels are numbered r=0, g=1, b=2. The first palette line sets both channel and value, and
// later ones are ignored, so g then b gives channel 1, value 5. An unreadable value such as junk
// still picks its channel, with value 0.
TEST(DemoScript, PaletteChannelIsTheFirstGiven) {
  struct Case {
    const char* lines;
    int32_t channel;
    int32_t value;
  };
  const Case cases[] = {
      {"palette.g=5\npalette.b=7\n", 1, 5},
      {"palette.b=0x7\n", 2, 7},
      {"palette.r=3\npalette.g=5\n", 0, 3},
      {"palette.r=junk\n", 0, 0},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(std::string("[part.1]\n") + c.lines);
    ASSERT_EQ(p.result, 0) << c.lines;
    EXPECT_EQ(p.demo->parts[0].paletteChannel, c.channel) << c.lines;
    EXPECT_EQ(p.demo->parts[0].paletteValue, c.value) << c.lines;
  }
}

// In part.1 only extras 3 and 6 have both a directory and a filename. 4 (folder only) and 5 (file
// only) are skipped, as is 20, so the count is 2 and the kept ones close up in index order. An
// extra without a time line gets time 0. In part.2, twenty complete extras are capped at
// kDemoMaxExtras, and slot 14 holds e14, the fifteenth.
TEST(DemoScript, ExtrasSkipGapsAndIncompleteOnesAndStopAtFifteen) {
  std::string script =
      "[part.1]\n"
      "extra.3.directory=d3\nextra.3.filename=f3.vorn\nextra.3.time=0x20\nextra.3.length=40\n"
      "extra.4.directory=only-folder\n"
      "extra.5.filename=only-file.vorn\n"
      "extra.6.directory=d6\nextra.6.filename=f6.vorn\nextra.6.reuseobjects=1\n"
      "extra.6.flushobjects=1\n"
      "extra.20.directory=d20\nextra.20.filename=f20.vorn\n"
      "[part.2]\n";
  for (int n = 0; n < 20; ++n) {
    script += "extra." + std::to_string(n) + ".directory=d\n";
    script += "extra." + std::to_string(n) + ".filename=e" + std::to_string(n) + ".vorn\n";
  }
  const Parsed p = parse(script);
  ASSERT_EQ(p.result, 0);
  const vnDemoPart& one = p.demo->parts[0];
  ASSERT_EQ(one.extraCount, 2);
  EXPECT_STREQ(one.extras[0].directory, "d3");
  EXPECT_STREQ(one.extras[0].filename, "f3.vorn");
  EXPECT_EQ(one.extras[0].time, 32);
  EXPECT_EQ(one.extras[0].length, 40);
  EXPECT_STREQ(one.extras[1].filename, "f6.vorn");
  EXPECT_EQ(one.extras[1].time, 0);
  EXPECT_EQ(one.extras[1].reuseObjects, 0);
  EXPECT_EQ(one.extras[1].flushObjects, 0);

  const vnDemoPart& two = p.demo->parts[1];
  ASSERT_EQ(two.extraCount, kDemoMaxExtras);
  EXPECT_STREQ(two.extras[14].filename, "e14.vorn");
}

// shader.2 has a time but no name, so it is not counted. Of the twenty named shaders in part.2,
// the first kDemoMaxShaders are kept in index order, and slot 9 holds s9. shaderId stays 0 after
// parsing.
TEST(DemoScript, ShaderEntriesNeedANameAndStopAtTen) {
  std::string script = "[part.1]\nshader.1.name=glow.fx\nshader.1.time=5\nshader.1.length=6\n";
  script += "shader.2.time=7\n[part.2]\n";
  for (int n = 0; n < 20; ++n)
    script += "shader." + std::to_string(n) + ".name=s" + std::to_string(n) + "\n";
  const Parsed p = parse(script);
  ASSERT_EQ(p.result, 0);
  ASSERT_EQ(p.demo->parts[0].shaderCount, 1);
  const vnDemoShaderEntry& entry = p.demo->parts[0].shaders[0];
  EXPECT_STREQ(entry.name, "glow.fx");
  EXPECT_EQ(entry.time, 5);
  EXPECT_EQ(entry.length, 6);
  EXPECT_EQ(entry.shaderId, 0);
  ASSERT_EQ(p.demo->parts[1].shaderCount, kDemoMaxShaders);
  EXPECT_STREQ(p.demo->parts[1].shaders[9].name, "s9");
}

// A fader counts only when it has a time other than -1. Here faders 0, 1, 2 and 5 count, while 3
// (time -1) and 4 (no time) do not. fadeOut starts at 1 and is cleared by any fadein value except
// -1, including yes. Length and fadeLength default to 1000, and color to 0. The color may be
// written in hex or decimal, as 0xFFFFFF or 16777215.
TEST(DemoScript, FadersCountByTimeAndFadeInOnlyByFadein) {
  std::string script =
      "[part.1]\n"
      "fader.0.time=100\nfader.0.fadein=0\nfader.0.color=0xFFFFFF\n"
      "fader.1.time=200\nfader.1.fadein=-1\nfader.1.color=16777215\nfader.1.length=5\n"
      "fader.1.fadelength=7\n"
      "fader.2.time=300\nfader.2.fadeout=1\n"
      "fader.3.time=-1\n"
      "fader.4.length=9\n"
      "fader.5.time=0\nfader.5.fadein=yes\n"
      "[part.2]\n";
  for (int n = 0; n < 20; ++n)
    script += "fader." + std::to_string(n) + ".time=" + std::to_string(n) + "\n";
  const Parsed p = parse(script);
  ASSERT_EQ(p.result, 0);
  const vnDemoPart& one = p.demo->parts[0];
  ASSERT_EQ(one.faderCount, 4);
  EXPECT_EQ(one.faders[0].fadeOut, 0);
  EXPECT_EQ(one.faders[0].color, 0xFFFFFF);
  EXPECT_EQ(one.faders[0].length, 1000);
  EXPECT_EQ(one.faders[0].fadeLength, 1000);
  EXPECT_EQ(one.faders[1].fadeOut, 1);
  EXPECT_EQ(one.faders[1].color, 0xFFFFFF);
  EXPECT_EQ(one.faders[1].length, 5);
  EXPECT_EQ(one.faders[1].fadeLength, 7);
  EXPECT_EQ(one.faders[2].fadeOut, 1);  // a fadeout line changes nothing
  EXPECT_EQ(one.faders[2].color, 0);
  EXPECT_EQ(one.faders[3].time, 0);
  EXPECT_EQ(one.faders[3].fadeOut, 0);  // any value but -1 fades in
  EXPECT_EQ(p.demo->parts[1].faderCount, kDemoMaxFaders);
  EXPECT_EQ(p.demo->parts[1].faders[19].time, 19);
}

// Each failure returns -1 and writes its message to stderr, which is captured so the message can
// be searched. A null path fails to load, a script without parts says "No parts!", and a line
// without = fails the parse.
TEST(DemoScript, FailuresAreReported) {
  struct Case {
    const char* script;  // null: no path
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "Fail to load"},
      {"[setup]\nmusicdirectory=m\n", "No parts!"},
      {"[part.1]\nthis line is no key\n", "Fail to parse ini"},
  };
  for (const Case& c : cases) {
    vnDemo demo;
    testing::internal::CaptureStderr();
    int32_t result;
    if (c.script) {
      TempDir dir;
      result = vnDemoParseIni(&demo, dir.write("x.demo.ini", c.script).c_str());
    } else {
      result = vnDemoParseIni(&demo, nullptr);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Stderr is captured and thrown away so the warnings these lines cause do not clutter the test
// output. A 200-character filename and the 200-character names of extra.0 and shader.0 leave those
// fields empty or uncounted. camerarange=zz gives 0 and 0. [setup:musicdirectory] sets no music
// directory. The seventy added part sections are capped at kDemoMaxParts.
TEST(DemoScript, MalformedScriptsNeverCrashOrOverflow) {
  const std::string longText(200, 'x');
  const std::string longSection = "part." + std::string(300, 'p');
  std::string script =
      "[part.1:time]\n[setup:musicdirectory]\n[part.1]\n"
      "filename=" +
      longText +
      "\nmusic=ok.ogg\ncamerarange=zz\n"
      "extra.0.directory=d\nextra.0.filename=" +
      longText +
      "\n"
      "shader.0.name=" +
      longText + "\n[" + longSection + "]\ntime=42\n";
  for (int n = 0; n < 70; ++n) script += "[part.many" + std::to_string(n) + "]\n";
  testing::internal::CaptureStderr();
  const Parsed p = parse(script);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(p.result, 0);
  ASSERT_EQ(p.demo->partCount, kDemoMaxParts);
  EXPECT_STREQ(p.demo->musicDirectory, "");
  const vnDemoPart& one = p.demo->parts[0];
  EXPECT_EQ(one.time, -1);  // the section [part.1:time] is no value
  EXPECT_STREQ(one.filename, "");
  EXPECT_STREQ(one.music, "ok.ogg");
  EXPECT_FLOAT_EQ(one.cameraNear, 0.0f);
  EXPECT_FLOAT_EQ(one.cameraFar, 0.0f);
  EXPECT_EQ(one.extraCount, 0);
  EXPECT_EQ(one.shaderCount, 0);
  EXPECT_EQ(p.demo->parts[1].time, 42);  // a long section name reads every key
}

}  // namespace
