// The custom-animation table (see custom_animation.h).
#include "drawing/custom_animation.h"

#include "core/text/file_hooks.h"
#include "rules/gameinit.h"

#include <algorithm>
#include <string>

namespace kelm {

// Keeps one global table of custom-animation lines and manages its life: the installed hook runs
// LoadCustomAnimations, which creates the table on first use and refills the same object later,
// until FreeCustomAnimations releases it.
std::unique_ptr<TCustomAnimationINI> CustomAnimationINI;

void TCustomAnimationINI::Load() {
    lines_.Clear();
    std::unique_ptr<TStream> stream = CustomFileLoader(kCustomAnimationFile, false);
    if (!stream) return;
    const int64_t size = stream->Size();
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    stream->Seek(0, TSeekOrigin::soBeginning);
    size_t got = 0;
    // Read takes a 32-bit count and may deliver less than asked, so at most 2^30 bytes are
    // requested per pass; zero or an error ends the loop.
    while (got < text.size()) {
        const size_t chunk = std::min<size_t>(text.size() - got, 1u << 30);
        const int32_t n = stream->Read(text.data() + got, static_cast<int32_t>(chunk));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    lines_.SetText(text);
}

void LoadCustomAnimations() {
    if (!CustomAnimationINI) CustomAnimationINI = std::make_unique<TCustomAnimationINI>();
    CustomAnimationINI->Load();
}

void InstallCustomAnimationHook() {
    LoadCustomAnimationsHook = LoadCustomAnimations;
}

void FreeCustomAnimations() {
    CustomAnimationINI.reset();
}

} // namespace kelm
