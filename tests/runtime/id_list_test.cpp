// Id tables: registration, lookup and the refusals with their messages.
#include "id_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One scripted table operation. result applies only to Add and Remove, and message is the exact
// standard error text expected from that step.
struct Step {
  enum Op { Add, Remove, Get } op;
  int id;
  int record;           // Add: 0 for a null record; Get: the record expected, 0 for none
  int result;           // Add and Remove
  const char* message;  // what standard error must show, "" for nothing
};

// Distinct non-null addresses that stand for records; index 0 is never used, because 0 means null.
int records[4];

void* recordPtr(int n) { return n == 0 ? nullptr : &records[n]; }

}  // namespace

// Valid ids run from 0 to 999. Adding out of range or to a taken id fails and keeps the first
// record. Adding a null record leaves the id free, so a later add to 5 succeeds. Out-of-range
// removals report ">= max" where adds report "> max".
TEST(IdList, OperationsOnATableOfOneThousand) {
  const Step steps[] = {
      {Step::Get, 0, 0, 0, ""},
      {Step::Add, 999, 1, 0, ""},
      {Step::Get, 999, 1, 0, ""},
      {Step::Add, 1000, 2, -1, "fail to add to list id=1000 > max\n"},
      {Step::Get, 1000, 0, 0, ""},
      {Step::Add, -1, 2, -1, "fail to add to list id=-1 > max\n"},
      {Step::Get, -1, 0, 0, ""},
      {Step::Add, 999, 2, -1, "fail to add to list id=999 already added\n"},
      {Step::Get, 999, 1, 0, ""},
      {Step::Add, 5, 0, 0, ""},
      {Step::Get, 5, 0, 0, ""},
      {Step::Add, 5, 3, 0, ""},
      {Step::Get, 5, 3, 0, ""},
      {Step::Remove, 7, 0, -1, "fail to remove from list id=7 not added\n"},
      {Step::Remove, 1000, 0, -1, "fail to remove from list id=1000 >= max\n"},
      {Step::Remove, -3, 0, -1, "fail to remove from list id=-3 >= max\n"},
      {Step::Remove, 999, 0, 0, ""},
      {Step::Get, 999, 0, 0, ""},
      {Step::Remove, 999, 0, -1, "fail to remove from list id=999 not added\n"},
      {Step::Add, 0, 2, 0, ""},
      {Step::Get, 0, 2, 0, ""},
  };
  IdList* list = vnListCreate(1000);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(vnListCapacity(list), 1000);
  int n = 0;
  for (const Step& s : steps) {
    // Standard error is captured per step, so each message is matched to its own operation; ""
    // means the step wrote nothing.
    testing::internal::CaptureStderr();
    switch (s.op) {
      case Step::Add:
        EXPECT_EQ(vnListAdd(list, s.id, recordPtr(s.record)), s.result) << "step " << n;
        break;
      case Step::Remove:
        EXPECT_EQ(vnListRemove(list, s.id), s.result) << "step " << n;
        break;
      case Step::Get:
        EXPECT_EQ(vnListGet(list, s.id), recordPtr(s.record)) << "step " << n;
        break;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), s.message) << "step " << n;
    ++n;
  }
  EXPECT_EQ(vnListDestroy(list), 0);
}

TEST(IdList, EmptyTableRefusesEveryIdAndNegativeCapacityIsNoTable) {
  // A table of capacity 0 is still created but refuses even id 0; its refusal message is captured
  // and discarded.
  IdList* list = vnListCreate(0);
  ASSERT_NE(list, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(vnListAdd(list, 0, &records[1]), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(vnListGet(list, 0), nullptr);
  vnListDestroy(list);
  // A negative capacity gives no table at all.
  EXPECT_EQ(vnListCreate(-1), nullptr);
}
