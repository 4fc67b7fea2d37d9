// A search over more folders than one namazu run can open: the folders are
// split into runs, and the runs' result texts are merged into the text that
// one namazu run over all the folders would have written.
//
// namazu (2.0.21) orders its hits as a stable sort, descending by the key,
// of the documents taken index by index in command-line order and within an
// index in document order; ascending order (--ascending, --early) is that
// whole list reversed. The key is the score then the date for --sort=score,
// the date for the date orders, and a field's bytes then the date for
// --sort=field:NAME. The date is the document's time in NMZ.t, not the Date
// line shown, and the field is the value in NMZ.field.NAME, which a short
// result does not show at all: both are read from the indexes. Runs take
// consecutive folders, so hits with equal keys in different runs keep the
// order of their runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/common/dates.h"

namespace tvp {

// Most indexes one Namazu 2 run opens; namazu stops with "Too many indices."
// beyond it.
constexpr size_t kNamazu2IndexLimit = 64;

// The runs of a search over `folderCount` folders with at most `runSize`
// indexes each, as [first, last) ranges of the request's folders in order:
// as few runs as the size allows, their sizes as even as possible. A run
// size below 3 counts as 3, so that no run of a split search holds a single
// index (namazu words the hit-count block of one index differently).
std::vector<std::pair<size_t, size_t>> SplitRuns(size_t folderCount, size_t runSize);

// The order namazu gives its hits, read from its options in the order
// namazu applies them: --sort=score|date|field:NAME chooses the key,
// --early and --late the date with ascending and descending order,
// --ascending ascending order. Options after "--" are not read.
enum class TMergeKey { Score, Date, Field };
struct TMergeOrder {
  TMergeKey Key = TMergeKey::Score;
  std::string Field;  // NAME of --sort=field:NAME
  bool Ascending = false;
};
TMergeOrder MergeOrderOf(const std::string& commandLine);

// The sort keys of the documents of the searched indexes, by document path
// without its first segment ("account/") and lower-cased.
struct TDocKey {
  int32_t Date = 0;
  std::string Field;
  int Index = -1;  // which of the searched indexes holds it, in command-line order
  std::optional<long long> Sent;  // its Date header (UTC seconds), when read and usable
};
using TDocKeys = std::unordered_map<std::string, TDocKey>;

// Adds one index: `times` is its NMZ.t (one big-endian 32-bit time per
// document), `uris` its NMZ.field.uri and `fieldValues` its NMZ.field.NAME
// (one line per document; empty when the order needs no field). Deleted
// documents (time -1) are left out.
// `index` is its place among the searched indexes; `dates`, when given, its
// NMZ.field.date (the Date headers, read for a period).
void AddIndexKeys(TDocKeys& keys, const std::string& times, const std::string& uris, const std::string& fieldValues,
                  int index = -1, const std::string& dates = "");

// A search limited to a period keeps the hits whose mails' Date headers lie
// inside it (days in the user's time zone) before they are counted,
// numbered and cut to the list limit. Each index's hit-count line tells how
// many it kept, and a line after the total names the period and how many
// hits had no usable date.
struct TMergeFilter {
  TPeriod Period;
  int UtcOffsetMinutes = 0;
};
std::string PeriodNote(const TPeriod& period, size_t undated);  // the line after the total

// The result texts of the runs, in run order, merged into one: the first
// run's head, the hit-count lines of every run, the sum of the totals, the
// hits in namazu's order numbered from 1, at most `listLimit` of them (fewer
// when a run shows that namazu listed fewer), and the first run's foot.
// A hit whose document `keys` does not know sorts with date 0 and an empty
// field. Line ends are those of the first run.
std::string MergeRunResults(const std::vector<std::string>& runs, const TMergeOrder& order, const TDocKeys& keys,
                            size_t listLimit, const TMergeFilter* filter = nullptr);

}  // namespace tvp
