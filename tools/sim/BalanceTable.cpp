/*
 * Condenses the outcomes of a level's matches into one row and prints the collected rows, aligned
 * for a terminal or as CSV. Summarise counts results and works out the times, Add stores the rows,
 * and Text and Csv print them in the order they were added. Both show the 0-based index plus one.
 */
#include "tools/sim/BalanceTable.h"

#include <algorithm>
#include <cstdio>

namespace Ovalisk::Sim {

namespace {

// Columns a UTF-8 string takes in a terminal: the level names are Chinese, and CJK characters
// are two columns wide.
int DisplayWidth(const std::string& s) {
    int width = 0;
    // Continuation bytes (10xxxxxx) add nothing, so each character counts once, at its first byte.
    // Any character outside ASCII counts as two columns: two Chinese characters take 6 bytes and
    // give 4.
    for (unsigned char ch : s) {
        if (ch < 0x80)
            width += 1;
        else if ((ch & 0xC0) != 0x80)
            width += 2;
    }
    return width;
}

std::string PadRight(const std::string& s, int width) {
    // A name wider than the column is left whole; without the max, the negative difference would
    // become a huge size.
    return s + std::string(static_cast<size_t>(std::max(0, width - DisplayWidth(s))), ' ');
}

std::string Format(const char* fmt, double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

std::string Seconds(const std::optional<float>& t) {
    return t ? Format("%.1f", *t) : "-";
}

std::string Percent(float share) {
    return Format("%.0f%%", share * 100.0);
}

std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char ch : s) {
        // Inside a quoted field a quote is written twice, so a"b becomes "a""b".
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

}  // namespace

LevelSummary BalanceTable::Summarise(int index, const std::string& name,
                                     const std::vector<MatchOutcome>& outcomes) {
    LevelSummary row;
    row.Index = index;
    row.Name = name;
    row.Runs = static_cast<int>(outcomes.size());
    std::vector<float> times;
    for (const MatchOutcome& o : outcomes) {
        if (o.Result > 0)
            ++row.Wins;
        else if (o.Result < 0)
            ++row.Losses;
        else
            ++row.Undecided;
        // An undecided match only has the time it was stopped at, which would distort the median.
        if (o.Result != 0) times.push_back(o.Time);
    }
    // With no decided match both times stay unset, which Text prints as "-" and Csv as an empty
    // field.
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        const size_t mid = times.size() / 2;
        // An even count averages the middle two: 10, 20, 30 and 50 give 25.
        row.MedianTime = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
        row.ShortestTime = times.front();
    }
    return row;
}

std::string BalanceTable::Text() const {
    std::string out =
        "level  " + PadRight("name", 12) + "  runs   win  loss  undecided  median s  shortest s\n";
    for (const LevelSummary& r : _rows) {
        char line[160];
        // The name is padded beforehand because a printf width would count bytes, not columns.
        std::snprintf(line, sizeof line, "%5d  %s  %4d  %4s  %4s  %9s  %8s  %10s\n", r.Index + 1,
                      PadRight(r.Name, 12).c_str(), r.Runs, Percent(r.Share(r.Wins)).c_str(),
                      Percent(r.Share(r.Losses)).c_str(), Percent(r.Share(r.Undecided)).c_str(),
                      Seconds(r.MedianTime).c_str(), Seconds(r.ShortestTime).c_str());
        out += line;
    }
    return out;
}

std::string BalanceTable::Csv() const {
    std::string out = "level,name,runs,win_rate,loss_rate,undecided_rate,median_time_s,shortest_time_s\n";
    for (const LevelSummary& r : _rows) {
        out += std::to_string(r.Index + 1) + "," + CsvField(r.Name) + "," + std::to_string(r.Runs) + "," +
               Format("%.3f", r.Share(r.Wins)) + "," + Format("%.3f", r.Share(r.Losses)) + "," +
               Format("%.3f", r.Share(r.Undecided)) + "," +
               (r.MedianTime ? Format("%.2f", *r.MedianTime) : "") + "," +
               (r.ShortestTime ? Format("%.2f", *r.ShortestTime) : "") + "\n";
    }
    return out;
}

}  // namespace Ovalisk::Sim
