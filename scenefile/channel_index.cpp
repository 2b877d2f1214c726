#include "channel_index.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "chunk_ids.h"
#include "chunk_read.h"

namespace {

// Run header: id and 16-bit size.
constexpr int64_t RUN_HEADER = 6;
// A run's value position carries this bit when the run lists its values.
constexpr uint32_t LISTED = 0x80000000u;

// Samples are 32-bit, so run ends are kept to 32 bits: an end beyond that
// range is held as UINT32_MAX, which every sample lies below, as it does
// below the real end.
struct IndexedRun {
  uint32_t end;    // the sample after its last one: the running total of frame counts
  uint32_t value;  // position of its value or first value, with LISTED
};

// A channel's place in the table. Its total and its first run's value are
// kept here too, so that a channel of one run needs nothing else.
struct IndexedChannel {
  uint32_t offset;  // 0 marks a free slot
  uint32_t firstRun;
  uint32_t runCount;
  uint32_t firstValue;
  int64_t total;
};

bool endBefore(int64_t s, const IndexedRun &run) { return s < int64_t{run.end}; }

}  // namespace

struct ChannelIndex {
  std::vector<IndexedRun> runs;
  // Open addressing by channel offset; the size is a power of two.
  std::vector<IndexedChannel> slots;
  uint32_t mask = 0;

  static uint32_t hash(uint32_t offset) { return (offset * 2654435761u) >> 7; }

  const IndexedChannel *find(uint32_t offset) const {
    for (uint32_t i = hash(offset) & mask;; i = (i + 1) & mask) {
      const IndexedChannel &slot = slots[i];
      if (slot.offset == offset) return &slot;
      if (slot.offset == 0) return nullptr;
    }
  }

  IndexedChannel *insert(uint32_t offset) {
    for (uint32_t i = hash(offset) & mask;; i = (i + 1) & mask) {
      IndexedChannel &slot = slots[i];
      if (slot.offset == offset) return nullptr;
      if (slot.offset == 0) {
        slot.offset = offset;
        return &slot;
      }
    }
  }

