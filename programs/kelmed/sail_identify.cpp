// The SAIL identifier help window.
#include "programs/kelmed/sail_identify.h"

#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_list_drawing.h"
#include "programs/kelmed/sail_rich_text.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/constants.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/triggers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

namespace kelm {

const char* ident_kind_caption(TIdentKind kind) {
    static const char* const captions[] = {"Functions", "Events", "Varibles", "Constants"};
    return captions[int(kind)];
}

const char* ident_kind_folder(TIdentKind kind) {
    static const char* const folders[] = {"functions", "events", "variables", "constants"};
    return folders[int(kind)];
}

QStringList identifier_entries(TIdentKind kind) {
    QStringList out;
    switch (kind) {
    case TIdentKind::Functions:
        for (int32_t n = 1; n <= kSailFunctions; ++n) {
            const TSailFunction& f = sail_function(n);
            const QString name = QString::fromLatin1(f.name);
            const QString description = QString::fromLatin1(f.description ? f.description : "");
            out << (description == name ? name : name + " (" + description + ")");
        }
        break;
    case TIdentKind::Events:
        for (int32_t n = 1; n <= kSailEvents; ++n)
            out << QString::fromLatin1(sail_events[n].name);
        break;
    case TIdentKind::Variables:
        for (int32_t n = 1; n <= kSailVariables; ++n)
            out << QString::fromLatin1(svar_names[n]) +
                       (svar_readonly[n] ? " (Read Only)" : " (Read/Write)");
        break;
    case TIdentKind::Constants:
        for (const TSailConst& c : sail_consts)
            out << QString("%1 = %2").arg(QString::fromLatin1(c.name)).arg(c.value);
        break;
    }
    return out;
}

QString identifier_name(const QString& entry) {
    const qsizetype blank = entry.indexOf(' ');
    return blank < 0 ? entry : entry.left(blank);
}

QString identifier_file(TIdentKind kind, const QString& name, bool usage) {
    return QString::fromStdString(ide_program_folder) + "SAIL/ident/" + ident_kind_folder(kind) +
           "/" + name + (usage ? "_usage.rtf" : "_description.rtf");
}

void sort_entries(QStringList& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QString generated_usage(TIdentKind kind, const QString& name) {
    auto same = [&](const char* other) {
        return name.compare(QString::fromLatin1(other), Qt::CaseInsensitive) == 0;
    };
    int found = -1;
    switch (kind) {
    case TIdentKind::Functions:
        for (int32_t n = 1; n <= kSailFunctions; ++n)
            if (same(sail_function(n).name)) found = n;
        if (found < 0) break;
        {
            const TSailFunction& f = sail_function(found);
            QStringList examples;
            for (const char* p = f.params; p && *p; ++p) {
                switch (*p) {
                case '-':
                    examples << "Varible";
                    break;
                case 'b':
                    examples << "True";
                    break;
                case 'i':
                    examples << QString::number(QRandomGenerator::global()->bounded(999));
                    break;
                case 'l':
                    examples << "[a,b,c]";
                    break;
                case 's':
                    examples << "'Text'";
                    break;
                default:
                    examples << QString("UNKNOWN:") + QChar::fromLatin1(*p);
                    break;
                }
            }
            return QString::fromLatin1(f.name) + "(" + examples.join(", ") + ")";
        }
    case TIdentKind::Events:
        for (int32_t n = 1; n <= kSailEvents; ++n)
            if (same(sail_events[n].name)) found = n;
        if (found < 0) break;
        {
            // The events' table carries the number of parameters a handler declares.
            QStringList params;
            for (int32_t p = 1; p <= sail_events[found].declared; ++p)
                params << QString("p%1").arg(p);
            return "On " + QString::fromLatin1(sail_events[found].name) + "(" + params.join(", ") +
                   ") Do\rbegin\r\rend;";
        }
    case TIdentKind::Variables:
        for (int32_t n = 1; n <= kSailVariables; ++n)
            if (same(svar_names[n])) found = n;
        if (found < 0) break;
        {
            const QString var = QString::fromLatin1(svar_names[found]);
            QString text = "myvar = " + var + ";";
            if (!svar_readonly[found]) text += "\r" + var + " = myvar;";
            return text;
        }
    case TIdentKind::Constants:
        for (int32_t n = 0; n < kSailConsts; ++n)
            if (same(sail_consts[n].name)) found = n;
        if (found < 0) break;
        return QString::fromLatin1(sail_consts[found].name) + " = " +
               QString::number(sail_consts[found].value);
    }
    return "ERROR " + name + " Not Found!!!";
}

void prepare_help_folders() {
    for (int k = 0; k < kIdentKinds; ++k) {
        const auto kind = TIdentKind(k);
        QDir().mkpath(QString::fromStdString(ide_program_folder) + "SAIL/ident/" +
                      ident_kind_folder(kind));
        for (const QString& entry : identifier_entries(kind)) {
            const QString name = identifier_name(entry);
            QFile usage(identifier_file(kind, name, true));
            if (usage.exists()) continue;
            if (usage.open(QIODevice::WriteOnly)) usage.close();
            QFile description(identifier_file(kind, name, false));
            if (!description.exists() && description.open(QIODevice::WriteOnly))
                description.close();
        }
    }
}

namespace {

QByteArray read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The file's rich text (plain when it is not rich text), in the control's own font.
void show_text(QTextEdit* edit, const QByteArray& bytes) {
    show_rich_bytes(edit, bytes);
    use_control_font(edit);
}

} // namespace

TFrmIdentify::TFrmIdentify(TEditorPrompts& prompts, QWidget* owner)
    : QDialog(owner), prompts_(prompts) {
    setWindowTitle("Identify");
    resize(786, 556);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Here you can find out what functions, events, varibles and "
                               "constants in sail do.",
                               this),
                    0, 0, 1, 4);
    grid->addWidget(new QLabel("Type", this), 1, 0);
    ComboBox1 = new QComboBox(this);
    for (int k = 0; k < kIdentKinds; ++k)
        ComboBox1->addItem(ident_kind_caption(TIdentKind(k)));
    ComboBox1->setCurrentIndex(-1);
    grid->addWidget(ComboBox1, 1, 1);
    FilterType = new QComboBox(this);
    FilterType->addItems({"Starts With", "Contains"});
    grid->addWidget(FilterType, 1, 2);
    Filter = new QLineEdit(this);
    grid->addWidget(Filter, 1, 3);
    IdentList = new QListWidget(this);
    IdentList->setItemDelegate(ident_list_delegate(IdentList));
    grid->addWidget(IdentList, 2, 0, 3, 2);
    SelectedLabel = new QLabel("Usage:", this);
    grid->addWidget(SelectedLabel, 2, 2, 1, 2);
    UsageEdit = new QTextEdit(this);
    UsageEdit->setReadOnly(true);
    grid->addWidget(UsageEdit, 3, 2, 1, 2);
    auto* description_box = new QWidget(this);
    auto* dl = new QGridLayout(description_box);
    dl->addWidget(new QLabel("Description", description_box), 0, 0);
    DescriptionEdit = new QTextEdit(description_box);
    DescriptionEdit->setReadOnly(true);
    dl->addWidget(DescriptionEdit, 1, 0);
    grid->addWidget(description_box, 4, 2, 1, 2);
    PrevItem = new QPushButton("< Prev", this);
    NextItem = new QPushButton("Next >", this);
    Button1 = new QPushButton("Close", this);
    grid->addWidget(PrevItem, 5, 0);
    grid->addWidget(NextItem, 5, 1);
    grid->addWidget(Button1, 5, 2, 1, 2, Qt::AlignHCenter);
    RefreshTimer = new QTimer(this);
    RefreshTimer->setInterval(500);
    RefreshTimer->setSingleShot(true);
    connect(RefreshTimer, &QTimer::timeout, this, [this] {
        RefreshTimer->stop();
        FillList();
    });
    connect(Filter, &QLineEdit::textEdited, this, [this] { RefreshTimer->start(); });
    connect(FilterType, &QComboBox::currentIndexChanged, this, [this] { RefreshTimer->start(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { FillList(); });
    connect(IdentList, &QListWidget::itemClicked, this, [this] { ShowEntry(); });
    connect(NextItem, &QPushButton::clicked, this, [this] { Next(); });
    connect(PrevItem, &QPushButton::clicked, this, [this] { Prev(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    prepare();
}

void TFrmIdentify::prepare() {
    // Once per program run (and program folder).
    static std::string prepared_for;
    if (prepared_for == ide_program_folder && !prepared_for.empty()) return;
    prepared_for = ide_program_folder;
    prepare_help_folders();
}

void TFrmIdentify::FillList() {
    IdentList->clear();
    const int kind = ComboBox1->currentIndex();
    if (kind >= 0) {
        const QString filter = Filter->text().trimmed();
        const bool contains = FilterType->currentIndex() == 1;
        QStringList entries;
        for (const QString& entry : identifier_entries(TIdentKind(kind))) {
            const QString name = identifier_name(entry);
            const bool pass =
                filter.isEmpty() || (contains ? name.contains(filter, Qt::CaseInsensitive)
                                              : name.startsWith(filter, Qt::CaseInsensitive));
            if (pass) entries << entry;
        }
        sort_entries(entries);
        IdentList->addItems(entries);
    }
    IdentList->setCurrentRow(-1);
    ShowEntry();
    Next();
}

void TFrmIdentify::ShowEntry() {
    const int row = IdentList->currentRow();
    if (row < 0 || !IdentList->currentItem() || !IdentList->currentItem()->isSelected()) {
        PrevItem->setEnabled(false);
        NextItem->setEnabled(true);
        return;
    }
    const auto kind = TIdentKind(std::max(ComboBox1->currentIndex(), 0));
    const QString name = identifier_name(IdentList->item(row)->text());
    SelectedLabel->setText("Usage");
    show_text(UsageEdit, read_file(identifier_file(kind, name, true)));
    if (UsageEdit->toPlainText().trimmed().isEmpty()) {
        UsageEdit->clear();
        UsageEdit->setCurrentCharFormat(QTextCharFormat());
        UsageEdit->setCurrentFont(UsageEdit->font());
        UsageEdit->setPlainText(generated_usage(kind, name).replace('\r', '\n'));
    }
    show_text(DescriptionEdit, read_file(identifier_file(kind, name, false)));
    PrevItem->setEnabled(row > 0);
    NextItem->setEnabled(row < IdentList->count() - 1);
}

void TFrmIdentify::Next() {
    const int row = IdentList->currentRow();
    const bool selected = IdentList->currentItem() && IdentList->currentItem()->isSelected();
    const int next = selected ? row + 1 : 0;
    if (next < IdentList->count()) IdentList->setCurrentRow(next);
    ShowEntry();
}

void TFrmIdentify::Prev() {
    const int row = IdentList->currentRow();
    const bool selected = IdentList->currentItem() && IdentList->currentItem()->isSelected();
    if (selected && row > 0) IdentList->setCurrentRow(row - 1);
    ShowEntry();
}

void TFrmIdentify::Execute() {
    const QString word = Word.trimmed();
    int kind = -1;
    if (!word.isEmpty()) {
        for (int k = 0; k < kIdentKinds && kind < 0; ++k)
            for (const QString& entry : identifier_entries(TIdentKind(k)))
                if (identifier_name(entry).compare(word, Qt::CaseInsensitive) == 0) {
                    kind = k;
                    break;
                }
    }
    if (kind >= 0) {
        ComboBox1->setCurrentIndex(kind);
        FillList();
        for (int row = 0; row < IdentList->count(); ++row)
            if (identifier_name(IdentList->item(row)->text()).compare(word, Qt::CaseInsensitive) ==
                0) {
                IdentList->setCurrentRow(row);
                break;
            }
        ShowEntry();
    } else if (ComboBox1->currentIndex() < 0) {
        ComboBox1->setCurrentIndex(0);
        FillList();
    }
    prompts_.run_dialog(*this);
}

} // namespace kelm
