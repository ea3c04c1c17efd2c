/*
 * Turns the lines of a point text file into packed bytes for each frame. ReadExtraData checks the
 * two counts against the document and the number of lines before it reserves memory, and reports
 * the first failure as text in the result, with no frames. Only then does it read the coordinates,
 * where a bad field becomes 0 instead of an error.
 */
#include "tools/content/point_import.h"

#include <charconv>
#include <limits>

namespace kelm::content {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The whole text as a decimal integer (an optional sign, digits, nothing else).
bool ParseInt(const std::string& text, int64_t& value) {
    // from_chars takes a minus sign but no plus, so a plus is skipped by hand. Comparing the end
    // pointer refuses trailing text such as "12a", though value may already hold 12 by then.
    const std::string t = Trim(text);
    if (t.empty()) return false;
    const char* first = t.data();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size();
}

// Low byte first, through unsigned so the shift is well defined: -2 is stored as FE FF.
void PutI16(std::vector<uint8_t>& out, int16_t v) {
    out.push_back(uint8_t(uint16_t(v) & 0xFF));
    out.push_back(uint8_t(uint16_t(v) >> 8));
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the second half of "\r\n", which would otherwise add an empty line. Empty
        // lines inside the text are kept and count towards the total.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Called repeatedly with the same pos: "10,,-5" gives 10, 0, -5, and once the line is used up each
// further call gives 0.
int16_t ReadNextIntFromStr(const std::string& line, size_t& pos) {
    if (pos >= line.size()) return 0;
    size_t comma = line.find(',', pos);
    if (comma == std::string::npos) comma = line.size();
    const std::string field = line.substr(pos, comma - pos);
    pos = comma < line.size() ? comma + 1 : line.size();
    int64_t v = 0;
    // Values out of range are not clamped: 40000 reads as 0, not 32767.
    if (!ParseInt(field, v) || v < std::numeric_limits<int16_t>::min() ||
        v > std::numeric_limits<int16_t>::max())
        return 0;
    return int16_t(v);
}

TPointImport ReadExtraData(const std::vector<std::string>& lines, int32_t frameCount) {
    TPointImport r;
    if (lines.size() < 3) {
        r.Error = "Your wasting my time... There is less than 3 lines in that text file...";
        return r;
    }
    int64_t frames = -1, points = -1;
    // ParseInt may have stored leading digits before failing, so -1 is put back as the mark; a
    // literal -1 is therefore reported the same way.
    if (!ParseInt(lines[0], frames)) frames = -1;
    if (frames == -1) {
        r.Error = "Line 0 is not a number.....";
        return r;
    }
    if (!ParseInt(lines[1], points)) points = -1;
    if (points == -1) {
        r.Error = "Line 1 is not a number.....";
        return r;
    }
    if (frames != frameCount) {
        r.Error = "Expected <" + std::to_string(frameCount) + "> Frames. Got <" +
                  std::to_string(frames) + ">";
        return r;
    }
    // A frame's points are counted in bytes by a 16-bit size.
    constexpr int64_t MaxPoints = 0xFFFF / 6;
    // frames equals the document's count; a count of points so large that the line count it
    // asks for has no number is far beyond what a frame holds.
    int64_t expected = 0;
    // A count of points can be any 64-bit number, so both steps are checked for overflow. With 4
    // frames of 3 points the file needs 4 x 3 + 2 = 14 lines.
    if (__builtin_mul_overflow(frames, points, &expected) ||
        __builtin_add_overflow(expected, int64_t(2), &expected)) {
        r.Error = points < 0
                      ? "Invalid Number of lines."
                      : "Too many points per frame. At most <" + std::to_string(MaxPoints) + ">";
        return r;
    }
    if (points < 0 || int64_t(lines.size()) != expected) {
        r.Error = "Invalid Number of lines. Expected <" + std::to_string(expected) + ">";
        return r;
    }
    if (points > MaxPoints) {
        r.Error = "Too many points per frame. At most <" + std::to_string(MaxPoints) + ">";
        return r;
    }
    // At least 3 lines exist and their number matches, so both counts are 1 or more here and the
    // memory is bounded by the text's own length.
    r.Frames.resize(size_t(frames));
    size_t line = 2;
    for (auto& frame : r.Frames) {
        frame.reserve(size_t(points) * 6);
        for (int64_t k = 0; k < points; ++k, ++line) {
            // Each line starts afresh, so a short line cannot take values from the next, and
            // fields after the third are ignored.
            size_t pos = 0;
            for (int c = 0; c < 3; ++c)
                PutI16(frame, ReadNextIntFromStr(lines[line], pos));
        }
    }
    return r;
}

} // namespace kelm::content
