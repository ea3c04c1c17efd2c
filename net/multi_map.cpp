// The multiplayer map descriptors; see multi_map.h.
#include "net/multi_map.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/text/lang_texts.h"
#include "core/text/number_words.h"
#include "core/text/text_ids.h"
#include "core/text/uni_soubor.h"
#include "core/text/wide_string.h"
#include "platform/ascii_text.h"

#include <exception>

namespace kelm {

namespace {

// The end mark is a one-character string holding NUL, so it can be compared with any word read and
// never equals a keyword.
const std::u16string kEnd(1, u'\0');

std::string Narrow(const std::u16string& w) {
    return uni_word_to_8bit(w);
}

std::u16string Upper(const std::u16string& w) {
    return Tnt_WideUpperCase(w);
}

// Nothing follows a call in the code below, which counts on AssertionFailure not coming back.
[[noreturn]] void Fail(const std::string& text) {
    AssertionFailure(text, "STools\\SMulti", 0);
}

// Reads a description in one pass, word by word, straight into the caller's record. It keeps
// references to the text, the file name, the record and the callback, so all four must outlive it;
// ParseMultiDesc uses it within a single statement for that reason.
class TParser {
public:
    TParser(TUniSoubor& Text, const std::string& FileName, TMapReader Reader, TMultiMapData& Data,
            const std::function<void(int32_t, int32_t)>& SendDefault)
        : T(Text), File(FileName), R(Reader), D(Data), Send(SendDefault) {}

    // Every branch of Keyword must read exactly its own arguments, because the next word read here
    // is taken as a keyword again. A leftover argument would end the parse as an unexpected
    // identifier.
    void Run() {
        for (std::u16string w = Word(); w != kEnd; w = Word())
            Keyword(Upper(w));
    }

private:
    // An empty word becomes the end mark, so each loop has one value to test for the end of the
    // text.
    std::u16string Word() {
        std::u16string w = cti_slovo(T);
        return w.empty() ? kEnd : w;
    }
    int32_t Int() { return StrToInt(Narrow(Word())); }
    // Any word but TRUE, in either case, counts as false, the end of the text included.
    bool Bool() { return Upper(Word()) == u"TRUE"; }
    void Expect(const char* expected) {
        const std::u16string w = Word();
        if (platform::AsciiLower(Narrow(w)) != platform::AsciiLower(expected))
            Fail(std::string("Expected '") + expected + "', but found '" + Narrow(w) + " in '" +
                 File + "'");
    }
    // The words up to the end word, joined by blanks.
    std::u16string Until(const std::u16string& endWord, const char* missing) {
        // The end test comes before the text is extended, so a block without its end word fails
        // instead of looping on end marks. Words are joined by single blanks whatever separated
        // them in the file.
        std::u16string text;
        for (std::u16string w = Word();; w = Word()) {
            if (w == kEnd) Fail(missing);
            if (Upper(w) == endWord) return text;
            if (!text.empty()) text += u' ';
            text += w;
        }
    }
    void Unexpected(const std::u16string& w) {
        throw Exception("Unexpected identifier in MultiDesc: \"" + Narrow(w) + "\"\r" + File);
    }
    // Keeps the highest index seen, not the number of parameters: indices 2 and 7 alone raise the
    // value to 7.
    void Raise(int32_t index) {
        if (index > D.MultiMap.MapParamsCount) D.MultiMap.MapParamsCount = index;
    }

