#include "core/search/run_merge.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/common/command_line.h"
#include "core/common/sjis.h"
#include "core/search/period_term.h"

namespace tvp {

namespace {

const char kCountsLabel[] = "参考ヒット数: ";
const char kCountsLabelEnglish[] = "References: ";

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

bool BeginsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first (or last) number in a line, with the commas namazu puts between
// thousands: [begin, end), or begin == end when there is none. ASCII digits
// are never Shift-JIS trail bytes.
std::pair<size_t, size_t> Digits(std::string_view line, bool last) {
  size_t end = 0, begin = 0;
  bool found = false;
  for (size_t i = 0; i < line.size();) {
    if (IsDigit(line[i])) {
      size_t j = i;
      while (j < line.size() && (IsDigit(line[j]) || (line[j] == ',' && j + 1 < line.size() && IsDigit(line[j + 1])))) ++j;
      begin = i, end = j, found = true;
      if (!last) break;
      i = j;
    } else {
      ++i;
    }
  }
  return found ? std::make_pair(begin, end) : std::make_pair(size_t{0}, size_t{0});
}

std::string WithNumber(std::string_view line, bool last, unsigned long long number) {
  auto [begin, end] = Digits(line, last);
  if (begin == end) return std::string(line);
  return std::string(line.substr(0, begin)) + std::to_string(number) + std::string(line.substr(end));
}

unsigned long long NumberIn(std::string_view line) {
  auto [begin, end] = Digits(line, false);
  unsigned long long n = 0;
  for (size_t i = begin; i < end && n < std::numeric_limits<unsigned long long>::max() / 10; ++i)
    if (line[i] != ',') n = n * 10 + static_cast<unsigned>(line[i] - '0');
  return n;
}

// A hit's number as namazu writes it: 1,000 for the thousandth.
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

struct ParsedRun {
  std::vector<std::string_view> lines;
  size_t countsAt = std::string::npos;  // the "参考ヒット数: " line
  size_t countsEnd = 0;                 // the empty line after the per-index lines
  size_t totalAt = 0;                   // the line with the number of documents found
  unsigned long long total = 0;
  std::vector<size_t> hitStarts;        // the line of each "k. " title
  size_t footAt = 0;                    // after the last hit: "現在のリスト: 1 - n"
};

ParsedRun Parse(std::string_view text) {
  ParsedRun run;
  run.lines = Lines(text);
  const auto& lines = run.lines;
  for (size_t i = 0; i < std::min<size_t>(lines.size(), 4); ++i)
    if (BeginsWith(lines[i], std::string_view(kCountsLabel).substr(0, sizeof kCountsLabel - 2)) ||
        BeginsWith(lines[i], std::string_view(kCountsLabelEnglish).substr(0, sizeof kCountsLabelEnglish - 2))) {
      run.countsAt = i;
      break;
    }
  size_t i = run.countsAt == std::string::npos ? 0 : run.countsAt + 1;
  while (i < lines.size() && !lines[i].empty()) ++i;
  run.countsEnd = i;
  while (i < lines.size() && lines[i].empty()) ++i;
  run.totalAt = i;
  if (i < lines.size()) run.total = NumberIn(lines[i]);
  // Hits are numbered from 1 and each follows an empty line, so that a
  // summary line that happens to begin with a number is not taken.
  std::string next = "1. ";
  for (++i; i < lines.size(); ++i)
    if (lines[i - 1].empty() && BeginsWith(lines[i], next)) {
      run.hitStarts.push_back(i);
      next = Grouped(run.hitStarts.size() + 1) + ". ";
    }
  if (!run.hitStarts.empty()) {
    size_t foot = lines.size();
    while (foot > run.hitStarts.back() + 1 && lines[foot - 1].empty()) --foot;
    run.footAt = foot > run.hitStarts.back() + 1 ? foot - 1 : lines.size();
  }
  return run;
}

struct Hit {
  size_t run;
  size_t first, last;  // lines [first, last) of the run
  long long score = 0;
  const TDocKey* key = nullptr;
};

const TDocKey kUnknownDoc;

// The score after the last "(スコア: " or "(score: "; a pattern that begins
// with an ASCII byte never matches from a trail byte.
long long ScoreOf(std::string_view title) {
  for (std::string_view marker : {std::string_view("(スコア: "), std::string_view("(score: ")}) {
    size_t at = title.rfind(marker);
    if (at != std::string_view::npos) return static_cast<long long>(NumberIn(title.substr(at + marker.size())));
  }
  return 0;
}

// The document of a hit's path line: the path ends before the second blank
// from the end (" (1,234 bytes)"); the longest of its tails after a "/" that
// an index holds.
const TDocKey* KeyOf(std::string_view pathLine, const TDocKeys& keys, std::string& path, std::string& tail) {
  size_t blank = pathLine.rfind(' ');
  if (blank != std::string_view::npos && blank > 0) blank = pathLine.rfind(' ', blank - 1);
  path.assign(pathLine.substr(0, blank));
  path = LowerAscii(path);
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    tail.assign(path, slash + 1, std::string::npos);  // the buffers are reused: no allocation per hit
    auto it = keys.find(tail);
    if (it != keys.end()) return &it->second;
  }
  return &kUnknownDoc;
}

int Compare(const Hit& a, const Hit& b, const TMergeOrder& order) {
  if (order.Key == TMergeKey::Score && a.score != b.score) return a.score < b.score ? -1 : 1;
  if (order.Key == TMergeKey::Field) {
    int c = a.key->Field.compare(b.key->Field);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a.key->Date != b.key->Date) return a.key->Date < b.key->Date ? -1 : 1;
  return 0;
}

// Whether `a` comes before `b` of a later run in namazu's order.
bool Before(const Hit& a, const Hit& b, const TMergeOrder& order) {
  int c = Compare(a, b, order);
  if (c == 0) return order.Ascending ? a.run > b.run : a.run < b.run;
  return order.Ascending ? c < 0 : c > 0;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> SplitRuns(size_t folderCount, size_t runSize) {
  runSize = std::max<size_t>(runSize, 3);
  std::vector<std::pair<size_t, size_t>> runs;
  if (folderCount == 0) return runs;
  size_t count = (folderCount + runSize - 1) / runSize;
  size_t first = 0;
  for (size_t r = 0; r < count; ++r) {
    size_t size = folderCount / count + (r < folderCount % count ? 1 : 0);
    runs.emplace_back(first, first + size);
    first += size;
  }
  return runs;
}

TMergeOrder MergeOrderOf(const std::string& commandLine) {
  TMergeOrder order;
  for (const std::string& arg : SplitArguments(commandLine)) {
    if (arg == "--") break;
    if (arg == "--early" || arg == "--late") {
      order.Key = TMergeKey::Date;
      order.Ascending = arg == "--early";
    } else if (arg == "--ascending") {
      order.Ascending = true;
    } else if (arg == "--sort=score") {
      order.Key = TMergeKey::Score;
    } else if (arg == "--sort=date") {
      order.Key = TMergeKey::Date;
    } else if (StartsWith(arg, "--sort=field:")) {
      order.Key = TMergeKey::Field;
      order.Field = arg.substr(sizeof "--sort=field:" - 1);
    }
  }
  return order;
}

void AddIndexKeys(TDocKeys& keys, const std::string& times, const std::string& uris, const std::string& fieldValues,
                  int index, const std::string& dates) {
  std::vector<std::string_view> uriLines = Lines(uris), fieldLines = Lines(fieldValues), dateLines = Lines(dates);
  for (size_t doc = 0; doc < uriLines.size() && doc * 4 + 4 <= times.size(); ++doc) {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(times.data()) + doc * 4;
    int32_t date = static_cast<int32_t>((uint32_t{t[0]} << 24) | (uint32_t{t[1]} << 16) | (uint32_t{t[2]} << 8) | t[3]);
    if (date == -1) continue;
    std::string_view uri = uriLines[doc];
    size_t slash = uri.find('/');
    TDocKey& key = keys[LowerAscii(std::string(slash == std::string_view::npos ? uri : uri.substr(slash + 1)))];
    key.Date = date;
    key.Field = doc < fieldLines.size() ? std::string(fieldLines[doc]) : std::string();
    key.Index = index;
    if (doc < dateLines.size()) key.Sent = ParseMailDate(std::string(dateLines[doc]));
  }
}

std::string PeriodNote(const TPeriod& period, size_t undated) {
  std::string note = "期間 " + DayText(period.From) + "～" + DayText(period.To) + " のメールだけを表示しています。";
  if (undated > 0) note += "日付の分からないメール " + std::to_string(undated) + " 通は除きました。";
  return note;
}

std::string MergeRunResults(const std::vector<std::string>& runs, const TMergeOrder& order, const TDocKeys& keys,
                            size_t listLimit, const TMergeFilter* filter) {
  if (runs.empty()) return "";
  std::vector<ParsedRun> parsed;
  parsed.reserve(runs.size());
  for (const std::string& text : runs) parsed.push_back(Parse(text));
  const ParsedRun& first = parsed[0];

  // The hits of every run, with their keys; a period drops those dated outside it.
  std::vector<std::vector<Hit>> hits(parsed.size());
  std::vector<size_t> kept;  // per index, with a period
  size_t undated = 0, keptTotal = 0;
  std::string path, tail;
  for (size_t r = 0; r < parsed.size(); ++r) {
    const ParsedRun& run = parsed[r];
    // namazu lists the same number of hits in every run: a run that lists
    // fewer than it found tells how many.
    if (run.hitStarts.size() < run.total) listLimit = std::min(listLimit, run.hitStarts.size());
    hits[r].reserve(run.hitStarts.size());
    for (size_t k = 0; k < run.hitStarts.size(); ++k) {
      Hit hit{r, run.hitStarts[k], k + 1 < run.hitStarts.size() ? run.hitStarts[k + 1] : run.footAt};
      hit.score = ScoreOf(run.lines[hit.first]);
      size_t pathLine = hit.last;
      while (pathLine > hit.first + 1 && run.lines[pathLine - 1].empty()) --pathLine;
      hit.key = KeyOf(run.lines[pathLine - 1], keys, path, tail);
      if (filter) {
        if (!hit.key->Sent) {
          ++undated;
          continue;
        }
        if (!InPeriod(*hit.key->Sent, filter->Period, filter->UtcOffsetMinutes)) continue;
        if (hit.key->Index >= 0) {
          if (kept.size() <= static_cast<size_t>(hit.key->Index)) kept.resize(hit.key->Index + 1, 0);
          ++kept[hit.key->Index];
        }
        ++keptTotal;
      }
      hits[r].push_back(hit);
    }
  }
  const std::string eol = runs[0].find("\r\n") != std::string::npos ? "\r\n" : "\n";

  std::string out;
  out.reserve([&] {
    size_t n = 0;
    for (const std::string& text : runs) n += text.size();
    return n;
  }());
  auto put = [&](std::string_view line) {
    out.append(line.data(), line.size());
    out += eol;
  };
  auto putRange = [&](const ParsedRun& run, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, run.lines.size()); ++i) put(run.lines[i]);
  };

