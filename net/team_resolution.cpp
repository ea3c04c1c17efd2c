// Team resolution of a room; see team_resolution.h.
#include "net/team_resolution.h"

#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "rules/random_streams.h"

namespace kelm {

namespace {

// Turns a room's player list into colour and team entries of the game definition, one resolver
// object per run. The run first reports the local player's status and counts teams, then gathers
// players into groups, and only after seeding the random stream checks limits and settles colours,
// team positions, sides and nations in that order. Each step reads what earlier ones left in the
// group list and counters, so the steps cannot be swapped. Rejected draws consume the stream too,
// so peers agree only if player order, map data and number of draws match. The definition is
// filled in at the very end, after the ready checks.
constexpr int32_t kMaxGroups = 9;
constexpr int32_t kSpectatorColour = 9;
// Draws before a random choice gives up.
constexpr int32_t kDrawLimit = 1000;

// Players with the same Team and TeamPos share one group. Its colour, nation, side and handicap
// come from the first of them in list order; later members add only their name and index. A 0 in
// Color, Side or Nation asks for a random choice. Players holds indexes into the input list, with
// -1 in unused slots.
struct TGroup {
    int32_t Team = 0, TeamPos = 0, Nation = 0, Side = 0, Color = 0, Handicap = 0;
    std::u16string Name;
    int32_t PlayerCount = 0;
    std::array<int32_t, 12> Players{};
};

bool Spectator(const TMultiPlayer& p) {
    return p.IsSpec || p.IsDedi;
}

std::u16string Name(const TMultiPlayer& p) {
    return Utf8ToUtf16(p.Name);
}

// Any other nation, including 0 for random, gives empty text. The three nation texts must keep
// consecutive ids, as nation 3 is looked up at TID_multi_nation1 + 2.
std::u16string NationName(int32_t nation) {
    if (nation < 1 || nation > 3) return {};
    return LangGetString(TID_multi_nation1 + nation - 1);
}

bool SideOk(int32_t side) {
    return side >= 1 && side <= 9;
}

// The range matches the nine entries of NewTeamPositions, so this check must precede any use of a
// player's team as an index.
bool TeamOk(int32_t team) {
    return team >= 0 && team <= 8;
}

// Holds references to the input, map, definition and actions, so all of them must outlive Run. The
// counters start at 0 and are not cleared by Run, hence a new object for each run.
class TResolver {
public:
    TResolver(const TTeamInput& Input, TMultiDef& Out, const TTeamActions& Actions)
        : In(Input), M(*Input.Map), Def(Out), Act(Actions) {}

    TTeamResult Run();

private:
    // Publishes a message; an error ends the run.
    bool Show(const std::u16string& text, bool isError) {
        // An error stays one even when the language table lacks its text.
        R.TeamErr = !text.empty() || isError;
        R.TeamErrStr = text;
        if (Act.ShowTeamError) Act.ShowTeamError(text, isError);
        return !isError;
    }
    // Returns false in every case, so that a check can show its message and fail in one return
    // statement.
    bool Error(int32_t id, std::initializer_list<LangArg> args = {}) {
        Show(LangGetString(id, args), true);
        return false;
    }
    void Send(TCPParam t, int32_t v1, int32_t v2, int32_t v3) {
        if (Act.ChangeParam) Act.ChangeParam(t, v1, v2, v3);
    }
    void OwnStatus();
    void Reset();
    void Faces();
    bool MakeGroups();
    bool Limits();
    bool Colours();
    bool Positions();
    bool SidesAndNations();
    bool TeamUsed(int32_t position, size_t except) const;
    void Publish();