    void Keyword(const std::u16string& k) {
        TMultiMap& m = D.MultiMap;
        if (k == u"NAME") {
            m.Name = Word();
        } else if (k == u"DESCRIPTION") {
            m.Description = Until(u"END_OF_DESCRIPTION", "Missing END_OF_DESCRIPTION");
        } else if (k == u"RULES") {
            m.Rules = Until(u"END_OF_RULES", "Missing END_OF_RULES");
        } else if (k == u"PLAYERS_MIN" || k == u"PLAYERS_MAX" || k == u"NUMBER_OF_TEAMS_MIN" ||
                   k == u"NUMBER_OF_TEAMS_MAX" || k == u"SIDES_PER_TEAM_MIN" ||
                   k == u"SIDES_PER_TEAM_MAX" || k == u"PLAYERS_PER_SIDE_MIN" ||
                   k == u"PLAYERS_PER_SIDE_MAX" || k == u"SHARED_VISION_DEFAULT" ||
                   k == u"SHARED_VISION_CHANGEABLE") {
            if (R == TMapReader::Info) Unexpected(k);
        } else if (k == u"ADDCOMP_BUTTON") {
            m.AddCompButton = Bool();
        } else if (k == u"CANSPECTATE") {
            m.CanSpec = Bool();
            // Side 9 is the spectators' side. It has no nations, so its Enabled comes from the
            // keyword's value and not from nation letters as for sides in the team block.
            TSideDef& s = D.SideDef[9];
            s.Name = u"Spectators";
            s.Nations = {};
            s.Enabled = m.CanSpec;
            // The test keeps a repeated keyword from counting side 9 twice in team 9.
            if (R == TMapReader::Room && !D.TeamDef[9].AssignedSides[9]) {
                D.TeamDef[9].AssignedSides[9] = true;
                ++D.TeamDef[9].AssignedSidesCount;
            }
        } else if (k == u"RANDOMNATIONS") {
            // The keyword's presence is the whole setting; no TRUE or FALSE is read after it,
            // unlike ADDCOMP_BUTTON.
            m.RandomNations = true;
        } else if (k == u"RESTRICTTECH") {
            m.RestrictTech = true;
        } else if (k == u"RESTRICTBUILDINGS") {
            m.RestrictBuildings = true;
        } else if (k == u"NUMEDIT") {
            // A number field is read only to step over it: its words and numbers are dropped,
            // nothing is stored in MapParams, and just the highest index is raised. The Info
            // reader refuses the keyword.
            if (R == TMapReader::Info) Unexpected(k);
            const int32_t index = Int();
            Word();
            Expect("min");
            Int();
            Expect("max");
            Int();
            Expect("default");
            Int();
            Word();
            if (index < 0 || index >= MaxMapParams)
                throw Exception("Map parameter " + std::to_string(index) + " out of range in " +
                                File);
            Raise(index);
        } else if (k == u"CHECKBOX" || k == u"LISTBOX") {
            Parameter(k == u"CHECKBOX");
        } else if (k == u"TEAMS") {
        } else if (k == u"GAMETYPE") {
            m.GameType = Int();
        } else if (k == u"TEAMS_DEFINITION") {
            Teams();
        } else {
            Unexpected(k);
        }
    }

