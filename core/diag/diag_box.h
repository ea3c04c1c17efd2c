// The one place where the diagnostics show a message box (warnings, fatal exits, crash reports,
// the read-only folder notice), so that every such box goes through the platform's dialog layer
// and its test double alike.
#pragma once

#include <string>

namespace kelm {

enum class DiagBoxKind { Information, Warning, Error };

void ShowDiagBox(const std::string& caption, const std::string& text, DiagBoxKind kind);

} // namespace kelm
