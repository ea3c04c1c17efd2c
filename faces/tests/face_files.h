// Face files served from memory: the face and game archives' text hooks answer from a table of
// names and texts, so that the readers meet exactly the bytes a test gives them. The hooks
// before are put back at the end.
#pragma once

#include "core/text/file_hooks.h"

#include <map>
#include <string>
#include <vector>

namespace kelm::test {

class MemoryFaceFiles {
public:
    MemoryFaceFiles() : saved_(GameFileHooks) {
        GameFileHooks.FaceAssignTextFile = [this](TTextFile& txt, const std::string& name) {
            bind(txt, name);
        };
        GameFileHooks.AssignTextFile = GameFileHooks.FaceAssignTextFile;
        GameFileHooks.Exists = [this](const std::string& name) { return files_.count(name) > 0; };
        // Written files go where the test says.
        GameFileHooks.AbsoluteName = [](const std::string& name) { return name; };
    }
    ~MemoryFaceFiles() { GameFileHooks = saved_; }
    MemoryFaceFiles(const MemoryFaceFiles&) = delete;
    MemoryFaceFiles& operator=(const MemoryFaceFiles&) = delete;

    void set(const std::string& name, const std::string& text) { files_[name] = text; }

private:
    void bind(TTextFile& txt, const std::string& name) {
        auto it = files_.find(name);
        if (it == files_.end()) return;
        txt.AssignMemory(name, std::vector<uint8_t>(it->second.begin(), it->second.end()));
    }
    TGameFileHooks saved_;
    std::map<std::string, std::string> files_;
};

} // namespace kelm::test
