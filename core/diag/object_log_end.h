// The end mark of a registry (a TObjLog or the like) that a file keeps as a global.
#pragma once

namespace kelm {

// Objects that other files' globals hold are freed at the program's end in no set order with a
// registry. Defined after the registry in the registry's own file, this is destroyed before it
// and sets `gone`, so that objects freed later leave the freed registry alone.
class TObjLogEnd {
public:
    explicit TObjLogEnd(bool& gone) : gone_(gone) {}
    ~TObjLogEnd() { gone_ = true; }
    TObjLogEnd(const TObjLogEnd&) = delete;
    TObjLogEnd& operator=(const TObjLogEnd&) = delete;

private:
    bool& gone_;
};

} // namespace kelm
