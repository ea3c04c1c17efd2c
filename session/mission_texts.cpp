// The mission's shared text lists; see mission_texts.h.
#include "session/mission_texts.h"

namespace kelm {

std::vector<std::u16string> mission_strings;
std::vector<std::u16string> CounterTexts;

} // namespace kelm