    void Parameter(bool checkBox) {
        const int32_t index = Int();
        // The reserved indices carry nothing; what follows them is read as keywords.
        if (index >= 55 && index <= 58) return;
        // Checked before the index reaches the MapParams array.
        if (index < 0 || index >= MaxMapParams)
            throw Exception("Map parameter " + std::to_string(index) + " out of range in " + File);
        TMapParam& p = D.MultiMap.MapParams[size_t(index)];
        const std::u16string label = Word();
        // A label may carry its type between bars. "|2|Gold" gives type 2 and the name "Gold";
        // "|Gold" gives type 0 and "Gold"; a plain "Gold" keeps type 1. A type that is no number
        // becomes 0.
        p._Type = 1;
        p.Name = label;
        p.ListBox = !checkBox;
        if (label.size() > 2 && label[0] == u'|') {
            const std::u16string rest = label.substr(1);
            const size_t bar = rest.find(u'|');
            if (bar == std::u16string::npos) {
                p._Type = 0;
                p.Name = rest;
            } else {
                if (!TryStrToInt(Narrow(rest.substr(0, bar)), p._Type)) p._Type = 0;
                p.Name = rest.substr(bar + 1);
            }
        }
        if (checkBox) {
            Expect("default");
            p.Value = Bool() ? 1 : 0;
            p.CheckBoxHints[0] = Word();
            p.CheckBoxHints[1] = Word();
        } else {
            Expect("count");
            const int32_t n = Int();
            // A count beyond the words a file can hold is a broken file, never an allocation.
            if (n < 0 || n > 1000)
                throw Exception("List box " + std::to_string(index) + " has " + std::to_string(n) +
                                " items in " + File);
            Expect("items");
            // A second list box with the same index replaces the earlier items rather than adding
            // to them.
            p.ListBoxValues.clear();
            for (int32_t i = 0; i < n; ++i)
                p.ListBoxValues.push_back(Word());
            Expect("default");
            p.Value = Int();
            p.ListBoxHints.clear();
            for (int32_t i = 0; i < n; ++i) {
                // The hint is read for every reader, to keep the following words in step, but only
                // the room keeps it.
                std::u16string hint = Word();
                if (R == TMapReader::Room) p.ListBoxHints.push_back(std::move(hint));
            }
        }
        // Numbers the check boxes and list boxes from 0 in file order, independent of their
        // indices; reserved indices and number fields take no number.
        p.Order = Order++;
        // The default goes out while parsing is still under way, so an error further down the file
        // does not take back the defaults already sent.
        if (R == TMapReader::Room && Send) Send(index, p.Value);
        Raise(index);
    }

    void Teams() {
        // Until the first TEAM, PLAYERS and POSITION lines apply to team 0. Words unknown to this
        // block are skipped, where Keyword would throw.
        int32_t team = 0;
        for (std::u16string w = Word();; w = Word()) {
            if (w == kEnd) Fail("Missing END_TEAMS_DEFINITION");
            const std::u16string k = Upper(w);
            if (k == u"END_TEAMS_DEFINITION") return;
            if (k == u"TEAM") {
                const int32_t number = Int();
                const std::u16string name = Word();
                // Tested before the count grows, so nine TEAM entries pass and a tenth fails.
                // Numbers stop at 8 because entry 9 of TeamDef belongs to the spectators.
                if (D.TeamCount > 8) Fail("Prekrocen pocet tymu na mape !");
                if (number < 0 || number > 8)
                    throw Exception("Team " + std::to_string(number) + " out of range in " + File);
                team = number;
                D.TeamDef[size_t(team)].Name = name;
                D.TeamDef[size_t(team)].AssignedSidesCount = 0;
                ++D.TeamCount;
            } else if (k == u"PLAYERS") {
                D.TeamDef[size_t(team)].SidesMin = Int();
                D.TeamDef[size_t(team)].SidesMax = Int();
                // Sums the teams' upper limits: "PLAYERS 1 3" and "PLAYERS 1 4" add up to 7. The
                // TEAMS line below writes team 0's limits without adding to this sum.
                D.CBSideCount += D.TeamDef[size_t(team)].SidesMax;
            } else if (k == u"TEAMS") {
                D.TeamDef[0].SidesMin = Int();
                D.TeamDef[0].SidesMax = Int();
            } else if (k == u"POSITION") {
                const int32_t side = Int();
                const std::u16string name = Word();
                const std::string letters = platform::AsciiUpper(Narrow(Word()));
                if (side < 1 || side > 9)
                    throw Exception("Position " + std::to_string(side) + " out of range in " +
                                    File);
                TSideDef& s = D.SideDef[size_t(side)];
                // Must run before the name is set, since an empty name marks a side not met yet. A
                // side offered to two teams counts once in SideCount but twice in
                // TotalAssignedSides.
                if (s.Name.empty()) ++D.SideCount;
                TTeamDef& t = D.TeamDef[size_t(team)];
                t.AssignedSides[size_t(side)] = true;
                ++t.AssignedSidesCount;
                ++D.TotalAssignedSides;
                s.Name = name;
                // The last POSITION line of a side decides its name and nations, whichever team it
                // stands under.
                s.Nations = {};
                // Letters other than A, R and U are ignored, so "-" gives a side that is named and
                // counted but not enabled.
                for (const char c : letters) {
                    if (c == 'A') s.Nations[size_t(TMultiNations::Nation_AR)] = true;
                    if (c == 'R') s.Nations[size_t(TMultiNations::Nation_RU)] = true;
                    if (c == 'U') s.Nations[size_t(TMultiNations::Nation_US)] = true;
                }
                s.Enabled = s.Nations[1] || s.Nations[2] || s.Nations[3];
            }
        }
    }