  // The hit-count block: one line per index of every run.
  size_t countsAt = first.countsAt == std::string::npos ? 0 : first.countsAt;
  putRange(first, 0, countsAt);
  if (first.countsAt != std::string::npos) {
    std::string_view header = first.lines[countsAt];
    bool english = BeginsWith(header, std::string_view(kCountsLabelEnglish).substr(0, sizeof kCountsLabelEnglish - 2));
    put(english ? kCountsLabelEnglish : kCountsLabel);
  }
  unsigned long long total = 0;
  size_t index = 0;
  auto putCounts = [&](const std::string& line) {
    if (!filter) return put(line);
    put(line + "  (期間内 " + std::to_string(index < kept.size() ? kept[index] : 0) + ")");
    ++index;
  };
  for (const ParsedRun& run : parsed) {
    total += run.total;
    if (run.countsAt == std::string::npos) continue;
    std::string_view header = run.lines[run.countsAt];
    size_t label = BeginsWith(header, kCountsLabel) ? sizeof kCountsLabel - 1 : sizeof kCountsLabelEnglish - 1;
    // One index gives its counts on the header line itself.
    if (header.size() > label) putCounts("()" + std::string(header.substr(label)));
    for (size_t i = run.countsAt + 1; i < std::min(run.countsEnd, run.lines.size()); ++i)
      putCounts(std::string(run.lines[i]));
  }
  if (filter) total = keptTotal;

