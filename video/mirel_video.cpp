// The frame videos' base and subtitles; see mirel_video.h.
#include "video/mirel_video.h"

#include "core/text/number_words.h"
#include "core/text/unicode_string_list.h"
#include "core/text/wide_string.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"

namespace kelm {

// Keeps the playback position and the timed subtitles that frame videos share. Advance turns
// elapsed seconds into a frame number, and SetSubtitle looks that number up in the parsed list and
// sends a Lua statement through VideoRunLua. Lines must be loaded first, since an empty list
// announces nothing.
std::function<void(const std::string& statement)> VideoRunLua = RunInGameLua;

std::string SubtitleAnnounceText(const std::u16string& text) {
    return "FROMQV_VIDEO_SUBTITLE(" + SafeString_UTF8(text) + ");";
}

namespace {

void RunSubtitle(const std::string& statement) {
    // Calling an empty std::function throws, so a cleared hook simply drops the statement.
    if (VideoRunLua) VideoRunLua(statement);
}

// A frame number of a subtitle line, read as the game reads integers (blanks before it, none
// after it); -1 when the text is none.
int32_t FrameNumber(const std::u16string& text) {
    int32_t value = -1;
    if (!TryStrToInt(Utf16ToUtf8(text), value)) return -1;
    return value;
}

} // namespace

void TMirelVideo::LoadSubtitles(const std::string& Filename) {
    if (!FSubtitles.empty()) return;
    TUnicodeStringList list;
    list.LoadFromFile(Filename);
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.Strings(i));
    LoadSubtitleLines(lines);
}

void TMirelVideo::LoadSubtitleLines(const std::vector<std::u16string>& lines) {
    if (!FSubtitles.empty()) return;
    FLastSubtitle = -1;
    for (const std::u16string& line : lines) {
        const std::u16string s = WideTrim(line);
        const size_t comma = s.find(u',');
        if (comma == std::u16string::npos || comma == 0) continue;
        const int32_t start = FrameNumber(s.substr(0, comma));
        if (start < 0) continue;
        const std::u16string rest = s.substr(comma + 1);
        // The colon is searched for only after the first comma, and the first one ends the
        // numbers. "0,12:Note: rain" gives 0, 12 and "Note: rain".
        const size_t colon = rest.find(u':');
        if (colon == std::u16string::npos || colon == 0) continue;
        const int32_t end = FrameNumber(rest.substr(0, colon));
        if (end < 0) continue;
        FSubtitles.push_back({start, end, rest.substr(colon + 1)});
    }
    FLastSubtitleText.clear();
    RunSubtitle(kSubtitleClearText);
}

void TMirelVideo::SetSubtitle() {
    for (size_t i = 0; i < FSubtitles.size(); ++i) {
        const TSubtitleItem& item = FSubtitles[i];
        // The first matching item in file order wins where ranges overlap. Its statement runs on
        // each call, even when the subtitle has not changed.
        if (item.FrameStart <= FFrame && FFrame < item.FrameEnd) {
            FLastSubtitleText = item.SubTitle;
            RunSubtitle(SubtitleAnnounceText(item.SubTitle));
            FLastSubtitle = static_cast<int32_t>(i);
            return;
        }
    }
    if (FLastSubtitle >= 0) {
        FLastSubtitleText.clear();
        RunSubtitle(kSubtitleClearText);
        FLastSubtitle = -1;
    }
}

bool TMirelVideo::Advance(double FrameTime) {
    FTime += FrameTime;
    // A long step skips frames and keeps the remainder: 0.1 s from zero moves two frames and
    // leaves about 0.02 s.
    while (FTime >= kFrameVideoStep) {
        ++FFrame;
        FTime -= kFrameVideoStep;
    }
    const int32_t count = FrameCount();
    // With no frames FFrame becomes -1, equal to the FLastFrame that Stop leaves, so there is no
    // picture to draw.
    if (FFrame >= count) {
        FFrame = count - 1;
        FFinished = true;
    }
    return FFrame != FLastFrame;
}

} // namespace kelm