    TUniSoubor& T;
    const std::string& File;
    TMapReader R;
    TMultiMapData& D;
    const std::function<void(int32_t, int32_t)>& Send;
    int16_t Order = 0;
};

} // namespace

// Has to run before a parse into a used record, because the parser adds to the counters and
// recognises new sides by their empty names.
void TMultiMapData::Reset(const std::u16string& RandomTeamName) {
    MultiMap = TMultiMap{};
    TeamCount = SideCount = CBSideCount = TotalAssignedSides = 0;
    for (TTeamDef& t : TeamDef)
        t = TTeamDef{};
    for (TSideDef& s : SideDef)
        s = TSideDef{};
    TeamDef[0].Name = RandomTeamName;
}

// Splits at the first backslash only: "Desert\02" gives "Desert" and "02", and a name without one
// leaves Wri empty.
void MapNameSplit(const std::string& MapName, std::string& Place, std::string& Wri) {
    const size_t cut = MapName.find('\\');
    if (cut == std::string::npos) {
        Place = MapName;
        Wri.clear();
        return;
    }
    Place = MapName.substr(0, cut);
    Wri = MapName.substr(cut + 1);
}

// "Desert\02" becomes Missions\_multiplayer\Desert\MultiDesc02.wri, or CB_MultiDesc02.wri in the
// same folder for a league game.
std::string MultiDescFileName(const std::string& MapName, bool League) {
    std::string place, wri;
    MapNameSplit(MapName, place, wri);
    return "Missions\\_multiplayer\\" + place + "\\" + (League ? "CB_MultiDesc" : "MultiDesc") +
           wri + ".wri";
}

void ParseMultiDesc(TUniSoubor& Text, const std::string& FileName, TMapReader Reader,
                    TMultiMapData& Data,
                    const std::function<void(int32_t index, int32_t value)>& SendDefault) {
    TParser(Text, FileName, Reader, Data, SendDefault).Run();
    // Runs after the parse because it needs the final TeamCount. Side 9 is marked for team 0 and
    // on up to TeamCount, without raising AssignedSidesCount; the bound of 10 keeps the loop
    // inside TeamDef.
    if (Reader == TMapReader::Room) {
        Data.TeamDef[0].Name = u"?";
        for (int32_t t = 0; t <= Data.TeamCount && t < 10; ++t) {
            Data.TeamDef[size_t(t)].AssignedSides[9] = true;
        }
    }
}

// A missing, empty or broken description gives the bare reset record, with no teams and the random
// team's text as team 0's name, instead of an error to the caller.
TMultiMapData LoadRoomMap(const std::string& mapName, bool league) {
    TMultiMapData map;
    map.Reset(LangGetString(TID_Multi_Random));
    const std::string file = GamePakLocalize(MultiDescFileName(mapName, league));
    if (!DoesGamePakFileExist(file)) return map;
    TUniSoubor text;
    otevri_soubor(text, file, false);
    if (text.Len <= 0) return map;
    try {
        // The empty callback means that loading a map here sends no parameter defaults.
        ParseMultiDesc(text, file, TMapReader::Room, map, {});
    } catch (const std::exception& e) {
        DebugLog(LOG_DX, std::string("Multiplayer: ") + e.what());
        // Throws away what was read before the error, so the room never gets a half-filled map.
        map.Reset(LangGetString(TID_Multi_Random));
    }
    zavri_soubor(text);
    return map;
}

} // namespace kelm
