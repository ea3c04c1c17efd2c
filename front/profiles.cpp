// The profile manager: listing, making, renaming, deleting and switching profiles for the
// interface scripts.
#include "front/profiles.h"

#include "core/archive/active_folders.h"
#include "core/startup/profile.h"
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "front/custom_settings.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "lua/profile_script.h"

#include <filesystem>

namespace kelm {

std::unique_ptr<TSProfile> ProfileForm;
ProfileQuestionProc ProfileQuestion;

namespace {

bool IsBlank(const std::u16string& S) {
    return WideTrim(S).empty();
}

// A folder name from the scripts as a folder of the group; EProfileException for anything that
// is not one plain folder name in UTF-8.
std::u16string GroupFolder(const std::string& Folder) {
    const std::u16string Wide = Utf8ToUtf16(Folder);
    if (!IsProfileFolderName(Wide) || Utf16ToUtf8(Wide) != Folder)
        throw EProfileException("\"" + Folder + "\" is not a profile folder name");
    return Wide;
}

} // namespace

std::string ProfilesStatement(const std::vector<std::u16string>& Folders,
                              const std::u16string& Current) {
    std::string List;
    for (size_t i = 0; i < Folders.size(); ++i) {
        const std::string Element = "{NAME=" + SafeString_UTF8(Folders[i]) +
                                    ",SELECTED=" + (Folders[i] == Current ? "True" : "False") +
                                    ",DATA={" + LoadProfileData(Folders[i]) + "}}";
        LUASTR_ARRAY_ADD(List, static_cast<int32_t>(i), Element);
    }
    return "FROMQV_PROFILES({COUNT=" + std::to_string(Folders.size()) + ",PROFILE={" + List +
           "}});";
}

int32_t TSProfile::LoadProfiles() {
    FProfiles.clear();
    const std::vector<std::u16string> Folders = ListProfileFolders();
    const std::string Statement = ProfilesStatement(Folders, RealProfile);
    for (const std::u16string& Folder : Folders) {
        FProfiles.push_back(Utf16ToUtf8(Folder));
        FProfiles.push_back(Utf16ToUtf8(GetRealProfileName(Folder)));
    }
    RunInGameLua(Statement);
    return static_cast<int32_t>(Folders.size());
}

void TSProfile::SwitchProfile(const std::u16string& Folder) {
    kelm::SwitchProfile(Folder, u"");
    LoadCustomSettings(true);
}

std::string TSProfile::New(const std::u16string& Name) {
    if (IsBlank(Name)) return {};
    const std::u16string Folder = GetRandomProfileNumber();
    std::error_code Ec;
    const std::string Path = ProfileGroupFolder() + Utf16ToUtf8(Folder);
    std::filesystem::create_directories(Path, Ec);
    if (Ec) throw EInOutError("Cannot create folder \"" + Path + "\"");
    try {
        WriteProfileData(Folder, {{"NAME", Utf16ToUtf8(Name)}});
    } catch (...) {
        // No nameless folder is left behind to be listed as a profile.
        std::filesystem::remove_all(Path, Ec);
        throw;
    }
    return Utf16ToUtf8(Folder);
}

bool TSProfile::FindProfile(const std::u16string& Name) const {
    for (size_t i = 1; i < FProfiles.size(); i += 2)
        if (Utf8ToUtf16(FProfiles[i]) == Name) return true;
    return false;
}

bool TSProfile::Exists(const std::u16string& Name) const {
    return IsBlank(Name) || FindProfile(Name);
}

void TSProfile::UpdateName(const std::string& Folder, const std::string& Name) {
    GroupFolder(Folder);
    for (size_t i = 0; i + 1 < FProfiles.size(); i += 2) {
        if (FProfiles[i] == Folder) {
            FProfiles[i + 1] = Name;
            break;
        }
    }
    SetData(Folder, "NAME", Name);
}

void TSProfile::SetData(const std::string& Folder, const std::string& Key,
                        const std::string& Value) {
    SetProfileData(GroupFolder(Folder), AsciiUpper(Key), Value);
}

bool TSProfile::Delete(const std::u16string& Folder) {
    // Only a folder of the group that exists: a missing name would make the switch pick (and
    // so delete) some other profile whose display name it is.
    std::error_code Ec;
    if (!IsProfileFolderName(Folder) ||
        !std::filesystem::is_directory(ProfileGroupFolder() + Utf16ToUtf8(Folder), Ec))
        return false;
    if (!ProfileQuestion) return false;
    const std::vector<std::u16string> Answers{LangGetString(TID_msg_Yes),
                                              LangGetString(TID_msg_No)};
    if (ProfileQuestion(LangGetString(TID_Main_Menu_Current_User_Erase_profile_Conf), Answers) != 0)
        return false;
    SwitchProfile(Folder);
    RemoveProfileFolder(RealProfile);
    // The default profile takes over, custom settings included: the deleted folder's settings
    // file must not be written again, which would bring the folder back.
    kelm::SwitchProfile(LangGetString(TID_profile_default), u"");
    LoadCustomSettings(true);
    LoadProfiles();
    return true;
}

void InitProfileForm() {
    ProfileForm = std::make_unique<TSProfile>();
}

void DoneProfileForm() {
    ProfileForm.reset();
}

} // namespace kelm
