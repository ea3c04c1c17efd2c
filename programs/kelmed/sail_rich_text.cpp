// The SAIL editor's rich text controls and their files.
#include "programs/kelmed/sail_rich_text.h"

#include "sail/ide/rtf_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

namespace kelm {

namespace {

// A newline given to the cursor's insertText would start a new paragraph, so it becomes a line
// separator; rich_text_bytes turns it back when the text is written.
QString text_of(const std::string& utf8) {
    QString out = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // A line break within a paragraph.
    out.replace('\n', QChar::LineSeparator);
    return out;
}

Qt::Alignment alignment_of(TRtfAlign align) {
    switch (align) {
    case TRtfAlign::Centre:
        return Qt::AlignHCenter;
    case TRtfAlign::Right:
        return Qt::AlignRight;
    case TRtfAlign::Justify:
        return Qt::AlignJustify;
    case TRtfAlign::Left:
        break;
    }
    // Left leaves the switch by its break and shares this return with a value outside the
    // enumeration.
    return Qt::AlignLeft;
}

// Tests single flags because a Qt alignment can carry vertical bits as well; whatever matches none
// of the three counts as left.
TRtfAlign align_of(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter) return TRtfAlign::Centre;
    if (alignment & Qt::AlignRight) return TRtfAlign::Right;
    if (alignment & Qt::AlignJustify) return TRtfAlign::Justify;
    return TRtfAlign::Left;
}

} // namespace

// Replaces the control's content. Bytes that do not look like RTF, or that fail to parse, are
// shown as Latin-1 plain text, so parse errors are not reported to the caller.
void show_rich_bytes(QTextEdit* edit, const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    TRtfDocument doc;
    std::string error;
    edit->clear();
    if (!looks_like_rtf(view) || !parse_rtf(view, doc, error)) {
        edit->setPlainText(QString::fromLatin1(bytes));
        return;
    }
    QTextCursor cursor(edit->document());
    // Taken once, before any run is inserted, so that each run starts from the same base and
    // inherits nothing from the run before it.
    const QTextCharFormat plain = edit->currentCharFormat();
    for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
        const TRtfParagraph& paragraph = doc.paragraphs[p];
        QTextBlockFormat block;
        block.setAlignment(alignment_of(paragraph.align));
        // An emptied document still holds one block. The first paragraph uses it; inserting a
        // block there would leave an empty line at the top.
        if (p == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, plain);
        for (const TRtfRun& run : paragraph.runs) {
            QTextCharFormat format = plain;
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            // The colour is packed as 0xRRGGBB, a negative value meaning none: 0xFF8000 gives red
            // 255, green 128, blue 0.
            if (run.colour >= 0)
                format.setForeground(
                    QColor((run.colour >> 16) & 0xFF, (run.colour >> 8) & 0xFF, run.colour & 0xFF));
            // RTF counts sizes in half points, so 21 stands for 10.5 points; 0 or less keeps the
            // control's size.
            if (run.half_points > 0) format.setFontPointSize(run.half_points / 2.0);
            cursor.insertText(text_of(run.text), format);
        }
    }
}

// Merging changes just the properties set here, family and size, so bold, italic and colours
// survive.
void use_control_font(QTextEdit* edit) {
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    QTextCharFormat font;
    font.setFontFamilies({edit->font().family()});
    // A font sized in pixels reports a point size of -1; 10 points are used then.
    font.setFontPointSize(edit->font().pointSizeF() > 0 ? edit->font().pointSizeF() : 10);
    all.mergeCharFormat(font);
    QTextCursor start(edit->document());
    edit->setTextCursor(start);
}

// The reverse of show_rich_bytes: a block becomes a paragraph and a text fragment a run.
QByteArray rich_text_bytes(const QTextDocument& doc) {
    TRtfDocument out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        TRtfParagraph paragraph;
        paragraph.align = align_of(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            TRtfRun run;
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, '\n');
            run.text = text.toStdString();
            run.bold = format.fontWeight() >= QFont::Bold;
            run.italic = format.fontItalic();
            run.underline = format.fontUnderline();
            // Colour and size are written when the fragment sets them itself; otherwise the run
            // keeps its defaults, so the control's own look is not fixed into the file.
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = format.foreground().color();
                run.colour = (c.red() << 16) | (c.green() << 8) | c.blue();
            }
            if (format.hasProperty(QTextFormat::FontPointSize))
                run.half_points = int32_t(format.fontPointSize() * 2);
            // Qt can split text into fragments over properties that a run does not hold.
            // Neighbours that look alike to same_format are joined, which keeps the RTF short.
            if (!paragraph.runs.empty() && paragraph.runs.back().same_format(run))
                paragraph.runs.back().text += run.text;
            else
                paragraph.runs.push_back(std::move(run));
        }
        out.paragraphs.push_back(std::move(paragraph));
    }
    const std::string rtf = write_rtf(out, doc.defaultFont().family().toStdString());
    return QByteArray(rtf.data(), qsizetype(rtf.size()));
}

} // namespace kelm
