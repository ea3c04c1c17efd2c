// The medal screen and the debriefing; see mission_result.h.
#include "front/mission_result.h"

#include "core/diag/exception.h"
#include "core/sound/sound_system.h"
#include "core/text/lang_texts.h"
#include "front/dx_controls.h"
#include "front/fake_forms.h"
#include "front/game_dialogs.h"
#include "front/game_screen.h"
#include "lua/lua_strings.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "sail/campaign/camp_save.h"
#include "sail/world/presentation.h"
#include "session/control/game_session.h"
#include "sound/game_music.h"

#include <algorithm>

namespace kelm {

// Turns the end of a mission into Lua source text: the builders write table constructors as
// strings, and the two Show functions put them into a call that RunScriptForm receives. The
// statistics come from Debriefing, one list of samples per side, and the play time is derived from
// the length of the player's own list. Lists and numbers that count from 0 here are raised by one
// for the scripts. The trailing commas in the tables are legal Lua.
std::u16string SingleDebriefCampCaption;
std::u16string CurrentMissionName;

namespace {

constexpr int32_t kTextPlayTime = 703, kButtonNext = 701, kButtonEnd = 702;

std::string two_digits(int32_t v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string n(int64_t v) {
    return std::to_string(v);
}

// Whether the game has no mission to go on to: the last of its campaign, or a skirmish.
bool campaign_ends() {
    // A skirmish ends here whatever campaign save is current. Otherwise the current save names the
    // mission, and a mission with nnext 0 has no successor.
    if (skirmish) return true;
    if (current_camp_save.empty()) return false;
    const tcampsave* save = get_camp_save_by_fname(current_camp_save);
    // An unknown save or a mission number outside the campaign's list counts as not ended, which
    // also keeps the index below in range.
    if (!save || save->mission < 0 ||
        save->mission >= static_cast<int32_t>(campaign.missions.size()))
        return false;
    return campaign.missions[static_cast<size_t>(save->mission)].nnext == 0;
}

std::string item_table(const TDebriefingItem& d) {
    std::string t =
        "{HUMANS=" + n(d.Humans) + ",VEHICLES=" + n(d.Vehicles) + ",BUILDINGS=" + n(d.Buildings) +
        ",HUMANSSTRENGTH=" + n(d.HumansStrength) + ",VEHICLESSTRENGTH=" + n(d.VehiclesStrength) +
        ",BUILDINGSSTRENGTH=" + n(d.BuildingsStrength) + ",CRATES=" + n(d.Crates) +
        ",OIL=" + n(d.Oil) + ",KELMITE=" + n(d.Kelmite) + ",SCORE=" + n(d.MultiplayerScore) +
        ",COUNT=" + n(int64_t(d.Events.size())) + ",ITEMS={";
    // An event of type 0 on side 2 in first place becomes [1]={TYPE=1,SIDE=3,}.
    for (size_t i = 0; i < d.Events.size(); ++i)
        t += "[" + n(int64_t(i) + 1) + "]={TYPE=" + n(d.Events[i].type + 1) +
             ",SIDE=" + n(d.Events[i].side + 1) + ",},";
    return t + "},}";
}

std::string side_table(const std::vector<TDebriefingItem>& items) {
    // The last sample is left out. The size is made signed before the subtraction, so an empty
    // list gives 0 instead of wrapping round. With 13 samples COUNT is 12 and TIME is 2.
    const int64_t shown = std::max<int64_t>(0, int64_t(items.size()) - 1);
    std::string t = "{COUNT=" + n(shown) + ",TIME=" + n(shown / 6) + ",ITEMS={";
    for (int64_t i = 0; i < shown; ++i)
        t += "[" + n(i + 1) + "]=" + item_table(items[size_t(i)]) + ",";
    return t + "},}";
}

} // namespace

std::string Cas(int32_t t) {
    try {
        // Six units make a minute, so one unit is ten seconds: 125 gives "0:20", and 375 gives 375
        // / 360 = 1 hour and 15 / 6 = 2 minutes, "1:02". Leftover units are dropped.
        if (t < 0) return "0:00";
        if (t / 6 < 60) return "0:" + two_digits(t / 6);
        return std::to_string(t / 360) + ":" + two_digits((t % 360) / 6);
    } catch (const std::exception&) {
        WndProcException.Set("function Cas(time:Integer):String; Time:=" + std::to_string(t));
        return std::string();
    }
}

int32_t GetSubCampLang(int32_t campaign_code, int32_t subcampaign) {
    // Campaign 1 maps to 761..764 and campaign 3 to 765..769, so campaign 3 with sub-campaign 2
    // gives 766; every other pair falls back to 760.
    if (campaign_code == 1 && subcampaign >= 2 && subcampaign <= 5) return 759 + subcampaign;
    if (campaign_code == 3 && subcampaign >= 1 && subcampaign <= 5) return 764 + subcampaign;
    return 760;
}

std::string MissionResultTable(const TMedalScreen& MR) {
    std::string text, earned;
    for (size_t k = 1; k <= 4; ++k) {
        text += "[" + n(int64_t(k)) + "]=" + SafeString_UTF8(MR.Txt[k]) + ",";
        // Slots are read from 1, so slot 0 of Txt and Ok is not used here. With Count 2 the third
        // flag is false even if Ok[3] is set.
        const bool ok = static_cast<int32_t>(k) <= MR.Count && MR.Ok[k];
        earned += "[" + n(int64_t(k)) + "]=" + (ok ? "true" : "false") + ",";
    }
    return "{maintxt=" + SafeString_UTF8(MR.MainTxt) + ",text={" + text + "},earned={" + earned +
           "}}";
}

std::string BuildMissionDebriefData() {
    std::u16string time = LangGetString(kTextPlayTime);
    if (ktery_hrac >= 0 && ktery_hrac <= 9 && !Debriefing[size_t(ktery_hrac)].empty()) {
        const auto items = static_cast<int32_t>(Debriefing[size_t(ktery_hrac)].size());
        // One less than the sample count, the same figure side_table gives as COUNT, so both agree
        // on the length of play.
        const std::string played = Cas(items - 1);
        // Copying char by char into UTF-16 is enough because Cas yields only ASCII digits and a
        // colon.
        time += u" " + std::u16string(played.begin(), played.end());
    } else {
        time += u" ??:??";
    }
    return "{subcamp=" + n(mission_subcampaign) +
           ",subcamplang=" + n(GetSubCampLang(mission_campaign, mission_subcampaign)) +
           ",coe=" + n(campaign_ends() ? kButtonEnd : kButtonNext) +
           ",campaign=" + SafeString_UTF8(SingleDebriefCampCaption) +
           ",time=" + SafeString_UTF8(time) + ",}";
}

// The entries come without enclosing braces; ShowMissionDebriefing adds them.
std::string MakeLuaDebrief() {
    std::string t;
    for (size_t side = 0; side < Debriefing.size(); ++side)
        t += "[" + n(int64_t(side) + 1) + "]=" + side_table(Debriefing[side]) + ",";
    return t;
}

void ShowMissionResult(const TMedalScreen& MR) {
    // The form's id arrives as the callback's argument, so the script call is put together there.
    RunScriptForm(true, [&](int32_t id) {
        return "FROMQV_MEDALS_SHOW({FORMID=" + n(id) + ",MR=" + MissionResultTable(MR) + "});";
    });
}

int32_t ShowMissionDebriefing() {
    if (Sound) Sound->StopAll();
    // The music state is reset before MusicTick(true), so that tick already works from the new
    // values. Only class 4 is changed to 2; other classes stay.
    music_class_play = 0;
    MusicID = 0;
    if (music_class == 4) {
        music_class = 2;
        music_class_act = 2;
    }
    MusicTick(true);
    if (GameScreen) GameScreen->Hide();
    return RunScriptForm(false, [](int32_t id) {
        return "FROMQV_SINGLEPLAYER_DEBRIEF({FORMID=" + n(id) +
               ",SINGLEDATA=" + BuildMissionDebriefData() + ",DEBRIEF={" + MakeLuaDebrief() +
               "}});";
    });
}

} // namespace kelm
