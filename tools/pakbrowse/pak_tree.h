// The folder tree over an archive's flat entry names ("\" between folders): folder nodes that
// hold the indexes of the entries lying directly in them, found and counted without regard to
// letter case, and the extraction of a whole folder with everything below it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TPak;
class TPakTree;

class TPakTreeDir {
public:
    TPakTreeDir(std::string name, TPakTree* tree, TPakTreeDir* parent);
    ~TPakTreeDir() { Clear(); }
    TPakTreeDir(const TPakTreeDir&) = delete;
    TPakTreeDir& operator=(const TPakTreeDir&) = delete;

    // Frees the subfolders and empties both lists, the name and the parent.
    void Clear();
    // The first subfolder of that name, ignoring case, or nullptr.
    TPakTreeDir* FindSubDir(const std::string& name) const;
    TPakTreeDir* AddSubDir(const std::string& name);
    bool HasEntry(uint32_t index) const;
    // Files the entry under the folders its path names ("\" or "/" between them).
    void AddEntry(const std::string& path, uint32_t index);

    TPakTreeDir* Parent = nullptr;
    TPakTree* Tree = nullptr;
    std::string Name;                                  // as first met
    std::vector<std::unique_ptr<TPakTreeDir>> SubDirs; // in the order first met
    std::vector<uint32_t> Entries; // indexes into the archive's entry list, each once
};

class TPakTree {
public:
    TPakTree();

    void SetPak(TPak* pak);
    // Adds entry `index` of the archive under its name; an unset archive raises the assertion
    // "FPakFile = Nil".
    void AddEntry(uint32_t index);
    // The folder a "\"-separated path names, ignoring case; nullptr when a part is missing or
    // the path names the root ("" or "Root").
    TPakTreeDir* FindDir(const std::string& path) const;
    void Clear();
    // The folder shown: Current, or the root when none is set.
    TPakTreeDir* Shown() const { return Current ? Current : Root.get(); }

    TPak* Pak = nullptr;
    std::unique_ptr<TPakTreeDir> Root;
    TPakTreeDir* Current = nullptr;
};

// The names from the node up to, not including, the root, joined with "\".
std::string DirPath(const TPakTreeDir* node);
// The entries of the node and of every node below it.
uint32_t CountDirEntries(const TPakTreeDir* node);

// What extracting one entry to disk told: the file written, or why not.
using TExtractStep = std::function<void(int32_t count, const std::string& entryName)>;

// The path below `target` where an entry is written, or "" when its name is absolute or climbs
// out of the folder (an archive from a stranger must not write elsewhere).
std::string ExtractPathFor(const std::string& target, const std::string& entryName);

// Writes one entry below `target` (creating its folders); false with `problem` set when it
// cannot be written.
bool ExtractEntry(TPak& pak, uint32_t index, const std::string& target, std::string& problem);

// Extracts the whole subtree (subfolders first, then the node's own entries) below `target`,
// stopping before the next entry once `stop` is set. Each entry adds one to `count` and then
// calls `step`; entries that cannot be written go to `problems`. Returns the subtree's entry
// count (CountDirEntries).
uint32_t ExtractDir(const TPakTreeDir* node, const std::string& target, int32_t& count,
                    const TExtractStep& step, const std::atomic<bool>& stop,
                    std::vector<std::string>& problems);

} // namespace kelm
