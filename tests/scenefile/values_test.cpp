/*
 * Tests the value readers, which take a stream and a chunk's data offset and decode its content:
 * names, file names, channel types, the six property kinds and channel samples stored as VRUN and
 * VDAT runs. The first two tests build files with VornWriter and walk them with WalkedFile to find
 * each chunk's data offset by id, then compare the decoded values. The last test points the
 * readers at hand-made damaged chunks and at offsets outside the data. There it expects empty
 * strings and zeros rather than bytes from past the chunk.
 */
#include <gtest/gtest.h>

#include <string>

#include "chunk_values.h"
#include "vorn_writer.h"
#include "walk_helpers.h"

namespace {

using vorn_test::Run;
using vorn_test::VornWriter;
using vorn_test::WalkedFile;

TEST(ValueReaders, ReadPropertiesOfAllSixTypes) {
  VornWriter w;
  w.open("OBJE").name("ball:Layer1").fnam("objects/ball.lwo").open("PRPS");
  w.propInt("numPoints", -8).propFloat("f", 0.5f).propString("Image", "normal.jpg");
  w.propVec3("BaseColor", 0.25f, 0.5f, 0.75f)
      .propInt2("resolution", 640, 480)
      .propFloat2("fovAngles", 1.5f, 2.5f);
  w.close().close();
  w.open("CGRP").open("CHAN").type(3).close().close();
  WalkedFile file(w.bytes());
  ASSERT_EQ(file.result, 0) << file.err;
  vnStream *s = file.stream;

  EXPECT_STREQ(dumpvorn_ext_name_get_string(s, file.offsetOf("NAME")), "ball:Layer1");
  EXPECT_STREQ(dumpvorn_ext_fnam_get_string(s, file.offsetOf("FNAM")), "objects/ball.lwo");
  EXPECT_EQ(dumpvorn_ext_type_get_value(s, file.offsetOf("TYPE")), 3u);

  struct Prop {
    uint32_t type;
    const char *name;
    int32_t valueAt;  // from the PROP's data offset
  };
  // A value starts after the 4-byte type and the NUL-terminated name padded to an even length:
  // "resolution" is 10 characters plus NUL = 11, padded to 12, so 4 + 12.
  const Prop props[] = {{1, "numPoints", 4 + 10},  {2, "f", 4 + 2},
                        {3, "Image", 4 + 6},       {4, "BaseColor", 4 + 10},
                        {5, "resolution", 4 + 12}, {6, "fovAngles", 4 + 10}};
  for (size_t i = 0; i < 6; ++i) {
    const int32_t at = file.offsetOf("PROP", i);
    EXPECT_EQ(dumpvorn_ext_prop_get_type(s, at), props[i].type);
    EXPECT_STREQ(dumpvorn_ext_prop_get_name(s, at), props[i].name);
    EXPECT_EQ(dumpvorn_ext_prop_value_offset(s, at), at + props[i].valueAt) << props[i].name;
  }
  EXPECT_EQ(dumpvorn_ext_prop_get_int(s, file.offsetOf("PROP", 0)), -8);
  EXPECT_EQ(dumpvorn_ext_prop_get_float(s, file.offsetOf("PROP", 1)), 0.5f);
  EXPECT_STREQ(dumpvorn_ext_prop_get_string(s, file.offsetOf("PROP", 2)), "normal.jpg");
  for (int i = 0; i < 3; ++i) {
    // The three BaseColor components are 0.25, 0.5 and 0.75, that is 0.25 times i + 1.
    EXPECT_EQ(dumpvorn_ext_prop_get_float_at(s, file.offsetOf("PROP", 3), i), 0.25f * (i + 1));
  }
  // get_word takes the index of one integer within the two-integer value.
  EXPECT_EQ(dumpvorn_ext_prop_get_word(s, file.offsetOf("PROP", 4), 0), 640u);
  EXPECT_EQ(dumpvorn_ext_prop_get_word(s, file.offsetOf("PROP", 4), 1), 480u);
  EXPECT_EQ(dumpvorn_ext_prop_get_float_at(s, file.offsetOf("PROP", 5), 1), 2.5f);
}

TEST(ValueReaders, SampleChannelsRunByRun) {
  int32_t vals = 0, unknown = 0;
  VornWriter w;
  // The samples come from the runs in order: three of 1.5, none from the zero-length hold of 9.0,
  // then the listed 7 and 8; chan stores the VALS data offset in vals.
  w.open("CGRP").chan("x", 2, {Run::hold(3, 1.5f), Run::hold(0, 9.0f), Run::list({7, 8})}, &vals);
  w.open("CHAN").open("VALS");
  // The VALS data offset of a second channel written by hand, with an unknown XRUN chunk between
  // two one-sample runs.
  unknown = w.offset();
  w.vrun(1, 5).chunk("XRUN", std::string("\0\0\0\2", 4)).vrun(1, 6).close().close().close();
  WalkedFile file(w.bytes());
  ASSERT_EQ(file.result, 0) << file.err;
  ASSERT_EQ(file.offsetOf("VALS"), vals);
  EXPECT_EQ(dumpvorn_ext_vrun_get_count(file.stream, file.offsetOf("VRUN")), 3u);
  EXPECT_EQ(dumpvorn_ext_vrun_get_value(file.stream, file.offsetOf("VRUN")), 1.5f);
  EXPECT_EQ(dumpvorn_ext_vdat_get_count(file.stream, file.offsetOf("VDAT")), 2u);
  EXPECT_EQ(dumpvorn_ext_vdat_get_value(file.stream, file.offsetOf("VDAT"), 1), 8.0f);

  // Samples past the last run read 0, and 9.0 never appears because its run holds zero samples.
  const float want[] = {1.5f, 1.5f, 1.5f, 7.0f, 8.0f, 0.0f, 0.0f};
  for (int32_t sample = 0; sample < 7; ++sample) {
    EXPECT_EQ(dumpvorn_ext_vals_get_value(file.stream, vals, sample), want[sample]) << sample;
  }
  EXPECT_EQ(dumpvorn_ext_vals_get_value(file.stream, vals, -1), 1.5f);

  testing::internal::CaptureStdout();
  // Sample 0 is the first run, sample 2 falls on XRUN and reads 0, and sample 3 reaches the second
  // run, which places XRUN at samples 1 and 2, the count its four bytes give; the three calls
  // print the message once.
  EXPECT_EQ(dumpvorn_ext_vals_get_value(file.stream, unknown, 0), 5.0f);
  EXPECT_EQ(dumpvorn_ext_vals_get_value(file.stream, unknown, 2), 0.0f);
  EXPECT_EQ(dumpvorn_ext_vals_get_value(file.stream, unknown, 3), 6.0f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "dumpvorn_ext_vals_get_value: Unknown Chunk !\n");
}

// Readers pointed at damaged chunks read nothing outside them.
TEST(ValueReaders, StayInsideTheChunkAndTheData) {
  VornWriter w;
  w.open("SCEN");
  // A data offset is the chunk's header position plus 4 id bytes and a 2-byte size.
  const int32_t name = w.offset() + 6;
  // The name has no NUL inside its chunk.
  w.open("NAME").raw("abcd").close();
  const int32_t prop = w.offset() + 6;
  // A string property (type 3) whose name "name" has no NUL and which has no value.
  w.open("PROP").u32(3).raw("name").close();
  const int32_t shortProp = w.offset() + 6;
  // An int property head with no value after it.
  w.propHead(1, "n").close();
  const int32_t vals = w.offset() + 6;
  // VDAT claims 5 values but holds 2; the first VRUN has a count and no value, and the raw header
  // after it claims 60 bytes that VALS does not hold.
  w.open("VALS").open("VDAT").u32(5).f32(1).f32(2).close().open("VRUN").u32(2).close();
  w.raw("VRUN").u16(60).close();
  const int32_t vrun = w.offset() + 6;
  // A VRUN that holds only its count.
  w.open("VRUN").u32(1).close().close();
  const std::string bytes = w.bytes();
  std::string data = bytes;
  // The stream reads a copy of the bytes, which lives until the stream is closed at the end.
  vnStream *s = vnMemStreamOpen(data.data(), static_cast<int32_t>(data.size()));

  EXPECT_STREQ(dumpvorn_ext_name_get_string(s, name), "");
  EXPECT_STREQ(dumpvorn_ext_prop_get_name(s, prop), "");
  EXPECT_EQ(dumpvorn_ext_prop_get_int(s, prop), 0);
  EXPECT_STREQ(dumpvorn_ext_prop_get_string(s, prop), "");
  EXPECT_EQ(dumpvorn_ext_prop_get_int(s, shortProp), 0);
  EXPECT_EQ(dumpvorn_ext_vrun_get_value(s, vrun), 0.0f);
  // Only VDAT's two stored values come back; every later sample reads 0.
  const float want[] = {1, 2, 0, 0, 0, 0, 0, 0};
  for (int32_t sample = 0; sample < 8; ++sample) {
    EXPECT_EQ(dumpvorn_ext_vals_get_value(s, vals, sample), want[sample]) << sample;
  }
  EXPECT_EQ(dumpvorn_ext_vals_get_value(s, vals, -1), 0.0f);
  // vals + 6 is the VDAT's data offset, right after its header inside VALS; indexes -1 and 2,
  // outside the two stored floats, read 0 though the count says 5.
  EXPECT_EQ(dumpvorn_ext_vdat_get_value(s, vals + 6, -1), 0.0f);
  EXPECT_EQ(dumpvorn_ext_vdat_get_value(s, vals + 6, 1), 2.0f);
  EXPECT_EQ(dumpvorn_ext_vdat_get_value(s, vals + 6, 2), 0.0f);
  // Offsets before the data, inside the FORM header, past the end and far beyond all give empty or
  // zero results.
  for (int32_t outside : {-5, 0, 1, static_cast<int32_t>(data.size()) + 1, 1 << 30}) {
    EXPECT_STREQ(dumpvorn_ext_name_get_string(s, outside), "") << outside;
    EXPECT_EQ(dumpvorn_ext_prop_get_float_at(s, outside, 2), 0.0f) << outside;
    EXPECT_EQ(dumpvorn_ext_vals_get_value(s, outside, 0), 0.0f) << outside;
  }
  vnStreamClose(s);
}

}  // namespace