  // The wording of the total and of the foot comes from a run with hits.
  const ParsedRun* model = nullptr;
  for (const ParsedRun& run : parsed)
    if (!run.hitStarts.empty()) {
      model = &run;
      break;
    }
  if (!model) {
    putRange(first, first.countsEnd, first.lines.size());
    if (filter) put(PeriodNote(filter->Period, undated));
    return out;
  }
  putRange(first, first.countsEnd, first.totalAt);
  put(WithNumber(model->lines[model->totalAt], false, total));
  if (filter) put(PeriodNote(filter->Period, undated));
  putRange(*model, model->totalAt + 1, model->hitStarts[0]);

  std::vector<size_t> next(parsed.size(), 0);
  size_t listed = 0;
  for (; listed < listLimit; ++listed) {
    const Hit* best = nullptr;
    for (size_t r = 0; r < hits.size(); ++r)
      if (next[r] < hits[r].size() && (!best || Before(hits[r][next[r]], *best, order))) best = &hits[r][next[r]];
    if (!best) break;
    ++next[best->run];
    const ParsedRun& run = parsed[best->run];
    std::string_view title = run.lines[best->first];
    size_t dot = title.find(". ");
    out += Grouped(listed + 1);
    put(title.substr(dot));
    putRange(run, best->first + 1, best->last);
  }
  if (model->footAt < model->lines.size()) {
    put(WithNumber(model->lines[model->footAt], true, listed));
    putRange(*model, model->footAt + 1, model->lines.size());
  }
  return out;
}

}  // namespace tvp
