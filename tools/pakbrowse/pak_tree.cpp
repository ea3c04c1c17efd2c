// The archive browser's folder tree: see pak_tree.h.
#include "tools/pakbrowse/pak_tree.h"

#include "core/archive/pak.h"
#include "core/diag/exception.h"
#include "platform/path.h"

#include <filesystem>
#include <system_error>

namespace kelm {

namespace fs = std::filesystem;

// The parent link is a plain pointer: a parent owns its children through SubDirs, so the link back
// up must not own anything. A node without a parent is the root, which is how DirPath knows where
// to end.
TPakTreeDir::TPakTreeDir(std::string name, TPakTree* tree, TPakTreeDir* parent)
    : Parent(parent), Tree(tree), Name(std::move(name)) {}

// Clearing SubDirs destroys the children, and their destructors call Clear in turn, so a pointer
// to any folder below this node dangles afterwards. Tree is left set.
void TPakTreeDir::Clear() {
    SubDirs.clear();
    Entries.clear();
    Name.clear();
    Parent = nullptr;
}

TPakTreeDir* TPakTreeDir::FindSubDir(const std::string& name) const {
    for (const auto& sub : SubDirs)
        if (Identical(sub->Name, name)) return sub.get();
    return nullptr;
}

// The lookup ignores case, so after "a\b.txt" the path "A\c.txt" lands in the existing "a" and the
// second spelling is lost. Nodes are held by unique_ptr, so their addresses stay valid for Parent
// and TPakTree::Current while SubDirs grows.
TPakTreeDir* TPakTreeDir::AddSubDir(const std::string& name) {
    if (TPakTreeDir* found = FindSubDir(name)) return found;
    SubDirs.push_back(std::make_unique<TPakTreeDir>(name, Tree, this));
    return SubDirs.back().get();
}

bool TPakTreeDir::HasEntry(uint32_t index) const {
    for (const uint32_t e : Entries)
        if (e == index) return true;
    return false;
}

void TPakTreeDir::AddEntry(const std::string& path, uint32_t index) {
    TPakTreeDir* dir = this;
    std::string rest = path;
    // A loop rather than recursion: a name of 127 separators must not cost 127 frames.
    for (size_t sep = rest.find_first_of("\\/"); sep != std::string::npos;
         sep = rest.find_first_of("\\/")) {
        // For "a\d\e.txt" the first round steps into "a" and leaves "d\e.txt", the second steps
        // into "d" and leaves "e.txt". That last part is not stored: the node keeps just the
        // index, and the name is read from the archive again when needed.
        dir = dir->AddSubDir(rest.substr(0, sep));
        rest.erase(0, sep + 1);
    }
    // The tree is filled in entry order, so a new index is nearly always above the last one.
    if (dir->Entries.empty() || dir->Entries.back() < index || !dir->HasEntry(index))
        dir->Entries.push_back(index);
}

TPakTree::TPakTree() : Root(std::make_unique<TPakTreeDir>("Root", this, nullptr)) {}

// The tree borrows the archive and does not delete it. Folders already filed stay in place; Clear
// is what removes them.
void TPakTree::SetPak(TPak* pak) {
    Pak = pak;
    Current = nullptr;
}

void TPakTree::AddEntry(uint32_t index) {
    if (!Pak) throw Exception("FPakFile = Nil");
    Root->AddEntry(Pak->Files[index].Name(), index);
}

TPakTreeDir* TPakTree::FindDir(const std::string& path) const {
    if (path.empty() || Identical(path, "Root")) return nullptr;
    TPakTreeDir* dir = Root.get();
    size_t at = 0;
    // The bound is `<=` because the last part sets `sep` to the path's size and `at` to one beyond
    // it, which ends the loop. For "a\D" `at` goes 0, 2, 4 with a size of 3. A missing folder
    // makes `dir` null and ends it early.
    while (dir && at <= path.size()) {
        size_t sep = path.find_first_of("\\/", at);
        if (sep == std::string::npos) sep = path.size();
        const std::string part = path.substr(at, sep - at);
        // Empty parts are skipped, so doubled or trailing separators do no harm, and a path of
        // separators alone stays at the root and gives nullptr.
        if (!part.empty()) dir = dir->FindSubDir(part);
        at = sep + 1;
    }
    return dir == Root.get() ? nullptr : dir;
}

// The root node is emptied by hand because its own Clear would also wipe the name "Root". Current
// has to be reset with it, since it may point into the folders just freed.
void TPakTree::Clear() {
    Root->SubDirs.clear();
    Root->Entries.clear();
    Pak = nullptr;
    Current = nullptr;
}

std::string DirPath(const TPakTreeDir* node) {
    std::string path;
    // Names are put in front while climbing: from "d" inside "a" the path is first "d", then
    // "a\d". The root has no parent, so it adds nothing and alone gives "".
    for (; node && node->Parent; node = node->Parent)
        path = path.empty() ? node->Name : node->Name + "\\" + path;
    return path;
}

uint32_t CountDirEntries(const TPakTreeDir* node) {
    if (!node) return 0;
    uint32_t count = uint32_t(node->Entries.size());
    for (const auto& sub : node->SubDirs)
        count += CountDirEntries(sub.get());
    return count;
}

// With target "out" the entry "a\two.txt" becomes "out", a slash, then the name with native
// separators. An empty target gets no slash, so the result stays relative. An empty result is the
// refusal that ExtractEntry reports.
std::string ExtractPathFor(const std::string& target, const std::string& entryName) {
    if (entryName.empty() || platform::IsPathSeparator(entryName.front()) ||
        !platform::IsContainedRelativeName(entryName))
        return {};
    std::string folder = target;
    if (!folder.empty() && !platform::IsPathSeparator(folder.back())) folder += '/';
    return folder + platform::ToNativeSeparators(entryName);
}

bool ExtractEntry(TPak& pak, uint32_t index, const std::string& target, std::string& problem) {
    const std::string name = pak.Files[index].Name();
    const std::string path = ExtractPathFor(target, name);
    if (path.empty()) {
        problem = "Skipped unsafe entry name: " + name;
        return false;
    }
    // Equal names sit together, the one the game reads first: a second one would be written
    // onto the same file.
    if (index > 0 && TPakFileList::CompareNames(pak.Files[index - 1].Name(), name) == 0) {
        problem = "Skipped entry " + name + ": the archive holds " + pak.Files[index - 1].Name() +
                  " before it, which the game reads as the same file";
        return false;
    }
    // The error code keeps create_directories from throwing; whether the entry could be written is
    // decided by SaveFileTo below.
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // An exception from the archive becomes this entry's problem text, so ExtractDir can go on
    // with the next one.
    try {
        if (pak.SaveFileTo(name, path)) return true;
        problem = "Cannot write " + path;
    } catch (const std::exception& e) {
        problem = name + ": " + e.what();
    }
    return false;
}

// The tree must have its archive set, as the node reaches it through Tree->Pak. `count` is one
// counter shared by the whole recursion, so `step` sees 1, 2, 3 and so on across folders. After a
// stop the remaining folders are still visited, but each loop breaks before its first entry.
uint32_t ExtractDir(const TPakTreeDir* node, const std::string& target, int32_t& count,
                    const TExtractStep& step, const std::atomic<bool>& stop,
                    std::vector<std::string>& problems) {
    uint32_t total = 0;
    for (const auto& sub : node->SubDirs)
        total += ExtractDir(sub.get(), target, count, step, stop, problems);
    TPak& pak = *node->Tree->Pak;
    for (const uint32_t index : node->Entries) {
        if (stop) break;
        ++count;
        std::string problem;
        if (!ExtractEntry(pak, index, target, problem)) problems.push_back(problem);
        if (step) step(count, pak.Files[index].Name());
    }
    // The total also includes entries that failed or were not reached after a stop, so it is not
    // the number of files written.
    return total + uint32_t(node->Entries.size());
}

} // namespace kelm