    const TTeamInput& In;
    const TMultiMapData& M;
    TMultiDef& Def;
    const TTeamActions& Act;
    TTeamResult R;
    std::vector<TGroup> Groups;
    int32_t SpecCount = 0;
    int32_t NumberOfTeams = 0;
    std::array<int32_t, 9> NewTeamPositions{};
};

void TResolver::OwnStatus() {
    if (In.MyPos < 0 || size_t(In.MyPos) >= In.Players.size()) return;
    const TMultiPlayer& me = In.Players[size_t(In.MyPos)];
    // Spectators are all sent to the same team value and position 99, so they fall into one group.
    // Separate groups that both had colour 9 would fail the equal-colour check.
    const int32_t teamValue = M.TeamCount > 0 ? 1 : 0;
    if (me.IsSpec || me.IsDediHost) {
        if (me.IsDediHost && !me.IsSpec) Send(TCPParam::CpMyIsSpec, 1, 0, 0);
        if (me.Color != kSpectatorColour) {
            Send(TCPParam::CpMyColor, kSpectatorColour, 0, 0);
            Send(TCPParam::CpMySide, 0, 0, 0);
            Send(TCPParam::CpMyTeamAndPos, teamValue, 99, 0);
        } else if (me.TeamPos != 99) {
            Send(TCPParam::CpMyTeamAndPos, teamValue, 99, 0);
        }
    } else if (me.Color == kSpectatorColour) {
        Send(TCPParam::CpMyColor, 0, 0, 0);
        Send(TCPParam::CpMySide, 0, 0, 0);
        Send(TCPParam::CpMyTeamAndPos, 0, -1, 0);
    }
}

// Entries 1 to 9 are cleared and entry 0 is left alone, since colours and teams are numbered from
// 1. YourColor stays -1 unless a published group contains the local player.
void TResolver::Reset() {
    Def.YourColor = -1;
    for (size_t c = 1; c <= 9; ++c) {
        TMultiDef::TColor& e = Def.Colors[c];
        e.Nation = e.Team = e.Position = e.Handicap = -1;
        e.PlayerCount = 0;
        e.IsRecipient = true;
        e.Name.clear();
        e.Players.fill(-1);
    }
    for (size_t t = 1; t <= 9; ++t) {
        TMultiDef::TTeam& e = Def.Teams[t];
        e.SideCount = 0;
        e.Sides.fill(-1);
        e.Colors.fill(-1);
    }
}

// Besides refreshing faces, this counts the teams that Limits later compares, so it has to run
// first. Team 0 is never counted, and a spectator who owns a position does not make the team
// count. Spectators parked at position 99 lie outside the positions 0 to 11 searched here.
void TResolver::Faces() {
    for (int32_t t = 0; t <= 8; ++t) {
        if (M.TeamDef[size_t(t)].Name.empty()) continue;
        bool counted = false;
        for (int32_t p = 0; p <= 11; ++p) {
            for (size_t i = 0; i < In.Players.size(); ++i) {
                const TMultiPlayer& pl = In.Players[i];
                if (pl.Team != t || pl.TeamPos != p) continue;
                if (t != 0 && !counted && !Spectator(pl)) {
                    ++NumberOfTeams;
                    counted = true;
                }
                if (Act.UpdateFace) Act.UpdateFace(int32_t(i));
                break; // the first player owns the side
            }
        }
    }
}

bool TResolver::MakeGroups() {
    for (size_t i = 0; i < In.Players.size(); ++i) {
        const TMultiPlayer& c = In.Players[i];
        const int32_t team = c.Team;
        // Two different teams may not have the same fixed position. Position 0 means random and is
        // skipped, because the draw in Positions keeps teams apart by itself.
        if (!Spectator(c) && TeamOk(team) && In.TeamPositions[size_t(team)] != 0) {
            const uint8_t h = In.TeamPositions[size_t(team)];
            for (const TGroup& g : Groups)
                if (g.Team != team && TeamOk(g.Team) && In.TeamPositions[size_t(g.Team)] == h)
                    return Error(TID_MultiMsg_Conflict_TeamPos);
        }
        // Searched afresh for each player, because push_back below may move the groups and leave
        // an older pointer dangling.
        TGroup* group = nullptr;
        for (TGroup& g : Groups)
            if (g.Team == c.Team && g.TeamPos == c.TeamPos) group = &g;
        if (!group) {
            if (Spectator(c)) ++SpecCount;
            const int32_t count = int32_t(Groups.size());
            // SpecCount already includes a new spectator group while count does not yet. With
            // SideCount 4 and four playing groups, a first spectator gives 4 - 1 = 3 and is let
            // in; a fifth playing group then gives 5 - 1 = 4 and is refused. Spectators still
            // count towards the total of nine.
            if (count - SpecCount == M.SideCount || count >= kMaxGroups)
                return Error(TID_MultiMsg_Too_many_groups);
            TGroup g;
            g.Team = c.Team;
            g.TeamPos = c.TeamPos;
            g.Name = Name(c);
            // A colour no group can be published under is drawn like a random one.
            g.Color = c.Color >= 0 && c.Color <= kSpectatorColour ? c.Color : 0;
            g.Nation = c.Nation;
            g.Side = c.Side;
            g.Handicap = c.Handicap;
            g.Players.fill(-1);
            Groups.push_back(g);
            group = &Groups.back();
        } else {
            group->Name += u" " + Name(c);
        }
        if (group->PlayerCount < 12) group->Players[size_t(group->PlayerCount++)] = int32_t(i);
    }
    return true;
}

bool TResolver::Limits() {
    // Entry 0 of the team table carries the limits of the whole map, with -1 for no limit. They
    // apply to sides on a map without teams and to teams otherwise: with SidesMin 3, two playing
    // groups and one spectator group count as 2 sides and fail.
    const TTeamDef& t0 = M.TeamDef[0];
    if (M.TeamCount == 0) {
        const int32_t sides = int32_t(Groups.size()) - SpecCount;
        if (t0.SidesMin != -1 && t0.SidesMin > sides)
            return Error(TID_MultiMsg_Error_Least_Sides, {std::to_string(t0.SidesMin)});
        if (t0.SidesMax != -1 && t0.SidesMax < sides)
            return Error(TID_MultiMsg_Error_Most_Sides, {std::to_string(t0.SidesMax)});
    } else {
        if (t0.SidesMin != -1 && t0.SidesMin > NumberOfTeams)
            return Error(TID_MultiMsg_Error_Least_Teams, {std::to_string(t0.SidesMin)});
        if (t0.SidesMax != -1 && t0.SidesMax < NumberOfTeams)
            return Error(TID_MultiMsg_Error_Most_Teams, {std::to_string(t0.SidesMax)});
    }
    return true;
}

bool TResolver::Colours() {
    for (size_t a = 0; a < Groups.size(); ++a)
        for (size_t b = a + 1; b < Groups.size(); ++b)
            if (Groups[a].Color != 0 && Groups[a].Color == Groups[b].Color)
                return Error(TID_MultiMsg_Error_Same_Color);
    // Fixed colours are compared before any draw, and a draw is tested against every group, so it
    // also avoids colours chosen by players further down the list. Colour 9 is never drawn, as it
    // belongs to spectators.
    for (TGroup& g : Groups) {
        if (g.Color != 0) continue;
        // Nine groups on random colours cannot all find one of eight: bounded, not endless.
        for (int32_t draw = 0;; ++draw) {
            if (draw >= kDrawLimit) return Error(TID_MultiMsg_Too_many_groups);
            const int32_t c = rand_multiTeams(8) + 1;
            bool taken = false;
            for (const TGroup& o : Groups)
                taken = taken || o.Color == c;
            if (!taken) {
                g.Color = c;
                break;
            }
        }
    }
    return true;
}

// Only the teams that have players hold a team position: a position left behind by a team now
// empty (or one beyond this map's teams) is free to draw.
bool TResolver::TeamUsed(int32_t position, size_t except) const {
    for (const TGroup& g : Groups)
        if (TeamOk(g.Team) && size_t(g.Team) != except &&
            NewTeamPositions[size_t(g.Team)] == position)
            return true;
    return false;
}

bool TResolver::SidesAndNations() {
    for (size_t i = 0; i < Groups.size(); ++i) {
        TGroup& g = Groups[i];
        if (g.Color == kSpectatorColour) continue;
        // The map's team entry is found through the team's position, not its number: team 1 placed
        // at position 3 may use the sides assigned to TeamDef[3]. A team outside 0 to 8 has no
        // entry, and every side is then refused.
        const int32_t tp = TeamOk(g.Team) ? NewTeamPositions[size_t(g.Team)] : -1;
        const TTeamDef* td = tp >= 0 && tp <= 9 ? &M.TeamDef[size_t(tp)] : nullptr;
        auto assigned = [&](int32_t s) { return td && SideOk(s) && td->AssignedSides[size_t(s)]; };
        auto allows = [&](int32_t s, int32_t n) {
            return SideOk(s) && n >= 1 && n <= 3 && M.SideDef[size_t(s)].Nations[size_t(n)];
        };
        // Looks at all other playing groups, including later ones whose fixed side has not been
        // checked yet. A random side therefore never takes one that a player chose, and a conflict
        // arises only between two chosen sides.
        auto held = [&](int32_t s) {
            for (size_t j = 0; j < Groups.size(); ++j)
                if (j != i && Groups[j].Color != kSpectatorColour && Groups[j].Side == s)
                    return true;
            return false;
        };
        const std::u16string first =
            g.PlayerCount > 0 ? Name(In.Players[size_t(g.Players[0])]) : std::u16string();
        if (g.Side == 0) {
            for (int32_t draw = 1;; ++draw) {
                if (draw >= kDrawLimit) {
                    if (g.Nation != 0)
                        return Error(TID_MultiMsg_Error_No_Position_Nation,
                                     {first, NationName(g.Nation)});
                    return Error(TID_MultiMsg_Error_No_Position, {first});
                }
                const int32_t s = rand_multiTeams(8) + 1;
                // A chosen nation narrows the draw to sides that allow it. With a random nation
                // the side is taken first and the nation is drawn to suit it below.
                if (M.SideDef[size_t(s)].Enabled && assigned(s) &&
                    (g.Nation == 0 || allows(s, g.Nation)) && !held(s)) {
                    g.Side = s;
                    break;
                }
            }
        } else if (!assigned(g.Side)) {
            // The chosen side may be out of range here, so its name is looked up only after
            // SideOk. Past this test the side is known to be 1 to 9, which the lookups further
            // down rely on.
            return Error(TID_MultiMsg_Error_No_Position_Team,
                         {SideOk(g.Side) ? M.SideDef[size_t(g.Side)].Name : std::u16string(),
                          td ? td->Name : std::u16string()});
        } else if (held(g.Side)) {
            return Error(TID_MultiMsg_Error_No_Position_Conflict, {M.SideDef[size_t(g.Side)].Name});
        }
    }
    // Nations wait until every group has its side, because the side decides which nations are
    // allowed. Merging the two loops would change the order of the draws and so the outcome for a
    // given seed.
    for (TGroup& g : Groups) {
        if (g.Color == kSpectatorColour) continue;
        const TSideDef& side = M.SideDef[size_t(g.Side)];
        if (g.Nation == 0) {
            for (int32_t draw = 0; draw < kDrawLimit; ++draw) {
                const int32_t n = rand_multiTeams(3) + 1;
                if (side.Nations[size_t(n)]) {
                    g.Nation = n;
                    break;
                }
            }
        } else if (g.Nation < 1 || g.Nation > 3 || !side.Nations[size_t(g.Nation)]) {
            return Error(TID_MultiMsg_Error_Nation_Position, {NationName(g.Nation), side.Name});
        }
    }
    return true;
}

bool TResolver::Positions() {
    bool search = false;
    for (const TGroup& g : Groups)
        search = search || (TeamOk(g.Team) && In.TeamPositions[size_t(g.Team)] == 0);
    auto take = [&] {
        for (size_t t = 0; t < NewTeamPositions.size(); ++t)
            NewTeamPositions[t] = In.TeamPositions[t];
    };
    // With all team positions fixed, a single attempt is made and its error stands. A team still
    // at position 0, team 0 included, leads to the search below.
    if (!search) {
        take();
        Show(u"", false);
        return SidesAndNations();
    }
    const std::vector<TGroup> GroupsZal = Groups;
    int32_t BestTry = -1;
    std::u16string BestTryErr = u"N/A";
    // The number of attempts grows with the teams: 10 * 10 * 1 = 100 on a map without teams, 10 *
    // 14 * 5 = 700 with four.
    const int32_t limit = 10 * (M.TeamCount + 10) * (M.TeamCount + 1);
    for (int32_t NumTry = 1;; ++NumTry) {
        // The previous attempt filled in sides and nations, so each one starts from the saved
        // groups, which already have their colours. The stream is not seeded again; otherwise
        // every attempt would repeat the same draws.
        Groups = GroupsZal;
        take();
        for (const TGroup& g : Groups) {
            if (g.Team == 0 || !TeamOk(g.Team)) continue;
            for (int32_t draw = 0; NewTeamPositions[size_t(g.Team)] == 0; ++draw) {
                // Players chose more teams than the map has (a team a peer picked on a map with
                // fewer, or none): the room says so instead of stopping every peer's refresh.
                if (draw >= kDrawLimit || M.TeamCount <= 0)
                    return Error(TID_MultiMsg_Error_Most_Teams, {std::to_string(M.TeamCount)});
                const int32_t p = rand_multiTeams(M.TeamCount) + 1;
                if (!TeamUsed(p, size_t(g.Team))) NewTeamPositions[size_t(g.Team)] = p;
            }
        }
        Show(u"", false);
        const bool ok = SidesAndNations();
        // The score counts settled sides and nations, to keep the message of the attempt that got
        // furthest. If the third of three fully random groups finds no side, the score is 2; if
        // the first finds none, it is 0. On a tie the earlier message stays.
        int32_t score = 0;
        for (const TGroup& g : Groups)
            score += (g.Side != 0 ? 1 : 0) + (g.Nation != 0 ? 1 : 0);
        if (score > BestTry) {
            BestTry = score;
            BestTryErr = R.TeamErrStr;
        }
        if (NumTry >= limit) {
            Show(BestTryErr, true);
            return false;
        }
        if (ok) return true;
    }
}

void TResolver::Publish() {
    // Colours are unique among the groups by now, so no group overwrites another's entry. Groups
    // of the same team are appended to that team's list in group order, with Sides and Colors kept
    // in step.
    for (const TGroup& g : Groups) {
        if (g.Color < 1 || g.Color > 9) continue;
        TMultiDef::TColor& c = Def.Colors[size_t(g.Color)];
        c.Nation = g.Nation;
        c.Team = g.Team;
        c.Position = g.Side;
        c.Handicap = g.Handicap;
        c.Name = g.Name;
        c.PlayerCount = g.PlayerCount;
        c.Players = g.Players;
        for (int32_t k = 0; k < g.PlayerCount; ++k)
            if (g.Players[size_t(k)] == In.MyPos) Def.YourColor = g.Color;
        if (g.Team != 0 && g.Team >= 1 && g.Team <= 9) {
            TMultiDef::TTeam& t = Def.Teams[size_t(g.Team)];
            if (t.SideCount < 9) {
                t.Sides[size_t(t.SideCount)] = g.Side;
                t.Colors[size_t(t.SideCount)] = g.Color;
                ++t.SideCount;
            }
        }
    }
}

TTeamResult TResolver::Run() {
    OwnStatus();
    Reset();
    Faces();
    R.TeamErr = false;
    R.TeamErrStr.clear();
    if (!MakeGroups()) return R;
    // Seeded before the first draw, which happens in Colours. Only the low 32 bits of the room
    // seed are used.
    set_randseed(TRandStream::multiTeams, int32_t(uint32_t(In.RndSeed & 0xFFFFFFFFu)));
    if (!Limits() || !Colours() || !Positions()) {
        Reset();
        return R;
    }
    // Readiness is checked last, so problems with the setup are reported before a player who is
    // not ready. An empty list passes this loop and is caught by the test for two players.
    for (const TMultiPlayer& p : In.Players)
        if (!p.Ready) {
            Reset();
            Error(TID_MultiMsg_Start_OK);
            return R;
        }
    if (In.Players.size() < 2) {
        Reset();
        Error(TID_MultiMsg_ConnWaitPlayer);
        return R;
    }
    Show(LangGetString(TID_MultiMsg_Ready), false);
    // Show marks any non-empty text as an error, so the flag has to be cleared again after the
    // ready message.
    R.TeamErr = false;
    Publish();
    R.Ready = true;
    return R;
}

} // namespace

TTeamResult RefreshTeamList(const TTeamInput& In, TMultiDef& Def, const TTeamActions& Act) {
    if (!In.Map) {
        // The resolver keeps references to both the empty map and the changed input, so these
        // locals must live until Run returns.
        TMultiMapData empty;
        empty.Reset(LangGetString(TID_Multi_Random));
        TTeamInput copy = In;
        copy.Map = &empty;
        return TResolver(copy, Def, Act).Run();
    }
    return TResolver(In, Def, Act).Run();
}

TTeamResult TRoomTeamResolver::Resolve(const std::vector<TMultiPlayer>& players, int32_t myPos,
                                       const TReplyMapParams& params, TMultiDef& def,
                                       const TTeamActions& act) {
    TTeamInput in;
    in.Players = players;
    in.MyPos = myPos;
    in.TeamPositions = params.rTeamPositions;
    // Going through uint32_t prevents sign extension: a seed of -1 becomes 0xFFFFFFFF, which Run
    // turns back into -1.
    in.RndSeed = uint64_t(uint32_t(params.rRndSeed));
    in.Map = &Map(params);
    return RefreshTeamList(in, def, act);
}

const TMultiMapData& TRoomTeamResolver::Map(const TReplyMapParams& params) {
    // The map is cached by name and league flag. A reload replaces the object behind the returned
    // reference, so callers should not hold on to it across calls. The key is stored after
    // loading, so a load that throws leaves the old map and key together.
    if (!map_ || params.rMapName != mapName_ || params.rClanbaseUsed != league_) {
        map_ = LoadRoomMap(params.rMapName, params.rClanbaseUsed);
        mapName_ = params.rMapName;
        league_ = params.rClanbaseUsed;
    }
    return *map_;
}

// The stored numbers index Def.Players, so that list must have the same order as the one that was
// resolved. Unused slots hold -1 and are skipped.
void ApplyResolvedColours(TMultiDef& Def) {
    for (size_t j = 1; j <= 9; ++j)
        for (const int32_t p : Def.Colors[j].Players)
            if (p >= 0 && size_t(p) < Def.Players.size()) Def.Players[size_t(p)].Color = int32_t(j);
}

} // namespace kelm
