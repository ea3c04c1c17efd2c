// A rules database over files held in memory: the text readers' file hooks are pointed at a map
// of archive names, and every table and mode flag is reset around each test.
#pragma once

#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kelm::test {

class RulesTest : public testing::Test {
protected:
    void SetUp() override {
        GameFileHooks.Exists = [this](const std::string& name) {
            return files_.count(AsciiLower(name)) > 0;
        };
        GameFileHooks.AssignTextFile = [this](TTextFile& txt, const std::string& name) {
            auto it = files_.find(AsciiLower(name));
            if (it != files_.end())
                txt.AssignMemory(name, std::vector<uint8_t>(it->second.begin(), it->second.end()));
        };
        GameFileHooks.ReadFile = [this](const std::string& name, bool, std::vector<uint8_t>& out) {
            auto it = files_.find(AsciiLower(name));
            if (it == files_.end()) return false;
            out.assign(it->second.begin(), it->second.end());
            return true;
        };
        Multiplayer = false;
        skirmish = false;
        reset_gameinit();
    }
    void TearDown() override {
        free_gameinit();
        reset_gameinit();
        Multiplayer = false;
        skirmish = false;
        ResetGameFileHooks();
    }

    // A file of the stacks; names as the game writes them ("data\gameinit\sides.txt").
    void Put(const std::string& name, const std::string& body) { files_[AsciiLower(name)] = body; }
    // A common-folder rules file holding the given sections.
    void PutRules(const std::string& base, const std::string& sections) {
        Put("data\\gameinit\\" + base + ".txt", "GAMEINIT\n" + sections + "\nEND_OF_GAMEINIT\n");
    }
    // Reads the sections as the common folder's file `base`.
    void Read(const std::string& sections, const std::string& base = "sides") {
        PutRules(base, sections);
        read_specific_gameinit(base);
    }
    // The message of the error that reading the sections raises, or "no error".
    std::string ErrorOf(const std::string& sections, const std::string& base = "sides") {
        try {
            Read(sections, base);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "no error";
    }

    std::map<std::string, std::string> files_;
};

} // namespace kelm::test
