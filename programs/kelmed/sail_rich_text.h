// The SAIL editor's rich text controls and their files: an RTF file shown in a text control with
// its bold, italic, underline, colours, sizes and alignment (any other file as plain text), and
// a control's text written as an RTF file.
#pragma once

#include <QByteArray>

class QTextDocument;
class QTextEdit;

namespace kelm {

// Shows the file's bytes: read as RTF when they are RTF (plain text when they do not read).
void show_rich_bytes(QTextEdit* edit, const QByteArray& bytes);
// The whole text in the control's own font name and size, the rest of its format kept, and the
// view at its start.
void use_control_font(QTextEdit* edit);
QByteArray rich_text_bytes(const QTextDocument& doc);

} // namespace kelm
