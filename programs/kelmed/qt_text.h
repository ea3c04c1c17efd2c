// The editor's texts as Qt's strings. Most of what it shows is UTF-8 (file names, the missions'
// and the campaign's texts); the SAIL sources, their listings and the search through them are
// Latin-1, as the compiler reads them, so every byte is one character.
#pragma once

#include <QString>
#include <string>

namespace kelm {

inline QString Utf8Text(const std::string& text) {
    return QString::fromStdString(text);
}

inline QString Latin1Text(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace kelm
