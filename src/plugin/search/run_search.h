// One search of the result window, as values it hands back: the plan (the
// command line, or why the search is refused) and the run (the rendered
// result, or why there is none). The window shows them; the search itself
// knows no window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/mailbox/folder_tree.h"
#include "core/results/render.h"
#include "core/search/run_merge.h"
#include "core/search/period_term.h"
#include "core/search/search_exec.h"
#include "core/settings/settings.h"
#include "plugin/console/output_viewer.h"

namespace tvp {

// What a search reads of the result window.
struct SearchInput {
  HWND host;  // the host window it works for (the account directory)
  const TTVPSettings& settings;
  const std::vector<TFolderInfo>& folders;
  const TTVPSearchInfo& request;
  TResultMenuState menus;  // the checked items of the sort, summary and count menus
  size_t RunSize = kNamazu2IndexLimit;  // most folders of one namazu run
};

// A search of one expression over the request's folders.
struct SearchPlan {
  std::string Refusal;      // why it may not run, for an error box; empty when it may
  std::string Expression;   // as given, untrimmed
  std::string Query;        // what namazu is given: the expression without its period word
  TPeriod Period;           // the hits kept; not Limited() for all
  std::string CommandLine;  // namazu's: every run's, one a line
  std::vector<std::string> RunCommandLines;  // one per run
  std::string IndexRoot;    // namazu's working directory
};

// Refuses a search without a folder, of an empty expression, of one that
// cannot be passed or whose command line would be too long, and any search
// while the account has no index root yet; otherwise builds the command line.
// A search limited to a period lists every hit of namazu's: the count of the
// menu applies after the period.
SearchPlan PlanSearch(const SearchInput& input, const std::string& expression);

// Clears the way for a planned run: removes the result file of an earlier
// run and writes Namazu's configuration file (unless Createnamazurc is
// "0"). Throws FileError when either fails: an old result that stays could
// be shown as the new one, and namazu must not run then.
void PrepareSearch(const SearchInput& input, const SearchPlan& plan);

// What a run of namazu left.
struct SearchRun {
  TRenderedResult Result;  // the result file rendered, with the words of the expression
  // For an exclamation box: a missing or empty result file, or a failure
  // exit, followed by namazu's own reason (its standard error).
  std::string Problem;
  bool HasResult = false;  // Result holds the rendered result file (Problem may still say namazu failed)
  bool Stopped = false;    // `stop` ended namazu: no result, no problem, no result file left
};

// Runs namazu hidden in the index root and waits, once per run, handling
// messages (the caller disables what must not start again, and may ask
// `stop`, which ends the run on and starts no other); renders its result
// file (the runs' results merged into one) and removes it (an empty one is
// kept: a run that leaves none stops the search). Throws runtime_error when
// the result file is there but cannot be read.
SearchRun RunNamazu(const SearchInput& input, const SearchPlan& plan, RunStop* stop = nullptr);

// The sort keys of the documents of the request's folders, read from their
// indexes (NMZ.t, NMZ.field.uri, the field the order needs and, `withDates`,
// the Date headers); an index that cannot be read adds nothing.
TDocKeys ReadDocKeys(const SearchInput& input, const TMergeOrder& order, bool withDates = false);

// Writes "namazurc" (Namazu 2) or "namazu.conf" (1.3) into `indexRoot`
// with the [AltURL] replacements of the account's settings file. Replaces
// the file in one step; throws FileError and leaves an old file as it was.
void WriteNamazuConfig(HWND host, const TTVPSettings& settings, const std::string& indexRoot);

}  // namespace tvp