  // The runs of the VALS chunk at offset; false, with nothing added, when a
  // run is not a VRUN or a VDAT holding what it declares.
  bool addRuns(const uint8_t *data, int64_t dataSize, uint32_t offset, IndexedChannel *channel) {
    if (offset < 2 || offset > dataSize) return false;
    const int64_t end = std::min<int64_t>(offset + big_u16(data + offset - 2), dataSize);
    const size_t first = runs.size();
    int64_t total = 0;
    for (int64_t position = offset; position < end;) {
      const int64_t begin = position + RUN_HEADER;
      const int64_t runEnd = begin + (begin <= end ? big_u16(data + position + 4) : 0);
      const uint32_t id = begin <= end ? big_u32(data + position) : 0;
      const uint32_t count = runEnd <= end && runEnd - begin >= 4 ? big_u32(data + begin) : 0;
      const bool held = id == ID_VRUN && runEnd - begin >= 8;
      const bool listed = id == ID_VDAT && 4 + 4 * int64_t{count} <= runEnd - begin;
      if (runEnd > end || (!held && !listed)) {
        runs.resize(first);
        return false;
      }
      total += count;
      const uint32_t runEndSample = static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX));
      runs.push_back({runEndSample, static_cast<uint32_t>(begin + 4) | (listed ? LISTED : 0)});
      position = runEnd;
    }
    channel->firstRun = static_cast<uint32_t>(first);
    channel->runCount = static_cast<uint32_t>(runs.size() - first);
    channel->firstValue = channel->runCount ? runs[first].value : 0;
    channel->total = total;
    return true;
  }

  void addGroup(const uint8_t *data, int64_t dataSize, const ChannelGroup &group) {
    for (int32_t i = 0; i < group.channelCount; ++i)
      add(data, dataSize, group.channels[i].valuesOffset);
    for (int32_t i = 0; i < group.subgroupCount; ++i) addGroup(data, dataSize, group.subgroups[i]);
  }

  void add(const uint8_t *data, int64_t dataSize, uint32_t offset) {
    if (offset == 0) return;
    IndexedChannel *channel = insert(offset);
    if (channel && !addRuns(data, dataSize, offset, channel)) channel->offset = 0;
  }

  // The first run of the channel holding sample s, from run `from` on (s is
  // not before it); the channel's end when no run holds it. The search
  // starts where s would lie if the runs were of equal length, as exported
  // runs mostly are.
  uint32_t runOf(const IndexedChannel &channel, uint32_t from, int64_t s) const {
    const uint32_t first = channel.firstRun, end = first + channel.runCount;
    if (from >= end || s >= channel.total) return end;
    if (channel.runCount == 1) return first;
    const IndexedRun *all = runs.data();
    if (s < int64_t{all[from].end}) return from;
    const uint32_t guess =
        first + static_cast<uint32_t>(static_cast<double>(s) / static_cast<double>(channel.total) *
                                      channel.runCount);
    if (guess > from && guess < end && s < int64_t{all[guess].end} &&
        int64_t{all[guess - 1].end} <= s) {
      return guess;
    }
    return static_cast<uint32_t>(std::upper_bound(all + from, all + end, s, endBefore) - all);
  }

  // The value of sample s in run r of the channel, as the VALS reader reads
  // it; 0.0 past the last run.
  float value(const uint8_t *data, const IndexedChannel &channel, uint32_t r, int64_t s) const {
    if (r >= channel.firstRun + channel.runCount) return 0.0f;
    const bool firstRun = r == channel.firstRun;
    const uint32_t value = firstRun ? channel.firstValue : runs[r].value;
    const uint32_t position = value & ~LISTED;
    if (!(value & LISTED)) return big_f32(data + position);
    const int64_t index = s - (firstRun ? 0 : int64_t{runs[r - 1].end});
    return index >= 0 ? big_f32(data + position + 4 * index) : 0.0f;
  }
};

ChannelIndex *vnChannelIndexBuild(const SceneModel *model) {
  ChannelIndex *index = new (std::nothrow) ChannelIndex;
  if (!index) return nullptr;
  try {
    int64_t channels = 1;
    auto countGroup = [&](const ChannelGroup &group, auto &self) -> void {
      channels += group.channelCount;
      for (int32_t i = 0; i < group.subgroupCount; ++i) self(group.subgroups[i], self);
    };
    for (int32_t i = 0; i < model->groupCount; ++i) countGroup(model->groups[i], countGroup);
    // At most two thirds full.
    size_t size = 16;
    while (2 * size < 3 * static_cast<size_t>(channels)) size *= 2;
    index->slots.assign(size, IndexedChannel{0, 0, 0, 0, 0});
    index->mask = static_cast<uint32_t>(size - 1);

    const uint8_t *data = vnStreamData(model->stream);
    const int64_t dataSize = vnStreamDataSize(model->stream);
    index->add(data, dataSize, model->sceneInfo->renderCamera.valuesOffset);
    for (int32_t i = 0; i < model->groupCount; ++i)
      index->addGroup(data, dataSize, model->groups[i]);
  } catch (const std::bad_alloc &) {
    delete index;
    return nullptr;
  }
  return index;
}

void vnChannelIndexFree(ChannelIndex *index) { delete index; }

bool vnChannelIndexSample(const ChannelIndex *index, const uint8_t *data, uint32_t channel,
                          int32_t a, int32_t b, float *valueA, float *valueB) {
  const IndexedChannel *entry = index->find(channel);
  if (!entry) return false;
  const uint32_t runA = index->runOf(*entry, entry->firstRun, a);
  *valueA = index->value(data, *entry, runA, a);
  if (b == a) {
    *valueB = *valueA;
    return true;
  }
  // b follows a: look on from a's run.
  const uint32_t runB = index->runOf(*entry, b > a ? runA : entry->firstRun, b);
  *valueB = index->value(data, *entry, runB, b);
  return true;
}
